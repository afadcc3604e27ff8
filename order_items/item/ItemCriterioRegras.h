#pragma once

// Widget-free rules of the item window's expedition criteria and export
// references: the criterion's code from the mode, the quantity rule and
// the exported-quantity rule with their texts.

#include <QString>

#include <optional>

namespace itempedido {

// "P" with production date checked, "V" with validity date, "L" (lot) with neither.
QString CriterioDoModo(bool dataProducao, bool dataValidade);

// The criteria's total over the item's units (composition counted): the
// refusal's text, or nothing when the total fits.
std::optional<QString> RecusaQuantidadeCriterio(double total, double quantidadePedido);

// Exported quantities against the item's quantity: the refusal's text
// ("maior" or "menor"), or nothing when they match.
std::optional<QString> RecusaQuantidadeExportada(double exportado, double quantidadeItem);

} // namespace itempedido
