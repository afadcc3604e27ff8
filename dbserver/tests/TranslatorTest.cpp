// Each translated construct, as exact SQLite text.

#include "Driver.h"
#include "Translator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using dbserver::translate;

// TELVO_VEN.PEDIDO has a number (its NOT NULL key), a text and a date column; TELVO_VEN.PKG_PRECO.PRECOS
// is a table function.
dbserver::TranslationContext context()
{
    // The callbacks compare names exactly and in upper case, so they answer only if translate
    // upper-cases a name before asking. The case "SELECT telvo.f(:1, 2)" depends on this:
    // isFunction knows "TELVO.F", and the expected text carries 'TELVO.F'. The lambdas capture
    // nothing, so the context can be returned by value and outlive this call. It sets no
    // declaredType and no columnNames; writingContext() adds those two.
    dbserver::TranslationContext c;
    c.isFunction = [](const std::string &name) {
        // A true answer does not make each use of the name a call. TELVO.F also stands as a table
        // in TableNamedLikeAFunction, where INSERT INTO and FROM give the quoted table name and
        // only TELVO.F(A) becomes ora_call. A qualified name followed by parentheses that is not
        // listed here, such as TELVO.PKG_X.F(1), is expected to be rejected.
        return name == "TELVO.PKG_TELVO.GET_EMPRESA" || name == "TELVO.F";
    };
    // Such a name inside TABLE(...) becomes a quoted SQLite table-valued function. The parentheses
    // are written even when the Oracle text has none: TABLE(telvo_ven.pkg_preco.precos) gives
    // "TELVO_VEN.PKG_PRECO.PRECOS"().
    c.isTableFunction = [](const std::string &name) { return name == "TELVO_VEN.PKG_PRECO.PRECOS"; };
    // The column type decides which side of a comparison is converted and whether TO_CHAR needs a
    // format. An empty optional means the type is unknown, and the expression is then expected to
    // stay as written.
    c.columnType = [](const std::string &table,
                      const std::string &column) -> std::optional<dbserver::ColumnType> {
        // Tables other than PEDIDO have no known types, so their comparisons get no conversion:
        // CHAVE = :Chave on TELVO.CLAUSULA_IN becomes plain CHAVE = ?1. Giving types to more
        // tables here could change the expected text of cases that look unrelated.
        if (table != "TELVO_VEN.PEDIDO")
            return std::nullopt;
        // With a number column it is the other operand that is converted, on whichever side it
        // stands: '7' < P.SEQUENCIAL_PEDIDO gives ora_coerce_number('7') on the left, and a
        // parameter becomes ora_coerce_number(?1). The column itself stays bare.
        if (column == "SEQUENCIAL_PEDIDO")
            return dbserver::ColumnType::Number;
        // A text column compared with a number is itself converted, as
        // TO_NUMBER(NUMERO_PEDIDO_CLIENTE) = 10. Compared with a parameter, both sides stay as
        // they are. In a SET clause the equals sign assigns, so the same column and the same 10
        // are left alone there.
        if (column == "NUMERO_PEDIDO_CLIENTE")
            return dbserver::ColumnType::Varchar2;
        // TO_CHAR with one argument depends on the session's date format in Oracle, so for a date
        // column the format is passed explicitly as ora_date_format(). TO_CHAR of the number
        // column keeps its single argument.
        if (column == "DATA_PEDIDO")
            return dbserver::ColumnType::Date;
        return std::nullopt;
    };
    // Decides whether ORDER BY needs an explicit place for NULLs. Oracle sorts NULL as the largest
    // value and SQLite as the smallest, hence NULLS LAST ascending and NULLS FIRST descending. A
    // NOT NULL key can do without either, but only while its table cannot be filled with NULLs by
    // an outer join and its alias names one table: the LEFT JOIN, RIGHT JOIN, reused alias and
    // derived table cases all expect the suffix back, although this callback still answers true
    // for the key.
    c.isNotNull = [](const std::string &table, const std::string &column) {
        return table == "TELVO_VEN.PEDIDO" && column == "SEQUENCIAL_PEDIDO";
    };
    return c;
}

// One translation and its expected result, shared by the three suites that compare text. The cases
// are built by position, so the order of the fields matters: swapping two of them would still
// compile, since all are plain strings.
struct TranslationCase
{
    // Becomes the last part of the GoogleTest name through the lambda at the end of each suite. It
    // must be non-empty, hold only letters, digits and underscores, and be unique within its
    // suite, or GoogleTest refuses the instantiation.
    const char *name;
    // Long statements are split into adjacent literals that the compiler joins without a
    // separator, so the space at the end of a piece is part of the SQL.
    const char *oracle;
    // Compared character by character, including spaces left by removed text. Dropping a hint
    // leaves two spaces in "SELECT  X FROM DUAL", and a ROWNUM condition ends in "LIMIT 1 " with a
    // trailing space. Tidying such spaces here makes the case fail.
    const char *sqlite;
};

// Empty because the parameter is all the state a case needs. Each suite still has its own fixture
// class, since GoogleTest ties a TEST_P body and its list of cases together by the fixture's name,
// and the bodies differ in the context they pass.
class Translates : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(Translates, ToExpectedSqlite)
{
    // Each case gets a fresh context, so none can affect another. Only the text is compared and
    // nothing is run, so the ora_ functions and the tables named in the cases need not exist.
    EXPECT_EQ(translate(GetParam().oracle, context()).sql, GetParam().sqlite);
}

// Parameters are numbered by their first place in the SQLite text, without regard to case: :A, :a,
// :B give ?1, ?1, ?2. In Merge, :Seq comes first in Oracle, but the UPDATE written first starts
// with :Obs, so :Obs is ?1 and :Seq is ?2 in both statements. A ROWNUM condition turns into 1=1 so
// that the AND around it stays valid, and its bound moves to LIMIT: < 3 gives 2. Before COUNT or
// GROUP BY the limited rows go into a derived table, because a plain LIMIT would cut the groups,
// not the rows counted.
INSTANTIATE_TEST_SUITE_P(
    Constructs, Translates,
    ::testing::Values(
        TranslationCase{"SchemaTable", "SELECT X FROM TELVO_VEN.PEDIDO",
                        "SELECT X FROM \"TELVO_VEN.PEDIDO\""},
        TranslationCase{"SchemaTableColumn", "SELECT telvo_ven.pedido.x FROM telvo_ven.pedido",
                        "SELECT \"TELVO_VEN.PEDIDO\".X FROM \"TELVO_VEN.PEDIDO\""},
        TranslationCase{"Nextval", "SELECT TELVO.SQ_X.NEXTVAL FROM DUAL",
                        "SELECT ora_nextval('TELVO.SQ_X') FROM DUAL"},
        TranslationCase{"Currval", "SELECT TELVO.SQ_X.CURRVAL V FROM DUAL",
                        "SELECT ora_currval('TELVO.SQ_X') V FROM DUAL"},
        TranslationCase{"SysdateGetsItsName", "SELECT SYSDATE FROM DUAL",
                        "SELECT ora_sysdate() \"SYSDATE\" FROM DUAL"},
        TranslationCase{"UserAndUid", "SELECT USER, UID CODIGO_USER FROM DUAL",
                        "SELECT ora_user() \"USER\", ora_uid() CODIGO_USER FROM DUAL"},
        TranslationCase{"FunctionWithoutParentheses", "select TELVO.PKG_TELVO.Get_Empresa EMPRESA from dual",
                        "select ora_call('TELVO.PKG_TELVO.GET_EMPRESA') EMPRESA from dual"},
        TranslationCase{"FunctionWithArguments", "SELECT telvo.f(:1, 2) FROM DUAL",
                        "SELECT ora_call('TELVO.F', ?1, 2) FROM DUAL"},
        TranslationCase{"FunctionWithEmptyParentheses", "SELECT TELVO.F() FROM DUAL",
                        "SELECT ora_call('TELVO.F') FROM DUAL"},
        TranslationCase{
            "TableNamedLikeAFunction", "INSERT INTO TELVO.F (A) SELECT A FROM TELVO.F WHERE TELVO.F(A) = 1",
            "INSERT INTO \"TELVO.F\" (A) SELECT A FROM \"TELVO.F\" WHERE ora_call('TELVO.F', A) = 1"},
        TranslationCase{"DeleteWithoutFrom", "DELETE TELVO.CLAUSULA_IN WHERE CHAVE = :Chave",
                        "DELETE FROM \"TELVO.CLAUSULA_IN\" WHERE CHAVE = ?1"},
        TranslationCase{"RepeatedParameterIsOne", "SELECT 1 FROM DUAL WHERE :A = 1 OR :a = 2 OR :B = 3",
                        "SELECT 1 FROM DUAL WHERE ora_coerce_number(?1) = 1 OR ora_coerce_number(?1) = 2 OR "
                        "ora_coerce_number(?2) = 3"},
        TranslationCase{"DoubledColonIsLiteralColon", "SELECT 'x' FROM DUAL /* a ::= b */ WHERE 1 = 1",
                        "SELECT 'x' FROM DUAL /* a ::= b */ WHERE 1 = 1"},
        TranslationCase{"LiteralsAndCommentsUntouched", "SELECT 'TELVO.X :p' FROM DUAL /* Clausula WHERE */",
                        "SELECT 'TELVO.X :p' FROM DUAL /* Clausula WHERE */"},
        TranslationCase{"EmptyLiteralIsNull", "SELECT NVL('', 'a') FROM DUAL",
                        "SELECT NVL(NULL, 'a') FROM DUAL"},
        TranslationCase{"HintDropped", "SELECT /*+ INDEX(P) */ X FROM DUAL", "SELECT  X FROM DUAL"},
        TranslationCase{"RownumEqualsOne", "SELECT X FROM T WHERE ROWNUM = 1",
                        "SELECT X FROM T WHERE 1=1 LIMIT 1 "},
        TranslationCase{"RownumInSubquery", "SELECT * FROM (SELECT X FROM T WHERE rownum <= 5) Y",
                        "SELECT * FROM (SELECT X FROM T WHERE 1=1 LIMIT 5 ) Y"},
        // A derived table whose stored function's column its reader names more
        // than once is read whole, the function running once a row; one named
        // once, one its reader filters, joins or orders no more, and one
        // without stored calls are merged as SQLite merges them.
        TranslationCase{"StoredCallViewNamedTwiceReadWhole",
                        "SELECT V.F, V.F + 1, B FROM (SELECT TELVO.F(A) F, B FROM T) V",
                        "SELECT V.F, V.F + 1, B FROM (SELECT ora_call('TELVO.F', A) F, B FROM T LIMIT -1 "
                        "OFFSET 0) V"},
        TranslationCase{"StoredCallViewWithRownumReadWhole",
                        "SELECT F, F FROM (SELECT TELVO.F(A) F FROM T WHERE ROWNUM <= 5) ORDER BY 1",
                        "SELECT F, F FROM (SELECT ora_call('TELVO.F', A) F FROM T WHERE 1=1 LIMIT 5  OFFSET "
                        "0) ORDER BY 1 NULLS LAST"},
        TranslationCase{"StoredCallViewNamedOnceMerged",
                        "SELECT V.F, V.B FROM (SELECT TELVO.F(A) F, B FROM T) V",
                        "SELECT V.F, V.B FROM (SELECT ora_call('TELVO.F', A) F, B FROM T) V"},
        TranslationCase{"StoredCallViewNamedOnceUnderItsOwnNameMerged",
                        "SELECT SUM(F) F, MAX(B) AS B FROM (SELECT TELVO.F(A) F, B FROM T)",
                        "SELECT SUM(F) F, MAX(B) AS B FROM (SELECT ora_call('TELVO.F', A) F, B FROM T)"},
        TranslationCase{"StoredCallViewFilteredMerged",
                        "SELECT V.F, V.F FROM (SELECT TELVO.F(A) F, B FROM T) V WHERE V.B = 1",
                        "SELECT V.F, V.F FROM (SELECT ora_call('TELVO.F', A) F, B FROM T) V WHERE V.B = 1"},
        TranslationCase{
            "StoredCallViewJoinedMerged",
            "SELECT V.F, V.F FROM (SELECT TELVO.F(A) F FROM T) V JOIN U ON U.A = V.F",
            "SELECT V.F, V.F FROM (SELECT ora_call('TELVO.F', A) F FROM T) V JOIN U ON U.A = V.F"},
        TranslationCase{"PlainViewMerged", "SELECT V.A, V.A FROM (SELECT A FROM T) V",
                        "SELECT V.A, V.A FROM (SELECT A FROM T) V"},
        TranslationCase{"RownumBelow", "SELECT X FROM T WHERE A = 1 AND ROWNUM < 3",
                        "SELECT X FROM T WHERE A = 1 AND 1=1 LIMIT 2 "},
        TranslationCase{"NullsLastAscending", "SELECT X FROM T ORDER BY X",
                        "SELECT X FROM T ORDER BY X NULLS LAST"},
        TranslationCase{"NullsFirstDescending", "SELECT X FROM T ORDER BY X DESC, Y",
                        "SELECT X FROM T ORDER BY X DESC NULLS FIRST, Y NULLS LAST"},
        // A column that never reads NULL keeps SQLite's order, so an index can give it.
        TranslationCase{
            "NeverNullKeyOrderedAsWritten",
            "SELECT 1 FROM TELVO_VEN.PEDIDO P ORDER BY P.DATA_PEDIDO DESC, P.SEQUENCIAL_PEDIDO DESC",
            "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" P ORDER BY P.DATA_PEDIDO DESC NULLS FIRST, "
            "P.SEQUENCIAL_PEDIDO DESC"},
        TranslationCase{
            "ColumnsAnInnerJoinEquatesOrderedAsWritten",
            "SELECT 1 FROM TELVO.X A JOIN TELVO.Y B ON B.K = A.K AND B.C > 1 ORDER BY A.K, B.K, A.C",
            "SELECT 1 FROM \"TELVO.X\" A JOIN \"TELVO.Y\" B ON B.K = A.K AND B.C > 1 ORDER BY A.K, "
            "B.K, A.C NULLS LAST"},
        TranslationCase{
            "ColumnsAnOuterJoinEquatesMayBeNull",
            "SELECT 1 FROM TELVO.X A LEFT JOIN TELVO.Y B ON B.K = A.K ORDER BY A.K",
            "SELECT 1 FROM \"TELVO.X\" A LEFT JOIN \"TELVO.Y\" B ON B.K = A.K ORDER BY A.K NULLS LAST"},
        TranslationCase{
            "ColumnsAnEitherOrJoinComparesMayBeNull",
            "SELECT 1 FROM TELVO.X A JOIN TELVO.Y B ON B.K = A.K OR B.C = A.C ORDER BY A.K",
            "SELECT 1 FROM \"TELVO.X\" A JOIN \"TELVO.Y\" B ON B.K = A.K OR B.C = A.C ORDER BY A.K "
            "NULLS LAST"},
        TranslationCase{"KeyOfLeftJoinedTableMayBeNull",
                        "SELECT 1 FROM TELVO.X X LEFT OUTER JOIN TELVO_VEN.PEDIDO P ON P.A = X.A "
                        "ORDER BY P.SEQUENCIAL_PEDIDO DESC",
                        "SELECT 1 FROM \"TELVO.X\" X LEFT OUTER JOIN \"TELVO_VEN.PEDIDO\" P ON P.A = X.A "
                        "ORDER BY P.SEQUENCIAL_PEDIDO DESC NULLS FIRST"},
        TranslationCase{"KeyUnderRightJoinMayBeNull",
                        "SELECT 1 FROM TELVO_VEN.PEDIDO P RIGHT JOIN TELVO.X X ON P.A = X.A "
                        "ORDER BY P.SEQUENCIAL_PEDIDO",
                        "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" P RIGHT JOIN \"TELVO.X\" X ON P.A = X.A "
                        "ORDER BY P.SEQUENCIAL_PEDIDO NULLS LAST"},
        TranslationCase{"AliasOfTwoTablesIsUnknown",
                        "SELECT 1 FROM TELVO_VEN.PEDIDO P WHERE EXISTS (SELECT 1 FROM TELVO.X P) "
                        "ORDER BY P.SEQUENCIAL_PEDIDO",
                        "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" P WHERE EXISTS (SELECT 1 FROM \"TELVO.X\" P) "
                        "ORDER BY P.SEQUENCIAL_PEDIDO NULLS LAST"},
        TranslationCase{"DerivedTableNamedLikeATableMayBeNull",
                        "SELECT * FROM (SELECT NULL SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO P) P "
                        "ORDER BY P.SEQUENCIAL_PEDIDO",
                        "SELECT * FROM (SELECT NULL SEQUENCIAL_PEDIDO FROM \"TELVO_VEN.PEDIDO\" P) P "
                        "ORDER BY P.SEQUENCIAL_PEDIDO NULLS LAST"},
        TranslationCase{"Division", "SELECT A / B FROM T", "SELECT A / ora_divisor(B) FROM T"},
        TranslationCase{"Concatenation", "SELECT 'a' || B || 'c' X FROM T",
                        "SELECT ora_concat('a' , B , 'c') X FROM T"},
        TranslationCase{"ConcatenationInsideFunction", "SELECT NVL(A || B, 'x') FROM T",
                        "SELECT NVL(ora_concat(A , B), 'x') FROM T"},
        TranslationCase{"Minus", "SELECT A FROM T MINUS SELECT A FROM U",
                        "SELECT A FROM T EXCEPT SELECT A FROM U"},
        TranslationCase{"ForUpdateDropped", "SELECT A FROM T WHERE B = 1 FOR UPDATE NOWAIT",
                        "SELECT A FROM T WHERE B = 1 "},
        TranslationCase{"Rowid", "SELECT ROWID, A FROM T WHERE ROWID = :R",
                        "SELECT rowid \"ROWID\", A FROM T WHERE rowid = ?1"},
        TranslationCase{
            "TableFunction",
            "SELECT P.PRECO FROM TABLE(TELVO_VEN.PKG_PRECO.PRECOS(:Tabela, :Produto)) P WHERE P.PRECO > 0",
            "SELECT P.PRECO FROM \"TELVO_VEN.PKG_PRECO.PRECOS\"(?1, ?2) P WHERE P.PRECO > 0"},
        TranslationCase{"TableFunctionWithoutArguments", "SELECT * FROM TABLE(telvo_ven.pkg_preco.precos)",
                        "SELECT * FROM \"TELVO_VEN.PKG_PRECO.PRECOS\"()"},
        TranslationCase{
            "Merge",
            "MERGE INTO TELVO_VEN.PEDIDO D USING (SELECT :Seq SEQ FROM DUAL) S ON (D.SEQUENCIAL_PEDIDO = "
            "S.SEQ) "
            "WHEN MATCHED THEN UPDATE SET D.OBSERVACAO = :Obs "
            "WHEN NOT MATCHED THEN INSERT (SEQUENCIAL_PEDIDO, OBSERVACAO) VALUES (S.SEQ, :Obs)",

            "UPDATE \"TELVO_VEN.PEDIDO\" AS D SET OBSERVACAO = ?1 FROM (SELECT ?2 SEQ FROM DUAL) S WHERE "
            "(D.SEQUENCIAL_PEDIDO = S.SEQ); INSERT INTO \"TELVO_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO, OBSERVACAO) "
            "SELECT S.SEQ, ?1 FROM (SELECT ?2 SEQ FROM DUAL) S WHERE NOT EXISTS (SELECT 1 FROM "
            "\"TELVO_VEN.PEDIDO\" AS D WHERE (D.SEQUENCIAL_PEDIDO = S.SEQ))"},
        TranslationCase{
            "MergeInsertOnlyFromTable",
            "MERGE INTO TELVO_VEN.DISTRIBUICAO D USING TELVO_VEN.ITEM I ON (D.ITEM = I.ITEM) "
            "WHEN NOT MATCHED THEN INSERT (ID, ITEM) VALUES (TELVO_VEN.SQ_D.NEXTVAL, I.ITEM) "
            "WHERE I.PEDIDO = :P",

            "INSERT INTO \"TELVO_VEN.DISTRIBUICAO\" (ID, ITEM) SELECT ora_nextval('TELVO_VEN.SQ_D'), I.ITEM "
            "FROM \"TELVO_VEN.ITEM\" I WHERE NOT EXISTS (SELECT 1 FROM \"TELVO_VEN.DISTRIBUICAO\" AS D "
            "WHERE (D.ITEM = I.ITEM)) AND (I.PEDIDO = ?1)"},
        TranslationCase{
            "UpdateWithAlias",
            "UPDATE TELVO_VEN.PEDIDO P SET P.OBSERVACAO = 'x', (P.A, P.B) = "
            "(SELECT 1, 2 FROM DUAL) WHERE P.SEQUENCIAL_PEDIDO = :Seq",
            "UPDATE \"TELVO_VEN.PEDIDO\" AS P SET OBSERVACAO = 'x', (A, B) = (SELECT 1, 2 FROM DUAL) "
            "WHERE P.SEQUENCIAL_PEDIDO = ?1"},
        TranslationCase{"DeleteWithAlias", "DELETE FROM TELVO_VEN.ITEM I WHERE I.PEDIDO = :P",
                        "DELETE FROM \"TELVO_VEN.ITEM\" AS I WHERE I.PEDIDO = ?1"},
        TranslationCase{"DeleteWithAliasWithoutFrom", "DELETE TELVO_VEN.ITEM I WHERE I.PEDIDO = :P",
                        "DELETE FROM \"TELVO_VEN.ITEM\" AS I WHERE I.PEDIDO = ?1"},
        TranslationCase{"TrimLeading", "SELECT TRIM(LEADING '0' FROM A) FROM T",
                        "SELECT ora_trim('LEADING', A, '0') FROM T"},
        TranslationCase{"TrimTrailing", "SELECT TRIM(TRAILING '.' FROM A || B) FROM T",
                        "SELECT ora_trim('TRAILING', ora_concat(A , B), '.') FROM T"},
        TranslationCase{"TrimBothImplied", "SELECT TRIM('x' FROM A) FROM T",
                        "SELECT ora_trim('BOTH', A, 'x') FROM T"},
        TranslationCase{"TrimPlainUntouched", "SELECT TRIM(A) FROM T", "SELECT TRIM(A) FROM T"},
        TranslationCase{"ToCharOfDateColumn", "SELECT TO_CHAR(P.DATA_PEDIDO) FROM TELVO_VEN.PEDIDO P",
                        "SELECT TO_CHAR(P.DATA_PEDIDO, ora_date_format()) FROM \"TELVO_VEN.PEDIDO\" P"},
        TranslationCase{"ToCharOfSysdate", "SELECT TO_CHAR(TRUNC(SYSDATE)) D FROM DUAL",
                        "SELECT TO_CHAR(TRUNC(ora_sysdate()), ora_date_format()) D FROM DUAL"},
        TranslationCase{"ToCharOfNumberUntouched", "SELECT TO_CHAR(SEQUENCIAL_PEDIDO) FROM TELVO_VEN.PEDIDO",
                        "SELECT TO_CHAR(SEQUENCIAL_PEDIDO) FROM \"TELVO_VEN.PEDIDO\""},
        TranslationCase{"TextColumnComparedWithNumber",
                        "SELECT 1 FROM TELVO_VEN.PEDIDO WHERE NUMERO_PEDIDO_CLIENTE = 10",
                        "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" WHERE TO_NUMBER(NUMERO_PEDIDO_CLIENTE) = 10"},
        TranslationCase{
            "NumberColumnComparedWithTextAndParameter",
            "SELECT 1 FROM TELVO_VEN.PEDIDO P WHERE '7' < P.SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO = :S",

            "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" P WHERE ora_coerce_number('7') < P.SEQUENCIAL_PEDIDO AND "
            "P.SEQUENCIAL_PEDIDO = ora_coerce_number(?1)"},
        TranslationCase{"TextColumnComparedWithTextUntouched",
                        "SELECT 1 FROM TELVO_VEN.PEDIDO WHERE NUMERO_PEDIDO_CLIENTE = :N",
                        "SELECT 1 FROM \"TELVO_VEN.PEDIDO\" WHERE NUMERO_PEDIDO_CLIENTE = ?1"},
        TranslationCase{"AssignmentIsNoComparison", "UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO_CLIENTE = 10",
                        "UPDATE \"TELVO_VEN.PEDIDO\" SET NUMERO_PEDIDO_CLIENTE = 10"},
        TranslationCase{"RownumBeforeCount", "SELECT COUNT(*) FROM T WHERE A = 1 AND ROWNUM = 1",
                        "SELECT COUNT(*) FROM (SELECT * FROM T WHERE A = 1 AND 1=1 LIMIT 1) T"},
        TranslationCase{"RownumBeforeGroupingOfAJoin",
                        "SELECT A.X, MAX(B.Y) FROM T A, U B WHERE A.K = B.K AND ROWNUM <= 10 GROUP BY A.X",
                        "SELECT X, MAX(Y) FROM (SELECT * FROM T A, U B WHERE A.K = B.K AND 1=1  LIMIT 10) "
                        "ora_rows GROUP BY X"}),
    [](const auto &info) { return std::string(info.param.name); });

// TELVO_VEN.ITEM declares a key NUMBER(10), a price NUMBER(12,2), a date, a text and a plain number.
dbserver::TranslationContext writingContext()
{
    // Static, so the lambdas below can use it without capturing it and it outlives the returned
    // context. The order is the table's column order, and expected texts rely on it. Each
    // declaration leads to its own treatment of a written expression: NUMBER(10) gives
    // ora_number_fit(..., 10, 0), NUMBER(12,2) gives ora_number_fit(..., 12, 2), plain NUMBER
    // gives ora_coerce_number, DATE gives ora_coerce_date, and the VARCHAR2 values in the cases
    // stay unwrapped.
    static const std::vector<std::pair<std::string, std::string>> item = {{"ID", "NUMBER(10)"},
                                                                          {"PRECO", "NUMBER(12,2)"},
                                                                          {"DATA", "DATE"},
                                                                          {"OBS", "VARCHAR2(10)"},
                                                                          {"PESO", "NUMBER"}};
    // Keeps the functions and PEDIDO types of context(). Its columnType still knows nothing of
    // TELVO_VEN.ITEM, so declared types affect what is written to ITEM but not what is compared
    // with it: PRECO <> :V stays PRECO <> ?1.
    dbserver::TranslationContext c = context();
    c.declaredType = [](const std::string &table, const std::string &column) -> std::optional<std::string> {
        // The table is tested inside the loop, so for any table but ITEM, as for an unknown column
        // of ITEM, the search ends without a match and the type is reported as unknown.
        for (const auto &[name, type] : item)
            if (table == "TELVO_VEN.ITEM" && name == column)
                return type;
        return std::nullopt;
    };
    // Returns the names in declaration order, or an empty list for another table. The order shows
    // in two places: ORA_ROWSCN lists the columns as ID,PRECO,DATA,OBS,PESO, and an INSERT without
    // a column list pairs its values by position, so in VALUES (1, 2.5, '02/01/2024', 'a', 3) the
    // third value is treated as the date.
    c.columnNames = [](const std::string &table) {
        std::vector<std::string> names;
        for (const auto &[name, type] : item)
            if (table == "TELVO_VEN.ITEM")
                names.push_back(name);
        return names;
    };
    return c;
}

class WrittenValues : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(WrittenValues, FittedToTheirColumns)
{
    // The context is what separates this suite from Translates: with declared types, a value
    // written to a column is fitted to it. Under context() the same kind of assignment, such as
    // NUMERO_PEDIDO_CLIENTE = 10, passes through unchanged.
    EXPECT_EQ(translate(GetParam().oracle, writingContext()).sql, GetParam().sqlite);
}

// A parameter that is the whole value and occurs once stays bare, since its fit can be applied
// when it is bound. One that occurs twice is wrapped where it is written: in SET PRECO = :V WHERE
// PRECO <> :V, fitting the bound value would also change the comparison. MergeWritesBothWays
// follows the same rule, because :P appears in both the UPDATE and the INSERT. For INSERT ...
// SELECT, the items of each UNION ALL branch are wrapped separately, and an alias such as V stays
// outside the wrapper.
INSTANTIATE_TEST_SUITE_P(
    Writes, WrittenValues,
    ::testing::Values(
        TranslationCase{"ParametersFittedAsBound",
                        "INSERT INTO TELVO_VEN.ITEM (ID, PRECO, DATA, OBS) VALUES (:I, :P, :D, :O)",
                        "INSERT INTO \"TELVO_VEN.ITEM\" (ID, PRECO, DATA, OBS) VALUES (?1, ?2, ?3, ?4)"},
        TranslationCase{
            "ExpressionsWrapped",
            "UPDATE TELVO_VEN.ITEM SET PRECO = PRECO * 1.1, DATA = '01/02/2024', PESO = :P + 1, OBS = 'x' "
            "WHERE ID = :I",
            "UPDATE \"TELVO_VEN.ITEM\" SET PRECO = ora_number_fit(PRECO * 1.1, 12, 2), DATA = "
            "ora_coerce_date('01/02/2024'), PESO = ora_coerce_number(?1 + 1), OBS = 'x' WHERE ID = ?2"},
        TranslationCase{"ParameterUsedTwiceWrapped", "UPDATE TELVO_VEN.ITEM SET PRECO = :V WHERE PRECO <> :V",
                        "UPDATE \"TELVO_VEN.ITEM\" SET PRECO = ora_number_fit(?1, 12, 2) WHERE PRECO <> ?1"},
        TranslationCase{
            "QueryItemsOfEachBranchWrapped",
            "INSERT INTO TELVO_VEN.ITEM (ID, PRECO) SELECT S.ID, NVL(S.VALOR, 0) V FROM TELVO_VEN.S S "
            "UNION ALL SELECT 1, :P FROM DUAL",
            "INSERT INTO \"TELVO_VEN.ITEM\" (ID, PRECO) SELECT ora_number_fit(S.ID, 10, 0), "
            "ora_number_fit(NVL(S.VALOR, 0), 12, 2) V FROM \"TELVO_VEN.S\" S UNION ALL SELECT "
            "ora_number_fit(1, 10, 0), ?1 FROM DUAL"},
        TranslationCase{
            "AllColumnsWithoutAList", "INSERT INTO TELVO_VEN.ITEM VALUES (1, 2.5, '02/01/2024', 'a', 3)",
            "INSERT INTO \"TELVO_VEN.ITEM\" VALUES (ora_number_fit(1, 10, 0), ora_number_fit(2.5, 12, "
            "2), ora_coerce_date('02/01/2024'), 'a', 3)"},
        TranslationCase{
            "RowFromAQuery",
            "UPDATE TELVO_VEN.ITEM I SET (I.PRECO, I.OBS) = (SELECT MAX(X), 'a' FROM DUAL) WHERE I.ID = :I",
            "UPDATE \"TELVO_VEN.ITEM\" AS I SET (PRECO, OBS) = (SELECT ora_number_fit(MAX(X), 12, 2), "
            "'a' FROM DUAL) WHERE I.ID = ?1"},
        TranslationCase{
            "MergeWritesBothWays",
            "MERGE INTO TELVO_VEN.ITEM D USING (SELECT :Id ID FROM DUAL) S ON (D.ID = S.ID) "
            "WHEN MATCHED THEN UPDATE SET D.PRECO = :P "
            "WHEN NOT MATCHED THEN INSERT (ID, PRECO) VALUES (S.ID, :P)",
            "UPDATE \"TELVO_VEN.ITEM\" AS D SET PRECO = ora_number_fit(?1, 12, 2) FROM (SELECT ?2 ID FROM "
            "DUAL) S "
            "WHERE (D.ID = S.ID); INSERT INTO \"TELVO_VEN.ITEM\" (ID, PRECO) SELECT ora_number_fit(S.ID, 10, "
            "0), "
            "ora_number_fit(?1, 12, 2) FROM (SELECT ?2 ID FROM DUAL) S WHERE NOT EXISTS (SELECT 1 FROM "
            "\"TELVO_VEN.ITEM\" AS D WHERE (D.ID = S.ID))"}),
    [](const auto &info) { return std::string(info.param.name); });

// ORA_ROWSCN reads the row's version over every column of its table, named
// as the statement qualifies it; a derived table's column of that name stays.
class RowVersions : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(RowVersions, HashTheirTablesColumns)
{
    // Needs writingContext(), whose columnNames supplies the columns to expand; context() has none
    // to give.
    EXPECT_EQ(translate(GetParam().oracle, writingContext()).sql, GetParam().sqlite);
}

// The qualifier is repeated on each column, so I.ORA_ROWSCN gives I.ID,I.PRECO and so on, while
// the bare form gives unqualified names. A select item without an alias is given the name
// ORA_ROWSCN, so a reader still finds the column by that name; one with an alias keeps it, and in
// a WHERE clause no name is added.
INSTANTIATE_TEST_SUITE_P(
    Versions, RowVersions,
    ::testing::Values(
        TranslationCase{"ByAliasNamedAsOracleNamesIt", "SELECT I.ORA_ROWSCN, I.ID FROM TELVO_VEN.ITEM I",
                        "SELECT ora_rowscn(I.ID,I.PRECO,I.DATA,I.OBS,I.PESO) ORA_ROWSCN, I.ID FROM "
                        "\"TELVO_VEN.ITEM\" I"},
        TranslationCase{
            "AliasedAndInASubquery", "SELECT X.* FROM (SELECT ITEM.ORA_ROWSCN V FROM TELVO_VEN.ITEM) X",
            "SELECT X.* FROM (SELECT ora_rowscn(ITEM.ID,ITEM.PRECO,ITEM.DATA,ITEM.OBS,ITEM.PESO) V "
            "FROM \"TELVO_VEN.ITEM\") X"},
        TranslationCase{"BareInAnUpdate",
                        "UPDATE TELVO_VEN.ITEM SET OBS = 'x' WHERE ID = 1 AND ORA_ROWSCN = :V",
                        "UPDATE \"TELVO_VEN.ITEM\" SET OBS = 'x' WHERE ID = 1 AND "
                        "ora_rowscn(ID,PRECO,DATA,OBS,PESO) = ?1"},
        TranslationCase{"ADerivedTablesColumn", "SELECT X.ORA_ROWSCN FROM (SELECT 1 ORA_ROWSCN FROM DUAL) X",
                        "SELECT X.ORA_ROWSCN FROM (SELECT 1 ORA_ROWSCN FROM DUAL) X"}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers the other half of fitting: a bare parameter leaves no trace in the SQL, so its column's
// fit must travel in paramFits. Entry 0 belongs to ?1, entry 1 to ?2. The INSERT lists OBS, DATA,
// PRECO, an order unlike the table's, so fits taken by table position would not pass.
TEST(WrittenParameters, CarryTheFitOfTheirColumn)
{
    using Kind = dbserver::ColumnFit::Kind;
    const auto t =
        translate("INSERT INTO TELVO_VEN.ITEM (OBS, DATA, PRECO) VALUES (:O, :D, :P)", writingContext());
    // An ASSERT, not an EXPECT, because the lines below index up to 2: with fewer entries the test
    // has to stop here and not read past the end.
    ASSERT_EQ(t.paramFits.size(), 3u);
    EXPECT_EQ(t.paramFits[0].kind, Kind::None);
    EXPECT_EQ(t.paramFits[1].kind, Kind::Date);
    EXPECT_EQ(t.paramFits[2].kind, Kind::LimitedNumber);
    // The scale comes from the declared NUMBER(12,2). It is checked besides the kind because a key
    // declared NUMBER(10) is limited too, but with scale 0.
    EXPECT_EQ(t.paramFits[2].number.limits().scale, 2);
    // A statement that writes no column yields an empty list, not one None entry per parameter.
    // Code that reads paramFits therefore cannot assume an entry for each parameter.
    EXPECT_TRUE(translate("SELECT :A FROM DUAL", writingContext()).paramFits.empty());
}

// A statement that translate must refuse, with the piece of text its error has to mention.
struct RejectedCase
{
    const char *name;
    const char *oracle;
    // Searched for as a case-sensitive substring of the message, so the rest of the wording may
    // change. It need not come from the statement: the unterminated literal is recognised by the
    // word "unterminated".
    const char *token;
};

class Rejects : public ::testing::TestWithParam<RejectedCase>
{
};

TEST_P(Rejects, NamingTheToken)
{
    // Passes only if translate throws an OracleError. If it returns, FAIL records the failure and
    // leaves the test. An exception of another type is not caught here, and GoogleTest reports it
    // as a failure.
    try {
        translate(GetParam().oracle, context());
        FAIL() << "translated";
    } catch (const dbserver::OracleError &e) {
        // The whole message is printed on a mismatch, which shows what the error named in place of
        // the token.
        EXPECT_NE(std::string(e.what()).find(GetParam().token), std::string::npos) << e.what();
    }
}

// These constructs must raise an error, not slip through as SQL with another meaning. ROWNUM > 2
// shows why: Oracle numbers a row only as it passes the filter, so the first candidate is 1,
// fails, and the next is 1 again. The condition is never true, and no LIMIT taken from the 2 would
// express that.
INSTANTIATE_TEST_SUITE_P(
    UnknownConstructs, Rejects,
    ::testing::Values(RejectedCase{"OuterJoin", "SELECT 1 FROM A, B WHERE A.X = B.X(+)", "(+)"},
                      RejectedCase{"ConnectBy", "SELECT 1 FROM A CONNECT BY PRIOR X = Y", "CONNECT"},
                      RejectedCase{"DatabaseLink", "SELECT 1 FROM A@REMOTE", "@"},
                      RejectedCase{"RownumAbove", "SELECT 1 FROM A WHERE ROWNUM > 2", "ROWNUM >"},
                      RejectedCase{"UnknownPackageFunction", "SELECT TELVO.PKG_X.F(1) FROM DUAL",
                                   "TELVO.PKG_X.F"},
                      RejectedCase{"UnterminatedLiteral", "SELECT 'abc FROM DUAL", "unterminated"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
