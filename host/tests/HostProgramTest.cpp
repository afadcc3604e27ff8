// Runs the host program as a user would, headless, on temporary databases.

#include "HostFixture.h"

#include "CaseTable.h"
#include "PngPath.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST_F(HostProgramTest, SnapshotOnAFreshDemoDatabaseRendersWhatTheModuleOffers)
{
    for (const char *mode : {"--modal", "--modeless"}) {
        const HostRun run = Start({QStringLiteral("--database"), Database(), QString::fromLatin1(mode),
                                   QStringLiteral("--snapshot"), Snapshot()});
        EXPECT_TRUE(QFile::exists(Database()));
        if (run.output.contains(NoMainWindow)) {
            // The module has no main window yet: said so, nothing rendered.
            EXPECT_EQ(run.exitCode, 3) << run.output.toStdString();
            EXPECT_FALSE(QFile::exists(Snapshot()));
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_FALSE(QImage(Snapshot()).isNull());
        }
    }
}

TEST_F(HostProgramTest, ClickRendersTheWindowThatTheButtonOpens)
{
    // The record window keeps its own height; the list fills the screen.
    EXPECT_EQ(Render({QStringLiteral("--click"), QStringLiteral("B_Altera")}).height(), 748);
}

// Each step acts on the window the step before left active: the button and
// the menu item open the record window, the tab sheets turn its pages.
TEST_F(HostProgramTest, AThreeStepPathRendersTheWindowActiveAtItsEnd)
{
    const QImage items = Render({QStringLiteral("--boletim"), QStringLiteral("2"), QStringLiteral("--click"),
                                 QStringLiteral("Altera1")});
    const QImage documents = Render({QStringLiteral("--boletim"), QStringLiteral("2"),
                                     QStringLiteral("--click"), QStringLiteral("B_Altera/tbsDocumentos")});
    const QImage backToItems =
        Render({QStringLiteral("--boletim"), QStringLiteral("2"), QStringLiteral("--click"),
                QStringLiteral("B_Altera/tbsDocumentos/tbsItem")});
    EXPECT_EQ(items.height(), 748);
    EXPECT_GT(Difference(items, documents), 0.01);
    EXPECT_LT(Difference(items, backToItems), Same);
}

TEST_F(HostProgramTest, TheReportNamedIsTheOneTheRecordWindowOpens)
{
    const QImage second = Render({QStringLiteral("--boletim"), QStringLiteral("2"), QStringLiteral("--click"),
                                  QStringLiteral("B_Altera")});
    const QImage third = Render({QStringLiteral("--boletim"), QStringLiteral("3"), QStringLiteral("--click"),
                                 QStringLiteral("B_Altera")});
    EXPECT_GT(Difference(second, third), 0.001);
    EXPECT_LT(Difference(second, Render({QStringLiteral("--boletim"), QStringLiteral("2"),
                                         QStringLiteral("--click"), QStringLiteral("B_Altera")})),
              Same);
}

// Demo report 60 is by coupon and has no items yet: its document button is
// live and opens the document search over the record window.
TEST_F(HostProgramTest, TheDocumentButtonOfACouponReportOpensTheDocumentSearch)
{
    const QImage janela = Render({QStringLiteral("--boletim"), QStringLiteral("60"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera")});
    const QImage pesquisa = Render({QStringLiteral("--boletim"), QStringLiteral("60"),
                                    QStringLiteral("--click"), QStringLiteral("B_Altera/bNotaSaida")});
    EXPECT_EQ(janela.height(), 748);
    EXPECT_FALSE(pesquisa.isNull());
    EXPECT_GT(Difference(janela, pesquisa), 0.01);
}

// Demo report 501's re-invoicing order: the change button goes through the
// hidden order list to the order record window, which the host renders.
TEST_F(HostProgramTest, TheOrderChangeButtonOfAReinvoicedReportOpensTheOrderWindow)
{
    const QImage janela = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera")});
    const QImage pedido = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera/SpeedButton5")});
    EXPECT_EQ(janela.height(), 748);
    EXPECT_FALSE(pedido.isNull());
    EXPECT_GT(Difference(janela, pedido), 0.01);
}

// A step taken from a demo report's order record window: what it opens
// there (a window, or a page of the record window in the same frame) is
// left active instead of the record window.
struct OrderStepCase : casetable::NamedCase
{
    QString boletim;
    QString passo; // after the record window's own "B_Altera/SpeedButton5"
    bool mesmaMoldura = false;
};

class HostOrderStepTest : public HostProgramTest, public ::testing::WithParamInterface<OrderStepCase>
{
};

TEST_P(HostOrderStepTest, LeavesWhatItOpensActive)
{
    const OrderStepCase &c = GetParam();
    const QString pedido = QStringLiteral("B_Altera/SpeedButton5");
    const QImage janela = Render({QStringLiteral("--boletim"), c.boletim, QStringLiteral("--click"), pedido});
    HostRun run;
    const QImage aberto = Render({QStringLiteral("--boletim"), c.boletim, QStringLiteral("--click"),
                                  pedido + QLatin1Char('/') + c.passo},
                                 &run);
    ASSERT_FALSE(janela.isNull());
    ASSERT_FALSE(aberto.isNull()) << run.output.toStdString();
    if (c.mesmaMoldura) {
        EXPECT_EQ(janela.size(), aberto.size());
    }
    EXPECT_GT(Difference(janela, aberto), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostOrderStepTest,
    ::testing::Values(
        // The credit request window, for the order's customer.
        OrderStepCase{{"CreditRequestOpensForTheOrdersCustomer"},
                      QStringLiteral("501"),
                      QStringLiteral("B_SolicitaCredito")},
        // Demo report 36000's order of four items: from its products page
        // to its commission page.
        OrderStepCase{
            {"ItemsPageTurnsToTheCommissions"}, QStringLiteral("36000"), QStringLiteral("tabComissao"), true},
        // Demo report 41001 re-invoices through open order 41002: its item
        // priced below the table opens the price-release window filled
        // from the order.
        OrderStepCase{
            {"ItemOpensItsPriceRelease"}, QStringLiteral("41001"), QStringLiteral("btnLiberarPrecoVenda")}),
    casetable::CaseName);

// Demo report 42001 re-invoices through order 42001, distributed over three
// stores: its tab shows a quantity column per store (their cells' colour)
// beside the fixed band, and "Destinos" opens the stores dialog over it.
TEST_F(HostProgramTest, TheDistributedOrderShowsItsStoresAndTheirDialog)
{
    const QString aba = QStringLiteral("B_Altera/SpeedButton5/tabDistribuicaoRede");
    HostRun run;
    const QImage grade =
        Render({QStringLiteral("--boletim"), QStringLiteral("42001"), QStringLiteral("--click"), aba}, &run);
    ASSERT_FALSE(grade.isNull()) << run.output.toStdString();
    const QRgb quantidade = qRgb(255, 255, 128);
    qint64 celulas = 0;
    for (int y = 0; y < grade.height(); ++y)
        for (int x = 0; x < grade.width(); ++x)
            celulas += grade.pixel(x, y) == quantidade;
    EXPECT_GT(celulas, 1000) << "no store's quantity cells";
    const QImage lojas = Render({QStringLiteral("--boletim"), QStringLiteral("42001"),
                                 QStringLiteral("--click"), aba + QStringLiteral("/btnDestinos")},
                                &run);
    ASSERT_FALSE(lojas.isNull()) << run.output.toStdString();
    EXPECT_GT(Difference(grade, lojas), 0.01);
}

// Demo report 521 is released: its release button asks for the undo. Report
// 501 is releasable: the button releases it, and then offers the undo too.
TEST_F(HostProgramTest, TheReleaseButtonReleasesAndThenOffersTheUndo)
{
    const QString desfaz = QStringLiteral("Deseja desfazer a Liberação para o Faturamento?");
    HostRun run;
    Render({QStringLiteral("--boletim"), QStringLiteral("521"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/b_Liberar_Expedicao"), QStringLiteral("--answer"), QStringLiteral("no")},
           &run);
    EXPECT_TRUE(run.output.contains(desfaz)) << run.output.toStdString();
    Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/b_Liberar_Expedicao"), QStringLiteral("--answer"),
            QStringLiteral("yes")},
           &run);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Confirma a liberação para Faturamento?")))
        << run.output.toStdString();
    Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/b_Liberar_Expedicao"), QStringLiteral("--answer"), QStringLiteral("no")},
           &run);
    EXPECT_TRUE(run.output.contains(desfaz)) << run.output.toStdString();
}

// Report 501's order, open again: its item's criteria tab lists the item's
// reservations, and its two include buttons open the box and pallet dialogs
// on the demo stock of the item's product.
TEST_F(HostProgramTest, TheItemsReservationButtonsOpenTheBoxAndPalletDialogs)
{
    OnDemoDatabase("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 9601");
    const auto abre = [&](const char *botao) {
        return Render(
            {QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
             QStringLiteral("B_Altera/SpeedButton5/B_Altera/TabSheet2") + QString::fromLatin1(botao)});
    };
    const QImage aba = abre("");
    const QImage caixas = abre("/btnReservaCaixa");
    const QImage pallets = abre("/btnReservaPallet");
    ASSERT_FALSE(caixas.isNull());
    ASSERT_FALSE(pallets.isNull());
    EXPECT_GT(Difference(aba, caixas), 0.01);
    EXPECT_GT(Difference(caixas, pallets), 0.01);
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.ITEM_RESERVA_CAIXA"), 1) << "only opened";
}

// Report 503's order 9603 is paid by card through a checkout without an
// address: closing it asks the checkout, which sends nothing and finds no
// answer, so the order window raises the two-line text and the order stays
// open. Its record window and card history render before that.
TEST_F(HostProgramTest, ACardOrderIsNotClosedWhileTheCheckoutHasNoAddress)
{
    const QString pedido =
        QStringLiteral("B_Altera/cxGridDBTableView1[SEQUENCIAL_PEDIDO=9603].SEQUENCIAL_PEDIDO/SpeedButton5");
    EXPECT_FALSE(
        Render({QStringLiteral("--boletim"), QStringLiteral("503"), QStringLiteral("--click"), pedido})
            .isNull());
    EXPECT_FALSE(Render({QStringLiteral("--boletim"), QStringLiteral("503"), QStringLiteral("--click"),
                         pedido + QStringLiteral("/btnSituacaoPagamento")})
                     .isNull());
    const HostRun fecha = Start({QStringLiteral("--database"), DemoDatabase(), QStringLiteral("--snapshot"),
                                 Snapshot(), QStringLiteral("--boletim"), QStringLiteral("503"),
                                 QStringLiteral("--click"), pedido + QStringLiteral("/B_FecharPedido")});
    EXPECT_EQ(fecha.exitCode, 1);
    EXPECT_TRUE(fecha.output.contains(
        QStringLiteral("Erro ao comunicar com a Cielo \rRetorno da API vazio. Por favor verifique.")))
        << fecha.output.toStdString();
    EXPECT_EQ(OnDemoDatabase("SELECT NVL(FECHADO, 0) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9603"),
              0);
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                             "SEQUENCIAL_PEDIDO = 9603"),
              2);
}

// The same order's card history opens from its record window. A
// re-invoicing order is not cut: reopened, its cut buttons stay off and the
// host names the disabled one.
TEST_F(HostProgramTest, TheOrderWindowsPaymentHistoryOpensAndAReinvoicingOrderIsNotCut)
{
    const QString pedido = QStringLiteral("B_Altera/SpeedButton5/");
    const HostRun cortes =
        Start({QStringLiteral("--database"), DemoDatabase(), QStringLiteral("--snapshot"),
               dir.filePath(QStringLiteral("cortes.png")), QStringLiteral("--boletim"), QStringLiteral("501"),
               QStringLiteral("--click"), pedido + QStringLiteral("B_FecharPedido/btnListaCortesProdutos")});
    EXPECT_EQ(cortes.exitCode, 1);
    EXPECT_TRUE(cortes.output.contains(QStringLiteral("btnListaCortesProdutos")) &&
                cortes.output.contains(QStringLiteral("desabilitado")))
        << cortes.output.toStdString();
    const QImage janela = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera/SpeedButton5")});
    const QImage historico =
        Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
                pedido + QStringLiteral("btnSituacaoPagamento")});
    EXPECT_FALSE(janela.isNull());
    EXPECT_FALSE(historico.isNull());
    EXPECT_GT(Difference(janela, historico), 0.01);
}

// A destination customer of report 501 still without its order: the
// report's new-order button opens a new re-invoicing order for it.
TEST_F(HostProgramTest, TheNewOrderButtonOfAWaitingCustomerOpensANewOrderForIt)
{
    AguardaPedido(1001);
    const std::string pedidos = "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE CODIGO_CLIENTE = 1001";
    const double antes = OnDemoDatabase(pedidos);
    const QImage alterado = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                    QStringLiteral("--click"), QStringLiteral("B_Altera/SpeedButton5")});
    const QImage novo = Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
                                QStringLiteral("B_Altera/SpeedButton4")});
    ASSERT_FALSE(novo.isNull());
    EXPECT_GT(Difference(alterado, novo), 0.001) << "a new order, not the existing one";
    // Nothing is stored until the user saves the header.
    EXPECT_EQ(OnDemoDatabase(pedidos), antes);
}

// Report 501's destination customer 1002, not an enabled taxpayer: its new
// order, saved from the report's new-order path, is checked at the registry
// (company 1 asks for it), answered from the demo's cache with no request,
// and saved blocked with the occurrence and block rows; reopened, the order
// window's registry panel shows the status.
TEST_F(HostProgramTest, ANewOrderOfACustomerNotEnabledIsSavedBlockedFromTheRegistry)
{
    AguardaPedido(1002);
    const std::string bloqueados =
        "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE CODIGO_CLIENTE = 1002 AND SITUACAO_SINTEGRA = 'B'";
    const std::string ocorrencias =
        "SELECT COUNT(*) FROM TELVO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 1002 "
        "AND ARQUIVO LIKE '%<cSit>0</cSit>%'";
    const std::string historico = "SELECT COUNT(*) FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE "
                                  "CODIGO_CLIENTE = 1002 AND MOTIVO = 'NEGATIVADO - INATIVO NA SEFAZ'";
    const double antes[] = {OnDemoDatabase(bloqueados), OnDemoDatabase(ocorrencias),
                            OnDemoDatabase(historico)};
    HostRun gravado;
    Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/SpeedButton4/type:DBEdit1=21/B_Grava"), QStringLiteral("--answer"),
            QStringLiteral("no")},
           &gravado);
    EXPECT_TRUE(gravado.output.contains(QStringLiteral("respondida com não: Fechar o pedido?")))
        << gravado.output.toStdString();
    EXPECT_EQ(OnDemoDatabase(bloqueados), antes[0] + 1);
    EXPECT_EQ(OnDemoDatabase(ocorrencias), antes[1] + 1);
    EXPECT_EQ(OnDemoDatabase(historico), antes[2] + 1);

    const QString numero =
        QString::number(OnDemoDatabase("SELECT MAX(NUMERO_PEDIDO) FROM TELVO_VEN.PEDIDO WHERE CODIGO_CLIENTE "
                                       "= 1002 AND SITUACAO_SINTEGRA = 'B'"));
    const QStringList reabre{QStringLiteral("--window"), QStringLiteral("pedido=") + numero,
                             QStringLiteral("--click"), QStringLiteral("B_Altera")};
    const QImage bloqueado = Render(reabre);
    ASSERT_FALSE(bloqueado.isNull());
    bloqueado.save(testsupport::PngPath(QStringLiteral("host_pedido_sefaz_bloqueado.png")));
    OnDemoDatabase("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'H' WHERE NUMERO_PEDIDO = " +
                   numero.toStdString());
    EXPECT_GT(Difference(bloqueado, Render(reabre)), 0.0001) << "the panel shows the status";
}

// Deleting asks first; the answer decides, and the window's own refusal is
// shown as a message and ends nothing.
// Report 501's re-invoicing order, closed on its manifest, reopened from the
// report, filled again (its product is there already) and closed: the order
// window closes, the report lists the order and the database holds it closed.
TEST_F(HostProgramTest, AReinvoicingOrderIsReopenedFilledAndClosedFromItsReport)
{
    const QImage closed = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera/SpeedButton5")});
    EXPECT_EQ(OnDemoDatabase("SELECT FECHADO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9601"), 1);
    const QImage report = Render({QStringLiteral("--boletim"), QStringLiteral("501"),
                                  QStringLiteral("--click"), QStringLiteral("B_Altera")});
    const QImage after =
        Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
                QStringLiteral("B_Altera/SpeedButton5/B_FecharPedido/B_AdicionaItens/B_FecharPedido"),
                QStringLiteral("--answer"), QStringLiteral("yes")});
    EXPECT_NE(closed.size(), report.size()); // the order window, then the report window
    EXPECT_EQ(after.size(), report.size()) << "the order window did not close";
    EXPECT_EQ(OnDemoDatabase("SELECT FECHADO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9601"), 1);
    EXPECT_EQ(OnDemoDatabase("SELECT REVALIDAR_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9601"),
              0);
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 9601"), 1);
}

TEST_F(HostProgramTest, ConfirmationsAreAnsweredAsTold)
{
    HostRun run;
    Render({QStringLiteral("--boletim"), QStringLiteral("1"), QStringLiteral("--click"),
            QStringLiteral("B_Exclui"), QStringLiteral("--answer"), QStringLiteral("yes")},
           &run);
    EXPECT_TRUE(run.output.contains(QStringLiteral("respondida com sim"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Não é possível excluir o Boletim de Ocorrência pois ainda existem itens!")))
        << run.output.toStdString();
    EXPECT_EQ(Reports(1), 1);

    OnDemoDatabase("DELETE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV = 1");
    Render({QStringLiteral("--boletim"), QStringLiteral("1"), QStringLiteral("--click"),
            QStringLiteral("B_Exclui"), QStringLiteral("--answer"), QStringLiteral("no")});
    EXPECT_EQ(Reports(1), 1);
    Render({QStringLiteral("--boletim"), QStringLiteral("1"), QStringLiteral("--click"),
            QStringLiteral("B_Exclui"), QStringLiteral("--answer"), QStringLiteral("yes")});
    EXPECT_EQ(Reports(1), 0);
}

TEST_F(HostProgramTest, AWindowRaisingAnErrorEndsTheRunNamingTheStepAndTheWindow)
{
    // Only the record window reads the reception batches (their lines go
    // first: they refer to the batches).
    DemoServer()->runScript("DROP TABLE TELVO_VEN.ITEM_LOTE_DEVOLUCAO; DROP TABLE TELVO_VEN.LOTE_DEVOLUCAO;");
    const HostRun run = Start({QStringLiteral("--database"), DemoDatabase(), QStringLiteral("--snapshot"),
                               Snapshot(), QStringLiteral("--boletim"), QStringLiteral("1"),
                               QStringLiteral("--click"), QStringLiteral("B_Altera/tbsDocumentos")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("passo 1 (B_Altera): a janela TF_Boletim")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("levantou um erro: ORA-00942")))
        << run.output.toStdString();
}

struct PathFailure : casetable::NamedCase
{
    QStringList options;
    QString expected;
    bool comDemo = true; // false: the options are refused before any database is opened
};

class HostPathFailureTest : public HostProgramTest, public ::testing::WithParamInterface<PathFailure>
{
};

TEST_P(HostPathFailureTest, EndsNamingTheStepAndTheWindow)
{
    const PathFailure &c = GetParam();
    const HostRun run =
        Start(QStringList{QStringLiteral("--database"), c.comDemo ? DemoDatabase() : Database(),
                          QStringLiteral("--snapshot"), Snapshot()} +
              c.options);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(c.expected)) << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(Snapshot()));
}

const QString CancelaTres =
    QStringList{QStringLiteral("B_Localiza"),
                QStringLiteral("view_Pedido[NUMERO_PEDIDO=9105].NUMERO_PEDIDO/B_Cancela/"
                               "pick:cmbMotivo=Cliente desistiu da compra"),
                QStringLiteral("btnConfirmar/view_Pedido[NUMERO_PEDIDO=9104].NUMERO_PEDIDO/B_Cancela"),
                QStringLiteral("pick:cmbMotivo=Falta de estoque/btnConfirmar"),
                QStringLiteral("view_Pedido[NUMERO_PEDIDO=9108].NUMERO_PEDIDO/B_Cancela")}
        .join(QLatin1Char('/'));

INSTANTIATE_TEST_SUITE_P(
    Cases, HostPathFailureTest,
    ::testing::Values(
        PathFailure{
            {"NoSuchControl"},
            {"--click", "B_Nenhum"},
            "passo 1 (B_Nenhum): a janela TF_BoletimOcorrencia \"Boletim Ocorrência\" não tem o controle "
            "B_Nenhum"},
        // The record window's page, named once the list is active again.
        PathFailure{{"ControlOfAnotherWindow"},
                    {"--click", "B_Altera/B_Sair/tbsItem"},
                    "passo 3 (tbsItem): a janela TF_BoletimOcorrencia \"Boletim Ocorrência\" não tem o "
                    "controle tbsItem"},
        PathFailure{{"DisabledControl"},
                    {"--boletim", "3", "--click", "B_Altera/b_adiciona"},
                    "passo 2 (b_adiciona): o controle b_adiciona da janela TF_BoletimOcorrenciaDetalhe "
                    "\"Detalhes Boletim Ocorrência\" está desabilitado"},
        PathFailure{{"NoSuchPageInTheRecordWindow"},
                    {"--click", "B_Altera/tbsNenhuma"},
                    "passo 2 (tbsNenhuma): a janela TF_BoletimOcorrenciaDetalhe"},
        PathFailure{{"ConfirmationWithoutAnswer"},
                    {"--boletim", "1", "--click", "B_Exclui"},
                    "passo 1 (B_Exclui): a janela TF_BoletimOcorrencia"},
        PathFailure{{"ReportNotListed"}, {"--boletim", "999"}, "o boletim 999 não está na lista da janela"},
        // An exit check that answers with an error box refuses the value,
        // wherever it then puts the focus.
        PathFailure{
            {"AValueTheExitCheckRefusesWithABox"},
            {"--boletim", "500", "--click", "B_Altera/b_RecepcaoFisica/type:EdtDestino=4", "--answer", "yes"},
            "passo 3 (type:EdtDestino=4): o controle EdtDestino recusou \"4\": Atenção! Destino não "
            "cadastrado ou inativo no sistema"},
        // A control that keeps the focus after its exit refused the value.
        PathFailure{
            {"AValueTheControlKeepsTheFocusFor"},
            {"--boletim", "1", "--click", "B_Altera/b_adiciona/tick:CheckEtiqueta/type:DBEdit2=4100099"},
            "passo 4 (type:DBEdit2=4100099): o controle DBEdit2 recusou \"4100099\": Este número de "
            "Etiqueta não existe!"},
        PathFailure{{"AnItemTheListDoesNotHave"},
                    {"--click", "B_Novo/pick:cxDBRadioGroup2=Cupom"},
                    "cxDBRadioGroup2 não tem o item \"Cupom\" (tem: Pedido de Venda, Cupom de Venda, Nota "
                    "Devolução de Compra)"},
        PathFailure{
            {"TypingIntoAButton"}, {"--click", "type:B_Altera=1"}, "não tem o campo de texto B_Altera"},
        PathFailure{{"ACellOfNoRow"},
                    {"--click", "type:cxGrid1[ID_BOLETIM_OCORRENCIA_DEV=999].CODIGO_CLIENTE=1"},
                    "a grade cxGrid1 não tem linha com ID_BOLETIM_OCORRENCIA_DEV = 999"},
        // Three cancels, each asking first, and two answers.
        PathFailure{
            {"MoreConfirmationsThanAnswers"},
            {"--window", "pedido", "--click", CancelaTres, "--answer", "yes,yes"},
            "passo 11 (B_Cancela): a janela TF_DigitacaoPedido \"Digitação Pedido Venda\" pediu a "
            "confirmação 3 (\"Deseja cancelar o pedido selecionado ?\"), mas --answer tem só 2 respostas"},
        PathFailure{
            {"AnUnknownWindow"},
            {"--window", "nada"},
            "--window nada: janela desconhecida \"nada\"; as janelas são: boletim, liberacao, limite, "
            "pedido, pedido=N"},
        PathFailure{
            {"AnOrderNotInTheList"}, {"--window", "pedido=999999"}, "O pedido 999999 não está na lista"}),
    casetable::CaseName);

INSTANTIATE_TEST_SUITE_P(
    Usage, HostPathFailureTest,
    ::testing::Values(
        PathFailure{{"EmptyStep"}, {"--click", "B_Altera//tbsItem"}, "o passo 2 de --click", false},
        PathFailure{{"AnswerNeitherYesNorNo"}, {"--answer", "talvez"}, "--answer inválido", false},
        PathFailure{{"ReportNotANumber"}, {"--boletim", "um"}, "--boletim inválido", false},
        PathFailure{
            {"AStepOfNoKind"}, {"--click", "B_Novo/digite:DBEdit1=1"}, "\"digite:\" não é um passo", false},
        PathFailure{{"ASizeThatIsNoSize"}, {"--size", "grande"}, "--size inválido", false}),
    casetable::CaseName);

struct FailureCase
{
    const char *name;
    QStringList arguments; // "DB" stands for the database path
    bool withPassword;
    const char *expected;
    bool leavesDatabase;
};

class HostFailureTest : public HostProgramTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(HostFailureTest, EndsWithAClearMessage)
{
    const FailureCase &c = GetParam();
    QStringList arguments;
    for (const QString &a : c.arguments)
        arguments << (a == QStringLiteral("DB") ? Database() : a);
    const HostRun run = Start(arguments, c.withPassword);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.expected))) << run.output.toStdString();
    EXPECT_EQ(QFile::exists(Database()), c.leavesDatabase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostFailureTest,
    ::testing::Values(
        FailureCase{"NoPassword", {"--database", "DB"}, false, "BOLETIM_DEMO_PASSWORD", false},
        FailureCase{"UnknownUser", {"--database", "DB", "--user", "NINGUEM"}, true, "ORA-01017", true},
        FailureCase{
            "LanguageNotANumber", {"--database", "DB", "--language", "pt"}, true, "Idioma inválido", false},
        FailureCase{
            "LanguageOutOfRange", {"--database", "DB", "--language", "4"}, true, "Idioma inválido", false},
        FailureCase{
            "CompanyNotANumber", {"--database", "DB", "--company", "1;"}, true, "Empresa inválido", false},
        FailureCase{
            "BothModes", {"--database", "DB", "--modal", "--modeless"}, true, "--modal ou --modeless", false},
        FailureCase{"ClickWithoutSnapshot",
                    {"--database", "DB", "--click", "B_Altera"},
                    true,
                    "valem só com --snapshot",
                    false},
        FailureCase{"MissingModule",
                    {"--database", "DB", "--module", "/nao/existe.so"},
                    true,
                    "não foi possível carregar o módulo",
                    true}),
    [](const auto &info) { return std::string(info.param.name); });

// Report 501's re-invoicing order, reopened: its item's expedition criteria
// tab with the demo's two criteria.
TEST_F(HostProgramTest, TheOrderItemWindowShowsItsExpeditionCriteria)
{
    const auto abre = [&](const char *passos) {
        return Render({QStringLiteral("--boletim"), QStringLiteral("501"), QStringLiteral("--click"),
                       QString::fromLatin1(passos), QStringLiteral("--answer"), QStringLiteral("yes")});
    };
    // The record window first: the close button's reopening stays in the database.
    const QImage pedido = abre("B_Altera/SpeedButton5");
    const QImage criterios = abre("B_Altera/SpeedButton5/B_FecharPedido/B_Altera/TabSheet2");
    EXPECT_FALSE(criterios.isNull());
    EXPECT_GT(Difference(pedido, criterios), 0.01);
}

} // namespace
