// The card checkout against the fake acquirer: the order's checks, the
// token, the request of each operation, the answers written on the order
// and its card history, a failing write inside an answer, and malformed
// answers.

#include "CieloCheckoutFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using checkoutcartao::MsgRetornoVazio;
using C = TCieloCheckout;

// OK means that the operation ended without an error, not that it wrote something: a pending
// payment also returns it and leaves the order alone.
const QString Ok = QStringLiteral("OK");
// Dates are kept to the second.
constexpr double UmSegundo = 1.0 / 86400;

// The extra text is pasted in before the closing brace, so it has to start with a comma. The price
// is in cents: 19767 is recorded as 197.67.
std::string LinkJson(const std::string &extra = {})
{
    return R"({"id":"L-9","shortUrl":"https://c.l/9","price":19767)" + extra + "}";
}

// ---- The order's own checks ---------------------------------------------------

struct VerificacaoCase : casetable::NamedCase
{
    // Changes the seeded rows before the call; an empty function leaves them as they are.
    std::function<void(CartaoMundo &)> prepara;
    OperacaoCartao operacao;
    // Kept as text because the operations take the order that way, and one case passes a word in
    // place of a number.
    QString pedido;
    QString texto;
};

// Each case gets its own database and server. Inside the test body the protected base can still be
// reached, so *this can be handed to prepara as a CartaoMundo.
class CartaoVerificacoes : public ::testing::TestWithParam<VerificacaoCase>, protected CartaoMundo
{
};

TEST_P(CartaoVerificacoes, RefuseWithTheirTextSendingAndWritingNothing)
{
    const VerificacaoCase &c = GetParam();
    if (c.prepara)
        c.prepara(*this);
    // The state is read after prepara, because a preparation may itself change the order or add a
    // history row; what is compared is the effect of the operation alone.
    const std::string antes = EstadoPedido();
    const std::int64_t historico = LinhasHistorico();

    EXPECT_EQ(Opera(c.operacao, c.pedido), c.texto);
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);
    EXPECT_EQ(EstadoPedido(), antes);
    EXPECT_EQ(LinhasHistorico(), historico);
    // An empty log shows that the refusal comes before the call is even prepared, and not from a
    // call that failed.
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 0);
}

void Sql(CartaoMundo &m, const std::string &sql)
{
    m.db.exec(sql);
}

// Each case breaks one condition and leaves the others as seeded, so its text can come from that
// check alone. In the last case the receivables exceed the amount sent by one cent, 100.01 against
// 100, and that is enough to refuse the capture.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoVerificacoes,
    ::testing::Values(
        VerificacaoCase{
            {"NoOrder"}, {}, &C::ConsultarLinkPagamento, "999", "Pedido não foi encontrado, Verifique."},
        VerificacaoCase{
            {"NotANumber"}, {}, &C::ConsultarLinkPagamento, "sete", "Pedido não foi encontrado, Verifique."},
        VerificacaoCase{
            {"MissingSpeciesRow"},
            [](CartaoMundo &m) {
                // Species 77 has no row, and the order then counts as not found, with the same
                // text as an unknown number.
                Sql(m, "UPDATE TELVO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 77 WHERE SEQUENCIAL_PEDIDO = 7001");
            },
            &C::ConsultarLinkPagamento,
            "7001",
            "Pedido não foi encontrado, Verifique."},
        VerificacaoCase{
            {"KindNot1"},
            [](CartaoMundo &m) {
                // Species 93 does exist, so the order is found, and it is the kind of integration
                // that is refused.
                Sql(m, "UPDATE TELVO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 93 WHERE SEQUENCIAL_PEDIDO = 7001");
            },
            &C::CriarLinkPagamento,
            "7001",
            "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        VerificacaoCase{{"NoIdLink"},
                        [](CartaoMundo &m) {
                            // Two blanks count as no link id: the value is judged without its
                            // blanks.
                            Sql(m,
                                "UPDATE TELVO_VEN.PEDIDO SET ID_LINK = '  ' WHERE SEQUENCIAL_PEDIDO = 7001");
                        },
                        &C::ConsultarPagamentoIDLink,
                        "7001",
                        "ID Link Checkout Cielo não localizado, Verifique."},
        VerificacaoCase{
            {"NoOrderNumber"},
            [](CartaoMundo &m) {
                Sql(m, "UPDATE TELVO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NULL WHERE SEQUENCIAL_PEDIDO = 7001");
            },
            &C::ConsultarPagamentoCheckoutOrderNumber,
            "7001",
            "Order Number Link não gerado para o pedido, Verifique."},
        VerificacaoCase{
            {"CardStateC"},
            [](CartaoMundo &m) {
                // A card state of C stops a second void before it reaches the acquirer.
                Sql(m, "UPDATE TELVO_VEN.PEDIDO SET CARTAO_SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 7001");
            },
            &C::CancelarTransacao,
            "7001",
            "A Transação já está cancelado no sistema Cielo, Verifique."},
        VerificacaoCase{{"ReceivablesAboveTheAmountSent"},
                        [](CartaoMundo &m) { m.Valores(100, 100.01); },
                        &C::CapturarTransacao,
                        "7001",
                        "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de "
                        "Crédito, Verifique."}),
    casetable::CaseName);

// ---- The token ------------------------------------------------------------------

struct TokenCase : casetable::NamedCase
{
    std::optional<double> validadeSegundos;  // from the local clock; none: empty
    std::optional<loopback::Reply> resposta; // of the token route; none: the default
    // Whether a token call must come before the link's call. It is not looked at when falha is
    // set, because that branch returns first.
    bool renova;
    bool falha;
    int esperaMs = 1000; // the client's wait: only the late answer is meant to outlast it
};

class CartaoToken : public ::testing::TestWithParam<TokenCase>, protected CartaoMundo
{
};

// Sets the token's expiry against the test's clock, reads the link once and judges by the requests
// received: one when the token is reused, two when it is renewed, and the token call alone when
// renewing fails.
TEST_P(CartaoToken, IsReusedRefreshedOrFails)
{
    const TokenCase &c = GetParam();
    esperaRespostaMs = c.esperaMs;
    // Dates are counted in days, so the seconds are divided by 86400; no value writes NULL, a
    // token without an expiry.
    db.exec("UPDATE TELVO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :V",
            {{"V", c.validadeSegundos
                       ? dbserver::Value::fromDate(MomentoDoTeste().Days() + *c.validadeSegundos / 86400)
                       : dbserver::Value::null()}});
    // Replaces the good token answer that the constructor set.
    if (c.resposta)
        fake.Responde("POST", "Token", *c.resposta);
    // Set in the failing cases too, so that a single request there shows the operation stopped by
    // itself and not for want of a route.
    fake.Responde("GET", "ConsultarLinkPagamento", loopback::Reply(200, LinkJson(), "application/json"),
                  "LINK-1");

    const QString resultado = Opera(&C::ConsultarLinkPagamento);

    const auto pedidos = fake.servidor.Requests();
    if (c.falha) {
        EXPECT_EQ(resultado, QStringLiteral("Falha ao gerar novo token."));
        // The stored token starts with a blank and a failed renewal leaves it untouched, blank
        // included. When it is reused, the header expected below has no such blank, so it is
        // trimmed before being sent.
        EXPECT_EQ(Texto("SELECT TOKEN FROM TELVO_MAT.INTEGRACAO_API"), " " + TokenApi);
        EXPECT_EQ(LinhasHistorico(), 0);
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 0);
        return;
    }
    EXPECT_EQ(resultado, Ok);
    ASSERT_EQ(pedidos.size(), c.renova ? 2u : 1u);
    if (c.renova) {
        // The token call comes first and signs in with Basic; the link call after it uses the
        // Bearer token just received.
        EXPECT_EQ(pedidos[0].path, fake.Caminho("Token"));
        EXPECT_EQ(pedidos[0].Header("Authorization").rfind("Basic ", 0), 0u);
        EXPECT_EQ(Texto("SELECT TOKEN FROM TELVO_MAT.INTEGRACAO_API"), TokenNovo);
        // The new expiry is the test's moment plus the answer's expires_in, 1200 seconds, give or
        // take one second.
        EXPECT_NEAR(db.value("SELECT VALIDADE_TOKEN FROM TELVO_MAT.INTEGRACAO_API").number,
                    MomentoDoTeste().Days() + 1200.0 / 86400, UmSegundo);
    }
    // The last request is the link's call whether or not a token call came before it.
    EXPECT_EQ(pedidos.back().Header("Authorization"), "Bearer " + (c.renova ? TokenNovo : TokenApi));
    // The token call is not logged; the link call is.
    EXPECT_EQ(db.count("TELVO_MAT.INTEGRACAO_LOG"), 1);
}

// The limit is exact: a token with one second left is reused, one that expires at this moment is
// renewed. In the timeout case the answer comes after 3 seconds while the client waits 150 ms; the
// other cases keep the longer wait, so that a slow machine does not fail them.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoToken,
    ::testing::Values(
        TokenCase{{"ValidASecondLongerIsReused"}, 1.0, {}, false, false},
        TokenCase{{"ExpiringNowIsRefreshed"}, 0.0, {}, true, false},
        TokenCase{{"EmptyIsRefreshed"}, {}, {}, true, false},
        TokenCase{{"TokenAnswer500"}, {}, loopback::Reply(500, "{}", "application/json"), true, true},
        TokenCase{
            {"TokenTimeout"}, {}, loopback::Reply(200, "{}").Delay(std::chrono::seconds(3)), true, true, 150},
        TokenCase{{"TokenBadJson"}, {}, loopback::Reply(200, "{token", "application/json"), true, true}),
    casetable::CaseName);

// ---- Capture and void -------------------------------------------------------------

struct TransacaoCase : casetable::NamedCase
{
    OperacaoCartao operacao;
    // The order's receivables; empty writes none, and the amount sent then stands for the
    // transaction.
    std::optional<double> titulos;
    // What follows the resource in the path: the acquirer's order number and the action.
    std::string cauda;
    std::string query;
    // The code in the acquirer's answer, which decides both the result's text and whether
    // something is written.
    int status;
    QString resultado;
    std::string cartao; // the card state after; empty: unchanged
    std::string operacaoHistorico;
};

class CartaoTransacao : public ::testing::TestWithParam<TransacaoCase>, protected CartaoMundo
{
};

// Seeds history row 1 with 120.50 as the amount sent, answers the call with the case's status and
// checks the path, the query, the card state and the history row. A status that is not to be
// recorded must leave row 1 alone and the card state at P.
TEST_P(CartaoTransacao, SendsItsPathAndRecordsTheStatus)
{
    const TransacaoCase &c = GetParam();
    Valores(120.5, c.titulos);
    const std::string recurso =
        c.operacao == &C::CapturarTransacao ? "CapturarTransacao" : "CancelarTransacao";
    fake.Responde("PUT", recurso,
                  loopback::Reply(200, R"({"status":)" + std::to_string(c.status) + "}", "application/json"),
                  c.cauda);

    EXPECT_EQ(Opera(c.operacao), c.resultado);

    ASSERT_EQ(fake.servidor.RequestCount(), 1u);
    EXPECT_EQ(fake.servidor.Requests()[0].path, fake.Caminho(recurso, c.cauda));
    EXPECT_EQ(fake.servidor.Requests()[0].query, c.query);
    // Covers both outcomes without a write: a capture that returns an error text, and a status
    // that returns OK but is passed over.
    if (c.cartao.empty()) {
        EXPECT_EQ(LinhasHistorico(), 1);
        EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "P");
        return;
    }
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), c.cartao);
    EXPECT_EQ(Historico("OPERACAO"), c.operacaoHistorico);
    // Row 1 was seeded with status 1 and is left out, so the code can only come from the row the
    // operation added.
    EXPECT_EQ(db.value("SELECT MAX(STATUS) FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                       "ID_HISTORICO_TRANSACAO_CARTAO > 1")
                  .number,
              c.status);
    // The amount recorded is that of the receivables when there are any, otherwise the 120.50 sent
    // at first.
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                              "ID_HISTORICO_TRANSACAO_CARTAO = 2")
                         .number,
                     c.titulos.value_or(120.5));
}

const QString Erro = QStringLiteral("Erro ao capturar a transação: ");

// A capture is recorded with status 2 or 7; 1 and 6 report it as in process, 3, 4, 5 and 8 give
// their own texts, and 0 returns OK without a write. A void is recorded here with 1, 2 and 8, and
// passed over with 0 and 9. The amount goes in the query, in cents, when the receivables are below
// the amount sent, so 80.25 becomes amount=8025; with no receivables the query is empty.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoTransacao,
    ::testing::Values(
        TransacaoCase{
            {"CaptureOfTheAmountSent"}, &C::CapturarTransacao, {}, "ORD-1/capture", "", 2, Ok, "A", "V"},
        TransacaoCase{{"CaptureOfLowerReceivables"},
                      &C::CapturarTransacao,
                      80.25,
                      "ORD-1/capture",
                      "amount=8025",
                      7,
                      Ok,
                      "A",
                      "V"},
        TransacaoCase{{"CaptureInProcess"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      1,
                      Erro + "Transação em processamento",
                      "",
                      ""},
        TransacaoCase{{"CaptureNotFinished"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      6,
                      Erro + "Transação em processamento",
                      "",
                      ""},
        TransacaoCase{{"CaptureDenied"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      3,
                      Erro + "Transação não autorizada",
                      "",
                      ""},
        TransacaoCase{{"CaptureExpired"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      4,
                      Erro + "Transação expirada",
                      "",
                      ""},
        TransacaoCase{{"CaptureCancelledByTheShop"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      5,
                      Erro + "Transação cancelada pelo logista",
                      "",
                      ""},
        TransacaoCase{{"CaptureChargedBack"},
                      &C::CapturarTransacao,
                      {},
                      "ORD-1/capture",
                      "",
                      8,
                      Erro + "Transação cancelada pelo cliente",
                      "",
                      ""},
        TransacaoCase{
            {"CaptureStatus0WritesNothing"}, &C::CapturarTransacao, {}, "ORD-1/capture", "", 0, Ok, "", ""},
        TransacaoCase{{"VoidOfTheAmountSent"}, &C::CancelarTransacao, {}, "ORD-1/void", "", 1, Ok, "C", "C"},
        TransacaoCase{{"VoidOfLowerReceivables"},
                      &C::CancelarTransacao,
                      100,
                      "ORD-1/void",
                      "amount=10000",
                      2,
                      Ok,
                      "C",
                      "C"},
        TransacaoCase{{"VoidStatus8"}, &C::CancelarTransacao, {}, "ORD-1/void", "", 8, Ok, "C", "C"},
        TransacaoCase{
            {"VoidStatus9WritesNothing"}, &C::CancelarTransacao, {}, "ORD-1/void", "", 9, Ok, "", ""},
        TransacaoCase{
            {"VoidStatus0WritesNothing"}, &C::CancelarTransacao, {}, "ORD-1/void", "", 0, Ok, "", ""}),
    casetable::CaseName);

// For the checks that need a single order and no table of cases; each test still starts from a
// newly seeded database.
class CartaoChecagem : public ::testing::Test, protected CartaoMundo
{
};

// The acquirer's ids go as one path segment each: a "/" or "?" in them
// cannot reach another resource.
TEST_F(CartaoChecagem, IdsAreSentAsOneEncodedSegment)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ORDER_NUMBER_LINK = '../x?amount=1' WHERE SEQUENCIAL_PEDIDO = 7001");
    // The result is not looked at, because no route answers this path; what counts is the request
    // as it arrived.
    Opera(&C::CancelarTransacao);
    ASSERT_EQ(fake.servidor.RequestCount(), 1u);
    // The slash becomes %2F, the question mark %3F and the equals sign %3D, while the slash before
    // void stays, being part of the path itself.
    EXPECT_EQ(fake.servidor.Requests()[0].path,
              fake.Caminho("CancelarTransacao", "..%2Fx%3Famount%3D1/void"));
    EXPECT_EQ(fake.servidor.Requests()[0].query, "");
}

// ---- The product object -------------------------------------------------------

const std::string DescricaoTresItens = "Picanha Bovina Resfr -     12,345(KG) -      R$123,45|"
                                       "Linguica Toscana     -     10,000(KG) -       R$80,00|"
                                       "Carvao 5kg           -      3,000(KG) -       R$47,70|";

// Follows a creation from the order's items to the request's text, and from the answer to the
// order, its history row and the notification.
TEST_F(CartaoChecagem, CreationSendsTheProductObjectAndRecordsTheLink)
{
    // The expiry carries an offset of three hours, so that the conversion to UTC shows:
    // 09:00-03:00 must be stored as 12:00.
    fake.Responde("POST", "CriarLinkPagamento",
                  loopback::Reply(201, LinkJson(R"(,"expirationDate":"2024-06-01T09:00:00-03:00")"),
                                  "application/json"));

    EXPECT_EQ(Opera(&C::CriarLinkPagamento), Ok);

    ASSERT_EQ(fake.servidor.RequestCount(), 1u);
    // 110% of 179,70; 12,345 + 4 x 2,5 + 3 kg.
    const std::string esperado = R"j({"Type":"Asset","name":"Pedido (501)","description":")j" +
                                 DescricaoTresItens +
                                 R"j(","showDescription":"true","price":"19767","weight":"25345",)j"
                                 R"j("shipping":{"type":"Free"},"SoftDescriptor":"Pedido501"})j";
    // The body is compared as text, so the order of its members and the quotes round price and
    // weight count too. The total of 179.70 is quantity by unit price, 10 x 10 + 4 x 8 + 3 x
    // 15.90, while the description's lines multiply the weight: 12.345 x 10 is 123.45 and 10 x 8
    // is 80.00. The weight of 25.345 kg goes in grams.
    EXPECT_EQ(fake.servidor.Requests()[0].body, esperado);
    // The link's id and address are replaced and the order moves from A to E, waiting for payment;
    // the earlier acquirer's order number is not cleared.
    EXPECT_EQ(EstadoPedido(), "L-9/https://c.l/9/ORD-1/E/P");
    // The amount recorded is the price in the answer, 19767 cents, turned into 197.67.
    EXPECT_EQ(Historico("OPERACAO || '/' || STATUS || '/' || VALOR || '/' || LINK_PREAUTORIZACAO"),
              "A/1/197.67/https://c.l/9");
    EXPECT_NEAR(db.value("SELECT VIGENCIA_AUTORIZACAO FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO").number,
                TDateTime::EncodeDate(2024, 6, 1).Days() + 0.5, UmSegundo); // 12:00 UTC
    EXPECT_NEAR(db.value("SELECT DATA FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO").number,
                MomentoDoTeste().Days(), UmSegundo);
    // Making a link leaves one notification for the order.
    EXPECT_EQ(db.count("TELVO_VEN.NOTIFICACAO_LINK_PGTO", "SEQUENCIAL_PEDIDO = 7001"), 1);
}

TEST_F(CartaoChecagem, AChangeSendsNoShowDescriptionAndTheDescriptionIsCutAt512)
{
    // Adds twelve items to the three seeded, enough for the description to pass its limit.
    for (int i = 4; i <= 15; ++i)
        Item(i, 3, "C", 1, 0, 0, 1, 0, "");
    fake.Responde("PUT", "AtualizarLinkPagamento", loopback::Reply(200, LinkJson(), "application/json"),
                  "LINK-1");

    EXPECT_EQ(Opera(&C::AtualizarLinkPagamento), Ok);

    ASSERT_EQ(fake.servidor.RequestCount(), 1u);
    // Parsed here instead of compared as text, because just a few members matter; a body that is
    // not JSON throws and fails the test.
    const auto corpo = nlohmann::ordered_json::parse(fake.servidor.Requests()[0].body);
    EXPECT_FALSE(corpo.contains("showDescription"));
    const std::string descricao = corpo.at("description").get<std::string>();
    EXPECT_EQ(descricao.rfind(DescricaoTresItens, 0), 0u);
    // The lines are joined with commas, which are taken out again after the cut, so none may be
    // left behind a bar.
    EXPECT_EQ(descricao.find("|,"), std::string::npos);
    // 15 lines of 54 characters and 14 commas, cut to 512, of which the
    // commas of the first nine go.
    EXPECT_EQ(descricao.size(), 512u - 9u);
    // Without an expiration date the link is valid 15 days.
    EXPECT_NEAR(
        db.value("SELECT VIGENCIA_AUTORIZACAO - DATA FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO").number, 15,
        UmSegundo);
}

// ---- A resource that is not enabled ---------------------------------------------

struct DesabilitadoCase : casetable::NamedCase
{
    // The operation is all that varies: its tail, amounts and expected text are the same for the
    // whole table.
    OperacaoCartao operacao;
};

class CartaoDesabilitado : public ::testing::TestWithParam<DesabilitadoCase>, protected CartaoMundo
{
};

// With no address the operation sends nothing but still goes on to read the answer, finds it empty
// and says so, leaving the order as it was.
TEST_P(CartaoDesabilitado, SendsNothingAndFindsTheAnswerEmpty)
{
    db.exec("UPDATE TELVO_MAT.INTEGRACAO_API SET URL = NULL");
    // Gives capture and void an amount sent to work from. It is also the one history row counted
    // at the end.
    Valores(10, {});
    EXPECT_EQ(Opera(GetParam().operacao), MsgRetornoVazio);
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);
    EXPECT_EQ(EstadoPedido(), "LINK-1/https://c.l/1/ORD-1/A/P");
    EXPECT_EQ(LinhasHistorico(), 1);
}

// Deleting the link is not in this table, because it succeeds without an answer; the next test
// covers it.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoDesabilitado,
    ::testing::Values(DesabilitadoCase{{"Create"}, &C::CriarLinkPagamento},
                      DesabilitadoCase{{"Change"}, &C::AtualizarLinkPagamento},
                      DesabilitadoCase{{"Read"}, &C::ConsultarLinkPagamento},
                      DesabilitadoCase{{"PaymentsOfTheLink"}, &C::ConsultarPagamentoIDLink},
                      DesabilitadoCase{{"PaymentByOrderNumber"}, &C::ConsultarPagamentoCheckoutOrderNumber},
                      DesabilitadoCase{{"Capture"}, &C::CapturarTransacao},
                      DesabilitadoCase{{"Void"}, &C::CancelarTransacao}),
    casetable::CaseName);

// A deletion needs nothing from the answer, so it is carried out on the order even when no request
// can be sent. The id and address of the link go, the acquirer's order number and the order's own
// state stay, and the card state becomes C.
TEST_F(CartaoChecagem, ADisabledDeleteClearsTheLinkAndRecordsTheCancellation)
{
    db.exec("UPDATE TELVO_MAT.INTEGRACAO_API SET URL = NULL");
    EXPECT_EQ(Opera(&C::ExcluirLinkPagamento), Ok);
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);
    EXPECT_EQ(EstadoPedido(), "-/-/ORD-1/A/C");
    // The cancellation's row has no amount: the -1 is what NVL shows for an empty VALOR.
    EXPECT_EQ(Historico("OPERACAO || '/' || STATUS || '/' || NVL(VALOR, -1)"), "C/5/-1");
    EXPECT_EQ(db.count("TELVO_VEN.NOTIFICACAO_LINK_PGTO"), 0);
}

// ---- Payments of a link ------------------------------------------------------------

struct PagamentoCase : casetable::NamedCase
{
    // The acquirer's word for the payment's state, in English or Portuguese and in varying case.
    std::string status;
    // The number in the answer; it replaces the stored one when the payment is recorded, unless it
    // is empty.
    std::string orderNumber;
    std::string estado;    // the order's card columns after
    std::string historico; // OPERACAO/STATUS/VALOR; empty: no row
};

class CartaoPagamentos : public ::testing::TestWithParam<PagamentoCase>, protected CartaoMundo
{
};

// Reads the payments of a link whose answer holds two orders and checks that the first one alone
// decides what is written.
TEST_P(CartaoPagamentos, RecordTheFirstOrdersPayment)
{
    const PagamentoCase &c = GetParam();
    // The second order has no payment, so reading it would fail for want of one. The price is sent
    // in quotes to show that digits in a string are accepted as well as a number.
    fake.Responde("GET", "ConsultarPagamentoIDLink",
                  loopback::Reply(200,
                                  R"({"orders":[{"orderNumber":")" + c.orderNumber +
                                      R"(","payment":{"createdDate":"2024-05-22T08:00:00Z","status":")" +
                                      c.status + R"(","price":"19767"}},{"orderNumber":"X"}]})",
                                  "application/json"),
                  "LINK-1/payments");
    // Stands for the row the link's creation would have left; it has id 1, so the payment's row is
    // found above it.
    db.exec(
        "INSERT INTO TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, STATUS) VALUES (TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 7001, 'A', 1)");

    EXPECT_EQ(Opera(&C::ConsultarPagamentoIDLink), Ok);

    EXPECT_EQ(EstadoPedido(), c.estado);
    if (c.historico.empty()) {
        EXPECT_EQ(LinhasHistorico(), 1);
        return;
    }
    EXPECT_EQ(Historico("OPERACAO || '/' || STATUS || '/' || VALOR"), c.historico);
    // The event's date is the payment's createdDate, 08:00 UTC, and not the moment of the call.
    EXPECT_NEAR(db.value("SELECT DATA_EVENTO FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                         "ID_HISTORICO_TRANSACAO_CARTAO > 1")
                    .number,
                TDateTime::EncodeDate(2024, 5, 22).Days() + 8.0 / 24, UmSegundo);
}

// Paid and authorised payments set the card state to A and record a P row with 2 or 7. A denied
// one gives R, expired, voided and charged back ones give C, and all four cancel the order with a
// C row. The pending, unfinished and unknown words write nothing, not even the new order number.
// The last case has a small ã among capitals: it is not raised to Ã, so the word matches no state.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoPagamentos,
    ::testing::Values(
        PagamentoCase{{"Paid"}, "PAID", "ORD-2", "LINK-1/https://c.l/1/ORD-2/A/A", "P/2/197.67"},
        PagamentoCase{{"Authorized"}, "Autorizado", "ORD-2", "LINK-1/https://c.l/1/ORD-2/A/A", "P/7/197.67"},
        PagamentoCase{{"Denied"}, "denied", "ORD-2", "LINK-1/https://c.l/1/ORD-2/C/R", "C/3/197.67"},
        PagamentoCase{{"Expired"}, "EXPIRADO", "ORD-2", "LINK-1/https://c.l/1/ORD-2/C/C", "C/4/197.67"},
        PagamentoCase{{"Voided"}, "VOIDED", "ORD-2", "LINK-1/https://c.l/1/ORD-2/C/C", "C/5/197.67"},
        PagamentoCase{{"Chargeback"}, "Chargeback", "ORD-2", "LINK-1/https://c.l/1/ORD-2/C/C", "C/8/197.67"},
        PagamentoCase{{"EmptyOrderNumberKeepsTheStoredOne"},
                      "PAGO",
                      "",
                      "LINK-1/https://c.l/1/ORD-1/A/A",
                      "P/2/197.67"},
        PagamentoCase{{"PendingWritesNothing"}, "PENDING", "ORD-2", "LINK-1/https://c.l/1/ORD-1/A/P", ""},
        PagamentoCase{
            {"NotFinishedWritesNothing"}, "NÃO FINALIZADO", "ORD-2", "LINK-1/https://c.l/1/ORD-1/A/P", ""},
        PagamentoCase{
            {"UnknownWritesNothing"}, "NãO FINALIZADO", "ORD-2", "LINK-1/https://c.l/1/ORD-1/A/P", ""}),
    casetable::CaseName);

// Takes two things together: an authorisation that ended the day before, and an acquirer that no
// longer knows the link and answers 404. The operation then returns OK and cancels the order as
// expired.
TEST_F(CartaoChecagem, AnExpiredLinkCancelsTheOrder)
{
    db.exec(
        "INSERT INTO TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, STATUS, VIGENCIA_AUTORIZACAO) VALUES (TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, "
        "7001, 'A', 1, :V)",
        {{"V", dbserver::Value::fromDate(MomentoDoTeste().Days() - 1)}});
    fake.Responde("GET", "ConsultarPagamentoIDLink", loopback::Reply(404, "", "application/json"),
                  "LINK-1/payments");

    EXPECT_EQ(Opera(&C::ConsultarPagamentoIDLink), Ok);

    EXPECT_EQ(EstadoPedido(), "LINK-1/https://c.l/1/ORD-1/C/C");
    // An expired link is recorded as C with status 4 and an amount of 0, written as a number and
    // not left empty.
    EXPECT_EQ(Historico("OPERACAO || '/' || STATUS || '/' || VALOR"), "C/4/0");
}

// An empty list of orders is a valid answer: no one has paid yet. It differs from an empty items
// list in the payment by order number, which is refused as malformed.
TEST_F(CartaoChecagem, NoPaymentsWriteNothing)
{
    fake.Responde("GET", "ConsultarPagamentoIDLink",
                  loopback::Reply(200, R"({"orders":[]})", "application/json"), "LINK-1/payments");
    EXPECT_EQ(Opera(&C::ConsultarPagamentoIDLink), Ok);
    EXPECT_EQ(LinhasHistorico(), 0);
    EXPECT_EQ(EstadoPedido(), "LINK-1/https://c.l/1/ORD-1/A/P");
}

// ---- Payment by order number --------------------------------------------------------

TEST_F(CartaoChecagem, APaymentByOrderNumberOfAnOrderWithoutCardStateKeepsItEmpty)
{
    // With the card state empty, a paid answer adds its history row but does not fill the state
    // in, so the order reads '-' at the end where the link's payment would have put A.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CARTAO_SITUACAO = NULL WHERE SEQUENCIAL_PEDIDO = 7001");
    fake.Responde(
        "GET", "ConsultarPagamentoCheckoutOrderNumber",
        loopback::Reply(200,
                        R"({"cart":{"items":[{"unitPrice":15050}]},"payment":{"createdDate":)"
                        R"("2024-05-20T10:00:00Z","finishedDate":"2024-05-21T10:00:00Z","status":"Paid",)"
                        R"("brand":"Visa","authorizationCode":"A77"}})",
                        "application/json"),
        "ORD-1");

    EXPECT_EQ(Opera(&C::ConsultarPagamentoCheckoutOrderNumber), Ok);

    EXPECT_EQ(EstadoPedido(), "LINK-1/https://c.l/1/ORD-1/A/-");
    // The amount comes from the cart's item, 15050 cents being 150.50, and the card's brand and
    // authorisation code are kept with it.
    EXPECT_EQ(
        Historico(
            "OPERACAO || '/' || STATUS || '/' || VALOR || '/' || BANDEIRA || '/' || CODIGO_AUTORIZACAO"),
        "F/2/150.5/Visa/A77");
    // The authorisation runs 15 days from finishedDate and not from createdDate: 21 May 10:00
    // gives 5 June 10:00.
    EXPECT_NEAR(db.value("SELECT VIGENCIA_AUTORIZACAO FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO").number,
                TDateTime::EncodeDate(2024, 5, 21).Days() + 10.0 / 24 + 15, UmSegundo);
}

// ---- Malformed answers ----------------------------------------------------------------

struct MalformadoCase : casetable::NamedCase
{
    OperacaoCartao operacao;
    std::string metodo;
    std::string recurso;
    // The part of the path after the resource; it must match what the operation sends, or the fake
    // would not give the malformed body.
    std::string cauda;
    std::string corpo;
    // The reason alone; the test puts the common opening of the text before it.
    QString motivo;
};

class CartaoMalformado : public ::testing::TestWithParam<MalformadoCase>, protected CartaoMundo
{
};

// The answer comes with status 200, so the body is the one thing wrong. The whole answer must be
// checked before the first write, hence no history row and an order as seeded.
TEST_P(CartaoMalformado, FailsBeforeWritingAnything)
{
    const MalformadoCase &c = GetParam();
    fake.Responde(c.metodo, c.recurso, loopback::Reply(200, c.corpo, "application/json"), c.cauda);
    EXPECT_EQ(Opera(c.operacao), QStringLiteral("Retorno da API inválido: ") + c.motivo);
    EXPECT_EQ(LinhasHistorico(), 0);
    EXPECT_EQ(EstadoPedido(), "LINK-1/https://c.l/1/ORD-1/A/P");
}

// Goes from text that is not JSON, through JSON that is not an object, to objects that lack a
// member or hold a wrong value. A price in quotes is accepted when it is whole, but "19,90" is
// not, since prices are cents.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoMalformado,
    ::testing::Values(
        MalformadoCase{{"NotJson"},
                       &C::ConsultarLinkPagamento,
                       "GET",
                       "ConsultarLinkPagamento",
                       "LINK-1",
                       "ok",
                       "não é um JSON"},
        MalformadoCase{{"NotAnObject"},
                       &C::ConsultarLinkPagamento,
                       "GET",
                       "ConsultarLinkPagamento",
                       "LINK-1",
                       "[1]",
                       "não é um objeto JSON"},
        MalformadoCase{{"LinkWithoutId"},
                       &C::ConsultarLinkPagamento,
                       "GET",
                       "ConsultarLinkPagamento",
                       "LINK-1",
                       R"({"shortUrl":"u","price":1})",
                       "falta \"id\""},
        MalformadoCase{{"PriceNotWhole"},
                       &C::ConsultarLinkPagamento,
                       "GET",
                       "ConsultarLinkPagamento",
                       "LINK-1",
                       R"({"id":"a","shortUrl":"u","price":"19,90"})",
                       "\"price\" não é um valor inteiro"},
        MalformadoCase{{"VoidWithoutStatus"},
                       &C::CancelarTransacao,
                       "PUT",
                       "CancelarTransacao",
                       "ORD-1/void",
                       R"({"code":1})",
                       "falta \"status\""},
        MalformadoCase{
            {"PaymentWithoutStatus"},
            &C::ConsultarPagamentoIDLink,
            "GET",
            "ConsultarPagamentoIDLink",
            "LINK-1/payments",
            R"({"orders":[{"orderNumber":"1","payment":{"createdDate":"2024-05-22T08:00:00Z","price":1}}]})",
            "falta \"status\""},
        MalformadoCase{{"EmptyItems"},
                       &C::ConsultarPagamentoCheckoutOrderNumber,
                       "GET",
                       "ConsultarPagamentoCheckoutOrderNumber",
                       "ORD-1",
                       R"({"cart":{"items":[]},"payment":{}})",
                       "\"items\" não tem itens"}),
    casetable::CaseName);

// ---- A failing write inside an answer ---------------------------------------------------

// Every write of the link answer's unit fails in turn: the order and its
// history stand as before, or the whole answer is recorded.
TEST(CartaoUnidade, AFailingWriteLeavesTheOrderAsItWas)
{
    // One operation for each kind of answer: the link's, the payment of a link, the transaction's
    // status and the payment by order number.
    for (OperacaoCartao operacao : {&C::CriarLinkPagamento, &C::ConsultarPagamentoIDLink,
                                    &C::CancelarTransacao, &C::ConsultarPagamentoCheckoutOrderNumber}) {
        // The round number is the write that is made to fail. There is no upper limit: the loop
        // ends when the operation makes fewer than n writes and the fault does not fire.
        for (int n = 1;; ++n) {
            // Made anew each round, because a round that succeeds changes the order and would
            // spoil the next comparison.
            CartaoMundo m;
            m.fake.Responde("POST", "CriarLinkPagamento",
                            loopback::Reply(200, LinkJson(), "application/json"));
            m.fake.Responde("GET", "ConsultarPagamentoIDLink",
                            loopback::Reply(200,
                                            R"({"orders":[{"orderNumber":"O2","payment":{"createdDate":)"
                                            R"("2024-05-22T08:00:00Z","status":"PAID","price":1}}]})",
                                            "application/json"),
                            "LINK-1/payments");
            m.fake.Responde("PUT", "CancelarTransacao",
                            loopback::Reply(200, R"({"status":2})", "application/json"), "ORD-1/void");
            m.fake.Responde("GET", "ConsultarPagamentoCheckoutOrderNumber",
                            loopback::Reply(200,
                                            R"({"cart":{"items":[{"unitPrice":1}]},"payment":{"createdDate":)"
                                            R"("2024-05-20T10:00:00Z","finishedDate":"2024-05-21T10:00:00Z",)"
                                            R"("status":"Denied"}})",
                                            "application/json"),
                            "ORD-1");
            const std::string antes = m.EstadoPedido();
            // The fault goes on the operation's own session, kept past the
            // operation so that the fault goes first; the log and
            // percentage writes before the answer count too.
            std::shared_ptr<dbserver::Connection> sessao;
            std::unique_ptr<testdb::WriteFault> falha;
            // Opens the connection here so that its session can be taken and the fault put on it
            // before the operation writes. The lambda works on this round's variables by
            // reference, so it must not be called once the round is over.
            m.fabrica = [&] {
                auto conexao = std::make_unique<TQuorvaneCheckoutConn>();
                conexao->FDConnection->Open();
                // The fault is set on the first connection alone; a second one would otherwise
                // start the count of writes again.
                if (!falha) {
                    sessao = conexao->FDConnection->Handle()->Connection;
                    falha = std::make_unique<testdb::WriteFault>(
                        static_cast<dbserver::ServerConnection &>(*sessao), n);
                }
                return conexao;
            };
            const QString resultado = m.Opera(operacao);
            // Read before the fault is released. If the factory was never called there is no
            // fault, which counts as not fired and ends the loop instead of repeating it for ever.
            const bool falhou = falha && falha->fired();
            falha.reset();
            sessao.reset();
            if (!falhou) {
                // The log's three writes, the order's, the history's and more
                // came before.
                EXPECT_GT(n, 5);
                EXPECT_EQ(resultado, Ok) << n;
                EXPECT_NE(m.EstadoPedido(), antes) << n;
                break;
            }
            // No history row means the answer's unit was undone or not reached. If there is one,
            // the result must be OK: a failure reported beside a recorded answer is what this
            // rules out.
            const bool naUnidade = m.LinhasHistorico() == 0;
            EXPECT_TRUE(naUnidade || resultado == Ok) << n << resultado.toStdString();
            // A fault may hit a write that the operation can do without, and it may then return
            // OK; the order and the notifications are compared when it reports a failure.
            if (resultado != Ok) {
                EXPECT_EQ(m.EstadoPedido(), antes) << n;
                EXPECT_EQ(m.db.count("TELVO_VEN.NOTIFICACAO_LINK_PGTO"), 0) << n;
            }
        }
    }
}

// ---- The member search ------------------------------------------------------------------

struct CampoCase : casetable::NamedCase
{
    std::string json;
    QString nome;
    // Empty when the search finds nothing, or gives up.
    QString valor;
};

// The search works on the text it is given, so no order or server is set up for it.
class CartaoCampo : public ::testing::TestWithParam<CampoCase>
{
};

TEST_P(CartaoCampo, FindsTheFirstMemberDepthFirst)
{
    const CampoCase &c = GetParam();
    EXPECT_EQ(TCieloCheckout().getCamposJsonString(QString::fromStdString(c.json), c.nome), c.valor);
}

// Names match whatever their case and with the blanks round them dropped, and a number comes back
// as text. A nested member is met before a later one at the top, so IN wins over TOP. Of an array
// the first element alone is entered; if it is missing or not an object the whole search ends
// empty, even though orderNumber follows right after. An accented name does not match even its
// equal.
INSTANTIATE_TEST_SUITE_P(
    Cartao, CartaoCampo,
    ::testing::Values(
        CampoCase{{"TopLevel"}, R"({"orderNumber":"A1"})", "ordernumber", "A1"},
        CampoCase{{"NestedFirst"}, R"({"o":{"orderNumber":"IN"},"orderNumber":"TOP"})", "orderNumber", "IN"},
        CampoCase{{"ArraysFirstElement"},
                  R"({"orders":[{"orderNumber":"F"},{"orderNumber":"S"}]})",
                  "orderNumber",
                  "F"},
        CampoCase{{"TrimmedName"}, R"({" orderNumber ":7})", "orderNumber", "7"},
        CampoCase{{"AccentsNeverMatch"}, R"({"número":"1"})", "número", ""},
        CampoCase{{"EmptyArrayFails"}, R"({"a":[],"orderNumber":"X"})", "orderNumber", ""},
        CampoCase{{"ArrayOfNonObjectsFails"}, R"({"a":[1],"orderNumber":"X"})", "orderNumber", ""},
        CampoCase{{"Missing"}, R"({"a":1})", "orderNumber", ""},
        CampoCase{{"NotAnObject"}, R"([{"orderNumber":"X"}])", "orderNumber", ""},
        CampoCase{{"InvalidJson"}, R"({"orderNumber":)", "orderNumber", ""}),
    casetable::CaseName);

// The code 0 means that the word is not known. A small ã is not raised, so the first word is
// unknown, while the second already has Ã and gives 6. Blanks are not trimmed either: "PAGO " with
// its trailing blank gives 0.
TEST(CartaoStatus, OnlyAToZAreUpperCased)
{
    EXPECT_EQ(checkoutcartao::RetornaCodigoStatus(QStringLiteral("não finalizado")), 0);
    EXPECT_EQ(checkoutcartao::RetornaCodigoStatus(QStringLiteral("nÃo FinaliZado")), 6);
    EXPECT_EQ(checkoutcartao::RetornaCodigoStatus(QStringLiteral("Not Finished")), 6);
    EXPECT_EQ(checkoutcartao::RetornaCodigoStatus(QStringLiteral("anulado")), 5);
    EXPECT_EQ(checkoutcartao::RetornaCodigoStatus(QStringLiteral("PAGO ")), 0);
}

} // namespace
