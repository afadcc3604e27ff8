// The order list's actions that take an order out of its company's
// business: moving it to another company of the group (or undoing a move)
// and cancelling it with a reason; and the route-planner and delete
// routines offered around the cancellation.

#include "U_DigitacaoPedido.h"
#include "ConsultaPedido.h"
#include "U_DigitacaoPedidoCancelamento.h"
#include "U_DigitacaoPedidoMover.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"

using pedido::validacao::ConsultaAberta;

namespace {

// Looks for the same order number under a company other than the selected one, with a recorded
// move. Leaving out the selected company keeps a moved order from finding itself, so its own move
// can still be undone.
const char *const SqlPedidoMovidoOutraEmpresa = R"(SELECT CODIGO_EMPRESA, CODIGO_EMPRESA_MOVIDO
  FROM TELVO_VEN.PEDIDO
 WHERE NUMERO_PEDIDO = :NUMERO_PEDIDO
   AND CODIGO_EMPRESA <> :CODIGO_EMPRESA
   AND CODIGO_EMPRESA_MOVIDO IS NOT NULL)";

// The ordering puts the lowest bulletin id first, and that is the one the refusal message names
// when an order has several.
const char *const SqlBoletimDoPedido = R"(SELECT ID_BOLETIM_OCORRENCIA_DEV
  FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY ID_BOLETIM_OCORRENCIA_DEV)";

// A null SITUACAO compared with 'C' would be neither true nor false and the note would drop out of
// the count. NVL turns it into a space, so a note without a status counts as active. COUNT(*)
// gives one row even when nothing matches, so the caller reads the first field without testing for
// empty.
const char *const SqlNotasAtivasDoPedido = R"(SELECT COUNT(*)
  FROM TELVO_MAT.NOTA_SAIDA
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND NVL(SITUACAO, ' ') <> 'C')";

// The column order matters: verificaPedidoTemRoteirizador reads both ids by position, not by name.
const char *const SqlRoteirizadorDoPedido = R"(SELECT ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO
  FROM TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The COMMIT inside the block ends the session's whole transaction, so the caller can't roll the
// delete back, and other pending work in that session becomes permanent with it.
const char *const SqlExcluiPedidoRoteirizador = R"(BEGIN
  DELETE FROM TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO
   WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :ID_RETORNO_ROTEIRIZADOR_PEDIDO
     AND CODIGO_EMPRESA = :CODIGO_EMPRESA;
  COMMIT;
END;)";

const char *const SqlExcluiIntegracao = R"(BEGIN
  DELETE FROM TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
  COMMIT;
END;)";

// One block, so that a failure of any delete leaves the order whole.
const char *const SqlExcluiPedidoInteiro = R"(BEGIN
  DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
  DELETE FROM TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
  DELETE FROM TELVO_VEN.PEDIDO
   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
     AND CODIGO_EMPRESA = :CODIGO_EMPRESA;
  COMMIT;
END;)";

} // namespace

// Sets captions, hints and handlers, but leaves the move button's caption alone, because
// B_MoverPedidoClick reads that caption to choose between moving and undoing.
void TF_DigitacaoPedido::LigaCancelamento()
{
    B_Cancela->SetCaption(QStringLiteral("&Cancela"));
    B_Cancela->SetHint(QStringLiteral("Cancelar Pedido"));
    B_Cancela->SetVisible(true);
    B_Cancela->OnClick = [this](TObject *s) { B_CancelaClick(s); };
    B_MoverPedido->SetHint(QStringLiteral("Mover o pedido para outra Empresa"));
    B_MoverPedido->OnClick = [this](TObject *s) { B_MoverPedidoClick(s); };
}

// Each refusal shows its message and returns before the window is created. Only an order without a
// load, not cancelled, closed, and without a move recorded under another company reaches the move
// window.
void TF_DigitacaoPedido::B_MoverPedidoClick(TObject *)
{
    auto campo = [this](const char *nome) { return MainTable->FieldByName(QString::fromLatin1(nome)); };
    if (campo("SEQUENCIAL_ROMANEIO")->AsFloat() > 0) {
        MessageDlg(
            QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no "
                           "Romaneio ") +
                campo("SEQUENCIAL_ROMANEIO")->AsString() + QStringLiteral("! Por favor verifique."),
            mtWarning, mbOKOnly);
        return;
    }
    if (campo("CONDICAO_PEDIDO")->AsString() == QLatin1String("CANCELADO")) {
        MessageDlg(QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo encontra-se "
                                  "cancelado! Por favor verifique."),
                   mtWarning, mbOKOnly);
        return;
    }
    // FECHADO is 0 from the moment MainTableAfterInsert fills a new order, so an order can't be
    // moved until something has closed it.
    if (campo("FECHADO")->AsInteger() == 0) {
        MessageDlg(
            QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! "
                           "Por favor verifique."),
            mtWarning, mbOKOnly);
        return;
    }
    if (!MainTable->IsEmpty()) {
        // With order 50 selected in company 1, and a row for order 50 in company 2 whose
        // CODIGO_EMPRESA_MOVIDO is 1, the message says it went from company 1 to company 2. The
        // earlier move has to be undone before another is accepted.
        auto movido = ConsultaAberta(QString::fromUtf8(SqlPedidoMovidoOutraEmpresa),
                                     {{"NUMERO_PEDIDO", campo("NUMERO_PEDIDO")->AsVariant()},
                                      {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA")->AsVariant()}});
        if (!movido->IsEmpty()) {
            MessageDlg(QStringLiteral("Atenção, este pedido foi movido da Empresa ") +
                           movido->FieldByName(QStringLiteral("CODIGO_EMPRESA_MOVIDO"))->AsString() +
                           QStringLiteral(" para a empresa ") +
                           movido->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsString() +
                           QStringLiteral(". Desfaça a movimentação inicial para que seja possível movê-lo "
                                          "para outra empresa."),
                       mtWarning, mbOKOnly);
            return;
        }
    }
    {
        // The inner block ends the scope of mover before the list is searched again. The global
        // pointer is valid only while the window is up, so it is cleared on the normal path and
        // before an exception travels on.
        FormPtr<TF_DigitacaoPedidoMover> mover(CreateForm<TF_DigitacaoPedidoMover>(this));
        F_DigitacaoPedidoMover = mover.get();
        // Any caption other than exactly "&Mover" means undo. Renaming or translating the button
        // without changing this test would turn moves into undos.
        mover->vDesfazer = B_MoverPedido->Caption() != QLatin1String("&Mover");
        try {
            mover->ShowModal();
        } catch (...) {
            F_DigitacaoPedidoMover = nullptr;
            throw;
        }
        F_DigitacaoPedidoMover = nullptr;
    }
    // Runs however the window was closed, since no result is read from it; the refusals above
    // return without a new search.
    B_LocalizaClick(B_Localiza);
}

// An order linked to an occurrence bulletin is refused whatever its status. Otherwise the status
// decides: an order not yet invoiced goes on after the first question, while an invoiced one must
// have no active notes and needs a second confirmation.
void TF_DigitacaoPedido::B_CancelaClick(TObject *)
{
    if (MainTable->IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Deseja cancelar o pedido selecionado ?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    const Variant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
    auto boletim = ConsultaAberta(QString::fromUtf8(SqlBoletimDoPedido), {{"SEQUENCIAL_PEDIDO", chave}});
    if (!boletim->IsEmpty()) {
        MessageDlg(QStringLiteral("Não é possivel Cancelar o Pedido ") + chave.ToString() +
                       QStringLiteral(", ele esta vinculado ao Boletim de Ocorrencia ") +
                       boletim->Fields(0)->AsString(),
                   mtWarning, mbOKOnly);
        return;
    }
    if (MainTable->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString() != QLatin1String("FATURADO")) {
        Cancela_Pedido(chave.ToDouble());
        // Cancela_Pedido returns nothing, so the list is searched again even when the user backed
        // out at the route-planner question.
        ReabrePedidos();
        return;
    }
    auto notas = ConsultaAberta(QString::fromUtf8(SqlNotasAtivasDoPedido), {{"SEQUENCIAL_PEDIDO", chave}});
    // Example: of three notes, two with SITUACAO 'C' and one with null, the count is 1 and the
    // cancellation is refused until that last note is cancelled too.
    if (notas->Fields(0)->AsInteger() > 0) {
        MessageDlg(QStringLiteral("É necessário cancelar a(s) nota(s) referente(s) a este pedido! "),
                   mtWarning, mbOKOnly);
        return;
    }
    if (MessageDlg(QStringLiteral("Confirma o cancelamento do pedido?"), mtConfirmation, mbYesNo) == mrYes) {
        Cancela_Pedido(chave.ToDouble());
        ReabrePedidos();
    }
}

// Asks once more when the order sits in a route planner, then hands over to the cancellation
// window. Nothing is written here, and the planner link is only reported, not removed.
void TF_DigitacaoPedido::Cancela_Pedido(double pedido)
{
    const TRetornoPedido retorno = verificaPedidoTemRoteirizador(
        MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsInteger(), static_cast<int>(pedido));
    if (retorno.idRoteirizador > 0 &&
        MessageDlg(QStringLiteral("O pedido que está tentando cancelar está vinculado ao roteirizador ") +
                       QString::number(retorno.idRoteirizador) +
                       QStringLiteral(", deseja realmente cancelar o pedido?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    FormPtr<TF_DigitacaoPedidoCancelamento> cancelamento(CreateForm<TF_DigitacaoPedidoCancelamento>(this));
    F_DigitacaoPedidoCancelamento = cancelamento.get();
    // The window learns which order it works on only through this member, so it must be set before
    // ShowModal.
    cancelamento->pedido = pedido;
    try {
        cancelamento->ShowModal();
    } catch (...) {
        F_DigitacaoPedidoCancelamento = nullptr;
        throw;
    }
    F_DigitacaoPedidoCancelamento = nullptr;
}

// Goes through ProcuraDeNovo rather than a plain search so that the cursor returns to the same
// order if it is still listed.
void TF_DigitacaoPedido::ReabrePedidos()
{
    ProcuraDeNovo();
}

// Takes the first matching row only. Without a row the result keeps the values TRetornoPedido
// starts with, and Cancela_Pedido treats just an idRoteirizador above 0 as a link.
TRetornoPedido TF_DigitacaoPedido::verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido)
{
    auto q =
        ConsultaAberta(QString::fromUtf8(SqlRoteirizadorDoPedido),
                       {{"SEQUENCIAL_PEDIDO", Variant(pedido)}, {"CODIGO_EMPRESA", Variant(codigoEmpresa)}});
    TRetornoPedido retorno;
    if (!q->IsEmpty()) {
        retorno.idRoteirizador = q->Fields(0)->AsInteger();
        retorno.idRoteirizadorPedido = q->Fields(1)->AsInteger();
    }
    return retorno;
}

// Expects the id of the link row, idRoteirizadorPedido from verificaPedidoTemRoteirizador, and
// neither the planner's id nor the order key.
void TF_DigitacaoPedido::excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido)
{
    pedido::validacao::Executa(QString::fromUtf8(SqlExcluiPedidoRoteirizador),
                               {{"ID_RETORNO_ROTEIRIZADOR_PEDIDO", Variant(idRoteirizadorPedido)},
                                {"CODIGO_EMPRESA", Variant(codigoEmpresa)}});
}

// The company argument is unnamed and unused: the rows are found by the order key alone.
void TF_DigitacaoPedido::excluiIntegracao(int, int sequencialPedido)
{
    pedido::validacao::Executa(QString::fromUtf8(SqlExcluiIntegracao),
                               {{"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)}});
}

// Items and integration rows go before the order row they refer to, and the COMMIT comes last.
// Once the call returns the deletion is final, so any confirmation has to happen before it.
void TF_DigitacaoPedido::excluiPedido(int codigoEmpresa, int sequencialPedido)
{
    pedido::validacao::Executa(
        QString::fromUtf8(SqlExcluiPedidoInteiro),
        {{"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)}, {"CODIGO_EMPRESA", Variant(codigoEmpresa)}});
}
