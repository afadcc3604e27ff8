#pragma once

// Statement texts of the sales order header: the order list query with its
// placeholders, and the statements of UPD_MainTable.

#include <QString>

namespace pedido {

// The order list: the union of the orders without a sales team and those
// with one, each branch restricted to what the current user may see. One
// row per order (its latest outgoing invoice's columns), newest number
// first, with the derived totals and the state labels SITUACAO_PED,
// SITUACAO_PEDIDO and CONDICAO_PEDIDO.
// Parameters: CODIGO_EMPRESA, CONSULTA (1 includes export orders),
// SOMENTE_AGUARDANDO_LIBERACAO, DATA, DATA_FINAL, REGIAO_VENDA and
// CODIGO_EQUIPE_VENDA (the last four echoed as columns).
// Placeholders in both branches: "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/",
// "/*FILTRO_ROMANEIO*/" (the order is PEDIDO, its manifest ROMANEIO);
// outside the union: "/*FILTRO*/", "/*FILTRO_SITUACAO*/",
// "/*FILTRO_PRODUCAO_ENCOMENDA*/" (on the list's column names).
QString SqlListaPedidos();
// What one branch of the list shows the current user: the conditions (each
// line "AND ...") on PEDIDO, the user's staff row FUNC, the agent's entity
// ENT_REPRES and, for the branch of the sales teams, the user's membership
// MEMBRO of the order's team.
QString SqlVisibilidadePedidos(bool comEquipe);
// "FROM" the orders PEDIDO joined to their company EMPRESA, agent REPRES and
// its entity ENT_REPRES, customer CLIENTE with its entity ENT_CLIENTE and
// situation SITUACAO_CLIENTE, price table TABELA_PRECO, payment condition
// CONDICAO, category CATEGORIA and payment species ESPECIE.
QString SqlOrigemPedidos();
// One item's weight and value (in the currency of the index expression
// given), on the item IT, its product PR and the configuration row CONFIG.
QString SqlPesoItem();
QString SqlValorItem(const QString &indice);
// The condition on IT that keeps an item in the order's totals: one labelled
// cancelled counts in none.
QString SqlItemConta();

// UPD_MainTable: every column bound; empty discounts, freight and flags are
// stored as 0, an empty customer reference as "S/N", an empty market as "I".
// SITUACAO, ORIGEM, FECHADO, CODIGO_EMPRESA and the key are never changed.
QString SqlInserePedido();
QString SqlAlteraPedido();
QString SqlExcluiPedido();
// The numbering occurrence of a new order; parameters SEQUENCIAL_PEDIDO,
// CODIGO_EMPRESA.
QString SqlInsereOcorrenciaPedido();
// The reserved invoice number of an order (telvo_mat.inutilizacao_nfe):
// parameter SEQUENCIAL_PEDIDO deletes the order's rows; SERIE, NUMERO and
// SEQUENCIAL_PEDIDO find another order's reservation of that number (its
// MOTIVO); the insert binds ID, SERIE, NUMERO, CODIGO_EMPRESA and
// SEQUENCIAL_PEDIDO.
QString SqlExcluiNumeroReservado();
QString SqlNumeroReservadoOutroPedido();
QString SqlInsereNumeroReservado();
// Parameter SEQUENCIAL_PEDIDO: the order's seven observation columns, or
// one row of single blanks when no order has that key (a new order).
QString SqlObservacoes();
// UPD_Observacoes' only statement: the seven columns by the old key.
QString SqlAlteraObservacoes();
// Parameter CODIGO_EMPRESA: the user's own pending orders (as agent) of
// earlier days, with DIAS, the days left before automatic cancellation.
QString SqlPedidosPendentesAnteriores();
// Parameter CODIGO_EMPRESA: the user's pending orders created on earlier
// days with a delivery date after today.
QString SqlPedidosEntregaFutura();
// The audit row: FORM, ACTION, OBSERVACAO bound; USER and SYSDATE.
QString SqlInsereLogTelvo();

// The companies the user may work for with their sales and production
// parameters: codigo_empresa, razao_social (display text "( 01) Name"),
// codigo_modalidade_frete, tipo_nome_cliente, expedicao_manual_simplificada,
// utiliza_producao_encomenda.
QString SqlEmpresasPermitidas();
// Parameter codigo_empresa: the company's sales parameters the order
// windows read.
QString SqlParametrosVenda();
// Parameter USUARIO: the user's permission row.
QString SqlPermissaoUsuario();
// The user's PERMITE_LIBERAR_PRECO_VENDA.
QString SqlFuncionario();
// The items of the listed orders: "/*FILTRO*/" narrows them; parameters
// CODIGO_EMPRESA and CODIGO_INDICE (the currency index of the values).
QString SqlItensPedido();

} // namespace pedido
