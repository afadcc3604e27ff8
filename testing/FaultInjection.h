#pragma once

// Failure half-way through a unit of work: a WriteFault fails the Nth row a
// session inserts, updates or deletes in the module's tables, once or from
// then on, aborting that statement or ending the whole transaction. A test walks N
// over every write of a unit (count them first with N = 0) and compares the
// tables with a snapshot taken before the unit ran.

#include <map>
#include <memory>
#include <string>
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
    ~WriteFault();
    WriteFault(const WriteFault &) = delete;
    WriteFault &operator=(const WriteFault &) = delete;

    // Writes seen so far, the failing ones included.
    int writes() const;
    // Whether a write has failed.
    bool fired() const;

    struct State;

private:
    dbserver::ServerConnection &session_;
    std::unique_ptr<State> state_;
    std::vector<std::string> triggers_;
};

// Every row of every table of the module, as text, table by table, in a
// fixed order: two snapshots are equal when the unit left nothing behind.
using TableSnapshot = std::map<std::string, std::vector<std::string>>;
TableSnapshot SnapshotTables(TestDatabase &db);

// The tables whose rows differ between two snapshots.
std::vector<std::string> ChangedTables(const TableSnapshot &before, const TableSnapshot &after);

} // namespace testdb
