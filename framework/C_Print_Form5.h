#pragma once

#include "FileLauncher.h"

#include "TForm.h"

class Report;
class TDataSet;
class TPrintDialog;
class TQuery;
class TSpeedButton;
class TToolBar;
class TF_RelatorioExportar;

// The base of the print-parameter windows: the descendant lays out its
// parameters and binds B_Visualiza and B_Imprime (B_VisualizaClick and
// B_ImprimeClick); the base runs them behind a guard, so a second click
// while the first still runs is ignored. It also carries the report and
// data exports the export window uses.
class TF_Print_Form5 : public TForm
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(TComponent *owner = nullptr);
    ~TF_Print_Form5() override;

    TToolBar *const ToolBar1; // holds B_Visualiza, B_Imprime, B_Exportar and B_Envia
    TSpeedButton *const B_Visualiza;
    TSpeedButton *const B_Imprime;
    TSpeedButton *const B_Exportar;
    TSpeedButton *const B_Envia;
    TSpeedButton *const B_Sair;
    TPrintDialog *const PrintDialog1; // the printer and pages; B_Configura opens it

    // For descendants; the base does not read them.
    TQuery *MainTable = nullptr;
    Report *ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    virtual void FormCreate(TObject *sender);
    virtual void FormShow(TObject *sender);
    virtual void B_VisualizaClick(TObject *sender);
    virtual void B_ImprimeClick(TObject *sender);
    void FormKeyPress(TObject *sender, QChar &key);
    void B_ConfiguraClick(TObject *sender);
    void B_SairClick(TObject *sender);
    void ClickVisualiza(TObject *sender);
    void ClickImprime(TObject *sender);

    // Shows the report in a preview window created for this one showing.
    void Preview(TObject *sender, Report *report);

    // The first NumeroTotalColunas fields (0 = all) of every record to a
    // workbook at caminho: a title row, each cell a number, a date or a
    // text by what its text reads as, columns widened to their contents.
    // Asks before replacing a file; failures reach the error window. The
    // exports say so and write nothing when there is no query or report.
    void exportar_excel(TDataSet *Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // Every field of every record to the workbook caminho (sheet
    // "Relatório", typed by field), replacing it; then offers to open it.
    // Shows what failed instead of raising.
    void exportar_excel2(TDataSet *Q_Registro, const QString &caminho);
    // The report to the PDF file caminho; asks before replacing a file.
    void exportar_pdf(Report *ppRelatorio, const QString &caminho);
    // The export window for the query and the report, shown once.
    void exportar_relatorio(TDataSet *Q_Registro, Report *ppRelatorio, int NumeroTotalColunas);
    // Opens a saved workbook with the program associated with it; warns
    // when none can. Never raises.
    bool abrePlanilha(const QString &fileName);

    // How abrePlanilha opens a file; replaceable for tests and platforms
    // without a desktop.
    FileLauncher Abridor;

private:
    void Guarda(TObject *sender, const TNotifyEvent &handler);

    bool BotaoClicado = false;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
};

extern TF_Print_Form5 *F_Print_Form5;
