#pragma once

// Statement texts of the taxpayer-registry query.

#include <QString>

namespace cadastro {

// The current company's e-document parameters: its CNPJ (CGC) and state,
// the manager's host, port, group, user and password, the route
// (MENSAGEIRO) and the certificate's path and password.
QString SqlParametrosEmpresa();
// A cached answer of :CNPJ in :UF not older than a day.
QString SqlLeCache();
// One block: rows at or before the start of the day before yesterday go,
// the row of :CNPJ in :UF goes, :XML comes in (its DATA from the server).
QString SqlGravaCache();
// The state registration, digits only, of the first customer whose CGC has
// the digits of :CNPJ.
QString SqlInscricaoCliente();
// The city named by IBGE code :CODIGO_MUNICIPIO_IBGE in :UF.
QString SqlCidadePorCodigo();

} // namespace cadastro
