/*
 * Helper routines for forms: they switch whole trees of controls between usable and locked, move
 * the focus, refresh or inspect a query, export a grid to a spreadsheet file and keep check box
 * states per database user. The control routines walk a container recursively and choose the
 * treatment mainly by exact class name against the sets at the top, so a descendant of a listed
 * class is not covered by its parent's entry. The preference routines share one INI text: saving
 * builds it from the boxes and stores it in a table; loading reads it back, writes a copy to the
 * temporary folder and then sets the boxes.
 */
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "cxGrid.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "ModuleQuery.h"
#include "Spreadsheet.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <optional>
#include <functional>
#include <memory>

namespace {

using ClassSet = QSet<QString>;

// Compares the exact class name, so descendants do not match; the object must not be null.
bool IsOneOf(const TObject *object, const ClassSet &classes)
{
    return classes.contains(object->ClassName());
}

// HabilitaControles makes these read-only instead of disabling them; its test for this set comes
// before the one that disables text edits.
const ClassSet ReadOnlyWhenOff{QStringLiteral("TEdit"), QStringLiteral("TDBEdit")};
const ClassSet EnabledWhenOn{QStringLiteral("TButton"),     QStringLiteral("TSpeedButton"),
                             QStringLiteral("TRadioGroup"), QStringLiteral("TCheckBox"),
                             QStringLiteral("TDBCheckBox"), QStringLiteral("TcxRadioGroup"),
                             QStringLiteral("TcxDateEdit"), QStringLiteral("TDBLookupComboBox"),
                             QStringLiteral("TcxGrid"),     QStringLiteral("TcxDBCheckBox")};
// Narrower than EnabledWhenOn: the date edit and the lookup combo go through LookOfEdits in edit
// mode, and the grid keeps its state.
const ClassSet EnabledInEditMode{QStringLiteral("TButton"),     QStringLiteral("TSpeedButton"),
                                 QStringLiteral("TRadioGroup"), QStringLiteral("TCheckBox"),
                                 QStringLiteral("TDBCheckBox"), QStringLiteral("TcxRadioGroup")};
// Controls that IsTextEdit need not recognise but that ModoEdicaoControles passes on to
// ModoEdicaoControle. Each class here must also be in EditClasses, or that routine returns without
// touching it.
const ClassSet LookOfEdits{QStringLiteral("TcxDateEdit"), QStringLiteral("TcxDBDateEdit"),
                           QStringLiteral("TDBLookupComboBox"), QStringLiteral("TcxDBCalcEdit"),
                           QStringLiteral("TDBComboBox")};
// The classes ModoEdicaoControle acts on (descendants are left alone).
const ClassSet EditClasses{QStringLiteral("TEdit"),
                           QStringLiteral("TDBEdit"),
                           QStringLiteral("TMemo"),
                           QStringLiteral("TDBMemo"),
                           QStringLiteral("TcxDateEdit"),
                           QStringLiteral("TcxDBDateEdit"),
                           QStringLiteral("TDBLookupComboBox"),
                           QStringLiteral("TDBDateEdit"),
                           QStringLiteral("TcxDBCalcEdit"),
                           QStringLiteral("TDBComboBox"),
                           QStringLiteral("TcxDBMemo")};
const ClassSet Memos{QStringLiteral("TMemo"), QStringLiteral("TDBMemo")};
// This memo only changes its read-only flag and colour; its enabled state and tab stop are left as
// the form set them.
const QString GridPackMemo = QStringLiteral("TcxDBMemo");

// Unlike the class name sets, the two casts also accept descendants; only TDBDateEdit is matched
// by its exact name.
bool IsTextEdit(const TControl *control)
{
    return dynamic_cast<const TCustomEdit *>(control) || dynamic_cast<const TCustomMemo *>(control) ||
           control->ClassName() == QLatin1String("TDBDateEdit");
}

// Every edit of the kit is a Qt editor with a readOnly property.
void SetReadOnly(TControl *control, bool readOnly)
{
    control->Widget()->setProperty("readOnly", readOnly);
}

// Controls that are not windowed have no tab stop and are passed over.
void SetTabStop(TControl *control, bool tabStop)
{
    if (auto *win = dynamic_cast<TWinControl *>(control))
        win->SetTabStop(tabStop);
}

// Accepts null, so callers can hand over the result of a failed dynamic_cast directly.
bool HoldsControls(const TWinControl *container, int atLeast)
{
    return container && container->ControlCount() >= atLeast;
}

// Depth first, a match before its own children. The child list is read live by index, so the
// visitor must not add or remove controls.
template <class T> void ForEachInside(TWinControl *container, const std::function<void(T *)> &visit)
{
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl *control = container->Controls(i);
        if (auto *match = dynamic_cast<T *>(control))
            visit(match);
        if (auto *inner = dynamic_cast<TWinControl *>(control))
            ForEachInside<T>(inner, visit);
    }
}

} // namespace

// Enables or locks everything below the container; the container itself is not changed. Classes
// that are neither text edits nor listed keep their state, though their children are still
// visited.
void HabilitaControles(TWinControl *container, bool enabled)
{
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl *control = container->Controls(i);
        auto *inner = dynamic_cast<TWinControl *>(control);
        // No else here: a control with children is entered and then also handled by its own class,
        // as a grid or a radio group needs.
        if (HoldsControls(inner, 1))
            HabilitaControles(inner, enabled);
        if (IsOneOf(control, ReadOnlyWhenOff))
            SetReadOnly(control, !enabled);
        else if (IsTextEdit(control) || IsOneOf(control, EnabledWhenOn))
            control->SetEnabled(enabled);
    }
}

// Mode 1 makes the controls editable and every other value locks them, except TcxDBRadioGroup,
// which is read-only in mode 0 alone. With mode 2, for example, edits are locked while that group
// still accepts changes.
void ModoEdicaoControles(TWinControl *container, int mode)
{
    const bool editable = mode == 1;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl *control = container->Controls(i);
        auto *inner = dynamic_cast<TWinControl *>(control);
        // A control with two or more children is entered and not itself changed; the other
        // branches judge a control by its own class.
        if (HoldsControls(inner, 2))
            ModoEdicaoControles(inner, mode);
        else if (IsTextEdit(control) || IsOneOf(control, LookOfEdits))
            ModoEdicaoControle(control, editable);
        else if (IsOneOf(control, EnabledInEditMode))
            control->SetEnabled(editable);
        else if (control->ClassName() == QLatin1String("TcxDBRadioGroup"))
            SetReadOnly(control, mode == 0);
    }
}

// Locking sets read-only and the menu colour but does not disable the control; unlocking also
// enables it, so one disabled elsewhere becomes usable again. Null and unlisted classes are
// ignored.
void ModoEdicaoControle(TControl *control, bool editable)
{
    if (!control || !IsOneOf(control, EditClasses))
        return;
    const bool gridPackMemo = control->ClassName() == GridPackMemo;
    SetReadOnly(control, !editable);
    if (editable) {
        if (!gridPackMemo) {
            control->SetEnabled(true);
            SetTabStop(control, true);
        }
        control->SetColor(clWhite);
        return;
    }
    // Memos stay tab stops so that their text can still be scrolled.
    if (!gridPackMemo && !IsOneOf(control, Memos))
        SetTabStop(control, false);
    control->SetColor(clMenu);
}

// Works from the outermost ancestor inwards: a control on a hidden page cannot take the focus
// until the pages around it are active. The topmost control, which has no parent, is left out of
// the chain.
void FocaControle(TWinControl *control)
{
    std::vector<TWinControl *> chain;
    for (TWinControl *c = control; c && c->Parent(); c = c->Parent())
        chain.insert(chain.begin(), c);
    for (TWinControl *element : chain) {
        if (auto *sheet = dynamic_cast<TTabSheet *>(element))
            if (sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        // Focusable ancestors receive the focus in turn, so their enter and exit handling may run;
        // the requested control comes last and keeps it.
        if (element->CanFocus())
            element->SetFocus();
    }
}

// Restores the record number, not the record: if rows were added or removed before it, another
// record becomes current. When the result is now shorter than the old position, the cursor stays
// where Open put it.
void AtualizaMantendoPosicao(TQuery *&query)
{
    // Must be read before Close, which gives up the cursor.
    const int position = query->RecNo();
    query->Close();
    query->Open();
    if (position > 0 && !query->IsEmpty() && position <= query->RecordCount())
        query->SetRecNo(position);
}

// Tells whether the current record holds unsaved input; a null, closed or empty query counts as
// unchanged.
bool RegistroAlterado(TQuery *query)
{
    if (!query || !query->Active() || query->IsEmpty())
        return false;
    for (int i = 0; i < query->FieldCount(); ++i) {
        const TField *field = query->Fields(i);
        const bool largeObject = field->DataType() == ftBlob || field->DataType() == ftMemo;
        // Large objects are judged by their modified flag, whatever state the query is in.
        if (largeObject && field->Modified())
            return true;
        // Compared as text, so typing a value and then restoring it counts as no change.
        if (query->State() == dsEdit && field->NewValue().ToString() != field->OldValue().ToString())
            return true;
        // In a new record any filled field counts, including one filled by a default and not by
        // the user.
        if (query->State() == dsInsert && !field->IsNull())
            return true;
    }
    return false;
}

// Both values are evaluated before the call, so neither may depend on the condition to be valid.
Variant IIfVariant(const Variant &condition, const Variant &valueIfTrue, const Variant &valueIfFalse)
{
    return condition.ToBool() ? valueIfTrue : valueIfFalse;
}

// Rounds to whole units after first rounding to four decimals, which can lift a value to the half:
// 2.49996 becomes 25000 ten-thousandths and gives 3, while 2.4999 becomes 24999 and gives 2.
std::int64_t ArredondaMoeda(double amount)
{
    // A currency value holds ten-thousandths exactly.
    const std::int64_t scaled = std::llround(amount * 10000.0);
    const std::int64_t whole = scaled / 10000;
    const std::int64_t fraction = scaled % 10000;
    return fraction >= 5000 ? whole + 1 : whole;
}

// Prefers the ClientName environment variable and falls back to the computer name when it is
// empty, shorter than four characters, one of two fixed texts or holds a '?' or character 0xFF.
// The tests on length and text use the trimmed value, but the untrimmed one is returned, in upper
// case.
QString NomeEstacao()
{
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    const bool usable = !trimmed.isEmpty() && trimmed != QLatin1String("Console") &&
                        trimmed != QLatin1String("MS Sans Serif") && trimmed.size() >= 4 &&
                        !client.contains(QLatin1Char('?')) && !client.contains(QChar(0xFF));
    // The computer name as a 16-character buffer holds it: 15 characters.
    const QString name = usable ? client : QSysInfo::machineHostName().left(15);
    return name.toUpper();
}

// Ends with a separator, so a file name can be appended directly.
QString PastaTemporaria()
{
    return QDir::toNativeSeparators(QDir::tempPath()) + QDir::separator();
}

// ---- grid export

QString EscolheArquivoExportacao()
{
    TSaveDialog dialog(nullptr);
    dialog.SetTitle(QStringLiteral("Exportar dados do grid"));
    dialog.SetFilter(QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"));
    dialog.SetDefaultExt(QStringLiteral("Null"));
    if (!dialog.Execute())
        return {};
    const QString fileName = dialog.FileName();
    // Refusing to overwrite returns the same empty name as cancelling the dialog, so the caller
    // needs one test for both.
    if (QFileInfo::exists(fileName) && MessageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"),
                                                  mtConfirmation, mbYesNo) != mrYes)
        return {};
    return fileName;
}

namespace {

// Null gives an empty cell. Numbers and dates keep their type in the sheet; everything else is
// written as text.
SheetCell CellOf(const Variant &value)
{
    switch (value.GetType()) {
    case Variant::Type::Null:
        return {};
    case Variant::Type::Int:
    case Variant::Type::Double:
        return SheetCell::FromNumber(value.ToDouble());
    case Variant::Type::DateTime:
        return SheetCell::FromDateTime(value.ToDateTime());
    default:
        return SheetCell::FromText(value.ToString());
    }
}

// Every record of the view (groups expanded), its shown columns in order.
Workbook GridBook(TcxGridDBTableView &view)
{
    Workbook book;
    Worksheet &sheet = book.AddSheet(QStringLiteral("Plan1"));
    std::vector<int> shown;
    for (int c = 0; c < view.ColumnCount(); ++c)
        if (view.Columns(c)->Visible())
            shown.push_back(c);
    // Orders the columns by their model index. The list holds view column indexes, while its own
    // positions become the sheet columns: with shown = {4, 1}, column 4 fills sheet column 0.
    std::sort(shown.begin(), shown.end(), [&view](int a, int b) {
        return view.ModelIndexOf(view.Columns(a)) < view.ModelIndexOf(view.Columns(b));
    });
    for (int i = 0; i < int(shown.size()); ++i)
        sheet.Set(0, i, SheetCell::FromText(view.Columns(shown[i])->Caption()));
    const int records = view.RecordCount();
    // Row 0 holds the captions, so record r goes to row r + 1.
    for (int r = 0; r < records; ++r)
        for (int i = 0; i < int(shown.size()); ++i)
            sheet.Set(r + 1, i, CellOf(view.Values(r, shown[i])));
    return book;
}

} // namespace

// The grid must have an active view. An empty file name ends the export silently, and the closing
// message appears only if the writer returned without raising.
void ExportaGrid(TcxGrid *grid)
{
    const QString fileName = EscolheArquivoExportacao();
    if (fileName.isEmpty())
        return;
    // Upper-cased so that ".xlsx" and ".XLSX" are equal; a name without a suffix yields "." and is
    // refused before the grid is read.
    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix().toUpper();
    if (extension != QLatin1String(".XLS") && extension != QLatin1String(".XLSX"))
        throw Exception(QStringLiteral("Extensão de arquivo não suportada!"));
    const Workbook book = GridBook(*grid->ActiveView());
    if (extension == QLatin1String(".XLS"))
        WriteXls(book, fileName);
    else
        WriteXlsx(book, fileName);
    MessageDlg(QStringLiteral("Exportação do grid concluída."), mtInformation, mbOKOnly);
}

// Each UTF-16 unit yields exactly one byte, which is why the buffer can be sized up front. Units
// without a byte become '?', so a character stored as a surrogate pair gives two of them.
QByteArray ToAnsi(const QString &text)
{
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // One byte per character, written in place: files of many lines pass here.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
            continue;
        }
        // The position in the table gives the byte: 0x2019 stands at index 18, so it becomes 0x80
        // + 18 = 0x92. Zero entries mark bytes with no character.
        const auto *found = std::find(std::begin(high), std::end(high), u);
        *out++ = found != std::end(high) && u != 0 ? char(0x80 + (found - high)) : '?';
    }
    return bytes;
}

// ---- preferences

namespace {

const QString CheckedKey = QStringLiteral("Checked");

// The plain check boxes of the group box, also inside its containers; a
// data-aware box shows its record, not a preference.
std::vector<TCheckBox *> PreferenceBoxes(TGroupBox *groupBox)
{
    std::vector<TCheckBox *> boxes;
    ForEachInside<TCheckBox>(groupBox, [&boxes](TCheckBox *box) {
        if (box->ClassName() == QLatin1String("TCheckBox"))
            boxes.push_back(box);
    });
    return boxes;
}

// The window name becomes a file name in the temporary folder.
void CheckFormName(const QString &form)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    const bool bad = form.trimmed().isEmpty() || form.contains(QLatin1String("..")) ||
                     std::any_of(form.begin(), form.end(), [](QChar c) { return forbidden.contains(c); });
    if (bad)
        throw Exception(QStringLiteral("Nome de janela inválido para as preferências: \"%1\".").arg(form));
}

// Binds FORM only; the caller sets the other parameters and opens or executes the query.
std::unique_ptr<TQuery> PreferenceQuery(const QString &sql, const QString &form)
{
    auto query = ModuleQuery(sql);
    query->ParamByName(QStringLiteral("FORM"))->SetAsString(form);
    return query;
}

// The value of one key in each section of an INI text.
QHash<QString, QString> SectionValues(const QString &ini, const QString &key)
{
    QHash<QString, QString> values;
    QString section;
    for (const QString &raw : ini.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).toUpper();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0 &&
            !values.contains(section))
            values.insert(section, line.mid(equals + 1).trimmed());
    }
    return values;
}

// "True"/"False" in any case, or a whole number (0 = false).
std::optional<bool> ToBoolean(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? std::optional<bool>(number != 0) : std::nullopt;
}

} // namespace

// One section per box, keyed by the box's name: after a box is renamed, its stored section is no
// longer found and loading leaves it unchanged.
QString TextoPreferencias(TGroupBox *groupBox)
{
    QString ini;
    for (TCheckBox *box : PreferenceBoxes(groupBox))
        ini += QStringLiteral("[%1]\r\n%2=%3\r\n\r\n")
                   .arg(box->Name(), CheckedKey,
                        box->Checked() ? QStringLiteral("True") : QStringLiteral("False"));
    return ini;
}

void SalvaPreferencias(const QString &form, TGroupBox *groupBox)
{
    CheckFormName(form);
    const QString text = TextoPreferencias(groupBox);
    auto update =
        PreferenceQuery(QStringLiteral("UPDATE TELVO.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA\n"
                                       "WHERE USERNAME = USER AND FORM = :FORM"),
                        form);
    update->ParamByName(QStringLiteral("PREFERENCIA"))->SetAsMemo(text);
    // Update, or insert when there was no row: one unit of work.
    TTransaction transaction(update->Database(), TransactionPolicy::OwnOrSavepoint);
    update->ExecSQL();
    // No affected row means this user has nothing stored for the form yet, so the row is inserted
    // inside the same transaction.
    if (update->RowsAffected() == 0) {
        auto insert = PreferenceQuery(
            QStringLiteral("INSERT INTO TELVO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, "
                           "PREFERENCIA)\n"
                           "VALUES (TELVO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA)"),
            form);
        insert->ParamByName(QStringLiteral("PREFERENCIA"))->SetAsMemo(text);
        insert->ExecSQL();
    }
    // Reached only when the statements have succeeded; an exception from either leaves the routine
    // before the commit.
    transaction.Commit();
}

// With no stored row the text is empty: the file is still written, empty, and the boxes keep their
// state.
void CarregaPreferencias(const QString &form, TGroupBox *groupBox)
{
    CheckFormName(form);
    auto select = PreferenceQuery(QStringLiteral("SELECT P.PREFERENCIA \n"
                                                 "FROM TELVO.PREFERENCIA_USUARIO P\n"
                                                 "WHERE P.USERNAME = USER AND P.FORM = :FORM"),
                                  form);
    select->Open();
    const QString text = select->IsEmpty() ? QString() : select->Fields(0)->AsString();
    select->Close();

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file
    // intact. The exception also comes before any box is changed.
    QSaveFile file(QDir(PastaTemporaria()).filePath(form + QStringLiteral(".INI")));
    if (!file.open(QIODevice::WriteOnly) || file.write(ToAnsi(text)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(file.fileName(), file.errorString()));

    // Parsed from the database text, not from the file, so characters the file could only hold as
    // '?' do not affect the lookup.
    const auto values = SectionValues(text, CheckedKey);
    for (TCheckBox *box : PreferenceBoxes(groupBox)) {
        const auto stored = values.constFind(box->Name().toUpper());
        if (stored == values.constEnd())
            continue;
        if (const auto checked = ToBoolean(*stored))
            box->SetChecked(*checked);
    }
}
