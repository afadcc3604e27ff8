/*
 * Builds a small dialog with OK and Cancel buttons whose clicks and key presses go to virtual
 * methods that derived windows can replace.
 */
#include "C_Filter.h"

#include "EnterKey.h"
#include "SingleWindow.h"

#include "ExtCtrls.h"

TFilter::TFilter(TComponent *owner)
    : TForm(owner), ToolBar1(DialogToolBar(*this)),
      B_OK(AddToolButton(*this, ToolBar1, "B_OK", QStringLiteral("&OK"), {})),
      B_Cancela(AddToolButton(*this, ToolBar1, "B_Cancela", QStringLiteral("&Cancela"), {}))
{
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    B_OK->OnClick = [this](TObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject *s) { B_CancelaClick(s); };
    OnKeyPress = [this](TObject *s, QChar &key) { FormKeyPress(s, key); };
}

// Sets no modal result, so an override must record the choice before closing.
void TFilter::B_OKClick(TObject *)
{
    Close();
}

void TFilter::B_CancelaClick(TObject *)
{
    Close();
}

void TFilter::FormKeyPress(TObject *, QChar &key)
{
    // Enter also leaves a cxGrid; the remaining rules keep their defaults.
    MoveOnEnter(*this, key, EnterRules{.CxGridKeepsEnter = false});
}
