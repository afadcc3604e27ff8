#pragma once

// Statement texts of the order item window, as it sends them; values are
// always bound by name.

#include <QString>

namespace itempedido {

// The company's default warehouse when it exists for that company: :CODIGO_EMPRESA.
QString SqlAlmoxarifadoPadrao();
// The stored item's expedited weight and units: :SEQUENCIAL_ITEM_PEDIDO.
QString SqlExpedidoItem();
// The product's net weight by code: :CODIGO_PRODUTO.
QString SqlPesoLiquido();
// The average box weight of the stock function: :CODIGO_PRODUTO,
// :codigo_empresa, :data_emissao, :codigo_almoxarifado.
QString SqlPesoMedioEstoque();
// A row of the order in the re-invoicing register: :SEQUENCIAL_PEDIDO.
QString SqlPedidoRefaturado();
// The company's shipping-mode lock: :CODIGO_EMPRESA.
QString SqlBloqueiaFormaExpedicao();
// The user's row of the shipping-mode users: :CODIGO_EMPRESA, :USUARIO.
QString SqlUsuarioFormaExpedicao();
// The user's flags of TELVO_RH.FUNCIONARIO.
QString SqlParametroFuncionario();
// The company's habilita_criterio_faturamento: :CODIGO_EMPRESA.
QString SqlCriterioFaturamento();

// Product entry.
// Price-table membership: :SEQUENCIAL_TABELA_PRECO, :CODIGO_PRODUTO, and
// with `porCondicao` :SEQUENCIAL_CONDICAO_PAGAMENTO, with `notaDevolucao`
// :NOTA_DEVOLUCAO.
QString SqlProdutoNaTabela(bool porCondicao, bool notaDevolucao);
// The product with its unit and material: :CODIGO_PRODUTO.
QString SqlDadosProduto();
// The agent's line of the product: :SEQUENCIAL_LINHA, :CODIGO_REPRESENTANTE.
QString SqlLinhaRepresentante();
// The latest block row of a material: :CODIGO_MATERIAL.
QString SqlBloqueioMaterial();
// The customer's product code on its latest other order: :CODIGO_CLIENTE,
// :CODIGO_EMPRESA, :CODIGO_PRODUTO, :SEQUENCIAL_PEDIDO.
QString SqlProdutoCliente();
// The product search: :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO and
// the same optional values as the membership.
QString SqlPesquisaProduto(bool porCondicao, bool notaDevolucao);

// Commission and stock.
// The order's commission settings: :SEQUENCIAL_PEDIDO.
QString SqlComissao();
// pkg_pedido.comissao of the product by code: :sequencial_pedido,
// :CODIGO_PRODUTO, :sequencial_tabela_preco.
QString SqlComissaoProduto();
// Commercial stock by configured version: :CODIGO_EMPRESA,
// :CODIGO_ALMOXARIFADO, :CODIGO_PRODUTO, :DATA_EMBARQUE.
QString SqlEstoqueVenda();
// Sales quota: :p_codigo_empresa, :p_sequencial_produto,
// :p_sequencial_regiao_venda, :p_sequencial_setor_venda, :p_data,
// :p_id_campanha_fifo.
QString SqlDisponibilidade();
// The stored item's expedited amount for its unit: :SEQUENCIAL_ITEM_PEDIDO.
QString SqlQuantidadeExpedida(bool porUnidade);
// Every column of the price-table function, the record window's
// Q_PPL_TABELA_PRECO: its 15 parameters in the function's order.
QString SqlPplTabelaPreco();
// NVL(PERMITIR_ALTERAR_PRECO, 1) of the table's type: :SEQUENCIAL_TABELA_PRECO.
QString SqlPermiteAlterarPreco();
// The checks of an item's own table, all by :NUMERO_TABELA. The order's
// condition fits it ("CA" conditions, "CO" item prices, "UN" any):
// :SEQUENCIAL_CONDICAO_PAGAMENTO; a count.
QString SqlTabelaAceitaCondicao();
// The SITUACAO of the table's latest occurrence, first row.
QString SqlSituacaoTabela();
// The table is the customer's or, when the customer has none, the agent's;
// with :DESCENTRALIZADA 1 only a table of :CODIGO_EMPRESA: :CODIGO_CLIENTE,
// :CODIGO_REPRESENTANTE; a count.
QString SqlTabelaDoClienteOuRepresentante();
// The FIFO campaigns open to the item, a count: :CODIGO_EMPRESA,
// :DATA_EMISSAO, the agent's entity code :CODIGO_ENTIDADE_REPRESENTANTE,
// :NUMERO_TABELA, :SEQUENCIAL_PRODUTO.
QString SqlCampanhaFIFODisponivel();
// The campaign holds for the item, a count: :ID_CAMPANHA_FIFO contains
// :SEQUENCIAL_PRODUTO, is of :CODIGO_EMPRESA and valid on :DATA_EMISSAO.
// The campaigns in force on the order's date, of its company, holding the
// product, newest first.
QString SqlPesquisaCampanhaFIFO();
QString SqlCampanhaFIFOVigente();

} // namespace itempedido
