// The fixture builder's many-rows insert: every row or none.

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

} // namespace
