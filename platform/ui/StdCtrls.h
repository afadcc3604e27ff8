#pragma once

#include "TControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

// The standard controls. Each is its Qt widget plus the kit's control base;
// every class declares Q_OBJECT so that ClassName() is exactly its name.
// Constructors take the owner (usually the form) and the control they are
// placed in; without one they go into the owner.

class TLabel : public QLabel, public TControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TLabel(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &caption) override;
    // The control that an & accelerator in the caption focuses.
    void SetFocusControl(TWinControl *control);
    void SetAlignment(TAlignment alignment);
};

// The single-line edit that plain and data-aware edits derive from.
class TCustomEdit : public QLineEdit, public TWinControl
{
    Q_OBJECT
public:
    explicit TCustomEdit(TComponent *owner, TWinControl *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    int MaxLength() const;
    void SetMaxLength(int length); // 0 = no limit
    TEditCharCase CharCase() const { return m_charCase; }
    void SetCharCase(TEditCharCase charCase);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const { return selectedText(); }
    void SelectAll() { selectAll(); }
    void Clear() { clear(); }
    bool Modified() const { return isModified(); }
    void SetModified(bool modified) { setModified(modified); }
    bool ColorsTextArea() const override { return true; }

    // Fires on every change of the text, typed or set by code.
    TNotifyEvent OnChange;

private:
    TEditCharCase m_charCase = ecNormal;
};

class TEdit : public TCustomEdit
{
    Q_OBJECT
public:
    using TCustomEdit::TCustomEdit;
};

// An edit with an input mask in the class library's notation
// ("!99/99/9999;1;_": 0 digit, 9 optional digit, L letter, A letter or
// digit, C any character; > upper case; ;1 keeps the literals in Text).
class TMaskEdit : public TCustomEdit
{
    Q_OBJECT
public:
    using TCustomEdit::TCustomEdit;
    QString EditMask() const { return m_mask; }
    void SetEditMask(const QString &mask);
    // The text without the mask's literals unless the mask keeps them.
    QString Text() const;

private:
    QString m_mask;
    bool m_saveLiterals = true;
};

// Qt's input mask for a mask of the class library; blank character and
// literal flag apart. Throws EInvalidOperation for an unknown mask letter.
QString QtInputMask(const QString &editMask);

// Multi-line text: the base of memos and rich edits.
class TCustomMemo : public QTextEdit, public TWinControl
{
    Q_OBJECT
public:
    explicit TCustomMemo(TComponent *owner, TWinControl *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text) { setPlainText(text); }
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    void AddLine(const QString &line);
    void Clear() { clear(); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // Without it Enter is left to the form (it may move to the next field).
    bool WantReturns() const { return m_wantReturns; }
    void SetWantReturns(bool want) { m_wantReturns = want; }
    // Characters the user can type or paste; 0 = no limit. Text past it is
    // cut off as it arrives.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    void SetWordWrap(bool wrap);
    void SetBorderStyle(TFormBorderStyle style); // bsNone or bsSingle
    bool ColorsTextArea() const override { return true; }

    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void CutToMaxLength();

    bool m_wantReturns = true;
    int m_maxLength = 0;
};

class TMemo : public TCustomMemo
{
    Q_OBJECT
public:
    using TCustomMemo::TCustomMemo;
};

// A memo whose lines can carry colours (progress logs).
class TRichEdit : public TCustomMemo
{
    Q_OBJECT
public:
    explicit TRichEdit(TComponent *owner, TWinControl *parent = nullptr);
    void AddLine(const QString &line, TColor color = clWindowText);
    // Adds text at the end of the last line (a ticker's dots).
    void AppendToLastLine(const QString &text);
    TColor LineColor(int line) const;
};

class TButton : public QPushButton, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TButton(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &caption) override { setText(caption); }
    // Clicking gives the form this modal result.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    void Click() override;
    bool ClicksOnMouse() const override { return false; }

private:
    int m_modalResult = mrNone;
};

class TBitBtn : public TButton
{
    Q_OBJECT
public:
    explicit TBitBtn(TComponent *owner, TWinControl *parent = nullptr);
    void SetGlyph(const QIcon &glyph);
};

class TCheckBox : public QCheckBox, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TCheckBox(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &caption) override { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState state);
    void SetAllowGrayed(bool allow) { setTristate(allow); }
    // OnClick fires whenever the state changes, by the user or by code.
    bool ClicksOnMouse() const override { return false; }
};

class TRadioButton : public QRadioButton, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TRadioButton(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &caption) override { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    // OnClick fires when the button becomes checked.
    bool ClicksOnMouse() const override { return false; }
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// The drop-down box the kit's combo boxes derive from. Read-only, it shows
// its value and takes the focus, but no key, wheel or pop-up changes it;
// its text can still be selected and copied.
class TCustomComboBox : public QComboBox, public TWinControl
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TCustomComboBox(TComponent *owner, TWinControl *parent = nullptr);
    bool ReadOnly() const { return m_readOnly; }
    virtual void SetReadOnly(bool readOnly);
    void SetColor(TColor color) override;
    bool ClicksOnMouse() const override { return false; }

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    // The typing edit follows the read-only state; call after the box
    // becomes editable.
    void ApplyReadOnlyToEdit();

private:
    bool m_readOnly = false;
};

class TComboBox : public TCustomComboBox
{
    Q_OBJECT
public:
    explicit TComboBox(TComponent *owner, TWinControl *parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList &items);
    void AddItem(const QString &item) { addItem(item); }
    void Clear() { clear(); }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index); // -1 = none
    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);

    // Fires when the user picks an entry or types; not when code sets it.
    TNotifyEvent OnChange;

private:
    QLineEdit *m_typingEdit = nullptr;
};

// A whole-number edit with up and down arrows. MinValue and MaxValue both
// 0 mean no bounds (the range of an int).
class TSpinEdit : public QSpinBox, public TWinControl
{
    Q_OBJECT
public:
    explicit TSpinEdit(TComponent *owner, TWinControl *parent = nullptr);
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    int MinValue() const { return m_minValue; }
    int MaxValue() const { return m_maxValue; }
    void SetValueRange(int minValue, int maxValue);
    int Increment() const { return singleStep(); }
    void SetIncrement(int step) { setSingleStep(step); }
    bool ColorsTextArea() const override { return true; }

    // Fires on every change of the value, typed or set by code.
    TNotifyEvent OnChange;

private:
    int m_minValue = 0;
    int m_maxValue = 0;
};

class TListBox : public QListWidget, public TWinControl
{
    Q_OBJECT
public:
    explicit TListBox(TComponent *owner, TWinControl *parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList &items);
    void AddItem(const QString &item);
    void Clear() { clear(); }
    int Count() const { return count(); }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    void SetMultiSelect(bool multi);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // OnClick fires when the user moves the selection.
    bool ClicksOnMouse() const override { return false; }

protected:
    virtual void PrepareItem(QListWidgetItem *) {}

private:
    bool m_settingIndex = false;
};

class TCheckListBox : public TListBox
{
    Q_OBJECT
public:
    explicit TCheckListBox(TComponent *owner, TWinControl *parent = nullptr);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // Fires when the user ticks or unticks an entry.
    TNotifyEvent OnClickCheck;

protected:
    void PrepareItem(QListWidgetItem *item) override;
};
