#include "FormDriver.h"

#include "TApplication.h"
#include "TControl.h"
#include "TForm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A window owned by another is its transient child, and QWindow::isActive
// (behind QTest::qWaitForWindowActive) already answers true for it while
// its owner is active, before its own activation has arrived. Wait until
// the window itself is the active one.
bool WaitUntilActive(QWidget *widget)
{
    QWidget *window = widget->window();
    const auto isActive = [window] { return QApplication::activeWindow() == window; };
    // A window shown again after it hid, with nothing activated in between,
    // stays the focus window without a new activation: it gets a moment for
    // one that is on its way, not the whole wait.
    const auto staysFocused = [window] { return QGuiApplication::focusWindow() == window->windowHandle(); };
    const int wait = !isActive() && staysFocused() ? 50 : 500;
    return QTest::qWaitFor(isActive, wait) || staysFocused();
}

} // namespace

ModalScript::ModalScript()
{
    Application.SetModalHook([this](TForm *form) { Run(form); });
}

ModalScript::~ModalScript()
{
    Application.SetModalHook(nullptr);
    if (!m_actions.empty())
        ADD_FAILURE() << m_actions.size() << " modal action(s) were never run: no form was shown modally";
}

ModalScript &ModalScript::Then(std::function<void(TForm &)> action)
{
    m_actions.push_back(std::move(action));
    return *this;
}

void ModalScript::Run(TForm *form)
{
    QPointer<TForm> guard(form);
    if (m_actions.empty()) {
        ADD_FAILURE() << "Unexpected modal form " << form->ClassName().toStdString() << " \""
                      << form->Caption().toStdString() << "\"";
        form->SetModalResult(mrCancel);
        return;
    }
    auto action = std::move(m_actions.front());
    m_actions.pop_front();
    EXPECT_TRUE(WaitUntilActive(form)) << "modal form did not become active";
    action(*form);
    // What the action queued (the close a modal result asks for) runs first.
    QTimer::singleShot(0, form, [guard] {
        if (guard && guard->Modal()) {
            ADD_FAILURE() << "Modal form " << guard->ClassName().toStdString()
                          << " is still open after its scripted action";
            guard->hide();
        }
    });
}

QWidget *KeyTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void PressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = KeyTarget();
    ASSERT_NE(target, nullptr) << "no window is active to receive the key";
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void TypeText(const QString &text)
{
    QWidget *target = KeyTarget();
    ASSERT_NE(target, nullptr) << "no window is active to receive the text";
    // QTest maps only ASCII characters to keys; accented letters travel as the
    // text of a key event, as a keyboard layout would send them.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TypeOver(TWinControl *field, const QString &text)
{
    field->SetFocus();
    ProcessPending();
    PressKey(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        PressKey(Qt::Key_Delete);
    TypeText(text);
    PressKey(Qt::Key_Tab);
    ProcessPending();
}

void DropText(QWidget *target, const QString &text)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        target = area->viewport();
    QMimeData mime;
    mime.setText(text);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    ProcessPending();
}

void ProcessPending()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShowAndActivate(TForm &form)
{
    form.Show();
    EXPECT_TRUE(WaitUntilActive(&form)) << "form did not become active";
}
