#pragma once

// Statement texts of the incident-report header: the list query with its
// filters as bound parameters, and the three statements of UPD_MainTable.

#include <QString>

namespace boletim {

// Parameters: CODIGO_EMPRESA, CODIGO_CLIENTE (0 = all), CPF_CNPJ (null = all),
// SITUACAO (0 closed, 1 pending), PERIODO (1 = DATA_INICIAL..DATA_FINAL).
// One row per report, in report order.
QString SqlListaBoletins();
QString SqlInsereBoletim();
QString SqlAlteraBoletim();
QString SqlExcluiBoletim();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's items, deleted with it.
QString SqlExcluiItensDoBoletim();
// The list's companies, by code: CODIGO_EMPRESA, RAZAO_SOCIAL_LISTA (code and
// name) and RASTREABILIDADE_REFATURAMENTO (0 when not set).
QString SqlEmpresasDaLista();

// The record window's order checks. Both read an order with its sales
// invoice, the invoice's tax document, the company's sales parameters and
// the order category.
// Parameter SEQUENCIAL_PEDIDO: one row of facts (company, customer and
// emission from the invoice or the order, situations, exemption switches,
// pending deliveries).
QString SqlFatosPedido();
// Parameters CODIGO_EMPRESA, CODIGO_CLIENTE, DATA, OPERACAO: the orders a
// report of that customer and date may name, newest emission first, for
// the search window.
QString SqlPedidosElegiveis();
// The same orders with one invoice number, NOTA_SAIDA, for the search that
// picks among the invoices of that number.
QString SqlPedidosDaNotaSaida();
// Parameters CODIGO_EMPRESA, CODIGO_CLIENTE, DATA, NOTA_SAIDA: one row, the
// number NOTAS of invoices with that number whose order is eligible (the
// pending deliveries aside) and SEQUENCIAL_PEDIDO, the order of one.
QString SqlContaPedidosDaNotaSaida();

// The sales documents (invoices, coupons) a coupon or purchase-return
// report may name, all three statements under the same rules. Parameters
// CODIGO_EMPRESA, CODIGO_CLIENTE, DATA (the report's), NOTA_SAIDA.
// QTDE: how many documents have that number.
QString SqlContaNotasSaida();
// SEQUENCIAL_NOTA_SAIDA of those documents, lowest key first.
QString SqlNotaSaidaValida();
// The search window's rows, newest emission first: "Espécie", "Série",
// "Documento", "ID" (the key), "Cliente", "Razão Social"; with `doNumero`
// only those with the number NOTA_SAIDA.
QString SqlPesquisaNotasSaida(bool doNumero);
// Parameter SEQUENCIAL_NOTA_SAIDA: a row when that document is an issued
// invoice or a coupon that may be returned, whoever and whenever it is of.
QString SqlNotaEmitidaOuCupom();

// The record window's header reads and searches.
// Parameter SEQUENCIAL_PEDIDO: QTDE of the order's items shipped without
// the tag reader.
QString SqlPedidoSemLeitor();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: QTDE of the report's re-invoicing
// orders that are not cancelled.
QString SqlPedidoRefaturamentoVivo();
// Parameter SEQUENCIAL_PEDIDO: NOTA_SAIDA of the order's invoices, lowest first.
QString SqlNotaSaidaDoPedido();
// The customers with their entity: "Código", "Razão Social", "Fantasia", "CNPJ".
QString SqlPesquisaCliente();
// Every customer, with or without an entity: the same four columns.
QString SqlPesquisaTodosClientes();
// Parameter CODIGO_CLIENTE: NOME (trade name, else company name) and ID_ENTIDADE.
QString SqlNomeCliente();
// Parameter SEQUENCIAL_PEDIDO: OBRIGATORIO_TITULO_RECEBER of the order's category.
QString SqlCategoriaDoPedido();
// The active reasons: "Código", "Descrição".
QString SqlPesquisaMotivoAtivo();
// Every reason, active or not: the same two columns.
QString SqlPesquisaMotivo();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's closed entry invoice
// (SITUACAO_NOTA) and reception batch; no row without either.
QString SqlVinculoDoBoletim();

// Parameter ID_BOLETIM_OCORRENCIA_DEV: the lowest SEQUENCIAL_PEDIDO of the
// re-invoicing orders linked to the report; no row without one.
QString SqlPedidoRefaturamentoDoBoletim();

} // namespace boletim
