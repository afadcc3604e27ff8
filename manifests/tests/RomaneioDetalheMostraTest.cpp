// The manifest record window shown: what an invoice, a weighing, the
// company's activity, sales parameters and configuration, the incident
// report's opening, a cancellation and transshipment manifests make of it;
// and the field rules as the user clicks and types.

#include "RomaneioDetalheFixture.h"

#include "CaseTable.h"
#include "U_VisualizaMotivoCancelamentoPedido.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "cxGrid.h"

#include <QCalendarWidget>
#include <QHeaderView>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Reads the Qt property by name, so one check serves edits, memos and combo boxes alike. A widget
// without such a property yields an invalid value, which reads as false, that is, as editable.
bool SoLeitura(TControl *c)
{
    return c->Widget()->property("readOnly").toBool();
}

} // namespace

// The dates are locked by being read-only while the box and both Novo commands are disabled, so
// the two groups are checked in different ways. Each expectation is written against the loop's
// flag, which makes the open pass prove that the controls are free without an invoice.
TEST_F(RomaneioDetalheFixture, AnInvoicedLoadKeepsItsDatesAndExportReadOnlyAndNovoOff)
{
    // The open pass has to come first. The order and the invoice stay in the database once
    // inserted, so in the reverse order the open pass would find manifest 10 already invoiced.
    for (const bool faturado : {false, true}) {
        SCOPED_TRACE(faturado ? "invoiced" : "open");
        if (faturado) {
            Pedido(100, 10);
            // The invoice reaches the manifest through its order: invoice 1000 is on order 100,
            // which the line before put on manifest 10.
            Nota(1000, 100);
        }
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            for (TControl *data :
                 std::initializer_list<TControl *>{d.DBDateEdit1, d.DBDateEdit2, d.DBDateEdit3})
                EXPECT_EQ(SoLeitura(data), faturado) << data->Name().toStdString();
            EXPECT_EQ(d.DBCheckBox1->Enabled(), !faturado);
            EXPECT_EQ(d.B_Novo->Enabled(), !faturado);
            EXPECT_EQ(d.Novo1->Enabled(), !faturado);
        });
    }
}

// Only the presence of a weighing key counts here: 5 locks the plate and its state, null leaves
// them open.
TEST_F(RomaneioDetalheFixture, AWeighingLocksThePlateAndItsState)
{
    // Weighed comes first, so the second pass also shows that clearing the key opens both fields
    // again at the next showing.
    for (const bool pesagem : {true, false}) {
        SCOPED_TRACE(pesagem ? "weighed" : "not weighed");
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
               pesagem ? "ID_PESAGEM = 5" : "ID_PESAGEM = NULL");
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(d.DBEdit1->Enabled(), !pesagem);
            EXPECT_EQ(d.cmbUF->Enabled(), !pesagem);
        });
    }
}

// ---- the release box

struct LiberacaoDetalheCase : casetable::NamedCase
{
    // With 1 the release panel shows, with 0 it is hidden, whatever the company.
    int configuracao; // Utiliza_liberacao_romaneio
    double empresa;   // 1 seals its loads, 2 is a meat plant
    // A SET fragment pasted as it stands into the UPDATE of the manifest, so it must be valid SQL.
    const char *liberadoExpedido;
    bool visivel;
    QString legenda;
    // The field the box is bound to: EXPEDIDO for the meat plant while the configuration is on,
    // LIBERADO in the other two cases.
    const char *campo;
    // Read from the open record, not from the table. For the meat plant it differs from what was
    // stored: 0 goes in and 1 is seen once the window has shown.
    int liberado;       // LIBERADO once shown
    int liberadoOldNew; // the list's LiberadoOld and LiberadoNew
    // True where showing the window has itself changed the record, so that closing it untouched
    // still asks about saving.
    bool perguntaAoFechar;
};

// Adds nothing but the parameter. Googletest builds a new fixture object for each case, so the
// configuration and the manifests are set up again each time.
class RomaneioDetalheLiberacao : public RomaneioDetalheFixture,
                                 public ::testing::WithParamInterface<LiberacaoDetalheCase>
{
};

// The configuration, the company and the stored flags are all in place before the window shows,
// because the caption, the binding and the list's two values are checked as the opening left them.
// The user touches nothing but the exit button.
TEST_P(RomaneioDetalheLiberacao, TheBoxFollowsTheCompanysActivityAndTheListFollowsTheBox)
{
    const LiberacaoDetalheCase &c = GetParam();
    db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_LIBERACAO_ROMANEIO = " + std::to_string(c.configuracao));
    // Company 2 needs a manifest of its own. The carrier and the freight modality are filled
    // because an empty modality can be given the first one at the showing, which would be a change
    // unrelated to the release box.
    Romaneio(20, 2, date(2024, 5, 20, 9), "SEQUENCIAL_TRANSPORTADORA = 1, CODIGO_MODALIDADE_FRETE = 0");
    // Company 1 opens manifest 10 and company 2 opens manifest 20, so the first case uses 10 and
    // the other two use 20.
    const double seq = c.empresa == 1 ? 10 : 20;
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", seq, c.liberadoExpedido);
    Altera(
        seq,
        [&](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(d.Panel2->Visible(), c.visivel);
            EXPECT_EQ(d.DBCheckBox2->Caption(), c.legenda);
            EXPECT_EQ(d.DBCheckBox2->DataField(), QString::fromLatin1(c.campo));
            EXPECT_EQ(Campo("LIBERADO").ToInt(), c.liberado);
            EXPECT_EQ((*lista)->LiberadoOld, c.liberadoOldNew);
            EXPECT_EQ((*lista)->LiberadoNew, c.liberadoOldNew);
            // The answer has to be waiting before the click, since the question comes up while the
            // click is still running. Answering no leaves without saving.
            if (c.perguntaAoFechar)
                dialogs.Answer(mrNo);
            d.B_Sair->Click();
        },
        c.empresa);
    // Compared for each case, so a question where none is expected fails as surely as a missing
    // one.
    EXPECT_EQ(dialogs.Texts(), c.perguntaAoFechar
                                   ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                                   : QStringList());
}

// The stored flags are chosen to tell the two fields apart. In the second case LIBERADO is 0 and
// EXPEDIDO is 1: the list's 1 follows the box on EXPEDIDO, and LIBERADO turning from 0 to 1 brings
// the question. The third case swaps them for the same company with the configuration off: the
// list's 1 can then come only from LIBERADO, nothing is changed and nothing is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioDetalheLiberacao,
    ::testing::Values(LiberacaoDetalheCase{{"ReleasedForInvoicing"},
                                           1,
                                           1,
                                           "LIBERADO = 1",
                                           true,
                                           QStringLiteral("Liberar para o Faturamento"),
                                           "LIBERADO",
                                           1,
                                           1,
                                           false},
                      LiberacaoDetalheCase{{"AMeatPlantReleasesForShippingAndMarksTheInvoicing"},
                                           1,
                                           2,
                                           "LIBERADO = 0, EXPEDIDO = 1",
                                           true,
                                           QStringLiteral("Liberar para a Expedição"),
                                           "EXPEDIDO",
                                           1,
                                           1,
                                           true},
                      LiberacaoDetalheCase{{"HiddenByConfigurationTheListStillFollowsTheBox"},
                                           0,
                                           2,
                                           "LIBERADO = 1, EXPEDIDO = 0",
                                           false,
                                           QStringLiteral("Liberar para o Faturamento"),
                                           "LIBERADO",
                                           1,
                                           1,
                                           false}),
    casetable::CaseName);

// ---- opened from an incident report

TEST_F(RomaneioDetalheFixture, FromAnIncidentReportOnlyTheFirstDelivererIsChangedAndSaved)
{
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Santos")}});
    // Place 'A' with a warehouse leaves the warehouse controls open in an ordinary showing, so
    // finding them closed below is the work of the incident report. The deliverer starts as 46 so
    // that saving 45 is a real change.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           "LOCAL_EXPEDICAO = 'A', ID_ARMAZEM_EXPORTACAO = 2, CODIGO_ENTREGADOR = 46");
    // Opens the same manifest by the incident report's route instead of the usual one. The fields
    // are expected to be read-only and the buttons, boxes and radio groups disabled, hence the two
    // lists.
    AlteraDoBoletim(10, [&](TF_Romaneio_Detalhe &d) {
        for (TControl *c : std::initializer_list<TControl *>{
                 d.DBEdit2, d.DBEdit4, d.DBEdit5, d.DBE_Entregador2, d.DBEdit9, d.DBDateEdit1, d.DBDateEdit2,
                 d.cmbUF, d.dblkModalidadeFrete, d.DBMemo1, d.DBELocalExpedicao})
            EXPECT_TRUE(SoLeitura(c)) << c->Name().toStdString();
        for (TControl *c : std::initializer_list<TControl *>{
                 d.b_transportadora, d.b_motorista, d.b_entregador2, d.radio_transporte,
                 d.cxDBRGLocalExpedicao, d.B_Armazem, d.btnSalvarArquivo, d.DBCheckBox2, d.chk_Transbordo,
                 d.btn_Adiciona, d.B_Novo})
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        EXPECT_TRUE(d.DBGrid2->ReadOnly());
        // The single edit checked as still open; the first deliverer's search button and the save
        // button must stay enabled with it, or the change could not be made and kept.
        EXPECT_FALSE(SoLeitura(d.DBEdit6));
        for (TControl *c :
             std::initializer_list<TControl *>{d.b_entregador, d.B_Grava, d.B_Sair, d.TabSheet1})
            EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
        // F3 on the read-only second deliverer opens nothing.
        d.DBE_Entregador2->SetFocus();
        // In an ordinary showing F3 searches for the second deliverer even with its button
        // disabled, so here it must be the read-only field that stops it. No search is scripted,
        // so one that opened would fail the test.
        PressKey(Qt::Key_F3);
        TypeOver(d.DBEdit6, QStringLiteral("45"));
        d.B_Grava->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    // Counted in the table rather than read from the record, which proves that the new deliverer
    // was really saved and not just typed.
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND CODIGO_ENTREGADOR = 45"), 1);
}

// ---- the tax seal

TEST_F(RomaneioDetalheFixture, WithoutTheTaxSealTheFieldsBelowItMoveUpUntilTheWindowCloses)
{
    // The pass with the seal gives the reference: its fields must stand while shown exactly where
    // they stand after closing. The pass without it must find them 22 pixels higher.
    for (const int selo : {1, 0}) {
        SCOPED_TRACE(selo ? "with the seal" : "without the seal");
        Parametros("UTILIZA_SELO_FISCAL = " + std::to_string(selo));
        // Declared outside the showing because the positions noted while the window is open are
        // compared only after it has closed.
        std::vector<std::pair<TControl *, int>> posicoes;
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(d.DBEdit14->Visible(), selo == 1);
            EXPECT_EQ(d.DBEdit15->Visible(), selo == 1);
            for (TControl *c : std::initializer_list<TControl *>{d.DBEdit3, d.DBEdit7, d.DBMemo1, d.DBMemo2,
                                                                 d.cxDBRGLocalExpedicao, d.btnEnviarArquivo})
                posicoes.emplace_back(c, c->Top());
        });
        // The list still holds the window after it has closed, so its controls and the pointers
        // noted above can be read here.
        TF_Romaneio_Detalhe &d = *(*lista)->Detalhe();
        EXPECT_EQ(d.DBEdit13->Top(), d.edt_SetorEntrega->Top() + 54) << "above the seal nothing moves";
        // Each control's position while shown is set against its position now. Without the seal a
        // field that is now at 300 must have been at 278; with it the difference is 0. A window
        // that failed to put the fields back would show no difference and fail the second pass.
        for (const auto &[c, topo] : posicoes)
            EXPECT_EQ(topo, c->Top() - (selo ? 0 : 22)) << c->Name().toStdString() << ", restored on closing";
    }
}

// ---- the tabs and the fields the company's switches show

struct AbasDetalheCase : casetable::NamedCase
{
    // A SET fragment for the parameters row; several switches can be joined with commas, as the
    // case with everything on does.
    const char *parametros; // company 1's sales parameters
    // Kept apart from the parameters because it is stored on the company's own row. It decides the
    // seal field: FRIG and SOAP show it, DISTRIBUICAO does not.
    const char *ramo;
    bool pedidoAFaturar; // an order with a live item and no invoice on the manifest
    // One flag stands for several independent switches, which works because the cases turn them on
    // all together or not at all.
    bool ligado;         // certificates, loading reference, times, pallet
    bool monitoramento;
    // True with every switch on, and also with LAYOUT_INTEGRACAO 'A' while the other tabs and
    // fields stay hidden.
    bool tipoOperacao;
    bool lacre;
};

class RomaneioDetalheAbas : public RomaneioDetalheFixture,
                            public ::testing::WithParamInterface<AbasDetalheCase>
{
};

// Sets the parameters and the company's activity first and opens manifest 10 last, since tabs and
// fields are compared as the opening arranges them.
TEST_P(RomaneioDetalheAbas, TheCompanysSwitchesShowTheirTabsAndFields)
{
    const AbasDetalheCase &c = GetParam();
    Parametros(c.parametros);
    db.exec(std::string("UPDATE TELVO_FIS.EMPRESA SET RAMO_ATIVIDADE = '") + c.ramo +
            "' WHERE CODIGO_EMPRESA = 1");
    // The order gets an item but no invoice, which leaves the manifest with something still to be
    // invoiced. The product goes in first because the item names it.
    if (c.pedidoAFaturar) {
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
        Pedido(101, 10);
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                            {"SEQUENCIAL_PEDIDO", num(101)},
                                            {"SEQUENCIAL_PRODUTO", num(1)}});
    }
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(d.TabSheetCSN->TabVisible(), c.ligado);
        EXPECT_EQ(d.DBEditCarregamento->Visible(), c.ligado);
        EXPECT_EQ(d.Edt_HoraSaida->Visible(), c.ligado);
        EXPECT_EQ(d.Edt_HoraSaidaSimples->Visible(), c.ligado);
        // These two members carry the switches as 0 or 1 and must agree with what the window
        // shows.
        EXPECT_EQ(d.V_HoraSaidaFaturamento, c.ligado ? 1 : 0);
        EXPECT_EQ(d.v_obriga_inf_horario_recebimento, c.ligado ? 1 : 0);
        EXPECT_EQ(d.cmbTipoOperacaoTransportadora->Visible(), c.tipoOperacao);
        EXPECT_EQ(d.lblTipoOperacao->Visible(), c.tipoOperacao);
        EXPECT_EQ(d.DBEdit9->Visible(), c.lacre) << "the seal of meat and soap plants";
        EXPECT_EQ(d.btnControlePallet->Visible(), c.ligado);
        EXPECT_EQ(d.tabMonitoramento->TabVisible(), c.monitoramento);
        // Hidden in all four cases, none of which marks the manifest as having transshipments.
        EXPECT_FALSE(d.Tab_Transbordo->TabVisible());
        EXPECT_FALSE(d.tabSafeTrace->TabVisible());
        EXPECT_TRUE(d.TabSheet2->TabVisible());
        // Hiding and showing tabs must not leave another page in front.
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
        // The header closes up around what it hides.
        EXPECT_EQ(d.DBDateEdit1->Left(), c.ligado ? d.DBEditCarregamento->Left() + 106 : 90);
    });
}

// The first two cases turn everything off and on. The third has monitoring on, as the second does,
// and differs by its uninvoiced order, which is what keeps the tab hidden. The fourth shows the
// operation type and the seal while the other switches are off, so neither depends on them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioDetalheAbas,
    ::testing::Values(
        AbasDetalheCase{
            {"AllOff"}, "UTILIZA_CONTROLE_CSN = 0", "DISTRIBUICAO", false, false, false, false, false},
        AbasDetalheCase{
            {"AllOn"},
            "UTILIZA_CONTROLE_CSN = 1, HORA_SAIDA_FATURAMENTO = 1, OBRIGA_INF_HORARIO_RECEBIMENTO = 1, "
            "ATIVAR_INTEGRACAO_MULTI_CTE = 1, ATIVAR_CONTROLE_PALLET = 1, UTILIZA_MONITORAMENTO_VIAGEM = 1",
            "FRIG",
            false,
            true,
            true,
            true,
            true},
        AbasDetalheCase{{"MonitoringWaitsForEveryOrderInvoiced"},
                        "UTILIZA_MONITORAMENTO_VIAGEM = 1",
                        "DISTRIBUICAO",
                        true,
                        false,
                        false,
                        false,
                        false},
        AbasDetalheCase{{"LayoutAAsksTheOperationTypeASoapPlantItsSeal"},
                        "LAYOUT_INTEGRACAO = 'A'",
                        "SOAP",
                        false,
                        false,
                        false,
                        true,
                        true}),
    casetable::CaseName);

TEST_F(RomaneioDetalheFixture, TheLoadingOrderColumnFollowsTheConfiguration)
{
    for (const int porRomaneio : {0, 1}) {
        db.exec("UPDATE TELVO.CONFIG_TELVO SET ORDEM_CARREGAMENTO_ROMANEIO = " + std::to_string(porRomaneio));
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(d.v_ordem_carregamento_romaneio, porRomaneio);
            // Found by its field name, because the caption is the very thing that changes between
            // the passes.
            TcxGridDBColumn *ordem =
                d.grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("ORDEM_CARREGAMENTO"));
            EXPECT_EQ(ordem->Caption(),
                      porRomaneio ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque"));
            EXPECT_GE(ordem->Width(), porRomaneio ? 100 : 70);
            // Measured with the header's own font, so the check holds on a platform whose font is
            // wider. If the caption needs 118 pixels, the minimum of 100 is not enough and the
            // column must be at least 118.
            EXPECT_GE(
                ordem->Width(),
                d.grdCargaDBTableView->horizontalHeader()->fontMetrics().horizontalAdvance(ordem->Caption()))
                << "the caption is never clipped";
        });
    }
}

TEST_F(RomaneioDetalheFixture, TheFreightModalitiesByTheInvoiceLayoutAndAnEmptyOneTakesTheFirst)
{
    // Five modalities are stored for both layouts, so the difference between 4 and 5 rows comes
    // from the query and not from the data. The test fixes the number of rows, not which one is
    // left out.
    for (const auto &[codigo, descricao] :
         {std::pair{0, "Remetente"}, std::pair{1, "Destinatário"}, std::pair{2, "Terceiros"},
          std::pair{3, "Próprio remetente"}, std::pair{9, "Sem frete"}})
        db.insert("TELVO_FIS.MODALIDADE_FRETE_NFE",
                  {{"CODIGO_MODALIDADE_FRETE", num(codigo)}, {"DESCRICAO", text(descricao)}});
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "CODIGO_MODALIDADE_FRETE = NULL");
    for (const auto &[versao, linhas] : {std::pair{"3.10", 4}, std::pair{"4.00", 5}}) {
        SCOPED_TRACE(versao);
        Parametros(std::string("VERSAO_XML_NFE = '") + versao + "'");
        // The count is captured through an initializer because C++17 does not let a lambda capture
        // a structured binding directly.
        Altera(10, [&, linhas = linhas](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(d.Q_ModalidadePadrao->RecordCount(), linhas);
            EXPECT_EQ(Campo("CODIGO_MODALIDADE_FRETE").ToInt(), 0);
            // The number alone would not settle it, since an empty field also reads as 0; the text
            // shows that modality 0 was really taken.
            EXPECT_EQ(d.dblkModalidadeFrete->Text(), QStringLiteral("0 - Remetente"));
        });
    }
}

TEST_F(RomaneioDetalheFixture, TheLongestFreightModalityIsReadWhole)
{
    db.insert("TELVO_FIS.MODALIDADE_FRETE_NFE",
              {{"CODIGO_MODALIDADE_FRETE", num(1)},
               {"DESCRICAO", text("Contratação do Frete por conta do Destinatário (FOB)")}});
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "CODIGO_MODALIDADE_FRETE = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(d.dblkModalidadeFrete->Text(),
                  QStringLiteral("1 - Contratação do Frete por conta do Destinatário (FOB)"));
        // Held against the control's own size hint rather than a fixed number of pixels, so it
        // follows the font in use.
        EXPECT_GE(d.dblkModalidadeFrete->Width(), d.dblkModalidadeFrete->sizeHint().width())
            << "the text is not clipped";
    });
}

TEST_F(RomaneioDetalheFixture, TheStateListStartsEmptyAndLeavingTransportWeighsTheLoadAgain)
{
    // Inserted out of order and with a dot as one of the states: the list must come back sorted,
    // without the dot, and with an empty entry in front.
    for (const char *uf : {"SP", "RS", "."})
        db.insert("TELVO_MAT.ESTADO", {{"UF", text(uf)}, {"NOME", text(uf)}});
    db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
    // The order has no item yet, so the load weighs 0 when the window opens.
    Pedido(100, 10);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        QStringList ufs;
        for (d.Q_UF->First(); !d.Q_UF->Eof(); d.Q_UF->Next())
            ufs << d.Q_UF->Fields(0)->AsString();
        EXPECT_EQ(ufs, (QStringList{QString(), QStringLiteral("RS"), QStringLiteral("SP")}));
        EXPECT_EQ(d.Q_Peso->FieldByName(QStringLiteral("PESO_BRUTO"))->AsFloat(), 0);
        // Added behind the open window's back. The weight read at the opening stays 0, so the 500
        // can appear only if the weight is queried again.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                            {"SEQUENCIAL_PEDIDO", num(100)},
                                            {"SEQUENCIAL_PRODUTO", num(1)},
                                            {"QUANTIDADE_PESO", num(500)},
                                            {"QUANTIDADE_FATURAR", num(1)}});
        // Puts the focus inside the transport group so that moving to the next field counts as
        // leaving it. Pending events are processed after each move, because the focus change must
        // have been handled before the next step relies on it.
        d.radio_transporte->findChildren<QRadioButton *>().front()->setFocus();
        ProcessPending();
        d.DBEdit2->SetFocus();
        ProcessPending();
        EXPECT_EQ(d.txtPesoBruto->Caption(), QStringLiteral("500,00"));
    });
}

// ---- a cancelled manifest

TEST_F(RomaneioDetalheFixture, ACancelledManifestShowsItsCancellationAndItsReason)
{
    db.insert("TELVO_VEN.MOTIVO_CANCELAMENTO_ROMANEIO",
              {{"ID_MOTIVO_CANCELAMENTO", num(1)}, {"DESCRICAO", text("Veículo em manutenção")}});
    // Manifest 11 is the cancelled one and 10 stays as it was, which lets the next showing prove
    // that the cancellation box is hidden for an ordinary manifest.
    Romaneio(11, 1, date(2024, 5, 20, 9),
             "SITUACAO = 'C', USUARIO_CANCELAMENTO = 'ANA', ID_MOTIVO_CANCELAMENTO = 1, "
             "SEQUENCIAL_TRANSPORTADORA = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) { EXPECT_FALSE(d.GBX_CancelamentoRomaneio->Visible()); });
    // Lives outside the showing and keeps a copy of the text, because the reason window is gone by
    // the time it is compared.
    QString motivo;
    Altera(
        11,
        [&](TF_Romaneio_Detalhe &d) {
            EXPECT_TRUE(d.GBX_CancelamentoRomaneio->Visible());
            auto *situacao = d.findChild<TDBText *>(QStringLiteral("txtDESC_SITUACAO_ROMANEIO"));
            EXPECT_EQ(situacao->Caption(), QStringLiteral("CANCELADO"));
            // Has to be set up before the click: the click returns only after the reason window
            // has closed, so the steps inside that window must already be waiting for it.
            script.Then([&](TForm &f) {
                // Casting to a reference throws if some other form came up, so the checks below
                // cannot run against the wrong window.
                auto &janela = dynamic_cast<TF_VisualizaMotivoCancelamentoPedido &>(f);
                EXPECT_EQ(F_VisualizaMotivoCancelamentoPedido, &janela);
                EXPECT_EQ(janela.Caption(), QStringLiteral("Motivo de Cancelamento do Pedido"));
                motivo = janela.MM_Motivo->Text();
                EXPECT_TRUE(janela.MM_Motivo->ReadOnly());
                EXPECT_EQ(janela.B_Sair->Caption(), QStringLiteral("&OK"));
                janela.B_Sair->Click();
            });
            d.LBLMotivo->Click();
            EXPECT_EQ(F_VisualizaMotivoCancelamentoPedido, nullptr) << "freed after the one use";
        },
        1, true);
    EXPECT_EQ(motivo, QStringLiteral("Motivo: Veículo em manutenção"));
}

// ---- the load's transshipment manifests

TEST_F(RomaneioDetalheFixture, TheLoadIsTheManifestAndItsTransshipmentManifestsInKeyOne)
{
    // Both point to manifest 10 as their master, which makes a load of three manifests: 10, 13 and
    // 14.
    for (double t : {13, 14})
        Romaneio(t, 1, date(2024, 5, 20, 9), "TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 10");
    // Without the invoice first, since the order and invoice added in the second pass remain in
    // the database.
    for (const bool alteraTransbordo : {false, true}) {
        SCOPED_TRACE(alteraTransbordo ? "an invoice to change" : "none");
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "POSSUI_ROMANEIO_TRANSBORDO = 1");
        if (alteraTransbordo) {
            Pedido(130, 13);
            // The invoice is on transshipment manifest 13, through order 130, and not on the
            // master. It is what opens the transshipment box on the master's window.
            Nota(1300, 130, "I");
        }
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 1"), 3);
            // Read together with the count before it: three rows in all under key 1, and three
            // among these numbers, so no foreign number has slipped in.
            EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 1 AND NUMERO IN (10, 13, 14)"), 3);
            EXPECT_EQ(d.Q_RomaneioTransbordo->RecordCount(), 2);
            EXPECT_TRUE(d.Tab_Transbordo->TabVisible());
            EXPECT_EQ(d.chk_Transbordo->Enabled(), alteraTransbordo);
            EXPECT_TRUE(d.b_alteratransbordo->Enabled());
            EXPECT_FALSE(d.DBEdit8->Enabled()) << "a load with transshipments has no master";
            EXPECT_FALSE(d.b_romaneio_mestre->Enabled());
        });
    }
    Altera(10, [](TF_Romaneio_Detalhe &) {}); // again: its key 1 is rebuilt, not added to
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 1"), 3);
    // Removed from the dependent row upwards: the invoice, then its order, then the manifests that
    // carried them. After this manifest 10 is a load by itself.
    db.exec("DELETE FROM TELVO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1300");
    db.exec("DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 130");
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO IN (13, 14)");
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "POSSUI_ROMANEIO_TRANSBORDO = 0");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 1 AND NUMERO = 10"), 1);
        EXPECT_FALSE(d.Tab_Transbordo->TabVisible());
        EXPECT_TRUE(d.chk_Transbordo->Enabled());
        EXPECT_FALSE(d.b_alteratransbordo->Enabled());
        EXPECT_TRUE(d.DBEdit8->Enabled());
        // Ticking the box shows the tab and closes the master manifest.
        d.chk_Transbordo->click();
        EXPECT_TRUE(d.Tab_Transbordo->TabVisible());
        EXPECT_FALSE(d.DBEdit8->Enabled());
        EXPECT_FALSE(d.b_romaneio_mestre->Enabled());
        d.chk_Transbordo->click();
        EXPECT_FALSE(d.Tab_Transbordo->TabVisible());
        EXPECT_TRUE(d.DBEdit8->Enabled());
    });
}

// ---- the field rules

struct LocalExpedicaoCase : casetable::NamedCase
{
    // Put between quotes in the UPDATE, except that a null pointer becomes the SQL word NULL.
    const char *local; // stored; nullptr: no choice
    bool armazem;      // the warehouse and its files can be chosen
};

class RomaneioDetalheLocalExpedicao : public RomaneioDetalheFixture,
                                      public ::testing::WithParamInterface<LocalExpedicaoCase>
{
};

TEST_P(RomaneioDetalheLocalExpedicao, OnlyALocalExpeditionEmptiesAndClosesTheWarehouse)
{
    const LocalExpedicaoCase &c = GetParam();
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Santos")}});
    // Warehouse 2 is stored in every case, even with a local expedition. An empty warehouse in the
    // open record is therefore something the showing did, not missing data.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           std::string("ID_ARMAZEM_EXPORTACAO = 2, LOCAL_EXPEDICAO = ") +
               (c.local ? std::string("'") + c.local + "'" : std::string("NULL")));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_EQ(Campo("ID_ARMAZEM_EXPORTACAO").IsNull(), !c.armazem);
        // The name must go along with the key, or the window would still display a warehouse that
        // the record no longer has.
        EXPECT_EQ(Campo("NOME_ARMAZEM").IsNull(), !c.armazem);
        for (TControl *w : std::initializer_list<TControl *>{d.DBELocalExpedicao, d.B_Armazem,
                                                             d.btnSalvarArquivo, d.btnEnviarArquivo})
            EXPECT_EQ(w->Enabled(), c.armazem) << w->Name().toStdString();
        EXPECT_EQ(d.DBELocalExpedicao->Color(), c.armazem ? clWhite : clMenu);
    });
}

// Only L closes the warehouse. A manifest with no choice made is treated like A and M and keeps
// it.
INSTANTIATE_TEST_SUITE_P(Cases, RomaneioDetalheLocalExpedicao,
                         ::testing::Values(LocalExpedicaoCase{{"Local"}, "L", false},
                                           LocalExpedicaoCase{{"Warehouse"}, "A", true},
                                           LocalExpedicaoCase{{"Both"}, "M", true},
                                           LocalExpedicaoCase{{"NoChoice"}, nullptr, true}),
                         casetable::CaseName);

TEST_F(RomaneioDetalheFixture, ChoosingLocalEmptiesTheWarehouseAtOnce)
{
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Santos")}});
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           "ID_ARMAZEM_EXPORTACAO = 2, LOCAL_EXPEDICAO = 'A'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Checked before the click so that the empty warehouse afterwards is known to come from
        // the choice.
        EXPECT_EQ(Campo("NOME_ARMAZEM").ToString(), QStringLiteral("Santos"));
        d.cxDBRGLocalExpedicao->findChildren<QRadioButton *>().front()->click(); // "Local"
        // The click reaches the record at once, with no need to leave the group or save.
        EXPECT_EQ(Campo("LOCAL_EXPEDICAO").ToString(), QStringLiteral("L"));
        EXPECT_TRUE(Campo("ID_ARMAZEM_EXPORTACAO").IsNull());
        EXPECT_FALSE(d.B_Armazem->Enabled());
    });
}

TEST_F(RomaneioDetalheFixture, ExportOpensTheShipmentDateAndVesselAndTheReleaseBoxMovesLiberadoNew)
{
    // Without this parameter the simple departure time is not shown at all, so its opening and
    // closing could not be observed.
    Parametros("HORA_SAIDA_FATURAMENTO = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        for (TControl *c :
             std::initializer_list<TControl *>{d.DBDateEdit3, d.Edt_HoraSaidaSimples, d.DBEdit3})
            EXPECT_FALSE(c->Enabled());
        EXPECT_EQ(d.DBEdit3->Color(), clBtnFace);
        // Ticking export opens the three controls in the open window; they were closed just before
        // because manifest 10 is not an export.
        d.DBCheckBox1->click();
        for (TControl *c :
             std::initializer_list<TControl *>{d.DBDateEdit3, d.Edt_HoraSaidaSimples, d.DBEdit3})
            EXPECT_TRUE(c->Enabled());
        EXPECT_EQ(d.DBEdit3->Color(), clWhite);
        EXPECT_EQ((*lista)->LiberadoNew, 0);
        d.DBCheckBox2->click();
        // The old value stays as it was at the opening and only the new one follows the click, so
        // the two now differ, 0 against 1.
        EXPECT_EQ((*lista)->LiberadoOld, 0);
        EXPECT_EQ((*lista)->LiberadoNew, 1);
    });
}

TEST_F(RomaneioDetalheFixture, AMidnightDepartureTimeIsNoTime)
{
    Parametros("HORA_SAIDA_FATURAMENTO = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        for (const auto &[edicao, campo] : {std::pair{d.Edt_HoraSaida, "HORARIO_SAIDA"},
                                            std::pair{d.Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA"}}) {
            // The second time field is closed until export is ticked. Setting the box again in
            // each pass changes nothing once it is on.
            d.DBCheckBox1->SetChecked(true);
            TypeOver(edicao, QStringLiteral("08:30"));
            EXPECT_EQ(Campo(campo).ToString(), QStringLiteral("08:30"));
            // Typed over a time that was just stored, so the empty field afterwards shows that
            // midnight clears it rather than leaving it alone.
            TypeOver(edicao, QStringLiteral("00:00"));
            EXPECT_TRUE(Campo(campo).IsNull()) << campo;
        }
    });
}

TEST_F(RomaneioDetalheFixture, ADayPickedInTheCalendarTakesTheLocalTimeOfDay)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        const QDate dia(2024, 5, 22);
        // The clock is read before and after the choice, and the stored time must lie between the
        // two readings. Both are fractions of a day, where six hours are 0.25.
        const double antes = TDateTime::Now().TimePart().Days();
        d.DBDateEdit1->calendarWidget()->setSelectedDate(dia);
        // Selecting a date from code does not send the signal of a mouse click, so it is sent by
        // hand to reach the window as a user's choice would.
        emit d.DBDateEdit1->calendarWidget()->clicked(dia);
        const double depois = TDateTime::Now().TimePart().Days();
        const TDateTime data = Campo("DATA").ToDateTime();
        EXPECT_EQ(data.ToQDate(), dia);
        // The margin of 1e-6 of a day is a little under a tenth of a second and absorbs the
        // rounding of the stored date and time.
        EXPECT_GE(data.TimePart().Days() + 1e-6, antes);
        EXPECT_LE(data.TimePart().Days() - 1e-6, depois);
    });
}

TEST_F(RomaneioDetalheFixture, EnterInAMemoMovesOnInsteadOfBreakingTheLine)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.DBMemo1->SetFocus();
        TypeText(QStringLiteral("Rota do litoral"));
        PressKey(Qt::Key_Return);
        EXPECT_EQ(d.DBMemo1->Text(), QStringLiteral("Rota do litoral"));
        // Both halves are needed: the text without a line break shows that the key was not typed,
        // and the moved focus shows that it was used to go on.
        EXPECT_NE(QApplication::focusWidget(), d.DBMemo1);
    });
}
