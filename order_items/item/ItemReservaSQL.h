#pragma once

// Statement texts of the box and pallet reservations of an order item, as
// the item window and its selection dialogs send them; values bound by name.

#include <QString>

namespace itempedido {

// The item's box reservations with the box's pallet, chamber and address:
// :SEQUENCIAL_ITEM_PEDIDO.
QString SqlReservaCaixa();
// The item's pallet reservations with chamber, address and the pallet's
// count of the product's boxes: :SEQUENCIAL_ITEM_PEDIDO.
QString SqlReservaPallet();
// TOTAL_RESERVA: the units of the item's pallet reservations and the number
// of its box reservations: :SEQUENCIAL_ITEM_PEDIDO.
QString SqlReserva();

// The available boxes of a product, one row each, with the WHERE marker
// where the search line goes: :sequencial_produto.
QString SqlSelecaoCaixa();
// The pallets holding available boxes of a product, their figures summed:
// :sequencial_produto.
QString SqlSelecaoPallet();
// The search lines of the dialogs: the box or pallet number contains :PESQUISA.
QString SqlPesquisaCaixa();
QString SqlPesquisaPallet();

// One reservation: :SEQUENCIAL_ITEM_PEDIDO, :ID_LOTE_ENTRADA; no row when the
// box's pallet is reserved.
QString SqlInsereReservaCaixa();
// :SEQUENCIAL_ITEM_PEDIDO, :ID_PALLET, :QUANTIDADE_RESERVADA.
QString SqlInsereReservaPallet();
// By key: :ID_ITEM_RESERVA_CAIXA, :ID_ITEM_RESERVA_PALLET.
QString SqlExcluiReservaCaixa();
QString SqlExcluiReservaPallet();
// Every reservation of an item, when the item goes: :SEQUENCIAL_ITEM_PEDIDO.
QString SqlExcluiReservasCaixaDoItem();
QString SqlExcluiReservasPalletDoItem();

} // namespace itempedido
