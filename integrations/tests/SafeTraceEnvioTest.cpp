// The transmission of a manifest's traceability documents to the partner
// (a loopback fake of its port), the failure e-mail and the export.

#include "SafeTraceFixture.h"

#include "U_IntegracaoSafeTrace.h"
#include "WSIntegracaoSafeTrace.h"

#include "Exceptions.h"
#include "FakeSoapService.h"
#include "FaultInjection.h"
#include "LoopbackServer.h"
#include "ModuleLifecycle.h"
#include "ShellSettings.h"
#include "ScriptedDialogs.h"
#include "StatementLog.h"
#include "TDatabase.h"
#include "U_DataModule_Library.h"
#include "TStrings.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace safetracetest;

// Sends the stored documents of a manifest's orders to a fake SOAP partner and checks the error
// text, the requests received and the rows changed. The fixture loads the module, fills the
// company's settings and stores two order documents and a manifest row in situation E. A test
// queues replies in respostas, which Proxima hands out one per request, and then calls Enviar,
// which turns a raised error into text. After a good send the manifest keeps E and gains a user;
// after a failed one it goes to P and an e-mail is queued in TELVO.NOTIFICACAO.
const char Senha[] = "segredo-984";
constexpr double OutroPedido = 95984;
const dbserver::Value Nulo = dbserver::Value::null();

// The partner's answer: the string result inside the operation's wrapper,
// in the namespace the request came in.
std::string Namespace(const std::string &corpo)
{
    // Finds the first default namespace and returns what stands between its quotes; the 7 skips
    // the searched text itself. For xmlns="urn:x" the result is urn:x. A prefixed declaration such
    // as xmlns:soap does not match, because a colon follows xmlns there. Without a default
    // namespace the result is empty.
    const auto inicio = corpo.find("xmlns=\"");
    if (inicio == std::string::npos)
        return {};
    const auto fim = corpo.find('"', inicio + 7);
    return corpo.substr(inicio + 7, fim - inicio - 7);
}

// The text goes into the reply unescaped, so it has to be valid as XML content.
loopback::Reply Responde(const loopback::RecordedRequest &pedido, const std::string &texto)
{
    return loopback::Reply(200,
                           soaptest::Envelope(soaptest::Wrapper("xmlResponse", Namespace(pedido.body),
                                                                "<return>" + texto + "</return>")),
                           soaptest::XmlType);
}

// The text of one element of a recorded request.
std::string Elemento(const std::string &corpo, const std::string &nome)
{
    // The name may carry a namespace prefix but no attributes, since the closing bracket must
    // follow it directly. The capture ends at the next opening bracket, so a document sent as
    // escaped text comes back whole and still escaped. With no match the result is empty.
    const QRegularExpression re(QString::fromStdString("<(?:\\w+:)?" + nome + ">([^<]*)<"));
    return re.match(QString::fromStdString(corpo)).captured(1).trimmed().toStdString();
}

// The module is loaded, as the host loads it, so the documents are read
// through the second connection. The plant integrates with the fake; the manifest has documents stored
// for two orders of its participating customer, 95980 and 95984; 95981's
// customer only belongs to the group, so it has no document to send.
class SafeTraceEnvio : public testing::Test
{
protected:
    SafeTraceEnvio()
    {
        // The server's role password and the one in the settings must be equal, or the second
        // connection cannot be made ready; a later test changes one of them to cause just that.
        world.db.server().setRolePassword("TELVO_USER", "papel-de-teste");
        ShellSettings settings;
        settings.RolePassword = QStringLiteral("papel-de-teste");
        // Short enough for a stalling partner to time out within the test.
        settings.TraceabilityAnswerTimeoutMs = 1500;
        shell::LoadModule(settings, pasta.path());
        shell::SyncWithHost(world.db.connection());
        // The handler only passes each request on to Proxima, so a test changes the replies by
        // filling the queue and leaves the fake alone.
        fake.Answer("", [this](const loopback::RecordedRequest &r) { return Proxima(r); });
        // User and password are stored with blanks around them on purpose: the request is expected
        // to carry them without.
        Parametros(fake.Address().toStdString(), "  usuario984 ", std::string("  ") + Senha + " ",
                   "rastro@planta1");
        // This default sender is the address the queued e-mail must show as its origin.
        world.db.insert("TELVO.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", num(98101)},
                                                       {"REMETENTE_DEFAULT", text("expedicao@planta1")}});
        world.Pedido(OutroPedido, 1, 1140);
        Documento(PedidoComCaixa, "<pedido>95980</pedido>");
        Documento(OutroPedido, "<pedido>95984</pedido>");
        // The row has no sending user yet, which Situacao shows as a dash. Its own key, 98120, is
        // what the notification refers to later, not the manifest's number.
        world.db.insert("TELVO_VEN.SAFETRACE", {{"ID_SAFETRACE", num(98120)},
                                                {"SEQUENCIAL_ROMANEIO", num(Romaneio)},
                                                {"XML_REMESSA", text("<romaneio/>")},
                                                {"SITUACAO", text("E")}});
    }

    // The body runs before the members are destroyed, so the module is unloaded while the database
    // and the fake partner still exist.
    ~SafeTraceEnvio() override { shell::UnloadModule(); }

    // Replaces all the settings of company 1 at once, so a test that cares about one of them still
    // has to pass the rest. The company integrates unless told otherwise.
    void Parametros(const std::string &url, const std::string &usuario, const std::string &senha,
                    const std::string &destinatario, int integra = 1)
    {
        // An empty argument is stored as null, which is how the tests express a setting that was
        // not filled in.
        auto valor = [](const std::string &t) { return t.empty() ? Nulo : text(t); };
        world.db.exec("UPDATE TELVO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = :I, URL_SAFE_TRACE = :U, "
                      "USUARIO_SAFE_TRACE = :S, SENHA_SAFE_TRACE = :P, DESTINATARIO_SAFE_TRACE = :D, "
                      "ID_AUTO_TEXTO_SAFE_TRACE = 98110 WHERE CODIGO_EMPRESA = 1",
                      {{"I", num(integra)},
                       {"U", valor(url)},
                       {"S", valor(usuario)},
                       {"P", valor(senha)},
                       {"D", valor(destinatario)}});
    }

    // The key is the order's number plus 100, so 95980 gets 96080. A second document for the same
    // order would repeat that key and needs its own insert, unless the first was deleted.
    void Documento(double pedido, const std::string &xml)
    {
        world.db.insert("TELVO_VEN.SAFETRACE_PEDIDO", {{"ID_SAFETRACE_PEDIDO", num(pedido + 100)},
                                                       {"SEQUENCIAL_PEDIDO", num(pedido)},
                                                       {"XML_REMESSA", text(xml)},
                                                       {"SITUACAO", text("E")}});
    }

    // Uses the fixed key the settings point to, so an earlier text has to be deleted before this
    // is called again.
    void AutoTexto(const dbserver::Value &assunto, const dbserver::Value &mensagem)
    {
        world.db.insert("TELVO.AUTO_TEXTO", {{"ID_AUTO_TEXTO", num(98110)},
                                             {"ID_PROCESSO_NOTIFICACAO", num(98101)},
                                             {"ASSUNTO", assunto},
                                             {"MENSAGEM", mensagem}});
    }

    // Takes the queued replies in order, one per request, and answers OK once the queue is empty.
    // Tests that expect success therefore need not queue anything.
    loopback::Reply Proxima(const loopback::RecordedRequest &r)
    {
        if (respostas.empty())
            return Responde(r, "OK");
        // Copied out before the pop, which destroys the function held in the queue.
        auto resposta = respostas.front();
        respostas.pop_front();
        return resposta(r);
    }
    void Respondem(std::initializer_list<std::string> textos)
    {
        // The text is captured by value because the list ends with the call, while the reply is
        // built later, when a request arrives.
        for (const std::string &t : textos)
            respostas.push_back([t](const loopback::RecordedRequest &r) { return Responde(r, t); });
    }

    // Sends for company 1 and the fixture's manifest, and gives the error message, or the words
    // "<sem erro>" when nothing was raised.
    std::string Enviar(QString xml = QStringLiteral("<romaneio/>"), bool grava = false)
    {
        return Mensagem([&] { safetrace::EnviarSafeTrace(xml, grava, 1, Romaneio); });
    }

    // Joins the situation and the sending user, with a dash for a null user. The fixture's
    // untouched row reads "E|-".
    std::string Situacao()
    {
        return world.db
            .value("SELECT SITUACAO || '|' || NVL(USUARIO_ENVIO, '-') FROM TELVO_VEN.SAFETRACE WHERE "
                   "SEQUENCIAL_ROMANEIO = :R",
                   {{"R", num(Romaneio)}})
            .bytes;
    }
    std::int64_t Emails() { return world.db.count("TELVO.NOTIFICACAO"); }
    // Takes the row with the highest key, the newest. The argument is placed in the statement as
    // it is, so it may be a whole expression that joins several columns.
    std::string UltimoEmail(const char *coluna)
    {
        return world.db
            .value(std::string("SELECT ") + coluna + " FROM TELVO.NOTIFICACAO ORDER BY ID_NOTIFICACAO DESC")
            .bytes;
    }
    // Documents are in the order the partner received them and still escaped, as Elemento leaves
    // them.
    std::vector<std::string> Enviados()
    {
        std::vector<std::string> documentos;
        for (const auto &r : fake.Requests())
            documentos.push_back(Elemento(r.body, "xml"));
        return documentos;
    }

    SafeTraceWorld world{false};
    QTemporaryDir pasta;
    soaptest::FakeSoapService fake{"/LeitorCarnesWS"};
    std::deque<std::function<loopback::Reply(const loopback::RecordedRequest &)>> respostas;
    ScriptedDialogs dialogos;
};

// --- Settings ---------------------------------------------------------------

TEST_F(SafeTraceEnvio, EachMissingSettingStopsBeforeAnythingIsSentOrChanged)
{
    struct Caso
    {
        const char *url, *usuario, *senha, *destinatario, *mensagem;
    };
    // Kept in a variable because the cases below hold plain pointers into it.
    const std::string url = fake.Address().toStdString();
    // Each of the first four rows leaves one setting out. The last leaves out all of them and so
    // fixes the order of the checks: the address is reported first.
    const Caso casos[] = {
        {"", "u", "s", "d", "URL do webservice não está parametrizado!"},
        {url.c_str(), "", "s", "d", "O Usuário do webservice não está parametrizado!"},
        {url.c_str(), "u", "", "d", "A Senha do webservice não está parametrizado!"},
        {url.c_str(), "u", "s", "",
         "O email do destinatário de Notificação em caso de falha de envio/estrutura não está "
         "parametrizado!"},
        {"", "", "", "", "URL do webservice não está parametrizado!"},
    };
    for (const Caso &c : casos) {
        Parametros(c.url, c.usuario, c.senha, c.destinatario);
        EXPECT_EQ(Enviar(), c.mensagem);
        EXPECT_TRUE(fake.Requests().empty());
        // A missing setting is not a failed transmission: the manifest is not made pending and no
        // e-mail is queued.
        EXPECT_EQ(Situacao(), "E|-");
        EXPECT_EQ(Emails(), 0);
    }
}

TEST_F(SafeTraceEnvio, ACompanyThatDoesNotIntegrateSendsNothing)
{
    // Only 1 means that the company integrates; 2 counts as no, like 0. The settings are empty
    // too, so checking them before this flag would raise an error and fail the test.
    for (int integra : {0, 2}) {
        Parametros("", "", "", "", integra);
        EXPECT_EQ(Enviar(), "<sem erro>");
    }
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(Situacao(), "E|-");
    EXPECT_EQ(Emails(), 0);
}

// --- The per-order loop -------------------------------------------------------

TEST_F(SafeTraceEnvio, AllAnsweredWellMarksTheManifestSent)
{
    Respondem({"OK", "Recebido"});
    EXPECT_EQ(Enviar(), "<sem erro>");
    // The documents travel as escaped text inside the xml element, lower order number first.
    EXPECT_EQ(Enviados(), (std::vector<std::string>{"&lt;pedido&gt;95980&lt;/pedido&gt;",
                                                    "&lt;pedido&gt;95984&lt;/pedido&gt;"}));
    EXPECT_NE(Situacao().find("E|"), std::string::npos);
    // The situation was E before the send as well, so only the user, no longer a dash, proves that
    // the manifest was marked.
    EXPECT_NE(Situacao(), "E|-");
    EXPECT_EQ(Emails(), 0);
}

TEST_F(SafeTraceEnvio, AnAnswerSayingFalhaStopsTheLoopAndQueuesOneEmail)
{
    // A third participating order after the failing one.
    world.Pedido(95985, 1, 1140);
    Documento(95985, "<pedido>95985</pedido>");
    // Neither the case of the word nor its place in the answer matters: at the start in small
    // letters, in capitals, or in the middle of a sentence.
    for (const char *falha : {"falha de estrutura", "FALHA de estrutura", "Houve uma Falha"}) {
        // Each round ends with the manifest pending and one e-mail queued, so both are put back
        // for the counts to hold in the next.
        world.db.exec("DELETE FROM TELVO.NOTIFICACAO");
        world.db.exec("UPDATE TELVO_VEN.SAFETRACE SET SITUACAO = 'E'");
        const auto antes = fake.Requests().size();
        // The first order succeeds and the second fails. A third request would simply be answered
        // OK, so only the count of requests can show that the loop stopped.
        Respondem({"OK", falha});
        EXPECT_EQ(Enviar(), std::string(safetrace::PrefixoFalhaEnvio) + falha + " Pedido: 95984");
        EXPECT_EQ(fake.Requests().size() - antes, 2u) << "the third order is not sent";
        EXPECT_EQ(Situacao().substr(0, 1), "P");
        ASSERT_EQ(Emails(), 1);
        const std::string mensagem = UltimoEmail("MENSAGEM");
        // The e-mail's text ends with the partner's answer exactly as it came, without the order's
        // number that the raised error adds.
        EXPECT_EQ(mensagem.substr(mensagem.size() - std::string(falha).size()), falha);
    }
}

TEST_F(SafeTraceEnvio, BadAnswersFailNamingTheCause)
{
    struct Caso
    {
        const char *nome;
        std::function<loopback::Reply(const loopback::RecordedRequest &)> resposta;
        const char *causa;
        // only the late answer is meant to outlast the sender's wait; the
        // others keep the settings' wait, room enough for a loaded machine
        int esperaMs = 0;
    };
    // Each row spoils the exchange at a different point, and all must end in the same kind of
    // error. The late reply comes after 4000 ms while its sender waits 200 ms, so the wait is sure
    // to end first.
    const Caso casos[] = {
        {"Fault", [](auto &) { return soaptest::FaultReply(500, "soap:Server", "Empresa bloqueada"); },
         "Empresa bloqueada"},
        {"HTML 500",
         [](auto &) { return loopback::Reply(500, "<html><body>Erro</body></html>", "text/html"); }, "500"},
        {"no envelope", [](auto &) { return loopback::Reply(200, "isto não é SOAP", "text/plain"); }, ""},
        {"closed",
         [](auto &) { return loopback::Reply(200, std::string(500, 'x'), "text/xml").CloseAfter(0); }, ""},
        {"timeout", [](auto &r) { return Responde(r, "OK").Delay(std::chrono::milliseconds(4000)); },
         "tempo esgotado", 200},
    };
    // Kept so that every case starts from the module's own options and gives them back afterwards.
    const soap::TransportOptions doModulo = safetrace::TransporteSafeTrace();
    for (const Caso &c : casos) {
        world.db.exec("DELETE FROM TELVO.NOTIFICACAO");
        respostas.push_back(c.resposta);
        soap::TransportOptions espera = doModulo;
        if (c.esperaMs)
            espera.answerTimeoutMs = c.esperaMs;
        safetrace::DefineTransporteSafeTrace(espera);
        const std::string erro = Enviar();
        // Put back right after the send, before the checks, so that the short wait of one case
        // does not reach the next.
        safetrace::DefineTransporteSafeTrace(doModulo);
        // Both prefixes must open the message in this order: the failed send outside, the failed
        // communication within.
        EXPECT_TRUE(ComecaCom(
            erro, (std::string(safetrace::PrefixoFalhaEnvio) + safetrace::PrefixoComunicacao).c_str()))
            << c.nome << ": " << erro;
        EXPECT_NE(erro.find(c.causa), std::string::npos) << c.nome << ": " << erro;
        // The error is shown to the user, so the partner's password may not appear in it.
        EXPECT_EQ(erro.find(Senha), std::string::npos) << c.nome;
        EXPECT_EQ(Situacao().substr(0, 1), "P") << c.nome;
        EXPECT_EQ(Emails(), 1) << c.nome;
    }
    // A port where nothing listens.
    Parametros("http://127.0.0.1:9/LeitorCarnesWS", "u", Senha, "d");
    world.db.exec("DELETE FROM TELVO.NOTIFICACAO");
    const std::string erro = Enviar();
    EXPECT_TRUE(ComecaCom(erro, safetrace::PrefixoFalhaEnvio)) << erro;
    EXPECT_NE(erro.find(safetrace::PrefixoComunicacao), std::string::npos) << erro;
    EXPECT_EQ(erro.find(Senha), std::string::npos);
    EXPECT_EQ(Emails(), 1);
}

// The [Traceability] section of the settings file gives the sender its
// timeouts when the module loads; without it they are the runtime's.
TEST_F(SafeTraceEnvio, TheSendersTimeoutsComeFromTheSettingsFile)
{
    struct Caso
    {
        const char *arquivo;
        int conexao, resposta;
    };
    // A default-constructed value supplies the runtime's timeouts, so the cases repeat no numbers
    // that could change there.
    const soap::TransportOptions padrao;
    // The second file sets one timeout and leaves the other at its default. The third shows that
    // the section's name is matched in any case, that blanks around the equals sign are optional,
    // and that a timeout of the Mail section has no effect here.
    const Caso casos[] = {
        {"", padrao.connectTimeoutMs, padrao.answerTimeoutMs},
        {"[Traceability]\nAnswerTimeoutMs = 1500\n", padrao.connectTimeoutMs, 1500},
        {"[traceability]\nConnectTimeoutMs=250\nAnswerTimeoutMs=900\n[Mail]\nSendTimeoutMs=5\n", 250, 900},
    };
    const QString ini = QDir(pasta.path()).filePath(QStringLiteral("boletim.ini"));
    for (const Caso &c : casos) {
        QFile arquivo(ini);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(c.arquivo);
        arquivo.close();
        // The sender gets its timeouts while the module loads, so the module loaded by the fixture
        // has to go first. The last one loaded stays for the fixture's destructor.
        shell::UnloadModule();
        ShellSettings settings = ReadShellSettings(ini);
        // The settings were just read anew from a file that holds no role password, so it has to
        // be given again.
        settings.RolePassword = QStringLiteral("papel-de-teste");
        shell::LoadModule(settings, pasta.path());
        EXPECT_EQ(safetrace::TransporteSafeTrace().connectTimeoutMs, c.conexao) << c.arquivo;
        EXPECT_EQ(safetrace::TransporteSafeTrace().answerTimeoutMs, c.resposta) << c.arquivo;
    }
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write("[Traceability]\nAnswerTimeoutMs=nunca\n");
    arquivo.close();
    // A timeout that is not a number is refused when the file is read, not replaced by the
    // default.
    EXPECT_THROW(ReadShellSettings(ini), Exception);
}

TEST_F(SafeTraceEnvio, TheRequestCarriesTheDocumentAndTheTrimmedAccount)
{
    EXPECT_EQ(Enviar(), "<sem erro>");
    ASSERT_FALSE(fake.Requests().empty());
    const auto r = fake.Requests().front();
    EXPECT_EQ(Elemento(r.body, "codigoEmpresa"), "usuario984");
    EXPECT_EQ(Elemento(r.body, "senha"), Senha);
    // The header has to be present, with a pair of quotes and nothing between them.
    EXPECT_EQ(r.Header("SOAPAction"), "\"\"");
}

// --- The second connection ---------------------------------------------------

TEST_F(SafeTraceEnvio, TheSecondConnectionTakesTheCompanyOrOne)
{
    struct Caso
    {
        const char *linha;
        double empresa;
    };
    // Only a number after the equals sign is taken, here 7. An empty value, a word or a missing
    // entry gives company 1.
    const Caso casos[] = {
        {"DEFAULT COMPANY=7", 7}, {"DEFAULT COMPANY=", 1}, {"DEFAULT COMPANY=sete", 1}, {"", 1}};
    for (const Caso &c : casos) {
        TStrings parametros;
        // The last case adds no line at all, so the list itself is empty.
        if (*c.linha)
            parametros.Add(QString::fromUtf8(c.linha));
        EXPECT_EQ(safetrace::EmpresaDaConexao(parametros), c.empresa) << c.linha;
    }
}

// The second connection is made ready as the module's own is: the
// application role, the language settings, then the company, in that order,
// and no statement text carries the partner's password.
TEST_F(SafeTraceEnvio, TheSecondConnectionSetsTheRoleTheLanguageThenTheCompany)
{
    std::vector<std::string> enviadas;
    {
        // The log lives only inside this block, so it records the send and not the fixture's
        // preparation. The statements are copied out before it ends.
        testdb::StatementLog log(world.db, *DataModule_Library->Database1);
        EXPECT_EQ(Enviar(), "<sem erro>");
        enviadas = log.statements();
    }
    // Gives the place of the first statement that contains the text, in any case, or -1 if none
    // does.
    auto posicao = [&](const std::string &trecho) {
        for (std::size_t i = 0; i < enviadas.size(); ++i)
            if (QString::fromStdString(enviadas[i])
                    .contains(QString::fromStdString(trecho), Qt::CaseInsensitive))
                return int(i);
        return -1;
    };
    const int papel = posicao("SET ROLE");
    const int nls = posicao("TELVO.SET_NLS_PARAMETERS");
    const int empresa = posicao("TELVO.PKG_TELVO.SET_EMPRESA");
    // A missing statement gives -1, which would pass as earlier than the others. Once the role is
    // known to be there, the two comparisons below also fail if a later step is missing.
    ASSERT_GE(papel, 0);
    EXPECT_LT(papel, nls);
    EXPECT_LT(nls, empresa);
    // Here -1 is the wanted result: no recorded statement contains the password.
    EXPECT_EQ(posicao(Senha), -1);
    EXPECT_EQ(fake.Requests().size(), 2u);
}

TEST_F(SafeTraceEnvio, AConnectionThatCannotBeSetUpFailsTheSendAndIsNotKept)
{
    // The server now expects another role password than the one the module was loaded with, so the
    // second connection opens onto a refusal.
    world.db.server().setRolePassword("TELVO_USER", "outro-papel");
    const std::string erro = Enviar();
    EXPECT_TRUE(ComecaCom(erro, safetrace::PrefixoFalhaEnvio)) << erro;
    // The error must not give away the role password the module tried.
    EXPECT_EQ(erro.find("papel-de-teste"), std::string::npos) << erro;
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(Situacao().substr(0, 1), "P");
    EXPECT_EQ(Emails(), 1);
    world.db.server().setRolePassword("TELVO_USER", "papel-de-teste");
    // The module is not reloaded in between, so this succeeds only if the connection that failed
    // was dropped and a new one set up. Both documents go out, although the manifest is pending by
    // now.
    EXPECT_EQ(Enviar(), "<sem erro>");
    EXPECT_EQ(fake.Requests().size(), 2u);
}

// --- Stored documents -----------------------------------------------------------

TEST_F(SafeTraceEnvio, TwoStoredDocumentsOfAnOrderAreSentTwiceAndTheirAnswersJoined)
{
    world.db.insert("TELVO_VEN.SAFETRACE_PEDIDO", {{"ID_SAFETRACE_PEDIDO", num(98150)},
                                                   {"SEQUENCIAL_PEDIDO", num(PedidoComCaixa)},
                                                   {"XML_REMESSA", text("<pedido>outro</pedido>")}});
    Respondem({"OK", "Recebido"});
    // Calls the step for a single order directly, with address and account as arguments, so the
    // company's settings play no part.
    const QString resposta = safetrace::EnviarPedidosSafeTrace(fake.Address(), QStringLiteral("u"),
                                                               QStringLiteral("s"), Romaneio, PedidoComCaixa);
    // One request per stored document, and the answers are joined with a comma in the order they
    // came.
    EXPECT_EQ(resposta, QStringLiteral("OK, Recebido"));
    EXPECT_EQ(fake.Requests().size(), 2u);
    // An order without stored documents gives an empty answer and no error.
    EXPECT_EQ(safetrace::EnviarPedidosSafeTrace(fake.Address(), QStringLiteral("u"), QStringLiteral("s"),
                                                Romaneio, PedidoDeFora),
              QString());
}

TEST_F(SafeTraceEnvio, AMissingDocumentIsStoredBeforeItIsSent)
{
    world.db.exec("DELETE FROM TELVO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 95980");
    // The document has to be stored whether or not the caller asks for the manifest to be saved.
    for (bool grava : {false, true}) {
        world.db.exec("DELETE FROM TELVO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 95980");
        const auto antes = fake.Requests().size();
        EXPECT_EQ(Enviar(QStringLiteral("<romaneio/>"), grava), "<sem erro>");
        EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE_PEDIDO",
                                 "SEQUENCIAL_PEDIDO = 95980 AND XML_REMESSA IS NOT NULL"),
                  1);
        const auto requests = fake.Requests();
        ASSERT_GE(requests.size(), antes + 1);
        // The request at this index is the round's first, for order 95980. The fixture's own
        // document had no numeroPedido element, so finding one proves that the text was generated
        // anew.
        EXPECT_NE(Elemento(requests[antes].body, "xml").find("numeroPedido&gt;95980"), std::string::npos)
            << Elemento(requests[antes].body, "xml");
    }
}

// --- Notification ----------------------------------------------------------------

TEST_F(SafeTraceEnvio, TheNotificationTakesItsTextOrTheDefaults)
{
    struct Caso
    {
        dbserver::Value assunto, mensagem;
        const char *assuntoFinal, *mensagemFinal;
    };
    // In the first case the marker is replaced by the manifest's number and the answer is added at
    // the end. In the second, subject and message are null and the defaults step in; the answer
    // then follows the full stop without a blank, and the spelling of the default text is part of
    // what is compared.
    const Caso casos[] = {
        {text("Rastreio"), text("Romaneio <sequencial_romaneio> falhou: "), "Rastreio",
         "Romaneio 98001 falhou: resposta"},
        {Nulo, Nulo, "Falha envio/estrutura Integração Safe Trace",
         "Falha ao enviar o XML de Integração Safe Trace para o romanenio 98001.resposta"},
    };
    for (const Caso &c : casos) {
        world.db.exec("DELETE FROM TELVO.AUTO_TEXTO");
        AutoTexto(c.assunto, c.mensagem);
        safetrace::NotificaFalhaSafeTrace(QStringLiteral("rastro@planta1"), QStringLiteral("resposta"),
                                          Romaneio, 98110, 1);
        EXPECT_EQ(UltimoEmail("ASSUNTO"), c.assuntoFinal);
        EXPECT_EQ(UltimoEmail("MENSAGEM"), c.mensagemFinal);
        // Read in one go as a joined text. The key is 98120, the manifest row's own, the sender
        // comes from the notification process, and the user is the one connected to the database.
        EXPECT_EQ(UltimoEmail("REMETENTE || '|' || DESTINATARIO || '|' || TIPO || '|' || ENVIADO || '|' || "
                              "TABELA || '|' || CHAVE || '|' || CODIGO_EMPRESA || '|' || USUARIO_CRIACAO"),
                  "expedicao@planta1|rastro@planta1|E|0|TELVO_VEN.SAFETRACE|98120|1|" +
                      world.db.value("SELECT TRIM(USER) FROM DUAL").bytes);
    }
}

TEST_F(SafeTraceEnvio, AFailingNotificationIsShownThenTheTransmissionFails)
{
    Respondem({"FALHA"});
    // The failed notification shows a message, and its answer must be waiting before the send
    // begins.
    dialogos.Answer(1);
    std::string erro;
    {
        // The fault ends with this block, so the checks after it read the database undisturbed.
        testdb::WriteFault falha(world.db, 2); // the "P", then the e-mail
        erro = Enviar();
        EXPECT_TRUE(falha.fired());
    }
    // The raised error is still the partner's refusal; the trouble with the e-mail is only shown,
    // and does not take its place.
    EXPECT_EQ(erro, std::string(safetrace::PrefixoFalhaEnvio) + "FALHA Pedido: 95980");
    ASSERT_EQ(dialogos.Messages().size(), 1u);
    EXPECT_TRUE(dialogos.Messages()[0].text.startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")));
    // The pending mark was written before the e-mail failed and must not be undone with it.
    EXPECT_EQ(Situacao().substr(0, 1), "P");
    EXPECT_EQ(Emails(), 0);
}

// --- Situation and export -----------------------------------------------------------

TEST_F(SafeTraceEnvio, SituationChangesStampOnlyWhatTheyShould)
{
    // Going to P leaves the user alone; going to E below records one.
    safetrace::AtualizaSituacaoSafeTrace(QStringLiteral("P"), Romaneio);
    EXPECT_EQ(Situacao(), "P|-");
    safetrace::AtualizaSituacaoSafeTrace(QStringLiteral("E"), Romaneio);
    EXPECT_NE(Situacao(), "E|-");
    // Cleared so that a user found afterwards can only come from the next call.
    world.db.exec("UPDATE TELVO_VEN.SAFETRACE SET USUARIO_ENVIO = NULL");
    // Unlike the plain change of situation, this call records the user with P as well.
    safetrace::RegistraEnvioSafeTrace(QStringLiteral("P"), Romaneio);
    EXPECT_NE(Situacao(), "P|-");
    // No row exists for manifest 1234, and the change must not create one.
    safetrace::AtualizaSituacaoSafeTrace(QStringLiteral("E"), 1234);
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE"), 1);
}

TEST_F(SafeTraceEnvio, ExportWritesOneUtf8FilePerStoredDocument)
{
    world.db.exec("UPDATE TELVO_VEN.SAFETRACE_PEDIDO SET XML_REMESSA = '<pedido>Açaí 95980</pedido>' WHERE "
                  "SEQUENCIAL_PEDIDO = 95980");
    // Hides the fixture's folder of the same name, which the module was loaded with, so the
    // exported files are kept apart from it.
    QTemporaryDir pasta;
    // The chosen name is only a pattern: A.xml becomes A_PED95980.xml and A_PED95984.xml, and no
    // plain A.xml is expected in the list.
    const QString escolhido = QDir(pasta.path()).filePath(QStringLiteral("A.xml"));
    const QString lista = safetrace::ExportarXMLSafeTrace(escolhido, Romaneio);
    const QString a = QDir::toNativeSeparators(QDir(pasta.path()).filePath(QStringLiteral("A_PED95980.xml")));
    const QString b = QDir::toNativeSeparators(QDir(pasta.path()).filePath(QStringLiteral("A_PED95984.xml")));
    // Every path in the list ends with CR and LF, the last one included, and uses the platform's
    // separators.
    EXPECT_EQ(lista.toStdString(), (a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n")).toStdString());
    QFile arquivo(a);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The bytes are compared as they are, so a byte order mark or another encoding of the accents
    // would fail here.
    EXPECT_EQ(arquivo.readAll(), QStringLiteral("<pedido>Açaí 95980</pedido>").toUtf8());

    world.db.exec("DELETE FROM TELVO_VEN.SAFETRACE_PEDIDO");
    QTemporaryDir vazia;
    // With nothing stored, the list is empty and no file is created.
    EXPECT_EQ(safetrace::ExportarXMLSafeTrace(QDir(vazia.path()).filePath(QStringLiteral("A.xml")), Romaneio),
              QString());
    EXPECT_TRUE(QDir(vazia.path()).entryList(QDir::Files).isEmpty());
    // The table was emptied above, so a document is stored first; without one there would be
    // nothing to write and the missing folder would go unnoticed.
    EXPECT_TRUE(ComecaCom(Mensagem([&] {
                              Documento(PedidoComCaixa, "<x/>");
                              safetrace::ExportarXMLSafeTrace(QStringLiteral("/sem/pasta/A.xml"), Romaneio);
                          }),
                          "Não foi possível gravar o arquivo"));
}

} // namespace
