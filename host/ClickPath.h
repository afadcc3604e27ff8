#pragma once

// The host's headless run: once the module's main window is shown, makes a
// report its current row, then acts along a click path as a user would and
// hands the window active at the end over to be rendered. Every step names
// a control of the window active after the previous step: a tab sheet is
// made the active page, a button, speed button or menu item is clicked.
//
// While the run lives it answers the module's dialogs: a confirmation (a
// box offering Yes and No) as --answer says, any other box with OK, its
// text printed. A step that names no usable control, a confirmation with
// no answer given, or an error a window raises ends the run: the message
// names the step and the window, every window is closed and Failed() is
// true.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TObject;

struct ClickPathOptions
{
    std::optional<double> boletim; // ID_BOLETIM_OCORRENCIA_DEV of the report made current
    QStringList steps;             // control names, in order
    std::optional<bool> answer;    // confirmations: true yes, false no; nothing = not answered
};

// "A/B/C" as its steps; nothing, with the reason in error, when a step is empty.
std::optional<QStringList> ParseClickPath(const QString &text, QString &error);
// "yes" or "no"; nothing for anything else.
std::optional<bool> ParseAnswer(const QString &text);

// The window a user acts on: the modal one, else the active one, else the
// first one shown.
QWidget *ActiveWindow();

class ClickPath
{
public:
    // render is called with the path done: it renders the active window and
    // closes it. quitWhenNothingShown ends the host's loop once no window
    // is left. Both come from the host, which owns the snapshot.
    ClickPath(ClickPathOptions options, std::function<void()> render,
              std::function<void()> quitWhenNothingShown);
    ~ClickPath();
    ClickPath(const ClickPath &) = delete;
    ClickPath &operator=(const ClickPath &) = delete;

    // Runs the path; called from the event loop once the main window shows.
    void Start();
    bool Failed() const { return m_failed; }

private:
    class Dialogs;
    friend class Dialogs;

    // Runs the action from the loop running next (a modal window's, when
    // one opened); dropped when the path is gone.
    void Later(std::function<void()> action);
    void Step(int index);
    void Continue();
    void Finish();
    void Fail(const QString &problem);
    void CloseRemaining();
    // "passo 2 (tbsItem)", or where the run stands outside the steps.
    QString Where() const;
    bool SelectBoletim(QWidget *window);

    ClickPathOptions m_options;
    std::function<void()> m_render;
    std::function<void()> m_quitWhenNothingShown;
    std::unique_ptr<Dialogs> m_dialogs;
    std::function<void(TObject *, const std::exception &)> m_previousHandler;
    QObject m_context;
    QPointer<QWidget> m_page;    // the tab sheet the last step asked for
    QPointer<QWidget> m_closing; // the window closed last
    int m_current = -1;          // the step running; -1 before the first
    int m_next = 0;
    bool m_waitingForStep = false;
    bool m_started = false;
    bool m_done = false;
    bool m_failed = false;
};
