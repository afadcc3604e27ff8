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

} // namespace boletim
