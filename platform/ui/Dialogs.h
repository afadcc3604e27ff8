#pragma once

#include <QString>

class QPrinter;

#include <optional>
#include <vector>

// Every dialog of the module goes through one interface, IDialogs: message
// boxes (MessageDlg, Application.MessageBox, ShowMessage), the input box and
// the file and print dialogs. Production uses Qt's dialogs; tests install a
// scripted double (ScriptedDialogs) that answers and records.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};

// A set of message-dialog buttons: TMsgDlgButtons() << mbYes << mbNo.
class TMsgDlgButtons
{
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons &operator<<(TMsgDlgBtn b)
    {
        m_bits |= 1u << b;
        return *this;
    }
    constexpr bool Contains(TMsgDlgBtn b) const { return m_bits & (1u << b); }
    constexpr bool Empty() const { return m_bits == 0; }

private:
    unsigned m_bits = 0;
};

inline constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons() << mbYes << mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons() << mbYes << mbNo << mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons() << mbOK << mbCancel;
inline constexpr TMsgDlgButtons mbOKOnly = TMsgDlgButtons() << mbOK;

enum class DialogKind { MessageDlg, MessageBox, ShowMessage, InputBox };
enum class DialogIcon { None, Warning, Error, Information, Question };

// One message box as the user sees it. Buttons are given by the modal result
// each one answers (mrYes, mrOk, ...), left to right. The text keeps "\r"
// as the caller wrote it; showing it turns "\r" into a line break.
struct MessageRequest
{
    DialogKind kind = DialogKind::MessageDlg;
    QString caption;
    QString text;
    DialogIcon icon = DialogIcon::None;
    std::vector<int> buttons;
    int defaultButton = 0; // a modal result from buttons; 0 = the first
};

struct InputRequest
{
    QString caption;
    QString prompt;
    QString value;
};

struct FileRequest
{
    bool save = false;
    QString title;
    QString filter; // "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"
    int filterIndex = 1;
    QString defaultExt;
    QString fileName;
    QString initialDir;
    bool folder = false; // a folder is chosen, not a file
};

// The printer a print dialog sets up, and the pages it lets the user pick
// from (no page choice when maxPage is 0).
struct PrintRequest
{
    QPrinter *printer = nullptr;
    int minPage = 0;
    int maxPage = 0;
};

class IDialogs
{
public:
    virtual ~IDialogs() = default;
    // Returns the modal result of the button pressed.
    virtual int Message(const MessageRequest &request) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> Input(const InputRequest &request) = 0;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<QString> ChooseFile(const FileRequest &request) = 0;
    // Whether the user confirmed the print dialog; the printer then holds
    // the user's choices.
    virtual bool Print(const PrintRequest &request) = 0;
};

// The dialogs in use; SetDialogs(nullptr) returns to Qt's dialogs.
IDialogs &Dialogs();
void SetDialogs(IDialogs *dialogs);

// Production dialogs on Qt.
class QtDialogs : public IDialogs
{
public:
    int Message(const MessageRequest &request) override;
    std::optional<QString> Input(const InputRequest &request) override;
    std::optional<QString> ChooseFile(const FileRequest &request) override;
    bool Print(const PrintRequest &request) override;
};

// The message dialog of the class library: caption by type ("Aviso",
// "Erro", "Informação", "Confirmação"), returns the modal result.
int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const QString &text);
// The typed text, or the default when the user cancels.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue);
// Whether the user confirmed; value holds the typed text then.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);

// Message boxes and file dialogs build their requests here, so that the
// production dialogs and the test double see the same thing.
MessageRequest MessageDlgRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons);
MessageRequest MessageBoxRequest(const QString &text, const QString &caption, int flags);
// "\r\n" and "\r" as line breaks.
QString DialogText(const QString &text);
// "Desc|*.a;*.b|Desc2|*.c" as Qt's "Desc (*.a *.b);;Desc2 (*.c)".
QString QtFileFilter(const QString &filter);
