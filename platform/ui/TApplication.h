#pragma once

#include "TComponent.h"
#include "UiTypes.h"

#include <QString>

#include <deque>
#include <exception>
#include <functional>

class QWidget;
class TForm;
class TWinControl;

// The application object: owner of the module's long-lived windows, the
// one handler of unhandled exceptions, and the message boxes of the
// Windows API style. One instance, `Application`.
class TApplication : public TComponent
{
public:
    TApplication();

    QString ClassName() const override { return QStringLiteral("TApplication"); }

    // The title message boxes without a caption of their own show.
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }

    // The window that owns message boxes and modal windows; nullptr = none.
    QWidget *Handle() const { return m_handle; }
    void SetHandle(QWidget *handle) { m_handle = handle; }

    // Runs the pending window messages (repaints, queued calls).
    void ProcessMessages();

    // Receives every exception that no handler caught. EAbort never reaches
    // it. Without a handler the message is shown as an error box.
    std::function<void(TObject *sender, const std::exception &e)> OnException;

    // Runs fn and routes whatever it throws: EAbort is dropped, anything
    // else goes to HandleException. Never throws; every event handler the
    // kit calls from Qt's event loop runs through it.
    // Returns whether fn ran to its end.
    bool Guard(TObject *sender, const std::function<void()> &fn) noexcept;

    // Routes one exception. An exception raised while the handler is still
    // busy with an earlier one (an error window is showing) is handled once
    // the handler returns, in order.
    void HandleException(TObject *sender, std::exception_ptr error) noexcept;

    // The default display of an unhandled exception: an error message box.
    void ShowException(const std::exception &e);

    // Message box with Windows API flags (MB_OK | MB_ICONWARNING ...);
    // returns IDOK, IDYES, ... ; "\r" in the text is a line break.
    int MessageBox(const QString &text, const QString &caption, int flags);

    // Called by TForm::ShowModal once its modal loop runs; a test double sets
    // the hook to act on the form as a user would.
    using ModalHook = std::function<void(TForm *form)>;
    void SetModalHook(ModalHook hook) { m_modalHook = std::move(hook); }
    void ModalStarted(TForm *form);

    // Frees the components the application owns (the shell calls it when
    // the module unloads).
    void DestroyComponents();

private:
    void Dispatch(TObject *sender, std::exception_ptr error) noexcept;

    QString m_title = QStringLiteral("Boletim");
    QWidget *m_handle = nullptr;
    bool m_handling = false;
    std::deque<std::pair<TObject *, std::exception_ptr>> m_pending;
    ModalHook m_modalHook;
};

// Windows message-box flags and answers.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONSTOP = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONEXCLAMATION = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = mrOk;
inline constexpr int IDCANCEL = mrCancel;
inline constexpr int IDABORT = mrAbort;
inline constexpr int IDRETRY = mrRetry;
inline constexpr int IDIGNORE = mrIgnore;
inline constexpr int IDYES = mrYes;
inline constexpr int IDNO = mrNo;

// The screen: the cursor and the active form and control.
class TScreen
{
public:
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    TForm *ActiveForm() const;
    TWinControl *ActiveControl() const;

private:
    TCursor m_cursor = crDefault;
};

// Shows a cursor (the hourglass unless told otherwise) for its lifetime and
// gives the previous one back in every case, also when an exception leaves.
class TCursorGuard
{
public:
    explicit TCursorGuard(TCursor cursor = crHourGlass);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard &) = delete;
    TCursorGuard &operator=(const TCursorGuard &) = delete;

private:
    TCursor m_previous;
};

extern TApplication Application;
extern TScreen Screen;

// Calls an event if it is assigned, guarded, with the sender first; false
// when the handler threw (the kit then drops the rest of the user's action).
template <class... Params, class... Args>
bool FireEvent(const std::function<void(Params...)> &event, TObject *sender, Args &&...args)
{
    if (!event)
        return true;
    return Application.Guard(sender, [&] { event(sender, std::forward<Args>(args)...); });
}
