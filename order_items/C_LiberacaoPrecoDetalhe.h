#pragma once

#include "C_DetailGrid5.h"

class TCheckBox;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TDataSource;
class TGroupBox;
class TLabel;
class TPanel;

// The layout of the price-release record window: the release's identity
// (representative to date) on Panel1 with the commercial agreement box, the
// expected quantity on Panel2, prices, flags, commission and user on Panel3.
class TCF_LiberacaoPrecoDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_LiberacaoPrecoDetalhe(TComponent *owner = nullptr);

    TPanel *Panel1 = nullptr;
    TDBEdit *DBEdit3 = nullptr;
    TDBText *DBText3 = nullptr;
    TSpeedButton *SpeedButton2 = nullptr;
    TDBEdit *DBEdit1 = nullptr;
    TDBText *DBText1 = nullptr;
    TSpeedButton *SpeedButton8 = nullptr;
    TDBCheckBox *ckhLiberarRede = nullptr;
    TDBEdit *DBEdit5 = nullptr;
    TDBText *DBText5 = nullptr;
    TSpeedButton *SpeedButton3 = nullptr;
    TDBEdit *DBEdit6 = nullptr;
    TDBText *DBText6 = nullptr;
    TSpeedButton *SpeedButton4 = nullptr;
    TDBEdit *DBEdit2 = nullptr;
    TDBText *DBText2 = nullptr;
    TSpeedButton *SpeedButton1 = nullptr;
    TDBDateEdit *AdrockDBDateTimeEdit1 = nullptr;
    TGroupBox *gbAcordoComercial = nullptr;
    TLabel *dblblDescontoFixo = nullptr;
    TLabel *lblVlrValorTabela = nullptr;
    TDBCheckBox *chkDescontoAcrescido = nullptr;
    TPanel *Panel2 = nullptr;
    TDBEdit *DBEdit9 = nullptr;
    TPanel *Panel3 = nullptr;
    TDBText *DBText4 = nullptr;
    TDBEdit *DBEdit4 = nullptr;
    TDBCheckBox *DBChk_VendaLiberada = nullptr;
    TDBText *DBText8 = nullptr;
    TDBEdit *DBEdit8 = nullptr;
    TDBCheckBox *cxDBCheckBox1 = nullptr;
    TDBEdit *DBEdit7 = nullptr;
    TDBCheckBox *AdrockDBCheckBox1 = nullptr;
    TDBText *DBText7 = nullptr;

protected:
    // Binds every data control of the release to the list's data source.
    void LigaAoRegistro(TDataSource *registro);
};
