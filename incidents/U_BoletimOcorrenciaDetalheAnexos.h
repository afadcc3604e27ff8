#pragma once

#include "C_DetailGrid5.h"

class TDBEdit;
class TDBMemo;
class TOpenDialog;
class TSpeedButton;
class TF_BoletimOcorrenciaDetalhe;

// The attachment dialog of the incident record window, on its list of
// attachments `qryDocumentos`: a new attachment is stored the moment its
// file is chosen, with the observation typed so far; saving the dialog then
// writes the observation. The file of a stored attachment is never replaced.
class TF_BoletimOcorrenciaDetalheAnexos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_BoletimOcorrenciaDetalheAnexos(TF_BoletimOcorrenciaDetalhe *detalhe);
    ~TF_BoletimOcorrenciaDetalheAnexos() override;

    TDBEdit *dbeArquivo = nullptr;
    TDBMemo *dbObservacao = nullptr;
    TSpeedButton *b_BuscaArquivo = nullptr;
    TOpenDialog *opdArquivo = nullptr;

    void FormShow(TObject *sender) override;
    void B_NovoClick(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;
    void b_BuscaArquivoClick(TObject *sender);

private:
    // After a cancelled choice of file no row is pending: nothing to save.
    bool NadaPendente() const;
    // Stores the chosen file as a new attachment of the record window's
    // report; its key.
    double InsereAnexo(const QString &arquivo, const QString &observacao);
    // The list reopened on the attachment `chave`, in edit when it is there,
    // with the focus on the observation.
    void EditaAnexo(double chave);

    TF_BoletimOcorrenciaDetalhe *Detalhe_;
};

extern TF_BoletimOcorrenciaDetalheAnexos *F_BoletimOcorrenciaDetalheAnexos;
