// The loads port against the fake SOAP service: hand-written requests
// compared byte for byte with what reaches the service; every operation
// called once with filled arguments and answered with a canned envelope of
// its result type; and one table of bad answers.

#include "DominioEnumeradores.h"
#include "PortaCargas.h"
#include "SerializationArrays.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoDocumentos.h"
#include "VuzoredudoFrete.h"
#include "VuzoredudoPedido.h"
#include "WebServiceCarga.h"
#include "WebServiceCargaAgrupamento.h"
#include "WebServiceCargaCancelamento.h"
#include "WebServiceCargaResumo.h"
#include "WebServiceCarregamentoEncaixeRetira.h"
#include "WebServiceGestaoPatio.h"
#include "WebServicePedido.h"
#include "WebServiceRest.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "FakeSoapService.h"
#include "MessageFiller.h"

#include "Registry.h"
#include "SoapExceptions.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace transporte;

namespace {

// Calls operations of an ICargas port over HTTP against a fake service and checks both directions:
// what was sent and what the answer was read into. The case tables hold calls bound to their
// arguments by Calling; CallOnce runs one and hands back the recorded request, while AnsweredWith
// passes the typed answer on for closer checks. Argument messages are function-local statics that
// must exist before a test reads soap::TRemotable::LiveCount(), because the counts before and
// after a call have to match. The last tests cover answers that cannot be used and an answer
// without a result.
const char Tempuri[] = "http://tempuri.org/";

// Wraps `result` in the operation's Response element and that in a SOAP envelope, so
// Answer("FecharCarga", "") carries an empty FecharCargaResponse. Envelope below adds the Result
// element on top of this; the test of an answer without a result calls this one directly.
std::string Answer(const std::string &operation, const std::string &result)
{
    return soaptest::Envelope(soaptest::Wrapper(operation + "Response", Tempuri, result));
}

// A result envelope whose Objeto holds `objeto`; the prefix "a" is the
// envelopes' namespace, "b" the payload's when `payloadNamespace` is given.
std::string Envelope(const std::string &operation, const std::string &objeto,
                     const std::string &payloadNamespace = {})
{
    // Without a namespace the declaration of prefix b is left out altogether, so `objeto` may then
    // use only prefix a. Content with b: elements needs `payloadNamespace`, or the prefix would be
    // unbound and the XML not namespace-well-formed.
    const std::string payload =
        payloadNamespace.empty() ? std::string() : " xmlns:b=\"" + payloadNamespace + "\"";
    // For FecharCarga with a true Objeto this yields FecharCargaResult holding CodigoMensagem 0,
    // Objeto true and Status true, in that order. An empty `objeto` simply drops the middle
    // member. Prefix a is bound to the namespace of RetornoOfboolean2 whatever the operation, so
    // the result types answered here are taken to share it.
    return Answer(operation, "<" + operation + "Result xmlns:a=\"" +
                                 std::string(RetornoOfboolean2::Type.nameSpace) + "\"" + payload +
                                 "><a:CodigoMensagem>0</a:CodigoMensagem>" + objeto +
                                 "<a:Status>true</a:Status></" + operation + "Result>");
}

// Joins namespace, contract and operation: FecharCarga gives the Tempuri prefix followed by
// ICargas/FecharCarga. The plain string selects the canned answer in the fake service; the tests
// expect the same string in the SOAPAction header, but inside double quotes, as SOAP 1.1 writes
// it.
std::string Action(const std::string &operation)
{
    return std::string(Tempuri) + "ICargas/" + operation;
}

// A call of the port bound to `address`; the envelope it answered, kept by
// the test, as the class it was read into.
using Call =
    std::function<const soap::TRemotable *(const QString &address, std::unique_ptr<soap::TRemotable> &kept)>;

// Binds a port method to its arguments now and leaves the address for later, when the fake service
// is up. Arguments are deduced and kept by value, so a QString is copied but a message or list is
// held only as a pointer. What it points to must outlive the case table, which is why such
// arguments come from function-local statics.
template <class Method, class... Args> Call Calling(Method method, Args... args)
{
    // Copies the method pointer and the whole argument pack into the closure. Capturing by
    // reference would leave the table with references to parameters that are gone once Calling
    // returns.
    return [=](const QString &address, std::unique_ptr<soap::TRemotable> &kept) {
        // A new port for each run, destroyed when this lambda returns. The answer in `kept`
        // outlives it, so the caller's later look at the answer also requires that it does not
        // lean on the port.
        const std::unique_ptr<ICargas> port = BindICargas(goldencases::Cargas(), address, {});
        auto answer = ((*port).*method)(args...);
        // Taken before the move below, which leaves `answer` empty. Here the concrete envelope
        // class is also turned into its TRemotable base, which is all that the table's common Call
        // type can carry.
        const soap::TRemotable *read = answer.get();
        // Ownership goes to the caller, who decides when the envelope dies and can count live
        // objects after that. When the method returned no envelope, both `kept` and `read` are
        // null and CallOnce reports it.
        kept = std::move(answer);
        return read;
    };
}

// Arguments made once, before any test counts the live objects.
template <class T> const T *Filled()
{
    // There is one object for each type T, shared by the cases that ask for it, hence the const.
    // The tables call this while the test cases are being registered, so the object is already
    // part of the count a test starts from. Made for the first time between two counts, it would
    // show up as one object too many.
    static const std::unique_ptr<T> made = [] {
        auto message = std::make_unique<T>();
        soaptest::Fill(*message, 1);
        return message;
    }();
    return made.get();
}

// The list counterpart of Filled: one static list of two items for each T. The caller gets a
// pointer into static storage, which stays valid for the calls bound in the tables.
template <class T> const soap::MessageList<T> *FilledList()
{
    static const soap::MessageList<T> made = [] {
        soap::MessageList<T> list;
        // The two items are filled with a different last argument, 1 and then 2, while the
        // argument before it stays the same.
        soaptest::Fill(*list.AddNew(), 1, 1);
        soaptest::Fill(*list.AddNew(), 1, 2);
        return list;
    }();
    return &made;
}

// Shared by the cases whose parameter is a list of integers. Their expected fragments name 21 and
// 22 literally, so a change here has to be made in the fragments of those cases too.
const std::vector<int> *Ints()
{
    static const std::vector<int> ints{21, 22};
    return &ints;
}

// A message made once with what `set` puts in it; one per call site, as
// each lambda is a type of its own.
template <class T, class Set> const T *Made(Set set)
{
    // `set` runs only the first time this instantiation is reached; later calls hand back the
    // first object and ignore the argument. A lambda that captured changing values would therefore
    // have no effect after its first use. Capturing by reference is enough, since the initialiser
    // finishes before Made returns.
    static const std::unique_ptr<T> made = [&] {
        auto message = std::make_unique<T>();
        set(*message);
        return message;
    }();
    return made.get();
}

// A load with a single member set, for requests short enough to write out by hand. The golden
// cases that use it share one object, because the lambda inside has one type however often this
// function is called.
const CargaIntegracao2 *SoNumeroCarga()
{
    return Made<CargaIntegracao2>(
        [](CargaIntegracao2 &carga) { carga.SetNumeroCarga(QStringLiteral("C-1001")); });
}

// Identifies a load by the protocol 5 alone. Besides the golden cases, the BuscarCarga result test
// calls it between two live counts, which works because the golden table has already made the
// object by then.
const Protocolos2 *ProtocoloCinco()
{
    return Made<Protocolos2>([](Protocolos2 &protocolo) { protocolo.SetprotocoloIntegracaoCarga(5); });
}

// Runs `call` against a fake answering `objeto` in an envelope; the one
// request it sent, after checking the answer came back as `result` and
// nothing was left alive.
loopback::RecordedRequest CallOnce(const std::string &operation, const Call &call,
                                   const soap::TypeDescriptor *result, const std::string &objeto = {})
{
    // One fake service for each call, so the recorded requests can only come from that call and no
    // canned answer is left over from an earlier case.
    soaptest::FakeSoapService service{"/Cargas.svc"};
    service.Answer(Action(operation), loopback::Reply(200, Envelope(operation, objeto), soaptest::XmlType));
    // Read after the service is set up and right before the call, so that only objects made by the
    // call can change the number. The statics behind the arguments already exist and are in it.
    const long before = soap::TRemotable::LiveCount();
    {
        // Declared inside the inner block so that the envelope, with whatever it owns, is
        // destroyed before the count is read again. Moved out of the block, a correct answer would
        // be counted as a leak.
        std::unique_ptr<soap::TRemotable> kept;
        const soap::TRemotable *read = call(service.Address(), kept);
        EXPECT_NE(read, nullptr);
        if (read) {
            // Compares the addresses of the descriptors, not their contents, so two classes with
            // equal names cannot be mistaken for each other. The class name is printed because the
            // raw pointers in a failure message would say nothing.
            EXPECT_EQ(&read->Descriptor(), result) << read->Descriptor().className;
        }
    }
    // Any object made while writing the request or reading the answer and not released by now
    // makes the numbers differ, whether or not the answer itself was right.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
    EXPECT_EQ(service.Requests().size(), 1u);
    // Returned by value, as the service and its list of requests end with this function. If
    // nothing was sent, an empty record goes back, so the caller's comparisons fail with a
    // readable message instead of at(0) throwing.
    return service.Requests().empty() ? loopback::RecordedRequest{} : service.Requests().at(0);
}

// One hand-written request. The name in the base is used as the operation's name too, for the
// action and for the elements of the canned answer, so it has to be spelled exactly as the service
// spells it.
struct GoldenRequestCase : casetable::NamedCase
{
    Call call;
    // The class the answer must be read into, identified by its static descriptor. Only the
    // pointer is stored, and CallOnce compares it by address.
    const soap::TypeDescriptor *result;
    // File name handed to goldencases::Golden, which yields the expected body.
    const char *golden;
};

class PedidosEscritosAMao : public testing::TestWithParam<GoldenRequestCase>
{
};

// CallOnce already checks the class of the answer and the live count, and gets no Objeto here, so
// the envelope holds only the message code and the status. What remains for this test is the
// request: first its action header, then the body as a whole.
TEST_P(PedidosEscritosAMao, ReachTheServiceByteForByteUnderTheOperationsAction)
{
    const loopback::RecordedRequest request = CallOnce(GetParam().name, GetParam().call, GetParam().result);
    EXPECT_EQ(request.Header("SOAPAction"), "\"" + Action(GetParam().name) + "\"");
    // The comparison is of raw bytes, so a different prefix, attribute order, escape or line break
    // fails just as a wrong value does. A deliberate change in how messages are written means
    // changing the golden files as well.
    EXPECT_EQ(QByteArray::fromStdString(request.body), goldencases::Golden(GetParam().golden));
}

// The cases are chosen for how values are written rather than to cover the contract: no parameters
// at all, zeros next to filled strings, an enumeration, a decimal with its trailing zeros, lists,
// an ampersand that XML has to escape, and a null QString among filled arguments. The expressions
// run when the tests are registered, which is also when the argument statics are made.
INSTANTIATE_TEST_SUITE_P(
    Cases, PedidosEscritosAMao,
    testing::Values(
        GoldenRequestCase{{"BuscarCargasPorTransportador"},
                          Calling(&ICargas::BuscarCargasPorTransportador),
                          &RetornoOfArrayOfCargaVQbIXuKl2::Type,
                          "ICargas_BuscarCargasPorTransportador.xml"},
        GoldenRequestCase{{"AverbarCarga"},
                          Calling(&ICargas::AverbarCarga, 0, 0, QStringLiteral("BK-1"), 0,
                                  QStringLiteral("OS-1"), FormaAverbacaoCTE::Provisoria,
                                  goldencases::Decimal("1500.00")),
                          &RetornoOfboolean2::Type,
                          "ICargas_AverbarCarga.xml"},
        GoldenRequestCase{{"AdicionarCarga"},
                          Calling(&ICargas::AdicionarCarga, SoNumeroCarga()),
                          &RetornoOfProtocolosVQbIXuKl2::Type,
                          "ICargas_AdicionarCarga_NumeroCarga.xml"},
        GoldenRequestCase{{"AtualizarCarga"},
                          Calling(&ICargas::AtualizarCarga, SoNumeroCarga(), ProtocoloCinco()),
                          &RetornoOfboolean2::Type,
                          "ICargas_AtualizarCarga.xml"},
        GoldenRequestCase{{"AdicionarPedido"},
                          Calling(&ICargas::AdicionarPedido, ProtocoloCinco(), SoNumeroCarga()),
                          &RetornoOfProtocolosVQbIXuKl2::Type,
                          "ICargas_AdicionarPedido.xml"},
        GoldenRequestCase{{"AgruparCargas"},
                          Calling(&ICargas::AgruparCargas,
                                  [] {
                                      // Static because the bound call keeps only the pointer; a
                                      // local vector would be gone before the test runs. The
                                      // lambda is invoked on the spot, so Calling receives the
                                      // pointer and not the lambda.
                                      static const std::vector<int> three{11, 12, 13};
                                      return &three;
                                  }()),
                          &RetornoOfint2::Type,
                          "ICargas_AgruparCargas.xml"},
        GoldenRequestCase{{"GerarCarregamento"},
                          Calling(&ICargas::GerarCarregamento, Made<Carregamento3>([](Carregamento3 &plano) {
                              // Sets one member only, so what the golden file shows of the plan
                              // comes down to this number and to how unset members are treated.
                              plano.SetNumeroCarregamento(QStringLiteral("CR-1"));
                          })),
                          &RetornoOfint2::Type,
                          "ICargas_GerarCarregamento.xml"},
        GoldenRequestCase{
            {"GerarEncaixeRetira"},
            Calling(&ICargas::GerarEncaixeRetira, Made<Carregamento4>([](Carregamento4 &encaixe) {
                // The date and time is passed as text in day/month/year form, so the expected
                // request can hold exactly these characters without any date conversion.
                encaixe.SetDataHoraEncaixe(QStringLiteral("22/05/2024 08:00"));
            })),
            &RetornoOfArrayOfProtocolosVQbIXuKl2::Type,
            "ICargas_GerarEncaixeRetira.xml"},
        GoldenRequestCase{{"BuscarDocumentacao"},
                          Calling(&ICargas::BuscarDocumentacao, Made<Protocolos3>([](Protocolos3 &protocolo) {
                              // Larger than 32 bits can hold: cut to 32 bits, 5000000000 would
                              // become 705032704. The byte comparison with the golden request
                              // would then fail, so this case guards the width of the protocol on
                              // its whole way out.
                              protocolo.SetProtocolo(5000000000);
                          })),
                          &RetornoOfArrayOfDocumentacaooGuvdyq52::Type,
                          "ICargas_BuscarDocumentacao.xml"},
        GoldenRequestCase{{"EncerrarCarga"},
                          Calling(&ICargas::EncerrarCarga, 9, QStringLiteral("entregue & conferida")),
                          &RetornoOfboolean2::Type,
                          "ICargas_EncerrarCarga.xml"},
        GoldenRequestCase{{"AtualizarPLPeObejtoPostalCorreios"},
                          Calling(&ICargas::AtualizarPLPeObejtoPostalCorreios,
                                  [] {
                                      // The outer static gives the list the lifetime the bound
                                      // pointer needs, and the inner lambda fills it exactly once.
                                      // FilledList is not used here because the request is written
                                      // by hand and needs one item with a known content.
                                      static const soap::MessageList<PostagemCorreios2> postagens = [] {
                                          soap::MessageList<PostagemCorreios2> made;
                                          // AddNew appends the item and gives access to it, so it
                                          // can be filled in place while the list remains its
                                          // owner.
                                          made.AddNew()->SetPLP(QStringLiteral("PLP-7"));
                                          return made;
                                      }();
                                      return &postagens;
                                  }()),
                          &RetornoOfboolean2::Type,
                          "ICargas_AtualizarPLPeObejtoPostalCorreios.xml"},
        GoldenRequestCase{{"InformarSinitroAvariaCarga"},
                          Calling(&ICargas::InformarSinitroAvariaCarga, 1, 2, QString(), 3,
                                  QStringLiteral("OS-3"),
                                  QStringLiteral("35240512345678000190570010000000011000000019")),
                          &RetornoOfboolean2::Type,
                          "ICargas_InformarSinitroAvariaCarga.xml"},
        GoldenRequestCase{{"BuscaTiposDeOperacao"},
                          Calling(&ICargas::BuscaTiposDeOperacao, 0, 50),
                          &RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2::Type,
                          "ICargas_BuscaTiposDeOperacao.xml"}),
    casetable::CaseName);

// The Objeto of a canned answer of each simple envelope; the envelopes over
// messages, lists and pages answer without one here, and with one in the
// typed tests below.
std::string CannedObjeto(const soap::TypeDescriptor *result)
{
    // The result class is recognised by the address of its descriptor. The value only has to be
    // readable as that class's Objeto, since the tests that use it look at the class of the
    // envelope and not at what it holds.
    if (result == &RetornoOfboolean2::Type)
        return "<a:Objeto>true</a:Objeto>";
    if (result == &RetornoOfint2::Type)
        return "<a:Objeto>7</a:Objeto>";
    if (result == &RetornoOfstring2::Type)
        return "<a:Objeto>texto</a:Objeto>";
    // An empty string makes Envelope leave Objeto out, so these operations also show that an
    // envelope without that member is still read and handed back.
    return {};
}

// One operation with recognisable arguments. Where several scalars are passed they differ from one
// another, as in 26 and 27 for `inicio` and `limite`, so two swapped arguments of the same type
// cannot go unnoticed.
struct OperationCase : casetable::NamedCase
{
    Call call;
    // Each is plain text that must occur after the end of the one before it. For a filled message
    // only the tags of the parameter are given, not its content. For integer lists "21</" leaves
    // the item's element name open, and ":Descricao " accepts any prefix but wants an attribute
    // after the name.
    std::vector<std::string> fragments; // in the order the request carries them
    const soap::TypeDescriptor *result;
};

// The fixture has no state of its own; it ties the parameter type to the test, and each case
// builds its own service in CallOnce.
class OperacoesDaPorta : public testing::TestWithParam<OperationCase>
{
};

// Looks at names, values and order without fixing the whole text, which lets filled messages of
// any size take part. The class of the answer and the live count are checked inside CallOnce, with
// an Objeto added for the simple result types.
TEST_P(OperacoesDaPorta, CarriesItsParametersInOrderAndReadsItsEnvelope)
{
    const loopback::RecordedRequest request =
        CallOnce(GetParam().name, GetParam().call, GetParam().result, CannedObjeto(GetParam().result));
    EXPECT_EQ(request.Header("SOAPAction"), "\"" + Action(GetParam().name) + "\"");
    // Finds the start of the operation's element, so that nothing in the envelope before it can
    // satisfy a fragment. The position stays at the start of the tag and is not moved past it: for
    // an operation without parameters the single fragment is this very tag, closed in itself.
    std::size_t at = request.body.find("<" + GetParam().name + " xmlns=\"http://tempuri.org/\"");
    ASSERT_NE(at, std::string::npos) << request.body;
    for (const std::string &fragment : GetParam().fragments) {
        // Searching from `at` is what enforces the order. With 16 and 17 for
        // InformarSeparacaoMercadoria, a request that wrote percentualSeparacao before protocolo
        // would contain both fragments, yet the second search would start behind protocolo and
        // find nothing.
        const std::size_t found = request.body.find(fragment, at);
        // Has to stop the test and not merely record the failure: with npos as the position, the
        // sum below would wrap around and the remaining searches would start at a meaningless
        // place.
        ASSERT_NE(found, std::string::npos) << fragment << " after " << at << " in " << request.body;
        // Moves behind the match, so a fragment cannot be satisfied twice by the same text and an
        // opening tag has to come before its closing tag.
        at = found + fragment.size();
    }
}

// To add an operation, give its name as the service spells it, the bound call, the fragments in
// the order of the parameters, and the descriptor of the result class. Scalars carry a number of
// their own and strings the form t21, so a value found in a failing request can be traced to its
// argument. Message arguments come from Filled or FilledList, since a temporary would not live
// until the test runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperacoesDaPorta,
    testing::Values(
        OperationCase{{"GerarEncaixeRetira"},
                      Calling(&ICargas::GerarEncaixeRetira, Filled<Carregamento4>()),
                      {"<carregamentoIntegracao>", "</carregamentoIntegracao>"},
                      &RetornoOfArrayOfProtocolosVQbIXuKl2::Type},
        OperationCase{{"AtualizarPLPeObejtoPostalCorreios"},
                      Calling(&ICargas::AtualizarPLPeObejtoPostalCorreios, FilledList<PostagemCorreios2>()),
                      {"<postagensCorreios>", "</postagensCorreios>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"RecebimentoBooking"},
                      Calling(&ICargas::RecebimentoBooking, Filled<Booking2>()),
                      {"<booking>", "</booking>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"SolicitarPreCalculoCarga"},
                      Calling(&ICargas::SolicitarPreCalculoCarga, Filled<CargaPreCalculoFrete2>()),
                      {"<cargaIntegracaoPreCalculo>", "</cargaIntegracaoPreCalculo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"InformarRotaCarga"},
                      Calling(&ICargas::InformarRotaCarga, Filled<CargaRotaFrete2>()),
                      {"<rotaFrete>", "</rotaFrete>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"IntegrarValePedagioCarga"},
                      Calling(&ICargas::IntegrarValePedagioCarga, Filled<ValePedagio2>()),
                      {"<integracaoValePedagio>", "</integracaoValePedagio>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"InformarDadosTransporteCarga"},
                      Calling(&ICargas::InformarDadosTransporteCarga, Filled<DadosTransporte2>()),
                      {"<dadosTransporte>", "</dadosTransporte>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"InformarEmbarqueContainer"},
            Calling(&ICargas::InformarEmbarqueContainer, Filled<EmbarqueContainer2>()),
            {"<embarqueContainer>", ":CodigoIntegracaoContainer ", ":Descricao ", "</embarqueContainer>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"GerarCarregamento"},
                      Calling(&ICargas::GerarCarregamento, Filled<Carregamento3>()),
                      {"<carregamento>", "</carregamento>"},
                      &RetornoOfint2::Type},
        OperationCase{{"AjustarDatasPedido"},
                      Calling(&ICargas::AjustarDatasPedido, Filled<AjusteDatasPedido2>()),
                      {"<ajusteDatasPedido>", "</ajusteDatasPedido>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"CallbackIntegracaoBooking"},
                      Calling(&ICargas::CallbackIntegracaoBooking, Filled<RetornoBooking2>()),
                      {"<retornoBooking>", "</retornoBooking>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"SalvarDocumentoTransporte"},
                      Calling(&ICargas::SalvarDocumentoTransporte, Filled<DocumentoTransporte2>()),
                      {"<documentoTransporte>", "</documentoTransporte>"},
                      &RetornoOfint2::Type},
        OperationCase{{"AdicionarCargaCompleta"},
                      Calling(&ICargas::AdicionarCargaCompleta, Filled<CargaIntegracaoCompleta2>()),
                      {"<cargaIntegracaoCompleta>", "</cargaIntegracaoCompleta>"},
                      &RetornoOfint2::Type},
        OperationCase{{"EnviarCancelamentoCarga"},
                      Calling(&ICargas::EnviarCancelamentoCarga, Filled<EnvioCancelamentoCarga2>()),
                      {"<envioCancelamentoCarga>", "</envioCancelamentoCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"EnviarCargaDocumentos"},
                      Calling(&ICargas::EnviarCargaDocumentos, Filled<CargaDocumentos2>()),
                      {"<cargaDocumentos>", "</cargaDocumentos>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConfirmarFrete"},
                      Calling(&ICargas::ConfirmarFrete, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"InformarSeparacaoMercadoria"},
                      Calling(&ICargas::InformarSeparacaoMercadoria, 16, 17, true),
                      {"<protocolo>16</protocolo>", "<percentualSeparacao>17</percentualSeparacao>",
                       "<separacaoMercadoriaConfirmada>true</separacaoMercadoriaConfirmada>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"SalvarNavioViagemDirecao"},
                      Calling(&ICargas::SalvarNavioViagemDirecao, Filled<Viagem2>()),
                      {"<viagem>", "</viagem>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AlterarQuantidadeContainerBooking"},
                      Calling(&ICargas::AlterarQuantidadeContainerBooking, 20, QStringLiteral("t21")),
                      {"<novaQuantidade>20</novaQuantidade>", "<numeroBooking>t21</numeroBooking>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCargasPorTransportador"},
                      Calling(&ICargas::BuscarCargasPorTransportador),
                      {"<BuscarCargasPorTransportador xmlns=\"http://tempuri.org/\"/>"},
                      &RetornoOfArrayOfCargaVQbIXuKl2::Type},
        OperationCase{{"BuscarCargasPorTransportadorV2"},
                      Calling(&ICargas::BuscarCargasPorTransportadorV2, true),
                      {"<naoRetornarCargasComplementares>true</naoRetornarCargasComplementares>"},
                      &RetornoOfArrayOfCargaVQbIXuKl2::Type},
        OperationCase{{"ConfirmarIntegracaoCargaTransportador"},
                      Calling(&ICargas::ConfirmarIntegracaoCargaTransportador, 23),
                      {"<protocolo>23</protocolo>"},
                      &RetornoOfstring2::Type},
        OperationCase{{"EncerrarCarga"},
                      Calling(&ICargas::EncerrarCarga, 24, QStringLiteral("t25")),
                      {"<protocoloIntegracaoCarga>24</protocoloIntegracaoCarga>",
                       "<ObservacaoEncerramento>t25</ObservacaoEncerramento>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscaTiposDeOperacao"},
                      Calling(&ICargas::BuscaTiposDeOperacao, 26, 27),
                      {"<inicio>26</inicio>", "<limite>27</limite>"},
                      &RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2::Type},
        OperationCase{{"BuscarModelosVeiculares"},
                      Calling(&ICargas::BuscarModelosVeiculares, 28, 29),
                      {"<inicio>28</inicio>", "<limite>29</limite>"},
                      &RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU2::Type},
        OperationCase{{"BuscarTiposDeCargaVuzoredudo"},
                      Calling(&ICargas::BuscarTiposDeCargaVuzoredudo, 30, 31),
                      {"<inicio>30</inicio>", "<limite>31</limite>"},
                      &RetornoOfPaginacaoOfTipoCargaVuzoredudoYCIsJlsP51p1vPsU2::Type},
        OperationCase{{"ConsultarCargaAtivaPorNumero"},
                      Calling(&ICargas::ConsultarCargaAtivaPorNumero, QStringLiteral("t32")),
                      {"<numeroCarga>t32</numeroCarga>"},
                      &RetornoOfProtocolosVQbIXuKl2::Type},
        OperationCase{{"AtualizarPedido"},
                      Calling(&ICargas::AtualizarPedido, Filled<CargaIntegracao2>(), 34, 35),
                      {"<dadosIntegracao>", "</dadosIntegracao>", "<protocoloCarga>34</protocoloCarga>",
                       "<protocoloPedido>35</protocoloPedido>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AdicionarCarga"},
                      Calling(&ICargas::AdicionarCarga, Filled<CargaIntegracao2>()),
                      {"<cargaIntegracao>", "</cargaIntegracao>"},
                      &RetornoOfProtocolosVQbIXuKl2::Type},
        OperationCase{{"AdicionarAgrupamentoDeCargas"},
                      Calling(&ICargas::AdicionarAgrupamentoDeCargas, Filled<Agrupador2>()),
                      {"<Agrupador>", "</Agrupador>"},
                      &RetornoOfint2::Type},
        OperationCase{{"AgruparCargas"},
                      Calling(&ICargas::AgruparCargas, Ints()),
                      {"<ProtocoloCargas>", "21</", "22</", "</ProtocoloCargas>"},
                      &RetornoOfint2::Type},
        OperationCase{{"AtualizarCarga"},
                      Calling(&ICargas::AtualizarCarga, Filled<CargaIntegracao2>(), Filled<Protocolos2>()),
                      {"<cargaIntegracao>", "</cargaIntegracao>", "<protocolo>", "</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AtualizarValorFrete"},
                      Calling(&ICargas::AtualizarValorFrete, Filled<Protocolos2>(), Filled<FreteValor2>()),
                      {"<protocolo>", "</protocolo>", "<valorFrete>", "</valorFrete>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AtualizarStatusPreCarga"},
                      Calling(&ICargas::AtualizarStatusPreCarga, Filled<Protocolos2>(),
                              FilledList<AtualizacaoStatusEtapa2>()),
                      {"<protocolo>", "</protocolo>", "<etapas>", "</etapas>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"AtualizarRolagemCarga"},
            Calling(&ICargas::AtualizarRolagemCarga, Filled<CargaAtualizacaoRolagem2>(),
                    Filled<Protocolos2>()),
            {"<cargaAtualizacaoRolagem>", "</cargaAtualizacaoRolagem>", "<protocolo>", "</protocolo>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCarga"},
                      Calling(&ICargas::BuscarCarga, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::Type},
        OperationCase{{"BuscarCargasAgrupadasAguardandoIntegracao"},
                      Calling(&ICargas::BuscarCargasAgrupadasAguardandoIntegracao),
                      {"<BuscarCargasAgrupadasAguardandoIntegracao xmlns=\"http://tempuri.org/\"/>"},
                      &RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl2::Type},
        OperationCase{{"ConfirmarIntegracaoCargasAgrupadas"},
                      Calling(&ICargas::ConfirmarIntegracaoCargasAgrupadas, Ints()),
                      {"<ListaProtocoloCarga>", "21</", "22</", "</ListaProtocoloCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarSituacaoCarga"},
                      Calling(&ICargas::BuscarSituacaoCarga, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfArrayOfCargaSituacaoVQbIXuKl2::Type},
        OperationCase{{"BuscarDocumentacao"},
                      Calling(&ICargas::BuscarDocumentacao, Filled<Protocolos3>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfArrayOfDocumentacaooGuvdyq52::Type},
        OperationCase{{"BuscarDocumentacoesPendentesIntegracao"},
                      Calling(&ICargas::BuscarDocumentacoesPendentesIntegracao, 51, 52),
                      {"<inicio>51</inicio>", "<limite>52</limite>"},
                      &RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU2::Type},
        OperationCase{{"BuscarCargasPendentesIntegracao"},
                      Calling(&ICargas::BuscarCargasPendentesIntegracao, 53, 54, QStringLiteral("t55"),
                              QStringLiteral("t56")),
                      {"<inicio>53</inicio>", "<limite>54</limite>",
                       "<codigoIntegracaoTipoOperacao>t55</codigoIntegracaoTipoOperacao>",
                       "<codigoIntegracaoFilial>t56</codigoIntegracaoFilial>"},
                      &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::Type},
        OperationCase{{"BuscarCargasRedespachoPendenteIntegracao"},
                      Calling(&ICargas::BuscarCargasRedespachoPendenteIntegracao, 57, 58),
                      {"<inicio>57</inicio>", "<limite>58</limite>"},
                      &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::Type},
        OperationCase{{"AdicionarPedido"},
                      Calling(&ICargas::AdicionarPedido, Filled<Protocolos2>(), Filled<CargaIntegracao2>()),
                      {"<protocolo>", "</protocolo>", "<cargaIntegracao>", "</cargaIntegracao>"},
                      &RetornoOfProtocolosVQbIXuKl2::Type},
        OperationCase{
            {"TransferirPedidoEntreCargas"},
            Calling(&ICargas::TransferirPedidoEntreCargas, Filled<Protocolos2>(), Filled<Protocolos2>()),
            {"<protocoloOriginal>", "</protocoloOriginal>", "<protocoloFinal>", "</protocoloFinal>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"RemoverPedido"},
                      Calling(&ICargas::RemoverPedido, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConfirmarIntegracaoCarga"},
                      Calling(&ICargas::ConfirmarIntegracaoCarga, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"FecharCarga"},
                      Calling(&ICargas::FecharCarga, 65),
                      {"<protocoloIntegracaoCarga>65</protocoloIntegracaoCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"AverbarCarga"},
            Calling(&ICargas::AverbarCarga, 66, 67, QStringLiteral("t68"), 69, QStringLiteral("t70"),
                    FormaAverbacaoCTE::Provisoria, goldencases::Decimal("72.50")),
            {"<protocoloIntegracaoCarga>66</protocoloIntegracaoCarga>", "<codigoBooking>67</codigoBooking>",
             "<numeroBooking>t68</numeroBooking>", "<codigoOrdemServico>69</codigoOrdemServico>",
             "<numeroOrgemServico>t70</numeroOrgemServico>", "<forma>Provisoria</forma>",
             "<novoValorMercadoria>72.50</novoValorMercadoria>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"BloquearCancelamentoCarga"},
                      Calling(&ICargas::BloquearCancelamentoCarga, 73, 74, QStringLiteral("t75"), 76,
                              QStringLiteral("t77")),
                      {"<protocoloIntegracaoCarga>73</protocoloIntegracaoCarga>",
                       "<codigoBooking>74</codigoBooking>", "<numeroBooking>t75</numeroBooking>",
                       "<codigoOrdemServico>76</codigoOrdemServico>",
                       "<numeroOrgemServico>t77</numeroOrgemServico>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"InformarSinitroAvariaCarga"},
                      Calling(&ICargas::InformarSinitroAvariaCarga, 78, 79, QStringLiteral("t80"), 81,
                              QStringLiteral("t82"), QStringLiteral("t83")),
                      {"<protocoloIntegracaoCarga>78</protocoloIntegracaoCarga>",
                       "<codigoBooking>79</codigoBooking>", "<numeroBooking>t80</numeroBooking>",
                       "<codigoOrdemServico>81</codigoOrdemServico>",
                       "<numeroOrgemServico>t82</numeroOrgemServico>", "<chaveCTe>t83</chaveCTe>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCargasAguardandoConfirmacaoCancelamento"},
                      Calling(&ICargas::BuscarCargasAguardandoConfirmacaoCancelamento, 84, 85),
                      {"<inicio>84</inicio>", "<limite>85</limite>"},
                      &RetornoOfPaginacaoOfint51p1vPsU2::Type},
        OperationCase{{"ConfirmarRecebimentoCancelamentoCarga"},
                      Calling(&ICargas::ConfirmarRecebimentoCancelamentoCarga, 86),
                      {"<protocoloIntegracaoCarga>86</protocoloIntegracaoCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"SolicitarCancelamentoDaCarga"},
            Calling(&ICargas::SolicitarCancelamentoDaCarga, 87, QStringLiteral("t88"), QStringLiteral("t89")),
            {"<protocoloIntegracaoCarga>87</protocoloIntegracaoCarga>",
             "<motivoDoCancelamento>t88</motivoDoCancelamento>",
             "<usuarioERPSolicitouCancelamento>t89</usuarioERPSolicitouCancelamento>"},
            &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2::Type},
        OperationCase{{"SolicitarCancelamentoDosDocumentosDaCarga"},
                      Calling(&ICargas::SolicitarCancelamentoDosDocumentosDaCarga, 90, QStringLiteral("t91"),
                              QStringLiteral("t92")),
                      {"<protocoloIntegracaoCarga>90</protocoloIntegracaoCarga>",
                       "<motivoDoCancelamento>t91</motivoDoCancelamento>",
                       "<usuarioERPSolicitouCancelamento>t92</usuarioERPSolicitouCancelamento>"},
                      &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2::Type},
        OperationCase{{"SolicitarCancelamentoDoPedido"},
                      Calling(&ICargas::SolicitarCancelamentoDoPedido, 93, QStringLiteral("t94")),
                      {"<protocoloIntegracaoPedido>93</protocoloIntegracaoPedido>",
                       "<motivoDoCancelamento>t94</motivoDoCancelamento>"},
                      &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2::Type},
        OperationCase{{"ConsultarDetalhesCancelamentoDaCarga"},
                      Calling(&ICargas::ConsultarDetalhesCancelamentoDaCarga, 95),
                      {"<protocoloIntegracaoCarga>95</protocoloIntegracaoCarga>"},
                      &RetornoOfCargaCancelamentoVQbIXuKl2::Type},
        OperationCase{{"ConsultarDetalhesCancelamentoDocumentosDaCarga"},
                      Calling(&ICargas::ConsultarDetalhesCancelamentoDocumentosDaCarga, 96),
                      {"<protocoloIntegracaoCarga>96</protocoloIntegracaoCarga>"},
                      &RetornoOfCargaCancelamentoVQbIXuKl2::Type},
        OperationCase{{"ConsultarRateioFreteProdutos"},
                      Calling(&ICargas::ConsultarRateioFreteProdutos, Filled<Protocolos2>()),
                      {"<protocolo>", "</protocolo>"},
                      &RetornoOfArrayOfRateioFreteProdutoknUzgH842::Type},
        OperationCase{{"BuscarCargaPorCodigosIntegracao"},
                      Calling(&ICargas::BuscarCargaPorCodigosIntegracao, Filled<CodigosIntegracao2>()),
                      {"<codigosIntegracao>", "</codigosIntegracao>"},
                      &RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::Type},
        OperationCase{{"BuscarResumoCargaPorCodigosIntegracao"},
                      Calling(&ICargas::BuscarResumoCargaPorCodigosIntegracao, Filled<CodigosIntegracao2>()),
                      {"<codigosIntegracao>", "</codigosIntegracao>"},
                      &RetornoOfCargapqvO6z3K2::Type},
        OperationCase{{"BuscarCarregamentoEmMontagemPendenteIntegracao"},
                      Calling(&ICargas::BuscarCarregamentoEmMontagemPendenteIntegracao, 100, 101),
                      {"<inicio>100</inicio>", "<limite>101</limite>"},
                      &RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2::Type},
        OperationCase{{"BuscarCarregamentosPendentesIntegracao"},
                      Calling(&ICargas::BuscarCarregamentosPendentesIntegracao, 102, 103),
                      {"<inicio>102</inicio>", "<limite>103</limite>"},
                      &RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2::Type},
        OperationCase{{"BuscarPreCarga"},
                      Calling(&ICargas::BuscarPreCarga, 104),
                      {"<protocoloPreCarga>104</protocoloPreCarga>"},
                      &RetornoOfCarregamentoPreCargaYCIsJlsP2::Type},
        OperationCase{{"ConfirmarIntegracaoCarregamento"},
                      Calling(&ICargas::ConfirmarIntegracaoCarregamento, 105),
                      {"<protocolo>105</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConfirmarIntegracaoCarregamentoEmMontagem"},
                      Calling(&ICargas::ConfirmarIntegracaoCarregamentoEmMontagem, 106),
                      {"<protocolo>106</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"VincularCargas"},
                      Calling(&ICargas::VincularCargas, FilledList<Protocolos2>()),
                      {"<protocolos>", "</protocolos>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BloquearCargaFilaCarregamento"},
                      Calling(&ICargas::BloquearCargaFilaCarregamento, 108),
                      {"<protocolo>108</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"LiberarCargaFilaCarregamento"},
                      Calling(&ICargas::LiberarCargaFilaCarregamento, 109),
                      {"<protocolo>109</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"LiberarEmissaoSemNFe"},
                      Calling(&ICargas::LiberarEmissaoSemNFe, 110),
                      {"<protocoloIntegracaoCarga>110</protocoloIntegracaoCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"SolicitarEnvioEmailDocumentosDaCarga"},
                      Calling(&ICargas::SolicitarEnvioEmailDocumentosDaCarga, 111, QStringLiteral("t112")),
                      {"<protocoloIntegracaoCarga>111</protocoloIntegracaoCarga>", "<emails>t112</emails>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConfirmarImpressaoCarga"},
                      Calling(&ICargas::ConfirmarImpressaoCarga, 113),
                      {"<protocolo>113</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConfirmarIntegracaoCargaComCanhotosDigitalizados"},
                      Calling(&ICargas::ConfirmarIntegracaoCargaComCanhotosDigitalizados, 114),
                      {"<protocolo>114</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AlterarNumeroCarga"},
                      Calling(&ICargas::AlterarNumeroCarga, 115, QStringLiteral("t116")),
                      {"<protocoloCarga>115</protocoloCarga>", "<numeroCarga>t116</numeroCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"RemoverOutrosNumerosCarga"},
                      Calling(&ICargas::RemoverOutrosNumerosCarga, 117, QStringLiteral("t118")),
                      {"<protocoloCarga>117</protocoloCarga>", "<numeroCarga>t118</numeroCarga>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"ConsultarCargaPedido"},
                      Calling(&ICargas::ConsultarCargaPedido, 119),
                      {"<protocoloPedido>119</protocoloPedido>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"InformarInicioViagemCarga"},
                      Calling(&ICargas::InformarInicioViagemCarga, 120, QStringLiteral("t121")),
                      {"<protocoloCarga>120</protocoloCarga>", "<dataHora>t121</dataHora>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCargasCanceladasPorTransportador"},
                      Calling(&ICargas::BuscarCargasCanceladasPorTransportador),
                      {"<BuscarCargasCanceladasPorTransportador xmlns=\"http://tempuri.org/\"/>"},
                      &RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2::Type},
        OperationCase{{"ConfirmarIntegracaoCancelamentoTransportador"},
                      Calling(&ICargas::ConfirmarIntegracaoCancelamentoTransportador, 122),
                      {"<protocolo>122</protocolo>"},
                      &RetornoOfstring2::Type},
        OperationCase{{"BuscarDiarioBordo"},
                      Calling(&ICargas::BuscarDiarioBordo, 123),
                      {"<protocoloCarga>123</protocoloCarga>"},
                      &RetornoOfstring2::Type},
        OperationCase{{"AlterarPedido"},
                      Calling(&ICargas::AlterarPedido, Filled<AlteracaoPedido2>()),
                      {"<alteracaoPedido>", "</alteracaoPedido>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"AtualizarModeloVeicularCarga"},
            Calling(&ICargas::AtualizarModeloVeicularCarga, Filled<ModeloVeicular2>(), Filled<Protocolos2>()),
            {"<modeloVeicular>", "</modeloVeicular>", "<protocolo>", "</protocolo>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"BuscarReciboValePedagio"},
                      Calling(&ICargas::BuscarReciboValePedagio, 127),
                      {"<protocoloCarga>127</protocoloCarga>"},
                      &RetornoOfstring2::Type},
        OperationCase{{"BuscarListaReciboValePedagio"},
                      Calling(&ICargas::BuscarListaReciboValePedagio, 128),
                      {"<protocoloCarga>128</protocoloCarga>"},
                      &RetornoOfArrayOfstringuHEDJ7Dj2::Type},
        OperationCase{{"BuscarDocumentoCIOT"},
                      Calling(&ICargas::BuscarDocumentoCIOT, 129),
                      {"<protocoloCarga>129</protocoloCarga>"},
                      &RetornoOfstring2::Type},
        OperationCase{{"ConsultarAlteracoesPedidosFinalizadas"},
                      Calling(&ICargas::ConsultarAlteracoesPedidosFinalizadas, 130, 131),
                      {"<inicio>130</inicio>", "<limite>131</limite>"},
                      &RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU2::Type},
        OperationCase{{"BuscarCargasComCanhotosDigitalizados"},
                      Calling(&ICargas::BuscarCargasComCanhotosDigitalizados, 132, 133),
                      {"<inicio>132</inicio>", "<limite>133</limite>"},
                      &RetornoOfPaginacaoOfint51p1vPsU2::Type},
        OperationCase{{"CriarFaixaTemperatura"},
                      Calling(&ICargas::CriarFaixaTemperatura, QStringLiteral("t134"), QStringLiteral("t135"),
                              goldencases::Decimal("136.50"), goldencases::Decimal("137.50")),
                      {"<codigoIntegracao>t134</codigoIntegracao>", "<descricao>t135</descricao>",
                       "<faixaInicial>136.50</faixaInicial>", "<faixaFinal>137.50</faixaFinal>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"AtualizarFaixaTemperatura"},
                      Calling(&ICargas::AtualizarFaixaTemperatura, QStringLiteral("t138"),
                              QStringLiteral("t139"), goldencases::Decimal("140.50"),
                              goldencases::Decimal("141.50")),
                      {"<codigoIntegracao>t138</codigoIntegracao>", "<descricao>t139</descricao>",
                       "<faixaInicial>140.50</faixaInicial>", "<faixaFinal>141.50</faixaFinal>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarEDINotfisCargas"},
                      Calling(&ICargas::BuscarEDINotfisCargas, QStringLiteral("t142")),
                      {"<dataHoraInicio>t142</dataHoraInicio>"},
                      &RetornoOfArrayOfEDINotfisYCIsJlsP2::Type},
        OperationCase{{"BuscarAgrupamentoCarga"},
                      Calling(&ICargas::BuscarAgrupamentoCarga, 143),
                      {"<protocoloCarga>143</protocoloCarga>"},
                      &RetornoOfAgrupamentoCargaYCIsJlsP2::Type},
        OperationCase{{"ConfirmarConsultaAlteracoesPedidosFinalizadas"},
                      Calling(&ICargas::ConfirmarConsultaAlteracoesPedidosFinalizadas, Ints()),
                      {"<protocolosIntegracaoPedido>", "21</", "22</", "</protocolosIntegracaoPedido>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCargaPedidoDestinado"},
                      Calling(&ICargas::BuscarCargaPedidoDestinado),
                      {"<BuscarCargaPedidoDestinado xmlns=\"http://tempuri.org/\"/>"},
                      &RetornoOfArrayOfCargaVQbIXuKl2::Type},
        OperationCase{{"BuscarDetalhesValePedagio"},
                      Calling(&ICargas::BuscarDetalhesValePedagio, 145),
                      {"<protocoloCarga>145</protocoloCarga>"},
                      &RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU2::Type},
        OperationCase{{"ConfirmarIntegracaoCargaPedidoDestinado"},
                      Calling(&ICargas::ConfirmarIntegracaoCargaPedidoDestinado, 146),
                      {"<protocolo>146</protocolo>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"DisponibilizarCargaPedidosDestinadoParaSeparacao"},
            Calling(&ICargas::DisponibilizarCargaPedidosDestinadoParaSeparacao, FilledList<Pedido2>()),
            {"<pedidos>", "</pedidos>"},
            &RetornoOfboolean2::Type},
        OperationCase{{"BuscarCargaPorTransportador"},
                      Calling(&ICargas::BuscarCargaPorTransportador, 148),
                      {"<protocoloCarga>148</protocoloCarga>"},
                      &RetornoOfCargaVQbIXuKl2::Type},
        OperationCase{{"SalvarProduto"},
                      Calling(&ICargas::SalvarProduto, Filled<Produto2>()),
                      {"<produto>", "</produto>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"IniciarViagem"},
                      Calling(&ICargas::IniciarViagem, QStringLiteral("t150"), QStringLiteral("t151"),
                              QStringLiteral("t152")),
                      {"<chaveCTe>t150</chaveCTe>", "<dataInicioViagem>t151</dataInicioViagem>",
                       "<nomeEmpurrador>t152</nomeEmpurrador>"},
                      &RetornoOfboolean2::Type},
        OperationCase{{"FinalizarViagem"},
                      Calling(&ICargas::FinalizarViagem, QStringLiteral("t153"), QStringLiteral("t154")),
                      {"<chaveCTe>t153</chaveCTe>", "<dataFinalViagem>t154</dataFinalViagem>"},
                      &RetornoOfboolean2::Type},
        OperationCase{
            {"AtualizarPrevisaoEntrega"},
            Calling(&ICargas::AtualizarPrevisaoEntrega, QStringLiteral("t155"), QStringLiteral("t156")),
            {"<chaveCTe>t155</chaveCTe>", "<dataPrevisaoEntrega>t156</dataPrevisaoEntrega>"},
            &RetornoOfboolean2::Type}),
    casetable::CaseName);

// The prefix that WCF data contracts put before a .NET namespace by default. The tests append the
// namespace of the payload class to it and bind the outcome to prefix b.
const std::string Root = "http://schemas.datacontract.org/2004/07/";

// Answers `operation` with `objeto` (its payload's prefix "b" bound to
// `payload`) and hands the envelope `call` reads to `check`.
template <class Answered, class Calls, class Check>
void AnsweredWith(const std::string &operation, const std::string &objeto, const std::string &payload,
                  Calls call, Check check)
{
    // Answered has to be named by the caller, as it cannot be deduced from the two callables. The
    // function returns void because ASSERT_TRUE leaves it with a plain return.
    soaptest::FakeSoapService service{"/Cargas.svc"};
    service.Answer(Action(operation),
                   loopback::Reply(200, Envelope(operation, objeto, payload), soaptest::XmlType));
    // Arguments that `call` fetches by itself, such as ProtocoloCinco(), are fetched after this
    // line. They must already have been made by a case table, or the count at the end would be one
    // higher than here.
    const long before = soap::TRemotable::LiveCount();
    {
        const std::unique_ptr<ICargas> port = BindICargas(goldencases::Cargas(), service.Address(), {});
        // Unlike in CallOnce, the answer keeps its own class, so `check` can reach Objeto and its
        // members directly. It is declared after the port and therefore destroyed before it.
        const std::unique_ptr<Answered> answer = call(*port);
        // Leaves the function when no envelope came back, as the lines below dereference it.
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->Status());
        // An ASSERT inside `check` ends only that lambda, so the live count below is still
        // compared after a failed check.
        check(*answer);
    }
    // The answer and the records inside it are gone by now, so equal counts show that the envelope
    // owned all it was read into.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// The envelope's own members use prefix a and the records prefix b, so two namespaces have to be
// told apart while reading. Different numbers, C1 and C2, show that both records are kept and in
// the order they were sent.
TEST(OperacoesDaPortaResultados, BuscarCargaReadsTwoLoadRecordsOwnedByTheEnvelope)
{
    AnsweredWith<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2>(
        "BuscarCarga",
        "<a:Objeto><b:CargaIntegracao><b:NumeroCarga>C1</b:NumeroCarga></b:CargaIntegracao>"
        "<b:CargaIntegracao><b:NumeroCarga>C2</b:NumeroCarga></b:CargaIntegracao></a:Objeto>",
        Root + "Dominio.ObjetosDeValor.WebService.Carga",
        [](const ICargas &port) { return port.BuscarCarga(ProtocoloCinco()); },
        [](const RetornoOfArrayOfCargaIntegracaoVQbIXuKl2 &answer) {
            // Checked with ASSERT because the next lines index the list; with fewer than two
            // records they would reach past its end.
            ASSERT_EQ(answer.Objeto().size(), 2u);
            EXPECT_EQ(answer.Objeto()[0]->NumeroCarga(), QStringLiteral("C1"));
            EXPECT_EQ(answer.Objeto()[1]->NumeroCarga(), QStringLiteral("C2"));
        });
}

// Several classes for a load exist in the contract, and the summary has a namespace of its own.
// The test checks that the payload is read as the class this operation declares and that its
// members are filled from that namespace.
TEST(OperacoesDaPortaResultados, TheSummaryByIntegrationCodesIsTheSummaryNamespacesLoad)
{
    AnsweredWith<RetornoOfCargapqvO6z3K2>(
        "BuscarResumoCargaPorCodigosIntegracao",
        "<a:Objeto><b:NumeroCarga>R-1</b:NumeroCarga><b:Protocolo>77</b:Protocolo>"
        "<b:Situacao>Em transporte</b:Situacao></a:Objeto>",
        Root + "Dominio.ObjetosDeValor.WebService.Carga.Resumo",
        [](const ICargas &port) {
            // Runs between the two live counts of AnsweredWith. It adds nothing to them only
            // because the operations table uses the same Filled<CodigosIntegracao2>() and so has
            // already made the object; without that case in the table this test would report a
            // leak.
            return port.BuscarResumoCargaPorCodigosIntegracao(Filled<CodigosIntegracao2>());
        },
        [](const RetornoOfCargapqvO6z3K2 &answer) {
            ASSERT_NE(answer.Objeto(), nullptr);
            // The identity of the descriptor settles which class the object really is, which the
            // member values alone would not show.
            EXPECT_EQ(&answer.Objeto()->Descriptor(), &Carga3::Type);
            EXPECT_EQ(answer.Objeto()->NumeroCarga(), QStringLiteral("R-1"));
            EXPECT_EQ(answer.Objeto()->Protocolo(), 77);
        });
}

// A page nests one level deeper than a list: Objeto holds Itens and the total under prefix a, and
// the plans inside Itens use prefix b. Each plan carries a different single member, so a value
// read into the wrong item would be noticed.
TEST(OperacoesDaPortaResultados, ThePendingLoadingPlansComeAsAPageOfPlans)
{
    AnsweredWith<RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2>(
        "BuscarCarregamentosPendentesIntegracao",
        "<a:Objeto><a:Itens><b:Carregamento><b:NumeroCarregamento>CR-1</b:NumeroCarregamento>"
        "</b:Carregamento><b:Carregamento><b:ProtocoloCarregamento>8</b:ProtocoloCarregamento>"
        "</b:Carregamento></a:Itens><a:NumeroTotalDeRegistro>12</a:NumeroTotalDeRegistro></a:Objeto>",
        Root + "Dominio.ObjetosDeValor.Vuzoredudo.Carga",
        [](const ICargas &port) { return port.BuscarCarregamentosPendentesIntegracao(0, 2); },
        [](const RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2 &answer) {
            ASSERT_NE(answer.Objeto(), nullptr);
            // The total says 12 although the page holds two plans, so it must be read from its own
            // element and cannot be derived from the number of items.
            EXPECT_EQ(answer.Objeto()->NumeroTotalDeRegistro(), 12);
            ASSERT_EQ(answer.Objeto()->Itens().size(), 2u);
            // The first plan has only the number CR-1 and the second only the protocol 8; each is
            // looked for in the item that carried it.
            EXPECT_EQ(answer.Objeto()->Itens()[0]->NumeroCarregamento(), QStringLiteral("CR-1"));
            EXPECT_EQ(answer.Objeto()->Itens()[1]->ProtocoloCarregamento(), 8);
        });
}

// One way for an answer to go wrong. The case is run for two operations, so its name describes the
// failure and, unlike in the other tables, is not an operation.
struct RespostaRuimCase : casetable::NamedCase
{
    // A function and not a ready reply, because it is called once for each operation and each of
    // them gets a service of its own.
    std::function<loopback::Reply()> reply; // null: nothing listens
    // Selects which of the two exception classes is right for the case; when the other one
    // arrives, its handler fails the test and prints the message.
    bool remote;                            // the platform's Fault, else a transport or reading error
    // Searched for as bytes in what(). For a word with an accent, such as "ilegível", this source
    // and the error text therefore have to use the same encoding.
    const char *cause;                      // in the error's text
    // only the late answer is meant to outlast its wait; the others get room
    // enough for a loaded machine
    int answerWaitMs = 10000;
};

class RespostasRuinsDaPorta : public testing::TestWithParam<RespostaRuimCase>
{
};

// A full load record and a list of protocols go out; whatever comes back,
// the error names its cause, the caller's arguments are as they were and
// nothing is left alive.
TEST_P(RespostasRuinsDaPorta, EndInTheErrorThatNamesTheCauseAndLeaveTheArgumentsAlone)
{
    // Fetched before any count is taken, and shared with the operations table. A call that altered
    // it would disturb other tests too, which is one more reason to compare it at the end.
    const CargaIntegracao2 *carga = Filled<CargaIntegracao2>();
    // The written form serves as a snapshot: comparing two texts covers the members that get
    // written without naming them one by one.
    const QByteArray cargaAntes = soaptest::Written(goldencases::Cargas(), *carga);
    const std::vector<int> protocolos{1, 2, 3};
    // One operation that sends a message and one that sends a list of integers. The lambdas
    // capture by reference, which holds because they are used only inside this test, and they drop
    // the returned envelope since no call is expected to return.
    const std::vector<std::pair<std::string, std::function<void(const ICargas &)>>> calls = {
        {"AdicionarCarga", [&](const ICargas &port) { port.AdicionarCarga(carga); }},
        {"AgruparCargas", [&](const ICargas &port) { port.AgruparCargas(&protocolos); }},
    };
    for (const auto &[operation, call] : calls) {
        // Adds the operation to each failure message, as the same checks run for both.
        SCOPED_TRACE(operation);
        // Declared outside the `if` so that the service is still there during the call; it ends
        // with each pass of the loop. It remains null in the case where nobody is to answer.
        std::unique_ptr<soaptest::FakeSoapService> service;
        // Used as it stands only when the case has no reply: the port number is one where no
        // service is expected, so the connection itself should fail. Otherwise the address of the
        // fake service replaces it.
        QString address = QStringLiteral("http://127.0.0.1:1/Cargas.svc");
        if (GetParam().reply) {
            service = std::make_unique<soaptest::FakeSoapService>("/Cargas.svc");
            service->Answer(Action(operation), GetParam().reply());
            address = service->Address();
        }
        // Taken anew for each operation, after the service is set up, so a difference points to
        // the call that caused it.
        const long before = soap::TRemotable::LiveCount();
        try {
            soap::TransportOptions wait;
            wait.connectTimeoutMs = 1000;
            // The late answer comes after 2000 ms while its case waits 100 ms, so the wait ends
            // well before the reply. The other cases keep the default of 10000 ms.
            wait.answerTimeoutMs = GetParam().answerWaitMs;
            // The temporary port lives until the end of this statement, so also through the call.
            // When the call throws, it is destroyed during unwinding, before the handlers and the
            // count below.
            call(*BindICargas(goldencases::Cargas(), address, wait));
            // Reached only when the call returned normally. Without it, a bad answer that was
            // quietly accepted would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const soap::ERemotableException &error) {
            // A Fault sent by the service ends here, whatever the HTTP status it came with; the
            // table has one with 500 and one with 200. The text of the Fault has to be found in
            // the error.
            EXPECT_TRUE(GetParam().remote) << error.what();
            EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos) << error.what();
        } catch (const soap::ESOAPHTTPException &error) {
            // Failures to connect, to get an answer in time or to read it end here, as does a 404
            // with an HTML page. An exception of any other class has no handler in this test and
            // would leave the loop.
            EXPECT_FALSE(GetParam().remote) << error.what();
            EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos) << error.what();
            // Required of these errors only: the operation must be in the text, which lets a log
            // tell which call got no usable answer. For a Fault the test asks for no such thing.
            EXPECT_NE(std::string(error.what()).find(operation), std::string::npos) << error.what();
        }
        // Stands behind the handlers, so the exception object is already gone and what is measured
        // is what the failed call left behind.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before);
    }
    // The snapshot covers both passes of the loop at once; a member changed by the failed call
    // would change the written text.
    EXPECT_EQ(soaptest::Written(goldencases::Cargas(), *carga), cargaAntes);
    // The extra parentheses are needed because the macro would otherwise take the commas inside
    // the braces as separators between its own arguments.
    EXPECT_EQ(protocolos, (std::vector<int>{1, 2, 3}));
}

// The first 120 characters of a good answer. The Result element for AdicionarCarga is about that
// long without its namespace and the wrapping around it, so the cut always removes the closing
// tags. As it cannot be parsed, it serves for AgruparCargas as well, although it names the other
// operation.
const std::string Truncated = Envelope("AdicionarCarga", "").substr(0, 120);

// Two Faults that differ in HTTP status, then failures on the way or in reading. An empty body
// counts as unreadable, in contrast to the well-formed response without a result tested below. A
// null reply means that no service is started, and a fifth value, where given, replaces the
// default wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, RespostasRuinsDaPorta,
    testing::Values(
        RespostaRuimCase{{"Fault500"},
                         [] { return soaptest::FaultReply(500, "s:Client", "carga recusada"); },
                         true,
                         "carga recusada"},
        RespostaRuimCase{{"Fault200"},
                         [] { return soaptest::FaultReply(200, "s:Server", "falhou no meio"); },
                         true,
                         "falhou no meio"},
        RespostaRuimCase{
            {"Html404"},
            [] { return loopback::Reply(404, "<html><body>nada aqui</body></html>", "text/html"); },
            false,
            "404"},
        RespostaRuimCase{{"Recusada"}, nullptr, false, "sem resposta"},
        RespostaRuimCase{{"Demora"},
                         [] {
                             // The body would be a proper answer to AdicionarCarga, so only the
                             // delay can make this case fail. That it names one operation does not
                             // matter for the other, since the wait is over before the body is
                             // due.
                             return loopback::Reply(200, Envelope("AdicionarCarga", ""), soaptest::XmlType)
                                 .Delay(std::chrono::milliseconds(2000));
                         },
                         false,
                         "tempo esgotado",
                         100},
        RespostaRuimCase{{"NaoXml"},
                         [] { return loopback::Reply(200, "isto nao e xml", soaptest::XmlType); },
                         false,
                         "ilegível"},
        RespostaRuimCase{{"Truncada"},
                         [] { return loopback::Reply(200, Truncated, soaptest::XmlType); },
                         false,
                         "ilegível"},
        RespostaRuimCase{
            {"Vazia"}, [] { return loopback::Reply(200, "", soaptest::XmlType); }, false, "ilegível"}),
    casetable::CaseName);

// The response element is there but empty, which is well-formed XML and no Fault. The port reports
// that as a null envelope and not as an error, so a caller has to test the pointer before using
// it.
TEST(RespostaSemResultado, AnAnswerWithoutTheResultElementHandsBackNoEnvelope)
{
    soaptest::FakeSoapService service{"/Cargas.svc"};
    service.Answer(Action("FecharCarga"), loopback::Reply(200, Answer("FecharCarga", ""), soaptest::XmlType));
    const long before = soap::TRemotable::LiveCount();
    // The port is a temporary that ends with this statement, so the count on the next line is read
    // with neither port nor answer alive.
    EXPECT_EQ(BindICargas(goldencases::Cargas(), service.Address(), {})->FecharCarga(4), nullptr);
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
