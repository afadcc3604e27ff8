// The order record window's cut buttons and its payment history button:
// each opens its window for one use and, after a cut window, reloads the
// items, the weight and the customer's credit.

#include "U_DigitacaoPedidoDetalhe.h"
#include "U_DigitacaoPedidoCorteProduto.h"
#include "U_DigitacaoPedidoListaCortesProdutos.h"
#include "U_HistoricoTransacaoPagamento.h"

#include "ModuleQuery.h"

#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"

namespace {

const char *const SqlItemEmExpedicao = R"(SELECT PR.CODIGO_PRODUTO || ' - ' || PR.DESCRICAO PRODUTO,
       (SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) LOTES
  FROM TELVO_VEN.ITEM_PEDIDO IT
  JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)";

// Shows the window made for one use owned by `dono`, with its global set
// while it is open; the window is released in every case.
template <class Janela>
void MostraUmaVez(TComponent *dono, Janela *&global, const std::function<void(Janela &)> &prepara = {})
{
    FormPtr<Janela> janela(CreateForm<Janela>(dono));
    global = janela.get();
    try {
        if (prepara)
            prepara(*janela);
        janela->ShowModal();
    } catch (...) {
        global = nullptr;
        throw;
    }
    global = nullptr;
}

} // namespace

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(TObject *)
{
    MostraUmaVez(this, F_DigitacaoPedidoListaCortesProdutos);
    RecarregaDepoisDoCorte();
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(TObject *)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
        return;
    if (!ValidaCorteProduto(Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->AsFloat()))
        return;
    MostraUmaVez(this, F_DigitacaoPedidoCorteProduto);
    RecarregaDepoisDoCorte();
}

void TF_DigitacaoPedidoDetalhe::RecarregaDepoisDoCorte()
{
    ReabreItens();
    Q_Peso->Close();
    Q_Peso->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    Q_Peso->Open();
    AtualizaCreditoCliente();
}

bool TF_DigitacaoPedidoDetalhe::ValidaCorteProduto(double sequencial_item_pedido)
{
    auto q = ModuleQuery(QString::fromUtf8(SqlItemEmExpedicao));
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetValue(Variant(sequencial_item_pedido));
    q->Open();
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("LOTES"))->AsInteger() == 0)
        return true;
    MessageDlg(
        QStringLiteral("ATENÇÃO: O produto ") + q->FieldByName(QStringLiteral("PRODUTO"))->AsString() +
            QStringLiteral(" encontra-se em expedição! Não será possível realizar o corte de produtos."),
        mtInformation, mbOKOnly);
    return false;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick(TObject *)
{
    const double pedido = Campo("SEQUENCIAL_PEDIDO").ToDouble();
    MostraUmaVez<TF_HistoricoTransacaoPagamento>(
        this, F_HistoricoTransacaoPagamento,
        [pedido](TF_HistoricoTransacaoPagamento &janela) { janela.SetSequencialPedido(pedido); });
}
