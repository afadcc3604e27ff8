#pragma once

#include "TDatabase.h"
#include "TForm.h"
#include "TQuery.h"

class TEdit;
class TImage;
class TLabel;
class TSpeedButton;
class TToolBar;

// "Login": the password of the database user who is taking orders off a
// manifest, proved by opening a second connection with it; made for one
// removal by the manifest record window. The user name is the session's
// and cannot be changed. The password is taken as typed, never kept: the
// field and the connection's parameters lose it after each try and when the
// dialog goes, and the second connection closes with the dialog.
class TF_Login_Romaneio : public TForm
{
    Q_OBJECT
public:
    explicit TF_Login_Romaneio(TComponent *owner = nullptr);
    ~TF_Login_Romaneio() override;

    TToolBar *ToolBar1 = nullptr;
    TSpeedButton *B_OK = nullptr;
    TSpeedButton *B_Cancela = nullptr;
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;                    // "Digite o nome e a Senha do Usuário"
    TEdit *EDT_Usuario = nullptr;                // "Usuário", the session's, disabled
    TEdit *EDT_Senha = nullptr;                  // "Senha"
    TQuery *const Q_ServerName = &Q_ServerName_; // opens the module's connection first
    TDatabase *const Database_Login = &Database_Login_;

    // The typed password opened a connection.
    bool Connected = false;

    void FormCreate(TObject *sender);
    void FormActivate(TObject *sender);
    void B_OKClick(TObject *sender);
    void B_CancelaClick(TObject *sender);
    void FormKeyDown(TObject *sender, int &key, TShiftState shift);

private:
    TQuery Q_ServerName_;
    TDatabase Database_Login_;
};

extern TF_Login_Romaneio *F_Login_Romaneio;
