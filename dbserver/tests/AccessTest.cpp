// What a session's SQL may reach: never the server's own tables, one
// statement at a time, and only whole statements.

#include "OracleCode.h"
#include "ServerConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

struct OwnTableCase
{
    const char *name;
    const char *sql;
};

class OwnTables : public ::testing::TestWithParam<OwnTableCase>
{
protected:
    OwnTables()
    {
        db.addUser("OUTRO", "Senha");
        db.setProgram("BOLETIM", {1, std::nullopt, std::nullopt});
        db.server().setRolePassword("GERENTE", "segredo");
        db.exec("CREATE SEQUENCE TELVO.SQ_TESTE_ACESSO");
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(1)}});
    }
    testdb::TestDatabase db;
};

// Every path a statement takes names an own table somewhere: each one is
// refused as if the table did not exist, and nothing changes.
TEST_P(OwnTables, AreOutOfReachOfSessionSql)
{
    dbserver::OracleError error(0, "");
    try {
        auto s = db.connection()->prepare(GetParam().sql);
        for (const std::string &p : s->parameterNames())
            s->bind(p, text("OUTRO"));
        s->execute();
        while (s->next()) {
        }
        FAIL() << "ran: " << GetParam().sql;
    } catch (const dbserver::OracleError &e) {
        error = e;
    }
    EXPECT_EQ(error.code(), 942) << error.what();
    // The server's own methods and the stand-ins still read them.
    EXPECT_TRUE(db.server().hasUser("OUTRO"));
    EXPECT_NO_THROW(db.connect("OUTRO", "Senha"));
    EXPECT_EQ(db.value("SELECT TELVO.PKG_TELVO.GET_NO_INSERT FROM DUAL").number, 1);
    EXPECT_TRUE(db.server().checkRolePassword("GERENTE", "segredo", {}));
    EXPECT_EQ(db.value("SELECT TELVO.SQ_TESTE_ACESSO.NEXTVAL FROM DUAL").number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OwnTables,
    ::testing::Values(
        OwnTableCase{"Query", "SELECT USERNAME, SALT, HASH FROM DBSERVER_ACCOUNTS"},
        OwnTableCase{"CountWithoutColumns", "SELECT COUNT(*) FROM DBSERVER_ACCOUNTS"},
        OwnTableCase{"LowerCase", "select hash from dbserver_accounts"},
        OwnTableCase{"QuotedName", "SELECT \"HASH\" FROM \"DBSERVER_ACCOUNTS\""},
        OwnTableCase{"QuotedLowerCase", "SELECT 1 FROM \"dbserver_roles\""},
        OwnTableCase{"Subquery",
                     "SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM DBSERVER_ACCOUNTS WHERE USERNAME = :U)"},
        OwnTableCase{"Join", "SELECT R.NO_INSERT FROM TELVO_VEN.ROMANEIO X JOIN DBSERVER_RIGHTS R ON 1 = 1"},
        OwnTableCase{"Union", "SELECT 'A' FROM DUAL UNION SELECT HASH FROM DBSERVER_ROLES"},
        OwnTableCase{"CommonTableExpression", "WITH A AS (SELECT * FROM DBSERVER_SEQUENCES) SELECT * FROM A"},
        OwnTableCase{"Insert", "INSERT INTO DBSERVER_ACCOUNTS (USERNAME, USER_ID, SALT, HASH) "
                               "VALUES ('INTRUSO', 999, '', '')"},
        OwnTableCase{"InsertSelect", "INSERT INTO TELVO.CLAUSULA_IN (CHAVE, CARACTER) "
                                     "SELECT 1, HASH FROM DBSERVER_ACCOUNTS"},
        OwnTableCase{"Update", "UPDATE DBSERVER_ACCOUNTS SET HASH = 'x' WHERE USERNAME = :U"},
        OwnTableCase{"UpdateFromOwnTable", "UPDATE TELVO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO = (SELECT "
                                           "MAX(USER_ID) FROM DBSERVER_ACCOUNTS)"},
        OwnTableCase{"Delete", "DELETE FROM DBSERVER_RIGHTS"},
        OwnTableCase{"DeleteWithoutFrom", "DELETE DBSERVER_SEQUENCES"},
        OwnTableCase{"DropTable", "DROP TABLE DBSERVER_ACCOUNTS"},
        OwnTableCase{"AlterTable", "ALTER TABLE DBSERVER_ACCOUNTS ADD (X NUMBER)"},
        OwnTableCase{"CreateIndex", "CREATE INDEX IX_INTRUSO ON DBSERVER_ACCOUNTS (HASH)"},
        OwnTableCase{"CreateView", "CREATE VIEW TELVO.V_INTRUSO AS SELECT HASH FROM DBSERVER_ACCOUNTS"},
        OwnTableCase{"Block", "BEGIN DELETE FROM DBSERVER_ACCOUNTS; COMMIT; END;"},
        OwnTableCase{"BlockArgument",
                     "BEGIN TELVO.PKG_TELVO.SET_EMPRESA((SELECT COUNT(*) FROM DBSERVER_ROLES)); END;"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OwnTables, ViewOverOwnTableCannotBeReadEither)
{
    // Made by a path that does not check (a schema written by hand); its
    // reads are still the session's.
    db.session().executeNative("CREATE VIEW V_INTRUSO AS SELECT HASH FROM DBSERVER_ACCOUNTS");
    EXPECT_EQ(oracleCode([&] { db.value("SELECT * FROM V_INTRUSO"); }), 942);
}

TEST_F(OwnTables, DualCanBeReadNotChanged)
{
    for (const char *sql : {"DELETE FROM DUAL", "INSERT INTO DUAL VALUES ('Y')",
                            "UPDATE DUAL SET DUMMY = 'Y'", "DROP TABLE DUAL"})
        EXPECT_EQ(oracleCode([&] { db.exec(sql); }), 1031) << sql;
    EXPECT_EQ(db.value("SELECT DUMMY FROM DUAL").bytes, "X");
}

TEST_F(OwnTables, SqliteCommandsThatChangeTheConnectionAreRefused)
{
    for (const char *sql : {"PRAGMA foreign_keys = OFF", "PRAGMA writable_schema = ON", "ATTACH 'x.db' AS x"})
        EXPECT_NE(oracleCode([&] { db.exec(sql); }), 0) << sql;
    // Foreign keys still hold.
    EXPECT_EQ(oracleCode([&] {
                  db.exec(
                      "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (1, 9)");
              }),
              2291);
}

// ANALYZE reads every table, the server's own too: a session's own text is
// refused, and gathering the statistics goes through the server.
TEST_F(OwnTables, StatisticsAreGatheredByTheServerOnly)
{
    EXPECT_NE(oracleCode([&] { db.session().executeNative("ANALYZE"); }), 0);
    EXPECT_NO_THROW(db.session().gatherStatistics());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);
}

class Statements : public ::testing::Test
{
protected:
    Statements()
    {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(1)}});
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(2)}});
    }
    testdb::TestDatabase db;
};

// SQLite stops reading at a NUL: the head alone would run.
TEST_F(Statements, TextWithNulIsRefused)
{
    const std::string deleteAll("DELETE FROM TELVO_VEN.ROMANEIO\0 WHERE SEQUENCIAL_ROMANEIO = 1", 62);
    const std::string block("BEGIN DELETE FROM TELVO_VEN.ROMANEIO\0 WHERE SEQUENCIAL_ROMANEIO = 1; END;", 73);
    const std::string ddl("DROP TABLE TELVO_VEN.ROMANEIO\0 CASCADE", 38);
    for (const std::string &sql : {deleteAll, block, ddl})
        EXPECT_EQ(oracleCode([&] { db.connection()->prepare(sql)->execute(); }), 911);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 2);
}

TEST_F(Statements, DdlRunsOneStatementOnly)
{
    EXPECT_EQ(oracleCode([&] {
                  db.exec("CREATE INDEX IX_TESTE ON TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO); "
                          "DELETE FROM TELVO_VEN.ROMANEIO");
              }),
              911);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 2);
    // A trailing ";" is still fine.
    EXPECT_NO_THROW(db.exec("CREATE SEQUENCE TELVO.SQ_TESTE_UM;"));
}

// SQLite reads a session's temporary table before the database's: a work
// table named as a table in use, or as one of the server's own, would hide
// it for every session; one whose definition fails is not kept for the
// sessions to come.
TEST_F(Statements, WorkTableShadowsNothingAndIsKeptOnlyOnceMade)
{
    db.exec("CREATE SEQUENCE TELVO.SQ_TESTE_SEQUENCIA");
    for (const char *sql :
         {"CREATE GLOBAL TEMPORARY TABLE TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10))",
          "CREATE GLOBAL TEMPORARY TABLE DBSERVER_SEQUENCES (NAME VARCHAR2(30))",
          "CREATE GLOBAL TEMPORARY TABLE dual (DUMMY VARCHAR2(1))",
          "CREATE TABLE TELVO.SQ_TESTE_SEQUENCIA (A NUMBER(10))"})
        EXPECT_EQ(oracleCode([&] { db.exec(sql); }), 955) << sql;
    EXPECT_NE(oracleCode([&] {
                  db.exec("CREATE GLOBAL TEMPORARY TABLE TELVO.T_QUEBRADA (A NUMBER(10) CHECK (A >))");
              }),
              0);
    db.addUser("OUTRO", "Senha");
    for (const auto &session : {db.connection(), db.connect("OUTRO", "Senha")}) {
        auto count = session->prepare("SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO");
        count->execute();
        ASSERT_TRUE(count->next());
        EXPECT_EQ(count->value(0).number, 2);
        EXPECT_NO_THROW(session->prepare("SELECT TELVO.SQ_TESTE_SEQUENCIA.NEXTVAL FROM DUAL")->execute());
    }
}

// The body of a trigger is the DML up to its END (a CASE in it has its
// own); a statement after that END is refused, not run.
TEST_F(Statements, TriggerRunsNothingAfterItsBody)
{
    EXPECT_EQ(oracleCode([&] {
                  db.exec(
                      "CREATE TRIGGER TELVO_VEN.TRG_INTRUSO AFTER INSERT ON TELVO_VEN.ROMANEIO FOR EACH ROW "
                      "BEGIN UPDATE TELVO_VEN.ROMANEIO SET CODIGO_EMPRESA = 1 WHERE 1 = 0; END; "
                      "DELETE FROM TELVO_VEN.ROMANEIO; END");
              }),
              911);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 2);
    db.exec("CREATE TRIGGER TELVO_VEN.TRG_EMPRESA AFTER INSERT ON TELVO_VEN.ROMANEIO FOR EACH ROW "
            "BEGIN UPDATE TELVO_VEN.ROMANEIO SET CODIGO_EMPRESA = CASE WHEN :NEW.SEQUENCIAL_ROMANEIO > 2 "
            "THEN 2 ELSE 1 END WHERE SEQUENCIAL_ROMANEIO = :NEW.SEQUENCIAL_ROMANEIO; END;");
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(3)}});
    EXPECT_EQ(db.value("SELECT CODIGO_EMPRESA FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 3").number,
              2);
}

// SQLite's text functions read a text up to its first NUL: "1", NUL, "0"
// would search for "1". The whole text cannot be bound, so it is refused,
// naming the parameter.
TEST_F(Statements, BoundTextWithNulIsRefusedNamingTheParameter)
{
    const std::string withNul("%1\0"
                              "0%",
                              5);
    const char *const statements[] = {
        "SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO WHERE TO_CHAR(SEQUENCIAL_ROMANEIO) LIKE :PADRAO",
        "UPDATE TELVO_VEN.ROMANEIO SET PLACA_VEICULO = :PADRAO",
        "BEGIN UPDATE TELVO_VEN.ROMANEIO SET PLACA_VEICULO = :PADRAO; END;"};
    for (const char *sql : statements) {
        auto s = db.connection()->prepare(sql);
        s->bind("PADRAO", text(withNul));
        try {
            s->execute();
            ADD_FAILURE() << "ran: " << sql;
        } catch (const dbserver::OracleError &e) {
            EXPECT_EQ(e.code(), 911) << sql;
            EXPECT_NE(e.text().find(":PADRAO"), std::string::npos) << e.text();
        }
    }
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "PLACA_VEICULO IS NOT NULL"), 0);
}

TEST_F(Statements, RollbackToNeedsASavepointName)
{
    db.connection()->begin();
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1");
    db.exec("SAVEPOINT A");
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2");
    for (const char *sql : {"ROLLBACK TO", "ROLLBACK TO SAVEPOINT", "ROLLBACK A", "ROLLBACK TO A B"})
        EXPECT_EQ(oracleCode([&] { db.exec(sql); }), 900) << sql;
    EXPECT_TRUE(db.connection()->inTransaction());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 0);
    db.exec("ROLLBACK TO SAVEPOINT A");
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);
    db.exec("ROLLBACK WORK");
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 2);
    EXPECT_FALSE(db.connection()->inTransaction());
}

} // namespace
