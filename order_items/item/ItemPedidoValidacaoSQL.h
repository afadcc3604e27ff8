#pragma once

// Statement texts of an order item's checks on post, run by the order
// record window before an item is written.

#include <QString>

namespace itempedido {

// Q_VerificaExpedicao: the item's tags (:SEQUENCIAL_ITEM_PEDIDO).
QString SqlVerificaExpedicao();
// The product (:CODIGO_PRODUTO) on a line released to the agent (:CODIGO_REPRESENTANTE).
QString SqlProdutoNaLinhaDoAgente();
// The product by its code: SEQUENCIAL_PRODUTO, PESO_LIQUIDO, TIPO_MATERIAL.
QString SqlProdutoMaterial();
// Q_CALCULA_FATOR: the quantity in the table's units (FATOR).
QString SqlCalculaFator();
// Q_TipoComissao: the agent's commission type (COMPOSICAO).
QString SqlTipoComissao();
// The table price from the price package (VALOR_TABELA).
QString SqlValorUnitarioTabela();
// The product's row on the table.
QString SqlItemNaTabela();
// The stored item's expedition and tag count (ETIQUETAS).
QString SqlExpedicaoItem();
// The billing unit among the product's unit conversions.
QString SqlUnidadeFaturamento();
// A platform order's distribution rows (LINHAS) and those not on a cancelled invoice (ATIVAS).
QString SqlAgrupamentoPlataforma();
// The order made by the grouping (LINHAS).
QString SqlAgrupamentoGerado();
// The order's stored SITUACAO.
QString SqlSituacaoPedido();
// The re-invoiced item's gross weight (QTDE_PESO_BRUTO).
QString SqlPesoBrutoProduto();
// The order's items with this one (QUANTIDADE_ITENS).
QString SqlQuantidadeItensNota();

} // namespace itempedido
