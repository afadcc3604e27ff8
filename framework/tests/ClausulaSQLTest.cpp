/*
 * Checks the functions that rewrite a query held as a list of lines, using marker comments to find
 * where the WHERE and ORDER BY parts begin, and those that turn typed criteria into conditions
 * with bound parameters. Most checks are tables: a case struct carries input and expected output,
 * and one parameterised test runs every row. Results are compared as whole text, so spacing, line
 * breaks and parameter numbering are part of what is fixed here. Conditions and their values are
 * checked together, because the nth parameter name in the text belongs to the nth entry in the
 * value list.
 */
#include "CaseTable.h"
#include "ClausulaSQL.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// GoogleTest finds PrintTo by looking in the namespace of the argument's type, so it has to sit in
// Qt's namespace when Qt is built with one. A failed comparison then shows the lines joined by a
// bar.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << l.join(" | ").toStdString();
}
QT_END_NAMESPACE

namespace {

// The case name lives in the base struct. Aggregate initialisation fills the base first, which is
// why each row opens with its name in braces of its own.
struct OrdemCase : casetable::NamedCase
{
    QStringList sql;
    QString field;
    // Left empty, nothing follows the quoted field name; otherwise the text is added after one
    // space, as in "ID" DESC.
    QString direction;
    QStringList expected;
};

class OrdenaPorCampoTest : public ::testing::TestWithParam<OrdemCase>
{
};

TEST_P(OrdenaPorCampoTest, WritesOneOrderByAfterTheMarkers)
{
    const OrdemCase &c = GetParam();
    EXPECT_EQ(OrdenaPorCampo(c.sql, c.field, c.direction), c.expected);
}

// The rows cover a query with no markers, which gains both; one that already has an order, whose
// "ID" line gives way to "NOME"; and one with just the WHERE marker, which gains the other after
// it. A quote inside a field name is doubled, so A"B is written as "A""B" and stays a single SQL
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, OrdenaPorCampoTest,
                         ::testing::Values(OrdemCase{{"WithoutMarkersAddsBoth"},
                                                     {"SELECT * FROM T"},
                                                     "NOME",
                                                     {},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */",
                                                      "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
                                           OrdemCase{{"ReplacesEarlierOrder"},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */",
                                                      "/* Clausula ORDER BY */", "ORDER BY \"ID\""},
                                                     "NOME",
                                                     {},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */",
                                                      "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
                                           OrdemCase{{"DoublesQuoteInName"},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */"},
                                                     "A\"B",
                                                     {},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */",
                                                      "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""}},
                                           OrdemCase{{"GridPackDirection"},
                                                     {"SELECT * FROM T", "/* Clausula WHERE */"},
                                                     "ID",
                                                     "DESC",
                                                     {"SELECT * FROM T", "/* Clausula WHERE */",
                                                      "/* Clausula ORDER BY */", "ORDER BY \"ID\" DESC"}}),
                         casetable::CaseName);

// The output of the first call is the input of the second, so this checks that repeated sorting
// does not pile up clauses or markers.
TEST(OrdenaPorCampo, TwoClicksLeaveExactlyOneOrderBy)
{
    const QStringList once = OrdenaPorCampo({"SELECT * FROM T"}, "ID");
    const QStringList twice = OrdenaPorCampo(once, "NOME");
    // The pattern ends in a quote so that it matches the clause line alone. Without the quote it
    // would also match the ORDER BY marker and count two.
    EXPECT_EQ(twice.filter("ORDER BY \"").size(), 1);
    EXPECT_EQ(twice.filter("/* Clausula ORDER BY */").size(), 1);
    EXPECT_EQ(twice.filter("/* Clausula WHERE */").size(), 1);
}

TEST(OrdenaPorCampoAntigo, WrapsTextWithoutMarkerAndCutsAtIt)
{
    // With no marker in the text the query is wrapped as a subquery named X, and no WHERE marker
    // is added. The suffix is appended as given, so it must bring its own leading space.
    EXPECT_EQ(OrdenaPorCampoAntigo({"SELECT A FROM T"}, "A", " ASC /* ORDER ASC */"),
              QStringList({"SELECT * FROM (SELECT A FROM T) X", "/* Clausula ORDER BY */",
                           "ORDER BY \"A\" ASC /* ORDER ASC */"}));
    // Once the marker is there, it and what follows are replaced and the query is not wrapped
    // again. Leaving out the suffix ends the line at the field name.
    EXPECT_EQ(OrdenaPorCampoAntigo({"SELECT A FROM T", "/* Clausula ORDER BY */", "ORDER BY \"A\""}, "B"),
              QStringList({"SELECT A FROM T", "/* Clausula ORDER BY */", "ORDER BY \"B\""}));
}

TEST(OrdenaPorCampoAntigo, SecondClickOnSameTitleReverses)
{
    QStringList sql{"SELECT A, B FROM T"};
    // The suffix is worked out from the text before this call replaces it. The current direction
    // is kept nowhere but in the SQL lines, so the result must be stored back in sql for the next
    // click to see it.
    sql = OrdenaPorCampoAntigo(sql, "A", SufixoOrdemAlternada(sql, "A"));
    EXPECT_TRUE(sql.last().endsWith(" ASC /* ORDER ASC */"));
    // The same field is now sorted ascending, so the alternation gives descending.
    sql = OrdenaPorCampoAntigo(sql, "A", SufixoOrdemAlternada(sql, "A"));
    EXPECT_EQ(sql.last(), "ORDER BY \"A\" DESC /* ORDER DESC */");
    // A different field starts again at ascending, although the last order was descending.
    sql = OrdenaPorCampoAntigo(sql, "B", SufixoOrdemAlternada(sql, "B"));
    EXPECT_EQ(sql.last(), "ORDER BY \"B\" ASC /* ORDER ASC */");
}

// Gives MontaCondicao the type of a column, which decides how typed text is read: as a date, as
// text or as a number. Any name not listed here is numeric, and the CODIGO rows below rely on
// that.
TipoValor Tipo(const QString &campo)
{
    if (campo == "DATA")
        return TipoValor::Data;
    if (campo == "NOME" || campo == "SITUACAO")
        return TipoValor::Texto;
    return TipoValor::Numero;
}

struct CondicaoCase : casetable::NamedCase
{
    // Filled in the order connector, field, operator, first value, second value. The second value
    // is left empty where the operator takes one.
    Criterio criterio;
    // The condition line alone, without the WHERE line before it.
    QString line;
    // In the order of the parameter numbers: the first entry belongs to :pFiltro1.
    std::vector<Variant> values;
};

class MontaCondicaoTest : public ::testing::TestWithParam<CondicaoCase>
{
};

// Compares the parameters with the expected values through their text form. The size check returns
// from this function on a mismatch, which keeps the loop from indexing past the shorter list; the
// caller carries on afterwards.
void ExpectValues(const std::vector<ParametroFiltro> &parametros, const std::vector<Variant> &values)
{
    ASSERT_EQ(parametros.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(parametros[i].Valor.ToString(), values[i].ToString()) << i;
}

TEST_P(MontaCondicaoTest, EachOperatorBindsItsValues)
{
    const CondicaoCase &c = GetParam();
    const CondicaoFiltro f = MontaCondicao({c.criterio}, Tipo);
    // Must be an ASSERT, since the next lines index into the list.
    ASSERT_EQ(f.Linhas.size(), 2);
    // WHERE takes a line of its own, and the first condition drops its connector: the "E" of the
    // row shows up as two leading spaces, not as AND.
    EXPECT_EQ(f.Linhas[0], "WHERE ");
    EXPECT_EQ(f.Linhas[1], c.line);
    ExpectValues(f.Parametros, c.values);
}

// Numbers are trimmed and may use a decimal comma: " 10 " binds 10 and "10,5" binds 10.5. For LIKE
// the percent signs go into the bound value, so INICIADO with AB binds AB% and the SQL text stays
// the same for all three LIKE operators. The DENTRO row "1, 2,'A,''B'" gives three parameters: the
// comma inside quotes does not split, and the doubled apostrophe becomes one, leaving A,'B. NULO
// binds nothing, even with both values filled.
INSTANTIATE_TEST_SUITE_P(
    Operators, MontaCondicaoTest,
    ::testing::Values(
        CondicaoCase{
            {"Igual"}, {"E", "CODIGO", "IGUAL", " 10 ", ""}, "  \"CODIGO\" = :pFiltro1", {Variant(10.0)}},
        CondicaoCase{{"Diferente"},
                     {"E", "CODIGO", "DIFERENTE", "10,5", ""},
                     "  \"CODIGO\" <> :pFiltro1",
                     {Variant(10.5)}},
        CondicaoCase{
            {"Maior"}, {"E", "CODIGO", "MAIOR", "1", ""}, "  \"CODIGO\" > :pFiltro1", {Variant(1.0)}},
        CondicaoCase{{"MaiorIgual"},
                     {"E", "CODIGO", "MAIOR IGUAL", "1", ""},
                     "  \"CODIGO\" >= :pFiltro1",
                     {Variant(1.0)}},
        CondicaoCase{
            {"Menor"}, {"E", "CODIGO", "MENOR", "1", ""}, "  \"CODIGO\" < :pFiltro1", {Variant(1.0)}},
        CondicaoCase{{"MenorIgual"},
                     {"E", "CODIGO", "MENOR IGUAL", "1", ""},
                     "  \"CODIGO\" <= :pFiltro1",
                     {Variant(1.0)}},
        CondicaoCase{
            {"Iniciado"}, {"E", "NOME", "INICIADO", "AB", ""}, "  \"NOME\" LIKE :pFiltro1", {Variant("AB%")}},
        CondicaoCase{{"Finalizado"},
                     {"E", "NOME", "FINALIZADO", "AB", ""},
                     "  \"NOME\" LIKE :pFiltro1",
                     {Variant("%AB")}},
        CondicaoCase{{"Contendo"},
                     {"E", "NOME", "CONTENDO", "ABC", ""},
                     "  \"NOME\" LIKE :pFiltro1",
                     {Variant("%ABC%")}},
        CondicaoCase{{"ApostropheStaysInTheValue"},
                     {"E", "NOME", "IGUAL", "D'AVILA", ""},
                     "  \"NOME\" = :pFiltro1",
                     {Variant("D'AVILA")}},
        CondicaoCase{
            {"EntreDatas"},
            {"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"},
            "  \"DATA\" BETWEEN :pFiltro1 AND :pFiltro2",
            {Variant(TDateTime::EncodeDate(2024, 1, 1)), Variant(TDateTime::EncodeDate(2024, 1, 31))}},
        CondicaoCase{{"DentroMixedList"},
                     {"E", "CODIGO", "DENTRO", "1, 2,'A,''B'", ""},
                     "  \"CODIGO\" IN (:pFiltro1, :pFiltro2, :pFiltro3)",
                     {Variant(1.0), Variant(2.0), Variant("A,'B")}},
        CondicaoCase{{"NuloIgnoresValues"}, {"E", "NOME", "NULO", "X", "Y"}, "  \"NOME\" IS NULL", {}}),
    casetable::CaseName);

// No parentheses are written, so the grouping comes from SQL precedence: the first two rows hold
// together, or the third does. Numbering runs on across rows: 10 takes 1, the two dates take 2 and
// 3, and A takes 4.
TEST(MontaCondicao, OrRowBindsWeakerThanAndRows)
{
    const CondicaoFiltro f = MontaCondicao({{"E", "CODIGO", "IGUAL", "10", ""},
                                            {"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"},
                                            {"OU", "SITUACAO", "IGUAL", "A", ""}},
                                           Tipo);
    EXPECT_EQ(f.Linhas,
              QStringList({"WHERE ", "  \"CODIGO\" = :pFiltro1",
                           "AND  \"DATA\" BETWEEN :pFiltro2 AND :pFiltro3", "OR  \"SITUACAO\" = :pFiltro4"}));
}

struct InvalidCase : casetable::NamedCase
{
    Criterio criterio;
    // The exact text the exception must carry; it differs between a bad date and other bad
    // criteria.
    QString message;
};

class CriterioInvalidoTest : public ::testing::TestWithParam<InvalidCase>
{
};

TEST_P(CriterioInvalidoTest, RaisesTheWindowsMessage)
{
    // A try block is used where EXPECT_THROW would do for the type, because the message has to be
    // read from the caught object. An exception of another type leaves the test body and is
    // reported as a failure.
    try {
        MontaCondicao({GetParam().criterio}, Tipo);
        FAIL() << "no error";
    } catch (const ECriterioInvalido &e) {
        EXPECT_EQ(e.Mensagem(), GetParam().message);
    }
}

// The column type picks the message: 31/02/2024 has the shape of a date but no such day exists, so
// it gets the date message, as does an empty date. A number that does not parse, a missing second
// bound, an unknown operator and a malformed or blank list get the criterion message. "1) OR (1=1"
// is refused because it is not a list item; it is not bound as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CriterioInvalidoTest,
    ::testing::Values(
        InvalidCase{{"DateThatIsNoDate"}, {"E", "DATA", "IGUAL", "31/02/2024", ""}, MsgDataInvalida},
        InvalidCase{{"EmptyDate"}, {"E", "DATA", "MAIOR", "", ""}, MsgDataInvalida},
        InvalidCase{{"NumberThatIsNoNumber"}, {"E", "CODIGO", "IGUAL", "1; DROP", ""}, MsgErroCriterio},
        InvalidCase{{"EntreWithoutSecondNumber"}, {"E", "CODIGO", "ENTRE", "1", ""}, MsgErroCriterio},
        InvalidCase{{"InListWithSql"}, {"E", "CODIGO", "DENTRO", "1) OR (1=1", ""}, MsgErroCriterio},
        InvalidCase{{"InListUnclosedQuote"}, {"E", "CODIGO", "DENTRO", "'A", ""}, MsgErroCriterio},
        InvalidCase{{"EmptyInList"}, {"E", "CODIGO", "DENTRO", " ", ""}, MsgErroCriterio},
        InvalidCase{{"UnknownOperator"}, {"E", "CODIGO", "PARECIDO", "1", ""}, MsgErroCriterio}),
    casetable::CaseName);

struct NumeroCase : casetable::NamedCase
{
    QString typed;
    std::optional<double> value; // none: refused
};

class ValorDigitadoNumero : public ::testing::TestWithParam<NumeroCase>
{
};

TEST_P(ValorDigitadoNumero, ReadsTheWaysANumberIsTypedAndRefusesTheRest)
{
    const NumeroCase &c = GetParam();
    if (!c.value) {
        // The two messages are passed in by the caller, one for dates and one for everything else.
        // Here just the exception type is checked.
        EXPECT_THROW(ValorDigitado(c.typed, TipoValor::Numero, MsgDataInvalida, MsgErroCriterio),
                     ECriterioInvalido);
        return;
    }
    // Compares with a tolerance of a few units in the last place, since values such as 1234.56
    // have no exact binary form.
    EXPECT_DOUBLE_EQ(ValorDigitado(c.typed, TipoValor::Numero, MsgDataInvalida, MsgErroCriterio).ToDouble(),
                     *c.value);
}

// A full stop can be a thousands mark or a decimal point, and the digits after it decide: "1.234"
// is 1234 because three digits make a group, while "1.5" is one and a half. "1.23,4" is refused
// because the comma makes the full stop a group mark and the group has two digits. "1e400" is well
// formed but beyond the range of a double. The words inf and nan are refused too, although common
// number parsers accept them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValorDigitadoNumero,
    ::testing::Values(
        NumeroCase{{"Integer"}, " 10 ", 10}, NumeroCase{{"CommaDecimals"}, "1,5", 1.5},
        NumeroCase{{"ThousandsAndDecimals"}, "1.234,56", 1234.56},
        NumeroCase{{"ThousandsOnly"}, "1.234", 1234},
        NumeroCase{{"MillionsNegative"}, "-12.345.678,9", -12345678.9},
        NumeroCase{{"FullStopDecimals"}, "1.5", 1.5}, NumeroCase{{"Exponent"}, "1e3", 1000},
        NumeroCase{{"MisplacedGroup"}, "1.23,4", std::nullopt}, NumeroCase{{"Infinity"}, "inf", std::nullopt},
        NumeroCase{{"SignedInfinity"}, "-inf", std::nullopt}, NumeroCase{{"NotANumber"}, "nan", std::nullopt},
        NumeroCase{{"Overflow"}, "1e400", std::nullopt}, NumeroCase{{"Words"}, "dez", std::nullopt},
        NumeroCase{{"Empty"}, "", std::nullopt}, NumeroCase{{"TwoNumbers"}, "1 2", std::nullopt}),
    casetable::CaseName);

// The items of a DENTRO list are read one by one, so the refusals above have to hold there as
// well. In "1, inf" the first item is good, yet the whole criterion is refused.
TEST(MontaCondicao, InListRefusesInfinityAndNotANumber)
{
    EXPECT_THROW(MontaCondicao({{"E", "CODIGO", "DENTRO", "1, inf", ""}}, Tipo), ECriterioInvalido);
    EXPECT_THROW(MontaCondicao({{"E", "CODIGO", "DENTRO", "nan", ""}}, Tipo), ECriterioInvalido);
}

struct LigaCase : casetable::NamedCase
{
    // A condition written as SQL text, with its literals still inside.
    QString condicao;
    QString texto;
    std::vector<Variant> values;
};

class LigaValoresTest : public ::testing::TestWithParam<LigaCase>
{
};

TEST_P(LigaValoresTest, EveryLiteralBecomesAParameter)
{
    const LigaCase &c = GetParam();
    // The second argument holds the names already taken. Because pFiltro1 is among them, the first
    // literal becomes :pFiltro2.
    const CondicaoLigada l = LigaValores(c.condicao, {"pFiltro1", "EMPRESA"});
    EXPECT_EQ(l.Texto, c.texto);
    ExpectValues(l.Parametros, c.values);
}

// Digits inside a name, as in COL1 or "X2", are not literals, while 1.5e3 is one and binds 1500. A
// whole TO_DATE call collapses into one date parameter. Doubled apostrophes do not end a string,
// so the text with OR inside remains one value, with each pair reduced to one apostrophe. Existing
// parameters and both kinds of comment are copied unchanged, and so is a condition whose quote
// never closes, which yields no parameters.
INSTANTIATE_TEST_SUITE_P(
    Cases, LigaValoresTest,
    ::testing::Values(
        LigaCase{{"TextWithQuote"}, " \"NOME\" = 'D''AVILA'", " \"NOME\" = :pFiltro2", {Variant("D'AVILA")}},
        LigaCase{{"NumbersAndNamesWithDigits"},
                 "COL1 > 10 AND \"X2\" <= 1.5e3",
                 "COL1 > :pFiltro2 AND \"X2\" <= :pFiltro3",
                 {Variant(10.0), Variant(1500.0)}},
        LigaCase{{"Date"},
                 "DATA >= TO_DATE('01/01/2024', 'DD-MM-YYYY')",
                 "DATA >= :pFiltro2",
                 {Variant(TDateTime::EncodeDate(2024, 1, 1))}},
        LigaCase{{"InjectionStaysOneValue"},
                 "NOME = 'X'' OR ''1''=''1'",
                 "NOME = :pFiltro2",
                 {Variant("X' OR '1'='1")}},
        LigaCase{{"ParametersAndCommentsStay"},
                 "EMPRESA = :EMPRESA /* 5 */ -- 'x'",
                 "EMPRESA = :EMPRESA /* 5 */ -- 'x'",
                 {}},
        LigaCase{{"UnclosedQuoteLeftForTheTest"}, "NOME = 'AB", "NOME = 'AB", {}}),
    casetable::CaseName);

TEST(AplicaCondicao, AddsMarkerAtEndWhenMissingAndKeepsOrderTail)
{
    // With neither marker present, the WHERE marker and the condition go to the end of the query.
    EXPECT_EQ(AplicaCondicao({"SELECT * FROM T"}, {"WHERE ", "  \"A\" = :pFiltro1"}),
              QStringList({"SELECT * FROM T", "/* Clausula WHERE */", "WHERE ", "  \"A\" = :pFiltro1"}));
    // The marker has to go in before the ORDER BY marker; at the end of the list the condition
    // would follow the sort and the SQL would be invalid.
    EXPECT_EQ(AplicaCondicao({"SELECT * FROM T", "/* Clausula ORDER BY */", "ORDER BY \"A\""},
                             {"WHERE ", "  \"A\" = :pFiltro1"}),
              QStringList({"SELECT * FROM T", "/* Clausula WHERE */", "WHERE ", "  \"A\" = :pFiltro1",
                           "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

// Runs one filter on the result of another. The lines of the earlier filter must go, while GROUP
// BY A, which stands after the same marker, must stay.
TEST(AplicaCondicao, SecondFilterReplacesFirstAndKeepsOtherText)
{
    const QStringList list{"SELECT A, COUNT(*) N FROM (SELECT * FROM T) X", "/* Clausula WHERE */",
                           "GROUP BY A", "/* Clausula ORDER BY */", "ORDER BY \"A\""};
    const QStringList first =
        AplicaCondicao(list, {"WHERE ", "  \"A\" = :pFiltro1", "OR  \"A\" = :pFiltro2"});
    EXPECT_EQ(first, QStringList({"SELECT A, COUNT(*) N FROM (SELECT * FROM T) X", "/* Clausula WHERE */",
                                  "WHERE ", "  \"A\" = :pFiltro1", "OR  \"A\" = :pFiltro2", "GROUP BY A",
                                  "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
    // The three filter lines of the first call give way to the new ones. The third argument adds a
    // line after the conditions, and the last one, when true, drops the ORDER BY marker and all
    // after it.
    const QStringList second = AplicaCondicao(first, {"WHERE ", "  \"B\" > :pFiltro1"}, "AND 1 = 0", true);
    EXPECT_EQ(second, QStringList({"SELECT A, COUNT(*) N FROM (SELECT * FROM T) X", "/* Clausula WHERE */",
                                   "WHERE ", "  \"B\" > :pFiltro1", "AND 1 = 0", "GROUP BY A"}));
    // An empty condition removes the old filter but keeps the marker, which gives back the
    // starting list.
    EXPECT_EQ(AplicaCondicao(first, {}),
              QStringList({"SELECT A, COUNT(*) N FROM (SELECT * FROM T) X", "/* Clausula WHERE */",
                           "GROUP BY A", "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

// Each condition that is not empty is put in parentheses and joined with AND, so an OR inside one
// cannot reach into the other. The final flag adds 1 = 0, which makes the query return no rows.
TEST(ComandoFiltroAntigo, WrapsInitialQueryWithConditionsAndOrder)
{
    EXPECT_EQ(ComandoFiltroAntigo("SELECT * FROM T", "A = 1", "B = 2", "", true),
              "SELECT * FROM ( SELECT * FROM T) X where (A = 1) AND (B = 2) and 1 = 0");
    EXPECT_EQ(ComandoFiltroAntigo("SELECT * FROM T", "", "", "", true),
              "SELECT * FROM ( SELECT * FROM T) X where 1 = 0");
    // CorrigeDesc quotes the name just in the entry ending in desc: "NOME desc" becomes "NOME"
    // desc with the name quoted, ID stays bare, and a comma joins them. The order comes after a
    // marker on a new line.
    EXPECT_EQ(ComandoFiltroAntigo("SELECT * FROM T", "", "B = 2", CorrigeDesc({"NOME desc", "ID"}), false),
              "SELECT * FROM ( SELECT * FROM T) X where (B = 2)\n/* Clausula ORDER BY */ order by \"NOME\" "
              "desc,ID");
}

// Names are compared without regard to case, so PFILTRO1 uses up number 1 and pFiltro2 number 2.
TEST(ProximoNomeParametro, SkipsNamesInUse)
{
    EXPECT_EQ(ProximoNomeParametro({"EMPRESA", "PFILTRO1", "pFiltro2"}), "pFiltro3");
}

} // namespace
