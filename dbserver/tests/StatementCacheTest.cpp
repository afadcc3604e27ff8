// The statements the stand-ins and the clients keep prepared per session.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Measures how a session reuses prepared statements, mostly by reading the cache's running count
// of prepares before and after a text is run again. Statements come either from the cache directly
// or through the client connection, and both go back when their handle is destroyed. The inner
// blocks therefore matter: closing one returns its statement, while a handle still in scope keeps
// it in use. The other checks look for what a reused statement could wrongly carry over, such as
// bound values, an open read, old columns or another login's rights.
class StatementCacheTest : public ::testing::Test
{
protected:
    dbserver::StatementCache &cache() { return db.session().statements(); }

    // Copies the first column of every row into strings, so nothing refers to the statement once
    // it is destroyed on return. A null becomes the text NULL, which makes it comparable in the
    // expected lists.
    std::vector<std::string> texts(const std::string &sql)
    {
        auto s = db.connection()->prepare(sql);
        s->execute();
        std::vector<std::string> out;
        while (s->next())
            out.push_back(s->value(0).isNull() ? "NULL" : s->value(0).bytes);
        return out;
    }

    // GoogleTest builds a new fixture for each test, so several tests can create TELVO.CACHE_T
    // without meeting another's table.
    testdb::TestDatabase db;
};

TEST_F(StatementCacheTest, PerRowFunctionPreparesItsQueryOnce)
{
    db.exec("INSERT INTO TELVO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
            "VALUES (1, 5001, 10), (2, 5002, 10), (3, 6001, 20)");
    // Row 1 names order 10 and no note, so it lists both notes of that order; row 3 names note 2
    // and gives just 5002. Order 30 has no notes, hence the null.
    db.exec("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
            "SEQUENCIAL_NOTA_SAIDA) VALUES (1, 10, NULL), (2, 20, NULL), (3, 10, 2), (4, 30, NULL)");
    const std::string sql =
        "SELECT TELVO_VEN.PKG_BOLETIM_OCORRENCIA_DEV.NOTAS_SAIDA_BO(ID_BOLETIM_OCORRENCIA_DEV) "
        "FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV ORDER BY ID_BOLETIM_OCORRENCIA_DEV";
    const std::vector<std::string> expected{"5001, 5002", "6001", "5002", "NULL"};
    // Read after the inserts, whose own prepares would otherwise be counted.
    const auto before = cache().prepared();
    // Two runs over four rows call the function eight times, so preparing its query per call would
    // push the difference past 2.
    EXPECT_EQ(texts(sql), expected);
    EXPECT_EQ(texts(sql), expected);
    // The listing's own text and the function's query, once each.
    EXPECT_EQ(cache().prepared() - before, 2);
}

// Long texts alike but for a few characters in their middle are distinct
// statements, each kept for its own text.
TEST_F(StatementCacheTest, LongTextsDifferingInTheirMiddleAreDistinctStatements)
{
    // Both texts are 620 characters long and differ only at character 309, so a key made from the
    // length and the two ends would confuse them.
    const std::string half(300, 'a');
    const std::string x = "SELECT '" + half + "x" + half + "' FROM DUAL";
    const std::string y = "SELECT '" + half + "y" + half + "' FROM DUAL";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto before = cache().prepared();
        EXPECT_EQ(texts(x), std::vector<std::string>{half + "x" + half});
        EXPECT_EQ(texts(y), std::vector<std::string>{half + "y" + half});
        // The first round prepares both texts; the second must find both kept.
        EXPECT_EQ(cache().prepared() - before, round == 0 ? 2 : 0);
    }
}

// A session sending ever new texts drops what it kept; a statement in use
// meanwhile is simply not kept when it ends.
TEST_F(StatementCacheTest, StatementInUseOutlivesTheDropOfManyNewTexts)
{
    const std::string sql = "SELECT 'em uso' FROM DUAL";
    {
        // Prepared but not run until the loop is over, so its first execute comes after 600 other
        // texts have passed through the cache.
        auto held = db.connection()->prepare(sql);
        for (int i = 0; i < 600; ++i)
            texts("SELECT " + std::to_string(i) + " FROM DUAL");
        held->execute();
        ASSERT_TRUE(held->next());
        EXPECT_EQ(held->value(0).bytes, "em uso");
    }
    EXPECT_EQ(texts(sql), std::vector<std::string>{"em uso"});
}

TEST_F(StatementCacheTest, SchemaChangeDropsWhatWasKept)
{
    db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10))");
    const std::string sql = "SELECT * FROM TELVO.CACHE_T";
    {
        auto s = cache().acquire(sql);
        s->execute();
        EXPECT_EQ(s->columns().size(), 1u);
    }
    // The new table has the same name but two columns; a statement kept from before would still
    // report one.
    db.server().runScript(
        "DROP TABLE TELVO.CACHE_T; CREATE TABLE TELVO.CACHE_T (A NUMBER(10), B VARCHAR2(5))");
    const auto before = cache().prepared();
    auto s = cache().acquire(sql);
    s->execute();
    EXPECT_EQ(s->columns().size(), 2u);
    EXPECT_EQ(cache().prepared() - before, 1);
}

TEST_F(StatementCacheTest, TextInUseGetsASecondStatementAndBothReturn)
{
    const std::string sql = "SELECT 1 FROM DUAL";
    {
        auto outer = cache().acquire(sql);
        auto inner = cache().acquire(sql);
        // Compares the addresses of the statements behind the two handles.
        EXPECT_NE(&*outer, &*inner);
        outer->execute();
        inner->execute();
        EXPECT_TRUE(outer->next());
        EXPECT_TRUE(inner->next());
    }
    const auto before = cache().prepared();
    auto again = cache().acquire(sql);
    // The first handle is still held here, so an unchanged count means both returned statements
    // were kept for the one text.
    auto second = cache().acquire(sql);
    EXPECT_EQ(cache().prepared(), before);
}

TEST_F(StatementCacheTest, ReadLeftUnfinishedDoesNotHoldTheTableAgainstOtherSessions)
{
    db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10))");
    db.exec("INSERT INTO TELVO.CACHE_T (A) VALUES (1), (2), (3)");
    {
        // One row of three is read. An SQLite statement stopped on a row keeps its read open until
        // it is reset, which would block the DROP below.
        auto s = cache().acquire("SELECT A FROM TELVO.CACHE_T ORDER BY A");
        s->execute();
        ASSERT_TRUE(s->next());
    }
    EXPECT_NO_THROW(db.server().runScript("DROP TABLE TELVO.CACHE_T"));
}

// A client's statement goes back to the session's cache when the client
// drops it: the same text prepared again costs no prepare, and comes back as
// it was prepared (no values left bound, columns read again from its rows).
TEST_F(StatementCacheTest, ClientStatementComesBackAsPrepared)
{
    db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10))");
    const std::string sql = "SELECT A + :d, :nota FROM TELVO.CACHE_T WHERE A > :minimo ORDER BY A";
    {
        auto s = db.connection()->prepare(sql);
        s->bind("d", dbserver::Value::fromNumber(1));
        s->bind("nota", dbserver::Value::fromText("antes"));
        s->bind("minimo", dbserver::Value::fromNumber(0));
        s->execute();
        // The table is still empty, so this first use sees no row from which a column's type could
        // be read.
        EXPECT_FALSE(s->next());
    }
    db.exec("INSERT INTO TELVO.CACHE_T (A) VALUES (1), (2)");
    const auto before = cache().prepared();
    auto s = db.connection()->prepare(sql);
    s->bind("d", dbserver::Value::fromNumber(10));
    // The second use leaves :nota unbound on purpose: it must read as null, not as the text bound
    // before. Only A = 2 passes A > 1, giving 2 + 10 = 12.
    s->bind("minimo", dbserver::Value::fromNumber(1));
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->columns().at(0).type, dbserver::ColumnType::Number);
    EXPECT_EQ(s->value(0).number, 12);
    EXPECT_TRUE(s->value(1).isNull());
    EXPECT_EQ(cache().prepared(), before);
}

TEST_F(StatementCacheTest, StandInStatementForgetsTheValuesOfItsLastUse)
{
    const std::string sql = "SELECT NVL(:v, 'nada') FROM DUAL";
    {
        auto s = cache().acquire(sql);
        s->bind("v", dbserver::Value::fromText("antes"));
        EXPECT_EQ(s->scalar().bytes, "antes");
    }
    auto s = cache().acquire(sql);
    EXPECT_EQ(s->scalar().bytes, "nada");
}

// What makes the session prepare its texts again: whatever could change the
// tables a statement names or the rights it was checked under.
TEST_F(StatementCacheTest, SchemaOrRightsChangeMakesClientTextsPrepareAgain)
{
    db.server().setRolePassword("GERENTE", "segredo");
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    // The cases run in order on one session, so the last drops the role the second one set.
    const std::vector<Case> cases{
        {"a table made", [&] { db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10))"); }},
        {"a role set", [&] { db.exec("SET ROLE GERENTE IDENTIFIED BY segredo"); }},
        {"the roles dropped", [&] { db.exec("SET ROLE NONE"); }},
    };
    const std::string sql = "SELECT USER FROM DUAL";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the text in the cache under the present rights, so the prepare counted below is due
        // to the change alone.
        EXPECT_EQ(texts(sql), std::vector<std::string>{"TESTE"});
        c.change();
        const auto before = cache().prepared();
        EXPECT_EQ(texts(sql), std::vector<std::string>{"TESTE"});
        EXPECT_EQ(cache().prepared() - before, 1);
    }
}

// The server's own statements skip the access checks; one prepared so must
// never be handed to the session's SQL afterwards.
TEST_F(StatementCacheTest, StatementPreparedAsTheServerIsNotKept)
{
    db.exec("CREATE SEQUENCE TELVO.SQ_CACHE");
    const std::string sql = "SELECT COUNT(*) FROM DBSERVER_SEQUENCES";
    {
        // Declared before the statement and so destroyed after it: the statement is given back
        // while the server's rights still apply.
        const dbserver::ServerConnection::Trusted server(db.session());
        auto s = db.connection()->prepare(sql);
        s->execute();
        EXPECT_TRUE(s->next());
    }
    try {
        db.connection()->prepare(sql);
        ADD_FAILURE() << "the server's table was read by the session";
    } catch (const dbserver::OracleError &e) {
        // ORA-00942, table or view does not exist: the same text is checked afresh under the
        // session's own rights.
        EXPECT_EQ(e.code(), 942);
    }
}

TEST_F(StatementCacheTest, ClientTextInUseGetsItsOwnStatement)
{
    const std::string sql = "SELECT 'a' FROM DUAL UNION ALL SELECT 'b' FROM DUAL";
    auto outer = db.connection()->prepare(sql);
    outer->execute();
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(texts(sql), (std::vector<std::string>{"a", "b"}));
    // Had the inner run shared this statement, it would have read the cursor to its end and left
    // no second row here.
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(outer->value(0).bytes, "b");
}

TEST_F(StatementCacheTest, FailedRunLeavesTheKeptStatementReady)
{
    db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10) PRIMARY KEY)");
    const std::string sql = "INSERT INTO TELVO.CACHE_T (A) VALUES (:a)";
    // The handle is also destroyed when execute throws, so a failed insert gives its statement
    // back too.
    auto insert = [&](double a) {
        auto s = db.connection()->prepare(sql);
        s->bind("a", dbserver::Value::fromNumber(a));
        s->execute();
        return s->rowsAffected();
    };
    EXPECT_EQ(insert(1), 1);
    EXPECT_THROW(insert(1), dbserver::OracleError);
    // Read after the duplicate key failed, so the next insert shows that the failed statement
    // itself is reused.
    const auto before = cache().prepared();
    EXPECT_EQ(insert(2), 1);
    EXPECT_EQ(cache().prepared(), before);
    EXPECT_EQ(db.count("TELVO.CACHE_T"), 2);
}

// Each login keeps its own statements; the client may drop its connection
// before the statement it holds.
TEST_F(StatementCacheTest, ClientStatementBelongsToItsLoginAndOutlivesItsConnection)
{
    // Leaves this text kept in TESTE's session first; the other login must not be handed that
    // statement.
    EXPECT_EQ(texts("SELECT USER FROM DUAL"), std::vector<std::string>{"TESTE"});
    db.addUser("OUTRO", "Senha");
    auto other = db.connect("OUTRO", "Senha");
    auto s = other->prepare("SELECT USER FROM DUAL");
    other.reset();
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(0).bytes, "OUTRO");
}

} // namespace
