// The order's header saved from its record window with its items, with a
// failure at each of its writes: the failure is raised with the window and
// the typing kept, and every table is as before.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PedidoDetalheFixture.h"

namespace {

// Order 10, open, with item 100, made afresh for each failing write.
class GravacaoMundo : public PedidoDetalheFixture
{
public:
    GravacaoMundo()
    {
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
    }
    void TestBody() override {}
    using PedidoDetalheFixture::dialogs;
    using PedidoFixture::db;
    // What the failing save raised.
    std::optional<std::string> erro;

    // The header changed and saved; "Fechar o pedido?" answered `fecha`.
    void Grava(bool fecha)
    {
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-77"));
            dialogs.Answer(fecha ? mrYes : mrNo);
            try {
                j.B_Grava->Click();
            } catch (const std::exception &e) {
                erro = e.what();
                EXPECT_TRUE(j.isVisible());
                EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), QStringLiteral("PC-77"));
                dialogs.Answer(mrNo); // leave without saving
                j.B_Sair->Click();
            }
        });
    }
};

struct GravacaoCase : casetable::NamedCase
{
    bool fecha;
    const char *gravado; // the order afterwards
};

using PedidoGravacaoFalhas = testdb::FaultWalkTable<GravacaoMundo, GravacaoCase>;

TEST_P(PedidoGravacaoFalhas, TheSaveIsOneUnit)
{
    const GravacaoCase &c = GetParam();
    testdb::FaultWalk walk = Walk();
    walk.unit = [this, &c] { world->Grava(c.fecha); };
    walk.afterSuccess = [this, &c] {
        EXPECT_FALSE(world->erro) << *world->erro;
        EXPECT_EQ(world->db.count("TELVO_VEN.PEDIDO", c.gravado), 1);
    };
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        ASSERT_TRUE(world->erro) << "a failed save reported success";
        EXPECT_NE(world->erro->find(testdb::injectedFaultMessage), std::string::npos) << *world->erro;
    };
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

INSTANTIATE_TEST_SUITE_P(Cabecalho, PedidoGravacaoFalhas,
                         testing::Values(GravacaoCase{
                             {"KeptOpen"}, false, "SEQUENCIAL_PEDIDO = 10 AND PEDIDO_CLIENTE = 'PC-77'"}),
                         casetable::CaseName);

} // namespace
