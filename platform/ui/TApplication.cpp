/*
 * Routes exceptions out of event handlers to one place and keeps the override cursor in step with
 * the screen object. Guard catches what a handler throws and passes it to HandleException, which
 * drops EAbort and sends the rest through Dispatch to OnException or, without one, to a message
 * box. One busy flag and one queue keep error displays from nesting. Cursor changes go through
 * TScreen, whose stored cursor tells whether an override is in place.
 */
#include "TApplication.h"

#include "Dialogs.h"
#include "UiExceptions.h"
#include "TForm.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

TApplication Application;
TScreen Screen;

TApplication::TApplication() : TComponent(nullptr, nullptr) {}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

// An EAbort also gives false although nothing is displayed, so FireEvent callers treat a silent
// abort as a refusal.
bool TApplication::Guard(TObject *sender, const std::function<void()> &fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        HandleException(sender, std::current_exception());
        return false;
    }
}

void TApplication::HandleException(TObject *sender, std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return;
    } catch (...) {
    }
    // A message box can run its own event loop, so another guarded handler may fail while the
    // first error is still displayed. That error waits in the queue, and the outer call shows it.
    if (m_handling) {
        m_pending.emplace_back(sender, error);
        return;
    }
    m_handling = true;
    Dispatch(sender, error);
    while (!m_pending.empty()) {
        // The entry is copied and removed before Dispatch, because handling it may append further
        // errors to the same queue.
        auto [nextSender, next] = m_pending.front();
        m_pending.pop_front();
        Dispatch(nextSender, next);
    }
    m_handling = false;
}

void TApplication::Dispatch(TObject *sender, std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            if (OnException)
                OnException(sender, e);
            else
                ShowException(e);
        } catch (...) {
            // OnException takes a std::exception, so anything thrown of another type is replaced
            // by this generic one.
            const std::runtime_error unknown("Erro desconhecido.");
            if (OnException)
                OnException(sender, unknown);
            else
                ShowException(unknown);
        }
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        // The handler itself failed: the plain display is the last resort.
        try {
            ShowException(e);
        } catch (...) {
        }
    } catch (...) {
    }
}

void TApplication::ShowException(const std::exception &e)
{
    MessageBox(ExceptionMessage(e), m_title, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const QString &text, const QString &caption, int flags)
{
    return Dialogs().Message(MessageBoxRequest(text, caption, flags));
}

void TApplication::ModalStarted(TForm *form)
{
    if (!m_modalHook)
        return;
    // The zero timer fires only once an event loop runs, so the hook finds the form inside its
    // modal loop. With the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, form, [this, form] {
        if (m_modalHook && form->Modal())
            m_modalHook(form);
    });
}

void TApplication::DestroyComponents()
{
    // The newest component goes first. The loop ends because each TComponent destructor removes
    // itself from this list. Forms go through Free so that their OnDestroy still runs.
    while (ComponentCount() > 0) {
        TComponent *c = Components(ComponentCount() - 1);
        if (auto *form = dynamic_cast<TForm *>(c))
            form->Free();
        else
            delete c->AsQObject();
    }
}

// --- TScreen -------------------------------------------------------------

namespace {

Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crHourGlass:
        return Qt::WaitCursor;
    case crSQLWait:
        return Qt::BusyCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor)
        return;
    // Qt stacks override cursors, so the old one is popped before a new one is pushed, leaving at
    // most one from here. Going from crHourGlass to crSQLWait pops one and pushes one; going on to
    // crDefault only pops.
    if (m_cursor != crDefault)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
    m_cursor = cursor;
}

TForm *TScreen::ActiveForm() const
{
    return dynamic_cast<TForm *>(QApplication::activeWindow());
}

TWinControl *TScreen::ActiveControl() const
{
    QWidget *focus = QApplication::focusWidget();
    auto *form = focus ? dynamic_cast<TForm *>(focus->window()) : nullptr;
    return form ? form->ActiveControl() : nullptr;
}

TCursorGuard::TCursorGuard(TCursor cursor) : m_previous(Screen.Cursor())
{
    Screen.SetCursor(cursor);
}

TCursorGuard::~TCursorGuard()
{
    Screen.SetCursor(m_previous);
}
