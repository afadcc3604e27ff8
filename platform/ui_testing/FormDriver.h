#pragma once

#include <QString>
#include <Qt>

#include <deque>
#include <functional>

class QWidget;
class TForm;
class TWinControl;

// Acts on modal forms in tests. While it lives, each form that starts a
// modal loop runs the next queued action inside that loop, as a user would
// act on the window. A modal form with no action queued fails the test and
// is closed with mrCancel; a form still modal once its action has returned
// (and the events it queued have run) fails the test and is hidden, so no
// test hangs in a modal loop.
class ModalScript
{
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &Then(std::function<void(TForm &form)> action);
    int Pending() const { return static_cast<int>(m_actions.size()); }

private:
    void Run(TForm *form);
    std::deque<std::function<void(TForm &)>> m_actions;
};

// Keys and text as the user types them: to the focused widget of the active
// window (the window itself when nothing has the focus).
QWidget *KeyTarget();
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(const QString &text);
// Focuses a field, types over its whole text (an empty text empties it)
// and leaves it with Tab.
void TypeOver(TWinControl *field, const QString &text);
// A text dragged from another application and dropped on the widget (on
// its viewport when it scrolls), which does not take the focus.
void DropText(QWidget *target, const QString &text);
// Lets queued calls and repaints run (a modal result's close, deleteLater).
void ProcessPending();
// Shows a form modelessly and waits until it is the active window.
void ShowAndActivate(TForm &form);
