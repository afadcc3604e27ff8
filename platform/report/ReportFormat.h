#pragma once

#include "TDateTime.h"

#include <QString>

// Display masks of the original's report fields, with the Brazilian
// separators ("." for thousands, "," for decimals). Number masks have up to
// three sections "positive;negative;zero" ("#,0.00;-#,0.00"); date masks use
// d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss (mm right after an hour means
// minutes). Quoted text is copied as is.
namespace ReportFormat {

QString FormatNumber(const QString &mask, double value);
QString FormatDateTime(const QString &mask, TDateTime value);

// The text of a number without a mask: as many decimals as it needs.
QString PlainNumber(double value);

} // namespace ReportFormat
