#pragma once

#include "C_DetailGrid5.h"

class TDBEdit;
class TDBText;
class TF_DigitacaoPedidoDetalheProduto;

// The export-reference dialog: edits the current row of the item window's
// Q_ItemPedidoExportacao (R.E., the inbound invoice and the quantity
// exported from it). The item window makes it at its creation and frees it
// at its destruction.
class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheProdutoExportacao(TF_DigitacaoPedidoDetalheProduto *item);
    ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;

    TDBEdit *DBEditRE = nullptr;
    TDBEdit *DBEditnota = nullptr;
    TSpeedButton *btnNE = nullptr;
    TDBText *DBTextNotaEntrada = nullptr;
    TDBText *DBTextSerie = nullptr;
    TDBText *DBTextDataEntrada = nullptr;
    TDBText *DBTextFornecedor = nullptr;
    TDBEdit *DBEditqtd = nullptr;

    void FormShow(TObject *sender) override;
    void btnNEClick(TObject *sender);
    void DBEditnotaExit(TObject *sender);
    void DBEditnotaKeyDown(TObject *sender, int &key, TShiftState shift);

private:
    TF_DigitacaoPedidoDetalheProduto *Item_;
};

extern TF_DigitacaoPedidoDetalheProdutoExportacao *F_DigitacaoPedidoDetalheProdutoExportacao;
