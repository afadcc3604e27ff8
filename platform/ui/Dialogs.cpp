/*
 * Turns the class library's message, input, file and print calls into request structs and passes
 * them to whichever IDialogs is installed, or to Qt's dialogs when none is. MessageDlg,
 * ShowMessage and InputQuery all go through Dialogs(), so replacing that one object redirects them
 * together. Results travel back as modal results or optionals, where an empty optional means the
 * user cancelled. The Qt side blocks in a nested event loop and, on leaving, hands the activation
 * back to the window that had it.
 */
#include "Dialogs.h"

#include "TApplication.h"
#include "UiTypes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>

namespace {

QtDialogs Production;
// Not owned: SetDialogs only stores the pointer, so the installed object must stay alive until
// another one, or null, takes its place.
IDialogs *Current = nullptr;

struct ButtonInfo
{
    int result;
    const char *text;
    QMessageBox::ButtonRole role;
};

// Buttons in the order the class library shows them, with its Portuguese
// captions.
constexpr ButtonInfo ButtonTable[] = {
    {mrYes, "&Sim", QMessageBox::YesRole},
    {mrNo, "&Não", QMessageBox::NoRole},
    {mrOk, "OK", QMessageBox::AcceptRole},
    {mrCancel, "Cancelar", QMessageBox::RejectRole},
    {mrAbort, "&Abortar", QMessageBox::RejectRole},
    {mrRetry, "&Repetir", QMessageBox::AcceptRole},
    {mrIgnore, "&Ignorar", QMessageBox::AcceptRole},
    {mrAll, "&Todos", QMessageBox::YesRole},
    {mrNoToAll, "N&ão para todos", QMessageBox::NoRole},
    {mrYesToAll, "Sim para &todos", QMessageBox::YesRole},
};

// Returns null for a modal result that has no row in the table; QtDialogs::Message then shows an
// "OK" button that still answers that result.
const ButtonInfo *InfoOf(int result)
{
    for (const ButtonInfo &b : ButtonTable)
        if (b.result == result)
            return &b;
    return nullptr;
}

// Prefers the active window, so that a box raised from another dialog opens over that dialog and
// not over the main window.
QWidget *DialogParent()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return Application.Handle();
}

// As on the desktop the kit stands in for, closing a box gives the
// activation back at once to the window it covered (the offscreen platform
// would leave no window active), so a field focused right after the box,
// the one a refusal points at, takes the focus there and then.
class DialogActivationReturn
{
public:
    // Reads the active window at construction, so it has to be declared before the dialog is
    // built. Locals are destroyed in reverse order, so the dialog is already gone when the
    // destructor reactivates the window.
    DialogActivationReturn() : Window_(QApplication::activeWindow()) {}
    ~DialogActivationReturn()
    {
        // Nothing to give back when no window was active, when the window was deleted or hidden
        // while the dialog ran, or when it is active again already.
        if (!Window_ || !Window_->isVisible() || QApplication::activeWindow() == Window_)
            return;
        Window_->activateWindow();
        // Delivers the pending activation events before the caller goes on; user input stays
        // queued, so no click or key runs a handler from inside this destructor.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    DialogActivationReturn(const DialogActivationReturn &) = delete;
    DialogActivationReturn &operator=(const DialogActivationReturn &) = delete;

private:
    // Becomes null by itself if the window is deleted during the dialog's event loop.
    QPointer<QWidget> Window_;
};

} // namespace

IDialogs &Dialogs()
{
    return Current ? *Current : Production;
}

void SetDialogs(IDialogs *dialogs)
{
    Current = dialogs;
}

QString DialogText(const QString &text)
{
    QString t = text;
    // The pair must go first: replacing "\r" alone beforehand would turn "\r\n" into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

MessageRequest MessageDlgRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // Indexed by TMsgDlgType, so the rows must keep the enum's order. The null caption of mtCustom
    // selects the application's title.
    static const struct
    {
        const char *caption;
        DialogIcon icon;
    } types[] = {{"Aviso", DialogIcon::Warning},
                 {"Erro", DialogIcon::Error},
                 {"Informação", DialogIcon::Information},
                 {"Confirmação", DialogIcon::Question},
                 {nullptr, DialogIcon::None}};
    MessageRequest r;
    r.kind = DialogKind::MessageDlg;
    r.text = text;
    r.caption = types[type].caption ? QString::fromUtf8(types[type].caption) : Application.Title();
    r.icon = types[type].icon;
    // The button order comes from this list, not from the order in which the caller filled the
    // set: << mbNo << mbYes still gives mrYes, mrNo.
    static const std::pair<TMsgDlgBtn, int> order[] = {{mbYes, mrYes},         {mbNo, mrNo},
                                                       {mbOK, mrOk},           {mbCancel, mrCancel},
                                                       {mbAbort, mrAbort},     {mbRetry, mrRetry},
                                                       {mbIgnore, mrIgnore},   {mbAll, mrAll},
                                                       {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
    for (auto [button, result] : order)
        if (buttons.Contains(button))
            r.buttons.push_back(result);
    if (r.buttons.empty())
        r.buttons.push_back(mrOk);
    return r;
}

MessageRequest MessageBoxRequest(const QString &text, const QString &caption, int flags)
{
    static const std::vector<int> buttonSets[] = {
        {mrOk},        {mrOk, mrCancel},   {mrAbort, mrRetry, mrIgnore}, {mrYes, mrNo, mrCancel},
        {mrYes, mrNo}, {mrRetry, mrCancel}};
    MessageRequest r;
    r.kind = DialogKind::MessageBox;
    r.text = text;
    r.caption = caption;
    // The flags hold three fields: the button set in the low four bits, the icon in the next four
    // and the default button's index in the four after. For 0x104, set 4 is {mrYes, mrNo} and
    // index 1 makes mrNo the default.
    const int set = flags & 0xF;
    // Values 6 to 15 have no set here and get the single OK button.
    r.buttons = set < 6 ? buttonSets[set] : buttonSets[0];
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        r.icon = DialogIcon::Error;
        break;
    case MB_ICONQUESTION:
        r.icon = DialogIcon::Question;
        break;
    case MB_ICONWARNING:
        r.icon = DialogIcon::Warning;
        break;
    case MB_ICONINFORMATION:
        r.icon = DialogIcon::Information;
        break;
    default:
        r.icon = DialogIcon::None;
    }
    const std::size_t def = (flags & 0xF00) >> 8;
    // An index past the last button falls back to the first one.
    r.defaultButton = def < r.buttons.size() ? r.buttons[def] : r.buttons.front();
    return r;
}

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    return Dialogs().Message(MessageDlgRequest(text, type, buttons));
}

void ShowMessage(const QString &text)
{
    MessageRequest r;
    r.kind = DialogKind::ShowMessage;
    r.text = text;
    r.caption = Application.Title();
    r.buttons = {mrOk};
    Dialogs().Message(r);
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    auto answer = Dialogs().Input(InputRequest{caption, prompt, value});
    if (!answer)
        return false;
    // Written only after a confirmation, so a cancel leaves the caller's value untouched; a
    // confirmed empty text does replace it.
    value = *answer;
    return true;
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    QString value = defaultValue;
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QChar('|'));
    QStringList result;
    // Takes description and pattern in pairs; a last description without a pattern is dropped, so
    // "A|*.a;*.b|B" gives "A (*.a *.b)". An empty filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << QStringLiteral("%1 (%2)").arg(parts[i],
                                                QString(parts[i + 1]).replace(QChar(';'), QChar(' ')));
    return result.join(QStringLiteral(";;"));
}

// --- production ------------------------------------------------------------

int QtDialogs::Message(const MessageRequest &request)
{
    const DialogActivationReturn activation;
    // Indexed by DialogIcon, so both must keep the same order.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question};
    QMessageBox box(icons[int(request.icon)], request.caption, DialogText(request.text),
                    QMessageBox::NoButton, DialogParent());
    std::vector<std::pair<QAbstractButton *, int>> buttons;
    for (int result : request.buttons) {
        const ButtonInfo *info = InfoOf(result);
        QPushButton *b = box.addButton(QString::fromUtf8(info ? info->text : "OK"),
                                       info ? info->role : QMessageBox::AcceptRole);
        buttons.emplace_back(b, result);
        if (result == (request.defaultButton ? request.defaultButton : request.buttons.front()))
            box.setDefaultButton(b);
        // Esc and the window's close button answer the button set here. The last call wins: with
        // Yes, No, Cancel it ends on Cancel, with Yes, No on No, and a lone button answers Esc
        // whatever its result.
        if (result == mrCancel || result == mrNo || request.buttons.size() == 1)
            box.setEscapeButton(b);
    }
    box.exec();
    for (auto [button, result] : buttons)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box ended without a click on one of the requested buttons.
    return mrCancel;
}

std::optional<QString> QtDialogs::Input(const InputRequest &request)
{
    const DialogActivationReturn activation;
    bool ok = false;
    QString text = QInputDialog::getText(DialogParent(), request.caption, request.prompt, QLineEdit::Normal,
                                         request.value, &ok);
    // The flag is what separates a cancel from an empty text that was confirmed.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::ChooseFile(const FileRequest &request)
{
    const DialogActivationReturn activation;
    QFileDialog dialog(DialogParent(), request.title, request.initialDir, QtFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    // Overwrite questions belong to the caller's own messages.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1, so 2 selects filters[1]; a value outside the list leaves the
    // dialog's own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool QtDialogs::Print(const PrintRequest &request)
{
    const DialogActivationReturn activation;
    // Gives the dialog a printer to work on when the request has none; it is declared first so
    // that it outlives the dialog, and choices made on it are lost on return.
    QPrinter unused;
    QPrintDialog dialog(request.printer ? request.printer : &unused, DialogParent());
    if (request.maxPage > 0) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(request.minPage, request.maxPage);
    }
    return dialog.exec() == QDialog::Accepted;
}
