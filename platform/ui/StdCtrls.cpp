/*
 * Standard controls built on Qt widgets: each constructor parents the Qt side through
 * ParentWidgetFor, hands itself to the control base and connects Qt signals to the control's own
 * events. Setters translate the class library's values into Qt's. Which Qt signal an event hangs
 * on decides whether changes made by code fire it: edits, memos and spin boxes report those too,
 * while the drop-down combo and the list boxes filter them out. Derived controls reuse the wiring
 * of their base and adjust its setup or override its virtual hooks.
 */
#include "StdCtrls.h"

#include "UiExceptions.h"
#include "TApplication.h"
#include "TForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <limits>

// --- TLabel --------------------------------------------------------------

TLabel::TLabel(TComponent *owner, TWinControl *parent)
    : QLabel(ParentWidgetFor(owner, parent)), TControl(this, owner)
{
    // Plain text keeps a caption such as "<b>" visible as typed; QLabel would otherwise guess
    // whether it is rich text.
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
}

void TLabel::SetFocusControl(TWinControl *control)
{
    setBuddy(control ? control->Widget() : nullptr);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    // Indexed by the TAlignment value, so the entries must stay in the enum's order. AlignVCenter
    // is added because setAlignment replaces both axes at once.
    static const Qt::Alignment map[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    setAlignment(map[alignment] | Qt::AlignVCenter);
}

// --- TCustomEdit ---------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent *owner, TWinControl *parent)
    : QLineEdit(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    TControl::SetColor(clWindow);
    connect(this, &QLineEdit::textChanged, this, [this] { FireEvent(OnChange, this); });
    // textEdited comes only from the user's input, so the setText below cannot re-enter this
    // handler, and text set by code is not recased here. setText moves the cursor to the end,
    // hence the saved position: typing "b" inside "AC" leaves the cursor right after the new "B".
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_charCase == ecNormal)
            return;
        const QString cased = m_charCase == ecUpperCase ? t.toUpper() : t.toLower();
        if (cased != t) {
            const int pos = cursorPosition();
            setText(cased);
            setCursorPosition(pos);
        }
    });
}

int TCustomEdit::MaxLength() const
{
    // 32767 is QLineEdit's own default limit and stands for "no limit" in both directions:
    // SetMaxLength(0) stores 32767, which reads back as 0.
    return maxLength() == 32767 ? 0 : maxLength();
}

void TCustomEdit::SetMaxLength(int length)
{
    setMaxLength(length <= 0 ? 32767 : length);
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    // The text already present is converted at once; going back to ecNormal leaves it as it
    // stands. If the conversion alters the text, OnChange fires.
    m_charCase = charCase;
    if (charCase != ecNormal)
        setText(charCase == ecUpperCase ? text().toUpper() : text().toLower());
}

int TCustomEdit::SelStart() const
{
    // Without a selection selectionStart() gives -1, so the cursor position stands in for it.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TCustomEdit::SetSelStart(int start)
{
    // Moving the cursor drops the selection, so set the start first and the length after it:
    // SetSelStart(2), then SetSelLength(3), selects positions 2 to 4.
    setCursorPosition(start);
}

int TCustomEdit::SelLength() const
{
    return int(selectedText().size());
}

void TCustomEdit::SetSelLength(int length)
{
    setSelection(SelStart(), length);
}

// --- TMaskEdit -----------------------------------------------------------

QString QtInputMask(const QString &editMask)
{
    // Only the part before the first semicolon is translated; SetEditMask handles the other two.
    // The digit codes swap meaning, as Qt's 9 demands a digit and its 0 permits one.
    // "!99/99/9999;1;_" therefore gives "00/00/0000": the "!" is dropped and the slashes pass
    // through as literals.
    const QString body = editMask.section(QChar(';'), 0, 0);
    QString result;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case '0':
            result += QChar('9');
            break; // required digit
        case '9':
            result += QChar('0');
            break; // optional digit
        case '#':
            result += QChar('#');
            break;
        case 'L':
            result += QChar('A');
            break;
        case 'l':
            result += QChar('a');
            break;
        case 'A':
            result += QChar('N');
            break;
        case 'a':
            result += QChar('n');
            break;
        case 'C':
            result += QChar('X');
            break;
        case 'c':
            result += QChar('x');
            break;
        case '>':
        case '<':
            result += c;
            break;
        case '!':
            break; // blank trimming: Qt keeps blanks as typed
        case '\\':
            // The escaped character is consumed here, so the loop does not translate it as a mask
            // code. A backslash at the very end has nothing to escape and is dropped.
            if (++i < body.size())
                result += QString(QChar('\\')) + body[i];
            break;
        default:
            // These characters are plain literals in the source mask but codes in Qt's, so they
            // need a backslash: "N-00" becomes "\N-99".
            if (QStringLiteral("9NnXxHhBbDd").contains(c))
                result += QChar('\\');
            result += c;
        }
    }
    return result;
}

void TMaskEdit::SetEditMask(const QString &mask)
{
    m_mask = mask;
    const QStringList parts = mask.split(QChar(';'));
    // Literals are dropped only when the second part is exactly "0"; a missing part keeps them.
    // For "00-00;0;*" the flag becomes false, the blank is "*" and Qt receives "99-99;*".
    m_saveLiterals = parts.size() < 2 || parts[1].trimmed() != QLatin1String("0");
    const QString blank = parts.size() >= 3 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    // An empty string switches Qt's masking off, so no blank character may be appended in that
    // case.
    setInputMask(mask.isEmpty() ? QString() : QtInputMask(mask) + QChar(';') + blank);
}

QString TMaskEdit::Text() const
{
    // Walks Qt's mask and the displayed text side by side, with i in the mask and pos in the
    // display. The display is used because it still shows the blanks, which keeps both aligned.
    // With the mask "00/00/0000" and "12/3_/____" on screen the result is "123".
    if (m_saveLiterals || m_mask.isEmpty())
        return text();
    // Only what was typed into the mask's fields.
    const QString mask = inputMask().section(QChar(';'), 0, 0);
    const QString blankText = inputMask().section(QChar(';'), 1, 1);
    // Qt takes a space as the blank when the mask names none.
    const QChar blank = blankText.isEmpty() ? QChar(' ') : blankText[0];
    const QString shown = displayText();
    QString typed;
    qsizetype pos = 0;
    for (qsizetype i = 0; i < mask.size(); ++i, ++pos) {
        const QChar m = mask[i];
        // Case switches and "!" take up no place on screen, so --pos cancels the loop's ++pos.
        if (m == QChar('>') || m == QChar('<') || m == QChar('!')) {
            --pos;
            continue;
        }
        bool field = QStringLiteral("AaNnXx90Dd#HhBb").contains(m);
        // Backslash and escaped character are two places in the mask but one on screen, so only i
        // moves on. The character is a literal even if it looks like a field code.
        if (m == QChar('\\')) {
            ++i;
            field = false;
        }
        if (field && pos < shown.size() && shown[pos] != blank)
            typed += shown[pos];
    }
    return typed;
}

// --- TCustomMemo ---------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent *owner, TWinControl *parent)
    : QTextEdit(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    // Pasted content loses its formatting; TRichEdit switches this back on.
    setAcceptRichText(false);
    setTabChangesFocus(true);
    TControl::SetColor(clWindow);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // The cut comes before the event, so OnChange handlers see text already within the limit.
        CutToMaxLength();
        FireEvent(OnChange, this);
    });
}

void TCustomMemo::SetMaxLength(int length)
{
    m_maxLength = std::max(0, length);
    CutToMaxLength();
}

void TCustomMemo::CutToMaxLength()
{
    // characterCount() includes the document's closing paragraph mark, hence the -1; each line
    // break counts as one character. With a limit of 10, 12 characters and the cursor at 7, over
    // is 2 and positions 5 to 7 are removed. The removal emits textChanged again, and that nested
    // call ends at once because over is then 0.
    if (m_maxLength <= 0)
        return;
    const int over = int(document()->characterCount()) - 1 - m_maxLength;
    if (over <= 0)
        return;
    // The characters just typed or pasted go: the cursor stands after them.
    QTextCursor cursor = textCursor();
    // The max keeps end - over from going negative when the cursor stands near the start.
    const int end = std::max(over, cursor.position());
    cursor.setPosition(end - over);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QStringList TCustomMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty string would yield one empty line, so an empty memo is answered
    // separately with an empty list.
    return text.isEmpty() ? QStringList() : text.split(QChar('\n'));
}

void TCustomMemo::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QChar('\n')));
}

void TCustomMemo::AddLine(const QString &line)
{
    append(line.toHtmlEscaped());
}

void TCustomMemo::SetWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TCustomMemo::SetBorderStyle(TFormBorderStyle style)
{
    setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TCustomMemo::keyPressEvent(QKeyEvent *e)
{
    if (!m_wantReturns && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // An ignored key event is passed on by Qt to the parent widget, which is how Enter gets
        // out of the memo.
        e->ignore();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

// --- TRichEdit -----------------------------------------------------------

TRichEdit::TRichEdit(TComponent *owner, TWinControl *parent) : TCustomMemo(owner, parent)
{
    setAcceptRichText(true);
}

void TRichEdit::AddLine(const QString &line, TColor color)
{
    // A separate cursor on the document leaves the user's cursor and selection alone.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit: the document lays the new line out once, not per step.
    cursor.beginEditBlock();
    // An empty document already has one block; starting another would leave a blank first line.
    if (!document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(ToQColor(color));
    cursor.insertText(line, format);
    cursor.endEditBlock();
    ensureCursorVisible();
}

void TRichEdit::AppendToLastLine(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // No format is given, so the text takes on that of the character before it and the line keeps
    // its colour.
    cursor.insertText(text);
}

TColor TRichEdit::LineColor(int line) const
{
    // Lines are the document's paragraphs counted from 0, not the rows made by word wrap. The
    // colour is that of the first fragment, so a line in several colours reports the one it begins
    // with. An empty line has no fragment and gives clWindowText.
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        throw EInvalidOperation(QStringLiteral("Linha %1 inexistente.").arg(line));
    auto it = block.begin();
    if (it.atEnd())
        return clWindowText;
    return FromQColor(it.fragment().charFormat().foreground().color());
}

// --- buttons -------------------------------------------------------------

TButton::TButton(TComponent *owner, TWinControl *parent)
    : QPushButton(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    // Qt makes buttons in a dialog auto-default, so that Enter could press them; this turns it
    // off.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Application.Guard(this, [this] { Click(); }); });
}

void TButton::Click()
{
    // The form gets the result before TControl::Click() runs, so code called from there already
    // finds it set. mrNone leaves the form's result untouched.
    if (m_modalResult != mrNone)
        if (TForm *form = ParentForm())
            form->SetModalResult(m_modalResult);
    TControl::Click();
}

TBitBtn::TBitBtn(TComponent *owner, TWinControl *parent) : TButton(owner, parent) {}

void TBitBtn::SetGlyph(const QIcon &glyph)
{
    setIcon(glyph);
}

TCheckBox::TCheckBox(TComponent *owner, TWinControl *parent)
    : QCheckBox(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    connect(this, &QCheckBox::stateChanged, this, [this] { FireEvent(OnClick, this); });
}

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState state)
{
    // The box stays tristate afterwards; setting another state later does not undo it.
    if (state == cbGrayed)
        setTristate(true);
    setCheckState(state == cbChecked  ? Qt::Checked
                  : state == cbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}

TRadioButton::TRadioButton(TComponent *owner, TWinControl *parent)
    : QRadioButton(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    // toggled is also emitted by the button that loses its check. Testing on means that moving
    // from one button to another in a group fires OnClick only for the new one.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FireEvent(OnClick, this);
    });
}

// --- lists ---------------------------------------------------------------

TSpinEdit::TSpinEdit(TComponent *owner, TWinControl *parent)
    : QSpinBox(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    TControl::SetColor(clWindow);
    // Replaces QSpinBox's default range of 0 to 99 with the full int range.
    SetValueRange(0, 0);
    connect(this, &QSpinBox::valueChanged, this, [this] { FireEvent(OnChange, this); });
}

void TSpinEdit::SetValueRange(int minValue, int maxValue)
{
    // The bounds are stored as given, so MinValue() and MaxValue() still answer 0 when the range
    // is open. Only the pair 0, 0 opens it; 0, 5 is a real range. Narrowing pulls the current
    // value inside, which fires OnChange if it moves: 0 becomes 1 under 1 to 10.
    m_minValue = minValue;
    m_maxValue = maxValue;
    if (minValue == 0 && maxValue == 0)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(minValue, maxValue);
}

TCustomComboBox::TCustomComboBox(TComponent *owner, TWinControl *parent)
    : QComboBox(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    TControl::SetColor(clWindow);
}

void TCustomComboBox::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    ApplyReadOnlyToEdit();
}

void TCustomComboBox::ApplyReadOnlyToEdit()
{
    // Without an editable text there is no line edit and nothing to do; SetStyle calls this again
    // once there is one.
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(m_readOnly);
}

void TCustomComboBox::SetColor(TColor color)
{
    // The box paints its face with the button role and its text area with
    // the base role.
    TControl::SetColor(color);
    PaintRole(QPalette::Base, color);
    PaintRole(QPalette::Button, color);
}

void TCustomComboBox::showPopup()
{
    // Qt opens the list through this virtual, so leaving out the base call keeps it closed.
    if (!m_readOnly)
        QComboBox::showPopup();
}

void TCustomComboBox::keyPressEvent(QKeyEvent *e)
{
    if (!m_readOnly) {
        QComboBox::keyPressEvent(e);
        return;
    }
    // Only what reads the text: moving the caret, selecting, copying. The
    // arrows, paging, letters and the pop-up keys would pick another entry.
    const int key = e->key();
    const bool caret =
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) &&
        !(e->modifiers() & Qt::AltModifier);
    if (lineEdit() && (caret || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))) {
        // The line edit handles these keys itself. Going straight to it bypasses QComboBox's own
        // key handling, which could change the entry.
        QCoreApplication::sendEvent(lineEdit(), e);
        return;
    }
    e->ignore();
}

void TCustomComboBox::wheelEvent(QWheelEvent *e)
{
    // Ignoring the wheel lets a scrolling parent take it.
    if (m_readOnly)
        e->ignore();
    else
        QComboBox::wheelEvent(e);
}

TComboBox::TComboBox(TComponent *owner, TWinControl *parent) : TCustomComboBox(owner, parent)
{
    SetStyle(csDropDown);
    // activated is emitted for the user's choice only, unlike currentIndexChanged, which
    // setCurrentIndex in code would trigger too. Typing is connected in SetStyle.
    connect(this, &QComboBox::activated, this, [this] { FireEvent(OnChange, this); });
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList &items)
{
    // The text is saved first because clear() wipes it. Adding to an empty box makes Qt select the
    // first entry, so the index goes back to -1 before the text is restored. A box that is not
    // editable ends up with nothing selected.
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(text);
}

void TComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= count())
        throw EInvalidOperation(QStringLiteral("Índice %1 fora da lista.").arg(index));
    setCurrentIndex(index);
}

void TComboBox::SetText(const QString &text)
{
    // A matching entry is selected, compared exactly and by case. Other text is accepted only by
    // an editable box; a list-only one keeps its current entry.
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
    else if (isEditable())
        setEditText(text);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    setEditable(style == csDropDown);
    // A line edit newly made by setEditable starts out writable, so the read-only state has to be
    // applied again.
    ApplyReadOnlyToEdit();
    QLineEdit *edit = lineEdit();
    if (edit && edit != m_typingEdit) {
        connect(edit, &QLineEdit::textEdited, this, [this] { FireEvent(OnChange, this); });
        m_typingEdit = edit;
    }
}

TListBox::TListBox(TComponent *owner, TWinControl *parent)
    : QListWidget(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    TControl::SetColor(clWindow);
    // Depends on the current row, not the mouse: the arrow keys fire it as well, and clicking the
    // row that is already current does not. m_settingIndex mutes it while SetItems or SetItemIndex
    // moves the row.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!m_settingIndex)
            FireEvent(OnClick, this);
    });
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::SetItems(const QStringList &items)
{
    m_settingIndex = true;
    clear();
    for (const QString &text : items)
        AddItem(text);
    m_settingIndex = false;
}

void TListBox::AddItem(const QString &text)
{
    // The constructor with a list as parent appends the entry and gives the list ownership.
    // PrepareItem therefore works on an entry already in the list, whose changes emit signals.
    auto *entry = new QListWidgetItem(text, this);
    PrepareItem(entry);
}

void TListBox::SetItemIndex(int index)
{
    if (index < -1 || index >= count())
        throw EInvalidOperation(QStringLiteral("Índice %1 fora da lista.").arg(index));
    m_settingIndex = true;
    setCurrentRow(index);
    m_settingIndex = false;
}

void TListBox::SetMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const
{
    // item() returns null outside the list, so a bad index reads as not selected and SetSelected
    // ignores it, whereas SetItemIndex throws.
    const QListWidgetItem *entry = item(index);
    return entry && entry->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem *entry = item(index))
        entry->setSelected(selected);
}

TCheckListBox::TCheckListBox(TComponent *owner, TWinControl *parent) : TListBox(owner, parent)
{
    connect(this, &QListWidget::itemChanged, this, [this] { FireEvent(OnClickCheck, this); });
}

void TCheckListBox::PrepareItem(QListWidgetItem *entry)
{
    // Changing flags or check state emits itemChanged, which would fire OnClickCheck for each
    // entry added. Setting a state is also what makes the check box appear, as Qt draws none for
    // an entry without one.
    QSignalBlocker block(this);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
}

bool TCheckListBox::Checked(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    QListWidgetItem *entry = item(index);
    if (!entry)
        throw EInvalidOperation(QStringLiteral("Índice %1 fora da lista.").arg(index));
    // Keeps a tick set by code from firing OnClickCheck.
    QSignalBlocker block(this);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
