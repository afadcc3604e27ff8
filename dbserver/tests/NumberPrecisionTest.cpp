// NUMBER(p,s) columns: values rounded to the scale, ORA-01438 past the
// precision, on insert and on update.

#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using testdb::num;
using testdb::text;

// One value written to one column, with either the number that must be read back or the Oracle
// error that must refuse it.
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
        // The types cover the ways a column can limit a number. NUMBER(12,2) leaves 10 digits
        // before the point, NUMBER(3,1) ends at 99.9 and NUMBER(5,-2) rounds to hundreds, while a
        // bare NUMBER and FLOAT keep the value as given.
        db.exec("CREATE TABLE TELVO.T_NUMEROS (ID NUMBER, CODIGO NUMBER(10), VALOR NUMBER(12,2), POUCO "
                "NUMBER(3,1), "
                "CENTENAS NUMBER(5,-2), INTEIRO INTEGER, LIVRE NUMBER, REAL FLOAT)");
        // Row 0 is the target of the updates. Its other columns start as NULL, which lets a test
        // see that a refused update wrote nothing.
        db.exec("INSERT INTO TELVO.T_NUMEROS (ID) VALUES (0)");
    }
    // Turns an Oracle error into its code and success into 0. Any other exception passes through
    // and fails the test.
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
    // A refused insert leaves row 0 as the one row, and a refused update leaves its column NULL,
    // so both counts are 1.
    if (c.code != 0) {
        EXPECT_EQ(db.count("TELVO.T_NUMEROS"), 1) << "nothing inserted";
        EXPECT_EQ(db.count("TELVO.T_NUMEROS", column + " IS NULL"), 1) << "nothing updated";
        return;
    }
    // Row 1 came from the insert and row 0 from the update, and both must hold the same fitted
    // value.
    for (const char *id : {"1", "0"})
        EXPECT_DOUBLE_EQ(db.value("SELECT " + column + " FROM TELVO.T_NUMEROS WHERE ID = " + id).number,
                         c.stored);
}

// Precision is checked after rounding. For NUMBER(12,2), 9999999999.994 becomes 9999999999.99 and
// fits, while 9999999999.995 becomes 10000000000.00, whose 11 digits before the point raise 1438.
// Likewise 99.94 fits NUMBER(3,1) as 99.9, but 99.96 becomes 100.0. Text is converted first, with
// a decimal comma, and raises 1722 if it is no number.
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
    // Each 0.333 is stored as 0.33, so the sum is 0.99. Rounding only the total, 0.999, would give
    // 1.00.
    EXPECT_DOUBLE_EQ(db.value("SELECT SUM(VALOR) FROM TELVO.T_NUMEROS").number, 0.99);
}

TEST_F(NumberColumns, AddedColumnIsFittedToo)
{
    db.exec("ALTER TABLE TELVO.T_NUMEROS ADD (PRECO NUMBER(5,2))");
    db.exec("UPDATE TELVO.T_NUMEROS SET PRECO = 1.005");
    // As a double 1.005 lies slightly below its decimal value, so rounding the binary number would
    // give 1.00. The expected 1.01 shows that rounding follows the decimal digits.
    EXPECT_DOUBLE_EQ(db.value("SELECT PRECO FROM TELVO.T_NUMEROS").number, 1.01);
    // NUMBER(5,2) leaves three digits before the point, and 1000 needs four.
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET PRECO = :V", num(1000)), 1438);
}

TEST_F(NumberColumns, ValuesOfAQueryAndOfExpressionsAreFitted)
{
    // LIVRE has no precision to fit, yet the text '1,5' must still become a number, which doubling
    // it below shows.
    db.exec("INSERT INTO TELVO.T_NUMEROS (ID, VALOR, LIVRE) SELECT 2, 1.239, '1,5' FROM DUAL");
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR FROM TELVO.T_NUMEROS WHERE ID = 2").number, 1.24);
    EXPECT_DOUBLE_EQ(db.value("SELECT LIVRE * 2 FROM TELVO.T_NUMEROS WHERE ID = 2").number, 3);
    // The result of the expression is fitted: 1.24 / 3 is 0.41333..., stored as 0.41.
    db.exec("UPDATE TELVO.T_NUMEROS SET VALOR = VALOR / 3 WHERE ID = 2");
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR FROM TELVO.T_NUMEROS WHERE ID = 2").number, 0.41);
    // The parameter 99.9 would fit POUCO by itself. It is the product, 999, that is past the
    // precision.
    EXPECT_EQ(write("INSERT INTO TELVO.T_NUMEROS (ID, POUCO) SELECT 3, :V * 10 FROM DUAL", num(99.9)), 1438);
    EXPECT_EQ(db.count("TELVO.T_NUMEROS", "ID = 3"), 0);
}

TEST_F(NumberColumns, AParameterAlsoReadElsewhereIsFittedWhereWritten)
{
    // The same parameter is also read in the WHERE, so its fitting belongs to the assignment,
    // where 2.555 becomes 2.56.
    db.exec("UPDATE TELVO.T_NUMEROS SET VALOR = :V WHERE :V IS NOT NULL", {{"V", num(2.555)}});
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR FROM TELVO.T_NUMEROS WHERE ID = 0").number, 2.56);
}

// As a conversion per written row: an update that writes no row refuses nothing.
TEST_F(NumberColumns, AValueThatCannotBeFittedFailsOnlyAWrite)
{
    // No row has ID 99. The same values would raise 1722 and 1438 if a row were written.
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET VALOR = :V WHERE ID = 99", text("abc")), 0);
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET POUCO = :V WHERE ID = 99", num(1000)), 0);
    // An explicit transaction, so that the failed update can be seen to undo just itself: row 5,
    // inserted before it, is still there to be committed, with VALOR NULL.
    db.connection()->begin();
    db.exec("INSERT INTO TELVO.T_NUMEROS (ID) VALUES (5)");
    EXPECT_EQ(write("UPDATE TELVO.T_NUMEROS SET VALOR = :V WHERE ID = 5", text("abc")), 1722);
    EXPECT_TRUE(db.connection()->inTransaction()) << "the transaction goes on";
    db.connection()->commit();
    EXPECT_EQ(db.count("TELVO.T_NUMEROS", "ID = 5 AND VALOR IS NULL"), 1);
}

TEST_F(NumberColumns, ATriggerWritesFittedValues)
{
    // T_ORIGEM.VALOR has no scale, so 3.14159 reaches the trigger unrounded and becomes 3.14 in
    // the trigger's own insert.
    db.server().runScript("CREATE TABLE TELVO.T_ORIGEM (ID NUMBER, VALOR NUMBER);\n"
                          "CREATE TRIGGER TELVO.TR_ORIGEM AFTER INSERT ON TELVO.T_ORIGEM FOR EACH ROW BEGIN "
                          "INSERT INTO TELVO.T_NUMEROS (ID, VALOR) VALUES (:NEW.ID, :NEW.VALOR); END;");
    db.exec("INSERT INTO TELVO.T_ORIGEM (ID, VALOR) VALUES (7, 3.14159)");
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR FROM TELVO.T_NUMEROS WHERE ID = 7").number, 3.14);
}

// The fitting is the writing statement's, so a wide table costs its writes nothing per column.
TEST_F(NumberColumns, TablesCarryNoTriggerOfTheirOwn)
{
    db.exec("ALTER TABLE TELVO.T_NUMEROS ADD (PRECO NUMBER(5,2), VENCIMENTO DATE)");
    sqlite3_stmt *s = nullptr;
    // Asks SQLite's own catalogue through the admin handle, where schema and table form a single
    // name.
    ASSERT_EQ(
        sqlite3_prepare_v2(
            db.server().admin(),
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'TELVO.T_NUMEROS'", -1,
            &s, nullptr),
        SQLITE_OK);
    // COUNT(*) without grouping yields one row even when nothing matches, so a row is expected
    // here and the zero is checked in its column.
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
}

} // namespace
