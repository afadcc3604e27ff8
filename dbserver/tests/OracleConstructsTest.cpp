// Results of the Oracle constructs the translator rewrites as a whole:
// table functions, MERGE, DML aliases, TRIM ... FROM, TO_CHAR of a date,
// number-text comparisons and ROWNUM before aggregates.

#include "StoredCode.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include <gtest/gtest.h>

namespace {

using dbserver::ColumnType;
using dbserver::Value;
using dbtest::code;
using dbtest::show;
using testdb::num;
using testdb::text;

// Rows of a query as "a|b;c|d".
std::string rows(dbserver::Connection &c, const std::string &sql,
                 std::initializer_list<testdb::Column> params = {})
{
    // Parameters are bound by name and default to none, so a query without variables needs only
    // its text. The output is compared whole, so a query giving several rows needs an ORDER BY
    // wherever the order matters.
    auto s = c.prepare(sql);
    for (const auto &[name, value] : params)
        s->bind(name, value);
    s->execute();
    std::string out;
    while (s->next()) {
        // The separator waits until something has been written, so a query without rows gives an
        // empty string.
        if (!out.empty())
            out += ";";
        for (std::size_t i = 0; i < s->columns().size(); ++i)
            out += (i ? "|" : "") + show(s->value(static_cast<int>(i)));
    }
    return out;
}

// Fixture for queries that need the price table function or a few entities. Tests write through db
// and compare the table's whole content as one string, which shows unwanted rows as well as
// missing ones.
class OracleConstructs : public ::testing::Test
{
protected:
    // TELVO_TESTE.PKG_PRECO.PRECOS(P_TABELA, P_QUANTIDADE): P_QUANTIDADE rows
    // (PRODUTO = 1.., PRECO = P_TABELA * 10 + PRODUTO, VALIDADE = 2026-12-31);
    // a negative table fails as the package does.
    static void SetUpTestSuite()
    {
        // The registration goes into a process-wide singleton, not into a test's database. Scalars
        // inherits this static function, so googletest calls it again for that suite and the same
        // name is registered twice in one run.
        dbserver::StoredCode::instance().addTableFunction(
            "TELVO_TESTE.PKG_PRECO.PRECOS",
            {{"P_TABELA", "P_QUANTIDADE"},
             {{"PRODUTO", ColumnType::Number}, {"PRECO", ColumnType::Number}, {"VALIDADE", ColumnType::Date}},
             [](dbserver::CallContext &, const std::vector<Value> &args) {
                 // The sign is looked at before any row is made, so a negative table raises 20010
                 // even when the quantity is null or zero.
                 if (!args[0].isNull() && args[0].number < 0)
                     dbserver::raiseApplicationError(20010, "Tabela de preço inexistente");
                 std::vector<std::vector<Value>> out;
                 // A null quantity counts as zero and gives no row, and a fraction is cut off by
                 // the cast. With table 3 and quantity 3 the loop gives the prices 31, 32 and 33.
                 const int count = args[1].isNull() ? 0 : static_cast<int>(args[1].number);
                 for (int i = 1; i <= count; ++i)
                     out.push_back({Value::fromNumber(i), Value::fromNumber(args[0].number * 10 + i),
                                    Value::fromDate(46387)});
                 return out;
             }});
    }

    // Sets only the key and the name. The ROWNUM test filters these same rows by ATIVA = 1, so it
    // depends on that column being filled without being named here.
    void addEntities(std::initializer_list<std::pair<int, const char *>> entities)
    {
        for (const auto &[id, name] : entities)
            db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)}, {"NOME", text(name)}});
    }

    // Ordering by the key makes the string independent of the order in which a MERGE or an insert
    // wrote the rows.
    std::string entities()
    {
        return rows(*db.connection(), "SELECT ID_ENTIDADE, NOME FROM TELVO_VEN.ENTIDADE ORDER BY 1");
    }

    // googletest constructs the fixture anew for each test, so every test has its own TestDatabase
    // object.
    testdb::TestDatabase db;
};

TEST_F(OracleConstructs, TableFunctionGivesItsRowsWithTypedColumns)
{
    // Quantity 3 makes products 1 to 3 and the WHERE drops the first, so the prices left are 3 *
    // 10 + 2 = 32 and then 33.
    auto s = db.connection()->prepare("SELECT P.PRODUTO, P.PRECO, P.VALIDADE FROM "
                                      "TABLE(TELVO_TESTE.PKG_PRECO.PRECOS(:Tabela, :Quantidade)) P "
                                      "WHERE P.PRODUTO > 1 ORDER BY P.PRODUTO");
    s->bind("Tabela", num(3));
    s->bind("Quantidade", num(3));
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->columns()[0].name, "PRODUTO");
    EXPECT_EQ(s->columns()[1].type, ColumnType::Number);
    EXPECT_EQ(s->columns()[2].type, ColumnType::Date);
    EXPECT_EQ(s->value(1).number, 32);
    EXPECT_EQ(s->value(2).kind, Value::Kind::Date);
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(1).number, 33);
    EXPECT_FALSE(s->next());
    // The same statement again with other arguments reads the function again.
    s->bind("Quantidade", num(0));
    // Only Quantidade was bound again; Tabela keeps its 3. Rows remembered from the first run
    // would still show 32 here, while a new call with quantity 0 gives none.
    s->execute();
    EXPECT_FALSE(s->next());
}

// The function gives products 1 to 3 and the entities are 2 and 5, so only 2 meets on both sides,
// at price 1 * 10 + 2 = 12. The star select has no alias and must still give the three declared
// columns in their order, with the date shown as its day number.
TEST_F(OracleConstructs, TableFunctionJoinsWithTablesAndStarSelectsItsColumns)
{
    addEntities({{2, "dois"}, {5, "cinco"}});
    EXPECT_EQ(
        rows(*db.connection(),
             "SELECT E.NOME, P.PRECO FROM TELVO_VEN.ENTIDADE E, TABLE(TELVO_TESTE.PKG_PRECO.PRECOS(1, 3)) P "
             "WHERE E.ID_ENTIDADE = P.PRODUTO"),
        "dois|12");
    EXPECT_EQ(rows(*db.connection(), "SELECT * FROM TABLE(TELVO_TESTE.PKG_PRECO.PRECOS(2, 1))"),
              "1|21|46387");
}

// The first code is the one the function raises itself and has to come through the query
// unchanged. The second is Oracle's invalid identifier, given for a function name that was never
// registered.
TEST_F(OracleConstructs, TableFunctionErrorsCarryTheirCodes)
{
    EXPECT_EQ(
        code([&] { rows(*db.connection(), "SELECT * FROM TABLE(TELVO_TESTE.PKG_PRECO.PRECOS(-1, 1))"); }),
        20010);
    EXPECT_EQ(
        code([&] { rows(*db.connection(), "SELECT * FROM TABLE(TELVO_TESTE.PKG_PRECO.NAO_EXISTE(1))"); }),
        904);
}

// Source row 1 has a match and is updated, source row 2 has none and is inserted, and entity 3 is
// not in the source and keeps its name.
TEST_F(OracleConstructs, MergeUpdatesMatchedRowsAndInsertsTheOthers)
{
    addEntities({{1, "antigo"}, {3, "fica"}});
    // The count adds up both clauses: one row updated and one inserted make 2.
    const auto changed =
        db.exec("MERGE INTO TELVO_VEN.ENTIDADE E "
                "USING (SELECT 1 ID, :Nome NOME FROM DUAL UNION ALL SELECT 2, 'dois' FROM DUAL) S "
                "ON (E.ID_ENTIDADE = S.ID) "
                "WHEN MATCHED THEN UPDATE SET E.NOME = S.NOME "
                "WHEN NOT MATCHED THEN INSERT (ID_ENTIDADE, NOME) VALUES (S.ID, S.NOME)",
                {{"Nome", text("novo")}});
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(entities(), "1|novo;2|dois;3|fica");
}

// Key 1 is in the source and already in the table. Without a WHEN MATCHED clause it must be
// skipped, neither renamed nor inserted a second time; only key 4 is new.
TEST_F(OracleConstructs, MergeInsertOnlyLeavesMatchedRowsAlone)
{
    addEntities({{1, "antigo"}});
    db.exec(
        "MERGE INTO TELVO_VEN.ENTIDADE E USING (SELECT 1 ID FROM DUAL UNION ALL SELECT 4 FROM DUAL) S "
        "ON (E.ID_ENTIDADE = S.ID) WHEN NOT MATCHED THEN INSERT (ID_ENTIDADE, NOME) VALUES (S.ID, 'novo')");
    EXPECT_EQ(entities(), "1|antigo;4|novo");
}

// A NULL key equals nothing, so the second source row counts as unmatched and goes to the insert,
// where the key column refuses it with 1400.
TEST_F(OracleConstructs, FailingMergeUndoesItsUpdateToo)
{
    addEntities({{1, "antigo"}});
    // The unmatched row has no key: its insert fails after the update ran.
    const int c = code([&] {
        db.exec("MERGE INTO TELVO_VEN.ENTIDADE E "
                "USING (SELECT 1 ID, 'novo' NOME FROM DUAL UNION ALL SELECT NULL, 'sem' FROM DUAL) S "
                "ON (E.ID_ENTIDADE = S.ID) WHEN MATCHED THEN UPDATE SET E.NOME = S.NOME "
                "WHEN NOT MATCHED THEN INSERT (ID_ENTIDADE, NOME) VALUES (S.ID, S.NOME)");
    });
    EXPECT_EQ(c, 1400);
    // The old name shows that the update of row 1 was taken back with the failed insert, and the
    // next check that the failure left no transaction open on the connection.
    EXPECT_EQ(entities(), "1|antigo");
    EXPECT_FALSE(db.connection()->inTransaction());
}

// A block sends its MERGE like any DML: both clauses run, and a failure of
// the second undoes the first with the rest of the block.
TEST_F(OracleConstructs, MergeInsideABlockRunsAsPartOfItsUnit)
{
    addEntities({{1, "antigo"}});
    // The %s stands for the key of the second source row: NULL makes the insert fail, 2 lets it
    // pass. The name stays a bind variable, so it also has to reach the MERGE from outside the
    // block.
    const std::string merge =
        "MERGE INTO TELVO_VEN.ENTIDADE E "
        "USING (SELECT 1 ID, :Nome NOME FROM DUAL UNION ALL SELECT %s, 'dois' FROM DUAL) S "
        "ON (E.ID_ENTIDADE = S.ID) WHEN MATCHED THEN UPDATE SET E.NOME = S.NOME "
        "WHEN NOT MATCHED THEN INSERT (ID_ENTIDADE, NOME) VALUES (S.ID, S.NOME)";
    // The local string named text hides testdb::text inside this lambda only; the calls below
    // still mean the function that makes a value.
    auto block = [&](const char *key) {
        std::string text = merge;
        text.replace(text.find("%s"), 2, key);
        return "BEGIN " + text + "; COMMIT; END;";
    };
    // The insert raises before the block gets to its COMMIT, so the rename of row 1 must not
    // survive.
    EXPECT_EQ(code([&] { db.exec(block("NULL"), {{"Nome", text("novo")}}); }), 1400);
    EXPECT_EQ(entities(), "1|antigo");
    // The same block with a usable key runs on the database the failed one left behind, and its
    // own COMMIT ends the transaction.
    db.exec(block("2"), {{"Nome", text("novo")}});
    EXPECT_EQ(entities(), "1|novo;2|dois");
    EXPECT_FALSE(db.connection()->inTransaction());
}

// Covers the alias in the SET list and in the WHERE, and DELETE both with and without FROM. The
// result is the number of rows touched, 0 where nothing matches.
TEST_F(OracleConstructs, UpdateAndDeleteThroughATableAlias)
{
    addEntities({{1, "a"}, {2, "b"}, {3, "c"}});
    EXPECT_EQ(
        db.exec("UPDATE TELVO_VEN.ENTIDADE E SET E.NOME = 'z' WHERE E.ID_ENTIDADE = :Id", {{"Id", num(1)}}),
        1);
    EXPECT_EQ(db.exec("DELETE FROM TELVO_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = :Id", {{"Id", num(2)}}), 1);
    EXPECT_EQ(db.exec("DELETE TELVO_VEN.ENTIDADE E WHERE E.NOME = 'nenhum'"), 0);
    EXPECT_EQ(entities(), "1|z;3|c");
}

// One query giving a single value, with the text that value must show.
struct ConstructScalarCase
{
    // Becomes part of the googletest name, so it has to be unique among the cases and made of
    // letters and digits.
    const char *name;
    const char *sql;
    const char *expected; // "<null>" for NULL, "ORA-n" for an error
};

// Takes the database and the table function from OracleConstructs and adds only the parameter, so
// its cases run on the same fixture as the tests above.
class Scalars : public OracleConstructs, public ::testing::WithParamInterface<ConstructScalarCase>
{
};

TEST_P(Scalars, GiveOracleResult)
{
    // SYSDATE must be fixed before the query runs, as ToCharOfSysdate expects this very day. The
    // time of day is set too, to show that TO_CHAR without a format leaves it out.
    db.setClock(2026, 12, 14, 10, 30, 0);
    // The leading zero matters: '07' equals 7 as a number but differs from '7' as text, so
    // TextColumnEqualsNumber gives 1 only if the column is converted.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(7)}, {"NOME", text("07")}});
    db.insert("TELVO_VEN.PEDIDO",
              {{"SEQUENCIAL_PEDIDO", num(1)}, {"DATA_EMISSAO", testdb::date(2026, 2, 3, 8, 0)}});
    std::string result;
    try {
        // A raised error becomes a result like any other, so cases that fail and cases that give a
        // value share one table.
        result = show(db.value(GetParam().sql));
    } catch (const dbserver::OracleError &e) {
        result = "ORA-" + std::to_string(e.code());
    }
    EXPECT_EQ(result, GetParam().expected);
}

// Some values are chosen to tell two readings apart. '10' > 7 holds for numbers but not for texts,
// where '1' sorts before '7'. Padding 'x' to 6 with 'ab' needs five characters, so the filler is
// cut to 'ababa'. An 'é' takes two bytes, so 4,000 bytes hold 2,000 of them. Padding stops quietly
// at the limit, while concatenation and REPLACE raise 1489 beyond it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scalars,
    ::testing::Values(
        ConstructScalarCase{"TrimLeading", "SELECT TRIM(LEADING '0' FROM '00120') FROM DUAL", "120"},
        ConstructScalarCase{"TrimTrailing", "SELECT TRIM(TRAILING '0' FROM '00120') FROM DUAL", "0012"},
        ConstructScalarCase{"TrimBoth", "SELECT TRIM(BOTH 'x' FROM 'xxaxx') FROM DUAL", "a"},
        ConstructScalarCase{"TrimCharacterWithoutMode", "SELECT TRIM('x' FROM 'xaxx') FROM DUAL", "a"},
        ConstructScalarCase{"TrimLeadingSpaces", "SELECT TRIM(LEADING FROM '  a ') || '|' FROM DUAL", "a |"},
        ConstructScalarCase{"TrimToNothingIsNull", "SELECT TRIM(LEADING '0' FROM '000') FROM DUAL", "<null>"},
        ConstructScalarCase{"TrimSetOfTwoRaises", "SELECT TRIM(LEADING 'ab' FROM 'abc') FROM DUAL",
                            "ORA-30001"},
        ConstructScalarCase{"ToCharOfSysdate", "SELECT TO_CHAR(SYSDATE) FROM DUAL", "14/12/2026"},
        ConstructScalarCase{"ToCharOfDateColumn", "SELECT TO_CHAR(P.DATA_EMISSAO) FROM TELVO_VEN.PEDIDO P",
                            "03/02/2026"},
        ConstructScalarCase{"ToCharOfNumberColumn", "SELECT TO_CHAR(SEQUENCIAL_PEDIDO) FROM TELVO_VEN.PEDIDO",
                            "1"},
        ConstructScalarCase{"TextColumnEqualsNumber",
                            "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE NOME = 7", "1"},
        ConstructScalarCase{"NumberColumnEqualsText",
                            "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = '7'", "1"},
        ConstructScalarCase{"NumberColumnBelowText",
                            "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE '10' > ID_ENTIDADE", "1"},
        ConstructScalarCase{"TextLiteralEqualsNumber", "SELECT COUNT(*) FROM DUAL WHERE '1,5' = 1.5", "1"},
        ConstructScalarCase{"NumberColumnAgainstNonNumberRaises",
                            "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = 'sete'", "ORA-1722"},
        ConstructScalarCase{"TextComparedWithTextStaysText",
                            "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE E WHERE E.NOME = 7 OR E.NOME = 'x'",
                            "1"},
        ConstructScalarCase{
            "PadRepeatsALongerFillerAndCutsIt",
            "SELECT LPAD('x', 6, 'ab') || RPAD('x', 6, 'ab') || RPAD('xyz', 2, 'a') FROM DUAL",
            "ababaxxababaxy"},
        // Texts in SQL end at 4,000 bytes, as on the server.
        ConstructScalarCase{"PadStopsAtTheTextLimit", "SELECT LENGTH(RPAD('x', 5000, 'y')) FROM DUAL",
                            "4000"},
        ConstructScalarCase{"PadOfAHugeWidthStopsThere", "SELECT LENGTH(LPAD('x', 2000000000)) FROM DUAL",
                            "4000"},
        ConstructScalarCase{"PadLimitIsInBytes", "SELECT LENGTH(RPAD('é', 4000, 'é')) FROM DUAL", "2000"},
        ConstructScalarCase{"ConcatenationPastTheLimitRaises", "SELECT RPAD('x', 4000, 'x') || 'y' FROM DUAL",
                            "ORA-1489"},
        ConstructScalarCase{"ConcatenationUpToTheLimit",
                            "SELECT LENGTH(RPAD('x', 3999, 'x') || 'y') FROM DUAL", "4000"},
        ConstructScalarCase{"ReplacementPastTheLimitRaises",
                            "SELECT REPLACE(RPAD('x', 4000, 'x'), 'x', RPAD('y', 4000, 'y')) FROM DUAL",
                            "ORA-1489"},
        ConstructScalarCase{"ReplacementUpToTheLimit",
                            "SELECT LENGTH(REPLACE(RPAD('x', 2000, 'x'), 'x', 'yy')) FROM DUAL", "4000"}),
    [](const auto &info) { return std::string(info.param.name); });

// It is the text that becomes a number, not the number a text: 'um' would otherwise merely differ
// from '1' and the count would be 0 instead of an error.
TEST_F(OracleConstructs, TextColumnHoldingNoNumberRaisesWhenComparedWithANumber)
{
    addEntities({{1, "um"}});
    EXPECT_EQ(code([&] { db.value("SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE NOME = 1"); }), 1722);
}

// '10,0' uses the decimal comma and finds key 10 only when read as a number. The same query with
// 'x' raises 1722 instead of finding nothing.
TEST_F(OracleConstructs, ParameterBoundAsTextComparesWithANumberAsANumber)
{
    addEntities({{10, "dez"}});
    EXPECT_EQ(
        show(db.value("SELECT NOME FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = :Id", {{"Id", text("10,0")}})),
        "dez");
    EXPECT_EQ(show(db.value("SELECT COUNT(*) FROM DUAL WHERE :P = 1", {{"P", text("1")}})), "1");
    EXPECT_EQ(
        code([&] {
            db.value("SELECT NOME FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = :Id", {{"Id", text("x")}});
        }),
        1722);
}

// An aggregate without GROUP BY gives one row, so a limit applied to its result would cut nothing
// and the first count would be 3. Applied to the rows read, ROWNUM = 1 leaves one to count.
TEST_F(OracleConstructs, RownumFiltersRowsBeforeAggregatesAndGrouping)
{
    addEntities({{1, "a"}, {2, "b"}, {3, "c"}});
    EXPECT_EQ(show(db.value("SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE ROWNUM = 1")), "1");
    EXPECT_EQ(show(db.value("SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE E WHERE E.ATIVA = 1 AND ROWNUM <= 2")),
              "2");
    // No key is above 5, yet COUNT still gives its one row, holding 0.
    EXPECT_EQ(show(db.value("SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE > 5 AND ROWNUM = 1")),
              "0");
    EXPECT_EQ(show(db.value("SELECT SUM(E.ID_ENTIDADE) FROM TELVO_VEN.ENTIDADE E WHERE ROWNUM < 4")), "6");
    // Three entities give six pairs with A <= B, of which ROWNUM keeps four. They all share one
    // ATIVA, so there is a single group of 4; a limit applied after the grouping would show 6.
    EXPECT_EQ(rows(*db.connection(), "SELECT COUNT(*) FROM TELVO_VEN.ENTIDADE A, TELVO_VEN.ENTIDADE B "
                                     "WHERE A.ID_ENTIDADE <= B.ID_ENTIDADE AND ROWNUM <= 4 GROUP BY A.ATIVA"),
              "4");
}

} // namespace
