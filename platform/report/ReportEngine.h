#pragma once

#include "ReportDocument.h"

class Report;

// Lays the report out over its pipelines into pages. Validates first, so a
// missing field or picture throws ReportError before any page exists. The
// main pipeline is read from its first row to its end.
ReportDocument GenerateReport(Report &report);
