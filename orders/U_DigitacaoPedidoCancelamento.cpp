/*
 * Runs the cancel dialog of an order, from the choice of a reason to the database call that
 * cancels it. The order list sets `pedido` before the dialog is used, and showing the window loads
 * the reasons and selects the blank one. Confirming checks the reason, then settles the card side
 * at the checkout, and only then runs the cancelling block. A checkout refusal travels as an
 * exception, so it skips the database step and leaves the window open.
 */
#include "U_DigitacaoPedidoCancelamento.h"

#include "BotaoConfirmar.h"
#include "CheckoutCartao.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_DigitacaoPedidoCancelamento *F_DigitacaoPedidoCancelamento = nullptr;

namespace {

// Reason 1 is kept out of the choice. The added row 0 has no text and, as the sort is by key,
// comes ahead of the positive keys.
const char *const SqlMotivosCancelamento = R"(SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO
  FROM TELVO_VEN.MOTIVO_CANCELAMENTO
 WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1
UNION ALL
SELECT 0, NULL FROM DUAL
 ORDER BY 1)";

// The outer join keeps the order's row even when it has no payment species; TIPO is then null,
// which the card test treats as not a card.
const char *const SqlPedidoCartao = R"(SELECT P.ID_LINK, P.ORDER_NUMBER_LINK, E.TIPO, E.TIPO_INTEGRACAO_API
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
 WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// The block commits by itself, so a caller cannot roll the cancellation back afterwards.
const char *const SqlCancelaPedido = R"(BEGIN
  /*PRG# 0263*/
  telvo_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo);
  COMMIT;
END;)";

using OperacaoCheckout = QString (pedido::CheckoutCartao::*)(const QString &, QString &);

// One checkout call on a client of its own; a refusal raises with the
// call's heading and the checkout's text on the next line.
QString ChamaCheckout(OperacaoCheckout operacao, const QString &titulo, const QString &idPedido,
                      const QString &membro = {})
{
    // The client lives for this one call, and the json the operation fills is read through it
    // before it is released. Without `membro` the answer's content is dropped and an empty string
    // comes back.
    std::unique_ptr<pedido::CheckoutCartao> checkout = pedido::CriaCheckoutCartao();
    QString json;
    const QString resultado = ((*checkout).*operacao)(idPedido, json);
    if (resultado != QLatin1String("OK"))
        throw Exception(titulo + QStringLiteral("\n") + resultado);
    return membro.isEmpty() ? QString() : checkout->getCamposJsonString(json, membro);
}

} // namespace

// The owning pointers are declared ahead of the public ones in the class, so they are already
// filled when get() is taken from them.
TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(TComponent *owner)
    : TF_Single_Form5(owner), Q_Motivo_(ModuleQuery(QString::fromUtf8(SqlMotivosCancelamento))),
      DS_Motivo_(std::make_unique<TDataSource>()), Q_Pedido_(ModuleQuery(QString::fromUtf8(SqlPedidoCartao))),
      Q_Motivo(Q_Motivo_.get()), DS_Motivo(DS_Motivo_.get()), Q_Pedido(Q_Pedido_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoCancelamento"));
    SetCaption(QStringLiteral("Motivo Cancelamento Pedido"));
    resize(460, 130);
    Q_Motivo->Name = QStringLiteral("Q_Motivo");
    Q_Pedido->Name = QStringLiteral("Q_Pedido");
    DS_Motivo->SetDataSet(Q_Motivo);
    btnConfirmar =
        BotaoConfirmar(*this, ToolBar1, B_Sair, "btnConfirmar", QStringLiteral("Confirmar o Cancelamento"));
    btnConfirmar->OnClick = [this](TObject *s) { btnConfirmarClick(s); };
    CriaControle<TLabel>(this, this, "lbMotivo", 8, 48, 120, 18)->SetCaption(QStringLiteral("Motivo"));
    cmbMotivo = CriaControle<TDBLookupComboBox>(this, this, "cmbMotivo", 8, 68, 444, 24);
    cmbMotivo->SetListSource(DS_Motivo);
    cmbMotivo->SetKeyField(QStringLiteral("SEQUENCIAL_MOTIVO_CANCELAMENTO"));
    cmbMotivo->SetListField(QStringLiteral("DESCRICAO"));
}

TF_DigitacaoPedidoCancelamento::~TF_DigitacaoPedidoCancelamento()
{
    // The data source dies with this class's members, before the base class destroys its child
    // controls, so the combo must let go of it here.
    cmbMotivo->SetListSource(nullptr);
}

void TF_DigitacaoPedidoCancelamento::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    Q_Motivo->Close();
    Q_Motivo->Open();
    // Key 0 is the blank row, which the confirmation refuses, so the user has to pick a reason on
    // each showing.
    cmbMotivo->SetKeyValue(Variant(0));
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick(TObject *)
{
    const Variant motivo = cmbMotivo->KeyValue();
    if (motivo.IsNull() || motivo.ToDouble() == 0) {
        MessageDlg(QStringLiteral("É Necessário Informar o Motivo de Cancelamento!"), mtWarning, mbOKOnly);
        return;
    }
    // The 'f' format with no decimals keeps all the digits: 12345678 gives "12345678", where the
    // default format would give "1.23457e+07". This must stay ahead of the database call, which
    // commits.
    if (!CancelaPagamentoCartao(QString::number(pedido, 'f', 0)))
        return;
    auto cancela = ModuleQuery(QString::fromUtf8(SqlCancelaPedido));
    cancela->ParamByName(QStringLiteral("sequencial_pedido"))->SetValue(Variant(pedido));
    cancela->ParamByName(QStringLiteral("data"))->SetValue(Variant(DataHoraServidor()));
    cancela->ParamByName(QStringLiteral("sequencial_motivo"))->SetValue(motivo);
    cancela->ExecSQL();
    // Reached only when the block ran without raising; otherwise the window stays open with the
    // chosen reason.
    Close();
}

bool TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const QString &idPedido)
{
    Q_Pedido->Close();
    Q_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(idPedido.toDouble()));
    Q_Pedido->Open();
    auto campo = [this](const char *nome) { return Q_Pedido->FieldByName(QString::fromLatin1(nome)); };
    // Only a card species served by the checkout has anything there; any
    // other integration of a card species is cancelled without calls.
    if (campo("TIPO")->AsString() != QLatin1String("CT") || campo("TIPO_INTEGRACAO_API")->AsInteger() != 1 ||
        campo("ID_LINK")->AsString().isEmpty())
        return true;
    QString numeroPedido = campo("ORDER_NUMBER_LINK")->AsString();
    // The order number stored with the link is preferred. When it is empty the checkout is asked
    // for it, and an answer that is still empty means there is no transaction to cancel.
    if (numeroPedido.isEmpty())
        numeroPedido = ChamaCheckout(&pedido::CheckoutCartao::ConsultarPagamentoIDLink,
                                     QStringLiteral("Erro cancelamento Cielo (ConsultarPagamentoIDLink) "),
                                     idPedido, QStringLiteral("orderNumber"));
    if (!numeroPedido.isEmpty())
        ChamaCheckout(&pedido::CheckoutCartao::CancelarTransacao,
                      QStringLiteral("Erro cancelamento Cielo (CancelarTransacao) "), idPedido);
    // The link is removed last, after the lookup and the cancelling of the transaction, and also
    // when there was no transaction.
    ChamaCheckout(&pedido::CheckoutCartao::ExcluirLinkPagamento,
                  QStringLiteral("Erro cancelamento Cielo(ExcluirLinkPagamento) "), idPedido);
    return true;
}
