// A list-style query (three tables, 100,000 rows, WHERE on an indexed column,
// first 100 rows) through the stand-in and on SQLite directly.

#include "Server.h"
#include "ServerConnection.h"
#include "TestDatabase.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char *const kQuery =
    "SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM TELVO_VEN.PEDIDO P "
    "JOIN TELVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
    "JOIN TELVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "WHERE P.CODIGO_EMPRESA = :EMPRESA AND ROWNUM <= 100";

struct Data
{
    testdb::TestDatabase db{"BENCH", "bench"};
    std::shared_ptr<dbserver::Server> server = db.serverHandle();
    std::shared_ptr<dbserver::Connection> connection = db.connection();
    Data()
    {
        using testdb::num;
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", testdb::text("A")}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", testdb::text("B")}});
        db.insertRows("TELVO_VEN.ROMANEIO", {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA"}, 1000, [](int i) {
            return testdb::Row{num(i + 1), num(1)};
        });
        db.insertRows("TELVO_VEN.PEDIDO", {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO"},
                      100000, [](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n), num(1 + n % 2), num(1 + n % 1000)};
                      });
        db.server().runScript(
            "CREATE INDEX TELVO_VEN.IX_PEDIDO_EMPRESA ON TELVO_VEN.PEDIDO (CODIGO_EMPRESA);");
    }
};

Data &data()
{
    static Data d;
    return d;
}

void StandIn(benchmark::State &state)
{
    auto statement = data().connection->prepare(kQuery);
    for (auto _ : state) {
        statement->bind("EMPRESA", dbserver::Value::fromNumber(2));
        statement->execute();
        while (statement->next())
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(statement->value(c));
    }
}
BENCHMARK(StandIn);

void RawSqlite(benchmark::State &state)
{
    auto &c = static_cast<dbserver::ServerConnection &>(*data().connection);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        c.handle(),
        "SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM \"TELVO_VEN.PEDIDO\" P "
        "JOIN \"TELVO_VEN.ROMANEIO\" R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
        "JOIN \"TELVO_FIS.EMPRESA\" E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
        "WHERE P.CODIGO_EMPRESA = ?1 LIMIT 100",
        -1, &s, nullptr);
    for (auto _ : state) {
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, 2);
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
        }
    }
    sqlite3_finalize(s);
}
BENCHMARK(RawSqlite);

void TranslateNewStatement(benchmark::State &state)
{
    std::string sql = "SELECT ";
    while (sql.size() < 2000)
        sql += "NVL(P.SEQUENCIAL_PEDIDO, 0) || 'x' C" + std::to_string(sql.size()) + ", ";
    sql += "1 FROM TELVO_VEN.PEDIDO P WHERE P.CODIGO_EMPRESA = :E ORDER BY 1";
    const auto context = data().server->translationContext(
        static_cast<dbserver::ServerConnection &>(*data().connection).handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(dbserver::translate(sql, context));
}
BENCHMARK(TranslateNewStatement);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ratio = reporter.Ratio("StandIn", "RawSqlite"); ratio > 0)
        std::printf("stand-in / raw SQLite: %.2fx\n", ratio);
    return 0;
}
