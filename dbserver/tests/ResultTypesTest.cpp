// A result column's type comes from the statement, never from its rows: a
// NULL first row, no row at all, or a kept statement whose first run found
// nothing types an expression as its operands and functions do, and its
// values come in that type.

#include "CaseTable.h"
#include "ServerConnection.h"
#include "StatementCache.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dbserver::ColumnType;
using dbserver::Value;
using testdb::num;
using testdb::text;

struct ResultTypeCase : casetable::NamedCase
{
    std::string expression;
    ColumnType type;
};

// TELVO.TIPOS_T rows in key order; `first` decides whether the first row's
// columns are NULL.
class ResultTypes : public ::testing::TestWithParam<ResultTypeCase>
{
protected:
    ResultTypes()
    {
        db.server().runScript(
            "CREATE TABLE TELVO.TIPOS_T (ID NUMBER(10), Q NUMBER(12,3), T VARCHAR2(20), D DATE)");
    }
    void NullFirstThenValues()
    {
        db.exec("INSERT INTO TELVO.TIPOS_T (ID) VALUES (1)");
        db.exec("INSERT INTO TELVO.TIPOS_T (ID, Q, T, D) VALUES (2, 18.4, 'dezoito', :D)",
                {{"D", testdb::date(2026, 3, 1)}});
    }
    // The column's type and the kinds of the values it gave.
    std::pair<ColumnType, std::vector<Value::Kind>> Run(const std::string &sql)
    {
        auto s = db.connection()->prepare(sql);
        s->execute();
        std::vector<Value::Kind> kinds;
        while (s->next())
            if (!s->value(0).isNull())
                kinds.push_back(s->value(0).kind);
        return {s->columns().at(0).type, kinds};
    }
    std::string Select() const
    {
        return "SELECT " + GetParam().expression + " V FROM TELVO.TIPOS_T A ORDER BY A.ID";
    }
    static Value::Kind KindOf(ColumnType type)
    {
        return type == ColumnType::Number ? Value::Kind::Number
               : type == ColumnType::Date ? Value::Kind::Date
                                          : Value::Kind::Text;
    }
    testdb::TestDatabase db;
};

TEST_P(ResultTypes, TypeComesFromTheStatementWhateverTheRows)
{
    const ColumnType expected = GetParam().type;
    EXPECT_EQ(Run(Select()).first, expected) << "no row";
    NullFirstThenValues();
    const auto [type, kinds] = Run(Select());
    EXPECT_EQ(type, expected) << "NULL first";
    ASSERT_FALSE(kinds.empty());
    for (Value::Kind kind : kinds)
        EXPECT_EQ(kind, KindOf(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, ResultTypes,
    ::testing::Values(
        ResultTypeCase{{"Round"}, "ROUND(Q, 3)", ColumnType::Number},
        ResultTypeCase{{"NvlOfANumber"}, "NVL(Q, NULL)", ColumnType::Number},
        ResultTypeCase{
            {"CaseWithNullFirst"}, "CASE WHEN Q IS NULL THEN NULL ELSE Q * 2 END", ColumnType::Number},
        ResultTypeCase{{"DecodeResults"}, "DECODE(T, NULL, NULL, 'dezoito', Q)", ColumnType::Number},
        ResultTypeCase{{"Arithmetic"}, "Q / 2 + 1", ColumnType::Number},
        ResultTypeCase{{"Concatenation"}, "T || '!'", ColumnType::Varchar2},
        ResultTypeCase{{"ToChar"}, "TO_CHAR(Q)", ColumnType::Varchar2},
        ResultTypeCase{{"Substr"}, "SUBSTR(T, 1, 3)", ColumnType::Varchar2},
        ResultTypeCase{{"DatePlusDays"}, "D + 1", ColumnType::Date},
        ResultTypeCase{{"DaysBetweenDates"}, "D - TRUNC(D)", ColumnType::Number},
        ResultTypeCase{{"NvlOfADate"}, "NVL(D, NULL)", ColumnType::Date},
        ResultTypeCase{{"ScalarSubquery"},
                       "(SELECT MAX(X.Q) FROM TELVO.TIPOS_T X WHERE X.ID = A.ID)",
                       ColumnType::Number},
        ResultTypeCase{
            {"StoredFunction"}, "TELVO.FORMATA_CPF(NVL2(Q, '12345678901', NULL))", ColumnType::Varchar2},
        ResultTypeCase{{"StoredNumberFunction"},
                       "NVL2(Q, TELVO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(0, 'P', 0, 2, 0, Q, "
                       "NULL, 'KG', 'KG', 1, NULL, NULL, NULL, NULL), NULL)",
                       ColumnType::Number}),
    casetable::CaseName);

// The columns of a derived table read through "X.*", as the order item grid
// reads its items, and a union whose first branch says nothing.
TEST_F(ResultTypes, DerivedColumnsAndUnionsKeepTheirTypes)
{
    NullFirstThenValues();
    auto s =
        db.connection()->prepare("SELECT X.*, X.R + 1 MAIS FROM (SELECT ID, ROUND(Q, 3) R, NVL(T, NULL) N "
                                 "FROM TELVO.TIPOS_T) X ORDER BY X.ID");
    s->execute();
    const auto &c = s->columns();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1].type, ColumnType::Number);
    EXPECT_EQ(c[2].type, ColumnType::Varchar2);
    EXPECT_EQ(c[3].type, ColumnType::Number);
    ASSERT_TRUE(s->next());
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(1).kind, Value::Kind::Number);
    EXPECT_EQ(s->value(1).number, 18.4);
    EXPECT_EQ(Run("SELECT NULL V FROM DUAL UNION ALL SELECT Q FROM TELVO.TIPOS_T").first, ColumnType::Number);
}

// A statement kept prepared whose first run found no row.
TEST_F(ResultTypes, KeptStatementKeepsItsTypeAfterAnEmptyRun)
{
    const std::string sql = "SELECT NVL(Q, 0) + 0 V FROM TELVO.TIPOS_T WHERE ID > :MINIMO ORDER BY ID";
    const auto run = [&] {
        auto s = db.connection()->prepare(sql);
        s->bind("MINIMO", num(0));
        s->execute();
        const ColumnType type = s->columns().at(0).type;
        return std::pair{type, s->next() ? s->value(0) : Value::null()};
    };
    EXPECT_EQ(run().first, ColumnType::Number);
    NullFirstThenValues();
    const auto prepared = db.session().statements().prepared();
    const auto [type, first] = run();
    EXPECT_EQ(db.session().statements().prepared(), prepared) << "the kept statement ran again";
    EXPECT_EQ(type, ColumnType::Number);
    EXPECT_EQ(first.kind, Value::Kind::Number);
}

// A bind variable selected as it stands has the type of its value, as the
// server describes it; NULL says nothing and comes as text.
TEST_F(ResultTypes, BindVariableColumnHasTheTypeOfItsValue)
{
    auto s = db.connection()->prepare("SELECT :P V, NULL N FROM DUAL");
    for (const auto &[value, type] :
         {std::pair{num(5), ColumnType::Number}, std::pair{text("cinco"), ColumnType::Varchar2},
          std::pair{testdb::date(2026, 1, 2), ColumnType::Date}}) {
        s->bind("P", value);
        s->execute();
        EXPECT_EQ(s->columns().at(0).type, type);
        EXPECT_EQ(s->columns().at(1).type, ColumnType::Varchar2);
        ASSERT_TRUE(s->next());
        EXPECT_EQ(s->value(0).kind, value.kind);
    }
}

// A value the engine holds otherwise than its column's type comes in that
// type where it converts (a number's text, a number as text or as a date, a
// text as bytes) and as it is held where it does not; a row fetched or
// viewed at once gives what value() gives.
TEST_F(ResultTypes, ValuesHeldInAnotherStorageComeInTheColumnsType)
{
    db.server().runScript("CREATE TABLE TELVO.TIPOS_B (ID NUMBER(10), Q NUMBER(12,3), T VARCHAR2(20), "
                          "D DATE, B BLOB)");
    db.exec("INSERT INTO TELVO.TIPOS_B (ID) VALUES (1)");
    struct Expected
    {
        const char *expression;
        Value::Kind kind;
        std::string shown;
    };
    const std::vector<Expected> columns{{"NVL(Q, '7.5')", Value::Kind::Number, "7.5"},
                                        {"NVL(Q, 'sete')", Value::Kind::Text, "sete"},
                                        {"NVL(T, 5)", Value::Kind::Text, "5"},
                                        {"NVL(T, 2.5)", Value::Kind::Text, "2.5"},
                                        {"NVL(D, 46000)", Value::Kind::Date, "46000"},
                                        {"NVL(B, 'abc')", Value::Kind::Blob, "abc"},
                                        {"NVL(T, 'tres')", Value::Kind::Text, "tres"},
                                        {"NVL(Q, 4)", Value::Kind::Number, "4"},
                                        {"T", Value::Kind::Null, ""}};
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += std::string(i ? ", " : "") + columns[i].expression + " C" + std::to_string(i);
    const auto shown = [](Value::Kind kind, double number, std::string_view bytes) {
        const bool numeric = kind == Value::Kind::Number || kind == Value::Kind::Date;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", number);
        return std::to_string(int(kind)) + "/" + (numeric ? std::string(buf) : std::string(bytes));
    };
    auto s = db.connection()->prepare(sql + " FROM TELVO.TIPOS_B");
    s->execute();
    ASSERT_TRUE(s->next());
    std::vector<dbserver::ValueView> viewed(columns.size());
    s->viewRow(viewed);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Value v = s->value(int(i));
        EXPECT_EQ(shown(v.kind, v.number, v.bytes),
                  shown(columns[i].kind, std::atof(columns[i].shown.c_str()), columns[i].shown))
            << columns[i].expression;
        EXPECT_EQ(shown(viewed[i].kind, viewed[i].number, viewed[i].bytes), shown(v.kind, v.number, v.bytes))
            << columns[i].expression << " viewed";
    }
    s->execute();
    std::vector<dbserver::ValueView> fetched(columns.size());
    ASSERT_TRUE(s->fetch(fetched));
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(shown(fetched[i].kind, fetched[i].number, fetched[i].bytes),
                  shown(columns[i].kind, std::atof(columns[i].shown.c_str()), columns[i].shown))
            << columns[i].expression << " fetched";
}

} // namespace
