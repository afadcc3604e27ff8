// Reopening a closed order and enabling an order whose registry query
// failed, each from its record window with a failure at each of its writes:
// the failure is shown and every table is as before; and the reopen of an
// order another user reopened meanwhile, refused with nothing written.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PedidoDetalheFixture.h"
#include "U_Login_Confirmacao.h"
#include "U_MotivoSintegra.h"

#include "StdCtrls.h"
#include "WhereChanged.h"

#include <algorithm>

namespace {

using testdb::num;
using testdb::text;

// Order 10 closed, with item 100; the user may reopen it and enable it
// without the registry, SUPERVISOR consents; made afresh for each write.
class ReaberturaMundo : public PedidoDetalheFixture
{
public:
    ReaberturaMundo()
    {
        Pedido(10, {.situacao = "A", .fechado = 1, .sintegra = "N"});
        Item(100, 10);
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1, LIBERA_PEDIDO_SEM_SINTEGRA = 1");
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        db.addUser("SUPERVISOR", "chefe");
        db.insert("TELVO_RH.FUNCIONARIO",
                  {{"USERNAME", text("SUPERVISOR")}, {"LIBERA_PEDIDO_SEM_SINTEGRA", num(1)}});
        // Whether the window asks about changes or to close differs with the failing write.
        dialogs.AnswerUnscripted([](const MessageRequest &r) {
            const bool pergunta = std::find(r.buttons.begin(), r.buttons.end(), mrNo) != r.buttons.end();
            return pergunta ? mrNo : mrOk;
        });
    }
    void TestBody() override {}
    using PedidoDetalheFixture::Altera;
    using PedidoDetalheFixture::dialogs;
    using PedidoFixture::db;
    // What the failing action raised.
    std::optional<std::string> erro;

    // "&Reabrir" pressed on the closed order, then the window left unsaved.
    void Reabre()
    {
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Reabrir"));
            Acao(j, [&] { j.B_FecharPedido->Click(); });
            EXPECT_EQ(j.B_FecharPedido->Caption(),
                      erro ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
            j.B_Sair->Click();
        });
    }

    // "&Habilitar Pedido" pressed on the open order, SUPERVISOR consenting.
    void Habilita()
    {
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            ModalScript dialogos;
            dialogos.Then([](TForm &form) {
                auto &d = static_cast<TF_Login_Confirmacao &>(form);
                d.Usuario->SetText(QStringLiteral("SUPERVISOR"));
                d.Senha->SetText(QStringLiteral("chefe"));
                d.B_OK->Click();
            });
            dialogos.Then([](TForm &form) {
                auto &m = static_cast<TF_MotivoSintegra &>(form);
                m.Memo1->SetText(QStringLiteral("Sefaz fora do ar"));
                m.B_Sair->Click();
            });
            Acao(j, [&] { j.btnHabilitaPedido->Click(); });
            EXPECT_EQ(dialogos.Pending(), 0);
            EXPECT_EQ(j.btnHabilitaPedido->Enabled(), bool(erro)) << "the order is enabled only when saved";
            EXPECT_EQ(Campo("SITUACAO_SINTEGRA")->AsString(),
                      erro ? QStringLiteral("N") : QStringLiteral("F"));
            j.B_Sair->Click();
        });
    }

private:
    void Acao(TF_DigitacaoPedidoDetalhe &j, const std::function<void()> &clique)
    {
        try {
            clique();
        } catch (const std::exception &e) {
            erro = e.what();
            EXPECT_TRUE(j.isVisible());
        }
    }
};

struct ReaberturaCase : casetable::NamedCase
{
    void (ReaberturaMundo::*acao)();
    int fechado;       // the order before
    const char *feito; // the order afterwards
    int ocorrencias;   // the customer's occurrences afterwards
};

using PedidoReaberturaFalhas = testdb::FaultWalkTable<ReaberturaMundo, ReaberturaCase>;

TEST_P(PedidoReaberturaFalhas, EachActionIsOneUnitAndShowsItsFailure)
{
    const ReaberturaCase &c = GetParam();
    testdb::FaultWalk walk = Walk([&c](ReaberturaMundo &m) {
        m.db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = :F", {{"F", num(c.fechado)}});
    });
    walk.unit = [this, &c] { ((*world).*c.acao)(); };
    walk.afterSuccess = [this, &c] {
        EXPECT_FALSE(world->erro) << *world->erro;
        EXPECT_EQ(world->db.count("TELVO_VEN.PEDIDO", c.feito), 1);
        EXPECT_EQ(world->db.count("TELVO_FIN.OCORRENCIA_CLIENTE", "HISTORICO = 'Sefaz fora do ar'"),
                  c.ocorrencias);
    };
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        ASSERT_TRUE(world->erro) << "a failed action reported success";
        EXPECT_NE(world->erro->find(testdb::injectedFaultMessage), std::string::npos) << *world->erro;
    };
    EXPECT_GT(testdb::WalkWriteFaults(walk), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Acoes, PedidoReaberturaFalhas,
    testing::Values(ReaberturaCase{{"Reopen"},
                                   &ReaberturaMundo::Reabre,
                                   1,
                                   "SEQUENCIAL_PEDIDO = 10 AND FECHADO = 0 AND REVALIDAR_PEDIDO = 1",
                                   0},
                    ReaberturaCase{{"EnableWithoutTheRegistry"},
                                   &ReaberturaMundo::Habilita,
                                   0,
                                   "SEQUENCIAL_PEDIDO = 10 AND SITUACAO_SINTEGRA = 'F'",
                                   1}),
    casetable::CaseName);

// Another user reopened the order while this one had it open as closed:
// the second reopen is refused with the stale-record message and writes
// nothing.
TEST(PedidoReaberturaDoisUsuarios, AReopenAfterAnotherUsersIsRefused)
{
    ReaberturaMundo mundo;
    mundo.db.addUser("OUTRO", "outra");
    mundo.Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        mundo.db.connect("OUTRO", "outra")
            ->prepare(
                "UPDATE TELVO_VEN.PEDIDO SET FECHADO = 0, REVALIDAR_PEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 10")
            ->execute();
        EXPECT_THROW(j.B_FecharPedido->Click(), ERecordChanged);
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Reabrir"));
        j.B_Sair->Click();
    });
    EXPECT_EQ(mundo.db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND REVALIDAR_PEDIDO = 0"), 1);
}

} // namespace
