// SQLite ends a transaction itself on some failures (full disk, I/O error,
// out of memory, interrupt, a trigger's RAISE(ROLLBACK)): the client's
// transaction is then lost, as the server answers one, until the client
// ends it: its statements, savepoints and commit raise ORA-02091 with the
// first failure, so a unit that caught the failure cannot report success.

#include "OracleCode.h"
#include "ServerConnection.h"
#include "TTransaction.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;

class EngineRollback : public ::testing::Test
{
protected:
    EngineRollback()
    {
        // Stands for the failures that make SQLite roll back on its own.
        db.session().executeNative("CREATE TRIGGER TR_RECUSA BEFORE INSERT ON \"TELVO_VEN.ROMANEIO\" "
                                   "WHEN NEW.SEQUENCIAL_ROMANEIO = 99 "
                                   "BEGIN SELECT RAISE(ROLLBACK, 'ORA-20099: recusado'); END");
    }
    int insert(int key)
    {
        return oracleCode([&] {
            db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (:K)", {{"K", num(key)}});
        });
    }
    testdb::TestDatabase db;
};

TEST_F(EngineRollback, LosesTheClientsTransactionUntilItEndsIt)
{
    auto &c = *db.connection();
    c.begin();
    EXPECT_EQ(insert(1), 0);
    EXPECT_EQ(insert(99), 20099);
    EXPECT_TRUE(c.inTransaction()) << "the client has not ended it";
    EXPECT_EQ(insert(2), 2091);
    EXPECT_EQ(oracleCode([&] { db.value("SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO"); }), 2091);
    EXPECT_EQ(oracleCode([&] { c.savepoint("UM"); }), 2091);
    // Nothing is left to release; the commit tells the truth.
    EXPECT_EQ(oracleCode([&] { c.releaseSavepoint("UM"); }), 0);
    EXPECT_EQ(oracleCode([&] { db.exec("BEGIN TELVO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"); }), 2091);
    try {
        c.commit();
        ADD_FAILURE() << "the commit of a lost transaction reported success";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 2091);
        // The first failure, not a later one, is the reason given.
        EXPECT_EQ(e.text(), "ORA-02091: transaction rolled back\nORA-20099: recusado");
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
    // The caller's next transaction is a real one: its rollback undoes.
    c.begin();
    EXPECT_EQ(insert(2), 0);
    c.rollback();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
}

// A rollback ends the lost transaction quietly, and the replication mode
// the unit had switched on is off: no block of it can run to do so.
TEST_F(EngineRollback, RollbackEndsTheLostTransactionWithReplicationOff)
{
    auto &c = *db.connection();
    c.begin();
    db.exec("BEGIN TELVO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
    EXPECT_EQ(insert(99), 20099);
    EXPECT_FALSE(db.session().session().replicationMode);
    EXPECT_NO_THROW(c.rollback());
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(insert(3), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);
}

// A unit that catches the failure and commits is told the truth.
TEST_F(EngineRollback, UnitThatCaughtTheFailureCannotCommit)
{
    int code = 0;
    try {
        TTransaction unit(*db.connection(), TransactionPolicy::OwnOrSavepoint);
        EXPECT_EQ(insert(1), 0);
        EXPECT_EQ(insert(99), 20099);
        unit.Commit();
    } catch (const dbserver::OracleError &e) {
        code = e.code();
    }
    EXPECT_EQ(code, 2091);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
    EXPECT_FALSE(db.connection()->inTransaction());
}

TEST_F(EngineRollback, BlockRaisesTheOriginalError)
{
    const char *block = "BEGIN INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1); "
                        "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (99); END;";
    EXPECT_EQ(oracleCode([&] { db.exec(block); }), 20099);
    EXPECT_FALSE(db.connection()->inTransaction());
    // Inside the caller's transaction the block's error comes first, then
    // the lost transaction's.
    db.connection()->begin();
    EXPECT_EQ(insert(2), 0);
    EXPECT_EQ(oracleCode([&] { db.exec(block); }), 20099);
    EXPECT_EQ(oracleCode([&] { db.connection()->commit(); }), 2091);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
}

// A query left open when the engine rolls back a transaction that changed
// the schema (a work table made in it) reads on: the write's own error is
// the one raised, not a later abort of the query.
TEST_F(EngineRollback, OpenQueryReadsOnAndTheFirstErrorIsKept)
{
    for (int key : {1, 2, 3})
        EXPECT_EQ(insert(key), 0);
    auto &c = *db.connection();
    c.begin();
    db.exec("CREATE GLOBAL TEMPORARY TABLE TELVO.T_TRABALHO (A NUMBER(10))");
    auto open = c.prepare("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.ROMANEIO ORDER BY 1");
    open->execute();
    ASSERT_TRUE(open->next());
    EXPECT_EQ(insert(99), 20099);
    int read = 1;
    EXPECT_EQ(oracleCode([&] {
                  while (open->next())
                      ++read;
              }),
              0);
    EXPECT_EQ(read, 3);
    c.rollback();
}

TEST_F(EngineRollback, StatementFailureInsideATransactionKeepsIt)
{
    auto &c = *db.connection();
    c.begin();
    EXPECT_EQ(insert(1), 0);
    EXPECT_EQ(insert(1), 1); // an ordinary failure undoes only its statement
    EXPECT_TRUE(c.inTransaction());
    c.commit();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);
}

} // namespace
