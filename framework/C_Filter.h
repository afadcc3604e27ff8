#pragma once

#include "TForm.h"

class TSpeedButton;
class TToolBar;

// The older parameter dialog. OK and Cancel only close it, so a modal
// TFilter always ends with mrCancel: derived windows replace B_OKClick and
// B_CancelaClick and report the outcome in a field of their own. Enter moves
// to the next control; a memo keeps it, a data grid goes to its next column.
class TFilter : public TForm
{
    Q_OBJECT
public:
    explicit TFilter(TComponent *owner = nullptr);

    virtual void B_OKClick(TObject *sender);
    virtual void B_CancelaClick(TObject *sender);
    virtual void FormKeyPress(TObject *sender, QChar &key);

    TToolBar *const ToolBar1; // holds B_OK and B_Cancela
    TSpeedButton *const B_OK;
    TSpeedButton *const B_Cancela;
};
