#pragma once

// The overdue-customer check of every window that puts orders on a load
// manifest: a customer with receivables overdue at the company is let on
// only when the user confirms and a supervisor with the right signs in.

#include "TDateTime.h"

#include <QString>

#include <optional>

class TComponent;

namespace pedido {

// Who put the order on the manifest, and when: set when the check lets it on.
struct InclusaoAutorizada
{
    QString usuario;
    TDateTime data;
};

// The database user and the server's time for the orders of one action that
// pass without a question: read for the first and kept for the rest (300
// orders cost two reads, not 600). A question waits on the user, so the
// orders after it read them again.
class MomentoDaAcao
{
public:
    const InclusaoAutorizada &Atual();
    void Esquece() { lido_.reset(); }

private:
    std::optional<InclusaoAutorizada> lido_;
};

// True when the customer owes nothing overdue (the database user, now) or a
// supervisor with PERMITE_CLIENTE_DEV_ROMANEIO confirmed (that user, now);
// `owner` owns the confirmation dialog while it is shown; `momento`, when
// given, is the action's reading of the user and the time.
bool ValidaClienteInadimplenteRomaneio(TComponent *owner, double codigoCliente, double codigoEmpresa,
                                       InclusaoAutorizada &inclusao, MomentoDaAcao *momento = nullptr);

} // namespace pedido
