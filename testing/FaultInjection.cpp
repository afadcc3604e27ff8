#include "FaultInjection.h"

#include "ServerConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <stdexcept>

namespace testdb {

struct WriteFault::State
{
    int n = 0;
    FaultRepeat repeat = FaultRepeat::Once;
    int writes = 0;
    bool fired = false;
    std::string function;            // the SQL function the triggers call
    std::vector<std::string> tables; // the tables whose writes count, a trigger's argument its index
    std::set<std::string> written;   // those written so far

    // The fault's triggers are named after its function.
    std::string triggerPrefix() const { return function + "_"; }

    // Counts one write on the `table`th table; true when it is to fail.
    bool hit(int table)
    {
        ++writes;
        if (table >= 0 && std::size_t(table) < tables.size())
            written.insert(tables[std::size_t(table)]);
        const bool fails = n > 0 && (writes == n || (repeat == FaultRepeat::FromThenOn && writes > n));
        fired = fired || fails;
        return fails;
    }
};

namespace {

// Each fault calls a function of its own name: SQLite refuses to redefine a
// function while the session has statements open (a window's queries), so a
// second fault under one name would leave the triggers calling the first.
std::string NewFaultFunction()
{
    static std::atomic<unsigned> next{0};
    return "BOLETIM_FAULT_HIT_" + std::to_string(++next);
}

void faultHit(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto *state = static_cast<WriteFault::State *>(sqlite3_user_data(context));
    sqlite3_result_int(context, state->hit(sqlite3_value_int(arguments[0])) ? 1 : 0);
}

void execNative(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("fault injection: " + message + " in " + sql);
    }
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepared(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("fault injection: ") + sqlite3_errmsg(db) + " in " + sql);
    return Statement(raw, &sqlite3_finalize);
}

std::vector<std::string> queryTexts(sqlite3 *db, const std::string &sql)
{
    const Statement statement = prepared(db, sql);
    sqlite3_stmt *raw = statement.get();
    std::vector<std::string> rows;
    const int columns = sqlite3_column_count(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string &row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            if (c)
                row += '|';
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, c));
            row += text ? text : "<null>";
        }
    }
    return rows;
}

// The module's tables: the server's own (accounts, rights, sequences) and
// SQLite's are not the module's writes.
std::vector<std::string> moduleTables(sqlite3 *db)
{
    return queryTexts(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' "
                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                          "AND name NOT LIKE 'DBSERVER\\_%' ESCAPE '\\' AND name <> 'DUAL' ORDER BY name");
}

std::vector<std::string> moduleTablesOf(dbserver::ServerConnection &session)
{
    const dbserver::ServerConnection::Trusted trusted(session);
    return moduleTables(session.handle());
}

std::string quoted(const std::string &name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Of `tables` (sorted, as moduleTables gives them), those with a row. Most tables of a test are empty:
// SQLite's page statistics count the cells of every b-tree in one pass over the database, where asking each
// table whether it has a row took statements of hundreds of subqueries to prepare, twice a step of a walk.
std::vector<std::string> tablesWithRows(sqlite3 *db, const std::vector<std::string> &tables)
{
    const Statement statement = prepared(db, "SELECT name FROM dbstat('main', 1) WHERE ncell > 0");
    sqlite3_stmt *raw = statement.get();
    std::vector<std::string> filled;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
        if (std::binary_search(tables.begin(), tables.end(), name))
            filled.push_back(name);
    }
    if (stepped != SQLITE_DONE)
        throw std::runtime_error(std::string("fault injection: ") + sqlite3_errmsg(db));
    return filled;
}

struct TriggerRow
{
    std::string name;
    std::string table;
    std::string sql;
};

// Three triggers a table, each failing its write when `function`, told the
// table's index, says so. Made for every fault of a walk's every step: the
// texts are put together in place rather than from temporaries.
std::vector<TriggerRow> faultTriggers(const std::vector<std::string> &tables, const std::string &function,
                                      FaultEffect effect)
{
    const std::string condition = std::string(") BEGIN SELECT RAISE(") +
                                  (effect == FaultEffect::EndTransaction ? "ROLLBACK" : "ABORT") + ", '" +
                                  injectedFaultMessage + "'); END";
    std::vector<TriggerRow> rows;
    rows.reserve(tables.size() * 3);
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const std::string &table = tables[index];
        const std::string target = quoted(table);
        const std::string call = " WHEN " + function + "(" + std::to_string(index);
        for (const char *event :
             {" BEFORE INSERT ON main.", " BEFORE UPDATE ON main.", " BEFORE DELETE ON main."}) {
            TriggerRow &row = rows.emplace_back();
            row.name.reserve(function.size() + 8);
            row.name.append(function).append("_").append(std::to_string(rows.size()));
            row.table = table;
            row.sql.reserve(24 + row.name.size() + target.size() + call.size() + condition.size());
            row.sql.append("CREATE TRIGGER ")
                .append(row.name)
                .append(event)
                .append(target)
                .append(call)
                .append(condition);
        }
    }
    return rows;
}

// Runs `steps` as one unit: a failure half-way leaves the temp schema as it was.
void inSavepoint(sqlite3 *db, const std::function<void()> &steps)
{
    execNative(db, "SAVEPOINT boletim_fault_setup");
    try {
        steps();
        execNative(db, "RELEASE boletim_fault_setup");
    } catch (...) {
        sqlite3_exec(
            db, "PRAGMA writable_schema = OFF; ROLLBACK TO boletim_fault_setup; RELEASE boletim_fault_setup",
            nullptr, nullptr, nullptr);
        throw;
    }
}

// SQLite scans its whole temp schema after each CREATE TRIGGER, so a fault's
// triggers made one by one cost the square of the module's tables. Their rows
// are written into the temp schema at once instead, and SQLite reads the
// temp schema again once, when a column is added to a marker table of ours
// (the main schema, and so the session's translations, stay as they are).
constexpr const char *markerTable = "temp.boletim_fault_schema";

void rereadTempSchema(sqlite3 *db)
{
    const std::string marker = markerTable;
    execNative(db, "PRAGMA writable_schema = OFF; DROP TABLE IF EXISTS " + marker + "; CREATE TABLE " +
                       marker + " (made); ALTER TABLE " + marker + " ADD COLUMN reread");
}

void writeTempTriggers(sqlite3 *db, const std::vector<TriggerRow> &rows)
{
    inSavepoint(db, [&] {
        execNative(db, "PRAGMA writable_schema = ON");
        const Statement statement =
            prepared(db, "INSERT INTO temp.sqlite_master (type, name, tbl_name, rootpage, sql) "
                         "VALUES ('trigger', ?1, ?2, 0, ?3)");
        sqlite3_stmt *raw = statement.get();
        for (const TriggerRow &row : rows) {
            sqlite3_bind_text(raw, 1, row.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(raw, 2, row.table.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(raw, 3, row.sql.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(raw) != SQLITE_DONE)
                throw std::runtime_error(std::string("fault injection: ") + sqlite3_errmsg(db));
            sqlite3_reset(raw);
        }
        rereadTempSchema(db);
    });
}

void eraseTempTriggers(sqlite3 *db, const std::string &prefix)
{
    inSavepoint(db, [&] {
        execNative(db, "PRAGMA writable_schema = ON; DELETE FROM temp.sqlite_master WHERE type = 'trigger' "
                       "AND name GLOB '" +
                           prefix + "*'");
        rereadTempSchema(db);
    });
}

} // namespace

WriteFault::WriteFault(dbserver::ServerConnection &session, int n, FaultRepeat repeat, FaultEffect effect)
    : WriteFault(session, n, repeat, effect, moduleTablesOf(session))
{}

WriteFault::WriteFault(TestDatabase &db, int n, FaultRepeat repeat, FaultEffect effect)
    : WriteFault(db.session(), n, repeat, effect)
{}

WriteFault::WriteFault(dbserver::ServerConnection &session, int n, FaultRepeat repeat, FaultEffect effect,
                       std::vector<std::string> tables)
    : session_(session), state_(std::make_unique<State>())
{
    state_->n = n;
    state_->repeat = repeat;
    state_->tables = std::move(tables);
    sqlite3 *db = session_.handle();
    const dbserver::ServerConnection::Trusted trusted(session_);
    state_->function = NewFaultFunction();
    if (sqlite3_create_function_v2(db, state_->function.c_str(), 1, SQLITE_UTF8, state_.get(), &faultHit,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("fault injection: " + std::string(sqlite3_errmsg(db)));
    writeTempTriggers(db, faultTriggers(state_->tables, state_->function, effect));
}

WriteFault::~WriteFault()
{
    sqlite3 *db = session_.handle();
    const dbserver::ServerConnection::Trusted trusted(session_);
    try {
        eraseTempTriggers(db, state_->triggerPrefix());
    } catch (const std::exception &) {
        // A destructor cannot report it: the triggers stay, and the session's
        // next write fails loudly on their missing function.
    }
    // With statements open SQLite keeps the function; no trigger calls it any more.
    sqlite3_create_function_v2(db, state_->function.c_str(), 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

int WriteFault::writes() const
{
    return state_->writes;
}

bool WriteFault::fired() const
{
    return state_->fired;
}

const std::set<std::string> &WriteFault::writtenTables() const
{
    return state_->written;
}

TableSnapshot SnapshotTables(TestDatabase &db)
{
    sqlite3 *handle = db.session().handle();
    const dbserver::ServerConnection::Trusted trusted(db.session());
    TableSnapshot snapshot;
    const std::vector<std::string> tables = moduleTables(handle);
    for (const std::string &table : tables)
        snapshot.emplace(table, std::vector<std::string>{});
    for (const std::string &table : tablesWithRows(handle, tables)) {
        std::vector<std::string> &rows = snapshot[table];
        rows = queryTexts(handle, "SELECT * FROM main." + quoted(table));
        std::sort(rows.begin(), rows.end());
    }
    return snapshot;
}

std::vector<std::string> ChangedTables(const TableSnapshot &before, const TableSnapshot &after)
{
    std::vector<std::string> changed;
    for (const auto &[table, rows] : after) {
        const auto was = before.find(table);
        if (was == before.end() || was->second != rows)
            changed.push_back(table);
    }
    for (const auto &[table, rows] : before)
        if (!after.contains(table))
            changed.push_back(table);
    return changed;
}

std::string FaultStep::Describe() const
{
    return "write " + std::to_string(n) + (repeat == FaultRepeat::Once ? ", once" : ", from then on") +
           (effect == FaultEffect::AbortStatement ? ", statement aborted" : ", transaction ended");
}

std::vector<FaultStep> FaultSteps(int writes)
{
    std::vector<FaultStep> steps;
    for (int n = 1; n <= writes; ++n)
        for (FaultRepeat repeat : {FaultRepeat::Once, FaultRepeat::FromThenOn})
            for (FaultEffect effect : {FaultEffect::AbortStatement, FaultEffect::EndTransaction})
                steps.push_back({n, repeat, effect});
    return steps;
}

namespace {

// The tables that differ, the ignored ones left out.
std::vector<std::string> ChangedTablesBut(const TableSnapshot &before, const TableSnapshot &after,
                                          const std::set<std::string> &ignored)
{
    std::vector<std::string> changed = ChangedTables(before, after);
    std::erase_if(changed, [&](const std::string &t) { return ignored.contains(t); });
    return changed;
}

dbserver::ServerConnection &WriterOf(const FaultWalk &walk, TestDatabase &db)
{
    return walk.writer ? walk.writer() : db.session();
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string out;
    for (const std::string &n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The tables a step's fault counts. Until its Nth write a step runs as the
// count did, so its writes fall on the tables the count saw written; once a
// fault that fails only once has fired, the writes after it pass whether
// counted or not, and SQLite then parses a few triggers instead of three for
// every table. A fault from then on must also fail the writes the count
// never saw (an error path's own), so it counts every table.
std::vector<std::string> CountedTables(const FaultStep &step, const std::vector<std::string> &written,
                                       dbserver::ServerConnection &writer)
{
    return step.repeat == FaultRepeat::Once ? written : moduleTablesOf(writer);
}

} // namespace

int WalkWriteFaults(const FaultWalk &walk)
{
    int writes = 0;
    std::vector<std::string> written;
    {
        TestDatabase &db = walk.setUp();
        WriteFault count(WriterOf(walk, db), 0);
        walk.unit();
        writes = count.writes();
        written.assign(count.writtenTables().begin(), count.writtenTables().end());
    }
    if (walk.afterSuccess)
        walk.afterSuccess();
    EXPECT_GT(writes, 0) << "the unit wrote nothing: nothing to walk";
    for (const FaultStep &step : FaultSteps(writes)) {
        SCOPED_TRACE(step.Describe());
        TestDatabase &db = walk.setUp();
        const TableSnapshot before = SnapshotTables(db);
        FaultOutcome outcome;
        {
            dbserver::ServerConnection &writer = WriterOf(walk, db);
            WriteFault fault(writer, step.n, step.repeat, step.effect, CountedTables(step, written, writer));
            try {
                walk.unit();
            } catch (const std::exception &e) {
                outcome.thrown = e.what();
            }
            EXPECT_TRUE(fault.fired()) << "the unit wrote less than " << step.n << " times";
        }
        const std::vector<std::string> changed =
            ChangedTablesBut(before, SnapshotTables(db), walk.ignoredTables);
        EXPECT_TRUE(changed.empty()) << "left behind in " << Joined(changed);
        if (walk.afterFailure)
            walk.afterFailure(step, outcome);
    }
    return writes;
}

} // namespace testdb
