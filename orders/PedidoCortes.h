#pragma once

// Product cuts of order items without the windows: the statements of the
// cuts lists, a cut, a discard and the recovery of cuts into an order.
// Quantities of an item are in its unit (TIPO_UNIDADE_MEDIDA "P" kilograms,
// "U" units); what is pending of a cut is QUANTIDADE_CORTE less
// QUANTIDADE_RESGATADA.

#include <QString>

#include <functional>

class TDatabase;

namespace pedido {

// Key of TELVO.CLAUSULA_IN under which the chosen cut items go.
inline constexpr int ChaveCortes = 19;

// Pending and discarded cuts of :CODIGO_CLIENTE (0 = any customer), of
// order :SEQUENCIAL_PEDIDO alone when :LISTA_PEDIDOS is 1.
QString SqlCortesPendentes();
QString SqlCortesDescartados();
// Discards the cut items of key 19.
QString SqlDescartaCortes();

// Runs `trabalho` in the server's replication mode; the mode is switched off
// again whatever happens, and a failure raised again.
void ComModoReplicacao(const std::function<void()> &trabalho);

// Cuts `corte` from the item, in one unit: its quantity goes down (to 0 at
// least), the running cut grows, date, user and justification are recorded
// in replication mode, and the item counts as shipped when nothing is left.
// What was already brought back of earlier cuts stays recorded.
void CortaItem(TDatabase &database, double sequencialItemPedido, double corte, const QString &justificativa);

// Brings the pending part of every cut item of key 19 back into order
// `sequencialPedido`, as far as the stock allows (whole units, boxes), in
// one unit: the quantity brought back goes to the order's first item of the
// product (a new item with that quantity when the order has none) and is
// added to the cut item's QUANTIDADE_RESGATADA in replication mode. Items
// without stock are left as they are.
void RecuperaCortes(TDatabase &database, double sequencialPedido);

} // namespace pedido
