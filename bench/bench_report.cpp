// The report engine against bare QPainter on 10,000 rows: generating the
// banded report from a memory pipeline and painting every page, against
// formatting the same texts and drawing them straight onto the same pages.
// Prints the engine/direct ratio.
#include "Formatting.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportPipeline.h"
#include "ReportRenderer.h"

#include <QGuiApplication>
#include <QPainter>

#include "BenchParte.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Times two ways of producing the same pages from one shared in-memory table. The engine path
// describes the bands in millimetres, generates a document and paints its pages; the direct path
// walks the table's cursor and scales millimetres to pixels itself. Both take their column
// geometry, row height and money mask from the constants here, so a change to those reaches both
// sides. Principal fills the table before any timing starts and then divides the two measured
// times.
constexpr int Rows = 10000;
constexpr double Dpi = 96;
constexpr double RowMm = 5;
constexpr double MarginMm = 10;
const char *const MoneyMask = "#,0.00";

struct Column
{
    double LeftMm;
    double WidthMm;
};
// Offsets count from the left margin, not the paper edge. The last column ends at 150 + 40 = 190
// mm, which is the 210 mm page less two 10 mm margins.
const Column Columns[] = {{0, 20}, {20, 90}, {110, 40}, {150, 40}};

// Built once, on the first call, and returned by reference, so callers share its cursor as well as
// its rows; a reader has to rewind it first.
MemoryPipeline &Data()
{
    static MemoryPipeline rows = [] {
        MemoryPipeline r("Vendas", {"ID", "NOME", "VALOR", "DATA"});
        for (int i = 1; i <= Rows; ++i)
            r.AddRow({i, QString("Cliente %1").arg(i), i * 1.25,
                      QVariant::fromValue(TDateTime::EncodeDate(2026, 1, 1) + i % 365)});
        return r;
    }();
    return rows;
}

QImage Paper()
{
    const double dotsPerMm = Dpi / 25.4;
    // At 96 dpi this gives 794 x 1123 pixels. The pixels start uninitialized, so each page must be
    // filled before it is painted.
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    // RunDirect reads its scale back from this resolution through logicalDpiX.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    return image;
}

void BuildReport(Report &report)
{
    report.Main.Pipeline = &Data();
    report.Main.Detail.HeightMm = RowMm;
    const char *fields[] = {"ID", "NOME", "VALOR", "DATA"};
    const char *formats[] = {"", "", MoneyMask, "dd/mm/yyyy"};
    for (int c = 0; c < 4; ++c)
        report.Main.Detail.AddDataText({Columns[c].LeftMm, 0, Columns[c].WidthMm, RowMm}, fields[c],
                                       formats[c]);
    report.PageFooter.HeightMm = RowMm;
    report.PageFooter.Add<ReportSystemText>({150, 0, 40, RowMm})->Kind = SystemVariable::PageNumber;
}

int RunEngine(QImage &paper)
{
    Report report;
    BuildReport(report);
    const ReportDocument doc = GenerateReport(report);
    // One image serves every page. The painter lives inside the loop body, so it has ended before
    // the next page's fill.
    for (const ReportPage &page : doc.Pages) {
        paper.fill(Qt::white);
        QPainter painter(&paper);
        PaintPage(painter, page);
    }
    return doc.PageCount();
}

// The same pages painted by hand: device coordinates and the engine's font.
int RunDirect(QImage &paper)
{
    const double dotsPerMm = paper.logicalDpiX() / 25.4;
    auto device = [dotsPerMm](double left, double top, double width) {
        return QRectF(left * dotsPerMm, top * dotsPerMm, width * dotsPerMm, RowMm * dotsPerMm);
    };
    const QFont font("Arial", 9);
    // The footer row is taken off first: (297 - 20 - 5) / 5 = 54.4, cut to 54 rows. 10,000 rows
    // then make 186 pages, the last holding 10.
    const int rowsPerPage = int((297 - 2 * MarginMm - RowMm) / RowMm);
    MemoryPipeline &rows = Data();
    int pages = 0;
    rows.First();
    while (!rows.Eof()) {
        ++pages;
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        // The cursor moves with n, so when a page fills up it already stands on the next page's
        // first row.
        for (int n = 0; n < rowsPerPage && !rows.Eof(); ++n, rows.Next()) {
            const QString texts[] = {rows.Value("ID").Text, rows.Value("NOME").Text,
                                     FormatFloat(MoneyMask, rows.Value("VALOR").Number),
                                     FormatDateTime("dd/mm/yyyy", rows.Value("DATA").Date)};
            const double top = MarginMm + n * RowMm;
            for (int c = 0; c < 4; ++c)
                painter.drawText(device(MarginMm + Columns[c].LeftMm, top, Columns[c].WidthMm),
                                 Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
        }
        painter.drawText(device(MarginMm + 150, 297 - MarginMm - RowMm, 40), Qt::AlignLeft,
                         QString::number(pages));
    }
    return pages;
}

void BM_Report_Engine(benchmark::State &state)
{
    QImage paper = Paper();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunEngine(paper));
}

void BM_Report_Direct(benchmark::State &state)
{
    QImage paper = Paper();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunDirect(paper));
}

BOLETIM_BENCHMARK("report", BM_Report_Engine)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("report", BM_Report_Direct)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the table now, so that its cost does not land in whichever benchmark runs first.
    Data();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.Times["BM_Report_Direct"];
    if (direct > 0)
        std::printf("Report of %d rows: engine / direct QPainter = %.2f\n", Rows,
                    reporter.Times["BM_Report_Engine"] / direct);
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("report", Principal);
