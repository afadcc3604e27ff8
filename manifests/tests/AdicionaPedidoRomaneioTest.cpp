// Putting the order list's closed orders on a manifest in the add-orders
// window, opened as the user opens it from "&Gerar Romaneio", and releasing
// the manifest for shipping.

#include "LiberacaoRomaneio.h"
#include "U_Adiciona_Pedido_Romaneio.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "ModuleRegistry.h"

#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"
#include "cxGrid.h"

#include <optional>

namespace {

using testdb::num;
using testdb::text;

class AtribuicaoFixture : public PedidoFixture
{
protected:
    AtribuicaoFixture()
    {
        PreparaLista();
        db.exec("UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1");
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 0");
        for (const auto &startup : shell::StartupUnits())
            startup();
    }
    ~AtribuicaoFixture() override
    {
        for (const auto &unload : shell::UnloadUnits())
            unload();
    }

    // A closed order of the day with one item.
    void PedidoDoDia(double chave)
    {
        Pedido(chave);
        Item(chave * 10, chave);
    }
    // The manifest holds the orders, numbered in the order given.
    void RomaneioCom(double romaneio, std::initializer_list<double> pedidos)
    {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(romaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"USUARIO_VISTO", text("TESTE")},
                                         {"EXPEDIDO", num(0)}});
        int ordem = 1;
        for (double p : pedidos) {
            PedidoDados d;
            d.romaneio = romaneio;
            Pedido(p, d);
            Item(p * 10, p);
            db.exec("UPDATE TELVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = " + std::to_string(ordem++) +
                    " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(p)));
        }
    }
    // Orders 10 to 12 on the manifest, "order:number".
    std::string Ordens(double romaneio)
    {
        std::string ordens;
        for (int p : {10, 11, 12}) {
            const dbserver::Value v =
                db.value("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                         std::to_string(p) + " AND SEQUENCIAL_ROMANEIO = " + std::to_string(int(romaneio)));
            if (!v.isNull())
                ordens += (ordens.empty() ? "" : " ") + std::to_string(p) + ":" +
                          std::to_string(static_cast<long long>(v.number));
        }
        return ordens;
    }

    // Opens the order list on the day, then the add-orders window from it;
    // `passos` acts in the window as the user does.
    void NaJanela(std::function<void(TF_AdicionaPedidoRomaneio &)> passos)
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->Show();
        lista->B_Localiza->click();
        script.Then([&](TForm &f) {
            auto &janela = dynamic_cast<TF_AdicionaPedidoRomaneio &>(f);
            passos(janela);
            if (janela.isVisible())
                janela.B_Sair->isEnabled() ? janela.B_Sair->click() : janela.Close();
        });
        lista->B_Carregamento->click();
        EXPECT_EQ(script.Pending(), 0);
    }

    ScriptedDialogs dialogs;
    ModalScript script;
    FormPtr<TF_DigitacaoPedido> lista;
};

int Linhas(TQuery *q)
{
    return q->Active() ? q->RecordCount() : 0;
}

// ---- the main path: every listed order on a new manifest, then released

TEST_F(AtribuicaoFixture, AddAllPutsTheListedOrdersOnANewManifestNumberedInListOrderAndReleasesIt)
{
    for (double p : {10, 11, 12})
        PedidoDoDia(p);
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 77");
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        EXPECT_EQ(Linhas(w.Q_Pedidos), 3);
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
        EXPECT_EQ(w.lblRomaneio->Caption(), QStringLiteral("Romaneio"));
        EXPECT_FALSE(w.b_enviar->isEnabled());
        w.b_Adiciona_Todos->click();
        EXPECT_EQ(Linhas(w.Q_Pedidos), 0);
        EXPECT_EQ(Linhas(w.Q_Pedido_Romaneio), 3);
        EXPECT_EQ(w.lblQtdePedidos->Caption(), QStringLiteral("3"));
        EXPECT_TRUE(w.lblPesoTotal->Caption().endsWith(QStringLiteral(" KG")));
        EXPECT_EQ(w.lblRomaneio->Caption(), QStringLiteral(" Romaneio Número - ") + w.sequencial_romaneio);
        EXPECT_FALSE(w.B_Sair->isEnabled());
        const double romaneio = w.sequencial_romaneio.toDouble();
        EXPECT_EQ(Ordens(romaneio), "10:1 11:2 12:3");
        EXPECT_EQ(db.value("SELECT CODIGO_OBJETO_CUSTO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                           std::to_string(int(romaneio)))
                      .number,
                  77);
        w.Edit1->SetText(QStringLiteral("Carga da manhã"));
        w.b_enviar->click();
        EXPECT_EQ(Ordens(romaneio), "10:3 11:2 12:1");
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES = 'Carga da manhã'"), 1);
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
        EXPECT_TRUE(w.B_Sair->isEnabled());
        EXPECT_EQ(w.lblQtdePedidos->Caption(), QStringLiteral("3")) << "the labels keep their last values";
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QStringLiteral(" | ")).toStdString();
}

// ---- marchant orders travel alone

struct MarchantCase : casetable::NamedCase
{
    std::vector<int> linhas; // the candidate rows selected: 10, 11, 30, 31
    const char *mensagem;    // the box shown, if any
    int romaneios;
    int noRomaneio;
};

class MarchantTest : public AtribuicaoFixture, public ::testing::WithParamInterface<MarchantCase>
{
protected:
    MarchantTest()
    {
        // Agent 20 passes its goods on, and customer 200 is the agent itself.
        db.insert("TELVO_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", num(5)}, {"COMPOSICAO", text("R")}});
        db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 5 WHERE CODIGO_REPRESENTANTE = 20");
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(200)},
                                        {"RAZAO_SOCIAL", text("O próprio agente")},
                                        {"ID_ENTIDADE", num(2)},
                                        {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        for (double p : {10, 11, 30, 31})
            PedidoDoDia(p);
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_CLIENTE = 200 WHERE SEQUENCIAL_PEDIDO IN (30, 31)");
        // The others are another agent's.
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)}, {"ID_ENTIDADE", num(1)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 21 WHERE SEQUENCIAL_PEDIDO IN (10, 11)");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('23/05/2024', 'DD/MM/YYYY')");
    }
};

TEST_P(MarchantTest, AMarchantOrderGetsAManifestOfItsOwn)
{
    const MarchantCase &c = GetParam();
    if (c.mensagem)
        dialogs.Answer(mrOk);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        ASSERT_EQ(Linhas(w.Q_Pedidos), 4);
        for (int linha : c.linhas)
            w.grdPedidosDBTableView->SetRowSelected(linha, true);
        w.b_Adiciona->click();
        if (c.noRomaneio > 0)
            w.b_enviar->click();
    });
    if (c.mensagem)
        EXPECT_EQ(dialogs.Texts().value(0), QString::fromUtf8(c.mensagem));
    else
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.romaneios);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), c.noRomaneio);
}

INSTANTIATE_TEST_SUITE_P(
    Marchant, MarchantTest,
    ::testing::Values(
        MarchantCase{{"AloneGetsItsOwnManifest"}, {2}, nullptr, 1, 1},
        MarchantCase{{"TwoAloneAreRefused"},
                     {2, 3},
                     " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ",
                     0,
                     0},
        MarchantCase{{"AmongOthersIsLeftOut"},
                     {0, 2},
                     " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os "
                     "pedidos: 30, não serão incluidos no romaneio!",
                     1,
                     1}),
    casetable::CaseName);

// ---- closing with a manifest shown

struct FechamentoCase : casetable::NamedCase
{
    bool enviar;       // the answer to the closing question
    bool semParametro; // the company has no sales parameter row
    int expedidos;
    int noRomaneio; // orders left on a manifest
    bool fecha;
};

class FechamentoTest : public AtribuicaoFixture, public ::testing::WithParamInterface<FechamentoCase>
{
};

TEST_P(FechamentoTest, ClosingReleasesOrRemovesEverythingAndARefusalKeepsTheWindow)
{
    const FechamentoCase &c = GetParam();
    for (double p : {10, 11})
        PedidoDoDia(p);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        w.b_Adiciona_Todos->click();
        if (c.semParametro)
            db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
        dialogs.Answer(c.enviar ? mrYes : mrNo);
        if (c.semParametro)
            dialogs.Answer(mrOk);
        w.Close();
        ProcessPending();
        EXPECT_EQ(w.isVisible(), !c.fecha);
        if (!c.fecha) {
            EXPECT_EQ(dialogs.Texts().last(),
                      QStringLiteral("É necessário configurar o tipo da ordem do romaneio "
                                     "\rno programa de parâmetros de vendas. "));
        }
        if (w.isVisible()) {
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
            dialogs.Answer(mrYes);
            w.Close();
            ProcessPending();
        }
    });
    EXPECT_EQ(dialogs.Texts().first(), QStringLiteral("Deseja enviar o romaneio gerado para expedição ?"));
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), c.expedidos);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.expedidos) << "a manifest emptied by its creator goes";
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), c.noRomaneio);
}

INSTANTIATE_TEST_SUITE_P(Fechamento, FechamentoTest,
                         ::testing::Values(FechamentoCase{{"YesReleases"}, true, false, 1, 2, true},
                                           FechamentoCase{{"NoRemovesEverything"}, false, false, 0, 0, true},
                                           FechamentoCase{
                                               {"ARefusedReleaseKeepsTheWindow"}, true, true, 1, 2, false}),
                         casetable::CaseName);

// ---- the release as a unit

class LiberacaoTest : public AtribuicaoFixture
{
protected:
    LiberacaoTest() { RomaneioCom(5, {10, 11, 12}); }
};

TEST_F(LiberacaoTest, TheLoadingOrderIsReversedOnlyWhenTheCompanyDeliversTheLastLoadedFirst)
{
    for (int flag : {0, 2, 1}) {
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET EXPEDIDO = 0");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = " + std::to_string(flag));
        romaneio::atribuicao::LiberaRomaneio(5, 1, QString());
        EXPECT_EQ(Ordens(5), flag == 1 ? "10:3 11:2 12:1" : "10:1 11:2 12:3") << flag;
    }
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES IS NULL"), 1)
        << "an empty note is written empty";
}

TEST_F(LiberacaoTest, ACompanyWithoutSalesParametersWritesNothing)
{
    db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
    EXPECT_THROW(romaneio::atribuicao::LiberaRomaneio(5, 1, QStringLiteral("x")),
                 romaneio::atribuicao::RecusaLiberacao);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), 0);
}

// Another user released the manifest after this window showed it: a second
// release would reverse its loading order back.
TEST_F(LiberacaoTest, AManifestAnotherUserReleasedMeanwhileIsRefused)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
    db.addUser("OUTRO", "outra");
    db.connect("OUTRO", "outra")
        ->prepare("UPDATE TELVO_VEN.ROMANEIO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ROMANEIO = 5")
        ->execute();
    try {
        romaneio::atribuicao::LiberaRomaneio(5, 1, QStringLiteral("x"));
        ADD_FAILURE() << "released twice";
    } catch (const romaneio::atribuicao::RecusaLiberacao &r) {
        EXPECT_EQ(r.Message(),
                  QStringLiteral("Atenção! O romaneio 5 já foi enviado para expedição. Verifique!"));
    }
    EXPECT_EQ(Ordens(5), "10:1 11:2 12:3");
}

class MundoLiberacao : public LiberacaoTest
{
public:
    void TestBody() override {}
    using LiberacaoTest::db;
};

TEST(LiberacaoFalhas, AReleaseLeavesEveryTableAsItWasWhenAWriteFails)
{
    std::optional<MundoLiberacao> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoLiberacao>(mundo, [](MundoLiberacao &m) {
        m.db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
    });
    walk.unit = [] { romaneio::atribuicao::LiberaRomaneio(5, 1, QStringLiteral("notas")); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(mundo->db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES = 'notas'"), 1);
    };
    walk.afterFailure = [](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        EXPECT_TRUE(o.thrown.has_value());
    };
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 4);
}

} // namespace
