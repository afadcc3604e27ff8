#pragma once

// Statement texts of the order header's customer, category, price-table and
// payment-terms fields: their searches, the defaults the customer's exit
// chooses and the checks of each exit. Every value is a named parameter.

#include <QString>

namespace pedido {

// Which of the agent's customers a search or a link check admits, by the
// customer's own sales region.
enum class RegiaoDoVinculo {
    Qualquer, // any active link of :CODIGO_REPRESENTANTE
    DoPedido, // the customer's region is :SEQUENCIAL_REGIAO_VENDA
    DoAgente, // the customer's region is one of key 2 of TELVO.CLAUSULA_IN
};
// The customer search: "Código", "Fantasia", "Razão Social", "CNPJ", each
// customer once, by trade name. `doAgente` false lists every customer with
// an agent link (the region is then not asked).
QString SqlPesquisaCliente(bool doAgente, RegiaoDoVinculo regiao);
// 1 when the entity :CODIGO_ENTIDADE is an active customer of the agent.
QString SqlClienteDoAgente(RegiaoDoVinculo regiao);
// The agent's distinct sales regions (:CODIGO_REPRESENTANTE).
QString SqlRegioesDoAgente();

// What a category list serves.
enum class UsoCategorias {
    Padrao,   // the customer's exit: every column, for the default
    Pesquisa, // the search: the listed columns, categories the company may use
    Uma,      // the category exit: restricted to :PEDIDO
};
// The categories open to the agent (:CODIGO_REPRESENTANTE), the customer
// (:CODIGO_CLIENTE) or both, by the company's FILTRO_CATEGORIA_PEDIDO (0 to
// 3): "Código", "Descrição", "Padrão" (the link's default), "Principal"
// (CATEGORIA_DEFAULT), "Tipo" ("R" or "C") and FATURAMENTO_PRODUTO_FALTA,
// defaults first; the search lists "Principal" and "Tipo" only for 2 and 3
// and binds :CODIGO_EMPRESA.
QString SqlCategoriasVenda(int filtro, UsoCategorias uso);

// The usable price tables of the customer (:CODIGO_CLIENTE), its default
// first, or of the agent (:CODIGO_REPRESENTANTE); with :DESCENTRALIZADA 1
// only tables of :CODIGO_EMPRESA.
QString SqlTabelasPadrao(bool doCliente);
// The price tables open to an order, for the item window ("P") and the
// price-table search ("L"): the customer's own tables (:CODIGO_CLIENTE)...
QString SqlTabelasPrecoCliente();
// ...or the agent's uncancelled ones (:CODIGO_REPRESENTANTE), with
// :CODIGO_EMPRESA when tables are decentralised.
QString SqlTabelasPrecoAgente(bool lista, bool descentralizada);
// A table's kind, negotiation and description by :NUMERO_TABELA, the first
// of :CODIGO_EMPRESA when `daEmpresa`.
QString SqlTabelaPorNumero(bool daEmpresa);
// The table's currency index (CODIGO_INDICE, DESCRICAO_INDICE) in :CODIGO_EMPRESA.
QString SqlIndiceDaTabela();

// What a condition list serves.
enum class UsoCondicoes {
    Padrao,    // the customer's exit: the situation's conditions for the table
    Principal, // the same, only the situation's main one
    Pesquisa,  // the search: with instalments, for :CODIGO_EMPRESA or all
};
// The conditions of the credit situation of :CODIGO_CLIENTE valid for the
// price table :NUMERO_TABELA by its kind ("CA", "CO", "UN"):
// CODIGO_CONDICAO_PAGAMENTO, DESCRICAO, SEQUENCIAL_CONDICAO_PAGAMENTO; the
// search lists "Descrição" and "Código".
QString SqlCondicoesDoCliente(UsoCondicoes uso);

// The species of the customer (:CODIGO_CLIENTE) or the agent
// (:CODIGO_REPRESENTANTE), each once.
QString SqlEspeciesDe(bool doCliente);
// The customer's species allowed for :SEQUENCIAL_CONDICAO_PAGAMENTO with the
// link's PADRAO, the default first; the agent's (:REPRESENTANTE) when not
// `doCliente`. ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS,
// VALOR_MINIMO_PARCELA, PADRAO.
QString SqlEspeciesPermitidas(bool doCliente);
// The species search: "Descrição", "Código", "Tipo" (the kind's label) of
// the customer's (:CODIGO_CLIENTE) or the agent's (:CODIGO_REPRESENTANTE)
// species allowed for :SEQUENCIAL_CONDICAO_PAGAMENTO.
QString SqlPesquisaEspecie(bool doCliente);
// The species :ID_ESPECIE_COBRANCA allowed for :SEQUENCIAL_CONDICAO_PAGAMENTO.
QString SqlEspeciePermitida();
// 1 when :ID_ESPECIE_COBRANCA is the customer's (:CODIGO_CLIENTE) or the
// agent's (:CODIGO_REPRESENTANTE).
QString SqlEspecieE(bool doCliente);

// The customer's purchase-order number written at once on a copied order.
QString SqlAlteraPedidoCliente();

} // namespace pedido
