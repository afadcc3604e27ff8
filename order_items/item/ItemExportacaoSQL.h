#pragma once

// Statement texts of the item window's export and billing tabs: the indirect
// export's inbound-invoice references and the billing product and unit, as
// the module sends them (named parameters only).

#include <QString>

namespace itempedido {

// Q_ItemPedidoExportacao and the statements of Upd_ItemPedidoExportacao.
QString SqlItemPedidoExportacao();
QString SqlInsereItemPedidoExportacao();
QString SqlAlteraItemPedidoExportacao();
QString SqlExcluiItemPedidoExportacao();
// The inbound-invoice items that can still supply the item's product
// (CODIGO_PRODUTO): CFOP 1501/2501, a balance above 0 and not referenced by
// the item (SEQUENCIAL_ITEM_PEDIDO) other than through the reference being
// edited (ID_ITEM_PEDIDO_EXPORTACAO), which the balance leaves out too. The
// search lists them; `porChave` narrows them to SEQUENCIAL_NOTA_ENTRADA and
// returns what the key exit copies.
QString SqlNotaEntradaExportavel(bool porChave);
// SUB_OPERACAO and VENDA_EXPORTACAO_INDIRETA of the order's category.
QString SqlCategoriaExportacao();
// NVL(PESO_MEDIO_ESTOQUE, PESO_LIQUIDO) of the stored item and its product.
QString SqlPesoMedioItemExportacao();
// The item's exported quantities, summed and rounded to 3 decimals.
QString SqlTotalExportado();
// What the item's delete removes with it: its export references.
QString SqlExcluiExportacaoDoItem();

// Billing criterion: all products; the units the product's material converts to.
QString SqlPesquisaProdutoFaturamento();
QString SqlPesquisaUnidadeFaturamento();

} // namespace itempedido
