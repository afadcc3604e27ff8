#pragma once

#include "ToolbarFrame.h"

#include "TForm.h"

class TBevel;
class TPanel;
class TToolBar;

// The older frame: the same white toolbar without the separator panel.
class TF_Global_Form : public TForm
{
    Q_OBJECT
    ToolbarFrame Frame_ = BuildToolbarFrame(*this);

public:
    explicit TF_Global_Form(TComponent *owner = nullptr);

    // Closes the window.
    virtual void B_SairClick(TObject *sender);

    TPanel *const Panel_ToolBar = Frame_.Panel_ToolBar;
    TBevel *const Bevel_Panel = Frame_.Bevel_Panel;
    TPanel *const Panel_TopToolBar = Frame_.Panel_TopToolBar;
    TToolBar *const ToolBar1 = Frame_.ToolBar1; // the toolbar the derived window adds its buttons to
};
