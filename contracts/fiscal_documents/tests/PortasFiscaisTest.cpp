// The invoice, transport-document and cargo-manifest ports against the fake
// SOAP service: each call's action, its parameters in order as they travel,
// the result read into its envelope; and one table of bad answers over the
// three ports.

#include "ConhecimentosTransporte.h"
#include "FiscalContract.h"
#include "LoadsContract.h"
#include "ManifestosCarga.h"
#include "NotasFiscais.h"
#include "PortaCTe.h"
#include "PortaMDFe.h"
#include "PortaNFe.h"
#include "VizidezIzodServices.h"
#include "VuzoredudoCTe.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "FakeSoapService.h"

#include "Registry.h"
#include "SoapExceptions.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace transporte;

namespace {

// Gives the registry a port of the named module is bound with, filled by the same registration
// functions that the contract modules list. The registries are built once and shared by the tests,
// so a test must not register anything more in them.
const soap::Registry &ModuleRegistry(const char *name)
{
    // Fills a new registry with the loads types first and the fiscal types second, the order in
    // which the ContractModule definitions list them.
    static const auto made = [](const char *module, auto loads, auto fiscal) {
        auto registry = std::make_unique<soap::Registry>(QString::fromLatin1(module));
        loads(*registry);
        fiscal(*registry);
        return registry;
    };
    // All three registries are built on the first call, whichever name is asked for. They are
    // static, so the references handed out stay valid from one test to the next.
    static const std::unique_ptr<soap::Registry> nfe =
        made("WSNFe", RegisterLoadsForWSNFe, RegisterFiscalForWSNFe);
    static const std::unique_ptr<soap::Registry> cte =
        made("WSCTe", RegisterLoadsForWSCTe, RegisterFiscalForWSCTe);
    static const std::unique_ptr<soap::Registry> mdfe =
        made("WSMDFe", RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe);
    // Copied into a std::string so that == compares the characters; on two const char pointers it
    // would compare addresses.
    const std::string module(name);
    // A name other than WSNFe and WSCTe falls through to the MDFe registry, so a case has to spell
    // its module exactly.
    return module == "WSNFe" ? *nfe : module == "WSCTe" ? *cte : *mdfe;
}

// Wraps a result the way the ports expect an answer: for AnularCTe, an AnularCTeResponse element
// of the target namespace inside a SOAP envelope.
std::string Answer(const std::string &operation, const std::string &result)
{
    return soaptest::Envelope(soaptest::Wrapper(operation + "Response", "http://tempuri.org/", result));
}

// A result envelope whose Objeto holds `objeto` (with `declarations` on it).
std::string Envelope(const std::string &operation, const std::string &objeto,
                     const std::string &declarations = {})
{
    // The prefix a is bound on the result element, and the Objeto texts of the cases rely on it:
    // <a:Objeto>7</a:Objeto> means nothing outside this wrapper. For IntegrarNotaFiscal that
    // wrapper is IntegrarNotaFiscalResult.
    return Answer(operation, "<" + operation + "Result xmlns:a=\"" +
                                 std::string(RetornoOfboolean2::Type.nameSpace) + "\"" + declarations +
                                 "><a:CodigoMensagem>0</a:CodigoMensagem>" + objeto +
                                 "<a:Status>true</a:Status></" + operation + "Result>");
}

// What a call does with its port; the object read back, as the class it
// must be read into, or null when the answer holds none.
using Call = std::function<const soap::TRemotable *(const soap::Registry &, const QString &address,
                                                    std::unique_ptr<soap::TRemotable> &kept)>;

// One row of the request table: the call to make, what its request must carry and what its answer
// must be read into. The rows are filled by position, so a field added or moved here shifts the
// meaning of the values in the table below.
struct RequestCase : casetable::NamedCase
{
    // Chooses the registry through ModuleRegistry.
    const char *module;
    const char *action; // after the target namespace
    Call call;
    std::vector<std::string> fragments; // in the order the request carries them
    // Compared by address with the descriptor of the object read, so it has to be the static Type
    // of the expected class itself and not an equal copy.
    const soap::TypeDescriptor *result;
    std::string objeto;           // the answer's Objeto element
    const char *golden = nullptr; // the whole request, byte for byte, kept beside the tests
};

// Reads the file without the Text flag, so line ends are not translated and the comparison stays
// byte for byte.
QByteArray Golden(const char *file)
{
    QFile golden(QStringLiteral(BOLETIM_FISCAL_GOLDEN_DIR "/") + QString::fromLatin1(file));
    // A file that cannot be opened gives a text no request can equal, so the comparison fails with
    // the file's name in it.
    if (!golden.open(QIODevice::ReadOnly))
        return "(no golden file " + QByteArray(file) + ")";
    return golden.readAll();
}

// Packs a bind function, a method of the port and its arguments into a Call, so that ports of
// different classes fit in one table. Port is deduced from the bind function's return type, and
// the arguments keep the types they were written with until the method is called.
template <class Port, class Method, class... Args>
Call Calling(std::unique_ptr<Port> (*bind)(const soap::Registry &, const QString &,
                                           const soap::TransportOptions &),
             Method method, Args... args)
{
    // Everything is captured by copy, because the Call is kept in a table row long after this
    // function has returned. A pointer argument is copied as a pointer only, so what it points to
    // must live on too; Keys and Tokens return addresses of static objects for that reason.
    return
        [=](const soap::Registry &registry, const QString &address, std::unique_ptr<soap::TRemotable> &kept) {
            // The options are passed explicitly because a call through a function pointer cannot
            // use default arguments. The port lasts only for this one call, while the answer
            // outlives it in kept.
            const std::unique_ptr<Port> port = bind(registry, address, {});
            auto answer = ((*port).*method)(args...);
            // The pointer is taken before the move, which leaves answer empty; it stays good for
            // as long as kept owns the object.
            const soap::TRemotable *read = answer.get();
            kept = std::move(answer);
            return read;
        };
}

// Holds no state: each test makes its own service and answer, and the cases share only the static
// registries and argument lists.
class PedidosDasPortas : public testing::TestWithParam<RequestCase>
{
};

TEST_P(PedidosDasPortas, CarriesItsParametersInOrderUnderItsActionAndReadsItsEnvelope)
{
    soaptest::FakeSoapService service{"/Servico.svc"};
    const std::string action = std::string("http://tempuri.org/") + GetParam().action;
    // Cuts the action after its last slash: INFe/IntegrarNotasFiscais gives IntegrarNotasFiscais,
    // the name from which Envelope builds the response and result elements.
    const std::string operation = action.substr(action.rfind('/') + 1);
    service.Answer(action, loopback::Reply(200, Envelope(operation, GetParam().objeto), soaptest::XmlType));
    // Taken before the call, so that the count after the block shows whether every object made for
    // the answer is gone again.
    const long before = soap::TRemotable::LiveCount();
    {
        // Owns the answer and is destroyed with the inner block. The second count has to stay
        // outside that block, or the answer would still be alive when it is taken.
        std::unique_ptr<soap::TRemotable> kept;
        const soap::TRemotable *read =
            GetParam().call(ModuleRegistry(GetParam().module), service.Address(), kept);
        // Ends the test on null, since the next line dereferences the pointer.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(&read->Descriptor(), GetParam().result);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
    // Exactly one request: a repeated call would show up here, and at(0) below needs at least one.
    ASSERT_EQ(service.Requests().size(), 1u);
    const loopback::RecordedRequest request = service.Requests().at(0);
    // SOAP 1.1 sends the action as a quoted string, so the quotes are part of the expected header.
    EXPECT_EQ(request.Header("SOAPAction"), "\"" + action + "\"");
    // The position from which the next fragment is searched. It moves past each match, so
    // fragments have to appear in the listed order and a repeated one has to be found twice: the
    // second "TokenNF xmlns" of NFeTokensUmPorItem counts only after the first token's end tag.
    // Text between two fragments is not checked.
    std::size_t at = 0;
    for (const std::string &fragment : GetParam().fragments) {
        const std::size_t found = request.body.find(fragment, at);
        // An assertion and not an expectation, because the next position could not be worked out
        // from npos.
        ASSERT_NE(found, std::string::npos) << fragment << " after " << at << " in " << request.body;
        at = found + fragment.size();
    }
    // A row without a golden file is checked by its fragments alone; one with a file has its whole
    // body compared as well.
    if (GetParam().golden) {
        EXPECT_EQ(QByteArray::fromStdString(request.body), Golden(GetParam().golden));
    }
}

// A null with its pointer type, which Calling needs in order to pass it on as that parameter. The
// rows that use it still expect a <protocolo element, so a null message must not drop its element
// from the request.
const Protocolos2 *NoProtocol = nullptr;

// Two keys, so that a row can tell one element per item from a single joined text.
const QStringList *Keys()
{
    // Static because the rows keep only this address and use it when the test runs.
    static const QStringList keys{QStringLiteral("k1"), QStringLiteral("k2")};
    return &keys;
}

// The list of messages behind NFeTokensUmPorItem, which expects one TokenNF element for each, t1
// before t2.
const soap::MessageList<TokenNF2> *Tokens()
{
    // Filled by a lambda that is called on the spot, so the list can be const once its two tokens
    // are in. It is static for the same reason as the keys.
    static const soap::MessageList<TokenNF2> tokens = [] {
        soap::MessageList<TokenNF2> made;
        made.AddNew()->SetToken(QStringLiteral("t1"));
        made.AddNew()->SetToken(QStringLiteral("t2"));
        return made;
    }();
    return &tokens;
}

// The namespace of the items in a list of strings. Rows append ">k1< to it, which matches the end
// of a namespace declaration, the closing bracket of the start tag and the item's text, so each
// item is found with its own declaration.
const std::string Arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// A fragment such as <chaveCTe is cut before the bracket, so it matches with or without attributes
// on the element. Zeros have to be written, not left out. The uploads expect Base64: abc gives
// YWJj, and the bytes 00 FF give AP8=, with the length 2 spelled out because the literal begins
// with a zero byte; an empty array becomes a nil element. The token's place differs between
// operations, last in BuscarCTesPorPeriodoTk but third in BuscarCTesTk, so a signature's order
// cannot be copied from a similar one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PedidosDasPortas,
    testing::Values(
        RequestCase{{"NFePaginaComZeros"},
                    "WSNFe",
                    "INFe/BuscarNotasFiscaisVinculadas",
                    Calling(BindINFe, &INFe::BuscarNotasFiscaisVinculadas, 0, 0, QString(), 0, 0),
                    {"<protocoloCarga>0</protocoloCarga>", "<protocoloPedido>0</protocoloPedido>",
                     "<chaveCTe", "<inicio>0</inicio>", "<limite>0</limite>"},
                    &RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2::Type,
                    ""},
        RequestCase{{"NFeTokensUmPorItem"},
                    "WSNFe",
                    "INFe/IntegrarNotasFiscais",
                    Calling(BindINFe, &INFe::IntegrarNotasFiscais, NoProtocol, Tokens()),
                    {"<protocolo", "<TokensXMLNotasFiscais>", "TokenNF xmlns", ">t1<", "</n1:TokenNF>",
                     "TokenNF xmlns", ">t2<", "</TokensXMLNotasFiscais>"},
                    &RetornoOfboolean2::Type,
                    ""},
        RequestCase{{"NFeListasDeTexto"},
                    "WSNFe",
                    "INFe/EnvioNFeColeta",
                    Calling(BindINFe, &INFe::EnvioNFeColeta, QStringLiteral("OS"), QStringLiteral("C"),
                            *soap::XsDecimal::Parse(u"1.50"), Keys(), Keys()),
                    {"<numeroOS>OS</numeroOS>", "<taraContainer>1.50</taraContainer>", "listaLacres",
                     Arrays + "\">k1<", Arrays + "\">k2<", "listaChaves", Arrays + "\">k1<"},
                    &RetornoOfboolean2::Type,
                    "",
                    "INFe_EnvioNFeColeta.xml"},
        RequestCase{{"NFeNumerosCarga"},
                    "WSNFe",
                    "INFe/BuscarNotasPorNumeroCarga",
                    Calling(BindINFe, &INFe::BuscarNotasPorNumeroCarga, Keys(), QString(), QString(),
                            QString(), QString(), QString()),
                    {"numerosCarga", Arrays + "\">k1<", Arrays + "\">k2<", "dataCriacaoCargaInicial",
                     "codigoTipoOperacao"},
                    &RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2::Type,
                    ""},
        RequestCase{{"NFeVincular"},
                    "WSNFe",
                    "INFe/VincularNotaFiscal",
                    Calling(BindINFe, &INFe::VincularNotaFiscal, NoProtocol,
                            static_cast<const soap::MessageList<NotaFiscalChave2> *>(nullptr)),
                    {"<protocolo", "<listaNotasFiscaisChaves"},
                    &RetornoOfboolean2::Type,
                    ""},
        RequestCase{{"NFeIntegrarComoInt"},
                    "WSNFe",
                    "INFe/IntegrarNotaFiscal",
                    Calling(BindINFe, &INFe::IntegrarNotaFiscal, static_cast<const TokenNF2 *>(nullptr)),
                    {"<tokenXML"},
                    &RetornoOfint2::Type,
                    "<a:Objeto>7</a:Objeto>"},
        RequestCase{{"NFeCancelamento"},
                    "WSNFe",
                    "INFe/SolicitarCancelamentoDoPedido",
                    Calling(BindINFe, &INFe::SolicitarCancelamentoDoPedido, 0, QStringLiteral("motivo")),
                    {"<protocoloIntegracaoPedido>0</protocoloIntegracaoPedido>",
                     "<motivoDoCancelamento>motivo</motivoDoCancelamento>"},
                    &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2::Type,
                    ""},
        RequestCase{{"NFeUploadTresBytes"},
                    "WSNFe",
                    "INFe/EnviarArquivoXMLNFe",
                    Calling(BindINFe, &INFe::EnviarArquivoXMLNFe, QByteArray("abc")),
                    {"<arquivo>YWJj</arquivo>"},
                    &RetornoOfstring2::Type,
                    "<a:Objeto>token</a:Objeto>"},
        RequestCase{{"NFeUploadVazio"},
                    "WSNFe",
                    "INFe/EnviarStreamImagemCanhoto",
                    Calling(BindINFe, &INFe::EnviarStreamImagemCanhoto, QByteArray()),
                    {"<imagem", "nil=\"true\"/>"},
                    &RetornoOfstring2::Type,
                    "",
                    "INFe_EnviarStreamImagemCanhoto_vazio.xml"},
        RequestCase{{"CTePeriodo"},
                    "WSCTe",
                    "ICTe/BuscarCTesPorPeriodo",
                    Calling(BindICTe, &ICTe::BuscarCTesPorPeriodo, QStringLiteral("d1"), QStringLiteral("d2"),
                            TipoDocumentoRetorno::XML, 0, 0, QStringLiteral("op"), QStringLiteral("s")),
                    {"<dataInicial>d1</dataInicial>", "<dataFinal>d2</dataFinal>",
                     "<tipoDocumentoRetorno>XML</tipoDocumentoRetorno>", "<inicio>0</inicio>",
                     "<limite>0</limite>", "<codigoTipoOperacao>op</codigoTipoOperacao>",
                     "<situacao>s</situacao>"},
                    &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2::Type,
                    ""},
        RequestCase{{"CTePeriodoTokenPorUltimo"},
                    "WSCTe",
                    "ICTe/BuscarCTesPorPeriodoTk",
                    Calling(BindICTe, &ICTe::BuscarCTesPorPeriodoTk, QString(), QString(),
                            TipoDocumentoRetorno::Nenhum, 1, 2, QString(), QStringLiteral("s"),
                            QStringLiteral("tk")),
                    {"<dataInicial", "<tipoDocumentoRetorno>Nenhum<", "<inicio>1<", "<limite>2<",
                     "<situacao>s<", "<token>tk</token>"},
                    &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2::Type,
                    "",
                    "ICTe_BuscarCTesPorPeriodoTk.xml"},
        RequestCase{{"CTeTitulosPaginaPrimeiro"},
                    "WSCTe",
                    "ICTe/BuscarTitulosPorPeriodo",
                    Calling(BindICTe, &ICTe::BuscarTitulosPorPeriodo, 3, 4, QStringLiteral("d1"),
                            QStringLiteral("d2")),
                    {"<inicio>3</inicio>", "<limite>4</limite>", "<dataInicial>d1<", "<dataFinal>d2<"},
                    &RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU2::Type,
                    ""},
        RequestCase{{"CTeTokenNoMeio"},
                    "WSCTe",
                    "ICTe/BuscarCTesTk",
                    Calling(BindICTe, &ICTe::BuscarCTesTk, NoProtocol, TipoDocumentoRetorno::Todos,
                            QStringLiteral("tk"), 0, 0),
                    {"<protocolo", "<tipoDocumentoRetorno>Todos<", "<token>tk<", "<inicio>0<", "<limite>0<"},
                    &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2::Type,
                    ""},
        RequestCase{{"CTeAnularComoEscrito"},
                    "WSCTe",
                    "ICTe/AnularCTe",
                    Calling(BindICTe, &ICTe::AnularCTe, 5, QString(), *soap::XsDecimal::Parse(u"10"),
                            QString(), QString(), QStringLiteral("obs")),
                    {"<protocoloCTe>5<", "<valorCTeSustituicao>10<", "<cnpjTomador",
                     "<observacaoCTeSustituicao>obs</observacaoCTeSustituicao>"},
                    &RetornoOfboolean2::Type,
                    ""},
        RequestCase{{"CTeChaves"},
                    "WSCTe",
                    "ICTe/VerificarSituacaoCTe",
                    Calling(BindICTe, &ICTe::VerificarSituacaoCTe, Keys()),
                    {"chavesCTe", Arrays + "\">k1<", Arrays + "\">k2<"},
                    &RetornoOfArrayOfSituacaoCTepIzbOyUQ2::Type,
                    ""},
        RequestCase{{"CTeTokensCapitalizados"},
                    "WSCTe",
                    "ICTe/IntegrarCTesAnteriores",
                    Calling(BindICTe, &ICTe::IntegrarCTesAnteriores, NoProtocol,
                            static_cast<const soap::MessageList<TokenCte2> *>(nullptr)),
                    {"<protocolo", "<TokensXMLCtes"},
                    &RetornoOfboolean2::Type,
                    ""},
        RequestCase{{"CTePorChave"},
                    "WSCTe",
                    "ICTe/BuscarCTePorChave",
                    Calling(BindICTe, &ICTe::BuscarCTePorChave, QStringLiteral("k")),
                    {"<chaveCTe>k</chaveCTe>"},
                    &RetornoOfCTe_S2VakUsz2::Type,
                    ""},
        RequestCase{{"CTePorProtocolo"},
                    "WSCTe",
                    "ICTe/BuscarCTePorProtocolo",
                    Calling(BindICTe, &ICTe::BuscarCTePorProtocolo, 0, TipoDocumentoRetorno::PDF),
                    {"<protocoloCTe>0<", "<tipoDocumentoRetorno>PDF<"},
                    &RetornoOfCTepIzbOyUQ2::Type,
                    ""},
        RequestCase{{"CTeEnviar"},
                    "WSCTe",
                    "ICTe/EnviarCTe",
                    Calling(BindICTe, &ICTe::EnviarCTe, static_cast<const CTe2 *>(nullptr), 8),
                    {"<cte", "<protocoloCarga>8<"},
                    &RetornoOfboolean2::Type,
                    ""},
        RequestCase{{"MDFeSituacaoAquaviario"},
                    "WSMDFe",
                    "IMDFe/AtualizarSituacaoMDFeAquaviario",
                    Calling(BindIMDFe, &IMDFe::AtualizarSituacaoMDFeAquaviario, QStringLiteral("k"),
                            StatusMDFe::Encerrado, QStringLiteral("p"),
                            *soap::XsDateTime::Parse(u"2024-05-22T08:00:00"), QStringLiteral("m"),
                            QStringLiteral("mo")),
                    {"<chaveMDFe>k<", "<statusMDFe>Encerrado<", "<protocolo>p<",
                     "<dataEvento>2024-05-22T08:00:00<", "<mensagemRetornoSefaz>m<", "<motivo>mo<"},
                    &RetornoOfboolean2::Type,
                    "",
                    "IMDFe_AtualizarSituacaoMDFeAquaviario.xml"},
        RequestCase{{"MDFeStatusComoNome"},
                    "WSMDFe",
                    "IMDFe/ConsultaStatusMDFePorChaveCTe",
                    Calling(BindIMDFe, &IMDFe::ConsultaStatusMDFePorChaveCTe, QStringLiteral("k")),
                    {"<chaveCTe>k<"},
                    &RetornoOfStatusMDFeCgwIm_SdB2::Type,
                    "<a:Objeto>Encerrado</a:Objeto>"},
        RequestCase{{"MDFeUpload"},
                    "WSMDFe",
                    "IMDFe/EnviarArquivoXMLMDFe",
                    Calling(BindIMDFe, &IMDFe::EnviarArquivoXMLMDFe, QByteArray("\x00\xff", 2)),
                    {"<arquivo>AP8=</arquivo>"},
                    &RetornoOfstring2::Type,
                    ""}),
    casetable::CaseName);

// Checks what the table row for the same operation leaves out: the values inside the envelope, and
// how many objects the answer consists of.
TEST(PortasFiscaisResultado, TheStatusEnvelopeReadsItsValueNameAndOwnsNothing)
{
    soaptest::FakeSoapService service{"/Servico.svc"};
    service.Answer(
        "http://tempuri.org/IMDFe/ConsultaStatusMDFePorChaveCTe",
        loopback::Reply(200, Envelope("ConsultaStatusMDFePorChaveCTe", "<a:Objeto>Encerrado</a:Objeto>"),
                        soaptest::XmlType));
    const long before = soap::TRemotable::LiveCount();
    // The port is a temporary that is gone after this statement, so the answer has to stand
    // without it.
    const auto answer = BindIMDFe(ModuleRegistry("WSMDFe"), service.Address(), {})
                            ->ConsultaStatusMDFePorChaveCTe(QStringLiteral("k"));
    ASSERT_TRUE(answer);
    // The text Encerrado must have become the enumeration's value.
    EXPECT_EQ(answer->Objeto(), StatusMDFe::Encerrado);
    EXPECT_TRUE(answer->Status());
    // One more than before is the envelope itself: Objeto is an enumeration value here, so it adds
    // no second object.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1);
}

// One way for a call to go wrong and the error it must end in. The rows of the last table fill the
// fields by position, and most leave the wait at its default.
struct BadAnswerCase : casetable::NamedCase
{
    // A function and not a finished reply, because the test needs a new one for each of the four
    // operations.
    std::function<loopback::Reply()> reply; // null: nothing listens
    bool remote;                            // the platform's Fault, else a transport or reading error
    const char *cause;                      // in the error's text
    // only the late answer is meant to outlast its wait; the others get room
    // enough for a loaded machine
    int answerWaitMs = 10000;
};

class RespostasRuins : public testing::TestWithParam<BadAnswerCase>
{
};

// One operation of each of the four ports, through every bad answer.
TEST_P(RespostasRuins, EndInTheErrorThatNamesTheCauseAndLeakNothing)
{
    // Each entry pairs an action with the call that sends it. The two must agree, since the
    // service is told to give the bad reply under that action. What a call returns is dropped: it
    // is meant to throw.
    const std::vector<
        std::pair<std::string, std::function<void(const QString &, const soap::TransportOptions &)>>>
        calls = {
            {"http://tempuri.org/INFe/SolicitarNotasFiscais",
             [](const QString &address, const soap::TransportOptions &wait) {
                 BindINFe(ModuleRegistry("WSNFe"), address, wait)->SolicitarNotasFiscais(1);
             }},
            {"http://tempuri.org/ICTe/BuscarCTePorChave",
             [](const QString &address, const soap::TransportOptions &wait) {
                 BindICTe(ModuleRegistry("WSCTe"), address, wait)->BuscarCTePorChave(QStringLiteral("k"));
             }},
            {"http://tempuri.org/IMDFe/SolicitarEncerramentoMDFePorChaveCTe",
             [](const QString &address, const soap::TransportOptions &wait) {
                 BindIMDFe(ModuleRegistry("WSMDFe"), address, wait)
                     ->SolicitarEncerramentoMDFePorChaveCTe(QStringLiteral("k"));
             }},
            {"http://tempuri.org/ObterDadosNFe",
             [](const QString &address, const soap::TransportOptions &wait) {
                 // ModuleRegistry has no entry for the retrieval port, so this call makes its own
                 // registry. It has to be filled before the bind, which raises when the port is
                 // not found, and it outlives the temporary port.
                 soap::Registry servicos(QStringLiteral("VizidezIzodServices1"));
                 RegisterVizidezIzodServices(servicos);
                 BindVizidezIzodServicesSoap(servicos, address, wait)
                     ->ObterDadosNFe(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("k"));
             }},
        };
    for (const auto &[action, call] : calls) {
        // Puts the action into the text of a failure; without it, one row's four calls could not
        // be told apart.
        SCOPED_TRACE(action);
        // Declared outside the if so that the service is still running when the call is made
        // further down.
        std::unique_ptr<soaptest::FakeSoapService> service;
        // Used as it stands when the row has no reply: nothing is expected to listen on port 1, so
        // the connection fails. The host is a loopback one, so RefuseCleartextRemote lets
        // ObterDadosNFe get as far as connecting.
        QString address = QStringLiteral("http://127.0.0.1:1/Servico.svc");
        if (GetParam().reply) {
            service = std::make_unique<soaptest::FakeSoapService>("/Servico.svc");
            service->Answer(action, GetParam().reply());
            address = service->Address();
        }
        soap::TransportOptions wait;
        wait.connectTimeoutMs = 1000;
        // Set by the row, while the connection wait is the same for all of them.
        wait.answerTimeoutMs = GetParam().answerWaitMs;
        // Counted anew for each action, so a leak is reported against the call that caused it.
        const long before = soap::TRemotable::LiveCount();
        try {
            call(address, wait);
            // Records the failure without throwing, so the remaining actions are still tried.
            ADD_FAILURE() << "no error";
        } catch (const soap::ERemotableException &error) {
            // The class of the error is checked as well as its text: a service fault in a row that
            // expects a transport error fails here even if the cause matches.
            EXPECT_TRUE(GetParam().remote) << error.what();
            EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos) << error.what();
        } catch (const soap::ESOAPHTTPException &error) {
            // The counterpart for answers that are no fault. NaoXml and Truncada arrive with
            // status 200 and still have to end in this class. An exception of another class passes
            // both handlers, and gtest reports it as a failure.
            EXPECT_FALSE(GetParam().remote) << error.what();
            EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos) << error.what();
        }
        // Reached after the handlers, when the port and whatever was read before the error have
        // been unwound.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before);
    }
}

TEST(PortasFiscaisUpload, AMegabyteOfEveryByteValueTravelsUnchanged)
{
    soaptest::FakeSoapService service{"/Servico.svc"};
    service.Answer("http://tempuri.org/ICTe/EnviarArquivoXMLCTe",
                   loopback::Reply(200, Envelope("EnviarArquivoXMLCTe", ""), soaptest::XmlType));
    // Left uninitialised because the loop below writes every byte.
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    // 1048576 bytes make 4096 full rounds of 0 to 255, so zero bytes and values above 127 are all
    // included.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 256);
    BindICTe(ModuleRegistry("WSCTe"), service.Address(), {})->EnviarArquivoXMLCTe(bytes);
    ASSERT_EQ(service.Requests().size(), 1u);
    const std::string body = service.Requests().at(0).body;
    // The 9 is the length of <arquivo>, which moves the start from the tag to its content.
    const std::size_t from = body.find("<arquivo>") + 9;
    const std::size_t to = body.find("</arquivo>");
    // Also fails for an empty element, where both positions are the same.
    ASSERT_LT(from, to);
    const QByteArray text = QByteArray::fromStdString(body.substr(from, to - from));
    // By default Qt skips characters that are not Base64; this flag makes a stray one an error, so
    // the encoded text is checked too. The size is not a multiple of 3: 349525 full groups leave
    // one byte over, so the padding is exercised as well.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(decoded.decodingStatus, QByteArray::Base64DecodingStatus::Ok);
    // Compared inside EXPECT_TRUE, so a failure prints this message and not two arrays of a
    // megabyte.
    EXPECT_TRUE(decoded.decoded == bytes) << "the bytes came back changed";
}

// A SOAP envelope is longer than 60 characters by its namespace and tags alone, so the cut always
// leaves a document that is never closed.
const std::string Truncated = soaptest::Envelope("<x>").substr(0, 60);

// Seven rows over four operations make 28 calls. The two fault rows differ in status, 500 and 200,
// and both must end as the service's fault, so the body decides and not the status alone. Html404
// is the opposite case: its body is no SOAP, and the status has to appear in the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RespostasRuins,
    testing::Values(
        BadAnswerCase{
            {"Fault500"}, [] { return soaptest::FaultReply(500, "s:Client", "recusado"); }, true, "recusado"},
        BadAnswerCase{
            {"Fault200"}, [] { return soaptest::FaultReply(200, "s:Server", "falhou"); }, true, "falhou"},
        BadAnswerCase{{"Html404"},
                      [] { return loopback::Reply(404, "<html><body>nada</body></html>", "text/html"); },
                      false,
                      "404"},
        BadAnswerCase{{"Recusada"}, nullptr, false, ""},
        BadAnswerCase{{"Demora"},
                      [] {
                          // Held back for 2000 ms against this row's wait of 100 ms, so the wait
                          // runs out well before the answer comes.
                          return loopback::Reply(200, Answer("X", ""), soaptest::XmlType)
                              .Delay(std::chrono::milliseconds(2000));
                      },
                      false,
                      "",
                      100},
        BadAnswerCase{
            {"NaoXml"}, [] { return loopback::Reply(200, "isto nao e xml", soaptest::XmlType); }, false, ""},
        BadAnswerCase{
            {"Truncada"}, [] { return loopback::Reply(200, Truncated, soaptest::XmlType); }, false, ""}),
    casetable::CaseName);

} // namespace
