#pragma once

#include "TControl.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QEventLoop;
class TMainMenu;

using TCloseEvent = std::function<void(TObject *sender, TCloseAction &action)>;
using TCloseQueryEvent = std::function<void(TObject *sender, bool &canClose)>;

// A window. A form owned by another form is a window of its own that goes
// with its owner; a form owned by the application (or nobody) stands alone.
//
// Creation: a derived form builds its controls in its constructor; the code
// that creates it calls DoCreate() once afterwards (CreateForm<T> does both),
// which runs OnCreate. Show and ShowModal run DoCreate when nobody did.
class TForm : public QWidget, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TForm(TComponent *owner = nullptr);
    ~TForm() override;

    QString Caption() const override { return windowTitle(); }
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }

    void DoCreate();
    void Show();
    void Hide();
    // Shows the form and runs its modal loop until ModalResult is set (or
    // the form closes); returns the ModalResult.
    int ShowModal();
    bool Modal() const { return m_modalLoop != nullptr; }
    int ModalResult() const { return m_modalResult; }
    // In a modal form a non-zero result closes the form once the current
    // handler returns (OnCloseQuery and OnClose may keep it open).
    void SetModalResult(int result);
    // Asks OnCloseQuery, then OnClose decides: hide (the default), free,
    // minimise or stay. A modal form ends its loop with mrCancel.
    void Close();
    // Frees the form once the current handler has returned.
    void Release();
    // Runs OnDestroy and frees the form now.
    void Free();
    // OnDestroy runs while the derived window is still whole, whichever way
    // the form goes: Free, Release (or a close with caFree, or deleteLater),
    // or the destruction of the form that owns it. A plain delete comes too
    // late for it and skips it; FormPtr frees through Free.
    bool CloseQuery();

    bool Visible() const override { return isVisible(); }
    void SetVisible(bool visible) override;

    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }

    // The control that has or gets the focus. SetActiveControl(nullptr)
    // takes the focus from every control, running the focused one's exit
    // checks first. When the control refuses its value (its OnExit raises,
    // its field refuses the text, or it keeps the focus), the focus stays
    // in it and EAbort is raised, so the action that wanted the value stops.
    TWinControl *ActiveControl() const;
    void SetActiveControl(TWinControl *control);
    // Moves the focus to the next (or previous) control in tab order, as
    // Tab does; used by forms that move on with Enter.
    void SelectNext(bool forward = true);

    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TMainMenu *Menu() const { return m_menu; }
    void SetMenu(TMainMenu *menu);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;

    // Kit internals: focus bookkeeping and menu shortcuts.
    //
    // FocusArrived runs the exit of the control left and the enter of the
    // one reached. An exit refuses by raising (a message, or a silent
    // Abort) or by putting the focus back on its control; a data-aware
    // control whose field refuses the text it is left with reports it with
    // LinkExitDone(control, false) before the move arrives, and its OnExit
    // does not run. A refused exit, whatever moved the focus (Tab, a click,
    // Enter, the form taking it), takes the focus back to the control that
    // refused, as the control it still is: no exit and no enter run again,
    // and the control the user was going to is not entered.
    void FocusArrived(TWinControl *control);
    void LinkExitDone(TWinControl *control, bool accepted);
    bool DispatchShortCut(QWidget *focus, TShortCut shortCut);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void CloseModal();
    void TakeFocusFromControls();
    TWinControl *EnteredControl() const;
    bool ExitPasses(TWinControl *leaving);
    bool ReturnFocusTo(TWinControl *control);
    void Enter(TWinControl *control);
    void PlaceOnScreen();
    void RunDestroy();

    int m_modalResult = mrNone;
    bool m_keyPreview = false;
    bool m_created = false;
    bool m_destroyed = false;
    bool m_exitRefused = false;
    // An exit handler is running: the focus moves it makes are its answer.
    bool m_exiting = false;
    TPosition m_position = poDesigned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TMainMenu *m_menu = nullptr;
    QEventLoop *m_modalLoop = nullptr;
    TWinControl *m_entered = nullptr;
    QPointer<QWidget> m_enteredWidget;
    // The data-aware control whose field refused the text it was left with.
    QPointer<QWidget> m_linkRefused;
};

// Frees a form through Free, so a form held by a smart pointer still runs its
// destroy step.
struct FreeForm
{
    void operator()(TForm *form) const { form->Free(); }
};
template <class T> using FormPtr = std::unique_ptr<T, FreeForm>;

// Creates a form and runs its OnCreate.
template <class T, class... Args> T *CreateForm(Args &&...args)
{
    T *form = new T(std::forward<Args>(args)...);
    form->DoCreate();
    return form;
}
