// The trip-monitoring contract: its messages on the wire, its port against
// the fake SOAP service, its factory and its registration.

#include "WSIntegracaoRavex.h"

#include "EchoPort.h"
#include "FakeSoapService.h"
#include "MessageFiller.h"
#include "ModuleRegistry.h"
#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ContratoTeste is built on this root, and Servico below repeats it with the service path added.
// The two must change together, because Servico gives the canned answers their namespace and
// starts the SOAPAction values the tests expect.
const QString RaizTeste = QStringLiteral("http://monitoramento.teste");
const std::string Servico = "http://monitoramento.teste/sivirafull/Service.asmx";

// Built on the first call and kept until the program ends, so the tests share one contract and a
// port or writer made from it may go on referring to it.
const ravex::ContratoRavex &ContratoTeste()
{
    static const ravex::ContratoRavex contrato(RaizTeste);
    return contrato;
}

// `message` as the element "m" of the service's namespace, declared as the
// default namespace.
std::string NoServico(const soap::TRemotable &message)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    const QString nameSpace = ContratoTeste().Porta().nameSpace;
    // Both declarations come before the element is opened, since QXmlStreamWriter puts a namespace
    // declared beforehand on the next start tag. Their order is that of the attributes in the
    // expected text, xmlns:xsi and then xmlns.
    xml.writeNamespace(QLatin1String(soap::XsiNamespace), QStringLiteral("xsi"));
    xml.writeDefaultNamespace(nameSpace);
    soap::MessageWriter writer(xml, ContratoTeste().Registry());
    // The message writer has to know the default namespace as well as the stream does; the
    // expected texts have the message's elements without a prefix.
    writer.SetDefaultNamespace(nameSpace);
    writer.WriteMessage(nameSpace, "m", &message);
    return out.toStdString();
}

std::string Resposta(const std::string &operacao, const std::string &conteudo)
{
    // The answering element is the operation's name with "Response" added, so ImportarViagem is
    // answered by ImportarViagemResponse. `conteudo` is ready-made XML and brings its own Result
    // element.
    return soaptest::Envelope(soaptest::Wrapper(operacao + "Response", Servico, conteudo));
}

// A trip of one delivery with one invoice of one item, as the send fills it.
std::unique_ptr<ravex::Viagem> ViagemDeTeste()
{
    auto viagem = std::make_unique<ravex::Viagem>();
    viagem->SetIdentificador(QStringLiteral("ROM-1234"));
    viagem->SetEstimativaInicio(soap::XsDateTime::Parse(u"2024-05-22T08:00:00"));
    viagem->SetEstimativaFim(soap::XsDateTime::Parse(u"2024-05-22T18:30:00"));
    viagem->SetIdCliente(17);
    viagem->SetIdUnidade(3);
    viagem->SetCNPJUnidade(QStringLiteral("11222333000181"));
    // The ampersand and the accent are there for the golden request, which expects the first as an
    // entity and the second unchanged. The angle brackets in the item's description below do the
    // same for "<" and ">".
    viagem->SetOrigem(QStringLiteral("Frigorífico & Cia"));
    viagem->SetTemperaturaMinima(-18);
    viagem->SetTemperaturaMaxima(-12);
    viagem->SetMotorista(QStringLiteral("José da Silva"));
    viagem->SetPlaca(QStringLiteral("ABC1D23"));
    // Decimals are parsed from text and keep their trailing zeros: 1250.500 has to reach the wire
    // as 1250.500, not as 1250.5.
    viagem->SetPeso(soap::XsDecimal::Parse(u"1250.500"));
    viagem->SetValor(soap::XsDecimal::Parse(u"35400.00"));
    viagem->SetCubagem(soap::XsDecimal::Parse(u"12.5"));
    viagem->SetQtdCaixas(80);
    viagem->SetPossuiOrdemEspecial(true);

    // The lists own their messages, and AddNew hands out a plain pointer for filling them in. The
    // tree is joined from the inside out: items go into the invoice, invoices into the delivery,
    // deliveries into the trip, each list moved once its messages are complete.
    soap::MessageList<ravex::Entrega> entregas;
    ravex::Entrega *entrega = entregas.AddNew();
    entrega->SetSequencia(1);
    entrega->SetCodigo(QStringLiteral("C-77"));
    entrega->SetLatitude(soap::XsDecimal::Parse(u"-23.550520"));
    entrega->SetLongitude(soap::XsDecimal::Parse(u"-46.633308"));
    entrega->SetPeso(soap::XsDecimal::Parse(u"1250.500"));
    entrega->SetQtdCaixas(80);
    soap::MessageList<ravex::NotaFiscal> notas;
    ravex::NotaFiscal *nota = notas.AddNew();
    nota->SetSequencia(1);
    nota->SetNumero(QStringLiteral("000123"));
    nota->SetSerie(1);
    nota->SetNumeroPedido(98765);
    soap::MessageList<ravex::Item> itens;
    ravex::Item *item = itens.AddNew();
    item->SetSequencia(1);
    item->SetCodigo(QStringLiteral("P-10"));
    item->SetDescricao(QStringLiteral("Picanha <resfriada>"));
    item->SetQuantidade(soap::XsDecimal::Parse(u"10.000"));
    item->SetValidoAte(soap::XsDateTime::Parse(u"2024-06-21T00:00:00"));
    item->SetDiasValidade(30);
    nota->SetItens(std::move(itens));
    entrega->SetNotasFiscais(std::move(notas));
    viagem->SetEntregas(std::move(entregas));
    return viagem;
}

// Joins the contract's port to a fake service. A test first lays down an answer with Responde,
// then calls an operation through Porta and looks at what the fake recorded. GoogleTest builds a
// new fixture for each test, so the requests recorded belong to that test alone.
class ContratoRavexChamada : public testing::Test
{
protected:
    std::unique_ptr<ravex::SiviraFullWebServiceSoap> Porta()
    {
        // Passing the fake's own address keeps the calls local, while namespace and SOAPAction
        // still come from the test contract.
        return ravex::GetSiviraFullWebServiceSoap(servico.Address(), {}, ContratoTeste());
    }
    void Responde(const std::string &operacao, const std::string &conteudo)
    {
        // The answer is filed under namespace, slash and operation, the same text the golden tests
        // expect in the SOAPAction header, there within quotes.
        servico.Answer(Servico + "/" + operacao,
                       loopback::Reply(200, Resposta(operacao, conteudo), soaptest::XmlType));
    }

    soaptest::FakeSoapService servico{"/sivirafull/Service.asmx"};
};

// --- Messages ---------------------------------------------------------------

TEST(ContratoRavex, AViagemLeftEmptyWritesEveryNumberDecimalBooleanAndDateTimeButNoString)
{
    // Fixes what an untouched message puts on the wire: numbers as 0, the boolean as false,
    // decimals and date-times as xsi:nil elements, while strings and the list of deliveries are
    // left out. ViagemPrioritaria is a number here, hence 0, and PossuiOrdemEspecial a boolean,
    // hence false.
    ravex::Viagem viagem;
    EXPECT_EQ(NoServico(viagem),
              "<m xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns=\"http://monitoramento.teste/sivirafull/Service.asmx\">"
              "<EstimativaInicio xsi:nil=\"true\"/><EstimativaFim xsi:nil=\"true\"/>"
              "<IdCliente>0</IdCliente><IdVuzoredudo>0</IdVuzoredudo><IdUnidade>0</IdUnidade>"
              "<IdCooperativa>0</IdCooperativa><IdTransportadora>0</IdTransportadora>"
              "<TemperaturaMinima>0</TemperaturaMinima><TemperaturaMaxima>0</TemperaturaMaxima>"
              "<Peso xsi:nil=\"true\"/><Valor xsi:nil=\"true\"/><Cubagem xsi:nil=\"true\"/>"
              "<ViagemPrioritaria>0</ViagemPrioritaria><QtdCaixas>0</QtdCaixas>"
              "<PossuiOrdemEspecial>false</PossuiOrdemEspecial><InicioCarregamento xsi:nil=\"true\"/>"
              "<FimCarregamento xsi:nil=\"true\"/><InicioPreFrio xsi:nil=\"true\"/></m>");
}

// A setter returns the value it replaces, with its ownership, and marks the member as specified
// even when the new value is null or empty. The live count proves that nothing is lost or freed
// twice on the way.
TEST(ContratoRavex, SettersFlagForGoodAndHandBackWhatTheyReplace)
{
    const long antes = soap::TRemotable::LiveCount();
    {
        ravex::Viagem viagem;
        EXPECT_FALSE(viagem.Identificador_Specified());
        // A null string still counts as set, so the flag tells "never set" from "set to nothing".
        viagem.SetIdentificador(QString());
        EXPECT_TRUE(viagem.Identificador_Specified());
        EXPECT_FALSE(viagem.Entregas_Specified());
        soap::MessageList<ravex::Entrega> primeiras;
        primeiras.AddNew()->SetCodigo(QStringLiteral("primeira"));
        EXPECT_EQ(viagem.SetEntregas(std::move(primeiras)).size(), 0u);
        // Replacing the list with an empty one gives back the first list with its delivery still
        // alive. The member stays specified although it is now empty.
        soap::MessageList<ravex::Entrega> devolvidas = viagem.SetEntregas({});
        ASSERT_EQ(devolvidas.size(), 1u);
        EXPECT_EQ(devolvidas[0]->Codigo(), QStringLiteral("primeira"));
        EXPECT_TRUE(viagem.Entregas_Specified());
        EXPECT_TRUE(viagem.Entregas().empty());
        EXPECT_FALSE(viagem.SetPeso(soap::XsDecimal::Parse(u"1.0")));
        // The setter returns an optional: empty on the first call, and here the 1.0 that the null
        // value displaced.
        EXPECT_EQ(viagem.SetPeso(std::nullopt)->Text(), QStringLiteral("1.0"));

        ravex::sgrRetornaReservasClienteResult2 resultado;
        EXPECT_FALSE(
            resultado.SetsgrRetornaReservasCliente(std::make_unique<ravex::sgrRetornaReservasCliente>()));
        EXPECT_TRUE(resultado.sgrRetornaReservasCliente_Specified());
        std::unique_ptr<ravex::sgrRetornaReservasCliente> anterior =
            resultado.SetsgrRetornaReservasCliente(nullptr);
        EXPECT_TRUE(anterior);
        // Four messages are alive at this point: the trip, the delivery held by `devolvidas`, the
        // result, and the object handed back in `anterior`.
        EXPECT_EQ(soap::TRemotable::LiveCount(), antes + 4);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), antes);
}

TEST(ContratoRavex, AViagemTreeIsFreedWhole)
{
    // The counter covers the whole process, so it is compared with its value at the start and not
    // with zero.
    const long antes = soap::TRemotable::LiveCount();
    {
        auto viagem = ViagemDeTeste();
        soap::MessageList<ravex::Entrega> mais;
        for (int e = 0; e < 3; ++e) {
            soap::MessageList<ravex::NotaFiscal> notas;
            for (int n = 0; n < 2; ++n)
                notas.AddNew()->SetItens(soap::MessageList<ravex::Item>([] {
                    // A list may hold a null entry. Each invoice gets one real item and one null,
                    // which the live count below must not include.
                    soap::RemotableList itens;
                    itens.push_back(std::make_unique<ravex::Item>());
                    itens.push_back(nullptr);
                    return itens;
                }()));
            mais.AddNew()->SetNotasFiscais(std::move(notas));
        }
        // The returned old list is dropped at once, which frees the delivery, invoice and item
        // from ViagemDeTeste. What remains is 1 trip, 3 deliveries, 6 invoices (3 x 2) and 6
        // items, 16 messages in all.
        viagem->SetEntregas(std::move(mais));
        EXPECT_EQ(soap::TRemotable::LiveCount(), antes + 1 + 3 + 6 + 6);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), antes);
}

// --- The port against the fake ------------------------------------------

TEST_F(ContratoRavexChamada, ImportarViagemSendsItsGoldenRequestAndReadsTheRetorno)
{
    // The answer leaves out Identificador on purpose, so that the test can tell a member that was
    // read from one that was absent.
    Responde("ImportarViagem", "<ImportarViagemResult><Id>4711</Id><Mensagem>Viagem importada</Mensagem>"
                               "</ImportarViagemResult>");
    const auto viagem = ViagemDeTeste();
    // The port receives a plain pointer and the test keeps ownership of the trip; the result comes
    // back owned by the caller.
    const std::unique_ptr<ravex::Retorno2> retorno =
        Porta()->ImportarViagem("usuario", "senha-secreta", viagem.get());

    ASSERT_TRUE(retorno);
    EXPECT_EQ(retorno->Id(), 4711);
    EXPECT_EQ(retorno->Mensagem(), QStringLiteral("Viagem importada"));
    EXPECT_TRUE(retorno->Mensagem_Specified());
    EXPECT_FALSE(retorno->Identificador_Specified());
    const loopback::RecordedRequest pedido = servico.Requests().at(0);
    EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + Servico + "/ImportarViagem\"");
    EXPECT_EQ(pedido.Header("Content-Type"), "text/xml; charset=utf-8");
    // The whole body is compared as text, so element order, empty members and escaping all count.
    // The order is not that of the setter calls: the trip's QtdCaixas was set before Entregas but
    // is written after it.
    EXPECT_EQ(
        pedido.body,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<soap:Body><ImportarViagem xmlns=\"http://monitoramento.teste/sivirafull/Service.asmx\">"
        "<Login>usuario</Login><Senha>senha-secreta</Senha>"
        "<Viagem>"
        "<Identificador>ROM-1234</Identificador>"
        "<EstimativaInicio>2024-05-22T08:00:00</EstimativaInicio>"
        "<EstimativaFim>2024-05-22T18:30:00</EstimativaFim>"
        "<IdCliente>17</IdCliente><IdVuzoredudo>0</IdVuzoredudo><IdUnidade>3</IdUnidade>"
        "<CNPJUnidade>11222333000181</CNPJUnidade>"
        "<IdCooperativa>0</IdCooperativa><IdTransportadora>0</IdTransportadora>"
        "<Origem>Frigorífico &amp; Cia</Origem>"
        "<TemperaturaMinima>-18</TemperaturaMinima><TemperaturaMaxima>-12</TemperaturaMaxima>"
        "<Motorista>José da Silva</Motorista><Placa>ABC1D23</Placa>"
        "<Peso>1250.500</Peso><Valor>35400.00</Valor><Cubagem>12.5</Cubagem>"
        "<ViagemPrioritaria>0</ViagemPrioritaria>"
        "<Entregas><Entrega>"
        "<Sequencia>1</Sequencia><Codigo>C-77</Codigo>"
        "<Latitude>-23.550520</Latitude><Longitude>-46.633308</Longitude>"
        "<EstimativaInicio xsi:nil=\"true\"/><EstimativaFim xsi:nil=\"true\"/>"
        "<Peso>1250.500</Peso><Cubagem xsi:nil=\"true\"/><Valor xsi:nil=\"true\"/>"
        "<NotasFiscais><NotaFiscal>"
        "<Sequencia>1</Sequencia><Numero>000123</Numero><Serie>1</Serie>"
        "<EstimativaInicio xsi:nil=\"true\"/><EstimativaFim xsi:nil=\"true\"/>"
        "<Peso xsi:nil=\"true\"/><PesoLiquido xsi:nil=\"true\"/><Cubagem xsi:nil=\"true\"/>"
        "<Valor xsi:nil=\"true\"/>"
        "<Itens><Item>"
        "<Sequencia>1</Sequencia><Codigo>P-10</Codigo><Descricao>Picanha &lt;resfriada&gt;</Descricao>"
        "<Quantidade>10.000</Quantidade><ValorUnitario xsi:nil=\"true\"/><PesoUnitario xsi:nil=\"true\"/>"
        "<PesoTotalBruto xsi:nil=\"true\"/><PesoTotalLiquido xsi:nil=\"true\"/>"
        "<PesoLiquidoUnitario xsi:nil=\"true\"/><CubagemUnitaria xsi:nil=\"true\"/>"
        "<ValidoAte>2024-06-21T00:00:00</ValidoAte><FabricadoEm xsi:nil=\"true\"/>"
        "<DiasValidade>30</DiasValidade>"
        "</Item></Itens>"
        "<DivisaoEmpresarial>0</DivisaoEmpresarial><QtdCaixas>0</QtdCaixas>"
        "<OrdemEspecial>false</OrdemEspecial><NumeroPedido>98765</NumeroPedido>"
        "</NotaFiscal></NotasFiscais>"
        "<QtdCaixas>80</QtdCaixas><TempoEntrega>0</TempoEntrega>"
        "</Entrega></Entregas>"
        "<QtdCaixas>80</QtdCaixas><PossuiOrdemEspecial>true</PossuiOrdemEspecial>"
        "<InicioCarregamento xsi:nil=\"true\"/><FimCarregamento xsi:nil=\"true\"/>"
        "<InicioPreFrio xsi:nil=\"true\"/>"
        "</Viagem></ImportarViagem></soap:Body></soap:Envelope>");
}

TEST_F(ContratoRavexChamada, CancelarViagemSendsItsGoldenRequest)
{
    Responde("CancelarViagem", "<CancelarViagemResult><Id>0</Id><Mensagem>Viagem já cancelada</Mensagem>"
                               "<Identificador>ROM-1234</Identificador></CancelarViagemResult>");
    // Every argument has a different value, so two of them swapped on the way into the body would
    // show up in the comparison.
    const auto retorno = Porta()->CancelarViagem("usuario", "senha-secreta", 4711, "ROM-1234",
                                                 "11222333000181", "Carga devolvida");
    ASSERT_TRUE(retorno);
    // An Id of 0 still arrives as an ordinary result object with its texts; it does not raise an
    // exception.
    EXPECT_EQ(retorno->Id(), 0);
    EXPECT_EQ(retorno->Identificador(), QStringLiteral("ROM-1234"));
    const loopback::RecordedRequest pedido = servico.Requests().at(0);
    EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + Servico + "/CancelarViagem\"");
    EXPECT_EQ(pedido.body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
              "<soap:Body><CancelarViagem xmlns=\"http://monitoramento.teste/sivirafull/Service.asmx\">"
              "<Login>usuario</Login><Senha>senha-secreta</Senha><IdViagem>4711</IdViagem>"
              "<Identificador>ROM-1234</Identificador><Cnpj>11222333000181</Cnpj>"
              "<Anomalia>Carga devolvida</Anomalia>"
              "</CancelarViagem></soap:Body></soap:Envelope>");
}

TEST_F(ContratoRavexChamada, AFaultOfThePartnerKeepsThePasswordOutOfTheMessage)
{
    // The fake answers with a fault under HTTP status 500, and the port has to turn it into
    // ERemotableException.
    servico.Answer(Servico + "/Autenticar", soaptest::FaultReply(500, "soap:Client", "Login inválido"));
    try {
        Porta()->Autenticar("usuario", "senha-secreta");
        // Reached when the call returns normally; without it the test would pass with no exception
        // thrown.
        FAIL() << "no fault";
    } catch (const soap::ERemotableException &e) {
        EXPECT_EQ(e.FaultString(), QStringLiteral("Login inválido"));
        EXPECT_FALSE(e.Message().contains(QStringLiteral("senha-secreta")));
    }
}

// Each message type written, echoed by the fake as an operation's result,
// read back and written again gives the same XML.
TEST_F(ContratoRavexChamada, EveryTypeRoundTripsThroughTheFake)
{
    // The types go into a registry made for this test, so the contract's own registry is left as
    // it was.
    soap::Registry registro(QStringLiteral("eco"));
    ravex::RegistraTiposRavex(registro, RaizTeste);
    const std::span<const soap::TypeDescriptor *const> tipos = ravex::TiposRavex();
    const soaptest::EchoPort eco(registro, tipos, RaizTeste, servico);
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        soap::RemotablePtr original = tipos[i]->create();
        // The last argument starts at 1 and rises with the index, so it differs from one type to
        // the next.
        soaptest::Fill(*original, 2, int(i) + 1);
        const soap::RemotablePtr lido = eco.RoundTrip(*original);
        ASSERT_TRUE(lido) << tipos[i]->xmlName;
        // Descriptors are compared by address: the object read back must be of the very type that
        // was written, not merely one with the same content.
        EXPECT_EQ(&lido->Descriptor(), tipos[i]);
        EXPECT_EQ(soaptest::Written(registro, *lido), soaptest::Written(registro, *original))
            << tipos[i]->xmlName;
    }
}

// --- The factory and the registration ------------------------------------

struct EnderecoRavexCase : casetable::NamedCase
{
    // Address handed to the factory.
    QString dado;
    // Address the port must then report.
    QString esperado;
};

class ContratoRavexEndereco : public testing::TestWithParam<EnderecoRavexCase>
{
};

TEST_P(ContratoRavexEndereco, BindsThePort)
{
    const auto porta = ravex::GetSiviraFullWebServiceSoap(GetParam().dado, {}, ContratoTeste());
    EXPECT_EQ(porta->Address(), GetParam().esperado);
    EXPECT_EQ(porta->Port().port->name, std::string("SiviraFullWebServiceSoap"));
    // The namespace follows the contract's root whatever address was given, so moving the endpoint
    // to another host leaves the messages unchanged.
    EXPECT_EQ(porta->Port().nameSpace, RaizTeste + QStringLiteral("/sivirafull/Service.asmx"));
}

INSTANTIATE_TEST_SUITE_P(
    ContratoRavex, ContratoRavexEndereco,
    testing::Values(EnderecoRavexCase{{"EmptyBecomesTheRootAndTheServicePath"},
                                      "",
                                      "http://monitoramento.teste/sivirafull/Service.asmx"},
                    EnderecoRavexCase{{"AGivenOneIsUsedAsItStands"},
                                      "https://outro.exemplo:8443/ws?x=1",
                                      "https://outro.exemplo:8443/ws?x=1"}),
    casetable::CaseName);

TEST(ContratoRavexCarga, TheStartupUnitRegistersOnceWithTheSettingsRoot)
{
    // Registration happens in the startup units, so they have to run before the registered
    // contract is asked for.
    for (const auto &startup : shell::StartupUnits())
        startup();
    const ravex::ContratoRavex &registrado = ravex::ContratoRavexRegistrado();
    // The sum comes to 60 + 5 + 13 + 1 = 79 entries. A type added to the contract changes the 30,
    // and a new alias or list its own term.
    const int registros = registrado.Registry().Size();
    EXPECT_EQ(registros, 30 * 2 + 5 + 13 + 1); // types by name and class, aliases, lists, the port
    // A second registration is refused, and the other root must leave no trace. The units are then
    // run again, after which the contract must be the same object with the same number of entries.
    EXPECT_FALSE(ravex::RegistraWSIntegracaoRavex(QStringLiteral("http://outra.raiz")));
    for (const auto &startup : shell::StartupUnits())
        startup();
    EXPECT_EQ(&ravex::ContratoRavexRegistrado(), &registrado);
    EXPECT_EQ(registrado.Registry().Size(), registros);
    // A name on the wire need not be the class's name: Retorno finds Retorno2, and ReturnDataset2
    // finds ReturnDataset.
    EXPECT_EQ(registrado.Registry().FindClass(u"Retorno"), &ravex::Retorno2::Type);
    EXPECT_EQ(registrado.Registry().FindClass(u"ReturnDataset2"), &ravex::ReturnDataset::Type);
    // The lookup namespace is put together from the registered contract's own root, so the check
    // holds for whichever root the settings supply.
    EXPECT_EQ(
        registrado.Registry().FindType(registrado.Root() + QLatin1String(ravex::ServicePath), u"Viagem"),
        &ravex::Viagem::Type);
}

} // namespace
