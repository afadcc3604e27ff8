/*
 * Checks what comes out of the report engine: PDF files, page images, the preview widget, and the
 * rules for handing a file to an outside program. The report tests build a small report in memory,
 * have GenerateReport split it into pages, and pass the resulting document to WritePdf or
 * RenderPageImage. The preview tests hand over the report itself and let the widget do the paging.
 * Expected page counts and sums follow from the number of rows given to the incident print. The
 * file tests work in temporary directories and put a lambda in place of the real opener, so they
 * launch nothing.
 */
#include "ListingReport.h"
#include "ReportEngine.h"
#include "ReportError.h"
#include "ReportModel.h"
#include "ReportPipeline.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "FileLauncher.h"
#include "PngPath.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The incident print's layout: the report's header row from one pipeline,
// its items from another, sums in the summary.
struct IncidentPrint
{
    MemoryPipeline Header{"Pipeline_BO", {"ID_BOLETIM_OCORRENCIA_DEV", "FANTASIA", "NOTIFICACAO"}};
    MemoryPipeline Items{"Pipeline_Item",
                         {"CODIGO_PRODUTO", "DESC_PRODUTO", "QUANTIDADE_VENDIDA", "PESO", "VALOR_TOTAL"}};
    // R stores the addresses of Header and Items, its neighbours in this struct, so an instance
    // has to outlive the use of R, and a copy would still point at the original's rows.
    Report R;

    explicit IncidentPrint(int items)
    {
        // The added 0.4 is a fraction of a day: 0.4 * 24 = 9.6 hours, which the header shows as
        // 9:36.
        Header.AddRow(
            {4711, "Mercado Bom Preço", QVariant::fromValue(TDateTime::EncodeDate(2026, 12, 14) + 0.4)});
        // Row i has quantity i, so n rows add up to n * (n + 1) / 2 pieces, and the weight and
        // value sums are that number times 1.25 and 31.9.
        for (int i = 1; i <= items; ++i)
            Items.AddRow({100 + i, QString("Linguiça toscana %1 kg").arg(i), i, i * 1.25, i * 31.9});
        R.Main.Pipeline = &Items;
        // A fixed print time keeps the output independent of the clock.
        R.PrintTime = QDateTime(QDate(2026, 12, 14), QTime(10, 30));

        // Positions are in millimetres within the band. The column captions take 26 to 32 and the
        // rule sits at 33, just inside the height of 34.
        ReportBand &head = R.PageHeader;
        head.HeightMm = 34;
        head.Add<ReportShape>({0, 0, 190, 22});
        auto *title = head.AddLabel({3, 2, 110, 8}, "Boletim de Ocorrência No.");
        title->Font = QFont("Arial", 13, QFont::Bold);
        auto *number = head.AddDataText({115, 2, 40, 8}, "ID_BOLETIM_OCORRENCIA_DEV", "#,0;-#,0");
        // The main band runs over Items, so a field that shows the header row has to name its own
        // pipeline. The detail fields further down name none and show the current Items row.
        number->Pipeline = &Header;
        number->Font = title->Font;
        head.AddLabel({3, 12, 25, 6}, "Fantasia");
        head.AddDataText({30, 12, 80, 6}, "FANTASIA")->Pipeline = &Header;
        head.AddLabel({112, 12, 35, 6}, "Data Notificação");
        head.AddDataText({148, 12, 40, 6}, "NOTIFICACAO", "dd/mm/yyyy h:nn")->Pipeline = &Header;
        // One table places the captions, the detail fields and the sums, so a column moves in all
        // three bands together. The widths add up to the 190 mm of the rules.
        const struct
        {
            const char *Caption;
            double Left, Width;
            Qt::Alignment Align;
        } columns[] = {{"Produto", 0, 95, Qt::AlignLeft},
                       {"Qtde", 95, 25, Qt::AlignRight},
                       {"Peso", 120, 30, Qt::AlignRight},
                       {"Total", 150, 40, Qt::AlignRight}};
        for (const auto &c : columns) {
            auto *label = head.AddLabel({c.Left, 26, c.Width, 6}, c.Caption);
            label->Font.setBold(true);
            label->Alignment = c.Align | Qt::AlignVCenter;
        }
        head.Add<ReportLine>({0, 33, 190, 0});

        ReportBand &row = R.Main.Detail;
        row.HeightMm = 6;
        row.AddDataText({0, 0, 12, 6}, "CODIGO_PRODUTO");
        row.AddDataText({13, 0, 82, 6}, "DESC_PRODUTO");
        const char *fields[] = {"QUANTIDADE_VENDIDA", "PESO", "VALOR_TOTAL"};
        const char *formats[] = {"#,0;-#,0", "#,0.000;-#,0.000", "#,0.00;-#,0.00"};
        // The index counts the numeric columns, so i + 1 skips Produto: i = 0 puts
        // QUANTIDADE_VENDIDA under Qtde at 95 mm.
        for (int i = 0; i < 3; ++i)
            row.AddDataText({columns[i + 1].Left, 0, columns[i + 1].Width, 6}, fields[i], formats[i])
                ->Alignment = Qt::AlignRight | Qt::AlignVCenter;

        ReportBand &sum = R.Summary;
        sum.HeightMm = 10;
        sum.Add<ReportLine>({95, 1, 95, 0});
        // The sums take the same fields, formats and positions as the detail row, so fields,
        // formats and columns must stay in the same order.
        for (int i = 0; i < 3; ++i) {
            auto *calc = sum.Add<ReportCalc>({columns[i + 1].Left, 2, columns[i + 1].Width, 6});
            calc->FieldName = fields[i];
            calc->DisplayFormat = formats[i];
            calc->Font.setBold(true);
            calc->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        }

        ReportBand &foot = R.PageFooter;
        foot.HeightMm = 8;
        foot.Add<ReportLine>({0, 0, 190, 0});
        foot.AddLabel({0, 1, 60, 6}, "Usuário: VENDAS01");
        foot.AddLabel({70, 1, 18, 6}, "Emissão:");
        foot.Add<ReportSystemText>({88, 1, 40, 6})->Kind = SystemVariable::PrintDateTime;
        auto *page = foot.Add<ReportSystemText>({150, 1, 40, 6});
        page->Kind = SystemVariable::PageNumberOfCount;
        // %1 takes the page number and %2 the page count, which is known only once the whole
        // report has been paged.
        page->DisplayFormat = "Pág.: %1 de %2";
        page->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Runs pdftotext and returns what it prints; the final "-" sends the text to standard output
// instead of a file. If the tool cannot start, the result is empty and the callers' expectations
// fail.
QString PdfText(const QString &path)
{
    QProcess tool;
    tool.start("pdftotext", {"-layout", path, "-"});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(ReportPdf, WrittenFileHoldsTheTextOfEveryPage)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    IncidentPrint print(60);
    const ReportDocument doc = GenerateReport(print.R);
    // On a sheet 297 mm high with 10 mm margins, the 34 mm header and 8 mm footer leave 235 mm, or
    // 39 rows of 6 mm. The other 21 rows and the 10 mm summary fit on the second page.
    ASSERT_EQ(doc.PageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("boletim.pdf");
    WritePdf(doc, path);

    const QString text = PdfText(path);
    // The title stands in the page header, so it must appear once on each of the two pages.
    EXPECT_EQ(text.count("Boletim de Ocorrência No."), 2);
    // The comma in the "#,0" format marks where thousands are grouped; the printed separator is
    // the Brazilian point.
    EXPECT_TRUE(text.contains("4.711"));
    EXPECT_TRUE(text.contains("14/12/2026 9:36"));
    EXPECT_TRUE(text.contains("Linguiça toscana 60 kg"));
    // 60 * 61 / 2 = 1830 pieces; times 1.25 gives 2287.5 and times 31.9 gives 58377.
    EXPECT_TRUE(text.contains("1.830")) << "sum of quantities";
    EXPECT_TRUE(text.contains("2.287,500")) << "sum of weights";
    EXPECT_TRUE(text.contains("58.377,00")) << "sum of totals";
    EXPECT_TRUE(text.contains("Pág.: 1 de 2"));
    EXPECT_TRUE(text.contains("Pág.: 2 de 2"));
}

TEST(ReportPdf, UnwritablePathGivesErrorAndLeavesNoFile)
{
    IncidentPrint print(3);
    const ReportDocument doc = GenerateReport(print.R);
    QTemporaryDir dir;
    // The directory "falta" is not created, so the file cannot be opened for writing.
    const QString path = dir.filePath("falta/boletim.pdf");
    EXPECT_THROW(WritePdf(doc, path), ReportError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportRendering, TextThatDoesNotFitIsClippedToItsBox)
{
    Report report;
    report.Title.HeightMm = 20;
    // A run without blanks offers no place to break the line, and at this size it is far wider
    // than its 20 mm box.
    auto *label = report.Title.AddLabel({0, 0, 20, 8}, QString("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    label->Font = QFont("Arial", 14, QFont::Bold);
    const QImage page = RenderPageImage(GenerateReport(report), 0, 96);

    // Pixels per millimetre at 96 dpi, about 3.78. Ink may reach x = 114 (30 mm plus one pixel)
    // and y = 69 (18 mm plus one pixel).
    const double px = 96 / 25.4;
    // Without this flag a blank page would pass, since the bounds are checked only where there is
    // ink.
    bool inked = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) > 128)
                continue;
            inked = true;
            // Margin of 10 mm, box of 20 x 8 mm; one pixel of antialiasing.
            ASSERT_LE(x, (10 + 20) * px + 1) << "ink at " << x << "," << y;
            ASSERT_LE(y, (10 + 8) * px + 1) << "ink at " << x << "," << y;
        }
    }
    EXPECT_TRUE(inked);
}

// Writes two sample images for looking at. Only the rendering and the saving are checked here, not
// the layout.
TEST(ReportRendering, SamplePageAsPng)
{
    IncidentPrint print(25);
    const QImage page = RenderPageImage(GenerateReport(print.R), 0, 110);
    EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(testsupport::PngPath(QStringLiteral("report-sample.png"))));
    ListingReport listing;
    MemoryPipeline rows("Lista", {"A", "B"});
    rows.AddRow({"Linha", 12.5});
    listing.SetPipeline(&rows);
    listing.Title->Text = "Clientes";
    listing.AddColumn({"Nome", "A", 200, Qt::AlignLeft, {}});
    listing.AddColumn({"Valor", "B", 100, Qt::AlignRight, "#,0.00"});
    EXPECT_TRUE(RenderPageImage(GenerateReport(listing.Report()), 0, 110)
                    .save(testsupport::PngPath(QStringLiteral("listing-sample.png"))));
}

TEST(ReportPreviewWidget, GeneratesOnceAndKeepsPageInRange)
{
    IncidentPrint print(60);
    int hooks = 0;
    // Counts the runs of the report: the hook must fire once although Generate is called twice.
    print.R.BeforePrint = [&] { ++hooks; };
    ReportPreview preview;
    preview.resize(800, 600);
    preview.SetReport(&print.R);
    std::vector<int> shown;
    // Connected before Generate, because the first page shown is announced too and is the leading
    // 1 in the expected list.
    QObject::connect(&preview, &ReportPreview::PageChanged, [&](int page) { shown.push_back(page); });

    preview.Generate();
    preview.Generate();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(preview.PageCount(), 2);
    EXPECT_EQ(preview.CurrentPage(), 1);
    // Page numbers start at 1 and are clamped: 99 becomes 2 and 0 becomes 1. NextPage on the last
    // page changes nothing and emits no signal, so the list is 1, 2, 1.
    preview.GoToPage(99);
    EXPECT_EQ(preview.CurrentPage(), 2);
    preview.NextPage();
    preview.GoToPage(0);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(preview.StatusText(), "Página 1 de 2");
}

TEST(ReportPreviewWidget, ZoomModesFitThePage)
{
    IncidentPrint print(3);
    ReportPreview preview;
    preview.resize(700, 500);
    preview.SetReport(&print.R);
    preview.Generate();
    preview.SetZoomMode(ReportPreview::ZoomMode::PageWidth);
    const double width = preview.PixelsPerMm();
    preview.SetZoomMode(ReportPreview::ZoomMode::WholePage);
    const double whole = preview.PixelsPerMm();
    EXPECT_LT(whole, width) << "a portrait page is limited by its height";
    // The full 297 mm of an A4 sheet must fit in the visible height without scrolling.
    EXPECT_LE(297 * whole, preview.viewport()->height());
    preview.SetZoomPercent(50);
    const double half = preview.PixelsPerMm();
    preview.SetZoomPercent(100);
    // The percentage is a linear scale, so twice the percentage gives twice the pixels per
    // millimetre.
    EXPECT_DOUBLE_EQ(preview.PixelsPerMm(), 2 * half);
    EXPECT_EQ(preview.ZoomPercent(), 100);
    // The inner widget has to grow with the zoom to hold the 210 mm page width; the factor 0.9
    // leaves some tolerance.
    EXPECT_GT(preview.widget()->width(), 210 * preview.PixelsPerMm() * 0.9);
}

TEST(ReportPreviewWidget, SaveAsPdfWritesTheGeneratedPages)
{
    IncidentPrint print(3);
    ReportPreview preview;
    preview.SetReport(&print.R);
    preview.Generate();
    QTemporaryDir dir;
    preview.SaveAsPdf(dir.filePath("a.pdf"));
    QFile pdf(dir.filePath("a.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, which is enough to show that a document was written
    // and not an empty file.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// One launcher scenario. CreateFile also gives the expected state afterwards, since opening must
// neither create nor delete the file. ExpectMessage is true both when the file is refused and when
// the opener reports failure; ExpectedCalls tells the two apart.
struct LauncherCase
{
    const char *Name;
    const char *File;
    bool CreateFile;
    bool OpenerSucceeds;
    bool ExpectMessage;
    int ExpectedCalls;
};

class FileLauncherCases : public ::testing::TestWithParam<LauncherCase>
{
};

TEST_P(FileLauncherCases, OpensOrExplainsAndKeepsTheFile)
{
    const LauncherCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.File);
    if (c.CreateFile) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    int calls = 0;
    QString opened;
    // Stands in for the system's opener: it records the path it is given and answers as the case
    // demands.
    const FileLauncher launcher([&](const QString &p) {
        ++calls;
        opened = p;
        return c.OpenerSucceeds;
    });
    const auto message = launcher.OpenFile(path);
    EXPECT_EQ(message.has_value(), c.ExpectMessage);
    EXPECT_EQ(calls, c.ExpectedCalls);
    // With no call there is no recorded path to compare. When the opener does run, it must get the
    // absolute path.
    if (calls) {
        EXPECT_EQ(opened, QFileInfo(path).absoluteFilePath());
    }
    if (message) {
        EXPECT_TRUE(message->contains(c.File)) << message->toStdString();
    }
    EXPECT_EQ(QFile::exists(path), c.CreateFile);
}

// The last suffix decides, whatever its case: FOTO.JPG is opened, while nota.pdf.exe counts as an
// exe. The names become part of the test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, FileLauncherCases,
                         ::testing::Values(LauncherCase{"Opened", "planilha.xlsx", true, true, false, 1},
                                           LauncherCase{"NoProgram", "planilha.xlsx", true, false, true, 1},
                                           LauncherCase{"MissingFile", "planilha.xlsx", false, true, true, 0},
                                           LauncherCase{"UpperCaseSuffix", "FOTO.JPG", true, true, false, 1},
                                           // A program, a script, a file of no type: never run.
                                           LauncherCase{"ProgramNotOpened", "nota.pdf.exe", true, true, true,
                                                        0},
                                           LauncherCase{"ScriptNotOpened", "leia.sh", true, true, true, 0},
                                           LauncherCase{"NoSuffixNotOpened", "LEIAME", true, true, true, 0}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Both rules return no value when the file is allowed and the full user message when it is not.
TEST(FileRulesCases, SayWhyAFileIsNotOpenedOrRead)
{
    constexpr qint64 mib = 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath("nota.pdf.exe");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(mib + mib / 2, 'x'));
    // Closing flushes the data, so the size rule sees all 1.5 MB on disk.
    f.close();
    FileRules rules;
    EXPECT_EQ(rules.RefuseOpening(path),
              QString("Atenção! O arquivo \"nota.pdf.exe\" não foi aberto: o tipo \".exe\" não está entre os "
                      "tipos de documento que se abrem daqui (%1).")
                  .arg(FileRules::DefaultOpenTypes().join(", ")));
    // The configured list replaces the default one, so even an exe passes once it is listed.
    rules.OpenTypes = {"exe"};
    EXPECT_EQ(rules.RefuseOpening(path), std::nullopt) << "the settings decide";

    EXPECT_EQ(rules.RefuseReading(path), std::nullopt) << "far below the default 100 MB";
    // The limit is inclusive: a file of exactly 1.5 MB passes at 1.5 MB and is refused at 1 MB.
    rules.MaxBytes = mib + mib / 2;
    EXPECT_EQ(rules.RefuseReading(path), std::nullopt) << "the limit itself is allowed";
    rules.MaxBytes = mib;
    EXPECT_EQ(rules.RefuseReading(path),
              QString("Atenção! O arquivo \"nota.pdf.exe\" tem 1,5 MB, mais que o limite de 1 MB."));
}

} // namespace
