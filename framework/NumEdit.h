#pragma once

#include "StdCtrls.h"

#include <QString>

#include <cstdint>

// The edit for numbers that are not bound to a field (quantities, weights,
// prices, percentages). Focused, it holds the plain number for editing
// ("1234,50"); unfocused, it paints the number with Decimals decimals and,
// with ShowSeparator, thousands separators ("1.234,50"). Only a number can be
// typed: "." and "," both type the decimal separator, minus toggles the sign,
// no more than Decimals decimals are kept. When MinValue and MaxValue are not
// both 0, leaving the control with a value outside them calls OnOutOfRange
// (or beeps) and keeps the focus; the exit does not happen. Pasted text
// follows the same rules as typed text.
class TNumEdit : public TCustomEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(TComponent *owner, TWinControl *parent = nullptr);

    // The decimal separator of the user's settings (the platform formats
    // numbers with the Brazilian separators).
    static QChar DecimalSeparator() { return QChar(','); }

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    std::uint8_t Decimals() const { return m_decimals; }
    void SetDecimals(std::uint8_t decimals);
    bool ShowSeparator() const { return m_showSeparator; }
    void SetShowSeparator(bool show);

    // The number the text stands for: its digits and first decimal
    // separator, in order, every other character ignored; negative when the
    // text begins with "-".
    double Value() const;
    // Writes the number with Decimals decimals (no thousands separators);
    // selects the whole text when focused.
    void SetValue(double value);

    double MinValue() const { return m_minValue; }
    void SetMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }
    // Whether Value may leave the control: no range (both limits 0) or
    // inside it.
    bool InRange() const;

    // What the control paints while it does not have the focus.
    QString DisplayText() const;

    // Pastes the clipboard's text in place of the selection when the text
    // it makes is a number that could have been typed ("." or "," as the
    // separator, a leading minus, no more than Decimals decimals, no more
    // digits than a double holds exactly); otherwise beeps and changes
    // nothing.
    void PasteFromClipboard();

    // Significant digits a double holds exactly: a longer number would not
    // read back as typed.
    static constexpr int MaxDigits = 15;

    // Runs instead of the beep when the value is out of range on exit.
    TNotifyEvent OnOutOfRange;

protected:
    // Refused keys and out-of-range exits; a test double counts them.
    virtual void Beep();

    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void Paste(const QString &text);
    // Whether the text is a number the keys could have typed.
    bool NumberText(const QString &text) const;
    QString FixedText(double value) const;
    // The kit's rules for one typed character; false when it was refused or
    // consumed. May replace the character (the decimal separator).
    bool FilterKey(QChar &ch);
    bool AllSelected() const;
    void ToggleSign();
    bool TypeSeparator();
    bool MakeRoomForDecimal(QChar ch);

    TAlignment m_alignment = taRightJustify;
    std::uint8_t m_decimals = 2;
    bool m_showSeparator = true;
    double m_minValue = 0;
    double m_maxValue = 0;
    // The focus came with a mouse click: the press selects all instead of
    // placing the caret.
    bool m_selectOnClick = false;
};
