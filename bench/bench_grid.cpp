// A data grid bound to a 100,000-row query: opened to its first painted
// page, and scrolled to the end (Ctrl+End), each against the bare dataset
// doing the same reads. Prints the grid/bare ratios at the end.

#include "DBGrids.h"
#include "DataSetModel.h"
#include "TDataSource.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QTest>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

struct Data
{
    testdb::TestDatabase db;
    TDatabase database;
    Data()
    {
        db.server().runScript(R"(
            CREATE TABLE TELVO.BENCH_PEDIDO (
              ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE,
              CONSTRAINT PK_BENCH_PEDIDO PRIMARY KEY (ID));
        )");
        db.insertRows("TELVO.BENCH_PEDIDO", {"ID", "NOME", "VALOR", "DATA"}, 100000, [](int i) {
            const int id = i + 1;
            return testdb::Row{testdb::num(id), testdb::text("Cliente " + std::to_string(id)),
                               testdb::num(id * 1.5), dbserver::Value::fromDate(46000 + id % 365)};
        });
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
    }
};

Data &data()
{
    static Data d;
    return d;
}

void OpenQuery(TQuery &q)
{
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM TELVO.BENCH_PEDIDO ORDER BY ID"));
    q.Open();
    q.FieldByName(QStringLiteral("VALOR"))->DisplayFormat = QStringLiteral("#,0.00");
}

// The grid's reads: how many records the first painted page needed.
int firstPageRecords = 0;

void GridFirstPage(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        TForm form;
        form.resize(800, 600);
        TQuery query;
        TDataSource source(&query);
        OpenQuery(query);
        auto *grid = new TDBGrid(&form);
        grid->SetAlign(alClient);
        grid->SetBounds(0, 0, 800, 600);
        grid->SetDataSource(&source);
        benchmark::DoNotOptimize(form.grab());
        firstPageRecords = query.RecordsRead();
    }
}
BENCHMARK(GridFirstPage)->Unit(benchmark::kMillisecond);

void BareFirstPage(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        TQuery query;
        OpenQuery(query);
        for (int i = 0; i < firstPageRecords && !query.Eof(); ++i, query.Next())
            for (int f = 0; f < query.FieldCount(); ++f)
                benchmark::DoNotOptimize(query.Fields(f)->DisplayText());
    }
}
BENCHMARK(BareFirstPage)->Unit(benchmark::kMillisecond);

void GridToEnd(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        TForm form;
        form.resize(800, 600);
        TQuery query;
        TDataSource source(&query);
        OpenQuery(query);
        auto *grid = new TDBGrid(&form);
        grid->SetBounds(0, 0, 800, 600);
        grid->SetDataSource(&source);
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        benchmark::DoNotOptimize(grid->grab());
    }
}
BENCHMARK(GridToEnd)->Unit(benchmark::kMillisecond);

void BareToEnd(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        TQuery query;
        OpenQuery(query);
        query.Last();
        for (int f = 0; f < query.FieldCount(); ++f)
            benchmark::DoNotOptimize(query.Fields(f)->DisplayText());
    }
}
BENCHMARK(BareToEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::pair<const char *, const char *> steps[] = {{"GridFirstPage", "BareFirstPage"},
                                                           {"GridToEnd", "BareToEnd"}};
    for (const auto &[grid, bare] : steps)
        if (const double ratio = reporter.Ratio(grid, bare))
            std::printf("%s: grid %.2f ms, bare dataset %.2f ms, ratio %.2f\n", grid, reporter.Times[grid],
                        reporter.Times[bare], ratio);
    std::printf("records read for the first page: %d of 100000\n", firstPageRecords);
    return 0;
}
