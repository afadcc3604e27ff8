#pragma once

// Statement texts of the item window's expedition-criteria, export and
// billing tabs, as the module sends them (named parameters only).

#include <QString>

namespace itempedido {

// Q_CriterioExpedicao: the item's criteria (SEQUENCIAL_ITEM_PEDIDO), and the
// three statements of Upd_CriterioExpedicao, which never write AUTOMATICO.
QString SqlCriterioExpedicao();
QString SqlInsereCriterioExpedicao();
QString SqlAlteraCriterioExpedicao();
QString SqlExcluiCriterioExpedicao();
// Q_Peso: the stored item's units (QUANTIDADE), composition counted; 0 by weight.
QString SqlPesoCriterio();
// The stored criteria's quantities of an item sold by unit (0 otherwise).
QString SqlTotalCriterios();
// Sales orders with an item of the product (SEQUENCIAL_PRODUTO).
QString SqlPesquisaOrdemVenda();
// Active slaughter destinations.
QString SqlPesquisaDestinoAbate();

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
// What the item's delete removes with it: its criteria and export references.
QString SqlExcluiCriteriosDoItem();
QString SqlExcluiExportacaoDoItem();

// Billing criterion: all products; the units the product's material converts to.
QString SqlPesquisaProdutoFaturamento();
QString SqlPesquisaUnidadeFaturamento();

} // namespace itempedido
