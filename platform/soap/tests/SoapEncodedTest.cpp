// The RPC style with SOAP encoding: the request as the wire holds it, the
// result read by position, SOAP-encoded arrays and what is refused in them.

#include "ContratoTeste.h"

#include "SoapExceptions.h"
#include "SoapProxy.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

using namespace contratoteste;

namespace {

// Dereferences the lookup directly, so the registry must hold a port of this name.
const soap::PortBinding &Rpc()
{
    return *RegistroTeste().FindPort(u"TesteRpc");
}

// Writes the request without a proxy or a service. Only the last two arguments vary, as they are
// pointers and can show what null and empty look like on the wire.
QByteArray ConsultarRequest(const soap::TRemotable *pedido, const QStringList *textos)
{
    // In parameter order. The text holds & and angle brackets to exercise escaping; the 2 is an
    // enumeration value and is written by its name, Poupança; the AnyValue brings its own type,
    // which becomes xsi:type="xsd:int".
    const soap::Argument arguments[] = {QStringLiteral("ação & <cia>"),
                                        30,
                                        2,
                                        soap::AnyValue{QStringLiteral("int"), QStringLiteral("7")},
                                        pedido,
                                        textos};
    return soap::WriteRequest(RegistroTeste(), Rpc(), *Rpc().Operation(u"Consultar"), arguments);
}

// Places the fragment inside the wrapper as it is. It can use the xsi, xsd and SOAP-ENC prefixes
// declared here but must declare others itself. The envelope prefix differs from the one our
// requests use, so the reader has to go by namespace.
std::string EncodedAnswer(const std::string &result)
{
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
           "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:ConsultarResponse "
           "xmlns:NS1=\"urn:rpc\">" +
           result + "</NS1:ConsultarResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Reads an answer into a Result and hands over its list. The operation's own descriptor says what
// the result is, and only the place to store it is redirected.
soap::RemotableList ReadConsultar(const std::string &result)
{
    soap::Result holder;
    const soap::OperationDescriptor &operation = *Rpc().Operation(u"Consultar");
    // A copy, so that pointing it at the holder leaves the registry's shared descriptor untouched.
    soap::MemberDescriptor member = *operation.result;
    // The descriptor stores members as pointers into the TRemotable base, hence the cast. It is
    // valid only because the object passed to ReadAnswer is really a Result.
    member.field.messages = static_cast<soap::RemotableList soap::TRemotable::*>(&soap::Result::FMessages);
    soap::ReadAnswer(QByteArray::fromStdString(EncodedAnswer(result)), RegistroTeste(), member, holder,
                     soap::Style::Rpc);
    return holder.TakeMessages();
}

TEST(SoapEncoded, TheRequestNamesItsOperationInThePortNamespaceAndTypesEveryValue)
{
    Pedido pedido;
    // Obs is left unflagged and so does not appear in the expected Pedido.
    pedido.FNumero = 12;
    const QStringList textos = {QStringLiteral("um"), QStringLiteral("dois")};
    // The prefix ns2 is declared on Cor and again on Pedido, as each declaration ends with its
    // element. The array states its item type and length once, xsd:string[2], and its items carry
    // no type of their own.
    EXPECT_EQ(ConsultarRequest(&pedido, &textos).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><soap:Body>"
              "<ns1:Consultar xmlns:ns1=\"urn:rpc\" "
              "soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "<Texto xsi:type=\"xsd:string\">ação &amp; &lt;cia&gt;</Texto>"
              "<Quantos xsi:type=\"xsd:int\">30</Quantos>"
              "<Cor xmlns:ns2=\"urn:a\" xsi:type=\"ns2:Cor\">Poupança</Cor>"
              "<Qualquer xsi:type=\"xsd:int\">7</Qualquer>"
              "<Pedido xmlns:ns2=\"urn:a\" xsi:type=\"ns2:Pedido\"><Numero "
              "xsi:type=\"xsd:int\">12</Numero></Pedido>"
              "<Textos xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[2]\">"
              "<item>um</item><item>dois</item></Textos>"
              "</ns1:Consultar></soap:Body></soap:Envelope>");
}

TEST(SoapEncoded, AnAbsentMessageIsNilAndAnEmptyListAnArrayOfNone)
{
    const QStringList nenhum;
    const std::string request = ConsultarRequest(nullptr, &nenhum).toStdString();
    // A null message still has its element, marked nil, and does not vanish from the request.
    EXPECT_NE(request.find("<Pedido xsi:nil=\"true\"/>"), std::string::npos) << request;
    // A pointer to an empty list is not a null: it gives an array of length 0 with its item type
    // still stated.
    EXPECT_NE(request.find("<Textos xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[0]\"/>"),
              std::string::npos)
        << request;
}

// The result is the wrapper's first element whatever its name; its items
// may be named anything, their members unqualified and typed.
TEST(SoapEncoded, TheResultIsReadByPositionFromAnEncodedArray)
{
    // The names item and outro both count as items, while the second element of the wrapper,
    // segundo, is ignored.
    const soap::RemotableList pedidos = ReadConsultar(
        "<resultado xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:Pedido[2]\" xmlns:NS2=\"urn:a\">"
        "<item xsi:type=\"NS2:Pedido\"><Numero xsi:type=\"xsd:int\">5</Numero><Obs "
        "xsi:type=\"xsd:string\">primeiro</Obs></item>"
        "<outro xsi:type=\"NS2:Pedido\"><Numero xsi:type=\"xsd:int\">6</Numero></outro></resultado>"
        "<segundo>ignorado</segundo>");
    // Stops here if an item is missing, before the indexing below.
    ASSERT_EQ(pedidos.size(), 2u);
    const auto *primeiro = static_cast<const Pedido *>(pedidos[0].get());
    EXPECT_EQ(primeiro->FNumero, 5);
    EXPECT_EQ(primeiro->FObs, QStringLiteral("primeiro"));
    EXPECT_TRUE(primeiro->FObs_Specified);
    EXPECT_EQ(static_cast<const Pedido *>(pedidos[1].get())->FNumero, 6);
}

TEST(SoapEncoded, AnArrayWhosePrefixIsDeclaredOnTheEnvelopeIsRead)
{
    // The prefix A occurs inside an attribute's value, which an XML parser does not resolve by
    // itself. The reader has to look it up among the declarations in scope.
    const std::string answer =
        EncodedAnswer("<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"A:Pedido[0]\"/>");
    std::string withPrefix = answer;
    // The first "xmlns:xsd" stands in the Envelope's start tag, so the declaration lands on the
    // outermost element, far from its use.
    withPrefix.insert(withPrefix.find("xmlns:xsd"), "xmlns:A=\"urn:a\" ");
    soap::Result holder;
    soap::MemberDescriptor member = *Rpc().Operation(u"Consultar")->result;
    member.field.messages = static_cast<soap::RemotableList soap::TRemotable::*>(&soap::Result::FMessages);
    // Set here, unlike in ReadConsultar, because the test asks Present(): an array of none is a
    // result that is present and empty.
    member.flag = static_cast<bool soap::TRemotable::*>(&soap::Result::FPresent);
    soap::ReadAnswer(QByteArray::fromStdString(withPrefix), RegistroTeste(), member, holder,
                     soap::Style::Rpc);
    EXPECT_TRUE(holder.Present());
    EXPECT_TRUE(holder.TakeMessages().empty());
}

struct EncodedRefusalCase : casetable::NamedCase
{
    std::string result;
    // A part of the expected message, in UTF-8, since some of them hold accents.
    const char *message;
};

class EncodedRefusal : public testing::TestWithParam<EncodedRefusalCase>
{
};

TEST_P(EncodedRefusal, IsRaisedNamingWhatIsWrong)
{
    try {
        ReadConsultar(GetParam().result);
        FAIL() << "read";
    } catch (const soap::ESOAPReadException &e) {
        // Looks for a part only, so the rest of the message can change freely.
        EXPECT_NE(e.Message().indexOf(QString::fromUtf8(GetParam().message)), -1)
            << e.Message().toStdString();
    }
}

// The second case has the right local name, but b leads to urn:b where Pedido belongs to urn:a.
// The third has the right array type, so it passes that check and is refused for its item.
INSTANTIATE_TEST_SUITE_P(
    Arranjos, EncodedRefusal,
    testing::Values(
        EncodedRefusalCase{{"ArrayOfAnotherType"},
                           "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[1]\">"
                           "<item>x</item></return>",
                           "traz um arranjo de xsd:string[1], não de Pedido"},
        EncodedRefusalCase{{"ArrayOfTheNameInAnotherNamespace"},
                           "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"b:Pedido[1]\" "
                           "xmlns:b=\"urn:b\"><item/></return>",
                           "traz um arranjo de b:Pedido[1]"},
        EncodedRefusalCase{{"ItemsByReference"},
                           "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"a:Pedido[1]\" "
                           "xmlns:a=\"urn:a\"><item href=\"#1\"/></return>",
                           "por referência (href)"}),
    casetable::CaseName);

} // namespace
