/*
 * Runs TTransaction through both policies, first on a database session, where row counts show what
 * was kept, then on a strict mock connection, where the driver calls and their order are checked.
 * A unit that does not reach Commit is undone when its TTransaction goes out of scope, so the try
 * bodies and inner blocks mark the moment under test and the checks come after them. The mock
 * throws from commit or rollback to show which error reaches the caller. A call the test did not
 * expect fails it, which is how the absence of a second commit or rollback is proved.
 */
#include "DataFixture.h"
#include "MockConnection.h"
#include "TTransaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::Throw;

// The caller may have written row 1 in a transaction of its own; the unit
// writes row 2 and then commits or fails.
struct UnitCase
{
    const char *name;
    TransactionPolicy policy;
    bool callerOpen;
    // False makes the body throw before it reaches Commit.
    bool unitCommits;
    // Right after the unit, on the same session:
    bool stillOpen;
    // Both results are row counts, not ids. With the caller's row 1 and the unit's row 2, a nested
    // commit shows 2 and a nested failure shows 1.
    int visible;
    // Once the caller rolls back whatever is still open:
    int committed;
};

class TransactionUnit : public DataFixture, public ::testing::WithParamInterface<UnitCase>
{
protected:
    void Write(int id)
    {
        db.exec("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (:ID)", {{"ID", testdb::num(id)}});
    }
    int Rows() { return static_cast<int>(db.count("TELVO.TESTE_ITEM")); }
};

TEST_P(TransactionUnit, KeepsOrUndoesWhatThePolicySays)
{
    const UnitCase &c = GetParam();
    // The caller's transaction must be open before the TTransaction is built, since Nested() is
    // checked straight after construction.
    if (c.callerOpen) {
        database.StartTransaction();
        Write(1);
    }
    try {
        TTransaction transaction(database, c.policy);
        // CommitCallers is not nested even inside an open transaction, because its commit ends the
        // caller's work too: that case expects no open transaction and 2 rows kept.
        EXPECT_EQ(transaction.Nested(), c.callerOpen && c.policy == TransactionPolicy::OwnOrSavepoint);
        Write(2);
        // Unwinding destroys the uncommitted transaction before the empty catch is entered, so the
        // checks below see the session after the undo.
        if (!c.unitCommits)
            throw std::runtime_error("falha");
        transaction.Commit();
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(database.InTransaction(), c.stillOpen);
    EXPECT_EQ(Rows(), c.visible);
    // The rollback tells a nested commit from a real one: NestedCommitLeavesTheCallersOpen goes
    // from 2 visible rows to 0, while OwnCommits has nothing open and stays at 1.
    if (database.InTransaction())
        database.Rollback();
    EXPECT_EQ(Rows(), c.committed);
}

// The name of each case becomes part of the test's name, so it must be unique and made of
// characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Policies, TransactionUnit,
    ::testing::Values(UnitCase{"OwnCommits", TransactionPolicy::OwnOrSavepoint, false, true, false, 1, 1},
                      UnitCase{"OwnFails", TransactionPolicy::OwnOrSavepoint, false, false, false, 0, 0},
                      UnitCase{"NestedCommitLeavesTheCallersOpen", TransactionPolicy::OwnOrSavepoint, true,
                               true, true, 2, 0},
                      UnitCase{"NestedFailureUndoesOnlyTheUnit", TransactionPolicy::OwnOrSavepoint, true,
                               false, true, 1, 0},
                      UnitCase{"CommitCallersAlone", TransactionPolicy::CommitCallers, false, true, false, 1,
                               1},
                      UnitCase{"CommitCallersCommitsTheCallersWork", TransactionPolicy::CommitCallers, true,
                               true, false, 2, 2},
                      UnitCase{"CommitCallersFailureUndoesTheCallersWork", TransactionPolicy::CommitCallers,
                               true, false, false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataFixture, NestedUnitsRollBackToTheirOwnSavepoints)
{
    TTransaction outer(database, TransactionPolicy::OwnOrSavepoint);
    db.exec("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (1)");
    {
        TTransaction middle(database, TransactionPolicy::OwnOrSavepoint);
        db.exec("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (2)");
        {
            // This unit has no Commit, so the closing brace undoes row 3 and the count drops from
            // 3 to 2 while the two units around it are still open.
            TTransaction inner(database, TransactionPolicy::OwnOrSavepoint);
            db.exec("INSERT INTO TELVO.TESTE_ITEM (ID) VALUES (3)");
        }
        EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 2) << "the inner unit undid only its own row";
        middle.Commit();
    }
    outer.Commit();
    EXPECT_FALSE(database.InTransaction());
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM"), 2);
}

// Failures of the driver itself, which a real session rarely gives.
class TransactionDriverFailure : public ::testing::Test
{
protected:
    ::testing::StrictMock<MockConnection> connection;
    // Throw keeps its own copy, so one object serves all the cases.
    const dbserver::OracleError lostConnection{3113, "ORA-03113: end-of-file on communication channel"};
};

TEST_F(TransactionDriverFailure, AFailedCommitRaisesAndRollsBack)
{
    for (TransactionPolicy policy : {TransactionPolicy::OwnOrSavepoint, TransactionPolicy::CommitCallers}) {
        // Each pass adds its own sequence. The second pass's expectations are newer and googlemock
        // tries them first, so the used ones of the first pass do not take its calls.
        InSequence order;
        EXPECT_CALL(connection, inTransaction).WillOnce(Return(false));
        EXPECT_CALL(connection, begin);
        EXPECT_CALL(connection, commit).WillOnce(Throw(lostConnection));
        EXPECT_CALL(connection, rollback);
        TTransaction transaction(connection, policy);
        EXPECT_THROW(transaction.Commit(), dbserver::OracleError);
    }
}

TEST_F(TransactionDriverFailure, AFailedRollbackDoesNotHideTheErrorThatCausedIt)
{
    // The rollback here runs while the invalid_argument is unwinding. A second exception leaving
    // the destructor would end the program, so the driver's error has to stay inside and the first
    // one arrive with its text unchanged.
    for (const bool nested : {false, true}) {
        {
            InSequence order;
            EXPECT_CALL(connection, inTransaction).WillOnce(Return(nested));
            if (nested) {
                EXPECT_CALL(connection, savepoint(_));
                // No releaseSavepoint is expected after this failure, so calling it would fail the
                // test.
                EXPECT_CALL(connection, rollbackToSavepoint(_)).WillOnce(Throw(lostConnection));
            } else {
                EXPECT_CALL(connection, begin);
                EXPECT_CALL(connection, rollback).WillOnce(Throw(lostConnection));
            }
        }
        try {
            TTransaction transaction(connection, TransactionPolicy::OwnOrSavepoint);
            throw std::invalid_argument("valor inválido");
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), "valor inválido") << (nested ? "nested" : "own");
        }
        ::testing::Mock::VerifyAndClearExpectations(&connection);
    }
}

// A nested unit leaves no savepoint open behind it, committed or undone
// (the engine notes each later write for every savepoint still open), and
// never ends the caller's transaction.
TEST_F(TransactionDriverFailure, ANestedUnitReleasesItsOwnSavepointEitherWay)
{
    for (const bool commits : {true, false}) {
        // The mock's actions hold this string by reference, so it is declared outside the block
        // that sets them up and outlives them.
        std::string name;
        {
            InSequence order;
            EXPECT_CALL(connection, inTransaction).WillOnce(Return(true));
            // The savepoint's name is not known beforehand: it is copied from the first call and
            // the later calls are compared with it.
            EXPECT_CALL(connection, savepoint(_)).WillOnce([&](std::string_view n) { name = n; });
            if (!commits)
                EXPECT_CALL(connection, rollbackToSavepoint(_)).WillOnce([&](std::string_view n) {
                    EXPECT_EQ(n, name);
                });
            EXPECT_CALL(connection, releaseSavepoint(_)).WillOnce([&](std::string_view n) {
                EXPECT_EQ(n, name);
            });
        }
        {
            // The block ends the unit before the expectations are verified, since the undo happens
            // in the destructor.
            TTransaction transaction(connection, TransactionPolicy::OwnOrSavepoint);
            if (commits)
                transaction.Commit();
        }
        ::testing::Mock::VerifyAndClearExpectations(&connection);
    }
}

TEST_F(TransactionDriverFailure, ACallersTransactionTheBodyEndedIsNotEndedAgain)
{
    InSequence order;
    // The sequence makes the first answer true and the second false, as if the body had ended the
    // transaction itself. Without it googlemock would try the later expectation first. No commit
    // or rollback is expected, so either would fail the test.
    EXPECT_CALL(connection, inTransaction).WillOnce(Return(true));
    EXPECT_CALL(connection, inTransaction).WillOnce(Return(false));
    TTransaction transaction(connection, TransactionPolicy::CommitCallers);
    transaction.Commit();
}

} // namespace
