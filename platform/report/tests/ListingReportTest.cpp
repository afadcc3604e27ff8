/*
 * Checks how ListingReport places columns and what the listing prints with no dataset, an empty
 * one and a filled one. Columns are added one at a time, and each addition may turn the page or be
 * refused, so their order matters. The printing tests pass the listing's report to GenerateReport
 * and look at the texts of the first page.
 */
#include "ListingReport.h"
#include "ReportEngine.h"
#include "ReportPipeline.h"

#include <gtest/gtest.h>

namespace {

// Column 5 ends at 651 and fits in portrait. Column 6 would end at 761, past 718, and turns the
// page. Column 8 ends at 981 and still fits, but column 9 would end at 1091, past 1047, and is
// refused.
TEST(ListingReport, TenColumnsTurnTheLandscapeOnceAndDropWhatStillDoesNotFit)
{
    ListingReport listing;
    const double portraitWidth = listing.BandWidth();
    const double footerLeft = listing.PageNumber->Rect.left();
    std::vector<bool> kept;
    for (int i = 0; i < 10; ++i)
        kept.push_back(
            listing.AddColumn({QString("Col %1").arg(i), QString("F%1").arg(i), 100, Qt::AlignLeft, {}}));

    // 1 + 110 i + 100 against 718 units in portrait and 1047 in landscape.
    EXPECT_EQ(kept, (std::vector<bool>{true, true, true, true, true, true, true, true, true, false}));
    EXPECT_TRUE(listing.TurnedToLandscape());
    EXPECT_EQ(listing.Report().Page.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(listing.ColumnCount(), 9);
    const double gained = listing.BandWidth() - portraitWidth;
    EXPECT_NEAR(gained, 328, 1.0);
    // The page number must move right by exactly the width gained, which keeps it at the right
    // edge.
    EXPECT_NEAR((listing.PageNumber->Rect.left() - footerLeft) / ListingReport::UnitMm, gained, 1e-6);
    const auto &captions = listing.Report().ColumnHeader.Elements();
    ASSERT_EQ(captions.size(), 9u);
    EXPECT_NEAR(captions[0]->Rect.left() / ListingReport::UnitMm, 1, 1e-9);
    EXPECT_NEAR(captions[1]->Rect.left() / ListingReport::UnitMm, 111, 1e-9);
}

TEST(ListingReport, NarrowColumnsStayPortrait)
{
    // The last of the three columns ends at 1 + 2 * 160 + 150 = 471, well within 718.
    ListingReport listing;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(listing.AddColumn({"C", "F", 150, Qt::AlignRight, {}}));
    EXPECT_FALSE(listing.TurnedToLandscape());
}

TEST(ListingReport, WithoutDatasetPrintsOnlyHeaderAndFooter)
{
    ListingReport listing;
    listing.Title->Text = "Clientes";
    listing.Report().PrintTime = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    const ReportDocument doc = GenerateReport(listing.Report());
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Pages[0].Texts(),
              QStringList({"Clientes", "", "Emissão:", "14/12/2026 08:00:00", "Página:", "1"}));
}

TEST(ListingReport, EmptyDatasetPrintsColumnTitlesWithoutRows)
{
    MemoryPipeline rows("Lista", {"NOME"});
    ListingReport listing;
    listing.SetPipeline(&rows);
    listing.AddColumn({"Nome", "NOME", 200, Qt::AlignLeft, {}});
    const QStringList texts = GenerateReport(listing.Report()).Pages[0].Texts();
    EXPECT_EQ(texts.count("Nome"), 1);
    // The six texts of the frame plus the one column title.
    EXPECT_EQ(texts.size(), 7);
}

TEST(ListingReport, RowsPrintThroughTheColumnFormats)
{
    MemoryPipeline rows("Lista", {"NOME", "VALOR"});
    rows.AddRow({"Ana", 1234.5});
    ListingReport listing;
    listing.SetPipeline(&rows);
    listing.AddColumn({"Nome", "NOME", 200, Qt::AlignLeft, {}});
    listing.AddColumn({"Valor", "VALOR", 100, Qt::AlignRight, "#,0.00"});
    const QStringList texts = GenerateReport(listing.Report()).Pages[0].Texts();
    EXPECT_TRUE(texts.contains("Ana"));
    EXPECT_TRUE(texts.contains("1.234,50"));
}

} // namespace
