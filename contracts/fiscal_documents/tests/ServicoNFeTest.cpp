// The NF-e retrieval client against the fake SOAP service, one table: the
// parameters always written in order, the action without a port segment,
// the result found in the wrapper whatever its name, and the errors.

#include "VizidezIzodServices.h"

#include "FakeSoapService.h"

#include "Registry.h"
#include "SoapExceptions.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace transporte;

namespace {

// The registry is built and filled on the first call, then handed to every case as the same const
// object. A function-local static keeps it alive until the program ends, so a port bound to it in
// one test cannot outlive it.
const soap::Registry &Servicos()
{
    static const std::unique_ptr<soap::Registry> registry = [] {
        auto made = std::make_unique<soap::Registry>(QStringLiteral("VizidezIzodServices1"));
        RegisterVizidezIzodServices(*made);
        return made;
    }();
    return *registry;
}

// Picks the arm of the switch that checks the call: Text compares the returned string, Conversion
// expects an ESOAPException that says no element was found, and Fault expects an
// ERemotableException.
enum class Outcome { Text, Conversion, Fault };

struct ServicoCase : casetable::NamedCase
{
    bool listagem;                      // ObterListagemNFe, else ObterDadosNFe
    // Placed inside the operation's Response element. A Fault case never reads it, because the
    // fake service then answers with a fault instead of a wrapper.
    std::string wrapped;                // the answer's wrapper content
    // Each fragment is searched for after the end of the one before it, so other text may stand
    // between them but their order may not change.
    std::vector<std::string> fragments; // of the request, in order
    Outcome outcome;
    // Read only when the outcome is Text; the other cases pass a null QString as filler.
    QString text; // the result
};

class ServicoNFe : public testing::TestWithParam<ServicoCase>
{
};

TEST_P(ServicoNFe, WritesEveryParameterInOrderAndFindsTheResult)
{
    soaptest::FakeSoapService service;
    const std::string operation = GetParam().listagem ? "ObterListagemNFe" : "ObterDadosNFe";
    const std::string action = "http://tempuri.org/" + operation;
    service.Answer(
        action, GetParam().outcome == Outcome::Fault
                    ? soaptest::FaultReply(500, "soap:Server", "conta recusada")
                    : loopback::Reply(200,
                                      soaptest::Envelope(soaptest::Wrapper(
                                          operation + "Response", "http://tempuri.org/", GetParam().wrapped)),
                                      soaptest::XmlType));
    const auto port = BindVizidezIzodServicesSoap(Servicos(), service.Address());
    // The call is wrapped so that each arm of the switch can run it under its own expectation.
    // Every arm must run it exactly once, since one recorded request is expected afterwards. The
    // null user, "s", 0 and "05/2024" are what the Listing fragments spell out.
    const auto call = [&] {
        return GetParam().listagem
                   ? port->ObterListagemNFe(QString(), QStringLiteral("s"), 0, QStringLiteral("05/2024"))
                   : port->ObterDadosNFe(QString(), QString(), QString());
    };
    switch (GetParam().outcome) {
    case Outcome::Text:
        EXPECT_EQ(call(), GetParam().text);
        break;
    case Outcome::Conversion:
        // A plain try is used instead of EXPECT_THROW because the message is checked as well as
        // the type.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const soap::ESOAPException &error) {
            EXPECT_NE(std::string(error.what()).find("nenhum elemento"), std::string::npos) << error.what();
        }
        break;
    case Outcome::Fault:
        EXPECT_THROW(call(), soap::ERemotableException);
        break;
    }
    // The request is inspected for failing outcomes too: a fault or an unreadable answer still
    // means that one request went out. The assertion is fatal because the next line takes the
    // first element.
    ASSERT_EQ(service.Requests().size(), 1u);
    const loopback::RecordedRequest request = service.Requests().at(0);
    // The header value carries its own double quotes around the action, so a bare URI would not
    // match.
    EXPECT_EQ(request.Header("SOAPAction"), "\"" + action + "\"");
    std::size_t at = 0;
    for (const std::string &fragment : GetParam().fragments) {
        // Starting at the end of the previous match is what proves the order: had Password been
        // written before userName, the search for it would begin past it and return npos.
        const std::size_t found = request.body.find(fragment, at);
        ASSERT_NE(found, std::string::npos) << fragment << " in " << request.body;
        at = found + fragment.size();
    }
}

// Null strings still produce their elements, empty, instead of being left out, and the operation
// element declares its namespace.
const std::vector<std::string> EmptyThree = {"<ObterDadosNFe xmlns=\"http://tempuri.org/\">", "<userName/>",
                                             "<Password/>", "<chaveNFe/>", "</ObterDadosNFe>"};
// A tipoNfe of zero is written as 0 and not dropped as a default.
const std::vector<std::string> Listing = {"<userName/>", "<Password>s</Password>", "<tipoNfe>0</tipoNfe>",
                                          "<PeriodoMesAno>05/2024</PeriodoMesAno>"};

// The result cases fix how the answer is picked. A lone child is taken whatever its name; of two
// children, the one named RETURN wins even in upper case; no child, or two without such a name, is
// a conversion error. An empty child gives an empty string, which equals the null QString
// expected. A child holding elements comes back as markup, with its &amp; still escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicoNFe,
    testing::Values(
        ServicoCase{{"TresVazios"},
                    false,
                    "<ObterDadosNFeResult>dados</ObterDadosNFeResult>",
                    EmptyThree,
                    Outcome::Text,
                    QStringLiteral("dados")},
        ServicoCase{{"ListagemTipoZero"},
                    true,
                    "<ObterListagemNFeResult>lista</ObterListagemNFeResult>",
                    Listing,
                    Outcome::Text,
                    QStringLiteral("lista")},
        ServicoCase{
            {"DocumentoXml"},
            false,
            "<ObterDadosNFeResult><nfe id=\"1\"><emit>A &amp; B</emit><vazio/></nfe></ObterDadosNFeResult>",
            EmptyThree,
            Outcome::Text,
            QStringLiteral("<nfe id=\"1\"><emit>A &amp; B</emit><vazio/></nfe>")},
        ServicoCase{{"Vazio"}, false, "<ObterDadosNFeResult/>", EmptyThree, Outcome::Text, QString()},
        ServicoCase{{"OutroNome"},
                    false,
                    "<Qualquer>texto</Qualquer>",
                    EmptyThree,
                    Outcome::Text,
                    QStringLiteral("texto")},
        ServicoCase{{"DoisComReturn"},
                    false,
                    "<Outro>x</Outro><RETURN>este</RETURN>",
                    EmptyThree,
                    Outcome::Text,
                    QStringLiteral("este")},
        ServicoCase{{"NenhumFilho"}, false, "", EmptyThree, Outcome::Conversion, QString()},
        ServicoCase{{"DoisSemNome"}, true, "<A>1</A><B>2</B>", Listing, Outcome::Conversion, QString()},
        ServicoCase{{"Fault"}, false, "", EmptyThree, Outcome::Fault, QString()}),
    casetable::CaseName);

struct AddressCase : casetable::NamedCase
{
    const char *address;
    // True when the address must be rejected, both by the direct check and by a call through a
    // port bound to it.
    bool refused;
};

class EnderecoServicoNFe : public testing::TestWithParam<AddressCase>
{
};

// The account's password travels in the body: plain http only to this machine.
TEST_P(EnderecoServicoNFe, PlainHttpToAnotherHostIsRefusedBeforeAnythingIsSent)
{
    if (GetParam().refused) {
        try {
            RefuseCleartextRemote(QString::fromLatin1(GetParam().address));
            ADD_FAILURE() << "not refused";
        } catch (const soap::ESOAPException &error) {
            EXPECT_NE(std::string(error.what()).find("https"), std::string::npos) << error.what();
        }
        // Binding stands outside the expectation, so it must succeed even with a refused address;
        // the exception has to come from the call.
        const auto port = BindVizidezIzodServicesSoap(Servicos(), QString::fromLatin1(GetParam().address));
        EXPECT_THROW(port->ObterDadosNFe(QStringLiteral("u"), QStringLiteral("senha"), QString()),
                     soap::ESOAPException);
    } else {
        // Only the check itself runs for accepted addresses. No port is called, so nothing needs
        // to listen there.
        EXPECT_NO_THROW(RefuseCleartextRemote(QString::fromLatin1(GetParam().address)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnderecoServicoNFe,
    testing::Values(AddressCase{{"HttpRemoto"}, "http://nfe.example.com/servico.asmx", true},
                    AddressCase{{"HttpIp"}, "HTTP://10.0.0.5/servico.asmx", true},
                    AddressCase{{"HttpQuaseLoopback"}, "http://127.0.0.1.example.com/", true},
                    AddressCase{{"HttpsRemoto"}, "https://nfe.example.com/servico.asmx", false},
                    AddressCase{{"HttpLoopback"}, "http://127.0.0.1:8080/servico.asmx", false},
                    AddressCase{{"HttpLocalhost"}, "http://localhost/servico.asmx", false},
                    AddressCase{{"HttpIpv6"}, "http://[::1]:81/servico.asmx", false}),
    casetable::CaseName);

} // namespace
