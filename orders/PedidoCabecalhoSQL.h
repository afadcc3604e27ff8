#pragma once

// Statement texts of the order header's smaller fields: the searches their
// buttons open (every value of the order bound by name) and the lookups of
// their exits.

#include <QString>

namespace pedido {

// The delivery places of :CODIGO_CLIENTE, for the search ("Local" first).
QString SqlPesquisaLocalEntrega();
// The sections linked to :CODIGO_CLIENTE ("Código" second).
QString SqlPesquisaSecao();
// A section of the customer with the price table linked to it
// (:CODIGO_CLIENTE, :ID_SECAO_COMERCIAL).
QString SqlSecaoCliente();
// The sales teams of the database user; the exit's lookup of one of them by
// :CODIGO_EQUIPE_VENDA.
QString SqlPesquisaEquipeVenda();
QString SqlEquipeVendaUsuario();
// The one sales team of the representative's (:CODIGO_REPRESENTANTE, 0 any)
// whose users include the database user.
QString SqlEquipesDoRepresentante();
QString SqlPesquisaPorto();
// The customers linked to a representative (only the active links of
// :CODIGO_REPRESENTANTE when it is not 0), for the consignment search; the
// exit's lookup of :CODIGO_CLIENTE among the active customers of the
// representative.
QString SqlPesquisaClienteRemessa();
QString SqlClienteRemessa();
// The open entry invoices of :CODIGO_EMPRESA whose category asks for an
// incident report; the exit's lookup of :NOTA_DEVOLUCAO among them for
// :CODIGO_CLIENTE.
QString SqlPesquisaNotaDevolucao();
QString SqlNotaDevolucao();
// The distinct pairs of customer (:CODIGO_ENTIDADE_CLIENTE) and
// representative linked in the region :SEQUENCIAL_REGIAO_VENDA, with their
// count QTDE_AGENTE.
QString SqlRepresentantesClienteRegiao();
// The representatives' search. By sales team: members of the user's teams,
// narrowed to :CODIGO_EQUIPE_VENDA when `porEquipe`. By region: those of the
// user's regions (any when `todasRegioes`), narrowed to
// :SEQUENCIAL_REGIAO_VENDA when `porRegiao` and to the active
// representatives of the customer :CODIGO_ENTIDADE_CLIENTE when `porCliente`.
QString SqlPesquisaRepresentanteEquipe(bool porEquipe);
QString SqlPesquisaRepresentanteRegiao(bool todasRegioes, bool porRegiao, bool porCliente);
// The representative exit's lookups of :CODIGO_ENTIDADE_REPRESENTANTE, with
// the same narrowing.
QString SqlRepresentanteEquipe(bool porEquipe);
QString SqlRepresentanteRegiao(bool todasRegioes, bool porRegiao);
// The discount flags, SUFRAMA data and terms' discounts of the order
// (:CODIGO_REPRESENTANTE, :CODIGO_CLIENTE, :SEQUENCIAL_CATEGORIA_PEDIDO,
// :CODIGO_EMPRESA, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_CONDICAO_PAGAMENTO).
QString SqlDescontosPedido();
// The freight modes the company's invoice layout allows (:CODIGO_EMPRESA),
// the customer's own (:CODIGO_CLIENTE) and the company's default first.
QString SqlModalidadePadrao();
// The customer's payment species allowed for the condition, its default first
// (:CODIGO_CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO); the species of its
// latest invoiced order of the category and company (:CODIGO_CLIENTE,
// :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_EMPRESA).
QString SqlEspeciePadraoCliente();
QString SqlEspecieUltimoPedido();
// The price table's currency index (:NUMERO_TABELA, :CODIGO_EMPRESA).
QString SqlIndiceTabela();
// Authorised invoices of the order (:SEQUENCIAL_PEDIDO).
QString SqlNotaAutorizadaPedido();

} // namespace pedido
