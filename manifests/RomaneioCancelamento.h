#pragma once

// Cancelling an empty load manifest: who may, whether it still has orders,
// and the stamp of who cancelled, when and why. Widget-free; the list's
// "&Cancelar" shows the messages.

#include <QString>

namespace romaneio {

// The database user has a cancel permission row for the company.
bool PodeCancelarRomaneio(double codigoEmpresa);
// Some order is on the manifest.
bool RomaneioPossuiPedidos(double romaneio);
// The refusal for a manifest with orders.
QString MsgRomaneioComPedidos(double romaneio);
// Q_CancelaRomaneio: stamps the database user, the server's time and the
// reason and sets the situation to "C", only while no order is on the
// manifest (another user may have added one since the check). False when
// an order got there first; a database error raises.
bool CancelaRomaneio(double romaneio, double motivo);

// The reasons, by key (Q_Motivo).
QString SqlMotivosCancelamento();

} // namespace romaneio
