/*
 * Collects a reason in a memo and reports in ok whether it was confirmed. B_SairClick raises ok
 * before it closes, and FormClose reads that flag to decide whether an empty memo must stop the
 * close.
 */
#include "U_MotivoSintegra.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

TF_MotivoSintegra *F_MotivoSintegra = nullptr;

namespace {

TMemo *NewReasonMemo(TForm &form)
{
    auto *memo = new TMemo(&form);
    memo->SetName(QStringLiteral("Memo1"));
    memo->SetAlign(alClient);
    return memo;
}

} // namespace

TF_MotivoSintegra::TF_MotivoSintegra(TComponent *owner)
    : TF_Single_Form5(owner), Memo1(NewReasonMemo(*this)),
      SpeedButton1(AddToolButton(*this, ToolBar1, "SpeedButton1", QStringLiteral("&Cancelar"),
                                 QStringLiteral("Cancelar")))
{
    SetName(QStringLiteral("F_MotivoSintegra"));
    SetCaption(QStringLiteral("Motivo para Liberação do Pedido"));
    resize(420, 260);
    B_Sair->SetCaption(QStringLiteral("&Ok"));
    B_Sair->SetHint(QStringLiteral("Ok e Fechar a tela"));
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    OnClose = [this](TObject *s, TCloseAction &action) { FormClose(s, action); };
}

TF_MotivoSintegra::~TF_MotivoSintegra()
{
    if (F_MotivoSintegra == this)
        F_MotivoSintegra = nullptr;
}

void TF_MotivoSintegra::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // A form shown again must not start with the confirmation of its previous use.
    ok = false;
}

void TF_MotivoSintegra::FormClose(TObject *, TCloseAction &action)
{
    if (ok && Memo1->Text().isEmpty()) {
        MessageDlg(MsgInformeMotivo, mtWarning, mbOKOnly);
        // The flag is lowered again because SpeedButton1Click does not touch it; left true, it
        // would make cancelling with an empty memo fail too. Only a fully empty text is refused,
        // so a single space passes.
        ok = false;
        action = caNone;
    }
}

void TF_MotivoSintegra::B_SairClick(TObject *)
{
    ok = true;
    Close();
}

void TF_MotivoSintegra::SpeedButton1Click(TObject *)
{
    Close();
}
