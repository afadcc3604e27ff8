#pragma once

#include "EnterKey.h"

#include "ExtCtrls.h"
#include "Menus.h"

#include <QString>

class TForm;

// What both single-window bases add to their frame: the close button on the
// toolbar and the pop-up menu whose "Sair" entry answers Esc; the window is
// sizeable with its system menu and previews the keys.
struct SingleWindowParts
{
    TSpeedButton *B_Sair;
    TPopupMenu *PopupMenu3; // the window's menu; its one entry Sair1 answers Esc
    TMenuItem *Sair1;
};

struct SingleWindowTexts
{
    QString CloseHint;
    QString MenuCaption;
};

SingleWindowParts BuildSingleWindow(TForm &form, TToolBar *toolBar, const SingleWindowTexts &texts);

// A toolbar button of a base window.
TSpeedButton *AddToolButton(TForm &form, TToolBar *toolBar, const char *name, const QString &caption,
                            const QString &hint);

// The white button bar across the top of the parameter dialogs.
TToolBar *DialogToolBar(TForm &form);

// The handlers both single bases share, bound to the form's events.
namespace single_window {
void Close(TForm &form);
void ClickClose(TSpeedButton &button);
void Create();
void Show(const TForm &form);
void Destroy();
} // namespace single_window

// The single-window behaviour over one of the two frames (TF_Global_Form5
// or TF_Global_Form): close button, Esc, Enter by the rules given, current
// form name recorded on show and cleared on destroy. Derived windows that
// replace a handler call the base one first.
template <class Frame> class TSingleWindow : public Frame
{
    SingleWindowParts Parts_;
    EnterRules Rules_;

public:
    TSingleWindow(TComponent *owner, const SingleWindowTexts &texts, EnterRules rules)
        : Frame(owner), Parts_(BuildSingleWindow(*this, this->ToolBar1, texts)), Rules_(rules)
    {
        B_Sair->OnClick = [this](TObject *s) { B_SairClick(s); };
        Sair1->OnClick = [this](TObject *s) { Sair1Click(s); };
        this->OnCreate = [this](TObject *s) { FormCreate(s); };
        this->OnShow = [this](TObject *s) { FormShow(s); };
        this->OnKeyPress = [this](TObject *s, QChar &key) { FormKeyPress(s, key); };
        this->OnDestroy = [this](TObject *s) { FormDestroy(s); };
    }

    virtual void B_SairClick(TObject *) { single_window::Close(*this); }
    virtual void Sair1Click(TObject *) { single_window::ClickClose(*B_Sair); }
    virtual void FormCreate(TObject *) { single_window::Create(); }
    virtual void FormShow(TObject *) { single_window::Show(*this); }
    virtual void FormKeyPress(TObject *, QChar &key) { MoveOnEnter(*this, key, Rules_); }
    virtual void FormDestroy(TObject *) { single_window::Destroy(); }

    TSpeedButton *const B_Sair = Parts_.B_Sair;
    TPopupMenu *const PopupMenu3 = Parts_.PopupMenu3; // the window's menu; its one entry Sair1 answers Esc
    TMenuItem *const Sair1 = Parts_.Sair1;
};
