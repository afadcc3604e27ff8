/*
 * Confirms the session user's password by trying it on a separate database connection.
 * FormActivate fills in the user, B_OKClick makes the attempt, and the state of Database_Login
 * afterwards decides the result. A failed attempt keeps the dialog open for another, while success
 * sets Connected and closes with mrOk. The constructor wires the events by hand, and Enter and Esc
 * are routed to the two buttons.
 */
#include "U_Login_Romaneio.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_Login_Confirmacao.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QStyle>

TF_Login_Romaneio *F_Login_Romaneio = nullptr;

TF_Login_Romaneio::TF_Login_Romaneio(TComponent *owner) : TForm(owner)
{
    SetName(QStringLiteral("F_Login_Romaneio"));
    SetCaption(QStringLiteral("Login"));
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    resize(300, 170);
    ToolBar1 = CriaControle<TToolBar>(this, this, "ToolBar1", 0, 0, 300, 30);
    ToolBar1->SetAlign(alTop);
    B_OK = CriaControle<TSpeedButton>(this, ToolBar1, "B_OK", 0, 0, 70, 26);
    B_OK->SetCaption(QStringLiteral("&OK"));
    B_Cancela = CriaControle<TSpeedButton>(this, ToolBar1, "B_Cancela", 70, 0, 80, 26);
    B_Cancela->SetCaption(QStringLiteral("&Cancela"));
    Image1 = CriaControle<TImage>(this, this, "Image1", 12, 44, 48, 48);
    Image1->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(40, 40));
    Label1 = CriaControle<TLabel>(this, this, "Label1", 70, 40, 224, 18);
    Label1->SetCaption(QStringLiteral("Digite o nome e a Senha do Usuário"));
    CriaControle<TLabel>(this, this, "Label2", 70, 72, 60, 18)->SetCaption(QStringLiteral("Usuário"));
    EDT_Usuario = CriaControle<TEdit>(this, this, "EDT_Usuario", 130, 68, 156, 22);
    EDT_Usuario->SetEnabled(false);
    CriaControle<TLabel>(this, this, "Label3", 70, 104, 60, 18)->SetCaption(QStringLiteral("Senha"));
    EDT_Senha = CriaControle<TEdit>(this, this, "EDT_Senha", 130, 100, 156, 22);
    EDT_Senha->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is the asterisk.
    EDT_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    // The query uses the module's database, while Database_Login gets a name of its own so that
    // the two connections stay apart.
    Q_ServerName->DatabaseName = ModuleDatabaseName();
    Q_ServerName->SQL->Add(QStringLiteral("select * from dual"));
    Database_Login->Name = QStringLiteral("Database_Login");
    // The component must not put up its own login prompt, as this dialog supplies the user and
    // password.
    Database_Login->LoginPrompt = false;
    Database_Login->SetDatabaseName(QStringLiteral("Database_Login"));

    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnActivate = [this](TObject *s) { FormActivate(s); };
    OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { FormKeyDown(s, key, shift); };
    // The focus normally sits in the password field, so its keys need the same handler as the
    // form's.
    EDT_Senha->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { FormKeyDown(s, key, shift); };
    B_OK->OnClick = [this](TObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject *s) { B_CancelaClick(s); };
}

TF_Login_Romaneio::~TF_Login_Romaneio()
{
    EDT_Senha->Clear();
    Database_Login->Close();
    if (F_Login_Romaneio == this)
        F_Login_Romaneio = nullptr;
}

void TF_Login_Romaneio::FormCreate(TObject *)
{
    Connected = false;
}

void TF_Login_Romaneio::FormActivate(TObject *)
{
    // Set on each activation from the session, never from typed input. The focus then goes to the
    // password, the only field left to fill.
    EDT_Usuario->SetText(UsuarioBanco());
    if (EDT_Senha->CanFocus())
        EDT_Senha->SetFocus();
}

void TF_Login_Romaneio::B_OKClick(TObject *)
{
    ConectaComoUsuario(*Q_ServerName, *Database_Login, EDT_Usuario->Text(), EDT_Senha->Text());
    EDT_Senha->Clear();
    // The connection's own state is the verdict; it is read after the field is emptied, so success
    // and failure both leave the field blank.
    Connected = Database_Login->Connected();
    if (Connected) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(QStringLiteral("Usuário e senha não combinam!"), mtError, mbOKOnly);
    if (EDT_Senha->CanFocus())
        EDT_Senha->SetFocus();
}

void TF_Login_Romaneio::B_CancelaClick(TObject *)
{
    SetModalResult(mrCancel);
}

void TF_Login_Romaneio::FormKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_RETURN) {
        // Zeroing the key marks it as handled, so it is not processed a second time after the
        // button's click has run.
        key = 0;
        B_OK->Click();
    } else if (key == VK_ESCAPE) {
        key = 0;
        B_Cancela->Click();
    }
}
