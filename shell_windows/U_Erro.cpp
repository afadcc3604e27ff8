/*
 * Presents application errors in a borderless window that paints its own background, frame and
 * icon, set up once in the constructor. Each error enters through Translate: accounting errors try
 * the list of inconsistencies first, and whatever is not listed there is translated by the
 * database and shown modally. Loading the library registers the window's slot and the handler, and
 * the slot keeps F_Erro up to date for the handler to use.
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
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <memory>

// Written only by the registered slot; while it is null, errors go to the application's plain
// message instead.
TF_Erro *F_Erro = nullptr;

namespace {

template <class T> T *Named(TForm &form, const char *name, TWinControl *parent = nullptr)
{
    // Ownership goes to the form, so callers keep the pointer without deleting it.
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

const QColor Vermelho(0xc6, 0x28, 0x28);
const QColor VermelhoEscuro(0x8e, 0x16, 0x16);
// The tinted strip down the left of the window, behind the icon.
constexpr int FaixaIcone = 84;

// A red disc with a white cross: what marks the window as an error.
QPixmap IconeErro(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents. Clearing it to transparent lets the tinted strip show
    // around the disc.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline: at side 48 the disc runs from 1.5 to 46.5, and half
    // of the 1.5 pen falls outside it without being clipped.
    const QRectF disc(1.5, 1.5, side - 3, side - 3);
    // The light spot sits up and to the left of the middle: at side 48 its centre is 15.36 instead
    // of 24 on both axes, with a radius of 36.
    QRadialGradient shade(disc.center() - QPointF(side * 0.18, side * 0.18), side * 0.75);
    shade.setColorAt(0, QColor(0xef, 0x5a, 0x55));
    shade.setColorAt(1, Vermelho);
    painter.setBrush(shade);
    painter.setPen(QPen(VermelhoEscuro, 1.5));
    painter.drawEllipse(disc);
    painter.setPen(QPen(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap));
    // At side 48 the arms run from 15.36 to 32.64, well inside the disc even with their round
    // caps.
    const double near = side * 0.32;
    const double far = side - near;
    painter.drawLine(QPointF(near, near), QPointF(far, far));
    painter.drawLine(QPointF(far, near), QPointF(near, far));
    return pixmap;
}

// White paper with a red bar on top, a tinted strip for the icon, a thin
// frame (the window has no border of its own) and a rule over the button.
QPixmap FundoErro(QSize size, int linhaBotao)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QLinearGradient strip(0, 0, 0, size.height());
    strip.setColorAt(0, QColor(0xfd, 0xec, 0xea));
    strip.setColorAt(1, QColor(0xf7, 0xd6, 0xd4));
    // Painting order matters: the red bar goes over the top of the strip, and the frame comes last
    // so that nothing covers it.
    painter.fillRect(QRect(0, 0, FaixaIcone, size.height()), strip);
    painter.fillRect(QRect(0, 0, size.width(), 5), Vermelho);
    painter.setPen(QColor(0xe2, 0xe2, 0xe2));
    // In a window 420 wide the rule runs from 96 to 408, the same left and right edges as the
    // memo.
    painter.drawLine(FaixaIcone + 12, linhaBotao, size.width() - 12, linhaBotao);
    painter.setPen(VermelhoEscuro);
    // A one-pixel outline takes one pixel more than the rectangle's size, so 419 by 219 fills 420
    // by 220 exactly; the full size would lose the right and bottom edges.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return pixmap;
}

void RunBlock(const QString &block)
{
    ModuleQuery(block)->ExecSQL();
}

QString TranslatedMessage(const QString &raw)
{
    auto query = ModuleQuery(QStringLiteral("select telvo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    // Bound as a parameter, so the message's own quotes never become part of the SQL.
    query->ParamByName(QStringLiteral("1"))->SetAsString(raw);
    query->Open();
    return query->FieldByName(QStringLiteral("mensagem"))->AsString();
}

} // namespace

TF_Erro::TF_Erro(TComponent *owner)
    : TForm(owner), Image1(Named<TImage>(*this, "Image1")), Image2(Named<TImage>(*this, "Image2")),
      Memo1(Named<TMemo>(*this, "Memo1")), PopupMenu1(NamedMenu(*this)),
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
    // Takes its size from the form, so it has to follow the resize above.
    Image2->SetBounds(0, 0, width(), height());
    Image2->SetPicture(FundoErro(size(), 164));
    // Image2 is created after Image1 and would cover it, so the background is sent beneath its
    // siblings.
    Image2->lower();
    // Centres the icon in the strip: (84 - 48) / 2 = 18 on each side.
    Image1->SetBounds((FaixaIcone - 48) / 2, 22, 48, 48);
    Image1->SetPicture(IconeErro(48));
    Memo1->SetBounds(FaixaIcone + 12, 22, 312, 134);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(bsNone);
    Memo1->SetPopupMenu(PopupMenu1);
    SpeedButton1->SetCaption(QStringLiteral("&OK"));
    // Centred under the memo: 96 + 116 = 212. Its top at 174 lies ten pixels below the rule at
    // 164.
    SpeedButton1->SetBounds(FaixaIcone + 12 + (312 - 80) / 2, 174, 80, 30);
    // Gives the keyboard the same way out as the button, since both run SpeedButton1Click.
    Fechar1->SetShortCut(ShortCut(VK_RETURN));
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    Fechar1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->OnClick = [this](TObject *s) { Copiarinformaestcnicas1Click(s); };
}

void TF_Erro::SpeedButton1Click(TObject *)
{
    // Setting a result is what makes ShowModal return; the form itself lives on for later errors.
    SetModalResult(mrOk);
}

QString TF_Erro::InformacoesTecnicas() const
{
    const QString crlf = QStringLiteral("\r\n");
    // Pairs the text on screen with the raw one. When the lookup failed, both sections hold the
    // same message.
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + Memo1->Text() + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject *)
{
    QGuiApplication::clipboard()->setText(InformacoesTecnicas());
}

void TF_Erro::ShowTranslated(const QString &message)
{
    // Kept first, so the copy command has the raw text whatever the lookup does.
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
    // Records the inconsistencies before they are queried. An exception here leaves the method at
    // once, skipping the clearing block.
    RunBlock(QStringLiteral("BEGIN\n  TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\nEND;"));
    bool listed = false;
    // Holds any exception from the listing so that the clearing block still runs; it is rethrown
    // afterwards.
    std::exception_ptr failure;
    try {
        FormPtr<TF_ProcessarContabilizacaoInconsistencia> window(
            CreateForm<TF_ProcessarContabilizacaoInconsistencia>(this));
        window->Q_Inconsistencia->Close();
        window->Q_Inconsistencia->Open();
        // An empty result opens no window and returns false, which tells Translate to show the
        // error itself.
        listed = !window->Q_Inconsistencia->IsEmpty();
        if (listed)
            window->ShowModal();
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after the list window has been closed and destroyed, since its rows are needed until
    // then.
    RunBlock(QStringLiteral("BEGIN\n  TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;\n"
                            "  DELETE TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO;\nEND;"));
    if (failure)
        std::rethrow_exception(failure);
    return listed;
}

void TF_Erro::Translate(TObject *, const std::exception &error)
{
    // The test short-circuits: without the case-sensitive mark CTB_ONLINE no accounting block is
    // run at all.
    const QString message = ExceptionMessage(error);
    try {
        // A posting that recorded nothing to list must not look like a
        // success: its error is shown as any other.
        if (!message.contains(QLatin1String("CTB_ONLINE")) || !ShowInconsistencies())
            ShowTranslated(message);
    } catch (const std::exception &inner) {
        // A failure in the accounting step is shown in place of the error that led to it.
        ShowTranslated(ExceptionMessage(inner));
    }
}

void RegistraJanelaErro()
{
    // The slot's create function makes a TF_Erro, which is what makes the static_cast in its store
    // function valid.
    shell::RegisterGlobalWindow(shell::GlobalWindow::Erro,
                                {[](TComponent *owner) -> TForm * { return CreateForm<TF_Erro>(owner); },
                                 [](TForm *form) { F_Erro = static_cast<TF_Erro *>(form); }});
    // Looks at F_Erro on each error, so registering before any window has been created is fine.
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
