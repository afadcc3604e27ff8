#include "NumEdit.h"

#include "Formatting.h"
#include "TApplication.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr QChar CtrlA(0x01);
constexpr QChar CtrlC(0x03);
constexpr QChar CtrlV(0x16);
constexpr QChar CtrlX(0x18);

bool IsDigit(QChar c)
{
    return c >= QChar('0') && c <= QChar('9');
}

// The character a key types, as the edit's key filter sees it: Ctrl with a
// letter types its control character (Ctrl+C is 3), Enter, Esc and
// Backspace their own; keys that type nothing (arrows, Delete) give none.
QChar TypedChar(const QKeyEvent *e)
{
    const int key = e->key();
    if (e->modifiers() & Qt::AltModifier)
        return {};
    if (e->modifiers() & Qt::ControlModifier)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? QChar(key - Qt::Key_A + 1) : QChar();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar('\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return QChar('\b');
    default:
        break;
    }
    const QString text = e->text();
    return text.size() == 1 && text[0].unicode() >= 0x20 ? text[0] : QChar();
}

int SignificantDigits(const QString &text)
{
    int digits = 0;
    bool leading = true;
    for (QChar c : text) {
        if (!IsDigit(c))
            continue;
        leading = leading && c == QChar('0');
        if (!leading)
            ++digits;
    }
    return digits;
}

QString NumberMask(int decimals, bool separators)
{
    QString mask = separators ? QStringLiteral("#,0") : QStringLiteral("0");
    if (decimals > 0)
        mask += QChar('.') + QString(decimals, QChar('0'));
    return mask;
}

Qt::Alignment QtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taLeftJustify:
        return Qt::AlignLeft;
    case taCenter:
        return Qt::AlignHCenter;
    case taRightJustify:
        break;
    }
    return Qt::AlignRight;
}

} // namespace

TNumEdit::TNumEdit(TComponent *owner, TWinControl *parent) : TCustomEdit(owner, parent)
{
    setAlignment(QtAlignment(m_alignment) | Qt::AlignVCenter);
    setText(FixedText(0));
    // A dropped text would skip the number rules.
    setAcceptDrops(false);
}

void TNumEdit::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    setAlignment(QtAlignment(alignment) | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetDecimals(std::uint8_t decimals)
{
    m_decimals = decimals;
    SetValue(Value());
}

void TNumEdit::SetShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

double TNumEdit::Value() const
{
    const QString t = text();
    // A control never typed into still shows its name.
    if (!Name().isEmpty() && t == Name())
        return 0;
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : t) {
        if (IsDigit(c)) {
            number += c;
        } else if (c == DecimalSeparator() && !separatorSeen) {
            number += QChar('.');
            separatorSeen = true;
        }
    }
    double value = number.toDouble();
    if (value == 0)
        return 0; // no "-0" from a text such as "-0,00"
    return number != QStringLiteral("0") && t.startsWith(QChar('-')) ? -value : value;
}

void TNumEdit::SetValue(double value)
{
    setText(FixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

bool TNumEdit::InRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double value = Value();
    return m_minValue <= value && value <= m_maxValue;
}

QString TNumEdit::DisplayText() const
{
    return FormatFloat(NumberMask(m_decimals, m_showSeparator), Value());
}

QString TNumEdit::FixedText(double value) const
{
    return FormatFloat(NumberMask(m_decimals, false), value);
}

void TNumEdit::Beep()
{
    QApplication::beep();
}

void TNumEdit::focusInEvent(QFocusEvent *e)
{
    TCustomEdit::focusInEvent(e);
    m_selectOnClick = e->reason() == Qt::MouseFocusReason;
    const QString plain = FixedText(Value());
    if (plain != text())
        setText(plain);
    selectAll();
    update();
}

void TNumEdit::focusOutEvent(QFocusEvent *e)
{
    TCustomEdit::focusOutEvent(e);
    m_selectOnClick = false;
    // Another window taking the activation is no exit: nothing is checked.
    const bool leavesControl =
        e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (!leavesControl || InRange()) {
        update();
        return;
    }
    // Taking the focus back before the form sees the move keeps its
    // OnExit (and the next control's OnEnter) from running; the handler
    // then runs with the control focused, free to show a message.
    setFocus(Qt::OtherFocusReason);
    if (OnOutOfRange)
        FireEvent(OnOutOfRange, this);
    else
        Beep();
    if (hasFocus())
        selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *e)
{
    TCustomEdit::mousePressEvent(e);
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

bool TNumEdit::NumberText(const QString &text) const
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    if (!number.match(text).hasMatch())
        return false;
    const qsizetype separator = text.indexOf(DecimalSeparator());
    const qsizetype decimals = separator < 0 ? 0 : text.size() - separator - 1;
    return (separator < 0 || m_decimals > 0) && decimals <= m_decimals &&
           SignificantDigits(text) <= MaxDigits;
}

void TNumEdit::PasteFromClipboard()
{
    Paste(QGuiApplication::clipboard()->text());
}

void TNumEdit::Paste(const QString &pasted)
{
    if (isReadOnly())
        return;
    QString text = pasted.trimmed();
    // Either stop types the separator, as a key does.
    text.replace(QChar('.'), DecimalSeparator());
    text.replace(QChar(','), DecimalSeparator());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (text.isEmpty() ||
        !NumberText(QString(this->text()).replace(start, int(selectedText().size()), text))) {
        Beep();
        return;
    }
    insert(text);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *e)
{
    // The middle button pastes the selection of other windows.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        Paste(clipboard->text(QClipboard::Selection));
        e->accept();
        return;
    }
    TCustomEdit::mouseReleaseEvent(e);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent *e)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The edit's own entry names its shortcut after a tab.
    const QString pasteKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *action : menu->actions())
        if (action->text().endsWith(pasteKey)) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TNumEdit::PasteFromClipboard);
        }
    menu->exec(e->globalPos());
}

void TNumEdit::keyPressEvent(QKeyEvent *e)
{
    m_selectOnClick = false;
    if (e->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        e->accept();
        return;
    }
    const QChar typed = TypedChar(e);
    // Keys that type nothing, and every key of a read-only control, are
    // the edit's own (a read-only value must not change its sign).
    if (typed.isNull() || isReadOnly()) {
        TCustomEdit::keyPressEvent(e);
        return;
    }
    QChar ch = typed;
    if (!FilterKey(ch)) {
        e->accept();
        return;
    }
    // A digit beyond what a double holds exactly is refused.
    if (IsDigit(ch)) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int digits = SignificantDigits(QString(text()).replace(start, int(selectedText().size()), ch));
        if (digits > MaxDigits && digits > SignificantDigits(text())) {
            Beep();
            e->accept();
            return;
        }
    }
    if (ch == typed) {
        TCustomEdit::keyPressEvent(e);
        return;
    }
    QKeyEvent replaced(QEvent::KeyPress, e->key(), e->modifiers(), QString(ch), e->isAutoRepeat());
    TCustomEdit::keyPressEvent(&replaced);
    e->setAccepted(replaced.isAccepted());
}

bool TNumEdit::FilterKey(QChar &ch)
{
    const QChar separator = DecimalSeparator();
    if (ch == QChar(',') || ch == QChar('.'))
        ch = separator;
    const bool clipboard = ch == CtrlA || ch == CtrlC || ch == CtrlX;
    const bool allowed = IsDigit(ch) || ch == QChar('-') || ch == separator || ch == QChar('\b') || clipboard;
    // Nothing may be typed in front of the sign.
    const bool beforeSign = Value() < 0 && SelStart() == 0 && SelLength() == 0 && ch != QChar('-');
    if (!allowed || beforeSign || (ch == separator && m_decimals == 0)) {
        Beep();
        return false;
    }
    if (ch == QChar('-')) {
        if (AllSelected())
            return true;
        ToggleSign();
        return false;
    }
    if (ch == separator)
        return TypeSeparator();
    return MakeRoomForDecimal(ch);
}

bool TNumEdit::AllSelected() const
{
    return selectedText().size() == text().size();
}

void TNumEdit::ToggleSign()
{
    const double value = Value();
    if (value == 0)
        return;
    const int caret = cursorPosition();
    if (value > 0) {
        setText(QChar('-') + text());
        setCursorPosition(caret + 1);
    } else {
        setText(text().mid(1));
        setCursorPosition(std::max(0, caret - 1));
    }
}

bool TNumEdit::TypeSeparator()
{
    if (AllSelected())
        return true;
    const QString t = text();
    const qsizetype existing = t.indexOf(DecimalSeparator());
    if (existing >= 0) {
        setCursorPosition(int(existing) + 1);
        return false;
    }
    // No more than Decimals characters may follow the new separator.
    const int caret = SelStart();
    if (t.size() - caret > m_decimals) {
        setText(t.left(caret + m_decimals));
        setCursorPosition(caret);
    }
    return true;
}

// With every decimal place taken, a typed digit pushes the last decimal
// out, and at the end of the text there is no room for it. Keys that type
// nothing in (Backspace, select all, copy, cut) leave the decimals alone.
bool TNumEdit::MakeRoomForDecimal(QChar ch)
{
    if (!IsDigit(ch))
        return true;
    const QString t = text();
    const qsizetype separator = t.indexOf(DecimalSeparator());
    const int caret = cursorPosition();
    if (separator < 0 || hasSelectedText() || caret <= separator || t.size() - separator - 1 < m_decimals)
        return true;
    if (caret < t.size()) {
        setText(t.left(t.size() - 1));
        setCursorPosition(caret);
        return true;
    }
    Beep();
    return false;
}

void TNumEdit::paintEvent(QPaintEvent *e)
{
    if (hasFocus()) {
        TCustomEdit::paintEvent(e);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    area.adjust(2, 0, -1, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    painter.drawText(area, int(QtAlignment(m_alignment) | Qt::AlignVCenter), DisplayText());
}
