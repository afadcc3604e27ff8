// A catalogued REST call against the fake checkout API: the outcome of each
// status, bad answers, the request as the server sees it, the expired link,
// the log row and the resource's pointer, and credentials along a redirect.

#include "CheckoutApiFake.h"

#include "QuorvaneCheckout_API_Regras.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using checkoutapi::RetornaJsonErro;
using checkoutapi::RetornaJsonLinkExpirado;

// Sends catalogued calls through the checkout connection to a fake API and compares three views of
// each: what the caller gets back, what the server received, and what was written to the log table
// and the resource's row. Most tests store a reply in the fake, run the call through Chama and
// then query the database. The outcome falls into success, with result OK, or failure, with an
// error JSON built from a fixed prefix and the answer. The log is written after the answer and
// does not change the call's result, even when it cannot be written.
const QString ResultadoOk = QStringLiteral("OK");

// Each test gets its own world of fake API, database and connection from the second base, so log
// counts start at zero.
class CheckoutChamada : public ::testing::Test, protected CheckoutApiMundo
{
protected:
    std::int64_t LinhasLog() { return db.count("TELVO_MAT.INTEGRACAO_LOG"); }
    // The default 2 is the row of CriarLinkPagamento, the resource most calls here use.
    std::string UltimaMensagem(int recurso = 2)
    {
        return Texto(
            "SELECT ULTIMA_MENSAGEM FROM TELVO_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = " +
            std::to_string(recurso));
    }
    // A column of the one log row.
    dbserver::Value Log(const std::string &coluna)
    {
        // Has no WHERE clause, so it suits tests that leave exactly one log row.
        return db.value("SELECT " + coluna + " FROM TELVO_MAT.INTEGRACAO_LOG");
    }
};

// ---- The outcome of each status ---------------------------------------------

struct StatusCase : casetable::NamedCase
{
    // Held as an optional so that "no answer" stays apart from any real status, 0 included.
    std::optional<int> status; // none: nothing answers
    std::string situacao;
    std::string ultimaMensagem;
    // The expected RESOLVE_INTEGRACAO: 1 for the rows that failed and 0 for those that succeeded.
    int resolve;
    bool ok;
    // What the caller's status variable holds after the call, which is its old value when nothing
    // answered.
    int statusDepois;
};

using CheckoutStatus = CheckoutTabela<StatusCase>;

TEST_P(CheckoutStatus, ClassifiesLogsAndAnswers)
{
    const StatusCase &c = GetParam();
    const std::string corpo = R"({"id":"L-1"})";
    // Declared outside the branch so that the refusing port stays held until the call has been
    // made; inside the else it would be released too early.
    std::optional<loopback::RefusingPort> recusa;
    if (c.status) {
        fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(*c.status, corpo, "application/json"));
    } else {
        recusa.emplace();
        // Points the API at a local port that refuses connections, so the failure comes at once
        // and without waiting for a timeout.
        fake.ApontaApi("http://127.0.0.1:" + std::to_string(recusa->Port()));
    }

    const ResultadoChamada r = Chama({});

    // The failure text is the prefix followed by the answer's body. With no answer just the prefix
    // remains, its trailing blank included.
    const QString falha =
        QStringLiteral("Erro ao executar ") + (c.status ? QString::fromStdString(corpo) : "");
    EXPECT_EQ(r.resultado, c.ok ? ResultadoOk : RetornaJsonErro(falha));
    EXPECT_EQ(r.status, c.statusDepois);
    // The raw body reaches the caller even on failure; the error JSON goes in the result alone.
    EXPECT_EQ(r.retorno, c.status ? QString::fromStdString(corpo) : QString());
    // Asserted because the queries below read the log without a filter and expect a single row.
    ASSERT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 1);
    EXPECT_EQ(db.value("SELECT SITUACAO FROM TELVO_MAT.INTEGRACAO_LOG").bytes, c.situacao);
    EXPECT_EQ(db.value("SELECT RESOLVE_INTEGRACAO FROM TELVO_MAT.INTEGRACAO_LOG").number, c.resolve);
    // The message column holds the body on success and the prefixed failure text otherwise.
    EXPECT_EQ(db.value("SELECT MENSAGEM_RETORNO FROM TELVO_MAT.INTEGRACAO_LOG").bytes,
              (c.ok ? QString::fromStdString(corpo) : falha).toStdString());
    // The resource's row keeps a short summary of the last call, while the detailed situation is
    // in the log row.
    EXPECT_EQ(
        db.value("SELECT ULTIMA_MENSAGEM FROM TELVO_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 2")
            .bytes,
        c.ultimaMensagem);
}

const std::string SituacaoConcluida = "Integração Concluida",
                  SituacaoCliente = "Integração Pendente (Cliente)",
                  SituacaoServidor = "Integração Pendente (Servidor)",
                  SituacaoDesconhecida = "ERRO DESCONHECIDO";
const std::string MensagemOk = "Integração OK", MensagemPendencias = "Integração com pendências";

// The rows sit on both sides of each change of outcome: 299 and 300, 414 and 415, 499 and 500, 511
// and 512. So 414 is still the client's, 415 is already unknown, 500 to 511 are the server's at
// both ends, and 512 is unknown again. Whichever situation a failure gets, its summary is the same
// and it is left to be resolved.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutStatus,
    ::testing::Values(StatusCase{{"S200"}, 200, SituacaoConcluida, MensagemOk, 0, true, 200},
                      StatusCase{{"S299"}, 299, SituacaoConcluida, MensagemOk, 0, true, 299},
                      StatusCase{{"S300"}, 300, SituacaoCliente, MensagemPendencias, 1, false, 300},
                      StatusCase{{"S414"}, 414, SituacaoCliente, MensagemPendencias, 1, false, 414},
                      StatusCase{{"S415"}, 415, SituacaoDesconhecida, MensagemPendencias, 1, false, 415},
                      StatusCase{{"S499"}, 499, SituacaoDesconhecida, MensagemPendencias, 1, false, 499},
                      StatusCase{{"S500"}, 500, SituacaoServidor, MensagemPendencias, 1, false, 500},
                      StatusCase{{"S511"}, 511, SituacaoServidor, MensagemPendencias, 1, false, 511},
                      StatusCase{{"S512"}, 512, SituacaoDesconhecida, MensagemPendencias, 1, false, 512},
                      // The caller's 0 stays, and reads as unknown.
                      StatusCase{
                          {"NothingAnswers"}, {}, SituacaoDesconhecida, MensagemPendencias, 1, false, 0}),
    casetable::CaseName);

// ---- Bad answers ----------------------------------------------------------------

struct RespostaRuimCase : casetable::NamedCase
{
    loopback::Reply resposta;
    std::string falha; // after "Erro ao executar "
    int statusDepois;  // the caller passes 7
};

using CheckoutRespostaRuim = CheckoutTabela<RespostaRuimCase>;

TEST_P(CheckoutRespostaRuim, FailsWithItsTextAndLogsWhatCame)
{
    const RespostaRuimCase &c = GetParam();
    // Set before the call and well below the five seconds of the delayed reply, so the timeout row
    // ends quickly. The other rows answer at once and are not touched by it.
    conexao->TempoRespostaMs = 300;
    fake.Responde("POST", "CriarLinkPagamento", c.resposta);

    // Starts the status at 7, which no reply here uses, so a status left alone can be told from
    // one that was set to 0.
    const ResultadoChamada r = Chama({}, 7);

    const QString falha = QStringLiteral("Erro ao executar ") + QString::fromStdString(c.falha);
    EXPECT_EQ(r.resultado, RetornaJsonErro(falha));
    EXPECT_EQ(r.status, c.statusDepois);
    ASSERT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 1);
    // On failure JSON_RETORNO gets the prefixed text and not the bare body, so it need not hold
    // JSON.
    EXPECT_EQ(db.value("SELECT JSON_RETORNO FROM TELVO_MAT.INTEGRACAO_LOG").bytes, falha.toStdString());
}

const std::string PaginaErroHtml = "<html><body><h1>502 Bad Gateway</h1></body></html>";

// A real reply passes its body into the failure text unparsed, whether plain text or an HTML page,
// and sets the status. The last two rows were prepared with status 200, yet the caller sees
// neither 200 nor any body, because the answer did not arrive whole.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutRespostaRuim,
    ::testing::Values(
        RespostaRuimCase{{"NotJson"}, loopback::Reply(400, "id inválido", "text/plain"), "id inválido", 400},
        RespostaRuimCase{
            {"HtmlErrorPage"}, loopback::Reply(502, PaginaErroHtml, "text/html"), PaginaErroHtml, 502},
        RespostaRuimCase{{"EmptyWith500"}, loopback::Reply(500, "", "application/json"), "", 500},
        // Nothing answered: the caller's status stays.
        RespostaRuimCase{{"Timeout"}, loopback::Reply(200, "{}").Delay(std::chrono::seconds(5)), "", 7},
        RespostaRuimCase{{"ConnectionClosed"}, loopback::Reply(200, R"({"id":"L-1"})").CloseAfter(3), "", 7}),
    casetable::CaseName);

// The answer's content is the answer steps' to check: a success passes it on.
TEST_F(CheckoutChamada, ASuccessThatIsNoJsonIsPassedOnAsItCame)
{
    // Any 2xx will do for this check; 201 also shows that success is not tied to 200.
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(201, "aceito", "text/plain"));
    const ResultadoChamada r = Chama({});
    EXPECT_EQ(r.resultado, ResultadoOk);
    EXPECT_EQ(r.retorno, QStringLiteral("aceito"));
}

// ---- The request as the server sees it -------------------------------------------

struct FormaCase : casetable::NamedCase
{
    // Added to the server's root to form the API's base address, so the rows can vary its trailing
    // slashes.
    std::string url;
    QString letra;
    // First the path segments put after the resource's address, then the query pairs.
    TParametroRecurso parametro;
    std::string metodo;
    std::string caminho;
    std::string query;
    bool corpo;
};

using CheckoutFormaDoPedido = CheckoutTabela<FormaCase>;

TEST_P(CheckoutFormaDoPedido, MethodAddressAndBodyPerLetter)
{
    const FormaCase &c = GetParam();
    // Replaces the address that the fake had configured, so it has to come before the call.
    fake.ApontaApi(fake.servidor.Url(c.url));
    ChamadaCheckout chamada;
    chamada.letra = c.letra;
    chamada.parametro = c.parametro;
    // The result is ignored on purpose: no reply was prepared, and the test reads just the request
    // that was recorded.
    Chama(chamada);

    // Also shows that the call is not repeated after an unprepared answer.
    ASSERT_EQ(fake.servidor.RequestCount(), 1u);
    const loopback::RecordedRequest pedido = fake.servidor.Requests().at(0);
    EXPECT_EQ(pedido.method, c.metodo);
    EXPECT_EQ(pedido.path, c.caminho);
    EXPECT_EQ(pedido.query, c.query);
    EXPECT_EQ(pedido.body, c.corpo ? CorpoEnviado : "");
    // Without a body the header has to read as empty, so GET and DELETE do not announce a content
    // type.
    EXPECT_EQ(pedido.Header("Content-Type"), c.corpo ? "application/json" : "");
}

// The path under which the catalogue places CriarLinkPagamento, without any tail.
const std::string CaminhoProdutos = "/api/public/v1/products";

// The letters I, U, G and D give POST, PUT, GET and DELETE, and X, standing for the rest, gives
// PATCH. A single slash is removed from the end of the base, so "//" leaves one and the path
// starts with "//api". Segments are escaped one by one: "L 1/2" becomes "L%201%2F2", so a slash
// inside an identifier does not open a new path level. The body goes with I, U and X.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutFormaDoPedido,
    ::testing::Values(
        FormaCase{{"PostCarriesTheJson"}, "", QStringLiteral("I"), {}, "POST", CaminhoProdutos, "", true},
        FormaCase{{"OneTrailingSlashGoes"}, "/", QStringLiteral("I"), {}, "POST", CaminhoProdutos, "", true},
        FormaCase{{"OfTwoTrailingSlashesOneStays"},
                  "//",
                  QStringLiteral("I"),
                  {},
                  "POST",
                  "/" + CaminhoProdutos,
                  "",
                  true},
        FormaCase{{"PutWithATail"},
                  "/",
                  QStringLiteral("U"),
                  {{QStringLiteral("L 1/2")}, {}},
                  "PUT",
                  CaminhoProdutos + "/L%201%2F2",
                  "",
                  true},
        FormaCase{{"GetWithoutBody"},
                  "",
                  QStringLiteral("G"),
                  {{QStringLiteral("L1"), QStringLiteral("payments")}, {}},
                  "GET",
                  CaminhoProdutos + "/L1/payments",
                  "",
                  false},
        FormaCase{{"DeleteWithoutBody"},
                  "",
                  QStringLiteral("D"),
                  {{QStringLiteral("L1")}, {}},
                  "DELETE",
                  CaminhoProdutos + "/L1",
                  "",
                  false},
        FormaCase{{"AnyOtherLetterPatches"},
                  "",
                  QStringLiteral("X"),
                  {{QStringLiteral("N1")}, {{QStringLiteral("amount"), QStringLiteral("1500")}}},
                  "PATCH",
                  CaminhoProdutos + "/N1",
                  "amount=1500",
                  true}),
    casetable::CaseName);

struct AutenticacaoCase : casetable::NamedCase
{
    TAutenticacao autenticacao;
    // The complete expected Authorization header, scheme word included.
    std::string cabecalho;
};

using CheckoutAutenticacao = CheckoutTabela<AutenticacaoCase>;

// The catalogue's credentials, trimmed, through the layer's options; on a
// redirect to another port they stay behind.
TEST_P(CheckoutAutenticacao, GoesToTheApiAndNotAlongARedirectToAnotherPort)
{
    const AutenticacaoCase &c = GetParam();
    // A second server listens on a port of its own, which makes the redirect leave the original
    // origin while the host stays local.
    loopback::LoopbackServer outro;
    outro.Route("POST", CaminhoProdutos, loopback::Reply(200, "{}", "application/json"));
    ChamadaCheckout chamada;
    chamada.autenticacao = c.autenticacao;

    // First a plain call, to prove that the header is sent at all; without it the check after the
    // redirect could pass for the wrong reason.
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(200, "{}", "application/json"));
    EXPECT_EQ(Chama(chamada).resultado, ResultadoOk);
    EXPECT_EQ(fake.servidor.Requests().at(0).Header("Authorization"), c.cabecalho);

    // Status 307 obliges the client to repeat the same method and body, unlike 302, where many
    // clients turn a POST into a GET. The route on the other server is therefore a POST.
    fake.Responde("POST", "CriarLinkPagamento",
                  loopback::Reply(307, "").Header("Location", outro.Url(CaminhoProdutos)));
    EXPECT_EQ(Chama(chamada).resultado, ResultadoOk);
    // The redirect must have been followed once, or there would be no request to inspect.
    ASSERT_EQ(outro.RequestCount(), 1u);
    EXPECT_FALSE(outro.Requests().at(0).HasHeader("Authorization"));
    // The body does travel along; what stays behind is the header with the credentials.
    EXPECT_EQ(outro.Requests().at(0).body, CorpoEnviado);
}

// Basic joins user and password with a colon and encodes them in Base64, while Bearer sends the
// token as it is.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutAutenticacao,
    ::testing::Values(
        AutenticacaoCase{{"Basic"},
                         TAutenticacao::BASIC,
                         "Basic " +
                             QByteArray::fromStdString(UsuarioApi + ":" + SenhaApi).toBase64().toStdString()},
        AutenticacaoCase{{"Bearer"}, TAutenticacao::OAUTH2, "Bearer " + TokenApi}),
    casetable::CaseName);

// ---- The expired link ---------------------------------------------------------

struct VigenciaCase : casetable::NamedCase
{
    std::string corpo;
    // Together with vigente this decides whether an empty 404 counts as an expired link or as an
    // ordinary failure.
    bool verifica;
    bool vigente;
    bool expirado;
};

using CheckoutLinkExpirado = CheckoutTabela<VigenciaCase>;

TEST_P(CheckoutLinkExpirado, AnEmptyNotFoundOfALinkNoLongerValid)
{
    const VigenciaCase &c = GetParam();
    // The tail must match the segments set below, or the fake would have no reply prepared for the
    // address called.
    fake.Responde("GET", "ConsultarPagamentoIDLink", loopback::Reply(404, c.corpo, "application/json"),
                  "L1/payments");
    ChamadaCheckout chamada;
    chamada.recurso = "ConsultarPagamentoIDLink";
    chamada.letra = QStringLiteral("G");
    chamada.parametro.Segmentos = {QStringLiteral("L1"), QStringLiteral("payments")};
    chamada.verificaVigencia = c.verifica;
    chamada.dataVigente = c.vigente;

    const ResultadoChamada r = Chama(chamada);

    EXPECT_EQ(r.status, 404);
    // The situation follows the status alone, so an expired link is still logged as the client's
    // although the caller gets OK.
    EXPECT_EQ(db.value("SELECT SITUACAO FROM TELVO_MAT.INTEGRACAO_LOG").bytes, SituacaoCliente);
    if (c.expirado) {
        EXPECT_EQ(r.resultado, ResultadoOk);
        // The caller receives a made-up JSON in place of the empty body. It is built from the
        // test's fixed moment, which makes the exact comparison possible.
        EXPECT_EQ(r.retorno, RetornaJsonLinkExpirado(MomentoDoTeste()));
        // Spelled out as well, so that a fault shared by the builder and the expectation above
        // would not go unnoticed; the milliseconds are kept.
        EXPECT_TRUE(r.retorno.contains(QStringLiteral("\"createdDate\":\"2024-05-22T10:30:15.250Z\"")));
        // The log keeps what came from the server, which was nothing, and not the JSON built for
        // the caller.
        EXPECT_TRUE(db.value("SELECT JSON_RETORNO FROM TELVO_MAT.INTEGRACAO_LOG").isNull());
    } else {
        EXPECT_EQ(r.resultado,
                  RetornaJsonErro(QStringLiteral("Erro ao executar ") + QString::fromStdString(c.corpo)));
        EXPECT_EQ(r.retorno, QString::fromStdString(c.corpo));
    }
}

// The first row meets all three conditions: an empty body, the check asked for and the link no
// longer valid. Each further row changes exactly one of them, and that is enough to make the 404
// an ordinary failure.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutLinkExpirado,
    ::testing::Values(VigenciaCase{{"ExpiredWhenCheckedAndNotValid"}, "", true, false, true},
                      VigenciaCase{{"WithContentFails"}, R"({"message":"x"})", true, false, false},
                      VigenciaCase{{"ValidLinkFails"}, "", true, true, false},
                      VigenciaCase{{"NotCheckedFails"}, "", false, false, false}),
    casetable::CaseName);

// ---- Logging ------------------------------------------------------------------

TEST_F(CheckoutChamada, TheLogRowHoldsTheCallAndTheResourceItsPointer)
{
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(201, R"({"id":"L-9"})", "application/json"));
    ASSERT_EQ(Chama({}).resultado, ResultadoOk);
    ASSERT_EQ(LinhasLog(), 1);
    // The database is new for this test, so the sequence gives its first number.
    EXPECT_EQ(Log("ID_INTEGRACAO_LOG").number, 1);
    EXPECT_EQ(Log("ID_INTEGRACAO_RECURSO").number, 2);
    EXPECT_EQ(Log("IDENTIFICADOR").bytes, "INCLUSÃO");
    EXPECT_EQ(Log("CHAVE").bytes, "4711");
    EXPECT_EQ(Log("JSON_ENVIO").bytes, CorpoEnviado);
    EXPECT_EQ(Log("JSON_RETORNO").bytes, R"({"id":"L-9"})");
    EXPECT_EQ(Log("MENSAGEM_RETORNO").bytes, R"({"id":"L-9"})");
    // A call that succeeded has no later call that resolves it, so the column stays null.
    EXPECT_TRUE(Log("ID_RESOLVE_INTEGRACAO").isNull());
    // Local time, to the second the column keeps.
    EXPECT_EQ(Texto("SELECT TO_CHAR(TIMESTAMP_LOG, 'DD/MM/YYYY HH24:MI:SS') FROM TELVO_MAT.INTEGRACAO_LOG"),
              "22/05/2024 10:30:15");
    // The pointer takes the same moment as the log row, to the second.
    EXPECT_EQ(
        Texto(
            "SELECT TO_CHAR(PONTEIRO_INTEGRACAO, 'DD/MM/YYYY HH24:MI:SS') FROM TELVO_MAT.INTEGRACAO_RECURSO "
            "WHERE ID_INTEGRACAO_RECURSO = 2"),
        "22/05/2024 10:30:15");
    EXPECT_EQ(UltimaMensagem(), MensagemOk);
    // Another resource's pointer stays empty, so the update is confined to the row that was
    // called.
    EXPECT_TRUE(
        db.value(
              "SELECT PONTEIRO_INTEGRACAO FROM TELVO_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 3")
            .isNull());
}

struct LogCase : casetable::NamedCase
{
    QString nome;
    // Tells the call not to log; it is set in the row with the empty name.
    bool semLog;
    // Used for two counts, the log rows and the resources with a pointer, since both are written
    // or neither is.
    int linhas;
};

using CheckoutRecursoDoLog = CheckoutTabela<LogCase>;

// The call itself goes by the resource's address, while the name is used to find the row to log
// on. An unknown name therefore costs the log entry and not the call.
TEST_P(CheckoutRecursoDoLog, TheNameFindsItsRowInAnyCaseOrNothingIsWritten)
{
    const LogCase &c = GetParam();
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(200, "{}", "application/json"));
    ChamadaCheckout chamada;
    chamada.nomeRecurso = c.nome;
    chamada.semLog = c.semLog;
    EXPECT_EQ(Chama(chamada).resultado, ResultadoOk);
    EXPECT_EQ(fake.servidor.RequestCount(), 1u) << "the call is sent either way";
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG", "ID_INTEGRACAO_RECURSO = 2"), c.linhas);
    // Counts over the whole table, so a pointer set on a wrong resource would be noticed too.
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_RECURSO", "PONTEIRO_INTEGRACAO IS NOT NULL"), c.linhas);
}

// "CriarLink" is the beginning of a real name and still finds nothing, so the whole name must
// match; case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Checkout, CheckoutRecursoDoLog,
    ::testing::Values(LogCase{{"EmptyName"}, QString(), true, 0},
                      LogCase{{"UnknownName"}, QStringLiteral("CriarLink"), false, 0},
                      LogCase{{"LowerCase"}, QStringLiteral("criarlinkpagamento"), false, 1},
                      LogCase{{"UpperCase"}, QStringLiteral("CRIARLINKPAGAMENTO"), false, 1}),
    casetable::CaseName);

TEST_F(CheckoutChamada, AMissingLogSequenceIsSwallowedAndWritesNothing)
{
    // Makes the log's insert fail after a good answer, as the row has no number to take.
    db.exec("DROP SEQUENCE TELVO_MAT.SQ_INTEGRACAO_LOG");
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(200, "{}", "application/json"));
    EXPECT_EQ(Chama({}).resultado, ResultadoOk);
    EXPECT_EQ(LinhasLog(), 0);
    // The summary on the resource is missing as well, so a failed log leaves no half of its work
    // behind.
    EXPECT_TRUE(UltimaMensagem().empty());
}

TEST_F(CheckoutChamada, ALongAnswerIsLoggedWhole)
{
    // The answer is 10 + 20000 + 2 = 20012 characters long, so a cut at any smaller column or
    // buffer size would break the comparison.
    const std::string longo = "{\"texto\":\"" + std::string(20000, 'x') + "\"}";
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(200, longo, "application/json"));
    EXPECT_EQ(Chama({}).resultado, ResultadoOk);
    EXPECT_EQ(Log("JSON_RETORNO").bytes, longo);
}

// ---- No address -----------------------------------------------------------------

TEST_F(CheckoutChamada, WithoutAnAddressNothingIsSentAndTheErrorIsLoggedAs500)
{
    // Clears the address while the resource stays in the catalogue, so the call stops before
    // anything is sent.
    fake.ApontaApi("");
    const ResultadoChamada r = Chama({});
    // The error's own code is 404, while the status handed to the caller is 500; callers must not
    // expect the two to agree.
    const QString erro =
        QStringLiteral(R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
    // Result and answer are the same text here, unlike a failed call, where the answer holds what
    // the server sent.
    EXPECT_EQ(r.resultado, erro);
    EXPECT_EQ(r.retorno, erro);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);
    EXPECT_EQ(Log("SITUACAO").bytes, SituacaoServidor);
    // The log gets the bare message and not the JSON around it.
    EXPECT_EQ(Log("JSON_RETORNO").bytes, "URL API não informado.");
    EXPECT_FALSE(conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("CriarLinkPagamento")));
}

// ---- The public routines ----------------------------------------------------------

TEST_F(CheckoutChamada, AResourceIsEnabledByNameInAnyCaseWhileItsApiHasAnAddress)
{
    EXPECT_TRUE(conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("token")));
    // The beginning of a name is not enough, though its case may differ.
    EXPECT_FALSE(conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("Tok")));
    EXPECT_FALSE(conexao->RecursoHabilitado(QStringLiteral("2"), QStringLiteral("Token")));
    // Gives the resource's path in the catalogue, here found by a name in capitals.
    EXPECT_EQ(conexao->RetornaNomeServico(QStringLiteral("1"), QStringLiteral("CAPTURARTRANSACAO")),
              QStringLiteral("api/public/v2/orders"));
    // An unknown name comes back as it was given, so the caller gets no error and has to know that
    // the result may not be a path.
    EXPECT_EQ(conexao->RetornaNomeServico(QStringLiteral("1"), QStringLiteral("Outro")),
              QStringLiteral("Outro"));
    // Without an address even a catalogued name is returned unchanged, the same fallback as for an
    // unknown one.
    fake.ApontaApi("");
    EXPECT_EQ(conexao->RetornaNomeServico(QStringLiteral("1"), QStringLiteral("Token")),
              QStringLiteral("Token"));
    // The API's identifier is passed as text but must be a number, and "um" ends in an exception
    // instead of the fallback.
    EXPECT_THROW(conexao->RetornaNomeServico(QStringLiteral("um"), QStringLiteral("Token")), EConvertError);
}

// ---- Two users and a failure half-way ------------------------------------------------

// Two operations at once log on the same resource: each its own row and
// key; the resource keeps the last outcome.
TEST_F(CheckoutChamada, TwoConnectionsLogSideBySide)
{
    // A second connection object on the same database, used directly because Chama works on the
    // fixture's own.
    TQuorvaneCheckoutConn segunda;
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(200, "{}", "application/json"));
    EXPECT_EQ(Chama({}).resultado, ResultadoOk);
    // Replaces the reply, so the first connection logs a success and the second a failure on the
    // same resource.
    fake.Responde("POST", "CriarLinkPagamento", loopback::Reply(500, "{}", "application/json"));
    int status = 0;
    QString retorno;
    segunda.RequestJson(QStringLiteral("1"), QStringLiteral("I"), fake.Servico("CriarLinkPagamento"),
                        QStringLiteral("CriarLinkPagamento"), QStringLiteral("4712"),
                        nlohmann::ordered_json::object(), {}, status, retorno, QStringLiteral("I"),
                        TAutenticacao::OAUTH2, false, true);
    // Confirms that there really are two database sessions; with one shared session the test would
    // prove nothing about two users.
    EXPECT_NE(segunda.FDConnection->Connection().sessionId(),
              conexao->FDConnection->Connection().sessionId());
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 2);
    // Finds the second row by key, number and outcome together, so the two calls have not mixed
    // their values.
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG",
                       "CHAVE = '4712' AND ID_INTEGRACAO_LOG = 2 AND RESOLVE_INTEGRACAO = 1"),
              1);
    // The failure was logged last, so it replaces the first call's good summary.
    EXPECT_EQ(UltimaMensagem(), MensagemPendencias);
}

// Another user removes the operation's row while its call is on the way:
// the log, which reads the row inside its unit, writes nothing.
TEST_F(CheckoutChamada, AResourceRemovedDuringTheCallLeavesNoLog)
{
    // The deletion needs its own user and session, opened before the call so that the handler has
    // just the one statement to run.
    db.addUser("OUTRO", "outro");
    const auto outro = db.connect("OUTRO", "outro");
    // The handler runs while the client waits for its answer, which places the deletion after the
    // request was sent and before the log looks for the row. Removing the row before the call
    // would not test this order.
    fake.servidor.Route("POST", fake.Caminho("CriarLinkPagamento"), [&](const loopback::RecordedRequest &) {
        outro->prepare("DELETE FROM TELVO_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 2")->execute();
        return loopback::Reply(200, "{}", "application/json");
    });
    // The caller still gets the good answer, as the remote operation has already taken place.
    EXPECT_EQ(Chama({}).resultado, ResultadoOk);
    EXPECT_EQ(LinhasLog(), 0);
}

} // namespace
