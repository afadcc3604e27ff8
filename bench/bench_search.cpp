// The search window against the bare driver over 100,000 customers: Open
// (all candidate rows) plus a "Contendo" search typed by the user, against
// the same filtered query run directly and read as far as the window needs
// to tell one hit from several. Prints the window/driver ratio.
#include "TApplication.h"
#include "TDatabase.h"
#include "TestDatabase.h"
#include "U_PesquisaGlobal5.h"

#include "Driver.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QApplication>
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int Customers = 100000;
const QString Candidates = QStringLiteral("SELECT CODIGO \"Codigo\", NOME \"Nome\" FROM TELVO.BENCH_CLIENTE");
const char *const Direct = "SELECT * FROM (SELECT CODIGO \"Codigo\", NOME \"Nome\" FROM TELVO.BENCH_CLIENTE) "
                           "WHERE UPPER(\"Nome\") LIKE :p";
// Matches a few customers near the end of the table, so that both sides
// scan the table to tell one hit from several.
const QString Typed = QStringLiteral("silva 9999");

struct Fixture
{
    Fixture()
    {
        db.server().runScript(
            "CREATE TABLE TELVO.BENCH_CLIENTE (CODIGO NUMBER(10) NOT NULL, NOME VARCHAR2(60), "
            "CONSTRAINT PK_BENCH_CLIENTE PRIMARY KEY (CODIGO))");
        auto &conn = *db.connection();
        conn.begin();
        auto insert = conn.prepare("INSERT INTO TELVO.BENCH_CLIENTE (CODIGO, NOME) VALUES (:C, :N)");
        for (int i = 1; i <= Customers; ++i) {
            insert->bind("C", dbserver::Value::fromNumber(i));
            insert->bind("N", dbserver::Value::fromText((i % 3 ? "Cliente Souza " : "Cliente Silva ") +
                                                        std::to_string(i)));
            insert->execute();
        }
        conn.commit();
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        window.reset(CreateForm<TF_PesquisaGlobal5>(nullptr));
    }

    testdb::TestDatabase db;
    TDatabase database;
    FormPtr<TF_PesquisaGlobal5> window;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Search_Driver(benchmark::State &state)
{
    const std::string pattern = "%" + Typed.toUpper().toStdString() + "%";
    for (auto _ : state) {
        auto statement = fixture().db.connection()->prepare(Direct);
        statement->bind("p", dbserver::Value::fromText(pattern));
        statement->execute();
        int rows = 0;
        while (rows < 2 && statement->next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Search_Window(benchmark::State &state)
{
    TF_PesquisaGlobal5 &window = *fixture().window;
    Application.SetModalHook([&window](TForm *) {
        window.Word_Search->SetText(Typed);
        window.B_Localiza->Click();
        window.SetModalResult(mrCancel);
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(window.Open(Candidates, 1, 2, 3, pgWordSearch, {}));
    Application.SetModalHook(nullptr);
}

BOLETIM_BENCHMARK("search", BM_Search_Driver)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("search", BM_Search_Window)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks(&run.Reporter);
    const double driver = run.Reporter.Times["BM_Search_Driver"];
    if (driver > 0)
        std::printf("Search: window / driver = %.2f\n", run.Reporter.Times["BM_Search_Window"] / driver);
    fixture().window.reset();
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("search", Principal);
