#pragma once

#include "ToolbarFrame.h"

#include "TForm.h"

class TBevel;
class TPanel;
class TToolBar;

// The frame of the newer single windows: the white toolbar (a bottom line,
// a top strip, the button bar) with a separator panel, the caption
// placeholder, a single border, centred on the screen.
class TF_Global_Form5 : public TForm
{
    Q_OBJECT
    ToolbarFrame Frame_ = BuildToolbarFrame(*this);

public:
    explicit TF_Global_Form5(TComponent *owner = nullptr);

    TPanel *const Panel_ToolBar = Frame_.Panel_ToolBar;
    TBevel *const Bevel_Panel = Frame_.Bevel_Panel;
    TPanel *const Panel_TopToolBar = Frame_.Panel_TopToolBar;
    TToolBar *const ToolBar1 = Frame_.ToolBar1; // the toolbar the derived window adds its buttons to
    TPanel *const Panel_Separator_1;
};
