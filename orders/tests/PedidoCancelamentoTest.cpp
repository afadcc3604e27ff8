// The order list's move and cancel actions: the checks in their order, the
// move and its undo through the move dialog, the cancel dialog with its
// reasons and the card step at the checkout, and the delete routines.

#include "CaseTable.h"
#include "CheckoutCartao.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoCancelamento.h"
#include "U_DigitacaoPedidoMover.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "TForm.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Ground shared by the tests below: a second company the user may work in, the right to cancel,
// three cancellation reasons, and helpers that open the order list and read the database back.
// Message boxes are answered through `dialogs`, in the order the answers were queued, so a test
// queues them before the click that raises the boxes.
class CancelamentoFixture : public PedidoFixture
{
protected:
    CancelamentoFixture()
    {
        PreparaLista();
        // Company 2 is the target of the moves. It needs both the company row and the permission
        // row for the user; the move dialog is then expected to open with it already chosen.
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", text("Empresa 2")}});
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(2)}});
        // There is no WHERE clause, so whichever employee the test user is tied to gets the right
        // to cancel.
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1");
        // Reason 1 is there to be left out: the cancel dialog must not offer it, while 2 and 3 can
        // be picked.
        for (const auto &[chave, descricao] :
             std::map<int, const char *>{{1, "Sistema"}, {2, "Cliente desistiu"}, {3, "Sem estoque"}})
            db.insert("TELVO_VEN.MOTIVO_CANCELAMENTO",
                      {{"SEQUENCIAL_MOTIVO_CANCELAMENTO", num(chave)}, {"DESCRICAO", text(descricao)}});
    }

    // Opens the list as a user would, by setting the date, searching and standing on the order
    // with key `chave`. Call it after the rows are in the database, because the search reads them
    // at that moment; rows changed later need another click on B_Localiza and another Locate. It
    // returns void because ASSERT_TRUE leaves the function without a value.
    void AbreLista(double chave)
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        // The global is a plain pointer to the same form; `lista` stays the owner.
        F_DigitacaoPedido = lista.get();
        lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 22));
        lista->B_Localiza->click();
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(chave)));
    }

    // Reads the stored state from the table and not from the list's data set, so a test sees what
    // was really written and not what the screen still shows.
    std::string Situacao(double chave)
    {
        return db
            .value("SELECT SITUACAO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :S", {{"S", num(chave)}})
            .bytes;
    }
    // Rows of "TABLE WHERE condition".
    int Conta(const std::string &tabelaECondicao)
    {
        // Splits at the first " WHERE ", which is 7 characters long. For "T WHERE A = 1" the
        // position is 1, so the table is "T" and the condition starts at 8, giving "A = 1".
        // Without the word the whole table is counted. The match is exact: upper case, with one
        // space on each side.
        const auto onde = tabelaECondicao.find(" WHERE ");
        return static_cast<int>(onde == std::string::npos ? db.count(tabelaECondicao)
                                                          : db.count(tabelaECondicao.substr(0, onde),
                                                                     tabelaECondicao.substr(onde + 7)));
    }

    // Declared before `lista` on purpose to keep: members are destroyed in reverse order, so the
    // form goes first and the scripted answers are still in place while it is torn down.
    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};

// ---- Moving ----

struct MoverRecusaCase : casetable::NamedCase
{
    // State the order is stored with, which must be unchanged after the refusal.
    std::string situacao;
    int fechado;
    // 0 means no manifest: no ROMANEIO row is inserted for the case.
    double romaneio;
    bool movidoAntes; // the number has a moved copy in company 2
    // Full text of the one box expected, in UTF-8.
    const char *mensagem;
};

class MoverRecusaTest : public CancelamentoFixture, public ::testing::WithParamInterface<MoverRecusaCase>
{
};

// Each case sets up an order that must not be moved, clicks the move button and expects a single
// message box, with the order's state left as it was. No ModalScript is set up, since the move
// dialog must not open at all.
TEST_P(MoverRecusaTest, ChecksComeInOrderAndStopTheMove)
{
    const MoverRecusaCase &c = GetParam();
    // The manifest row goes in before the order that points to it.
    if (c.romaneio)
        db.insert("TELVO_VEN.ROMANEIO",
                  {{"SEQUENCIAL_ROMANEIO", num(c.romaneio)}, {"CODIGO_EMPRESA", num(1)}});
    PedidoDados dados;
    dados.situacao = c.situacao;
    dados.fechado = c.fechado;
    dados.romaneio = c.romaneio;
    Pedido(10, dados);
    // The copy has its own key, 11, but shares order number 10, which is what the check has to
    // find. Its company is 2 and it was moved from 3, hence "da Empresa 3 para a empresa 2" in the
    // expected message.
    if (c.movidoAntes)
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(11)},
                                       {"NUMERO_PEDIDO", num(10)},
                                       {"CODIGO_EMPRESA", num(2)},
                                       {"CODIGO_EMPRESA_MOVIDO", num(3)},
                                       {"SITUACAO", text("A")}});
    AbreLista(10);
    dialogs.Answer(mrOk);
    lista->B_MoverPedido->click();
    // Comparing the whole list also fails the test if a further box follows the refusal.
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(Situacao(10), c.situacao);
}

// The first case breaks two rules at once, being cancelled and on manifest 77, and so proves that
// the manifest check runs before the cancelled one. The "Cancelled" case is closed, so it cannot
// be taken for an open order, and "NumberAlreadyMoved" is closed and active, so nothing but the
// moved copy can stop it.
INSTANTIATE_TEST_SUITE_P(
    Pedido, MoverRecusaTest,
    ::testing::Values(
        MoverRecusaCase{
            {"CancelledOnManifestGetsTheManifestMessage"},
            "C",
            1,
            77,
            false,
            "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 77! "
            "Por favor verifique."},
        MoverRecusaCase{
            {"Cancelled"},
            "C",
            1,
            0,
            false,
            "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor "
            "verifique."},
        MoverRecusaCase{
            {"Open"},
            "A",
            0,
            0,
            false,
            "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor "
            "verifique."},
        MoverRecusaCase{
            {"NumberAlreadyMoved"},
            "A",
            1,
            0,
            true,
            "Atenção, este pedido foi movido da Empresa 3 para a empresa 2. Desfaça a movimentação "
            "inicial para que seja possível movê-lo para outra empresa."}),
    casetable::CaseName);

// A move leaves two rows: the original, cancelled in company 1, and a new one in company 2 with
// the same number, the company it came from and the state it had before. The test follows this
// from the button through the dialog and the confirmation to the tables.
TEST_F(CancelamentoFixture, MoveCancelsTheOrderAndCopiesItIntoTheChosenCompany)
{
    Pedido(10);
    Item(100, 10);
    AbreLista(10);
    // The caption shows which way the button will work; for a moved copy it reads "Desfazer
    // &Mover" instead.
    EXPECT_EQ(lista->B_MoverPedido->Caption(), QStringLiteral("&Mover"));
    ModalScript script;
    // This runs while the dialog is open, inside the click on B_MoverPedido further down, which
    // does not return until the dialog closes. That is why the script is set up before the click.
    script.Then([&](TForm &form) {
        auto &mover = dynamic_cast<TF_DigitacaoPedidoMover &>(form);
        EXPECT_EQ(mover.Caption(), QStringLiteral("Mover Pedido"));
        // The list names its company with the code in front.
        EXPECT_EQ(mover.txtEmpresa->Caption(), QStringLiteral("1 - ( 01) Empresa 1"));
        EXPECT_EQ(mover.txtPedido->Caption(), QStringLiteral("10"));
        // Company 2 is preselected, and the combo is enabled because the user may choose the
        // target. In an undo the company is fixed and the combo disabled.
        EXPECT_EQ(mover.ComboEmpresa->KeyValue().ToInt(), 2);
        EXPECT_TRUE(mover.ComboEmpresa->isEnabled());
        // Lets waiting events run first, so that the saved picture shows the dialog fully painted.
        ProcessPending();
        mover.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_mover.png")));
        dialogs.Answer(mrYes);
        mover.B_Confirmar->click();
    });
    lista->B_MoverPedido->click();
    // Proves that the dialog did open. If it had not, the expectations inside the script would
    // never have run and could not have failed.
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                   "O Pedido 10 será cancelado na Empresa 1 e será movido para a Empresa 2. "
                                   "Confirma a operação?")});
    EXPECT_EQ(Situacao(10), "C");
    // The condition on the key makes sure that the copy is a new row and not order 10 itself. It
    // is an ASSERT because the next query reads the key of this row.
    ASSERT_EQ(Conta("TELVO_VEN.PEDIDO WHERE NUMERO_PEDIDO = 10 AND CODIGO_EMPRESA = 2 AND "
                    "CODIGO_EMPRESA_MOVIDO = 1 AND SITUACAO_MOVIDO = 'A' AND SEQUENCIAL_PEDIDO <> 10"),
              1);
    const double copia =
        db.value("SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2").number;
    // The cast matters: std::to_string on a double writes "11.000000", on an int "11". The item
    // must have come along under the copy's key with its quantity of 10.
    EXPECT_EQ(Conta("TELVO_VEN.ITEM_PEDIDO WHERE QUANTIDADE = 10 AND SEQUENCIAL_PEDIDO = " +
                    std::to_string(int(copia))),
              1);
}

// A moved copy (31, company 1) of order 30 of company 2, with an item and
// an integration row; the source is cancelled.
class DesfazerMoverTest : public CancelamentoFixture
{
protected:
    // Builds the tables as a finished move would leave them, without running one, so the undo is
    // tested apart from the move. The list is opened last, standing on the copy.
    DesfazerMoverTest()
    {
        // The cancellation date and reason are filled in so that the undo has something to clear.
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(30)},
                                       {"NUMERO_PEDIDO", num(30)},
                                       {"CODIGO_EMPRESA", num(2)},
                                       {"SITUACAO", text("C")},
                                       {"DATA_CANCELAMENTO", date(2024, 5, 21)},
                                       {"SEQUENCIAL_MOTIVO_CANCELAMENTO", num(2)}});
        Pedido(31);
        // The copy takes the source's number, 30, while keeping its own key, 31. The remembered
        // state is 'E' and not 'A', so an undo that simply wrote 'A' to the source would be
        // noticed.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO = 30, CODIGO_EMPRESA_MOVIDO = 2, SITUACAO_MOVIDO "
                "= 'E' "
                "WHERE SEQUENCIAL_PEDIDO = 31");
        Item(310, 31);
        db.insert(
            "TELVO_VEN.PEDIDO_INTEGRACAO",
            {{"ID_PEDIDO_INTEGRACAO", num(1)}, {"SEQUENCIAL_PEDIDO", num(31)}, {"CODIGO_EMPRESA", num(1)}});
        AbreLista(31);
    }

    // Runs the undo from the list; `depois` sees the dialog after confirming
    // (and after the error box when the undo `falha`).
    void Desfaz(bool falha, const std::function<void(TF_DigitacaoPedidoMover &)> &depois)
    {
        ModalScript script;
        script.Then([&](TForm &form) {
            auto &mover = dynamic_cast<TF_DigitacaoPedidoMover &>(form);
            // The dialog must have recognised the copy by itself: undo mode is on, and the company
            // is the one the order came from, with no choice left to the user.
            EXPECT_TRUE(mover.vDesfazer);
            EXPECT_EQ(mover.ComboEmpresa->KeyValue().ToInt(), 2);
            EXPECT_FALSE(mover.ComboEmpresa->isEnabled());
            // Both answers are queued before the click, since the question and the error box both
            // come up during it: yes for the question, then OK for the error.
            dialogs.Answer(mrYes);
            if (falha)
                dialogs.Answer(mrOk);
            mover.B_Confirmar->click();
            // Called while the dialog is still at hand. After a failed undo the dialog stays open,
            // so `depois` has to close it; otherwise the click on the list's button would not
            // return.
            depois(mover);
        });
        lista->B_MoverPedido->click();
        EXPECT_EQ(script.Pending(), 0);
    }
};

// The copy goes with its item and its integration row, and the source gets back the remembered
// state 'E' with its cancellation date and reason emptied.
TEST_F(DesfazerMoverTest, UndoDeletesTheCopyAndReactivatesTheSource)
{
    EXPECT_EQ(lista->B_MoverPedido->Caption(), QStringLiteral("Desfazer &Mover"));
    Desfaz(false, [](TF_DigitacaoPedidoMover &) {});
    // The message speaks of order 30, the number both rows share, and not of key 31.
    EXPECT_EQ(dialogs.Texts(),
              QStringList{
                  QStringLiteral("O Pedido 30 será excluído na Empresa 1 e será reativado para a Empresa 2. "
                                 "Confirma a operação?")});
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 31"), 0);
    EXPECT_EQ(Conta("TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 31"), 0);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 31"), 0);
    EXPECT_EQ(Situacao(30), "E");
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 30 AND DATA_CANCELAMENTO IS NULL AND "
                    "SEQUENCIAL_MOTIVO_CANCELAMENTO IS NULL"),
              1);
}

TEST_F(DesfazerMoverTest, FailedUndoRollsEverythingBackAndKeepsTheDialog)
{
    // The planner's row keeps the copy's header from being deleted.
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(31)}});
    // The callback first checks that the dialog is still modal and then leaves it through B_Sair,
    // as a user would after reading the error.
    Desfaz(true, [&](TF_DigitacaoPedidoMover &mover) {
        EXPECT_TRUE(mover.Modal()) << "the dialog closed after a failed undo";
        mover.B_Sair->click();
    });
    ASSERT_EQ(dialogs.Texts().size(), 2);
    // Accepts the refusal in either database's wording: one names the foreign key, the other
    // carries an Oracle error code.
    EXPECT_TRUE(dialogs.Texts()[1].contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive) ||
                dialogs.Texts()[1].contains(QStringLiteral("ORA-"), Qt::CaseInsensitive))
        << dialogs.Texts()[1].toStdString();
    // The rows that hang on the copy must still be there and the source still cancelled. An undo
    // that committed its deletions step by step would fail here.
    EXPECT_EQ(Conta("TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 31"), 1);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 31"), 1);
    EXPECT_EQ(Situacao(30), "C");
}

TEST_F(DesfazerMoverTest, UndoOfAnOrderOnAManifestIsRefused)
{
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(88)}, {"CODIGO_EMPRESA", num(1)}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 88 WHERE SEQUENCIAL_PEDIDO = 31");
    // The constructor has already searched, so the list still holds the copy without a manifest.
    // Searching again brings in manifest 88, and the cursor is put back on the copy.
    lista->B_Localiza->click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(31)));
    // The list's own check comes first.
    dialogs.Answer(mrOk);
    lista->B_MoverPedido->click();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].contains(QStringLiteral("Romaneio 88")));
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 31"), 1);
}

// ---- Cancelling ----

TEST_F(CancelamentoFixture, OrderOfAnIncidentReportIsNamedAndRefused)
{
    // The report is tied to the order through a link row. The message must give the report's own
    // number, 77, and not the link row's 1.
    Pedido(10);
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(77)}});
    db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(1)},
                                                      {"ID_BOLETIM_OCORRENCIA_DEV", num(77)},
                                                      {"SEQUENCIAL_PEDIDO", num(10)}});
    AbreLista(10);
    // Yes goes to the first question and OK to the refusal. The check therefore comes after the
    // user has agreed to cancel, and before the reason dialog, for which nothing is scripted.
    dialogs.Answer(mrYes).Answer(mrOk);
    lista->B_Cancela->click();
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{QStringLiteral("Deseja cancelar o pedido selecionado ?"),
                     QStringLiteral("Não é possivel Cancelar o Pedido 10, ele esta vinculado ao Boletim de "
                                    "Ocorrencia 77")}));
    EXPECT_EQ(Situacao(10), "A");
}

struct NotaCancelamentoCase : casetable::NamedCase
{
    const char *situacaoNota; // "" = active
    int resposta;             // to the second box
    QStringList mensagens;
};

class NotaCancelamentoTest : public CancelamentoFixture,
                             public ::testing::WithParamInterface<NotaCancelamentoCase>
{
};

// An active invoice blocks the cancellation outright, while a cancelled one leads to a second
// question. Both cases end with the order still active, the second because the answer is no.
TEST_P(NotaCancelamentoTest, InvoicedOrderNeedsItsInvoicesCancelled)
{
    Pedido(10);
    Nota(1, 10, 500);
    db.exec(std::string("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = '") + GetParam().situacaoNota + "'");
    AbreLista(10);
    // A precondition for both cases: the list must treat the order as invoiced, even when its one
    // invoice is cancelled, or the invoice check would not be what is tested.
    ASSERT_EQ(lista->MainTable->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString(),
              QStringLiteral("FATURADO"));
    dialogs.Answer(mrYes).Answer(GetParam().resposta);
    lista->B_Cancela->click();
    EXPECT_EQ(dialogs.Texts(), GetParam().mensagens);
    EXPECT_EQ(Situacao(10), "A");
}

INSTANTIATE_TEST_SUITE_P(
    Pedido, NotaCancelamentoTest,
    ::testing::Values(
        NotaCancelamentoCase{
            {"ActiveInvoiceRefuses"},
            "",
            mrOk,
            {QStringLiteral("Deseja cancelar o pedido selecionado ?"),
             QStringLiteral("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ")}},
        NotaCancelamentoCase{{"OnlyCancelledInvoicesAskAgain"},
                             "C",
                             mrNo,
                             {QStringLiteral("Deseja cancelar o pedido selecionado ?"),
                              QStringLiteral("Confirma o cancelamento do pedido?")}}),
    casetable::CaseName);

// The planner link does not forbid the cancellation but asks once more. Answering no must end it
// before the reason dialog opens.
TEST_F(CancelamentoFixture, RoutePlannerQuestionCanStopTheCancellation)
{
    Pedido(10);
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(10)},
                                                        {"ID_RETORNO_ROTEIRIZADOR", num(55)},
                                                        {"ID_RETORNO_ROTEIRIZADOR_PEDIDO", num(5)},
                                                        {"CODIGO_EMPRESA", num(1)}});
    AbreLista(10);
    // The lookup goes by company and order: for company 1 it gives the planner's number 55 and the
    // row's number 5, for company 2 the same order gives 0, meaning no link.
    const TRetornoPedido retorno = lista->verificaPedidoTemRoteirizador(1, 10);
    EXPECT_EQ(retorno.idRoteirizador, 55);
    EXPECT_EQ(retorno.idRoteirizadorPedido, 5);
    EXPECT_EQ(lista->verificaPedidoTemRoteirizador(2, 10).idRoteirizador, 0);
    dialogs.Answer(mrYes).Answer(mrNo);
    lista->B_Cancela->click();
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{QStringLiteral("Deseja cancelar o pedido selecionado ?"),
                     QStringLiteral("O pedido que está tentando cancelar está vinculado ao roteirizador 55, "
                                    "deseja realmente cancelar o pedido?")}));
    EXPECT_EQ(Situacao(10), "A");
}

// Takes the cancel dialog through both outcomes in one opening: confirming without a reason shows
// a box and keeps it open, confirming with reason 3 cancels the order and closes it.
TEST_F(CancelamentoFixture, BlankReasonKeepsTheDialogThenTheReasonCancels)
{
    Pedido(10);
    // A second order gives the list another row to land on, so the check at the end, that it stays
    // on order 10, means something.
    Pedido(12);
    AbreLista(10);
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &cancela = dynamic_cast<TF_DigitacaoPedidoCancelamento &>(form);
        EXPECT_EQ(cancela.Caption(), QStringLiteral("Motivo Cancelamento Pedido"));
        // The dialog opens with no reason chosen, and the reserved reason 1 is not among its rows.
        EXPECT_EQ(cancela.cmbMotivo->KeyValue().ToInt(), 0);
        EXPECT_FALSE(cancela.Q_Motivo->Locate(QStringLiteral("SEQUENCIAL_MOTIVO_CANCELAMENTO"), Variant(1)));
        ProcessPending();
        cancela.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_cancelamento.png")));
        dialogs.Answer(mrOk);
        cancela.btnConfirmar->click();
        EXPECT_TRUE(cancela.Modal());
        cancela.cmbMotivo->SetKeyValue(Variant(3));
        cancela.btnConfirmar->click();
    });
    // Queued after the script is written but used first: the script's body does not run until the
    // dialog opens, and by then this yes has answered the opening question. The OK queued inside
    // it is left for the blank reason.
    dialogs.Answer(mrYes);
    lista->B_Cancela->click();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{QStringLiteral("Deseja cancelar o pedido selecionado ?"),
                           QStringLiteral("É Necessário Informar o Motivo de Cancelamento!")}));
    EXPECT_EQ(Situacao(10), "C");
    // The cancellation also records the reason, a date and the user, TESTE being the name the
    // permission row was given.
    EXPECT_EQ(
        Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_MOTIVO_CANCELAMENTO = 3 AND "
              "DATA_CANCELAMENTO IS NOT NULL AND USUARIO_CANCELAMENTO = 'TESTE'"),
        1);
    // The list is searched again and stays on the order, now cancelled.
    EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsInteger(), 10);
    EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString(),
              QStringLiteral("CANCELADO"));
}

// ---- The card step ----

// Records the checkout calls and answers them as the case says.
struct CheckoutGravado
{
    // Calls in the order made, each written as operation and id, for example
    // "CancelarTransacao(10)".
    QStringList chamadas;
    std::map<QString, QString> respostas; // operation -> result; "OK" when absent
    // What the payment query hands back through its second parameter.
    QString jsonConsulta;
};

// Stands in for the card checkout. It keeps nothing itself but writes to a record owned by the
// test, because the factory makes a new object on each call and the record has to outlive them.
class CheckoutDeTeste : public pedido::CheckoutCartao
{
public:
    explicit CheckoutDeTeste(CheckoutGravado &g) : G_(g) {}
    QString CriarLinkPagamento(const QString &id, QString &j) override
    {
        return Responde("CriarLinkPagamento", id, j);
    }
    QString ConsultarPagamentoIDLink(const QString &id, QString &j) override
    {
        // The answer is filled in even when the case has the query refused; the caller is expected
        // to go by the returned result first.
        j = G_.jsonConsulta;
        return Responde("ConsultarPagamentoIDLink", id, j);
    }
    QString CancelarTransacao(const QString &id, QString &j) override
    {
        return Responde("CancelarTransacao", id, j);
    }
    QString ExcluirLinkPagamento(const QString &id, QString &j) override
    {
        return Responde("ExcluirLinkPagamento", id, j);
    }
    QString getCamposJsonString(const QString &json, const QString &membro) override
    {
        // Gives an empty string when the text is not valid JSON, the member is absent or its value
        // is not a string. With {"status":"pending"}, asking for "orderNumber" gives an empty
        // result, which stands for an unpaid link.
        return QJsonDocument::fromJson(json.toUtf8()).object().value(membro).toString();
    }

private:
    QString Responde(const char *operacao, const QString &id, QString &)
    {
        // Recorded before the result is looked up, so a refused call shows in the list too.
        G_.chamadas << QString::fromLatin1(operacao) + QStringLiteral("(") + id + QStringLiteral(")");
        auto it = G_.respostas.find(QString::fromLatin1(operacao));
        return it == G_.respostas.end() ? QStringLiteral("OK") : it->second;
    }
    CheckoutGravado &G_;
};

// One state of the card data on the order and its charge type, the checkout's scripted results,
// and the calls and outcome expected from them.
struct CartaoCase : casetable::NamedCase
{
    const char *tipo;
    int integracao;
    const char *idLink;
    const char *orderNumber;
    const char *jsonConsulta;
    std::map<QString, QString> respostas;
    // Expected calls, compared in order; an empty list means the checkout must not be touched.
    QStringList chamadas;
    const char *erro; // "" = the order is cancelled
};

class CartaoCancelamentoTest : public CancelamentoFixture, public ::testing::WithParamInterface<CartaoCase>
{
protected:
    CartaoCancelamentoTest()
    {
        // The parameter can be read here because googletest sets it before it constructs the
        // fixture.
        const CartaoCase &c = GetParam();
        db.exec(std::string("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = '") + c.tipo +
                "', TIPO_INTEGRACAO_API = " + std::to_string(c.integracao) +
                " WHERE ID_ESPECIE_COBRANCA = 1");
        Pedido(10);
        db.exec(std::string("UPDATE TELVO_VEN.PEDIDO SET ID_LINK = '") + c.idLink +
                "', ORDER_NUMBER_LINK = '" + c.orderNumber + "' WHERE SEQUENCIAL_PEDIDO = 10");
        gravado.respostas = c.respostas;
        gravado.jsonConsulta = QString::fromLatin1(c.jsonConsulta);
        // The factory holds `this` and is registered beyond the single test, so it must be cleared
        // when the fixture goes.
        pedido::RegistraFabricaCheckoutCartao([this] { return std::make_unique<CheckoutDeTeste>(gravado); });
    }
    // An empty function takes the factory away again, so no later test can reach this fixture's
    // record. The destructor's body runs before the base class gives up the list form.
    ~CartaoCancelamentoTest() override { pedido::RegistraFabricaCheckoutCartao({}); }

    CheckoutGravado gravado;
};

// The card step runs when the reason is confirmed. If the checkout refuses, its error is shown,
// the dialog stays open and the order keeps state 'A'; otherwise the order ends as 'C'.
TEST_P(CartaoCancelamentoTest, CardPaymentIsVoidedBeforeTheOrderIsCancelled)
{
    const CartaoCase &c = GetParam();
    AbreLista(10);
    // An expected error text marks the case as a refusal. It decides the extra answer, how the
    // dialog is closed and which state the order must end in.
    const bool recusa = *c.erro != '\0';
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &cancela = dynamic_cast<TF_DigitacaoPedidoCancelamento &>(form);
        cancela.cmbMotivo->SetKeyValue(Variant(2));
        if (recusa)
            dialogs.Answer(mrOk);
        cancela.btnConfirmar->click();
        if (recusa) {
            EXPECT_TRUE(cancela.Modal()) << "the dialog closed after a refused card step";
            cancela.B_Sair->click();
        }
    });
    dialogs.Answer(mrYes);
    lista->B_Cancela->click();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(gravado.chamadas, c.chamadas);
    EXPECT_EQ(Situacao(10), recusa ? "A" : "C");
    if (recusa) {
        ASSERT_EQ(dialogs.Texts().size(), 2);
        EXPECT_EQ(dialogs.Texts()[1], QString::fromUtf8(c.erro));
    }
}

// The cases walk the chain of query, void and link deletion. Without an order number the checkout
// is asked first: "ABC" in its reply leads to the void, a reply without one skips straight to
// deleting the link. A refusal ends the chain, so a refused void leaves the link undeleted. The
// calls carry the order's key, 10, and not the link "L1". Another charge type, a missing link or
// integration 2 gives no calls at all.
INSTANTIATE_TEST_SUITE_P(
    Pedido, CartaoCancelamentoTest,
    ::testing::Values(
        CartaoCase{{"NotACardSpecies"}, "BO", 1, "L1", "", "", {}, {}, ""},
        CartaoCase{{"CardWithoutLink"}, "CT", 1, "", "", "", {}, {}, ""},
        CartaoCase{{"LinkWithoutOrderNumberAsksTheAcquirer"},
                   "CT",
                   1,
                   "L1",
                   "",
                   R"({"orderNumber":"ABC"})",
                   {},
                   {"ConsultarPagamentoIDLink(10)", "CancelarTransacao(10)", "ExcluirLinkPagamento(10)"},
                   ""},
        CartaoCase{{"LinkUnpaidAtTheAcquirerOnlyDeletesTheLink"},
                   "CT",
                   1,
                   "L1",
                   "",
                   R"({"status":"pending"})",
                   {},
                   {"ConsultarPagamentoIDLink(10)", "ExcluirLinkPagamento(10)"},
                   ""},
        CartaoCase{{"LinkWithOrderNumberVoidsAndDeletes"},
                   "CT",
                   1,
                   "L1",
                   "ABC",
                   "",
                   {},
                   {"CancelarTransacao(10)", "ExcluirLinkPagamento(10)"},
                   ""},
        CartaoCase{{"RefusedVoidStopsTheCancellation"},
                   "CT",
                   1,
                   "L1",
                   "ABC",
                   "",
                   {{"CancelarTransacao", "Transação não encontrada"}},
                   {"CancelarTransacao(10)"},
                   "Erro cancelamento Cielo (CancelarTransacao) \nTransação não encontrada"},
        CartaoCase{{"RefusedQueryStopsTheCancellation"},
                   "CT",
                   1,
                   "L1",
                   "",
                   "",
                   {{"ConsultarPagamentoIDLink", "Link inexistente"}},
                   {"ConsultarPagamentoIDLink(10)"},
                   "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \nLink inexistente"},
        CartaoCase{{"RefusedLinkDeletionStopsTheCancellation"},
                   "CT",
                   1,
                   "L1",
                   "ABC",
                   "",
                   {{"ExcluirLinkPagamento", "Falha"}},
                   {"CancelarTransacao(10)", "ExcluirLinkPagamento(10)"},
                   "Erro cancelamento Cielo(ExcluirLinkPagamento) \nFalha"},
        CartaoCase{
            {"CardOfAnotherIntegrationIsCancelledWithoutCalls"}, "CT", 2, "L1", "ABC", "", {}, {}, ""}),
    casetable::CaseName);

// ---- Delete routines ----

TEST_F(CancelamentoFixture, DeleteRoutinesRemoveTheOrderAsOneUnit)
{
    Pedido(10);
    Item(100, 10);
    db.insert("TELVO_VEN.PEDIDO_INTEGRACAO",
              {{"ID_PEDIDO_INTEGRACAO", num(1)}, {"SEQUENCIAL_PEDIDO", num(10)}, {"CODIGO_EMPRESA", num(1)}});
    // The planner's row keeps the header: nothing of the order may go.
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(10)},
                                                        {"ID_RETORNO_ROTEIRIZADOR", num(55)},
                                                        {"ID_RETORNO_ROTEIRIZADOR_PEDIDO", num(5)},
                                                        {"CODIGO_EMPRESA", num(1)}});
    AbreLista(10);
    // The header cannot go while the planner's row points to it. The item and the integration row
    // must survive the exception, which shows that the routine deletes all or nothing.
    EXPECT_ANY_THROW(lista->excluiPedido(1, 10));
    EXPECT_EQ(Conta("TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 10"), 1);

    // The second argument is the planner row's own number, 5, and not the order's key or the
    // planner's number 55. With this row gone, the same call to excluiPedido succeeds.
    lista->excluiPedidoRoteirizador(1, 5);
    EXPECT_EQ(Conta("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 0);
    lista->excluiPedido(1, 10);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), 0);
    EXPECT_EQ(Conta("TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), 0);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO_INTEGRACAO"), 0);
}

TEST_F(CancelamentoFixture, IntegrationRowsAreDeletedAlone)
{
    Pedido(10);
    db.insert("TELVO_VEN.PEDIDO_INTEGRACAO",
              {{"ID_PEDIDO_INTEGRACAO", num(1)}, {"SEQUENCIAL_PEDIDO", num(10)}, {"CODIGO_EMPRESA", num(1)}});
    AbreLista(10);
    // Takes the company and the order's key, and must leave the order itself in place.
    lista->excluiIntegracao(1, 10);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO_INTEGRACAO"), 0);
    EXPECT_EQ(Conta("TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10"), 1);
}

} // namespace
