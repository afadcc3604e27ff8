#pragma once

class TBevel;
class TForm;
class TPanel;
class TToolBar;

// The white toolbar both generations of base windows put across the top.
struct ToolbarFrame
{
    TPanel *Panel_ToolBar;
    TBevel *Bevel_Panel;
    TPanel *Panel_TopToolBar;
    TToolBar *ToolBar1; // the buttons' bar, filling Panel_ToolBar
};

// Builds the toolbar on the form and gives the form its frame settings:
// the caption placeholder, a single border, centred on the screen.
ToolbarFrame BuildToolbarFrame(TForm &form);
