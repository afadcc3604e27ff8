#pragma once

// The physical reception of a report's returned goods and its undo, each one
// unit of work that checks inside itself what the window saw before asking
// the user: a reception claims its report first, so two users never receive
// the same goods twice.

#include "TTransaction.h"
#include "Variant.h"

class TDatabase;

namespace boletim {

struct RecepcaoParaGerar
{
    double IdBoletim = 0;
    Variant CodigoCliente;
    // The report's entry invoice; Null without one.
    Variant SequencialNotaEntrada;
    Variant Destino;
    Variant Almoxarifado;
};

// The batch, a line per returned tag and the report flagged received.
// Raises RecusaBoletim when the report was received meanwhile.
void GeraRecepcao(const RecepcaoParaGerar &recepcao, TransactionPolicy politica, TDatabase *banco = nullptr);

// The report's batches and their lines removed and the report flagged not
// received. Raises RecusaBoletim with the user's message when the reception
// is gone, its entry invoice was closed or the re-invoicing orders were
// released meanwhile.
void DesfazRecepcao(double idBoletim, TransactionPolicy politica, TDatabase *banco = nullptr);

} // namespace boletim
