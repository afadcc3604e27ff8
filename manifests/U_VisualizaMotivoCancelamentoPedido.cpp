#include "U_VisualizaMotivoCancelamentoPedido.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

// Shows an order's cancellation reason in a read-only memo that fills a small modal window.
// ShowMotivo replaces the text and returns only when the window is closed.
TF_VisualizaMotivoCancelamentoPedido *F_VisualizaMotivoCancelamentoPedido = nullptr;

namespace {

// The form owns the memo and frees it with itself.
TMemo *MemoDoMotivo(TForm &form)
{
    auto *memo = new TMemo(&form);
    memo->SetName(QStringLiteral("MM_Motivo"));
    memo->SetAlign(alClient);
    memo->SetReadOnly(true);
    return memo;
}

} // namespace

TF_VisualizaMotivoCancelamentoPedido::TF_VisualizaMotivoCancelamentoPedido(TComponent *owner)
    : TF_Single_Form5(owner), MM_Motivo(MemoDoMotivo(*this))
{
    SetName(QStringLiteral("F_VisualizaMotivoCancelamentoPedido"));
    SetCaption(QStringLiteral("Motivo de Cancelamento do Pedido"));
    resize(440, 220);
    B_Sair->SetCaption(QStringLiteral("&OK"));
    B_Sair->SetHint(QStringLiteral("Fechar"));
}

TF_VisualizaMotivoCancelamentoPedido::~TF_VisualizaMotivoCancelamentoPedido()
{
    // Only the instance the global points to clears it, so destroying another one leaves it
    // intact.
    if (F_VisualizaMotivoCancelamentoPedido == this)
        F_VisualizaMotivoCancelamentoPedido = nullptr;
}

void TF_VisualizaMotivoCancelamentoPedido::ShowMotivo(const QString &AMotivo)
{
    MM_Motivo->Clear();
    MM_Motivo->AddLine(AMotivo);
    ShowModal();
}
