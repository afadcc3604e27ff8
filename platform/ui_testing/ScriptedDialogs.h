#pragma once

#include "Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The dialog double for window tests. While it lives, every dialog of the
// kit comes here instead of the screen: each one is recorded and answered
// from the queue, in order. A dialog with no answer queued, or of another
// kind than the answer, fails the running test and is answered with Cancel
// so the code under test goes on without hanging; answers left unused when
// the double goes away fail the test too.
class ScriptedDialogs : public IDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next message box answers with this modal result (mrYes, mrOk...).
    ScriptedDialogs &Answer(int modalResult);
    // The next message box runs the callback (which may raise, show other
    // windows...) and answers with what it returns.
    ScriptedDialogs &AnswerWith(std::function<int(const MessageRequest &)> answer);
    // Every message box that finds no answer queued runs `answer` instead of
    // failing the test: for a unit walked over its failures, whose boxes
    // differ from one failure to the next. An empty function fails again.
    ScriptedDialogs &AnswerUnscripted(std::function<int(const MessageRequest &)> answer);
    // The next message box shows on the screen, as in production, and is
    // closed with its default button: for what its own window does to the
    // activation and the focus. With a path, the box is pictured there first.
    ScriptedDialogs &AnswerOnScreen(const QString &pngPath = {});
    // The next input box gets this text; nothing = cancelled.
    ScriptedDialogs &AnswerInput(std::optional<QString> text);
    // The next file dialog chooses this file; nothing = cancelled.
    ScriptedDialogs &AnswerFile(std::optional<QString> fileName);
    // The next print dialog is confirmed or cancelled; `choose` sets up the
    // printer as the user picks it (a PDF file, a page range).
    ScriptedDialogs &AnswerPrint(bool confirmed, std::function<void(QPrinter &)> choose = {});

    // Every message and input box shown, in order (an input box as kind
    // InputBox with its prompt as the text).
    using Shown = MessageRequest;
    const std::vector<Shown> &Messages() const { return m_messages; }
    // Only the texts, for the common check.
    QStringList Texts() const;
    const std::vector<FileRequest> &FileRequests() const { return m_files; }
    const std::vector<PrintRequest> &PrintRequests() const { return m_prints; }
    int PendingAnswers() const { return static_cast<int>(m_answers.size()); }

    int Message(const MessageRequest &request) override;
    std::optional<QString> Input(const InputRequest &request) override;
    std::optional<QString> ChooseFile(const FileRequest &request) override;
    bool Print(const PrintRequest &request) override;

private:
    enum class Kind { Message, Input, File, Print };
    struct Scripted
    {
        Kind kind;
        std::function<int(const MessageRequest &)> message;
        std::optional<QString> text;
        bool confirmed = false;
        std::function<void(QPrinter &)> choosePrinter;
    };
    std::optional<Scripted> Next(Kind kind, const QString &what);

    std::deque<Scripted> m_answers;
    std::function<int(const MessageRequest &)> m_unscripted;
    std::vector<Shown> m_messages;
    std::vector<FileRequest> m_files;
    std::vector<PrintRequest> m_prints;
};
