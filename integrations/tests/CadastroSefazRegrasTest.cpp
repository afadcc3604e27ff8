// The text rules of the registry answer, without a database or a server:
// tags, character references, the manager's failure texts, the manager's
// address and the postal code's hyphen.

#include "CadastroSefaz.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

namespace {

// Checks the text helpers of the registry answer with tables of input and expected text, calling
// each helper directly. Tags are read in two ways, by a single search and by an index built once
// over the whole text, and both must agree. The failure texts are first recognised and then
// reduced to their reason, and the two steps treat letter case differently. The remaining tables
// pin the results for character references, the manager's address and the postal code, odd inputs
// included.
struct TagCase : casetable::NamedCase
{
    QString tag, xml, esperado;
};

class CadastroTag : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(CadastroTag, TakesTheTextBetweenTheFirstOpeningAndClosing)
{
    // Every row of the table runs through both readers, so a rule changed in one of them has to be
    // changed in the other.
    const TagCase &c = GetParam();
    EXPECT_EQ(cadastro::GetValueTag(c.tag, c.xml), c.esperado);
    // The one-pass reading of a whole answer gives the same text.
    const cadastro::TagsDoTexto tags(c.xml);
    EXPECT_EQ(tags.Valor(c.tag), c.esperado);
    // Presence depends on the opening tag alone. For "<cSit>1" Tem is true although Valor is
    // empty, so an empty value does not prove that the tag is missing.
    EXPECT_EQ(tags.Tem(c.tag), c.xml.contains(QLatin1Char('<') + c.tag + QLatin1Char('>')));
}

// More names than the one-pass table holds: the later ones still read.
TEST(CadastroTags, ReadsEveryNameOfALongText)
{
    // Builds t0 to t299, each holding its own number, so a value taken from the wrong tag is
    // noticed.
    QString xml;
    for (int i = 0; i < 300; ++i)
        xml += QStringLiteral("<t%1>%1</t%1>").arg(i);
    const cadastro::TagsDoTexto tags(xml);
    for (int i : {0, 150, 299})
        EXPECT_EQ(tags.Valor(QStringLiteral("t%1").arg(i)), QString::number(i));
    // One past the last name written. It begins like t30, which does exist, so matching by prefix
    // would wrongly find it.
    EXPECT_FALSE(tags.Tem(u"t300"));
}

// The value runs from the first opening to the first closing after it: "<x><x>1</x></x>" gives
// "<x>1", and "</x><x>1" gives nothing because the closing comes too early. Names are compared
// exactly, with case, and an opening with attributes does not match. References such as &amp; stay
// as written.
INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroTag,
    ::testing::Values(
        TagCase{{"Plain"}, "cStat", "<a><cStat>111</cStat></a>", "111"},
        TagCase{{"FirstOfSeveral"}, "IE", "<IE>1</IE><IE>2</IE>", "1"},
        TagCase{{"AttributesDoNotMatch"}, "retConsCad", "<retConsCad versao=\"2.00\">x</retConsCad>", ""},
        TagCase{{"NoClosing"}, "cSit", "<cSit>1", ""}, TagCase{{"NoOpening"}, "cSit", "1</cSit>", ""},
        TagCase{{"ClosingBeforeOpening"}, "x", "</x><x>1", ""},
        TagCase{{"CaseCounts"}, "cstat", "<cStat>111</cStat>", ""},
        TagCase{{"TextKeptAsWritten"}, "xNome", "<xNome>A &amp; B</xNome>", "A &amp; B"},
        TagCase{{"AfterAStrayBracket"}, "x", "<<x>1</x>", "1"},
        TagCase{{"InsideAnotherTagText"}, "x", "<a <x>1</x>", "1"},
        TagCase{{"NestedSameName"}, "x", "<x><x>1</x></x>", "<x>1"}, TagCase{{"Empty"}, "x", "<x></x>", ""},
        TagCase{{"LaterClosingOnly"}, "x", "<y><x>1</y>2</x>", "1</y>2"},
        TagCase{{"AbsentAmongOthers"}, "z", "<x>1</x><y>2</y>", ""},
        TagCase{{"TagWithBracket"}, "a>b", "<a>b>1</a>b>", "1"}),
    casetable::CaseName);

// One input and one expected text, shared by the tables for references, failure texts and postal
// codes.
struct TextoCase : casetable::NamedCase
{
    QString entrada, esperado;
};

class CadastroDecodifica : public ::testing::TestWithParam<TextoCase>
{
};

TEST_P(CadastroDecodifica, TurnsReferencesIntoCharacters)
{
    EXPECT_EQ(cadastro::Decodifica(GetParam().entrada), GetParam().esperado);
}

// The text is decoded in one pass, so "&amp;amp;" becomes "&amp;" and is not decoded again. &#227;
// and &#xE7; give ã and ç. What cannot be decoded stays as it is: an unlisted name like &nbsp;, a
// reference without digits, and x110000, one above the last Unicode code point, 10FFFF.
INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroDecodifica,
    ::testing::Values(
        TextoCase{{"Named"}, "A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;", "A & B <C> \"D\" 'E'"},
        TextoCase{{"Decimal"}, "S&#227;o Jo&#227;o", QStringLiteral("São João")},
        TextoCase{{"Hexadecimal"}, "A&#xE7;ougue", QStringLiteral("Açougue")},
        TextoCase{{"DecodedOnce"}, "&amp;amp;", "&amp;"},
        TextoCase{{"UnknownStays"}, "R&D &nbsp; &#; &#x110000;", "R&D &nbsp; &#; &#x110000;"},
        TextoCase{{"NoReference"}, "Rua Um", "Rua Um"}),
    casetable::CaseName);

class CadastroFalhaManager : public ::testing::TestWithParam<TextoCase>
{
};

TEST_P(CadastroFalhaManager, KeepsOnlyTheReason)
{
    // The text must first count as a failure, so each row also covers recognition.
    EXPECT_TRUE(cadastro::TextoDeFalha(GetParam().entrada));
    EXPECT_EQ(cadastro::MotivoDaFalha(GetParam().entrada), GetParam().esperado);
}

// The marker, the bars and the semicolon all go. In "EXCEPTION|exception na UF|x;" the lower-case
// word goes too, which leaves " na UFx" with its leading blank, as nothing trims the result.
INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroFalhaManager,
    ::testing::Values(TextoCase{{"ManagerException"}, "EspdManNFeException|Timeout;", "Timeout"},
                      TextoCase{{"PlainException"}, "EXCEPTION|Certificado vencido;", "Certificado vencido"},
                      TextoCase{{"RemovalIgnoresCase"}, "EXCEPTION|exception na UF|x;", " na UFx"}),
    casetable::CaseName);

TEST(CadastroFalhaManager, IsFoundCaseSensitively)
{
    // Mixed case is not recognised as a failure, although the removal above would drop the same
    // word.
    EXPECT_FALSE(cadastro::TextoDeFalha(QStringLiteral("Exception|Timeout;")));
    EXPECT_FALSE(cadastro::TextoDeFalha(QStringLiteral("<cStat>111</cStat>")));
}

struct EnderecoCase : casetable::NamedCase
{
    QString host, porta, esperado;
};

class CadastroEnderecoManager : public ::testing::TestWithParam<EnderecoCase>
{
};

TEST_P(CadastroEnderecoManager, PutsTheSchemeAndPort)
{
    const EnderecoCase &c = GetParam();
    EXPECT_EQ(cadastro::EnderecoManager(c.host, c.porta), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroEnderecoManager,
    ::testing::Values(
        EnderecoCase{{"NoScheme"}, "edoc.empresa.com.br", "8080", "http://edoc.empresa.com.br:8080"},
        EnderecoCase{{"TlsSchemeKept"}, "https://edoc", "443", "https://edoc:443"},
        EnderecoCase{{"CapitalSchemeGetsThePrefix"}, "HTTP://edoc", "80", "http://HTTP://edoc:80"},
        EnderecoCase{{"BlanksTrimmed"}, "  edoc ", "8080", "http://edoc:8080"},
        EnderecoCase{{"BlanksBeforeTheScheme"}, " http://edoc", "80", "http://edoc:80"}),
    casetable::CaseName);

class CadastroCep : public ::testing::TestWithParam<TextoCase>
{
};

TEST_P(CadastroCep, TakesAHyphenBeforeItsSixthCharacter)
{
    EXPECT_EQ(cadastro::CepComHifen(GetParam().entrada), GetParam().esperado);
}

// The hyphen goes in after at most five characters: "01310100" becomes "01310-100". The length is
// not checked, so "123" gives "123-", while an empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Cadastro, CadastroCep,
                         ::testing::Values(TextoCase{{"EightDigits"}, "01310100", "01310-100"},
                                           TextoCase{{"Empty"}, "", ""}, TextoCase{{"Short"}, "123", "123-"}),
                         casetable::CaseName);

} // namespace
