#pragma once

// Statement texts of the warehouse storage shipment windows: the list and
// its one-shipment form, the header's writes, the items with their derived
// figures and writes, the divergences, the warehouse, the package blocks,
// the item window's lookups and price reads, and the shipping criteria.

#include <QString>

namespace remessa {

// The shipments, one row each with its order's latest invoice and the latest
// report that names it. Parameters PERIODO (1: DATA_INICIAL to DATA_FINAL by
// day, 0: any day), the state flags PENDENTE, LIBERADO_EXPEDICAO, EXPEDIDO,
// EM_TRANSITO, RECEPCIONADO, FECHADO, CANCELADO, DIVERGENTE (1 lists the
// state) and CODIGO_EMPRESA (0: every company).
QString SqlListaRemessas();
// The same columns for one shipment, parameter ID_REMESSA_ARMAZENAGEM.
QString SqlUmaRemessa();
// The companies the user may see, "(NN) name", by that text.
QString SqlEmpresasRemessa();
QString SqlInsereRemessa();
QString SqlAlteraRemessa();
QString SqlExcluiRemessa();

// Parameter ID_REMESSA_ARMAZENAGEM: the items with their product, units,
// destination, contract, divergence flag and total.
QString SqlItensRemessa();
QString SqlInsereItemRemessa();
QString SqlAlteraItemRemessa();
QString SqlExcluiItemRemessa();
// Parameter ID_REMESSA_ARMAZENAGEM_ITEM: ITENS, 1 while the item exists.
QString SqlItemRemessaExiste();
// Parameter ID_REMESSA_ARMAZENAGEM, in key order.
QString SqlDivergenciasRemessa();
// Parameter ID_ARMAZEM_EXPORTACAO: the warehouse with its customer's code
// and sales region and its representative's sales team.
QString SqlArmazemRemessa();
// The warehouses for the search: "Código", "Armazem".
QString SqlPesquisaArmazem();
// Parameter ID_REMESSA_ARMAZENAGEM: SITUACAO, SEQUENCIAL_PEDIDO (0 when
// empty) and the number of items, as they stand.
QString SqlSituacaoRemessa();

// The package blocks, parameter ID_REMESSA_ARMAZENAGEM (the cancel also
// MOTIVO_CANCELAMENTO).
QString SqlLiberaExpedicao();
QString SqlDesfazLiberacao();
QString SqlCancelaRemessa();
// The write-off of a divergent shipment's divergences, parameters
// ID_REMESSA_ARMAZENAGEM and MOTIVO_CANCELAMENTO (the reason).
QString SqlBaixaDivergencia();

// Parameter SEQUENCIAL_TABELA_PRECO: PERMITIR_ALTERAR_PRECO of its type (1
// when empty); no row without the table.
QString SqlPermiteAlterarPreco();
// Parameters SEQUENCIAL_TABELA_PRECO, CODIGO_PRODUTO: the product's PRECO
// and VENDA_LIBERADA in the table.
QString SqlPrecoDaTabela();
// Parameter CODIGO_PRODUTO: the product row the item checks read.
QString SqlProdutoRemessa();
// Parameters SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE: a row when the
// representative sells the line.
QString SqlLinhaDoRepresentante();
// Parameter CODIGO_MATERIAL: TIPO of the latest block history row.
QString SqlBloqueioMaterial();
// Parameters CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO: "Descrição",
// "Código" of the products of the representative's lines in the table.
QString SqlPesquisaProdutoRemessa();
// The price releases of a product for the warehouse's terms, the winning
// one first. Parameters SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO,
// CODIGO_EMPRESA, CODIGO_REPRESENTANTE, CODIGO_CLIENTE,
// SEQUENCIAL_CONDICAO_PAGAMENTO, DATA.
QString SqlLiberacaoRemessa();
// The promotions of a product's line (DESCONTO) and of the product itself
// (DESCONTO, VALOR_DESCONTO) in force, first found first. Parameters
// CODIGO_EMPRESA, SEQUENCIAL_TABELA_PRECO, DATA, CODIGO_REPRESENTANTE and
// SEQUENCIAL_LINHA or SEQUENCIAL_PRODUTO.
QString SqlPromocaoLinha();
QString SqlPromocaoProduto();
// The active destinations ("Código", "Descrição", "Sigla") and the sales
// contracts of a product ("Código", "Descrição"; parameter
// SEQUENCIAL_PRODUTO).
QString SqlPesquisaDestinoAbate();
QString SqlPesquisaOrdemVenda();

// Parameter CODIGO_REPRESENTANTE: PERCENTUAL_LIMITE_PEDIDO.
QString SqlRepresentanteRemessa();
// Parameter SEQUENCIAL_TABELA_PRECO: NUMERO_TABELA, SEQUENCIAL_TABELA_BASE,
// ACRESCIMO_MAXIMO_PERMITIDO.
QString SqlTabelaPrecoRemessa();
// Parameter SEQUENCIAL_CATEGORIA_PEDIDO: NECESSITA_APROVACAO.
QString SqlCategoriaRemessa();
// PRECO_MINIMO of the price-table package for the nine terms.
QString SqlPrecoMinimoRemessa();
// The promotion procedure's name.
QString ProcValorPromocao();

// Parameter ID_REMESSA_ARMAZENAGEM_ITEM: the item's shipping criteria.
QString SqlCriteriosItem();
QString SqlInsereCriterio();
QString SqlAlteraCriterio();
QString SqlExcluiCriterio();

} // namespace remessa
