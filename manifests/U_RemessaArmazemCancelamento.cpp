/*
 * Asks the user for a free-text reason and closes through OK only when the shared rule
 * MotivoCancelamentoAceito accepts it. The public constructor supplies the name, caption and
 * refusal text for a cancellation and delegates to the protected one, which builds the controls,
 * so a derived dialog differs only in those texts.
 */
#include "U_RemessaArmazemCancelamento.h"

#include "RemessaArmazemRegras.h"

#include "CriaControle.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

TF_RemessaArmazemCancelamento *F_RemessaArmazemCancelamento = nullptr;

TF_RemessaArmazemCancelamento::TF_RemessaArmazemCancelamento(TComponent *owner)
    : TF_RemessaArmazemCancelamento(
          owner, "F_RemessaArmazemCancelamento", "Cancelamento Remessa Armazenagem",
          "ATENÇÃO! O Motivo Cancelamento deverá conter no mínimo 10 caracteres. Por favor "
          "verifique.")
{}

TF_RemessaArmazemCancelamento::TF_RemessaArmazemCancelamento(TComponent *owner, const char *nome,
                                                             const char *legenda, const char *recusa)
    : TFilter5(owner), Recusa_(QString::fromUtf8(recusa))
{
    SetName(QString::fromLatin1(nome));
    SetCaption(QString::fromUtf8(legenda));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    resize(460, 200);
    auto *painel = new TPanel(this, this);
    painel->SetName(QStringLiteral("pnlMotivo"));
    painel->SetAlign(alClient);
    painel->SetCaption({});
    CriaControle<TLabel>(this, painel, "lblMotivo", 10, 8, 200, 16)->SetCaption(QStringLiteral("Motivo"));
    memMotivo = CriaControle<TMemo>(this, painel, "memMotivo", 10, 26, 436, 120);
    // Enter starts a new line in the reason instead of acting as the dialog's default button.
    memMotivo->SetWantReturns(true);
    SetActiveControl(memMotivo);
}

TF_RemessaArmazemCancelamento::~TF_RemessaArmazemCancelamento()
{
    // Only the registered instance clears the global, so destroying another dialog leaves it
    // alone.
    if (F_RemessaArmazemCancelamento == this)
        F_RemessaArmazemCancelamento = nullptr;
}

QString TF_RemessaArmazemCancelamento::Motivo() const
{
    return memMotivo->Text();
}

void TF_RemessaArmazemCancelamento::SpeedButton2Click(TObject *sender)
{
    // A refusal returns before the base handler runs, and the typed text stays in the memo to be
    // completed.
    if (!remessa::MotivoCancelamentoAceito(Motivo())) {
        MessageDlg(Recusa_, mtWarning, mbOKOnly);
        if (memMotivo->CanFocus())
            memMotivo->SetFocus();
        return;
    }
    TFilter5::SpeedButton2Click(sender);
}
