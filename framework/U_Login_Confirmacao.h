#pragma once

#include "C_Filter.h"

#include "TDatabase.h"
#include "TQuery.h"

#include <QString>

class TEdit;
class TLabel;
class TMenuItem;
class TPopupMenu;

// The consent of a second person: they type their own database user name
// and password, and the dialog proves them by opening a second connection
// with that account on the module's server. The caller creates it owned by
// its window, stores it in F_Login_Confirmacao, shows it modally, reads
// `conectou` (and the consenting user), and frees it.
//
// The password is taken as typed (an account's password may have upper
// case), is never shown or kept: the field and the connection parameters
// lose it after every attempt and when the dialog closes, and the second
// connection is closed with the dialog.
class TF_Login_Confirmacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Login_Confirmacao(TComponent *owner = nullptr);
    ~TF_Login_Confirmacao() override;

    void FormActivate(TObject *sender);
    void FormShow(TObject *sender);
    void FormClose(TObject *sender, TCloseAction &action);
    void UsuarioExit(TObject *sender);
    void UsuarioKeyDown(TObject *sender, int &key, TShiftState shift);
    void SenhaKeyDown(TObject *sender, int &key, TShiftState shift);
    void B_OKClick(TObject *sender) override;
    void B_CancelaClick(TObject *sender) override;
    void BitBtn2Click(TObject *sender);
    // Enter does not move between the two fields.
    void FormKeyPress(TObject *sender, QChar &key) override;

    TLabel *const Label1; // "Digite o nome do usuário e a senha"
    TLabel *const Label2; // "Usuário", before Usuario
    TEdit *const Usuario;
    TLabel *const Label3; // "Senha", before Senha
    TEdit *const Senha;
    TPopupMenu *const PopupMenu1; // the window's menu: Ok, Cancel (Esc)
    TMenuItem *const Ok1;
    TMenuItem *const Cancel1;
    TQuery *const Query1 = &Query1_; // opens the module's connection, whose server the login reuses
    TDatabase *const Database_Login = &Database_Login_;

    // The typed user and password opened a connection.
    bool conectou = false;
    // The user name that succeeded.
    QString current_user;
    // Not set by the dialog.
    int codigo_user = 0;

private:
    // Opens Database_Login with the typed account next to the module's
    // connection; every failure leaves it closed.
    void TryConnect();
    void ForgetPassword();

    TQuery Query1_;
    TDatabase Database_Login_;
    bool UserFilled_ = false;
};

extern TF_Login_Confirmacao *F_Login_Confirmacao;

// Whether the account confirmed in F_Login_Confirmacao may accept a
// defaulting customer on a load manifest (TELVO_RH.FUNCIONARIO's
// PERMITE_CLIENTE_DEV_ROMANEIO = 1). Read on the module's connection for
// the account that connected, never for the one already logged in; false
// when nobody connected or the user has no staff row. Database errors
// reach the caller.
bool permiteClienteDevRomaneio();

// Opens `login` with the account typed (`usuario`, `senha`) next to the
// module's connection that `principal` reaches (opened first when needed),
// on the same server and with its other parameters. Every failure (a wrong
// password, a locked account, no server) leaves `login` closed; the
// password is not kept in its parameters either way.
void ConectaComoUsuario(TQuery &principal, TDatabase &login, const QString &usuario, const QString &senha);

inline const QString MsgSenhaNaoConfere = QStringLiteral("Senha e usuário não combinam !");
