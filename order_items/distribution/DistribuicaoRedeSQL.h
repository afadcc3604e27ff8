#pragma once

// The statements of an order's distribution over its customer's network:
// the record window's grid and column lookup, the stores dialog's list and
// its writes. Store column k is CODIGO_CLIENTE_k (the same store on every
// row of the order) with the item's quantity for it in QUANTIDADE_k.

#include <QString>

namespace distribuicaorede {

// Store columns of a distribution row.
constexpr int ColunasDistribuicaoRede = 50;

// Q_ItemDistribuicaoRede (SEQUENCIAL_PEDIDO): one row per item of the order.
QString SqlItemDistribuicaoRede();
// UPD_ItemDistribuicaoRede's modify statement: the row's 50 quantities.
QString SqlAlteraItemDistribuicaoRede();
// Q_LocalizaColuna (SEQUENCIAL_PEDIDO): CODIGO_CLIENTE and COLUNA of every
// store column that holds a store, in column order.
QString SqlLocalizaColuna();
// Q_RedesLojas (SEQUENCIAL_PEDIDO): the stores of the order's network.
QString SqlRedesLojas();
// A distribution row for every item of the order that has none.
QString SqlCompletaDistribuicao();
// Store column `coluna` := :CODIGO_CLIENTE on every row of the order.
QString SqlGravaLojaNaColuna(int coluna);
// Store column `coluna` emptied, with its quantities, on every row of the order.
QString SqlLimpaColuna(int coluna);
// The whole distribution of the order.
QString SqlExcluiDistribuicao();
// An item posted while the order is distributed (SEQUENCIAL_ITEM_PEDIDO,
// SEQUENCIAL_PEDIDO): a row with the order's stores when it has none.
QString SqlDistribuicaoDoItem();
// The item's distribution row (SEQUENCIAL_ITEM_PEDIDO).
QString SqlExcluiDistribuicaoDoItem();

} // namespace distribuicaorede
