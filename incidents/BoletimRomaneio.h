#pragma once

// The re-invoicing manifest of a report's order, one unit of work: the
// manifest reused (or a released and expedited one inserted), the order
// linked to the report and put on it. A failure at any step leaves every
// table as it was; its message begins with the step's prefix.

#include "Variant.h"

#include <functional>
#include <utility>
#include <vector>

class TDatabase;

namespace boletim {

// The columns of a new manifest, by parameter name of its insert
// (CODIGO_EMPRESA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO and
// the vehicle's UF_PLACA, CODIGO_VEICULO, ...).
using ColunasRomaneio = std::vector<std::pair<const char *, Variant>>;

// The manifest of the report's orders still open to more (none invoiced,
// none with a cancelled invoice); 0 when none.
double RomaneioReaproveitado(double idBoletim, TDatabase *banco = nullptr);

// The link of the order to the report on the manifest, kept when it exists;
// a failure raises with the link's prefix.
void VinculaPedidoAoRomaneio(double sequencialRomaneio, double sequencialPedido, double idBoletim,
                             TDatabase *banco = nullptr);

// Puts the order on the report's manifest; the manifest's number.
// `novoRomaneio` is asked for the new manifest's columns only when none can
// be reused (its failure raises with the manifest's prefix too).
double ColocaPedidoNoRomaneio(double sequencialPedido, double idBoletim,
                              const std::function<ColunasRomaneio()> &novoRomaneio,
                              TDatabase *banco = nullptr);

} // namespace boletim
