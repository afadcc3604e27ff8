#pragma once

// The pallet dialog of the order item's reservations: the pallets holding
// available boxes of the item's product; reserving takes the ticked pallets
// while the item still lacks units, the last one partly.

#include "SelecaoReserva.h"

class TF_DigitacaoPedidoDetalheReservaPallet : public TSelecaoReserva
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto *item);
    ~TF_DigitacaoPedidoDetalheReservaPallet() override;

    void B_GravaClick(TObject *sender) override;
};

extern TF_DigitacaoPedidoDetalheReservaPallet *F_DigitacaoPedidoDetalheReservaPallet;
