// The record window's "Safe Trace" tab as the user drives it: when it
// shows (also after a load assembly), its status row, and its four actions
// with their questions, logs and stored documents, one order's document
// stored whole or not at all.

#include "RomaneioIntegracoesFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "StatementLog.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TQuery.h"

#include <QDir>

namespace {

using testdb::num;
using testdb::text;

// Customer 500 takes part; 501 is of its group (headquartered at 500's
// number); 502 neither.
class RomaneioSafeTrace : public RomaneioIntegracoesFixture
{
protected:
    // Order 100 starts with customer 502, outside the group, so the tab is hidden by default.
    // Tests that need it move the order to 500 or add orders of 500 or 501.
    RomaneioSafeTrace()
    {
        Cliente(500, "11.111.111/0001-11", nullptr, 1);
        Cliente(501, "11.111.111/0002-22", "11.111.111/0001-11", 0);
        Cliente(502, "33.333.333/0001-33", nullptr, 0);
        Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 502");
    }
    // A null matriz is stored as a database null, meaning no headquarters number. The code is cast
    // to int for the name because std::to_string of a double would give "500.000000".
    void Cliente(double codigo, const char *cgc, const char *matriz, int ativo)
    {
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(codigo)},
                                        {"RAZAO_SOCIAL", text("Cliente " + std::to_string(int(codigo)))},
                                        {"CGC", text(cgc)},
                                        {"CGC_MATRIZ", matriz ? text(matriz) : dbserver::Value::null()},
                                        {"ATIVO_SAFE_TRACE", num(ativo)}});
    }
    // Adds an order on manifest 10 with an invoice numbered ten times the order, so order 101 gets
    // 1010 and the numbers do not collide between orders.
    void PedidoDoCliente(double pedido, double cliente)
    {
        Pedido(pedido, 10, "CODIGO_CLIENTE = " + std::to_string(int(cliente)));
        Nota(pedido * 10, pedido);
    }
    // Stores the manifest's traceability row as generated the day before. It sets no sending date,
    // whatever the status. Id and manifest are fixed, so a test calls it once.
    void LinhaSafeTrace(const char *situacao)
    {
        db.exec(std::string(
                    "INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, XML_REMESSA, "
                    "DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) VALUES (1, 10, '<guardado/>', "
                    "TO_DATE('19/05/2024 09:15', 'DD/MM/YYYY HH24:MI'), 'GERADOR', '") +
                situacao + "', 0)");
    }
    // A null status reads as "<null>", which keeps it apart from an empty text in a failed
    // comparison.
    std::string Situacao()
    {
        const auto v = db.value("SELECT SITUACAO FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 10");
        return v.isNull() ? "<null>" : v.bytes;
    }
};

// ---- when the tab shows

struct AbaCase : casetable::NamedCase
{
    // The customer and the company setting vary independently, so the table shows that both are
    // needed for the tab.
    double cliente;      // of order 100
    const char *integra; // the company's INTEGRA_SAFE_TRACE
    bool visivel;
};

class RomaneioSafeTraceAba : public RomaneioSafeTrace, public ::testing::WithParamInterface<AbaCase>
{
};

TEST_P(RomaneioSafeTraceAba, TheTabShowsForAParticipatingCustomerGroup)
{
    const AbaCase &c = GetParam();
    // Customer and setting are stored before the window opens, since the check reads the tab right
    // after opening.
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100,
           "CODIGO_CLIENTE = " + std::to_string(int(c.cliente)));
    Parametros(std::string("INTEGRA_SAFE_TRACE = ") + c.integra);
    Altera(10, [&](TF_Romaneio_Detalhe &d) { EXPECT_EQ(d.tabSafeTrace->TabVisible(), c.visivel); });
}

// Customer 501 has its own flag at 0 and still shows the tab, through the headquarters number it
// shares with 500. An unset company setting counts as off, like "0".
INSTANTIATE_TEST_SUITE_P(Casos, RomaneioSafeTraceAba,
                         ::testing::Values(AbaCase{{"ParticipatingCustomer"}, 500, "1", true},
                                           AbaCase{{"ItsGroup"}, 501, "1", true},
                                           AbaCase{{"OutsideAnyGroup"}, 502, "1", false},
                                           AbaCase{{"CompanyOff"}, 500, "0", false},
                                           AbaCase{{"CompanyUnset"}, 500, "NULL", false}),
                         casetable::CaseName);

// Without the company's switch the participating orders are not even read.
TEST_F(RomaneioSafeTrace, TheCompanySwitchOffReadsNoCustomerGroup)
{
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    // The run with "1" is the control: it proves that the log does catch the query when it
    // happens, so the empty result with "0" means something.
    for (const char *integra : {"0", "1"}) {
        SCOPED_TRACE(integra);
        Parametros(std::string("INTEGRA_SAFE_TRACE = ") + integra);
        // Created after the setting is stored and anew in each pass, so it holds just the
        // statements of one window opening.
        testdb::StatementLog log(db, database);
        Altera(10, [&](TF_Romaneio_Detalhe &) {});
        EXPECT_EQ(log.naming("ATIVO_SAFE_TRACE").empty(), *integra == '0');
    }
}

TEST_F(RomaneioSafeTrace, TheTabAppearsWhenAnAssemblyAddsAParticipatingOrder)
{
    PedidoDoCliente(101, 501);
    // The order is created with its invoice and then taken off the manifest, which leaves it free
    // for the assembly to add.
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 101, "SEQUENCIAL_ROMANEIO = NULL");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Order 100 is still the outsider's, so the tab starts hidden; otherwise the later check
        // would prove nothing.
        EXPECT_FALSE(d.tabSafeTrace->TabVisible());
        // The hook stands in for the assembly window and makes the one change that matters here: a
        // participating order lands on the manifest behind the open window's back.
        d.MontagemCarga = [&](bool) {
            db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 10 WHERE SEQUENCIAL_PEDIDO = 101");
        };
        d.PageControl1->setCurrentWidget(d.TabSheet2);
        // The click runs the hook and must then work out the tab's visibility again, without the
        // window being reopened.
        d.B_MontagemCarga->Click();
        EXPECT_TRUE(d.tabSafeTrace->TabVisible());
    });
}

// Opened from an incident report the manifest is only shown: no action of
// either partner tab can be used in any trip state, also after the tabs
// were entered (entering applies the trip's button rule again). Opened
// from its list the same manifest can be worked on.
TEST_F(RomaneioSafeTrace, OpenedFromAnIncidentReportThePartnerTabsActionsAreDisabled)
{
    PedidoDoCliente(101, 500);
    for (const char *estado : {"NULL", "'M'", "'A'"}) {
        SCOPED_TRACE(estado);
        // The states are SQL literals, quotes included, because they are pasted into the update;
        // NULL is a trip without any status.
        Manifesto(std::string("STATUS_MONITORAMENTO = ") + estado);
        AlteraDoBoletim(10, [&](TF_Romaneio_Detalhe &d) {
            // Both tabs have to be on show first, or disabled buttons on hidden tabs would satisfy
            // the test.
            ASSERT_TRUE(d.tabMonitoramento->TabVisible());
            ASSERT_TRUE(d.tabSafeTrace->TabVisible());
            // The monitoring tab is entered twice, the second time coming from the other tab, so
            // the button rule runs again after both tabs have been used.
            for (TTabSheet *aba : {d.tabMonitoramento, d.tabSafeTrace, d.tabMonitoramento}) {
                Entra(d, aba);
                ASSERT_EQ(d.PageControl1->ActivePage(), aba);
                for (TSpeedButton *b :
                     {d.btnEnvia, d.btnMarcarEnviado, d.btnCancelar, d.btnExportarXMLEnvio,
                      d.btnExportarXMLRetorno, d.btnRegrarXMLSafeTrace, d.btnEnviarXMLSafeTrace,
                      d.btnExportarXMLSafeTrace, d.btnMarcarEnviadoSafeTrace})
                    EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
                EXPECT_TRUE(d.edtProtocoloMonitoramento->ReadOnly());
            }
        });
        // The counterpart opened from the list proves that the buttons were off because of the
        // incident report and not because of the trip state.
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            Entra(d, d.tabSafeTrace);
            EXPECT_TRUE(d.btnEnviarXMLSafeTrace->Enabled());
            Entra(d, d.tabMonitoramento);
            EXPECT_TRUE(d.btnExportarXMLEnvio->Enabled());
            // The protocol can be typed only in state 'M'. The comparison goes through std::string
            // since estado is a plain character pointer.
            EXPECT_EQ(d.edtProtocoloMonitoramento->ReadOnly(), std::string(estado) != "'M'");
        });
    }
}

TEST_F(RomaneioSafeTrace, TheStatusRowIsPendingWithoutATraceabilityRow)
{
    PedidoDoCliente(101, 500);
    for (const bool linha : {false, true}) {
        SCOPED_TRACE(linha ? "with its row" : "without a row");
        // The row is inserted in the second pass, so the same world is seen first without it and
        // then with it.
        if (linha)
            LinhaSafeTrace("E");
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            Entra(d, d.tabSafeTrace);
            // There is one record even without a stored row, so the labels and the manifest number
            // always have something to show.
            EXPECT_EQ(d.Q_SafeTrace->RecordCount(), 1);
            EXPECT_EQ(d.txtSituacaoSafeTrace->Caption(),
                      linha ? QStringLiteral("Enviado") : QStringLiteral("Pendente"));
            EXPECT_EQ(d.txtUsuarioGeracaoSafeTrace->Caption(), linha ? QStringLiteral("GERADOR") : QString());
            EXPECT_EQ(d.txtDataGeracaoSafeTrace->Caption().isEmpty(), !linha);
            // Empty in both passes: the stored row has status "E" but no sending date, and the
            // label must not invent one from the status.
            EXPECT_TRUE(d.txtDataEnvioSafeTrace->Caption().isEmpty());
            EXPECT_EQ(d.Q_SafeTrace->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsInteger(), 10);
        });
    }
}

// ---- "Regerar XML"

TEST_F(RomaneioSafeTrace, RegeneratingLogsEachOrderAndGoesOnAfterAFailure)
{
    // Orders 100 and 101 belong to customer 500 and 102 to its group, so three of the four orders
    // are due for generation.
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    PedidoDoCliente(101, 500);
    PedidoDoCliente(102, 501);
    PedidoDoCliente(103, 502); // outside: not generated
    // The failure is placed on the middle order, so that there is one success before it and one
    // after it.
    safeTrace.pedidosComFalha = {101};
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabSafeTrace);
        dialogs.Answer(mrYes);
        d.btnRegrarXMLSafeTrace->Click();
        // The log starts with an empty line. A "+" marks a success and a "!" a failure; the
        // failure of 101 takes that order's place and does not end the list.
        EXPECT_EQ(Log(*d.richPregressoSafeTrace),
                  QStringList(
                      {QString(), QStringLiteral("Iniciando a geração do XML de Integração SafeTrace..."),
                       QStringLiteral("+ Pedido: 100 XML de Integração SafeTrace gerado com sucesso!"),
                       QStringLiteral("! Erro na geração dos dados de Integração Safe Trace: pedido 101 sem "
                                      "caixas"),
                       QStringLiteral("+ Pedido: 102 XML de Integração SafeTrace gerado com sucesso!")}));
        // Refreshed: the row the first document created.
        EXPECT_FALSE(d.Q_SafeTrace->FieldByName(QStringLiteral("ID_SAFETRACE"))->IsNull());
    });
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Confirma a geração do XML Integração SafeTrace?")});
    // Order 101 has a generating call but no storing call, because its failure came first. Order
    // 103 has neither.
    EXPECT_EQ(safeTrace.chamadas, QStringList({QStringLiteral("Gerar 100"), QStringLiteral("Gravar 100"),
                                               QStringLiteral("Gerar 101"), QStringLiteral("Gerar 102"),
                                               QStringLiteral("Gravar 102")}));
    EXPECT_EQ(db.count("TELVO_VEN.SAFETRACE_PEDIDO"), 2);
    EXPECT_EQ(db.count("TELVO_VEN.SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO = 101"), 0);
}

TEST_F(RomaneioSafeTrace, RegeneratingAnsweredNoOnlyRefreshes)
{
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabSafeTrace);
        dialogs.Answer(mrNo);
        d.btnRegrarXMLSafeTrace->Click();
        // The lone empty line shows that the log was reset but generation was never announced.
        EXPECT_EQ(Log(*d.richPregressoSafeTrace), QStringList{QString()});
    });
    EXPECT_TRUE(safeTrace.chamadas.isEmpty());
}

// As a plain object the fixture can be rebuilt for the fault walk; the using lines open up what
// its callbacks need.
class MundoSafeTrace : public RomaneioSafeTrace
{
public:
    void TestBody() override {}
    using RomaneioSafeTrace::Altera;
    using RomaneioSafeTrace::db;
    using RomaneioSafeTrace::dialogs;
    using RomaneioSafeTrace::Log;
};

// Each order's document is the manifest's row and the order's: a failing
// write logs the order in red and leaves neither.
TEST(RomaneioSafeTraceFalhas, AnOrdersDocumentIsStoredWholeOrNotAtAll)
{
    std::optional<MundoSafeTrace> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoSafeTrace>(mundo, [](MundoSafeTrace &m) {
        // The one order is given to the participating customer, so a single document is generated
        // and the last log line is about it.
        m.Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    });
    QStringList log;
    std::optional<std::string> erro;
    walk.unit = [&] {
        // The unit runs many times over the walk, so results of the previous run are cleared
        // before they can be mistaken for this one's.
        log.clear();
        erro.reset();
        mundo->dialogs.Answer(mrYes);
        mundo->dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
        mundo->Altera(10, [&](TF_Romaneio_Detalhe &d) {
            // An exception leaving the click is recorded here rather than let through, so the log
            // can still be read and the callbacks can tell an escaped error from a logged one.
            try {
                d.btnRegrarXMLSafeTrace->Click();
            } catch (const std::exception &e) {
                erro = e.what();
            }
            // Copied while the window is open, because the callbacks run after it is gone.
            log = MundoSafeTrace::Log(*d.richPregressoSafeTrace);
        });
    };
    walk.afterSuccess = [&] {
        EXPECT_FALSE(erro.has_value());
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("+ Pedido: 100"))) << log.join('\n').toStdString();
        EXPECT_EQ(mundo->db.count("TELVO_VEN.SAFETRACE_PEDIDO"), 1);
    };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        // Unlike a removal, a failed write must not come out of the click: the handler turns it
        // into a log line. The message dereferences erro only when the check fails, which is when
        // it holds a value.
        EXPECT_FALSE(erro.has_value()) << *erro;
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("! "))) << log.join('\n').toStdString();
    };
    // At least two writes are expected, the manifest's row and the order's, so a walk that broke
    // neither cannot pass.
    EXPECT_GE(testdb::WalkWriteFaults(walk), 2);
}

// ---- "Enviar XML"

struct EnvioSafeTraceCase : casetable::NamedCase
{
    bool guardado;  // a document is stored
    int transmitir; // the answer to the first question
    // Zero works as "not asked" because neither mrYes nor mrNo is zero.
    int regerar;    // to the second, 0 when not asked
    QString falha;
    QStringList chamadas;
    QStringList log;
};

class RomaneioSafeTraceEnvio : public RomaneioSafeTrace,
                               public ::testing::WithParamInterface<EnvioSafeTraceCase>
{
};

const QString IniciandoEnvio = QStringLiteral("Iniciando o envio do XML de Integração SafeTrace...");
const QString Enviado = QStringLiteral("+ XML de Integração SafeTrace enviado com sucesso!");

TEST_P(RomaneioSafeTraceEnvio, SendingTheDocuments)
{
    const EnvioSafeTraceCase &c = GetParam();
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    if (c.guardado)
        LinhaSafeTrace("P");
    safeTrace.falhaEnvio = c.falha;
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabSafeTrace);
        dialogs.Answer(c.transmitir);
        // The second answer is queued only where the second question is expected, which is when no
        // document is stored.
        if (c.regerar)
            dialogs.Answer(c.regerar);
        d.btnEnviarXMLSafeTrace->Click();
        EXPECT_EQ(Log(*d.richPregressoSafeTrace), c.log);
    });
    EXPECT_EQ(safeTrace.chamadas, c.chamadas);
}

// With a stored document the recorded call is "com-xml 0"; with none, and Yes to generating, it
// becomes "sem-xml 1". Declining the generation comes after the start was logged, so that line
// stays without a result, while No to the first question logs nothing beyond the empty line.
INSTANTIATE_TEST_SUITE_P(
    Casos, RomaneioSafeTraceEnvio,
    ::testing::Values(
        EnvioSafeTraceCase{{"TheStoredOne"},
                           true,
                           mrYes,
                           0,
                           {},
                           {QStringLiteral("Enviar com-xml 0 1")},
                           {QString(), IniciandoEnvio, Enviado}},
        EnvioSafeTraceCase{{"NothingStoredGenerated"},
                           false,
                           mrYes,
                           mrYes,
                           {},
                           {QStringLiteral("Enviar sem-xml 1 1")},
                           {QString(), IniciandoEnvio, Enviado}},
        EnvioSafeTraceCase{
            {"NothingStoredNotGenerated"}, false, mrYes, mrNo, {}, {}, {QString(), IniciandoEnvio}},
        EnvioSafeTraceCase{{"Failing"},
                           true,
                           mrYes,
                           0,
                           QStringLiteral("Falha no envio do XML. Erro: FALHA estrutura Pedido: 100"),
                           {QStringLiteral("Enviar com-xml 0 1")},
                           {QString(), IniciandoEnvio,
                            QStringLiteral("! Falha no envio do XML. Erro: FALHA estrutura Pedido: 100")}},
        EnvioSafeTraceCase{{"AnsweredNo"}, true, mrNo, 0, {}, {}, {QString()}}),
    casetable::CaseName);

// ---- "Marcar Enviado"

TEST_F(RomaneioSafeTrace, MarkingAsSentChangesOnlyAnExistingRow)
{
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    // Each call opens the window anew, answers the question and checks the status shown
    // afterwards, so changes made between calls are seen.
    const auto marca = [&](int resposta, const QString &mostrado) {
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            Entra(d, d.tabSafeTrace);
            dialogs.Answer(resposta);
            d.btnMarcarEnviadoSafeTrace->Click();
            EXPECT_EQ(d.txtSituacaoSafeTrace->Caption(), mostrado);
        });
    };
    // Yes without a stored row is not an error: the status stays pending and no row is created.
    marca(mrYes, QStringLiteral("Pendente"));
    EXPECT_EQ(db.count("TELVO_VEN.SAFETRACE"), 0);
    LinhaSafeTrace("P");
    // With a row in place, No must leave both the label and the stored status alone.
    marca(mrNo, QStringLiteral("Pendente"));
    EXPECT_EQ(Situacao(), "P");
    marca(mrYes, QStringLiteral("Enviado"));
    EXPECT_EQ(Situacao(), "E");
    // Two calls for two Yes answers: the first found no row to change, the last changed it. The No
    // in between made none.
    EXPECT_EQ(safeTrace.chamadas, QStringList({QStringLiteral("Situacao E"), QStringLiteral("Situacao E")}));
    EXPECT_EQ(dialogs.Texts().first(),
              QStringLiteral("Atenção! Com esta operação a situação da integração será "
                             "alterada para Enviado. Confirma?"));
}

// ---- "Exportar XML"

TEST_F(RomaneioSafeTrace, ExportingWritesOneFilePerStoredOrderOrWarns)
{
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100, "CODIGO_CLIENTE = 500");
    const QString arquivo = Arquivo(QStringLiteral("XMLIntegracaoSafeTrace_ROM10.xml"));
    const QString Iniciando = QStringLiteral("Iniciando a geração XML de Integração Safe Trace...");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabSafeTrace);
        // The file is asked for before the missing document is noticed, so the file answer comes
        // first and the OK for the warning second.
        dialogs.AnswerFile(arquivo).Answer(mrOk);
        d.btnExportarXMLSafeTrace->Click();
        EXPECT_EQ(Log(*d.richPregressoSafeTrace), QStringList({QString(), Iniciando}));
        // The timer must be off again even when the export ends early with a warning.
        EXPECT_FALSE(d.Timer1->Enabled());
    });
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Atenção! O XML de Integração Safe Trace ainda não foi gerado! ")});
    EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Warning);
    // Choosing a file name must not leave an empty file behind when there is nothing to export.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    // The suggested name carries the manifest number and no extension.
    EXPECT_EQ(dialogs.FileRequests()[0].fileName, QStringLiteral("XMLIntegracaoSafeTrace_ROM10"));
    EXPECT_EQ(dialogs.FileRequests()[0].filterIndex, 3);

    // Only the order's own row is added and none in SAFETRACE, so the export depends on the
    // documents stored per order.
    db.exec("INSERT INTO TELVO_VEN.SAFETRACE_PEDIDO (ID_SAFETRACE_PEDIDO, SEQUENCIAL_PEDIDO, XML_REMESSA) "
            "VALUES (1, 100, '<pedido>100</pedido>')");
    // The chosen name serves as a pattern: "_PED100" goes in before the extension, turning
    // "..._ROM10.xml" into "..._ROM10_PED100.xml", so several orders would not overwrite each
    // other.
    const QString pedido = Arquivo(QStringLiteral("XMLIntegracaoSafeTrace_ROM10_PED100.xml"));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabSafeTrace);
        dialogs.AnswerFile(arquivo);
        d.btnExportarXMLSafeTrace->Click();
        // The log names the file really written, not the one chosen in the dialog, and closes with
        // an empty line.
        EXPECT_EQ(Log(*d.richPregressoSafeTrace),
                  QStringList({QString(), Iniciando,
                               QStringLiteral("+ Arquivo XML de Integração Safe Trace gerado com sucesso! "),
                               QStringLiteral("+ ") + pedido, QString()}));
    });
    // The stored document must reach the file unchanged.
    EXPECT_EQ(Conteudo(pedido), QStringLiteral("<pedido>100</pedido>"));
}

} // namespace
