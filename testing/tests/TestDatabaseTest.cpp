// The fixture builder's many-rows insert: every row or none; the copies of
// one image sharing their statements' translations until one changes its schema.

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

} // namespace
