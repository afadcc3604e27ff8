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

} // namespace boletim
