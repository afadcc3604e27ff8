#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDBGrid;
class TDataSet;
class TDataSource;
class TQuery;

// "Histórico Transação Pagamento": the card transactions the checkout
// recorded for one order, read only. Made for one use by the order record
// window, which names the order before showing it.
class TF_HistoricoTransacaoPagamento : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_HistoricoTransacaoPagamento_;
    std::unique_ptr<TDataSource> DS_HistoricoTransacaoPagamento_;

public:
    explicit TF_HistoricoTransacaoPagamento(TComponent *owner = nullptr);
    ~TF_HistoricoTransacaoPagamento() override;

    TQuery *const Q_HistoricoTransacaoPagamento;
    TDataSource *const DS_HistoricoTransacaoPagamento;
    TDBGrid *cxGridHistorico = nullptr;

    void SetSequencialPedido(double ASequencialPedido);
    void FormShow(TObject *sender) override;
    void Q_HistoricoTransacaoPagamentoAfterOpen(TDataSet *dataSet);

private:
    double VSequencialPedido = 0;
};

extern TF_HistoricoTransacaoPagamento *F_HistoricoTransacaoPagamento;
