// Calls through the proxy against the fake SOAP service: what is sent, what
// an answer gives, and how every kind of failure is raised.

#include "ContratoTeste.h"

#include "FakeSoapService.h"
#include "SoapExceptions.h"
#include "SoapProxy.h"

#include "CaseTable.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace contratoteste;

namespace {

// Holds no character that XML must escape, so the expected request body can show it verbatim and
// the failure cases can search a message for it as it stands.
const QString Senha = QStringLiteral("s3nh@-do-parceiro");

// Builds the whole answer document for one operation. The wrapper is the operation's name plus
// "Response", so "Enviar" is answered by EnviarResponse in urn:a; empty content makes the answer
// of an operation without a result.
std::string Answer(const std::string &operation, const std::string &content)
{
    return soaptest::Envelope(soaptest::Wrapper(operation + "Response", "urn:a", content));
}

// Googletest builds a new fixture for each test, so replies and recorded requests do not carry
// over from one test to the next.
class SoapCall : public testing::Test
{
protected:
    soap::SoapProxy Proxy(soap::TransportOptions options = {}) const
    {
        return soap::SoapProxy(RegistroTeste(), *RegistroTeste().FindPort(u"Teste"), service.Address(),
                               options);
    }

    soaptest::FakeSoapService service;
};

TEST_F(SoapCall, PostsTheEnvelopeWithItsQuotedActionAndReadsTheResult)
{
    // Replies are kept by action. The action is given bare here, though the header on the wire
    // must carry it in quotes.
    service.Answer("urn:a/acao/Enviar",
                   loopback::Reply(
                       200, Answer("Enviar", "<EnviarResult><Numero>42</Numero><Obs>ok</Obs></EnviarResult>"),
                       soaptest::XmlType));
    // An Opcional goes where the operation takes its Pedido parameter: the element in the body is
    // named by the parameter, not by the class. Texto is its one flagged member and the only one
    // expected in the body.
    Opcional pedido;
    pedido.FTexto = "ç";
    pedido.FTexto_Specified = true;
    // Arguments are matched by position; the names Login, Senha, Quantos and Pedido in the body
    // are not given by the caller.
    auto result = Proxy().Invoke("Enviar", {"usuario", Senha, 3, &pedido});

    ASSERT_TRUE(result->Present());
    auto answer = result->TakeMessage<Pedido>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->FNumero, 42);
    EXPECT_EQ(answer->FObs, QStringLiteral("ok"));
    // Stops the test before at(0) if nothing arrived, and shows that one call sends exactly one
    // request.
    ASSERT_EQ(service.Requests().size(), 1u);
    const loopback::RecordedRequest request = service.Requests().at(0);
    EXPECT_EQ(request.Header("SOAPAction"), "\"urn:a/acao/Enviar\"");
    EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
    // Compared as one text, so the order of the namespace declarations, the order of the
    // parameters and the absence of whitespace are all fixed here. A change in how the writer lays
    // out a request shows up in this test.
    EXPECT_EQ(request.body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><Enviar xmlns=\"urn:a\">"
              "<Login>usuario</Login><Senha>s3nh@-do-parceiro</Senha><Quantos>3</Quantos>"
              "<Pedido><Texto>ç</Texto></Pedido></Enviar></soap:Body></soap:Envelope>");
}

TEST_F(SoapCall, ListsOperationsWithoutResultAndRawContent)
{
    // One registered reply serves more than one call: Listar is read as messages below and then
    // again as raw content.
    service.Answer("urn:a/acao/Listar",
                   loopback::Reply(200,
                                   Answer("Listar", "<ListarResult><Pedido><Numero>1</Numero></Pedido>"
                                                    "<Pedido><Numero>2</Numero></Pedido></ListarResult>"),
                                   soaptest::XmlType));
    service.Answer("urn:a/acao/Registrar", loopback::Reply(200, Answer("Registrar", ""), soaptest::XmlType));
    const soap::SoapProxy proxy = Proxy();

    // The Result is a temporary, so the list is taken out of it before it goes at the end of the
    // statement.
    soap::RemotableList pedidos = proxy.Invoke("Listar", {"u", Senha})->TakeMessages();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(static_cast<Pedido &>(*pedidos[1]).FNumero, 2);
    EXPECT_FALSE(proxy.Invoke("Registrar", {"texto"})->Present());
    // The raw content starts inside the wrapper. The namespace declared on ListarResponse is
    // repeated on ListarResult, so the fragment can be read on its own.
    EXPECT_EQ(
        proxy.InvokeRaw("Listar", {"u", Senha}).xml,
        QStringLiteral("<ListarResult xmlns=\"urn:a\"><Pedido><Numero>1</Numero></Pedido><Pedido><Numero>2"
                       "</Numero></Pedido></ListarResult>"));
    // These calls do not fit the contract: one argument where Listar takes two, a number where its
    // second string belongs, and an operation the proxy cannot call.
    EXPECT_THROW(proxy.Invoke("Listar", {"u"}), soap::ESOAPException);
    EXPECT_THROW(proxy.Invoke("Listar", {"u", 1}), soap::ESOAPException);
    EXPECT_THROW(proxy.Invoke("Apagar", {}), soap::ESOAPException);
}

struct FaultCase : casetable::NamedCase
{
    // The HTTP status the fault arrives under. The body decides that it is a fault, so 200 and 500
    // must raise the same exception.
    int status;
};

// Adds WithParamInterface instead of deriving from TestWithParam, because SoapCall already brings
// in testing::Test and a second copy of that base would be ambiguous.
class SoapCallFault : public SoapCall, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(SoapCallFault, RaisesTheFaultWithItsCodeTextAndDetail)
{
    service.Answer("urn:a/acao/Listar",
                   soaptest::FaultReply(GetParam().status, "soap:Server", "Usuário ou senha inválidos",
                                        "<erro xmlns=\"urn:e\">17</erro>"));
    try {
        Proxy().Invoke("Listar", {"u", Senha});
        // Reached only if Invoke returns normally; without it a call that raised nothing would
        // pass. An exception of another type leaves the try block and fails the test too.
        FAIL() << "no fault";
    } catch (const soap::ERemotableException &e) {
        EXPECT_EQ(e.FaultCode(), QStringLiteral("soap:Server"));
        EXPECT_EQ(e.FaultString(), QStringLiteral("Usuário ou senha inválidos"));
        EXPECT_EQ(e.Detail(), QStringLiteral("<erro xmlns=\"urn:e\">17</erro>"));
        EXPECT_EQ(e.Message(), QStringLiteral("Falha SOAP (soap:Server): Usuário ou senha inválidos"));
    }
}

INSTANTIATE_TEST_SUITE_P(SoapCall, SoapCallFault,
                         testing::Values(FaultCase{{"UnderStatus500"}, 500},
                                         FaultCase{{"UnderStatus200"}, 200}),
                         casetable::CaseName);

struct FailureCase : casetable::NamedCase
{
    // Receives both ends, so a case can spoil either the service's answer or the proxy's address
    // and options.
    std::function<void(soaptest::FakeSoapService &, soap::SoapProxy &)> arrange;
    // What the exception reports: the HTTP status if an answer came, 0 in the cases where no whole
    // answer did.
    int status;
    std::string cause; // in the message
};

class SoapCallFailure : public SoapCall, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(SoapCallFailure, RaisesAnHttpExceptionNamingTheCauseWithoutThePassword)
{
    soap::TransportOptions options;
    // Bounds how long a failing case can hold up the run. The timeout case lowers the answer wait
    // further through the proxy.
    options.connectTimeoutMs = options.answerTimeoutMs = 1000;
    soap::SoapProxy proxy = Proxy(options);
    // Runs after the proxy is built, as some cases replace its address or options, and before the
    // call that must fail.
    GetParam().arrange(service, proxy);
    const long before = soap::TRemotable::LiveCount();
    try {
        // The cast gives the null pointer its message type, since an argument may also be a
        // pointer to a list.
        proxy.Invoke("Enviar", {"u", Senha, 1, static_cast<const Opcional *>(nullptr)});
        FAIL() << "no failure";
    } catch (const soap::ESOAPHTTPException &e) {
        EXPECT_EQ(e.StatusCode(), GetParam().status);
        EXPECT_NE(e.Message().toStdString().find(GetParam().cause), std::string::npos) << e.what();
        EXPECT_NE(e.Message().toStdString().find("Enviar em "), std::string::npos) << e.what();
        // The password was an argument of the failed call, so a message that quoted the request
        // would be caught here.
        EXPECT_FALSE(e.Message().contains(Senha)) << e.what();
    }
    // Counted after the catch, when the stack has been unwound: a message object created during
    // the failed call must be gone by now.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

void AnswerEnviar(soaptest::FakeSoapService &service, loopback::Reply reply)
{
    service.Answer("urn:a/acao/Enviar", std::move(reply));
}

// A valid answer that the cases below spoil in one way each: sent under status 500, cut short,
// dropped midway or delayed.
const std::string Good = Answer("Enviar", "<EnviarResult><Numero>1</Numero></EnviarResult>");

INSTANTIATE_TEST_SUITE_P(
    SoapCall, SoapCallFailure,
    testing::Values(
        FailureCase{{"Http404WithHtml"},
                    [](auto &s, auto &) {
                        AnswerEnviar(
                            s, loopback::Reply(404, "<html><body>Não encontrado</body></html>", "text/html"));
                    },
                    404,
                    "respondeu HTTP 404 Not Found sem uma falha SOAP"},
        FailureCase{{"Http500WithAnEnvelopeWithoutFault"},
                    [](auto &s, auto &) { AnswerEnviar(s, loopback::Reply(500, Good, soaptest::XmlType)); },
                    500,
                    "respondeu HTTP 500 Internal Server Error"},
        FailureCase{
            {"NonXml200"},
            [](auto &s, auto &) { AnswerEnviar(s, loopback::Reply(200, "tudo certo", "text/plain")); },
            200,
            "resposta ilegível"},
        FailureCase{
            {"XmlThatIsNoEnvelope"},
            [](auto &s, auto &) { AnswerEnviar(s, loopback::Reply(200, "<ok/>", soaptest::XmlType)); },
            200,
            "não é um envelope SOAP"},
        FailureCase{{"TruncatedEnvelope"},
                    [](auto &s, auto &) {
                        // The HTTP reply is complete and only its XML is cut, so the status stays
                        // 200. In the next case the connection itself breaks, and the status is 0.
                        AnswerEnviar(
                            s, loopback::Reply(200, Good.substr(0, Good.size() - 30), soaptest::XmlType));
                    },
                    200,
                    "XML inválido"},
        FailureCase{{"ConnectionCutMidway"},
                    [](auto &s, auto &) {
                        AnswerEnviar(s, loopback::Reply(200, Good, soaptest::XmlType).CloseAfter(40));
                    },
                    0,
                    "sem resposta"},
        FailureCase{{"RefusedConnection"},
                    [](auto &, auto &proxy) {
                        // Static so that the port is still held when Invoke runs, after this
                        // lambda has returned.
                        static loopback::RefusingPort port;
                        proxy.SetAddress(QStringLiteral("http://127.0.0.1:%1/servico").arg(port.Port()));
                    },
                    0,
                    "sem resposta"},
        FailureCase{
            {"Timeout"},
            [](auto &s, auto &proxy) {
                // The answer comes long after the wait, however short; the
                // other cases keep a wait with room for a loaded machine.
                soap::TransportOptions options = proxy.Options();
                // Only the answer wait shrinks. At 100 ms against a reply delayed by 3000 ms the
                // wait ends first by a wide margin.
                options.answerTimeoutMs = 100;
                proxy.SetOptions(options);
                AnswerEnviar(
                    s, loopback::Reply(200, Good, soaptest::XmlType).Delay(std::chrono::milliseconds(3000)));
            },
            0,
            "tempo esgotado"},
        FailureCase{{"AnAddressThatIsNotHttp"},
                    [](auto &, auto &proxy) { proxy.SetAddress(QStringLiteral("/sivirafull/Service.asmx")); },
                    0,
                    "não é um endereço HTTP(S)"}),
    casetable::CaseName);

// The fake checks the action: one it was not given, or one without its
// quotes, is a client Fault.
TEST_F(SoapCall, TheFakeFaultsAnActionItWasNotGiven)
{
    try {
        // No reply was registered, so the fake itself answers, quoting the action with the quotes
        // it arrived in.
        Proxy().Invoke("Listar", {"u", Senha});
        FAIL() << "no fault";
    } catch (const soap::ERemotableException &e) {
        EXPECT_EQ(e.FaultString(), QStringLiteral("SOAPAction desconhecida: \"urn:a/acao/Listar\""));
    }
}

// Over HTTPS the proxy trusts the authority its options name.
TEST(SoapCallTls, TrustsTheAuthorityOfItsOptions)
{
    loopback::CertificateAuthority ca;
    // The fixture's service is built without a certificate, so this test makes its own, with one
    // issued by the authority above.
    soaptest::FakeSoapService service({ca.IssueServer(), ""});
    service.Answer("urn:a/acao/Registrar", loopback::Reply(200, Answer("Registrar", ""), soaptest::XmlType));
    soap::TransportOptions options;
    options.caFile = QString::fromStdString(ca.caFile());
    soap::SoapProxy proxy(RegistroTeste(), *RegistroTeste().FindPort(u"Teste"), service.Address(), options);
    EXPECT_NO_THROW(proxy.Invoke("Registrar", {"x"}));

    // Same proxy, service and operation: only the authority is no longer named, so the failure
    // comes from the certificate check. The options of the first call must not linger either.
    proxy.SetOptions({});
    EXPECT_THROW(proxy.Invoke("Registrar", {"x"}), soap::ESOAPHTTPException);
}

} // namespace
