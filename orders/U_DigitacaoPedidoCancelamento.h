#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDBLookupComboBox;
class TDataSource;
class TQuery;
class TSpeedButton;

// "Motivo Cancelamento Pedido": cancels an order for the reason chosen,
// first voiding its card payment at the acquirer when the order is paid by
// card through the checkout. Made for one use by the order list.
class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Motivo_;
    std::unique_ptr<TDataSource> DS_Motivo_;
    std::unique_ptr<TQuery> Q_Pedido_;

public:
    explicit TF_DigitacaoPedidoCancelamento(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoCancelamento() override;

    // The order's SEQUENCIAL_PEDIDO.
    double pedido = 0;

    // The reasons the user may give, after a blank one with key 0.
    TQuery *const Q_Motivo;
    TDataSource *const DS_Motivo;
    // The order's payment link and its payment species, for the card step.
    TQuery *const Q_Pedido;

    TSpeedButton *btnConfirmar = nullptr;
    TDBLookupComboBox *cmbMotivo = nullptr;

    void FormShow(TObject *sender) override;
    void btnConfirmarClick(TObject *sender);
    // Voids the order's card payment and deletes its payment link at the
    // checkout when it has them; true when the cancellation may go on. A
    // call the checkout refuses raises with that call's text.
    bool CancelaPagamentoCartao(const QString &idPedido);
};

extern TF_DigitacaoPedidoCancelamento *F_DigitacaoPedidoCancelamento;
