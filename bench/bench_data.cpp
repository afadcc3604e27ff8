// The data layer against the bare driver on a query of BOLETIM_BENCH_ROWS
// rows (100,000 unless set): opening and reading the first 100 rows (what a
// list window shows first), and a full scan reading every field. Prints the
// layer/driver ratio of each pair.
//
// The driver side does the least a client of the driver must do with each
// row: it reads every column and turns the text column into a QString (the
// driver hands out UTF-8 bytes; every text field read through the layer
// gives a QString), so the ratio shows the layer's own overhead.
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "Driver.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const int Rows = BenchSize("BOLETIM_BENCH_ROWS", 100000);
const char *const Sql = "SELECT ID, NOME, VALOR FROM TELVO.BENCH_ITEM ORDER BY ID";

struct Fixture
{
    Fixture()
    {
        db.server().runScript("CREATE TABLE TELVO.BENCH_ITEM (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                              "VALOR NUMBER(12,2), CONSTRAINT PK_BENCH_ITEM PRIMARY KEY (ID))");
        auto &conn = *db.connection();
        conn.begin();
        auto insert =
            conn.prepare("INSERT INTO TELVO.BENCH_ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        for (int i = 1; i <= Rows; ++i) {
            insert->bind("ID", dbserver::Value::fromNumber(i));
            insert->bind("NOME", dbserver::Value::fromText("Item " + std::to_string(i)));
            insert->bind("VALOR", dbserver::Value::fromNumber(i * 1.25));
            insert->execute();
        }
        conn.commit();
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    testdb::TestDatabase db;
    TDatabase database;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double readDriver(int limit)
{
    auto statement = fixture().db.connection()->prepare(Sql);
    statement->execute();
    double sum = 0;
    for (int n = 0; n < limit && statement->next(); ++n) {
        sum += statement->value(0).number + statement->value(2).number;
        benchmark::DoNotOptimize(QString::fromStdString(statement->value(1).bytes).size());
    }
    return sum;
}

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
    for (int n = 0; n < limit && !q.Eof(); ++n) {
        sum += id->AsFloat() + valor->AsFloat();
        benchmark::DoNotOptimize(nome->AsString().size());
        q.Next();
    }
    return sum;
}

void BM_First100_Driver(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readDriver(100));
}

void BM_First100_Layer(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readLayer(100));
}

void BM_FullScan_Driver(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readDriver(Rows));
}

void BM_FullScan_Layer(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readLayer(Rows));
}

BENCHMARK(BM_First100_Driver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_First100_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScan_Driver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScan_Layer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string pair : {"First100", "FullScan"})
        reporter.PrintRatio(pair.c_str(), "BM_" + pair + "_Layer", {"BM_" + pair + "_Driver"});
    benchmark::Shutdown();
    return 0;
}
