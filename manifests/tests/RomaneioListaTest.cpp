// The manifest list as a window of its own and under the entry contract:
// its bound conditions, computed columns, company columns, row colours and
// buttons, legend, number search, print, new-row defaults and the opening
// of the record window.

#include "RomaneioFixture.h"

#include "CaseTable.h"
#include "ListagemGrid.h"
#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"
#include "U_Romaneio_Legenda.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <QTest>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

} // namespace

// ---- the list's conditions

// Company 1 has manifests 10, 11 and 12 on the server's day (12 cancelled,
// 13 a transshipment manifest of 10), 14 the day before and 15 on the
// 22nd; company 2 has 20 on the server's day.
class RomaneioLista : public RomaneioFixture
{
protected:
    RomaneioLista()
    {
        // The hours sit on the edges of a day on purpose. 11 at 23:59 on the 20th is lost if the
        // period ends at midnight of its final date, and 14 at 23:59 on the 19th slips in if the
        // period starts too early. Moving either one weakens the filter cases below.
        Romaneio(10, 1, date(2024, 5, 20, 8));
        Romaneio(11, 1, date(2024, 5, 20, 23, 59));
        Romaneio(12, 1, date(2024, 5, 20, 9), "SITUACAO = 'C'");
        // 13 is active, of company 1 and on the server's day, so its transshipment mark is the one
        // thing that can keep it out of the list.
        Romaneio(13, 1, date(2024, 5, 20, 9), "TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 10");
        Romaneio(14, 1, date(2024, 5, 19, 23, 59));
        Romaneio(15, 1, date(2024, 5, 22));
        Romaneio(20, 2, date(2024, 5, 20, 8));
    }

    // Refreshes with the period, number and situation typed.
    void Localiza(TF_Romaneio &l, TDateTime de, TDateTime ate, double numero, bool cancelados = false)
    {
        // The fields must hold their values before the situation is set, because a change of
        // situation already refreshes. The click is still needed: when the wanted situation is
        // already checked nothing changes, and only the button reruns the query.
        l.edtDataInicial->SetDate(de);
        l.edtDataFinal->SetDate(ate);
        l.edtRomaneio->SetValue(numero);
        (cancelados ? l.rbCancelados : l.rbAtivos)->SetChecked(true);
        l.B_Localiza->Click();
    }
};

// One search and the manifests it must show, in grid order.
struct FiltroListaCase : casetable::NamedCase
{
    // Days of May 2024, both included in the period.
    int diaInicial, diaFinal;
    // Zero lists every number. Any other value narrows the list to that manifest, still within the
    // period.
    double numero;
    bool cancelados;
    QStringList esperados;
};

class RomaneioListaFiltro : public RomaneioLista, public ::testing::WithParamInterface<FiltroListaCase>
{
};

// Each case types one search over the manifests of the constructor and compares the whole
// sequence, so a wrong order fails as much as a wrong manifest. The order is by number descending
// and not by date: 14 of the 19th comes before 11 of the 20th in the case that spans both days.
TEST_P(RomaneioListaFiltro, ListsTheCompanysManifestsOfThePeriodNumberAndSituationNewestFirst)
{
    const FiltroListaCase &c = GetParam();
    auto lista = Lista();
    Localiza(*lista, TDateTime::EncodeDate(2024, 5, c.diaInicial), TDateTime::EncodeDate(2024, 5, c.diaFinal),
             c.numero, c.cancelados);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), c.esperados);
}

// The empty results each isolate one condition. 15 is active but dated the 22nd, outside 20 to 20.
// 13 and 20 are active and inside the period, so what hides them is the transshipment mark for 13
// and the company for 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioListaFiltro,
    ::testing::Values(
        FiltroListaCase{{"NumberZeroListsEveryActiveManifestOfTheDay"}, 20, 20, 0, false, {"11", "10"}},
        FiltroListaCase{{"APeriodTakesWholeDays"}, 19, 22, 0, false, {"15", "14", "11", "10"}},
        FiltroListaCase{{"ANumberListsOnlyThatManifest"}, 19, 20, 14, false, {"14"}},
        FiltroListaCase{{"OutsideThePeriodStaysHiddenEvenByNumber"}, 20, 20, 15, false, {}},
        FiltroListaCase{{"TransshipmentManifestsAreNeverListed"}, 20, 20, 13, false, {}},
        FiltroListaCase{{"CanceladosListsOnlyCancelledManifests"}, 19, 22, 0, true, {"12"}},
        FiltroListaCase{{"AnotherCompanysManifestIsNotListed"}, 20, 20, 20, false, {}}),
    casetable::CaseName);

TEST_F(RomaneioLista, OpensOnTheSessionsCompanyAndTheServersDayAndRefreshesOnEachSituation)
{
    // Set before the list is created, since the list takes its starting company from the session
    // when it opens.
    db.setCompany(2);
    auto lista = Lista();
    EXPECT_EQ(lista->combo_empresas->KeyValue().ToInt(), 2);
    EXPECT_EQ(lista->edtDataInicial->Date(), TDateTime::EncodeDate(2024, 5, 20));
    EXPECT_EQ(lista->edtDataFinal->Date(), TDateTime::EncodeDate(2024, 5, 20));
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("20")});
    EXPECT_EQ(lista->PageControl1->ActivePage(), lista->tabRomaneios);
    // Another company takes effect at the refresh; each situation refreshes.
    lista->SelecionaEmpresa(Variant(1));
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("20")});
    // No click on B_Localiza here. Changing the situation reruns the query by itself, and it is
    // this run that first uses company 1: 12 is cancelled and belongs to that company.
    lista->rbCancelados->SetChecked(true);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("12")});
    lista->rbAtivos->SetChecked(true);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));
}

TEST_F(RomaneioLista, TheCompanysParametersNameAndShowTheMonitoringAndTraceabilityColumns)
{
    // Both companies are set up before the list opens. Company 1 has monitoring and traceability
    // on, company 2 has monitoring alone, so the switch between them must rename one column and
    // hide the other. Layout R gets a full name as its caption, while X is shown as the plain
    // letter.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
            "INTEGRA_SAFE_TRACE = 1 WHERE CODIGO_EMPRESA = 1");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'X' "
            "WHERE CODIGO_EMPRESA = 2");
    auto lista = Lista();
    auto coluna = [&](const char *campo) {
        return lista->cxGrid1DBTableView1->GetColumnByFieldName(QString::fromLatin1(campo));
    };
    EXPECT_EQ(coluna("SITUACAO_INTEGRACAO")->Caption(), QStringLiteral("Ravex"));
    EXPECT_TRUE(coluna("SITUACAO_INTEGRACAO")->Visible());
    EXPECT_TRUE(coluna("SITUACAO_SAFETRACE")->Visible());
    // A pick in the selector applies the other company's at once.
    lista->combo_empresas->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it. The assertion that follows makes sure index 1 really is company
    // 2 before the columns are judged.
    emit lista->combo_empresas->activated(1);
    ASSERT_EQ(lista->combo_empresas->KeyValue().ToInt(), 2);
    EXPECT_EQ(coluna("SITUACAO_INTEGRACAO")->Caption(), QStringLiteral("X"));
    EXPECT_FALSE(coluna("SITUACAO_SAFETRACE")->Visible());
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0 WHERE CODIGO_EMPRESA = 2");
    // The company query was opened before the update, so it is closed and opened again to read the
    // new value. SelecionaEmpresa then has to apply it to the grid even though company 2 is
    // already the selected one.
    lista->Q_Empresa->Close();
    lista->Q_Empresa->Open();
    lista->SelecionaEmpresa(Variant(2));
    EXPECT_FALSE(coluna("SITUACAO_INTEGRACAO")->Visible());
}

// ---- computed columns

// Manifest 10 is the load of transshipment manifests 13 and 16; 11 carries a
// re-delivery of order 110, invoiced when it first left on 14.
class RomaneioColunas : public RomaneioLista
{
protected:
    RomaneioColunas()
    {
        Romaneio(16, 1, date(2024, 5, 20, 9), "TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 10");
        // Order 110 rides on 11 as a re-delivery. The control row ties it to both trips, 14 as the
        // first and 11 as the second, and its situation P stands until the test changes it to F.
        Pedido(110, 11, "REENTREGA = 1");
        Nota(1110, 110);
        db.insert("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"SEQUENCIAL_PEDIDO", num(110)},
                                                         {"SITUACAO", text("P")},
                                                         {"SEQUENCIAL_ROMANEIO", num(14)},
                                                         {"SEQUENCIAL_ROMANEIO_REENTREGA", num(11)}});
    }

    // Opens a new list on each call, so the value reflects whatever the test wrote to the database
    // since the last one. The manifest must be one the list shows on opening: active, of the
    // session's company and of the server's day.
    Variant Coluna(double romaneio, const char *campo)
    {
        auto lista = Lista();
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. When the manifest is not found the failure is recorded and the row read is
        // whatever is current.
        EXPECT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(romaneio)));
        return Valor(*lista->Q_Romaneio, campo);
    }
};

TEST_F(RomaneioColunas, ATransshipmentsInvoiceMakesTheLoadInvoicedARedeliveryInvoiceDoesNot)
{
    EXPECT_EQ(Coluna(10, "SEQUENCIAL_NOTA_SAIDA").ToInt(), 0);
    // The order goes on 16, not on 10. Load 10 has no order of its own here, so a 1 in its invoice
    // column can come only through its transshipment manifest.
    Pedido(130, 16);
    Nota(1130, 130, "A");
    EXPECT_EQ(Coluna(10, "SEQUENCIAL_NOTA_SAIDA").ToInt(), 1);
    EXPECT_EQ(Coluna(10, "ALTERA_TRANSBORDO").ToInt(), 0) << "only invoices in situation I";
    // A second invoice for the same order, this time in situation I. The first one, in A, made the
    // load invoiced without letting the transshipment be changed.
    Nota(1131, 130, "I");
    EXPECT_EQ(Coluna(10, "ALTERA_TRANSBORDO").ToInt(), 1);

    // The re-delivery's invoice is of its first trip: 11 is not invoiced...
    EXPECT_EQ(Coluna(11, "SEQUENCIAL_NOTASAIDA").ToInt(), 0);
    // Not a repeat of the line above: the two column names differ by one underscore. This one also
    // counts a delivered re-delivery, as the last lines of the test show, when it turns to 1
    // together with SEQUENCIAL_NOTA_REENTREGA.
    EXPECT_EQ(Coluna(11, "SEQUENCIAL_NOTA_SAIDA").ToInt(), 0);
    // ... until the re-delivery is delivered, which its control row says.
    db.exec("UPDATE TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS SET SITUACAO = 'F'");
    EXPECT_EQ(Coluna(11, "SEQUENCIAL_NOTA_REENTREGA").ToInt(), 1);
    EXPECT_EQ(Coluna(11, "SEQUENCIAL_NOTA_SAIDA").ToInt(), 1);
}

// Three orders on manifest 10 cover the three ways an order can stand: 101 has an invoice, 102 has
// a live item and no invoice, and 103 has no invoice but its single item is cancelled.
TEST_F(RomaneioColunas, CountsOrdersAndTheOnesLeftToInvoice)
{
    db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
    Pedido(101, 10);
    Pedido(102, 10);
    Pedido(103, 10);
    Nota(1101, 101);
    int item = 0;
    for (double pedido : {101, 102, 103})
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(++item)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(1)},
                                            {"ROTULO", text(pedido == 103 ? "CANCELADO" : "")}});
    // Despite its name, the column holds the number of orders on the manifest, invoiced or not:
    // 101, 102 and 103 make 3.
    EXPECT_EQ(Coluna(10, "CONSULTA_SEFAZ").ToInt(), 3);
    EXPECT_EQ(Coluna(10, "POSSUI_PEDIDO_SEM_FATURAR").ToInt(), 1) << "102: a live item, no invoice";
}

// Manifest 16 carries the references under test and 10 is its master, so one list checks both the
// filled columns and, on 10, the ones with nothing to describe.
TEST_F(RomaneioColunas, DescribesWhatTheManifestRefersTo)
{
    db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(31)},
                                        {"DESCRICAO", text("Truck baú")},
                                        {"NUMERO_PLACA", text("XYZ-9876")}});
    // Hour 6, minute 5 and second 9 are single digits so that the expected text, 06:05:09, also
    // checks the zero padding.
    db.insert(
        "TELVO_PEC.PESAGEM",
        {{"ID_PESAGEM", num(7)}, {"PLACA", text("XYZ 9876")}, {"DATA_TARA", date(2024, 5, 20, 6, 5, 9)}});
    db.insert(
        "TELVO_VEN.SETOR_ENTREGA",
        {{"ID_SETOR_ENTREGA", num(3)}, {"CODIGO_SETOR_ENTREGA", text("N1")}, {"DESCRICAO", text("Norte")}});
    db.insert("TELVO_VEN.SAFETRACE",
              {{"ID_SAFETRACE", num(1)}, {"SEQUENCIAL_ROMANEIO", num(16)}, {"SITUACAO", text("E")}});
    Altera(
        "TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
        "PLACA_VEICULO = 'ABC 1234', CODIGO_MOTORISTA = 44, CODIGO_ENTREGADOR = 45, CODIGO_ENTREGADOR2 = 46");
    // TRANSBORDO_CARGA goes back to 0 because the list leaves transshipment manifests out and 16
    // could not be located. Its link to master 10 stays, which is what the master description
    // needs. The note is 120 letters long so that the cut to 100 in OBS_CARGA shows.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 16,
           "TRANSBORDO_CARGA = 0, CODIGO_VEICULO = 31, ID_PESAGEM = 7, ID_SETOR_ENTREGA = 3, EXPORTACAO = 1, "
           "SEQUENCIAL_TRANSPORTADORA = 1, OBSERVACOES = '" +
               std::string(120, 'o') + "'");
    auto lista = Lista();
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(16)));
    // A reference to the list's own data set, so the values read through it follow the second
    // Locate below.
    TDataSet &r = *lista->Q_Romaneio;
    EXPECT_EQ(Valor(r, "VEICULO_DESCRICAO").ToString(), QStringLiteral("Truck baú - XYZ-9876"));
    EXPECT_EQ(Valor(r, "DESCRICAO_PESAGEM").ToString(), QStringLiteral("XYZ 9876 - 20/05/2024 06:05:09"));
    // The text is built from manifest 10, the master: its plate and its driver, both written by
    // the update above, and nothing of 16.
    EXPECT_EQ(Valor(r, "DESCRICAO_ROMANEIO_MESTRE").ToString(), QStringLiteral("ABC 1234 - João Motorista"));
    EXPECT_EQ(Valor(r, "CODIGO_SETOR_ENTREGA").ToString(), QStringLiteral("N1"));
    EXPECT_EQ(Valor(r, "DESCRICAO_EXPORTACAO").ToString(), QStringLiteral("S"));
    EXPECT_EQ(Valor(r, "OBS_CARGA").ToString().size(), 100);
    EXPECT_EQ(Valor(r, "SITUACAO_SAFETRACE").ToString(), QStringLiteral("Enviado"));
    EXPECT_EQ(Valor(r, "DESC_SITUACAO_ROMANEIO").ToString(), QStringLiteral("APROVADO"));
    EXPECT_EQ(Valor(r, "RAZAO_SOCIAL_TRANSPORTADORA").ToString(), QStringLiteral("Rápido Sul Transportes"));
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    EXPECT_EQ(Valor(r, "ENTREGADOR_NOME2").ToString(), QStringLiteral("Paulo Ajudante"));
    // 10 has no master and no traceability row. The first gives a null description, while the
    // second gives the text N/A.
    EXPECT_TRUE(Valor(r, "DESCRICAO_ROMANEIO_MESTRE").IsNull());
    EXPECT_EQ(Valor(r, "SITUACAO_SAFETRACE").ToString(), QStringLiteral("N/A"));
}

// One combination of carrier and status with the text the list must show. The carrier and status
// members are pieces of SQL pasted into the update as they stand, which is why NULL is written
// bare and the letters carry their own quotes.
struct MonitoramentoCase : casetable::NamedCase
{
    const char *transportadora; // SEQUENCIAL_TRANSPORTADORA
    int monitora;               // the carrier's UTILIZA_SISTEMA_MONITORAMENTO
    const char *status;         // STATUS_MONITORAMENTO
    QString esperado;
};

class RomaneioMonitoramento : public RomaneioLista, public ::testing::WithParamInterface<MonitoramentoCase>
{
};

TEST_P(RomaneioMonitoramento, TheTripMonitoringState)
{
    const MonitoramentoCase &c = GetParam();
    // Without a WHERE, so the flag is the same for every carrier and the case does not depend on
    // which one the manifest uses.
    db.exec("UPDATE TELVO_VEN.TRANSPORTADORA SET UTILIZA_SISTEMA_MONITORAMENTO = " +
            std::to_string(c.monitora));
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           std::string("SEQUENCIAL_TRANSPORTADORA = ") + c.transportadora +
               ", STATUS_MONITORAMENTO = " + c.status);
    auto lista = Lista();
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    EXPECT_EQ(Valor(*lista->Q_Romaneio, "SITUACAO_INTEGRACAO").ToString(), c.esperado);
}

// The cases fix which rule wins. Without a carrier the text is empty even with status A. With a
// carrier, A is shown as sent although the carrier does not use monitoring, so a recorded status
// beats the flag. The flag is what the case with no status turns on: with 0 the text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioMonitoramento,
    ::testing::Values(MonitoramentoCase{{"NoCarrier"}, "NULL", 1, "'A'", QString()},
                      MonitoramentoCase{{"Sent"}, "1", 0, "'A'", QStringLiteral("Enviado")},
                      MonitoramentoCase{{"SentByHand"}, "1", 1, "'M'", QStringLiteral("Enviado Manualmente")},
                      MonitoramentoCase{{"Cancelled"}, "1", 1, "'C'", QStringLiteral("Cancelado")},
                      MonitoramentoCase{{"CarrierWithoutMonitoring"}, "1", 0, "NULL", QString()},
                      MonitoramentoCase{{"Pending"}, "1", 1, "'P'", QStringLiteral("Pendente")}),
    casetable::CaseName);

// ---- rows: colours and buttons

TEST_F(RomaneioLista, RowsAreColouredByStateAndOnlyOpenManifestsCanBeChangedOrCancelled)
{
    // Three states in one list: 17 is released, 11 gets an order with an invoice, and 10 is left
    // with neither.
    Romaneio(17, 1, date(2024, 5, 20, 10), "LIBERADO = 1");
    Pedido(170, 11);
    Nota(1170, 170);
    auto lista = Lista();
    // An ASSERT because the row indexes below rely on this order: 0 is 17, 1 is 11 and 2 is 10.
    ASSERT_EQ(Numeros(*lista->Q_Romaneio),
              (QStringList{QStringLiteral("17"), QStringLiteral("11"), QStringLiteral("10")}));
    TcxGridDBTableView *v = lista->cxGrid1DBTableView1;
    auto corDaLinha = [&](int linha) { return v->CellLook(v->model()->index(linha, 0), false).FontColor; };
    EXPECT_EQ(corDaLinha(0), clGreen) << "released";
    EXPECT_EQ(corDaLinha(1), clBlack) << "invoiced";
    EXPECT_EQ(corDaLinha(2), clBlue) << "being assembled";
    // Row 2 was blue on its own brush when asked as not selected. Asked as selected, it takes the
    // selection's background. TColor keeps blue in its high byte, so 0x6A240A is red 0A, green 24,
    // blue 6A, a dark blue.
    EXPECT_EQ(v->CellLook(v->model()->index(2, 0), true).BrushColor, TColor(0x6A240A)) << "the selected row";

    struct Linha
    {
        double romaneio;
        const char *altera;
        bool cancela;
    };
    // The buttons depend on the current record, so each manifest is made current in turn. A
    // released manifest can still be changed and cancelled; the invoiced one can just be looked
    // at. Ending on an open manifest also shows that the buttons come back after 11 turned them
    // off.
    for (const Linha &l :
         {Linha{17, "&Altera", true}, Linha{11, "&Detalhes", false}, Linha{10, "&Altera", true}}) {
        SCOPED_TRACE(l.romaneio);
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(l.romaneio));
        EXPECT_EQ(lista->B_Altera->Caption(), QString::fromUtf8(l.altera));
        EXPECT_EQ(lista->B_Exclui->Enabled(), l.cancela);
    }
    EXPECT_EQ(lista->B_Exclui->Caption(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(lista->B_Exclui->Hint(), QStringLiteral("Cancela o Romaneio"));
}

TEST_F(RomaneioLista, TheCancelledListIsAllRedWithoutCancel)
{
    // Cancelled and released at once: the row must be red, not the green of a released one.
    Romaneio(18, 1, date(2024, 5, 20, 10), "SITUACAO = 'C', LIBERADO = 1");
    auto lista = Lista();
    lista->rbCancelados->SetChecked(true);
    ASSERT_EQ(Numeros(*lista->Q_Romaneio), (QStringList{QStringLiteral("18"), QStringLiteral("12")}));
    TcxGridDBTableView *v = lista->cxGrid1DBTableView1;
    for (int linha = 0; linha < 2; ++linha) {
        EXPECT_EQ(v->CellLook(v->model()->index(linha, 0), false).FontColor, clRed) << linha;
        // The list has exactly the two rows asserted above, so the same index serves for the grid
        // row and for the record made current.
        lista->Q_Romaneio->GotoRecord(linha);
        EXPECT_FALSE(lista->B_Exclui->Enabled());
        EXPECT_EQ(lista->B_Altera->Caption(), QStringLiteral("&Detalhes"));
    }
}

TEST_F(RomaneioLista, TheLegendNamesEachColourAndGoesAway)
{
    auto lista = Lista();
    bool mostrada = false;
    ModalScript script;
    // The step is queued before the click because the click opens a modal window and returns only
    // after it closes. The step runs while the window is up and must close it itself.
    script.Then([&](TForm &f) {
        mostrada = true;
        // A cast to a reference throws if another window was opened, so a wrong form cannot pass
        // unnoticed.
        auto &legenda = dynamic_cast<TF_Romaneio_Legenda &>(f);
        const std::pair<QString, TColor> esperadas[] = {
            {QStringLiteral("Em Montagem"), clBlue},
            {QStringLiteral("Faturado"), clBlack},
            {QStringLiteral("Liberado para Faturamento"), clGreen},
            {QStringLiteral("Cancelado"), clRed}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(legenda.Legendas[i]->Caption(), esperadas[i].first);
            EXPECT_EQ(legenda.Legendas[i]->Font()->Color(), esperadas[i].second);
            EXPECT_EQ(legenda.Cores[i]->Color(), esperadas[i].second);
        }
        legenda.B_Sair->Click();
    });
    lista->B_Legenda->Click();
    EXPECT_TRUE(mostrada);
    // The global pointer must be null again after the window closes, so nobody can reach a legend
    // that is gone.
    EXPECT_EQ(F_Romaneio_Legenda, nullptr);
}

// ---- the number search and the print

TEST_F(RomaneioLista, F3SearchesTheManifestsOfThePeriodAndACancelledSearchKeepsTheNumber)
{
    // The search window is a global shared by its callers. It is created here only when none
    // exists yet.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "OBSERVACOES = 'Carga do litoral'");
    auto lista = Lista();
    // Starts at 10 for two reasons: the later 11 can then come only from the search, and the
    // search is seen to list all the manifests of the period although a number is typed.
    lista->edtRomaneio->SetValue(10);
    QStringList listados;
    ModalScript pesquisa;
    // First step, for F3: collects the rows offered and then picks 11. The loop leaves the query
    // at its end, so Locate has to move it to the wanted row before OK.
    pesquisa.Then([&](TForm &) {
        TQuery &q = F_PesquisaGlobal5->Query;
        for (q.First(); !q.Eof(); q.Next())
            listados << q.Fields(0)->AsString() + "/" + q.Fields(1)->AsString();
        q.Locate(QStringLiteral("Código"), Variant(11));
        F_PesquisaGlobal5->B_OK->Click();
    });
    // Second step, for the search button: it cancels, and the number must stay as the first search
    // left it.
    pesquisa.Then([&](TForm &) { F_PesquisaGlobal5->B_Cancela->Click(); });
    // The key press goes to the control with the focus, so the window has to be active and the
    // number field focused first.
    ShowAndActivate(*lista);
    lista->edtRomaneio->SetFocus();
    PressKey(Qt::Key_F3);
    // Sorted because the test is about which manifests are offered, not their order.
    listados.sort();
    // The search is wider than the list: it offers the cancelled 12 and the transshipment manifest
    // 13. It still leaves out 14 and 15, which are of other days, and 20 of company 2.
    EXPECT_EQ(listados, (QStringList{QStringLiteral("10/"), QStringLiteral("11/Carga do litoral"),
                                     QStringLiteral("12/"), QStringLiteral("13/")}))
        << "company 1, the server's day";
    EXPECT_EQ(lista->edtRomaneio->Value(), 11);
    lista->btnPesquisaRomaneio->Click();
    EXPECT_EQ(lista->edtRomaneio->Value(), 11) << "nothing chosen";
    lista->B_Localiza->Click();
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("11")});
}

namespace {

class ListagemRegistrada : public IListagemGrid
{
public:
    // The previous service is read in the initialiser, before the body replaces it. The other way
    // round, the object would keep itself as the one to restore.
    ListagemRegistrada() : Anterior_(ListagemGrid()) { SetListagemGrid(this); }
    ~ListagemRegistrada() override { SetListagemGrid(Anterior_); }
    // The overloads for other kinds of grid just count, so a print sent to the wrong one shows up
    // as a number other than zero.
    void Visualiza(const QString &, TDBGrid *, bool) override { ++outras; }
    void Visualiza(const QString &t, TcxGridDBTableView *view) override
    {
        titulos << t;
        visao = view;
    }
    void Visualiza(const QString &, TcxGridDBBandedTableView *) override { ++outras; }

    QStringList titulos;
    TcxGridDBTableView *visao = nullptr;
    int outras = 0;

private:
    // Borrowed: it is handed back in the destructor and never deleted here.
    IListagemGrid *Anterior_;
};

} // namespace

TEST_F(RomaneioLista, PrintListsTheManifestGridFromTheFirstClick)
{
    // Declared before the list, so it is in place when the list is created and, as locals are
    // destroyed in reverse order, outlives it.
    ListagemRegistrada listagem;
    auto lista = Lista();
    ASSERT_TRUE(lista->B_Print->Enabled());
    lista->B_Print->Click();
    EXPECT_EQ(listagem.titulos, QStringList{QStringLiteral("Listagem Romaneios")});
    EXPECT_EQ(listagem.visao, lista->cxGrid1DBTableView1);
    EXPECT_EQ(listagem.outras, 0);
}

// ---- new manifests

struct NovoRomaneioCase : casetable::NamedCase
{
    double empresa;          // selected in the list
    const char *fretePadrao; // the company's FRETE_PADRAO; nullptr: no parameters row
    Variant modalidade;
};

class RomaneioNovo : public RomaneioLista, public ::testing::WithParamInterface<NovoRomaneioCase>
{
};

// Opens a new manifest through the button, checks the defaults in the record while it is still
// being inserted, then leaves without saving and checks that no row was stored.
TEST_P(RomaneioNovo, ANewManifestTakesEveryDefault)
{
    const NovoRomaneioCase &c = GetParam();
    // Reading NEXTVAL uses up a number, so the manifest created by the button gets the following
    // one: if this reads 21, the expected number is 22.
    const int proximo = int(db.value("SELECT TELVO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL").number) + 1;
    if (c.fretePadrao)
        db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET FRETE_PADRAO = ") + c.fretePadrao +
                " WHERE CODIGO_EMPRESA = " + std::to_string(int(c.empresa)));
    else
        db.exec("DELETE FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = " + std::to_string(int(c.empresa)));
    auto lista = Lista();
    lista->SelecionaEmpresa(Variant(c.empresa));
    // Both start at 1 so that the zeros checked in the window can come only from B_Novo resetting
    // them.
    lista->LiberadoOld = 1;
    lista->LiberadoNew = 1;
    bool mostrado = false;
    ModalScript script;
    script.Then([&](TForm &f) {
        mostrado = true;
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        EXPECT_TRUE(d.novo);
        EXPECT_EQ(lista->flag, 1);
        EXPECT_EQ(lista->LiberadoOld, 0);
        EXPECT_EQ(lista->LiberadoNew, 0);
        TDataSet &r = *lista->Q_Romaneio;
        // The record is still in insert state while the window is open, so the defaults are read
        // from the data set and not from the table.
        EXPECT_EQ(r.State(), dsInsert);
        EXPECT_EQ(Valor(r, "SEQUENCIAL_ROMANEIO").ToInt(), proximo);
        EXPECT_EQ(Valor(r, "CODIGO_EMPRESA").ToInt(), int(c.empresa));
        const std::pair<const char *, Variant> padroes[] = {
            {"EXPORTACAO", Variant(0)},        {"TIPO_TRANSPORTE", Variant("PR")},
            {"EXPEDIDO", Variant(0)},          {"VALOR_FRETE", Variant(0)},
            {"LOCAL_EXPEDICAO", Variant("L")}, {"POSSUI_ROMANEIO_TRANSBORDO", Variant(0)},
            {"SITUACAO", Variant("A")},        {"CODIGO_MODALIDADE_FRETE", c.modalidade}};
        // Compared as text, so a number and its expected Variant match whatever numeric type the
        // field uses.
        for (const auto &[campo, valor] : padroes)
            EXPECT_EQ(Valor(r, campo).ToString(), valor.ToString()) << campo;
        // A meat plant's release box edits EXPEDIDO and marks LIBERADO.
        EXPECT_EQ(Valor(r, "LIBERADO").ToInt(), c.empresa == 2 ? 1 : 0);
        // The answer is queued before leaving, since the question whether to save comes up during
        // the click on B_Sair.
        dialogs.Answer(mrNo);
        d.B_Sair->Click();
    });
    lista->B_Novo->Click();
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = " + std::to_string(proximo)), 0)
        << "No keeps nothing";
}

// The second case selects company 2 and expects its 9, so a default read from the session's
// company would fail. The third deletes the parameters row, which must give modality 0 and not an
// error or a null.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioNovo,
    ::testing::Values(NovoRomaneioCase{{"TheCompanysDefaultFreightModality"}, 1, "3", Variant(3)},
                      NovoRomaneioCase{{"TheSelectedCompanyNotTheSessions"}, 2, "9", Variant(9)},
                      NovoRomaneioCase{{"NoParametersRowGivesModalityZero"}, 1, nullptr, Variant(0)}),
    casetable::CaseName);

// The counterpart of the test above: here the manifest is saved. Just the carrier is typed, so
// every other value found in the table was put there by the defaults.
TEST_F(RomaneioLista, ANewManifestTypedInTheRecordWindowIsStoredWithItsDefaults)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FRETE_PADRAO = 4 WHERE CODIGO_EMPRESA = 1");
    const int proximo = int(db.value("SELECT TELVO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL").number) + 1;
    auto lista = Lista();
    ModalScript script;
    script.Then([&](TForm &f) {
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        EXPECT_EQ(d.DBDateEdit1->Date(), TDateTime::EncodeDate(2024, 5, 20));
        TypeOver(d.DBEdit2, QStringLiteral("1"));
        d.B_Grava->Click();
    });
    lista->B_Novo->Click();
    // No box may appear during a normal save. If one does, its text is printed with the failure.
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    // All the values are in one condition, so a single wrong default brings the count to 0. TRUNC
    // drops the time of day, which leaves just the date to compare.
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO",
                       "SEQUENCIAL_ROMANEIO = " + std::to_string(proximo) +
                           " AND CODIGO_EMPRESA = 1 AND SEQUENCIAL_TRANSPORTADORA = 1 AND "
                           "SITUACAO = 'A' AND LIBERADO = 0 AND EXPEDIDO = 0 AND TIPO_TRANSPORTE = 'PR' AND "
                           "LOCAL_EXPEDICAO = 'L' AND CODIGO_MODALIDADE_FRETE = 4 AND TRUNC(DATA) = "
                           "TO_DATE('20/05/2024', 'DD/MM/YYYY')"),
              1);
}

// ---- changing a manifest

TEST_F(RomaneioLista, ASaveStoresAnEmptyReleaseAsZeroAndRefusesAChangeAnotherUserMadeMeanwhile)
{
    // LIBERADO starts at 1, so the 0 found after the first save was written by that save and was
    // not there before.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "SEQUENCIAL_TRANSPORTADORA = 1, LIBERADO = 1");
    auto lista = Lista();
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    {
        ModalScript script;
        script.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
            EXPECT_EQ(lista->flag, 2);
            EXPECT_FALSE(d.novo);
            // Empties the field through the data set, as a record with no release value would have
            // it. The save must turn the null into 0.
            lista->Q_Romaneio->FieldByName(QStringLiteral("LIBERADO"))->Clear();
            d.B_Grava->Click();
        });
        lista->B_Altera->Click();
    }
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND LIBERADO = 0"), 1);

    // Another user changes the seal of 10 while this one types another. The
    // list takes the activation in between, as the user's click on it does.
    ShowAndActivate(*lista);
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    ModalScript outro;
    outro.Then([&](TForm &f) {
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        // Written straight to the database while the window still holds the values it opened with.
        // That difference is what the save has to notice.
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET NUMERO_LACRE = 'OUTRO' WHERE SEQUENCIAL_ROMANEIO = 10");
        TypeOver(d.DBEdit9, QStringLiteral("MEU"));
        dialogs.Answer(mrOk);
        // The refused save may end in EAbort, the silent exception, which is expected here. Any
        // other exception still fails the test.
        try {
            d.B_Grava->Click();
        } catch (const EAbort &) {
        }
        EXPECT_TRUE(d.isVisible()) << "the input stays";
        // The refused record is still changed, so leaving asks whether to save. No drops the typed
        // seal, and the other user's value must be the one left in the table.
        dialogs.Answer(mrNo);
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Dados alterados. Deseja gravar o registro?"))
        << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        dialogs.Texts().contains(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.")))
        << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND NUMERO_LACRE = 'OUTRO'"), 1);
}

// The state of load 10 and what the record window must allow for it. The first group of flags
// builds the data, the last two are the expected result.
struct AlteracaoCase : casetable::NamedCase
{
    const char *formaFaturamento;
    bool faturado;         // an invoice of an order on the manifest
    bool semFaturar;       // an order with a live item and no invoice
    bool alteraTransbordo; // an invoice in situation I
    bool cancelado;
    bool carga;   // assembly, transshipment, header, general tab enabled
    bool pedidos; // removal, details, loading order enabled; "Remover" shown
};

class RomaneioAlteracao : public RomaneioLista, public ::testing::WithParamInterface<AlteracaoCase>
{
};

TEST_P(RomaneioAlteracao, TheRecordWindowsActionsFollowTheBillingModeAndTheLoad)
{
    const AlteracaoCase &c = GetParam();
    db.exec(std::string("UPDATE TELVO.CONFIG_TELVO SET FORMA_FATURAMENTO = '") + c.formaFaturamento + "'");
    db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
    if (c.faturado) {
        Pedido(100, 10);
        Nota(1000, 100, c.alteraTransbordo ? "I" : "A");
    }
    if (c.semFaturar) {
        Pedido(101, 10);
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                            {"SEQUENCIAL_PEDIDO", num(101)},
                                            {"SEQUENCIAL_PRODUTO", num(1)}});
    }
    if (c.cancelado)
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "SITUACAO = 'C'");
    auto lista = Lista();
    // Goes to the list that holds the manifest. A cancelled 10 is not among the active ones, and
    // the Locate below would not find it.
    lista->rbCancelados->SetChecked(c.cancelado);
    ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    // The window exists before it is shown, so the test can change its buttons first and see what
    // the showing does to them.
    TF_Romaneio_Detalhe &d = *lista->Detalhe();
    // What an earlier showing left: all on.
    for (TControl *b : std::initializer_list<TControl *>{d.B_MontagemCarga, d.B_RemoverPedido})
        b->SetEnabled(true);
    ModalScript script;
    script.Then([&](TForm &) {
        // "Transbordo de Carga" the show decides again: load 10 has a
        // transshipment manifest, so it follows ALTERA_TRANSBORDO.
        for (TControl *b : std::initializer_list<TControl *>{d.B_MontagemCarga, d.b_incluitransbordo,
                                                             d.b_excluitransbordo, d.Panel1, d.TabSheet1})
            EXPECT_EQ(b->Enabled(), c.carga && !(c.cancelado && b == d.B_MontagemCarga))
                << b->Name().toStdString();
        for (TControl *b :
             std::initializer_list<TControl *>{d.B_RemoverPedido, d.B_DetalhesCarga,
                                               d.B_AdiantarOrdemCarregamento, d.B_RetardarOrdemCarregamento})
            EXPECT_EQ(b->Enabled(), c.pedidos) << b->Name().toStdString();
        EXPECT_EQ(d.grdCargaDBTableViewMarcarPedido->Visible(), c.pedidos);
        d.B_Sair->Click();
    });
    lista->B_Altera->Click();
    // The checks are inside the step, so if the window never opened they would be skipped in
    // silence. Nothing pending means they ran.
    EXPECT_EQ(script.Pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioAlteracao,
    ::testing::Values(
        AlteracaoCase{{"NotInvoicedOpensEverything"}, "R", false, false, false, false, true, true},
        AlteracaoCase{{"InvoicedWithOrdersLeftOpensEverything"}, "R", true, true, false, false, true, true},
        AlteracaoCase{{"InvoicedClosesEverything"}, "R", true, false, false, false, false, false},
        AlteracaoCase{
            {"InvoicedKeepsTheTransshipmentWhileItCanChange"}, "R", true, false, true, false, true, false},
        AlteracaoCase{{"AnotherBillingModeOpensEverything"}, "N", true, false, false, false, true, true},
        AlteracaoCase{{"CancelledRefusesTheLoadsActions"}, "R", false, false, false, true, true, false}),
    casetable::CaseName);

// The record window is reused between openings, so what a cancelled manifest turns off must be
// turned on again for the next one. The order of the loop matters: the cancelled 12 comes first
// and the open 10 after it.
TEST_F(RomaneioLista, UnderAnotherBillingModeACancelledManifestDoesNotLockTheNextOne)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET FORMA_FATURAMENTO = 'N'");
    auto lista = Lista();
    TF_Romaneio_Detalhe &d = *lista->Detalhe();
    const std::initializer_list<TControl *> acoes = {d.B_MontagemCarga, d.B_RemoverPedido, d.B_DetalhesCarga,
                                                     d.B_AdiantarOrdemCarregamento,
                                                     d.B_RetardarOrdemCarregamento};
    for (const bool cancelado : {true, false}) {
        SCOPED_TRACE(cancelado ? "the cancelled 12" : "then the open 10");
        (cancelado ? lista->rbCancelados : lista->rbAtivos)->SetChecked(true);
        ASSERT_TRUE(
            lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(cancelado ? 12 : 10)));
        ModalScript script;
        script.Then([&](TForm &) {
            for (TControl *b : acoes)
                EXPECT_EQ(b->Enabled(), !cancelado) << b->Name().toStdString();
            EXPECT_EQ(d.grdCargaDBTableViewMarcarPedido->Visible(), !cancelado);
            d.B_Sair->Click();
        });
        lista->B_Altera->Click();
    }
}

// ---- the entry contract and the change without a manifest

TEST_F(RomaneioLista, TheEntryContractOpensExactlyThePresetManifest)
{
    // Adding 0.9 to a date gives 21:36 of that day, and 11 is dated 23:59. It is found only if the
    // time of the preset is ignored and the whole day is taken.
    auto lista = ListaDoRomaneio(11, 1, TDateTime::EncodeDate(2024, 5, 20) + 0.9);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("11")});
    EXPECT_EQ(lista->combo_empresas->KeyValue().ToInt(), 1);
    double aberto = 0;
    ModalScript script;
    script.Then([&](TForm &f) {
        aberto = Valor(*lista->Q_Romaneio, "SEQUENCIAL_ROMANEIO").ToDouble();
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        // A load action whose window is not there says so.
        d.MontagemCarga = nullptr;
        dialogs.Answer(mrOk);
        d.B_MontagemCarga->Click();
        d.B_Sair->Click();
    });
    // Calls the handler directly with the list itself as sender, so opening the record must not
    // depend on the sender being the button.
    lista->B_AlteraClick(lista.get());
    EXPECT_EQ(aberto, 11);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Esta ação do romaneio não está disponível neste módulo.")});
}

// The window has to be shown first, as the position of the row is taken from the laid-out grid.
TEST_F(RomaneioLista, ADoubleClickOnARowOpensItAsAlteraDoes)
{
    auto lista = Lista();
    ShowAndActivate(*lista);
    TcxGridDBTableView *v = lista->cxGrid1DBTableView1;
    double aberto = 0;
    ModalScript script;
    script.Then([&](TForm &f) {
        aberto = Valor(*lista->Q_Romaneio, "SEQUENCIAL_ROMANEIO").ToDouble();
        EXPECT_EQ(lista->flag, 2);
        dynamic_cast<TF_Romaneio_Detalhe &>(f).B_Sair->Click();
    });
    // Sent to the viewport because that is the widget of an item view that receives the mouse, and
    // visualRect gives coordinates inside it. The rows are 11 and 10, so index 1 is manifest 10.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    EXPECT_EQ(aberto, 10) << "the second row";
}

struct SemRomaneioCase : casetable::NamedCase
{
    // The number preset through the contract; not used when the case opens the plain list.
    double romaneio;
    bool contrato; // opened by another window; else the list of another day
};

class RomaneioSemRegistro : public RomaneioLista, public ::testing::WithParamInterface<SemRomaneioCase>
{
};

// An empty list has no current record. The test makes sure that asking for a change then does not
// start an insert or an edit by accident: the data set stays in browse with no pending updates,
// and the table keeps its number of rows.
TEST_P(RomaneioSemRegistro, AlteraWithoutACurrentManifestOpensNothingAndWritesNothing)
{
    const SemRomaneioCase &c = GetParam();
    const auto antes = db.count("TELVO_VEN.ROMANEIO");
    // The preset number does not lift the list's conditions, so the cancelled 12 and the
    // transshipment manifest 13 give an empty list even when asked for by number.
    auto lista = c.contrato ? ListaDoRomaneio(c.romaneio, 1, TDateTime::EncodeDate(2024, 5, 20)) : Lista();
    // No manifest is dated 1 May, so this period is empty.
    if (!c.contrato)
        Localiza(*lista, TDateTime::EncodeDate(2024, 5, 1), TDateTime::EncodeDate(2024, 5, 1), 0);
    ASSERT_TRUE(lista->Q_Romaneio->IsEmpty());
    ModalScript nenhuma; // a record window shown here fails the test
    lista->B_AlteraClick(lista->B_Altera);
    EXPECT_EQ(lista->Q_Romaneio->State(), dsBrowse);
    EXPECT_FALSE(lista->Q_Romaneio->UpdatesPending());
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), antes);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RomaneioSemRegistro,
                         ::testing::Values(SemRomaneioCase{{"ACancelledManifestUnderTheContract"}, 12, true},
                                           SemRomaneioCase{
                                               {"ATransshipmentManifestUnderTheContract"}, 13, true},
                                           SemRomaneioCase{{"AnEmptyList"}, 0, false}),
                         casetable::CaseName);

// ---- the delete guard

TEST_F(RomaneioLista, AManifestWithOrdersOrCertificatesIsNotDeleted)
{
    Pedido(100, 10);
    Pedido(101, 10);
    db.insert("TELVO_VEN.ROMANEIO_CERTIFICADO",
              {{"ID_ROMANEIO_CERTIFICADO", num(1)}, {"SEQUENCIAL_ROMANEIO", num(11)}});
    auto lista = Lista();
    TF_Romaneio_Detalhe &d = *lista->Detalhe();
    // The record base's delete asks first; a refusal shows its own box.
    auto exclui = [&](double romaneio, bool recusado) {
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(romaneio));
        // Answers are queued in the order the boxes appear: Yes to the question, then OK to the
        // refusal, which comes up only when the manifest is held.
        dialogs.Answer(mrYes);
        if (recusado)
            dialogs.Answer(mrOk);
        // A refused delete may leave by EAbort, which is caught so that the boxes and the table
        // can still be checked.
        try {
            d.ExcluiRegistro(lista->Q_Romaneio);
        } catch (const EAbort &) {
        }
    };
    exclui(10, true);
    exclui(11, true);
    // Two attempts with two boxes each make 4. Indexes 0 and 2 are the questions, 1 and 3 the
    // refusals, first for the 2 orders of manifest 10 and then for the 1 certificate of 11.
    ASSERT_EQ(dialogs.Messages().size(), 4u);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral("Este romaneio possui 2 pedidos relacionados em sua carga!\r"
                             "Remova esses pedidos da carga para excluir o romaneio."));
    EXPECT_EQ(dialogs.Messages()[1].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(dialogs.Messages()[1].icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.Messages()[3].text,
              QStringLiteral("Este romaneio possui 1 certificados sanitários relacionados!\r"
                             "Remova esses certificados sanitários para excluir o romaneio."));
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO IN (10, 11)"), 2);
    Romaneio(19, 1, date(2024, 5, 20, 11));
    // 19 was inserted after the list was loaded, so it must be refreshed before the manifest can
    // be located and deleted.
    lista->B_Localiza->Click();
    exclui(19, false);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 19"), 0);
}
