// The list's "&Cancelar": the refusals before the reason dialog, the
// dialog's own answers, the order check after the reason, the stamp of a
// cancel, its database error and an order another user adds meanwhile.

#include "RomaneioFixture.h"

#include "RomaneioCancelamento.h"
#include "U_InformaMotivoCancelamento.h"

#include "CaseTable.h"
#include "ConsultaModulo.h"
#include "FaultInjection.h"

#include "DBCtrls.h"
#include "StdCtrls.h"
#include "TApplication.h"

#include <functional>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

const QString MsgSemRegistro = QStringLiteral("Selecione um registro para Cancelar!");
const QString MsgSemPermissao =
    QStringLiteral("Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as Permissões nos "
                   "Parametros Comerciais!");
const QString MsgSemMotivo = QStringLiteral("Por favor, informe o Motivo do Cancelamento!");
const QString PerguntaDo10 = QStringLiteral("Confirma o Cancelamento do Romaneio 10?");

// Company 1's manifests of the server's day: 10 empty, 11 with order 100.
// Reasons 0 and 3; the test user may cancel in company 1.
class RomaneioCancelamento : public RomaneioFixture
{
protected:
    RomaneioCancelamento()
    {
        Romaneio(10, 1, date(2024, 5, 20, 8));
        Romaneio(11, 1, date(2024, 5, 20, 9));
        Pedido(100, 11);
        // Reason 0 is a real row, so a case can pick it and tell it apart from no choice at all.
        // Together with 3 it makes the two records the reason dialog is expected to list.
        for (int id : {0, 3})
            db.insert(
                "TELVO_VEN.MOTIVO_CANCELAMENTO_ROMANEIO",
                {{"ID_MOTIVO_CANCELAMENTO", num(id)}, {"DESCRICAO", text("Motivo " + std::to_string(id))}});
        Permissao(1);
        // The error boxes are closed with OK; questions are answered in turn.
        dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    }
    void Permissao(double empresa)
    {
        db.insert("TELVO_VEN.PERMISSAO_CANCELAR_ROMANEIO",
                  {{"CODIGO_EMPRESA", num(empresa)}, {"USUARIO", text("TESTE")}});
    }
    // Makes the manifest current and clicks "&Cancelar"; the reason dialog,
    // when it opens, is handed to `noDialogo`.
    void Cancela(TF_Romaneio &lista, double romaneio,
                 std::function<void(TF_InformaMotivoCancelamento &)> noDialogo)
    {
        // The cancel acts on the current row, so the manifest must be found before the click. A
        // failed ASSERT leaves only this helper: the calling test goes on, without a click having
        // been made.
        ASSERT_TRUE(lista.Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(romaneio)));
        // The handler is queued before the click because the dialog opens and closes inside it. An
        // empty function queues nothing, and a form of another type makes the reference cast throw
        // std::bad_cast.
        if (noDialogo)
            script.Then(
                [noDialogo](TForm &f) { noDialogo(dynamic_cast<TF_InformaMotivoCancelamento &>(f)); });
        lista.B_Exclui->Click();
        // Zero is also the count when nothing was queued, so this catches only an expected dialog
        // that never opened.
        EXPECT_EQ(script.Pending(), 0) << "the reason dialog did not open";
    }
    // In the dialog: picks the reason and confirms with `resposta`.
    std::function<void(TF_InformaMotivoCancelamento &)> Motivo(double motivo, int resposta = IDYES)
    {
        // Returns the steps instead of running them, so they can be handed to Cancela or called
        // inside a longer handler as Motivo(3)(m). The answer is queued before OK is clicked,
        // since the question is asked during that click. The function holds the fixture's pointer
        // and must not outlive it.
        return [this, motivo, resposta](TF_InformaMotivoCancelamento &m) {
            m.DBLKMotivo->SetKeyValue(Variant(motivo));
            dialogs.Answer(resposta);
            m.B_OK->Click();
        };
    }
    QString Situacao(double romaneio)
    {
        // Folds the three cancel columns into one text: an untouched manifest reads "A/-/-1", one
        // cancelled by TESTE for reason 3 reads "C/TESTE/3". A missing reason becomes -1 and not
        // 0, because 0 is a reason that exists here.
        return consulta::PrimeiroValor(
                   QStringLiteral("SELECT SITUACAO || '/' || NVL(USUARIO_CANCELAMENTO, '-') || '/' || "
                                  "NVL(ID_MOTIVO_CANCELAMENTO, -1) FROM TELVO_VEN.ROMANEIO WHERE "
                                  "SEQUENCIAL_ROMANEIO = :R"),
                   {{"R", Variant(romaneio)}})
            .ToString();
    }
    ModalScript script;
};

} // namespace

TEST_F(RomaneioCancelamento, AConfirmedReasonStampsTheEmptyManifestWhichMovesToCancelados)
{
    auto lista = Lista();
    Cancela(*lista, 10, [&](TF_InformaMotivoCancelamento &m) {
        EXPECT_EQ(m.Caption(), QStringLiteral("Informe o Motivo do Cancelamento"));
        EXPECT_FALSE(m.B_Sair->Visible());
        EXPECT_EQ(m.Q_Motivo->RecordCount(), 2);
        Motivo(3)(m);
    });
    // ASSERT, because the lines below index the first message and would read past the end of an
    // empty list.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Cancelar Romaneio"));
    EXPECT_EQ(dialogs.Messages()[0].text, PerguntaDo10);
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Question);
    EXPECT_EQ(Situacao(10), QStringLiteral("C/TESTE/3"));
    // TO_DATE without seconds gives 10:30:00 and the comparison is exact, so the test relies on
    // the server's time standing at that moment.
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO",
                       "SEQUENCIAL_ROMANEIO = 10 AND DATA_CANCELAMENTO = TO_DATE('2024-05-20 10:30', "
                       "'YYYY-MM-DD HH24:MI')"),
              1);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("11")}) << "the list was refreshed";
    lista->rbCancelados->SetChecked(true);
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("10")});
}

struct RecusaCase : casetable::NamedCase
{
    // 0 stands for no manifest at all: the case then clicks on an emptied list.
    double romaneio;
    // Before the click: a change to the rows the cancel reads.
    const char *antes;
    // What the user does in the dialog; null: the dialog must not open.
    std::function<void(TF_InformaMotivoCancelamento &, ScriptedDialogs &)> noDialogo;
    // The full list in order, so an extra message fails the case just as a missing one does.
    QStringList mensagens;
};

class RomaneioCancelamentoRecusa : public RomaneioCancelamento,
                                   public ::testing::WithParamInterface<RecusaCase>
{
};

TEST_P(RomaneioCancelamentoRecusa, ChangesNothing)
{
    const RecusaCase &c = GetParam();
    // The pointer is read without a null check, so a case with nothing to change must give "" and
    // not nullptr. The change runs before the list is opened.
    if (*c.antes)
        db.exec(c.antes);
    auto lista = Lista();
    std::function<void(TF_InformaMotivoCancelamento &)> noDialogo;
    // Wrapped only when the case has steps. A lambda around an empty function would itself count
    // as set, and Cancela would then wait for a dialog that must not open.
    if (c.noDialogo)
        noDialogo = [&](TF_InformaMotivoCancelamento &m) { c.noDialogo(m, dialogs); };
    // No manifest 99 exists, so the search leaves the list empty. Cancela cannot serve here, as
    // its Locate would fail.
    if (c.romaneio == 0) {
        lista->edtRomaneio->SetValue(99);
        lista->B_Localiza->Click();
        lista->B_Exclui->Click();
    } else {
        Cancela(*lista, c.romaneio, noDialogo);
    }
    EXPECT_EQ(dialogs.Texts(), c.mensagens);
    // Both manifests are read in each case, so a cancel that hit the wrong row would show too.
    EXPECT_EQ(Situacao(10), QStringLiteral("A/-/-1"));
    EXPECT_EQ(Situacao(11), QStringLiteral("A/-/-1"));
}

namespace {

// The same steps as the fixture's Motivo, but with the dialogs passed in: the case table is built
// outside any test object, so its lambdas have no fixture to capture.
void ConfirmaMotivo(TF_InformaMotivoCancelamento &m, ScriptedDialogs &d, double motivo, int resposta)
{
    m.DBLKMotivo->SetKeyValue(Variant(motivo));
    d.Answer(resposta);
    m.B_OK->Click();
}

const QString MsgComPedido11 = romaneio::MsgRomaneioComPedidos(11);

} // namespace

// The expected messages show how far each cancel got. Without permission there is no question,
// while manifest 11 is asked about first and refused after the Yes, giving two texts. Reason 0
// gets its Yes and no error, yet the row stays "A/-/-1".
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioCancelamentoRecusa,
    ::testing::Values(
        RecusaCase{{"AnEmptyListOpensNoDialog"}, 0, "", nullptr, {MsgSemRegistro}},
        RecusaCase{{"APermissionOnlyInAnotherCompanyIsRefusedBeforeTheDialog"},
                   10,
                   "UPDATE TELVO_VEN.PERMISSAO_CANCELAR_ROMANEIO SET CODIGO_EMPRESA = 2",
                   nullptr,
                   {MsgSemPermissao}},
        RecusaCase{{"CancelaClosesTheDialog"},
                   10,
                   "",
                   [](TF_InformaMotivoCancelamento &m, ScriptedDialogs &) { m.B_Cancela->Click(); },
                   {}},
        RecusaCase{{"NoToTheQuestionClosesTheDialog"},
                   10,
                   "",
                   [](TF_InformaMotivoCancelamento &m, ScriptedDialogs &d) { ConfirmaMotivo(m, d, 3, IDNO); },
                   {PerguntaDo10}},
        RecusaCase{{"WithoutAReasonTheDialogStaysOpen"},
                   10,
                   "",
                   [](TF_InformaMotivoCancelamento &m, ScriptedDialogs &) {
                       m.B_OK->Click();
                       // The dialog has to be closed by Cancel afterwards, or the click that
                       // opened it would not return.
                       EXPECT_TRUE(m.isVisible());
                       m.B_Cancela->Click();
                   },
                   {MsgSemMotivo}},
        RecusaCase{
            {"AManifestWithAnOrderIsRefusedAfterTheReason"},
            11,
            "",
            [](TF_InformaMotivoCancelamento &m, ScriptedDialogs &d) { ConfirmaMotivo(m, d, 3, IDYES); },
            {QStringLiteral("Confirma o Cancelamento do Romaneio 11?"), MsgComPedido11}},
        RecusaCase{
            {"ReasonZeroClosesWithOkButCancelsNothing"},
            10,
            "",
            [](TF_InformaMotivoCancelamento &m, ScriptedDialogs &d) { ConfirmaMotivo(m, d, 0, IDYES); },
            {PerguntaDo10}}),
    casetable::CaseName);

TEST_F(RomaneioCancelamento, RemovingTheOrderLetsTheRefusedManifestBeCancelled)
{
    auto lista = Lista();
    Cancela(*lista, 11, Motivo(3));
    // Shows that the order was what stopped the first try, so the second one proves something.
    EXPECT_EQ(Situacao(11), QStringLiteral("A/-/-1"));
    // Changed behind the open list, so the second cancel passes only if the orders are looked up
    // again.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 100");
    Cancela(*lista, 11, Motivo(3));
    EXPECT_EQ(Situacao(11), QStringLiteral("C/TESTE/3"));
}

TEST_F(RomaneioCancelamento, ADatabaseErrorIsShownWithItsMessageAndTheRowStays)
{
    auto lista = Lista();
    // Set after the list is open, so that the fault falls on the cancel and not on the test's own
    // rows.
    testdb::WriteFault falha(db, 1);
    Cancela(*lista, 10, Motivo(3));
    EXPECT_TRUE(falha.fired());
    // The last text, because the confirmation question comes before the error.
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Houve um problema ao cancelar o Romaneio! Erro: ") +
                                          QString::fromLatin1(testdb::injectedFaultMessage));
    EXPECT_EQ(Situacao(10), QStringLiteral("A/-/-1"));
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));
}

TEST_F(RomaneioCancelamento, AnOrderAnotherUserPutsOnTheManifestWhileTheReasonIsChosenStopsTheCancel)
{
    db.addUser("OUTRO", "outra");
    auto lista = Lista();
    Cancela(*lista, 10, [&](TF_InformaMotivoCancelamento &m) {
        // Runs while the dialog is open, after the click's first checks and before OK. Order 100
        // moves from manifest 11 to 10, which was empty when the cancel began.
        db.connect("OUTRO", "outra")
            ->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 10 WHERE SEQUENCIAL_PEDIDO = 100")
            ->execute();
        Motivo(3)(m);
    });
    EXPECT_EQ(dialogs.Texts().last(), romaneio::MsgRomaneioComPedidos(10));
    EXPECT_EQ(Situacao(10), QStringLiteral("A/-/-1"));
    // The update itself keeps that rule for an order added after the check.
    EXPECT_FALSE(romaneio::CancelaRomaneio(10, 3));
    // The direct call skips the dialog and the list's check. Order 100 is still on manifest 10, so
    // the false result must go with an unstamped row.
    EXPECT_EQ(Situacao(10), QStringLiteral("A/-/-1"));
}
