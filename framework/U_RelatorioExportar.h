#pragma once

#include "C_Consult_Form5.h"

#include <memory>

class Report;
class TButton;
class TComboBox;
class TDataSet;
class TEdit;
class TF_Print_Form5;
class TSaveDialog;

// Asks for the format (Excel or PDF) and the path of an export and writes
// it with its own print base; stays open for another export.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(TComponent *owner = nullptr);
    ~TF_RelatorioExportar() override;

    TComboBox *const cxComboFormaExportar;
    TEdit *const caminho;
    TButton *const b_arquivo;
    TSaveDialog *const SaveDialog1; // b_arquivo's file choice (.xlsx), into caminho

    // Set by the opener.
    TDataSet *Q_Registro = nullptr;
    Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormDestroy(TObject *sender) override;
    void B_LocalizaClick(TObject *sender) override;
    void b_arquivoClick(TObject *sender);

    // The export engine this window created (also F_Print_Form5 while the
    // window lives).
    TF_Print_Form5 *Exportador() const { return Print_.get(); }

private:
    FormPtr<TF_Print_Form5> Print_;
};

extern TF_RelatorioExportar *F_RelatorioExportar;
