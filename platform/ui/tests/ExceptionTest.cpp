/*
 * These tests follow an exception thrown inside an event handler to the place where it surfaces.
 * Simulated clicks and keys pass it to Application.OnException, or to an error box when no handler
 * is set, while a direct Click() lets it reach the caller. The fixture's handler writes class name
 * and message to a log that the tests compare after the event. The cursor tests check that
 * TCursorGuard puts back the previous cursor when its scope ends, also during unwinding.
 */
#include "UiExceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A toolbar button whose click handler the tests choose; the application's
// exception handler logs what reaches it.
class ErrorRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button = new TSpeedButton(&form);
        button->SetCaption("&Grava");
        button->SetBounds(0, 0, 60, 40);
        ShowAndActivate(form);
        Application.OnException = [this](TObject *sender, const std::exception &e) {
            // The cast needs a TComponent as sender, so a test that calls Guard with nullptr
            // installs its own handler first.
            log << QString("%1: %2").arg(static_cast<TComponent *>(sender)->ClassName(), ExceptionMessage(e));
        };
    }
    // Application outlives the fixture and the handler captures this, so it must be removed before
    // the form and the log are destroyed.
    void TearDown() override { Application.OnException = nullptr; }

    ScriptedDialogs dialogs;
    TForm form;
    TSpeedButton *button = nullptr;
    QStringList log;
};

} // namespace

TEST_F(ErrorRouting, ErrorInAClickHandlerReachesOnException)
{
    button->OnClick = [](TObject *) { throw std::runtime_error("ORA-00942: table or view does not exist"); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"TSpeedButton: ORA-00942: table or view does not exist"}));
}

TEST_F(ErrorRouting, AbortStaysSilent)
{
    // Proves that the click arrived: an empty log alone would also pass if the handler had never
    // run.
    bool ranToAbort = false;
    button->OnClick = [&](TObject *) {
        ranToAbort = true;
        Abort();
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(ranToAbort);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ErrorRouting, ClickCalledByCodeLetsTheCallerSeeTheError)
{
    button->OnClick = [](TObject *) { throw std::runtime_error("falhou"); };
    EXPECT_THROW(button->Click(), std::runtime_error);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ErrorRouting, ErrorRaisedWhileTheErrorWindowIsShownIsHandledAfterItCloses)
{
    // The handler stands for the error window: while it "shows" the first
    // error another handler fails.
    Application.OnException = [this](TObject *, const std::exception &e) {
        log << "show " + ExceptionMessage(e);
        // Only "primeiro" raises a nested error, so "segundo" cannot recurse. Handling it at once
        // would log show primeiro, show segundo, close segundo, close primeiro; the expected order
        // shows that it waits.
        if (ExceptionMessage(e) == "primeiro")
            Application.Guard(nullptr, [] { throw std::runtime_error("segundo"); });
        log << "close " + ExceptionMessage(e);
    };
    button->OnClick = [](TObject *) { throw std::runtime_error("primeiro"); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"show primeiro", "close primeiro", "show segundo", "close segundo"}));
}

TEST_F(ErrorRouting, WithoutAHandlerTheErrorIsShownAsAnErrorBox)
{
    Application.OnException = nullptr;
    // The answer is queued before the click because the box opens while the click is being
    // handled.
    dialogs.Answer(mrOk);
    button->OnClick = [](TObject *) { throw std::runtime_error("Erro no filtro!"); };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "Erro no filtro!");
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
}

TEST_F(ErrorRouting, ErrorInAKeyHandlerIsRoutedAndTheKeyDropped)
{
    auto *edit = new TEdit(&form);
    edit->SetBounds(0, 50, 100, 24);
    edit->OnKeyPress = [](TObject *, QChar &key) {
        if (key == QChar('x'))
            throw std::runtime_error("tecla");
    };
    edit->SetFocus();
    // The letters around the failing 'x' show that the edit still takes keys after the error:
    // "axb" leaves "ab".
    TypeText("axb");
    EXPECT_EQ(edit->Text(), "ab");
    EXPECT_EQ(log, QStringList({"TEdit: tecla"}));
}

TEST(CursorGuard, HourglassIsRestoredAlsoWhenAnErrorLeaves)
{
    ASSERT_EQ(Screen.Cursor(), crDefault);
    try {
        TCursorGuard wait;
        EXPECT_EQ(Screen.Cursor(), crHourGlass);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("falha");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Screen.Cursor(), crDefault);
    // Qt returns null when no override cursor is set, so the guard has removed the one it added.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CursorGuard, NestedGuardsGiveBackTheCursorOfTheirTime)
{
    TCursorGuard outer(crSQLWait);
    {
        TCursorGuard inner;
        // The inner guard must return to crSQLWait, the cursor it found, and not to crDefault.
        EXPECT_EQ(Screen.Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen.Cursor(), crSQLWait);
}
