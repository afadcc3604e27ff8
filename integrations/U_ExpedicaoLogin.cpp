/*
 * Proves a typed database user and password by opening a second connection with them, then decides
 * whether that account may release a manifest. AutorizaLiberacao shows the dialog modally; leaving
 * the password box with text in it clicks OK, whose handler tries the connection and sets
 * Conectou. The decision reads Conectou and the Usuario box after the dialog has closed, so the
 * form must outlive ShowModal.
 */
#include "U_ExpedicaoLogin.h"

#include "ExpedicaoConsultaSefazSQL.h"
#include "U_Login_Confirmacao.h"
#include "U_RotinasBanco.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QStyle>

TF_ExpedicaoLogin *F_ExpedicaoLogin = nullptr;

namespace {

const QString PasswordParam = QStringLiteral("PASSWORD");

TLabel *NovoRotulo(TForm &form, const char *name, const QString &caption, int left, int top)
{
    auto *label = new TLabel(&form);
    label->SetName(QString::fromLatin1(name));
    label->SetCaption(caption);
    label->SetBounds(left, top, 240, 16);
    return label;
}

TEdit *NovaCaixa(TForm &form, const char *name, int top)
{
    auto *edit = new TEdit(&form);
    edit->SetName(QString::fromLatin1(name));
    edit->SetBounds(150, top, 180, 22);
    return edit;
}

TImage *NovaImagem(TForm &form)
{
    auto *image = new TImage(&form);
    image->SetName(QStringLiteral("Image1"));
    image->SetBounds(14, 52, 48, 48);
    image->SetPicture(form.style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    return image;
}

} // namespace

TF_ExpedicaoLogin::TF_ExpedicaoLogin(TComponent *owner)
    : TFilter(owner), Image1(NovaImagem(*this)),
      Label1(NovoRotulo(*this, "Label1", QStringLiteral("Digite o nome do usuário e a senha"), 80, 46)),
      Label2(NovoRotulo(*this, "Label2", QStringLiteral("Usuário"), 80, 76)),
      Usuario(NovaCaixa(*this, "Usuario", 72)),
      Label3(NovoRotulo(*this, "Label3", QStringLiteral("Senha"), 80, 106)),
      Senha(NovaCaixa(*this, "Senha", 102))
{
    SetName(QStringLiteral("F_ExpedicaoLogin"));
    SetCaption(QStringLiteral("Login"));
    resize(353, 144);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Label2->SetWidth(60);
    Label3->SetWidth(60);

    Usuario->SetCharCase(ecUpperCase);
    Senha->setEchoMode(QLineEdit::Password);
    Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    Principal_.DatabaseName = ModuleDatabaseName();
    Principal_.SQL->Add(QStringLiteral("SELECT /*PRG #9001*/ * FROM DUAL"));
    Database_Login->Name = QStringLiteral("Database_Login");
    Database_Login->LoginPrompt = false;
    Database_Login->SetDatabaseName(QStringLiteral("Database_Login"));

    OnShow = [this](TObject *s) { FormShow(s); };
    OnClose = [this](TObject *s, TCloseAction &action) { FormClose(s, action); };
    OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { FormKeyDown(s, key, shift); };
    Usuario->OnExit = [this](TObject *s) { UsuarioExit(s); };
    Senha->OnExit = [this](TObject *s) { SenhaExit(s); };
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin()
{
    // Repeats the wipe for a form destroyed without FormClose having run.
    EsqueceSenha();
    Database_Login->Close();
    // Destroying an older instance leaves the pointer to a newer one alone.
    if (F_ExpedicaoLogin == this)
        F_ExpedicaoLogin = nullptr;
}

void TF_ExpedicaoLogin::FormShow(TObject *)
{
    // Each showing starts from the module's own user and from a failed state, so an earlier
    // success does not carry over.
    Usuario->SetText(UsuarioBanco());
    Senha->SetFocus();
    Conectou = false;
}

void TF_ExpedicaoLogin::FormClose(TObject *, TCloseAction &)
{
    EsqueceSenha();
}

void TF_ExpedicaoLogin::FormKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_ESCAPE)
        B_Cancela->Click();
}

void TF_ExpedicaoLogin::UsuarioExit(TObject *)
{
    Usuario->SetText(Usuario->Text().toUpper());
}

void TF_ExpedicaoLogin::SenhaExit(TObject *)
{
    // B_OKClick empties the box before it closes the form or shows its message, so the loss of
    // focus that follows finds no text and does not click OK again.
    if (!Senha->Text().isEmpty())
        B_OK->Click();
}

void TF_ExpedicaoLogin::B_OKClick(TObject *)
{
    ConectaComoUsuario(Principal_, *Database_Login, Usuario->Text(), Senha->Text());
    // Wiped before the outcome is tested, so both branches below leave without the password.
    EsqueceSenha();
    if (Database_Login->Connected()) {
        Conectou = true;
        Current_User = UsuarioBanco();
        Codigo_User = CodigoUsuarioBanco();
        Close();
        return;
    }
    Conectou = false;
    MessageDlg(MsgSenhaNaoConfere, mtError, mbOKOnly);
    Current_User.clear();
    Senha->SetFocus();
}

void TF_ExpedicaoLogin::EsqueceSenha()
{
    Senha->Clear();
    Database_Login->Params->SetValues(PasswordParam, QString());
}

namespace expedicao {

bool LiberaSemConsulta(const QString &usuario)
{
    // The name is bound trimmed and in upper case, so " ana " is looked up as "ANA". Only the
    // value 1 grants the right.
    return consulta::PrimeiroValor(SqlLiberaPedidoSemSintegra(),
                                   {{"USUARIO", Variant(usuario.trimmed().toUpper())}})
               .ToInt() == 1;
}

bool AutorizaLiberacao(TComponent *dono)
{
    // The FormPtr below owns the form; the global is a plain alias that the destructor resets.
    F_ExpedicaoLogin = CreateForm<TF_ExpedicaoLogin>(dono);
    FormPtr<TF_ExpedicaoLogin> login(F_ExpedicaoLogin);
    try {
        login->ShowModal();
    } catch (...) {
        Abort();
    }
    if (!login->Conectou)
        return false;
    // The consent of an account without the right is no consent.
    const QString digitado = login->Usuario->Text().trimmed().toUpper();
    // The module's own user passes here without a lookup, because validarPedidosSemConsulta has
    // tested that right before calling. A new caller has to do the same. Another account needs the
    // right itself.
    if (digitado != UsuarioBanco().trimmed().toUpper() && !LiberaSemConsulta(digitado)) {
        MessageDlg(MsgSemPermissaoLiberar, mtWarning, mbOKOnly);
        return false;
    }
    return true;
}

} // namespace expedicao
