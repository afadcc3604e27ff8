/*
 * Carries out one step of a click path: finds the control by name, checks that a user could act on
 * it, and drives it through Qt events and calls. TakeStep is the way in; it makes the window
 * active where the focus matters, then chooses by the step's kind and by whether it names a grid
 * cell. Results travel back in StepOutcome, where an empty problem means success. Typed keys go to
 * whatever has the focus at that moment, so focusing comes first. Handlers run inside these calls
 * and may close windows or destroy widgets.
 */
#include "StepActions.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "DataTable.h"
#include "ExtCtrls.h"
#include "HostApplication.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TControl.h"
#include "TDataSet.h"
#include "TField.h"
#include "TForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {

using ControlKind = std::function<bool(QObject *)>;

// The control named `name` of this window only (not of the windows it
// owns) that is of the kind asked for.
QObject *FindNamed(QWidget *window, const QString &name, const ControlKind &kind)
{
    // findChildren also goes down into the windows this one owns, since they are its children in
    // Qt's tree; the WindowOf test keeps their controls out. The kind is tested inside the search,
    // so a namesake of another kind is passed over instead of ending it.
    for (QObject *object : window->findChildren<QObject *>())
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0 && WindowOf(object) == window &&
            kind(object))
            return object;
    return nullptr;
}

// A label with a click handler is a link the user clicks ("Motivo do
// Cancelamento"); a plain caption is not.
TLabel *LinkLabel(QObject *o)
{
    auto *label = dynamic_cast<TLabel *>(o);
    return label && label->OnClick ? label : nullptr;
}

// Click has a branch for each kind accepted here, and its last one casts to QAbstractButton
// without a test. A kind added here needs its own branch there, or that cast gives null.
bool Clickable(QObject *o)
{
    return qobject_cast<QAbstractButton *>(o) || dynamic_cast<TMenuItem *>(o) ||
           dynamic_cast<TTabSheet *>(o) || LinkLabel(o);
}

// A combo box counts only when it is editable: a fixed list has no line to type in and is served
// by Pick.
bool Typable(QObject *o)
{
    auto *combo = qobject_cast<QComboBox *>(o);
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QTextEdit *>(o) ||
           qobject_cast<QAbstractSpinBox *>(o) || (combo && combo->isEditable());
}

// Pick tries TRadioGroup first and takes whatever is left as a combo box, so a third kind would
// need a branch there too.
bool Pickable(QObject *o)
{
    return qobject_cast<QComboBox *>(o) || dynamic_cast<TRadioGroup *>(o);
}

bool Tickable(QObject *o)
{
    return qobject_cast<QCheckBox *>(o) != nullptr;
}

QString NoSuchControl(QWidget *window, const QString &name, const QString &kind)
{
    return QStringLiteral("a janela %1 não tem %2 %3").arg(WindowName(window), kind, name);
}

// Why a user could not act on the control; empty when they can.
QString Unusable(QObject *control)
{
    bool enabled = true, visible = true, readOnly = false;
    // A tab sheet is judged by its tab and its page control, not by its own visibility: a page
    // that is not in front is hidden, yet its tab can be clicked.
    if (auto *sheet = dynamic_cast<TTabSheet *>(control)) {
        enabled = sheet->isEnabled() && sheet->PageControl()->isEnabled();
        visible = sheet->TabVisible() && sheet->PageControl()->isVisible();
    } else if (auto *item = dynamic_cast<TMenuItem *>(control)) {
        enabled = item->Enabled();
        visible = item->Visible();
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        enabled = widget->isEnabled();
        visible = widget->isVisible();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            readOnly = edit->isReadOnly();
        else if (auto *memo = qobject_cast<QTextEdit *>(widget))
            readOnly = memo->isReadOnly();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            readOnly = spin->isReadOnly();
        else if (auto *combo = dynamic_cast<TCustomComboBox *>(widget))
            readOnly = combo->ReadOnly();
    }
    // The text returned completes a sentence the caller begins, as in "o controle X da janela Y
    // está desabilitado", so it has no subject. A control that is both hidden and disabled is
    // reported as hidden.
    if (!visible)
        return QStringLiteral("não está visível");
    if (!enabled)
        return QStringLiteral("está desabilitado");
    if (readOnly)
        return QStringLiteral("é somente leitura");
    return {};
}

// Null is accepted and gives an empty name, since FocusOn passes the focus widget and there may be
// none.
QString ControlName(const QWidget *widget)
{
    if (TWinControl *control = widget ? WinControlOf(const_cast<QWidget *>(widget)) : nullptr)
        return control->Name();
    return widget ? widget->objectName() : QString();
}

bool Activate(QWidget *window)
{
    if (QApplication::activeWindow() == window)
        return true;
    // The window system may grant the activation later, by an event, so the loop keeps the event
    // queue running until the window is active or about two seconds have passed.
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == window;
}

// A focused descendant counts as well, so a control whose inner widget holds the focus passes.
bool HasFocus(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// Gives the control the focus as a click would; the control that had it
// runs its exit check first and may keep it.
StepOutcome FocusOn(QWidget *widget)
{
    widget->setFocus(Qt::MouseFocusReason);
    if (HasFocus(widget))
        return {};
    // The message names the control that kept the focus, not the one asked for. The true sets
    // refusedExit, which tells a refused exit from a control that is missing or unusable.
    const QWidget *kept = QApplication::focusWidget();
    return {QStringLiteral("o controle %1 não deixou o foco sair").arg(ControlName(kept)), true};
}

// A key as the keyboard sends it, to the focused control (the active
// window when no control has the focus).
void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Held in a QPointer because the press may destroy the widget, for instance by closing its
    // window; the release is then dropped. Otherwise the release goes to the widget that got the
    // press, even if the press moved the focus.
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    HostApplication::SendAsStep(target, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    HostApplication::SendAsStep(target, &release);
}

// The text a key types on its own.
QString KeyText(int key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl or Alt the key is a command and carries no text that a field could insert.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QString(QChar(0x1b));
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        // Qt's codes for these keys are the character codes, with letters in upper case. Key_A is
        // 0x41 and gives "a", or "A" with Shift; a digit has no case and stays the same either
        // way.
        const QChar c(key);
        return modifiers & Qt::ShiftModifier ? QString(c) : QString(c.toLower());
    }
    return {};
}

// Each character is sent apart, and SendKey looks up the focus each time, so if one key moves the
// focus the rest follow it. Printable ASCII gets its key code ("a" goes as Key_A, "5" as Key_5);
// others, such as "ç", go as Key_unknown. The event's text holds the real character with its case,
// so no Shift is sent for capitals.
void TypeCharacters(const QString &text)
{
    for (const QChar c : text) {
        int key = Qt::Key_unknown;
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        SendKey(key, Qt::NoModifier, QString(c));
    }
}

// Selecting the old text lets the first character typed replace it. Null or a widget of another
// kind is left alone, because every cast then fails.
void SelectAllText(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    else if (auto *memo = qobject_cast<QTextEdit *>(widget))
        memo->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

// Leaves the control as Tab does (a memo that takes Tab is left as Tab
// leaves other controls); a control that still has the focus refused it.
StepOutcome Leave(QWidget *window, QWidget *control, const QString &text)
{
    auto *memo = qobject_cast<QTextEdit *>(control);
    if (memo && !memo->tabChangesFocus()) {
        if (auto *form = dynamic_cast<TForm *>(window))
            form->SelectNext(true);
    } else {
        SendKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    }
    // The outcome is judged by where the focus ended up, whichever way was used to move it. On a
    // refusal refusedExit is true and the message quotes the text that was typed.
    if (!HasFocus(control))
        return {};
    return {QStringLiteral("o controle %1 recusou \"%2\"").arg(ControlName(control), text), true};
}

// --- clicking -------------------------------------------------------------

// A click on the page's tab, as the user makes it: the page control's
// OnChanging may refuse the change.
void ClickTab(TTabSheet *sheet)
{
    QTabBar *bar = sheet->PageControl()->tabBar();
    const QPointF at = bar->tabRect(sheet->PageControl()->indexOf(sheet)).center();
    const QPointF global = bar->mapToGlobal(at);
    // The two button arguments are the button that changed and the buttons then held down: left
    // and left for the press, left and none for the release. Both events carry the point in the
    // bar's coordinates and on the screen.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

StepOutcome Click(QWidget *window, const ClickStep &step)
{
    QObject *control = FindNamed(window, step.control, Clickable);
    if (!control)
        return {QStringLiteral("a janela %1 não tem o controle %2").arg(WindowName(window), step.control)};
    if (const QString why = Unusable(control); !why.isEmpty())
        return {QStringLiteral("o controle %1 da janela %2 %3").arg(step.control, WindowName(window), why)};
    if (auto *sheet = dynamic_cast<TTabSheet *>(control)) {
        ClickTab(sheet);
        // ClickTab does not tell whether the page changed, so the sheet goes back in `page` for
        // the caller to compare with the one shown.
        StepOutcome outcome;
        outcome.page = sheet;
        return outcome;
    }
    if (auto *item = dynamic_cast<TMenuItem *>(control))
        item->Action()->trigger();
    else if (TLabel *link = LinkLabel(control))
        link->Click();
    else
        qobject_cast<QAbstractButton *>(control)->click();
    return {};
}

// --- controls -------------------------------------------------------------

// The usable control of the step, or the reason there is none.
QWidget *UsableControl(QWidget *window, const ClickStep &step, const ControlKind &kind,
                       const QString &kindName, StepOutcome &outcome)
{
    // Null comes back exactly when outcome.problem has been filled, so callers test the pointer
    // and return the outcome as it is. kindName brings its article along ("o campo de texto")
    // because it lands in mid-sentence.
    auto *control = qobject_cast<QWidget *>(FindNamed(window, step.control, kind));
    if (!control) {
        outcome.problem = NoSuchControl(window, step.control, kindName);
        return nullptr;
    }
    if (const QString why = Unusable(control); !why.isEmpty()) {
        outcome.problem =
            QStringLiteral("o controle %1 da janela %2 %3").arg(step.control, WindowName(window), why);
        return nullptr;
    }
    return control;
}

StepOutcome TypeInControl(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    QWidget *control = UsableControl(window, step, Typable, QStringLiteral("o campo de texto"), outcome);
    if (!control)
        return outcome;
    if (outcome = FocusOn(control); !outcome.problem.isEmpty())
        return outcome;
    // The focus may sit in a widget inside the control, so the text is selected in the one that
    // will receive the keys.
    SelectAllText(QApplication::focusWidget());
    TypeCharacters(step.text);
    // A key may have opened a window or closed this one.
    if (!control->isVisible() || control->window() != window)
        return {};
    return Leave(window, control, step.text);
}

// In a Qt caption "&" marks the shortcut letter and "&&" shows one ampersand. The pairs are parked
// as character 1 while the single marks are removed: "&Save && Close" becomes "Save & Close".
QString PlainCaption(const QString &caption)
{
    QString plain = caption;
    return plain.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

StepOutcome PickInRadioGroup(TRadioGroup *group, const ClickStep &step)
{
    QStringList captions;
    // The captions are collected during the search for the message at the end, which is reached
    // only when every button has been compared, so it lists them all. Case does not matter here,
    // unlike in PickInCombo.
    for (QRadioButton *button : group->findChildren<QRadioButton *>()) {
        captions << PlainCaption(button->text());
        if (captions.last().compare(step.text, Qt::CaseInsensitive) != 0)
            continue;
        if (!button->isEnabled())
            return {QStringLiteral("o item \"%1\" de %2 está desabilitado").arg(step.text, step.control)};
        // Focus first, so that the exit check of the control being left runs before the choice; if
        // it refuses, the button is not clicked.
        if (StepOutcome focus = FocusOn(button); !focus.problem.isEmpty())
            return focus;
        button->click();
        return {};
    }
    return {QStringLiteral("%1 não tem o item \"%2\" (tem: %3)")
                .arg(step.control, step.text, captions.join(QStringLiteral(", ")))};
}

StepOutcome PickInCombo(QComboBox *combo, const ClickStep &step)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The match is exact, case included, and the first of several equal items wins.
    const int index = int(items.indexOf(step.text));
    if (index < 0)
        return {QStringLiteral("%1 não tem o item \"%2\" (tem: %3)")
                    .arg(step.control, step.text, items.join(QStringLiteral(", ")))};
    if (StepOutcome focus = FocusOn(combo); !focus.problem.isEmpty())
        return focus;
    // What the pop-up does with the user's choice.
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
    // handlers of that signal would not run without this line. It is sent even when the item was
    // already current, as the pop-up does.
    emit combo->activated(index);
    return {};
}

StepOutcome Pick(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    QWidget *control = UsableControl(window, step, Pickable, QStringLiteral("a lista de escolha"), outcome);
    if (!control)
        return outcome;
    if (auto *group = dynamic_cast<TRadioGroup *>(control))
        return PickInRadioGroup(group, step);
    return PickInCombo(qobject_cast<QComboBox *>(control), step);
}

StepOutcome TickControl(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    auto *box = qobject_cast<QCheckBox *>(
        UsableControl(window, step, Tickable, QStringLiteral("a caixa de marcar"), outcome));
    if (!box)
        return outcome;
    const bool wanted = step.kind == ClickStep::Tick;
    if (outcome = FocusOn(box); !outcome.problem.isEmpty())
        return outcome;
    // click() toggles, so it is used only when the state differs; ticking a ticked box moves the
    // focus and nothing more. The second test catches a box that a handler has put back.
    if (box->isChecked() != wanted)
        box->click();
    if (box->isChecked() != wanted)
        return {QStringLiteral("a caixa %1 não mudou").arg(step.control)};
    return {};
}

// --- grid cells -----------------------------------------------------------

bool SameValue(const QString &a, const QString &b)
{
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    return numberA && numberB ? x == y : a == b;
}

// The search covers the grid's columns, not the dataset's fields: a field without a column gives
// -1, and a column without a field is skipped.
int ColumnOfField(const TDataSetModel &model, const QString &field)
{
    for (int column = 0; column < model.columnCount(); ++column)
        if (const TField *f = model.ColumnField(column);
            f && f->FieldName().compare(field, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

// The model row of the cell's row; -1, with the reason, when there is none.
int RowOfCell(TDataSetModel &model, const GridCell &cell, const QString &grid, QString &problem)
{
    // The model may load its rows in batches. All are fetched first, or a row further down would
    // be reported as missing.
    while (model.canFetchMore({}))
        model.fetchMore({});
    // A row above 0 is a position counted from 1, so row 3 is model row 2. Without one the row is
    // found by its key field. A negative RecordOfRow means that no record stands behind the row.
    if (cell.row > 0) {
        if (cell.row > model.rowCount() || model.RecordOfRow(cell.row - 1) < 0) {
            problem = QStringLiteral("a grade %1 não tem a linha %2").arg(grid).arg(cell.row);
            return -1;
        }
        return cell.row - 1;
    }
    TDataSet *dataSet = model.DataSet();
    // Looked up in the dataset, so the key field needs no column in the grid.
    TField *key = dataSet ? dataSet->FindField(cell.keyField) : nullptr;
    if (!key) {
        problem = QStringLiteral("a grade %1 não tem o campo %2").arg(grid, cell.keyField);
        return -1;
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        QString value;
        // The value counts only when ReadRecord returns true, and the first row that matches is
        // taken.
        if (model.ReadRecord(model.RecordOfRow(row), [&] { value = key->AsString(); }) &&
            SameValue(value, cell.keyValue))
            return row;
    }
    problem = QStringLiteral("a grade %1 não tem linha com %2 = %3").arg(grid, cell.keyField, cell.keyValue);
    return -1;
}

// The grid named: a grid's view, or the grid holding it (its shown view).
TDataTable *FindGrid(QWidget *window, const QString &name)
{
    // The table itself is tried first, then any widget of that name, whose first visible table is
    // used. A holder with all its tables hidden gives null, which is reported as no such grid.
    if (auto *view = qobject_cast<TDataTable *>(
            FindNamed(window, name, [](QObject *o) { return qobject_cast<TDataTable *>(o) != nullptr; })))
        return view;
    auto *holder =
        qobject_cast<QWidget *>(FindNamed(window, name, [](QObject *o) { return o->isWidgetType(); }));
    if (holder)
        for (TDataTable *view : holder->findChildren<TDataTable *>())
            if (view->isVisible())
                return view;
    return nullptr;
}

// Makes the cell current, as a click on it does; its index, invalid with
// the reason when there is no such cell.
QModelIndex GoToCell(QWidget *window, const ClickStep &step, TDataTable *&table, StepOutcome &outcome)
{
    table = FindGrid(window, step.control);
    if (!table) {
        outcome.problem = NoSuchControl(window, step.control, QStringLiteral("a grade"));
        return {};
    }
    if (const QString why = Unusable(table); !why.isEmpty()) {
        outcome.problem =
            QStringLiteral("a grade %1 da janela %2 %3").arg(step.control, WindowName(window), why);
        return {};
    }
    TDataSetModel &model = *table->Model();
    // Column and row are settled before the focus moves, so a step that names a missing one leaves
    // the focus where it was.
    const int column = ColumnOfField(model, step.cell->field);
    if (column < 0) {
        outcome.problem =
            QStringLiteral("a grade %1 não tem a coluna %2").arg(step.control, step.cell->field);
        return {};
    }
    const int row = RowOfCell(model, *step.cell, step.control, outcome.problem);
    if (row < 0)
        return {};
    if (outcome = FocusOn(table); !outcome.problem.isEmpty())
        return {};
    table->setCurrentIndex(model.index(row, column));
    // A grid that reads its rows anew when its dataset moves (a grouped one)
    // loses the cell it was given; on the record now, it takes it again.
    if (table->currentIndex() != model.index(row, column))
        table->setCurrentIndex(model.index(row, column));
    // Made anew from the numbers, since an index taken before the move may not outlast a fresh
    // reading of the rows.
    return model.index(row, column);
}

StepOutcome ClickCell(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    TDataTable *table = nullptr;
    // Making the cell current is the whole click; any failure is already in the outcome, so the
    // index is not needed.
    GoToCell(window, step, table, outcome);
    return outcome;
}

// Whether the box of the cell's column is ticked on the current row (the
// row the step made current; a tick posts it, and the grid may read its rows
// anew).
std::optional<bool> CellTicked(TDataTable &table, const ClickStep &step)
{
    // An empty result means there is no current row or no such column. It differs from both true
    // and false, so TickCell takes it as not yet in the wanted state.
    TDataSetModel &model = *table.Model();
    const int row = model.CurrentRow();
    const int column = ColumnOfField(model, step.cell->field);
    if (row < 0 || column < 0)
        return std::nullopt;
    return model.index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

StepOutcome TickCell(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    TDataTable *table = nullptr;
    const QModelIndex index = GoToCell(window, step, table, outcome);
    if (!index.isValid())
        return outcome;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return {QStringLiteral("a célula %1 não é uma caixa de marcar que se possa mudar").arg(step.written)};
    const bool wanted = step.kind == ClickStep::Tick;
    // The key may lead to the grid being destroyed. The QPointer is then null, the second check is
    // skipped and the step counts as taken.
    QPointer<TDataTable> grid(table);
    // Space toggles the box, so it is sent only when the state differs from the one wanted.
    if (CellTicked(*table, step) != wanted)
        SendKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    if (grid && CellTicked(*grid, step) != wanted)
        return {QStringLiteral("a célula %1 não mudou").arg(step.written)};
    return {};
}

StepOutcome TypeInCell(QWidget *window, const ClickStep &step)
{
    StepOutcome outcome;
    TDataTable *table = nullptr;
    const QModelIndex index = GoToCell(window, step, table, outcome);
    if (!index.isValid())
        return outcome;
    if (!(index.flags() & Qt::ItemIsEditable))
        return {QStringLiteral("a célula %1 não é editável").arg(step.written)};
    // As F2 does: the cell's editor opens with its text.
    table->edit(index);
    // edit() returns nothing, so the editor is recognised by the focus: it must be a widget inside
    // the table, not the table itself.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == table || !table->isAncestorOf(editor))
        return {QStringLiteral("a célula %1 não abriu para edição").arg(step.written)};
    SelectAllText(editor);
    TypeCharacters(step.text);
    // Return asks the editor to commit and close, and it may be deleted by that, hence the
    // QPointer. Only an editor still there, visible and focused means that the value was refused.
    QPointer<QWidget> open = editor;
    SendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (open && open->isVisible() && HasFocus(open))
        return {QStringLiteral("a célula %1 recusou \"%2\"").arg(step.written, step.text), true};
    return {};
}

StepOutcome PressKey(const ClickStep &step)
{
    // SendKey silently drops a key that has no receiver, so that case is caught here and reported.
    if (!QApplication::focusWidget() && !QApplication::activeWindow())
        return {QStringLiteral("nenhum controle tem o foco para a tecla")};
    SendKey(step.key, step.modifiers, KeyText(step.key, step.modifiers));
    return {};
}

} // namespace

QString WindowName(const QWidget *window)
{
    if (!window)
        return QStringLiteral("(nenhuma)");
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
}

const QWidget *WindowOf(const QObject *object)
{
    for (; object; object = object->parent())
        if (auto *widget = qobject_cast<const QWidget *>(object))
            return widget->window();
    return nullptr;
}

// Only a click on a control goes ahead without an active window, because it calls the control or
// sends events to its tab bar directly. A click on a cell does need one: GoToCell first gives the
// grid the focus.
StepOutcome TakeStep(QWidget *window, const ClickStep &step)
{
    // Keys go to the focus of the active window: a window just shown is
    // made active first, as the user's eyes and keyboard are on it.
    if ((step.kind != ClickStep::Click || step.cell) && !Activate(window))
        return {QStringLiteral("a janela %1 não ficou ativa").arg(WindowName(window))};
    switch (step.kind) {
    case ClickStep::Click:
        return step.cell ? ClickCell(window, step) : Click(window, step);
    case ClickStep::Type:
        return step.cell ? TypeInCell(window, step) : TypeInControl(window, step);
    case ClickStep::Pick:
        return Pick(window, step);
    case ClickStep::Key:
        return PressKey(step);
    case ClickStep::Tick:
    case ClickStep::Untick:
        return step.cell ? TickCell(window, step) : TickControl(window, step);
    }
    return {};
}
