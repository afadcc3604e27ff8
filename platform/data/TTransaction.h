#pragma once

#include <string>

namespace dbserver {
class Connection;
}

class TDatabase;

// How a unit of work meets a transaction the caller may have open.
enum class TransactionPolicy {
    // Its own transaction when none is open; inside the caller's one, a
    // savepoint: a failure undoes only this unit's work and leaves the
    // caller's transaction open, a success leaves the commit to the caller.
    // Either way the unit's savepoint is released as it ends, so a unit per
    // row leaves no savepoints behind for the caller's later writes to keep.
    OwnOrSavepoint,
    // Joins the caller's transaction (starting one when none is open) and
    // ends it: Commit commits what the caller did before as well, a failure
    // rolls all of it back. The record window's save and delete do this on
    // purpose, so the work its caller started is saved with the record.
    CommitCallers,
};

// A unit of work on one connection that rolls back unless committed:
//
//     TTransaction transaction(database, TransactionPolicy::OwnOrSavepoint);
//     ... statements ...
//     transaction.Commit();
//
// Leaving the scope without Commit (an exception, an early return) rolls
// back as the policy says; a failure of that rollback is swallowed, so the
// error that caused it is the one reported.
class TTransaction
{
public:
    TTransaction(TDatabase &database, TransactionPolicy policy);
    TTransaction(dbserver::Connection &connection, TransactionPolicy policy);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    // Ends the unit of work as the policy says; a failure of the commit
    // itself raises and leaves the rollback to the destructor.
    void Commit();
    // Whether this unit runs in a savepoint of the caller's transaction.
    bool Nested() const { return !Savepoint_.empty(); }

private:
    bool Ends() const;
    void Undo() noexcept;

    dbserver::Connection &Connection_;
    TransactionPolicy Policy_;
    bool Began_ = false;
    bool Done_ = false;
    std::string Savepoint_;
};
