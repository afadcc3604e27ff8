/*
 * Shows an application error in a modal window, worded by the database where it can be asked, and
 * keeps the raw text for copying. Unhandled exceptions arrive at Translate, which either lists
 * accounting inconsistencies in a window of their own or passes the message to ShowTranslated. A
 * static initialiser registers both the window and the handler, which meet in the global F_Erro.
 * One window serves successive errors, so its memo and sMensagemTecnica describe the last one
 * shown.
 */
#include "U_Erro.h"

#include "ModuleQuery.h"
#include "ModuleRegistry.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TQuery.h"
#include "UiExceptions.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

// Null until the registered slot stores a window here, and again once it stores null; the handler
// tests it on each error.
TF_Erro *F_Erro = nullptr;

namespace {

template <class T> T *Named(TForm &form, const char *name, TWinControl *parent = nullptr)
{
    // The form is passed as owner, so the raw pointer is not deleted here.
    auto *component = new T(&form, parent);
    component->SetName(QString::fromLatin1(name));
    return component;
}

TPopupMenu *NamedMenu(TForm &form)
{
    auto *menu = new TPopupMenu(&form);
    menu->SetName(QStringLiteral("PopupMenu1"));
    return menu;
}

TMenuItem *MenuItem(TForm &form, TPopupMenu *menu, const char *name, const QString &caption)
{
    auto *item = new TMenuItem(&form, menu);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(caption);
    return item;
}

void RunBlock(const QString &block)
{
    ModuleQuery(block)->ExecSQL();
}

QString TranslatedMessage(const QString &raw)
{
    auto query = ModuleQuery(QStringLiteral("select telvo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    // The message travels as a bound parameter, so quotes inside it cannot break the statement.
    query->ParamByName(QStringLiteral("1"))->SetAsString(raw);
    query->Open();
    return query->FieldByName(QStringLiteral("mensagem"))->AsString();
}

} // namespace

TF_Erro::TF_Erro(TComponent *owner)
    : TForm(owner), Image1(Named<TImage>(*this, "Image1")), Memo1(Named<TMemo>(*this, "Memo1")),
      PopupMenu1(NamedMenu(*this)),
      Copiarinformaestcnicas1(MenuItem(*this, PopupMenu1, "Copiarinformaestcnicas1",
                                       QStringLiteral("Copiar informações técnicas"))),
      Fechar1(MenuItem(*this, PopupMenu1, "Fechar1", QStringLiteral("Fechar"))),
      SpeedButton1(Named<TSpeedButton>(*this, "SpeedButton1"))
{
    SetName(QStringLiteral("F_Erro"));
    SetCaption(QStringLiteral("Mensagem"));
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetColor(clWhite);
    resize(420, 220);
    Image1->SetBounds(12, 12, 48, 48);
    Memo1->SetBounds(72, 12, 336, 150);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(bsNone);
    Memo1->SetPopupMenu(PopupMenu1);
    SpeedButton1->SetCaption(QStringLiteral("&OK"));
    SpeedButton1->SetBounds(170, 176, 80, 30);
    // Return closes the window through the menu item, which shares its handler with the OK button.
    Fechar1->SetShortCut(ShortCut(VK_RETURN));
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    Fechar1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->OnClick = [this](TObject *s) { Copiarinformaestcnicas1Click(s); };
}

void TF_Erro::SpeedButton1Click(TObject *)
{
    // Ends ShowModal without freeing the form, which stays ready for the next error.
    SetModalResult(mrOk);
}

QString TF_Erro::InformacoesTecnicas() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + Memo1->Text() + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject *)
{
    QGuiApplication::clipboard()->setText(InformacoesTecnicas());
}

void TF_Erro::ShowTranslated(const QString &message)
{
    // Stored before the lookup, so the raw text is kept even when the lookup throws.
    sMensagemTecnica = message;
    QString text;
    try {
        text = TranslatedMessage(message);
    } catch (const std::exception &) {
        // Without the database (a lost connection) the raw message is all
        // there is to show; raising here would lose the user's error.
        text = message;
    }
    Memo1->SetText(text);
    ShowModal();
}

bool TF_Erro::ShowInconsistencies()
{
    // Runs outside the try: if it throws, nothing below is reached and Translate shows that error.
    RunBlock(QStringLiteral("BEGIN\n  TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\nEND;"));
    bool listed = false;
    // A failure while listing is held until the clearing block has run, then rethrown, so the
    // recorded rows do not stay behind for the next accounting error.
    std::exception_ptr failure;
    try {
        FormPtr<TF_ProcessarContabilizacaoInconsistencia> window(
            CreateForm<TF_ProcessarContabilizacaoInconsistencia>(this));
        // Closing first makes Open run the query again, after the rows have been recorded.
        window->Q_Inconsistencia->Close();
        window->Q_Inconsistencia->Open();
        listed = !window->Q_Inconsistencia->IsEmpty();
        if (listed)
            window->ShowModal();
    } catch (...) {
        failure = std::current_exception();
    }
    RunBlock(QStringLiteral("BEGIN\n  TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;\n"
                            "  DELETE TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO;\nEND;"));
    if (failure)
        std::rethrow_exception(failure);
    return listed;
}

void TF_Erro::Translate(TObject *, const std::exception &error)
{
    // "ORA-20001: CTB_ONLINE - ..." with two recorded rows opens the list and leaves this window
    // unused; with no rows the same message is shown here. The match is case-sensitive.
    const QString message = ExceptionMessage(error);
    try {
        // A posting that recorded nothing to list must not look like a
        // success: its error is shown as any other.
        if (!message.contains(QLatin1String("CTB_ONLINE")) || !ShowInconsistencies())
            ShowTranslated(message);
    } catch (const std::exception &inner) {
        ShowTranslated(ExceptionMessage(inner));
    }
}

void RegistraJanelaErro()
{
    shell::RegisterGlobalWindow(shell::GlobalWindow::Erro,
                                {[](TComponent *owner) -> TForm * { return CreateForm<TF_Erro>(owner); },
                                 [](TForm *form) { F_Erro = static_cast<TF_Erro *>(form); }});
    // F_Erro is read when an error arrives, not at registration, so the handler can be installed
    // before the window exists.
    shell::RegisterUnhandledExceptionHandler([](TObject *sender, const std::exception &e) {
        if (F_Erro)
            F_Erro->Translate(sender, e);
        else
            Application.ShowException(e);
    });
}

namespace {
// The module's load sequence finds the error window once this library is in.
[[maybe_unused]] const bool Registered = (RegistraJanelaErro(), true);
} // namespace
