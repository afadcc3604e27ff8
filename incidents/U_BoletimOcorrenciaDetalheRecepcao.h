#pragma once

#include "C_Filter5.h"

#include "Variant.h"

class TEdit;
class TLabel;
class TObject;
class TSpeedButton;

// Asks where the received goods of a report go: the reception destination
// and the warehouse of the report's company, each with its search. The
// caller reads the two edits' texts after an OK.
class TF_BoletimOcorrenciaDetalheRecepcao : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_BoletimOcorrenciaDetalheRecepcao(TComponent *owner = nullptr);

    // The report's company, whose warehouses are offered.
    Variant CodigoEmpresa;

    TEdit *EdtDestino = nullptr;
    TSpeedButton *BtnDestino = nullptr;
    TLabel *LblDestino = nullptr;
    TEdit *edtAlmoxarifado = nullptr;
    TSpeedButton *btnAlmoxarifado = nullptr;
    TLabel *lblAlmoxarifado = nullptr;

    void BtnDestinoClick(TObject *sender);
    void EdtDestinoExit(TObject *sender);
    void btnAlmoxarifadoClick(TObject *sender);
    void edtAlmoxarifadoExit(TObject *sender);
    void SpeedButton2Click(TObject *sender) override;

private:
    bool RecusandoDestino_ = false;
};

extern TF_BoletimOcorrenciaDetalheRecepcao *F_BoletimOcorrenciaDetalheRecepcao;
