// A manifest's trip sent to and cancelled at the loopback trip-monitoring
// service: the company's switches and settings, what goes on the wire, the
// partner's answers and failures, and what the manifest records.

#include "MonitoramentoViagemFixture.h"
#include "U_IntegracaoMonitoramento.h"

#include "CaseTable.h"
#include "FakeSoapService.h"
#include "FaultInjection.h"
#include "LoopbackServer.h"
#include "ModuleRegistry.h"
#include "MonitoramentoViagem.h"
#include "TestDatabase.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace viagem_envio_test {

using testdb::num;
using testdb::text;

// The namespace is built from the header's inline constant, which is defined earlier in this
// translation unit and so is initialized first. The action names and the fake's answers hang on
// this text, so a change to the root moves them together.
const std::string NsServico = RaizMonitoramentoTeste.toStdString() + "/sivirafull/Service.asmx";
const std::string AcaoEnvio = NsServico + "/ImportarViagem";
const std::string AcaoCancela = NsServico + "/CancelarViagem";
// A plain char array, so it can join a std::string in the request checks and feed QLatin1String in
// the result checks. The cancel test spells the same password out inside its expected elements, so
// both must change together.
const char Senha[] = "segredo-979";
// Serves the parameter tables at namespace scope. Inside the world structs the name Nulo finds the
// static function of MundoViagem instead.
const dbserver::Value Nulo = dbserver::Value::null();

// Builds the partner's answer as Envelope, then operation + "Response", then operation + "Result"
// holding the Id, the message and a fixed Identificador of 825. With "CancelarViagem" and "5" the
// inner part starts <CancelarViagemResult><Id>5</Id>. The texts are joined without escaping, so
// callers pass text that is valid inside XML.
std::string Retorno(const std::string &operacao, const std::string &id, const std::string &mensagem,
                    const std::string &ns)
{
    return soaptest::Envelope(
        soaptest::Wrapper(operacao + "Response", ns,
                          "<" + operacao + "Result><Id>" + id + "</Id><Mensagem>" + mensagem +
                              "</Mensagem><Identificador>825</Identificador></" + operacao + "Result>"));
}

// Gives HTTP 200 whatever the id, because the partner's verdict lies in the Id and not in the
// status: the refusal tests use this same helper with id "0". The namespace can be replaced for
// the test that runs on the registered contract.
loopback::Reply Aceita(const std::string &operacao, const std::string &id, const std::string &mensagem,
                       const std::string &ns = NsServico)
{
    return loopback::Reply(200, Retorno(operacao, id, mensagem, ns), soaptest::XmlType);
}

// The company integrates with the fake; the manifest was never sent.
struct MundoEnvio : MundoViagem
{
    // The base has already inserted the company's parameter row and the fake member is already
    // constructed when this body runs. Both are needed here, one to be updated and the other to
    // give its address.
    MundoEnvio() { Integra(fake.Address().toStdString()); }

    void Integra(const std::string &url)
    {
        // Sets every value the send and the cancellation need, so a test that spoils one column
        // afterwards knows that column is the sole cause.
        Parametros({{"UTILIZA_MONITORAMENTO_VIAGEM", num(1)},
                    {"LAYOUT_INTEGRACAO", text("R")},
                    {"WEB_SERVICE_URL", text(url)},
                    {"WEB_SERVICE_USUARIO", text("usuario979")},
                    {"WEB_SERVICE_SENHA", text(Senha)},
                    {"CODIGO_CANCELAMENTO", text("ANOM-9")}});
    }

    // The manifest's monitoring columns, as one line.
    std::string Estado(double romaneio = Romaneio)
    {
        // Joins status, send time, send user, protocol, cancel time and cancel user with bars, and
        // puts a dash for null. A manifest never sent reads "-|-|-|-|-|-" and an accepted one
        // "A|2026-12-17 10:00|TESTE|123|-|-". The cast to int keeps the key from being written as
        // 825.000000.
        return db
            .value("SELECT NVL(STATUS_MONITORAMENTO, '-') || '|' || NVL(TO_CHAR(DATA_ENVIO_MONITORAMENTO, "
                   "'YYYY-MM-DD HH24:MI'), '-') || '|' || NVL(USUARIO_ENVIO_MONITORAMENTO, '-') || '|' || "
                   "NVL(TO_CHAR(PROTOCOLO_ENVIO_MONI), '-') || '|' || NVL(TO_CHAR(DATA_CANCELAMENTO_MONI, "
                   "'YYYY-MM-DD HH24:MI'), '-') || '|' || NVL(USUARIO_CANCELAMENTO_MONI, '-') FROM "
                   "TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                   std::to_string(static_cast<int>(romaneio)))
            .bytes;
    }

    romaneio::RespostaMonitoramento Envia(bool gravar, double romaneio = Romaneio)
    {
        // Each call works on a newly made service, so whatever one call leaves for the next has to
        // be in the database.
        return Servico().EnviarViagemMonitoramento(gravar, romaneio, 1);
    }
    romaneio::RespostaMonitoramento Cancela(bool gravar, const QString &identificador = QStringLiteral("825"))
    {
        // The trip id is fixed at 123, the Id most tests let the partner give to the send. The
        // identifier is text and names the manifest to be recorded, which is why a test can pass
        // one that is no number.
        return Servico().CancelarViagemMonitoramento(123, identificador, {}, gravar, 1);
    }

    soaptest::FakeSoapService fake{"/sivirafull/Service.asmx"};
    // Read again at each Servico() call, so a test may shorten a wait halfway and the next send
    // already uses it.
    soap::TransportOptions opcoes{.connectTimeoutMs = 2000, .answerTimeoutMs = 1500};
    // The service as the module makes it, with the waits set now.
    monitoramento::TIntegracaoMonitoramento Servico() const
    {
        return monitoramento::TIntegracaoMonitoramento(ContratoMonitoramentoTeste(), opcoes);
    }
};

// gtest constructs a new object for each test, so every test starts with its own database, fake
// and waits.
class EnvioMonitoramentoTest : public ::testing::Test, public MundoEnvio
{
};

// One company setting put out of order and the message expected for it. The name in the base
// labels the case in the test's output.
struct CasoParametro : casetable::NamedCase
{
    testdb::Column valor;
    QString mensagem;
};

class ParametrosEnvioTest : public EnvioMonitoramentoTest, public testing::WithParamInterface<CasoParametro>
{
};

// Nothing is sent or stored, with or without recording, for the send and
// the cancellation alike.
TEST_P(ParametrosEnvioTest, StopBeforeAnythingIsSent)
{
    // Runs after the constructor's full set of parameters and replaces a single column of it.
    Parametros({GetParam().valor});
    // Both operations are ready to be accepted, so a request that slipped out would come back as
    // code 123 or 5 instead of -1.
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    fake.Answer(AcaoCancela, Aceita("CancelarViagem", "5", "OK"));
    // The braces run the send first and then the cancellation, both before the first check. The
    // two results must satisfy the same expectations.
    for (const romaneio::RespostaMonitoramento &r : {Envia(true), Cancela(true)}) {
        EXPECT_EQ(r.codigo, -1);
        EXPECT_EQ(r.mensagem, GetParam().mensagem);
        EXPECT_EQ(r.xmlEnvio, "");
        EXPECT_EQ(r.xmlRetorno, "");
    }
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(Estado(), "-|-|-|-|-|-");
    // The stored XML is not part of the Estado line, so it needs a check of its own.
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "XML_ENVIO_MONITORAMENTO IS NOT NULL"), 0);
}

// The first three cases mean that the company does not use this integration: switch at 0, switch
// null, or a layout other than "R". They give code -1 with no message. The last three have the
// integration on but lack a setting, and the message names the one that is missing.
INSTANTIATE_TEST_SUITE_P(
    Parametros, ParametrosEnvioTest,
    testing::Values(
        CasoParametro{{"Desligado"}, {"UTILIZA_MONITORAMENTO_VIAGEM", num(0)}, ""},
        CasoParametro{{"SemChave"}, {"UTILIZA_MONITORAMENTO_VIAGEM", Nulo}, ""},
        CasoParametro{{"OutroLayout"}, {"LAYOUT_INTEGRACAO", text("S")}, ""},
        CasoParametro{{"SemUrl"}, {"WEB_SERVICE_URL", Nulo}, "URL do webservice não está parametrizado!"},
        CasoParametro{
            {"SemUsuario"}, {"WEB_SERVICE_USUARIO", Nulo}, "O Usuário do webservice não está parametrizado!"},
        CasoParametro{
            {"SemSenha"}, {"WEB_SERVICE_SENHA", Nulo}, "A Senha do webservice não está parametrizado!"}),
    casetable::CaseName);

TEST_F(EnvioMonitoramentoTest, AcceptedTripGoesWithTheRealLoginAndIsStoredWithoutThePassword)
{
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    const romaneio::RespostaMonitoramento r = Envia(true);
    // The code is the partner's Id as a number, and the message joins Id and text, here "123" and
    // "OK", with a dash between.
    EXPECT_EQ(r.codigo, 123);
    EXPECT_EQ(r.mensagem, "123 - OK");

    // An assertion that stops the test, because the next statement indexes the first request.
    ASSERT_EQ(fake.Requests().size(), 1u);
    const loopback::RecordedRequest pedido = fake.Requests()[0];
    // The header's value carries its own double quotes, as SOAP 1.1 writes the action.
    EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + AcaoEnvio + "\"");
    const std::string &corpo = pedido.body;
    const auto login = corpo.find("<Login>usuario979</Login>");
    const auto senha = corpo.find(std::string("<Senha>") + Senha + "</Senha>");
    const auto viagem = corpo.find("<Viagem>");
    // The positions must be real before they are compared: npos is the largest value, so a missing
    // password would otherwise still count as coming after the login.
    ASSERT_NE(login, std::string::npos) << corpo;
    ASSERT_NE(senha, std::string::npos);
    ASSERT_NE(viagem, std::string::npos);
    // The operation's arguments are expected in the order login, password, trip.
    EXPECT_LT(login, senha);
    EXPECT_LT(senha, viagem);
    // The wire keeps the stored time with the UTC designator; sums go with one decimal.
    EXPECT_NE(corpo.find("<EstimativaInicio>2026-12-20T10:00:00Z</EstimativaInicio>"), std::string::npos);
    // Customer A's two invoices are worth 1000.25 and 234.31; their sum 1234.56 leaves as 1234.6.
    // A whole weight of 12 still gets its decimal, 12.0.
    EXPECT_NE(corpo.find("<Valor>1234.6</Valor>"), std::string::npos);
    EXPECT_NE(corpo.find("<Peso>12.0</Peso>"), std::string::npos);

    // The request on the wire held the password, yet the copy handed back has an empty Senha
    // element in its place. That copy is also the one stored, as the comparison with the column
    // below shows.
    EXPECT_FALSE(r.xmlEnvio.contains(QLatin1String(Senha)));
    EXPECT_TRUE(r.xmlEnvio.contains(QStringLiteral("<Senha xmlns=\"\"/>")));
    // The fake's answer nests the Id inside ImportarViagemResult, while here it stands directly
    // under the response element and is indented. The returned text is therefore a rewritten form
    // of the answer and not its raw bytes.
    EXPECT_TRUE(r.xmlRetorno.contains(QStringLiteral("<ImportarViagemResponse>\n        <Id>123</Id>")));
    // The time is the fixture's clock, and the protocol is the Id the partner returned.
    EXPECT_EQ(Estado(), "A|2026-12-17 10:00|TESTE|123|-|-");
    EXPECT_EQ(QString::fromStdString(Texto("SELECT XML_ENVIO_MONITORAMENTO FROM TELVO_VEN.ROMANEIO WHERE "
                                           "SEQUENCIAL_ROMANEIO = 825")),
              r.xmlEnvio);
    EXPECT_EQ(QString::fromStdString(Texto("SELECT XML_RETORNO_MONITORAMENTO FROM TELVO_VEN.ROMANEIO WHERE "
                                           "SEQUENCIAL_ROMANEIO = 825")),
              r.xmlRetorno);
}

TEST_F(EnvioMonitoramentoTest, WithoutRecordingTheManifestStaysAsItWas)
{
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    // Turning recording off does not turn off the send: the partner's code still comes back, and
    // the checks below look for what must not have been written.
    EXPECT_EQ(Envia(false).codigo, 123);
    EXPECT_EQ(Estado(), "-|-|-|-|-|-");
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "XML_ENVIO_MONITORAMENTO IS NOT NULL"), 0);
}

// Id 0 is a refusal: its message, and a pending send with nothing of an
// acceptance, also over an earlier one.
TEST_F(EnvioMonitoramentoTest, RefusalIsRecordedAsPending)
{
    // An accepted send comes first so that the refusal has a date, a user and a protocol to clear.
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    Envia(true);
    // The new answer takes the place of the earlier one for this action.
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "0", "Viagem já importada"));
    const romaneio::RespostaMonitoramento r = Envia(true);
    // A refusal is 0 and not -1: the partner did answer, so the outcome is recorded. The failures
    // tested further down give -1 and leave the manifest alone.
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.mensagem, "0 - Viagem já importada");
    EXPECT_EQ(Estado(), "P|-|-|-|-|-");
}

// One way for the exchange to fail. The step in prepara receives the whole world, since a case may
// change the answers, the company's address or the waits.
struct CasoFalha : casetable::NamedCase
{
    std::function<void(MundoEnvio &)> prepara;
    std::string causa; // part of the failure's text
};

class FalhaEnvioTest : public EnvioMonitoramentoTest, public testing::WithParamInterface<CasoFalha>
{
};

TEST_P(FalhaEnvioTest, ReportsTheCauseAndChangesNothing)
{
    // The manifest is first brought to status A, so a failure that wrote anything over the send
    // would show in the comparison at the end.
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    Envia(true);
    fake.Answer(AcaoCancela, Aceita("CancelarViagem", "5", "OK"));
    // Must come after the accepted send, because it breaks the very answers or settings that send
    // relied on.
    GetParam().prepara(*this);
    const std::string antes = Estado();
    // Recording is on in both calls, and still nothing may change. This separates a failure from a
    // refusal with Id 0, which does rewrite the manifest as pending.
    for (const romaneio::RespostaMonitoramento &r : {Envia(true), Cancela(true)}) {
        EXPECT_EQ(r.codigo, -1);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: ")))
            << r.mensagem.toStdString();
        EXPECT_NE(r.mensagem.toStdString().find(GetParam().causa), std::string::npos)
            << r.mensagem.toStdString();
        // The failure text may be shown to a user, so it must not carry the password.
        EXPECT_FALSE(r.mensagem.contains(QLatin1String(Senha)));
        EXPECT_EQ(r.xmlRetorno, "");
    }
    // Even when the exchange fails, the caller gets the trip's XML that was meant to go out.
    EXPECT_TRUE(Envia(false).xmlEnvio.contains(QStringLiteral("<Viagem>")));
    EXPECT_EQ(Estado(), antes);
}

// Gives the same reply to both operations, since every failure case is tried on the send and on
// the cancellation.
void Responde(MundoEnvio &m, loopback::Reply reply)
{
    m.fake.Answer(AcaoEnvio, reply);
    m.fake.Answer(AcaoCancela, reply);
}

// The cases cover a SOAP fault, HTTP errors without a SOAP body, no connection, a late answer, and
// well-formed answers that cannot be used. Where a case gives a cause, it must appear in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaEnvioTest,
    testing::Values(
        CasoFalha{
            {"Fault"},
            [](MundoEnvio &m) { Responde(m, soaptest::FaultReply(500, "soap:Server", "Login inválido")); },
            "Login inválido"},
        CasoFalha{{"Html500"},
                  [](MundoEnvio &m) {
                      // The body is HTML and holds no fault to quote, so the message is expected
                      // to show the status code.
                      Responde(m, loopback::Reply(500, "<html><body>erro</body></html>", "text/html"));
                  },
                  "500"},
        CasoFalha{{"Indisponivel503"}, [](MundoEnvio &m) { Responde(m, loopback::Reply(503, "")); }, "503"},
        CasoFalha{{"PortaFechada"},
                  [](MundoEnvio &m) { m.Integra("http://127.0.0.1:1/sivirafull/Service.asmx"); },
                  ""},
        CasoFalha{{"Demora"},
                  [](MundoEnvio &m) {
                      // The answer comes long after the client's wait, however short.
                      m.opcoes.answerTimeoutMs = 200;
                      // The reply waits 4000 ms against the client's 200 ms, so the call has given
                      // up long before. The operation name "X" plays no part, as the answer is not
                      // read in time.
                      Responde(m, Aceita("X", "1", "tarde").Delay(std::chrono::milliseconds(4000)));
                  },
                  ""},
        CasoFalha{{"SemResultado"},
                  [](MundoEnvio &m) {
                      // Built by hand because Aceita always includes the result element, and its
                      // absence is what this case is about.
                      m.fake.Answer(AcaoEnvio, loopback::Reply(200,
                                                               soaptest::Envelope(soaptest::Wrapper(
                                                                   "ImportarViagemResponse", NsServico, "")),
                                                               soaptest::XmlType));
                      m.fake.Answer(AcaoCancela,
                                    loopback::Reply(200,
                                                    soaptest::Envelope(soaptest::Wrapper(
                                                        "CancelarViagemResponse", NsServico, "")),
                                                    soaptest::XmlType));
                  },
                  "Result"},
        CasoFalha{{"IdNaoNumerico"},
                  [](MundoEnvio &m) {
                      // An Id that is no number must count as a failure that quotes it, and not be
                      // read as 0, which would record a refusal.
                      m.fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "abc", "OK"));
                      m.fake.Answer(AcaoCancela, Aceita("CancelarViagem", "abc", "OK"));
                  },
                  "abc"}),
    casetable::CaseName);

TEST_F(EnvioMonitoramentoTest, CancelSendsTheCompanysAnomalyAndRecordsIt)
{
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    Envia(true);
    // Moves the clock by almost a day, so that the cancellation's time cannot be confused with the
    // send's in the final line.
    db.setClock(2026, 12, 18, 9, 30);
    fake.Answer(AcaoCancela, Aceita("CancelarViagem", "5", "Cancelada"));
    const romaneio::RespostaMonitoramento r = Cancela(true);
    EXPECT_EQ(r.codigo, 5);
    EXPECT_EQ(r.mensagem, "5 - Cancelada");
    // Unlike a send, a cancellation hands back no request XML, just the partner's answer.
    EXPECT_EQ(r.xmlEnvio, "");
    EXPECT_TRUE(r.xmlRetorno.contains(QStringLiteral("<CancelarViagemResponse>\n        <Id>5</Id>")));
    // The accepted send is also among the recorded requests, so the cancellation is the last one.
    const loopback::RecordedRequest pedido = fake.Requests().back();
    EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + AcaoCancela + "\"");
    // ANOM-9 comes from the company's CODIGO_CANCELAMENTO, while the trip id and the identifier
    // are those passed by Cancela.
    for (const std::string parte :
         {"<Login>usuario979</Login>", "<Senha>segredo-979</Senha>", "<IdViagem>123</IdViagem>",
          "<Identificador>825</Identificador>", "<Anomalia>ANOM-9</Anomalia>"})
        EXPECT_NE(pedido.body.find(parte), std::string::npos) << parte;
    // The status becomes C, and the send's time, user and protocol stay beside the cancellation's
    // own time and user.
    EXPECT_EQ(Estado(), "C|2026-12-17 10:00|TESTE|123|2026-12-18 09:30|TESTE");
}

TEST_F(EnvioMonitoramentoTest, RefusedCancelAndUnnumberedManifestLeaveTheSendAccepted)
{
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    Envia(true);
    // A refused cancellation differs from a refused send: the trip is still valid at the partner,
    // so the status stays A instead of going to P.
    fake.Answer(AcaoCancela, Aceita("CancelarViagem", "0", "Viagem em andamento"));
    EXPECT_EQ(Cancela(true).mensagem, "0 - Viagem em andamento");
    fake.Answer(AcaoCancela, Aceita("CancelarViagem", "5", "OK"));
    // The partner is set to accept, yet "ROM825" gives no manifest number to record against, so
    // the result is a failure.
    const romaneio::RespostaMonitoramento semNumero = Cancela(true, QStringLiteral("ROM825"));
    EXPECT_EQ(semNumero.codigo, -1);
    EXPECT_TRUE(semNumero.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: ")));
    EXPECT_EQ(Estado(), "A|2026-12-17 10:00|TESTE|123|-|-");
}

// The record of an accepted send is one statement: when it fails, nothing of
// it stays and the send is reported as failed, not as accepted.
TEST(EnvioMonitoramentoFalhas, AFailedRecordLeavesTheManifestAndIsNoSuccess)
{
    // The world is held in an optional and not in a fixture, because the walk needs a fresh one
    // for its runs and the callbacks reach the current one through this variable.
    std::optional<MundoEnvio> mundo;
    testdb::FaultWalk walk =
        testdb::WalkOnFreshWorlds(mundo, std::function<void(MundoEnvio &)>([](MundoEnvio &m) {
                                      m.fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
                                  }));
    std::optional<romaneio::RespostaMonitoramento> resposta;
    // The response is kept outside the lambda so that the callbacks for success and failure can
    // read what the last run returned.
    walk.unit = [&] { resposta = mundo->Envia(true); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(resposta->codigo, 123);
        EXPECT_EQ(mundo->Estado(), "A|2026-12-17 10:00|TESTE|123|-|-");
    };
    // The database error must not leave the service as an exception. It comes back as code -1 with
    // the injected text in the message, although the partner had accepted the trip.
    walk.afterFailure = [&](const testdb::FaultStep &passo, const testdb::FaultOutcome &saida) {
        EXPECT_FALSE(saida.thrown) << passo.Describe();
        EXPECT_EQ(resposta->codigo, -1) << passo.Describe();
        EXPECT_TRUE(resposta->mensagem.contains(QLatin1String(testdb::injectedFaultMessage)))
            << passo.Describe();
    };
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 1);
}

// Another user removes the manifest while the partner answers: the record
// finds no manifest and says so.
TEST_F(EnvioMonitoramentoTest, AManifestRemovedDuringTheSendIsReportedNotRecorded)
{
    db.addUser("OUTRO", "outro");
    const auto outro = db.connect("OUTRO", "outro");
    // The deletions run while the fake is preparing its answer. The trip has been read and sent by
    // then, but its result has not yet been recorded, which is the moment this test needs.
    fake.Answer(AcaoEnvio, [&](const loopback::RecordedRequest &) {
        // Removes the invoice, then the order, then the manifest, from the dependent rows up.
        // Manifest 828 is used because it has a single order and a single invoice, so three
        // statements clear it.
        outro->prepare("DELETE FROM TELVO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 95976")->execute();
        outro->prepare("DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 828")->execute();
        outro->prepare("DELETE FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 828")->execute();
        return Aceita("ImportarViagem", "77", "OK");
    });
    const romaneio::RespostaMonitoramento r = Envia(true, RomaneioAvulso);
    // The partner took the trip as 77, but the caller must not be told of a success that has no
    // manifest to hold it.
    EXPECT_EQ(r.codigo, -1);
    EXPECT_EQ(r.mensagem, "Falha no envio do XML. Erro: Romaneio 828 não encontrado.");
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 828"), 0);
}

// What one session records another sees.
TEST_F(EnvioMonitoramentoTest, ARecordedSendIsSeenByAnotherSession)
{
    db.addUser("OUTRO", "outro");
    const auto outro = db.connect("OUTRO", "outro");
    fake.Answer(AcaoEnvio, Aceita("ImportarViagem", "123", "OK"));
    Envia(true);
    // A second session sees committed rows only, so finding the status here shows that the record
    // was committed by the time Envia returned.
    auto consulta =
        outro->prepare("SELECT STATUS_MONITORAMENTO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 825");
    consulta->execute();
    ASSERT_TRUE(consulta->next());
    EXPECT_EQ(consulta->value(0).bytes, "A");
}

// At load the record window's factory gives the service on the contract the
// load registered, which sends to the company's address.
TEST_F(EnvioMonitoramentoTest, TheLoadRegistersTheServiceTheRecordWindowMakes)
{
    // The factory is shared by the whole program, so it is emptied first. With none registered,
    // the object given still answers, with -1 and without sending.
    romaneio::RegistraFabricaMonitoramentoViagem({});
    EXPECT_EQ(romaneio::CriaMonitoramentoViagem()->EnviarViagemMonitoramento(false, Romaneio, 1).codigo, -1);
    EXPECT_TRUE(fake.Requests().empty());
    // Runs the registered startup units, which is how the module puts its own factory in place.
    for (const auto &startup : shell::StartupUnits())
        startup();
    const std::unique_ptr<romaneio::MonitoramentoViagem> registrado = romaneio::CriaMonitoramentoViagem();
    ASSERT_NE(dynamic_cast<monitoramento::TIntegracaoMonitoramento *>(registrado.get()), nullptr);
    // The registered contract has its own namespace, not the tests' root, so the actions and the
    // answers must be built from it. The requests still reach the fake, because the address comes
    // from the company's parameters.
    const std::string ns = ravex::ContratoRavexRegistrado().EnderecoPadrao().toStdString();
    fake.Answer(ns + "/ImportarViagem", Aceita("ImportarViagem", "321", "OK", ns));
    fake.Answer(ns + "/CancelarViagem", Aceita("CancelarViagem", "9", "Cancelada", ns));
    const romaneio::RespostaMonitoramento envio = registrado->EnviarViagemMonitoramento(false, Romaneio, 1);
    EXPECT_EQ(envio.mensagem, "321 - OK");
    // The send ran with recording off, so the text read back next must come from this call.
    registrado->GravarXMLMonitoramento(envio.xmlEnvio, false, Romaneio);
    EXPECT_EQ(registrado->LerXMLMonitoramento(false, Romaneio), envio.xmlEnvio);
    EXPECT_EQ(registrado->CancelarViagemMonitoramento(321, QStringLiteral("825"), {}, false, 1).mensagem,
              "9 - Cancelada");
    // One send and one cancellation: neither the call made before the load nor the writing and
    // reading of the XML reached the partner.
    EXPECT_EQ(fake.Requests().size(), 2u);
}

} // namespace viagem_envio_test
