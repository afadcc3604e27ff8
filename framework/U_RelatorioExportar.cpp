/*
 * Turns the base consult window into an export dialog whose search button, relabelled as save,
 * writes the file. FormCreate makes the export engine and publishes it as F_Print_Form5, and
 * FormDestroy releases it. Between creation and the click the opener supplies Q_Registro for Excel
 * and ppRelatorio for PDF.
 */
#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include "Dialogs.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

namespace {

TLabel *Rotulo(TForm &form, const QString &caption, int top)
{
    auto *label = new TLabel(&form, &form);
    label->SetCaption(caption);
    label->SetBounds(12, top, 80, 20);
    return label;
}

// T needs a constructor taking owner and parent; the form serves as both. Returning the control
// lets the const members be set in the initialiser list.
template <class T> T *Controle(TForm &form, const char *name, int left, int top, int width)
{
    auto *control = new T(&form, &form);
    control->SetName(QString::fromLatin1(name));
    control->SetBounds(left, top, width, 22);
    return control;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(TComponent *owner)
    : TF_Consult_Form5(owner),
      cxComboFormaExportar(Controle<TComboBox>(*this, "cxComboFormaExportar", 90, 70, 160)),
      caminho(Controle<TEdit>(*this, "caminho", 90, 100, 300)),
      b_arquivo(Controle<TButton>(*this, "b_arquivo", 394, 100, 28)), SaveDialog1(new TSaveDialog(this))
{
    SetName(QStringLiteral("F_RelatorioExportar"));
    SetCaption(QStringLiteral("Exportar"));
    resize(440, 150);
    Rotulo(*this, QStringLiteral("Formato"), 72);
    Rotulo(*this, QStringLiteral("Caminho"), 102);
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    b_arquivo->SetCaption(QStringLiteral("..."));
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetDefaultExt(QStringLiteral("xlsx"));
    B_Localiza->SetCaption(QStringLiteral("&Salvar"));
    B_Localiza->SetHint(QStringLiteral("Salvar"));
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);
    b_arquivo->OnClick = [this](TObject *s) { b_arquivoClick(s); };
}

// Freeing the engine, on whatever path the window goes, clears
// F_Print_Form5 with it.
TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(TObject *sender)
{
    TF_Consult_Form5::FormCreate(sender);
    Print_.reset(CreateForm<TF_Print_Form5>());
    // A borrowed pointer: Print_ keeps the ownership.
    F_Print_Form5 = Print_.get();
}

void TF_RelatorioExportar::FormShow(TObject *sender)
{
    TF_Consult_Form5::FormShow(sender);
    // Each showing starts again at Excel, the first item.
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(TObject *sender)
{
    TF_Consult_Form5::FormDestroy(sender);
    // The engine goes only after the base class has finished its own teardown.
    Print_.reset();
}

void TF_RelatorioExportar::b_arquivoClick(TObject *)
{
    // Cancelling the dialog leaves the path already typed untouched.
    if (SaveDialog1->Execute())
        caminho->SetText(SaveDialog1->FileName());
}

void TF_RelatorioExportar::B_LocalizaClick(TObject *sender)
{
    TF_Consult_Form5::B_LocalizaClick(sender);
    const QString path = caminho->Text();
    // Without a path nothing is written; the focus moves to the field to be filled in.
    if (path.isEmpty()) {
        MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                   mtInformation, mbOKOnly);
        caminho->SetFocus();
        return;
    }
    // Compares with the item text added in the constructor, so the two must change together. Any
    // other selection exports the rows to Excel.
    if (cxComboFormaExportar->Text() == QLatin1String("PDF"))
        Print_->exportar_pdf(ppRelatorio, path + QStringLiteral(".pdf"));
    else
        Print_->exportar_excel2(Q_Registro, path);
}
