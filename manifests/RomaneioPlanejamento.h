#pragma once

// The writes of the manifest list's day planning, without its widgets: a
// new manifest for a delivery sector, and an order put on or taken off a
// planned manifest, each order one unit of work that reads again inside
// itself what the tab showed.

#include "Exceptions.h"
#include "TDateTime.h"

#include <QString>

namespace romaneio {

// An order refused inside its unit: nothing of it was written. The text is
// shown as an error.
class RecusaPlanejamento : public Exception
{
public:
    using Exception::Exception;
};

// The sector's row of the tab: ID_SETOR_ENTREGA 0 for the customers without
// a sector, whose code is empty.
struct SetorPlanejado
{
    double id = 0;
    QString codigo;
    QString descricao;
};

// "+": one manifest of the company for the sector, dated now by the server,
// leaving at `saida`, seen by `usuario`, released for invoicing, its
// observations the sector's code and description.
void CriaRomaneioDoSetor(double empresa, const SetorPlanejado &setor, TDateTime saida,
                         const QString &usuario);

// ">": the order onto the manifest with loading number `ordem`, put there
// by `usuario` at `quando`. Refuses a manifest no longer planned (cancelled
// or with an invoiced order) and an order no longer available (on a
// manifest, cancelled or reopened meanwhile).
void IncluiPedidoPlanejado(double pedido, double romaneio, double ordem, const QString &usuario,
                           TDateTime quando);

// "<": the order off the manifest, its loading number 0. Refuses a manifest
// no longer planned and an order no longer on it.
void RetiraPedidoPlanejado(double pedido, double romaneio);

} // namespace romaneio
