// Putting the order list's closed orders on a manifest in the add-orders
// window, opened as the user opens it from "&Gerar Romaneio", and releasing
// the manifest for shipping.

#include "AtribuicaoFixture.h"
#include "ConsultaSefazFalsa.h"
#include "LiberacaoRomaneio.h"
#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedidoSelecionaRomaneio.h"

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
#include "TQuery.h"
#include "U_PesquisaGlobal5.h"
#include "cxGrid.h"

#include <optional>

namespace {

// ---- the main path: every listed order on a new manifest, then released

TEST_F(AtribuicaoFixture, AddAllPutsTheListedOrdersOnANewManifestNumberedInListOrderAndReleasesIt)
{
    // The three orders are created before the list searches, so ">>" has exactly these to move.
    // The parameter set below makes the release reverse their order, which lets the test tell
    // numbering at the add from numbering at the release.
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
        // Kept in a variable because the number is needed after the release, when the window no
        // longer shows the manifest.
        const double romaneio = w.sequencial_romaneio.toDouble();
        EXPECT_EQ(Ordens(romaneio), "10:1 11:2 12:3");
        // The cast to int matters: std::to_string of a double would put "5.000000" style text into
        // the statement. The value 77 shows that the manifest took the cost object from its
        // orders' category.
        EXPECT_EQ(db.value("SELECT CODIGO_OBJETO_CUSTO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                           std::to_string(int(romaneio)))
                      .number,
                  77);
        w.Edit1->SetText(QStringLiteral("Carga da manhã"));
        w.b_enviar->click();
        // The release turned 1, 2, 3 into 3, 2, 1, so the middle order keeps its number.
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
    // Manifests that exist afterwards. The table starts empty, so 0 means that a refused add
    // created none.
    int romaneios;
    int noRomaneio;
};

class MarchantTest : public AtribuicaoFixture, public ::testing::WithParamInterface<MarchantCase>
{
protected:
    MarchantTest()
    {
        PedidosMarchant();
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('23/05/2024', 'DD/MM/YYYY')");
    }
};

// Selects grid rows by index, adds them and releases the manifest if one came out of it. Without
// that release, closing the window would ask its own question, for which no answer is scripted.
TEST_P(MarchantTest, AMarchantOrderGetsAManifestOfItsOwn)
{
    const MarchantCase &c = GetParam();
    if (c.mensagem)
        dialogs.Answer(mrOk);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        // The row numbers of the cases stand for orders 10, 11, 30 and 31 only while all four are
        // listed, so the steps stop here if they are not.
        ASSERT_EQ(Linhas(w.Q_Pedidos), 4);
        for (int linha : c.linhas)
            w.grdPedidosDBTableView->SetRowSelected(linha, true);
        w.b_Adiciona->click();
        if (c.noRomaneio > 0)
            w.b_enviar->click();
    });
    if (c.mensagem) {
        // value(0) gives an empty string when no box was shown, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(dialogs.Texts().value(0), QString::fromUtf8(c.mensagem));
    } else
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.romaneios);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), c.noRomaneio);
}

// Rows {0, 2} are orders 10 and 30: 10 goes onto a new manifest alone and the box names 30 as left
// out. Rows {2, 3} are both marchant orders, so nothing can be kept and no manifest is made.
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

// A manifest holding a marchant order takes no other: shown after its add,
// or chosen in the dialog.
TEST_F(MarchantTest, AManifestHoldingAMarchantOrderTakesNoOther)
{
    // The answers are used in order: OK for the refusal of order 10, then Yes for the question
    // asked when the window closes with its manifest still shown.
    dialogs.Answer(mrOk).Answer(mrYes);
    double romaneio = 0;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {30});
        romaneio = w.sequencial_romaneio.toDouble();
        Adiciona(w, {10});
    });
    EXPECT_EQ(dialogs.Texts().value(0),
              QStringLiteral("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! "));
    EXPECT_EQ(Ordens(romaneio, {10, 30}), "30:1");

    // Second half, with the manifest chosen in the dialog. Moving order 40 to customer 200 makes
    // it the marchant order that manifest 5 holds, while order 11 is the ordinary one to be
    // refused.
    NaRegiao("TESTE");
    RomaneioCom(5, {40});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_CLIENTE = 200, DATA_ENTREGA = TO_DATE('23/05/2024', "
            "'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = 40");
    EscolheNoDialogo(QStringLiteral("5"));
    dialogs.Answer(mrOk);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {11});
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
    });
    // The last box is read because the earlier window and the choice of the manifest have already
    // added their own texts.
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral(
                  " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! "));
    EXPECT_EQ(Ordens(5, {11, 40}), "40:1");
}

// ---- closing with a manifest shown

struct FechamentoCase : casetable::NamedCase
{
    bool enviar;       // the answer to the closing question
    bool semParametro; // the company has no sales parameter row
    // Manifests released by the end of the test. It is also the number that exist at all, since
    // one that is emptied is deleted.
    int expedidos;
    int noRomaneio; // orders left on a manifest
    // Whether the first attempt to close succeeds; the refused case closes at a second attempt.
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
        // Deleted after the add, so that the release is the first step to meet the missing row.
        if (c.semParametro)
            db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
        dialogs.Answer(c.enviar ? mrYes : mrNo);
        if (c.semParametro)
            dialogs.Answer(mrOk);
        // Close may leave work in the event queue, so pending events are processed before the
        // visibility is read.
        w.Close();
        ProcessPending();
        EXPECT_EQ(w.isVisible(), !c.fecha);
        if (!c.fecha) {
            EXPECT_EQ(dialogs.Texts().last(),
                      QStringLiteral("É necessário configurar o tipo da ordem do romaneio "
                                     "\rno programa de parâmetros de vendas. "));
        }
        // Reached when the release was refused. The parameter row is put back and the question
        // answered Yes again, so the window can close; this is why that case expects one released
        // manifest and two orders on it.
        if (w.isVisible()) {
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
            dialogs.Answer(mrYes);
            w.Close();
            ProcessPending();
        }
    });
    EXPECT_EQ(dialogs.Texts().first(), QStringLiteral("Deseja enviar o romaneio gerado para expedição ?"));
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), c.expedidos);
    // After No, both orders are taken off and the manifest goes with them, so the expected count
    // is 0 rather than one unreleased manifest.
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
    // Manifest 5 starts as 10:1 11:2 12:3, the order that the tests below expect to find kept or
    // reversed.
    LiberacaoTest() { RomaneioCom(5, {10, 11, 12}); }
};

TEST_F(LiberacaoTest, TheLoadingOrderIsReversedOnlyWhenTheCompanyDeliversTheLastLoadedFirst)
{
    // Flag 1 comes last because it changes the stored numbers: run earlier, it would leave 3, 2, 1
    // as the start for the others. The value 2 shows that the reversal needs exactly 1 and not
    // just a value other than 0.
    for (int flag : {0, 2, 1}) {
        // A released manifest is refused a second release, so the mark is cleared before each
        // round.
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
    // The refusal must come before the first write, which the count of released manifests below
    // confirms.
    EXPECT_THROW(romaneio::atribuicao::LiberaRomaneio(5, 1, QStringLiteral("x")),
                 romaneio::atribuicao::RecusaLiberacao);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), 0);
}

// Another user released the manifest after this window showed it: a second
// release would reverse its loading order back.
TEST_F(LiberacaoTest, AManifestAnotherUserReleasedMeanwhileIsRefused)
{
    // With the reversal on, a second release would show in the numbers as 10:3 11:2 12:1. The
    // unchanged order at the end therefore proves that nothing was written.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
    db.addUser("OUTRO", "outra");
    db.connect("OUTRO", "outra")
        ->prepare("UPDATE TELVO_VEN.ROMANEIO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ROMANEIO = 5")
        ->execute();
    // A try block is used instead of EXPECT_THROW because the text of the refusal is checked too.
    // ADD_FAILURE covers the path where no exception comes.
    try {
        romaneio::atribuicao::LiberaRomaneio(5, 1, QStringLiteral("x"));
        ADD_FAILURE() << "released twice";
    } catch (const romaneio::atribuicao::RecusaLiberacao &r) {
        EXPECT_EQ(r.Message(),
                  QStringLiteral("Atenção! O romaneio 5 já foi enviado para expedição. Verifique!"));
    }
    EXPECT_EQ(Ordens(5), "10:1 11:2 12:3");
}

// Makes the fixture usable as a plain object for the fault walk. Only db has to be opened up,
// since the base constructor has already built manifest 5.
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
    // A failed write has to reach the caller as an exception; a release that swallowed it would
    // look successful to the window.
    walk.afterFailure = [](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        EXPECT_TRUE(o.thrown.has_value());
    };
    // Four writes for a manifest of three orders with the reversal on. LiberaRomaneioNaOrdem,
    // which renumbers nothing, makes a single one. The number has to follow any change in how the
    // release writes.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 4);
}

// ---- the loading order's numbers

struct NumeracaoCase : casetable::NamedCase
{
    bool escolhe;                 // the first add goes onto manifest 5 (10:1, 11:2), chosen in the dialog
    std::vector<double> primeiro; // the orders of the first ">"
    bool todos;                   // then ">>" on the shown manifest
    const char *ordens;           // over orders 10, 11, 20, 21, 22
};

class NumeracaoTest : public AtribuicaoFixture, public ::testing::WithParamInterface<NumeracaoCase>
{
protected:
    NumeracaoTest()
    {
        NaRegiao("TESTE");
        RomaneioCom(5, {10, 11});
        for (double p : {20, 21, 22})
            PedidoDoDia(p);
        // Order 22 is in production: ">" refuses it, ">>" on a shown manifest writes it unchecked.
        db.insert("TELVO_PCP.PARAMETROS",
                  {{"CODIGO_EMPRESA", num(1)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_PRODUCAO = 'PR' WHERE SEQUENCIAL_PEDIDO = 22");
    }
};

TEST_P(NumeracaoTest, AddedOrdersAreNumberedAsTheManifestWasReached)
{
    const NumeracaoCase &c = GetParam();
    if (c.escolhe)
        EscolheNoDialogo(QStringLiteral("5"));
    double romaneio = 0;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, c.primeiro);
        romaneio = w.sequencial_romaneio.toDouble();
        // The window remembers how its manifest was reached, true for a chosen one and false for
        // one created here, and the numbering of added orders depends on it.
        EXPECT_EQ(w.existe_romaneio, c.escolhe);
        if (c.todos)
            w.b_Adiciona_Todos->click();
        EXPECT_EQ(w.lblQtdePedidos->Caption(), QString::number(Linhas(w.Q_Pedido_Romaneio)));
        // These steps leave the manifest unsent, so closing the window asks whether to release it.
        // The answer is scripted last, after any question the add has asked.
        dialogs.Answer(mrYes);
    });
    EXPECT_EQ(Ordens(romaneio, {10, 11, 20, 21, 22}), c.ordens);
    // Ties the two outcomes together: the orders went to manifest 5 exactly when the case chose
    // it, and otherwise to another manifest.
    EXPECT_TRUE(c.escolhe == (romaneio == 5));
}

// Worked numbers: manifest 5 ends at 2, so 20 and 21 continue with 3 and 4. On a new manifest the
// selection {21, 20} still gives 20:1 21:2, because the grid's order counts and not that of the
// selection. With ">>" the numbers run on from the last one, and order 22 is written although it
// is in production.
INSTANTIATE_TEST_SUITE_P(
    Numeracao, NumeracaoTest,
    ::testing::Values(
        NumeracaoCase{
            {"AChosenManifestContinuesFromItsHighest"}, true, {20, 21}, false, "10:1 11:2 20:3 21:4"},
        NumeracaoCase{{"ANewManifestIsNumberedInGridOrder"}, false, {21, 20}, false, "20:1 21:2"},
        NumeracaoCase{
            {"AddAllOnAShownNewManifestWritesWithoutTheChecks"}, false, {20}, true, "20:1 21:2 22:3"},
        NumeracaoCase{
            {"AddAllOnAChosenManifestWritesWithoutTheChecks"}, true, {20}, true, "10:1 11:2 20:3 21:4 22:5"}),
    casetable::CaseName);

// An order added to a manifest created here, which already holds one, comes
// last: its number 0 sorts after the others and the whole manifest is
// renumbered.
TEST_F(AtribuicaoFixture, ASecondAddOnANewManifestRenumbersItWithTheNewOrderLast)
{
    for (double p : {20, 21, 22})
        PedidoDoDia(p);
    double romaneio = 0;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        // This first add gives 20:1 22:2. Order 21 then joins with 0, is sorted behind both and
        // receives 3, so 22 keeps 2 even though 21 comes before it in the list.
        Adiciona(w, {20, 22});
        romaneio = w.sequencial_romaneio.toDouble();
        Adiciona(w, {21});
        dialogs.Answer(mrYes);
    });
    EXPECT_EQ(Ordens(romaneio, {20, 21, 22}), "20:1 21:3 22:2");
}

// ---- choosing or creating the manifest

struct DefineCase : casetable::NamedCase
{
    int alterarPedidos;    // the user's ALTERAR_PEDIDOS
    int resposta;          // to "Deseja gerar um novo romaneio?" (0: not asked)
    const char *escolhido; // typed in the dialog (nullptr: not shown, "": cancelled)
    bool integrado;        // manifest 5's order went to the router
    const char *aviso;     // the box shown after the question, if any
    int romaneios;         // manifests afterwards
    int noRomaneio;        // orders on a manifest afterwards
};

class DefineRomaneioTest : public AtribuicaoFixture, public ::testing::WithParamInterface<DefineCase>
{
protected:
    // Every case starts with one manifest holding one order, so the expected counts are read
    // against 1 and 1.
    DefineRomaneioTest()
    {
        NaRegiao("TESTE");
        RomaneioCom(5, {10});
        PedidoDoDia(20);
    }
};

TEST_P(DefineRomaneioTest, TheQuestionTheDialogAndAnIntegratedManifest)
{
    const DefineCase &c = GetParam();
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = " + std::to_string(c.alterarPedidos));
    // Guards the table itself: the dialog follows exactly when the question is answered No, so a
    // case that says otherwise is stopped before it scripts the wrong boxes.
    ASSERT_EQ(c.escolhido != nullptr, c.resposta == mrNo);
    if (c.integrado) {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3");
        // The integration row belongs to order 10, already on manifest 5, and not to the candidate
        // 20: the state of what the manifest holds is enough to refuse it.
        db.insert("TELVO_VEN.PEDIDO_INTEGRACAO", {{"ID_PEDIDO_INTEGRACAO", num(1)},
                                                  {"SEQUENCIAL_PEDIDO", num(10)},
                                                  {"SITUACAO_INTEGRACAO", text("E")}});
    }
    // EscolheNoDialogo also answers No to the question that leads to the dialog, so the question
    // gets an answer of its own only in the cases without a dialog.
    if (c.escolhido)
        EscolheNoDialogo(QString::fromLatin1(c.escolhido));
    else if (c.resposta)
        dialogs.Answer(c.resposta);
    if (c.aviso)
        dialogs.Answer(mrOk);
    bool mostrado = false;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {20});
        mostrado = w.Q_Pedido_Romaneio->Active();
        // The closing question comes up only with a manifest shown, so its answer is queued only
        // then and none is left over.
        if (mostrado)
            dialogs.Answer(mrYes);
    });
    // Builds the boxes in the order they should appear: question, warning, closing question.
    // Comparing the whole list makes an extra box fail as well as a missing one.
    QStringList esperados;
    if (c.resposta)
        esperados << QStringLiteral("Deseja gerar um novo romaneio? ");
    if (c.aviso)
        esperados << QString::fromUtf8(c.aviso);
    if (mostrado)
        esperados << QStringLiteral("Deseja enviar o romaneio gerado para expedição ?");
    // An empty string stands for a cancelled dialog and nullptr for no dialog, so the pointer is
    // tested before its first character. A manifest is shown unless there was a warning or a
    // cancellation.
    EXPECT_EQ(mostrado, !c.aviso && !(c.escolhido && !*c.escolhido));
    EXPECT_EQ(dialogs.Texts(), esperados);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.romaneios);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), c.noRomaneio);
}

// A new manifest gives 2 and 2, a chosen one 1 and 2, and a cancelled or refused choice leaves the
// starting 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Define, DefineRomaneioTest,
    ::testing::Values(
        DefineCase{{"WithoutTheRightANewOneIsMadeUnasked"}, 0, 0, nullptr, false, nullptr, 2, 2},
        DefineCase{{"YesMakesANewOne"}, 1, mrYes, nullptr, false, nullptr, 2, 2},
        DefineCase{{"NoChoosesOneInTheDialog"}, 1, mrNo, "5", false, nullptr, 1, 2},
        DefineCase{{"CancellingTheDialogStops"}, 1, mrNo, "", false, nullptr, 1, 1},
        DefineCase{
            {"AnIntegratedManifestIsRefused"},
            1,
            mrNo,
            "5",
            true,
            "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no "
            "Pathfind! Verifique!",
            1,
            1}),
    casetable::CaseName);

// A new manifest takes the category's cost object and, for an order without
// freight mode, the company's default one, "0" when the company has no
// parameter row.
TEST_F(AtribuicaoFixture, ANewManifestTakesTheCostObjectAndTheDefaultFreight)
{
    PedidoDoDia(20);
    PedidoDoDia(21);
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 41");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = NULL");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FRETE_PADRAO = 3");
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {20});
        const std::string romaneio = w.sequencial_romaneio.toStdString();
        EXPECT_EQ(
            db.count("TELVO_VEN.ROMANEIO", "CODIGO_OBJETO_CUSTO = 41 AND CODIGO_MODALIDADE_FRETE = 3 AND "
                                           "SEQUENCIAL_ROMANEIO = " +
                                               romaneio),
            1);
        // Releasing takes the first manifest off the window, so the next add creates another one
        // instead of continuing on it.
        w.b_enviar->click();
        // Deleted only after the release above, which needs the parameter row. The next manifest
        // then has no default to read and must take 0.
        db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
        Adiciona(w, {21});
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "CODIGO_MODALIDADE_FRETE = 0 AND SEQUENCIAL_ROMANEIO = " +
                                                     w.sequencial_romaneio.toStdString()),
                  1);
        // No is the answer that works here: without a parameter row a release would be refused and
        // the window would stay open, while No removes the order and lets it close.
        dialogs.Answer(mrNo);
    });
}

// ---- the candidates

// Orders listed in the order list are the candidates whatever their date;
// with nothing listed, the closed orders of the list's period are.
TEST_F(AtribuicaoFixture, TheCandidatesAreTheListedOrdersWhateverTheirDateElseThePeriods)
{
    struct Caso
    {
        const char *nome;
        bool listados; // orders 10 and 11 exist when the list searches
        QStringList candidatos;
    };
    // Both cases run in one fixture, so orders and their items are cleared at the start of each
    // round, items first because they refer to the orders.
    for (const Caso &c : {Caso{"listed", true, {QStringLiteral("10"), QStringLiteral("11")}},
                          Caso{"the period's", false, {QStringLiteral("10")}}}) {
        db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
        db.exec("DELETE FROM TELVO_VEN.PEDIDO");
        auto insere = [&] {
            for (double p : {10, 11})
                PedidoDoDia(p);
        };
        if (c.listados)
            insere();
        // Between the search and "&Gerar Romaneio": order 11 moves to an
        // earlier day and order 12 comes, unlisted.
        antesDeGerar = [&] {
            if (!c.listados)
                insere();
            db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = TO_DATE('10/05/2024', 'DD/MM/YYYY') "
                    "WHERE SEQUENCIAL_PEDIDO = 11");
            if (c.listados)
                PedidoDoDia(12);
        };
        QStringList candidatos;
        NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
            for (int i = 0; i < w.Q_Pedidos->RecordCount(); ++i)
                w.Q_Pedidos->ReadRecord(i, [&] {
                    candidatos << w.Q_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString();
                });
        });
        // When listed, 11 stays a candidate despite its earlier date and 12 is missing despite a
        // date in the period. With nothing listed the period decides: 10 is inside it and 11,
        // moved back, is not.
        EXPECT_EQ(candidatos, c.candidatos) << c.nome;
    }
}

// ---- the choice dialog

TEST_F(AtribuicaoFixture, TheDialogListsTheRegionsRecentUnsealedManifestsAndKeepsOpenOnANumberNotFound)
{
    NaRegiao("TESTE");
    // Three manifests of the same region: 5 may be chosen, 6 gets a seal number and 7 a date
    // months back, so each of the two filters has one manifest to exclude.
    RomaneioCom(5, {10});
    RomaneioCom(6, {11});
    RomaneioCom(7, {12});
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET NUMERO_LACRE = 'L1' WHERE SEQUENCIAL_ROMANEIO = 6");
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET DATA = TO_DATE('01/01/2024', 'DD/MM/YYYY') "
            "WHERE SEQUENCIAL_ROMANEIO = 7");
    PedidoDoDia(20);
    // The dialog's search button works through this global form, so it is created here if nothing
    // has created it yet.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
    // No to the question about a new manifest, which opens the dialog, then one OK for each of the
    // two numbers that are not found.
    dialogs.Answer(mrNo).Answer(mrOk).Answer(mrOk);
    QStringList listados;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        script.Then([&](TForm &f) {
            auto &dialogo = dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio &>(f);
            // Registered from inside the dialog's own step, and before the click, because the
            // search form opens modally on top of it and btnPesquisa does not return until that
            // form closes.
            script.Then([&](TForm &) {
                TQuery &q = F_PesquisaGlobal5->Query;
                // The loop leaves the query on its last row. With one manifest listed that row is
                // 5, which the OK button then brings into edtRomaneio.
                for (q.First(); !q.Eof(); q.Next())
                    listados << q.Fields(0)->AsString() + "/" + q.Fields(2)->AsString();
                F_PesquisaGlobal5->B_OK->Click();
            });
            dialogo.btnPesquisa->click();
            EXPECT_EQ(dialogo.edtRomaneio->Text(), QStringLiteral("5"));
            // Number 6 exists but is sealed, and 999 does not exist. Both get the same message,
            // and the dialog stays open so that another number can be typed.
            for (const char *numero : {"6", "999"}) {
                dialogo.edtRomaneio->SetText(QString::fromLatin1(numero));
                dialogo.B_Sair->click();
                EXPECT_TRUE(dialogo.isVisible()) << numero;
            }
            dialogo.B_Cancel->click();
            EXPECT_TRUE(dialogo.cancela);
        });
        Adiciona(w, {20});
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
    });
    EXPECT_EQ(listados, QStringList{QStringLiteral("5/Sul")});
    // The first text is the question about a new manifest, so it is skipped; the remaining two
    // must be the same message.
    EXPECT_EQ(dialogs.Texts().mid(1), QStringList(2, QStringLiteral("Atenção! Romaneio não encontrado.")));
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 20 AND SEQUENCIAL_ROMANEIO IS NULL"), 1);
}

// ---- removing

// One invoiced order stops the whole removal before anything is written.
TEST_F(AtribuicaoFixture, AnInvoicedOrderStopsTheWholeRemoval)
{
    NaRegiao("TESTE");
    RomaneioCom(5, {10, 11});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 11");
    PedidoDoDia(20);
    EscolheNoDialogo(QStringLiteral("5"));
    // Queued after the answers for the dialog, as the refusal box comes up later, when the orders
    // are removed.
    dialogs.Answer(mrOk);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {20});
        EXPECT_EQ(Linhas(w.Q_Pedido_Romaneio), 3);
        w.b_Remove_Todos->click();
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active()) << "the window is back without a manifest in every case";
    });
    EXPECT_EQ(dialogs.Texts().value(1),
              QStringLiteral("Operação não Permitida! O Pedido (11), está Faturado!"));
    // Orders 10 and 20 are not invoiced and still stay, because 11 stops the removal as a whole.
    // The window shows no manifest, but the database keeps all three on it.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 5"), 3);
}

struct EsvaziaCase : casetable::NamedCase
{
    const char *criador;
    // Only the manifest's own row depends on the creator; its orders are freed in both cases.
    int romaneios; // left after the last order goes
};

class EsvaziaTest : public AtribuicaoFixture, public ::testing::WithParamInterface<EsvaziaCase>
{
};

TEST_P(EsvaziaTest, TheEmptiedManifestGoesOnlyForItsCreator)
{
    const EsvaziaCase &c = GetParam();
    // The region is set up for the case's creator, so that the dialog accepts manifest 5 also when
    // another user made it.
    NaRegiao(c.criador);
    RomaneioCom(5, {10}, c.criador);
    PedidoDoDia(20);
    EscolheNoDialogo(QStringLiteral("5"));
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {20});
        // Takes both the order that was there and the one just added, since the manifest is
        // considered for deletion only when none is left.
        w.grdRomaneioDBTableView->SelectAll();
        w.b_Remove->click();
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
        EXPECT_EQ(w.lblRomaneio->Caption(), QStringLiteral("Romaneio"));
        EXPECT_TRUE(w.B_Sair->isEnabled());
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), c.romaneios);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), 0);
}

INSTANTIATE_TEST_SUITE_P(Esvazia, EsvaziaTest,
                         ::testing::Values(EsvaziaCase{{"TheCreatorsGoes"}, "TESTE", 0},
                                           EsvaziaCase{{"AnotherUsersStays"}, "OUTRO", 1}),
                         casetable::CaseName);

TEST_F(AtribuicaoFixture, TheArrowsFollowTheRowAndTheManifest)
{
    for (double p : {20, 21, 22})
        PedidoDoDia(p);
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        EXPECT_TRUE(w.b_Adiciona->isEnabled());
        EXPECT_FALSE(w.b_Remove->isEnabled());
        EXPECT_FALSE(w.b_Sobe->isEnabled());
        w.b_Adiciona_Todos->click();
        EXPECT_FALSE(w.b_Adiciona->isEnabled()) << "no candidate left";
        EXPECT_TRUE(w.b_Remove->isEnabled());
        // Pairs of up and down for the three rows: the first cannot go up, the last cannot go
        // down, and the middle one can do both. SetRecNo counts from 1, hence linha + 1.
        const std::pair<bool, bool> esperado[] = {{false, true}, {true, true}, {true, false}};
        for (int linha = 0; linha < 3; ++linha) {
            w.Q_Pedido_Romaneio->SetRecNo(linha + 1);
            EXPECT_EQ(w.b_Sobe->isEnabled(), esperado[linha].first) << linha;
            EXPECT_EQ(w.b_Desce->isEnabled(), esperado[linha].second) << linha;
        }
        // The loop left the cursor on the third row, order 22. Moving it up swaps it with 21,
        // which gives 20:1 21:3 22:2.
        w.b_Sobe->click();
        EXPECT_EQ(Ordens(w.sequencial_romaneio.toDouble(), {20, 21, 22}), "20:1 21:3 22:2");
        // Item 200 belongs to order 20, which is on the shown manifest, so this is the box that
        // should lock the remove buttons.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(1)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(200)},
                                                 {"NUMERO_CAIXA", num(4105601)}});
        // The row was written behind the window's back, so the query is opened again to bring it
        // in before the buttons are checked.
        w.Q_Pedido_Romaneio->Close();
        w.Q_Pedido_Romaneio->Open();
        w.Q_Pedido_Romaneio->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(20));
        EXPECT_FALSE(w.b_Remove->isEnabled()) << "a manifest with a box read";
        EXPECT_FALSE(w.b_Remove_Todos->isEnabled());
        dialogs.Answer(mrYes);
    });
}

// ---- the release from the window

struct LiberaCase : casetable::NamedCase
{
    int validaFrete;       // VALIDAR_TIPO_FRETE_ROMANEIO
    bool fretesMisturados; // order 21 travels with another freight mode
    bool bloqueado;        // the registry check finds a blocked customer
    // How many the scripted check reports as not looked up; any above 0 brings up the question
    // that resposta answers.
    double naoConsultados;
    int resposta; // to the question about those not looked up
    // What the check replies when asked to release all the same. It matters only after a Yes to
    // the question.
    bool liberaSemConsulta;
    const char *mensagem; // the box shown, if any
    bool liberado;
};

class LiberaTest : public AtribuicaoFixture, public ::testing::WithParamInterface<LiberaCase>
{
protected:
    LiberaTest() : fabrica(respostas)
    {
        for (double p : {20, 21})
            PedidoDoDia(p);
        // All orders start with one freight mode, so a mixture exists only where the case makes
        // it.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '1'");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1");
    }
    // Built before fabrica, which receives it. It also counts the checks created and released,
    // which the test compares at the end.
    RespostasSefaz respostas;
    FabricaSefazFalsa fabrica;
};

TEST_P(LiberaTest, FreightModesAndTheRegistryCheckComeBeforeAnyWrite)
{
    const LiberaCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = " + std::to_string(c.validaFrete));
    respostas.bloqueado = c.bloqueado;
    respostas.sMsg = QStringLiteral("Cliente 100 bloqueado");
    respostas.naoConsultados = c.naoConsultados;
    respostas.liberaSemConsulta = c.liberaSemConsulta;
    double romaneio = 0;
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        w.b_Adiciona_Todos->click();
        romaneio = w.sequencial_romaneio.toDouble();
        // Changed after the add, so the manifest already holds both orders when the modes start to
        // differ and the release is the step that has to notice.
        if (c.fretesMisturados)
            db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '2' WHERE SEQUENCIAL_PEDIDO = 21");
        if (c.resposta)
            dialogs.Answer(c.resposta);
        // When a case has an answer, its message is the question itself, so a separate OK is
        // queued only for boxes that merely inform.
        if (c.mensagem && !c.resposta)
            dialogs.Answer(mrOk);
        w.b_enviar->click();
        EXPECT_EQ(w.Q_Pedido_Romaneio->Active(), !c.liberado);
        // After a refusal the manifest is still shown, and closing would ask to release it. No
        // takes the orders off, so the window closes without a second release.
        if (!c.liberado)
            dialogs.Answer(mrNo);
    });
    if (c.mensagem) {
        // The manifest's number is known only at run time, so the expected text carries %1 in its
        // place; texts without it pass through unchanged.
        EXPECT_EQ(dialogs.Texts().value(0),
                  QString::fromUtf8(c.mensagem).replace(QStringLiteral("%1"), QString::number(romaneio)));
    }
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), c.liberado ? 1 : 0);
    // Each check object that the window obtains has to be given back, also when the release is
    // refused halfway. With mixed freight the comparison holds even if none was created.
    EXPECT_EQ(respostas.criadas, respostas.liberadas);
}

// A Yes to the question is not enough: the override must agree too, as the last two cases show by
// differing in that flag alone. The case without the override has no expected text, so only its
// outcome is checked.
INSTANTIATE_TEST_SUITE_P(
    Libera, LiberaTest,
    ::testing::Values(
        LiberaCase{{"MixedFreightIsRefusedWhenValidated"},
                   1,
                   true,
                   false,
                   0,
                   0,
                   false,
                   "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                   "diferentes. Verifique!",
                   false},
        LiberaCase{{"MixedFreightPassesWhenNotValidated"}, 0, true, false, 0, 0, false, nullptr, true},
        LiberaCase{{"ABlockedCustomerIsRefusedNamingTheManifest"},
                   0,
                   false,
                   true,
                   0,
                   0,
                   false,
                   "OPERAÇÃO NÃO PERMITIDA! O Romaneio (%1) possui Cliente(s) Bloqueado(s). \rCliente 100 "
                   "bloqueado",
                   false},
        LiberaCase{{"NotLookedUpAndNoStops"},
                   0,
                   false,
                   false,
                   1,
                   mrNo,
                   true,
                   "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para "
                   "Expedição?",
                   false},
        LiberaCase{
            {"NotLookedUpYesWithTheOverrideRefusedStops"}, 0, false, false, 1, mrYes, false, nullptr, false},
        LiberaCase{
            {"NotLookedUpYesWithTheOverrideReleases"}, 0, false, false, 1, mrYes, true, nullptr, true}),
    casetable::CaseName);

// A manifest chosen in the dialog shows its notes, and the release keeps them.
TEST_F(AtribuicaoFixture, AChosenManifestsNotesAreKeptAtRelease)
{
    NaRegiao("TESTE");
    RomaneioCom(5, {10});
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET OBSERVACOES = 'Doca 3' WHERE SEQUENCIAL_ROMANEIO = 5");
    PedidoDoDia(20);
    EscolheNoDialogo(QStringLiteral("5"));
    NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
        Adiciona(w, {20});
        // The notes have to be loaded into the edit box when the manifest is chosen, because the
        // release writes the box's text back; an empty box would erase 'Doca 3'.
        EXPECT_EQ(w.Edit1->Text(), QStringLiteral("Doca 3"));
        w.b_enviar->click();
        // Cleared after the release, so these notes are not carried over to the next manifest made
        // in the same window.
        EXPECT_TRUE(w.Edit1->Text().isEmpty());
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES = 'Doca 3'"), 1);
}

} // namespace
