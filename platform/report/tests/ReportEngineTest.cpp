#include "ReportEngine.h"
#include "ReportError.h"
#include "ReportModel.h"
#include "ReportPipeline.h"

#include <gtest/gtest.h>

TEST(ReportEngine, Smoke)
{
    MemoryPipeline rows("Itens", {"NOME"});
    rows.AddRow({"A"});
    Report report;
    report.Main.Pipeline = &rows;
    report.Main.Detail.AddDataText({0, 0, 50, 5}, "NOME");
    const ReportDocument doc = GenerateReport(report);
    EXPECT_EQ(doc.PageCount(), 1);
}
