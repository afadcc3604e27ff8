#pragma once

#include "C_Filter5.h"

#include <memory>

class DataSetPipeline;
class Report;
class ReportLabel;
class TEdit;
class TF_RemessaArmazemDetalhe;
class TLabel;
class TOpenDialog;
class TProgressBar;
class TQuery;

// "Detalhe Remessa Armazenagem -  Importar": the warehouse's return file of
// the record window's shipment, made for one use by its "&Fechar". The
// import closes the dialog when the shipment closed without divergences;
// otherwise it shows the divergence report and stays. A warehouse without
// file exchange is closed by hand (ImportarManual) without the dialog.
class TF_RemessaArmazemDetalheImportar : public TFilter5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_RelDivergencia_;
    std::unique_ptr<DataSetPipeline> ppDivergencia_;
    std::unique_ptr<Report> ppRelDivergencia_;

public:
    explicit TF_RemessaArmazemDetalheImportar(TF_RemessaArmazemDetalhe *detalhe);
    ~TF_RemessaArmazemDetalheImportar() override;

    double vIdRemessaArmazenagem = 0;
    int vQtdeDivergencia = 0;
    // "F" or "D" once the import or the manual close gave the shipment its
    // state; empty while nothing was imported.
    QString vSituacao;

    TEdit *edtArquivo = nullptr; // "Arquivo", read-only
    TSpeedButton *btnArquivo = nullptr;
    TSpeedButton *B_Divergencia = nullptr;
    TProgressBar *ggProgresso = nullptr;
    TLabel *lbInformation = nullptr;
    TOpenDialog *OpenDialog1 = nullptr;
    TQuery *const Q_RelDivergencia;
    Report *const ppRelDivergencia;

    void FormShow(TObject *sender);
    void btnArquivoClick(TObject *sender);
    void SpeedButton2Click(TObject *sender) override;
    void B_DivergenciaClick(TObject *sender);

    // True when the shipment closed without divergences.
    bool ImportaArquivoRetorno();
    // Closes the shipment as fully received.
    void ImportarManual();

private:
    void CriaControles();
    void MontaRelatorio();
    double ChaveDoDetalhe() const;

    TF_RemessaArmazemDetalhe *Detalhe_;
    ReportLabel *lblRemessa_ = nullptr;
};

extern TF_RemessaArmazemDetalheImportar *F_RemessaArmazemDetalheImportar;
