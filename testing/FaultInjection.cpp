#include "FaultInjection.h"

#include "ServerConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace testdb {

struct WriteFault::State
{
    int n = 0;
    FaultRepeat repeat = FaultRepeat::Once;
    int writes = 0;
    bool fired = false;
    std::string function; // the SQL function the triggers call

    // Counts one write; true when it is to fail.
    bool hit()
    {
        ++writes;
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

void faultHit(sqlite3_context *context, int, sqlite3_value **)
{
    auto *state = static_cast<WriteFault::State *>(sqlite3_user_data(context));
    sqlite3_result_int(context, state->hit() ? 1 : 0);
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

std::vector<std::string> queryTexts(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("fault injection: ") + sqlite3_errmsg(db) + " in " + sql);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    std::vector<std::string> rows;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) {
            const auto *text = sqlite3_column_text(raw, c);
            row += (c ? "|" : "") + (text ? std::string(reinterpret_cast<const char *>(text)) : "<null>");
        }
        rows.push_back(std::move(row));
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

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

WriteFault::WriteFault(dbserver::ServerConnection &session, int n, FaultRepeat repeat, FaultEffect effect)
    : session_(session), state_(std::make_unique<State>())
{
    state_->n = n;
    state_->repeat = repeat;
    sqlite3 *db = session_.handle();
    const dbserver::ServerConnection::Trusted trusted(session_);
    state_->function = NewFaultFunction();
    if (sqlite3_create_function_v2(db, state_->function.c_str(), 0, SQLITE_UTF8, state_.get(), &faultHit,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("fault injection: " + std::string(sqlite3_errmsg(db)));
    const std::string raise = effect == FaultEffect::EndTransaction ? "ROLLBACK" : "ABORT";
    // One batch inside a savepoint: the schema is read again once, not after
    // every trigger.
    std::string batch = "SAVEPOINT boletim_fault_setup;";
    for (const std::string &table : moduleTables(db)) {
        for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
            triggers_.push_back("boletim_fault_" + std::to_string(triggers_.size() + 1));
            batch += "CREATE TEMP TRIGGER " + triggers_.back() + " BEFORE " + event + " ON main." +
                     quoted(table) + " WHEN " + state_->function + "() BEGIN SELECT RAISE(" + raise + ", '" +
                     injectedFaultMessage + "'); END;";
        }
    }
    execNative(db, batch + "RELEASE boletim_fault_setup;");
}

WriteFault::WriteFault(TestDatabase &db, int n, FaultRepeat repeat, FaultEffect effect)
    : WriteFault(db.session(), n, repeat, effect)
{}

WriteFault::~WriteFault()
{
    sqlite3 *db = session_.handle();
    const dbserver::ServerConnection::Trusted trusted(session_);
    std::string batch = "SAVEPOINT boletim_fault_setup;";
    for (const std::string &trigger : triggers_)
        batch += "DROP TRIGGER IF EXISTS temp." + trigger + ";";
    sqlite3_exec(db, (batch + "RELEASE boletim_fault_setup;").c_str(), nullptr, nullptr, nullptr);
    // With statements open SQLite keeps the function; no trigger calls it any more.
    sqlite3_create_function_v2(db, state_->function.c_str(), 0, SQLITE_UTF8, nullptr, nullptr, nullptr,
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

TableSnapshot SnapshotTables(TestDatabase &db)
{
    sqlite3 *handle = db.session().handle();
    const dbserver::ServerConnection::Trusted trusted(db.session());
    TableSnapshot snapshot;
    for (const std::string &table : moduleTables(handle)) {
        std::vector<std::string> rows = queryTexts(handle, "SELECT * FROM main." + quoted(table));
        std::sort(rows.begin(), rows.end());
        snapshot.emplace(table, std::move(rows));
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

} // namespace

int WalkWriteFaults(const FaultWalk &walk)
{
    int writes = 0;
    {
        TestDatabase &db = walk.setUp();
        WriteFault count(WriterOf(walk, db), 0);
        walk.unit();
        writes = count.writes();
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
            WriteFault fault(WriterOf(walk, db), step.n, step.repeat, step.effect);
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
