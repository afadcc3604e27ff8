/*
 * These tests drive modal forms from inside their own loop. ShowModal blocks until the form
 * closes, so each test first queues an action with ModalScript::Then, which runs while the form is
 * open and types, clicks or sets the modal result. The fixture's tests cover results, vetoed
 * closes and the failures a script reports for a form it did not expect or that its action left
 * open. The remaining tests check which window gets the keys and the activation during and after
 * the loop.
 */
#include "UiExceptions.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

// A parameter dialog: one field, OK and Cancel buttons.
class ParameterDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.SetCaption("Parâmetros");
        form.resize(260, 120);
        field = new TEdit(&form);
        field->SetBounds(10, 10, 150, 24);
        ok = new TButton(&form);
        ok->SetCaption("&OK");
        ok->SetBounds(10, 60, 80, 28);
        // The modal result alone makes a click close the form, so neither button needs an OnClick
        // handler.
        ok->SetModalResult(mrOk);
        cancel = new TButton(&form);
        cancel->SetCaption("&Cancela");
        cancel->SetBounds(100, 60, 80, 28);
        cancel->SetModalResult(mrCancel);
    }

    ScriptedDialogs dialogs;
    ModalScript modal;
    TForm form;
    TEdit *field = nullptr;
    TButton *ok = nullptr;
    TButton *cancel = nullptr;
};

} // namespace

TEST_F(ParameterDialog, TestTypesAndConfirmsAModalForm)
{
    bool shown = false;
    form.OnShow = [&](TObject *) { shown = true; };
    modal.Then([&](TForm &) {
        field->SetFocus();
        TypeText("123");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(shown);
    EXPECT_EQ(field->Text(), "123");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Modal());
}

TEST_F(ParameterDialog, CloseQueryCanKeepTheModalFormOpen)
{
    // Captured by reference, so the action can change the answer between clicks: the first click
    // is refused, the second is let through, and asked ends at 2.
    bool allow = false;
    int asked = 0;
    form.OnCloseQuery = [&](TObject *, bool &canClose) {
        ++asked;
        canClose = allow;
    };
    modal.Then([&](TForm &f) {
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Pending events run first, so the checks see the state after the refused close: still
        // modal, with the result back at mrNone so the loop goes on.
        ProcessPending();
        EXPECT_TRUE(f.Modal());
        EXPECT_EQ(f.ModalResult(), mrNone);
        allow = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST_F(ParameterDialog, CloseEndsTheModalLoopWithCancelAndRunsOnClose)
{
    TCloseAction seen = caNone;
    form.OnClose = [&](TObject *, TCloseAction &action) { seen = action; };
    // Close() is called with no modal result set, and ShowModal then reports mrCancel. The handler
    // sees caHide, the action proposed when nobody changes it.
    modal.Then([](TForm &f) { f.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(seen, caHide);
}

TEST_F(ParameterDialog, CloseActionNoneKeepsTheWindow)
{
    int closes = 0;
    form.OnClose = [&](TObject *, TCloseAction &action) {
        // Only the first close is turned into caNone. The second keeps the proposed action and
        // ends the loop, which gives two calls in all.
        if (++closes == 1)
            action = caNone;
    };
    modal.Then([](TForm &f) {
        f.SetModalResult(mrOk);
        ProcessPending();
        EXPECT_TRUE(f.Modal());
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(closes, 2);
}

TEST_F(ParameterDialog, UnexpectedModalFormFailsTheTestWithoutHanging)
{
    // The macro passes only if the block produces exactly one non-fatal failure containing the
    // given text. The inner script has no action queued, so ShowModal itself must report the
    // failure and return; a result other than mrCancel would add a second failure and break the
    // test.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript inner;
            EXPECT_EQ(form.ShowModal(), mrCancel);
        },
        "Unexpected modal form");
}

TEST_F(ParameterDialog, ActionThatLeavesTheFormOpenFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript inner;
            inner.Then([](TForm &) {});
            form.ShowModal();
        },
        "still open");
    // Even though the action did nothing, the form must have left its modal state, or ShowModal
    // could not have returned.
    EXPECT_FALSE(form.Modal());
}

TEST_F(ParameterDialog, ShowingAnOpenFormModallyIsRefused)
{
    // The form is already visible without being modal, which is the state ShowModal rejects.
    ShowAndActivate(form);
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST(OwnedModalForm, GetsTheTypedKeysNotItsOwner)
{
    ModalScript modal;
    TForm owner;
    auto *ownerField = new TEdit(&owner);
    ShowAndActivate(owner);
    // The owner's edit holds the focus beforehand, so keys sent to the wrong window would show up
    // in its text.
    ownerField->SetFocus();
    TForm *dialog = new TForm(&owner); // a window of its own that goes with its owner
    auto *field = new TEdit(dialog);
    modal.Then([&](TForm &form) {
        EXPECT_EQ(QApplication::activeWindow(), &form);
        field->SetFocus();
        TypeText("abc");
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_EQ(ownerField->Text(), "");
}

TEST(OwnedModalForm, ShownAgainGetsTheKeysAgainAndGivesTheActivationBack)
{
    ModalScript modal;
    TForm owner;
    ShowAndActivate(owner);
    TForm *dialog = new TForm(&owner);
    auto *field = new TEdit(dialog);
    // One action is queued per ShowModal call and they run in order. The text is captured by value
    // because the loop variable is gone when the action runs.
    for (const char *text : {"um", "dois"})
        modal.Then([&, text](TForm &form) {
            field->SetFocus();
            // The same form is shown twice, so without clearing, the second round could add to the
            // "um" left by the first.
            field->Clear();
            TypeText(text);
            form.SetModalResult(mrOk);
        });
    dialog->ShowModal();
    EXPECT_EQ(field->Text(), "um");
    dialog->ShowModal();
    EXPECT_EQ(field->Text(), "dois");
    // The window system may hand the activation back a little later, so the test waits for it
    // instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
}

TEST(UnownedModalForm, GivesTheActivationBackToTheWindowItCovered)
{
    ModalScript modal;
    TForm below;
    auto *field = new TEdit(&below);
    ShowAndActivate(below);
    field->SetFocus();
    TForm search; // a window of the whole program, owned by no window
    modal.Then([](TForm &form) { form.SetModalResult(mrOk); });
    EXPECT_EQ(search.ShowModal(), mrOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &below; }));
    // No SetFocus comes before the typing: the edit must have kept the focus within its window
    // while the other form was open.
    TypeText("abc");
    EXPECT_EQ(field->Text(), "abc");
}
