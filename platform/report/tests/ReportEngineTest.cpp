/*
 * Tests the report engine on in-memory rows: page breaks, stretched texts, sums, sub-reports,
 * hooks, system texts and the checks made before printing. Each test fills a MemoryPipeline,
 * builds a Report in code and passes it to GenerateReport, then compares the texts or positions on
 * the resulting pages. The expected page counts follow from band heights in millimetres on A4, so
 * changing a height in a helper changes the numbers in the tests that use it. Hooks capture local
 * variables by reference and run during generation.
 */
#include "ReportEngine.h"
#include "ReportError.h"
#include "ReportModel.h"
#include "ReportPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// IDs start at 1, so the last row is "Linha " plus the count. A count of 0 gives an empty pipeline
// that still has its fields, so a report bound to NOME stays valid.
MemoryPipeline Numbered(int count)
{
    MemoryPipeline rows("Linhas", {"ID", "NOME"});
    for (int i = 1; i <= count; ++i)
        rows.AddRow({i, QString("Linha %1").arg(i)});
    return rows;
}

// Page header 20 mm, title 10, column header 10, rows 10, summary 10,
// footer 15 on A4 with 10 mm margins: the first page holds 22 rows of
// 222 mm, the others 23 of 232 mm.
void FrameReport(Report &report, ReportPipeline *rows)
{
    report.Main.Pipeline = rows;
    report.PageHeader.HeightMm = 20;
    report.PageHeader.AddLabel({0, 0, 100, 8}, "CABEÇALHO");
    report.Title.HeightMm = 10;
    report.Title.AddLabel({0, 0, 100, 8}, "TÍTULO");
    report.ColumnHeader.HeightMm = 10;
    report.ColumnHeader.AddLabel({0, 0, 100, 8}, "COLUNAS");
    report.Main.Detail.HeightMm = 10;
    report.Main.Detail.AddDataText({0, 0, 100, 8}, "NOME");
    report.Summary.HeightMm = 10;
    report.Summary.AddLabel({0, 0, 100, 8}, "RESUMO");
    report.PageFooter.HeightMm = 15;
    auto *page = report.PageFooter.Add<ReportSystemText>({150, 0, 40, 8});
    page->Kind = SystemVariable::PageNumberOfCount;
    // %1 takes the page number and %2 the page count, so the text can be complete only once the
    // number of pages is known.
    page->DisplayFormat = "Página %1 de %2";
}

struct PagingCase
{
    const char *Name;
    int Rows;
    int Pages;
};

class ReportPaging : public ::testing::TestWithParam<PagingCase>
{
};

// Takes the frame texts off both ends of each page in the order they print, the footer last and
// the summary just before it. What is left must be rows, and joined over the pages they must be
// every row once and in order.
TEST_P(ReportPaging, HeaderOnEveryPageTitleFirstSummaryOnceRowsInOrder)
{
    const PagingCase &c = GetParam();
    MemoryPipeline rows = Numbered(c.Rows);
    Report report;
    FrameReport(report, &rows);

    const ReportDocument doc = GenerateReport(report);

    ASSERT_EQ(doc.PageCount(), c.Pages);
    QStringList allRows;
    for (int p = 0; p < doc.PageCount(); ++p) {
        QStringList texts = doc.Pages[p].Texts();
        const bool first = p == 0;
        const bool last = p == doc.PageCount() - 1;
        // Guards the takes below, which need a non-empty list.
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts.takeFirst(), "CABEÇALHO");
        if (first) {
            EXPECT_EQ(texts.takeFirst(), "TÍTULO");
        }
        EXPECT_EQ(texts.takeFirst(), "COLUNAS");
        EXPECT_EQ(texts.takeLast(), QString("Página %1 de %2").arg(p + 1).arg(c.Pages));
        if (last) {
            EXPECT_EQ(texts.takeLast(), "RESUMO");
        }
        // A frame text left over here would mean that it printed twice or on the wrong page.
        EXPECT_FALSE(texts.contains("TÍTULO") || texts.contains("RESUMO") || texts.contains("CABEÇALHO"));
        allRows += texts;
    }
    QStringList expected;
    for (int i = 1; i <= c.Rows; ++i)
        expected << QString("Linha %1").arg(i);
    EXPECT_EQ(allRows, expected);
}

// On the first page, 21 rows use 210 of 222 mm and leave 12, enough for the 10 mm summary. With 22
// rows only 2 mm remain, so the summary goes to page 2 alone. Sixty rows split into 22, 23 and 15.
INSTANTIATE_TEST_SUITE_P(Rows, ReportPaging,
                         ::testing::Values(PagingCase{"EmptyDatasetPrintsFrameOnly", 0, 1},
                                           PagingCase{"SummaryFitsUnderLastRow", 21, 1},
                                           PagingCase{"SummaryMovesToNextPage", 22, 2},
                                           PagingCase{"ThreePages", 60, 3}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(ReportPaging, RowsStayInsideTheBodyOfEachPage)
{
    MemoryPipeline rows = Numbered(60);
    Report report;
    FrameReport(report, &rows);
    const ReportDocument doc = GenerateReport(report);
    // Page height less the bottom margin and the footer: 272 mm from the top of the sheet.
    const double footerTop = 297 - 10 - 15;
    for (const ReportPage &page : doc.Pages) {
        for (const PageItem &item : page.Items) {
            const auto &text = std::get<TextItem>(item);
            if (text.Text.startsWith("Linha")) {
                // Adds the 10 mm of the band and not the 8 mm of the text, so the whole row has to
                // end above the footer.
                EXPECT_LE(text.Rect.top() + 10, footerTop + 1e-6) << text.Text.toStdString();
            }
        }
    }
}

// Page header, footer and column header take 45 of the 190 mm, which leaves 145 mm, or 14 rows.
// The title takes 10 more on page 1, so 13 fit there. Page 2 ends at row 27, and the last 3 rows
// go to page 3 with the summary.
TEST(ReportPaging, LandscapePageHoldsFewerRows)
{
    MemoryPipeline rows = Numbered(30);
    Report report;
    FrameReport(report, &rows);
    report.Page.Orientation = QPageLayout::Landscape;
    const ReportDocument doc = GenerateReport(report);
    EXPECT_DOUBLE_EQ(doc.Setup.PageSizeMm().width(), 297);
    // 190 mm inside the margins: 13 rows on the first page, 14 on the next.
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.Pages[0].Texts().filter("Linha").constLast(), "Linha 13");
    EXPECT_EQ(doc.Pages[1].Texts().filter("Linha").constLast(), "Linha 27");
}

// Rows of a code and a free text, printed in 5 mm lines with the text in a
// column of 60 mm; a page holds 272 mm of rows above a 5 mm footer.
class StretchedText : public ::testing::Test
{
protected:
    StretchedText()
    {
        report.Main.Pipeline = &rows;
        report.Main.Detail.HeightMm = 5;
        report.Main.Detail.AddDataText({0, 0, 20, 5}, "CODIGO");
        text = report.Main.Detail.AddDataText({25, 0, 60, 5}, "TEXTO");
        // Lets the text grow its row; one test turns it off again through the kept pointer.
        text->Stretch = true;
        report.PageFooter.HeightMm = 5;
        report.PageFooter.AddLabel({0, 0, 40, 5}, "RODAPÉ");
    }
    // The words are numbered, so a lost, repeated or swapped word shows up when the texts are
    // compared.
    static QString Words(int count)
    {
        QStringList words;
        for (int i = 1; i <= count; ++i)
            words << QString("palavra%1").arg(i);
        return words.join(' ');
    }
    // Every item of the text column, page by page.
    std::vector<std::vector<TextItem>> TextColumn(const ReportDocument &doc) const
    {
        std::vector<std::vector<TextItem>> pages;
        for (const ReportPage &page : doc.Pages) {
            pages.emplace_back();
            // The text column is found by its position: 10 mm of margin plus its left of 25 gives
            // 35. Moving the column in the constructor means changing this number too.
            for (const PageItem &item : page.Items)
                if (const auto *t = std::get_if<TextItem>(&item); t && std::abs(t->Rect.left() - 35) < 1e-6)
                    pages.back().push_back(*t);
        }
        return pages;
    }
    // Puts the printed pieces back into one string. Each line break becomes a space, which undoes
    // the wrapping, and pieces from different rows or pages are joined with a space as well.
    static QString Joined(const std::vector<std::vector<TextItem>> &pages)
    {
        QStringList parts;
        for (const auto &page : pages)
            for (const TextItem &t : page)
                parts << QString(t.Text).replace('\n', ' ');
        return parts.join(' ');
    }

    MemoryPipeline rows{"Linhas", {"CODIGO", "TEXTO"}};
    Report report;
    ReportDataText *text = nullptr;
};

// The first and third rows hold one line each and the second wraps into several. The first keeps
// the 5 mm band height, while the second grows, so the third starts below the end of that text and
// not 5 mm after its top.
TEST_F(StretchedText, ALongTextGrowsItsRowAndPushesTheNextOneDown)
{
    rows.AddRow({1, "curto"});
    rows.AddRow({2, Words(60)});
    rows.AddRow({3, "curto também"});
    const ReportDocument doc = GenerateReport(report);
    ASSERT_EQ(doc.PageCount(), 1);
    const auto column = TextColumn(doc).at(0);
    ASSERT_EQ(column.size(), 3u);
    EXPECT_NEAR(column[0].Rect.height(), text->LineHeightMm(), 1e-6) << "a short text keeps one line";
    EXPECT_NEAR(column[1].Rect.top(), column[0].Rect.top() + 5, 1e-6)
        << "a one-line row keeps the band height";
    EXPECT_GT(column[1].Rect.height(), 15) << "sixty words take several lines";
    EXPECT_EQ(QString(column[1].Text).replace('\n', ' '), Words(60)) << "nothing is lost";
    // LinesHeightMm(0) is the height the element reports for no lines at all, and the test expects
    // that much between the grown text and the next one.
    EXPECT_NEAR(column[2].Rect.top(), column[1].Rect.bottom() + text->LinesHeightMm(0), 1e-6);
    EXPECT_EQ(doc.Pages[0].Texts().filter("RODAPÉ").size(), 1);
}

// "\r\n" counts as one break, and a lone "\r" or "\n" also counts as one. The three breaks give
// four lines in a single item, joined by "\n".
TEST_F(StretchedText, LinesBreakWhereTheTextBreaksThem)
{
    rows.AddRow({1, "primeira\r\nsegunda\rterceira\nquarta"});
    const auto column = TextColumn(GenerateReport(report)).at(0);
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0].Text, "primeira\nsegunda\nterceira\nquarta");
}

// The long row begins on page 1 under "antes" and runs over at least two page breaks. Every page
// must have its footer once and no text below 282 mm, and the joined pieces must give back the
// whole text.
TEST_F(StretchedText, ATextLongerThanAPageGoesOnAtTheTopOfTheNext)
{
    rows.AddRow({1, "antes"});
    rows.AddRow({2, Words(1500)});
    rows.AddRow({3, "depois"});
    const ReportDocument doc = GenerateReport(report);
    // Stops the test early if there are too few pages, since pages[1] is read below.
    ASSERT_GE(doc.PageCount(), 3);
    const auto pages = TextColumn(doc);
    EXPECT_EQ(Joined(pages), "antes " + Words(1500) + " depois");
    const double footerTop = 297 - 10 - 5;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(doc.Pages[p].Texts().filter("RODAPÉ").size(), 1) << "page " << p + 1;
        for (const TextItem &t : pages[p])
            EXPECT_LE(t.Rect.bottom(), footerTop + 1e-6) << "page " << p + 1;
    }
    EXPECT_NEAR(pages[1].front().Rect.top(), 10 + text->LinesHeightMm(0), 1e-6)
        << "the rest starts at the top of the body";
    EXPECT_EQ(pages.back().back().Text, "depois");
}

// The text still wraps, but without Stretch the next row starts 5 mm down whatever the number of
// lines.
TEST_F(StretchedText, WithoutStretchTheRowKeepsItsHeight)
{
    text->Stretch = false;
    text->WordWrap = true;
    rows.AddRow({1, Words(60)});
    rows.AddRow({2, "curto"});
    const auto column = TextColumn(GenerateReport(report)).at(0);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_NEAR(column[1].Rect.top() - column[0].Rect.top(), 5, 1e-6);
}

// Rows of one group stand together, as the group tests need. Group A sums 1002.5 and group B
// 12.25. OBS is null in two of the five rows, so counting that field differs from counting rows.
MemoryPipeline Sales()
{
    MemoryPipeline rows("Vendas", {"GRUPO", "VALOR", "OBS"});
    rows.AddRow({"A", 1000.5, "x"});
    rows.AddRow({"A", 2.0, QVariant()});
    rows.AddRow({"B", 3.0, "y"});
    rows.AddRow({"B", 4.0, QVariant()});
    rows.AddRow({"B", 5.25, "z"});
    return rows;
}

ReportCalc *AddCalc(ReportBand &band, CalcKind kind, const QString &field, const QString &format)
{
    auto *calc = band.Add<ReportCalc>({0, 0, 40, 5});
    calc->Kind = kind;
    calc->FieldName = field;
    calc->DisplayFormat = format;
    return calc;
}

// The hidden detail band prints nothing, yet its rows still enter the sums: 1002.50 + 12.25 =
// 1014.75. A Count without a field counts all 5 rows, while a Count on OBS leaves out the nulls
// and gives 3.
TEST(ReportCalcs, GroupFootersSumTheirRowsAndSummarySumsAll)
{
    MemoryPipeline rows = Sales();
    Report report;
    report.Main.Pipeline = &rows;
    ReportGroup &group = report.Main.AddGroup("GRUPO");
    group.Header.HeightMm = 5;
    group.Header.AddDataText({0, 0, 40, 5}, "GRUPO", {}, "Grupo");
    group.Footer.HeightMm = 5;
    group.Footer.AddDataText({0, 0, 40, 5}, "GRUPO");
    AddCalc(group.Footer, CalcKind::Sum, "VALOR", "#,0.00;-#,0.00");
    AddCalc(group.Footer, CalcKind::Count, "", "0");
    report.Main.Detail.Visible = false;
    report.Summary.HeightMm = 5;
    AddCalc(report.Summary, CalcKind::Sum, "VALOR", "#,0.00");
    AddCalc(report.Summary, CalcKind::Count, "", "0");
    AddCalc(report.Summary, CalcKind::Count, "OBS", "0");

    const ReportDocument doc = GenerateReport(report);

    ASSERT_EQ(doc.PageCount(), 1);
    // A group footer shows its own group's key, not the next group's.
    EXPECT_EQ(doc.Pages[0].Texts(),
              QStringList({"A", "A", "1.002,50", "2", "B", "B", "12,25", "3", "1.014,75", "5", "3"}));
}

// The calc in the page footer starts over on each page, so the second page shows its own 3 rows
// and not the running total of 30.
TEST(ReportCalcs, PageFooterSumsTheRowsOfItsPage)
{
    MemoryPipeline rows("Linhas", {"VALOR"});
    for (int i = 0; i < 30; ++i)
        rows.AddRow({1.0});
    Report report;
    report.Main.Pipeline = &rows;
    report.Main.Detail.HeightMm = 10;
    report.PageFooter.HeightMm = 7;
    AddCalc(report.PageFooter, CalcKind::Sum, "VALOR", "0");

    const ReportDocument doc = GenerateReport(report);

    // 270 mm of body: 27 rows, then 3.
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.Pages[0].Texts().constLast(), "27");
    EXPECT_EQ(doc.Pages[1].Texts().constLast(), "3");
}

TEST(ReportCalcs, SumOfTextFieldIsRefused)
{
    MemoryPipeline rows = Sales();
    Report report;
    report.Main.Pipeline = &rows;
    report.Summary.HeightMm = 5;
    // GRUPO exists, so it is the type of the field and not its absence that must raise the error.
    AddCalc(report.Summary, CalcKind::Sum, "GRUPO", "0");
    EXPECT_THROW(GenerateReport(report), ReportError);
}

// Orders with their items: the item pipeline follows the current order.
class MasterDetail : public ::testing::Test
{
protected:
    MemoryPipeline Orders{"Pedidos", {"ID"}};
    MemoryPipeline Items{"Itens", {"PEDIDO", "PRODUTO", "QTDE"}};
    // Order 2 has no entry, which makes it the empty case. Equal keys keep the order in which they
    // were added, so P1a comes before P1b.
    std::multimap<int, std::pair<QString, double>> ItemTable{
        {1, {"P1a", 2}}, {1, {"P1b", 3}}, {3, {"P3a", 10}}};
    Report R;
    ReportSection *Sub = nullptr;

    void SetUp() override
    {
        for (int id : {1, 2, 3})
            Orders.AddRow({id});
        R.Main.Pipeline = &Orders;
        R.Main.Detail.AddDataText({0, 0, 30, 5}, "ID");
        Sub = &R.Main.AddSubReport(&Items);
        // Runs before the sub-report reads its rows and refills Items for the order that is
        // current at that moment. Without the Clear, the items of earlier orders would print again
        // under the later ones.
        Sub->BeforeRows = [this] {
            Items.Clear();
            const int order = static_cast<int>(Orders.Value("ID").Number);
            for (auto [it, end] = ItemTable.equal_range(order); it != end; ++it)
                Items.AddRow({order, it->second.first, it->second.second});
        };
        Sub->Header.HeightMm = 5;
        Sub->Header.AddLabel({0, 0, 30, 5}, "Itens");
        Sub->Detail.AddDataText({0, 0, 30, 5}, "PRODUTO");
        Sub->Footer.HeightMm = 5;
        // Source ties the calc to the sub-report's rows. The footer sum covers one order, while
        // the summary count below covers the items of all three.
        AddCalc(Sub->Footer, CalcKind::Sum, "QTDE", "0")->Source = Sub;
        R.Summary.HeightMm = 5;
        AddCalc(R.Summary, CalcKind::Count, "", "0")->Source = Sub;
    }
};

// Order 1 gives 2 + 3 = 5 and order 3 gives 10. Order 2 prints its ID only, because a sub-report
// without rows leaves out its header and footer too.
TEST_F(MasterDetail, EachOrderPrintsItsOwnItemsAndTotals)
{
    const ReportDocument doc = GenerateReport(R);
    EXPECT_EQ(doc.Pages[0].Texts(),
              QStringList({"1", "Itens", "P1a", "P1b", "5", "2", "3", "Itens", "P3a", "10", "3"}));
}

TEST_F(MasterDetail, EmptySubReportCanStillPrintItsFrame)
{
    // Order 2 now prints "Itens" and a sum of "0" after its ID. The final count stays at 3, as no
    // rows were added.
    Sub->PrintWhenEmpty = true;
    const ReportDocument doc = GenerateReport(R);
    EXPECT_EQ(doc.Pages[0].Texts(), QStringList({"1", "Itens", "P1a", "P1b", "5", "2", "Itens", "0", "3",
                                                 "Itens", "P3a", "10", "3"}));
}

TEST(ReportHooks, BeforePrintAndPrintWhenSeeTheCurrentRow)
{
    MemoryPipeline rows = Numbered(4);
    Report report;
    report.Main.Pipeline = &rows;
    auto *label = report.Main.Detail.AddLabel({0, 0, 50, 5}, "");
    // Passes only rows 2 and 4, so rows 1 and 3 leave no text on the page.
    report.Main.Detail.PrintWhen = [&] { return static_cast<int>(rows.Value("ID").Number) % 2 == 0; };
    // The label is rewritten for the row about to print, so the same element shows "Par 2" and
    // then "Par 4".
    report.Main.Detail.BeforePrint = [&] { label->Text = "Par " + rows.Value("ID").Text; };
    auto *hidden = report.Main.Detail.AddLabel({60, 0, 50, 5}, "oculto");
    // An element can switch its own visibility in its hook and have it apply to the same print:
    // hidden for row 2, shown for row 4.
    hidden->BeforePrint = [&] { hidden->Visible = rows.Value("ID").Number > 3; };
    int reportHooks = 0;
    report.BeforePrint = [&] { ++reportHooks; };

    const ReportDocument doc = GenerateReport(report);

    EXPECT_EQ(reportHooks, 1);
    EXPECT_EQ(doc.Pages[0].Texts(), QStringList({"Par 2", "Par 4", "oculto"}));
}

// A group header's AfterPrint runs once per printed header, after it
// printed, and can decide whether the next group starts a page: two groups
// to a page here.
TEST(ReportHooks, GroupHeaderAfterPrintDecidesTheNextGroupsPage)
{
    MemoryPipeline rows = Numbered(5);
    Report report;
    report.Main.Pipeline = &rows;
    // Grouping by ID makes each row a group of its own, so there are five headers to decide on.
    ReportGroup &group = report.Main.AddGroup("ID");
    group.Header.HeightMm = 10;
    group.Header.AddDataText({0, 0, 50, 5}, "NOME");
    group.Header.PrintWhen = [&] { return rows.Value("ID").Number != 4; };
    int printed = 0;
    // After header 1 the flag is false, and after header 2 it is true, so group 3 opens page 2.
    // After header 3 it is false again, and it stays so past the skipped header 4.
    group.Header.AfterPrint = [&] { group.StartNewPage = ++printed % 2 == 0; };

    const ReportDocument doc = GenerateReport(report);

    // Group 4's header is skipped: no AfterPrint, so group 5 shares the
    // page of group 3.
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.Pages[0].Texts(), QStringList({"Linha 1", "Linha 2"}));
    EXPECT_EQ(doc.Pages[1].Texts(), QStringList({"Linha 3", "Linha 5"}));
    EXPECT_EQ(printed, 4);
}

TEST(ReportHooks, HeaderReadsTheMasterRowOfAnotherPipeline)
{
    MemoryPipeline header("Boletim", {"NUMERO"});
    header.AddRow({1234});
    MemoryPipeline rows = Numbered(1);
    Report report;
    report.Main.Pipeline = &rows;
    report.PageHeader.HeightMm = 10;
    // A pipeline set on the element itself replaces the one of the report for that text, so the
    // page header can read NUMERO, which the main rows do not have.
    report.PageHeader.AddDataText({0, 0, 50, 5}, "NUMERO", "#,0;-#,0")->Pipeline = &header;
    const ReportDocument doc = GenerateReport(report);
    EXPECT_EQ(doc.Pages[0].Texts().constFirst(), "1.234");
}

TEST(ReportVariables, PrintDateAndTimeUseTheFixedMoment)
{
    Report report;
    // A fixed time keeps the expected texts independent of the clock.
    report.PrintTime = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7));
    report.PageFooter.HeightMm = 5;
    // No format is set on these, so they show the default text of each kind. The report has no
    // pipeline and still prints one page, so page number and count are both 1.
    for (auto kind : {SystemVariable::PrintDate, SystemVariable::PrintTime, SystemVariable::PrintDateTime,
                      SystemVariable::PageNumber, SystemVariable::PageCount})
        report.PageFooter.Add<ReportSystemText>({0, 0, 40, 5})->Kind = kind;
    auto *custom = report.PageFooter.Add<ReportSystemText>({0, 0, 40, 5});
    custom->Kind = SystemVariable::PrintDateTime;
    // The minutes are written "nn", because "mm" stands for the month in the same format. A single
    // "h" drops the leading zero, which gives 9:05 and not 09:05.
    custom->DisplayFormat = "dd/mm/yyyy h:nn";

    const ReportDocument doc = GenerateReport(report);

    EXPECT_EQ(doc.Pages[0].Texts(),
              QStringList({"14/12/2026", "09:05:07", "14/12/2026 09:05:07", "1", "1", "14/12/2026 9:05"}));
}

// Break adds one reference to a field that the pipeline lacks to a report that is otherwise valid.
// Expected is a piece of text that the error message must contain.
struct MissingCase
{
    const char *Name;
    std::function<void(Report &, ReportPipeline *other)> Break;
    const char *Expected;
};

class ReportValidation : public ::testing::TestWithParam<MissingCase>
{
};

// There are three rows to print, so a count of 0 in the detail hook shows that the fields were
// checked before the first row and not when the bad element was reached.
TEST_P(ReportValidation, MissingFieldStopsBeforeAnythingPrints)
{
    MemoryPipeline rows = Numbered(3);
    MemoryPipeline other("Outro", {"CAMPO"});
    Report report;
    report.Main.Pipeline = &rows;
    int detailPrints = 0;
    report.Main.Detail.BeforePrint = [&] { ++detailPrints; };
    GetParam().Break(report, &other);

    try {
        GenerateReport(report);
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.Message().contains(GetParam().Expected)) << e.what();
    }
    EXPECT_EQ(detailPrints, 0);
}

// The footer case asks for ID, which the main rows do have, but reads it from the other pipeline,
// so the message has to name "Outro". The image case names its element "Foto" and its field
// "FOTO"; the comparison is case-sensitive, so only the field name satisfies it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportValidation,
    ::testing::Values(
        MissingCase{"DetailField",
                    [](Report &r, ReportPipeline *) { r.Main.Detail.AddDataText({}, "PRECO"); }, "PRECO"},
        MissingCase{"FooterFieldOfOtherPipeline",
                    [](Report &r, ReportPipeline *o) { r.PageFooter.AddDataText({}, "ID")->Pipeline = o; },
                    "Outro"},
        MissingCase{"SumField",
                    [](Report &r, ReportPipeline *) { AddCalc(r.Summary, CalcKind::Sum, "TOTAL", "0"); },
                    "TOTAL"},
        MissingCase{"GroupField", [](Report &r, ReportPipeline *) { r.Main.AddGroup("SETOR"); }, "SETOR"},
        MissingCase{
            "ImageField",
            [](Report &r, ReportPipeline *) { r.Title.Add<ReportImage>({}, "Foto")->FieldName = "FOTO"; },
            "FOTO"}),
    [](const auto &info) { return std::string(info.param.Name); });

// A failed load must throw and also leave the image without a picture.
TEST(ReportValidation, MissingPictureFileIsRefused)
{
    ReportImage image;
    EXPECT_THROW(image.LoadPicture("/nonexistent/logo.png"), ReportError);
    EXPECT_TRUE(image.Picture.isNull());
}

} // namespace
