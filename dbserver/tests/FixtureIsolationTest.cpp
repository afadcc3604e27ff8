// Fixtures start from one copy of the schema made per process: what one test
// writes (rows, sequence values, accounts, clock, company) never reaches the
// next, nor a fixture alive beside it.

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Everything a test may change, changed at once.
void dirty(testdb::TestDatabase &db)
{
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(1)}, {"RAZAO_SOCIAL", text("Cliente")}});
    db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    db.value("SELECT TELVO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
    db.addUser("OUTRO", "Senha");
    db.setClock(2020, 5, 4);
    db.setCompany(7);
}

void expectFresh(testdb::TestDatabase &db)
{
    EXPECT_EQ(db.count("TELVO_FIN.CLIENTE"), 0);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN"), 0);
    EXPECT_EQ(db.value("SELECT TELVO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL").number, 1);
    EXPECT_FALSE(db.server().hasUser("OUTRO"));
    EXPECT_TRUE(db.server().hasUser("TESTE"));
    EXPECT_NE(db.value("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL").bytes, "2020");
    EXPECT_TRUE(db.value("SELECT TELVO.PKG_TELVO.GET_EMPRESA FROM DUAL").isNull());
}

TEST(FixtureIsolation, NextFixtureSeesNothingOfThePrevious)
{
    {
        testdb::TestDatabase first;
        dirty(first);
        ASSERT_EQ(first.count("TELVO_FIN.CLIENTE"), 1);
    }
    testdb::TestDatabase second;
    expectFresh(second);
}

TEST(FixtureIsolation, FixturesAliveTogetherDoNotShare)
{
    testdb::TestDatabase first;
    testdb::TestDatabase second;
    dirty(first);
    expectFresh(second);
}

TEST(FixtureIsolation, OtherUserGetsItsOwnAccount)
{
    testdb::TestDatabase db("OUTRO", "Senha");
    EXPECT_TRUE(db.server().hasUser("OUTRO"));
    EXPECT_FALSE(db.server().hasUser("TESTE"));
    EXPECT_EQ(db.value("SELECT USER FROM DUAL").bytes, "OUTRO");
}

} // namespace
