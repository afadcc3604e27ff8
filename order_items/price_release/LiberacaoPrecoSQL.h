#pragma once

// Statement texts of the price-release windows, as they send them; values
// are always bound by name.

#include <QString>

namespace liberacaopreco {

// The list: every release of :CODIGO_EMPRESA with the working record's
// fields, newest first. With `recentes` only those on tables not cancelled
// (the latest release a new one starts from).
QString SqlListaLiberacoes(bool recentes = false);
// UPD_MainTable.
QString SqlInsereLiberacao();
QString SqlAlteraLiberacao();
QString SqlExcluiLiberacao();

// Q_Empresa: the companies the user may see.
QString SqlEmpresasLiberacao();
// Q_Parametros: :codigo_empresa.
QString SqlParametrosLiberacao();

// The release's table by number (:NUMERO_TABELA, as text), with
// :CODIGO_EMPRESA when `descentralizada`: the save's check.
QString SqlTabelaGravacao(bool descentralizada);
// The same for the record window's table field, with its kind and quantity
// variation.
QString SqlTabelaCampo(bool descentralizada);
// The table when it is of type "UN": :SEQUENCIAL_TABELA_PRECO.
QString SqlTabelaUnica();
// Q_Entidade: :CODIGO_ENTIDADE.
QString SqlEntidadeLiberacao();

// Searches.
QString SqlPesquisaRepresentanteLiberacao();
// :CODIGO_REPRESENTANTE.
QString SqlPesquisaClienteLiberacao();
// :CODIGO_REPRESENTANTE, with :CODIGO_EMPRESA when `descentralizada`.
QString SqlPesquisaTabelaLiberacao(bool descentralizada);
// :CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO.
QString SqlPesquisaCondicaoLiberacao();
// :SEQUENCIAL_TABELA_PRECO.
QString SqlPesquisaProdutoLiberacao();

// Proposals: the client's tables (:CODIGO_CLIENTE), default first; the
// representative's tables (:CODIGO_REPRESENTANTE) with their count; both
// with :CODIGO_EMPRESA when `descentralizada`. The proposed conditions are
// liberacaopreco::SqlCondicoesPermitidas.
QString SqlTabelasCliente(bool descentralizada);
QString SqlTabelasRepresentante(bool descentralizada);

// qryAcordoComercial: :p_codigo_empresa, :p_codigo_cliente,
// :p_codigo_representante, :p_condicao_pagamento; the most specific row.
QString SqlAcordoComercial();

// The order item's release: :CODIGO_CLIENTE, :CODIGO_REPRESENTANTE,
// :SEQUENCIAL_TABELA_PRECO, :CODIGO_EMPRESA, :SEQUENCIAL_PRODUTO,
// :DATA_VENCIMENTO, :QUANTIDADE, :SEQUENCIAL_ITEM_PEDIDO; the item's own first.
QString SqlLiberacaoDoItem();

} // namespace liberacaopreco
