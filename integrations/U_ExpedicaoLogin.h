#pragma once

// "Login": the account that authorises releasing a manifest whose orders
// could not be looked up at the registry. The dialog proves the typed user
// and password by opening a second connection with them beside the
// module's own. The password is taken as typed and never kept: the box and
// the connection parameters lose it after every attempt and at close.

#include "C_Filter.h"

#include "TDatabase.h"
#include "TQuery.h"

#include <QString>

class TComponent;
class TEdit;
class TImage;
class TLabel;

class TF_ExpedicaoLogin : public TFilter
{
    Q_OBJECT
public:
    explicit TF_ExpedicaoLogin(TComponent *owner = nullptr);
    ~TF_ExpedicaoLogin() override;

    void FormShow(TObject *sender);
    void FormClose(TObject *sender, TCloseAction &action);
    void FormKeyDown(TObject *sender, int &key, TShiftState shift);
    void UsuarioExit(TObject *sender);
    void SenhaExit(TObject *sender);
    void B_OKClick(TObject *sender) override;

    TImage *const Image1;
    TLabel *const Label1;
    TLabel *const Label2;
    TEdit *const Usuario;
    TLabel *const Label3;
    TEdit *const Senha;
    TDatabase *const Database_Login = &Database_Login_;

    bool Conectou = false;
    // After a success, the module's own database user and its id.
    QString Current_User;
    int Codigo_User = 0;

private:
    void EsqueceSenha();

    TQuery Principal_; // the module's connection, whose server the login reuses
    TDatabase Database_Login_;
};

extern TF_ExpedicaoLogin *F_ExpedicaoLogin;

inline const QString MsgSemPermissaoLiberar = QStringLiteral("Usuário sem permissão para Liberar Romaneio");

namespace expedicao {

// The user's LIBERA_PEDIDO_SEM_SINTEGRA is 1 (false without a staff row).
bool LiberaSemConsulta(const QString &usuario);
// Shows "Login" owned by `dono` and answers whether a valid account was
// typed whose user may release without the registry check; a typed account
// without the right is warned and refused. An error while the dialog is up
// frees it and aborts the caller's action.
bool AutorizaLiberacao(TComponent *dono);

} // namespace expedicao
