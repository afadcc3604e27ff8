/*
 * Checks the functions that build the search SQL as plain text, with no window or database. A
 * condition comes back in two parts, the line for the SQL text and the value to bind, so the tests
 * compare both. SqlPesquisa lays out a SELECT with marker comments, and TrocaCondicao later finds
 * its place by those markers. The remaining functions rewrite the sort of an older style of
 * SELECT, add wildcards to its search word and build the filter on the active flag. Most cases are
 * rows of a table, run once per row by a TEST_P.
 */
#include "PesquisaSQL.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct PesquisaCondicaoCase
{
    // Becomes the suffix of the test's name, so it must be unique within its table and hold no
    // spaces or punctuation, as GoogleTest requires.
    const char *name;
    const char *operador;
    const char *texto;
    OpcaoCaixa caixa;
    const char *linha;
    const char *valor;
};

class MontaCondicaoPesquisaTest : public ::testing::TestWithParam<PesquisaCondicaoCase>
{
};

// The column name has an accent and mixed case, so the expected lines also show that it reaches
// the SQL unchanged inside its double quotes. The table holds UTF-8 char literals, hence fromUtf8
// on both the input and the expected text.
TEST_P(MontaCondicaoPesquisaTest, WritesColumnAndOperatorAndBindsTheFoldedValue)
{
    const PesquisaCondicaoCase &c = GetParam();
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(
        QStringLiteral("Descrição"), QString::fromUtf8(c.operador), QString::fromUtf8(c.texto), c.caixa);
    EXPECT_EQ(condicao.Linha, QString::fromUtf8(c.linha));
    EXPECT_EQ(condicao.Valor, QString::fromUtf8(c.valor));
}

// Traced for the first row: " abç " is trimmed, folded to "ABÇ" and wrapped as "%ABÇ%", while the
// column gets UPPER so that both sides compare in the same case. Identico leaves column and text
// alone. An apostrophe is not doubled, because the value is bound and does not become part of the
// SQL text. A % typed by the user stays a wildcard: "a%b" with Iniciado gives "a%b%". Comparison
// operators such as = and >= add no wildcards.
INSTANTIATE_TEST_SUITE_P(
    Operadores, MontaCondicaoPesquisaTest,
    ::testing::Values(PesquisaCondicaoCase{"ContendoUpper", "Contendo", " abç ", OpcaoCaixa::Maiusculas,
                                           "WHERE UPPER(\"Descrição\") LIKE :pPesquisa", "%ABÇ%"},
                      PesquisaCondicaoCase{"IniciadoLower", "Iniciado", "ÁRVORE", OpcaoCaixa::Minusculas,
                                           "WHERE LOWER(\"Descrição\") LIKE :pPesquisa", "árvore%"},
                      PesquisaCondicaoCase{"FinalizadoIdentico", "Finalizado", "Mé", OpcaoCaixa::Identico,
                                           "WHERE \"Descrição\" LIKE :pPesquisa", "%Mé"},
                      PesquisaCondicaoCase{"ApostropheStaysInTheValue", "Contendo", "D'Água",
                                           OpcaoCaixa::Identico, "WHERE \"Descrição\" LIKE :pPesquisa",
                                           "%D'Água%"},
                      PesquisaCondicaoCase{"UserWildcardKept", "Iniciado", "a%b", OpcaoCaixa::Identico,
                                           "WHERE \"Descrição\" LIKE :pPesquisa", "a%b%"},
                      PesquisaCondicaoCase{"Equal", "=", "10", OpcaoCaixa::Identico,
                                           "WHERE \"Descrição\" = :pPesquisa", "10"},
                      PesquisaCondicaoCase{"GreaterOrEqualUpper", ">=", "m", OpcaoCaixa::Maiusculas,
                                           "WHERE UPPER(\"Descrição\") >= :pPesquisa", "M"},
                      PesquisaCondicaoCase{"Different", "<>", "x", OpcaoCaixa::Identico,
                                           "WHERE \"Descrição\" <> :pPesquisa", "x"}),
    [](const auto &info) { return std::string(info.param.name); });

// A double quote inside a quoted identifier is written twice in SQL, so a"b has to become "a""b";
// a single one would end the name early.
TEST(MontaCondicaoPesquisa, QuotesInnerDoubleQuotesOfTheColumn)
{
    EXPECT_EQ(MontaCondicaoPesquisa(QStringLiteral("a\"b"), QStringLiteral("="), QStringLiteral("1"),
                                    OpcaoCaixa::Identico)
                  .Linha,
              QStringLiteral("WHERE \"a\"\"b\" = :pPesquisa"));
}

// The operator is written into the SQL text and cannot be bound like the value, so one that is not
// in the known list throws and gives no condition.
TEST(MontaCondicaoPesquisa, RefusesAnOperatorOutsideTheList)
{
    EXPECT_THROW(MontaCondicaoPesquisa(QStringLiteral("X"), QStringLiteral("; DROP"), QStringLiteral("1"),
                                       OpcaoCaixa::Identico),
                 std::invalid_argument);
}

// The two lists differ in the order of their first three entries, and from index 3 on they must
// stay equal. An operator added to one list has to be added to the other at the same place.
TEST(OperadoresPesquisa, TwinListsContendoFirst)
{
    EXPECT_EQ(OperadoresPesquisa().mid(0, 3), (QStringList{"Iniciado", "Finalizado", "Contendo"}));
    EXPECT_EQ(OperadoresPesquisa2().mid(0, 3), (QStringList{"Contendo", "Iniciado", "Finalizado"}));
    EXPECT_EQ(OperadoresPesquisa().mid(3), OperadoresPesquisa2().mid(3));
}

// The inner SELECT is wrapped as a subquery, so a condition can be added outside it whatever
// clauses it already has. " Nome " is trimmed and then quoted. Without an order field the ORDER BY
// line is left out, which makes five lines instead of six; both markers are still there.
TEST(SqlPesquisa, WrapsTheSelectBetweenMarkersAndSortsOnTheTrimmedOrderField)
{
    EXPECT_EQ(SqlPesquisa(QStringLiteral("SELECT 1 \"A\" FROM DUAL"), QStringLiteral(" Nome ")),
              (QStringList{"SELECT * FROM (", "SELECT 1 \"A\" FROM DUAL", ")", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    EXPECT_EQ(SqlPesquisa(QStringLiteral("S")).size(), 5);
}

TEST(TrocaCondicao, ASecondSearchReplacesTheFirstAndKeepsTheSort)
{
    QStringList sql = SqlPesquisa(QStringLiteral("S"), QStringLiteral("Nome"));
    // The second call must remove what the first one put between the two markers. "WHERE a"
    // disappears and the two new lines take its place; otherwise repeated searches would pile up
    // several WHERE lines. The ORDER BY stands after the second marker and is not touched.
    sql = TrocaCondicao(sql, {QStringLiteral("WHERE a")});
    sql = TrocaCondicao(sql, {QStringLiteral("WHERE b"), QStringLiteral("AND c")});
    EXPECT_EQ(sql, (QStringList{"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE b", "AND c",
                                "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
}

// One click on a title: the SQL before it and the SQL expected after it. The clicked field is NOME
// in each case.
struct OrdemAntigaCase
{
    const char *name;
    const char *sql;
    const char *esperado;
};

class OrdenaTextoAntigoTest : public ::testing::TestWithParam<OrdemAntigaCase>
{
};

TEST_P(OrdenaTextoAntigoTest, SortsOnTheClickedField)
{
    EXPECT_EQ(OrdenaTextoAntigo(QString::fromUtf8(GetParam().sql), QStringLiteral("NOME")),
              QString::fromUtf8(GetParam().esperado));
}

// The direction is remembered in the SQL itself, in the trailing comment. ORDER ASC turns into
// DESC, while ORDER DESC or no marker gives ASC, so repeated clicks alternate. An existing sort on
// another field, such as "Order By CODIGO", is replaced whatever its case. The expected texts fix
// the spacing too: two spaces before a lower case "where" or before the new "order by". A bare
// sort on the clicked field, with no direction or marker, is removed and not replaced.
INSTANTIATE_TEST_SUITE_P(
    Cliques, OrdenaTextoAntigoTest,
    ::testing::Values(
        OrdemAntigaCase{"FirstClickAscending", "select * from T WHERE  x = :WordSearch ",
                        "select * from T  where x = :WordSearch order by \"NOME\" ASC /* ORDER ASC */"},
        OrdemAntigaCase{"SecondClickDescending",
                        "select * from T where x = 1 order by \"NOME\" ASC /* ORDER ASC */",
                        "select * from T  where x = 1 order by \"NOME\" DESC /* ORDER DESC */"},
        OrdemAntigaCase{"ThirdClickAscendingAgain",
                        "select * from T where x = 1 order by \"NOME\" DESC /* ORDER DESC */",
                        "select * from T  where x = 1 order by \"NOME\" ASC /* ORDER ASC */"},
        OrdemAntigaCase{"WithoutWhere", "select * from T Order By CODIGO",
                        "select * from T  order by \"NOME\" ASC /* ORDER ASC */"},
        OrdemAntigaCase{"OldSortExactlyTheFieldDropsTheOrder", "select * from T order by \"NOME\"",
                        "select * from T "}),
    [](const auto &info) { return std::string(info.param.name); });

// The word is trimmed and upper-cased first, and then the option decides the side of the wildcard:
// both ends, after ("JO%") or before ("%JO").
TEST(ValorPesquisaAntiga, TrimsUpperCasesAndAddsTheOptionsWildcards)
{
    EXPECT_EQ(ValorPesquisaAntiga(QStringLiteral(" joão "), OpcaoAntiga::Conteudo), QStringLiteral("%JOÃO%"));
    EXPECT_EQ(ValorPesquisaAntiga(QStringLiteral("jo"), OpcaoAntiga::IniciadoPor), QStringLiteral("JO%"));
    EXPECT_EQ(ValorPesquisaAntiga(QStringLiteral("jo"), OpcaoAntiga::FinalizadoPor), QStringLiteral("%JO"));
}

// The name given by the caller, the columns of the query and the column expected to be used; an
// empty expected name means that no column was recognised.
struct CampoAtivoCase
{
    const char *name;
    const char *informado;
    QStringList campos;
    const char *esperado;
};

class CampoAtivoTest : public ::testing::TestWithParam<CampoAtivoCase>
{
};

TEST_P(CampoAtivoTest, RecognisesOnlyAColumnNamedExactlyAtivo)
{
    EXPECT_EQ(CampoAtivo(QString::fromUtf8(GetParam().informado), GetParam().campos),
              QString::fromUtf8(GetParam().esperado));
}

// The whole column name is compared without regard to case, so INATIVO and NARRATIVO do not match
// although they contain the same letters. The result keeps the column's own spelling, as in
// "Ativo". A name given by the caller comes first, even when the query also has an ATIVO column.
INSTANTIATE_TEST_SUITE_P(
    Colunas, CampoAtivoTest,
    ::testing::Values(CampoAtivoCase{"SelectedColumn", "", {"CODIGO", "ATIVO"}, "ATIVO"},
                      CampoAtivoCase{"AnyCase", "", {"CODIGO", "Ativo"}, "Ativo"},
                      CampoAtivoCase{"InativoIsNotTheFlag", "", {"CODIGO", "INATIVO"}, ""},
                      CampoAtivoCase{"NarrativoIsNotTheFlag", "", {"NARRATIVO"}, ""},
                      CampoAtivoCase{"NoneSelected", "", {"CODIGO"}, ""},
                      CampoAtivoCase{"CallersNameWins", "SITUACAO", {"ATIVO", "SITUACAO"}, "SITUACAO"}),
    [](const auto &info) { return std::string(info.param.name); });

// The line starts with AND, so it has to follow an existing WHERE. With both boxes ticked either
// value is wanted and no filter is needed; with no column name there is nothing to filter on, even
// when a single box is ticked.
TEST(CondicaoAtivo, OneBoxFiltersBothOrNoneAddNothing)
{
    EXPECT_EQ(CondicaoAtivo(QStringLiteral("ATIVO"), true, false), QStringList{"AND \"ATIVO\" = 1"});
    EXPECT_EQ(CondicaoAtivo(QStringLiteral("ATIVO"), false, true), QStringList{"AND \"ATIVO\" = 0"});
    EXPECT_TRUE(CondicaoAtivo(QStringLiteral("ATIVO"), true, true).isEmpty());
    EXPECT_TRUE(CondicaoAtivo(QString(), true, false).isEmpty());
}

} // namespace
