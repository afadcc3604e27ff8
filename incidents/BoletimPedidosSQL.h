#pragma once

// Statement texts of a report's re-invoicing orders: the record window's
// order grid, with one placeholder row per destination customer still
// waiting for its order.

#include <QString>

namespace boletim {

// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's linked orders of
// companies that list orders by region ("R") or by sales team ("E", orders
// with a team only), and, with tag traceability, a row without order for
// each destination customer that has no live order; with each order's
// value, minimum, item and invoice counts, weight, Sefaz text, state labels
// and the totals over all rows.
QString SqlPedidosRefaturamento();

} // namespace boletim

namespace boletim {

// Parameters ZERA_PENDENTE (1: the report goes back to pending
// re-invoicing), ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO: the order's
// links, its items' box tags, its items and the order itself removed; COMMIT.
QString SqlExcluiPedidoRefaturamento();

} // namespace boletim

namespace boletim {

// Parameter ID_BOLETIM_OCORRENCIA_DEV: SEQUENCIAL_ROMANEIO of the report's
// links whose order is not invoiced and has no cancelled sales invoice.
QString SqlRomaneioReaproveitado();
// Parameters SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA_SAIDA,
// SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, UF_PLACA, CODIGO_VEICULO,
// SEQUENCIAL_TRANSPORTADORA, NUMERO_LACRE, PLACA_VEICULO, PLACA_CARRETA,
// PLACA_CARRETA2: a manifest already released and expedited.
QString SqlInsereRomaneioRefaturamento();
// Parameters SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO,
// ID_BOLETIM_OCORRENCIA_DEV: the link kept when it exists, else inserted.
QString SqlGeraBoletimPedidoRefaturamento();
// Parameters SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO: the order closed and
// put on the manifest at loading order 0.
QString SqlPedidoNoRomaneio();

} // namespace boletim

namespace boletim {

// Parameter ID_REMESSA_ARMAZENAGEM: the warehouse shipment made from a
// report, with its warehouse, its order and the order's latest sales
// invoice, manifest (plates, carrier, driver), boxes, net weight and value
// as shipped, its dates, users, reasons, transfer and divergence columns,
// the latest report that names it and DESCRICAO_SITUACAO: the shipment
// windows' own one-shipment view, which the shipment list is handed.
QString SqlRemessaArmazemBoletim();

// Parameter SEQUENCIAL_PEDIDO (Q_Romaneio): every column of the manifest
// that holds the order.
QString SqlRomaneioDoPedido();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: SITUACAO of the report's entry
// invoice when it is launched and closed (not "A", "C" or "R").
QString SqlNotaEntradaFechadaDoBoletim();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: PENDENTE_REFATURAMENTO and the list's
// text DESC_RAFATURAMENTO of the stored report.
QString SqlPendenteRefaturamento();

} // namespace boletim
