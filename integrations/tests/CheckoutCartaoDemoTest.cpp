// The card checkout as the order windows get it once the module has loaded,
// on the demo database with API 1 pointed at a loopback acquirer: demo
// order 9603's link made, then its payment read, voided and its link
// deleted as the cancel dialog asks, and a void the acquirer refuses.

#include "CheckoutCartao.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoCancelamento.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_HistoricoTransacaoPagamento.h"

#include "ModuloNaDemo.h"
#include "ShellSettings.h"

#include "ExtCtrls.h"
#include "DBCtrls.h"
#include "FormDriver.h"
#include "LoopbackServer.h"
#include "ScriptedDialogs.h"
#include "Server.h"
#include "ServerConnection.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the module at a loopback acquirer and gives the tests two helpers: Chama runs one
// operation on order 9603 and Pedido reads back what it left there. The server is a member, so it
// already has its address when the constructor body asks for Url(), and a new one serves each
// test, which lets the request counts start from zero.
class CheckoutCartaoDemo : public ModuloNaDemo
{
protected:
    CheckoutCartaoDemo()
    {
        // There is no WHERE, so all rows of the table get this address. The token is valid for a
        // day from the database's own clock, which keeps a token request out of the exact request
        // counts below.
        Executa("UPDATE TELVO_MAT.INTEGRACAO_API SET URL = '" + acquirer.Url() +
                "', USUARIO = 'loja', SENHA = 'segredo', TOKEN = 'tk', VALIDADE_TOKEN = SYSDATE + 1");
        CarregaModulo();
    }
    // An empty link id or order number reads as '-', while the two states are joined as they
    // stand: a link just made gives LK-7/-/E/P.
    std::string Pedido()
    {
        return Texto(
            "SELECT NVL(ID_LINK, '-') || '/' || NVL(ORDER_NUMBER_LINK, '-') || '/' || SITUACAO || '/' || "
            "CARTAO_SITUACAO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9603");
    }
    // A new checkout is made for each call, so one operation hands its result to the next through
    // the order's row and not through the object. The parentheses are needed because .* binds
    // looser than the call.
    QString Chama(QString (pedido::CheckoutCartao::*operacao)(const QString &, QString &), QString &json)
    {
        auto checkout = pedido::CriaCheckoutCartao();
        return ((*checkout).*operacao)(QStringLiteral("9603"), json);
    }

    loopback::LoopbackServer acquirer;
};

// The link's calls go under its id here, as in /LK-7/payments; the void goes under the acquirer's
// order number in Pedidos, as in /OR-3/void.
const std::string Produtos = "/api/public/v1/products";
const std::string Pedidos = "/api/public/v2/orders";

// The order of the steps matters: making the link stores LK-7, which the payment's path needs, and
// reading the payment stores OR-3, which the void's path needs.
TEST_F(CheckoutCartaoDemo, TheLinkIsMadeThenThePaymentVoidedAndTheLinkDeleted)
{
    acquirer.Route("POST", Produtos,
                   loopback::Reply(201, R"({"id":"LK-7","shortUrl":"https://c.l/7","price":31721})",
                                   "application/json"));
    QString json;
    EXPECT_EQ(Chama(&pedido::CheckoutCartao::CriarLinkPagamento, json), QStringLiteral("OK"));
    EXPECT_EQ(Pedido(), "LK-7/-/E/P");
    EXPECT_EQ(
        Texto("SELECT TO_CHAR(COUNT(*)) FROM TELVO_VEN.NOTIFICACAO_LINK_PGTO WHERE SEQUENCIAL_PEDIDO = 9603"),
        "1");
    // The first request is already the link's own, sent with the stored token, because that token
    // has not expired.
    EXPECT_EQ(acquirer.Requests().at(0).Header("Authorization"), "Bearer tk");

    acquirer.Route("GET", Produtos + "/LK-7/payments",
                   loopback::Reply(200,
                                   R"({"orders":[{"orderNumber":"OR-3","payment":{"createdDate":)"
                                   R"("2026-01-05T12:00:00Z","status":"Authorized","price":31721}}]})",
                                   "application/json"));
    // A failure stops the test here: without OR-3 on the order the void below would have no number
    // to send.
    ASSERT_EQ(Chama(&pedido::CheckoutCartao::ConsultarPagamentoIDLink, json), QStringLiteral("OK"));
    EXPECT_EQ(pedido::CriaCheckoutCartao()->getCamposJsonString(json, QStringLiteral("orderNumber")),
              QStringLiteral("OR-3"));
    EXPECT_EQ(Pedido(), "LK-7/OR-3/A/A");

    acquirer.Route("PUT", Pedidos + "/OR-3/void",
                   loopback::Reply(200, R"({"status":5})", "application/json"));
    EXPECT_EQ(Chama(&pedido::CheckoutCartao::CancelarTransacao, json), QStringLiteral("OK"));
    acquirer.Route("DELETE", Produtos + "/LK-7", loopback::Reply(204, "", "application/json"));
    EXPECT_EQ(Chama(&pedido::CheckoutCartao::ExcluirLinkPagamento, json), QStringLiteral("OK"));
    // The void and the deletion leave the order's own state at A; cancelling the order too is the
    // dialog's work, which ends in C/C. The link id is cleared but the order number stays.
    EXPECT_EQ(Pedido(), "-/OR-3/A/C");

    // The history window lists the demo's two rows and the four written.
    FormPtr<TF_HistoricoTransacaoPagamento> historico(CreateForm<TF_HistoricoTransacaoPagamento>());
    // The order is set before the window is shown, and queued events are run before its rows are
    // counted.
    historico->SetSequencialPedido(9603);
    historico->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(historico->Q_HistoricoTransacaoPagamento->RecordCount(), 6);
}

TEST_F(CheckoutCartaoDemo, AVoidTheAcquirerRefusesComesBackAsItsText)
{
    // Puts the link, the order number and the authorised card state on the order by hand, so the
    // void can be the first request. SITUACAO is left alone: the E expected below is the demo's
    // own.
    Executa("UPDATE TELVO_VEN.PEDIDO SET ID_LINK = 'LK-7', ORDER_NUMBER_LINK = 'OR-3', CARTAO_SITUACAO = 'A' "
            "WHERE SEQUENCIAL_PEDIDO = 9603");
    acquirer.Route("PUT", Pedidos + "/OR-3/void",
                   loopback::Reply(400, R"({"message":"Transação já capturada"})", "application/json"));
    QString json;
    const QString resultado = Chama(&pedido::CheckoutCartao::CancelarTransacao, json);
    EXPECT_TRUE(resultado.contains(QStringLiteral("Transação já capturada"))) << resultado.toStdString();
    EXPECT_EQ(Pedido(), "LK-7/OR-3/E/A");
}

// Closing the order in its record window makes the payment link at the
// acquirer: the order is closed waiting for the payment, with its history
// row and one notification, and nothing is asked on the way.
TEST_F(CheckoutCartaoDemo, ClosingTheOrderInItsWindowMakesTheLink)
{
    acquirer.Route("POST", Produtos,
                   loopback::Reply(201, R"({"id":"LK-7","shortUrl":"https://c.l/7","price":31771})",
                                   "application/json"));
    ScriptedDialogs dialogos;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->B_Localiza->click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(9603)));
    // The script is set before the click because the record window is modal: B_AlteraClick does
    // not return until the window closes, so the step has to run from inside it.
    ModalScript janela;
    janela.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        j.B_FecharPedido->Click();
        // Closing the order may already have ended the modal window. The exit button is pressed
        // just when it is still up, so that B_AlteraClick can return.
        if (j.Modal())
            j.B_Sair->Click();
    });
    lista->B_AlteraClick(lista.get());
    // Nothing pending means the window did open and the step ran.
    EXPECT_EQ(janela.Pending(), 0);
    EXPECT_EQ(acquirer.RequestCount(), 1u) << dialogos.Texts().join(" | ").toStdString();
    EXPECT_EQ(Pedido(), "LK-7/-/E/P") << dialogos.Texts().join(" | ").toStdString();
    EXPECT_EQ(Texto("SELECT TO_CHAR(COUNT(*)) FROM TELVO_VEN.NOTIFICACAO_LINK_PGTO"), "1");
    EXPECT_EQ(Texto("SELECT OPERACAO || STATUS FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                    "ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(ID_HISTORICO_TRANSACAO_CARTAO) FROM "
                    "TELVO_VEN.HISTORICO_TRANSACAO_CARTAO)"),
              "A1");
    EXPECT_EQ(Texto("SELECT TO_CHAR(NVL(FECHADO, 0)) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9603"),
              "1")
        << dialogos.Texts().join(" | ").toStdString();
}

// The cancel dialog of the order list asks the acquirer for the link's
// payment, voids it, deletes the link and cancels the order.
TEST_F(CheckoutCartaoDemo, TheCancelDialogVoidsThePaymentAndDeletesTheLink)
{
    // The order number is not written here: the dialog learns OR-3 from the payments answer, and
    // the void's route answers for that number.
    Executa(
        "UPDATE TELVO_VEN.PEDIDO SET ID_LINK = 'LK-7', CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = 9603");
    // A re-invoicing order is cancelled with its report; this one stands alone.
    Executa("DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = 9603");
    acquirer.Route("GET", Produtos + "/LK-7/payments",
                   loopback::Reply(200,
                                   R"({"orders":[{"orderNumber":"OR-3","payment":{"createdDate":)"
                                   R"("2026-01-05T12:00:00Z","status":"Authorized","price":31771}}]})",
                                   "application/json"));
    acquirer.Route("PUT", Pedidos + "/OR-3/void",
                   loopback::Reply(200, R"({"status":5})", "application/json"));
    acquirer.Route("DELETE", Produtos + "/LK-7", loopback::Reply(204, "", "application/json"));
    ScriptedDialogs dialogos;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->B_Localiza->click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(9603)));
    ModalScript script;
    script.Then([&](TForm &form) {
        // A cast to a reference throws if another window opened in place of the cancel dialog, so
        // the step cannot go on with the wrong form.
        auto &cancela = dynamic_cast<TF_DigitacaoPedidoCancelamento &>(form);
        cancela.cmbMotivo->SetKeyValue(Variant(2));
        cancela.btnConfirmar->click();
    });
    // The Yes is queued ahead of the click, since the question comes up while the click is still
    // running.
    dialogos.Answer(mrYes);
    lista->B_Cancela->click();
    EXPECT_EQ(script.Pending(), 0) << dialogos.Texts().join(" | ").toStdString();
    EXPECT_EQ(acquirer.RequestCount(), 3u) << dialogos.Texts().join(" | ").toStdString();
    EXPECT_EQ(Pedido(), "-/OR-3/C/C") << dialogos.Texts().join(" | ").toStdString();
    // A1 and C5 are the demo's two rows. P7 is the authorised payment as read, and the last two C5
    // are the void and the link's deletion, in the order of the requests.
    EXPECT_EQ(Texto("SELECT LISTAGG(OPERACAO || STATUS, ',') FROM (SELECT OPERACAO, STATUS FROM "
                    "TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE SEQUENCIAL_PEDIDO = 9603 "
                    "ORDER BY ID_HISTORICO_TRANSACAO_CARTAO)"),
              "A1,C5,P7,C5,C5");
}

} // namespace
