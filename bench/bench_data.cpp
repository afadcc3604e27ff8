// The data layer against raw SQLite on a query of BOLETIM_BENCH_ROWS rows
// (100,000 unless set): opening and reading the first 100 rows (what a list
// window shows first), and a full scan reading every field. Prints the
// layer/engine ratio of each pair.
//
// The engine side runs the translated statement, prepared once, on the
// stand-in's handle and does the least a client must do with each row: it
// reads every column and turns the text column into a QString (every text
// field read through the layer gives a QString), so the ratio shows what the
// stand-in's driver and the layer add. And 20 documents of 1 MB each (a
// CLOB column, every text different) read the same two ways.
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "ServerConnection.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// One fixture fills two tables, and each read is then done twice: through a prepared statement on
// SQLite's own handle and through a TQuery opened by database name. Both readers add up the
// numbers and take the length of the decoded text, so they do the same work per row and the
// compiler can't drop it. Principal builds the fixture before running anything, which keeps the
// filling out of the timings, and then sets each layer result against its engine result.
const int Rows = BenchSize("BOLETIM_BENCH_ROWS", 100000);
// The layer gets the schema-qualified name, while readEngine quotes schema and table together as
// one SQLite name. The columns and the order must stay the same in both texts, or the pair no
// longer compares like with like.
const char *const Sql = "SELECT ID, NOME, VALOR FROM TELVO.BENCH_ITEM ORDER BY ID";
constexpr int Documents = 20;
constexpr int DocumentBytes = 1 << 20;

struct Fixture
{
    Fixture()
    {
        db.server().runScript("CREATE TABLE TELVO.BENCH_ITEM (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                              "VALOR NUMBER(12,2), CONSTRAINT PK_BENCH_ITEM PRIMARY KEY (ID))");
        auto &conn = *db.connection();
        // One transaction spans all the item inserts, so they are committed once, together.
        conn.begin();
        auto insert =
            conn.prepare("INSERT INTO TELVO.BENCH_ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        for (int i = 1; i <= Rows; ++i) {
            // Row 3 becomes 3, "Item 3", 3.75. Multiples of 1.25 never need more than two
            // decimals, so they fit the column's scale exactly.
            insert->bind("ID", dbserver::Value::fromNumber(i));
            insert->bind("NOME", dbserver::Value::fromText("Item " + std::to_string(i)));
            insert->bind("VALOR", dbserver::Value::fromNumber(i * 1.25));
            insert->execute();
        }
        conn.commit();
        db.server().runScript("CREATE TABLE TELVO.BENCH_DOCUMENTO (ID NUMBER(10) NOT NULL, TEXTO CLOB, "
                              "CONSTRAINT PK_BENCH_DOCUMENTO PRIMARY KEY (ID))");
        auto document = conn.prepare("INSERT INTO TELVO.BENCH_DOCUMENTO (ID, TEXTO) VALUES (:ID, :TEXTO)");
        for (int i = 1; i <= Documents; ++i) {
            document->bind("ID", dbserver::Value::fromNumber(i));
            // Both length and letter change with i: document 1 is 1,048,575 times 'b', document 20
            // is 1,048,556 times 'u'.
            document->bind("TEXTO", dbserver::Value::fromText(std::string(DocumentBytes - i, char('a' + i))));
            document->execute();
        }
        // The same name is set in each TQuery's DatabaseName below.
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    // Declared first, so it is destroyed last, after the TDatabase that was adopted into it.
    testdb::TestDatabase db;
    TDatabase database;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double readEngine(int limit)
{
    // Initializing this static calls fixture(), so the fixture is complete first and is destroyed
    // later: the statement goes before the handle it was prepared on.
    static const BareStmt statement = PreparaBare(
        fixture().db.session().handle(), "SELECT ID, NOME, VALOR FROM \"TELVO.BENCH_ITEM\" ORDER BY ID");
    sqlite3_stmt *s = statement.get();
    double sum = 0;
    // The limit is tested before stepping, so a read of 100 rows never fetches row 101.
    for (int n = 0; n < limit && sqlite3_step(s) == SQLITE_ROW; ++n) {
        sum += sqlite3_column_double(s, 0) + sqlite3_column_double(s, 2);
        // The text is asked for before its byte count, so the count is that of the UTF-8 form. The
        // pointer holds only until the next step, and the QString takes its own copy.
        const auto *nome = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        benchmark::DoNotOptimize(QString::fromUtf8(nome, sqlite3_column_bytes(s, 1)).size());
    }
    // The limit stops the loop before SQLite reports the end, even in a full scan. Without this
    // rewind the next call would go on from row 101.
    sqlite3_reset(s);
    return sum;
}

// A new TQuery per call puts opening and field lookup into the measured time, while the engine
// side reuses its statement.
double readLayer(int limit)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(QString::fromLatin1(Sql));
    q.Open();
    TField *id = q.FieldByName(QStringLiteral("ID"));
    TField *nome = q.FieldByName(QStringLiteral("NOME"));
    TField *valor = q.FieldByName(QStringLiteral("VALOR"));
    double sum = 0;
    // The fields are looked up once and follow the current row. Next also runs after the last row
    // counted, so with a limit of 100 the cursor ends on row 101.
    for (int n = 0; n < limit && !q.Eof(); ++n) {
        sum += id->AsFloat() + valor->AsFloat();
        benchmark::DoNotOptimize(nome->AsString().size());
        q.Next();
    }
    return sum;
}

void BM_First100_Engine(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readEngine(100));
}

void BM_First100_Layer(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readLayer(100));
}

void BM_FullScan_Engine(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readEngine(Rows));
}

void BM_FullScan_Layer(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readLayer(Rows));
}

void BM_Documents_Engine(benchmark::State &state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the statement is prepared only on the first.
    static const BareStmt statement = PreparaBare(fixture().db.session().handle(),
                                                  "SELECT TEXTO FROM \"TELVO.BENCH_DOCUMENTO\" ORDER BY ID");
    sqlite3_stmt *s = statement.get();
    for (auto _ : state) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            benchmark::DoNotOptimize(QString::fromUtf8(texto, sqlite3_column_bytes(s, 0)).size());
        }
        sqlite3_reset(s);
    }
}

void BM_Documents_Layer(benchmark::State &state)
{
    for (auto _ : state) {
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SQL->SetText(QStringLiteral("SELECT TEXTO FROM TELVO.BENCH_DOCUMENTO ORDER BY ID"));
        q.Open();
        // The field is taken by position after Open; TEXTO is the only column selected.
        for (TField *texto = q.Fields(0); !q.Eof(); q.Next())
            benchmark::DoNotOptimize(texto->AsString().size());
    }
}

BOLETIM_BENCHMARK("data", BM_First100_Engine)->Unit(benchmark::kMicrosecond);
BOLETIM_BENCHMARK("data", BM_First100_Layer)->Unit(benchmark::kMicrosecond);
BOLETIM_BENCHMARK("data", BM_FullScan_Engine)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("data", BM_FullScan_Layer)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("data", BM_Documents_Engine)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("data", BM_Documents_Layer)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Called for its side effect: the tables are filled here rather than inside the first
    // benchmark.
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("dataset's first 100 rows against raw SQLite", "BM_First100_Layer",
                        {"BM_First100_Engine"}, 1.3);
    reporter.PrintRatio("dataset's full scan against raw SQLite", "BM_FullScan_Layer", {"BM_FullScan_Engine"},
                        1.45);
    reporter.PrintRatio("20 documents of 1 MB against raw SQLite", "BM_Documents_Layer",
                        {"BM_Documents_Engine"});
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("data", Principal);
