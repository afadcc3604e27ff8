// The request of an operation of texts only, written from the frame kept
// for it: the bytes a bare stream writer writes for the same envelope, for
// every kind of text, under each port's own namespace.

#include "Descriptors.h"
#include "Registry.h"
#include "SoapExceptions.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

using soap::Kind;

// A text, a parameter only answered, an unqualified text and one sent and
// answered: all but the second are written.
constinit const soap::MemberDescriptor TextRequestParameters[] = {
    soap::Parameter("Login", Kind::String), soap::Parameter("Volta", Kind::Int, soap::Out),
    soap::Parameter("Solto", Kind::String, soap::Unqualified),
    soap::Parameter("Senha", Kind::String, soap::InOut)};
// A single operation over the four parameters above, looked up by the name Entrar in both the
// compared request and the refusal test.
constinit const soap::OperationDescriptor TextRequestOperations[] = {
    {"Entrar", TextRequestParameters, nullptr}};
// The path /textos is joined to the root given at registration, so the root urn:a makes the
// namespace urn:a/textos.
constinit const soap::PortDescriptor TextRequestPort = {
    "PortaDeTextos", "/textos", "UTF-8", "", soap::Style::Document, TextRequestOperations};

// The three texts that are sent, in parameter order; Volta has no field because it is only
// answered.
struct TextRequestTexts
{
    QString login, solto, senha;
};

const soap::PortBinding &TextRequestBinding(const QString &root)
{
    // Static, so the binding returned by reference outlives the call. The last letter of the root
    // picks the registry: urn:a goes to the first and anything else to the second, so a third root
    // would share the second with urn:b.
    static soap::Registry first(QStringLiteral("TextosA")), second(QStringLiteral("TextosB"));
    soap::Registry &registry = root.endsWith(u'a') ? first : second;
    // Runs at each call, so the same port is registered again under the same root whenever a case
    // asks for its binding.
    registry.RegisterPort(TextRequestPort, root);
    return *registry.FindPort(u"PortaDeTextos");
}

QByteArray TextRequestWritten(const QString &root, const TextRequestTexts &texts)
{
    // A registry with nothing registered is enough, since texts need no message types.
    static const soap::Registry none(QStringLiteral("Nenhum"));
    const soap::PortBinding &port = TextRequestBinding(root);
    // One argument for each parameter, in their order. The 0 fills the place of Volta; leaving it
    // out would shift solto and senha by one.
    const soap::Argument arguments[] = {texts.login, 0, texts.solto, texts.senha};
    return soap::WriteRequest(none, port, *port.Operation(u"Entrar"), arguments);
}

// The same envelope through the stream writer's own calls.
QByteArray TextRequestByStreamWriter(const QString &root, const TextRequestTexts &texts)
{
    const QString envelope = QLatin1String(soap::SoapEnvelopeNamespace);
    const QString nameSpace = root + QStringLiteral("/textos");
    QByteArray body;
    QXmlStreamWriter xml(&body);
    // An empty text skips writeCharacters, because even an empty call would end the start tag and
    // give two tags in place of one self-closed element.
    const auto text = [&xml](const QString &value) {
        if (!value.isEmpty())
            xml.writeCharacters(value);
        xml.writeEndElement();
    };
    xml.writeStartDocument();
    // Declared before any element is open, so all three declarations land on Envelope.
    xml.writeNamespace(envelope, QStringLiteral("soap"));
    xml.writeNamespace(QLatin1String(soap::XsiNamespace), QStringLiteral("xsi"));
    xml.writeNamespace(QLatin1String(soap::XsdNamespace), QStringLiteral("xsd"));
    xml.writeStartElement(envelope, QStringLiteral("Envelope"));
    xml.writeStartElement(envelope, QStringLiteral("Body"));
    // Writes nothing but ends the start tag of Body, so the default namespace declared next goes
    // to Entrar and not to Body.
    xml.writeCharacters(QString());
    xml.writeDefaultNamespace(nameSpace);
    xml.writeStartElement(nameSpace, QStringLiteral("Entrar"));
    xml.writeStartElement(nameSpace, QStringLiteral("Login"));
    text(texts.login);
    xml.writeStartElement(QString(), QStringLiteral("Solto"));
    // Here the start tag of Solto is still open, so the empty default belongs to it and ends with
    // it; Senha is back under the port's namespace without a new declaration.
    xml.writeDefaultNamespace(QString());
    text(texts.solto);
    xml.writeStartElement(nameSpace, QStringLiteral("Senha"));
    text(texts.senha);
    // Closes Entrar, Body and Envelope; the text elements were closed by the lambda.
    // writeEndDocument is not used, as it would add a line break at the end.
    for (int open = 0; open < 3; ++open)
        xml.writeEndElement();
    return body;
}

struct TextRequestCase : casetable::NamedCase
{
    TextRequestTexts texts;
};

class TextRequest : public testing::TestWithParam<TextRequestCase>
{
};

// The roots come as a, b, a: the third round shows that writing for b left the frame of a as it
// was.
TEST_P(TextRequest, IsWhatTheStreamWriterWritesUnderEachPortsNamespace)
{
    // Two ports of one operation, alternately: each keeps its own frame.
    for (const QString root : {QStringLiteral("urn:a"), QStringLiteral("urn:b"), QStringLiteral("urn:a")})
        EXPECT_EQ(TextRequestWritten(root, GetParam().texts).toStdString(),
                  TextRequestByStreamWriter(root, GetParam().texts).toStdString())
            << root.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Writer, TextRequest,
    testing::Values(
        TextRequestCase{{"Plain"}, {QStringLiteral("planta1"), QStringLiteral("x"), QStringLiteral("s3nha")}},
        TextRequestCase{{"EmptyTextsCloseTheirElements"}, {QString(), QStringLiteral(""), QString()}},
        TextRequestCase{{"Escapes"},
                        {QStringLiteral("<romaneio a=\"1\">&amp;</romaneio>\r\n"), QStringLiteral("]]> '"),
                         QStringLiteral("a\tb")}},
        TextRequestCase{{"BeyondAscii"},
                        {QStringLiteral("Açaí <pão>"), QString::fromUtf8("\xF0\x9F\x98\x80"),
                         QString(QChar(0xe000)) + QStringLiteral("</Senha>")}},
        TextRequestCase{{"OnlyControlsLeftOut"},
                        {QString::fromUtf8("\x01\x1f"), QStringLiteral("a"), QString::fromUtf8("\x0b")}}),
    casetable::CaseName);

// An argument of another kind is refused as the writer refuses it.
TEST(TextRequestArguments, OfAnotherKindAreRefusedNamingTheParameter)
{
    static const soap::Registry none(QStringLiteral("Nenhum"));
    const soap::PortBinding &port = TextRequestBinding(QStringLiteral("urn:a"));
    // The 7 stands in the place of Solto, which is declared a text; the other arguments fit their
    // parameters.
    const soap::Argument arguments[] = {QStringLiteral("planta1"), 0, 7, QStringLiteral("s")};
    try {
        soap::WriteRequest(none, port, *port.Operation(u"Entrar"), arguments);
        FAIL() << "the request was written";
    } catch (const soap::ESOAPException &e) {
        // Only the name of the parameter is looked for, so the wording of the message may change.
        EXPECT_NE(e.Message().indexOf(QStringLiteral("Solto")), -1) << e.Message().toStdString();
    }
}

} // namespace
