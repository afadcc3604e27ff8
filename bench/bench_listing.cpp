// A run-time listing of a 10,000-row grid, built from the grid and rendered
// page by page, against formatting the same rows' texts straight onto the
// same pages. Prints the listing/direct ratio.
#include "U_Listagem5.h"

#include "RatioReporter.h"

#include "DBGrids.h"
#include "Formatting.h"
#include "ReportEngine.h"
#include "ReportRenderer.h"
#include "TClientDataSet.h"
#include "TDataSource.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int Rows = 10000;
constexpr double Dpi = 96;

struct Data
{
    Data()
    {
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

Data &Grid()
{
    static Data data;
    return data;
}

QImage Paper()
{
    const double dotsPerMm = Dpi / 25.4;
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    return image;
}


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
        benchmark::DoNotOptimize(doc.PageCount());
    }
}

void Direct(benchmark::State &state)
{
    QImage paper = Paper();
    TClientDataSet &set = Grid().Set;
    const double dotsPerMm = Dpi / 25.4;
    const int rowsPerPage = int((297 - 20 - 40) / 4.5);
    for (auto _ : state) {
        QPainter painter(&paper);
        painter.setFont(QFont("Arial", 9));
        int onPage = 0;
        set.First();
        while (!set.Eof()) {
            if (onPage == 0)
                paper.fill(Qt::white);
            const double y = (30 + onPage * 4.5) * dotsPerMm;
            const QString texts[] = {set.FieldByName("CODIGO")->DisplayText(), set.FieldByName("CLIENTE")->DisplayText(),
                                     FormatFloat("#,0.00", set.FieldByName("VALOR")->AsFloat())};
            for (int c = 0; c < 3; ++c)
                painter.drawText(QRectF((10 + c * 42) * dotsPerMm, y, 40 * dotsPerMm, 4.5 * dotsPerMm),
                                 c == 1 ? Qt::AlignLeft : Qt::AlignRight, texts[c]);
            onPage = (onPage + 1) % rowsPerPage;
            set.Next();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Grid();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RegisterBenchmark("listing/10000_rows", Listing)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("direct/10000_rows", Direct)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ratio = reporter.Ratio("listing/10000_rows", "direct/10000_rows"); ratio > 0)
        std::printf("listing/direct ratio: %.2f\n", ratio);
    return 0;
}
