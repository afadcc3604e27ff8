#pragma once

// Failure half-way through a unit of work: a WriteFault fails the Nth row a
// session inserts, updates or deletes in the module's tables, once or from
// then on, aborting that statement or ending the whole transaction. A test walks N
// over every write of a unit (count them first with N = 0) and compares the
// tables with a snapshot taken before the unit ran.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace dbserver {
class ServerConnection;
}

namespace testdb {

class TestDatabase;

enum class FaultRepeat {
    Once,      // only the Nth write fails; the ones after it pass
    FromThenOn // the Nth write and every one after it fail
};

enum class FaultEffect {
    AbortStatement, // the failing statement is undone, the transaction goes on
    EndTransaction  // the engine rolls the whole transaction back
};

// The error a failing write raises.
inline constexpr const char *injectedFaultMessage = "ORA-20999: falha injetada";

class WriteFault
{
public:
    // Counts the writes of `session` on every table of the module (the
    // server's own tables and its sequences excepted) and fails the Nth;
    // N = 0 only counts. The triggers go when the fault goes.
    WriteFault(dbserver::ServerConnection &session, int n, FaultRepeat repeat = FaultRepeat::Once,
               FaultEffect effect = FaultEffect::AbortStatement);
    WriteFault(TestDatabase &db, int n, FaultRepeat repeat = FaultRepeat::Once,
               FaultEffect effect = FaultEffect::AbortStatement);
    // The same on `tables` alone: writes on the others neither count nor fail.
    WriteFault(dbserver::ServerConnection &session, int n, FaultRepeat repeat, FaultEffect effect,
               std::vector<std::string> tables);
    ~WriteFault();
    WriteFault(const WriteFault &) = delete;
    WriteFault &operator=(const WriteFault &) = delete;

    // Writes seen so far, the failing ones included.
    int writes() const;
    // Whether a write has failed.
    bool fired() const;
    // The tables written so far (a failing write's included).
    const std::set<std::string> &writtenTables() const;

    struct State;

private:
    dbserver::ServerConnection &session_;
    std::unique_ptr<State> state_;
};

// Every row of every table of the module, as text, table by table, in a
// fixed order: two snapshots are equal when the unit left nothing behind.
using TableSnapshot = std::map<std::string, std::vector<std::string>>;
TableSnapshot SnapshotTables(TestDatabase &db);

// The tables whose rows differ between two snapshots.
std::vector<std::string> ChangedTables(const TableSnapshot &before, const TableSnapshot &after);

// One way a write of a unit fails: its Nth write, once or from then on,
// aborting the statement or ending the transaction.
struct FaultStep
{
    int n = 0;
    FaultRepeat repeat = FaultRepeat::Once;
    FaultEffect effect = FaultEffect::AbortStatement;
    // "write 3, from then on, transaction ended": for the failure messages.
    std::string Describe() const;
};

// Every step over `writes` writes: N from 1 to writes, in the four modes.
std::vector<FaultStep> FaultSteps(int writes);

// What a failing run of the unit let out: the text of the exception that
// left it, if one did (a window shows its errors instead: the test reads
// them from its dialogs).
struct FaultOutcome
{
    std::optional<std::string> thrown;
};

// A unit of work walked over every failure of its writes.
struct FaultWalk
{
    // Makes the fixture afresh, as before the unit, and returns its
    // database; called once for the count and once for each step, the
    // fixture of the step before gone first (the test keeps it, say in a
    // std::optional it resets here).
    std::function<TestDatabase &()> setUp;
    // The unit as the user starts it (a click, a call).
    std::function<void()> unit;
    // After the unit ran without a failure: what it is to have done.
    std::function<void()> afterSuccess;
    // After each failing step: the error shown, no success reported.
    std::function<void(const FaultStep &, const FaultOutcome &)> afterFailure;
    // Tables the unit may change even when it fails (a log written on its
    // own): left out of the comparison.
    std::set<std::string> ignoredTables;
    // The session whose writes fail, asked after each set-up: a unit that
    // writes through a second connection of its own names it; empty, the
    // set-up's database's session.
    std::function<dbserver::ServerConnection &()> writer;
};

// Runs the unit once without a failure, counting its writes (it must have
// some), then once per step over them, each time on a fresh set-up and
// expecting every table (but the ignored ones) as the snapshot before the
// unit. Each expectation names its step. Returns the writes counted.
int WalkWriteFaults(const FaultWalk &walk);

// The database of a world a walk makes: the world itself, or its `db`.
template <class World> TestDatabase &DatabaseOf(World &world)
{
    if constexpr (std::is_base_of_v<TestDatabase, World>)
        return world;
    else
        return world.db;
}

// A walk whose set-up makes its world afresh for every run: it drops the
// world of the run before, makes a new one in `world` (which the test
// keeps), readies it with `prepare` and returns its database.
template <class World>
FaultWalk WalkOnFreshWorlds(std::optional<World> &world, std::function<void(World &)> prepare = {})
{
    FaultWalk walk;
    walk.setUp = [&world, prepare = std::move(prepare)]() -> TestDatabase & {
        world.reset();
        World &fresh = world.emplace();
        if (prepare)
            prepare(fresh);
        return DatabaseOf(fresh);
    };
    return walk;
}

// The fixture of a table of walks: each case walks a World of its own,
// made afresh for every run in `world`.
template <class World, class Case> class FaultWalkTable : public testing::TestWithParam<Case>
{
protected:
    FaultWalk Walk(std::function<void(World &)> prepare = {})
    {
        return WalkOnFreshWorlds(world, std::move(prepare));
    }

    std::optional<World> world;
};

} // namespace testdb
