#pragma once

// Statement texts of the order header's save checks and of the customer's
// taxpayer-registry status. Every value is a named parameter.

#include <QString>

namespace pedido {

// SEQUENCIAL_PEDIDO, DESTINO, CATEGORIA: every item's CODIGO_PRODUTO,
// DESCRICAO, GRUPO_ICMS and TEM_GRUPO (1 when its tax group may go to the
// destination under the category).
QString SqlItensGrupoIcms();
// CODIGO_CLIENTE: CEP, ID_CIDADE, CIDADE, CODIGO_MUNICIPIO_IBGE of the
// customer's entity (by entity code) and of the customer's own address.
QString SqlEnderecoEntidadeCliente();
QString SqlEnderecoCliente();
// CODIGO_CLIENTE: the customer's SEQUENCIAL_REGIAO_VENDA.
QString SqlRegiaoCliente();
// REGIAO: 1 when the region exists / is one of the user's (USER, or TRIM(USER)).
QString SqlRegiaoExiste();
QString SqlRegiaoDoUsuario();
QString SqlRegiaoDoUsuarioSemBrancos();
// CODIGO_EQUIPE_VENDA: ID_EQUIPE_VENDA and DESCRICAO of the team of that
// code the user belongs to.
QString SqlEquipeDoUsuario();
// ID_EQUIPE_VENDA, CODIGO_ENTIDADE: 1 when the agent is a member of the team
// and the user belongs to it.
QString SqlMembroEquipe();
// CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, DATA_ENTREGA: another
// pending or approved order without a manifest for the same delivery date,
// with its DATA_ENTREGA and DATA_DIGITACAO.
QString SqlPedidoDuplicado();
// CODIGO_CLIENTE: TIPO and TIPO_MOTIVO of the customer's latest block-history
// row (greatest DATA, then greatest key).
QString SqlUltimoBloqueio();
// CODIGO_CLIENTE, CODIGO_REPRESENTANTE: 1 when the link exists (any state).
QString SqlClienteDoRepresentante();
// CODIGO_ENTIDADE, CODIGO_REPRESENTANTE: 1 when the customer of that entity
// code has an active link to the agent.
QString SqlClienteAtivoDoRepresentante();
// NUMERO_TABELA, DESCENTRALIZADA, CODIGO_EMPRESA: the table's key.
QString SqlChaveTabelaPreco();
// SEQUENCIAL_TABELA_PRECO: SITUACAO of the table's latest occurrence.
QString SqlSituacaoTabelaPreco();
// SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE, CODIGO_CLIENTE: 1 when the
// table is linked to the agent or to the customer.
QString SqlTabelaDoRepresentanteOuCliente();
// CODIGO_CONDICAO_PAGAMENTO: the condition's key.
QString SqlChaveCondicaoPagamento();
// CONDICAO, CODIGO_CLIENTE, CODIGO_EMPRESA: 1 when the condition with
// instalments is allowed to the customer's situation in the company.
QString SqlCondicaoDaSituacao();
// CONDICAO: 1 when the condition has instalments.
QString SqlCondicaoTemParcelas();
// NUMERO_TABELA, CONDICAO: 1 when a table of that number takes the condition.
QString SqlCondicaoDaTabela();
// ESPECIE, CONDICAO, CODIGO_CLIENTE / CODIGO_REPRESENTANTE: 1 when the
// species is the customer's / agent's and permitted for the condition.
QString SqlEspecieDoCliente();
QString SqlEspecieDoRepresentante();
// REGIAO, ESPECIE: TOTAL species rows of the region and DA_ESPECIE of them
// for the species.
QString SqlEspeciesDaRegiao();
// REGIAO, CODIGO_ENTIDADE: 1 when the agent serves the region.
QString SqlRepresentanteDaRegiao();
// CATEGORIA, FILTRO, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, CODIGO_EMPRESA:
// 1 when the category is linked as the filter says and open to the company.
QString SqlCategoriaPermitida();
// CATEGORIA: the category's flags the checks read.
QString SqlFlagsCategoria();
// CODIGO_ENTIDADE: 1 when a warehouse belongs to that third party; its NOME.
QString SqlAlmoxarifadoDeTerceiro();
QString SqlNomeEntidade();
// CODIGO_CLIENTE, ID_SECAO_COMERCIAL: TOTAL sections of the customer and
// DA_SECAO of them for the section.
QString SqlSecoesDoCliente();
// CODIGO_CLIENTE: SUFRAMA, DATA_VALIDADE_SUFRAMA and VENCIDA (1 after that date).
QString SqlSuframaCliente();
// SEQUENCIAL_PEDIDO: distribution rows joined with the invoices of their
// distribution's own order.
QString SqlDistribuicaoAgrupada();
// SEQUENCIAL_PEDIDO: invoices of the order whose e-invoice is not "D".
QString SqlNotaTransmitida();
// PORTO: 1 when the port exists.
QString SqlPortoExiste();
// The commercial agreements of CODIGO_EMPRESA, CODIGO_CLIENTE,
// CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, SEQUENCIAL_CONDICAO_PAGAMENTO
// and ID_SECAO_COMERCIAL (0 for none), the head office's network rows last,
// each key descending.
QString SqlAcordoComercial();
// REGIAO: the region's SEQUENCIAL_SETOR_VENDA.
QString SqlSetorDaRegiao();
// SEQUENCIAL_PEDIDO: deletes the network distribution rows of its items.
QString SqlExcluiDistribuicaoRede();
// CODIGO_CLIENTE / CODIGO_REPRESENTANTE: the entity id.
QString SqlEntidadeCliente();
QString SqlEntidadeRepresentante();
// CODIGO_CLIENTE: CGC, UF, TIPO_PESSOA.
QString SqlDocumentoCliente();
// CODIGO_CLIENTE, NOME_ARQUIVO, ARQUIVO: the registry consultation occurrence.
QString SqlInsereOcorrenciaSefaz();
// CODIGO_CLIENTE: the block row "NEGATIVADO - INATIVO NA SEFAZ".
QString SqlInsereBloqueioSefaz();
// CODIGO_CLIENTE: 1 when the customer has a block-history row of reason 7.
QString SqlClienteNegativadoSefaz();

} // namespace pedido
