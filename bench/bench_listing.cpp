// A run-time listing of a 10,000-row grid, built from the grid and rendered
// page by page, against drawing the same pages by hand: the same title,
// column headers, rows and footers (issue time and page number), in the same
// places and fonts, broken into pages the same way. Prints the
// listing/direct ratio.
#include "U_Listagem5.h"

#include "BenchParte.h"
#include "RatioReporter.h"

#include "DBGrids.h"
#include "Formatting.h"
#include "ReportElements.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "TClientDataSet.h"
#include "TDataSource.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Enough rows to spread the listing over many pages, so that page breaks, headers and footers
// weigh in the timing too.
constexpr int Rows = 10000;
constexpr double Dpi = 96;

// The members are destroyed in reverse order, so the grid and the source go before the data set
// they were pointed at. Keep Set declared first.
struct Data
{
    Data()
    {
        // The fields have to be defined before CreateDataSet, which builds the set from them.
        Set.FieldDefs->Add("CODIGO", ftInteger);
        Set.FieldDefs->Add("CLIENTE", ftString, 60);
        Set.FieldDefs->Add("VALOR", ftFloat);
        Set.CreateDataSet();
        for (int i = 1; i <= Rows; ++i) {
            Set.Append();
            Set.FieldByName("CODIGO")->SetAsInteger(i);
            Set.FieldByName("CLIENTE")->SetAsString(QString("Cliente %1").arg(i));
            Set.FieldByName("VALOR")->SetAsFloat(i * 1.25);
            Set.Post();
        }
        Source.SetDataSet(&Set);
        Grid.SetDataSource(&Source);
        for (const char *field : {"CODIGO", "CLIENTE", "VALOR"}) {
            TColumn *column = Grid.Columns()->Add();
            column->SetFieldName(field);
            column->SetWidth(150);
        }
    }
    TClientDataSet Set;
    TDataSource Source;
    TDBGrid Grid{nullptr};
};

// Built on the first call and kept until exit. Principal makes that call before the benchmarks
// run, so filling the rows is never timed.
Data &Grid()
{
    static Data data;
    return data;
}

// An A4 page at Dpi: 210 x 297 mm at 96 / 25.4 = 3.78 dots per mm gives 794 x 1123 pixels. The
// resolution is set on the image as well because Qt sizes point fonts by it; otherwise the text
// could be out of scale with the millimetre layout.
QImage Paper()
{
    const double dotsPerMm = Dpi / 25.4;
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    return image;
}

// Pages each side drew, to show that they paginate alike.
int listingPages = 0;
int directPages = 0;

// Each iteration pays for building the listing from the grid, generating its pages and painting
// them. One sheet serves every page, wiped white before each.
void Listing(benchmark::State &state)
{
    QImage paper = Paper();
    for (auto _ : state) {
        TF_Listagem5 listing;
        listing.CriaRelatorio(&Grid().Grid);
        const ReportDocument doc = GenerateReport(listing.Report());
        QPainter painter(&paper);
        for (const ReportPage &page : doc.Pages) {
            paper.fill(Qt::white);
            PaintPage(painter, page);
        }
        listingPages = doc.PageCount();
    }
}

// One text of a band as the listing lays it out: its place on the page
// (in mm, from the band's top left), font and alignment.
struct Text
{
    QRectF Rect;
    QFont Font;
    Qt::Alignment Alignment;
    QString Label;           // a fixed text
    TField *Field = nullptr; // or a field's text
    bool PageNumber = false; // or the page number
    bool PrintTime = false;  // or the issue time
};

// Elements that are not text, or not visible, are left out. Field names are resolved here once;
// the pointers then give the text of whatever record the set is on when a band is drawn.
std::vector<Text> TextsOf(const ReportBand &band, TDataSet &set)
{
    std::vector<Text> texts;
    for (const auto &element : band.Elements()) {
        const auto *text = dynamic_cast<const ReportTextElement *>(element.get());
        if (!text || !text->Visible)
            continue;
        Text t{text->Rect, text->Font, text->Alignment, {}};
        // A system text of any kind but PageNumber is taken as the issue time.
        if (const auto *label = dynamic_cast<const ReportLabel *>(text))
            t.Label = label->Text;
        else if (const auto *data = dynamic_cast<const ReportDataText *>(text))
            t.Field = set.FieldByName(data->FieldName);
        else if (const auto *system = dynamic_cast<const ReportSystemText *>(text))
            (system->Kind == SystemVariable::PageNumber ? t.PageNumber : t.PrintTime) = true;
        texts.push_back(t);
    }
    return texts;
}

void Direct(benchmark::State &state)
{
    QImage paper = Paper();
    TClientDataSet &set = Grid().Set;
    // The layout is the listing's own; only the drawing is by hand.
    TF_Listagem5 listing;
    listing.CriaRelatorio(&Grid().Grid);
    // A reference into `listing`, which must therefore outlive the loop. All the layout is read
    // before timing starts.
    const Report &report = listing.Report();
    const std::vector<Text> header = TextsOf(report.PageHeader, set);
    const std::vector<Text> columns = TextsOf(report.ColumnHeader, set);
    const std::vector<Text> row = TextsOf(report.Main.Detail, set);
    const std::vector<Text> footer = TextsOf(report.PageFooter, set);
    const QMarginsF margins = report.Page.MarginsMm;
    const double bodyTop = margins.top() + report.PageHeader.HeightMm + report.ColumnHeader.HeightMm;
    const double bodyBottom =
        report.Page.PageSizeMm().height() - margins.bottom() - report.PageFooter.HeightMm;
    // The small addition keeps rounding from costing a row: a quotient of 39.9999999 still gives
    // 40, while 39.5 gives 39.
    const int rowsPerPage = int(std::floor((bodyBottom - bodyTop) / report.Main.Detail.HeightMm + 1e-6));
    const double dotsPerMm = Dpi / 25.4;
    for (auto _ : state) {
        // Taken once per pass, so all its pages show the same time. In this format nn is the
        // minutes, mm the month.
        const QString printed = FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), TDateTime::Now());
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        int page = 0;
        // Draws one band with its top at `top` mm, converting to pixels itself: 10 mm becomes
        // 37.8. `page` is captured by reference, so a footer shows the number current at the call.
        auto draw = [&](const std::vector<Text> &texts, double top) {
            for (const Text &t : texts) {
                const QRectF rect = t.Rect.translated(margins.left(), top);
                const QRectF device(rect.x() * dotsPerMm, rect.y() * dotsPerMm, rect.width() * dotsPerMm,
                                    rect.height() * dotsPerMm);
                const QString text = t.Field        ? t.Field->DisplayText()
                                     : t.PageNumber ? QString::number(page)
                                     : t.PrintTime  ? printed
                                                    : t.Label;
                // The clip intersects with the one in force, so without the restore each text
                // would be cut to the rectangles of those before it and soon vanish.
                painter.save();
                painter.setClipRect(device, Qt::IntersectClip);
                painter.setFont(t.Font);
                painter.setPen(Qt::black);
                painter.drawText(device, int(t.Alignment), text);
                painter.restore();
            }
        };
        // Starting as if a page were full makes the first row open page 1 through the same branch
        // as any other break.
        int onPage = rowsPerPage;
        for (set.First(); !set.Eof(); set.Next()) {
            if (onPage == rowsPerPage) {
                // The footer closes the page being left, so it is drawn before the number goes up
                // and the sheet is wiped. With 40 rows a page, row 41 draws footer 1, then opens
                // page 2.
                if (page > 0)
                    draw(footer, bodyBottom);
                ++page;
                onPage = 0;
                paper.fill(Qt::white);
                draw(header, margins.top());
                draw(columns, margins.top() + report.PageHeader.HeightMm);
            }
            draw(row, bodyTop + onPage * report.Main.Detail.HeightMm);
            ++onPage;
        }
        // The loop draws a footer only when another row follows, so the last page, full or not,
        // gets its own here.
        draw(footer, bodyBottom);
        directPages = page;
    }
}

// At least two seconds each: a run of a few iterations is noise.
BOLETIM_BENCHMARK("listing", Listing)->Unit(benchmark::kMillisecond)->MinTime(2);
BOLETIM_BENCHMARK("listing", Direct)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

static int Principal(int argc, char **argv)
{
    // Qt picks its platform when the application is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Grid();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The counts come from each benchmark's last iteration; one that the filter left out shows 0.
    std::printf("pages: listing %d, direct %d\n", listingPages, directPages);
    // The library appends the minimum time to the names, so these strings must change along with
    // MinTime(2) above.
    reporter.PrintRatio("listing against direct drawing", "Listing/min_time:2.000",
                        {"Direct/min_time:2.000"});
    return 0;
}
static const RegistroDeParte registro("listing", Principal);
