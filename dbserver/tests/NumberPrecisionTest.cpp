// NUMBER(p,s) columns: values rounded to the scale, ORA-01438 past the
// precision, on insert and on update.

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

struct FitCase
{
    const char *name;
    const char *column;
    dbserver::Value value;
    double stored; // when code is 0
    int code;
};

class NumberColumns : public ::testing::TestWithParam<FitCase>
{
protected:
    NumberColumns()
    {
        db.exec("CREATE TABLE TELVO.T_NUMEROS (ID NUMBER, CODIGO NUMBER(10), VALOR NUMBER(12,2), POUCO "
                "NUMBER(3,1), "
                "CENTENAS NUMBER(5,-2), INTEIRO INTEGER, LIVRE NUMBER, REAL FLOAT)");
        db.exec("INSERT INTO TELVO.T_NUMEROS (ID) VALUES (0)");
    }
    int write(const std::string &sql, const dbserver::Value &value)
    {
        try {
            db.exec(sql, {{"V", value}});
        } catch (const dbserver::OracleError &e) {
            return e.code();
        }
        return 0;
    }
    testdb::TestDatabase db;
};

TEST_P(NumberColumns, FitOnInsertAndUpdate)
{
    const FitCase &c = GetParam();
    const std::string column = c.column;
    EXPECT_EQ(write("INSERT INTO TELVO.T_NUMEROS (ID, " + column + ") VALUES (1, :V)", c.value), c.code);
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET " + column + " = :V WHERE ID = 0", c.value), c.code);
    if (c.code != 0) {
        EXPECT_EQ(db.count("TELVO.T_NUMEROS"), 1) << "nothing inserted";
        EXPECT_EQ(db.count("TELVO.T_NUMEROS", column + " IS NULL"), 1) << "nothing updated";
        return;
    }
    for (const char *id : {"1", "0"})
        EXPECT_DOUBLE_EQ(db.value("SELECT " + column + " FROM TELVO.T_NUMEROS WHERE ID = " + id).number,
                         c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberColumns,
    ::testing::Values(FitCase{"PastPrecision", "CODIGO", num(12345678901), 0, 1438},
                      FitCase{"AtPrecision", "CODIGO", num(9999999999), 9999999999, 0},
                      FitCase{"RoundedToInteger", "CODIGO", num(7.5), 8, 0},
                      FitCase{"NegativeRoundsAwayFromZero", "CODIGO", num(-7.5), -8, 0},
                      FitCase{"RoundedToScale", "VALOR", num(1.239), 1.24, 0},
                      FitCase{"HalfRoundsUpAsADecimal", "VALOR", num(1.235), 1.24, 0},
                      FitCase{"TextRoundedToScale", "VALOR", text("1,239"), 1.24, 0},
                      FitCase{"LargestThatFits", "VALOR", num(9999999999.994), 9999999999.99, 0},
                      FitCase{"RoundingPastPrecision", "VALOR", num(9999999999.995), 0, 1438},
                      FitCase{"ScaleOne", "POUCO", num(99.94), 99.9, 0},
                      FitCase{"ScaleOnePastPrecision", "POUCO", num(99.96), 0, 1438},
                      FitCase{"NegativeScale", "CENTENAS", num(12351), 12400, 0},
                      FitCase{"Integer", "INTEIRO", num(2.5), 3, 0},
                      FitCase{"PlainNumberKeepsAll", "LIVRE", num(1.239), 1.239, 0},
                      FitCase{"FloatKeepsAll", "REAL", num(1.239), 1.239, 0},
                      FitCase{"TextThatIsNoNumber", "VALOR", text("abc"), 0, 1722}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NumberColumns, NullStaysNull)
{
    db.exec("INSERT INTO TELVO.T_NUMEROS (ID, VALOR) VALUES (1, NULL)");
    EXPECT_TRUE(db.value("SELECT VALOR FROM TELVO.T_NUMEROS WHERE ID = 1").isNull());
}

TEST_F(NumberColumns, SumsAddTheStoredValues)
{
    for (int i = 1; i <= 3; ++i)
        db.exec("INSERT INTO TELVO.T_NUMEROS (ID, VALOR) VALUES (:I, 0.333)", {{"I", num(i)}});
    EXPECT_DOUBLE_EQ(db.value("SELECT SUM(VALOR) FROM TELVO.T_NUMEROS").number, 0.99);
}

TEST_F(NumberColumns, AddedColumnIsFittedToo)
{
    db.exec("ALTER TABLE TELVO.T_NUMEROS ADD (PRECO NUMBER(5,2))");
    db.exec("UPDATE TELVO.T_NUMEROS SET PRECO = 1.005");
    EXPECT_DOUBLE_EQ(db.value("SELECT PRECO FROM TELVO.T_NUMEROS").number, 1.01);
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET PRECO = :V", num(1000)), 1438);
}

} // namespace
