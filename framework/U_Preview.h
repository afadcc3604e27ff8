#pragma once

#include "NumEdit.h"

#include "ReportPreview.h"
#include "TextPrinter.h"

#include "TForm.h"

#include <optional>

class Report;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPrintDialog;
class TSpeedButton;
class TToolBar;

// The page viewer as a control of a window.
class TppViewer : public ReportPreview, public TControl
{
    Q_OBJECT
public:
    TppViewer(TComponent *owner, TWinControl *parent);
};

// Shows a report page by page with zoom and printing. The report is
// generated when the page field first takes the focus after the window is
// shown (which it does on opening), so once per showing.
class TF_Preview : public TForm
{
    Q_OBJECT
public:
    explicit TF_Preview(TComponent *owner = nullptr);

    // Binds the report (not owned) and shows the window modally.
    void Execute(Report *report);
    // Shows the pages of a text-mode print modally, with saving them as
    // text and as PDF.
    void Execute(const TextDocument &texto);

    TToolBar *const ToolBar1; // the buttons, the page number and the zoom
    TSpeedButton *const B_Sair;
    TSpeedButton *const B_Imprime;
    // Saving as PDF: shown only by the previews that offer it.
    TSpeedButton *const B_Salva;
    // Saving a text-mode print as a text file: shown for those only.
    TSpeedButton *const B_SalvaTexto;
    // The printer set-up and the e-mail of a text-mode print: shown for
    // those only. The set-up chooses the printer "Imprime" prints to.
    TSpeedButton *const B_Configura;
    TSpeedButton *const B_Email;
    TSpeedButton *const SpeedButton3; // "|<": first page
    TSpeedButton *const SpeedButton4; // "<": previous page
    TSpeedButton *const SpeedButton5; // ">": next page
    TSpeedButton *const SpeedButton6; // ">|": last page
    TNumEdit *const NumEdit1;         // the page shown; its exit goes to the page typed
    TComboBox *const AdrockComboBox1; // the zoom
    TPanel *const Panel_Status;
    TLabel *const L_Status;
    TppViewer *const ppViewer1;   // the pages
    TPopupMenu *const PopupMenu1; // the window's menu: Imprime, Ir para página, Zoom, Sair
    TMenuItem *const Imprime1;
    TMenuItem *const IrParaPagina1;
    TMenuItem *const Zoom1;
    TMenuItem *const Sair1;
    // The printer and pages "Imprime" prints to.
    TPrintDialog *const PrintDialog1;

    // The zoom entry selected on show (0, page width, unless set).
    int ZoomInicial = 0;

    void FormShow(TObject *sender);
    void NumEdit1Enter(TObject *sender);
    void NumEdit1Exit(TObject *sender);
    void NumEdit1KeyDown(TObject *sender, int &key, TShiftState shift);
    void AdrockComboBox1Change(TObject *sender);
    void B_ImprimeClick(TObject *sender);
    void B_SalvaClick(TObject *sender);
    void B_SalvaTextoClick(TObject *sender);
    void B_ConfiguraClick(TObject *sender);
    void B_EmailClick(TObject *sender);

private:
    Report *Source = nullptr;
    // The text-mode print shown instead of a report.
    std::optional<TextDocument> Texto;
    bool Executed = false;
};

extern TF_Preview *F_Preview;

// The preview of the run-time listings; a window that closes the listing
// previews left open looks for this class.
class TQRStandardPreview : public TF_Preview
{
    Q_OBJECT
public:
    using TF_Preview::TF_Preview;
};

// Creates F_Preview for one showing of the report and releases it after,
// also when the preview fails. `configure` may adjust the window first.
void VisualizaRelatorio(Report *report, const std::function<void(TF_Preview &)> &configure = {});
// The same in a listing preview (TQRStandardPreview).
void VisualizaListagem(Report *report, const std::function<void(TF_Preview &)> &configure);
// The same for the pages of a text-mode print, captioned with its title.
void VisualizaTexto(const TextDocument &texto);
