#pragma once

// The warehouse storage shipment of a warehouse report and its undo, each
// one unit of work: the report claims the shipment first (another user's run
// stops it), and a failure at any step leaves every table as it was.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <functional>

namespace boletim {

struct RemessaParaGerar
{
    double IdBoletim = 0;
    Variant Armazem; // ID_ARMAZEM_EXPORTACAO
    Variant SequencialPedido;
    Variant Motivo;
    Variant CodigoCliente;
    Variant CodigoEmpresa;
    // An integral return with tag traceability: every tag of the order must
    // end up in an item.
    bool TodasAsEtiquetas = false;
    TDateTime DataExpedicao;
    QString NomeTerminal;
    // The release of the shipment's order (report, customer, order,
    // workstation) as one step of the run; unset, the report's own release.
    std::function<void(double, double, double, const QString &)> LiberaPedido;
};

// The order's unreturned tags made items, received with the company's
// default location, a released shipment with a line per product, the
// header pointing at it and its order released. Raises an Exception with
// the user's message (RecusaBoletim when another user generated it
// meanwhile); the shipment's number on success.
double GeraRemessaArmazenagem(const RemessaParaGerar &remessa);

// All of that undone, the report's items deleted; `desfazLiberacao` undoes
// the orders' release as a step of it (unset, the report's own undo).
// Raises like the generation.
void DesfazRemessaArmazenagem(double idBoletim, double remessa,
                              const std::function<void(double)> &desfazLiberacao = {});

} // namespace boletim
