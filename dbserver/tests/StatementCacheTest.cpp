// The statements the stored-code stand-ins keep prepared per session.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatementCacheTest : public ::testing::Test
{
protected:
    dbserver::StatementCache &cache() { return db.session().statements(); }

    std::vector<std::string> texts(const std::string &sql)
    {
        auto s = db.connection()->prepare(sql);
        s->execute();
        std::vector<std::string> out;
        while (s->next())
            out.push_back(s->value(0).isNull() ? "NULL" : s->value(0).bytes);
        return out;
    }

    testdb::TestDatabase db;
};

TEST_F(StatementCacheTest, PerRowFunctionPreparesItsQueryOnce)
{
    db.exec("INSERT INTO TELVO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
            "VALUES (1, 5001, 10), (2, 5002, 10), (3, 6001, 20)");
    db.exec("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
            "SEQUENCIAL_NOTA_SAIDA) VALUES (1, 10, NULL), (2, 20, NULL), (3, 10, 2), (4, 30, NULL)");
    const std::string sql =
        "SELECT TELVO_VEN.PKG_BOLETIM_OCORRENCIA_DEV.NOTAS_SAIDA_BO(ID_BOLETIM_OCORRENCIA_DEV) "
        "FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV ORDER BY ID_BOLETIM_OCORRENCIA_DEV";
    const std::vector<std::string> expected{"5001, 5002", "6001", "5002", "NULL"};
    const auto before = cache().prepared();
    EXPECT_EQ(texts(sql), expected);
    EXPECT_EQ(texts(sql), expected);
    EXPECT_EQ(cache().prepared() - before, 1);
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
        EXPECT_NE(&*outer, &*inner);
        outer->execute();
        inner->execute();
        EXPECT_TRUE(outer->next());
        EXPECT_TRUE(inner->next());
    }
    const auto before = cache().prepared();
    auto again = cache().acquire(sql);
    auto second = cache().acquire(sql);
    EXPECT_EQ(cache().prepared(), before);
}

TEST_F(StatementCacheTest, ReadLeftUnfinishedDoesNotHoldTheTableAgainstOtherSessions)
{
    db.server().runScript("CREATE TABLE TELVO.CACHE_T (A NUMBER(10))");
    db.exec("INSERT INTO TELVO.CACHE_T (A) VALUES (1), (2), (3)");
    {
        auto s = cache().acquire("SELECT A FROM TELVO.CACHE_T ORDER BY A");
        s->execute();
        ASSERT_TRUE(s->next());
    }
    EXPECT_NO_THROW(db.server().runScript("DROP TABLE TELVO.CACHE_T"));
}

} // namespace
