/*
 * Proves a second database account by opening a separate connection with it. Showing the window
 * opens Query1, and B_OKClick passes the typed name and password through TryConnect to
 * ConectaComoUsuario, then judges the attempt by whether Database_Login is connected. The outcome
 * stays in conectou and current_user, which permiteClienteDevRomaneio reads through the global
 * pointer, so that check has to run before the form is destroyed.
 */
#include "U_Login_Confirmacao.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"

#include <memory>

TF_Login_Confirmacao *F_Login_Confirmacao = nullptr;

namespace {

const QString UserParam = QStringLiteral("USER NAME");
const QString PasswordParam = QStringLiteral("PASSWORD");
const QString ServerParam = QStringLiteral("SERVER NAME");

TLabel *NewLabel(TForm &form, const char *name, const QString &caption, int left, int top)
{
    auto *label = new TLabel(&form);
    label->SetName(QString::fromLatin1(name));
    label->SetCaption(caption);
    label->SetBounds(left, top, 220, 16);
    return label;
}

TEdit *NewEdit(TForm &form, const char *name, int top)
{
    auto *edit = new TEdit(&form);
    edit->SetName(QString::fromLatin1(name));
    edit->SetBounds(70, top, 160, 22);
    return edit;
}

TMenuItem *NewItem(TForm &form, TPopupMenu *menu, const char *name, const QString &caption)
{
    auto *item = new TMenuItem(&form, menu);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(caption);
    return item;
}

} // namespace

// Members are initialised in the order the class declares them, so PopupMenu1 has to stay declared
// before Ok1 and Cancel1, which receive it as their menu.
TF_Login_Confirmacao::TF_Login_Confirmacao(TComponent *owner)
    : TFilter(owner),
      Label1(NewLabel(*this, "Label1", QStringLiteral("Digite o nome do usuário e a senha"), 10, 44)),
      Label2(NewLabel(*this, "Label2", QStringLiteral("Usuário"), 10, 70)),
      Usuario(NewEdit(*this, "Usuario", 68)),
      Label3(NewLabel(*this, "Label3", QStringLiteral("Senha"), 10, 98)), Senha(NewEdit(*this, "Senha", 96)),
      PopupMenu1(new TPopupMenu(this)), Ok1(NewItem(*this, PopupMenu1, "Ok1", QStringLiteral("Ok"))),
      Cancel1(NewItem(*this, PopupMenu1, "Cancel1", QStringLiteral("Cancel")))
{
    SetName(QStringLiteral("F_Login_Confirmacao"));
    SetCaption(QStringLiteral("Login"));
    resize(250, 135);
    Label2->SetWidth(55);
    Label3->SetWidth(55);

    Usuario->SetCharCase(ecUpperCase);
    Senha->setEchoMode(QLineEdit::Password);
    Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    // Enter belongs to the password field (it confirms there), so the "Ok"
    // entry carries no shortcut that would take the key first.
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    Cancel1->SetShortCut(ShortCut(VK_ESCAPE));
    Cancel1->OnClick = [this](TObject *s) { B_CancelaClick(s); };
    SetPopupMenu(PopupMenu1);

    Query1->DatabaseName = ModuleDatabaseName();
    // DUAL needs no table of the application. The statement is there to be opened, which brings up
    // the module's connection; its row is not read here.
    Query1->SQL->Add(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));
    Database_Login->Name = QStringLiteral("Database_Login");
    // With the prompt off, the account comes from Params and no other login window appears.
    Database_Login->LoginPrompt = false;
    Database_Login->SetDatabaseName(QStringLiteral("Database_Senha"));

    OnActivate = [this](TObject *s) { FormActivate(s); };
    OnShow = [this](TObject *s) { FormShow(s); };
    OnClose = [this](TObject *s, TCloseAction &action) { FormClose(s, action); };
    Usuario->OnExit = [this](TObject *s) { UsuarioExit(s); };
    Usuario->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { UsuarioKeyDown(s, key, shift); };
    Senha->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { SenhaKeyDown(s, key, shift); };
}

TF_Login_Confirmacao::~TF_Login_Confirmacao()
{
    ForgetPassword();
    Database_Login->Close();
    // The global is cleared only while it points to this form, so destroying an older instance
    // does not drop a newer one.
    if (F_Login_Confirmacao == this)
        F_Login_Confirmacao = nullptr;
}

void TF_Login_Confirmacao::FormActivate(TObject *)
{
    // Only the first activation proposes the logged-in user: coming back
    // from the error message must keep the name the consenting person typed.
    if (UserFilled_)
        return;
    UserFilled_ = true;
    Usuario->SetText(UsuarioBanco());
}

void TF_Login_Confirmacao::FormShow(TObject *)
{
    // The module's connection is open before a second one is made.
    Query1->Open();
}

void TF_Login_Confirmacao::FormClose(TObject *, TCloseAction &)
{
    // Only the connection and the password go here. conectou and current_user survive the close,
    // since the caller reads them after the modal window returns.
    Database_Login->Close();
    ForgetPassword();
}

void TF_Login_Confirmacao::UsuarioExit(TObject *)
{
    Usuario->SetText(Usuario->Text().toUpper());
}

void TF_Login_Confirmacao::UsuarioKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_ESCAPE)
        B_Cancela->Click();
}

void TF_Login_Confirmacao::SenhaKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_RETURN)
        B_OK->Click();
    else if (key == VK_ESCAPE)
        B_Cancela->Click();
}

void TF_Login_Confirmacao::B_OKClick(TObject *)
{
    TryConnect();
    // TryConnect reports no error and raises none for a failed login, so the state of the
    // connection is the only sign of success.
    if (Database_Login->Connected()) {
        // The name is stored only on success; after a failed attempt conectou is false and
        // current_user must not be relied on.
        current_user = Usuario->Text();
        conectou = true;
        Close();
        return;
    }
    conectou = false;
    MessageDlg(MsgSenhaNaoConfere, mtError, mbOKOnly);
    // The window stays open after a failure, so the user can try again or cancel.
    Senha->SetFocus();
}

void TF_Login_Confirmacao::TryConnect()
{
    ConectaComoUsuario(*Query1, *Database_Login, Usuario->Text(), Senha->Text());
}

void ConectaComoUsuario(TQuery &principal, TDatabase &login, const QString &usuario, const QString &senha)
{
    // Every failure (wrong password, locked account, server unreachable)
    // ends the same way: no connection, and the one message of the caller.
    try {
        // The module's query comes first: its database must be connected before its handle can
        // supply the connection used for the connector below.
        principal.Open();
        // The login must be closed before its parameters and connector change, as an earlier
        // attempt may have left it open.
        login.Close();
        const TDatabase &module = principal.Database();
        // Assign replaces the whole list, including the module's own user and password. The typed
        // account therefore has to be written after it, or the login would run as the user already
        // logged in.
        login.Params->Assign(*module.Params);
        login.Params->SetValues(ServerParam, module.Params->Values(ServerParam));
        login.Params->SetValues(UserParam, usuario);
        login.Params->SetValues(PasswordParam, senha);
        login.Connector = TDatabase::ConnectAs(module.Handle()->Connection);
        login.Open();
    } catch (...) {
        // Closing here makes Connected() false for the caller, whichever step failed. The
        // exception ends here and is not passed on.
        login.Close();
    }
    // This stands after the try block so that it runs on success and on failure alike.
    login.Params->SetValues(PasswordParam, QString());
}

void TF_Login_Confirmacao::B_CancelaClick(TObject *)
{
    conectou = false;
    Close();
}

void TF_Login_Confirmacao::BitBtn2Click(TObject *sender)
{
    B_CancelaClick(sender);
}

void TF_Login_Confirmacao::FormKeyPress(TObject *, QChar &) {}

void TF_Login_Confirmacao::ForgetPassword()
{
    Senha->Clear();
    Database_Login->Params->SetValues(PasswordParam, QString());
}

bool permiteClienteDevRomaneio()
{
    // Without a form or a confirmed login the answer is false and no query is run.
    if (!F_Login_Confirmacao || !F_Login_Confirmacao->conectou)
        return false;
    TQuery query;
    query.DatabaseName = ModuleDatabaseName();
    query.SQL->Add(QStringLiteral("SELECT PERMITE_CLIENTE_DEV_ROMANEIO"));
    query.SQL->Add(QStringLiteral("  FROM TELVO_RH.FUNCIONARIO"));
    query.SQL->Add(QStringLiteral(" WHERE USERNAME = :USUARIO"));
    query.ParamByName(QStringLiteral("USUARIO"))->SetAsString(F_Login_Confirmacao->current_user);
    query.Open();
    // The tests run from left to right, so the field is read only when a row exists. A value of 1
    // gives true; 0, null or no row gives false.
    return !query.IsEmpty() && !query.Fields(0)->IsNull() && query.Fields(0)->AsFloat() == 1;
}
