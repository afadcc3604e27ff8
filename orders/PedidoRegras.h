#pragma once

// Order header rules that need no window.

#include "TDateTime.h"

#include <QString>

#include <functional>
#include <optional>

namespace pedido {

// The refusal of a customer without a sales region, shown by the customer's
// exit and by the header's save checks.
QString RecusaClienteSemRegiao();

// The last delivery day an order issued on `emissao` allows: `dias` calendar
// days later, or, with working days, `dias` steps of the next working day on
// or after the day after (`proximoDiaUtil`, the financial package's rule).
TDateTime LimiteEntrega(TDateTime emissao, int dias, bool diasUteis,
                        const std::function<TDateTime(TDateTime)> &proximoDiaUtil);
// The refusal of a delivery date after the limit or before the issue date;
// none when it is allowed.
std::optional<QString> RecusaDataEntrega(TDateTime entrega, TDateTime emissao, int dias, bool diasUteis,
                                         const std::function<TDateTime(TDateTime)> &proximoDiaUtil);

} // namespace pedido
