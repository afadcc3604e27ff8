#pragma once

// Statement texts of a report's returned items: the record window's item
// list with its derived columns and the three statements of its update
// object.

#include <QString>

namespace boletim {

// How a returned item was identified; TIPO_DEVOLUCAO stores 1 to 3.
enum class ModoDevolucao { Nenhum = 0, Pedido = 1, Etiqueta = 2, DataProducao = 3 };

// Parameters SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE_BO: the
// item's QUANTIDADE and PESO converted through each order item of that
// product, in the unit it was billed in (a zero divisor fails).
QString SqlConverteQuantidade();
// Parameters SEQUENCIAL_NOTA_SAIDA, ID_BOLETIM_OCORRENCIA_DEV,
// SEQUENCIAL_PRODUTO: the items of that product on the other reports of the
// invoice, each with its report's OPERACAO, the sum of all their returned
// amounts (TOTAL) and the row's sold quantity (VENDIDO), by OPERACAO.
QString SqlDevolucaoCupomItem();

// The item dialog's lookups. Price: the billed unit price when set, else the
// order item's; unit: the billed unit, else the product's.
// Parameters NUMERO_CAIXA, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO (0 = any): the
// shipped box of a tag on a closed, invoiced order of the customer.
QString SqlLoteEntrada();
// Parameters CODIGO_SIF, DATA_PRODUCAO, CODIGO_CLIENTE, CODIGO_EMPRESA,
// SEQUENCIAL_PEDIDO and SEQUENCIAL_PRODUTO (0 = any): the customer's boxes
// of that plant and date, their weight, count and returned amount summed
// per sale.
QString SqlLoteEntrada1();
// The same parameters (a product required): the sales of the product that
// shipped a box of that plant and date, newest invoice first, each with an
// unticked SELECIONA.
QString SqlSifProducao();
// Parameters NUMERO_CAIXA, SEQUENCIAL_PRODUTO, CODIGO_CLIENTE: the invoiced
// sales of the product that shipped a box of the tag, newest first.
QString SqlNumeroCaixa();
// Parameters SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO: the order's items of the
// product with their sold figures, for the by-order mode.
QString SqlPedidoProduto();

// The record window's item reads and searches, and the item dialog's.
// The reasons for the grid's reason cell: "Código", "Descrição".
QString SqlPesquisaMotivoItem();
// Parameters SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO: QTDE of the order's items
// of the product shipped without the tag reader.
QString SqlProdutoSemLeitor();
// Parameter SEQUENCIAL_NOTA_SAIDA: CODIGO_MATERIAL of the invoice's materials
// that no product carries, in code order.
QString SqlMateriaisSemProduto();
// HOJE, the server's date.
QString SqlHojeServidor();
// Parameters SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO: QTDE of the order's
// items of the product or with a shipped box of it.
QString SqlProdutoNoPedido();
// The item dialog's product search ("Código", "Produto"), and the condition
// that narrows it to what the order SEQUENCIAL_PEDIDO shipped.
QString SqlPesquisaProdutoItem();
QString SqlProdutoDoPedidoItem();
// The active reasons: "Código", "Descrição".
QString SqlPesquisaMotivoAtivoItem();
// Parameters CODIGO_EMPRESA, CODIGO_CLIENTE, DATA: the closed orders of the
// company with an invoice of the customer issued by that date, newest first.
QString SqlPesquisaPedidoItem();
// Parameter CODIGO_PRODUTO: SEQUENCIAL_PRODUTO and DESCRICAO.
QString SqlProdutoDoCodigo();
// Parameter SEQUENCIAL_PEDIDO: NOTA_SAIDA and DATA_EMISSAO of its invoices.
QString SqlNotaDoPedidoItem();

// Parameter ID_BOLETIM_OCORRENCIA_DEV. Every stored column of the report's
// items, with the figures derived from the item's unit (empty is "KG"), its
// shipped box and its order item; by destination customer, then product.
QString SqlItensBoletim();
// The quantity and value totals of a report's items (ID_BOLETIM_OCORRENCIA_DEV).
QString SqlTotaisItensBoletim();
QString SqlInsereItemBoletim();
QString SqlAlteraItemBoletim();
QString SqlExcluiItemBoletim();

} // namespace boletim
