#pragma once

// Statement texts of the load-manifest windows.

#include <QString>

namespace romaneio {

// Parameters CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, SEQUENCIAL_ROMANEIO
// (NULL: every number): the company's manifests of the period by day, with
// the carrier's and the driver's names.
QString SqlListaRomaneio();
// Parameter SEQUENCIAL_ROMANEIO: the orders on the manifest in loading
// order, with the customer's name.
QString SqlPedidosDoRomaneio();

} // namespace romaneio
