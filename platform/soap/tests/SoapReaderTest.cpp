// Reading messages through their descriptors: flags for what is present,
// any order, unknown elements skipped, nil, lists from either namespace,
// values kept as read; and what the reader refuses.

#include "ContratoTeste.h"

#include "FakeSoapService.h"
#include "SoapExceptions.h"
#include "SoapReader.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace contratoteste;

namespace {

// Wraps the content in m, whose default namespace is urn:a: unprefixed names in the cases belong
// to it. The prefixes xsi, b and arr are declared here for the cases to use.
QString InReadM(const QString &content)
{
    return QStringLiteral("<m xmlns=\"urn:a\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:b=\"urn:b\" xmlns:arr=\"urn:arrays\">") +
           content + QStringLiteral("</m>");
}

// Ownership moves from the base pointer to the typed one. The cast holds because Opcional's own
// descriptor was passed to the reader.
std::unique_ptr<Opcional> ReadOpcional(const QString &content)
{
    soap::RemotablePtr read = ReadFromA(Opcional::Type, InReadM(content));
    return std::unique_ptr<Opcional>(static_cast<Opcional *>(read.release()));
}

struct ReadCase : casetable::NamedCase
{
    QString content; // of "m"
    // Gets the message already checked for null. An ASSERT inside leaves only the lambda, which is
    // enough as nothing follows it in the test.
    std::function<void(const Opcional &)> check;
};

class ReadOptional : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadOptional, SetsWhatTheAnswerHolds)
{
    const auto message = ReadOpcional(GetParam().content);
    ASSERT_TRUE(message);
    GetParam().check(*message);
}

// The cast is unchecked, so use it only where the member or list is known to hold a Pedido.
const Pedido *AsPedido(const soap::RemotablePtr &p)
{
    return static_cast<const Pedido *>(p.get());
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ReadOptional,
    testing::Values(
        ReadCase{{"FlagsOnlyForElementsPresent"},
                 "<Texto></Texto><Inteiro>0</Inteiro>",
                 [](const Opcional &m) {
                     // An empty element and a zero still count as present; the flag is what tells
                     // them from members that were not sent.
                     EXPECT_TRUE(m.FTexto_Specified);
                     EXPECT_TRUE(m.FInteiro_Specified);
                     EXPECT_FALSE(m.FAtivo_Specified);
                     EXPECT_FALSE(m.FPedidoA_Specified);
                     EXPECT_FALSE(m.FCodigo_Specified);
                     EXPECT_FALSE(m.FPedidos_Specified);
                 }},
        ReadCase{
            {"AnyOrderAndUnknownElementsSkipped"},
            "<Novo><Texto>não é este</Texto></Novo><Inteiro>7</Inteiro><b:Texto>outro namespace</b:Texto>"
            "<Texto>a &amp; b</Texto><Codigo>base</Codigo>",
            [](const Opcional &m) {
                // Texto occurs three times: inside the unknown Novo, which is skipped with all it
                // holds, in urn:b, and in urn:a. Only the last may reach the member.
                EXPECT_EQ(m.FInteiro, 7);
                EXPECT_EQ(m.FTexto, QStringLiteral("a & b"));
                EXPECT_EQ(m.FCodigo, QStringLiteral("base"));
            }},
        ReadCase{{"NilMessageGivesNoObjectButItsFlag"},
                 "<PedidoA xsi:nil=\"true\"/><Quando xsi:nil=\"1\"/>",
                 [](const Opcional &m) {
                     // For a message, nil is recorded: the flag says the element came and the null
                     // pointer says it held nothing. Both spellings of true, "true" and "1", are
                     // accepted.
                     EXPECT_FALSE(m.FPedidoA);
                     EXPECT_TRUE(m.FPedidoA_Specified);
                     EXPECT_FALSE(m.FQuando);
                     EXPECT_TRUE(m.FQuando_Specified);
                 }},
        ReadCase{{"NilPlainValueStaysUnset"},
                 "<Inteiro xsi:nil=\"true\"/><Texto xsi:nil=\"true\"/>",
                 [](const Opcional &m) {
                     // A plain value has no null to hold, so unlike a message its flag stays false
                     // and nil looks the same as absent.
                     EXPECT_FALSE(m.FInteiro_Specified);
                     EXPECT_FALSE(m.FTexto_Specified);
                 }},
        ReadCase{{"DecimalKeepsItsText"},
                 "<Valor>12.50</Valor>",
                 [](const Opcional &m) {
                     ASSERT_TRUE(m.FValor);
                     // The trailing zero must survive, which it would not if the value passed
                     // through a floating-point number.
                     EXPECT_EQ(m.FValor->Text(), QStringLiteral("12.50"));
                 }},
        ReadCase{{"DateTimeWithZoneStaysApartFromOneWithout"},
                 "<Quando>2024-05-22T08:00:00Z</Quando><Filho><Quando>2024-05-22T08:00:00</Quando></Filho>",
                 [](const Opcional &m) {
                     ASSERT_TRUE(m.FQuando);
                     const auto *filho = static_cast<const Opcional *>(m.FFilho.get());
                     // Guards both pointers before the comparisons below dereference them.
                     ASSERT_TRUE(filho && filho->FQuando);
                     EXPECT_TRUE(m.FQuando->HasZone());
                     EXPECT_FALSE(filho->FQuando->HasZone());
                     // The same clock reading with and without a zone is not the same value, so
                     // equality has to take the zone into account.
                     EXPECT_FALSE(*m.FQuando == *filho->FQuando);
                     EXPECT_NE(m.FQuando->ToDateTime().timeSpec(), Qt::LocalTime);
                     EXPECT_EQ(m.FQuando->ToDateTime().offsetFromUtc(), 0);
                     // Without a zone the time is taken as local, not as UTC.
                     EXPECT_EQ(filho->FQuando->ToDateTime().timeSpec(), Qt::LocalTime);
                 }},
        ReadCase{{"OneNameInTwoNamespacesStaysApart"},
                 "<PedidoA><Numero>1</Numero><b:Codigo>não é de A</b:Codigo></PedidoA>"
                 "<PedidoB><b:Codigo>B1</b:Codigo><Numero>2</Numero></PedidoB>",
                 [](const Opcional &m) {
                     // Both elements hold a Numero and a b:Codigo. In PedidoA the latter is an
                     // unknown element and is skipped; in PedidoB it fills FCodigo. The class
                     // names show that each member was built as its own type.
                     ASSERT_EQ(m.FPedidoA->Descriptor().className, Pedido::Type.className);
                     EXPECT_EQ(AsPedido(m.FPedidoA)->FNumero, 1);
                     const auto *b = static_cast<const PedidoB *>(m.FPedidoB.get());
                     ASSERT_EQ(b->Descriptor().className, PedidoB::Type.className);
                     EXPECT_EQ(b->FCodigo, QStringLiteral("B1"));
                 }},
        ReadCase{{"ListItemsFromEitherNamespace"},
                 "<Textos><arr:string>a</arr:string><string>b</string><b:string>não</b:string></Textos>"
                 "<Pedidos><Pedido><Numero>1</Numero></Pedido><Outro/><Pedido xsi:nil=\"true\"/></Pedidos>",
                 [](const Opcional &m) {
                     // Items may come in the arrays' namespace or in the message's own, but
                     // b:string is in neither and is dropped.
                     EXPECT_EQ(m.FTextos, QStringList({"a", "b"}));
                     // Three elements give two items: Outro is skipped, while the nil Pedido keeps
                     // its place as a null pointer. Code that walks such a list must expect nulls.
                     ASSERT_EQ(m.FPedidos.size(), 2u);
                     EXPECT_EQ(AsPedido(m.FPedidos[0])->FNumero, 1);
                     EXPECT_FALSE(m.FPedidos[1]);
                 }},
        ReadCase{{"EmptyListIsSetAndEmpty"},
                 "<Pedidos/>",
                 [](const Opcional &m) {
                     EXPECT_TRUE(m.FPedidos_Specified);
                     EXPECT_TRUE(m.FPedidos.empty());
                 }},
        ReadCase{{"BareListCollectsEachOccurrence"},
                 "<Repetido><Numero>1</Numero></Repetido><Texto/><Repetido><Numero>2</Numero></Repetido>",
                 [](const Opcional &m) {
                     // A bare list has no element around its items, so occurrences are gathered
                     // even when another member, here Texto, stands between them.
                     ASSERT_EQ(m.FRepetido.size(), 2u);
                     EXPECT_EQ(AsPedido(m.FRepetido[1])->FNumero, 2);
                 }},
        ReadCase{{"BareUnqualifiedListTakesOnlyUnqualifiedOccurrences"},
                 "<Soltos><Numero>9</Numero></Soltos>"
                 "<Soltos xmlns=\"\" xmlns:q=\"urn:a\"><q:Numero>1</q:Numero></Soltos>",
                 [](const Opcional &m) {
                     // The first Soltos inherits urn:a and is passed over; only the one with
                     // xmlns="" matches. Its Numero needs the prefix q because that same
                     // declaration also ends the default namespace for its content.
                     ASSERT_EQ(m.FSoltos.size(), 1u);
                     EXPECT_EQ(AsPedido(m.FSoltos[0])->FNumero, 1);
                 }},
        ReadCase{{"UnqualifiedMemberHasNoNamespace"},
                 "<Solto>não</Solto><Solto xmlns=\"\">sim</Solto>",
                 [](const Opcional &m) { EXPECT_EQ(m.FSolto, QStringLiteral("sim")); }},
        ReadCase{{"ValuesByTheirSchemaText"},
                 "<Ativo>1</Ativo><Longo>-9223372036854775808</Longo><Real>12345678901234</Real>"
                 "<Cor>Poupança</Cor><Cores><Cor>Verde</Cor></Cores><Numeros><arr:int> 2147483647 </arr:int>"
                 "</Numeros><Dados>AP8=</Dados><Qualquer xsi:type=\"xsd:int\">5</Qualquer>",
                 [](const Opcional &m) {
                     EXPECT_TRUE(m.FAtivo);
                     EXPECT_EQ(m.FLongo, INT64_MIN);
                     EXPECT_EQ(m.FReal, 12345678901234.0);
                     // Enumerations are stored as positions in their list of names: Poupança reads
                     // as 2 and Verde, below, as 1.
                     EXPECT_EQ(m.FCor, 2);
                     EXPECT_EQ(m.FCores, std::vector<int>{1});
                     // The spaces around the number are dropped before it is read, and the value
                     // is the largest the type can hold.
                     EXPECT_EQ(m.FNumeros, std::vector<int>{INT32_MAX});
                     // The length is given because the first byte is zero and would otherwise end
                     // the text.
                     EXPECT_EQ(m.FDados, QByteArray("\x00\xff", 2));
                     // The type is kept by its local name, without the xsd prefix, next to the
                     // value's unconverted text.
                     EXPECT_EQ(m.FQualquer, (soap::AnyValue{"int", "5"}));
                 }}),
    casetable::CaseName);

struct RefusedCase : casetable::NamedCase
{
    // The whole document rather than the content of m, so that a case can put a DTD before the
    // root or cut the end off.
    QString xml; // the whole document
    std::string message;
};

class ReadRefused : public testing::TestWithParam<RefusedCase>
{
};

// Also checks that a refusal leaves no message alive, even when parts of it had been built before
// the error was met.
TEST_P(ReadRefused, RaisesNamingTheCause)
{
    const long before = soap::TRemotable::LiveCount();
    try {
        ReadFromA(Opcional::Type, GetParam().xml);
        FAIL() << "read without error";
    } catch (const soap::ESOAPReadException &e) {
        EXPECT_NE(e.Message().toStdString().find(GetParam().message), std::string::npos) << e.what();
    }
    // Compared outside the try block, after the reader's partly built objects have been unwound.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Builds Filho inside Filho, a member that has the type of its own parent, so a document can nest
// as deep as it likes. With 200 levels it goes well past the limit of 64.
QString Nested(int levels)
{
    return InReadM(QStringLiteral("<Filho>").repeated(levels) + QStringLiteral("</Filho>").repeated(levels));
}

// Some cases sit just past an edge: 2147483648 is one more than a 32-bit integer holds, and
// "verde" differs from a known name only by case. The truncated document loses six characters, the
// closing tag of m and the last two of "</Numero>", so it ends in "</Numer" with a PedidoA already
// begun.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadRefused,
    testing::Values(
        RefusedCase{
            {"NestingBeyondTheLimit"}, Nested(200), "aninha mensagens além de 64 níveis (elemento Filho)"},
        RefusedCase{
            {"ADtd"}, "<!DOCTYPE m [<!ENTITY e \"x\">]>" + InReadM("<Texto>&e;</Texto>"), "traz uma DTD"},
        RefusedCase{{"AnUndeclaredEntity"}, InReadM("<Texto>&e;</Texto>"), "Entity 'e' not declared"},
        RefusedCase{{"AnUnknownEnumerationName"},
                    InReadM("<Cor>Roxo</Cor>"),
                    "Valor \"Roxo\" desconhecido no elemento Cor (enumeração Cor)"},
        RefusedCase{{"CaseIsKeptInEnumerationNames"},
                    InReadM("<Cores><Cor>verde</Cor></Cores>"),
                    "Valor \"verde\" desconhecido no elemento Cor"},
        RefusedCase{{"AnIntegerThatIsNotOne"},
                    InReadM("<Inteiro>12a</Inteiro>"),
                    "Valor \"12a\" inválido no elemento Inteiro"},
        RefusedCase{{"AnIntegerOutOfRange"}, InReadM("<Inteiro>2147483648</Inteiro>"), "elemento Inteiro"},
        RefusedCase{{"ADecimalWithAComma"},
                    InReadM("<Valor>1,5</Valor>"),
                    "Valor \"1,5\" inválido no elemento Valor"},
        RefusedCase{{"ADateTimeThatIsNotOne"}, InReadM("<Quando>22/05/2024</Quando>"), "elemento Quando"},
        RefusedCase{{"ABooleanThatIsNotOne"}, InReadM("<Ativo>sim</Ativo>"), "elemento Ativo"},
        RefusedCase{{"AValueWithChildren"},
                    InReadM("<Texto><b>x</b></Texto>"),
                    "O elemento Texto não traz um valor simples"},
        RefusedCase{
            {"ATruncatedDocument"}, InReadM("<PedidoA><Numero>1</Numero>").chopped(6), "XML inválido"}),
    casetable::CaseName);

TEST(Reader, RawContentComesBackAsItStands)
{
    const QString schema = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"d\">"
                                          "<xs:element name=\"T\" type=\"xs:string\"/></xs:schema>");
    // Two sibling elements go in and one raw text comes out, holding both in order.
    soap::RemotablePtr read =
        ReadFromA(Bruto::Type, InReadM(schema + QStringLiteral("<diff><linha>x &amp; y</linha></diff>")));
    // The schema declares its own prefix and comes back unchanged. The diff element took its
    // namespace from m, which is not part of the text, so the declaration is added to it.
    EXPECT_EQ(static_cast<Bruto &>(*read).Fschema.xml,
              schema + QStringLiteral("<diff xmlns=\"urn:a\"><linha>x &amp; y</linha></diff>"));
}

struct ChildrenCase : casetable::NamedCase
{
    std::string wrapped; // the wrapper's content
    // Expected children in order, without the extra first one that the test adds.
    std::vector<soap::ChildContent> children;
};

class AnswerChildren : public testing::TestWithParam<ChildrenCase>
{
};

// Read in one pass, each child's content must be what the wrapper's whole
// content written out holds for it.
TEST_P(AnswerChildren, ComeOnePassEachWithItsTextOrItsContent)
{
    // Puts an element with a prefix of its own before each case, so that a declaration from an
    // earlier sibling would show if it leaked into the children under test.
    const QByteArray body = QByteArray::fromStdString(soaptest::Envelope(
        soaptest::Wrapper("OpResponse", "urn:a", "<p:fora xmlns:p=\"urn:p\"/>" + GetParam().wrapped)));
    std::vector<soap::ChildContent> read = soap::ReadAnswerChildren(body, RegistroTeste());
    // One more than the case lists, for the added element. It is removed next, so that both lists
    // share their indexes.
    ASSERT_EQ(read.size(), GetParam().children.size() + 1);
    read.erase(read.begin());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const soap::ChildContent &expected = GetParam().children[i];
        EXPECT_EQ(read[i].name, expected.name);
        // Only the text directly inside the child: for "antes <b>x</b> depois" it is "antes
        // depois", with both spaces kept and the x left out.
        EXPECT_EQ(read[i].text, expected.text);
        EXPECT_EQ(read[i].holdsElements, expected.holdsElements);
        EXPECT_EQ(read[i].xml.xml, expected.xml.xml);
    }
}

// A child without elements: its value is all in the text and the raw content stays empty.
soap::ChildContent Text(const char *name, const QString &text)
{
    return {QLatin1String(name), text, false, {}};
}

// A child with elements: the raw content holds its markup and the text only what stands directly
// in it. The name is the local one, so p:B is expected as "B".
soap::ChildContent Holding(const char *name, const QString &text, const QString &xml)
{
    return {QLatin1String(name), text, true, soap::RawXml{xml}};
}

// In most cases the content inherits urn:a from R and is copied without a declaration. In
// SeveralInOrder the parent is p:B, outside urn:a, so the c in it is written with a generated
// prefix, n1, bound to urn:a.
INSTANTIATE_TEST_SUITE_P(
    Reader, AnswerChildren,
    testing::Values(
        ChildrenCase{
            {"TextUnescaped"}, "<R>a &amp; b &lt;c&gt;</R>", {Text("R", QStringLiteral("a & b <c>"))}},
        ChildrenCase{{"Cdata"}, "<R><![CDATA[<x>&]]></R>", {Text("R", QStringLiteral("<x>&"))}},
        ChildrenCase{{"Empty"}, "<R/>", {Text("R", QString())}},
        // The answer's own text: an escaped carriage return stays one.
        ChildrenCase{{"EscapedCarriageReturn"}, "<R>a&#13;b</R>", {Text("R", QStringLiteral("a\rb"))}},
        ChildrenCase{
            {"ElementsInTheWrappersNamespace"},
            "<R><nfe id=\"1\"><emit>A &amp; B</emit><vazio/></nfe></R>",
            {Holding("R", QString(), QStringLiteral("<nfe id=\"1\"><emit>A &amp; B</emit><vazio/></nfe>"))}},
        ChildrenCase{
            {"TextAroundElements"},
            "<R>antes <b>x</b> depois</R>",
            {Holding("R", QStringLiteral("antes  depois"), QStringLiteral("antes <b>x</b> depois"))}},
        ChildrenCase{{"PrefixDeclaredInside"},
                     "<R><q:x xmlns:q=\"urn:q\" q:n=\"1\">2</q:x></R>",
                     {Holding("R", QString(), QStringLiteral("<q:x xmlns:q=\"urn:q\" q:n=\"1\">2</q:x>"))}},
        ChildrenCase{{"SeveralInOrder"},
                     "<A>1</A><p:B xmlns:p=\"urn:p\"><c/></p:B><C>3</C>",
                     {Text("A", QStringLiteral("1")),
                      Holding("B", QString(), QStringLiteral("<n1:c xmlns:n1=\"urn:a\"/>")),
                      Text("C", QStringLiteral("3"))}}),
    casetable::CaseName);

struct BadChildrenCase : casetable::NamedCase
{
    // The whole document, since some cases spoil the envelope itself.
    std::string body;
    std::string message;
};

class AnswerChildrenRefused : public testing::TestWithParam<BadChildrenCase>
{
};

TEST_P(AnswerChildrenRefused, RaisesNamingTheCause)
{
    try {
        soap::ReadAnswerChildren(QByteArray::fromStdString(GetParam().body), RegistroTeste());
        FAIL() << "read without error";
    } catch (const soap::ESOAPReadException &e) {
        EXPECT_NE(e.Message().toStdString().find(GetParam().message), std::string::npos) << e.what();
    }
}

// A sound answer with two uses: the cases cut it or put a DTD before it, and the test below reads
// it right after a refusal.
const std::string Wrapped = soaptest::Envelope(soaptest::Wrapper("OpResponse", "urn:a", "<R><x>1</x></R>"));

// A refused answer leaves nothing of itself for the next one the thread reads:
// its error, its place and its namespaces go with it.
TEST_P(AnswerChildrenRefused, LeaveTheNextAnswerToBeReadWhole)
{
    // The refusal must happen first and on this same thread, or the second read would prove
    // nothing.
    EXPECT_THROW(soap::ReadAnswerChildren(QByteArray::fromStdString(GetParam().body), RegistroTeste()),
                 soap::ESOAPReadException);
    const std::vector<soap::ChildContent> read =
        soap::ReadAnswerChildren(QByteArray::fromStdString(Wrapped), RegistroTeste());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, QStringLiteral("R"));
    // Content without any declaration: namespaces left over from the refused document could show
    // up here as an added one.
    EXPECT_EQ(read[0].xml.xml, QStringLiteral("<x>1</x>"));
}

// Each case runs through both tests above, once for its message and once for what it leaves
// behind. The html document is well-formed and fails only because its root is not an envelope.
INSTANTIATE_TEST_SUITE_P(
    Reader, AnswerChildrenRefused,
    testing::Values(BadChildrenCase{{"Truncated"}, Wrapped.substr(0, Wrapped.size() - 30), "XML inválido"},
                    BadChildrenCase{
                        {"AnEntity"},
                        soaptest::Envelope(soaptest::Wrapper("OpResponse", "urn:a", "<R>&e;</R>")),
                        "Entity 'e' not declared"},
                    BadChildrenCase{{"ADtd"}, "<!DOCTYPE e [<!ENTITY e \"x\">]>" + Wrapped, "traz uma DTD"},
                    BadChildrenCase{{"NoEnvelope"}, "<html>404</html>", "não é um envelope SOAP"}),
    casetable::CaseName);

struct CopyCase : casetable::NamedCase
{
    // Must hold at least one element, as the test requires holdsElements.
    std::string content; // of the one result element "R"
};

class ChildCopy : public testing::TestWithParam<CopyCase>
{
};

// The one-pass copy must write what the stream writer writes for the same
// answer: the wrapper's whole content as ReadAnswerContent writes it is the
// result's start tag, the copy, and its end tag.
TEST_P(ChildCopy, WritesWhatTheStreamWriterWrites)
{
    // The prefix fora is declared on R, outside the text that is copied, so content using it
    // forces the copy to bring in a declaration of its own.
    const QByteArray body = QByteArray::fromStdString(soaptest::Envelope(soaptest::Wrapper(
        "OpResponse", "urn:a", "<R xmlns:fora=\"urn:fora\">" + GetParam().content + "</R>")));
    const std::vector<soap::ChildContent> children = soap::ReadAnswerChildren(body, RegistroTeste());
    // The same bytes read the other way. This output is the reference, which is why the cases list
    // no expected text.
    const QString whole = soap::ReadAnswerContent(body, RegistroTeste()).xml;
    ASSERT_EQ(children.size(), 1u);
    ASSERT_TRUE(children[0].holdsElements);
    // The arithmetic below relies on this exact end tag, so the test stops if the writer ever
    // gives R a prefix.
    ASSERT_TRUE(whole.endsWith(QStringLiteral("</R>"))) << whole.toStdString();
    // The first > ends R's start tag, since no attribute value on it holds that character.
    const qsizetype from = whole.indexOf(u'>') + 1;
    // Takes off the four characters of "</R>". For "<R><t/></R>", 11 characters long, from is 3
    // and 11 - 3 - 4 leaves the four of "<t/>".
    EXPECT_EQ(children[0].xml.xml, whole.mid(from, whole.size() - from - 4));
}

// The namespace cases are about scope. A document may already use n1, the kind of prefix that is
// generated; a prefix redeclared on an inner element must regain its outer meaning for the next
// sibling; and after xmlns="" ends, v belongs to the default namespace again. When adding a case,
// keep to prefixes declared in its content or on R.
INSTANTIATE_TEST_SUITE_P(
    Reader, ChildCopy,
    testing::Values(
        CopyCase{{"EscapedText"}, "<t>a &lt; b &gt; c &amp; \"d\" 'e' > &#13;&#10;f&#9;g</t>"},
        CopyCase{{"EscapedAttributes"}, "<t a='x&#9;y&#10;z&#13;' b=\"&quot;&lt;&amp;&gt;'\"/>"},
        CopyCase{{"Cdata"}, "<t><![CDATA[<x> & ]] >]]></t>"},
        CopyCase{{"NonAscii"}, "<t nome=\"ç\">Poupança 😀 日本</t>"},
        CopyCase{{"EmptyAndSpaced"}, "<t></t> <u/>\n<v > </v >"},
        CopyCase{{"PrefixDeclaredOutside"}, "<fora:t><fora:u fora:a=\"1\"/></fora:t><fora:v/>"},
        CopyCase{{"PrefixesGeneratedInTurn"},
                 "<x:t xmlns:x=\"urn:x\"><fora:u/></x:t><fora:v/><w xmlns=\"urn:w\" fora:a=\"2\"/>"},
        CopyCase{{"ACollidingPrefix"}, "<n1:t xmlns:n1=\"urn:n\"><fora:u/></n1:t>"},
        CopyCase{{"PrefixRedeclared"}, "<p:t xmlns:p=\"urn:1\"><p:u xmlns:p=\"urn:2\"/><p:v/></p:t>"},
        CopyCase{{"DefaultUndeclared"}, "<t xmlns=\"\"><u/></t><v/>"},
        CopyCase{{"AttributeInTheDefaultNamespaceOnly"}, "<d:t xmlns:d=\"urn:a\" d:k=\"1\"/><t a=\"2\"/>"},
        CopyCase{{"XmlLang"}, "<t xml:lang=\"pt-BR\">texto</t>"},
        CopyCase{{"TextAroundAndDeep"}, "antes<a><b><c>1</c></b>meio</a>depois"}),
    casetable::CaseName);

} // namespace
