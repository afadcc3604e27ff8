#pragma once

#include "C_Filter5.h"

#include <memory>

class DataSetPipeline;
class Report;
class ReportLabel;
class TEdit;
class TF_RemessaArmazemDetalhe;
class TLabel;
class TProgressBar;
class TQuery;
class TRadioButton;
class TSaveDialog;

// "Detalhe Remessa Armazenagem - Exportar": the export of the record
// window's shipment, made for one use by its "&Exportar". The data is
// generated (when it is due, or the user asks again) and the file mailed to
// the warehouse or saved where the user chooses; an error keeps the dialog
// open. A warehouse without file exchange gets the box list instead.
class TF_RemessaArmazemDetalheExportar : public TFilter5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Relatorio_;
    std::unique_ptr<DataSetPipeline> ppRemessa_;
    std::unique_ptr<Report> ppRelRemessaArmazenagem_;

public:
    explicit TF_RemessaArmazemDetalheExportar(TF_RemessaArmazemDetalhe *detalhe);
    ~TF_RemessaArmazemDetalheExportar() override;

    double vIdRemessaArmazenagem = 0;
    // The export data must be generated before anything is sent.
    bool vReprocessaArquivo = true;

    TRadioButton *rbEnviarEmail = nullptr;
    TRadioButton *rbSalvarEmArquivo = nullptr;
    TEdit *edtCaminho = nullptr; // "Caminho", always read-only
    TSpeedButton *btnCaminho = nullptr;
    TProgressBar *ggProgresso = nullptr;
    TLabel *lblArquivo = nullptr;
    TSaveDialog *SaveDialog1 = nullptr;
    TQuery *const Q_Relatorio;
    Report *const ppRelRemessaArmazenagem;

    void FormShow(TObject *sender);
    void rbEnviarEmailClick(TObject *sender);
    void rbSalvarEmArquivoClick(TObject *sender);
    void btnCaminhoClick(TObject *sender);
    void SpeedButton2Click(TObject *sender) override;

    // Generates the export data and previews the box list.
    void visualizaRelatorioRemessa();
    void GeraDadosRemessa();
    void SalvaArquivoRemessa();
    void EnviaEmailRemessa();

private:
    void CriaControles();
    void MontaRelatorio();
    void EscolheCaminho(bool arquivo);
    // The shipment's kept file followed by CR LF, written to `caminho`.
    void GravaArquivoGerado(const QString &caminho, const QByteArray &guardado);

    TF_RemessaArmazemDetalhe *Detalhe_;
    ReportLabel *lblRemessa_ = nullptr;
};

extern TF_RemessaArmazemDetalheExportar *F_RemessaArmazemDetalheExportar;
