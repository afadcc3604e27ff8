// The day planning's planned manifests: their load and capacity, which of
// the base day's manifests are listed, the observations written as typed,
// the chosen manifest's orders and the sub-tabs, the loading-order moves
// and locating the planned manifest in the list.

#include "RomaneioCargaFixture.h"

#include "CaseTable.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "NumEdit.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <string>

namespace {

using testdb::num;
using testdb::text;

// Manifest 10 (own transport, carrier 1) of the server's day 2024-05-20.
class RomaneioPlanejado : public RomaneioCargaFixture
{
protected:
    // Reads a column of the query's current row. The callers rely on manifest 10 being that row,
    // so the load test first asserts that it is the only one listed.
    static double Figura(TF_Romaneio &lista, const char *campo)
    {
        return Valor(*lista.Q_RomaneioPlanejado, campo).ToDouble();
    }
};

// ---- the load: one item of manifest 10, its product and what the
// manifest then weighs, takes and is worth.
struct CargaPlanejadaCase : casetable::NamedCase
{
    // Assignments for product 1 and, below, for the order's one item. Together they are the whole
    // input of a case.
    const char *produto;
    const char *item;
    // Expected gross and net weight in kilograms, volume in cubic metres, and worth. Gross and net
    // are separate figures with rules of their own: the item loaded by the reader weighs 0 gross
    // but 50 net.
    double bruto, liquido, volume, valor;
};

class RomaneioPlanejadoCarga : public RomaneioPlanejado,
                               public ::testing::WithParamInterface<CargaPlanejadaCase>
{
};

// Sold by weight, 80 kg take 80 x 0.01 = 0.8 and are worth 80 x 2 = 160. As 10 units the same
// product weighs 10 x 2 = 20 but is worth its gross kilograms, 10 x 2.5 x 4 = 100.
const char *const PorQuilo = "CODIGO_UNIDADE_MEDIDA = 'CX', CODIGO_UNIDADE_PESO = 'KG', PESO_BRUTO = 2.5, "
                             "PESO_LIQUIDO = 2, QUANTIDADE_EMBALAGEM = 4, VOLUME = 0.01";
// Without a weight unit of KG the units themselves are priced: 10 x 4 = 40. Gross comes to 10 x 8
// = 80, and net to 80 / 4 = 20 because of the four units in a packing.
const char *const PorUnidade = "CODIGO_UNIDADE_MEDIDA = 'UN', PESO_BRUTO = 10, PESO_LIQUIDO = 8, "
                               "QUANTIDADE_EMBALAGEM = 4, VOLUME = 0.01";

} // namespace

// The manifest carries a single order with a single item, so its totals are that item's figures.
// The weights are compared with a tolerance because sums such as 2.8 + 11.2 are not exact in
// floating point.
TEST_P(RomaneioPlanejadoCarga, TheManifestWeighsTakesAndIsWorthWhatItsItemsAre)
{
    const CargaPlanejadaCase &c = GetParam();
    Produto(1, c.produto);
    // The unit product of the boxes of 10: one box weighs 6 kg, 5.6 net.
    Produto(2,
            "CODIGO_MATERIAL = 'H', QUANTIDADE_CAIXA = 1, PESO_BRUTO = 6, PESO_LIQUIDO = 5.6, VOLUME = 0.02");
    PedidoDaCarga(100, 10);
    Item(1, 100, 1, c.item);
    auto lista = Planejamento();
    // The figures below are read from the current row, so the test stops here unless manifest 10
    // alone is listed.
    ASSERT_EQ(Numeros(*lista->Q_RomaneioPlanejado), QStringList{QStringLiteral("10")});
    EXPECT_NEAR(Figura(*lista, "PESO_BRUTO"), c.bruto, 1e-9);
    EXPECT_NEAR(Figura(*lista, "PESO_LIQUIDO"), c.liquido, 1e-9);
    EXPECT_NEAR(Figura(*lista, "VOLUME_M3"), c.volume, 1e-9);
    EXPECT_NEAR(Figura(*lista, "VALOR_TOTAL"), c.valor, 1e-9);
    EXPECT_EQ(Figura(*lista, "QUANTIDADE_TOTAL"), 1);
    EXPECT_EQ(Figura(*lista, "QUANTIDADE_ENTREGAS"), 1);
}

// In the first case the weighed 100 kg count, neither the 90 ordered nor the 104 gross: volume 100
// x 0.01 = 1, worth 100 x 3 = 300. Nine expedited units are worth 9 x 4 = 36 although ten were
// ordered. In the last case 25 units are two boxes and five loose: gross 2 x 6 + 5 x 0.6 = 15, net
// 2 x 5.6 + 5 x 0.56 = 14, volume 2.5 x 0.02 = 0.05, worth 25 x 2 = 50.
INSTANTIATE_TEST_SUITE_P(
    Itens, RomaneioPlanejadoCarga,
    ::testing::Values(
        // Weighed at the expedition: the weighed kilograms, their volume too.
        CargaPlanejadaCase{
            {"WeighedAndExpeditedCountsTheWeighedKilos"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 90, QUANTIDADE_FATURAR = 90, QUANTIDADE_PESO = 100, "
            "QUANTIDADE_PESO_BRUTO = 104, EXPEDIDO = 1, VALOR_UNITARIO = 3",
            100,
            100,
            1,
            300},
        CargaPlanejadaCase{
            {"SoldByWeightNotExpeditedCountsItsQuantity"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 80, QUANTIDADE_FATURAR = 80, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 2",
            80,
            80,
            0.8,
            160},
        CargaPlanejadaCase{
            {"UnitsOfAKiloProductAreWorthTheirGrossKilos"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 4",
            20,
            20,
            0.25,
            100},
        CargaPlanejadaCase{
            {"UnitsOfAUnitProductWeighNetPerPackingUnit"},
            PorUnidade,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "EXPEDIDO = 0, VALOR_UNITARIO = 4",
            80,
            20,
            0.25,
            40},
        // Expedited without a weight: the product's net weight, no volume,
        // worth the expedited units.
        CargaPlanejadaCase{
            {"UnitsExpeditedWithoutWeightAreWorthTheExpeditedUnits"},
            PorUnidade,
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0, "
            "QUANTIDADE_EXPEDIDO = 9, QUANTIDADE_PESO_BRUTO = 50, EXPEDIDO = 1, VALOR_UNITARIO = 4",
            80,
            80,
            0,
            36},
        CargaPlanejadaCase{
            {"LoadedByTheReaderWithoutAWeightWeighsNothing"},
            PorQuilo,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 50, QUANTIDADE_FATURAR = 50, QUANTIDADE_PESO = 0, "
            "MODO_EMBARQUE = 'L', EXPEDIDO = 1, VALOR_UNITARIO = 1",
            0,
            50,
            0,
            50},
        // 25 units billed in boxes of 10: two boxes plus five at a tenth of one.
        CargaPlanejadaCase{
            {"BoxesOfTenCountWholeBoxesAndTheLooseRest"},
            "CODIGO_MATERIAL = 'H', QUANTIDADE_CAIXA = 10, CODIGO_UNIDADE_MEDIDA = 'UN', PESO_BRUTO = 0.6",
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 25, QUANTIDADE_FATURAR = 25, VALOR_UNITARIO = 2",
            15,
            14,
            0.05,
            50}),
    casetable::CaseName);

namespace {

// ---- the capacity: the vehicle's under own transport, the carrier's
// otherwise or for a vehicle not registered, else none.
struct CapacidadePlanejadaCase : casetable::NamedCase
{
    // Assignments for manifest 10 that set its kind of transport and its vehicle, the two values
    // that decide where the capacity comes from.
    const char *romaneio;
    // A null Variant means that no capacity is expected, which is not the same as a capacity of
    // zero. The two are null together, and the test relies on this by checking just the first
    // before converting both.
    Variant capacidade, capacidadeM3;
};

class RomaneioPlanejadoCapacidade : public RomaneioPlanejado,
                                    public ::testing::WithParamInterface<CapacidadePlanejadaCase>
{
};

} // namespace

TEST_P(RomaneioPlanejadoCapacidade, TheFreeCapacityIsWhatTheTruckTakesLessTheLoad)
{
    const CapacidadePlanejadaCase &c = GetParam();
    Veiculo(31, "ABC-1234", "SP");
    // The vehicle and the carrier get different figures, so the capacity found tells which of them
    // it was taken from. Both are registered in every case, which leaves the choice to the
    // manifest's columns.
    Altera("TELVO_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO", 31, "CAPACIDADE_CARGA = 8000, CAPACIDADE_M3 = 30");
    Altera("TELVO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", 1,
           "CAPACIDADE_CARGA = 12000, CAPACIDADE_M3 = 40");
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, c.romaneio);
    Produto(1, "VOLUME = 0.01");
    PedidoDaCarga(100, 10);
    // The load is 500 kg and, at 0.01 for each kilogram, 5 cubic metres. These are the two amounts
    // taken off the capacity below.
    Item(1, 100, 1,
         "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 500, QUANTIDADE_FATURAR = 500, QUANTIDADE_PESO = 0");
    auto lista = Planejamento();
    TQuery &q = *lista->Q_RomaneioPlanejado;
    EXPECT_EQ(Valor(q, "CAPACIDADE_CARGA"), c.capacidade);
    EXPECT_EQ(Valor(q, "CAPACIDADE_M3"), c.capacidadeM3);
    // Without a capacity there is nothing to subtract from, so the free capacity is left
    // unchecked. With the vehicle's figures it is 8000 - 500 = 7500 kg and 30 - 5 = 25 cubic
    // metres.
    if (!c.capacidade.IsNull()) {
        EXPECT_EQ(Figura(*lista, "CAPACIDADE_DISPONIVEL"), c.capacidade.ToDouble() - 500);
        EXPECT_NEAR(Figura(*lista, "CAPACIDADE_DISPONIVEL_M3"), c.capacidadeM3.ToDouble() - 5, 1e-9);
    }
    EXPECT_EQ(q.FieldByName(QStringLiteral("PESO_BRUTO"))->DisplayText(), QStringLiteral("500,0"));
}

// Vehicle 99 does not exist, so own transport falls back to the carrier's 12000 and 40. Under "TE"
// the registered vehicle 31 is passed over in the same way. A null kind gives no capacity even
// though both a vehicle and a carrier are there.
INSTANTIATE_TEST_SUITE_P(
    Transportes, RomaneioPlanejadoCapacidade,
    ::testing::Values(CapacidadePlanejadaCase{{"OwnTransportTakesTheVehicles"},
                                              "TIPO_TRANSPORTE = 'PR', CODIGO_VEICULO = 31",
                                              Variant(8000.0),
                                              Variant(30.0)},
                      CapacidadePlanejadaCase{{"AnUnregisteredVehicleTakesTheCarriers"},
                                              "TIPO_TRANSPORTE = 'PR', CODIGO_VEICULO = 99",
                                              Variant(12000.0),
                                              Variant(40.0)},
                      CapacidadePlanejadaCase{{"ThirdPartyTransportTakesTheCarriers"},
                                              "TIPO_TRANSPORTE = 'TE', CODIGO_VEICULO = 31",
                                              Variant(12000.0),
                                              Variant(40.0)},
                      CapacidadePlanejadaCase{{"WithoutATransportKindThereIsNoCapacity"},
                                              "TIPO_TRANSPORTE = NULL, CODIGO_VEICULO = 31",
                                              Variant(),
                                              Variant()}),
    casetable::CaseName);

namespace {

// ---- which of the base day's manifests are listed, and what counts.
// Manifest 11 is of the next day; order 100 (customer 500) is on 10.
struct ListadoCase : casetable::NamedCase
{
    // Run after the common rows are in place and before the planning opens. An empty text runs
    // nothing.
    const char *antes;     // statements, "; " between them
    double janela;         // the delivery window ticked, 0 none
    QStringList esperados; // "manifest/orders/deliveries"
};

class RomaneioPlanejadoListado : public RomaneioPlanejado, public ::testing::WithParamInterface<ListadoCase>
{
};

// Writes a line such as "10/2/2" for each row: manifest 10, two orders, two deliveries. The walk
// moves the query's cursor, so it ends by going back to the first row.
QStringList Listados(TQuery &q)
{
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas << QStringLiteral("%1/%2/%3")
                      .arg(q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString())
                      .arg(q.FieldByName(QStringLiteral("QUANTIDADE_TOTAL"))->AsInteger())
                      .arg(q.FieldByName(QStringLiteral("QUANTIDADE_ENTREGAS"))->AsInteger());
    q.First();
    return linhas;
}

} // namespace

// Manifest 12 shares the base day with 10 and manifest 11 does not. Neither appears in an expected
// list, so each case also checks that they stay out.
TEST_P(RomaneioPlanejadoListado, ListsTheBaseDaysActiveManifestsWithoutAnInvoicedOrder)
{
    const ListadoCase &c = GetParam();
    Romaneio(11, 1, testdb::date(2024, 5, 21, 8));
    Romaneio(12, 2, testdb::date(2024, 5, 20, 9));
    Produto(1);
    PedidoDaCarga(100, 10);
    // The second order is for another customer, 501, so the plain case has two deliveries. Since
    // just customer 500 gets window 7 below, ticking that window must bring both counts down to
    // one.
    PedidoDaCarga(101, 10, 501);
    db.exec("UPDATE TELVO_FIN.CLIENTE SET ID_JANELA_ENTREGA = 7 WHERE CODIGO_CLIENTE = 500");
    for (const QString &sql : QString::fromUtf8(c.antes).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        db.exec(sql.toStdString());
    auto lista = Planejamento();
    // The window filter is set once the planning is open, and ticking it is not enough: the search
    // button has to be clicked for the list to follow.
    if (c.janela) {
        lista->chkJanelaEntrega->SetChecked(true);
        lista->edtJanelaEntrega->SetValue(c.janela);
        lista->B_Localiza->Click();
    }
    EXPECT_EQ(Listados(*lista->Q_RomaneioPlanejado), c.esperados);
}

// The two situations of order 101 work differently. Cancelled, it drops out of the counts and
// leaves "10/1/1"; invoiced, it removes the whole manifest although order 100 is unchanged. A
// manifest whose orders are all gone stays listed with zeros.
INSTANTIATE_TEST_SUITE_P(
    Casos, RomaneioPlanejadoListado,
    ::testing::Values(
        ListadoCase{{"TheCompanysManifestOfTheDayWithItsOrdersAndCustomers"}, "", 0, {"10/2/2"}},
        ListadoCase{{"ACancelledOrderDoesNotCount"},
                    "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 101",
                    0,
                    {"10/1/1"}},
        ListadoCase{{"TheDeliveryWindowCountsItsCustomersOnly"}, "", 7, {"10/1/1"}},
        ListadoCase{{"AnInvoicedOrderTakesTheManifestOff"},
                    "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 101",
                    0,
                    {}},
        ListadoCase{{"ACancelledManifestIsNotListed"},
                    "UPDATE TELVO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 10",
                    0,
                    {}},
        ListadoCase{{"AnEmptyManifestIsListedAtZero"},
                    "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL",
                    0,
                    {"10/0/0"}}),
    casetable::CaseName);

// ---- the observations, the sub-tabs and the chosen manifest's orders

TEST_F(RomaneioPlanejado, AnObservationTypedIsWrittenAtOnce)
{
    auto lista = Planejamento();
    TQuery &q = *lista->Q_RomaneioPlanejado;
    // Editing goes through the query as the grid would do it. The value is then read by a separate
    // statement from the manifest's table, which shows that Post() wrote it without a further
    // save.
    q.Edit();
    q.FieldByName(QStringLiteral("OBSERVACOES"))->SetAsString(QStringLiteral("Sair às 6h"));
    q.Post();
    EXPECT_EQ(db.value("SELECT OBSERVACOES FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10").bytes,
              "Sair às 6h");
    // A pending edit is posted before the planned manifests reload.
    q.Edit();
    q.FieldByName(QStringLiteral("OBSERVACOES"))->SetAsString(QStringLiteral("Sair às 7h"));
    // The second edit is left unposted on purpose. Reloading without posting it first would lose
    // "Sair às 7h"; afterwards the reloaded row shows the new text in DESCRICAO as well.
    lista->B_Localiza->Click();
    EXPECT_EQ(db.value("SELECT OBSERVACOES FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10").bytes,
              "Sair às 7h");
    EXPECT_EQ(Valor(q, "DESCRICAO").ToString(), QStringLiteral("Sair às 7h"));
}

TEST_F(RomaneioPlanejado, TheSubTabsEnableTheButtonsAndShowTheChosenManifestsOrders)
{
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
    Produto(1, "CODIGO_UNIDADE_MEDIDA = 'UN'");
    // Unnumbered 102 comes last; 103 has no charge kind and is not shown.
    const double ordens[][2] = {{100, 2}, {101, 1}, {102, 0}, {103, 3}};
    // The loading order is chosen apart from the order numbers, so the expected sequence 101, 100,
    // 102 cannot come from sorting by number. Order 103 just omits the charge kind, the one thing
    // that keeps it off the list.
    for (const auto &[pedido, ordem] : ordens)
        PedidoDaCarga(pedido, 10, 500,
                      "ORDEM_CARREGAMENTO = " + Num(ordem) +
                          (pedido == 103 ? std::string() : ", ID_ESPECIE_COBRANCA = 1"));
    // 100: 3 units shipped of 4 at 2.5; 101: a unit item never shipped adds
    // nothing; 102 has no items.
    Item(1, 100, 1,
         "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 4, QUANTIDADE_EXPEDIDO = 3, VALOR_UNITARIO = 2.5");
    Item(2, 101, 1, "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 4, VALOR_UNITARIO = 2.5");
    // An item sold by weight counts its quantity although nothing was shipped: 2 x 1.255 = 2.51.
    // The unit item of the same order adds 0, so 2.51 is the order's whole value.
    Item(3, 101, 1, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 2, VALOR_UNITARIO = 1.255");
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET OBSERVACOES = 'C01 - Centro' WHERE SEQUENCIAL_ROMANEIO = 10");
    auto lista = Planejamento();
    EXPECT_EQ(lista->pgcPlanejamento->ActivePage(), lista->tbsRomaneioPlanejado);
    EXPECT_TRUE(lista->tbsPedidoRomaneio->TabVisible());
    EXPECT_FALSE(lista->btnNovoRomaneio->Enabled()); // no sector listed
    EXPECT_FALSE(lista->btnRemovePedido->Enabled());

    // Moves on to the chosen manifest's orders. The enabled buttons change with the sub-tab:
    // removing an order was disabled on the first one and becomes possible here.
    lista->btnRomaneioProximo->Click();
    ASSERT_EQ(lista->pgcPlanejamento->ActivePage(), lista->tbsPedidoRomaneio);
    TQuery &q = *lista->Q_PedidoRomaneioPlanejado;
    QStringList pedidos;
    for (q.First(); !q.Eof(); q.Next())
        pedidos << QStringLiteral("%1/%2")
                       .arg(Valor(q, "NUMERO_PEDIDO").ToInt())
                       .arg(Valor(q, "VALOR_TOTAL").ToDouble());
    EXPECT_EQ(pedidos,
              (QStringList{QStringLiteral("101/2.51"), QStringLiteral("100/7.5"), QStringLiteral("102/0")}));
    EXPECT_EQ(lista->lblRomaneioPlanejado->Caption(), QStringLiteral("10"));
    EXPECT_EQ(lista->lblObservacaoPlanejado->Caption(), QStringLiteral("C01 - Centro"));
    EXPECT_FALSE(lista->btnNovoRomaneio->Enabled());
    EXPECT_FALSE(lista->btnAdicionaPedido->Enabled());
    EXPECT_TRUE(lista->btnRemovePedido->Enabled());
    EXPECT_FALSE(
        lista->grdPedidoRomaneioDBTableView->GetColumnByFieldName(QStringLiteral("RAZAO_SOCIAL"))->Visible());

    // Without a planned manifest of the base day the sub-tab goes.
    lista->edtDataBase->SetDate(TDateTime::EncodeDate(2024, 5, 22));
    // Setting the date from code does not count as leaving the field, so its exit handler is
    // called by hand. That is what reloads the manifests for 22 May, finds none, hides the orders'
    // sub-tab and returns to the first one.
    lista->edtDataBase->OnExit(lista->edtDataBase);
    EXPECT_FALSE(lista->tbsPedidoRomaneio->TabVisible());
    EXPECT_EQ(lista->pgcPlanejamento->ActivePage(), lista->tbsRomaneioPlanejado);
}

TEST_F(RomaneioPlanejado, AdvanceAndDelayMoveTheOrderAndKeepItCurrent)
{
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
    // Gives orders 100, 101 and 102 the loading positions 1, 2 and 3, by subtracting 99.
    for (double pedido : {100, 101, 102})
        PedidoDaCarga(pedido, 10, 500, "ID_ESPECIE_COBRANCA = 1, ORDEM_CARREGAMENTO = " + Num(pedido - 99));
    auto lista = Planejamento();
    lista->btnRomaneioProximo->Click();
    TQuery &q = *lista->Q_PedidoRomaneioPlanejado;
    // Listing the orders walks the cursor to the end, so the row number is kept and restored.
    // Without this the checks of the current order, and the second move, would work on another
    // row.
    auto ordem = [&] {
        QStringList numeros;
        const int linha = q.RecNo();
        for (q.First(); !q.Eof(); q.Next())
            numeros << Valor(q, "NUMERO_PEDIDO").ToString();
        q.SetRecNo(linha);
        return numeros.join(QLatin1Char(' '));
    };
    ASSERT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(102.0)));
    // Advancing swaps 102 with the order before it, giving 100 102 101. Delaying then starts from
    // the row left current and must restore the first sequence, which works only if 102 was kept
    // as the current order.
    lista->btnAdiantaOrdem->Click();
    EXPECT_EQ(ordem(), QStringLiteral("100 102 101"));
    EXPECT_EQ(Valor(q, "SEQUENCIAL_PEDIDO").ToDouble(), 102);
    lista->btnRetardaOrdem->Click();
    EXPECT_EQ(ordem(), QStringLiteral("100 101 102"));
    EXPECT_EQ(Valor(q, "SEQUENCIAL_PEDIDO").ToDouble(), 102);
}

// ---- locating the planned manifest in the list before a change or cancel

TEST_F(RomaneioPlanejado, LocatingAManifestOutsideThePeriodWidensIt)
{
    Romaneio(11, 1, testdb::date(2024, 5, 25, 8));
    auto lista = Planejamento();
    lista->edtDataBase->SetDate(TDateTime::EncodeDate(2024, 5, 25));
    lista->edtDataBase->OnExit(lista->edtDataBase);
    ASSERT_EQ(Numeros(*lista->Q_RomaneioPlanejado), QStringList{QStringLiteral("11")});
    // The first call finds manifest 11 after the end of the list's period: the start stays at 20
    // May and the end moves to 25 May. The list must also stand on 11 afterwards, since a change
    // or cancel acts on its current row.
    ASSERT_TRUE(lista->LocalizaRomaneioPlanejado());
    EXPECT_EQ(lista->edtDataInicial->Date(), TDateTime::EncodeDate(2024, 5, 20));
    EXPECT_EQ(lista->edtDataFinal->Date(), TDateTime::EncodeDate(2024, 5, 25));
    EXPECT_EQ(Valor(*lista->Q_Romaneio, "SEQUENCIAL_ROMANEIO").ToDouble(), 11);
    // Before the period starts: the period starts there.
    lista->edtDataInicial->SetDate(TDateTime::EncodeDate(2024, 5, 26));
    lista->edtDataFinal->SetDate(TDateTime::EncodeDate(2024, 5, 30));
    // Now the period runs from 26 to 30 May and the manifest lies one day before it. Just the
    // start moves, to 25 May; the end keeps the 30th.
    ASSERT_TRUE(lista->LocalizaRomaneioPlanejado());
    EXPECT_EQ(lista->edtDataInicial->Date(), TDateTime::EncodeDate(2024, 5, 25));
    EXPECT_EQ(lista->edtDataFinal->Date(), TDateTime::EncodeDate(2024, 5, 30));
}

TEST_F(RomaneioPlanejado, LocatingRefusesWithoutAPlannedManifestOrWhenTheListHasItNot)
{
    // Answers whatever message comes, so the test can look at the texts afterwards instead of
    // queueing an answer before each click.
    dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    auto lista = Planejamento();
    // The list's filters still apply: a number typed there hides manifest 10.
    lista->edtRomaneio->SetValue(99);
    // A planned manifest exists here, but the list cannot reach it with 99 as the number filter.
    // The cancel stops with this message instead of acting on another row.
    lista->B_Exclui->Click();
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Romaneio não localizado! Por favor abra a aba Romaneios e "
                             "altere o romaneio desejado por esta aba."));
    lista->edtDataBase->SetDate(TDateTime::EncodeDate(2024, 5, 22));
    lista->edtDataBase->OnExit(lista->edtDataBase);
    // With no manifest planned for 22 May the refusal comes from the missing selection, so its
    // text differs from the first although the number filter is still set.
    lista->B_Altera->Click();
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Selecione um romaneio para realizar esta operação!"));
    // Two clicks give exactly two messages: neither operation went on to a further question after
    // its refusal.
    EXPECT_EQ(dialogs.Texts().size(), 2);
}
