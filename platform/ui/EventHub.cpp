#include "EventHub.h"

#include "Menus.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

QPointer<EventHub> TheHub;

int KeyOf(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Enter ? Qt::Key_Return : e->key();
}

TShiftState ShiftOf(const QKeyEvent *e)
{
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// The character a key types, as the key-press event reports it.
QChar CharOf(const QKeyEvent *e)
{
    switch (KeyOf(e)) {
    case Qt::Key_Return:
        return QChar('\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return QChar('\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    // A Ctrl chord (copy, paste, undo...) and Delete type no character, as
    // on the class library's platform; AltGr arrives as Ctrl+Alt and types.
    const Qt::KeyboardModifiers chord = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (chord == Qt::ControlModifier)
        return {};
    const QString text = e->text();
    return text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7f ? text[0] : QChar();
}

// Keys travel from the focus widget up to its window when nobody takes
// them; only their first delivery counts.
bool IsFirstDelivery(QWidget *target)
{
    QWidget *focus = QApplication::focusWidget();
    return !(focus && focus != target && target->isAncestorOf(focus));
}

// Whether the focused widget claims the key before the window's shortcuts,
// as Qt asks it for its own shortcuts: an open cell editor takes its Esc to
// cancel the edit. Only Esc is asked, so the window's other keys keep
// their precedence over the editing keys of the fields.
bool WidgetClaimsKey(QWidget *target, const QKeyEvent *e)
{
    if (KeyOf(e) != Qt::Key_Escape)
        return false;
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, e->key(), e->modifiers(), e->text(), e->isAutoRepeat());
    overrideEvent.ignore();
    QCoreApplication::sendEvent(target, &overrideEvent);
    return overrideEvent.isAccepted();
}

} // namespace

void EventHub::Install()
{
    if (TheHub || !qApp)
        return;
    TheHub = new EventHub(qApp);
}

EventHub::EventHub(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &EventHub::FocusChanged);
}

void EventHub::FocusChanged(QWidget *old, QWidget *now)
{
    if (!now) {
        // Focus cleared inside the still active window: no control has it.
        if (old && old->window() == QApplication::activeWindow())
            if (auto *form = dynamic_cast<TForm *>(old->window()))
                form->FocusArrived(form);
        return;
    }
    // Focus in another window (a message box, a pop-up) leaves the form's
    // record alone, so coming back runs no exit and no enter.
    if (auto *form = dynamic_cast<TForm *>(now->window()))
        form->FocusArrived(WinControlOf(now));
}

bool EventHub::eventFilter(QObject *watched, QEvent *event)
{
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return !m_reposting && KeyPressed(target, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return !m_reposting && KeyReleased(target, static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || e->timestamp() == m_lastMouse)
            return false;
        TControl *c = ControlOf(target);
        if (!c || !c->Enabled())
            return false;
        m_lastMouse = e->timestamp();
        if (event->type() == QEvent::MouseButtonDblClick)
            FireEvent(c->OnDblClick, c);
        else if (c->ClicksOnMouse() && target->rect().contains(e->position().toPoint()))
            FireEvent(c->OnClick, c);
        return false;
    }
    case QEvent::ContextMenu:
        for (TControl *c = ControlOf(target); c; c = c->Parent())
            if (c->PopupMenu()) {
                c->PopupMenu()->Popup(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
        return false;
    default:
        return false;
    }
}

bool EventHub::KeyPressed(QWidget *target, QKeyEvent *e)
{
    auto *form = dynamic_cast<TForm *>(target->window());
    if (!form || !IsFirstDelivery(target))
        return false;
    const TShiftState shift = ShiftOf(e);
    if (!WidgetClaimsKey(target, e) && form->DispatchShortCut(target, ShortCut(KeyOf(e), shift)))
        return true;

    TWinControl *control = WinControlOf(target);
    if (control == form)
        control = nullptr;
    int key = KeyOf(e);
    if (form->KeyPreview() || !control)
        if (!FireEvent(form->OnKeyDown, form, key, shift))
            return true;
    if (key && control && !FireEvent(control->OnKeyDown, control, key, shift))
        return true;
    if (key == 0)
        return true;

    const QChar typed = CharOf(e);
    if (typed.isNull())
        return false;
    QChar ch = typed;
    if (form->KeyPreview() || !control)
        if (!FireEvent(form->OnKeyPress, form, ch))
            return true;
    if (!ch.isNull() && control && !FireEvent(control->OnKeyPress, control, ch))
        return true;
    if (ch.isNull())
        return true;
    if (ch != typed) {
        // A handler replaced the character: the control gets the new one.
        QKeyEvent replaced(QEvent::KeyPress, e->key(), e->modifiers(), QString(ch), e->isAutoRepeat());
        m_reposting = true;
        QCoreApplication::sendEvent(target, &replaced);
        m_reposting = false;
        return true;
    }
    return false;
}

bool EventHub::KeyReleased(QWidget *target, QKeyEvent *e)
{
    auto *form = dynamic_cast<TForm *>(target->window());
    if (!form || !IsFirstDelivery(target))
        return false;
    TWinControl *control = WinControlOf(target);
    if (control == form)
        control = nullptr;
    int key = KeyOf(e);
    const TShiftState shift = ShiftOf(e);
    if (form->KeyPreview() || !control)
        FireEvent(form->OnKeyUp, form, key, shift);
    if (key && control)
        FireEvent(control->OnKeyUp, control, key, shift);
    return key == 0;
}
