/*
 * Answers the kit's dialogs from a script during a test. The Answer calls append entries to one
 * queue that all dialog kinds share. When a dialog is requested, its override records the request
 * first, so that one that fails the test is still listed, and then takes the front entry through
 * Next, which checks its kind. Construction installs the object through SetDialogs and destruction
 * sets null there, so the lifetimes of two such objects must not overlap.
 */
#include "ScriptedDialogs.h"

#include "UiTypes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char *KindName(int kind)
{
    // Indexed by the value of Kind, so the names must keep the order of its enumerators:
    // Kind::File is 2 and gives "file dialog".
    static const char *names[] = {"message box", "input box", "file dialog", "print dialog"};
    return names[kind];
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(nullptr);
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size()
                      << " scripted dialog answer(s) were never used; the first was for a "
                      << KindName(int(m_answers.front().kind));
}

ScriptedDialogs &ScriptedDialogs::Answer(int modalResult)
{
    return AnswerWith([modalResult](const MessageRequest &) { return modalResult; });
}

ScriptedDialogs &ScriptedDialogs::AnswerWith(std::function<int(const MessageRequest &)> answer)
{
    // The values follow the field order of Scripted; the fields that serve other kinds stay empty.
    m_answers.push_back({Kind::Message, std::move(answer), std::nullopt, false, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerUnscripted(std::function<int(const MessageRequest &)> answer)
{
    m_unscripted = std::move(answer);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerOnScreen(const QString &pngPath)
{
    return AnswerWith([pngPath](const MessageRequest &request) {
        // Queued before the box opens, because the call that shows it returns only once it is
        // closed: the timer fires inside the box's own event loop and clicks the default button
        // there.
        QTimer::singleShot(0, [pngPath] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "No message box on the screen";
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            if (!pngPath.isEmpty()) {
                EXPECT_TRUE(box->grab().save(pngPath)) << pngPath.toStdString();
            }
            box->defaultButton()->click();
        });
        // Called directly, since going through the installed dialogs would come back to this
        // object.
        QtDialogs screen;
        return screen.Message(request);
    });
}

ScriptedDialogs &ScriptedDialogs::AnswerInput(std::optional<QString> text)
{
    m_answers.push_back({Kind::Input, nullptr, std::move(text), false, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerFile(std::optional<QString> fileName)
{
    m_answers.push_back({Kind::File, nullptr, std::move(fileName), false, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerPrint(bool confirmed, std::function<void(QPrinter &)> choose)
{
    m_answers.push_back({Kind::Print, nullptr, std::nullopt, confirmed, std::move(choose)});
    return *this;
}

QStringList ScriptedDialogs::Texts() const
{
    QStringList texts;
    for (const Shown &s : m_messages)
        texts << s.text;
    return texts;
}

// A mismatch leaves the queue as it was. With a file answer in front, a message box fails the test
// and is cancelled, and the file answer still waits for a file dialog.
std::optional<ScriptedDialogs::Scripted> ScriptedDialogs::Next(Kind kind, const QString &what)
{
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected " << KindName(int(kind)) << ": " << what.toStdString();
        return std::nullopt;
    }
    if (m_answers.front().kind != kind) {
        ADD_FAILURE() << "A " << KindName(int(kind)) << " was shown (" << what.toStdString()
                      << ") where the script expected a " << KindName(int(m_answers.front().kind));
        return std::nullopt;
    }
    // Taken off the queue before the caller runs its callback, so a callback that opens another
    // dialog finds the following answer in front.
    Scripted next = std::move(m_answers.front());
    m_answers.pop_front();
    return next;
}

int ScriptedDialogs::Message(const MessageRequest &request)
{
    m_messages.push_back(request);
    // Serves an empty queue only: an entry of another kind in front still fails in Next. What it
    // returns skips the button check below.
    if (m_answers.empty() && m_unscripted)
        return m_unscripted(request);
    auto next = Next(Kind::Message, request.text);
    if (!next)
        return mrCancel;
    const int answer = next->message(request);
    // A value without a button fails the test but is still returned, so mrYes scripted for a box
    // that offers only mrOk reaches the caller as mrYes.
    if (std::find(request.buttons.begin(), request.buttons.end(), answer) == request.buttons.end())
        ADD_FAILURE() << "The scripted answer " << answer
                      << " is not a button of the message: " << request.text.toStdString();
    return answer;
}

std::optional<QString> ScriptedDialogs::Input(const InputRequest &request)
{
    m_messages.push_back({DialogKind::InputBox, request.caption, request.prompt, DialogIcon::None, {}, 0});
    auto next = Next(Kind::Input, request.prompt);
    // A scripted cancel and a missing answer both reach the caller as nullopt; only the missing
    // one fails the test.
    return next ? next->text : std::nullopt;
}

std::optional<QString> ScriptedDialogs::ChooseFile(const FileRequest &request)
{
    m_files.push_back(request);
    auto next = Next(Kind::File, request.title);
    return next ? next->text : std::nullopt;
}

bool ScriptedDialogs::Print(const PrintRequest &request)
{
    m_prints.push_back(request);
    auto next = Next(Kind::Print, QStringLiteral("print"));
    if (!next || !next->confirmed)
        return false;
    if (next->choosePrinter && request.printer)
        next->choosePrinter(*request.printer);
    return true;
}
