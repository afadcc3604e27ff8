// The host walks the module's windows as a user would: each kind of click
// step once through a real window, the windows opened by name, answers per
// confirmation, windows rendered at their own size, and the help and first
// run a new user meets.

#include "HostFixture.h"

#include "CaseTable.h"
#include "PngPath.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>

namespace {

class HostWalkTest : public HostProgramTest
{
protected:
    HostRun Walk(const QStringList &options)
    {
        HostRun run;
        const QImage picture = Render(options, &run);
        EXPECT_FALSE(picture.isNull()) << run.output.toStdString();
        return run;
    }
};

// A report typed and saved from the main window is stored as typed: its
// fields typed, each left with Tab so that its check runs, and an option of
// a radio group picked by its caption.
struct SavedReportCase : casetable::NamedCase
{
    const char *steps;
    const char *stored; // counts the report as typed
};

class HostSavedReportTest : public HostWalkTest, public ::testing::WithParamInterface<SavedReportCase>
{
};

TEST_P(HostSavedReportTest, IsStoredAsTyped)
{
    const SavedReportCase &c = GetParam();
    EXPECT_EQ(OnDemoDatabase(c.stored), 0);
    Walk({QStringLiteral("--click"), QString::fromUtf8(c.steps), QStringLiteral("--answer"),
          QStringLiteral("yes")});
    EXPECT_EQ(OnDemoDatabase(c.stored), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boletins, HostSavedReportTest,
    ::testing::Values(
        SavedReportCase{
            {"ANewReportTypedFromTheMainWindow"},
            "B_Novo/type:DBEdit1=1001/type:DBEdit2=9001/type:DBEdit3=1/type:DBEdit4=Sr. Almeida/B_Grava",
            "SELECT COUNT(*) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE CODIGO_CLIENTE = 1001 "
            "AND SEQUENCIAL_PEDIDO = 9001 AND CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1 AND CONTATO = 'Sr. Almeida'"},
        SavedReportCase{
            {"ACouponReportPickedAndItsCouponTyped"},
            "B_Novo/type:DBEdit1=1012/pick:cxDBRadioGroup2=Cupom de Venda/type:DBENotaSaida=880103/"
            "type:DBEdit3=1/B_Grava",
            "SELECT COUNT(*) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE CODIGO_CLIENTE = 1012 "
            "AND OPCAO_DEVOLUCAO = 'C'"}),
    casetable::CaseName);

// A key reaches the focused control, and the window's shortcut answers it.
TEST_F(HostWalkTest, AKeyDoesWhatItsShortcutDoes)
{
    const QImage byKey = Render({QStringLiteral("--boletim"), QStringLiteral("3"), QStringLiteral("--click"),
                                 QStringLiteral("key:Alt+Enter")});
    const QImage byButton = Render({QStringLiteral("--boletim"), QStringLiteral("3"),
                                    QStringLiteral("--click"), QStringLiteral("B_Altera")});
    EXPECT_EQ(byKey.height(), 748) << "the record window";
    EXPECT_LT(Difference(byKey, byButton), Same);
}

// Ticking a check box: the item dialog's "by tag" mode, then the shipped box
// typed in it.
TEST_F(HostWalkTest, AnItemByTagIsTypedWithItsBoxTickedAndSaved)
{
    Walk({QStringLiteral("--boletim"), QStringLiteral("1"), QStringLiteral("--click"),
          QStringLiteral(
              "B_Altera/b_adiciona/type:DBEdit1=505/tick:CheckEtiqueta/type:DBEdit2=4105601/B_Grava"),
          QStringLiteral("--answer"), QStringLiteral("yes")});
    EXPECT_EQ(OnDemoDatabase("SELECT TIPO_DEVOLUCAO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE "
                             "ID_BOLETIM_OCORRENCIA_DEV = 1 AND NUMERO_CAIXA = 4105601"),
              2);
}

// Ticking grid cells, found by a key value and by their number: the tag
// dialog adds the ticked boxes for the destination customer typed.
TEST_F(HostWalkTest, TickedTagsAreAddedForTheDestinationCustomer)
{
    Walk({QStringLiteral("--boletim"), QStringLiteral("500"), QStringLiteral("--click"),
          QStringLiteral(
              "B_Altera/b_adiciona/type:Edt_Cliente=1003/tick:cxGrid1DBTableEtiqueta[3].SELECIONADO/"
              "tick:cxGrid1DBTableEtiqueta[NUMERO_CAIXA=4500006].SELECIONADO/"
              "tick:cxGrid1DBTableEtiqueta[NUMERO_CAIXA=4500008].SELECIONADO/"
              "untick:cxGrid1DBTableEtiqueta[NUMERO_CAIXA=4500008].SELECIONADO/B_Grava"),
          QStringLiteral("--answer"), QStringLiteral("yes")});
    EXPECT_EQ(OnDemoDatabase("SELECT SUM(QUANTIDADE) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE "
                             "ID_BOLETIM_OCORRENCIA_DEV = 500 AND CLIENTE_DESTINO_REFATURAMENTO = 1003"),
              2);
}

// Report 503's customer 1003 still waits for its re-invoicing order: the new
// order opens with the customer resolved, takes the report's product and is
// saved, put on the report's manifest, with no message on the way.
TEST_F(HostWalkTest, AReportsNewReinvoicingOrderTakesItsItemsAndSavesWithNoMessage)
{
    const HostRun run =
        Walk({QStringLiteral("--boletim"), QStringLiteral("503"), QStringLiteral("--click"),
              QStringLiteral("B_Altera/SpeedButton4/type:DBEdit1=21/key:Tab/type:DBEdit5=10/type:DBEdit6=1/"
                             "type:DBEdit11=1/B_AdicionaItens/B_Grava"),
              QStringLiteral("--answer"), QStringLiteral("no")});
    EXPECT_FALSE(run.output.contains(QStringLiteral("mensagem"))) << run.output.toStdString();
    EXPECT_EQ(
        OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = 1003 "
                       "AND P.ORIGEM = 'R' AND P.SEQUENCIAL_REGIAO_VENDA = 1 AND P.SEQUENCIAL_ROMANEIO = 721 "
                       "AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO I "
                       "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"),
        1);
}

// Typing into a grid cell: a store's quantity of a distributed order.
TEST_F(HostWalkTest, AStoresQuantityIsTypedInItsCell)
{
    Walk({QStringLiteral("--boletim"), QStringLiteral("42001"), QStringLiteral("--click"),
          QStringLiteral("B_Altera/SpeedButton5/tabDistribuicaoRede/"
                         "type:cxGridDistribuicaoRedeDBBTV[1].QUANTIDADE_1=2")});
    EXPECT_EQ(OnDemoDatabase("SELECT QUANTIDADE_1 FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
                             "SEQUENCIAL_ITEM_PEDIDO = 42001"),
              2);
}

// A click on a grid cell makes its row current: the order list cancels the
// order clicked, with the reason picked in a lookup combo.
TEST_F(HostWalkTest, TheOrderClickedInTheListIsCancelledWithTheReasonPicked)
{
    const std::string cancelled = "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE SITUACAO = 'C'";
    const double before = OnDemoDatabase(cancelled);
    Walk({QStringLiteral("--window"), QStringLiteral("pedido"), QStringLiteral("--click"),
          QStringLiteral("B_Localiza/view_Pedido[NUMERO_PEDIDO=9105].NUMERO_PEDIDO/B_Cancela/"
                         "pick:cmbMotivo=Cliente desistiu da compra/btnConfirmar"),
          QStringLiteral("--answer"), QStringLiteral("yes")});
    EXPECT_EQ(
        OnDemoDatabase("SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO FROM TELVO_VEN.PEDIDO WHERE SITUACAO = 'C' "
                       "AND SEQUENCIAL_PEDIDO = 9105"),
        2);
    EXPECT_EQ(OnDemoDatabase(cancelled), before + 1) << "only the order clicked";
}

// A list of answers answers the confirmations in order: the reception is
// confirmed, its undo at the second press refused.
TEST_F(HostWalkTest, AListOfAnswersAnswersEachConfirmationInOrder)
{
    const HostRun run = Walk(
        {QStringLiteral("--boletim"), QStringLiteral("500"), QStringLiteral("--click"),
         QStringLiteral("B_Altera/b_RecepcaoFisica/type:EdtDestino=2/type:edtAlmoxarifado=2/SpeedButton2/"
                        "b_RecepcaoFisica"),
         QStringLiteral("--answer"), QStringLiteral("yes,no")});
    const qsizetype yes =
        run.output.indexOf(QStringLiteral("respondida com sim: Confirma a geração da Recepção"));
    const qsizetype no = run.output.indexOf(QStringLiteral("respondida com não: Deseja desfazer a Recepção"));
    EXPECT_GE(yes, 0) << run.output.toStdString();
    EXPECT_GT(no, yes) << run.output.toStdString();
    EXPECT_EQ(OnDemoDatabase("SELECT RECEPCAO_FISICA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE "
                             "ID_BOLETIM_OCORRENCIA_DEV = 500"),
              1);
}

// --window opens each list as a window of its own, at its own size (the
// incident list, shown maximised, at the desktop size).
struct NamedWindowCase : casetable::NamedCase
{
    QString window;
    QSize size;
};

class HostNamedWindowTest : public HostProgramTest, public ::testing::WithParamInterface<NamedWindowCase>
{
};

TEST_P(HostNamedWindowTest, OpensAsAWindowOfItsOwn)
{
    const NamedWindowCase &c = GetParam();
    HostRun run;
    const QImage picture = Render({QStringLiteral("--window"), c.window}, &run);
    EXPECT_EQ(picture.size(), c.size) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostNamedWindowTest,
    ::testing::Values(NamedWindowCase{{"Boletim"}, QStringLiteral("boletim"), QSize(1280, 720)},
                      NamedWindowCase{{"Pedido"}, QStringLiteral("pedido"), QSize(1180, 640)},
                      NamedWindowCase{{"Liberacao"}, QStringLiteral("liberacao"), QSize(960, 520)},
                      NamedWindowCase{{"Limite"}, QStringLiteral("limite"), QSize(1300, 560)},
                      NamedWindowCase{{"Romaneio"}, QStringLiteral("romaneio"), QSize(1100, 560)},
                      NamedWindowCase{{"Remessa"}, QStringLiteral("remessa"), QSize(1120, 560)}),
    casetable::CaseName);

// pedido=N searches order N as the user would and makes it current: the
// record window opens on it, and "Adiciona" is live on the demo's open order.
TEST_F(HostWalkTest, AnOrderNamedByItsNumberIsTheOneTheRecordWindowOpens)
{
    const QImage empty = Render({QStringLiteral("--window"), QStringLiteral("pedido")});
    const QImage found = Render({QStringLiteral("--window"), QStringLiteral("pedido=49001")});
    EXPECT_GT(Difference(empty, found), 0.001);
    const QImage item =
        Render({QStringLiteral("--window"), QStringLiteral("pedido=49001"), QStringLiteral("--click"),
                QStringLiteral("B_Altera/B_Adiciona/type:Codigo_Produto=507/type:DBEdit2=5/B_Novo"),
                QStringLiteral("--answer"), QStringLiteral("no")});
    EXPECT_FALSE(item.isNull());
    EXPECT_DOUBLE_EQ(
        OnDemoDatabase("SELECT VALOR_UNITARIO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                       "49001 AND SEQUENCIAL_PRODUTO = 7"),
        25.9)
        << "the week's promotion";
}

// The list's day planning as a dispatcher uses it: an available order of
// the day ticked in its grid and put with ">" on planned manifest 770,
// whose orders the "Pedidos" sub-tab then shows.
TEST_F(HostWalkTest, TheDayPlanningPutsATickedOrderOnAPlannedManifest)
{
    const QImage plano =
        Render({QStringLiteral("--window"), QStringLiteral("romaneio"), QStringLiteral("--click"),
                QStringLiteral("tbsPlanejamento/tick:grdPedidoDisponivel[NUMERO_PEDIDO=95920].SELECIONADO/"
                               "grdRomaneioPlanejado[SEQUENCIAL_ROMANEIO=770].SEQUENCIAL_ROMANEIO/"
                               "btnAdicionaPedido/tbsPedidoRomaneio")});
    ASSERT_FALSE(plano.isNull());
    plano.save(testsupport::PngPath(QStringLiteral("host_romaneio_planejamento.png")));
    EXPECT_EQ(
        OnDemoDatabase("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 95920"),
        770);
    EXPECT_EQ(
        OnDemoDatabase("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 95920"), 1);
}

// romaneio=N shows manifest N's day with N current, so the record window
// opens on it; releasing it runs the registry check of its customers: a
// customer the registry has no answer for asks the override, which a second
// user's login grants; a customer not enabled refuses the release, the
// check's report showing why; an unknown manifest ends the run naming it.
TEST_F(HostWalkTest, AManifestNamedByItsNumberIsReleasedThroughTheLoginOverride)
{
    const QImage hoje = Render({QStringLiteral("--window"), QStringLiteral("romaneio")});
    const QImage ontem = Render({QStringLiteral("--window"), QStringLiteral("romaneio=737")});
    EXPECT_GT(Difference(hoje, ontem), 0.001);
    EXPECT_EQ(OnDemoDatabase("SELECT LIBERADO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 761"), 0);
    HostRun liberacao;
    Render({QStringLiteral("--window"), QStringLiteral("romaneio=761"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/tick:DBCheckBox2/B_Grava/B_Sair/type:Usuario=SUPERVISOR/type:Senha=") +
                Password,
            QStringLiteral("--answer"), QStringLiteral("yes")},
           &liberacao);
    EXPECT_TRUE(liberacao.output.contains(QStringLiteral("Existem pedidos que não puderam ser consultados")))
        << liberacao.output.toStdString();
    EXPECT_EQ(OnDemoDatabase("SELECT LIBERADO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 761"), 1);
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(1) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 761 AND "
                             "SITUACAO_SEFAZ_EXPEDICAO = 'N'"),
              1);

    const QImage consulta =
        Render({QStringLiteral("--window"), QStringLiteral("romaneio=760"), QStringLiteral("--click"),
                QStringLiteral("B_Altera/tick:DBCheckBox2/B_Grava")});
    ASSERT_FALSE(consulta.isNull());
    EXPECT_EQ(consulta.width(), 547);
    consulta.save(testsupport::PngPath(QStringLiteral("host_romaneio_consulta_sefaz.png")));
    HostRun recusa;
    Render({QStringLiteral("--window"), QStringLiteral("romaneio=760"), QStringLiteral("--click"),
            QStringLiteral("B_Altera/tick:DBCheckBox2/B_Grava/B_Sair")},
           &recusa);
    EXPECT_TRUE(recusa.output.contains(QStringLiteral("possui Cliente(s) Bloqueado(s)")))
        << recusa.output.toStdString();
    EXPECT_EQ(OnDemoDatabase("SELECT LIBERADO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 760"), 0);

    for (const char *desconhecido : {"romaneio=731", "romaneio=999999"}) {
        const HostRun run = Start({QStringLiteral("--database"), DemoDatabase(), QStringLiteral("--window"),
                                   QString::fromLatin1(desconhecido), QStringLiteral("--snapshot"),
                                   dir.filePath(QStringLiteral("nenhum.png"))});
        EXPECT_EQ(run.exitCode, 1) << desconhecido;
        const QString numero = QString::fromLatin1(desconhecido).mid(9);
        EXPECT_TRUE(run.output.contains(QStringLiteral("O romaneio %1 não está na lista.").arg(numero)))
            << run.output.toStdString();
    }
}

// The record window's two partner tabs on the module's own services: the
// demo company's trip account has no password, so "Enviar" is refused in
// the log and the trip stays pending; its traceability partner listens
// nowhere, so "Enviar XML" generates and stores the documents, fails, sets
// the manifest back to pending and queues one e-mail to the recipient.
TEST_F(HostWalkTest, ThePartnerTabsSendThroughTheModulesServicesAndReportTheirFailures)
{
    const QStringList manifesto{QStringLiteral("--window"), QStringLiteral("romaneio=820"),
                                QStringLiteral("--click")};
    const QImage parado = Render(manifesto + QStringList{QStringLiteral("B_Altera/tabMonitoramento")});
    const QImage recusado =
        Render(manifesto + QStringList{QStringLiteral("B_Altera/tabMonitoramento/btnEnvia")});
    ASSERT_FALSE(recusado.isNull());
    EXPECT_GT(Difference(parado, recusado), 0.001) << "the refusal is logged";
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 820 AND "
                             "NVL(STATUS_MONITORAMENTO, 'P') = 'P'"),
              1);

    const double emails = OnDemoDatabase("SELECT COUNT(*) FROM TELVO.NOTIFICACAO");
    const QImage falha =
        Render(manifesto + QStringList{QStringLiteral("B_Altera/tabSafeTrace/btnEnviarXMLSafeTrace"),
                                       QStringLiteral("--answer"), QStringLiteral("yes,yes")});
    ASSERT_FALSE(falha.isNull());
    falha.save(testsupport::PngPath(QStringLiteral("host_romaneio_safetrace_falha.png")));
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 820 AND "
                             "SITUACAO = 'P' AND XML_REMESSA IS NOT NULL"),
              1);
    EXPECT_EQ(OnDemoDatabase("SELECT COUNT(*) FROM TELVO.NOTIFICACAO"), emails + 1);
}

// "Exportar XML" with the save dialog answered by --save-as: with nothing
// stored the warning and no file; once "Regerar XML" stored the documents,
// one file per order of a participating customer beside the chosen name,
// each the order's document (the order of a customer that only belongs to
// the group has its document stored, not exported).
TEST_F(HostWalkTest, TheTraceabilityExportWritesOneFilePerOrderBesideTheChosenFile)
{
    QTemporaryDir pasta;
    const QString escolhido = QDir(pasta.path()).filePath(QStringLiteral("A.xml"));
    const QStringList manifesto{QStringLiteral("--window"), QStringLiteral("romaneio=820"),
                                QStringLiteral("--save-as"), escolhido, QStringLiteral("--click")};
    HostRun run;
    Render(manifesto + QStringList{QStringLiteral("B_Altera/tabSafeTrace/btnExportarXMLSafeTrace")}, &run);
    EXPECT_TRUE(run.output.contains(QStringLiteral("ainda não foi gerado"))) << run.output.toStdString();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());

    const QImage exportado = Render(
        manifesto +
            QStringList{QStringLiteral("B_Altera/tabSafeTrace/btnRegrarXMLSafeTrace/btnExportarXMLSafeTrace"),
                        QStringLiteral("--answer"), QStringLiteral("yes")},
        &run);
    ASSERT_FALSE(exportado.isNull());
    exportado.save(testsupport::PngPath(QStringLiteral("host_romaneio_safetrace_exportado.png")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("salvar como"))) << run.output.toStdString();
    const std::string guardados =
        "SELECT COUNT(*) FROM TELVO_VEN.SAFETRACE_PEDIDO S JOIN TELVO_VEN.PEDIDO P ON "
        "P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO JOIN TELVO_FIN.CLIENTE C ON "
        "C.CODIGO_CLIENTE = P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_ROMANEIO = 820 AND "
        "S.XML_REMESSA IS NOT NULL";
    const double documentos = OnDemoDatabase(guardados + " AND C.ATIVO_SAFE_TRACE = 1");
    ASSERT_GT(documentos, 0);
    EXPECT_GT(OnDemoDatabase(guardados), documentos);
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), int(documentos)) << arquivos.join(QLatin1Char(' ')).toStdString();
    static const QRegularExpression nome(QStringLiteral("^A_PED(\\d+)\\.xml$"));
    for (const QString &arquivo : arquivos) {
        const QRegularExpressionMatch pedido = nome.match(arquivo);
        ASSERT_TRUE(pedido.hasMatch()) << arquivo.toStdString();
        EXPECT_EQ(
            OnDemoDatabase("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                           pedido.captured(1).toStdString()),
            820);
        QFile f(QDir(pasta.path()).filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("numeroPedido>" + pedido.captured(1).toUtf8()))
            << arquivo.toStdString();
    }
}

// A dialog is rendered as itself; --size forces a size.
TEST_F(HostWalkTest, ADialogIsRenderedAtItsOwnSizeUnlessASizeIsForced)
{
    const QStringList reception{QStringLiteral("--boletim"), QStringLiteral("500"),
                                QStringLiteral("--click"),   QStringLiteral("B_Altera/b_RecepcaoFisica"),
                                QStringLiteral("--answer"),  QStringLiteral("yes")};
    EXPECT_EQ(Render(reception).size(), QSize(420, 170));
    EXPECT_EQ(Render(reception + QStringList{QStringLiteral("--size"), QStringLiteral("640x400")}).size(),
              QSize(640, 400));
}

// Help and version need no display; the help names the default database.
TEST_F(HostWalkTest, HelpAndVersionNeedNoDisplay)
{
    QTemporaryDir folder;
    const auto noDisplay = [&](QProcessEnvironment &env, QProcess &process) {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        process.setWorkingDirectory(folder.path());
    };
    const HostRun help = Start({QStringLiteral("--help")}, false, noDisplay);
    EXPECT_EQ(help.exitCode, 0) << help.output.toStdString();
    for (const QString &expected :
         {QStringLiteral("--window <NAME[=KEY]>"), QStringLiteral("type:NOME=TEXTO"),
          QStringLiteral("key:TECLA"), QStringLiteral("1280x720"),
          QDir(folder.path()).absoluteFilePath(QStringLiteral("demo.db"))})
        EXPECT_TRUE(help.output.contains(expected))
            << expected.toStdString() << " in " << help.output.toStdString();
    const HostRun version = Start({QStringLiteral("--version")}, false, noDisplay);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith(QStringLiteral("boletim-host "))) << version.output.toStdString();
}

// The first run says it is making the demo database; no snapshot run prints
// the two lines every headless run of Qt would.
TEST_F(HostWalkTest, TheFirstRunSaysItCreatesTheDemoAndHeadlessRunsPrintNoNoise)
{
    const QStringList options{QStringLiteral("--database"), Database(), QStringLiteral("--snapshot"),
                              Snapshot()};
    const HostRun first = Start(options);
    const HostRun second = Start(options);
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_EQ(first.output.count(QStringLiteral("criando o banco de demonstração")), 1)
        << first.output.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("criando"))) << second.output.toStdString();
    for (const HostRun &run : {first, second}) {
        EXPECT_FALSE(run.output.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("raise()"))) << run.output.toStdString();
    }
}

// A database made before a pull that changed the schema, or an empty file,
// is refused by name with what to do for the demo; the file is left as it
// was.
TEST_F(HostWalkTest, ADatabaseOfAnotherVersionOrAnEmptyFileIsRefusedByName)
{
    const QString old = DemoDatabase();
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(old.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "UPDATE DBSERVER_VERSION SET VERSION = 'anterior'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    const QString empty = dir.filePath(QStringLiteral("vazio.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    for (const auto &[file, reason] :
         {std::pair{old, QStringLiteral("banco de dados de outra versão (%1: versão anterior;")},
          std::pair{empty, QStringLiteral("o arquivo %1 está vazio")}}) {
        const HostRun run =
            Start({QStringLiteral("--database"), file, QStringLiteral("--snapshot"), Snapshot()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(reason.arg(file))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("Para a demonstração, apague o arquivo %1").arg(file)))
            << run.output.toStdString();
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "the host wrote into the empty file";
}

// The grid texts ship beside the host, Portuguese where the module reads.
TEST(HostGridTexts, ThePortugueseTextsAreWhereTheModuleReadsThem)
{
    const QString file =
        QFileInfo(QStringLiteral(BOLETIM_HOST_PATH)).dir().filePath(QStringLiteral("traducaodevexpress.ini"));
    TGridLocalizer localizer;
    ASSERT_TRUE(localizer.LoadFromFile(file)) << file.toStdString();
    EXPECT_EQ(localizer.Languages().size(), 3);
    EXPECT_EQ(localizer.LanguageName(), QStringLiteral("Português (Brasil)"));
    EXPECT_EQ(localizer.Text(QStringLiteral("sGridNoDataInfo"), {}),
              QStringLiteral("<Nenhum dado para exibir>"));
}

} // namespace
