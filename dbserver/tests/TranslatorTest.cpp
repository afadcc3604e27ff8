// Each translated construct, as exact SQLite text.

#include "Driver.h"
#include "Translator.h"

#include <gtest/gtest.h>

namespace {

using dbserver::translate;

dbserver::TranslationContext context()
{
    return {[](const std::string &name) { return name == "TELVO.PKG_TELVO.GET_EMPRESA" || name == "TELVO.F"; }};
}

struct TranslationCase
{
    const char *name;
    const char *oracle;
    const char *sqlite;
};

class Translates : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(Translates, ToExpectedSqlite) { EXPECT_EQ(translate(GetParam().oracle, context()).sql, GetParam().sqlite); }

INSTANTIATE_TEST_SUITE_P(
    Constructs, Translates,
    ::testing::Values(
        TranslationCase{"SchemaTable", "SELECT X FROM TELVO_VEN.PEDIDO", "SELECT X FROM \"TELVO_VEN.PEDIDO\""},
        TranslationCase{"SchemaTableColumn", "SELECT telvo_ven.pedido.x FROM telvo_ven.pedido",
                        "SELECT \"TELVO_VEN.PEDIDO\".X FROM \"TELVO_VEN.PEDIDO\""},
        TranslationCase{"Nextval", "SELECT TELVO.SQ_X.NEXTVAL FROM DUAL", "SELECT ora_nextval('TELVO.SQ_X') FROM DUAL"},
        TranslationCase{"Currval", "SELECT TELVO.SQ_X.CURRVAL V FROM DUAL", "SELECT ora_currval('TELVO.SQ_X') V FROM DUAL"},
        TranslationCase{"SysdateGetsItsName", "SELECT SYSDATE FROM DUAL", "SELECT ora_sysdate() \"SYSDATE\" FROM DUAL"},
        TranslationCase{"UserAndUid", "SELECT USER, UID CODIGO_USER FROM DUAL",
                        "SELECT ora_user() \"USER\", ora_uid() CODIGO_USER FROM DUAL"},
        TranslationCase{"FunctionWithoutParentheses", "select TELVO.PKG_TELVO.Get_Empresa EMPRESA from dual",
                        "select ora_call('TELVO.PKG_TELVO.GET_EMPRESA') EMPRESA from dual"},
        TranslationCase{"FunctionWithArguments", "SELECT telvo.f(:1, 2) FROM DUAL",
                        "SELECT ora_call('TELVO.F', ?1, 2) FROM DUAL"},
        TranslationCase{"FunctionWithEmptyParentheses", "SELECT TELVO.F() FROM DUAL",
                        "SELECT ora_call('TELVO.F') FROM DUAL"},
        TranslationCase{"DeleteWithoutFrom", "DELETE TELVO.CLAUSULA_IN WHERE CHAVE = :Chave",
                        "DELETE FROM \"TELVO.CLAUSULA_IN\" WHERE CHAVE = ?1"},
        TranslationCase{"RepeatedParameterIsOne", "SELECT 1 FROM DUAL WHERE :A = 1 OR :a = 2 OR :B = 3",
                        "SELECT 1 FROM DUAL WHERE ?1 = 1 OR ?1 = 2 OR ?2 = 3"},
        TranslationCase{"DoubledColonIsLiteralColon", "SELECT 'x' FROM DUAL /* a ::= b */ WHERE 1 = 1",
                        "SELECT 'x' FROM DUAL /* a ::= b */ WHERE 1 = 1"},
        TranslationCase{"LiteralsAndCommentsUntouched", "SELECT 'TELVO.X :p' FROM DUAL /* Clausula WHERE */",
                        "SELECT 'TELVO.X :p' FROM DUAL /* Clausula WHERE */"},
        TranslationCase{"EmptyLiteralIsNull", "SELECT NVL('', 'a') FROM DUAL", "SELECT NVL(NULL, 'a') FROM DUAL"},
        TranslationCase{"HintDropped", "SELECT /*+ INDEX(P) */ X FROM DUAL", "SELECT  X FROM DUAL"},
        TranslationCase{"RownumEqualsOne", "SELECT X FROM T WHERE ROWNUM = 1", "SELECT X FROM T WHERE 1=1 LIMIT 1 "},
        TranslationCase{"RownumInSubquery", "SELECT * FROM (SELECT X FROM T WHERE rownum <= 5) Y",
                        "SELECT * FROM (SELECT X FROM T WHERE 1=1 LIMIT 5 ) Y"},
        TranslationCase{"RownumBelow", "SELECT X FROM T WHERE A = 1 AND ROWNUM < 3",
                        "SELECT X FROM T WHERE A = 1 AND 1=1 LIMIT 2 "},
        TranslationCase{"NullsLastAscending", "SELECT X FROM T ORDER BY X", "SELECT X FROM T ORDER BY X NULLS LAST"},
        TranslationCase{"NullsFirstDescending", "SELECT X FROM T ORDER BY X DESC, Y",
                        "SELECT X FROM T ORDER BY X DESC NULLS FIRST, Y NULLS LAST"},
        TranslationCase{"Division", "SELECT A / B FROM T", "SELECT A / ora_divisor(B) FROM T"},
        TranslationCase{"Concatenation", "SELECT 'a' || B || 'c' X FROM T", "SELECT ora_concat('a' , B , 'c') X FROM T"},
        TranslationCase{"ConcatenationInsideFunction", "SELECT NVL(A || B, 'x') FROM T",
                        "SELECT NVL(ora_concat(A , B), 'x') FROM T"},
        TranslationCase{"Minus", "SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U"},
        TranslationCase{"ForUpdateDropped", "SELECT A FROM T WHERE B = 1 FOR UPDATE NOWAIT",
                        "SELECT A FROM T WHERE B = 1 "},
        TranslationCase{"Rowid", "SELECT ROWID, A FROM T WHERE ROWID = :R",
                        "SELECT rowid \"ROWID\", A FROM T WHERE rowid = ?1"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RejectedCase
{
    const char *name;
    const char *oracle;
    const char *token;
};

class Rejects : public ::testing::TestWithParam<RejectedCase>
{
};

TEST_P(Rejects, NamingTheToken)
{
    try {
        translate(GetParam().oracle, context());
        FAIL() << "translated";
    } catch (const dbserver::OracleError &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().token), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnknownConstructs, Rejects,
    ::testing::Values(RejectedCase{"OuterJoin", "SELECT 1 FROM A, B WHERE A.X = B.X(+)", "(+)"},
                      RejectedCase{"ConnectBy", "SELECT 1 FROM A CONNECT BY PRIOR X = Y", "CONNECT"},
                      RejectedCase{"DatabaseLink", "SELECT 1 FROM A@REMOTE", "@"},
                      RejectedCase{"RownumAbove", "SELECT 1 FROM A WHERE ROWNUM > 2", "ROWNUM >"},
                      RejectedCase{"UnknownPackageFunction", "SELECT TELVO.PKG_X.F(1) FROM DUAL", "TELVO.PKG_X.F"},
                      RejectedCase{"UnterminatedLiteral", "SELECT 'abc FROM DUAL", "unterminated"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
