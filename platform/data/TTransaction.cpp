#include "TTransaction.h"

#include "TDatabase.h"

#include "Driver.h"

#include <atomic>

namespace {

// Oracle moves a savepoint whose name is used again, so nested units each
// take a name of their own.
std::string NewSavepointName()
{
    static std::atomic<unsigned> next{0};
    return "UNIT_" + std::to_string(++next);
}

} // namespace

TTransaction::TTransaction(TDatabase &database, TransactionPolicy policy)
    : TTransaction(database.Connection(), policy)
{}

TTransaction::TTransaction(dbserver::Connection &connection, TransactionPolicy policy)
    : Connection_(connection), Policy_(policy)
{
    if (!Connection_.inTransaction()) {
        Connection_.begin();
        Began_ = true;
    } else if (Policy_ == TransactionPolicy::OwnOrSavepoint) {
        const std::string name = NewSavepointName();
        Connection_.savepoint(name);
        Savepoint_ = name;
    }
}

TTransaction::~TTransaction()
{
    if (!Done_)
        Undo();
}

// A savepoint's work is committed with the caller's transaction, the
// savepoint released; a joined transaction that the body ended already is
// not ended again.
bool TTransaction::Ends() const
{
    return !Nested() && (Began_ || Connection_.inTransaction());
}

void TTransaction::Commit()
{
    if (Done_)
        return;
    if (Nested())
        Connection_.releaseSavepoint(Savepoint_);
    else if (Ends())
        Connection_.commit();
    Done_ = true;
}

void TTransaction::Undo() noexcept
{
    try {
        if (Nested()) {
            Connection_.rollbackToSavepoint(Savepoint_);
            Connection_.releaseSavepoint(Savepoint_);
        } else if (Ends())
            Connection_.rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}
