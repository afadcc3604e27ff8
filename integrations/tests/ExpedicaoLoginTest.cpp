// The release authorisation of orders the registry could not look up: the
// acting user's right, then "Login" proving an account by a second
// connection, whose user needs the right too.

#include "ExpedicaoConsultaSefazFixture.h"
#include "U_ExpedicaoLogin.h"
#include "U_Login_Confirmacao.h"

#include "CaseTable.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"

#include "Dialogs.h"
#include "StdCtrls.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Runs the release check, validarPedidosSemConsulta, against a test database with scripted keys
// and message boxes. The fixture gives TESTE and OUTRO the right and leaves SEMDIREITO without it.
// Message answers and the ModalScript have to be queued before the check is called, because the
// call returns only once the modal dialog has closed. The tests then compare the result, the
// recorded messages and the F_ExpedicaoLogin pointer. The last test opens the dialog on its own to
// read its fields after it closes.
class ExpedicaoLogin : public ExpedicaoConsultaSefazFixture
{
public:
    ExpedicaoLogin()
    {
        // The mixed-case password makes a change of case on the way to the second connection show
        // up as a refused login.
        db.addUser("OUTRO", "Segredo9");
        db.addUser("SEMDIREITO", "outra");
        Funcionario("TESTE", 1);
        Funcionario("OUTRO", 1);
        // SEMDIREITO has a valid account and a staff row, so its refusal can come only from the
        // flag.
        Funcionario("SEMDIREITO", 0);
    }

    void Funcionario(const std::string &usuario, double libera)
    {
        db.insert("TELVO_RH.FUNCIONARIO",
                  {{"USERNAME", testdb::text(usuario)}, {"LIBERA_PEDIDO_SEM_SINTEGRA", testdb::num(libera)}});
    }

    // A cast to a reference throws std::bad_cast when another form is open, so a script cannot go
    // on with the wrong dialog.
    static TF_ExpedicaoLogin &Login(TForm &form) { return dynamic_cast<TF_ExpedicaoLogin &>(form); }

    // Types an account into the open dialog and leaves the password box.
    static void Digita(TForm &form, const QString &usuario, const QString &senha)
    {
        TF_ExpedicaoLogin &login = Login(form);
        TypeOver(login.Usuario, usuario);
        // Leaving this box starts the login try. No button is pressed, so the name has to be typed
        // before the password.
        TypeOver(login.Senha, senha);
    }

    ScriptedDialogs dialogs;
};

struct CasoSemDireito : casetable::NamedCase
{
    // Runs on the rows the fixture has just inserted and takes the right from the acting user.
    const char *sql;
};

class ExpedicaoSemDireito : public ExpedicaoLogin, public ::testing::WithParamInterface<CasoSemDireito>
{
};

TEST_P(ExpedicaoSemDireito, WarnsAndAbortsWithoutTheDialog)
{
    db.exec(GetParam().sql);
    dialogs.Answer(mrOk);
    // An acting user without the right ends the check with EAbort, whereas a refused second
    // account makes it return false.
    EXPECT_THROW(janela->validarPedidosSemConsulta(), EAbort);
    EXPECT_EQ(dialogs.Texts(), QStringList{MsgSemPermissaoLiberar});
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
    // The right is checked before the form is created, which is why this test prepares no
    // ModalScript.
    EXPECT_EQ(F_ExpedicaoLogin, nullptr);
}

// The right counts as missing in three states: no row, zero and NULL. The two updates have no
// WHERE and clear all the staff rows, TESTE's among them.
INSTANTIATE_TEST_SUITE_P(
    Direito, ExpedicaoSemDireito,
    ::testing::Values(
        CasoSemDireito{{"NoStaffRow"}, "DELETE FROM TELVO_RH.FUNCIONARIO WHERE USERNAME = 'TESTE'"},
        CasoSemDireito{{"FlagZero"}, "UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0"},
        CasoSemDireito{{"FlagNull"}, "UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = NULL"}),
    casetable::CaseName);

TEST_F(ExpedicaoLogin, TwoWrongTriesThenTheRightOneAuthorise)
{
    // One answer for each wrong try; the third try must show no message.
    dialogs.Answer(mrOk).Answer(mrOk);
    ModalScript modal;
    modal.Then([](TForm &form) {
        TF_ExpedicaoLogin &login = Login(form);
        // The dialog opens with the acting user's name filled in and the focus on the password.
        EXPECT_EQ(login.Usuario->Text(), QStringLiteral("TESTE"));
        EXPECT_EQ(QApplication::focusWidget(), login.Senha);
        Digita(form, QStringLiteral("teste"), QStringLiteral("errada"));
        EXPECT_TRUE(login.Senha->Text().isEmpty()) << "the password leaves the box after a try";
        // The password must leave the connection's parameters as well as the box, or it would stay
        // readable in the component after a failed try.
        EXPECT_TRUE(login.Database_Login->Params->Values(QStringLiteral("PASSWORD")).isEmpty());
        EXPECT_TRUE(login.Current_User.isEmpty());
        // Same letters as the right password but in upper case: passwords are compared with their
        // case.
        Digita(form, QStringLiteral("TESTE"), QStringLiteral("TESTE"));
        Digita(form, QStringLiteral("TESTE"), QStringLiteral("teste"));
        EXPECT_EQ(login.Current_User, QStringLiteral("TESTE"));
    });
    EXPECT_TRUE(janela->validarPedidosSemConsulta());
    EXPECT_EQ(dialogs.Texts(), (QStringList{MsgSenhaNaoConfere, MsgSenhaNaoConfere}));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    EXPECT_EQ(F_ExpedicaoLogin, nullptr);
}

struct CasoConta : casetable::NamedCase
{
    const char *usuario;
    const char *senha;
    bool autoriza;
    // Also sets how many answers are queued: an empty list means that no message is expected.
    QStringList mensagens;
};

class ExpedicaoOutraConta : public ExpedicaoLogin, public ::testing::WithParamInterface<CasoConta>
{
};

TEST_P(ExpedicaoOutraConta, AnotherAccountAuthorisesOnlyWithTheRight)
{
    const CasoConta &c = GetParam();
    for (int i = 0; i < c.mensagens.size(); ++i)
        dialogs.Answer(mrOk);
    ModalScript modal;
    // Capturing the case by reference works because the script runs inside the call below, while
    // the parameter still exists.
    modal.Then(
        [&c](TForm &form) { Digita(form, QString::fromLatin1(c.usuario), QString::fromLatin1(c.senha)); });
    // SEMDIREITO types its correct password and still gets false, with the message about the right
    // instead of the one about the password.
    EXPECT_EQ(janela->validarPedidosSemConsulta(), c.autoriza);
    EXPECT_EQ(dialogs.Texts(), c.mensagens);
}

INSTANTIATE_TEST_SUITE_P(
    Contas, ExpedicaoOutraConta,
    ::testing::Values(
        CasoConta{{"MixedCasePasswordAsTyped"}, "outro", "Segredo9", true, {}},
        CasoConta{{"AccountWithoutTheRight"}, "semdireito", "outra", false, {MsgSemPermissaoLiberar}}),
    casetable::CaseName);

struct CasoCancela : casetable::NamedCase
{
    std::function<void(TF_ExpedicaoLogin &)> fecha;
};

class ExpedicaoCancela : public ExpedicaoLogin, public ::testing::WithParamInterface<CasoCancela>
{
};

TEST_P(ExpedicaoCancela, ClosingWithoutAnAccountRefuses)
{
    ModalScript modal;
    modal.Then([](TForm &form) { GetParam().fecha(Login(form)); });
    EXPECT_FALSE(janela->validarPedidosSemConsulta());
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Return in the empty box makes no login try: the focus moves on and the dialog stays open, so
// that case needs Esc to end the modal call.
INSTANTIATE_TEST_SUITE_P(
    Fechar, ExpedicaoCancela,
    ::testing::Values(CasoCancela{{"Cancela"}, [](TF_ExpedicaoLogin &l) { l.B_Cancela->Click(); }},
                      CasoCancela{{"Esc"}, [](TF_ExpedicaoLogin &) { PressKey(Qt::Key_Escape); }},
                      CasoCancela{{"EnterInTheEmptyBoxOnlyMoves"},
                                  [](TF_ExpedicaoLogin &l) {
                                      PressKey(Qt::Key_Return);
                                      EXPECT_NE(QApplication::focusWidget(), l.Senha);
                                      EXPECT_TRUE(l.isVisible());
                                      PressKey(Qt::Key_Escape);
                                  }}),
    casetable::CaseName);

TEST_F(ExpedicaoLogin, EnterInTheFilledBoxVerifiesAndNoPasswordIsLeftAfterClose)
{
    // The test owns this form, so its fields can still be read after ShowModal returns.
    FormPtr<TF_ExpedicaoLogin> login(CreateForm<TF_ExpedicaoLogin>());
    ModalScript modal;
    modal.Then([](TForm &form) {
        TypeText(QStringLiteral("teste"));
        // Taken before Return, while the box still holds the typed text.
        form.grab().save(testsupport::PngPath(QStringLiteral("expedicao_login.png")));
        PressKey(Qt::Key_Return);
    });
    login->ShowModal();
    EXPECT_TRUE(login->Conectou);
    // The dialog's connection and the test's own session log in as the same user, so both must
    // give the same UID.
    EXPECT_EQ(login->Codigo_User, db.value("SELECT UID FROM DUAL").number);
    EXPECT_TRUE(login->Senha->Text().isEmpty());
    EXPECT_TRUE(login->Database_Login->Params->Values(QStringLiteral("PASSWORD")).isEmpty());
}

} // namespace
