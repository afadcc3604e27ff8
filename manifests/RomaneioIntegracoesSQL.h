#pragma once

// The statements of the record window's trip-monitoring and traceability
// tabs, each on the manifest key :SEQUENCIAL_ROMANEIO.

#include <QString>

namespace romaneio {

// NOTAS, the manifest's invoices not yet transmitted, and PEDIDOS, its open
// orders without an invoice; each joined with " / ", trimmed and cut to 100
// characters, null when there is none.
QString SqlPendenciasMonitoramento();

// The manifest's orders whose company integrates with the traceability
// service and whose customer's group (same NVL(CGC_MATRIZ, CGC)) holds a
// participating customer: SEQUENCIAL_PEDIDO with the company's
// DESTINATARIO_SAFE_TRACE and SIF, in the database's order.
QString SqlPedidosSafeTrace();
// 1 when the manifest has such an order.
QString SqlPossuiPedidoSafeTrace();

// Q_SafeTrace: the manifest's traceability row with DESCRICAO_SITUACAO, or
// one pending row with the manifest key when it has none.
QString SqlSafeTrace();

// 1 when an order of the manifest whose own customer takes part has its
// document stored.
QString SqlPossuiXMLPedidoSafeTrace();

} // namespace romaneio
