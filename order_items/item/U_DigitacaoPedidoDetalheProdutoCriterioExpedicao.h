#pragma once

#include "C_DetailGrid5.h"

class TDBDateEdit;
class TDBEdit;
class TPanel;
class TF_DigitacaoPedidoDetalheProduto;

// The expedition-criterion dialog: edits the current row of the item
// window's Q_CriterioExpedicao, a date range in the date modes or a lot
// number in lot mode, with the quantity. The item window makes one per use.
class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TF_DigitacaoPedidoDetalheProduto *item);
    ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() override;

    TPanel *pnlData = nullptr;
    TDBDateEdit *edtDataInicial = nullptr;
    TDBDateEdit *edtDataFinal = nullptr;
    TPanel *pnlNumeroLote = nullptr;
    TDBEdit *edtNumeroLote = nullptr;
    TPanel *pnlQuantidade = nullptr;
    TDBEdit *edtQuantidade = nullptr;

    void FormShow(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;

private:
    TF_DigitacaoPedidoDetalheProduto *Item_;
};

extern TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao *F_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
