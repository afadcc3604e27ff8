#pragma once

// Statement texts of the order prints.

#include <QString>

namespace pedido {

// Q_Pedidos: the orders to print with their customer, agent, terms and
// observations (observacoes_concatenadas), one row per order in key order;
// the two branches of the order list (orders without a sales team and those
// of the user's teams), each with the list's visibility rules and the
// placeholder "/*FILTRO*/" that the opener replaces by the orders' key
// condition. No parameters.
QString SqlPedidosImpressao();
// What replaces "/*FILTRO*/": the orders whose keys are under key 2 of
// TELVO.CLAUSULA_IN.
QString FiltroPedidosImpressao();
// Q_ItemPedido, parameter sequencial_pedido: the order's items with their
// unit, weights, value, tax rates (model "B"), QTDE_DECIMAL (the most
// decimal places among the order's unit prices) and PROBLEMA_CADASTRAL ("*"
// when the product has no tax group for the order's category and the
// customer's destination region).
QString SqlItensImpressao();
// Flags the orders under key 2 of TELVO.CLAUSULA_IN as printed.
QString SqlMarcaImpressos();

} // namespace pedido
