/*
 * Ties edit controls to a dataset's field. ShowField copies the field into the widget and
 * WriteField copies the widget back, while user edits call BeginChange and a focus move within the
 * window calls Exit. Filling a widget must not pass for a user's edit, so the handlers listen to
 * signals that only input raises, check Showing(), or block signals during the fill. The lookup
 * combo differs: it writes the picked key at once and takes its rows from a second dataset.
 */
#include "DBCtrls.h"

#include "Conversions.h"
#include "DataTypes.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A focus move inside the window, not a message box or pop-up taking it.
bool LeavesInsideWindow(const QFocusEvent *e)
{
    // When another window is activated or a pop-up opens, the user is not done with the control,
    // so the callers skip Exit and the edit stays pending.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// The values are alternatives parted by semicolons and compared without regard to case: "S;1"
// matches "s" and "1". Blanks are not trimmed, so "S; 1" does not match "1".
bool MatchesOneOf(const QString &text, const QString &values)
{
    for (const QString &v : values.split(QLatin1Char(';')))
        if (text.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- TDBEdit

TDBEdit::TDBEdit(TComponent *owner, TWinControl *parent) : TCustomEdit(owner, parent), TDBLinked(this)
{
    // textEdited is not raised by setText, so ShowField does not start a change.
    connect(this, &QLineEdit::textEdited, this, [this] { BeginChange(); });
}

void TDBEdit::ShowField()
{
    TField *f = Field();
    if (!f) {
        clear();
        return;
    }
    // A field that is no string, or has no size, leaves the length limit as it was.
    if (IsStringType(f->DataType()) && f->Size > 0)
        SetMaxLength(f->Size);
    const bool editando = hasFocus() && CanModify();
    // A computed column of a list read empty may come typed as text.
    double numero = 0;
    // The comma expression stores the number and yields true. A text value gets the mask only if
    // it parses as a number, and a null never does.
    const bool comMascara =
        !DisplayFormat_.isEmpty() && !f->IsNull() &&
        (IsNumericType(f->DataType()) ? (numero = f->AsFloat(), true) : TryStrToFloat(f->AsString(), numero));
    if (comMascara) {
        QString mascara = DisplayFormat_;
        // While the user can type, the mask loses its thousands separators, so "#,##0.00" becomes
        // "###0.00" and WriteField does not hand separators to the field.
        if (editando)
            mascara.remove(QLatin1Char(','));
        setText(FormatFloat(mascara, numero));
    } else
        setText(editando ? f->Text() : f->DisplayText());
    // The modified flag has to mean typing by the user: focusInEvent and the Esc key both decide
    // by it.
    setModified(false);
}

// Both bases have a SetReadOnly of their own; setting just one would leave the widget and its link
// to the field disagreeing.
void TDBEdit::SetReadOnly(bool readOnly)
{
    TCustomEdit::SetReadOnly(readOnly);
    TDBLinked::SetReadOnly(readOnly);
}

void TDBEdit::SetDisplayFormat(const QString &format)
{
    DisplayFormat_ = format;
    Show();
}

void TDBEdit::WriteField()
{
    if (TField *f = Field())
        f->SetText(text());
}

void TDBEdit::focusInEvent(QFocusEvent *e)
{
    TCustomEdit::focusInEvent(e);
    // Entering the control redraws the value in its editing form. Text already typed is kept, for
    // example when the user comes back from another window.
    if (!isModified())
        Show();
}

void TDBEdit::focusOutEvent(QFocusEvent *e)
{
    TCustomEdit::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

void TDBEdit::keyPressEvent(QKeyEvent *e)
{
    // The first Esc is used up here and clears the modified flag through ShowField; a second one
    // goes to the base class.
    if (e->key() == Qt::Key_Escape && isModified()) {
        // Esc gives the field's value back.
        Show();
        e->accept();
        return;
    }
    TCustomEdit::keyPressEvent(e);
}

// ---- TDBText

TDBText::TDBText(TComponent *owner, TWinControl *parent)
    : QLabel(ParentWidgetFor(owner, parent)), TControl(this, owner), TDBLinked(this)
{
    // Field data is shown as it is, so a value such as "<b>" is not taken for markup.
    setTextFormat(Qt::PlainText);
}

void TDBText::ShowField()
{
    TField *f = Field();
    setText(f ? f->DisplayText() : QString());
}

// ---- TDBMemo

TDBMemo::TDBMemo(TComponent *owner, TWinControl *parent) : TCustomMemo(owner, parent), TDBLinked(this)
{
    // textChanged also fires for setPlainText. Showing() leaves out the control's own fill, and
    // the focus check leaves out text set by the program.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!Showing() && hasFocus())
            BeginChange();
    });
}

void TDBMemo::SetReadOnly(bool readOnly)
{
    TCustomMemo::SetReadOnly(readOnly);
    TDBLinked::SetReadOnly(readOnly);
}

void TDBMemo::ShowField()
{
    TField *f = Field();
    setPlainText(f ? f->AsString() : QString());
}

void TDBMemo::WriteField()
{
    if (TField *f = Field())
        f->SetText(toPlainText());
}

void TDBMemo::focusOutEvent(QFocusEvent *e)
{
    TCustomMemo::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

// A text dropped on the memo arrives without the focus, where typing is
// not taken for the user's change: it starts the change itself, or goes
// when the record cannot be changed.
void TDBMemo::insertFromMimeData(const QMimeData *source)
{
    if (BeginChange())
        TCustomMemo::insertFromMimeData(source);
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(TComponent *owner, TWinControl *parent) : TCheckBox(owner, parent), TDBLinked(this)
{
    // clicked is not raised by setChecked, so ShowField does not start a change.
    connect(this, &QAbstractButton::clicked, this, [this] { BeginChange(); });
}

void TDBCheckBox::SetValueChecked(const QString &value)
{
    ValueChecked_ = value;
    Show();
}

void TDBCheckBox::SetValueUnchecked(const QString &value)
{
    ValueUnchecked_ = value;
    Show();
}

// A missing field, a null and a code not listed in ValueChecked_ all show as unchecked.
void TDBCheckBox::ShowField()
{
    const TField *f = Field();
    bool checked = false;
    if (f && !f->IsNull())
        checked = f->DataType() == ftBoolean ? f->AsBoolean() : MatchesOneOf(f->AsString(), ValueChecked_);
    setChecked(checked);
}

void TDBCheckBox::WriteField()
{
    TField *f = Field();
    if (!f)
        return;
    // Of several alternatives the first is written: with ValueChecked_ "S;1", a record read as "1"
    // shows checked, and checking the box stores "S".
    if (f->DataType() == ftBoolean)
        f->SetAsBoolean(isChecked());
    else
        f->SetText((isChecked() ? ValueChecked_ : ValueUnchecked_).section(QLatin1Char(';'), 0, 0));
}

void TDBCheckBox::focusOutEvent(QFocusEvent *e)
{
    TCheckBox::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

// ---- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(TComponent *owner, TWinControl *parent)
    : TRadioGroup(owner, parent), TDBLinked(this)
{}

// The chosen code reaches the field at once, so the click handlers read it;
// the buttons hold the focus, so the group itself never sees an exit.
void TDBRadioGroup::ItemChosen()
{
    // A refused change stops here, before the write and before the base class's ItemChosen.
    if (!BeginChange())
        return;
    Exit();
    TRadioGroup::ItemChosen();
}

void TDBRadioGroup::SetValues(const QStringList &values)
{
    Values_ = values;
    Show();
}

// Items beyond the end of Values_ stand for themselves: items A, B, C with values 1, 2 give 1, 2,
// C. With nothing chosen the index is -1 and the value is empty.
QString TDBRadioGroup::ValueOf(int index) const
{
    if (index < 0 || index >= Items().size())
        return {};
    return index < Values_.size() ? Values_[index] : Items()[index];
}

QString TDBRadioGroup::Value() const
{
    return ValueOf(ItemIndex());
}

// The first item whose value equals the field's text is chosen, and here case matters. A null or
// unknown value leaves no button chosen.
void TDBRadioGroup::ShowField()
{
    const TField *f = Field();
    int index = -1;
    if (f && !f->IsNull())
        for (int i = 0; i < Items().size() && index < 0; ++i)
            if (ValueOf(i) == f->AsString())
                index = i;
    SetItemIndex(index);
}

void TDBRadioGroup::WriteField()
{
    if (TField *f = Field())
        f->SetText(Value());
}

void TDBRadioGroup::focusOutEvent(QFocusEvent *e)
{
    TRadioGroup::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

// ---- TDBComboBox

TDBComboBox::TDBComboBox(TComponent *owner, TWinControl *parent) : TComboBox(owner, parent), TDBLinked(this)
{
    // Picking from the list and typing raise different signals, so both are connected. Neither is
    // raised by the calls in ShowField.
    connect(this, &QComboBox::activated, this, [this] { BeginChange(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { BeginChange(); });
}

void TDBComboBox::SetReadOnly(bool readOnly)
{
    TComboBox::SetReadOnly(readOnly);
    TDBLinked::SetReadOnly(readOnly);
}

void TDBComboBox::ShowField()
{
    const TField *f = Field();
    const QString text = f ? f->Text() : QString();
    // A value not in the list gives index -1. The index is set first because that also rewrites
    // the edit text; setEditText then puts the field's own text back.
    setCurrentIndex(findText(text));
    if (isEditable())
        setEditText(text);
}

void TDBComboBox::WriteField()
{
    if (TField *f = Field())
        f->SetText(currentText());
}

void TDBComboBox::focusOutEvent(QFocusEvent *e)
{
    TComboBox::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

// ---- TDBLookupComboBox

class TDBLookupComboBox::ListLink : public TDataLink
{
public:
    explicit ListLink(TDBLookupComboBox *combo) : Combo_(combo) {}

protected:
    void ActiveChanged() override { Combo_->FillList(); }
    void DataSetChanged() override { Combo_->FillList(); }
    // Moving through the list's dataset does not change its rows, so the Locate in Picked causes
    // no refill from here.
    void DataSetScrolled() override {}
    void RecordChanged(TField *) override {}

private:
    TDBLookupComboBox *Combo_;
};

TDBLookupComboBox::TDBLookupComboBox(TComponent *owner, TWinControl *parent)
    : TCustomComboBox(owner, parent), TDBLinked(this), ListLink_(std::make_unique<ListLink>(this))
{
    connect(this, &QComboBox::activated, this, &TDBLookupComboBox::Picked);
}

TDBLookupComboBox::~TDBLookupComboBox()
{
    // The link calls back into this combo. It is detached in the destructor's body, while Keys_
    // and the other members still exist.
    ListLink_->SetDataSource(nullptr);
}

TDataSource *TDBLookupComboBox::ListSource() const
{
    return ListLink_->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource *source)
{
    ListLink_->SetDataSource(source);
    FillList();
}

void TDBLookupComboBox::SetKeyField(const QString &name)
{
    KeyField_ = name;
    FillList();
}

void TDBLookupComboBox::SetListField(const QString &name)
{
    ListField_ = name;
    FillList();
}

// This changes only what is shown, not the field. A key that is not in the list yet is kept, and
// the next FillList can find it.
void TDBLookupComboBox::SetKeyValue(const Variant &key)
{
    KeyValue_ = key;
    ShowKey();
}

// Rebuilds Keys_ and the item texts side by side, so that item i has key Keys_[i]; Picked and
// ShowKey depend on that. A closed dataset or an unknown key or list field gives an empty list.
void TDBLookupComboBox::FillList()
{
    Keys_.clear();
    QStringList texts;
    TDataSet *ds = ListLink_->DataSet();
    TField *key = ds && ds->Active() ? ds->FindField(KeyField_) : nullptr;
    // ListField_ may name several fields parted by semicolons; the first one is shown.
    TField *list = ds && ds->Active() ? ds->FindField(ListField_.section(QLatin1Char(';'), 0, 0)) : nullptr;
    if (key && list) {
        // Reads on in batches until none arrive, because the loop below covers only the records
        // already read.
        while (ds->ReadMoreRecords(1024) > 0) {
        }
        for (int r = 0; r < ds->RecordsRead(); ++r)
            if (ds->RecordVisible(r))
                ds->ReadRecord(r, [&] {
                    Keys_.push_back(key->Value());
                    texts << list->DisplayText();
                });
    }
    // Adding items to an empty box selects the first one, so signals stay blocked and ShowKey then
    // restores the selection that belongs to KeyValue_.
    const QSignalBlocker block(this);
    clear();
    addItems(texts);
    ShowKey();
}

// Keys are compared as text, so a field and a list of different types can still match. Nulls match
// nothing, and the first match wins.
void TDBLookupComboBox::ShowKey()
{
    int index = -1;
    if (!KeyValue_.IsNull())
        for (int i = 0; i < int(Keys_.size()) && index < 0; ++i)
            if (!Keys_[i].IsNull() && Keys_[i].ToString() == KeyValue_.ToString())
                index = i;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TDBLookupComboBox::ShowField()
{
    // With no DataField set the combo stands alone and keeps the key it was given. With one set
    // but no field available, the key is cleared.
    if (const TField *f = Field())
        KeyValue_ = f->Value();
    else if (!DataField().isEmpty())
        KeyValue_ = Variant();
    ShowKey();
}

void TDBLookupComboBox::Picked(int index)
{
    if (index < 0 || index >= int(Keys_.size()))
        return;
    // A copy, because writing the field or moving the list may lead to FillList, which empties
    // Keys_.
    const Variant key = Keys_[index];
    if (Field()) {
        if (!BeginChange())
            return;
        // If the field does not take the key, the combo goes back to the field's value, and
        // neither the list's dataset nor OnCloseUp is reached.
        if (!Application.Guard(this, [&] { Field()->SetValue(key); })) {
            ShowField();
            return;
        }
    }
    KeyValue_ = key;
    // The list's dataset moves to the picked row before OnCloseUp fires, so a handler can read the
    // row's other columns.
    if (TDataSet *ds = ListLink_->DataSet(); ds && ds->Active())
        Application.Guard(this, [&] { ds->Locate(KeyField_, key); });
    ShowKey();
    FireEvent(OnCloseUp, this);
}

void TDBLookupComboBox::SetReadOnly(bool readOnly)
{
    TCustomComboBox::SetReadOnly(readOnly);
    TDBLinked::SetReadOnly(readOnly);
}

void TDBLookupComboBox::showPopup()
{
    if (ReadOnly())
        return;
    // Refilled at each opening, so the list shows the dataset's rows as they stand then.
    FillList();
    TCustomComboBox::showPopup();
}

// ---- TDBDateEdit

TDBDateEdit::TDBDateEdit(TComponent *owner, TWinControl *parent) : TDateEdit(owner, parent), TDBLinked(this)
{
    // dateTimeChanged also fires when ShowField sets the date; Showing() tells that from the
    // user's edit.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!Showing())
            BeginChange();
    });
}

void TDBDateEdit::SetReadOnly(bool readOnly)
{
    TDateEdit::SetReadOnly(readOnly);
    TDBLinked::SetReadOnly(readOnly);
}

void TDBDateEdit::ShowField()
{
    const TField *f = Field();
    if (!f || f->IsNull())
        Clear();
    else
        SetDateTime(f->AsDateTime());
}

void TDBDateEdit::WriteField()
{
    TField *f = Field();
    if (!f)
        return;
    // An empty editor is stored as null, and ShowField turns a null back into an empty editor.
    if (IsEmpty())
        f->Clear();
    else
        f->SetAsDateTime(DateTime());
}

void TDBDateEdit::focusOutEvent(QFocusEvent *e)
{
    TDateEdit::focusOutEvent(e);
    if (LeavesInsideWindow(e))
        Exit();
}

void TDBDateEdit::keyPressEvent(QKeyEvent *e)
{
    // Delete empties the date.
    if (e->key() == Qt::Key_Delete && !isReadOnly()) {
        Clear();
        e->accept();
        return;
    }
    TDateEdit::keyPressEvent(e);
}
