// "Solicitar Crédito" of the order record window: the request window for
// the order's customer, the list behind it released in every case.

#include "PedidoDetalheFixture.h"

#include "U_Solicita_Alteracao_Limite_Credito.h"
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "ServerConnection.h"

namespace {

using testdb::num;
using testdb::text;

// Gives the tests order 10 and a user allowed to request credit: the control is switched on in the
// parameters, and the permission row names company 1 and user TESTE.
class SolicitaCreditoPedido : public PedidoDetalheFixture
{
protected:
    SolicitaCreditoPedido()
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
        db.insert("TELVO_VEN.PERMISSAO_ANALISE_CREDITO",
                  {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("TESTE")}, {"SOLICITAR_CREDITO", num(1)}});
        Pedido(10);
    }
};

TEST_F(SolicitaCreditoPedido, OpensTheRequestForTheOrdersCustomerAndReleasesTheList)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ModalScript pedido;
        // The step reads the window through its global pointer, which is set while the request is
        // open and must be null again after the click.
        pedido.Then([&](TForm &) {
            TF_Solicita_Alteracao_Limite_Credito_Detalhe &w = *F_Solicita_Alteracao_Limite_Credito_Detalhe;
            EXPECT_EQ(w.MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat(), 100);
            EXPECT_EQ(w.MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString(), QStringLiteral("PD"));
            EXPECT_FALSE(w.DBE_Codigo->Enabled());
            EXPECT_FALSE(w.Q_Situacao_Cliente->IsEmpty());
            // The list exists at this point, as it is dereferenced here, but it must stay hidden
            // behind the request.
            EXPECT_FALSE(F_Solicita_Alteracao_Limite_Credito->isVisible());
            w.MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO"))->SetAsFloat(1234);
            w.MainTable->FieldByName(QStringLiteral("MOTIVO"))->SetAsString(QStringLiteral("Pedido maior"));
            w.B_Grava->Click();
        });
        j.B_SolicitaCredito->Click();
        EXPECT_EQ(pedido.Pending(), 0);
        // Both pointers must be null as soon as the click returns, with the order window still
        // open.
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito_Detalhe, nullptr);
        j.B_Sair->Click();
    });
    // Looks for the saved row itself: customer and origin were filled in by the window, the value
    // 1234 was typed by the step.
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO", "CODIGO_CLIENTE = 100 AND ORIGEM = 'PD' AND "
                                                       "VALOR_SOLICITADO = 1234"),
              1);
}

TEST_F(SolicitaCreditoPedido, WithoutCustomerInformsAndFocusesTheCustomer)
{
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        j.B_SolicitaCredito->Click();
        // ASSERT rather than EXPECT, because the next check indexes the first message. It leaves
        // only the lambda, not the whole test.
        ASSERT_EQ(dialogs.Texts(),
                  QStringList({QStringLiteral("É Necessário Selecionar um Cliente Para Solicitar Crédito")}));
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Information);
        EXPECT_TRUE(j.DBEdit4->hasFocus());
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
        // Discards the new record, which has no customer, before the window is left.
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
}

TEST_F(SolicitaCreditoPedido, ListIsReleasedAlsoWhenTheRequestFails)
{
    // Schema and table stand inside one pair of quotes, so the dot is part of a single table name
    // in the test database. Without the table the request cannot load, and the click must throw.
    db.session().executeNative("DROP TABLE \"TELVO_FIN.LIMITE_SOLICITACAO\"");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_ANY_THROW(j.B_SolicitaCredito->Click());
        // The exception has passed through the click by now, so the release must also happen on
        // the failing path. The order window stays usable and is left as usual.
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito_Detalhe, nullptr);
        j.B_Sair->Click();
    });
}

} // namespace
