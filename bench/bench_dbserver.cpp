// The stand-in against raw SQLite on the same handle, in one run:
//
// - a list-style query (three tables, 100,000 rows, WHERE on an indexed
//   column, first 100 rows), prepared once on both sides;
// - the insert and the update of a full row (every column written) of the
//   widest tables, TELVO_VEN.PEDIDO and TELVO_VEN.ITEM_PEDIDO, through a
//   statement of the stand-in prepared once, against the same statement
//   prepared once on SQLite, each inside an open transaction;
// - the translation of a new 2 KB statement (aim under 0.2 ms);
// - the demo database's schema and rows created in a new file (aim under
//   2 s), and its accounts' passwords hashed at the interactive cost, apart.

#include "Server.h"
#include "ServerConnection.h"
#include "TestDatabase.h"
#include "Translator.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char *const kQuery =
    "SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM TELVO_VEN.PEDIDO P "
    "JOIN TELVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
    "JOIN TELVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "WHERE P.CODIGO_EMPRESA = :EMPRESA AND ROWNUM <= 100";

// A column of a table as the schema declares it.
struct Coluna
{
    std::string nome;
    std::string tipo; // upper case
};

struct Data
{
    // The two members below are initialized from db, so it has to be declared before them.
    testdb::TestDatabase db{"BENCH", "bench"};
    std::shared_ptr<dbserver::Server> server = db.serverHandle();
    std::shared_ptr<dbserver::Connection> connection = db.connection();
    Data()
    {
        using testdb::num;
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", testdb::text("A")}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", testdb::text("B")}});
        // Keys 1 to 1000, the exact range the orders below refer to.
        db.insertRows("TELVO_VEN.ROMANEIO", {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA"}, 1000, [](int i) {
            return testdb::Row{num(i + 1), num(1)};
        });
        db.insertRows("TELVO_VEN.PEDIDO", {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO"},
                      100000, [](int i) {
                          const int n = i + 1;
                          // Odd orders go to company 2 and even ones to company 1, 50,000 each.
                          // The third value stays within 1 to 1000: order 999 gets 1000 and order
                          // 1000 gets 1. Every join in kQuery therefore finds its row.
                          return testdb::Row{num(n), num(1 + n % 2), num(1 + n % 1000)};
                      });
        // Created after the rows are in, so the index is built once instead of being updated by
        // 100,000 inserts. It serves the WHERE on CODIGO_EMPRESA.
        db.server().runScript(
            "CREATE INDEX TELVO_VEN.IX_PEDIDO_EMPRESA ON TELVO_VEN.PEDIDO (CODIGO_EMPRESA);");
    }
    sqlite3 *handle() { return db.session().handle(); }
};

Data &data()
{
    static Data d;
    return d;
}

void StandIn(benchmark::State &state)
{
    // Prepared outside the loop; each iteration binds, executes and reads all rows again. Company
    // 2 owns half the orders, so the limit of 100 is what ends the result.
    auto statement = data().connection->prepare(kQuery);
    for (auto _ : state) {
        statement->bind("EMPRESA", dbserver::Value::fromNumber(2));
        statement->execute();
        while (statement->next())
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(statement->value(c));
    }
}
BOLETIM_BENCHMARK("dbserver", StandIn);

void RawSqlite(benchmark::State &state)
{
    // The SQLite form of kQuery: each table name is quoted with its schema as one name, LIMIT
    // stands for ROWNUM and ?1 for the named parameter. A change to either text must be made in
    // both.
    const BareStmt statement = PreparaBare(
        data().handle(),
        "SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM \"TELVO_VEN.PEDIDO\" P "
        "JOIN \"TELVO_VEN.ROMANEIO\" R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
        "JOIN \"TELVO_FIS.EMPRESA\" E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
        "WHERE P.CODIGO_EMPRESA = ?1 LIMIT 100");
    sqlite3_stmt *s = statement.get();
    for (auto _ : state) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes first. On the first round it has no effect.
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, 2);
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
        }
    }
}
BOLETIM_BENCHMARK("dbserver", RawSqlite);

// ---- full rows written

std::vector<Coluna> ColunasDe(const std::string &tabela)
{
    // The dotted name goes in as one string because it is the table's whole name in SQLite. Types
    // come back in upper case for the prefix tests in ValorPara, and cid keeps the declared order.
    // An unknown table gives no rows, hence an empty list.
    const BareStmt s = PreparaBare(
        data().server->admin(),
        ("SELECT name, upper(type) FROM pragma_table_info('" + tabela + "') ORDER BY cid").c_str());
    std::vector<Coluna> colunas;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        colunas.push_back({reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)),
                           reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))});
    return colunas;
}

// A value that fits the column as declared: numbers on their scale, dates,
// short texts.
dbserver::Value ValorPara(const Coluna &c, int linha)
{
    // rfind with position 0 tests for a prefix. A comma in the type is read as a scale and gives
    // 1.5; otherwise the value is one digit from 1 to 9, short enough for any precision. For row
    // 10,000,000 that is 1 + 1 = 2.
    if (c.tipo.rfind("NUMBER", 0) == 0 || c.tipo.rfind("INTEGER", 0) == 0 || c.tipo.rfind("FLOAT", 0) == 0)
        return dbserver::Value::fromNumber(c.tipo.find(',') != std::string::npos ? 1.5 : 1 + linha % 9);
    // The offset stays between 0 and 299; row 10,000,000 gives 100, so the value is 45392.
    if (c.tipo == "DATE")
        return dbserver::Value::fromDate(45292 + linha % 300);
    if (c.tipo.rfind("BLOB", 0) == 0 || c.tipo.rfind("CLOB", 0) == 0)
        return dbserver::Value::null();
    // A single character fits a text column of any length.
    return dbserver::Value::fromText("A");
}

void BindBare(sqlite3_stmt *s, int index, const dbserver::Value &v)
{
    switch (v.kind) {
    case dbserver::Value::Kind::Number:
    case dbserver::Value::Kind::Date:
        // Whole numbers are bound as integers and the rest as doubles: 2.0 survives the round trip
        // through int64 and is bound as 2, while 1.5 is cut to 1, differs and stays a double. The
        // value must lie within the int64 range for the cast to be defined.
        if (v.number == static_cast<double>(static_cast<sqlite3_int64>(v.number)))
            sqlite3_bind_int64(s, index, static_cast<sqlite3_int64>(v.number));
        else
            sqlite3_bind_double(s, index, v.number);
        break;
    case dbserver::Value::Kind::Text:
        // SQLITE_STATIC tells SQLite not to copy the bytes, so the Value must stay alive and
        // unchanged until the statement has been stepped. The callers keep their vectors for that
        // long.
        sqlite3_bind_text(s, index, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(s, index);
    }
}

// The full-row statements of one table, on both sides.
struct LinhaCheia
{
    std::string tabela; // "TELVO_VEN.PEDIDO"
    std::string chave;
    // Read from the schema when the object is built, using tabela, so tabela must stay declared
    // above it. Its order fixes the parameter numbers used by Insert, Update and the binding
    // loops.
    std::vector<Coluna> colunas = ColunasDe(tabela);
    // Finds the key's position in colunas. A misspelt key or an unknown table throws here instead
    // of giving an index past the end.
    std::size_t Chave() const
    {
        for (std::size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i].nome == chave)
                return i;
        throw std::runtime_error(tabela + " has no " + chave);
    }
    // Values of row `linha`.
    std::vector<dbserver::Value> Valores(int linha) const
    {
        std::vector<dbserver::Value> v;
        // Only the key carries the row number itself, which keeps it unique; the other columns
        // repeat the values ValorPara picks.
        for (const Coluna &c : colunas)
            v.push_back(c.nome == chave ? dbserver::Value::fromNumber(linha) : ValorPara(c, linha));
        return v;
    }
    std::string Insert(bool oracle) const
    {
        std::string nomes, marcas;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            nomes += (i ? ", " : "") + colunas[i].nome;
            marcas += (i ? ", " : "") + (oracle ? ":" + colunas[i].nome : "?" + std::to_string(i + 1));
        }
        return "INSERT INTO " + (oracle ? tabela : "\"" + tabela + "\"") + " (" + nomes + ") VALUES (" +
               marcas + ")";
    }
    // The key moves from SET to WHERE but keeps its own number, so the loop that binds an insert
    // also binds an update. With key A and column B, SQLite gets UPDATE "T" SET B = ?2 WHERE A =
    // ?1.
    std::string Update(bool oracle) const
    {
        std::string sets;
        std::string onde;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const std::string marca = oracle ? ":" + colunas[i].nome : "?" + std::to_string(i + 1);
            if (colunas[i].nome == chave)
                onde = " WHERE " + chave + " = " + marca;
            else
                sets += (sets.empty() ? "" : ", ") + colunas[i].nome + " = " + marca;
        }
        return "UPDATE " + (oracle ? tabela : "\"" + tabela + "\"") + " SET " + sets + onde;
    }
};

const LinhaCheia &Pedido()
{
    // Built on the first call, which reads the schema and may fill the database. The callers pass
    // the result as an argument, so this is over before their timed loop starts.
    static const LinhaCheia l{"TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO"};
    return l;
}
const LinhaCheia &ItemPedido()
{
    static const LinhaCheia l{"TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"};
    return l;
}

// Far above the order keys 1 to 100,000 that Data inserts, so new orders don't collide with them.
constexpr int PrimeiraLinha = 10000000;

// Each iteration writes one row inside a transaction rolled back after the
// run (an insert the next key, an update the row the run inserted first),
// binding every column by name as a client does.
void EscreveStandIn(benchmark::State &state, const LinhaCheia &l, bool update)
{
    dbserver::Connection &c = *data().connection;
    auto statement = c.prepare(update ? l.Update(true) : l.Insert(true));
    c.begin();
    // An update needs a row to hit, so one is inserted in the same transaction before timing
    // starts.
    if (update) {
        auto insert = c.prepare(l.Insert(true));
        const std::vector<dbserver::Value> valores = l.Valores(PrimeiraLinha);
        for (std::size_t i = 0; i < l.colunas.size(); ++i)
            insert->bind(l.colunas[i].nome, valores[i]);
        insert->execute();
    }
    std::vector<dbserver::Value> valores = l.Valores(PrimeiraLinha);
    for (auto _ : state) {
        // The key is raised before binding, so the first timed insert uses 10,000,001. An update
        // leaves it alone and rewrites the row inserted above.
        if (!update)
            valores[l.Chave()].number += 1;
        for (std::size_t i = 0; i < l.colunas.size(); ++i)
            statement->bind(l.colunas[i].nome, valores[i]);
        statement->execute();
    }
    // Undoing the run lets the next one start from the same key without a duplicate, and keeps the
    // table from growing between benchmarks.
    c.rollback();
}

// Mirrors EscreveStandIn step by step, with columns bound by position. Any change to the work in
// one loop belongs in the other too, or the ratio shifts.
void EscreveBare(benchmark::State &state, const LinhaCheia &l, bool update)
{
    sqlite3 *h = data().handle();
    const BareStmt statement = PreparaBare(h, (update ? l.Update(false) : l.Insert(false)).c_str());
    sqlite3_stmt *s = statement.get();
    ExecutaBare(h, "BEGIN");
    if (update) {
        const BareStmt insert = PreparaBare(h, l.Insert(false).c_str());
        const std::vector<dbserver::Value> valores = l.Valores(PrimeiraLinha);
        for (std::size_t i = 0; i < l.colunas.size(); ++i)
            BindBare(insert.get(), int(i + 1), valores[i]);
        sqlite3_step(insert.get());
    }
    std::vector<dbserver::Value> valores = l.Valores(PrimeiraLinha);
    for (auto _ : state) {
        if (!update)
            valores[l.Chave()].number += 1;
        for (std::size_t i = 0; i < l.colunas.size(); ++i)
            BindBare(s, int(i + 1), valores[i]);
        // A finished write returns SQLITE_DONE, and any other code is a failure. The break still
        // reaches the ROLLBACK, so the shared connection isn't left inside a transaction.
        if (sqlite3_step(s) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
        // The statement must be reset before its parameters can be bound again.
        sqlite3_reset(s);
    }
    ExecutaBare(h, "ROLLBACK");
}

// Principal finds the raw partner of each of these by adding "Bare" to its name, so the two
// functions of a pair must keep that naming.
void InsertPedido(benchmark::State &state)
{
    EscreveStandIn(state, Pedido(), false);
}
void InsertPedidoBare(benchmark::State &state)
{
    EscreveBare(state, Pedido(), false);
}
void UpdatePedido(benchmark::State &state)
{
    EscreveStandIn(state, Pedido(), true);
}
void UpdatePedidoBare(benchmark::State &state)
{
    EscreveBare(state, Pedido(), true);
}
void InsertItemPedido(benchmark::State &state)
{
    EscreveStandIn(state, ItemPedido(), false);
}
void InsertItemPedidoBare(benchmark::State &state)
{
    EscreveBare(state, ItemPedido(), false);
}
void UpdateItemPedido(benchmark::State &state)
{
    EscreveStandIn(state, ItemPedido(), true);
}
void UpdateItemPedidoBare(benchmark::State &state)
{
    EscreveBare(state, ItemPedido(), true);
}
BOLETIM_BENCHMARK("dbserver", InsertPedido);
BOLETIM_BENCHMARK("dbserver", InsertPedidoBare);
BOLETIM_BENCHMARK("dbserver", UpdatePedido);
BOLETIM_BENCHMARK("dbserver", UpdatePedidoBare);
BOLETIM_BENCHMARK("dbserver", InsertItemPedido);
BOLETIM_BENCHMARK("dbserver", InsertItemPedidoBare);
BOLETIM_BENCHMARK("dbserver", UpdateItemPedido);
BOLETIM_BENCHMARK("dbserver", UpdateItemPedidoBare);

// ---- translation

void TranslateNewStatement(benchmark::State &state)
{
    std::string sql = "SELECT ";
    // The current length goes into each alias, and since the text grows every turn, no alias
    // repeats: the first is C7, the next C46.
    while (sql.size() < 2000)
        sql += "NVL(P.SEQUENCIAL_PEDIDO, 0) || 'x' C" + std::to_string(sql.size()) + ", ";
    // The constant 1 closes the list after the last trailing comma.
    sql += "1 FROM TELVO_VEN.PEDIDO P WHERE P.CODIGO_EMPRESA = :E ORDER BY 1";
    // Taken once outside the loop, so only the translation is timed. Calling translate directly
    // means no prepared statement is reused.
    const auto context = data().server->translationContext(data().handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(dbserver::translate(sql, context));
}
BOLETIM_BENCHMARK("dbserver", TranslateNewStatement)->Unit(benchmark::kMillisecond);

// ---- the demo database

void DemoSchemaAndRows(benchmark::State &state)
{
    for (auto _ : state) {
        // Making the temporary folder isn't counted. The server is declared after it and so is
        // released before the folder is removed.
        state.PauseTiming();
        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("demo.db")).toStdString();
        state.ResumeTiming();
        auto server = dbserver::Server::openFile(file);
        // The tables must exist before the demo scripts put rows into them.
        server->loadSchema();
        server->runScriptFolder(dbserver::Server::demoFolder());
    }
}
// A fixed count adds "/iterations:3" to the reported name, and Principal has to spell it that way
// to find the result.
BOLETIM_BENCHMARK("dbserver", DemoSchemaAndRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// What loadDemo adds to the rows: each demo user's account, its password
// hashed at the interactive cost of a file database.
void DemoAccounts(benchmark::State &state)
{
    QTemporaryDir folder;
    auto server = dbserver::Server::openFile(folder.filePath(QStringLiteral("demo.db")).toStdString());
    server->loadSchema();
    server->runScriptFolder(dbserver::Server::demoFolder());
    std::vector<std::string> users;
    // The names are copied before timing, because SQLite's text pointer lasts only until the next
    // step.
    const BareStmt s = PreparaBare(server->admin(), "SELECT USERNAME FROM \"TELVO_RH.FUNCIONARIO\"");
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        users.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
    for (auto _ : state)
        for (const std::string &user : users)
            server->createUser(user, "bench");
    // One iteration covers all the users, so this count is what turns the reported time into a
    // time per account.
    state.counters["accounts"] = double(users.size());
}
BOLETIM_BENCHMARK("dbserver", DemoAccounts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

static int Principal(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("cached list query against raw SQLite", "StandIn", {"RawSqlite"}, 1.2);
    for (const char *write : {"InsertPedido", "UpdatePedido", "InsertItemPedido", "UpdateItemPedido"}) {
        // The label lives in a named string because only its character pointer is passed on.
        const std::string label = std::string("full row: ") + write + " against raw SQLite";
        reporter.PrintRatio(label.c_str(), write, {std::string(write) + "Bare"}, 1.5);
    }
    reporter.PrintTime("translation of a new 2 KB statement", "TranslateNewStatement", 0.2);
    reporter.PrintTime("demo database's schema and rows", "DemoSchemaAndRows/iterations:3", 2000);
    reporter.PrintTime("demo accounts' hashing (reported apart)", "DemoAccounts/iterations:3", 0);
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("dbserver", Principal);
