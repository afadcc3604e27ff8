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

    TPanel *Panel1 = nullptr;   // the release's identity and the commercial agreement
    TDBEdit *DBEdit3 = nullptr; // representative (CODIGO_ENTIDADE_REPRESENTANTE); its exit checks it
    TDBText *DBText3 = nullptr; // representative's name
    TSpeedButton *SpeedButton2 = nullptr; // "...": searches representatives (F3 in DBEdit3)
    TDBEdit *DBEdit1 = nullptr;           // customer (CODIGO_ENTIDADE_CLIENTE); its exit checks it
    TDBText *DBText1 = nullptr;           // customer's name
    TSpeedButton *SpeedButton8 = nullptr; // "...": searches customers (F3 in DBEdit1)
    TDBCheckBox *ckhLiberarRede = nullptr;
    TDBEdit *DBEdit5 = nullptr;           // price table ("Número Tabela"); its exit checks it
    TDBText *DBText5 = nullptr;           // price table's name
    TSpeedButton *SpeedButton3 = nullptr; // "...": searches price tables (F3 in DBEdit5)
    TDBEdit *DBEdit6 = nullptr;           // payment terms (CODIGO_CONDICAO_PAGAMENTO); its exit checks them
    TDBText *DBText6 = nullptr;           // payment terms' name
    TSpeedButton *SpeedButton4 = nullptr; // "...": searches payment terms (F3 in DBEdit6)
    TDBEdit *DBEdit2 = nullptr;           // product (CODIGO_PRODUTO); its exit checks it
    TDBText *DBText2 = nullptr;           // product's description
    TSpeedButton *SpeedButton1 = nullptr; // "...": searches products (F3 in DBEdit2)
    TDBDateEdit *AdrockDBDateTimeEdit1 = nullptr; // release date ("Data"); its exit rereads the table price
    TGroupBox *gbAcordoComercial = nullptr;
    TLabel *dblblDescontoFixo = nullptr;
    TLabel *lblVlrValorTabela = nullptr;
    TDBCheckBox *chkDescontoAcrescido = nullptr;
    TPanel *Panel2 = nullptr;   // the expected quantity row
    TDBEdit *DBEdit9 = nullptr; // expected quantity (PESO_MINIMO_LIBERACAO); its exit rereads the table price
    TPanel *Panel3 = nullptr;   // prices, flags, commission and user
    TDBText *DBText4 = nullptr; // previous price (PRECO_ANTERIOR)
    TDBEdit *DBEdit4 = nullptr; // released price (PRECO_LIBERADO); its exit warns beyond the user's limit
    TDBCheckBox *DBChk_VendaLiberada = nullptr;
    TDBText *DBText8 = nullptr; // previous cost price (PRECO_CUSTO_ANTERIOR)
    TDBEdit *DBEdit8 = nullptr; // released cost price (PRECO_CUSTO_LIBERADO); cxDBCheckBox1 opens it
    TDBCheckBox *cxDBCheckBox1 = nullptr;     // "Altera Preço Custo" (ALTERA_PRECO_CUSTO): opens DBEdit8
    TDBEdit *DBEdit7 = nullptr;               // commission (COMISSAO); AdrockDBCheckBox1 opens it
    TDBCheckBox *AdrockDBCheckBox1 = nullptr; // "Altera Comissão" (ALTERA_COMISSAO): opens DBEdit7
    TDBText *DBText7 = nullptr;               // the releasing user ("Usuário Liberação")

protected:
    // Binds every data control of the release to the list's data source.
    void LigaAoRegistro(TDataSource *registro);
};
