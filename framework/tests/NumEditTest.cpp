/*
 * Checks a numeric edit that keeps its text as a plain number with a decimal comma and adds
 * thousands separators only to what it displays without focus. The fixture builds a window with
 * this edit and a plain one, logs their enter and exit events and counts beeps, which tell refused
 * input from accepted input. Tables of cases cover display, parsing, typing, pasting and the range
 * check on leaving, and single tests cover what does not fit a table. Input goes through Qt
 * events, so the control's own filters run as they do for a user.
 */
#include "NumEdit.h"

#include "CaseTable.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The edit with its beeps counted instead of sounded.
class CountedNumEdit : public TNumEdit
{
public:
    using TNumEdit::TNumEdit;
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// A window with the numeric edit and a plain edit after it, shown and
// active, with a log of enter and exit handlers.
class NumEditForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(300, 120);
        num = new CountedNumEdit(&form);
        num->SetName("E_Quantidade");
        num->SetBounds(10, 10, 120, 24);
        next = new TEdit(&form);
        next->SetName("E_Proximo");
        next->SetBounds(10, 40, 120, 24);
        // The list type is spelled out because the two pointers have different types, from which a
        // braced list cannot deduce one.
        for (TWinControl *c : std::initializer_list<TWinControl *>{num, next}) {
            c->OnEnter = [this](TObject *s) { log << "enter " + static_cast<TComponent *>(s)->Name(); };
            c->OnExit = [this](TObject *s) { log << "exit " + static_cast<TComponent *>(s)->Name(); };
        }
        ShowAndActivate(form);
        // Starting on the other edit makes a later num->SetFocus() a real entry. The log is
        // cleared afterwards because showing the window and moving the focus can already have
        // written to it.
        next->SetFocus();
        log.clear();
    }

    // Focuses the edit on the text, with the caret at a position (-1 keeps
    // the whole text selected, as entering leaves it).
    void EnterWith(const QString &text, int caret)
    {
        // The focus comes before the text, because entering rewrites the text as a full number:
        // "12" set beforehand would turn into "12,00".
        num->SetFocus();
        num->SetText(text);
        if (caret >= 0)
            num->SetSelStart(caret);
        else
            num->SelectAll();
        log.clear();
    }

    ScriptedDialogs dialogs;
    TForm form;
    CountedNumEdit *num = nullptr;
    TEdit *next = nullptr;
    QStringList log;
};

// Keys as a user types them: "\b" is Backspace, "\x03" Ctrl+C, "\x16"
// Ctrl+V, "\r" Enter; anything else is typed as it stands.
void Type(QWidget *target, const std::string &keys)
{
    for (char c : keys) {
        // Backspace and Enter are tested first because both are control characters and would
        // otherwise be sent as Ctrl+H and Ctrl+M.
        if (c == '\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == '\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c > 0 && c < 0x20)
            QTest::keyClick(target, Qt::Key(Qt::Key_A + c - 1), Qt::ControlModifier);
        else
            QTest::keyClicks(target, QString(QChar(c)));
    }
}

// --- display -------------------------------------------------------------

struct DisplayCase : casetable::NamedCase
{
    double value;
    int decimals;
    bool separator;
    // Also the text after leaving, since separators are added only to the display.
    QString focused;
    QString unfocused;
};

class NumEditDisplay : public NumEditForm, public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(NumEditDisplay, ShowsPlainNumberWhileFocusedAndFormattedOtherwise)
{
    const DisplayCase &c = GetParam();
    // Decimals come before the value because changing them rewrites the text. Going through two
    // decimals first, -1234567.891 would lose its last digit before the third decimal was allowed.
    num->SetDecimals(std::uint8_t(c.decimals));
    num->SetShowSeparator(c.separator);
    num->SetValue(c.value);
    // Checked before the first entry and again after leaving, so formatting must not depend on the
    // edit having had the focus.
    EXPECT_EQ(num->DisplayText(), c.unfocused);

    num->SetFocus();
    EXPECT_EQ(num->Text(), c.focused);
    EXPECT_EQ(num->SelText(), c.focused) << "entering selects the whole text";

    next->SetFocus();
    EXPECT_EQ(num->Text(), c.focused) << "the text itself never holds separators";
    EXPECT_EQ(num->DisplayText(), c.unfocused);
}

// With no decimals 2.5 shows as 3, so halves round away from zero and not to the even neighbour 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditDisplay,
    ::testing::Values(DisplayCase{"ThousandsWithSeparators", 1234.5, 2, true, "1234,50", "1.234,50"},
                      DisplayCase{"ThousandsWithoutSeparators", 1234.5, 2, false, "1234,50", "1234,50"},
                      DisplayCase{"NegativeMillionsThreeDecimals", -1234567.891, 3, true, "-1234567,891",
                                  "-1.234.567,891"},
                      DisplayCase{"NoDecimalsRoundsHalfAway", 2.5, 0, true, "3", "3"},
                      DisplayCase{"SmallNumberBelowThousand", 0.07, 2, true, "0,07", "0,07"},
                      DisplayCase{"Zero", 0, 2, true, "0,00", "0,00"}),
    casetable::CaseName);

TEST_F(NumEditForm, EnteringRewritesTypedTextAsThePlainNumber)
{
    num->SetText("1.234,5");
    num->SetFocus();
    // "1.234,5" is read as 1234.5 and written back with two decimals, which gives the seven
    // characters that are selected.
    EXPECT_EQ(num->Text(), "1234,50");
    EXPECT_EQ(num->SelLength(), 7);
}

TEST_F(NumEditForm, ChangingDecimalsRewritesTheValue)
{
    num->SetValue(1.5);
    num->SetDecimals(3);
    EXPECT_EQ(num->Text(), "1,500");
    num->SetDecimals(0);
    EXPECT_EQ(num->Text(), "2");
    // The rounding is lasting: the value now follows the text "2", and the 1.5 set at first is
    // gone.
    EXPECT_DOUBLE_EQ(num->Value(), 2);
}

TEST_F(NumEditForm, ClickOnUnfocusedControlSelectsAllAndOnFocusedPlacesCaret)
{
    num->SetValue(12.5);
    // The first click brings the focus, and entering selects everything, so the click must not
    // place the caret and drop the selection.
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(5, 12));
    ASSERT_TRUE(num->Focused());
    EXPECT_EQ(num->SelText(), "12,50");

    // The edit already has the focus, so this click near the right edge only sets the caret.
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(num->width() - 20, 12));
    EXPECT_EQ(num->SelLength(), 0);
    EXPECT_GT(num->SelStart(), 0);
    EXPECT_EQ(num->Text(), "12,50");
}

// --- reading the value ----------------------------------------------------

struct ParseCase : casetable::NamedCase
{
    QString text;
    double value;
};

class NumEditParse : public NumEditForm, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(NumEditParse, ValueComesFromDigitsAndFirstSeparator)
{
    num->SetText(GetParam().text);
    EXPECT_DOUBLE_EQ(num->Value(), GetParam().value);
    // The comparison above treats -0.0 and 0.0 as equal, so the sign bit is tested on its own. The
    // cases in this table all expect zero or a positive value.
    EXPECT_FALSE(std::signbit(num->Value())) << "zero is never negative";
}

// In text that is set, a full stop is a thousands separator and gets skipped, so "1.234,5" is
// 1234.5. In "1,2,3" the first comma starts the decimals and the second is dropped while the digit
// after it still counts, giving 1.23.
INSTANTIATE_TEST_SUITE_P(Cases, NumEditParse,
                         ::testing::Values(ParseCase{"WithThousandsSeparators", "1.234,5", 1234.5},
                                           ParseCase{"MinusInsideIsIgnored", "12-3", 123},
                                           ParseCase{"OnlyFirstSeparatorCounts", "1,2,3", 1.23},
                                           ParseCase{"LeadingSeparator", ",5", 0.5},
                                           ParseCase{"OtherCharactersIgnored", "R$ 7,5", 7.5},
                                           ParseCase{"Empty", "", 0}, ParseCase{"MinusAlone", "-", 0},
                                           ParseCase{"NegativeZero", "-0,00", 0},
                                           ParseCase{"Letters", "abc", 0}),
                         casetable::CaseName);

TEST_F(NumEditForm, LeadingMinusNegatesTheValue)
{
    num->SetText("-1.234,5");
    EXPECT_DOUBLE_EQ(num->Value(), -1234.5);
    // The digits before the comma may be missing even behind a minus sign.
    num->SetText("-,25");
    EXPECT_DOUBLE_EQ(num->Value(), -0.25);
}

// --- keys ------------------------------------------------------------------

struct KeyCase : casetable::NamedCase
{
    QString text;
    int caret; // -1: the whole text selected
    int decimals;
    std::string keys;
    QString expected;
    int expectedCaret; // -1: not checked
    // One for each refused key, so " +*" expects three.
    int beeps;
};

class NumEditKeys : public NumEditForm, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(NumEditKeys, TypingFollowsTheNumberRules)
{
    const KeyCase &c = GetParam();
    // Set before the text, since changing the decimals afterwards would rewrite it.
    num->SetDecimals(std::uint8_t(c.decimals));
    EnterWith(c.text, c.caret);
    Type(num, c.keys);
    EXPECT_EQ(num->Text(), c.expected);
    if (c.expectedCaret >= 0) {
        EXPECT_EQ(num->SelStart(), c.expectedCaret);
    }
    EXPECT_EQ(num->beeps, c.beeps);
}

// A full decimal part is overwritten, not extended: "12,34" with the caret at 3 and a 5 typed
// would be "12,534", which is cut to "12,53" with the caret at 4. A comma typed at 1 in "12345"
// gives "1,2345" and then "1,23". A minus toggles the sign wherever the caret stands and shifts
// the caret with the text, from 1 to 2 when "5,00" becomes "-5,00"; only a full selection is
// replaced by it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditKeys,
    ::testing::Values(KeyCase{"FullStopTypesDecimalSeparator", "0,00", -1, 2, "12.5", "12,5", 4, 0},
                      KeyCase{"CommaTypesDecimalSeparator", "0,00", -1, 2, "7,25", "7,25", 4, 0},
                      KeyCase{"LetterBeepsAndTypesNothing", "12", 2, 2, "a", "12", 2, 1},
                      KeyCase{"SpaceAndSymbolsBeep", "12", 2, 2, " +*", "12", 2, 3},
                      KeyCase{"EnterBeeps", "12", 2, 2, "\r", "12", 2, 1},
                      KeyCase{"SeparatorBeepsWithoutDecimals", "12", 2, 0, ",", "12", 2, 1},
                      KeyCase{"SeparatorJumpsBehindExistingOne", "12,34", 1, 2, ",", "12,34", 3, 0},
                      KeyCase{"SeparatorThenDigitPushesLastDecimalOut", "12,34", 1, 2, ",9", "12,93", 4, 0},
                      KeyCase{"SeparatorCutsDigitsBeyondDecimals", "12345", 1, 2, ",", "1,23", 2, 0},
                      KeyCase{"SeparatorKeepsDigitsThatFit", "1234", 2, 2, ",", "12,34", 3, 0},
                      KeyCase{"SeparatorReplacesWholeSelection", "12,34", -1, 2, ",", ",", 1, 0},
                      KeyCase{"DigitPushesLastDecimalOut", "12,34", 3, 2, "5", "12,53", 4, 0},
                      KeyCase{"DigitBeepsWhenDecimalsAreFullAtTheEnd", "12,34", 5, 2, "5", "12,34", 5, 1},
                      KeyCase{"DigitsInIntegerPartAreFree", "12,34", 2, 2, "99", "1299,34", 4, 0},
                      KeyCase{"BackspaceAtEndDeletesOneDecimal", "12,34", 5, 2, "\b", "12,3", 4, 0},
                      KeyCase{"BackspaceInsideDecimalsDeletesOnlyItsCharacter", "12,34", 4, 2, "\b", "12,4",
                              3, 0},
                      KeyCase{"CopyLeavesFullDecimalsAlone", "12,34", 4, 2, "\x03", "12,34", 4, 0},
                      KeyCase{"NothingTypedBeforeTheSign", "-5,00", 0, 2, "1,", "-5,00", 0, 2},
                      KeyCase{"MinusMakesPositiveNegative", "5,00", 1, 2, "-", "-5,00", 2, 0},
                      KeyCase{"MinusMakesNegativePositive", "-5,00", 2, 2, "-", "5,00", 1, 0},
                      KeyCase{"MinusTwiceRestores", "5,00", 4, 2, "--", "5,00", 4, 0},
                      KeyCase{"MinusOnZeroChangesNothing", "0,00", 1, 2, "-", "0,00", 1, 0},
                      KeyCase{"MinusWithWholeTextSelectedReplacesIt", "5,00", -1, 2, "-", "-", 1, 0},
                      KeyCase{"MinusAtStartOfNegativeToggles", "-5,00", 0, 2, "-", "5,00", 0, 0},
                      KeyCase{"DigitsReplaceWholeSelection", "5,00", -1, 2, "42", "42", 2, 0}),
    casetable::CaseName);

// --- pasted text and long numbers ------------------------------------------

struct PasteCase : casetable::NamedCase
{
    QString text;
    int caret; // -1: the whole text selected
    QString pasted;
    QString expected;
    // A refused paste beeps once, however long the pasted text is.
    int beeps;
};

class NumEditPaste : public NumEditForm, public ::testing::WithParamInterface<PasteCase>
{
};

// Ctrl+V pastes what the keys could have typed, and nothing else.
TEST_P(NumEditPaste, PastedTextFollowsTheTypingRules)
{
    const PasteCase &c = GetParam();
    EnterWith(c.text, c.caret);
    // Set right before pasting because the clipboard is shared by the whole application.
    QGuiApplication::clipboard()->setText(c.pasted);
    Type(num, "\x16");
    EXPECT_EQ(num->Text(), c.expected);
    EXPECT_EQ(num->beeps, c.beeps);
}

// A paste is taken whole or refused whole, leaving text and selection content as they were. Both
// "," and "." count as decimal separators here, so "1,234.56" has two and "1,234" has three
// decimals. "1234567890123,45" has 13 + 2 = 15 digits and fits, while 16 digits do not. This is
// stricter than setting the text, where "12-3" is read as 123.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditPaste,
    ::testing::Values(PasteCase{"NumberReplacesSelection", "0,00", -1, "12,5", "12,5", 0},
                      PasteCase{"FullStopIsTheSeparator", "0,00", -1, "12.5", "12,5", 0},
                      PasteCase{"BlanksAroundAreDropped", "0,00", -1, " 7 ", "7", 0},
                      PasteCase{"NegativeNumber", "0,00", -1, "-3,25", "-3,25", 0},
                      PasteCase{"DigitsAtTheCaret", "12,00", 2, "34", "1234,00", 0},
                      PasteCase{"ExponentRefused", "0,00", -1, "1e5", "0,00", 1},
                      PasteCase{"TwoSeparatorsRefused", "0,00", -1, "1,234.56", "0,00", 1},
                      PasteCase{"MinusInsideRefused", "0,00", -1, "12-3", "0,00", 1},
                      PasteCase{"MinusAfterDigitsRefused", "12,00", 2, "-", "12,00", 1},
                      PasteCase{"TooManyDecimalsRefused", "0,00", -1, "1,234", "0,00", 1},
                      PasteCase{"SecondSeparatorRefused", "12,00", 2, ",5", "12,00", 1},
                      PasteCase{"LetterRefused", "0,00", -1, "abc", "0,00", 1},
                      PasteCase{"EmptyRefused", "5,00", -1, "", "5,00", 1},
                      PasteCase{"MoreDigitsThanADoubleHoldsRefused", "0,00", -1, "1234567890123456", "0,00",
                                1},
                      PasteCase{"FifteenDigitsFit", "0,00", -1, "1234567890123,45", "1234567890123,45", 0}),
    casetable::CaseName);

TEST_F(NumEditForm, ContextMenuPasteFollowsTheTypingRules)
{
    EnterWith("5,00", -1);
    QGuiApplication::clipboard()->setText("1e5");
    // Queued before the event is sent, because the open menu holds up the test and only its own
    // event loop can run this step.
    QTimer::singleShot(0, [] {
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        int pastes = 0;
        for (QAction *a : menu->actions())
            if (a->text().endsWith("\tCtrl+V")) {
                a->trigger();
                ++pastes;
            }
        EXPECT_EQ(pastes, 1);
        // Closing the menu lets the sendEvent call below return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), num->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(num, &event);
    EXPECT_EQ(num->Text(), "5,00");
    // The beep shows that the paste was attempted and refused, not that the menu entry did
    // nothing.
    EXPECT_EQ(num->beeps, 1);
}

TEST_F(NumEditForm, CtrlASelectsSoTheNextDigitReplacesTheText)
{
    EnterWith("123,00", 6);
    // The literal is split because a hex escape takes every hex digit that follows: "\x017" would
    // be the single character 0x17.
    Type(num, "\x01"
              "7");
    EXPECT_EQ(num->Text(), "7");
    EXPECT_EQ(num->beeps, 0);
}

TEST_F(NumEditForm, DigitsBeyondWhatADoubleHoldsAreRefused)
{
    num->SetDecimals(0);
    EnterWith("0", -1);
    // The first 9 replaces the selected zero, digits are taken up to the limit, and every later
    // key beeps. All 400 digits together would exceed the range of a double.
    Type(num, std::string(400, '9'));
    EXPECT_EQ(num->Text(), QString(TNumEdit::MaxDigits, QChar('9')));
    EXPECT_EQ(num->beeps, 400 - TNumEdit::MaxDigits);
    // Fifteen nines, which a double still holds exactly.
    EXPECT_EQ(num->Value(), 999999999999999.0);
    next->SetFocus();
    EXPECT_EQ(num->DisplayText(), "999.999.999.999.999");
}

TEST_F(NumEditForm, ReadOnlyControlKeepsItsSign)
{
    num->SetValue(5);
    num->SetReadOnly(true);
    EnterWith("5,00", 1);
    // A minus edits the sign instead of being inserted as a character, so read-only has to hold
    // for that path too.
    Type(num, "-");
    EXPECT_EQ(num->Text(), "5,00");
}

TEST_F(NumEditForm, KeyHandlersRunBeforeTheFilter)
{
    num->OnKeyPress = [](TObject *, QChar &key) {
        // The handler changes the key through its reference. The filter would refuse an x, so
        // getting a 7 without a beep shows that it sees the key after the handler.
        if (key == QChar('x'))
            key = QChar('7');
    };
    EnterWith("0,00", -1);
    Type(num, "x");
    EXPECT_EQ(num->Text(), "7");
    EXPECT_EQ(num->beeps, 0);
}

// --- range check on exit ---------------------------------------------------

struct RangeCase : casetable::NamedCase
{
    double min;
    double max;
    double value;
    // Whether OnOutOfRange is assigned; when it is, it is called in place of the beep.
    bool handler;
    bool leaves;
};

class NumEditRange : public NumEditForm, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(NumEditRange, LeavingChecksTheRange)
{
    const RangeCase &c = GetParam();
    int outOfRange = 0;
    if (c.handler)
        num->OnOutOfRange = [&](TObject *sender) {
            EXPECT_EQ(sender, num);
            ++outOfRange;
        };
    num->SetMinValue(c.min);
    num->SetMaxValue(c.max);
    // Setting a value outside the range is accepted; the check waits until the focus is about to
    // leave.
    num->SetValue(c.value);
    num->SetFocus();
    // Drops the entry just logged, so the log holds only what Tab causes.
    log.clear();

    PressKey(Qt::Key_Tab);

    if (c.leaves) {
        EXPECT_TRUE(next->Focused());
        EXPECT_EQ(log, QStringList({"exit E_Quantidade", "enter E_Proximo"}));
        // The sum is zero only if there was neither a beep nor a handler call.
        EXPECT_EQ(num->beeps + outOfRange, 0);
    } else {
        EXPECT_TRUE(num->Focused());
        // The form's own record of the active control has to agree with the real focus after the
        // refused move.
        EXPECT_EQ(form.ActiveControl(), num);
        // A refused exit must stay unseen: neither the exit handler of this edit nor the enter
        // handler of the next one may run.
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        EXPECT_EQ(num->SelLength(), num->Text().size()) << "the whole text is selected";
        EXPECT_EQ(num->beeps, c.handler ? 0 : 1);
        EXPECT_EQ(outOfRange, c.handler ? 1 : 0);
    }
}

// Limits of 0 and 0 mean no range, so 1e9 may leave. As soon as one limit is set, the other zero
// counts as well: with 0 and 10 the value -2 is refused. Both limits belong to the range.
INSTANTIATE_TEST_SUITE_P(Cases, NumEditRange,
                         ::testing::Values(RangeCase{"NoRangeLetsAnyValueLeave", 0, 0, 1e9, false, true},
                                           RangeCase{"AboveMaximumBeepsAndStays", 1, 10, 11, false, false},
                                           RangeCase{"AboveMaximumCallsHandler", 1, 10, 11, true, false},
                                           RangeCase{"BelowMinimumStays", 1, 10, 0.99, false, false},
                                           RangeCase{"MaximumItselfLeaves", 1, 10, 10, false, true},
                                           RangeCase{"MinimumItselfLeaves", 1, 10, 1, true, true},
                                           RangeCase{"NegativeRangeInside", -5, -1, -3, false, true},
                                           RangeCase{"OnlyMaximumSetExcludesZero", 0, 10, -2, true, false}),
                         casetable::CaseName);

TEST_F(NumEditForm, OutOfRangeClickElsewhereKeepsTheFocusAndTheTypedValue)
{
    num->SetMinValue(1);
    num->SetMaxValue(10);
    EnterWith("5,00", -1);
    Type(num, "25");
    QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(5, 12));
    EXPECT_TRUE(num->Focused());
    // The typed value is kept as it is, not pulled back to the maximum of 10.
    EXPECT_DOUBLE_EQ(num->Value(), 25);
    EXPECT_EQ(num->beeps, 1);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();

    // Once corrected the value may leave.
    Type(num, "7");
    // The refusal left the whole text selected, so the 7 replaced "25" and the value is back
    // between 1 and 10.
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(log, QStringList({"exit E_Quantidade", "enter E_Proximo"}));
}

TEST_F(NumEditForm, HandlerMayShowAMessageWhileTheControlKeepsTheFocus)
{
    num->SetMinValue(1);
    num->SetMaxValue(10);
    num->OnOutOfRange = [](TObject *) { ShowMessage("Valor fora da faixa"); };
    // The answer is queued beforehand, because the message opens in the middle of the attempt to
    // leave.
    dialogs.Answer(mrOk);
    EnterWith("50", -1);
    PressKey(Qt::Key_Tab);
    // One message only: the box shown from inside the check must not set off the check again.
    EXPECT_EQ(dialogs.Texts(), QStringList({"Valor fora da faixa"}));
    EXPECT_TRUE(num->Focused());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(NumEditForm, AnotherWindowTakingTheActivationChecksNothing)
{
    num->SetMinValue(1);
    num->SetMaxValue(10);
    // 50 is above the maximum, so any range check from here on would beep.
    EnterWith("50", -1);
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.close();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Losing the activation to another window does not count as leaving the edit, and neither does
    // getting it back.
    EXPECT_EQ(num->beeps, 0);
    EXPECT_TRUE(num->Focused());
}

} // namespace
