// The fixture builder's many-rows insert: every row or none; the copies of
// one image sharing their statements' translations until one changes its
// schema; a fixture's own tables in each copy.

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testdb::num;
using testdb::text;

testdb::Row Empresa(int i)
{
    return {num(i + 1), text("Empresa " + std::to_string(i + 1))};
}

TEST(TestDatabaseInsertRows, InsertsEveryRowWithItsValues)
{
    testdb::TestDatabase db;
    db.insertRows("TELVO_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, 500, Empresa);
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 500);
    EXPECT_EQ(db.value("SELECT RAZAO_SOCIAL FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 321").bytes,
              "Empresa 321");
    EXPECT_FALSE(db.connection()->inTransaction());
}

TEST(TestDatabaseInsertRows, AFailedRowLeavesNoneOfTheRows)
{
    testdb::TestDatabase db;
    // Row 300 repeats the key of row 0.
    EXPECT_THROW(db.insertRows("TELVO_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, 400,
                               [](int i) { return Empresa(i == 300 ? 0 : i); }),
                 dbserver::OracleError);
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 0);
    EXPECT_FALSE(db.connection()->inTransaction());

    EXPECT_THROW(db.insertRows("TELVO_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, 10,
                               [](int i) { return i < 5 ? Empresa(i) : testdb::Row{num(i + 1)}; }),
                 std::invalid_argument);
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 0);
}

TEST(TestDatabaseInsertRows, InsideAnOpenTransactionTheRowsBelongToIt)
{
    testdb::TestDatabase db;
    db.connection()->begin();
    db.insertRows("TELVO_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, 20, Empresa);
    EXPECT_TRUE(db.connection()->inTransaction());
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 20);
    db.connection()->rollback();
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA"), 0);
}

// The copies of one image translate a statement once between them; a copy
// whose table is made again with another column type reads by its own.
TEST(TestDatabaseCopies, ACopyThatChangesItsSchemaTranslatesForItself)
{
    const std::string select = "SELECT FORM FROM TELVO.PREFERENCIA_USUARIO";
    const std::string insert =
        "INSERT INTO TELVO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) "
        "VALUES (1, 'ANA', :FORM)";
    testdb::TestDatabase kept;
    testdb::TestDatabase changed;
    kept.exec(insert, {{"FORM", text("20240105")}});
    EXPECT_EQ(kept.value(select).kind, dbserver::Value::Kind::Text);

    changed.exec("DROP TABLE TELVO.PREFERENCIA_USUARIO");
    changed.exec("CREATE TABLE TELVO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO NUMBER(10), "
                 "USERNAME VARCHAR2(30), FORM DATE)");
    changed.exec(insert, {{"FORM", testdb::date(2024, 1, 5)}});
    EXPECT_EQ(changed.value(select).kind, dbserver::Value::Kind::Date);

    EXPECT_EQ(kept.value(select).kind, dbserver::Value::Kind::Text);
    testdb::TestDatabase later;
    later.exec(insert, {{"FORM", text("20240105")}});
    EXPECT_EQ(later.value(select).kind, dbserver::Value::Kind::Text);
}

// A fixture's tables are in every database made with them, each its own
// copy, and in none made without them or with other tables.
TEST(TestDatabaseFixtureTables, EachDatabaseHasItsOwnCopyOfTheFixturesTables)
{
    const testdb::FixtureTables lotes{"CREATE TABLE TELVO.TESTE_LOTE (ID NUMBER(10) NOT NULL)"};
    const testdb::FixtureTables caixas{"CREATE TABLE TELVO.TESTE_CAIXA (ID NUMBER(10) NOT NULL)"};
    testdb::TestDatabase first(lotes);
    first.insert("TELVO.TESTE_LOTE", {{"ID", num(1)}});
    testdb::TestDatabase second(lotes, "OUTRO", "outra");
    EXPECT_EQ(first.count("TELVO.TESTE_LOTE"), 1);
    EXPECT_EQ(second.count("TELVO.TESTE_LOTE"), 0);
    EXPECT_EQ(second.value("SELECT USER FROM DUAL").bytes, "OUTRO");

    testdb::TestDatabase other(caixas);
    EXPECT_EQ(other.count("TELVO.TESTE_CAIXA"), 0);
    EXPECT_ANY_THROW(other.count("TELVO.TESTE_LOTE"));
    EXPECT_ANY_THROW(second.count("TELVO.TESTE_CAIXA"));
    testdb::TestDatabase plain;
    EXPECT_ANY_THROW(plain.count("TELVO.TESTE_LOTE"));
}

} // namespace
