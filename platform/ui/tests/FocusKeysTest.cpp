#include "CaseTable.h"
#include "Exceptions.h"
#include "FormDriver.h"
#include "Menus.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A small data-entry window: two edits and a memo, with a log of the
// enter and exit handlers.
class EntryForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.SetCaption("Entrada");
        form.resize(300, 200);
        first = new TEdit(&form);
        first->SetName("E_Primeiro");
        first->SetBounds(10, 10, 120, 24);
        second = new TEdit(&form);
        second->SetName("E_Segundo");
        second->SetBounds(10, 40, 120, 24);
        memo = new TMemo(&form);
        memo->SetName("M_Obs");
        memo->SetBounds(10, 70, 200, 60);
        for (TWinControl *c : std::initializer_list<TWinControl *>{first, second, memo}) {
            c->OnEnter = [this](TObject *s) { log << "enter " + static_cast<TComponent *>(s)->Name(); };
            c->OnExit = [this](TObject *s) { log << "exit " + static_cast<TComponent *>(s)->Name(); };
        }
        ShowAndActivate(form);
        first->SetFocus();
        log.clear();
    }

    ScriptedDialogs dialogs;
    TForm form;
    TEdit *first = nullptr;
    TEdit *second = nullptr;
    TMemo *memo = nullptr;
    QStringList log;
};

} // namespace

TEST_F(EntryForm, ExitRunsWhenTheFocusMovesToAnotherControl)
{
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"exit E_Primeiro", "enter E_Segundo"}));
    EXPECT_EQ(form.ActiveControl(), second);
    EXPECT_TRUE(second->Focused());
}

TEST_F(EntryForm, AnotherWindowTakingTheActivationRunsNoExitAndTheFocusComesBack)
{
    // What a message box does: a window of its own takes the activation.
    QWidget box;
    auto *boxEdit = new QLineEdit(&box);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    boxEdit->setFocus();
    box.close();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_TRUE(first->Focused());
}

// A check that refuses shows its message on the screen's own box and puts
// the focus on the field to mend: that focus outlasts the box's close.
TEST_F(EntryForm, FocusSetAfterAMessageBoxStaysThere)
{
    dialogs.AnswerOnScreen();
    MessageDlg("Informe o segundo campo.", mtError, mbOKOnly);
    second->SetFocus();
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_TRUE(second->Focused());
    ProcessPending();
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(log, QStringList({"exit E_Primeiro", "enter E_Segundo"}));
}

TEST_F(EntryForm, SettingNoActiveControlRunsTheFocusedControlsExit)
{
    form.SetActiveControl(nullptr);
    EXPECT_EQ(log, QStringList({"exit E_Primeiro"}));
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_FALSE(first->Focused());

    // Focusing it again is a fresh entry.
    first->SetFocus();
    EXPECT_EQ(log.last(), "enter E_Primeiro");
}

TEST_F(EntryForm, DetachedExitHandlerCanBeCalledByHandAndReattached)
{
    // The record window's pattern: detach, take the focus away, call it once.
    auto saved = first->OnExit;
    first->OnExit = nullptr;
    form.SetActiveControl(nullptr);
    EXPECT_TRUE(log.isEmpty());
    saved(first);
    EXPECT_EQ(log, QStringList({"exit E_Primeiro"}));
    first->OnExit = saved;
    first->SetFocus();
    second->SetFocus();
    EXPECT_EQ(log.last(), "enter E_Segundo");
    EXPECT_TRUE(log.contains("exit E_Primeiro"));
    EXPECT_EQ(log.count("exit E_Primeiro"), 2);
}

TEST_F(EntryForm, KeyPreviewLetsTheFormMoveOnWithEnterExceptInAMemo)
{
    form.SetKeyPreview(true);
    form.OnKeyPress = [this](TObject *, QChar &key) {
        if (key == QChar('\r') && !dynamic_cast<TMemo *>(form.ActiveControl())) {
            form.SelectNext();
            key = QChar();
        }
    };
    TypeText("abc");
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(first->Text(), "abc");
    PressKey(Qt::Key_Enter); // the keypad's Enter is the same key
    EXPECT_TRUE(memo->Focused());
    TypeText("x");
    PressKey(Qt::Key_Return);
    TypeText("y");
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(memo->Lines(), QStringList({"x", "y"}));
}

TEST_F(EntryForm, KeyPressHandlersSeeTheFormFirstAndCanReplaceOrSwallowTheKey)
{
    QStringList order;
    form.SetKeyPreview(true);
    form.OnKeyDown = [&](TObject *, int &key, TShiftState) { order << QString("form down %1").arg(key); };
    form.OnKeyPress = [&](TObject *, QChar &) { order << "form press"; };
    first->OnKeyPress = [&](TObject *, QChar &key) {
        order << "edit press";
        if (key == QChar('a'))
            key = QChar('A');
        else if (key == QChar('x'))
            key = QChar();
    };
    TypeText("axb");
    EXPECT_EQ(first->Text(), "Ab");
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.mid(0, 3),
              QStringList({QString("form down %1").arg(Qt::Key_A), "form press", "edit press"}));
}

// A box that keeps only digits still takes the editing keys: Delete and the
// clipboard chords type no character for its filter to drop.
TEST_F(EntryForm, EditingKeysPassAKeyPressFilter)
{
    first->OnKeyPress = [](TObject *, QChar &key) {
        if (!key.isDigit() && key != QChar('\b'))
            key = QChar();
    };
    TypeText("12a3");
    EXPECT_EQ(first->Text(), "123");
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(first->Text(), "23");
    PressKey(Qt::Key_A, Qt::ControlModifier);
    PressKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "");
    PressKey(Qt::Key_V, Qt::ControlModifier);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "2323");
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "23");
}

TEST_F(EntryForm, EscThroughTheFormsPopupMenuClosesTheWindow)
{
    auto *menu = new TPopupMenu(&form);
    auto *sair = new TMenuItem(&form, menu);
    sair->SetCaption("&Sair");
    sair->SetShortCut(TextToShortCut("Esc"));
    sair->OnClick = [this](TObject *) { form.Close(); };
    form.SetPopupMenu(menu);

    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

namespace {

struct ShortCutCase
{
    const char *name;
    const char *text;
    int key;
    Qt::KeyboardModifiers modifiers;
};

class MenuShortCut : public EntryForm, public ::testing::WithParamInterface<ShortCutCase>
{
};

} // namespace

TEST_P(MenuShortCut, KeyClicksTheEntryOfTheFocusedControlsMenu)
{
    // Each entry of a list window's menu, one per shortcut.
    auto *menu = new TPopupMenu(&form);
    QStringList clicked;
    for (const char *text : {"Ins", "Alt+Enter", "Ctrl+Del", "Ctrl+F", "Ctrl+P", "F3", "Esc"}) {
        auto *item = new TMenuItem(&form, menu);
        item->SetCaption(text);
        item->SetShortCut(TextToShortCut(text));
        item->OnClick = [&clicked, text](TObject *) { clicked << text; };
    }
    first->SetPopupMenu(menu);
    first->SetText("abc");

    PressKey(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(clicked, QStringList({GetParam().text}));
    EXPECT_EQ(first->Text(), "abc") << "the shortcut must not reach the edit";

    // A disabled entry does not answer to its key.
    clicked.clear();
    for (int i = 0; i < menu->Count(); ++i)
        menu->Items(i)->SetEnabled(false);
    second->SetFocus();
    first->SetFocus();
    PressKey(GetParam().key, GetParam().modifiers);
    EXPECT_TRUE(clicked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ListWindowKeys, MenuShortCut,
    ::testing::Values(ShortCutCase{"Ins", "Ins", Qt::Key_Insert, Qt::NoModifier},
                      ShortCutCase{"AltEnter", "Alt+Enter", Qt::Key_Return, Qt::AltModifier},
                      ShortCutCase{"CtrlDel", "Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier},
                      ShortCutCase{"CtrlF", "Ctrl+F", Qt::Key_F, Qt::ControlModifier},
                      ShortCutCase{"CtrlP", "Ctrl+P", Qt::Key_P, Qt::ControlModifier},
                      ShortCutCase{"F3", "F3", Qt::Key_F3, Qt::NoModifier},
                      ShortCutCase{"Esc", "Esc", Qt::Key_Escape, Qt::NoModifier}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// How a field refuses the value it is left with: a message and the focus
// back on the field (the common handler), or a silent Abort.
enum class Refusal { Message, Abort };

struct RefusedExitCase : casetable::NamedCase
{
    Refusal refusal;
    // The user's move away from the first field (a click goes to the second).
    std::function<void(TWinControl *second)> move;
};

class RefusedExit : public EntryForm, public ::testing::WithParamInterface<RefusedExitCase>
{
protected:
    void SetUp() override
    {
        EntryForm::SetUp();
        form.SetKeyPreview(true);
        form.OnKeyPress = [this](TObject *, QChar &key) {
            if (key == QChar('\r') && !dynamic_cast<TMemo *>(form.ActiveControl())) {
                form.SelectNext();
                key = QChar();
            }
        };
        // Every field refuses: a move that ran a second exit would show.
        for (TWinControl *c : std::initializer_list<TWinControl *>{first, second, memo})
            c->OnExit = [this, c](TObject *) {
                log << "exit " + c->Name();
                if (GetParam().refusal == Refusal::Abort)
                    Abort();
                MessageDlg("Valor inválido em " + c->Name() + ".", mtError, mbOKOnly);
                c->SetFocus();
            };
    }
};

void Click(TWinControl *control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

TEST_P(RefusedExit, KeepsTheFocusAndTheTypedTextAndEntersNothing)
{
    if (GetParam().refusal == Refusal::Message)
        dialogs.AnswerOnScreen();
    TypeText("12x");
    GetParam().move(second);
    ProcessPending();

    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(form.ActiveControl(), first);
    EXPECT_EQ(first->Text(), "12x");
    EXPECT_EQ(log, QStringList({"exit E_Primeiro"}));
    EXPECT_EQ(dialogs.Texts(), GetParam().refusal == Refusal::Message
                                   ? QStringList({QStringLiteral("Valor inválido em E_Primeiro.")})
                                   : QStringList());

    // The field is still the one being left: correcting it and moving on
    // runs its exit once more and enters the next field.
    first->OnExit = [this](TObject *) { log << "exit E_Primeiro"; };
    log.clear();
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(log, QStringList({"exit E_Primeiro", "enter E_Segundo"}));
}

INSTANTIATE_TEST_SUITE_P(
    FocusMoves, RefusedExit,
    ::testing::Values(
        RefusedExitCase{{"TabByMessage"}, Refusal::Message, [](TWinControl *) { PressKey(Qt::Key_Tab); }},
        RefusedExitCase{{"TabByAbort"}, Refusal::Abort, [](TWinControl *) { PressKey(Qt::Key_Tab); }},
        RefusedExitCase{{"ShiftTabByMessage"},
                        Refusal::Message,
                        [](TWinControl *) { PressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
        RefusedExitCase{{"ShiftTabByAbort"},
                        Refusal::Abort,
                        [](TWinControl *) { PressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
        RefusedExitCase{{"ClickByMessage"}, Refusal::Message, [](TWinControl *second) { Click(second); }},
        RefusedExitCase{{"ClickByAbort"}, Refusal::Abort, [](TWinControl *second) { Click(second); }},
        RefusedExitCase{
            {"EnterByMessage"}, Refusal::Message, [](TWinControl *) { PressKey(Qt::Key_Return); }},
        RefusedExitCase{{"EnterByAbort"}, Refusal::Abort, [](TWinControl *) { PressKey(Qt::Key_Return); }}),
    casetable::CaseName);

// The form taking the focus (what a save does first) meets the same
// refusal, and tells the action that wanted the value to stop.
TEST_F(EntryForm, TakingTheFocusFromARefusingFieldRaisesAbortAndLeavesItFocused)
{
    first->OnExit = [this](TObject *) {
        log << "exit E_Primeiro";
        Abort();
    };
    TypeText("9");
    EXPECT_THROW(form.SetActiveControl(nullptr), EAbort);
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(first->Text(), "9");
    EXPECT_EQ(log, QStringList({"exit E_Primeiro"}));
}

// An exit handler may send the user to another field than the one aimed
// at: that field is entered, and the one aimed at is not.
TEST_F(EntryForm, AnExitThatSendsTheFocusElsewhereEntersThatField)
{
    first->OnExit = [this](TObject *) {
        log << "exit E_Primeiro";
        memo->SetFocus();
    };
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(log, QStringList({"exit E_Primeiro", "enter M_Obs"}));
}

// A refusing handler that sends the user to a third field (the common
// "clear the box and go to the customer") is obeyed: that field is entered,
// and neither the refusing field nor the one aimed at takes the focus.
TEST_F(EntryForm, ARefusalThatSendsTheFocusElsewhereEntersThatField)
{
    first->OnExit = [this](TObject *) {
        log << "exit E_Primeiro";
        memo->SetFocus();
        Abort();
    };
    TypeText("7");
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(log, QStringList({"exit E_Primeiro", "enter M_Obs"}));
}

TEST(TabOrder, ExplicitOrderDecidesWhereTabGoes)
{
    TForm form;
    auto *a = new TEdit(&form);
    auto *b = new TEdit(&form);
    auto *c = new TEdit(&form);
    a->SetBounds(0, 0, 50, 20);
    b->SetBounds(0, 30, 50, 20);
    c->SetBounds(0, 60, 50, 20);
    c->SetTabOrder(0);
    a->SetTabOrder(1);
    b->SetTabOrder(2);
    ShowAndActivate(form);
    c->SetFocus();
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(b->Focused());
}

TEST_F(EntryForm, TypedAccentedLettersReachTheEdit)
{
    TypeText(QStringLiteral("Açougue São João"));
    EXPECT_EQ(first->Text(), QStringLiteral("Açougue São João"));
}
