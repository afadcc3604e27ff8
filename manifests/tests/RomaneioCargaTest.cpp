// The manifest record window's orders tab: the weights and value of the
// load against the truck's capacity, the orders of the load and those that
// left it, the consultation of an order, the loading-order moves, the ticks
// and the expedition place.

#include "RomaneioCargaFixture.h"

#include "CaseTable.h"
#include "PedidoCadastros.h"

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "DataSetModel.h"
#include "Formatting.h"
#include "Menus.h"
#include "cxGrid.h"

#include <QAbstractItemView>

namespace {

using testdb::num;
using testdb::text;

// ---- the weight summary: one item of the load, its product and what the
// load then weighs, takes and is worth.
struct PesoCargaCase : casetable::NamedCase
{
    // Both strings are column assignments handed to the fixture's helpers, so a case names the
    // columns that matter to it and leaves the others to the helpers.
    const char *produto; // the product's columns
    const char *item;    // the item's columns
    // Gross, net, volume and value are listed apart because they do not share one base quantity.
    // An item loaded by the reader without a weight has 0 gross and 0 volume, yet 50 net and a
    // value of 50.
    double bruto, liquido, volume, valor;
};

// Every case gets a new fixture object, so the product, order and item it inserts are its own.
class RomaneioPesoCarga : public RomaneioCargaFixture, public ::testing::WithParamInterface<PesoCargaCase>
{
};

// The item goes into the database first and the record window is opened after it, so the summary
// checked here is the one worked out on opening, with no click or edit.
TEST_P(RomaneioPesoCarga, TheLoadWeighsTakesAndIsWorthWhatItsItemsAre)
{
    const PesoCargaCase &c = GetParam();
    // The case's own product. Product 2 matters to the box case, which shares its CODIGO_MATERIAL
    // 'H' and takes the weight and volume of a single box from it.
    Produto(1, c.produto);
    // The unit product of the boxes of 10: one box weighs 6 kg, 5.6 net.
    Produto(2,
            "CODIGO_MATERIAL = 'H', QUANTIDADE_CAIXA = 1, PESO_BRUTO = 6, PESO_LIQUIDO = 5.6, VOLUME = 0.02");
    PedidoDaCarga(100, 10);
    // For the 25 units in boxes of 10 the summary must give 2 × 6 + 5 × 0.6 = 15 gross, 2 × 5.6 +
    // 5 × 0.56 = 14 net and 2 × 0.02 + 5 × 0.002 = 0.05 of volume. The product's own PESO_BRUTO of
    // 0.6 would give the same gross, but it has no net weight or volume to give the rest.
    Item(1, 100, 1, c.item);
    // This overload of Altera takes a manifest number and runs the step inside its open window.
    // The one that starts with a table name only updates columns.
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The figures are products and quotients of decimals such as 2.2 and 0.01, which binary
        // floating point cannot hold exactly, hence the tolerance.
        EXPECT_NEAR(Peso(d, "PESO_BRUTO"), c.bruto, 1e-9);
        EXPECT_NEAR(Peso(d, "PESO_LIQUIDO"), c.liquido, 1e-9);
        EXPECT_NEAR(Peso(d, "VOLUME"), c.volume, 1e-9);
        EXPECT_NEAR(Peso(d, "VALOR_TOTAL"), c.valor, 1e-9);
        // This total does not add up units: the item of 25 units gives 1 just as the item of 10
        // does, and so does the item that is not to be billed.
        EXPECT_EQ(Peso(d, "QUANTIDADE_TOTAL"), 1);
    });
}

// Sold by the box but weighed in kilograms. Gross, net and average stock weight (2.5, 2 and 2.2)
// all differ, so a result shows which of them was used.
const char *const PorQuilo = "CODIGO_UNIDADE_MEDIDA = 'CX', CODIGO_UNIDADE_PESO = 'KG', PESO_BRUTO = 2.5, "
                             "PESO_LIQUIDO = 2, QUANTIDADE_EMBALAGEM = 4, VOLUME = 0.01";
// No CODIGO_UNIDADE_PESO is set here. The packing quantity of 4 shows in the results: 10 units
// give 10 × 8 / 4 = 20 net before expedition, but 10 × 8 = 80 after it.
const char *const PorUnidade = "CODIGO_UNIDADE_MEDIDA = 'UN', PESO_BRUTO = 10, PESO_LIQUIDO = 8, "
                               "QUANTIDADE_EMBALAGEM = 4, VOLUME = 0.01";

// Volume is a weight times the product's VOLUME. With a weighed gross it is 104 × 0.01 = 1.04;
// without one, ten units of the kilogram product take 10 × 2.5 × 0.01 = 0.25, and ten of the unit
// product 10 × 10 / 4 × 0.01 = 0.25. Value has its own base: 10 × 2.5 kg × 4 = 100 for units of
// the kilogram product, 9 expedited units × 4 = 36 for the unit product, and 50 × 1 = 50 for the
// item that is not to be billed, from QUANTIDADE and not QUANTIDADE_FATURAR.
INSTANTIATE_TEST_SUITE_P(
    Itens, RomaneioPesoCarga,
    ::testing::Values(
        // Weighed at the expedition: the weighed kilograms, the volume of the gross weighed.
        PesoCargaCase{
            {"WeighedAndExpeditedCountsTheWeighedKilos"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 90, QUANTIDADE_FATURAR = 90, QUANTIDADE_PESO = 100, "
            "QUANTIDADE_PESO_BRUTO = 104, EXPEDIDO = 1, VALOR_UNITARIO = 3",
            100,
            100,
            1.04,
            300},
        PesoCargaCase{
            {"SoldByWeightNotExpeditedCountsItsQuantity"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 80, QUANTIDADE_FATURAR = 80, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 2",
            80,
            80,
            0.8,
            160},
        // "U" in a kilogram product: net by the product's net weight, the
        // gross (as the rule has it) too; worth its gross kilos.
        PesoCargaCase{
            {"UnitsOfAKiloProductNotExpedited"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 4",
            20,
            20,
            0.25,
            100},
        PesoCargaCase{
            {"UnitsOfAKiloProductExpeditedWithoutWeightUseTheStockAverage"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "PESO_MEDIO_ESTOQUE = 2.2, QUANTIDADE_PESO_BRUTO = 30, EXPEDIDO = 1, VALOR_UNITARIO = 4",
            20,
            22,
            0.3,
            100},
        // "U" in a unit product: net per packing unit, worth its units.
        PesoCargaCase{
            {"UnitsOfAUnitProductNotExpedited"},
            PorUnidade,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 4",
            80,
            20,
            0.25,
            40},
        PesoCargaCase{
            {"UnitsOfAUnitProductExpeditedAreWorthTheExpeditedUnits"},
            PorUnidade,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "QUANTIDADE_EXPEDIDO = 9, QUANTIDADE_PESO_BRUTO = 50, EXPEDIDO = 1, VALOR_UNITARIO = 4",
            80,
            80,
            0.5,
            36},
        PesoCargaCase{
            {"LoadedByTheReaderWithoutAWeightWeighsNothing"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 50, QUANTIDADE_FATURAR = 50, QUANTIDADE_PESO = 0, "
            "MODO_EMBARQUE = 'L', EXPEDIDO = 1, VALOR_UNITARIO = 1",
            0,
            50,
            0,
            50},
        // 25 units billed in boxes of 10: two boxes plus five at a tenth of one.
        PesoCargaCase{
            {"BoxesOfTenCountWholeBoxesAndTheRemainder"},
            "CODIGO_MATERIAL = 'H', QUANTIDADE_CAIXA = 10, CODIGO_UNIDADE_MEDIDA = 'UN', PESO_BRUTO = 0.6",
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 25, QUANTIDADE_FATURAR = 25, VALOR_UNITARIO = 2",
            15,
            14,
            0.05,
            50},
        PesoCargaCase{
            {"AnItemNotToBeBilledWeighsNothingButIsWorthItsValue"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 50, QUANTIDADE_FATURAR = 0, QUANTIDADE_PESO = 0, "
            "VALOR_UNITARIO = 1",
            0,
            0,
            0,
            50}),
    casetable::CaseName);

// ---- the capacity: the vehicle's under own transport, the carrier's
// otherwise or when the vehicle has none, else none.
struct CapacidadeCargaCase : casetable::NamedCase
{
    // Chooses the transport type and vehicle, and in the last case also removes the carrier that
    // the fixture gave manifest 10.
    const char *romaneio; // the manifest's columns
    // When false, vehicle 31 still exists but has no capacity columns set.
    bool veiculoComCapacidade;
    double capacidade, capacidadeM3;
};

class RomaneioCapacidadeCarga : public RomaneioCargaFixture,
                                public ::testing::WithParamInterface<CapacidadeCargaCase>
{
};

// The carrier's capacity is filled in every case and differs from the vehicle's in both measures,
// so a figure taken from the wrong one cannot pass.
TEST_P(RomaneioCapacidadeCarga, TheFreeCapacityIsWhatTheTruckTakesLessTheLoad)
{
    const CapacidadeCargaCase &c = GetParam();
    Veiculo(31, "ABC-1234", "SP");
    if (c.veiculoComCapacidade)
        Altera("TELVO_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO", 31,
               "CAPACIDADE_CARGA = 8000, CAPACIDADE_M3 = 30");
    Altera("TELVO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", 1,
           "CAPACIDADE_CARGA = 12000, CAPACIDADE_M3 = 40");
    // Must come before the window is opened, since the capacity checked below is the one read on
    // opening.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, c.romaneio);
    Produto(1, "VOLUME = 0.01");
    PedidoDaCarga(100, 10);
    // 500 kg at 0.01 each take 5 m³, the two amounts subtracted from the capacities below.
    Item(1, 100, 1,
         "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 500, QUANTIDADE_FATURAR = 500, QUANTIDADE_PESO = 0");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(Peso(d, "CAPACIDADE_CARGA"), c.capacidade);
        EXPECT_EQ(Peso(d, "CAPACIDADE_M3"), c.capacidadeM3);
        // The vehicle's 8000 leaves 7500. With no capacity at all the result is 0 - 500 = -500:
        // the free capacity is not cut off at zero.
        EXPECT_EQ(Peso(d, "CAPACIDADE_DISPONIVEL"), c.capacidade - 500);
        EXPECT_NEAR(Peso(d, "CAPACIDADE_DISPONIVEL_M3"), c.capacidadeM3 - 5, 1e-9);
        // The label is checked besides the field, because the user sees the formatted text and it
        // could lag behind the value.
        EXPECT_EQ(d.findChild<TDBText *>(QStringLiteral("txtCAPACIDADE_DISPONIVEL"))->Caption(),
                  FormatFloat(QStringLiteral("###,##0.00"), c.capacidade - 500));
    });
}

// Vehicle 99 has no row, so that manifest names a vehicle and still falls back to the carrier's
// 12000 and 40. The third-party case keeps the filled vehicle 31 to show that the transport type
// decides, not the mere presence of a vehicle.
INSTANTIATE_TEST_SUITE_P(
    Transportes, RomaneioCapacidadeCarga,
    ::testing::Values(
        CapacidadeCargaCase{
            {"OwnTransportTakesTheVehicles"}, "TIPO_TRANSPORTE = 'PR', CODIGO_VEICULO = 31", true, 8000, 30},
        CapacidadeCargaCase{{"OwnTransportWithoutTheVehicleRowTakesTheCarriers"},
                            "TIPO_TRANSPORTE = 'PR', CODIGO_VEICULO = 99",
                            false,
                            12000,
                            40},
        CapacidadeCargaCase{{"ThirdPartyTransportTakesTheCarriers"},
                            "TIPO_TRANSPORTE = 'TE', CODIGO_VEICULO = 31",
                            true,
                            12000,
                            40},
        CapacidadeCargaCase{{"WithoutVehicleAndCarrierThereIsNoCapacity"},
                            "TIPO_TRANSPORTE = 'PR', CODIGO_VEICULO = NULL, SEQUENCIAL_TRANSPORTADORA = NULL",
                            false,
                            0,
                            0}),
    casetable::CaseName);

// ---- what counts

using RomaneioCarga = RomaneioCargaFixture;

// Two reasons for a zero are tested together: order 100 is active but empty, and order 101 has an
// item but is cancelled.
TEST_F(RomaneioCarga, CancelledOrdersNeverCountAndOrdersWithoutItemsCountNothing)
{
    Produto(1);
    PedidoDaCarga(100, 10);
    PedidoDaCarga(101, 10, 500, "SITUACAO = 'C'");
    // Were the cancelled order counted, this item would add 50 × 2 = 100 to the value, so the
    // zeros below do not come from an empty load.
    Item(1, 101, 1,
         "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 50, QUANTIDADE_FATURAR = 50, VALOR_UNITARIO = 2");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        for (const char *campo : {"QUANTIDADE_TOTAL", "VALOR_TOTAL", "PESO_BRUTO", "PESO_LIQUIDO", "VOLUME"})
            EXPECT_EQ(Peso(d, campo), 0) << campo;
        // Each line reads order/manifest. Leaving an order out of the totals must not take it out
        // of the list.
        EXPECT_EQ(Linhas(*d.Q_Pedido), (QStringList{"100/10", "101/10"})) << "the list shows them all";
    });
}

// The carrier's or vehicle's change weighs the load again at once, with
// the new capacity.
TEST_F(RomaneioCarga, ChangingTheVehicleReadsTheCapacityAgain)
{
    Veiculo(31, "ABC-1234", "SP");
    Altera("TELVO_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO", 31, "CAPACIDADE_CARGA = 8000");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The manifest starts without a vehicle, and its carrier has no capacity filled in here.
        EXPECT_EQ(Peso(d, "CAPACIDADE_CARGA"), 0);
        d.MainTable->FieldByName(QStringLiteral("CODIGO_VEICULO"))->SetAsFloat(31);
        // The edit's exit handler is called directly, as if the user had left the field, so the
        // test does not depend on keyboard focus.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(Peso(d, "CAPACIDADE_CARGA"), 8000);
        EXPECT_EQ(d.findChild<TDBText *>(QStringLiteral("txtCAPACIDADE_CARGA"))->Caption(),
                  QStringLiteral("8.000,00"));
    });
}

// ---- the orders of the load

TEST_F(RomaneioCarga, AReDeliveryToATransshipmentOfTheLoadShowsTwiceBlackAndRed)
{
    // Manifest 11 is set up as a transshipment of manifest 10, which lets an order re-delivered to
    // it still belong to this load's list.
    Transbordo(11, 10);
    PedidoDaCarga(100, 10, 500, "ORDEM_CARREGAMENTO = 2");
    PedidoDaCarga(101, 10, 501, "ORDEM_CARREGAMENTO = 1");
    PedidoDaCarga(102, 10, 502, "ORDEM_CARREGAMENTO = 3");
    // Moves order 102 on to manifest 11 under incident report 77. The list then has it twice, as
    // 102/11 and as 102/11*, the star marking the re-delivery.
    Reentrega(102, 10, 11, 77);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Loading orders 1, 2 and 3 belong to 101, 100 and 102, so the list follows the loading
        // order and not the order number.
        EXPECT_EQ(Linhas(*d.Q_Pedido), (QStringList{"101/10", "100/10", "102/11", "102/11*"}));
        // Order 102 has two rows, so its number alone would not tell them apart; the re-delivery
        // flag finds the right one.
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("REENTREGA_PEDIDO"), Variant(1)));
        EXPECT_EQ(d.Q_Pedido->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsInteger(), 77);
        EXPECT_EQ(d.Q_Pedido->FieldByName(QStringLiteral("DESCRICAO_REENTREGA"))->AsString(),
                  QStringLiteral("Sim"));
        TcxGridDBTableView *v = d.grdCargaDBTableView;
        // Zero-based rows of the list checked above: 3 is 102/11* and 2 is 102/11.
        const int vermelha = 3, preta = 2;
        EXPECT_EQ(v->CellLook(v->Model()->index(vermelha, 4), false).FontColor, clRed);
        EXPECT_EQ(v->CellLook(v->Model()->index(preta, 4), false).FontColor, clBlack);
        // The second argument asks for the look of a selected row, which replaces the background
        // colour.
        EXPECT_EQ(v->CellLook(v->Model()->index(preta, 4), true).BrushColor, romaneio::CorLinhaSelecionada);
        // Visibility is asked relative to the tab sheet, so the legend counts as shown even while
        // the tab itself is not on screen.
        EXPECT_TRUE(d.lblLegendaReentrega->isVisibleTo(d.TabSheet2));
    });
}

TEST_F(RomaneioCarga, WithTheLoadingOrderNumberedPerManifestTheListRunsFromTheHighestDown)
{
    // Set before the window opens, as the direction of the list is checked straight after opening.
    db.exec("UPDATE TELVO.CONFIG_TELVO SET ORDEM_CARREGAMENTO_ROMANEIO = 1");
    // Orders 100, 101 and 102 get 1, 7 and 3. The highest is neither the first nor the last
    // inserted, so insertion order cannot pass for the descending sort.
    for (int i = 0; i < 3; ++i)
        PedidoDaCarga(100 + i, 10, 500, "ORDEM_CARREGAMENTO = " + std::to_string(i == 1 ? 7 : i + 1));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(Linhas(*d.Q_Pedido), (QStringList{"101/10", "102/10", "100/10"}));
        EXPECT_EQ(
            d.grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("ORDEM_CARREGAMENTO"))->Caption(),
            QStringLiteral("Ordem Carregamento"));
    });
}

TEST_F(RomaneioCarga, TheReceivingColumnsFollowTheAgentOrTheReDeliveryAsTheCompanyAsks)
{
    // Skips the first five columns and joins the field names of the next seven, the stretch of the
    // grid that the setting rearranges.
    auto ordem = [](TF_Romaneio_Detalhe &d) {
        QStringList campos;
        for (int i = 0; i < d.grdCargaDBTableView->ColumnCount(); ++i)
            campos << d.grdCargaDBTableView->Columns(i)->FieldName();
        return campos.mid(5, 7).join(QLatin1Char(' '));
    };
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(ordem(d), QStringLiteral("DESCRICAO_REENTREGA CGC NOME_FANTAZIA RAZAO_SOCIAL VALOR_PEDIDO "
                                           "CODIGO_REPRESENTANTE DESCRICAO_SETOR_ENTREGA"));
    });
    // The parameter is changed between two openings. In the second the delivery sector comes right
    // after the re-delivery, followed by the receiving hours and the city, which pushes
    // VALOR_PEDIDO and CODIGO_REPRESENTANTE out of the seven compared.
    Parametros("OBRIGA_INF_HORARIO_RECEBIMENTO = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(ordem(d),
                  QStringLiteral("DESCRICAO_REENTREGA DESCRICAO_SETOR_ENTREGA HORARIO_RECEBIMENTO CIDADE CGC "
                                 "NOME_FANTAZIA RAZAO_SOCIAL"));
    });
}

// The refusals of the tab's actions, before anything is done.
struct RecusaCargaCase : casetable::NamedCase
{
    // Name of the button component, looked up in the window at run time; a wrong name makes the
    // lookup return null.
    const char *botao;
    // Each flag sets up one reason to refuse. The table sets at most one per case, so the message
    // can be traced to a single cause.
    bool semPedidos, cancelado, roteirizado;
    const char *texto;
};

class RomaneioRecusaCarga : public RomaneioCargaFixture, public ::testing::WithParamInterface<RecusaCargaCase>
{
};

TEST_P(RomaneioRecusaCarga, AnActionThatCannotRunSaysWhyAndChangesNothing)
{
    const RecusaCargaCase &c = GetParam();
    if (!c.semPedidos)
        PedidoDaCarga(100, 10, 500, "ORDEM_CARREGAMENTO = 1");
    // A second manifest whose order has the next loading number. It must stay untouched when a
    // move on manifest 10 is refused.
    Romaneio(12, 1, testdb::date(2024, 5, 20, 9));
    PedidoDaCarga(101, 12, 500, "ORDEM_CARREGAMENTO = 2");
    // One returned row for an order of the load is enough for the manifest to count as routed.
    if (c.roteirizado)
        db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(100)}});
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Only the open record is changed, not the database, so the refusal has to come from the
        // record as it stands in the window. The fixture cancels this edit on closing.
        if (c.cancelado)
            d.MainTable->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QStringLiteral("C"));
        // A record window without its assembly window says so.
        if (std::string(c.name) == "AssemblyWithoutItsWindow")
            d.MontagemCarga = nullptr;
        // The answer has to be queued before the click, because the message box holds up the click
        // until it is answered.
        dialogs.Answer(mrOk);
        d.findChild<TSpeedButton *>(QString::fromLatin1(c.botao))->Click();
        // The whole list is compared, so a second message would fail the test as well as a wrong
        // one.
        EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.texto)});
    });
    EXPECT_EQ(
        db.value("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").number, 2);
}

// The cancelled and routed cases keep order 100 in the load, so the message about missing orders
// cannot come first. The last case sets no flag at all, which leaves the removed hook as the only
// reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    Acoes, RomaneioRecusaCarga,
    ::testing::Values(RecusaCargaCase{{"DetailsWithoutOrders"},
                                      "B_DetalhesCarga",
                                      true,
                                      false,
                                      false,
                                      "Não existem pedidos para serem visualizados!"},
                      RecusaCargaCase{{"DetailsOfACancelledManifest"},
                                      "B_DetalhesCarga",
                                      false,
                                      true,
                                      false,
                                      "Não é possível fazer alterações de carga em Romaneios cancelados!"},
                      RecusaCargaCase{{"MoveWithoutOrders"},
                                      "B_AdiantarOrdemCarregamento",
                                      true,
                                      false,
                                      false,
                                      "Não existem pedidos à serem alterados!"},
                      RecusaCargaCase{{"MoveOnACancelledManifest"},
                                      "B_RetardarOrdemCarregamento",
                                      false,
                                      true,
                                      false,
                                      "Não é possível fazer alterações de carga em Romaneios cancelados!"},
                      RecusaCargaCase{{"MoveOnARoutedManifest"},
                                      "B_AdiantarOrdemCarregamento",
                                      false,
                                      false,
                                      true,
                                      "Operação não permitida para Romaneios Roteirizados Automaticamente!"},
                      RecusaCargaCase{{"AssemblyOfACancelledManifest"},
                                      "B_MontagemCarga",
                                      false,
                                      true,
                                      false,
                                      "Não é possível fazer alterações de carga em Romaneios cancelados!"},
                      RecusaCargaCase{{"AssemblyWithoutItsWindow"},
                                      "B_MontagemCarga",
                                      false,
                                      false,
                                      false,
                                      "Esta ação do romaneio não está disponível neste módulo."}),
    casetable::CaseName);

// ---- the loading-order moves

struct MoveOrdemCase : casetable::NamedCase
{
    const char *botao;
    // The order made current before the click; the buttons act on the current row.
    double pedido;
    QStringList ordem; // the orders by number afterwards
};

class RomaneioMoveOrdem : public RomaneioCargaFixture, public ::testing::WithParamInterface<MoveOrdemCase>
{
};

// Both the new sequence and the current row are checked, so that a user can click repeatedly and
// keep moving the same order.
TEST_P(RomaneioMoveOrdem, AMoveSwapsWithTheNeighbourAndKeepsTheRowNothingAtTheEnds)
{
    const MoveOrdemCase &c = GetParam();
    // Orders 100, 101 and 102 get loading orders 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        PedidoDaCarga(100 + i, 10, 500, "ORDEM_CARREGAMENTO = " + std::to_string(i + 1));
    // An order of another situation is no neighbour.
    PedidoDaCarga(103, 10, 500, "ORDEM_CARREGAMENTO = 4, SITUACAO = 'F'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(c.pedido)));
        d.findChild<TSpeedButton *>(QString::fromLatin1(c.botao))->Click();
        EXPECT_EQ(d.Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), c.pedido);
        QStringList ordem;
        // Keeps what stands before the slash, the order number, since the manifest is the same on
        // every line.
        for (const QString &l : Linhas(*d.Q_Pedido))
            ordem << l.section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(ordem, c.ordem);
    });
    // A move at either end is ignored without a message, unlike the refusals above.
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Moving 102 earlier exchanges its 3 with the 2 of 101, giving 100, 102, 101. Moving 102 later
// does nothing although 103 stands below it with loading order 4, because 103 is in situation 'F'.
INSTANTIATE_TEST_SUITE_P(
    Movimentos, RomaneioMoveOrdem,
    ::testing::Values(
        MoveOrdemCase{{"EarlierSwapsWithTheOneBefore"},
                      "B_AdiantarOrdemCarregamento",
                      102,
                      {"100", "102", "101", "103"}},
        MoveOrdemCase{
            {"LaterSwapsWithTheOneAfter"}, "B_RetardarOrdemCarregamento", 100, {"101", "100", "102", "103"}},
        MoveOrdemCase{
            {"TheFirstGoesNoEarlier"}, "B_AdiantarOrdemCarregamento", 100, {"100", "101", "102", "103"}},
        MoveOrdemCase{
            {"TheLastActiveGoesNoLater"}, "B_RetardarOrdemCarregamento", 102, {"100", "101", "102", "103"}}),
    casetable::CaseName);

// ---- the ticks and the expedition place

TEST_F(RomaneioCarga, TicksStayInTheListAndNeverWriteBackAnotherUsersPlace)
{
    // Place 'M' on the manifest is what makes the place column of the grid visible.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "LOCAL_EXPEDICAO = 'M'");
    for (int i = 0; i < 3; ++i)
        PedidoDaCarga(100 + i, 10, 500, "ORDEM_CARREGAMENTO = " + std::to_string(i + 1));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_TRUE(d.grdCargaDBTableViewLocalExpedicao->Visible()) << "shipping from both places";
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(101)));
        // Once the list has read them, the orders are sent from the warehouse
        // (another user's change, stored meanwhile).
        db.exec("UPDATE TELVO_VEN.PEDIDO SET LOCAL_EXPEDICAO = 'A'");
        // Joins the ticks in list order, so "100" means that only the first row is ticked. Reading
        // by record number leaves the current row alone, which the check of the current row
        // further down relies on.
        auto marcas = [&] {
            QStringList m;
            for (int i = 0; i < d.Q_Pedido->RecordCount(); ++i)
                d.Q_Pedido->ReadRecord(
                    i, [&] { m << d.Q_Pedido->FieldByName(QStringLiteral("MARCAR"))->AsString(); });
            return m.join(QString());
        };
        // The grid's own tick, then the three buttons.
        TcxGridDBTableView *v = d.grdCargaDBTableView;
        // Goes through the grid's model as a mouse click on the check box would; ModelIndexOf
        // turns the grid column into the model's column.
        v->Model()->setData(v->Model()->index(0, v->ModelIndexOf(d.grdCargaDBTableViewMarcarPedido)),
                            Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(marcas(), QStringLiteral("100"));
        // Makes the middle row current again, so that the three buttons, which go through all
        // rows, can be seen to return to it.
        d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(101));
        d.btnInverterSelecao->Click();
        EXPECT_EQ(marcas(), QStringLiteral("011"));
        d.btnMarcarTodos->Click();
        EXPECT_EQ(marcas(), QStringLiteral("111"));
        d.btnDesmarcarTodos->Click();
        EXPECT_EQ(marcas(), QStringLiteral("000"));
        EXPECT_EQ(d.Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), 101)
            << "the row stays";
        // Ticks must not count as pending changes, or a later save would post these rows with the
        // place they had when the list was read.
        EXPECT_FALSE(d.Q_Pedido->UpdatesPending());
        // All three orders still hold the 'A' stored from outside; a row written back from the
        // list would have lost it.
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "LOCAL_EXPEDICAO = 'A'"), 3) << "nothing written back";
    });
}

TEST_F(RomaneioCarga, ChoosingTheExpeditionPlaceWritesItAtOnce)
{
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "LOCAL_EXPEDICAO = 'M'");
    PedidoDaCarga(100, 10);
    PedidoDaCarga(101, 10);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        TcxGridDBTableView *v = d.grdCargaDBTableView;
        // Row 1 is order 101. Row 0 stays untouched as the control for the last check.
        const QModelIndex celula = v->Model()->index(1, v->ModelIndexOf(d.grdCargaDBTableViewLocalExpedicao));
        // The order has no place stored, and the cell shows that as "Local".
        EXPECT_EQ(celula.data().toString(), QStringLiteral("Local"));
        v->Model()->setData(celula, QStringLiteral("Armazem"), Qt::EditRole);
        EXPECT_EQ(celula.data().toString(), QStringLiteral("Armazem"));
        // Read from the database while the window is still open and nothing has been saved, so the
        // choice itself must have written it, as the code 'A' and not the displayed word.
        EXPECT_EQ(
            db.value("SELECT LOCAL_EXPEDICAO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").bytes,
            "A");
        // Order 100 still has no place: only the edited row was written.
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "LOCAL_EXPEDICAO IS NULL"), 1);
    });
}

// ---- the consultation

TEST_F(RomaneioCarga, DetailsOpenTheOrderReadOnlyAndFreeBothWindows)
{
    // The order window reads the customer and representative, so these rows must exist before
    // order 100 can be opened.
    InsereClienteERepresentante(db);
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CEP = '01310-100'");
    db.insert("TELVO_FIN.CIDADE",
              {{"ID_CIDADE", num(1)}, {"DESCRICAO", text("São Paulo")}, {"UF", text("SP")}});
    // Links the customer's postal code to city 1, completing the address.
    db.insert("TELVO_FIN.CEP", {{"CEP", text("01310-100")}, {"CODIGO_CIDADE", num(1)}});
    // The order window's own checks of the customer are not this test's;
    // its close leaves what its show set.
    dialogs.AnswerUnscripted([](const MessageRequest &) { return mrNo; });
    PedidoDaCarga(100, 10, 100,
                  "SEQUENCIAL_REGIAO_VENDA = 1, CODIGO_REPRESENTANTE = 20, SEQUENCIAL_TABELA_PRECO = 1, "
                  "SEQUENCIAL_CONDICAO_PAGAMENTO = 1, SEQUENCIAL_CATEGORIA_PEDIDO = 1, ID_ESPECIE_COBRANCA = "
                  "1, FECHADO = 1");
    // An order the order list cannot read is not consulted.
    PedidoDaCarga(101, 10, 501);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Set inside the script, so the test can tell a window that was really shown from a click
        // that did nothing.
        bool consultado = false;
        // Registered before the click, because the click does not return until the order window is
        // closed.
        script.Then([&](TForm &f) {
            consultado = true;
            // A cast to a reference throws if another window was opened, instead of going on with
            // a null pointer.
            auto &pedido = dynamic_cast<TF_DigitacaoPedidoDetalhe &>(f);
            EXPECT_EQ(F_DigitacaoPedido->origem, QStringLiteral("CO"));
            EXPECT_EQ(pedido.MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), 100);
            // The order list behind the window holds just the consulted order, not every order.
            EXPECT_EQ(F_DigitacaoPedido->MainTable->RecordCount(), 1);
            EXPECT_FALSE(pedido.Grava1->Enabled());
            // Closes the order window from within; without it the click on the details button
            // would not return.
            pedido.B_Sair->Click();
        });
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(100)));
        d.B_DetalhesCarga->Click();
        EXPECT_TRUE(consultado);
        // Both global pointers must be null again, or later code could take a freed window for an
        // open one.
        EXPECT_EQ(F_DigitacaoPedido, nullptr);
        EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(101)));
        d.B_DetalhesCarga->Click();
        // Only the last message is compared, as the first consultation may have left others in the
        // list.
        EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Não existem pedidos para serem visualizados!"));
    });
}

// The clean-up must also happen when the order cannot be read, not just on the normal way out.
TEST_F(RomaneioCarga, DetailsThatFailStillFreeTheOrderWindows)
{
    PedidoDaCarga(100, 10);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The order list cannot read the order any more.
        db.exec("DROP TABLE TELVO_FIN.REPRESENTANTE");
        // The handler is called itself, and the error must leave it: freeing the windows must not
        // swallow the exception.
        EXPECT_ANY_THROW(d.B_DetalhesCargaClick(d.B_DetalhesCarga));
        EXPECT_EQ(F_DigitacaoPedido, nullptr);
        EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    });
}

TEST_F(RomaneioCarga, TheAssemblyHookSavesShowsAndReadsTheLoadAgain)
{
    PedidoDaCarga(100, 10);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Stays empty until the hook runs, so a hook that was never called is not mistaken for one
        // called with false.
        std::optional<bool> permitido;
        int mostrada = 0;
        // Takes the place of the assembly window. It adds order 101 on its first run only, as a
        // user would there, so that the list can show whether the load was read again.
        d.MontagemCarga = [&](bool permite) {
            permitido = permite;
            if (++mostrada == 1)
                PedidoDaCarga(101, 10);
        };
        // Preset to a value other than the manifest's LIBERADO of 0, so the 0 found after the
        // click must have been set by it.
        F_Romaneio->LiberadoOld = 1;
        d.B_MontagemCarga->Click();
        EXPECT_EQ(permitido, true);
        EXPECT_EQ(Linhas(*d.Q_Pedido), (QStringList{"100/10", "101/10"}));
        EXPECT_EQ(F_Romaneio->LiberadoOld, 0);
        EXPECT_EQ(d.MainTable->State(), dsEdit) << "saved and in edit again";
        // The grid's pop-up "&Detalhes" clicks it too.
        d.Detalhes1->Click();
        // The second run proves that the menu item goes through the same hook as the button.
        EXPECT_EQ(mostrada, 2);
        EXPECT_FALSE(d.Modifica2->Enabled());
        EXPECT_FALSE(d.Exclui2->Visible());
        // The hook holds references to locals of this step, which end with it, so it is removed
        // before the window can outlive them.
        d.MontagemCarga = nullptr;
    });
}

} // namespace
