#pragma once

// Statement texts of the price release sheet and its default products, as
// they are sent; values are always bound by name.

#include <QString>

namespace planilha {

// The companies the user may see, each "(NN) name", and the row 0 "<Todas>".
QString SqlEmpresas();
// The sheet's rows: the default products (with their matching releases, or
// priced at the table's minimum) and the other products with matching
// releases, one row per product, condition and forced sale: :empresa,
// :representante, :cliente, :tabela_preco, :condicao_pagamento,
// :data_vencimento, :data_vencimento_final.
QString SqlProdutos();
// LIBERAR_PRECO_ACORDO_QTDE_NEG of the company: :codigo_empresa.
QString SqlParametros();
// The entity of a typed code: :CODIGO_ENTIDADE.
QString SqlEntidade();
// The entity codes of the client's linked, not removed representatives,
// highest first: :CODIGO_CLIENTE.
QString SqlRepresentantesCliente();
// The numbers of the company's tables linked to the representative, not
// cancelled: :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE.
QString SqlTabelasRepresentante();
// A table of the company by number: :CODIGO_EMPRESA, :NUMERO_TABELA.
QString SqlTabela();
// The client's own table, not cancelled: :CODIGO_CLIENTE.
QString SqlTabelaCliente();
// The condition codes of the client's situation: :CODIGO_CLIENTE.
QString SqlCondicoesCliente();
// The write block of one row (update of the matching releases, else an
// insert; nothing for a released price of 0; COMMIT).
QString SqlAtualiza();
// Removes the releases of one row over both dates.
QString SqlExclui();
// A product typed in a row, with its minimum price: :tabela_preco,
// :empresa, :cliente, :condicao_pagamento, :DATA, :codigo_produto.
QString SqlBuscaProduto();

// Searches (word search): representatives of the client (:CODIGO_CLIENTE),
// clients with a representative, tables of the company and representative
// (:CODIGO_EMPRESA, :CODIGO_REPRESENTANTE), conditions of the client allowed
// for the table (:CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO), products that
// are not default products.
QString SqlPesquisaRepresentantes();
QString SqlPesquisaClientes();
QString SqlPesquisaTabelas();
QString SqlPesquisaCondicoes();
QString SqlPesquisaProdutos();

// The default products.
QString SqlProdutosPadrao();
QString SqlIncluiProdutoPadrao();
QString SqlExcluiProdutoPadrao();

} // namespace planilha
