// A data grid bound to a query of BOLETIM_BENCH_ROWS rows (100,000 unless
// set): opened to its first painted page, and scrolled to the end
// (Ctrl+End), each against its statement on SQLite prepared once doing the
// same reads plus the Qt floor (QtFloor.h) painting the same cells.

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
#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const int Rows = BenchSize("BOLETIM_BENCH_ROWS", 100000);

struct Data : BenchDatabase
{
    Data()
    {
        db.server().runScript(R"(
            CREATE TABLE TELVO.BENCH_PEDIDO (
              ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE,
              CONSTRAINT PK_BENCH_PEDIDO PRIMARY KEY (ID));
        )");
        db.insertRows("TELVO.BENCH_PEDIDO", {"ID", "NOME", "VALOR", "DATA"}, Rows, [](int i) {
            const int id = i + 1;
            return testdb::Row{testdb::num(id), testdb::text("Cliente " + std::to_string(id)),
                               testdb::num(id * 1.5), dbserver::Value::fromDate(46000 + id % 365)};
        });
        ConectaCamada();
    }
};

Data &data()
{
    static Data d;
    return d;
}

const QString Sql = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM TELVO.BENCH_PEDIDO ORDER BY ID");

void OpenQuery(TQuery &q)
{
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(Sql);
    q.Open();
    q.FieldByName(QStringLiteral("VALOR"))->DisplayFormat = QStringLiteral("#,0.00");
}

// The grid's reads and cells on its first page, taken once in main.
int firstPageRecords = 0;
VisiblePage firstPage;

// The grid on its form over a freshly opened query, as a window shows it.
struct ShownGrid
{
    ShownGrid()
    {
        OpenQuery(query);
        form.resize(800, 600);
        grid = new TDBGrid(&form);
        grid->SetAlign(alClient);
        grid->SetBounds(0, 0, 800, 600);
        grid->SetDataSource(&source);
    }
    TForm form;
    TQuery query;
    TDataSource source{&query};
    TDBGrid *grid = nullptr;
};

void TakeFirstPage()
{
    ShownGrid shown;
    shown.form.grab();
    firstPageRecords = shown.query.RecordsRead();
    firstPage = CapturePage(*shown.grid);
}

void GridFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        ShownGrid shown;
        benchmark::DoNotOptimize(shown.form.grab());
    }
}
BOLETIM_BENCHMARK("grid", GridFirstPage)->Unit(benchmark::kMillisecond);

void QtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(firstPage));
}
BOLETIM_BENCHMARK("grid", QtFloor)->Unit(benchmark::kMillisecond);

// Reads what the grid reads, takes the texts of what it shows.
void BareFirstPage(benchmark::State &state)
{
    const BareQuery query(data().db.session(), Sql);
    for (auto _ : state)
        query.Read(firstPageRecords, int(firstPage.Rows.size()), {0, 1, 2, 3});
}
BOLETIM_BENCHMARK("grid", BareFirstPage)->Unit(benchmark::kMillisecond);

void GridToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        ShownGrid shown;
        QTest::keyClick(shown.grid, Qt::Key_End, Qt::ControlModifier);
        benchmark::DoNotOptimize(shown.grid->grab());
    }
}
BOLETIM_BENCHMARK("grid", GridToEnd)->Unit(benchmark::kMillisecond);

// Every row read; the Qt floor paints the page shown.
void BareToEnd(benchmark::State &state)
{
    const BareQuery query(data().db.session(), Sql);
    for (auto _ : state)
        query.Read(Rows, 0);
}
BOLETIM_BENCHMARK("grid", BareToEnd)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    TakeFirstPage();
    run.Run();
    run.PrintRatio("first page against the bare query and Qt", "GridFirstPage", {"BareFirstPage", "QtFloor"},
                   1.1);
    run.PrintRatio("to the end against the bare query and Qt", "GridToEnd", {"BareToEnd", "QtFloor"}, 1.3);
    std::printf("records read for the first page: %d of %d; cells shown: %d rows of %d columns\n",
                firstPageRecords, Rows, int(firstPage.Rows.size()), int(firstPage.Columns.size()));
    return 0;
}
static const RegistroDeParte registro("grid", Principal);
