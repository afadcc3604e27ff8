/*
 * Builds a modal dialog whose two buttons both end through Finish, differing only in the result
 * they pass.
 */
#include "C_Filter5.h"

#include "EnterKey.h"
#include "SingleWindow.h"

#include "ExtCtrls.h"

TFilter5::TFilter5(TComponent *owner)
    : TForm(owner), ToolBar1(DialogToolBar(*this)),
      SpeedButton2(AddToolButton(*this, ToolBar1, "SpeedButton2", QStringLiteral("&OK"), {})),
      SpeedButton1(AddToolButton(*this, ToolBar1, "SpeedButton1", QStringLiteral("&Cancela"), {}))
{
    SetKeyPreview(true);
    SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    OnKeyPress = [this](TObject *s, QChar &key) { FormKeyPress(s, key); };
}

// The focus is released first because the modal result ends the dialog. Cancel takes this path
// too, so fields may hold new values after it; the caller must go by the result.
void TFilter5::Finish(int result)
{
    SetActiveControl(nullptr);
    SetModalResult(result);
}

void TFilter5::SpeedButton2Click(TObject *)
{
    Finish(mrOk);
}

void TFilter5::SpeedButton1Click(TObject *)
{
    Finish(mrCancel);
}

void TFilter5::FormKeyPress(TObject *, QChar &key)
{
    // Enter moves on even from a memo, needs an active control, and a failed move is ignored.
    MoveOnEnter(*this, key,
                EnterRules{.MemoKeepsEnter = false,
                           .CxGridKeepsEnter = false,
                           .NeedsActiveControl = true,
                           .IgnoreMoveErrors = true});
}
