#pragma once

// The overdue-customer check of every window that puts orders on a load
// manifest: a customer with receivables overdue at the company is let on
// only when the user confirms and a supervisor with the right signs in.

#include "TDateTime.h"

#include <QString>

#include <memory>
#include <optional>

class TComponent;
class TQuery;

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
// orders after it read them again. The overdue query is prepared for the
// first customer and run again for the others.
class MomentoDaAcao
{
public:
    MomentoDaAcao();
    ~MomentoDaAcao();
    MomentoDaAcao(const MomentoDaAcao &) = delete;
    MomentoDaAcao &operator=(const MomentoDaAcao &) = delete;
    const InclusaoAutorizada &Atual();
    void Esquece() { lido_.reset(); }
    TQuery &Debitos();

private:
    std::optional<InclusaoAutorizada> lido_;
    std::unique_ptr<TQuery> debitos_;
};

// True when the customer owes nothing overdue (the database user, now) or a
// supervisor with PERMITE_CLIENTE_DEV_ROMANEIO confirmed (that user, now);
// `owner` owns the confirmation dialog while it is shown; `momento`, when
// given, is the action's reading of the user and the time.
bool ValidaClienteInadimplenteRomaneio(TComponent *owner, double codigoCliente, double codigoEmpresa,
                                       InclusaoAutorizada &inclusao, MomentoDaAcao *momento = nullptr);

} // namespace pedido
