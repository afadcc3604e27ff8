#pragma once

// The host's headless run: once the module's first window is shown, makes
// a report its current row, then takes the steps of a click path as a user
// would (ClickStep.h) and hands the window active at the end over to be
// rendered. Every step acts on the window active after the previous step.
//
// While the run lives it answers the module's dialogs: a confirmation (a
// box offering Yes and No) as --answer says, any other box with OK, its
// text printed. A step that cannot be taken (no such control, a control a
// user could not use, a value a control's exit check refused), a
// confirmation with no answer left, or an error a window raises ends the
// run: the message names the step and the window, every window is closed
// and Failed() is true.

#include "ClickStep.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TObject;

struct ClickPathOptions
{
    std::optional<double> boletim; // ID_BOLETIM_OCORRENCIA_DEV of the report made current
    std::vector<ClickStep> steps;
    // Confirmations (true yes, false no): none given, none is answered; one
    // answers every confirmation; more answer the confirmations in order.
    std::vector<bool> answers;
    // The files the save dialogs choose, as the confirmations: none given,
    // every save dialog is cancelled; one answers each; more answer them in
    // order.
    QStringList saveAs;
};

// "yes", "no" or a list of them separated by commas ("yes,no,yes");
// nothing for anything else.
std::optional<std::vector<bool>> ParseAnswers(const QString &text);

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
    // The answer to the next confirmation; nothing when none is left.
    std::optional<bool> NextAnswer();
    // The file the next save dialog chooses; nothing when none is left.
    std::optional<QString> NextSaveAs();
    void Step(int index);
    void Continue();
    bool Settled() const;
    void Finish();
    void CloseModalWindowsFromNowOn();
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
    QString m_lastMessage;       // the text of the last box the step showed
    bool m_errorShown = false;   // the step showed an error box
    int m_answered = 0;          // confirmations answered from a list
    int m_savedAs = 0;           // save dialogs answered from a list
    int m_baseLoopLevel = 0;     // the event loops running below every modal window
    int m_settleWaits = 0;
    int m_current = -1; // the step running; -1 before the first
    int m_next = 0;
    bool m_waitingForStep = false;
    bool m_started = false;
    bool m_done = false;
    bool m_failed = false;
};
