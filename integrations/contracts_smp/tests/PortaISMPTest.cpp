// The port ISMP against the fake SOAP service: each operation's request and
// SOAP action, the result hierarchy read across its namespaces, a nil
// result, the nested trip-plan query, the bare list of stops, every type
// round-tripped, bad answers and the registration.

#include "ContratoSMP.h"
#include "Chamada.h"
#include "ISMP.h"
#include "IntegracaoModelo.h"
#include "Retorno.h"

#include "EchoPort.h"
#include "FakeSoapService.h"
#include "MessageFiller.h"
#include "SoapExceptions.h"
#include "SoapProxy.h"

#include "CaseTable.h"
#include "LinhasXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Calls the port's operations against a fake SOAP service and checks both directions: the XML the
// service received and the objects built from its answers. A test stores an answer in the fake,
// takes a port from the fixture, makes the call and then reads the recorded request back as lines.
// Such a line holds the depth, the namespace and name, and then =text or nil where there is one.
// The contract is shared between tests, while each test has its own fake. The last two tests take
// the message types as a whole, in a round trip and in the registration counts.
const QString RaizPorta = QStringLiteral("http://risco.porta");
const std::string ServicoPorta = "http://risco.porta/";
// The two result namespaces differ just in their path after the date. In the expected lines the
// bases' elements carry the short prefix R and the insert result's own carry IR.
const std::string Retornos = "http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno";
const std::string RetornosIntegracao =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno";

// Built on the first call and kept until the program ends, so a port bound to its registry cannot
// outlive it. Callers get a const reference, which keeps one test from changing the contract for
// the next.
const smp::ContratoSMP &ContratoPorta()
{
    static const smp::ContratoSMP contrato(RaizPorta);
    return contrato;
}

class PortaISMP : public testing::Test
{
protected:
    // Each call binds a fresh port to this test's own fake. In Porta()->InsereSMP(...) the port is
    // a temporary that lives to the end of that statement, so results have to be owned by the
    // caller, as the returned unique_ptr is.
    std::unique_ptr<smp::ISMP> Porta()
    {
        return smp::BindISMP(ContratoPorta().Registry(), servico.Address());
    }
    // The answer of `operacao`: its wrapper holding `conteudo`.
    void Responde(const std::string &operacao, const std::string &conteudo, int status = 200)
    {
        servico.Answer(
            ServicoPorta + "ISMP/" + operacao,
            loopback::Reply(
                status, soaptest::Envelope(soaptest::Wrapper(operacao + "Response", ServicoPorta, conteudo)),
                soaptest::XmlType));
    }
    // Stores an answer whose result element is present but nil. The xsi prefix is not declared in
    // this text, so it has to be in scope from the envelope put around it.
    void RespondeNulo(const std::string &operacao)
    {
        Responde(operacao, "<" + operacao + "Result xsi:nil=\"true\"/>");
    }
    // The request's body content as lines, the operation's element first.
    std::vector<std::string> Pedido(std::size_t i = 0) const
    {
        // at() throws if the port sent fewer than i + 1 requests, so a call that never reached the
        // fake fails the test here instead of reading past the list.
        return linhasxml::Linhas(QByteArray::fromStdString(servico.Requests().at(i).body), 1);
    }

    // googletest builds a new fixture object per test, so the recorded requests start empty and
    // answers stored by one test do not reach another.
    soaptest::FakeSoapService servico{"/risco/ISMP.svc"};
};

// --- Each operation's request ------------------------------------------

struct OperacaoCase : casetable::NamedCase
{
    // Makes the one call under test and checks its result too, since the returned pointer types
    // differ from operation to operation and could not share one return type here.
    std::function<void(const smp::ISMP &)> chama;
    // The whole expected body in order, so an extra, missing or moved parameter fails the
    // comparison.
    std::vector<std::string> pedido;
};

// PortaISMP already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PortaISMPOperacao : public PortaISMP, public testing::WithParamInterface<OperacaoCase>
{
};

// Every operation sends its element in the service namespace with the token
// first, an absent object as nil (an absent list as an empty one), under the action root + "ISMP/" + its
// name; a nil result gives no object.
TEST_P(PortaISMPOperacao, SendsItsElementUnderItsActionAndTakesANilResult)
{
    // The case name serves twice, as the test's name and as the operation's name in the answer and
    // the action. It must therefore match the service's spelling exactly.
    const std::string operacao = GetParam().name;
    // The answer has to be stored before the call, because the port waits for it inside the call.
    RespondeNulo(operacao);
    GetParam().chama(*Porta());
    // Stops the test when no request came, since the next line indexes the first one.
    ASSERT_EQ(servico.Requests().size(), 1u);
    EXPECT_EQ(servico.Requests()[0].Header("SOAPAction"), "\"" + ServicoPorta + "ISMP/" + operacao + "\"");
    EXPECT_EQ(Pedido(), GetParam().pedido);
}

// Builds one case from an operation name, a call and the expected lines. The name becomes a string
// through #Nome, and the call is pasted after "porta.", so InsereSMP(5, nullptr) turns into
// porta.InsereSMP(5, nullptr). The commas inside the call's parentheses do not split the macro
// argument, while those between the expected lines are gathered by __VA_ARGS__.
#define SMP_OPERACAO(Nome, Chamada, ...)                                                                     \
    OperacaoCase                                                                                             \
    {                                                                                                        \
        {#Nome}, [](const smp::ISMP &porta) { EXPECT_EQ(porta.Chamada, nullptr); },                          \
        {                                                                                                    \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }

// The token is 5 throughout, and an absent object shows as a nil element such as smp.
// InserePontoSMP is the odd one out: its null list gives a plain listPontoSMP element without nil,
// and idSMP=7 follows it in parameter order. The element names of the object parameters do not
// follow one pattern, so a new case has to spell out its own.
INSTANTIATE_TEST_SUITE_P(
    ISMP, PortaISMPOperacao,
    testing::Values(
        SMP_OPERACAO(InsereSMP, InsereSMP(5, nullptr), "1 " + ServicoPorta + ":InsereSMP",
                     "2 " + ServicoPorta + ":token=5", "2 " + ServicoPorta + ":smp nil"),
        SMP_OPERACAO(BuscaSMP, BuscaSMP(5, nullptr), "1 " + ServicoPorta + ":BuscaSMP",
                     "2 " + ServicoPorta + ":token=5", "2 " + ServicoPorta + ":buscaSMPModeloIntegracao nil"),
        SMP_OPERACAO(BuscaListaSMP, BuscaListaSMP(5), "1 " + ServicoPorta + ":BuscaListaSMP",
                     "2 " + ServicoPorta + ":token=5"),
        SMP_OPERACAO(CancelaSMP, CancelaSMP(5, nullptr), "1 " + ServicoPorta + ":CancelaSMP",
                     "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":cancelaSMPModeloIntegracao nil"),
        SMP_OPERACAO(InserePontoSMP, InserePontoSMP(5, nullptr, 7), "1 " + ServicoPorta + ":InserePontoSMP",
                     "2 " + ServicoPorta + ":token=5", "2 " + ServicoPorta + ":listPontoSMP",
                     "2 " + ServicoPorta + ":idSMP=7"),
        SMP_OPERACAO(FinalizaSMP, FinalizaSMP(5, nullptr), "1 " + ServicoPorta + ":FinalizaSMP",
                     "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":finalizaSMPModeloIntegracao nil"),
        SMP_OPERACAO(BuscaTiposCarga, BuscaTiposCarga(5, nullptr), "1 " + ServicoPorta + ":BuscaTiposCarga",
                     "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":buscaTiposCargaModeloIntegracao nil"),
        SMP_OPERACAO(BuscaTipoCarga, BuscaTipoCarga(5, nullptr), "1 " + ServicoPorta + ":BuscaTipoCarga",
                     "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":buscaTipoCargaModeloIntegracao nil"),
        SMP_OPERACAO(BuscaSMPPlanoViagem, BuscaSMPPlanoViagem(5, nullptr),
                     "1 " + ServicoPorta + ":BuscaSMPPlanoViagem", "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":buscaSMPPlanoViagem nil"),
        SMP_OPERACAO(AtualizaPreSMPCarregamento, AtualizaPreSMPCarregamento(5, nullptr),
                     "1 " + ServicoPorta + ":AtualizaPreSMPCarregamento", "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":preSMPModeloIntegracao nil"),
        SMP_OPERACAO(ReprogramaSMP, ReprogramaSMP(5, nullptr), "1 " + ServicoPorta + ":ReprogramaSMP",
                     "2 " + ServicoPorta + ":token=5",
                     "2 " + ServicoPorta + ":reprogramacaoModeloIntegracao nil"),
        SMP_OPERACAO(InserePreSMP, InserePreSMP(5, nullptr), "1 " + ServicoPorta + ":InserePreSMP",
                     "2 " + ServicoPorta + ":token=5", "2 " + ServicoPorta + ":preSMP nil")),
    casetable::CaseName);

#undef SMP_OPERACAO

// --- Results ------------------------------------------------------------

// The result of the insert as the service writes it: the bases' elements
// first, in their namespace, then its own.
std::string RetornoInsere(const std::string &proprios)
{
    // Both prefixes are declared on the result element, which lets the caller's own elements use
    // a: or b: freely. The bases' part covers four shapes at once: an empty list, a plain value, a
    // list with one message whose text holds an escaped ampersand, and a nil list.
    return "<InsereSMPResult xmlns:a=\"" + RetornosIntegracao + "\" xmlns:b=\"" + Retornos +
           "\"><b:MensagensErro/><b:TransacaoOk>true</b:TransacaoOk><b:MensagensAviso><b:RetornoMensagem>"
           "<b:Codigo>7</b:Codigo><b:Mensagem>Placa &amp; "
           "rota</b:Mensagem></b:RetornoMensagem></b:MensagensAviso>"
           "<b:MensagensSucesso xsi:nil=\"true\"/>" +
           proprios + "</InsereSMPResult>";
}

TEST_F(PortaISMP, TheInsertsResultIsReadBaseFirstAcrossItsTwoNamespaces)
{
    Responde("InsereSMP", RetornoInsere("<a:AnoSMP>2024</a:AnoSMP><a:IdSMP>9000000001</a:IdSMP>"
                                        "<a:NumeroSMP>42</a:NumeroSMP>"));
    // An object with one member set stands in for a real request; this test looks at the answer
    // and does not compare what was sent.
    smp::SMPModeloIntegracao pedido;
    pedido.SetNumeroSMP(0);
    const std::unique_ptr<smp::RetornoInsereSMP2> retorno = Porta()->InsereSMP(5, &pedido);
    ASSERT_NE(retorno, nullptr);
    EXPECT_TRUE(retorno->TransacaoOk());
    // An empty element still counts as specified, so presence and size are checked apart: the list
    // was in the answer and holds no message.
    EXPECT_TRUE(retorno->MensagensErro_Specified());
    EXPECT_EQ(retorno->MensagensErro().size(), 0);
    // Asserted before indexing, since the lines below read the first warning.
    ASSERT_EQ(retorno->MensagensAviso().size(), 1);
    EXPECT_EQ(retorno->MensagensAviso()[0]->Codigo(), 7);
    // The parser has to undo the escape: "Placa &amp; rota" in the XML reads as "Placa & rota".
    EXPECT_EQ(retorno->MensagensAviso()[0]->Mensagem(), QStringLiteral("Placa & rota"));
    // A nil list reads as an empty one.
    EXPECT_EQ(retorno->MensagensSucesso().size(), 0);
    EXPECT_EQ(retorno->AnoSMP(), 2024);
    // The value is above 2147483647, the largest signed 32-bit number, so an identifier cut to 32
    // bits would fail here.
    EXPECT_EQ(retorno->IdSMP(), 9000000001);
    EXPECT_EQ(retorno->NumeroSMP(), 42);

    // The writing side of the same rule: a filled result is written and just the names of its
    // direct members are compared. The four members of the bases must come before the three of its
    // own, in the same order the answer above uses.
    const soap::RemotablePtr cheio = smp::RetornoInsereSMP2::Type.create();
    soaptest::Fill(*cheio, 1);
    EXPECT_EQ(
        linhasxml::SoNomes(linhasxml::Linhas(soaptest::Written(ContratoPorta().Registry(), *cheio), 0, 1)),
        (std::vector<std::string>{"1 R:MensagensErro", "1 R:TransacaoOk", "1 R:MensagensAviso",
                                  "1 R:MensagensSucesso", "1 IR:AnoSMP", "1 IR:IdSMP", "1 IR:NumeroSMP"}));
}

// The result's own elements in the bases' namespace are someone else's.
TEST_F(PortaISMP, TheInsertsOwnElementsInTheBasesNamespaceAreNotRead)
{
    // Same local names as in the test above, but under b: instead of a:. A reader that matched by
    // local name alone would take 2024 and 42 here.
    Responde("InsereSMP", RetornoInsere("<b:AnoSMP>2024</b:AnoSMP><b:NumeroSMP>42</b:NumeroSMP>"));
    const std::unique_ptr<smp::RetornoInsereSMP2> retorno = Porta()->InsereSMP(5, nullptr);
    ASSERT_NE(retorno, nullptr);
    // The bases' elements are still read, so the two unread members are due to their namespace and
    // not to a result that failed as a whole.
    EXPECT_TRUE(retorno->TransacaoOk());
    EXPECT_FALSE(retorno->AnoSMP_Specified());
    EXPECT_FALSE(retorno->NumeroSMP_Specified());
}

TEST_F(PortaISMP, ATripPlanQueryNestsThreeNamesAlikeAroundItsFilters)
{
    RespondeNulo("BuscaSMPPlanoViagem");
    smp::BuscaSMPPlanoViagemModeloIntegracao busca;
    soap::MessageList<smp::FiltroBuscaSMPPlanoViagem2> filtros;
    for (int numero = 1; numero <= 3; ++numero) {
        // AddNew hands back the new entry, which stays in the list, so it is filled in place and
        // not deleted here.
        smp::FiltroBuscaSMPPlanoViagem2 *filtro = filtros.AddNew();
        filtro->SetAnoSMP(2024);
        filtro->SetNumeroSMP(numero);
    }
    // The list is moved into the query, so filtros must not be used after this line.
    busca.SetBuscaSMPPlanoViagem(std::move(filtros));
    Porta()->BuscaSMPPlanoViagem(5, &busca);
    // The parameter starts with a small b and sits in the service namespace; the member inside it
    // starts with a capital B and sits in another. A case slip in either name would break the
    // request.
    std::vector<std::string> esperado = {
        "1 " + ServicoPorta + ":BuscaSMPPlanoViagem", "2 " + ServicoPorta + ":token=5",
        "2 " + ServicoPorta + ":buscaSMPPlanoViagem", "3 C:BuscaSMPPlanoViagem"};
    // Adds three lines per filter, 4 + 3 * 3 = 13 in all, so the order of the filters is checked
    // as well. The element name drops the 2 that ends the class name.
    for (const char *numero : {"1", "2", "3"})
        esperado.insert(esperado.end(), {"4 F:FiltroBuscaSMPPlanoViagem", "5 F:AnoSMP=2024",
                                         std::string("5 F:NumeroSMP=") + numero});
    EXPECT_EQ(Pedido(), esperado);
}

TEST_F(PortaISMP, AddingStopsSendsABareListAndTheRequestsIdentifier)
{
    RespondeNulo("InserePontoSMP");
    soap::MessageList<smp::SMPPontoModeloIntegracao2> pontos;
    // Each stop sets a different single member, and just that member is written. The second sets a
    // zero, which must still go out as IdSMPPonto=0 because it was set.
    pontos.AddNew()->SetApelido(QStringLiteral("Doca 1"));
    pontos.AddNew()->SetIdSMPPonto(0);
    Porta()->InserePontoSMP(5, &pontos, 9000000001);
    // The stops sit directly under the parameter at depth 3, with no member element between as in
    // the trip-plan query. The identifier comes after the whole list and keeps its value beyond 32
    // bits.
    EXPECT_EQ(Pedido(), (std::vector<std::string>{
                            "1 " + ServicoPorta + ":InserePontoSMP", "2 " + ServicoPorta + ":token=5",
                            "2 " + ServicoPorta + ":listPontoSMP", "3 M:SMPPontoModeloIntegracao",
                            "4 M:Apelido=Doca 1", "3 M:SMPPontoModeloIntegracao", "4 M:IdSMPPonto=0",
                            "2 " + ServicoPorta + ":idSMP=9000000001"}));
}

// Each message type written, echoed by the fake as an operation's result,
// read back and written again gives the same XML.
TEST_F(PortaISMP, EveryTypeRoundTripsThroughTheFake)
{
    // A separate registry filled with the message types alone, so this test does not depend on the
    // contract shared by the fixture.
    soap::Registry registro(QStringLiteral("eco"));
    smp::RegistraTiposSMP(registro);
    const std::span<const soap::TypeDescriptor *const> tipos = smp::TiposSMP();
    const soaptest::EchoPort eco(registro, tipos, RaizPorta, servico);
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        soap::RemotablePtr original = tipos[i]->create();
        // The last argument grows with the type's position, from 1 for the first type on, so
        // neighbouring types are not filled from the same number.
        soaptest::Fill(*original, 2, int(i) + 1);
        const soap::RemotablePtr lido = eco.RoundTrip(*original);
        ASSERT_TRUE(lido) << tipos[i]->xmlName;
        // Compares descriptor addresses, so the object read back must be of the very same type and
        // not merely one that writes similar XML.
        EXPECT_EQ(&lido->Descriptor(), tipos[i]);
        // Objects are compared through their written form, which covers nested messages and lists
        // without a comparison per class.
        EXPECT_EQ(soaptest::Written(registro, *lido), soaptest::Written(registro, *original))
            << tipos[i]->xmlName;
    }
}

// --- The registration -----------------------------------------------------

TEST(ContratoSMPRegistro, ThePortAndEveryTypeRegisterOnceUnderTheServiceRoot)
{
    const smp::ContratoSMP contrato(QStringLiteral("http://tempuri.org"));
    const soap::PortBinding &porta = contrato.Porta();
    EXPECT_EQ(porta.nameSpace, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(porta.SoapActionOf(*porta.Operation(u"InsereSMP")),
              QStringLiteral("http://tempuri.org/ISMP/InsereSMP"));
    EXPECT_EQ(std::string(porta.port->encoding), "utf-8");
    EXPECT_EQ(porta.port->style, soap::Style::Document);
    // Equals the number of cases in the operations table above. A new operation needs a case there
    // as well as a new count here.
    ASSERT_EQ(porta.port->operations.size(), 12u);
    for (const soap::OperationDescriptor &operacao : porta.port->operations) {
        ASSERT_NE(operacao.result, nullptr) << operacao.name;
        EXPECT_EQ(std::string(operacao.result->name), std::string(operacao.name) + "Result");
        EXPECT_TRUE(operacao.result->Has(soap::Nillable)) << operacao.name;
        EXPECT_EQ(std::string(operacao.parameters[0].name), "token") << operacao.name;
        // Nillable exactly when the parameter is a message or a list of messages, so plain values
        // such as token and idSMP must not be marked so.
        for (const soap::MemberDescriptor &parametro : operacao.parameters)
            EXPECT_EQ(parametro.Has(soap::Nillable),
                      parametro.kind == soap::Kind::Message || parametro.kind == soap::Kind::MessageList)
                << operacao.name << " " << parametro.name;
    }
    // These two counts feed the registry size below, so a new type or list changes both places.
    EXPECT_EQ(smp::TiposSMP().size(), 44u);
    EXPECT_EQ(smp::ListasSMP().size(), 19u);
    // Each type by name, class and element class; each list; the port.
    EXPECT_EQ(contrato.Registry().Size(), 44 * 3 + 19 + 1);
    smp::ContratoSMP outra(QStringLiteral("http://tempuri.org"));
    // Registering again reports 0 new entries and leaves the size at 152, so repeating the
    // registration is harmless to the registry.
    EXPECT_EQ(outra.RegistraDeNovo(), 0);
    EXPECT_EQ(outra.Registry().Size(), contrato.Registry().Size());
}

} // namespace
