/*
 * Drives the login confirmation dialog with key presses and clicks against a test database and
 * checks which account counts as confirmed. A test passes its steps to the fixture's Confirm,
 * which creates the dialog in its global, queues the steps and runs ShowModal, so the steps
 * execute inside the modal loop. Results are read afterwards from the dialog, from the recorded
 * message boxes and from permiteClienteDevRomaneio(). The steps have to end with the dialog
 * closed, or ShowModal does not return, and the dialog object stays alive until the fixture frees
 * it.
 */
#include "U_Login_Confirmacao.h"

#include "CaseTable.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using testdb::num;
using testdb::text;

namespace {

// The module connected as the salesman; a supervisor whose password has
// upper case, and a manager, with their staff flags.
class LoginConfirmacaoTest : public ::testing::Test
{
protected:
    LoginConfirmacaoTest()
    {
        db.addUser("SUPERVISOR", "Chefe#2024");
        db.addUser("GERENTE", "gerente");
        db.addUser("ESTAGIARIO", "estagio");
        // The logged-in VENDEDOR and the SUPERVISOR get opposite flags, so reading the flag of the
        // wrong account changes the answer. ESTAGIARIO has an account but no staff row.
        staff("VENDEDOR", 1);
        staff("SUPERVISOR", 0);
        staff("GERENTE", 1);
        module.SetDatabaseName(QStringLiteral("Data_Base"));
        module.Params->Add(QStringLiteral("SERVER NAME=boletim.db"));
        module.Params->Add(QStringLiteral("USER NAME=VENDEDOR"));
        db.adopt(module);
        caller.SetName(QStringLiteral("F_Romaneio"));
    }

    ~LoginConfirmacaoTest() override
    {
        // Freed in the destructor body because the members, among them the caller form and the
        // module, are destroyed only after it. A dialog left in the global would carry over into
        // the next test.
        if (F_Login_Confirmacao)
            F_Login_Confirmacao->Free();
        EXPECT_EQ(F_Login_Confirmacao, nullptr) << "freeing the dialog clears its global";
    }

    void staff(const std::string &user, int flag)
    {
        db.insert("TELVO_RH.FUNCIONARIO",
                  {{"USERNAME", text(user)}, {"PERMITE_CLIENTE_DEV_ROMANEIO", num(flag)}});
    }

    // The caller's protocol: create into the global, show modally with the
    // user's actions, and give back the dialog (freed by the fixture).
    TF_Login_Confirmacao &Confirm(std::function<void(TF_Login_Confirmacao &)> actions)
    {
        F_Login_Confirmacao = CreateForm<TF_Login_Confirmacao>(&caller);
        // The step has to be queued before ShowModal, which blocks until the dialog closes. The
        // actions are copied into the step; locals that a test captures by reference stay valid
        // because the step runs before Confirm returns.
        script.Then([actions](TForm &form) { actions(static_cast<TF_Login_Confirmacao &>(form)); });
        F_Login_Confirmacao->ShowModal();
        return *F_Login_Confirmacao;
    }

    // Members are destroyed in reverse order, so the module that was adopted by the test database
    // goes before the database itself.
    testdb::TestDatabase db{"VENDEDOR", "vendedor"};
    TDatabase module;
    ScriptedDialogs dialogs;
    ModalScript script;
    TForm caller;
};

// Types the account as the consenting person does: over the proposed user
// name, Tab to the password, Enter to confirm.
void TypeAccount(TF_Login_Confirmacao &dialog, const QString &user, const QString &password)
{
    dialog.Usuario->SetFocus();
    // Without the selection the typed name would be mixed with the proposed one.
    dialog.Usuario->SelectAll();
    TypeText(user);
    // Leaving the field is what turns the name to upper case, so "gerente" becomes "GERENTE"
    // before Enter is pressed.
    PressKey(Qt::Key_Tab);
    // A failed assertion returns only from this helper; the calling step carries on.
    ASSERT_TRUE(dialog.Senha->Focused());
    dialog.Senha->SelectAll();
    TypeText(password);
    PressKey(Qt::Key_Return);
}

struct AttemptCase : casetable::NamedCase
{
    QString user;
    QString password;
    bool connects;
    // Left empty for refused attempts, where current_user is checked to be empty instead.
    QString confirmedUser;
};

class LoginAttempt : public LoginConfirmacaoTest, public ::testing::WithParamInterface<AttemptCase>
{
};

TEST_P(LoginAttempt, ConnectsOnlyWithTheTypedAccountsOwnPassword)
{
    const AttemptCase &c = GetParam();
    // A refused attempt shows one message box, and its answer has to be waiting before the dialog
    // runs.
    if (!c.connects)
        dialogs.Answer(mrOk);
    bool stayedOpen = false;
    bool passwordFocused = false;
    TF_Login_Confirmacao &dialog = Confirm([&](TF_Login_Confirmacao &d) {
        TypeAccount(d, c.user, c.password);
        // Recorded inside the step, because after ShowModal has returned the dialog is hidden in
        // both outcomes.
        stayedOpen = !d.conectou && d.isVisible();
        passwordFocused = d.Senha->Focused();
        // A refused attempt leaves the dialog open, so Esc is needed to end the modal loop.
        if (stayedOpen)
            PressKey(Qt::Key_Escape);
    });

    EXPECT_EQ(dialog.conectou, c.connects);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Database_Login->Connected()) << "the second connection never outlives the dialog";
    EXPECT_TRUE(dialog.Senha->Text().isEmpty()) << "the password is not kept";
    // The password must also be gone from the connection parameters, not just from the edit.
    EXPECT_TRUE(dialog.Database_Login->Params->Values("PASSWORD").isEmpty());
    if (c.connects) {
        EXPECT_TRUE(dialogs.Messages().empty());
        // For the input "gerente" both the confirmed user and the field read "GERENTE".
        EXPECT_EQ(dialog.current_user, c.confirmedUser);
        EXPECT_EQ(dialog.Usuario->Text(), c.confirmedUser);
    } else {
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        // The text is the same for a wrong password, an empty one and an unknown user, so it does
        // not tell which part failed.
        EXPECT_EQ(dialogs.Messages()[0].text, MsgSenhaNaoConfere);
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(passwordFocused);
        EXPECT_TRUE(dialog.current_user.isEmpty());
    }
}

// Two refused cases come close to a valid login: "chefe#2024" differs from the real password only
// in the case of its first letter, and "gerente" is a valid password but belongs to another
// account.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginAttempt,
    ::testing::Values(AttemptCase{"MixedCasePasswordAsTyped", "SUPERVISOR", "Chefe#2024", true, "SUPERVISOR"},
                      AttemptCase{"UserNameTypedInLowerCase", "gerente", "gerente", true, "GERENTE"},
                      AttemptCase{"WrongPassword", "SUPERVISOR", "errada", false, {}},
                      AttemptCase{"PasswordInAnotherCase", "SUPERVISOR", "chefe#2024", false, {}},
                      AttemptCase{"AnotherUsersPassword", "SUPERVISOR", "gerente", false, {}},
                      AttemptCase{"UnknownUser", "FANTASMA", "qualquer", false, {}},
                      AttemptCase{"EmptyPassword", "SUPERVISOR", "", false, {}}),
    casetable::CaseName);

TEST_F(LoginConfirmacaoTest, ProposesTheLoggedInUserAndMasksThePassword)
{
    Confirm([](TF_Login_Confirmacao &d) {
        EXPECT_EQ(d.Caption(), "Login");
        EXPECT_EQ(d.Usuario->Text(), "VENDEDOR");
        d.Senha->SetFocus();
        TypeText("Chefe#2024");
        EXPECT_EQ(d.Senha->Text(), "Chefe#2024") << "the password keeps its case";
        // The ten characters typed show as ten asterisks, while Text() still returns the real
        // password.
        EXPECT_EQ(d.Senha->displayText(), QString(10, QChar('*')));
        PressKey(Qt::Key_Escape);
    });
}

TEST_F(LoginConfirmacaoTest, RetryAfterWrongPasswordKeepsTheTypedUserAndSucceeds)
{
    dialogs.Answer(mrOk);
    TF_Login_Confirmacao &dialog = Confirm([](TF_Login_Confirmacao &d) {
        TypeAccount(d, "SUPERVISOR", "errada");
        ASSERT_TRUE(d.isVisible());
        EXPECT_FALSE(d.conectou);

        // The message box took the activation; coming back must not put the
        // logged-in user back into the field.
        QWidget box;
        box.show();
        box.activateWindow();
        // Activation is granted asynchronously by the window system, so each switch is awaited
        // before going on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.close();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.Usuario->Text(), "SUPERVISOR");

        d.Senha->SetFocus();
        // Selecting first makes the right password replace whatever the refused attempt left in
        // the field.
        d.Senha->SelectAll();
        TypeText("Chefe#2024");
        PressKey(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.conectou);
    EXPECT_EQ(dialog.current_user, "SUPERVISOR");
    // One message in total: the first attempt warned and the second stayed silent.
    EXPECT_EQ(dialogs.Texts(), QStringList({MsgSenhaNaoConfere}));
}

struct CancelCase : casetable::NamedCase
{
    std::function<void(TF_Login_Confirmacao &)> cancel;
};

class LoginCancel : public LoginConfirmacaoTest, public ::testing::WithParamInterface<CancelCase>
{
};

TEST_P(LoginCancel, ClosesWithoutConnecting)
{
    TF_Login_Confirmacao &dialog = Confirm([](TF_Login_Confirmacao &d) {
        d.Senha->SetFocus();
        // Something is typed first so that the empty field checked after closing shows it was
        // cleared.
        TypeText("Chefe#2024");
        // GetParam is static, so the lambda can call it without capturing the test.
        GetParam().cancel(d);
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.conectou);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(dialog.Senha->Text().isEmpty());
    // The logged-in VENDEDOR holds the flag, so false here shows that cancelling does not fall
    // back to that account.
    EXPECT_FALSE(permiteClienteDevRomaneio());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginCancel,
    ::testing::Values(CancelCase{"EscInPassword", [](TF_Login_Confirmacao &) { PressKey(Qt::Key_Escape); }},
                      CancelCase{"EscInUser",
                                 [](TF_Login_Confirmacao &d) {
                                     // The test left the focus in the password field, so it is
                                     // moved back to try Esc from here.
                                     d.Usuario->SetFocus();
                                     PressKey(Qt::Key_Escape);
                                 }},
                      CancelCase{"CancelButton", [](TF_Login_Confirmacao &d) { d.B_Cancela->Click(); }}),
    casetable::CaseName);

TEST_F(LoginConfirmacaoTest, EnterInUserFieldNeitherConfirmsNorMoves)
{
    Confirm([](TF_Login_Confirmacao &d) {
        d.Usuario->SetFocus();
        PressKey(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Usuario->Focused());
        PressKey(Qt::Key_Escape);
    });
    // Confirming with an empty password would have shown a message, so silence means no login was
    // attempted.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(LoginConfirmacaoTest, LeavingUserFieldTurnsItToUpperCase)
{
    Confirm([](TF_Login_Confirmacao &d) {
        // Setting the text leaves it in lower case; the conversion happens when Tab leaves the
        // field.
        d.Usuario->SetText("gerente");
        d.Usuario->SetFocus();
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(d.Usuario->Text(), "GERENTE");
        PressKey(Qt::Key_Escape);
    });
}

// --- the flag of the confirming account ----------------------------------

struct FlagCase : casetable::NamedCase
{
    QString user;
    QString password;
    // The answer expected after a successful login, which is false both for a flag of 0 and for a
    // missing staff row.
    bool allowed;
};

class LoginFlag : public LoginConfirmacaoTest, public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(LoginFlag, IsReadForTheConfirmedAccount)
{
    const FlagCase &c = GetParam();
    TF_Login_Confirmacao &dialog =
        Confirm([&](TF_Login_Confirmacao &d) { TypeAccount(d, c.user, c.password); });
    // A refused login also yields false, so without this assertion the two negative cases could
    // pass for the wrong reason.
    ASSERT_TRUE(dialog.conectou);
    EXPECT_EQ(permiteClienteDevRomaneio(), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginFlag,
                         ::testing::Values(FlagCase{"ConfirmedUserWithFlag", "GERENTE", "gerente", true},
                                           // The salesman logged in holds the flag; the supervisor does not.
                                           FlagCase{"ConfirmedUserWithoutFlagDespiteLoggedInUser",
                                                    "SUPERVISOR", "Chefe#2024", false},
                                           FlagCase{"ConfirmedUserWithoutStaffRow", "ESTAGIARIO", "estagio",
                                                    false}),
                         casetable::CaseName);

TEST_F(LoginConfirmacaoTest, FlagOfUnconfirmedAccountIsNeverGranted)
{
    dialogs.Answer(mrOk);
    TF_Login_Confirmacao &dialog = Confirm([](TF_Login_Confirmacao &d) {
        TypeAccount(d, "GERENTE", "errada");
        PressKey(Qt::Key_Escape);
    });
    // The name of a flagged account is still in the field, so the answer has to depend on the
    // login having succeeded and not on the text.
    EXPECT_EQ(dialog.Usuario->Text(), "GERENTE");
    EXPECT_FALSE(permiteClienteDevRomaneio());
}

TEST_F(LoginConfirmacaoTest, FlagReadingPropagatesDatabaseErrors)
{
    Confirm([](TF_Login_Confirmacao &d) { TypeAccount(d, "GERENTE", "gerente"); });
    // Cut only after the login has succeeded, so the error comes from reading the flag. It has to
    // reach the caller and not be turned into a plain "not allowed".
    module.SetHandle(nullptr); // the module's connection is gone
    EXPECT_ANY_THROW(permiteClienteDevRomaneio());
}

} // namespace
