// SQLite ends a transaction itself on some failures (full disk, I/O error,
// out of memory, interrupt, a trigger's RAISE(ROLLBACK)): the session and
// its blocks follow the engine instead of believing they are still in one.

#include "OracleCode.h"
#include "ServerConnection.h"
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

TEST_F(EngineRollback, EndsTheSessionsTransaction)
{
    auto &c = *db.connection();
    c.begin();
    EXPECT_EQ(insert(1), 0);
    EXPECT_EQ(insert(99), 20099);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
    // The caller's next transaction is a real one: its rollback undoes.
    c.begin();
    EXPECT_EQ(insert(2), 0);
    c.rollback();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
}

TEST_F(EngineRollback, BlockRaisesTheOriginalError)
{
    const char *block = "BEGIN INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1); "
                        "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (99); END;";
    EXPECT_EQ(oracleCode([&] { db.exec(block); }), 20099);
    EXPECT_FALSE(db.connection()->inTransaction());
    // Inside the caller's transaction as well.
    db.connection()->begin();
    EXPECT_EQ(insert(2), 0);
    EXPECT_EQ(oracleCode([&] { db.exec(block); }), 20099);
    EXPECT_FALSE(db.connection()->inTransaction());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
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
