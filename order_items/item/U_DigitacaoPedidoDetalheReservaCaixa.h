#pragma once

// The box dialog of the order item's reservations: the available boxes of
// the item's product; reserving inserts one reservation per ticked box.

#include "SelecaoReserva.h"

class TF_DigitacaoPedidoDetalheReservaCaixa : public TSelecaoReserva
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto *item);
    ~TF_DigitacaoPedidoDetalheReservaCaixa() override;

    void B_GravaClick(TObject *sender) override;
};

extern TF_DigitacaoPedidoDetalheReservaCaixa *F_DigitacaoPedidoDetalheReservaCaixa;
