#pragma once

// The overdue-customer check of every window that puts orders on a load
// manifest: a customer with receivables overdue at the company is let on
// only when the user confirms and a supervisor with the right signs in.

#include "TDateTime.h"

#include <QString>

class TComponent;

namespace pedido {

// Who put the order on the manifest, and when: set when the check lets it on.
struct InclusaoAutorizada
{
    QString usuario;
    TDateTime data;
};

// True when the customer owes nothing overdue (the database user, now) or a
// supervisor with PERMITE_CLIENTE_DEV_ROMANEIO confirmed (that user, now);
// `owner` owns the confirmation dialog while it is shown.
bool ValidaClienteInadimplenteRomaneio(TComponent *owner, double codigoCliente, double codigoEmpresa,
                                       InclusaoAutorizada &inclusao);

} // namespace pedido
