// Writing messages through their descriptors: what is written and what is
// not, in which order and namespace, as the element "m" of the namespace A.

#include "ContratoTeste.h"

#include "CaseTable.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace contratoteste;

namespace {

// Fills messages in memory, has WrittenInA write them and compares the whole output with an
// expected string, so order, prefixes and namespace declarations all count. Opcional shows members
// governed by their _Specified flags, Sempre those written regardless, and Bruto raw XML. InM
// wraps the expected content in this start tag, which lets each case spell out only what stands
// inside m. The text cases take their expectation from a QXmlStreamWriter run on the same
// characters, except where a row gives its own.
const std::string OpenM = "<m xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"urn:a\">";

std::string InM(const std::string &content)
{
    // With no content the element closes itself: the last character of OpenM, its closing bracket,
    // is cut off and replaced by a slash and bracket.
    if (content.empty())
        return OpenM.substr(0, OpenM.size() - 1) + "/>";
    return OpenM + content + "</m>";
}

// FNumero has no flag to raise here; the cases below expect Numero from the value alone.
std::unique_ptr<Pedido> NewPedido(int numero)
{
    auto pedido = std::make_unique<Pedido>();
    pedido->FNumero = numero;
    return pedido;
}

struct WriteOptionalCase : casetable::NamedCase
{
    // Called on a fresh Opcional, so whatever it leaves alone keeps its default and its lowered
    // flag.
    std::function<void(Opcional &)> set;
    std::string content; // of "m"
};

class WriteOptional : public testing::TestWithParam<WriteOptionalCase>
{
};

TEST_P(WriteOptional, WritesWhatWasSetAsDeclared)
{
    Opcional message;
    GetParam().set(message);
    // The comparison covers all of m, so a member written without its flag fails the case as
    // surely as a missing one.
    EXPECT_EQ(WrittenInA(message).toStdString(), InM(GetParam().content));
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WriteOptional,
    testing::Values(
        WriteOptionalCase{{"NeverSetIsAbsent"}, [](Opcional &m) { m.FTexto = "não marcado"; }, ""},
        WriteOptionalCase{
            {"EmptyTextSetIsWritten"}, [](Opcional &m) { m.FTexto_Specified = true; }, "<Texto/>"},
        WriteOptionalCase{
            {"ZeroSetIsWritten"}, [](Opcional &m) { m.FInteiro_Specified = true; }, "<Inteiro>0</Inteiro>"},
        WriteOptionalCase{
            {"FalseSetIsWritten"}, [](Opcional &m) { m.FAtivo_Specified = true; }, "<Ativo>false</Ativo>"},
        WriteOptionalCase{{"FirstEnumerationValueSetIsWritten"},
                          [](Opcional &m) { m.FCor_Specified = true; },
                          "<Cor>Azul</Cor>"},
        WriteOptionalCase{{"EnumerationByItsNameInUtf8"},
                          [](Opcional &m) {
                              // Enumerations are held as a position and written by name: 0 is
                              // Azul, 1 is Verde and 2 is Poupança.
                              m.FCor = 2;
                              m.FCor_Specified = true;
                          },
                          "<Cor>Poupança</Cor>"},
        WriteOptionalCase{{"AbsentMessageSetIsNil"},
                          [](Opcional &m) { m.FPedidoA_Specified = true; },
                          "<PedidoA xsi:nil=\"true\"/>"},
        WriteOptionalCase{{"AbsentDateTimeSetIsNil"},
                          [](Opcional &m) { m.FQuando_Specified = true; },
                          "<Quando xsi:nil=\"true\"/>"},
        WriteOptionalCase{{"AbsentAnyValueSetIsNil"},
                          [](Opcional &m) { m.FQualquer_Specified = true; },
                          "<Qualquer xsi:nil=\"true\"/>"},
        WriteOptionalCase{{"AbsentAndEmptyListsAreChildless"},
                          [](Opcional &m) {
                              // The flags alone bring out both elements. An empty list is no nil,
                              // unlike the absent message, date-time and any-value above.
                              m.FPedidos_Specified = true;
                              m.FTextos_Specified = true;
                          },
                          "<Pedidos/><Textos/>"},
        WriteOptionalCase{{"ListItemsByTheItemName"},
                          [](Opcional &m) {
                              m.FPedidos.push_back(NewPedido(1));
                              // The null holds its place as a nil element, so a reader still
                              // counts three items and finds 3 in the third.
                              m.FPedidos.push_back(nullptr);
                              m.FPedidos.push_back(NewPedido(3));
                              m.FPedidos_Specified = true;
                          },
                          "<Pedidos><Pedido><Numero>1</Numero></Pedido><Pedido xsi:nil=\"true\"/>"
                          "<Pedido><Numero>3</Numero></Pedido></Pedidos>"},
        WriteOptionalCase{{"PlainListItemsInTheListNamespace"},
                          [](Opcional &m) {
                              // The empty item keeps separate start and end tags, where an empty
                              // text member is written as a self-closed element.
                              m.FTextos = {"a", ""};
                              // Each item declares its own prefix, and the numbering runs on from
                              // one list to the next: Textos takes n1 and n2, so Numeros starts at
                              // n3.
                              m.FNumeros = {7, -1};
                              m.FTextos_Specified = m.FNumeros_Specified = true;
                          },
                          "<Textos><n1:string xmlns:n1=\"urn:arrays\">a</n1:string>"
                          "<n2:string xmlns:n2=\"urn:arrays\"></n2:string></Textos>"
                          "<Numeros><n3:int xmlns:n3=\"urn:arrays\">7</n3:int>"
                          "<n4:int xmlns:n4=\"urn:arrays\">-1</n4:int></Numeros>"},
        WriteOptionalCase{{"EnumerationListItemsByName"},
                          [](Opcional &m) {
                              // Positions again, as in a single member: 1 gives Verde and 2 gives
                              // Poupança.
                              m.FCores = {1, 2};
                              m.FCores_Specified = true;
                          },
                          "<Cores><Cor>Verde</Cor><Cor>Poupança</Cor></Cores>"},
        WriteOptionalCase{{"BareListRepeatsTheMemberWithoutWrapper"},
                          [](Opcional &m) {
                              // Each item takes the member's own name, Repetido, with no element
                              // around the two; nothing but their adjacency shows that they form a
                              // list.
                              m.FRepetido.push_back(NewPedido(1));
                              m.FRepetido.push_back(NewPedido(2));
                              m.FRepetido_Specified = true;
                          },
                          "<Repetido><Numero>1</Numero></Repetido><Repetido><Numero>2</Numero></Repetido>"},
        WriteOptionalCase{{"BareUnqualifiedListItemsAreUnqualifiedLikeTheMember"},
                          [](Opcional &m) {
                              // The item's element has no namespace but its Numero belongs to
                              // urn:a. So each item undeclares the default and binds q for its
                              // child, and the second repeats both because the first one's
                              // declarations ended with it.
                              m.FSoltos.push_back(NewPedido(1));
                              m.FSoltos.push_back(NewPedido(2));
                              m.FSoltos_Specified = true;
                          },
                          "<Soltos xmlns=\"\" xmlns:q=\"urn:a\"><q:Numero>1</q:Numero></Soltos>"
                          "<Soltos xmlns=\"\" xmlns:q=\"urn:a\"><q:Numero>2</q:Numero></Soltos>"},
        WriteOptionalCase{{"NestedMessageInItsOwnNamespace"},
                          [](Opcional &m) {
                              // The member element PedidoB stands in the namespace of m, while
                              // Codigo inside it belongs to urn:b and so needs a prefix.
                              auto b = std::make_unique<PedidoB>();
                              b->FCodigo = "B1";
                              b->FCodigo_Specified = true;
                              // Ownership passes to the message here and b is left null, so its
                              // fields have to be filled before.
                              m.FPedidoB = std::move(b);
                              m.FPedidoB_Specified = true;
                          },
                          "<PedidoB><n1:Codigo xmlns:n1=\"urn:b\">B1</n1:Codigo></PedidoB>"},
        WriteOptionalCase{{"UnqualifiedMemberUndeclaresTheDefault"},
                          [](Opcional &m) {
                              // Without the empty default declaration, Solto would fall under the
                              // urn:a that m declares.
                              m.FSolto = "s";
                              m.FSolto_Specified = true;
                          },
                          "<Solto xmlns=\"\">s</Solto>"},
        WriteOptionalCase{{"UnqualifiedMessageKeepsItsChildrenQualified"},
                          [](Opcional &m) {
                              // The same shape as one item of Soltos: unqualified outside, with q
                              // bound to urn:a for Numero.
                              m.FSemNamespace = NewPedido(5);
                              m.FSemNamespace_Specified = true;
                          },
                          "<SemNamespace xmlns=\"\" xmlns:q=\"urn:a\"><q:Numero>5</q:Numero></SemNamespace>"},
        WriteOptionalCase{{"BaseElementsFirst"},
                          [](Opcional &m) {
                              // Texto is set before Codigo and still written after it, so the
                              // order cannot come from the assignments.
                              m.FTexto = "derivado";
                              m.FTexto_Specified = true;
                              m.FCodigo = "base";
                              m.FCodigo_Specified = true;
                          },
                          "<Codigo>base</Codigo><Texto>derivado</Texto>"},
        WriteOptionalCase{{"SettingOrderNeverChangesWireOrder"},
                          [](Opcional &m) {
                              // Set as Valor, Real, Texto, Longo and written as Texto, Longo,
                              // Real, Valor.
                              m.FValor = soap::XsDecimal::Parse(u"12.50");
                              m.FValor_Specified = true;
                              // Must come out as the short 0.1, not as the long run of digits of
                              // the nearest binary value.
                              m.FReal = 0.1;
                              m.FReal_Specified = true;
                              m.FTexto_Specified = true;
                              // Minus two to the 62nd, far outside 32 bits, so a narrowing
                              // anywhere on the way would show. The cast comes before the shift
                              // because an int could not be shifted that far.
                              m.FLongo = -(qint64(1) << 62);
                              m.FLongo_Specified = true;
                          },
                          "<Texto/><Longo>-4611686018427387904</Longo><Real>0.1</Real><Valor>12.50</Valor>"},
        WriteOptionalCase{{"DateTimesAsBuilt"},
                          [](Opcional &m) {
                              // The fraction .125 and the offset -03:00 leave as they were parsed,
                              // with no conversion to UTC or local time.
                              m.FQuando = soap::XsDateTime::Parse(u"2024-05-22T08:00:00.125-03:00");
                              m.FQuando_Specified = true;
                          },
                          "<Quando>2024-05-22T08:00:00.125-03:00</Quando>"},
        WriteOptionalCase{{"TextEscapedByTheStream"},
                          [](Opcional &m) {
                              // Quotes are escaped even though this is element content, and so is
                              // the bracket ending the CDATA-like sequence; the accented letter
                              // goes out as plain UTF-8.
                              m.FTexto = "a<b & \"c\" ]]> ç";
                              m.FTexto_Specified = true;
                          },
                          "<Texto>a&lt;b &amp; &quot;c&quot; ]]&gt; ç</Texto>"},
        WriteOptionalCase{{"AnyValueWithItsType"},
                          [](Opcional &m) {
                              // The type's local name, then its text. The xsd prefix put before
                              // the name is the one declared on m.
                              m.FQualquer = {"decimal", "1.5"};
                              m.FQualquer_Specified = true;
                          },
                          "<Qualquer xsi:type=\"xsd:decimal\">1.5</Qualquer>"},
        WriteOptionalCase{{"BytesInBase64"},
                          [](Opcional &m) {
                              // The length is given because the first byte is zero and a plain C
                              // string would end there. The bits 00000000 11111111 split into
                              // 000000, 001111 and 111100, which are A, P and 8, with one equals
                              // sign to fill the group.
                              m.FDados = QByteArray("\x00\xff", 2);
                              m.FDados_Specified = true;
                          },
                          "<Dados>AP8=</Dados>"},
        WriteOptionalCase{{"ARecursiveTypeNests"},
                          [](Opcional &m) {
                              // The inner Opcional follows its own flags: only Inteiro is raised,
                              // so its FFilho is absent and the nesting ends there.
                              auto filho = std::make_unique<Opcional>();
                              filho->FInteiro_Specified = true;
                              m.FFilho = std::move(filho);
                              m.FFilho_Specified = true;
                          },
                          "<Filho><Inteiro>0</Inteiro></Filho>"}),
    casetable::CaseName);

// A row gives an element of its own only where the stream writer cannot serve as the model, as for
// lone surrogates.
struct WrittenTextCase : casetable::NamedCase
{
    QString text;
    std::string element = {}; // empty: what the stream writer writes for the text
};

class WrittenText : public testing::TestWithParam<WrittenTextCase>
{
};

QString Repeated(const QString &piece, int times)
{
    // Stays empty when times is 0, which the first round for each kind below relies on.
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Each kind of character after plain runs of every length up to twice eight,
// so that it falls at each place of a group the writer takes at once.
QString EachKindAtEachPlace()
{
    // Escaped characters, whitespace, plain ASCII up to its edge at 0x7f, controls, and units
    // above ASCII. The low byte of 0x8020 is 0x20, a space, so a check that narrowed units to
    // bytes would mistake it.
    const QString kinds = QStringLiteral("<>&\"'\t\n\r ~\x7f") + QChar(0x01) + QChar(0x1f) + QChar(0xe7) +
                          QChar(0x80) + QChar(0x8020) + QChar(0xfffe);
    QString text;
    // Each of the 17 kinds follows runs of 0 to 16 letters: 136 letters and 17 marks, 153 units a
    // kind and 2601 in all.
    for (const QChar kind : kinds)
        for (int plain = 0; plain <= 16; ++plain)
            text += Repeated(QStringLiteral("a"), plain) + kind;
    // The ending leaves a short run with one last escape, after all the regular groups.
    return text + QStringLiteral("tail<");
}

// A text member goes out byte for byte as the stream writer itself writes
// the same characters: escapes, the controls it leaves out, surrogates,
// and texts longer than the writer's blocks. A lone surrogate, where the
// stream writer breaks the document off, stands as "?".
TEST_P(WrittenText, IsWhatTheStreamWriterWrites)
{
    Opcional message;
    message.FTexto = GetParam().text;
    message.FTexto_Specified = true;
    QByteArray expected;
    // No writeStartDocument is called, so expected holds the Texto element alone, with neither an
    // XML declaration nor a namespace, ready to be put inside m.
    QXmlStreamWriter xml(&expected);
    xml.writeStartElement(QStringLiteral("Texto"));
    xml.writeCharacters(GetParam().text);
    xml.writeEndElement();
    // The row's own element, when given, replaces the stream writer's output altogether.
    const std::string element = GetParam().element.empty() ? expected.toStdString() : GetParam().element;
    EXPECT_EQ(WrittenInA(message).toStdString(), InM(element));
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WrittenText,
    testing::Values(
        WrittenTextCase{{"Escapes"}, QStringLiteral("a<b>c&d\"e'f ]]> g")},
        WrittenTextCase{{"WhitespaceKept"}, QStringLiteral("a\tb\nc\r\nd")},
        WrittenTextCase{{"ControlsLeftOut"},
                        QString::fromUtf8("a\x01b\x0b\x0c\x1f"
                                          "c")},
        WrittenTextCase{{"Accents"}, QStringLiteral("Açaí <pão> ção")},
        WrittenTextCase{{"SurrogatePair"}, QString::fromUtf8("a\xF0\x9F\x98\x80<b")},
        WrittenTextCase{{"LoneSurrogates"},
                        QString(QChar(0xd800)) + u'a' + QChar(0xdc00) + u'<' + QChar(0xd83d),
                        "<Texto>?a?&lt;?</Texto>"},
        WrittenTextCase{{"NonCharactersLeftOut"}, QString(QChar(0xfffe)) + u'a' + QChar(0xffff) + u'b'},
        WrittenTextCase{{"LongerThanABlock"},
                        Repeated(QStringLiteral("<caixa>12,5</caixa>"), 900) +
                            QString::fromUtf8("\xF0\x9F\x98\x80") + Repeated(QStringLiteral("x&"), 5000)},
        WrittenTextCase{{"LongRunOfAccents"}, Repeated(QStringLiteral("çã"), 3000) + u'<'},
        WrittenTextCase{{"EachKindAtEachPlace"}, EachKindAtEachPlace()}),
    casetable::CaseName);

// Elements without a flag are always written: an absent date-time, decimal
// or message as nil, an absent list as a childless element.
TEST(Writer, AlwaysWrittenElementsStandEvenWhenNeverSet)
{
    Sempre message;
    // Numbers stand as 0, the boolean as false and the text as an empty element; only the types
    // with an absent state turn to nil.
    EXPECT_EQ(WrittenInA(message).toStdString(),
              InM("<Byte>0</Byte><Curto>0</Curto><Inteiro>0</Inteiro><Ativo>false</Ativo><Texto/>"
                  "<Quando xsi:nil=\"true\"/><Valor xsi:nil=\"true\"/><Objeto xsi:nil=\"true\"/><Lista/>"));
}

// A raw member is the element's content as it stands, its namespaces kept.
TEST(Writer, RawXmlIsTheElementsContent)
{
    Bruto message;
    // Two elements side by side, with no single root. The first binds its own prefix and passes
    // unchanged; diff has no namespace, so it gains an empty default declaration when written, or
    // it would be drawn into the urn:a of m.
    message.Fschema.xml =
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"d\"><xs:element "
        "name=\"T\" type=\"xs:string\"/></xs:schema><diff><linha a=\"1\">x &amp; y</linha></diff>";
    EXPECT_EQ(
        WrittenInA(message).toStdString(),
        InM("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"d\"><xs:element name=\"T\" "
            "type=\"xs:string\"/></xs:schema><diff xmlns=\"\"><linha a=\"1\">x &amp; y</linha></diff>"));

    // An element left open is refused while writing, so a fragment cannot unbalance the message
    // around it.
    message.Fschema.xml = "<aberto>";
    EXPECT_THROW(WrittenInA(message), soap::ESOAPException);
}

} // namespace
