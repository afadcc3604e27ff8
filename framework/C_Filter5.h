#pragma once

#include "TForm.h"

class TSpeedButton;
class TToolBar;

// The modal parameter dialog: the caller shows it modally and reads the
// result, mrOk or mrCancel. Both buttons first take the focus from every
// control, so that the value being typed reaches its field. Enter moves to
// the next control (a data grid to its next column).
class TFilter5 : public TForm
{
    Q_OBJECT
public:
    explicit TFilter5(TComponent *owner = nullptr);

    // OK and Cancel.
    virtual void SpeedButton2Click(TObject *sender);
    virtual void SpeedButton1Click(TObject *sender);
    virtual void FormKeyPress(TObject *sender, QChar &key);

    TToolBar *const ToolBar1;         // holds SpeedButton2 and SpeedButton1
    TSpeedButton *const SpeedButton2; // "&OK": closes with mrOk
    TSpeedButton *const SpeedButton1; // "&Cancela": closes with mrCancel

private:
    void Finish(int result);
};
