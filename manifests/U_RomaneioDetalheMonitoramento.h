#pragma once

#include "C_Single_Form5.h"

class TEdit;

// "Informe o número do Protocolo Monitoramento ": the protocol of a trip
// sent to the monitoring service by other means, asked by the manifest
// record window's "Marcar Enviado".
class TF_RomaneioDetalheMonitoramento : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_RomaneioDetalheMonitoramento(TComponent *owner = nullptr);
    ~TF_RomaneioDetalheMonitoramento() override;

    TEdit *edtProtocolo = nullptr; // "Número Protocolo", up to 10 characters
    TSpeedButton *B_Confirmar = nullptr;
    // The accepted number, once the dialog closed with OK.
    int numeroProtocolo = 0;

    void FormShow(TObject *sender) override;
    void B_ConfirmarClick(TObject *sender);
    void B_SairClick(TObject *sender) override;
};

extern TF_RomaneioDetalheMonitoramento *F_RomaneioDetalheMonitoramento;
