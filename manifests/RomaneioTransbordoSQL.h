#pragma once

// Statement texts of a load's transshipment manifests: the writes of the
// record window's transshipment list, the carriers' transshipment freight
// rule, the header window's order list and searches.

#include <QString>

namespace romaneio {

// Upd_RomaneioTransbordo: the insert of a new transshipment manifest, the
// update of its carrier, vehicle, plate, crew and notes, and the delete,
// each by the row's old key.
QString SqlInsereTransbordo();
QString SqlAlteraTransbordo();
QString SqlExcluiTransbordo();
// Parameters SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPRESA: how many freight
// rows of the carrier for the company name a transshipment calculation.
QString SqlRegraFreteTransbordo();
// The header window's Q_Pedido. Parameter SEQUENCIAL_ROMANEIO: the
// transshipment manifest's orders with their customers and VALOR_PEDIDO,
// by order number.
QString SqlPedidosDoTransbordo();
// The header window's carrier search: "Razão Social", "Código".
QString SqlPesquisaTransportadoraTransbordo();
// The second deliverer's search over the staff alone: "Nome", "Código".
QString SqlPesquisaFuncionarioTransbordo();
// Parameter CODIGO_VEICULO: the first 30 characters of the vehicle's
// description (DESCRICAO).
QString SqlDescricaoVeiculo();

// Q_NotasFiscaisAutorizadas and Q_NovoRomaneio. Parameters
// SEQUENCIAL_ROMANEIO (the bound manifest), CODIGO_EMPRESA: the authorised
// invoices, of manifests of the company, of the orders on the bound
// manifest that are not re-deliveries on it, with the tick SELECIONA 0, the
// order, the invoice, the customer, its delivery place (or the customer's
// address), the payment kind, the customer's city CODIGO_CIDADE and the
// invoice key SEQUENCIAL_NOTA_SAIDA; by order.
QString SqlNotasTransbordo();
// Moving an invoiced order. Parameters SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO
// (where it was seen): 1 while the order is still there and its invoice
// SEQUENCIAL_NOTA_SAIDA still authorised.
QString SqlNotaAindaNoRomaneio();
// The order's and the invoice's manifest, SEQUENCIAL_ROMANEIO, by
// SEQUENCIAL_PEDIDO and SEQUENCIAL_NOTA_SAIDA.
QString SqlMovePedidoTransbordo();
QString SqlMoveNotaTransbordo();

} // namespace romaneio
