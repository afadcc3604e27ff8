#pragma once

#include "C_Single_Form5.h"

class TLabel;
class TMemo;
class TMenuItem;
class TNumEdit;
class TSpeedButton;

// "Cortar Produto do Pedido": cuts part of the quantity of the order record
// window's current item, with a justification, so that it can be brought
// back later. Made for one use by the record window.
class TF_DigitacaoPedidoCorteProduto : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoCorteProduto(TComponent *owner = nullptr);

    TSpeedButton *btnCortarProduto = nullptr;
    TMenuItem *CortarProduto1 = nullptr;
    // The item as the record window's item dataset holds it.
    TLabel *txtProduto = nullptr, *txtNomeProduto = nullptr, *txtQuantidade = nullptr, *txtUnidade = nullptr,
           *txtValorUnitario = nullptr, *txtQuantidadeOriginal = nullptr, *txtQuantidadeCortada = nullptr;
    TNumEdit *nedtQtdeCortar = nullptr;
    TMemo *mmJustificativa = nullptr;

    void FormShow(TObject *sender) override;
    void btnCortarProdutoClick(TObject *sender);
    // Enter or Tab cut once a quantity and a justification are typed.
    void FormKeyUp(TObject *sender, int &key, TShiftState shift);
};

extern TF_DigitacaoPedidoCorteProduto *F_DigitacaoPedidoCorteProduto;
