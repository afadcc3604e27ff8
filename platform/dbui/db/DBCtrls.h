#pragma once

#include "ComCtrls.h"
#include "DBLink.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QComboBox>
#include <QLabel>

#include <memory>
#include <vector>

// Data-aware controls: each shows one field of its data source's current
// record and writes what the user types into it. Typing puts the dataset
// into edit state; the text reaches the field (through its OnSetText or
// its own parsing) when the focus leaves the control inside its window, or
// when the dataset's UpdateRecord runs (every Post does). NULL shows empty.

// Shows the display format, and the edit format while focused.
class TDBEdit : public TCustomEdit, public TDBLinked
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBEdit(TComponent *owner, TWinControl *parent = nullptr);

    // The edit and its data link together.
    bool ReadOnly() const { return TCustomEdit::ReadOnly(); }
    void SetReadOnly(bool readOnly);

    // The box's own FormatFloat mask for a number field, in place of the
    // field's (the editor's Properties.DisplayFormat); while focused it
    // shows the same digits without thousands separators. Empty: the field's.
    QString DisplayFormat() const { return DisplayFormat_; }
    void SetDisplayFormat(const QString &format);

protected:
    void ShowField() override;
    void WriteField() override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString DisplayFormat_;
};

// A label showing a field's display text.
class TDBText : public QLabel, public TControl, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBText(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const { return text(); }

protected:
    void ShowField() override;
    void WriteField() override {}
};

class TDBMemo : public TCustomMemo, public TDBLinked
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBMemo(TComponent *owner, TWinControl *parent = nullptr);

    // The memo and its data link together.
    bool ReadOnly() const { return TCustomMemo::ReadOnly(); }
    void SetReadOnly(bool readOnly);

protected:
    void ShowField() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
};

// Ticked when the field's text is one of ValueChecked (";"-separated, case
// ignored); a Boolean field by its value. Writes the first of ValueChecked
// or ValueUnchecked.
class TDBCheckBox : public TCheckBox, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBCheckBox(TComponent *owner, TWinControl *parent = nullptr);
    QString ValueChecked() const { return ValueChecked_; }
    void SetValueChecked(const QString &value);
    QString ValueUnchecked() const { return ValueUnchecked_; }
    void SetValueUnchecked(const QString &value);

protected:
    void ShowField() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QString ValueChecked_ = QStringLiteral("True");
    QString ValueUnchecked_ = QStringLiteral("False");
};

// Item i stands for the stored code Values[i] (its caption when Values has
// no entry i).
class TDBRadioGroup : public TRadioGroup, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(TComponent *owner, TWinControl *parent = nullptr);
    QStringList Values() const { return Values_; }
    void SetValues(const QStringList &values);
    // The code of the chosen item; empty when none is.
    QString Value() const;

protected:
    void ShowField() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent *e) override;
    void ItemChosen() override;

private:
    QString ValueOf(int index) const;
    QStringList Values_;
};

// Edits the field's text, offering Items.
class TDBComboBox : public TComboBox, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBComboBox(TComponent *owner, TWinControl *parent = nullptr);
    // The box and its data link together.
    bool ReadOnly() const { return TComboBox::ReadOnly(); }
    void SetReadOnly(bool readOnly) override;

protected:
    void ShowField() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent *e) override;
};

// Offers the records of ListSource by their ListField and stands for the
// KeyField of the chosen one. Bound to a field, picking writes the key into
// it at once; the list dataset moves to the chosen record.
class TDBLookupComboBox : public TCustomComboBox, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(TComponent *owner, TWinControl *parent = nullptr);
    ~TDBLookupComboBox() override;
    // The box and its data link together.
    bool ReadOnly() const { return TCustomComboBox::ReadOnly(); }
    void SetReadOnly(bool readOnly) override;

    TDataSource *ListSource() const;
    void SetListSource(TDataSource *source);
    QString KeyField() const { return KeyField_; }
    void SetKeyField(const QString &name);
    QString ListField() const { return ListField_; }
    void SetListField(const QString &name);
    Variant KeyValue() const { return KeyValue_; }
    void SetKeyValue(const Variant &key);
    // The list field of the chosen record; empty when none is.
    QString Text() const { return currentText(); }

    // The user picked an entry.
    TNotifyEvent OnCloseUp;

protected:
    void ShowField() override;
    void WriteField() override {}
    void showPopup() override;

private:
    class ListLink;
    void FillList();
    void Picked(int index);
    void ShowKey();

    std::unique_ptr<ListLink> ListLink_;
    QString KeyField_;
    QString ListField_;
    Variant KeyValue_;
    std::vector<Variant> Keys_;
};

// A date that may be empty, bound to a date field.
class TDBDateEdit : public TDateEdit, public TDBLinked
{
    Q_OBJECT
public:
    explicit TDBDateEdit(TComponent *owner, TWinControl *parent = nullptr);
    // The edit and its data link together.
    bool ReadOnly() const { return TDateEdit::ReadOnly(); }
    void SetReadOnly(bool readOnly) override;

protected:
    void ShowField() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
