#pragma once

// The release of a report's re-invoicing orders for invoicing and its undo,
// each one committed unit of work on the module's database (their loops are
// C++ over the connection, so they are not single blocks).

#include "TTransaction.h"

#include <QString>

namespace boletim {

// One re-invoicing order of a report and the customer its goods go to.
struct PedidoParaLiberar
{
    double IdBoletim = 0;
    double CodigoCliente = 0;
    double SequencialPedido = 0;
    // The workstation that releases (written on each tag).
    QString NomeTerminal;
};

// The received boxes of the report's items going to the customer become the
// order's shipped tags, each item's shipped figures follow them, the order
// and its items are shipped and the report released (a warehouse shipment,
// kind "A", stays pending). The release button commits it, also a
// transaction the caller had open, as the block it stands for does
// (CommitCallers); a larger unit runs it as one of its steps
// (OwnOrSavepoint). A failure leaves nothing of it.
void GeraLiberacao(const PedidoParaLiberar &pedido,
                   TransactionPolicy politica = TransactionPolicy::CommitCallers);

// The release's undo is refused once an order of the report has an invoice
// neither cancelled nor in "R": its message; empty when it may go on.
QString RecusaDesfazerLiberacao(double idBoletim);

// Every order of the report loses its shipped tags and is not shipped, and
// the report is pending re-invoicing again; all or nothing.
void DesfazLiberacao(double idBoletim, TransactionPolicy politica = TransactionPolicy::CommitCallers);

} // namespace boletim
