// The declared partner contracts that nothing in the module calls: the
// destined-documents port (RPC, SOAP-encoded), the route-planning and
// cargo-insurance ports, the freight-card port (unqualified, empty SOAP
// action), each against the fake SOAP service; bad answers through each
// binding; and their registration at load with the risk-management one.

#include "ContratoSMP.h"
#include "ISMP.h"
#include "Retorno.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include "FakeSoapService.h"
#include "MessageFiller.h"
#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "Remotable.h"
#include "SoapExceptions.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The root given to the contracts that take one; it shows up in their namespaces and SOAP actions.
// The calls themselves go to the address of the fake service.
const QString RaizDeclarada = QStringLiteral("http://parceiro.teste");
const std::string Encoding = "http://schemas.xmlsoap.org/soap/encoding/";

// The elements inside the request's body, one line each: depth (1 the
// operation's element), namespace, name and "=text" for a leaf with text.
std::vector<std::string> CorpoDoPedido(const std::string &body)
{
    // Levels are counted from -1, so the envelope is 0, its body 1 and the operation 2, which is
    // printed as 1. An operation `op` in namespace `n` holding an unqualified `a` with text x
    // gives "1 n:op" and "2 :a=x". Elements are placed by depth alone, not by name.
    QXmlStreamReader xml(QByteArray::fromStdString(body));
    std::vector<std::string> linhas;
    int nivel = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        // The level goes up on every start element, even one too shallow to be listed, because the
        // increment is part of the condition; the matching end element takes it down again. Text
        // is added to the line of the element opened last, and blank text between elements is
        // dropped.
        if (xml.isStartElement() && ++nivel >= 2)
            linhas.push_back(QStringLiteral("%1 %2:%3")
                                 .arg(nivel - 1)
                                 .arg(xml.namespaceUri().toString(), xml.name().toString())
                                 .toStdString());
        else if (xml.isCharacters() && !xml.isWhitespace() && nivel >= 2 && !linhas.empty())
            linhas.back() += "=" + xml.text().toString().toStdString();
        else if (xml.isEndElement())
            --nivel;
    }
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return linhas;
}

// An RPC answer: the operation's response element in `nameSpace` with
// `conteudo`, SOAP-encoded.
std::string RespostaRpc(const std::string &operacao, const std::string &nameSpace,
                        const std::string &conteudo)
{
    // SOAP-ENV is bound on this very element, so its encodingStyle attribute resolves whatever
    // prefix the surrounding envelope uses.
    return soaptest::Envelope("<ns1:" + operacao + "Response xmlns:ns1=\"" + nameSpace +
                              "\" xmlns:SOAP-ENC=\"" + Encoding + "\" SOAP-ENV:encodingStyle=\"" + Encoding +
                              "\" xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">" + conteudo +
                              "</ns1:" + operacao + "Response>");
}

// Gives each test its own four registries and its own fake service, apart from the contracts that
// are registered at load. The registries are declared below the constructor but are built before
// its body runs, so registering there is in order.
class ContratosDeclarados : public testing::Test
{
protected:
    ContratosDeclarados()
    {
        // The destined-documents and insurance contracts use fixed urn namespaces and are given an
        // empty root; the other two build their names from RaizDeclarada.
        wsmde::RegistraMDE(mde, QString());
        visilog::RegistraVisilog(rotas, RaizDeclarada);
        averbacao::RegistraATM(seguro, QString());
        pamcard::RegistraPamCard(frete, RaizDeclarada);
    }
    void Responde(const std::string &acao, const std::string &envelope)
    {
        // Answers are kept by SOAP action, so a test may queue several in any order before it
        // calls.
        servico.Answer(acao, loopback::Reply(200, envelope, soaptest::XmlType));
    }
    // Reads the first request only and throws if none was sent; a test that makes several calls
    // goes through `servico.Requests()` itself.
    std::vector<std::string> Pedido() const { return CorpoDoPedido(servico.Requests().at(0).body); }

    soap::Registry mde{QStringLiteral("mde")}, rotas{QStringLiteral("rotas")},
        seguro{QStringLiteral("seguro")}, frete{QStringLiteral("frete")};
    soaptest::FakeSoapService servico{"/parceiro/soap"};
};

// --- Destined documents (RPC, SOAP-encoded) ------------------------------

TEST_F(ContratosDeclarados, TheDestinedInvoicesGoAndComeBackSoapEncoded)
{
    // Mixes filled elements, empty ones and whole numbers, with an escaped ampersand that must
    // come back as a plain one. The ns2 prefix is not bound here but on the array element that the
    // item is placed in.
    const std::string nota =
        "<item xsi:type=\"ns2:NFeStruct\"><chave>4324</chave><situacao>A</situacao>"
        "<serie>1</serie><dtautorizacao/><dtemissao>2024-05-02</dtemissao><dtcancelamento/>"
        "<docdestinatario>11222333000181</docdestinatario><nomedestinatario>Açougue &amp; "
        "Cia</nomedestinatario><cnpj>99888777000166</cnpj><nnf>123</nnf><codnf>77</codnf>"
        "<xmldestinatario/><eventos>2</eventos><email>a@b.c</email></item>";
    Responde("urn:U_ZQH-IZQH#ConsultaNotasDestinadas",
             RespostaRpc("ConsultaNotasDestinadas", "urn:U_ZQH-IZQH",
                         "<return xsi:type=\"SOAP-ENC:Array\" xmlns:ns2=\"urn:U_ZQH\" "
                         "SOAP-ENC:arrayType=\"ns2:NFeStruct[1]\">" +
                             nota + "</return>"));
    const IZQH porta(mde, servico.Address());
    const NFeStructArray notas = porta.ConsultaNotasDestinadas("G1", "99888777000166", "2024-05-01",
                                                               "2024-05-31", 50, "situacao = 'A'");
    // In this binding only the operation's element is qualified; the parameters have no namespace,
    // hence nothing between the blank and the colon.
    EXPECT_EQ(Pedido(), (std::vector<std::string>{"1 urn:U_ZQH-IZQH:ConsultaNotasDestinadas", "2 :grupo=G1",
                                                  "2 :cnpj=99888777000166", "2 :datainicial=2024-05-01",
                                                  "2 :datafinal=2024-05-31", "2 :limit=50",
                                                  "2 :customwhere=situacao = 'A'"}));
    // Asserted first, as the checks below index the array.
    ASSERT_EQ(notas.size(), 1);
    EXPECT_EQ(notas[0]->Fchave, QStringLiteral("4324"));
    EXPECT_EQ(notas[0]->Fnomedestinatario, QStringLiteral("Açougue & Cia"));
    EXPECT_EQ(notas[0]->Fnnf, 123);
    EXPECT_EQ(notas[0]->Fcodnf, 77);
    EXPECT_EQ(notas[0]->Feventos, 2);
    EXPECT_EQ(notas[0]->Femail, QStringLiteral("a@b.c"));
}

TEST_F(ContratosDeclarados, AnEmptyInvoiceWritesAllFourteenElements)
{
    // Nothing is set, so an element left out for being empty would be missing from the list; the
    // comparison also fixes the order.
    const NFeStruct vazia;
    std::vector<std::string> nomes;
    QXmlStreamReader xml(soaptest::Written(mde, vazia));
    int nivel = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        // The written invoice is the document's root at level 0, so its direct children are at
        // level 1; there is no envelope to skip.
        if (xml.isStartElement() && ++nivel == 1)
            nomes.push_back(xml.name().toString().toStdString());
        else if (xml.isEndElement())
            --nivel;
    }
    EXPECT_EQ(nomes,
              (std::vector<std::string>{"chave", "situacao", "serie", "dtautorizacao", "dtemissao",
                                        "dtcancelamento", "docdestinatario", "nomedestinatario", "cnpj",
                                        "nnf", "codnf", "xmldestinatario", "eventos", "email"}));
}

TEST_F(ContratosDeclarados, TheStoredXmlAnswersAByteAndTheProviderOperationsTheirShapes)
{
    Responde("urn:U_ZQH-IZQH#XmlArmazenado", RespostaRpc("XmlArmazenado", "urn:U_ZQH-IZQH",
                                                         "<return xsi:type=\"xsd:unsignedByte\">3</return>"));
    Responde("urn:U_ZQH-IZQH#AS_GetProviderNames", RespostaRpc("AS_GetProviderNames", "urn:U_ZQH-IZQH",
                                                               "<return xsi:type=\"xsd:string\">p</return>"));
    // This answer has no return element, only the two in-out parameters.
    Responde("urn:U_ZQH-IZQH#AS_Execute",
             RespostaRpc(
                 "AS_Execute", "urn:U_ZQH-IZQH",
                 "<Params xsi:type=\"xsd:string\">p2</Params><OwnerData xsi:type=\"xsd:int\">7</OwnerData>"));
    const IZQH porta(mde, servico.Address());
    EXPECT_EQ(porta.XmlArmazenado("G1", "4324"), 3);
    EXPECT_EQ(porta.AS_GetProviderNames().text, QStringLiteral("p"));
    soap::AnyValue params, ownerData;
    porta.AS_Execute("Provedor", "SELECT 1", params, ownerData);
    // the in-out parameters come back by position
    EXPECT_EQ(params, (soap::AnyValue{QStringLiteral("string"), QStringLiteral("p2")}));
    // An AnyValue keeps the type's local name and the raw text: xsd:int with 7 stays "int" and "7"
    // and is not turned into a number.
    EXPECT_EQ(ownerData, (soap::AnyValue{QStringLiteral("int"), QStringLiteral("7")}));
    const auto requests = servico.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Requests are in call order, so index 1 is the second call; without parameters it consists of
    // the operation's element alone.
    EXPECT_EQ(CorpoDoPedido(requests[1].body),
              (std::vector<std::string>{"1 urn:U_ZQH-IZQH:AS_GetProviderNames"}));
    // The descriptor has to agree with the answers above: AS_Execute has no result, and
    // AS_GetProviderNames takes no parameters.
    const soap::OperationDescriptor *execute = porta.Port().Operation(u"AS_Execute");
    ASSERT_NE(execute, nullptr);
    EXPECT_EQ(execute->result, nullptr);
    EXPECT_EQ(porta.Port().Operation(u"AS_GetProviderNames")->parameters.size(), 0u);
}

// --- Route planning and cargo insurance -------------------------------------

TEST_F(ContratosDeclarados, TheRoutesAreAskedUnderTheServiceRootAndAnsweredAsText)
{
    // The action is the root plus "/getRotas", while the namespace is the root with a closing
    // slash; the two are built separately.
    Responde(RaizDeclarada.toStdString() + "/getRotas",
             soaptest::Envelope(soaptest::Wrapper("getRotasResponse", RaizDeclarada.toStdString() + "/",
                                                  "<getRotasResult>&lt;rotas/&gt;</getRotasResult>")));
    const VisiLog_Rotas_PRO_WSSoap porta(rotas, servico.Address());
    // The route list travels as escaped text and is returned as a string holding markup, not read
    // as elements.
    EXPECT_EQ(porta.getRotas("chave", "L7", "A", "R1", "2024-05-02"), QStringLiteral("<rotas/>"));
    const std::string ns = RaizDeclarada.toStdString() + "/";
    // Unlike the RPC binding, the parameters here carry the operation's namespace.
    EXPECT_EQ(Pedido(),
              (std::vector<std::string>{"1 " + ns + ":getRotas", "2 " + ns + ":SeacAut=chave",
                                        "2 " + ns + ":Lote=L7", "2 " + ns + ":status=A",
                                        "2 " + ns + ":codRota=R1", "2 " + ns + ":date=2024-05-02"}));
}

TEST_F(ContratosDeclarados, TheInsuranceRegistrationSendsItsFortySixTextsAfterTheCredentialsInUtf8)
{
    Responde("urn:ATMWebSvr#averbaATM",
             RespostaRpc("averbaATM", "urn:ATMWebSvr", "<return xsi:type=\"xsd:string\">ok</return>"));
    averbacao::AverbacaoATM dados;
    // Three of the texts are set, at the start, in the middle and at the end; the others stay
    // empty and must still be sent, or the positions checked below would shift.
    dados.Serie = QStringLiteral("1");
    dados.ValorContainner = QStringLiteral("1500,00");
    dados.TipoDeViagem = QStringLiteral("Exportação");
    const ATMWebSvrPortType porta(seguro, servico.Address());
    EXPECT_EQ(porta.averbaATM("usuario", "senha", "cod", dados), QStringLiteral("ok"));

    const std::vector<std::string> pedido = Pedido();
    // One line for the operation, three for the credentials and 46 for the texts, 50 in all. Text
    // number k therefore stands at index 3 + k: Serie, the first, at 4, ValorContainner, the 31st,
    // at 34, and TipoDeViagem, the 46th, at 49.
    ASSERT_EQ(pedido.size(), 1u + 3 + 46);
    EXPECT_EQ(pedido[1], "2 :usuario=usuario");
    EXPECT_EQ(pedido[3], "2 :codatm=cod");
    EXPECT_EQ(pedido[4], "2 :Serie=1");
    EXPECT_EQ(pedido[3 + 31], "2 :ValorContainner=1500,00");
    EXPECT_EQ(pedido.back(), "2 :TipoDeViagem=Exportação");
    // The port's description names ISO-8859-1, yet the request goes out in UTF-8; both are held
    // here, so changing either one fails the test.
    EXPECT_EQ(std::string(porta.Port().port->encoding), "ISO-8859-1");
    const loopback::RecordedRequest pedidoHttp = servico.Requests().at(0);
    EXPECT_NE(pedidoHttp.Header("Content-Type").find("utf-8"), std::string::npos);
    EXPECT_NE(pedidoHttp.body.find("Exportação"), std::string::npos) << "the text goes in UTF-8";
}

// --- Freight card (unqualified, empty SOAP action) ---------------------------

TEST_F(ContratosDeclarados, TheFreightCardRequestCarriesNoNamespaceBelowExecuteAndAnEmptyAction)
{
    const std::string ns = RaizDeclarada.toStdString();
    // The empty string is the action this port sends, so the answer is queued under it.
    Responde("", soaptest::Envelope("<ns2:executeResponse xmlns:ns2=\"" + ns +
                                    "\"><return><fields><key>viagem.id</key><value>991</value></fields>"
                                    "<fields><key>mensagem</key><value>Operação &lt;ok&gt;</value></fields>"
                                    "</return></ns2:executeResponse>"));
    requestTO pedido;
    pedido.Setcontext(QStringLiteral("InsertFreightContract"));
    responseTO pares;
    // AddNew hands out a pointer to a pair that the array owns; it is neither freed here nor used
    // once the array has been moved.
    fieldTO *primeiro = pares.AddNew();
    primeiro->Setkey(QStringLiteral("viagem.contratante.documento.numero"));
    primeiro->Setvalue(QStringLiteral("11222333000181"));
    // This pair gets no value. The reader would list an empty element as "4 :value", so its
    // absence from the expected lines shows that an unset value is not written at all.
    pares.AddNew()->Setkey(QStringLiteral("viagem.carga.peso"));
    // Hands the pairs over to the request; `pares` is not used again.
    pedido.Setfields(std::move(pares));

    // Counted after the request is built, so its own objects belong to the baseline. The inner
    // block ends the life of the answer before the second count, and an object left over would
    // make that count larger.
    const long vivos = soap::TRemotable::LiveCount();
    {
        const WSTransacional porta(frete, servico.Address());
        const responseTO resposta = porta.execute(&pedido);
        ASSERT_EQ(resposta.size(), 2);
        EXPECT_EQ(resposta[0]->key(), QStringLiteral("viagem.id"));
        EXPECT_EQ(resposta[1]->value(), QStringLiteral("Operação <ok>"));
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), vivos) << "the answer's pairs are the caller's, freed with it";
    EXPECT_EQ(servico.Requests().at(0).Header("SOAPAction"), "\"\"");
    // The pairs follow each other as repeated "fields" elements directly under arg0, with no
    // element around the list.
    EXPECT_EQ(Pedido(),
              (std::vector<std::string>{"1 " + ns + ":execute", "2 :arg0", "3 :context=InsertFreightContract",
                                        "3 :fields", "4 :key=viagem.contratante.documento.numero",
                                        "4 :value=11222333000181", "3 :fields", "4 :key=viagem.carga.peso"}));
}

// --- Bad answers through each binding ----------------------------------------

enum class Falha { Fault, Html500, NoEnvelope, ClosedPort, WrongType };

// One case is a kind of failure met through one binding. `chama` makes the call and lets its
// exception pass; `tipoErrado` and `elemento` are read only for WrongType, so the other cases
// leave them empty.
struct RespostaRuimCase : casetable::NamedCase
{
    Falha falha;
    // The call through one binding, against `endereco`.
    std::function<void(const ContratosDeclarados &, const QString &endereco)> chama;
    std::string acao;
    std::string tipoErrado; // an answer whose element holds a value of another type
    const char *elemento;   // the element its error names
};

// ContratosDeclarados already is a testing::Test, so only the parameter interface is added. The
// accessors are public because the free functions that make the calls cannot reach the protected
// registries.
class ContratosRespostaRuim : public ContratosDeclarados, public testing::WithParamInterface<RespostaRuimCase>
{
public:
    const soap::Registry &Mde() const { return mde; }
    const soap::Registry &Frete() const { return frete; }
};

// Built on the first call and then shared by the cases of the risk-management binding. It is
// separate from the contract registered at load, so these cases do not depend on the startup units
// having run.
const smp::ContratoSMP &ContratoRisco()
{
    static const smp::ContratoSMP contrato(RaizDeclarada);
    return contrato;
}

TEST_P(ContratosRespostaRuim, ReachesTheCallerAsTheRuntimesError)
{
    const RespostaRuimCase &caso = GetParam();
    // The fake service by default; only ClosedPort replaces it.
    QString endereco = servico.Address();
    switch (caso.falha) {
    case Falha::Fault:
        // Shares status 500 with Html500, so the status alone does not decide the error: a fault
        // in the body becomes ERemotableException, a body without an envelope ESOAPHTTPException.
        servico.Answer(caso.acao, soaptest::FaultReply(500, "soap:Server", "Token inválido"));
        break;
    case Falha::Html500:
        servico.Answer(caso.acao,
                       loopback::Reply(500, "<html><body>Erro interno</body></html>", "text/html"));
        break;
    case Falha::NoEnvelope:
        servico.Answer(caso.acao, loopback::Reply(200, "{\"ok\": true}", "application/json"));
        break;
    case Falha::ClosedPort:
        // Port 1 of the local machine, where no listener is expected, so the connection is
        // refused.
        endereco = QStringLiteral("http://127.0.0.1:1/parceiro/soap");
        break;
    case Falha::WrongType:
        servico.Answer(caso.acao, loopback::Reply(200, caso.tipoErrado, soaptest::XmlType));
        break;
    }
    try {
        caso.chama(*this, endereco);
        // Reached only when the call returned normally, which is wrong for every kind of failure
        // listed.
        FAIL() << "no error";
    } catch (const soap::ERemotableException &e) {
        // Only a fault may arrive as this type, and its text must come through with the accent
        // intact.
        EXPECT_EQ(caso.falha, Falha::Fault) << e.Message().toStdString();
        EXPECT_EQ(e.FaultString(), QStringLiteral("Token inválido"));
    } catch (const soap::ESOAPHTTPException &e) {
        // The four other failures share this type, so for WrongType the message is checked as
        // well: it has to name the element whose value could not be read.
        EXPECT_NE(caso.falha, Falha::Fault) << e.Message().toStdString();
        if (caso.falha == Falha::WrongType) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(caso.elemento))) << e.Message().toStdString();
        }
    }
}

void ChamaISMP(const ContratosDeclarados &, const QString &endereco)
{
    // Takes its registry from ContratoRisco, so the fixture argument goes unused; it is there to
    // give the three functions one signature.
    smp::BindISMP(ContratoRisco().Registry(), endereco)->BuscaListaSMP(1);
}

void ChamaIZQH(const ContratosDeclarados &f, const QString &endereco)
{
    // The cast down is valid because the parametrised test passes itself; calling this with a
    // plain ContratosDeclarados would be undefined behaviour.
    IZQH(static_cast<const ContratosRespostaRuim &>(f).Mde(), endereco).XmlArmazenado("G", "C");
}

void ChamaPamCard(const ContratosDeclarados &f, const QString &endereco)
{
    requestTO pedido;
    // An empty request is enough, as the cases look only at the answer. The cast rests on the same
    // condition as in ChamaIZQH.
    WSTransacional(static_cast<const ContratosRespostaRuim &>(f).Frete(), endereco).execute(&pedido);
}

// Built from RaizDeclarada while the program loads. Within one file such constants are set up in
// the order they are written, so this one and the next must stay below it.
const std::string AcaoISMP = RaizDeclarada.toStdString() + "/ISMP/BuscaListaSMP";
// "talvez" is no boolean, so reading TransacaoOk has to fail although the envelope is well formed.
const std::string ISMPTipoErrado = soaptest::Envelope(
    soaptest::Wrapper("BuscaListaSMPResponse", RaizDeclarada.toStdString() + "/",
                      "<BuscaListaSMPResult><TransacaoOk "
                      "xmlns=\"http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno\">"
                      "talvez</TransacaoOk></BuscaListaSMPResult>"));
// 300 is a number but does not fit an unsigned byte, which ends at 255; the lookup of the type
// succeeds and the range must stop it.
const std::string IZQHTipoErrado =
    RespostaRpc("XmlArmazenado", "urn:U_ZQH-IZQH", "<return xsi:type=\"xsd:unsignedByte\">300</return>");

// Turns the first argument into the case's name and puts Falha:: before the second, so each case
// below stays one short entry.
#define RESPOSTA_RUIM(Nome, Falha_, Chama, Acao, TipoErrado, Elemento)                                       \
    RespostaRuimCase                                                                                         \
    {                                                                                                        \
        {#Nome}, Falha::Falha_, Chama, Acao, TipoErrado, Elemento                                            \
    }

// Five failures for each of the first two bindings and four for the freight card, which has no
// wrong-type case: 14 in all.
INSTANTIATE_TEST_SUITE_P(
    ContratosDeclarados, ContratosRespostaRuim,
    testing::Values(
        RESPOSTA_RUIM(DocumentLiteralFault, Fault, ChamaISMP, AcaoISMP, "", ""),
        RESPOSTA_RUIM(DocumentLiteralHtml500, Html500, ChamaISMP, AcaoISMP, "", ""),
        RESPOSTA_RUIM(DocumentLiteralNoEnvelope, NoEnvelope, ChamaISMP, AcaoISMP, "", ""),
        RESPOSTA_RUIM(DocumentLiteralClosedPort, ClosedPort, ChamaISMP, AcaoISMP, "", ""),
        RESPOSTA_RUIM(DocumentLiteralWrongType, WrongType, ChamaISMP, AcaoISMP, ISMPTipoErrado,
                      "TransacaoOk"),
        RESPOSTA_RUIM(RpcEncodedFault, Fault, ChamaIZQH, "urn:U_ZQH-IZQH#XmlArmazenado", "", ""),
        RESPOSTA_RUIM(RpcEncodedHtml500, Html500, ChamaIZQH, "urn:U_ZQH-IZQH#XmlArmazenado", "", ""),
        RESPOSTA_RUIM(RpcEncodedNoEnvelope, NoEnvelope, ChamaIZQH, "urn:U_ZQH-IZQH#XmlArmazenado", "", ""),
        RESPOSTA_RUIM(RpcEncodedClosedPort, ClosedPort, ChamaIZQH, "urn:U_ZQH-IZQH#XmlArmazenado", "", ""),
        RESPOSTA_RUIM(RpcEncodedWrongType, WrongType, ChamaIZQH, "urn:U_ZQH-IZQH#XmlArmazenado",
                      IZQHTipoErrado, "return"),
        RESPOSTA_RUIM(UnqualifiedFault, Fault, ChamaPamCard, "", "", ""),
        RESPOSTA_RUIM(UnqualifiedHtml500, Html500, ChamaPamCard, "", "", ""),
        RESPOSTA_RUIM(UnqualifiedNoEnvelope, NoEnvelope, ChamaPamCard, "", "", ""),
        RESPOSTA_RUIM(UnqualifiedClosedPort, ClosedPort, ChamaPamCard, "", "", "")),
    casetable::CaseName);

#undef RESPOSTA_RUIM

// --- Registration at load ----------------------------------------------------

struct RegistroCase : casetable::NamedCase
{
    // Both are functions, so the contract and the loading settings are looked up when the test
    // runs and not while the cases are being built.
    std::function<declarados::ContratoDeclarado &()> contrato;
    std::function<QString()> raiz;
    const char *porta;
    int registros; // port, types by name and class, lists
};

class ContratosRegistro : public testing::TestWithParam<RegistroCase>
{
};

TEST_P(ContratosRegistro, TheStartupUnitRegistersOnceUnderTheSettingsRoot)
{
    // Another test in the same process may have run these units already; registering again changes
    // nothing, so the checks hold in any order of tests.
    for (const auto &startup : shell::StartupUnits())
        startup();
    declarados::ContratoDeclarado &contrato = GetParam().contrato();
    ASSERT_TRUE(contrato.Registrado());
    EXPECT_EQ(contrato.Root(), GetParam().raiz());
    const soap::Registry &registro = contrato.Registry();
    EXPECT_NE(registro.FindPort(QLatin1String(GetParam().porta)), nullptr);
    EXPECT_EQ(registro.Size(), GetParam().registros);
    // The second run is the point of the test: the registry must neither grow nor be replaced.
    for (const auto &startup : shell::StartupUnits())
        startup();
    // Once registered, a contract refuses another registration, even under a different root, and
    // says so by returning false.
    EXPECT_FALSE(contrato.Registra(QStringLiteral("http://outra.raiz")));
    // Compares addresses, so a rebuilt registry with equal contents would fail too.
    EXPECT_EQ(&contrato.Registry(), &registro);
    EXPECT_EQ(registro.Size(), GetParam().registros);
}

// A type counts twice, by name and by class. Destined documents have 1 port, NFeStruct twice and 1
// list, 4 entries; the freight card has 1 port, 1 list and 2 types twice, 6 entries. The other two
// send and receive plain text and register only their port.
INSTANTIATE_TEST_SUITE_P(
    ContratosDeclarados, ContratosRegistro,
    testing::Values(
        RegistroCase{{"DestinedDocuments"}, wsmde::ContratoMDE, [] { return QString(); }, "IZQH", 1 + 2 + 1},
        RegistroCase{{"RoutePlanning"},
                     visilog::ContratoVisilog,
                     [] { return shell::LoadingSettings().Roots.RiskManagement; },
                     "VisiLog_Rotas_PRO_WSSoap",
                     1},
        RegistroCase{
            {"CargoInsurance"}, averbacao::ContratoATM, [] { return QString(); }, "ATMWebSvrPortType", 1},
        RegistroCase{{"FreightCard"},
                     pamcard::ContratoPamCard,
                     [] { return shell::LoadingSettings().Roots.FreightCard; },
                     "WSTransacional",
                     1 + 1 + 2 * 2}),
    casetable::CaseName);

TEST(ContratosDeclaradosCarga, TheTwoRiskManagementDeclarationsRegisterOneContract)
{
    for (const auto &startup : shell::StartupUnits())
        startup();
    const smp::ContratoSMP &registrado = smp::ContratoSMPRegistrado();
    EXPECT_EQ(registrado.Root(), shell::LoadingSettings().Roots.RiskManagement);
    const int registros = registrado.Registry().Size();
    // 152 entries, counted after the startup units have run; registering the declarations a second
    // time would push the total above this.
    EXPECT_EQ(registros, 44 * 3 + 19 + 1);
    for (const auto &startup : shell::StartupUnits())
        startup();
    // The refused root must leave the contract as it was, which the address and the size below
    // confirm.
    EXPECT_FALSE(smp::RegistraContratoSMP(QStringLiteral("http://outra.raiz")));
    EXPECT_EQ(&smp::ContratoSMPRegistrado(), &registrado);
    EXPECT_EQ(registrado.Registry().Size(), registros);
    EXPECT_NE(
        registrado.Registry().FindType(u"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo",
                                       u"SMPModeloIntegracao"),
        nullptr);
}

TEST(ContratosDeclaradosCarga, TheDestinedDocumentTypesStandInTheirUrn)
{
    // Local registries, so this test needs no startup unit and leaves the contracts registered at
    // load alone.
    soap::Registry registro(QStringLiteral("mde"));
    wsmde::RegistraMDE(registro, QString());
    // Compared by address: the registry must point to the class's own descriptor, not to a copy or
    // to another type of that name.
    EXPECT_EQ(registro.FindType(u"urn:U_ZQH", u"NFeStruct"), &NFeStruct::Type);
    EXPECT_NE(registro.FindList(u"urn:U_ZQH", u"NFeStructArray"), nullptr);
    soap::Registry frete(QStringLiteral("frete"));
    pamcard::RegistraPamCard(frete, RaizDeclarada);
    // The freight card's types stand directly under the root as given, without the closing slash
    // that the route-planning namespace has.
    EXPECT_EQ(frete.FindType(RaizDeclarada, u"requestTO"), &requestTO::Type);
    EXPECT_EQ(frete.FindType(RaizDeclarada, u"fieldTO"), &fieldTO::Type);
    EXPECT_NE(frete.FindList(RaizDeclarada, u"responseTO"), nullptr);
}

} // namespace
