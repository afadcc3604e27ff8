/*
 * Adds a narrow white separator to the toolbar.
 */
#include "C_Global_Form5.h"

#include "ExtCtrls.h"

namespace {

TPanel *SeparatorPanel(TForm &form, TWinControl *parent)
{
    auto *panel = new TPanel(&form, parent);
    panel->SetName(QStringLiteral("Panel_Separator_1"));
    panel->SetAlign(alLeft);
    panel->SetWidth(4);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    return panel;
}

} // namespace

// Frame_ and ToolBar1 are declared before Panel_Separator_1, so the toolbar exists when the
// separator is created.
TF_Global_Form5::TF_Global_Form5(TComponent *owner)
    : TForm(owner), Panel_Separator_1(SeparatorPanel(*this, ToolBar1))
{}
