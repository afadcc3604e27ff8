/*
 * Builds the preview window in code and drives a page viewer from its buttons, popup menu, page
 * field and zoom list. Execute stores what to show and calls ShowModal; FormShow then applies the
 * starting zoom and hands the focus to the page field, and the first focus entry there produces
 * the pages. The viewer reports back through two signals, which refresh the status label and the
 * page field. The free functions at the end create a window for one showing, publish it in
 * F_Preview meanwhile and free it afterwards.
 */
#include "U_Preview.h"

#include "ReportError.h"
#include "ReportModel.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QScrollBar>

#include <algorithm>
#include <array>
#include <memory>

// Null between showings: MostraPreview sets it before the window shows and clears it after freeing
// the window.
TF_Preview *F_Preview = nullptr;

namespace {

// One line of the zoom list. Percent is read only when Mode is ZoomMode::Percent; the two fitted
// modes carry 0 there.
struct ZoomEntry
{
    const char *Text;
    ReportPreview::ZoomMode Mode;
    int Percent;
};

// The position in this table is the item index of the zoom list, and openers pick an entry by that
// number through ZoomInicial (0 fits the width, 1 the whole page). Inserting or reordering entries
// therefore changes what those openers get.
const std::array<ZoomEntry, 9> ZoomEntries{{
    {"Largura da Página", ReportPreview::ZoomMode::PageWidth, 0},
    {"Página Inteira", ReportPreview::ZoomMode::WholePage, 0},
    {"Tamanho Normal", ReportPreview::ZoomMode::Percent, 100},
    {"10%", ReportPreview::ZoomMode::Percent, 10},
    {"25%", ReportPreview::ZoomMode::Percent, 25},
    {"50%", ReportPreview::ZoomMode::Percent, 50},
    {"75%", ReportPreview::ZoomMode::Percent, 75},
    {"100%", ReportPreview::ZoomMode::Percent, 100},
    {"150%", ReportPreview::ZoomMode::Percent, 150},
}};

// This helper and the three below return the finished control, because the window's members are
// const pointers and can only be set in the constructor's initialiser list.
TSpeedButton *Button(TForm &form, TToolBar *bar, const char *name, const QString &caption,
                     const QString &hint)
{
    auto *button = new TSpeedButton(&form, bar);
    button->SetName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->SetHint(hint);
    return button;
}

TMenuItem *Item(TForm &form, TPopupMenu *menu, const char *name, const QString &caption, TShortCut shortCut)
{
    auto *item = new TMenuItem(&form, menu);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    return item;
}

TToolBar *Bar(TForm &form)
{
    auto *bar = new TToolBar(&form, &form);
    bar->SetName(QStringLiteral("ToolBar1"));
    bar->SetAlign(alTop);
    return bar;
}

TPanel *StatusPanel(TForm &form)
{
    auto *panel = new TPanel(&form, &form);
    panel->SetName(QStringLiteral("Panel_Status"));
    panel->SetAlign(alBottom);
    panel->SetHeight(22);
    return panel;
}

} // namespace

// One object is both the widget and the control. ReportPreview is the first base, so the widget
// part is already built when its pointer is handed to TControl.
TppViewer::TppViewer(TComponent *owner, TWinControl *parent)
    : ReportPreview(ParentWidgetFor(owner, parent)), TControl(this, owner)
{}

// Members are initialised in the order the class declares them, whatever the order written here.
// ToolBar1, Panel_Status and PopupMenu1 must stay declared before the controls and items built on
// them, or those would receive an uninitialised parent.
TF_Preview::TF_Preview(TComponent *owner)
    : TForm(owner), ToolBar1(Bar(*this)),
      B_Sair(Button(*this, ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"))),
      B_Imprime(Button(*this, ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                       QStringLiteral("Imprimir o relatório"))),
      B_Salva(
          Button(*this, ToolBar1, "B_Salva", QStringLiteral("Sal&va"), QStringLiteral("Salvar como PDF"))),
      B_SalvaTexto(Button(*this, ToolBar1, "B_SalvaTexto", QStringLiteral("&Texto"),
                          QStringLiteral("Salvar como texto"))),
      B_Configura(Button(*this, ToolBar1, "B_Configura", QStringLiteral("&Configurar"),
                         QStringLiteral("Configurar a impressora"))),
      B_Email(
          Button(*this, ToolBar1, "B_Email", QStringLiteral("E-&mail"), QStringLiteral("Enviar por e-mail"))),
      SpeedButton3(
          Button(*this, ToolBar1, "SpeedButton3", QStringLiteral("|<"), QStringLiteral("Primeira página"))),
      SpeedButton4(
          Button(*this, ToolBar1, "SpeedButton4", QStringLiteral("<"), QStringLiteral("Página anterior"))),
      SpeedButton5(
          Button(*this, ToolBar1, "SpeedButton5", QStringLiteral(">"), QStringLiteral("Próxima página"))),
      SpeedButton6(
          Button(*this, ToolBar1, "SpeedButton6", QStringLiteral(">|"), QStringLiteral("Última página"))),
      NumEdit1(new TNumEdit(this, ToolBar1)), AdrockComboBox1(new TComboBox(this, ToolBar1)),
      Panel_Status(StatusPanel(*this)), L_Status(new TLabel(this, Panel_Status)),
      ppViewer1(new TppViewer(this, this)), PopupMenu1(new TPopupMenu(this)),
      Imprime1(Item(*this, PopupMenu1, "Imprime1", QStringLiteral("Imprime"),
                    ShortCut(Qt::Key_P, Qt::ControlModifier))),
      IrParaPagina1(Item(*this, PopupMenu1, "IrParaPagina1", QStringLiteral("Ir para página ..."),
                         ShortCut(Qt::Key_G, Qt::ControlModifier))),
      Zoom1(
          Item(*this, PopupMenu1, "Zoom1", QStringLiteral("Zoom"), ShortCut(Qt::Key_Z, Qt::ControlModifier))),
      Sair1(Item(*this, PopupMenu1, "Sair1", QStringLiteral("Sair"), ShortCut(Qt::Key_Escape))),
      PrintDialog1(new TPrintDialog(this))
{
    SetName(QStringLiteral("F_Preview"));
    SetCaption(QStringLiteral("Visualização"));
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    setWindowState(Qt::WindowMaximized);
    // Hidden until an opener offers them: the text version of Execute shows all four, and a
    // report's opener can show single ones through its configure function.
    for (TSpeedButton *b : {B_Salva, B_SalvaTexto, B_Configura, B_Email})
        b->SetVisible(false);

    NumEdit1->SetName(QStringLiteral("NumEdit1"));
    NumEdit1->SetHint(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetWidth(60);
    NumEdit1->SetValue(1);
    NumEdit1->SetTabOrder(0);
    AdrockComboBox1->SetName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->SetHint(QStringLiteral("Zoom"));
    AdrockComboBox1->SetWidth(140);
    // Added in table order, so that an item's index finds its entry in AdrockComboBox1Change.
    for (const ZoomEntry &entry : ZoomEntries)
        AdrockComboBox1->addItem(QString::fromUtf8(entry.Text));
    L_Status->SetName(QStringLiteral("L_Status"));
    L_Status->setStyleSheet(QStringLiteral("font-weight: bold"));
    L_Status->SetAlign(alClient);
    ppViewer1->SetName(QStringLiteral("ppViewer1"));
    ppViewer1->SetAlign(alClient);
    ppViewer1->SetZoomMode(ReportPreview::ZoomMode::PageWidth);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    PrintDialog1->SetName(QStringLiteral("PrintDialog1"));
    SetPopupMenu(PopupMenu1);

    B_Sair->OnClick = [this](TObject *) { Close(); };
    B_Imprime->OnClick = [this](TObject *s) { B_ImprimeClick(s); };
    B_Salva->OnClick = [this](TObject *s) { B_SalvaClick(s); };
    B_SalvaTexto->OnClick = [this](TObject *s) { B_SalvaTextoClick(s); };
    B_Configura->OnClick = [this](TObject *s) { B_ConfiguraClick(s); };
    B_Email->OnClick = [this](TObject *s) { B_EmailClick(s); };
    SpeedButton3->OnClick = [this](TObject *) { ppViewer1->FirstPage(); };
    SpeedButton4->OnClick = [this](TObject *) { ppViewer1->PriorPage(); };
    SpeedButton5->OnClick = [this](TObject *) { ppViewer1->NextPage(); };
    SpeedButton6->OnClick = [this](TObject *) { ppViewer1->LastPage(); };
    NumEdit1->OnEnter = [this](TObject *s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](TObject *s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { NumEdit1KeyDown(s, key, shift); };
    AdrockComboBox1->OnChange = [this](TObject *s) { AdrockComboBox1Change(s); };
    // Imprime and Sair in the menu click the toolbar buttons, so both ways run the same handler.
    // The two entries between them only move the focus to the page field or the zoom list.
    Imprime1->OnClick = [this](TObject *) { B_Imprime->Click(); };
    IrParaPagina1->OnClick = [this](TObject *) { NumEdit1->SetFocus(); };
    Zoom1->OnClick = [this](TObject *) { AdrockComboBox1->SetFocus(); };
    Sair1->OnClick = [this](TObject *) { B_Sair->Click(); };

    connect(ppViewer1, &ReportPreview::StatusChanged, this,
            [this](const QString &text) { L_Status->SetCaption(text); });
    // Keeps the field in step when the page changes by button or key. Leaving the field goes to
    // the number it holds, so a stale number would throw the viewer back to an earlier page.
    connect(ppViewer1, &ReportPreview::PageChanged, this, [this](int page) { NumEdit1->SetValue(page); });
    OnShow = [this](TObject *s) { FormShow(s); };
    // The page field has to receive the focus on opening, since its OnEnter is what produces the
    // pages.
    SetActiveControl(NumEdit1);
}

// Only binds the report; the pages are made later, in NumEdit1Enter. ShowModal returns when the
// window has closed, so the report must stay alive for the whole call.
void TF_Preview::Execute(Report *report)
{
    Source = report;
    ppViewer1->SetReport(report);
    ShowModal();
}

// Keeps its own copy of the document. Once Texto is set, NumEdit1Enter shows it in preference to
// Source, and B_SalvaTextoClick has something to write.
void TF_Preview::Execute(const TextDocument &texto)
{
    Source = nullptr;
    Texto = texto;
    SetCaption(texto.Title);
    for (TSpeedButton *b : {B_Salva, B_SalvaTexto, B_Configura, B_Email})
        b->SetVisible(true);
    ShowModal();
}

void TF_Preview::FormShow(TObject *)
{
    // Must come before the zoom is applied: AdrockComboBox1Change can focus the page field, and
    // NumEdit1Enter generates only if it finds this flag false.
    Executed = false;
    AdrockComboBox1->SetItemIndex(ZoomInicial);
    // Called directly, so the zoom takes effect whether or not setting the index raises OnChange.
    AdrockComboBox1Change(AdrockComboBox1);
}

void TF_Preview::NumEdit1Enter(TObject *)
{
    // The field regains the focus many times in one showing, for instance after each zoom change;
    // only the first entry produces pages.
    if (Executed)
        return;
    // Set before the work starts, so entering the field again while the pages are being made does
    // not start a second run.
    Executed = true;
    // A text is first converted to report pages and handed over as a document, so this branch has
    // no Generate call.
    if (Texto) {
        ppViewer1->SetDocument(TextPagesAsReport(*Texto));
    } else {
        // A new showing prints the report afresh.
        ppViewer1->SetReport(Source);
        ppViewer1->Generate();
    }
    L_Status->SetCaption(ppViewer1->StatusText());
}

// Serves both leaving the field and pressing Enter in it. The cast to int drops any fraction, and
// the number goes to the viewer as typed.
void TF_Preview::NumEdit1Exit(TObject *)
{
    ppViewer1->GoToPage(static_cast<int>(NumEdit1->Value()));
}

// Lets the keyboard scroll and turn pages while the focus stays in the page field. Handled keys
// are cleared at the end; any other key, such as a digit, leaves through the default case
// untouched and still reaches the field.
void TF_Preview::NumEdit1KeyDown(TObject *sender, int &key, TShiftState shift)
{
    QScrollBar *v = ppViewer1->verticalScrollBar();
    QScrollBar *h = ppViewer1->horizontalScrollBar();
    const bool control = shift.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(sender);
        break;
    case Qt::Key_PageUp:
        // At the top of a page the key turns back one page and lands at its bottom, so reading
        // continues upwards. Elsewhere it scrolls ten steps, and the scroll bar clamps the result:
        // with a step of 20, going up from 150 asks for -50 and stops at 0, and the next press
        // turns the page.
        if (v->value() == 0) {
            ppViewer1->PriorPage();
            // The maximum is read after the page has changed, not before.
            v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // When there is nothing to scroll the maximum is 0, so the position counts as top and
        // bottom at once and each press turns the page.
        if (v->value() == v->maximum()) {
            ppViewer1->NextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        // With Ctrl the key changes the page; without it, it only scrolls within the current one.
        // End works the same way.
        control ? ppViewer1->FirstPage() : v->setValue(0);
        break;
    case Qt::Key_End:
        control ? ppViewer1->LastPage() : v->setValue(v->maximum());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    // Left and Right only scroll and never turn the page. As they are cleared below, they do not
    // move the caret in the field.
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    default:
        return;
    }
    // A zero key tells the caller that the key has been consumed.
    key = 0;
}

void TF_Preview::AdrockComboBox1Change(TObject *)
{
    const int index = AdrockComboBox1->ItemIndex();
    // An index of -1 (nothing selected) or one past the table leaves the zoom as it is.
    if (index < 0 || index >= int(ZoomEntries.size()))
        return;
    const ZoomEntry &entry = ZoomEntries[index];
    // Index 6, for example, is "75%" and sets 75 percent; indexes 0 and 1 set a fitted mode
    // instead.
    if (entry.Mode == ReportPreview::ZoomMode::Percent)
        ppViewer1->SetZoomPercent(entry.Percent);
    else
        ppViewer1->SetZoomMode(entry.Mode);
    // Gives the focus back to the page field, because the scrolling and paging keys are handled
    // only there. The test is needed as FormShow also comes through here, when the field may not
    // yet accept the focus.
    if (NumEdit1->CanFocus())
        NumEdit1->SetFocus();
}

void TF_Preview::B_ImprimeClick(TObject *)
{
    PrintDialog1->SetMinPage(1);
    // With no pages the count is raised to 1, so the dialog gets the range 1 to 1 rather than 1 to
    // 0.
    PrintDialog1->SetMaxPage(std::max(1, ppViewer1->PageCount()));
    if (PrintDialog1->Execute())
        ppViewer1->PrintTo(PrintDialog1->Printer());
}

void TF_Preview::B_SalvaClick(TObject *)
{
    TSaveDialog dialog(this);
    dialog.SetDefaultExt(QStringLiteral("pdf"));
    dialog.SetFilter(QStringLiteral("Arquivo PDF|*.pdf"));
    if (dialog.Execute())
        ppViewer1->SaveAsPdf(dialog.FileName());
}

void TF_Preview::B_SalvaTextoClick(TObject *)
{
    TSaveDialog dialog(this);
    dialog.SetDefaultExt(QStringLiteral("txt"));
    dialog.SetFilter(QStringLiteral("Arquivo texto|*.txt"));
    // Texto is tested first, so no dialog opens when a report is being shown.
    if (Texto && dialog.Execute())
        WriteTextFile(*Texto, dialog.FileName());
}

// Runs the same dialog object as printing does, so the printer chosen here is the one
// B_ImprimeClick uses later. The result is ignored because nothing is printed at this point.
void TF_Preview::B_ConfiguraClick(TObject *)
{
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(std::max(1, ppViewer1->PageCount()));
    PrintDialog1->Execute();
}

void TF_Preview::B_EmailClick(TObject *)
{
    // The module has no mail sending yet: say so rather than pretend.
    MessageDlg(QStringLiteral("Atenção! O envio de e-mail não está configurado neste módulo."), mtWarning,
               mbOKOnly);
}

namespace {

// Creates F_Preview for one showing and releases it after, also when the
// showing fails.
void MostraPreview(TF_Preview *janela, const std::function<void(TF_Preview &)> &show)
{
    F_Preview = janela;
    struct Releaser
    {
        ~Releaser()
        {
            // Freed first and cleared second, so code running during the window's destruction
            // still finds F_Preview set.
            F_Preview->Free();
            F_Preview = nullptr;
        }
    } releaser;
    show(*F_Preview);
}

// Shows `report` in `janela`, set up first by `configure` when given.
void MostraRelatorioNaJanela(TF_Preview *janela, Report *report,
                             const std::function<void(TF_Preview &)> &configure)
{
    MostraPreview(janela, [&](TF_Preview &preview) {
        // Calling an empty std::function throws, hence the test. It runs before Execute so that
        // settings such as ZoomInicial are in place when FormShow reads them.
        if (configure)
            configure(preview);
        preview.Execute(report);
    });
}

} // namespace

void VisualizaRelatorio(Report *report, const std::function<void(TF_Preview &)> &configure)
{
    // Created without an owner; MostraPreview is what frees it.
    MostraRelatorioNaJanela(new TF_Preview(), report, configure);
}

void VisualizaListagem(Report *report, const std::function<void(TF_Preview &)> &configure)
{
    MostraRelatorioNaJanela(new TQRStandardPreview(), report, configure);
}

void VisualizaTexto(const TextDocument &texto)
{
    MostraPreview(new TF_Preview(), [&](TF_Preview &preview) { preview.Execute(texto); });
}
