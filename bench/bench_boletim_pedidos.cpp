// The record window's re-invoicing order grid (Q_Pedido's statement) for a
// report with BOLETIM_BENCH_ORDERS destination customers (50 unless set),
// each with an order of 200 items, opened and read to the end through the
// data layer, against the same statement sent straight to the driver and
// its translation run bare on SQLite, every column of every row read.
// Prints the grid's ratio to each.
#include "BoletimPedidosSQL.h"

#include "Server.h"
#include "ServerConnection.h"
#include "Translator.h"

#include "TDatabase.h"
#include "TQuery.h"
#include "TField.h"
#include "TestDatabase.h"

#include "BenchParte.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Set during static initialisation, before any benchmark runs. With the default 50 customers and
// 200 items each, the load is 10,000 item rows.
const int Clientes = BenchSize("BOLETIM_BENCH_ORDERS", 50);
// Must stay at or below 1000: item keys are c * 1000 + i, so an item 1000 of order 1 would take
// key 2000, the first key of order 2.
constexpr int ItensPorPedido = 200;

// Every row hangs from company 1 and record 1, the key all three benchmarks bind. The members'
// order matters: database is declared after db, so it is destroyed before the store it was adopted
// by.
struct Fixture
{
    Fixture()
    {
        auto &conn = *db.connection();
        auto run = [&conn](const std::string &sql) { conn.prepare(sql)->execute(); };
        // The whole load is one transaction, committed before the data layer's database is
        // adopted.
        conn.begin();
        run("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa')");
        run("INSERT INTO TELVO_VEN.PARAMETROS (CODIGO_EMPRESA, RASTREABILIDADE_REFATURAMENTO, "
            "FILTRO_DIGITACAO_PEDIDO) VALUES (1, 1, 'R')");
        run("INSERT INTO TELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO) VALUES (1, '1', 'KG', 2)");
        run("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (1, 'Origem')");
        run("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, OPERACAO) VALUES (1, 1, 1, 'P')");
        // Prepared once and bound again for each item, unlike the run helper, which prepares on
        // every call.
        auto item =
            conn.prepare("INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                         "SEQUENCIAL_PRODUTO, "
                         "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_PESO) "
                         "VALUES (:I, :P, 1, :T, 3, 1.115, :E, 7.005)");
        // The offsets keep the keys apart from the origin customer's code 1. For c = 1: customer
        // 101, order 1001, items 1000 to 1199; for c = 50: customer 150, order 1050, items 50000
        // to 50199.
        for (int c = 1; c <= Clientes; ++c) {
            const std::string cliente = std::to_string(100 + c), pedido = std::to_string(1000 + c);
            run("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (" + cliente + ", 'C" +
                cliente + "')");
            run("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                "ID_BOLETIM_OCORRENCIA_DEV, CLIENTE_DESTINO_REFATURAMENTO) VALUES (" +
                std::to_string(c) + ", 1, " + cliente + ")");
            run("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO) "
                "VALUES (" +
                pedido + ", 1, " + cliente + ", 'E')");
            run("INSERT INTO TELVO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, "
                "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO) VALUES (" +
                std::to_string(c) + ", 1, " + pedido + ")");
            for (int i = 0; i < ItensPorPedido; ++i) {
                item->bind("I", dbserver::Value::fromNumber(c * 1000 + i));
                item->bind("P", dbserver::Value::fromNumber(1000 + c));
                // The unit type alternates by 2 and the shipped flag turns by 3, so each run of
                // six items holds all four combinations: i = 0 gives P and 1, i = 1 gives U and 0,
                // i = 2 gives P and 0, i = 3 gives U and 1.
                item->bind("T", dbserver::Value::fromText(i % 2 ? "U" : "P"));
                item->bind("E", dbserver::Value::fromNumber(i % 3 == 0));
                item->execute();
            }
        }
        conn.commit();
        // The same name ReadAll gives its query; the two must change together.
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    testdb::TestDatabase db;
    TDatabase database;
};

Fixture &fixture()
{
    // Built on the first call and kept to the end of the process, so all the benchmarks read the
    // same rows.
    static Fixture f;
    return f;
}

int ReadAll(const QString &sql)
{
    // A fresh query on each call, so its construction, opening and destruction count in the time,
    // as the driver benchmark prepares anew on each pass.
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(sql);
    // The parameter is looked up by name, so the SQL text has to be set first.
    q.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
    q.Open();
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows)
        for (int f = 0; f < q.FieldCount(); ++f)
            benchmark::DoNotOptimize(q.Fields(f)->Value());
    return rows;
}

void BM_Pedidos_Grade(benchmark::State &state)
{
    // The statement's text is built outside the timed loop. The loop never calls fixture() itself:
    // it relies on Principal having loaded the data.
    const QString sql = boletim::SqlPedidosRefaturamento();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(sql));
}

// The same statement through the driver interface alone, as the data layer
// sends it: prepared, bound, stepped through, every value read.
void BM_Pedidos_Driver(benchmark::State &state)
{
    const std::string sql = boletim::SqlPedidosRefaturamento().toStdString();
    auto &conn = *fixture().db.connection();
    for (auto _ : state) {
        auto stmt = conn.prepare(sql);
        stmt->bind("ID_BOLETIM_OCORRENCIA_DEV", dbserver::Value::fromNumber(1));
        stmt->execute();
        const int columns = int(stmt->columns().size());
        int rows = 0;
        for (; stmt->next(); ++rows)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(stmt->value(c));
        benchmark::DoNotOptimize(rows);
    }
}

// The stand-in's translation of the statement, run bare on SQLite.
void BM_Pedidos_SQLite(benchmark::State &state)
{
    // An unchecked downcast: it holds only while the test database hands out a ServerConnection,
    // whose SQLite handle reaches the rows loaded above.
    auto &connection = static_cast<dbserver::ServerConnection &>(*fixture().db.connection());
    sqlite3 *handle = connection.handle();
    // Translated once, before the loop, so the translation's cost stays out of this figure.
    const dbserver::Translation t = dbserver::translate(boletim::SqlPedidosRefaturamento().toStdString(),
                                                        fixture().db.server().translationContext(handle));
    for (auto _ : state) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(handle, t.sql.c_str(), int(t.sql.size()), &s, nullptr);
        // SQLite numbers parameters from 1, hence p + 1. Each one gets the value 1, which is right
        // only while the record's key is the statement's sole parameter.
        for (std::size_t p = 0; p < t.params.size(); ++p)
            sqlite3_bind_double(s, int(p + 1), 1);
        const int columns = sqlite3_column_count(s);
        int rows = 0;
        for (; sqlite3_step(s) == SQLITE_ROW; ++rows)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(s, c));
        // Pairs with the prepare of the same pass; without it each iteration would leave a
        // statement open on the shared connection.
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(rows);
    }
}

BOLETIM_BENCHMARK("boletim_pedidos", BM_Pedidos_Grade)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("boletim_pedidos", BM_Pedidos_Driver)->Unit(benchmark::kMillisecond);
BOLETIM_BENCHMARK("boletim_pedidos", BM_Pedidos_SQLite)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Loads the data before the timed runs; the grid's benchmark depends on it.
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios can be printed only after the run has passed its results to the reporter, and the
    // names must match the benchmark functions'.
    reporter.PrintRatio("re-invoicing order grid against its statement through the driver",
                        "BM_Pedidos_Grade", {"BM_Pedidos_Driver"});
    reporter.PrintRatio("re-invoicing order grid against its statement bare on SQLite", "BM_Pedidos_Grade",
                        {"BM_Pedidos_SQLite"});
    benchmark::Shutdown();
    return 0;
}
// Constructed before main; its name is the one given to the three benchmarks above.
static const RegistroDeParte registro("boletim_pedidos", Principal);
