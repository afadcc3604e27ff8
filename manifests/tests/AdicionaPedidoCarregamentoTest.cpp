// The add-orders window of a company that sequences its loading, opened
// from the order list's "&Gerar Romaneio" through the registered factory.

#include "AtribuicaoFixture.h"
#include "ConsultaSefazFalsa.h"
#include "LiberacaoRomaneio.h"
#include "U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "Dialogs.h"

#include <optional>

// Named: the suite is built as one unit with its sibling's.
namespace adiciona_carregamento {

// Base of the tests for the window with a loading sequence. It switches the company parameter on,
// gives the user TESTE a region and holds the scripted registry answers, so a derived fixture adds
// only its orders and manifests.
class CarregamentoFixture : public AtribuicaoFixture
{
protected:
    // The registry check runs on every release here: scripted, nobody blocked.
    CarregamentoFixture() : fabrica(respostas)
    {
        // The flag must be set before the order list is used: it decides which of the two
        // add-orders windows opens, and NaJanelaCarregamento fails when the plain one appears.
        // There is no WHERE, so it reaches all parameter rows.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1");
        NaRegiao("TESTE");
    }
    // Runs the steps through NaJanela after checking that the window is the derived type.
    // ASSERT_NE returns from the inner lambda alone: on a mismatch the steps are skipped, but the
    // checks a test makes after this call still run.
    void NaJanelaCarregamento(std::function<void(TF_AdicionaPedidoRomaneioCarregamento &)> passos)
    {
        NaJanela([&](TF_AdicionaPedidoRomaneio &w) {
            auto *janela = dynamic_cast<TF_AdicionaPedidoRomaneioCarregamento *>(&w);
            ASSERT_NE(janela, nullptr) << "the order list opened the window without a loading sequence";
            passos(*janela);
        });
    }
    // Another category, with its own cost object, for these orders.
    void OutroObjetoCusto(std::initializer_list<int> pedidos)
    {
        // The category is inserted the first time, so a test can call this helper again for other
        // orders without inserting the same key twice.
        if (db.count("TELVO_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO = 97502") == 0)
            db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(97502)},
                                                     {"DESCRICAO", text("Exportação")},
                                                     {"CODIGO_OBJETO_CUSTO", num(97520)}});
        for (int p : pedidos)
            db.exec(
                "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 97502 WHERE SEQUENCIAL_PEDIDO = " +
                std::to_string(p));
    }
    // Declared before fabrica because members are constructed in declaration order and the
    // constructor hands this object to fabrica. Tests change its fields while the window is open,
    // and the check picks up the new values.
    RespostasSefaz respostas;
    FabricaSefazFalsa fabrica;
    // Order `pedido` has a box already shipped.
    void CaixaExpedida(int pedido)
    {
        // Relies on the fixtures' numbering, where an order's item is ten times the order, as in
        // Item(110, 11). For order 10 this writes a lot row with number 1000 for item 100.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                  {{"SEQUENCIAL_ITEM_PEDIDO", num(pedido * 10)}, {"ID_ITEM_PEDIDO_LOTE", num(pedido * 100)}});
    }
};

// ---- opening

TEST_F(CarregamentoFixture, ListsOpenAndClosedOrdersOfThePeriodWhateverTheListChose)
{
    PedidoDoDia(10);
    PedidoDados aberto;
    aberto.fechado = 0;
    Pedido(11, aberto);
    Item(110, 11);
    // The cancelled order gets an item like the listed ones, so its absence from {10, 11, 13}
    // comes from its situation and not from its being empty.
    PedidoDados cancelado;
    cancelado.situacao = "C";
    Pedido(12, cancelado);
    Item(120, 12);
    PedidoDados pronto;
    pronto.situacao = "R";
    Pedido(13, pronto);
    Item(130, 13);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET TIPO_FRETE = 'C' WHERE SEQUENCIAL_PEDIDO = 10");
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        EXPECT_EQ(w.Name(), QStringLiteral("F_AdicionaPedidoRomaneioCarregamento"));
        EXPECT_EQ(w.Caption(), QStringLiteral("-"));
        EXPECT_EQ(w.vFiltro_digitacao_pedido, QStringLiteral("R"));
        // The comparison with {10, 11, 13} is one of whole vectors, so it checks the order of the
        // rows as well as which orders are listed.
        std::vector<double> listados;
        for (int i = 0; i < Linhas(w.Q_Pedidos); ++i)
            w.Q_Pedidos->ReadRecord(i, [&] {
                listados.push_back(w.Q_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
            });
        EXPECT_EQ(listados, (std::vector<double>{10, 11, 13}));
        EXPECT_FALSE(w.chkMeusPedidos->isVisible());
        EXPECT_FALSE(w.Q_Pedidos->SQL->Text().contains(QStringLiteral("CHAVE = 2")))
            << "the orders chosen in the list narrow nothing here";
        EXPECT_TRUE(w.B_Sair->isEnabled());
        const auto titulo = [](TcxGridDBTableView *v, int i) { return v->Columns(i)->Caption(); };
        EXPECT_EQ(titulo(w.grdPedidosDBTableView, 1), QStringLiteral("Entrega"));
        EXPECT_EQ(titulo(w.grdPedidosDBTableView, 2), QStringLiteral("Emissão"));
        EXPECT_EQ(titulo(w.grdPedidosDBTableView, 5), QStringLiteral("Nome Fantasia Cliente"));
        for (TcxGridDBTableView *v : {w.grdPedidosDBTableView, w.grdRomaneioDBTableView})
            EXPECT_EQ(v->Columns(7)->FieldName(), QStringLiteral("FRETE"));
        // FRETE is read from the current record, so the cursor has to be on order 10, the one
        // whose freight type was set to 'C' above.
        w.Q_Pedidos->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10.0));
        EXPECT_EQ(w.Q_Pedidos->FieldByName(QStringLiteral("FRETE"))->AsString(), QStringLiteral("CIF"));
        w.rdgNomeSocialRazaoSocial->SetItemIndex(1);
        // The handler is called by hand, with the group itself as sender, so the caption check
        // does not depend on whether setting the index raises the event.
        w.rdgNomeSocialRazaoSocial->OnClick(w.rdgNomeSocialRazaoSocial);
        EXPECT_EQ(titulo(w.grdPedidosDBTableView, 5), QStringLiteral("Razão Social"));
    });
}

// ---- the cost object comes first

TEST_F(CarregamentoFixture, ACategoryWithAnotherCostObjectStopsTheWholeAddBeforeAnyWrite)
{
    RomaneioCom(5, {10});
    for (double p : {20, 21})
        PedidoDoDia(p);
    // Order 21 alone gets the other cost object. Order 20 would be accepted by itself, so finding
    // it without a manifest afterwards shows that one bad order stops the whole selection.
    OutroObjetoCusto({21});
    EscolheNoDialogo(QStringLiteral("5"));
    dialogs.Answer(mrOk);
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, {20, 21});
        // Passes when no manifest is shown or when the shown one still holds just order 10. The
        // test of Active comes first so that rows are counted on an open query alone; a completed
        // add would give three rows.
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active() && Linhas(w.Q_Pedido_Romaneio) > 1);
        // This window refuses to close while its manifest shows orders, so whatever is still shown
        // is taken off before the steps end.
        w.b_Remove_Todos->click();
    });
    EXPECT_TRUE(dialogs.Texts().contains(
        QStringLiteral("A categoria do pedido (21) não possui o mesmo objeto de custo do romaneio!")))
        << dialogs.Texts().join(QStringLiteral(" | ")).toStdString();
    // NVL makes an empty loading number count like 0, so both pass as "not numbered". Either a
    // manifest or a number other than 0 on order 20 or 21 would fail the test.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO",
                       "SEQUENCIAL_PEDIDO IN (20, 21) AND (SEQUENCIAL_ROMANEIO IS NOT NULL "
                       "OR NVL(ORDEM_CARREGAMENTO, 0) <> 0)"),
              0);
}

// ---- the loading numbers

struct NumeracaoCase : casetable::NamedCase
{
    bool escolhe; // the first add goes onto manifest 5 (10:1, 11:2), chosen in the dialog
    std::vector<std::vector<double>> adds; // each ">" in turn
    bool todos;                            // then ">>" on the shown manifest
    const char *ordens;                    // over orders 10, 11, 20, 21, 22
};

class NumeracaoCarregamentoTest : public CarregamentoFixture,
                                  public ::testing::WithParamInterface<NumeracaoCase>
{
protected:
    // Runs after the base constructor, so the parameter and the region are already in place.
    // Manifest 5 starts as 10:1 11:2, and orders 20, 21 and 22 are left free as candidates.
    NumeracaoCarregamentoTest()
    {
        RomaneioCom(5, {10, 11});
        for (double p : {20, 21, 22})
            PedidoDoDia(p);
    }
};

TEST_P(NumeracaoCarregamentoTest, OrdersAddedTogetherShareOneNumber)
{
    const NumeracaoCase &c = GetParam();
    if (c.escolhe)
        EscolheNoDialogo(QStringLiteral("5"));
    double romaneio = 0;
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        for (const auto &add : c.adds)
            Adiciona(w, add);
        if (c.todos)
            w.b_Adiciona_Todos->click();
        // The number is taken while the manifest is still shown, because the release below leaves
        // the window without one and the final check needs it.
        romaneio = w.sequencial_romaneio.toDouble();
        EXPECT_FALSE(w.B_Sair->isEnabled());
        // Releasing also serves to end the test: it takes the manifest off the window, which would
        // otherwise refuse to close.
        w.b_enviar->click();
    });
    // Orders that are not on the given manifest drop out of the text. For a manifest created here,
    // 10 and 11 stay on manifest 5 and are therefore missing from the expected value.
    EXPECT_EQ(Ordens(romaneio, {10, 11, 20, 21, 22}), c.ordens);
}

// Worked numbers: on manifest 5 the highest is 2 and two orders come, so both get 2 + 2 = 4 and 3
// stays unused. On a shown manifest holding 20, adding 21 and 22 makes three orders, so both get
// 3. With ">>" the orders go one at a time, so the count is 2 for order 21 and 3 for order 22.
INSTANTIATE_TEST_SUITE_P(
    Numeracao, NumeracaoCarregamentoTest,
    ::testing::Values(
        NumeracaoCase{{"ChosenInTheDialogTheyShareTheHighestPlusTheirCount"},
                      true,
                      {{20, 21}},
                      false,
                      "10:1 11:2 20:4 21:4"},
        NumeracaoCase{{"CreatedHereTheyAreRenumberedWithTheRest"}, false, {{20, 21}}, false, "20:1 21:2"},
        NumeracaoCase{
            {"OnAShownManifestTheyGetItsNewOrderCount"}, false, {{20}, {21, 22}}, false, "20:1 21:3 22:3"},
        NumeracaoCase{
            {"AddAllOnAShownManifestNumbersEachByItsOwnCall"}, false, {{20}}, true, "20:1 21:2 22:3"}),
    casetable::CaseName);

// ">>" on a shown manifest checks each order by itself: the one of another
// cost object is refused alone.
TEST_F(NumeracaoCarregamentoTest, AddAllOnAShownManifestChecksEachOrderByItself)
{
    // This fixture also serves TEST_P. Under TEST_F there is no parameter, so neither its
    // constructor nor this body may call GetParam.
    OutroObjetoCusto({21});
    dialogs.Answer(mrOk);
    double romaneio = 0;
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, {20});
        romaneio = w.sequencial_romaneio.toDouble();
        w.b_Adiciona_Todos->click();
        w.b_enviar->click();
    });
    EXPECT_EQ(dialogs.Texts().value(0),
              QStringLiteral("A categoria do pedido (21) não possui o mesmo objeto de custo do romaneio!"));
    // The refused order uses up no number: 20 has 1, 21 is turned away, and 22 becomes the second
    // order with 2.
    EXPECT_EQ(Ordens(romaneio, {20, 21, 22}), "20:1 22:2");
}

// Another session put an order on its manifest after the window listed it.
TEST_F(NumeracaoCarregamentoTest, AnOrderTakenByAnotherSessionMeanwhileStopsTheAdd)
{
    db.addUser("OUTRO", "outra");
    dialogs.Answer(mrOk);
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        // The write has to fall between the opening of the window and the add. The window still
        // lists 21 as free, so the refusal can only come from reading the order again at the
        // moment of the add.
        db.connect("OUTRO", "outra")
            ->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 5 WHERE SEQUENCIAL_PEDIDO = 21")
            ->execute();
        Adiciona(w, {20, 21});
        w.b_Remove_Todos->click();
    });
    EXPECT_TRUE(dialogs.Texts().contains(
        QStringLiteral("Atenção! O pedido (21) já está em outro romaneio ou foi cancelado. Verifique!")));
    // Order 20 is free and comes first in the selection, yet it must stay off any manifest: the
    // add is all or nothing.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 20 AND SEQUENCIAL_ROMANEIO IS NOT NULL"), 0);
}

// ---- marchant orders

class MarchantCarregamentoTest : public CarregamentoFixture
{
protected:
    MarchantCarregamentoTest() { PedidosMarchant(); }
};

struct MarchantCase : casetable::NamedCase
{
    std::vector<double> pedidos; // selected for ">"
    const char *mensagem;        // the box shown, if any
    // Rows expected on the manifest after the add. It doubles as the switch for the release, since
    // a refused add leaves nothing to send.
    int noRomaneio;
};

class MarchantSelecaoTest : public MarchantCarregamentoTest,
                            public ::testing::WithParamInterface<MarchantCase>
{
};

TEST_P(MarchantSelecaoTest, AMarchantOrderGoesStrictlyAlone)
{
    const MarchantCase &c = GetParam();
    if (c.mensagem)
        dialogs.Answer(mrOk);
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, c.pedidos);
        EXPECT_EQ(Linhas(w.Q_Pedido_Romaneio), c.noRomaneio);
        if (c.noRomaneio > 0)
            w.b_enviar->click();
    });
    if (c.mensagem)
        EXPECT_EQ(dialogs.Texts().value(0), QString::fromUtf8(c.mensagem));
    else
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QStringLiteral(" | ")).toStdString();
    // A release keeps its orders on the manifest, so the count in the database equals the rows
    // seen in the window before sending.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), c.noRomaneio);
}

// The leading and trailing spaces belong to the text, because the tests compare the whole box
// exactly.
const char *const SoUmMarchant =
    " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";

// The refusal covers the whole selection: with {10, 30} the ordinary order 10 is not added either.
// The plain window behaves differently there, adding 10 and leaving out 30.
INSTANTIATE_TEST_SUITE_P(Marchant, MarchantSelecaoTest,
                         ::testing::Values(MarchantCase{{"AloneIsAccepted"}, {30}, nullptr, 1},
                                           MarchantCase{{"WithOthersIsRefused"}, {10, 30}, SoUmMarchant, 0},
                                           MarchantCase{{"TwoAreRefused"}, {30, 31}, SoUmMarchant, 0}),
                         casetable::CaseName);

TEST_F(MarchantCarregamentoTest, AManifestHoldingAMarchantOrderRefusesARepasseCandidate)
{
    dialogs.Answer(mrOk);
    double romaneio = 0;
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, {30});
        romaneio = w.sequencial_romaneio.toDouble();
        // Order 31 is made the current candidate as well as the selected one, so the refusal does
        // not depend on which of the two the check looks at.
        w.Q_Pedidos->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(31.0));
        Adiciona(w, {31});
        w.b_enviar->click();
    });
    EXPECT_EQ(dialogs.Texts().value(0),
              QStringLiteral("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! "));
    EXPECT_EQ(Ordens(romaneio, {30, 31}), "30:1");
}

TEST_F(MarchantCarregamentoTest, AddAllIsRefusedWhenTheCurrentCandidateCountsMoreThanOneMarchant)
{
    dialogs.Answer(mrOk);
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        // The cursor is placed on a marchant order on purpose: the refusal of ">>" is tested for
        // the current candidate, with 31 as the second marchant order in the list.
        w.Q_Pedidos->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(30.0));
        w.b_Adiciona_Todos->click();
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
    });
    EXPECT_EQ(dialogs.Texts().value(0), QString::fromUtf8(SoUmMarchant));
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO IS NOT NULL"), 0);
}

// ---- taking orders off, and closing

TEST_F(CarregamentoFixture, RemoveAllLeavesTheBoxedOrdersAndShowsNoManifest)
{
    RomaneioCom(5, {10, 11});
    CaixaExpedida(10);
    EscolheNoDialogo(QStringLiteral("5"));
    PedidoDoDia(20);
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, {20});
        // Choosing manifest 5 has already shown a box, so silence is checked by comparing the
        // count before and after closing rather than by expecting an empty list.
        const auto vistas = dialogs.Texts().size();
        // Starts with a value other than the expected caNone, so the check proves that FormClose
        // set it.
        TCloseAction acao = caHide;
        w.FormClose(&w, acao);
        EXPECT_EQ(acao, caNone) << "closing is refused while the manifest shows orders";
        EXPECT_EQ(dialogs.Texts().size(), vistas) << "without a message";
        w.Q_Pedido_Romaneio->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10.0));
        EXPECT_FALSE(w.b_Remove->isEnabled()) << "the arrows follow the current order's own boxes";
        w.Q_Pedido_Romaneio->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(11.0));
        EXPECT_TRUE(w.b_Remove->isEnabled());
        w.b_Remove_Todos->click();
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
        EXPECT_TRUE(w.B_Sair->isEnabled());
    });
    // Of 10, 11 and 20 only the boxed order 10 stays. The manifest is therefore not empty and its
    // row remains, although the window no longer shows it.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 5"), 1);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 5"), 1);
}

struct ExclusaoCase : casetable::NamedCase
{
    const char *criador;
    // Whether the manifest has a row in ITEM_ROMANEIO, which keeps it from being deleted even for
    // its creator.
    bool itemRomaneio;
    bool excluido;
};

class ExclusaoTest : public CarregamentoFixture, public ::testing::WithParamInterface<ExclusaoCase>
{
};

TEST_P(ExclusaoTest, TheEmptiedManifestGoesOnlyForItsCreatorAndWithoutItems)
{
    const ExclusaoCase &c = GetParam();
    RomaneioCom(5, {10}, c.criador);
    if (c.itemRomaneio)
        db.insert("TELVO_VEN.ITEM_ROMANEIO",
                  {{"SEQUENCIAL_ROMANEIO", num(5)}, {"ID_ITEM_ROMANEIO", num(97501)}});
    // Manifest 5 carries TESTE, the user whose region the fixture set up, while it is chosen in
    // the dialog. The case's creator is put back after the add and before the removal, the step
    // whose result depends on it.
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET USUARIO_VISTO = 'TESTE'");
    PedidoDoDia(20);
    EscolheNoDialogo(QStringLiteral("5"));
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        Adiciona(w, {20});
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET USUARIO_VISTO = '" + std::string(c.criador) + "'");
        // Selects both 10 and 20, so that ">" undone by the remove button empties the manifest;
        // one order left would keep it whoever created it.
        w.grdRomaneioDBTableView->SelectAll();
        w.b_Remove->click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 5"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 5"), c.excluido ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Exclusao, ExclusaoTest,
                         ::testing::Values(ExclusaoCase{{"ByItsCreator"}, "TESTE", false, true},
                                           ExclusaoCase{{"ByAnotherUserItStays"}, "OUTRO", false, false},
                                           ExclusaoCase{{"WithManifestItemsItStays"}, "TESTE", true, false}),
                         casetable::CaseName);

// ---- the release

class LiberaCarregamentoTest : public CarregamentoFixture
{
protected:
    LiberaCarregamentoTest()
    {
        for (double p : {20, 21, 22})
            PedidoDoDia(p);
        // The company does not ask for the registry check on manifests, and
        // delivers the last loaded first: neither applies here.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 0, UTILIZA_ORDEM_ENTREGA = 1");
    }
};

TEST_F(LiberaCarregamentoTest, RunsTheRegistryCheckAndKeepsTheLoadingOrder)
{
    double romaneio = 0;
    NaJanelaCarregamento([&](TF_AdicionaPedidoRomaneioCarregamento &w) {
        w.b_Adiciona_Todos->click();
        romaneio = w.sequencial_romaneio.toDouble();
        // Set after the add, so the blocked answer meets the release alone. The first send must
        // leave the manifest shown, and the second, with the block lifted, must finish it.
        respostas.bloqueado = true;
        respostas.sMsg = QStringLiteral("Cliente 100 bloqueado");
        dialogs.Answer(mrOk);
        w.b_enviar->click();
        EXPECT_TRUE(w.Q_Pedido_Romaneio->Active()) << "a blocked customer keeps the manifest unreleased";
        respostas.bloqueado = false;
        w.Edit1->SetText(QStringLiteral("Doca 2"));
        w.b_enviar->click();
        EXPECT_FALSE(w.Q_Pedido_Romaneio->Active());
    });
    // Two sends make two checks, although CONSULTAR_SEFAZ_ROMANEIO is 0: this window asks on every
    // send, and a refused one is asked again.
    EXPECT_EQ(respostas.criadas, 2);
    EXPECT_EQ(Ordens(romaneio, {20, 21, 22}), "20:1 21:2 22:3");
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES = 'Doca 2'"), 1);
}

TEST_F(LiberaCarregamentoTest, NeedsNoSalesParameterRow)
{
    // The plain LiberaRomaneio throws RecusaLiberacao without a parameter row, as it needs one to
    // settle the order. This release keeps the numbers as they stand and must work with the table
    // empty.
    RomaneioCom(5, {10, 11});
    db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
    romaneio::atribuicao::LiberaRomaneioNaOrdem(5, QStringLiteral("x"));
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1"), 1);
    EXPECT_EQ(Ordens(5, {10, 11}), "10:1 11:2");
}

// Lets the fixture be built as an ordinary object outside the test runner. The empty TestBody
// makes the class concrete, and the using lines open the protected members that the fault walk
// needs.
class MundoLiberaCarregamento : public LiberaCarregamentoTest
{
public:
    void TestBody() override {}
    using LiberaCarregamentoTest::db;
    using LiberaCarregamentoTest::RomaneioCom;
};

TEST(LiberaCarregamentoFalhas, AReleaseLeavesEveryTableAsItWasWhenAWriteFails)
{
    std::optional<MundoLiberaCarregamento> mundo;
    testdb::FaultWalk walk =
        testdb::WalkOnFreshWorlds<MundoLiberaCarregamento>(mundo, [](MundoLiberaCarregamento &m) {
            m.RomaneioCom(5, {10, 11});
        });
    walk.unit = [] { romaneio::atribuicao::LiberaRomaneioNaOrdem(5, QStringLiteral("notas")); };
    // Goes through the optional at the time of the call, because each fresh world replaces the one
    // before; a reference to a world taken earlier would dangle.
    walk.afterSuccess = [&] {
        EXPECT_EQ(mundo->db.count("TELVO_VEN.ROMANEIO", "EXPEDIDO = 1 AND OBSERVACOES = 'notas'"), 1);
    };
    walk.afterFailure = [](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        EXPECT_TRUE(o.thrown.has_value());
    };
    // The result is the number of writes in the release: here one, since no order is renumbered. A
    // change that adds a write must change this number too.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 1);
}

} // namespace adiciona_carregamento
