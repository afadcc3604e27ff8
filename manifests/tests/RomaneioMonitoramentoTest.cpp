// The record window's "Monitoramento" tab as the user drives it: when it
// shows, its buttons by the trip's state, the send with its checks, the
// record by hand with the protocol dialog, the cancellation, the two
// exports with their progress dots, and the state's save under another
// user's change and under failing writes.

#include "RomaneioIntegracoesFixture.h"
#include "U_RomaneioDetalheMonitoramento.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "WhereChanged.h"

#include <chrono>

namespace {

// First log line of every send that is tried, including those the checks stop before the service
// is called.
const QString Iniciando = QStringLiteral("Iniciando o envio do XML da Viagem...");
// The envelope as the service double returns it, password included. It must stay defined above
// Aceita and Recusada, which copy it while the file's constants are initialised in order.
const QString Envelope = QStringLiteral("<Envelope><Login>transp</Login><Senha>segredo</Senha></Envelope>");
// What the record is expected to keep of that envelope: the same text with the password element
// emptied.
const QString EnvelopeSemSenha = QStringLiteral("<Envelope><Login>transp</Login><Senha></Senha></Envelope>");

// ---- the tab and its buttons

struct BotoesCase : casetable::NamedCase
{
    // Written as SQL, since it is pasted into an assignment: NULL bare, a letter inside its own
    // quotes.
    const char *estado; // STATUS_MONITORAMENTO
    // Whether each button is enabled: send, mark as sent, cancel and export of the answer. The
    // export of the sent envelope has no column because it is expected enabled in every state.
    bool enviar, marcar, cancelar, retorno;
    TColor cor;
    // Checked twice, as the field's read-only flag and as its background, so that the user sees
    // whether it takes typing.
    bool protocoloEditavel;
};

class RomaneioMonitoramentoBotoes : public RomaneioIntegracoesFixture,
                                    public ::testing::WithParamInterface<BotoesCase>
{
};

// The state is stored before the window opens, so the buttons are judged by what the record holds
// and not by what was clicked.
TEST_P(RomaneioMonitoramentoBotoes, TheTripsStateSetsTheButtonsTheStatusColourAndTheProtocol)
{
    const BotoesCase &c = GetParam();
    // For the case "Sent" the text becomes STATUS_MONITORAMENTO = 'A'.
    Manifesto(std::string("STATUS_MONITORAMENTO = ") + c.estado);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // An ASSERT leaves just this lambda, which is enough to skip the checks on a tab that is
        // not there.
        ASSERT_TRUE(d.tabMonitoramento->TabVisible());
        Entra(d, d.tabMonitoramento);
        EXPECT_EQ(d.btnEnvia->Enabled(), c.enviar);
        EXPECT_EQ(d.btnMarcarEnviado->Enabled(), c.marcar);
        EXPECT_EQ(d.btnCancelar->Enabled(), c.cancelar);
        EXPECT_TRUE(d.btnExportarXMLEnvio->Enabled());
        EXPECT_EQ(d.btnExportarXMLRetorno->Enabled(), c.retorno);
        EXPECT_EQ(d.txtSituacao->Font()->Color(), c.cor);
        EXPECT_EQ(d.edtProtocoloMonitoramento->ReadOnly(), !c.protocoloEditavel);
        EXPECT_EQ(d.edtProtocoloMonitoramento->Color(), c.protocoloEditavel ? clWindow : clBtnFace);
    });
}

// A trip can be sent or marked while it has no state or is in 'P', and cancelled in 'M' or 'A'.
// Those two differ in the protocol alone: typed by hand it stays editable, given by the service it
// is locked. A cancelled trip can be neither sent nor cancelled again, but its answer can still be
// exported.
INSTANTIATE_TEST_SUITE_P(
    Estados, RomaneioMonitoramentoBotoes,
    ::testing::Values(BotoesCase{{"NeverSent"}, "NULL", true, true, false, false, clNavy, false},
                      BotoesCase{{"Pending"}, "'P'", true, true, false, false, clNavy, false},
                      BotoesCase{{"Cancelled"}, "'C'", false, false, false, true, clRed, false},
                      BotoesCase{{"SentByHand"}, "'M'", false, false, true, true, clGreen, true},
                      BotoesCase{{"Sent"}, "'A'", false, false, true, true, clGreen, false}),
    casetable::CaseName);

// The log takes the focus with each line; the tabs still tell each change.
TEST_F(RomaneioIntegracoesFixture, EnteringTheMonitoringTabEmptiesItsLogEachTime)
{
    // Both rounds run in one open window, because what is tested is the second entry and not a
    // freshly built tab.
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        for (int vez = 0; vez < 2; ++vez) {
            Entra(d, d.tabMonitoramento);
            d.btnEnvia->Click();
            // The send adds its lines after the empty first one, so more than one line proves
            // there is something to clear.
            EXPECT_GT(Log(*d.richProgresso).size(), 1);
            EXPECT_TRUE(d.richProgresso->Focused());
            Entra(d, d.TabSheet1);
            EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
            Entra(d, d.tabMonitoramento);
            EXPECT_EQ(d.PageControl1->ActivePage(), d.tabMonitoramento);
            // An emptied log reads as one empty line and not as an empty list. That is why the
            // expected logs in the other tests start with an empty string.
            EXPECT_EQ(Log(*d.richProgresso), QStringList{QString()});
        }
    });
}

TEST_F(RomaneioIntegracoesFixture, TheMonitoringTabHidesForAnUninvoicedLoadAndForATransshipment)
{
    // Each opening looks at a different reason to hide the tab: a transshipment, then a load with
    // an uninvoiced order, then the company parameter switched off.
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_TRUE(d.tabMonitoramento->TabVisible());
        // The carrier's exit applies the rule again to what the record holds.
        d.MainTable->FieldByName(QStringLiteral("TRANSBORDO_CARGA"))->SetValue(Variant(1));
        // The exit handler is called directly. The flag was set in the open record, so the tab
        // must follow the record's current value and not the one it was opened with.
        d.DBEdit2Exit(d.DBEdit2);
        EXPECT_FALSE(d.tabMonitoramento->TabVisible());
    });
    db.insert("TELVO_VEN.PRODUTO",
              {{"SEQUENCIAL_PRODUTO", testdb::num(1)}, {"CODIGO_PRODUTO", testdb::text("1")}});
    Pedido(101, 10);
    // The item counts here: the send case AnOrderWithoutInvoice adds the same order without one
    // and still works on the tab.
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", testdb::num(1)},
                                        {"SEQUENCIAL_PEDIDO", testdb::num(101)},
                                        {"SEQUENCIAL_PRODUTO", testdb::num(1)}});
    // A new opening, so the rule runs over the order just added.
    Altera(10, [&](TF_Romaneio_Detalhe &d) { EXPECT_FALSE(d.tabMonitoramento->TabVisible()); });
    Parametros("UTILIZA_MONITORAMENTO_VIAGEM = 0");
    // Without the item the load is no longer uninvoiced, so that reason cannot be what hides the
    // tab in the last opening.
    db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
    Altera(10, [&](TF_Romaneio_Detalhe &d) { EXPECT_FALSE(d.tabMonitoramento->TabVisible()); });
}

// ---- "Enviar"

struct EnvioCase : casetable::NamedCase
{
    const char *preparo; // SQL run first, or nullptr
    // What the service double answers if it is called. The cases stopped by a check also carry an
    // accepted answer, so a send that slipped through would show up as state 'A'.
    romaneio::RespostaMonitoramento resposta;
    QStringList log; // after the two opening lines
    bool chamado;    // the service was called
    // The record's columns after the send, as text. A NULL column reads "<null>".
    std::string estado, protocolo, xmlEnvio, xmlRetorno;
};

class RomaneioMonitoramentoEnvio : public RomaneioIntegracoesFixture,
                                   public ::testing::WithParamInterface<EnvioCase>
{
};

// Follows one send from the click to the database: the checks on orders and invoices, the call to
// the service, the log, the buttons and the columns written. A failed check ends it before the
// call.
TEST_P(RomaneioMonitoramentoEnvio, SendingTheTrip)
{
    const EnvioCase &c = GetParam();
    // Old documents are stored first, so each case can tell a document that was replaced from one
    // that was left alone.
    Manifesto("XML_ENVIO_MONITORAMENTO = '<antigo/>', XML_RETORNO_MONITORAMENTO = '<antigo-retorno/>'");
    // Runs before the window opens, so the pending order or invoice is already there for the
    // checks.
    if (c.preparo)
        db.exec(c.preparo);
    monitoramento.envio = c.resposta;
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabMonitoramento);
        d.btnEnvia->Click();
        EXPECT_EQ(Log(*d.richProgresso), QStringList({QString(), Iniciando}) + c.log);
        // The buttons follow the new state at once, without the window being reopened: after an
        // accepted send, sending is off and cancelling is on.
        EXPECT_EQ(d.btnEnvia->Enabled(), c.estado != "A");
        EXPECT_EQ(d.btnCancelar->Enabled(), c.estado == "A");
    });
    // The double records each call as one line of text. An empty list proves that the check
    // stopped the send before it reached the service.
    EXPECT_EQ(monitoramento.chamadas,
              c.chamado ? QStringList{QStringLiteral("Enviar 0 10 1")} : QStringList());
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), c.estado);
    EXPECT_EQ(Coluna("PROTOCOLO_ENVIO_MONI"), c.protocolo);
    EXPECT_EQ(Coluna("XML_ENVIO_MONITORAMENTO"), c.xmlEnvio);
    EXPECT_EQ(Coluna("XML_RETORNO_MONITORAMENTO"), c.xmlRetorno);
    // The integration text, the user and the time belong to an accepted send. A refused one may
    // store its documents but must leave these three null.
    const bool enviado = c.estado == "A";
    EXPECT_EQ(Coluna("SITUACAO_INTEGRACAO"), enviado ? "Integrado" : "<null>");
    EXPECT_EQ(Coluna("USUARIO_ENVIO_MONITORAMENTO"), enviado ? "TESTE" : "<null>");
    EXPECT_EQ(Coluna("TO_CHAR(DATA_ENVIO_MONITORAMENTO, 'DD/MM/YYYY HH24:MI')"),
              enviado ? "20/05/2024 10:30" : "<null>");
}

// The accepted answer: sent envelope, returned document, code and message. The code 4321 is what
// ends up stored as the protocol.
const romaneio::RespostaMonitoramento Aceita{Envelope, QStringLiteral("<ok/>"), 4321,
                                             QStringLiteral("4321 - Viagem cadastrada")};
// The refused answer has a negative code, which is shown in the log through the message and is not
// stored as a protocol.
const romaneio::RespostaMonitoramento Recusada{Envelope, QStringLiteral("<erro/>"), -1,
                                               QStringLiteral("-1 - Placa inválida")};

// The two checks leave the old documents in place and list the pending numbers. A refusal by the
// service does replace both documents, so the record shows what was exchanged, but sets no state.
// An answer with no documents keeps the old ones: "<antigo/>" survives. In each case that stores
// the envelope, it is the one with the password emptied.
INSTANTIATE_TEST_SUITE_P(
    Casos, RomaneioMonitoramentoEnvio,
    ::testing::Values(
        EnvioCase{
            {"AnOrderWithoutInvoice"},
            "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO) "
            "VALUES (101, 1, 10, 'F')",
            Aceita,
            {QStringLiteral(
                 "! Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todos os "
                 "pedidos estejam faturados e as notas fiscais transmitidas."),
             QStringLiteral("! Pedidos pendentes: 101")},
            false,
            "<null>",
            "<null>",
            "<antigo/>",
            "<antigo-retorno/>"},
        EnvioCase{{"AnInvoiceNotTransmitted"},
                  "UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'G'",
                  Aceita,
                  {QStringLiteral(
                       "! Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todas as "
                       "notas fiscais estejam transmitidas."),
                   QStringLiteral("! Notas Fiscais pendentes: 5001")},
                  false,
                  "<null>",
                  "<null>",
                  "<antigo/>",
                  "<antigo-retorno/>"},
        EnvioCase{{"RefusedByTheServiceStoresItsDocuments"},
                  nullptr,
                  Recusada,
                  {QStringLiteral("! Erro: -1 - Placa inválida")},
                  true,
                  "<null>",
                  "<null>",
                  EnvelopeSemSenha.toStdString(),
                  "<erro/>"},
        EnvioCase{{"NothingBuiltKeepsTheStoredDocuments"},
                  nullptr,
                  {},
                  {QStringLiteral("! Erro: ")},
                  true,
                  "<null>",
                  "<null>",
                  "<antigo/>",
                  "<antigo-retorno/>"},
        EnvioCase{{"Accepted"},
                  nullptr,
                  Aceita,
                  {QStringLiteral("+ Envio do XML Concluído!"), QStringLiteral("+ 4321 - Viagem cadastrada")},
                  true,
                  "A",
                  "4321",
                  EnvelopeSemSenha.toStdString(),
                  "<ok/>"}),
    casetable::CaseName);

// While this user has the manifest open another one cannot record its trip
// by hand: the row is held, and this user's send is the one written.
TEST_F(RomaneioIntegracoesFixture, AnotherUserCannotChangeTheTripOfAnOpenManifest)
{
    db.addUser("OUTRO", "outra");
    // The row is held on purpose: a moment's wait for it ends in the same
    // refusal as a user's five seconds.
    db.server().setLockWait(std::chrono::milliseconds(100));
    monitoramento.envio = Aceita;
    // A connection of its own is needed: a row held by this user's session can refuse another
    // session, not itself.
    const auto outro = db.connect("OUTRO", "outra");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Must run while the window is open, since it is the open record that holds the row. Any
        // exception will do; the kind of error is not part of the rule.
        EXPECT_ANY_THROW(outro
                             ->prepare("UPDATE TELVO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'M', "
                                       "PROTOCOLO_ENVIO_MONI = 77 WHERE SEQUENCIAL_ROMANEIO = 10")
                             ->execute());
        // The same row is still writable for the user who holds it, so the send goes through after
        // the other one was refused.
        d.btnEnvia->Click();
    });
    // 'A' with 4321 is this user's send. The other user's update would have left 'M' with 77.
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), "A");
    EXPECT_EQ(Coluna("PROTOCOLO_ENVIO_MONI"), "4321");
    EXPECT_EQ(Coluna("XML_RETORNO_MONITORAMENTO"), "<ok/>");
}

// The fixture as a plain object, so that the fault walk can build worlds itself instead of getting
// one from the test framework. The using lines make public what the walk's lambdas touch from
// outside.
class MundoMonitoramento : public RomaneioIntegracoesFixture
{
public:
    // GoogleTest leaves the test body pure virtual, so the class could not be created without this
    // empty one.
    void TestBody() override {}
    using RomaneioIntegracoesFixture::Altera;
    using RomaneioIntegracoesFixture::Coluna;
    using RomaneioIntegracoesFixture::db;
    using RomaneioIntegracoesFixture::dialogs;
    using RomaneioIntegracoesFixture::monitoramento;
};

// Sends a trip the service accepts while the fault walk makes database writes fail. The callbacks
// below say what to do, what a clean run must have stored, and that a failed run must report its
// error.
TEST(RomaneioMonitoramentoFalhas, AnAcceptedSendLeavesEveryTableAsItWasWhenAWriteFails)
{
    // Empty until the walk fills it. It is declared before the walk because the lambdas hold it by
    // reference and read whichever world is current.
    std::optional<MundoMonitoramento> mundo;
    // The setup goes through the walk so that a fresh world has the accepted answer too; setting
    // it once here would not reach later worlds.
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoMonitoramento>(
        mundo, [](MundoMonitoramento &m) { m.monitoramento.envio = Aceita; });
    std::optional<std::string> erro;
    walk.unit = [&] {
        // Clears what an earlier run left, or an old error would make a clean run look failed.
        erro.reset();
        // A failing write may bring up a message that no run can script in advance, so any
        // unexpected question is answered with OK.
        mundo->dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
        mundo->Altera(10, [&](TF_Romaneio_Detalhe &d) {
            try {
                d.btnEnvia->Click();
            } catch (const std::exception &e) {
                // Caught inside the lambda, so the exception is noted and the window still closes
                // in the normal way.
                erro = e.what();
            }
        });
    };
    walk.afterSuccess = [&] {
        EXPECT_FALSE(erro.has_value());
        EXPECT_EQ(mundo->Coluna("STATUS_MONITORAMENTO"), "A");
        EXPECT_EQ(mundo->Coluna("XML_RETORNO_MONITORAMENTO"), "<ok/>");
    };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        // A failed write has to come out of the click as an exception. A send that swallowed it
        // would look like a success to the user.
        EXPECT_TRUE(erro.has_value());
    };
    // The lower bound keeps the test from passing when the walk found hardly any writes to fail.
    EXPECT_GE(testdb::WalkWriteFaults(walk), 3);
}

// ---- "Marcar Enviado" and its protocol dialog

struct ProtocoloCase : casetable::NamedCase
{
    // Typed into the dialog exactly as given, so it may be empty or not a number.
    const char *digitado;
    bool cancela;     // "C&ancelar" after typing
    QString mensagem; // the refusal shown, empty when accepted
    // The record afterwards. A refusal and a cancelled dialog both leave the two columns null.
    std::string estado, protocolo;
};

class RomaneioMonitoramentoProtocolo : public RomaneioIntegracoesFixture,
                                       public ::testing::WithParamInterface<ProtocoloCase>
{
};

// Covers the whole path of one click: the question, the modal dialog with its checks on the typed
// number, then the log, the controls and the record. The state 'M' in the case stands for an
// accepted number.
TEST_P(RomaneioMonitoramentoProtocolo, MarkingAsSentTakesTheTypedProtocol)
{
    const ProtocoloCase &c = GetParam();
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabMonitoramento);
        // The answer and the dialog's script are both queued before the click, which does not
        // return until the question and the dialog are over.
        dialogs.Answer(mrYes);
        script.Then([&](TForm &f) {
            // The cast to a reference throws if some other form opens, so a wrong dialog cannot
            // pass for this one.
            auto &p = dynamic_cast<TF_RomaneioDetalheMonitoramento &>(f);
            EXPECT_EQ(p.Caption(), QStringLiteral("Informe o número do Protocolo Monitoramento "));
            EXPECT_TRUE(p.edtProtocolo->Text().isEmpty());
            // "&Confirmar" first, "C&ancelar" right beside it.
            EXPECT_LT(p.B_Confirmar->Left(), p.B_Sair->Left());
            // The gap between the buttons: the distance between their left edges less the width of
            // the first, at most 4 pixels.
            EXPECT_LE(p.B_Sair->Left() - p.B_Confirmar->Left() - p.B_Confirmar->Width(), 4);
            p.edtProtocolo->SetText(QString::fromUtf8(c.digitado));
            if (!c.cancela) {
                // The refusal's message appears inside the Confirm click, so its answer has to be
                // waiting by then.
                if (!c.mensagem.isEmpty())
                    dialogs.Answer(mrOk);
                p.B_Confirmar->Click();
            }
            // A refusal keeps the dialog open.
            if (p.ModalResult() == mrNone)
                p.B_Sair->Click();
        });
        d.btnMarcarEnviado->Click();
        const bool aceito = c.estado == "M";
        // A refused or cancelled protocol writes nothing to the log; just the empty line is left.
        EXPECT_EQ(Log(*d.richProgresso),
                  aceito ? QStringList({QString(), QStringLiteral("+ Romaneio Integrado!")})
                         : QStringList{QString()});
        EXPECT_EQ(d.btnCancelar->Enabled(), aceito);
        // The field unlocks right after marking, in line with the "SentByHand" row of the buttons'
        // table.
        EXPECT_EQ(d.edtProtocoloMonitoramento->ReadOnly(), !aceito);
    });
    // The question comes first in every case and at most one refusal follows, so the exact list
    // also rules out a second message.
    QStringList esperadas{QStringLiteral("Deseja marcar como enviado o romaneio?")};
    if (!c.mensagem.isEmpty())
        esperadas << c.mensagem;
    EXPECT_EQ(dialogs.Texts(), esperadas);
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), c.estado);
    EXPECT_EQ(Coluna("PROTOCOLO_ENVIO_MONI"), c.protocolo);
    // This text is what tells a trip marked by hand from one sent through the service, which
    // stores "Integrado".
    EXPECT_EQ(Coluna("SITUACAO_INTEGRACAO"), c.estado == "M" ? "Enviado Manualmente" : "<null>");
}

const QString Vazio = QStringLiteral("Atenção! É necessário informar o número do protocolo.");
const QString NaoNumerico =
    QStringLiteral("O número do protocolo deverá conter apenas caracteres numéricos.");
// The limit is the largest signed 32-bit integer.
const QString Grande = QStringLiteral("O número do protocolo não poderá ser maior que o valor 2147483647.");

// The limit is tried on both sides: 2147483647 is stored and 2147483648 is refused. 9999999999
// also has ten digits, so the check has to go by value and not by length. "Cancelled" types a
// valid number, which shows that nothing is stored without Confirm.
INSTANTIATE_TEST_SUITE_P(
    Digitados, RomaneioMonitoramentoProtocolo,
    ::testing::Values(ProtocoloCase{{"Empty"}, "", false, Vazio, "<null>", "<null>"},
                      ProtocoloCase{{"NotANumber"}, "12a", false, NaoNumerico, "<null>", "<null>"},
                      ProtocoloCase{{"TheLargest"}, "2147483647", false, {}, "M", "2147483647"},
                      ProtocoloCase{{"OneTooLarge"}, "2147483648", false, Grande, "<null>", "<null>"},
                      ProtocoloCase{{"TenNines"}, "9999999999", false, Grande, "<null>", "<null>"},
                      ProtocoloCase{{"Negative"}, "-5", false, {}, "M", "-5"},
                      ProtocoloCase{{"Cancelled"}, "123", true, {}, "<null>", "<null>"}),
    casetable::CaseName);

TEST_F(RomaneioIntegracoesFixture, MarkingAsSentAnsweredNoOpensNoDialog)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // No dialog is scripted here, because a "no" has to end the action at the question.
        dialogs.Answer(mrNo);
        d.btnMarcarEnviado->Click();
        EXPECT_EQ(script.Pending(), 0);
    });
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), "<null>");
}

// ---- "Cancelar"

struct CancelamentoCase : casetable::NamedCase
{
    // mrYes or mrNo. With mrNo the service must not be called at all.
    int resposta; // to the question
    romaneio::RespostaMonitoramento retorno;
    QStringList log;
    // 'C' after an accepted cancellation; otherwise the trip stays in 'A'.
    std::string estado;
};

class RomaneioMonitoramentoCancelamento : public RomaneioIntegracoesFixture,
                                          public ::testing::WithParamInterface<CancelamentoCase>
{
};

// Starts from a sent trip and follows the cancellation through the question, the service call, the
// log and the columns. The record changes when the service accepts, not when the user says yes.
TEST_P(RomaneioMonitoramentoCancelamento, CancellingTheTrip)
{
    const CancelamentoCase &c = GetParam();
    // The trip must already be sent, because the cancel button is disabled without a state. The
    // protocol is stored too, since the service is called with it.
    Manifesto("STATUS_MONITORAMENTO = 'A', PROTOCOLO_ENVIO_MONI = 4321");
    monitoramento.cancelamento = c.retorno;
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabMonitoramento);
        dialogs.Answer(c.resposta);
        d.btnCancelar->Click();
        // Answered "no", the log keeps its single empty line: the opening line is written after
        // the question.
        EXPECT_EQ(Log(*d.richProgresso), c.log);
        EXPECT_EQ(d.btnCancelar->Enabled(), c.estado == "A");
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Deseja cancelar a Integração da Viagem?")});
    // The call carries the stored protocol 4321 and the manifest number 10.
    EXPECT_EQ(monitoramento.chamadas,
              c.resposta == mrYes ? QStringList{QStringLiteral("Cancelar 4321 10 '' 0 1")} : QStringList());
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), c.estado);
    const bool cancelado = c.estado == "C";
    // Just the state and the protocol were seeded, so these columns are still null unless the
    // cancellation itself writes them.
    EXPECT_EQ(Coluna("SITUACAO_INTEGRACAO"), cancelado ? "Cancelado" : "<null>");
    EXPECT_EQ(Coluna("USUARIO_CANCELAMENTO_MONI"), cancelado ? "TESTE" : "<null>");
    EXPECT_EQ(Coluna("TO_CHAR(DATA_CANCELAMENTO_MONI, 'DD/MM/YYYY HH24:MI')"),
              cancelado ? "20/05/2024 10:30" : "<null>");
}

const QString IniciandoCancelamento = QStringLiteral("Iniciando o cancelamento da Integração da Viagem...");

// "AnsweredNo" and "Refused" end in the same state and differ in the call and the log. On success
// the service's message is added to the end of the log line, while an accepted send gives it a
// line of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, RomaneioMonitoramentoCancelamento,
    ::testing::Values(CancelamentoCase{{"AnsweredNo"}, mrNo, {}, QStringList{QString()}, "A"},
                      CancelamentoCase{
                          {"Refused"},
                          mrYes,
                          {{}, {}, -1, QStringLiteral("-1 - Viagem inexistente")},
                          {QString(), IniciandoCancelamento, QStringLiteral("! -1 - Viagem inexistente")},
                          "A"},
                      CancelamentoCase{{"Accepted"},
                                       mrYes,
                                       {{}, QStringLiteral("<ok/>"), 1, QStringLiteral("1 - Cancelada")},
                                       {QString(), IniciandoCancelamento,
                                        QStringLiteral("+ Integração Viagem Cancelada! 1 - Cancelada")},
                                       "C"}),
    casetable::CaseName);

// ---- the exports

struct ExportaEnvioCase : casetable::NamedCase
{
    const char *estado;
    // With nullptr the column is not touched, so the record has no envelope stored.
    const char *guardado; // the stored envelope, or nullptr
    const char *gerado;   // what a new build gives
    // Serves as a flag as well: 0 queues no answer and expects no question.
    int regerar;          // the answer to the question; 0 when not asked
    // "Salvar" writes the stored envelope to the file; "Gerar" builds a new one.
    QString chamada;      // of the service: "Gerar" or "Salvar"
    QString conteudo;     // of the file
    // The column after the export. A new build replaces the stored envelope, and writing the
    // stored one leaves it as it was.
    std::string guardadoDepois;
    // Left empty when the export works; the expected line is then the success text followed by the
    // file's path.
    QString ultimaLinha;
};

class RomaneioMonitoramentoExportaEnvio : public RomaneioIntegracoesFixture,
                                          public ::testing::WithParamInterface<ExportaEnvioCase>
{
};

// The space at the end is part of the text, because the path is joined straight onto it.
const QString Gerado = QStringLiteral("+ Arquivo XML da Viagem gerado com sucesso! ");
const QString NomeEnvio = QStringLiteral("XMLViagemRavex-Identificador(10).xml");

// Checks the export from every side: the save dialog's settings, the question about building
// again, the service call, the log, the file's content and what stays in the record.
TEST_P(RomaneioMonitoramentoExportaEnvio, ExportingTheSentEnvelope)
{
    const ExportaEnvioCase &c = GetParam();
    Manifesto(std::string("STATUS_MONITORAMENTO = ") + c.estado);
    if (c.guardado)
        Manifesto(std::string("XML_ENVIO_MONITORAMENTO = '") + c.guardado + "'");
    // Set in every case, with a text different from the stored one, so that the file shows which
    // of the two was written.
    monitoramento.xmlGerado = QString::fromUtf8(c.gerado);
    const QString arquivo = Arquivo(NomeEnvio);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Entra(d, d.tabMonitoramento);
        dialogs.AnswerFile(arquivo);
        // Queued just when a question is expected.
        if (c.regerar)
            dialogs.Answer(c.regerar);
        d.btnExportarXMLEnvio->Click();
        EXPECT_EQ(Log(*d.richProgresso),
                  QStringList({QString(), QStringLiteral("Iniciando a geração XML da Viagem..."),
                               c.ultimaLinha.isEmpty() ? Gerado + arquivo : c.ultimaLinha}));
        // The progress timer must be off once the click returns, including when nothing was built.
        EXPECT_FALSE(d.Timer1->Enabled());
    });
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    const FileRequest &pedido = dialogs.FileRequests()[0];
    EXPECT_TRUE(pedido.save);
    // Suggested without its extension; the dialog's default extension supplies "xml".
    EXPECT_EQ(pedido.fileName, QStringLiteral("XMLViagemRavex-Identificador(10)"));
    EXPECT_EQ(pedido.filter,
              QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|EXtensible "
                             "Markup Language(*.XML)|*.XML"));
    // Filter positions count from 1, so 3 selects the XML entry at the end of the list.
    EXPECT_EQ(pedido.filterIndex, 3);
    EXPECT_EQ(pedido.defaultExt, QStringLiteral("xml"));
    EXPECT_EQ(pedido.initialDir, pasta.path());
    EXPECT_EQ(dialogs.Texts(), c.regerar ? QStringList{QStringLiteral("Deseja regerar o arquivo Viagem XML?")}
                                         : QStringList());
    EXPECT_EQ(monitoramento.chamadas, QStringList{c.chamada + QStringLiteral(" ") + NomeEnvio});
    // The stored envelope reaches the file with a line break at its end, while a newly built one
    // is written as it is. With no build there is no file, which reads as "<sem arquivo>".
    EXPECT_EQ(Conteudo(arquivo), c.conteudo);
    EXPECT_EQ(Coluna("XML_ENVIO_MONITORAMENTO"), c.guardadoDepois);
}

// Two facts decide the path. With nothing stored a new envelope is built without asking, even for
// a sent trip. With one stored, a sent trip gets the stored text and no question, while a pending
// or stateless one asks: yes builds and replaces it, no writes the old one. A build that gives
// nothing ends with a failure line, no file and a null column.
INSTANTIATE_TEST_SUITE_P(
    Casos, RomaneioMonitoramentoExportaEnvio,
    ::testing::Values(ExportaEnvioCase{{"SentWritesTheStored"},
                                       "'A'",
                                       "<guardado/>",
                                       "<novo/>",
                                       0,
                                       QStringLiteral("Salvar"),
                                       QStringLiteral("<guardado/>\r\n"),
                                       "<guardado/>",
                                       {}},
                      ExportaEnvioCase{{"PendingRegenerated"},
                                       "'P'",
                                       "<guardado/>",
                                       "<novo/>",
                                       mrYes,
                                       QStringLiteral("Gerar"),
                                       QStringLiteral("<novo/>"),
                                       "<novo/>",
                                       {}},
                      ExportaEnvioCase{{"PendingNotRegenerated"},
                                       "NULL",
                                       "<guardado/>",
                                       "<novo/>",
                                       mrNo,
                                       QStringLiteral("Salvar"),
                                       QStringLiteral("<guardado/>\r\n"),
                                       "<guardado/>",
                                       {}},
                      ExportaEnvioCase{{"NothingStoredBuildsWithoutAsking"},
                                       "'A'",
                                       nullptr,
                                       "<novo/>",
                                       0,
                                       QStringLiteral("Gerar"),
                                       QStringLiteral("<novo/>"),
                                       "<novo/>",
                                       {}},
                      ExportaEnvioCase{
                          {"NothingBuilt"},
                          "NULL",
                          nullptr,
                          "",
                          0,
                          QStringLiteral("Gerar"),
                          QStringLiteral("<sem arquivo>"),
                          "<null>",
                          QStringLiteral("! Falha na geração do arquivo! O XML da Viagem não foi gerado.")}),
    casetable::CaseName);

TEST_F(RomaneioIntegracoesFixture, ExportingTheAnswerNeedsOneStored)
{
    Manifesto("STATUS_MONITORAMENTO = 'A'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.btnExportarXMLRetorno->Click();
        EXPECT_EQ(Log(*d.richProgresso),
                  QStringList({QString(), QStringLiteral("! Não foi localizado o Arquivo de Retorno! ")}));
    });
    // The missing document is noticed before any file name is asked for.
    EXPECT_TRUE(dialogs.FileRequests().empty());

    // Stored between two openings, so the second window reads the record with its answer in place.
    Manifesto("XML_RETORNO_MONITORAMENTO = '<retorno/>'");
    const QString arquivo = Arquivo(QStringLiteral("retorno.xml"));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        dialogs.AnswerFile(arquivo);
        d.btnExportarXMLRetorno->Click();
        EXPECT_EQ(
            Log(*d.richProgresso),
            QStringList({QString(), QStringLiteral("Iniciando a geração do XML de Retorno Viagem..."),
                         QStringLiteral("+ Arquivo Retorno XML da Viagem gerado com sucesso! ") + arquivo}));
    });
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].fileName, QStringLiteral("XMLRetornoViagemRavex-Identificador(10)"));
    // Ends in a line break, like the stored envelope when it is exported.
    EXPECT_EQ(Conteudo(arquivo), QStringLiteral("<retorno/>\r\n"));
}

// The timer ticks while the file is written: one more dot each second,
// then it stops whether the write worked or not.
TEST_F(RomaneioIntegracoesFixture, TheTimersDotsShowWhileAnExportRuns)
{
    // A sent trip with its envelope stored is exported without a question, so the file dialog is
    // the one thing to script.
    Manifesto(
        "STATUS_MONITORAMENTO = 'A', XML_ENVIO_MONITORAMENTO = '<e/>', XML_RETORNO_MONITORAMENTO = '<r/>'");
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "failing" : "written");
        // The text is the error the double reports when writing the file; the empty one lets the
        // write succeed.
        monitoramento.falhaArquivo = falha ? QStringLiteral("Disco cheio") : QString();
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            // Runs in the middle of the write, the one moment when the timer can be seen running.
            monitoramento.aoGravarArquivo = [&] {
                EXPECT_TRUE(d.Timer1->Enabled());
                EXPECT_EQ(d.Timer1->Interval(), 1000);
                // The ticks are fired by hand, so three seconds of progress cost no waiting.
                for (int i = 0; i < 3; ++i)
                    d.Timer1->OnTimer(d.Timer1);
            };
            dialogs.AnswerFile(Arquivo(QStringLiteral("envio.xml")));
            d.btnExportarXMLEnvio->Click();
            EXPECT_FALSE(d.Timer1->Enabled());
            // Each tick adds a line one dot longer than the last, and the result comes after them.
            // The dots stay in the log even when the write fails.
            EXPECT_EQ(Log(*d.richProgresso),
                      QStringList({QString(), QStringLiteral("Iniciando a geração XML da Viagem..."),
                                   QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."),
                                   falha ? QStringLiteral("! Falha na geração do arquivo! Disco cheio")
                                         : Gerado + Arquivo(QStringLiteral("envio.xml"))}));
        });
        // The hook holds the window by reference and that window is gone by now, so it must be
        // removed before anything else writes a file.
        monitoramento.aoGravarArquivo = {};
    }
}

} // namespace
