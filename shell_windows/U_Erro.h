#pragma once

#include "TForm.h"

#include <exception>

class TImage;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;

// The error window: every error no window handles comes here once the host
// has handed its connection over. It shows the user text the database gives
// for the raw message and keeps the raw message for support. An error of
// the online accounting posting ("CTB_ONLINE") lists the inconsistencies it
// recorded instead, and clears them.
class TF_Erro : public TForm
{
    Q_OBJECT
public:
    explicit TF_Erro(TComponent *owner = nullptr);

    // The application's handler of unhandled errors. Never raises.
    void Translate(TObject *sender, const std::exception &error);
    void SpeedButton1Click(TObject *sender);
    void Copiarinformaestcnicas1Click(TObject *sender);

    // The text the clipboard receives.
    QString InformacoesTecnicas() const;

    // The window's two pictures: the error icon and the background behind
    // everything (drawn here, not loaded).
    TImage *const Image1;         // the error icon, left of the text
    TImage *const Image2;         // the background behind the whole window
    TMemo *const Memo1;           // the translated message, read-only; PopupMenu1 on it
    TPopupMenu *const PopupMenu1; // the message's menu: copy technical information, close
    TMenuItem *const Copiarinformaestcnicas1;
    TMenuItem *const Fechar1;
    TSpeedButton *const SpeedButton1; // "&OK": closes the window

    QString sMensagemTecnica;

private:
    void ShowTranslated(const QString &message);
    // The accounting path; false when the posting recorded no inconsistency.
    bool ShowInconsistencies();
};

extern TF_Erro *F_Erro;

// Puts the error window in the module's load sequence (created at load,
// freed by LibExit) and makes Translate the handler DBSync installs.
void RegistraJanelaErro();
