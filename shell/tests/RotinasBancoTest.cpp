/*
 * Runs the database helper routines against a test database built anew for each test, and checks
 * what they return, raise, write or show. The routines are handed no connection: they work on the
 * one the fixture's constructor adopts as "Data_Base", so a test first seeds rows and then calls.
 * The table-driven database cases build on that same fixture, so each case starts with its own
 * rows, sequences and session company. The last group, on SQL text, works on plain strings or on a
 * TQuery with no database behind it.
 */
#include "ModuleQuery.h"
#include "SqlIdentifier.h"
#include "U_RotinasBanco.h"

#include "ScriptedDialogs.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TParams.h"
#include "TQuery.h"
#include "TStrings.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using testdb::date;
using testdb::num;
using testdb::text;

namespace {

// A fresh database with "Data_Base" on its session, as the routines find it.
class RotinasBancoTest : public ::testing::Test
{
protected:
    // Entity 10 is active and subject to the registry check; entity 11 is inactive and exempt. The
    // pair supplies both outcomes to several tests below, so changing a flag here changes what
    // those tests mean.
    RotinasBancoTest()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Frigorífico Sul")},
                                        {"RAMO_ATIVIDADE", text("FRIGORIFICO")}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(10)},
                                         {"NOME", text("Açougue")},
                                         {"ATIVA", num(1)},
                                         {"IGNORAR_CONSULTA_SEFAZ", num(0)}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(11)},
                                         {"NOME", text("Mercado")},
                                         {"ATIVA", num(0)},
                                         {"IGNORAR_CONSULTA_SEFAZ", num(1)}});
        // Routines that take no company, or are given company 0, read the row of this one.
        db.setCompany(1);
    }

    // Declared before the TDatabase it adopts: members are destroyed in reverse order, so the
    // TDatabase goes first, while its server side still exists.
    testdb::TestDatabase db;
    TDatabase database;
};

// --- BuscaValor, BuscaRegistro, ValorConfiguracao, ProximoSequencial ------

struct LookupCase
{
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char *name;
    Variant key;
    // Extra SQL predicate the row must meet besides the key; empty means none.
    QString condition;
    Variant expected;
};

// WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would be ambiguous.
class BuscaValorTest : public RotinasBancoTest, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(BuscaValorTest, ReadsTheColumnOfTheKeyRow)
{
    const LookupCase &c = GetParam();
    EXPECT_EQ(BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("NOME"),
                         QStringLiteral("ID_ENTIDADE"), c.condition, c.key),
              c.expected);
}

// Row 11 has ATIVA 0, so NVL(ATIVA,1) = 1 becomes 0 = 1 and drops it, while row 10 gives 1 = 1 and
// stays. A dropped row and the missing key 99 both give a null Variant, so a caller can't tell the
// two apart from the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuscaValorTest,
    ::testing::Values(LookupCase{"NumericKeyBoundAsText", 10, {}, QStringLiteral("Açougue")},
                      LookupCase{"TextKey", QStringLiteral("11"), {}, QStringLiteral("Mercado")},
                      LookupCase{"MissingKeyIsNull", 99, {}, Variant()},
                      LookupCase{"ConditionKeepsRow", 10, QStringLiteral("NVL(ATIVA,1) = 1 "),
                                 QStringLiteral("Açougue")},
                      LookupCase{"ConditionDropsRow", 11, QStringLiteral("NVL(ATIVA,1) = 1 "), Variant()}),
    [](const auto &info) { return std::string(info.param.name); });

struct NameCase
{
    const char *name;
    // Held as a function so that the call runs inside EXPECT_THROW; a direct call would already
    // raise while the parameter list is being built.
    std::function<void()> call;
};

class InvalidNameTest : public RotinasBancoTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(InvalidNameTest, IsRefusedBeforeAnyStatementRuns)
{
    // Counted before and after the call, so a DELETE that ran as part of a name would show up even
    // if the right exception followed it.
    const auto entities = db.count("TELVO_VEN.ENTIDADE");
    EXPECT_THROW(GetParam().call(), EInvalidIdentifier);
    EXPECT_EQ(db.count("TELVO_VEN.ENTIDADE"), entities);
}

// SQL can't bind an identifier as a parameter, so names have to be checked as text. The cases move
// a malformed name through the places where one is accepted: table, column, key column, item of a
// column list, configuration column and sequence.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidNameTest,
    ::testing::Values(NameCase{"TableWithStatement",
                               [] {
                                   BuscaValor(
                                       QStringLiteral(
                                           "TELVO_VEN.ENTIDADE WHERE 1=1; DELETE TELVO_VEN.ENTIDADE --"),
                                       QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"), {}, 1);
                               }},
                      NameCase{"ColumnWithSubquery",
                               [] {
                                   BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"),
                                              QStringLiteral("(SELECT USER FROM DUAL)"),
                                              QStringLiteral("ID_ENTIDADE"), {}, 1);
                               }},
                      NameCase{"KeyColumnWithOr",
                               [] {
                                   BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                              QStringLiteral("ID_ENTIDADE = 1 OR ID_ENTIDADE"), {}, 1);
                               }},
                      NameCase{"ColumnListItem",
                               [] {
                                   // NOME is valid by itself and the second item is not, so the
                                   // refusal has to come from an item after the first.
                                   BuscaRegistro(QStringLiteral("TELVO_VEN.ENTIDADE"),
                                                 QStringLiteral("NOME, ATIVA FROM DUAL --"),
                                                 QStringLiteral("ID_ENTIDADE"), {}, 1);
                               }},
                      NameCase{"ConfigurationColumnWithQuote",
                               [] { ValorConfiguracao(QStringLiteral("NOME_INSTALACAO'")); }},
                      NameCase{"EmptyDottedPart", [] { ValorConfiguracao(QStringLiteral("TELVO..X")); }},
                      NameCase{"SequenceWithSpaceInside",
                               [] { ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_PEDIDO FROM X")); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A name is one or more non-empty parts joined by dots, each made of ASCII letters, digits,
// underscore, $ and #. A lone "1" passes, so the rule limits the characters and doesn't promise
// that the server will know or accept the name. Accented letters are refused, as "AÇÃO" shows, and
// so are quoted identifiers.
TEST(SqlIdentifierTest, AcceptsDottedNamesOfLettersDigitsAndSigns)
{
    for (const char *good : {"NOME", "TELVO_VEN.SQ_PEDIDO", "A$B#C_1", "s.t.c", "1"})
        EXPECT_TRUE(IsSqlIdentifier(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", ".", "A.", ".A", "A B", "\"A\"", "A-B", "AÇÃO", "A;B", "A/*B*/"})
        EXPECT_FALSE(IsSqlIdentifier(QString::fromUtf8(bad))) << bad;
}

TEST_F(RotinasBancoTest, BuscaRegistroGivesOneInputOutputTextParameterPerColumn)
{
    // Leaves one column null and the other filled in the same row, to show how each reaches the
    // parameters.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET NOME = NULL WHERE ID_ENTIDADE = 11");
    const auto params = BuscaRegistro(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("NOME, ATIVA"),
                                      QStringLiteral("ID_ENTIDADE"), {}, 11);
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(params);
    ASSERT_EQ(params->Count(), 2);
    // The null column is expected as empty text and the numeric 0 as the text "0": values come as
    // strings whatever the column's type, so a caller that needs a number has to convert.
    EXPECT_EQ(params->ParamByName(QStringLiteral("NOME"))->Value(), Variant(QString()));
    EXPECT_EQ(params->ParamByName(QStringLiteral("ATIVA"))->Value(), Variant(QStringLiteral("0")));
    EXPECT_EQ(params->Items(0)->ParamType, ptInputOutput);
    // An unknown key gives a result that tests false, not a list of empty parameters. Callers must
    // test it before use.
    EXPECT_FALSE(BuscaRegistro(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("NOME"),
                               QStringLiteral("ID_ENTIDADE"), {}, 99));
}

TEST_F(RotinasBancoTest, ValorConfiguracaoReadsTheRowOrNullWhenEmpty)
{
    // No row has been inserted yet; an empty configuration table reads as null and raises nothing.
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).IsNull());
    db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).ToInt(), 2);
    // The name is well formed by the identifier rule, so this failure concerns a column the table
    // lacks. The test asks for no particular class of exception.
    EXPECT_THROW(ValorConfiguracao(QStringLiteral("COLUNA_QUE_NAO_EXISTE")), std::exception);
}

TEST_F(RotinasBancoTest, ProximoSequencialTrimsTheNameAndNamesAMissingSequence)
{
    // The padded and the plain spelling must advance the same sequence, hence 1 and then 2.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("  TELVO_VEN.SQ_ROMANEIO ")), 1);
    EXPECT_EQ(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_ROMANEIO")), 2);
    try {
        ProximoSequencial(QStringLiteral(" TELVO.SQ_NADA  "));
        FAIL() << "a missing sequence must raise";
    } catch (const Exception &e) {
        // The message carries the trimmed name, without the blanks the caller passed.
        EXPECT_EQ(e.Message(), QStringLiteral("Sequence TELVO.SQ_NADA não existe!"));
    }
}

// A query kept for a run of keys is given its text, and so prepared, once a
// sequence; its keys follow the sequence as the one-off reads do.
TEST_F(RotinasBancoTest, ProximoSequencialThroughAKeptQuerySetsItsTextOnceASequence)
{
    auto chaves = ModuleQuery();
    int textos = 0;
    // Counts how often the SQL text is set, which is how the test sees that a kept statement was
    // reused.
    chaves->SQL->OnChange = [&textos](TStrings *) { ++textos; };
    for (double esperado : {1, 2, 3})
        EXPECT_EQ(ProximoSequencial(*chaves, QStringLiteral("TELVO_VEN.SQ_ROMANEIO")), esperado);
    EXPECT_EQ(textos, 1);
    // A one-off read takes its key from the same sequence, so it gets 4 after the three above, and
    // it leaves the text of the kept query alone.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_ROMANEIO")), 4);
    EXPECT_EQ(ProximoSequencial(*chaves, QStringLiteral("TELVO_VEN.SQ_PEDIDO")), 1);
    EXPECT_EQ(ProximoSequencial(*chaves, QStringLiteral("TELVO_VEN.SQ_ROMANEIO")), 5);
    // One change for the first run on SQ_ROMANEIO, one for SQ_PEDIDO and one for the return to
    // SQ_ROMANEIO. The query remembers just its last sequence, so a caller that alternates between
    // two sets the text on each switch; one kept query per sequence avoids that.
    EXPECT_EQ(textos, 3);
}

// --- Session values ---------------------------------------------------------

TEST_F(RotinasBancoTest, SessionValuesComeFromTheConnection)
{
    // The user name of the test connection. The manifest test further down gives its staff row the
    // same name so that the row is found.
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("TESTE"));
    EXPECT_GT(CodigoUsuarioBanco(), 0);
    EXPECT_EQ(EmpresaAtual(), Variant(1));
    // Pins the server's clock to a time that can't match the machine's, so the next check fails if
    // the local clock is read.
    db.setClock(2024, 5, 10, 14, 30, 15);
    // A TDateTime counts days, with the time as a fraction: 14:30:15 is 52215 of 86400 seconds,
    // about 0.604, added to the whole number of the date.
    EXPECT_EQ(DataHoraServidor(),
              TDateTime::EncodeDate(2024, 5, 10) + TDateTime::EncodeTime(14, 30, 15).Days());
}

TEST_F(RotinasBancoTest, EmpresaAtualReadsANullCompanyAsZero)
{
    // Replaces the company 1 set by the fixture with a null one.
    db.exec("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(NULL); END;");
    EXPECT_EQ(EmpresaAtual(), Variant(0));
}

// Codes of zero or below give the fixed text "<Todas>", while a positive code without a row gives
// an empty string. The stored "Frigorífico Sul" comes back in capitals, and the accented í must be
// raised too, which a conversion limited to ASCII would miss.
TEST_F(RotinasBancoTest, CompanyLookups)
{
    EXPECT_EQ(EmpresaRazaoSocial(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(EmpresaRazaoSocial(-1), QStringLiteral("<Todas>"));
    EXPECT_EQ(EmpresaRazaoSocial(1), QStringLiteral("FRIGORÍFICO SUL"));
    EXPECT_EQ(EmpresaRazaoSocial(7), QString());
    EXPECT_EQ(RamoAtividadeEmpresa(1), QStringLiteral("FRIGORIFICO"));
    EXPECT_EQ(RamoAtividadeEmpresa(7), QString());
}

TEST_F(RotinasBancoTest, LogotipoEmpresaIsNothingWithoutAReadablePicture)
{
    EXPECT_FALSE(LogotipoEmpresa()); // null logo
    // A value that is present but can't be decoded has to end in no logo, the same as a null one,
    // without an exception reaching the caller. The update goes to company 1 because
    // LogotipoEmpresa takes no argument and the session's company is 1.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET LOGOTIPO = HEXTORAW('0102') WHERE CODIGO_EMPRESA = 1");
    EXPECT_FALSE(LogotipoEmpresa()); // not a picture
    db.exec(
        "UPDATE TELVO_FIS.EMPRESA SET LOGOTIPO = "
        "HEXTORAW('89504E470D0A1A0A0000000D494844520000000800000008080200"
        "00004B6D29DC0000001149444154789C633821278715310C2D090090BF4101B29F3E220000000049454E44AE426082') "
        "WHERE CODIGO_EMPRESA = 1");
    const auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo);
    // The size can only be right if the stored bytes were decoded as a picture, so this says more
    // than a non-empty result.
    EXPECT_EQ(logo->size(), QSize(8, 8));
}

TEST_F(RotinasBancoTest, EntidadeAtivaIsZeroForAnUnknownEntity)
{
    EXPECT_EQ(EntidadeAtiva(10), 1);
    EXPECT_EQ(EntidadeAtiva(11), 0);
    // An unknown entity can't be told from an inactive one by this result.
    EXPECT_EQ(EntidadeAtiva(99), 0);
}

// --- CLAUSULA_IN ------------------------------------------------------------

struct ClauseCase
{
    const char *name;
    // Its type, not its content, decides which column of TELVO.CLAUSULA_IN is filled.
    Variant value;
    const char *column; // nullptr: refused
};

class InsereClausulaInTest : public RotinasBancoTest, public ::testing::WithParamInterface<ClauseCase>
{
};

// Each accepted value has to make one row under key 7, with the column of its type filled. The
// second, unfiltered count shows that no other row came with it. A refused value has to raise the
// fixed message and leave the table empty.
TEST_P(InsereClausulaInTest, WritesTheColumnOfTheValuesType)
{
    const ClauseCase &c = GetParam();
    if (!c.column) {
        try {
            InsereClausulaIn(7, c.value);
            FAIL() << "the value type must be refused";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Tipo de dado inválido!"));
        }
        EXPECT_EQ(db.count("TELVO.CLAUSULA_IN"), 0);
        return;
    }
    InsereClausulaIn(7, c.value);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", std::string("CHAVE = 7 AND ") + c.column + " IS NOT NULL"), 1);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN"), 1);
}

// Integers and fractions share NUMERO. A null is refused because it has no type to pick a column
// by, and Boolean and Blob because the table has no column for them.
INSTANTIATE_TEST_SUITE_P(Cases, InsereClausulaInTest,
                         ::testing::Values(ClauseCase{"Integer", 42, "NUMERO"},
                                           ClauseCase{"Double", 4.5, "NUMERO"},
                                           ClauseCase{"Date", TDateTime::EncodeDate(2024, 3, 2), "DATA"},
                                           ClauseCase{"Text", QStringLiteral("ABC"), "CARACTER"},
                                           ClauseCase{"Boolean", true, nullptr},
                                           ClauseCase{"Null", Variant(), nullptr},
                                           ClauseCase{"Blob", Variant::FromBlob(QByteArray("x")), nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// CHAVE groups the rows into sets that a query can use in place of a literal IN list. Numbers and
// dates may share a set, since each query looks at one column.
TEST_F(RotinasBancoTest, ClausulaInValuesAreFoundByAQueryOnTheirSet)
{
    InsereClausulaIn(2, 42);
    InsereClausulaIn(2, 4.5);
    InsereClausulaIn(2, TDateTime::EncodeDate(2024, 3, 2));
    // The same value in a second set, to show that clearing set 2 leaves set 3 in place.
    InsereClausulaIn(3, 42);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2 AND NUMERO IN (42, 4.5)"), 2);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2 AND DATA = TO_DATE('02/03/2024', 'DD/MM/YYYY')"), 1);
    LimpaClausulaIn(2);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2"), 0);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 3"), 1);
}

// The list form is all or nothing: one value of an unsupported type undoes or prevents the whole
// call.
TEST_F(RotinasBancoTest, ClausulaInListWritesEveryValueOrNone)
{
    InsereClausulaIn(2, QList<Variant>{42, 4.5, TDateTime::EncodeDate(2024, 3, 2), 43});
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2 AND NUMERO IN (42, 4.5, 43)"), 3);
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2 AND DATA IS NOT NULL"), 1);
    // A value of a type the table has no column for, after good ones.
    EXPECT_THROW(InsereClausulaIn(3, QList<Variant>{1, 2, true}), Exception);
    // The 1 and the 2 ahead of the Boolean were acceptable, yet neither may remain.
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 3"), 0);
    InsereClausulaIn(3, QList<Variant>{});
    // The four values of set 2 and nothing more: the refused list and the empty list added no
    // rows.
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN"), 4);
}

// --- Taxpayer-registry check ------------------------------------------------

struct SefazCase
{
    const char *name;
    const char *switchColumn; // set to 1 in the current company's row
    // Selects which switch column is read; compared with case, so "pedido" matches nothing.
    QString context;
    // 0 stands for the session's current company.
    double company;
    // 0 stands for no entity, and then the company's switch decides alone.
    double entity;
    bool expected;
};

class ConsultaSefazObrigatoriaTest : public RotinasBancoTest, public ::testing::WithParamInterface<SefazCase>
{
protected:
    // Company 1 is current and starts with no switch set; each case turns on at most one. Company
    // 2 has the order switch on from the start, so a case can tell a given company from the
    // current one.
    ConsultaSefazObrigatoriaTest()
    {
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", text("Outra")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(2)}, {"CONSULTAR_SEFAZ_PEDIDO", num(1)}});
    }
};

TEST_P(ConsultaSefazObrigatoriaTest, FollowsTheSwitchOfTheContextAndTheEntity)
{
    const SefazCase &c = GetParam();
    if (c.switchColumn)
        db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET ") + c.switchColumn +
                " = 1 WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(ConsultaSefazObrigatoria(c.context, CodigoEmpresa(c.company), IdEntidade(c.entity)),
              c.expected);
}

// With the switch on, entity 10 is checked, entity 11 is exempt through IGNORAR_CONSULTA_SEFAZ,
// and the unknown 99 is checked: a missing row doesn't exempt. A context without a match, or
// company 5, which has no parameter row, gives false. Context ENTIDADE reads
// CONSULTAR_SEFAZ_CADASTRO, so a column name can't be derived from the context's text. A new
// context needs its own case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsultaSefazObrigatoriaTest,
    ::testing::Values(
        SefazCase{"OrderSwitchNoEntity", "CONSULTAR_SEFAZ_PEDIDO", QStringLiteral("PEDIDO"), 0, 0, true},
        SefazCase{"ContextIsCaseSensitive", "CONSULTAR_SEFAZ_PEDIDO", QStringLiteral("pedido"), 0, 0, false},
        SefazCase{"SwitchOff", nullptr, QStringLiteral("PEDIDO"), 0, 0, false},
        SefazCase{"OtherContextsSwitch", "CONSULTAR_SEFAZ_ROMANEIO", QStringLiteral("PEDIDO"), 0, 0, false},
        SefazCase{"EntitySubjectToCheck", "CONSULTAR_SEFAZ_ROMANEIO", QStringLiteral("ROMANEIO"), 0, 10,
                  true},
        SefazCase{"EntityExempt", "CONSULTAR_SEFAZ_ROMANEIO", QStringLiteral("ROMANEIO"), 0, 11, false},
        SefazCase{"UnknownEntityIsSubject", "CONSULTAR_SEFAZ_CADASTRO", QStringLiteral("ENTIDADE"), 0, 99,
                  true},
        SefazCase{"ShipmentContext", "CONSULTAR_SEFAZ_EXPEDICAO", QStringLiteral("EXPEDICAO"), 1, 0, true},
        SefazCase{"OutgoingInvoiceContext", "CONSULTAR_SEFAZ_FAT_SAIDA", QStringLiteral("FATSAIDA"), 0, 0,
                  true},
        SefazCase{"OriginationOrderContext", "CONSULTAR_SEFAZ_OC_ORIGINACAO", QStringLiteral("OCORIGINACAO"),
                  0, 0, true},
        SefazCase{"OriginationInvoiceContext", "CONSULTAR_SEFAZ_FAT_ORIGINACAO",
                  QStringLiteral("FATORIGINACAO"), 0, 0, true},
        SefazCase{"UnknownContext", "CONSULTAR_SEFAZ_PEDIDO", QStringLiteral("OUTRO"), 0, 0, false},
        SefazCase{"GivenCompanyNotCurrent", nullptr, QStringLiteral("PEDIDO"), 2, 0, true},
        SefazCase{"CompanyWithoutParameters", "CONSULTAR_SEFAZ_PEDIDO", QStringLiteral("PEDIDO"), 5, 0,
                  false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Weighings ----------------------------------------------------------------

// How another manifest (200) that uses the weighing relates to manifest 100.
enum class Link { None, Unrelated, Transshipment, Master };

// One weighing together with the company and category settings it is judged by. The expected
// answer is the text of the reasons against it, empty when it may be used.
struct WeighingCase
{
    const char *name;
    int daysOld; // creation day before the server's today
    int hour;    // creation time of day
    double tara;
    double cancelado;
    double confere;     // category's CONFERE_FATURAMENTO; < 0 = null
    double desabilitar; // company's DESABILITAR_PESAGEM_BALANCAO
    double multiplos;   // company's PERMITE_PESAGEM_MULT_ROMANEIO
    Link link;
    const char *expected;
};

class ValidaPesagemTest : public RotinasBancoTest, public ::testing::WithParamInterface<WeighingCase>
{
protected:
    ValidaPesagemTest()
    {
        // Fixes the server's today at 10 May 2024, from which the cases count the weighing's age.
        db.setClock(2024, 5, 10, 9, 0, 0);
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(100)}, {"CODIGO_EMPRESA", num(1)}});
    }

    // Sets up manifest 200 as another user of weighing 5. For Transshipment, 200 names 100 as its
    // master; for Master the reference runs the other way; for Unrelated neither names the other.
    void AddOtherManifest(Link link)
    {
        if (link == Link::None)
            return;
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(200)},
                                         {"ID_PESAGEM", num(5)},
                                         {"SEQUENCIAL_ROMANEIO_MESTRE",
                                          link == Link::Transshipment ? num(100) : dbserver::Value()}});
        // The reference sits in the row of manifest 100 here, and is set once 200 exists.
        if (link == Link::Master)
            db.exec("UPDATE TELVO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 200 WHERE "
                    "SEQUENCIAL_ROMANEIO = 100");
    }
};

TEST_P(ValidaPesagemTest, GivesTheReasonsInOrder)
{
    const WeighingCase &c = GetParam();
    db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                       {"DESABILITAR_PESAGEM_BALANCAO", num(c.desabilitar)},
                                       {"PERMITE_PESAGEM_MULT_ROMANEIO", num(c.multiplos)}});
    // A negative confere is the table's way to ask for a null flag, which must be judged like 0.
    db.insert("TELVO_PEC.CATEGORIA_PESAGEM",
              {{"ID_CATEGORIA_PESAGEM", num(1)},
               {"CONFERE_FATURAMENTO", c.confere < 0 ? dbserver::Value() : num(c.confere)}});
    // The day is a plain subtraction within May 2024: daysOld 4 gives the 6th and -1 gives the
    // 11th. A new case must keep daysOld between -21 and 9, or the day leaves the month.
    db.insert("TELVO_PEC.PESAGEM", {{"ID_PESAGEM", num(5)},
                                    {"TARA", num(c.tara)},
                                    {"CANCELADO", num(c.cancelado)},
                                    {"ID_CATEGORIA_PESAGEM", num(1)},
                                    {"CODIGO_EMPRESA", num(1)},
                                    {"DATA_CRIACAO", date(2024, 5, 10 - c.daysOld, c.hour, 0, 0)}});
    AddOtherManifest(c.link);
    EXPECT_EQ(ValidaPesagem(IdPesagem(5), SequencialRomaneio(100)), QString::fromUtf8(c.expected));
}

const char *const TooOld =
    "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma "
    "nova pesagem!\r\n";
// Has no trailing line break, unlike the other reasons; the comparison is exact, so adding one
// would fail the cases.
const char *const NotForShipping = "A categoria desta Pesagem não está configurada para estar disponível no "
                                   "Fechamento de Expedição! Verifique!";

// 7 May is still accepted, 6 May is refused, and a weighing dated tomorrow gets the same text as
// one that is too old. Age ends the check: the four-day case is also cancelled, without tare and
// used elsewhere, yet reports its age alone. Use by another manifest ends it too: that case lists
// the cancellation first and then manifest 200, but neither its missing tare nor its category.
// Either direction of the master link, or the company's PERMITE_PESAGEM_MULT_ROMANEIO, permits
// sharing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidaPesagemTest,
    ::testing::Values(
        WeighingCase{"UsableToday", 0, 8, 500, 0, 1, 0, 1, Link::None, ""},
        WeighingCase{"TodayAfterMidnightIsNotTooOld", 0, 1, 500, 0, 1, 0, 1, Link::None, ""},
        WeighingCase{"ThreeDaysAgoLateInTheDay", 3, 23, 500, 0, 1, 0, 1, Link::None, ""},
        WeighingCase{"FourDaysAgoOnlyTooOld", 4, 12, 0, 1, 0, 0, 0, Link::Unrelated, TooOld},
        WeighingCase{"TomorrowIsRefused", -1, 8, 500, 0, 1, 0, 1, Link::None, TooOld},
        WeighingCase{"CancelledWithoutTareBothLinesCancelledFirst", 0, 8, 0, 1, 1, 0, 1, Link::None,
                     "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n"},
        WeighingCase{"CategoryNotForShippingWithoutLineBreak", 0, 8, 500, 0, 0, 0, 1, Link::None,
                     NotForShipping},
        WeighingCase{"NullCategoryFlagCountsAsZero", 0, 8, 500, 0, -1, 0, 1, Link::None, NotForShipping},
        WeighingCase{"CompanyDisablesCategoryCheck", 0, 8, 500, 0, 0, 1, 1, Link::None, ""},
        WeighingCase{
            "UsedByAnotherManifestStops", 0, 8, 0, 1, 0, 0, 0, Link::Unrelated,
            "Esta Pesagem está cancelada!\r\nA Pesagem informada já está relacionada ao Romaneio: 200. "
            "Verifique!\r\n"},
        WeighingCase{"AnotherManifestAllowedByCompany", 0, 8, 500, 0, 1, 0, 1, Link::Unrelated, ""},
        WeighingCase{"SharedWithTransshipmentManifest", 0, 8, 500, 0, 1, 0, 0, Link::Transshipment, ""},
        WeighingCase{"SharedWithMasterManifest", 0, 8, 500, 0, 1, 0, 0, Link::Master, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RotinasBancoTest, ValidaPesagemOfAnUnknownWeighing)
{
    // No parameter, category or manifest rows are seeded; a missing weighing has to be answered
    // without them.
    EXPECT_EQ(ValidaPesagem(IdPesagem(404), SequencialRomaneio(1)),
              QStringLiteral("A Pesagem informada não está cadastrada!\r\n"));
}

// --- Manifests, categories ----------------------------------------------------

TEST_F(RotinasBancoTest, PodeAlterarRomaneioIntegradoByFlagOrRoutingReturns)
{
    // Two manifests with one order each. Only order 50, in manifest 1, has a routing return, so
    // manifest 1 is locked for a user without the flag and manifest 2 is not.
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(1)}});
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(2)}});
    db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(50)}, {"SEQUENCIAL_ROMANEIO", num(1)}});
    db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(51)}, {"SEQUENCIAL_ROMANEIO", num(2)}});
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(50)}});

    // No staff row counts as flag 0.
    EXPECT_FALSE(PodeAlterarRomaneioIntegrado(1));
    EXPECT_TRUE(PodeAlterarRomaneioIntegrado(2));
    // The user name matches the connection's, so the flag applies to the current user and
    // outweighs the routing return.
    db.insert("TELVO_RH.FUNCIONARIO",
              {{"USERNAME", text("TESTE")}, {"PERMITE_ALTERAR_ROM_INTEGRADO", num(1)}});
    EXPECT_TRUE(PodeAlterarRomaneioIntegrado(1));
}

TEST_F(RotinasBancoTest, CategoriaPedidoAtivaShowsWhyNot)
{
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"ATIVA", num(1)}});
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"ATIVA", num(0)}});
    ScriptedDialogs dialogs;
    // Two answers for the two calls that must show a message; the calls with 0 and 1 must show
    // none.
    dialogs.Answer(IDOK).Answer(IDOK);
    // Category 0 counts as no category chosen and passes without a lookup failure.
    EXPECT_TRUE(CategoriaPedidoAtiva(0));
    EXPECT_TRUE(CategoriaPedidoAtiva(1));
    EXPECT_FALSE(CategoriaPedidoAtiva(2));
    EXPECT_FALSE(CategoriaPedidoAtiva(9));
    // An ASSERT, because the checks below index into the list.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Atenção! Esta categoria está desativada!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("Categoria não cadastrada!"));
    EXPECT_EQ(dialogs.Messages()[1].icon, DialogIcon::Warning);
}

// --- SQL text ---------------------------------------------------------------

struct ReplaceCase
{
    const char *name;
    QString text, oldText, newText, expected;
};

class SubstituiTextoTest : public ::testing::TestWithParam<ReplaceCase>
{
};

// One pass from left to right: in "aXbXc" each X becomes XX and the search goes on after the
// inserted text, giving "aXXbXXc". Scanning the inserted text again would find X without end. An
// empty search text leaves the input as it is.
TEST_P(SubstituiTextoTest, ReplacesEveryOccurrenceOnce)
{
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(SubstituiTexto(c.text, c.oldText, c.newText), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubstituiTextoTest,
                         ::testing::Values(ReplaceCase{"InsertedTextNotScannedAgain", "aXbXc", "X", "XX",
                                                       "aXXbXXc"},
                                           ReplaceCase{"CaseSensitive", "aXbxc", "x", "-", "aXb-c"},
                                           ReplaceCase{"EmptyOldLeavesText", "abc", "", "-", "abc"},
                                           ReplaceCase{"ToEmpty", "/*F*/ A /*F*/", "/*F*/", "", " A "},
                                           ReplaceCase{"NotFound", "abc", "z", "y", "abc"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SubstituiNoSQLTest, ReplacesLineByLineOnly)
{
    TQuery query;
    // The marker stands whole in this line and is split over the next two. Replacement looks at
    // one line at a time, so the split one stays.
    query.SQL->Add(QStringLiteral("SELECT * FROM T WHERE 1=1 /*FILTRO*/"));
    query.SQL->Add(QStringLiteral("/*FIL"));
    query.SQL->Add(QStringLiteral("TRO*/ ORDER BY 1"));
    SubstituiNoSQL(query, QStringLiteral("/*FILTRO*/"), QStringLiteral("AND A = :A"));
    EXPECT_EQ(query.SQL->Strings(0), QStringLiteral("SELECT * FROM T WHERE 1=1 AND A = :A"));
    EXPECT_EQ(query.SQL->Strings(1), QStringLiteral("/*FIL"));
    // The new text brought in :A, and the query's parameter list must already know it, so a caller
    // can set its value straight after the replacement.
    EXPECT_NE(query.Params->FindParam(QStringLiteral("A")), nullptr);
}

// A section stands between NAME(I) and NAME(F) markers. Switching it off joins both markers and
// the text between them into a single comment marked NAME(R), and doubles each colon inside so
// that the parameter parser finds no parameter there. Switching it on reverses both steps. The
// section appears twice in the text, in both halves of the UNION, and both must follow; the OUTRA
// section has to stay as it is.
TEST(AtivaSecaoSQLTest, DeactivatesWithDoubledColonsAndRestoresBothOccurrences)
{
    TQuery query;
    const QString active =
        QStringLiteral("SELECT * FROM T WHERE 1=1\r\n"
                       "/*CLIENTE(I)*/ AND CODIGO = :CODIGO /*CLIENTE(F)*/\r\n"
                       "/*OUTRA(I)*/ AND X = :X /*OUTRA(F)*/\r\n"
                       "UNION SELECT * FROM U WHERE 1=1 /*CLIENTE(I)*/ AND CODIGO = :CODIGO "
                       "/*CLIENTE(F)*/\r\n");
    query.SQL->SetText(active);
    AtivaSecaoSQL(query, {QStringLiteral("CLIENTE")}, false);
    EXPECT_EQ(query.SQL->Text(),
              QStringLiteral("SELECT * FROM T WHERE 1=1\r\n"
                             "/*CLIENTE(R) AND CODIGO = ::CODIGO CLIENTE(R)*/\r\n"
                             "/*OUTRA(I)*/ AND X = :X /*OUTRA(F)*/\r\n"
                             "UNION SELECT * FROM U WHERE 1=1 /*CLIENTE(R) AND CODIGO = ::CODIGO "
                             "CLIENTE(R)*/\r\n"));
    // A parameter left over from a section that is switched off would wait for a value that no
    // caller sets.
    EXPECT_EQ(query.Params->FindParam(QStringLiteral("CODIGO")), nullptr);
    EXPECT_NE(query.Params->FindParam(QStringLiteral("X")), nullptr);

    AtivaSecaoSQL(query, {QStringLiteral("CLIENTE")}, true);
    // Compared with the original character by character: off and on again must lose neither spaces
    // nor line breaks.
    EXPECT_EQ(query.SQL->Text(), active);
    EXPECT_NE(query.Params->FindParam(QStringLiteral("CODIGO")), nullptr);
}

TEST(AtivaSecaoSQLTest, LeavesTextWithoutAPairUnchanged)
{
    const QString sql = QStringLiteral("SELECT 1 FROM DUAL /*A(I)*/ WHERE :P = 1");
    // A has an opening marker without its end and B has none. Nothing is altered in either case,
    // and the colon of :P isn't doubled.
    EXPECT_EQ(AtivaSecaoTexto(sql, {QStringLiteral("A"), QStringLiteral("B")}, false), sql);
    EXPECT_EQ(AtivaSecaoTexto(sql, {QStringLiteral("A")}, true), sql);
}

} // namespace
