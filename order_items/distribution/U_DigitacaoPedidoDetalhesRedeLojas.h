#pragma once

#include "C_Single_Form5.h"

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TQuery;
class TSpeedButton;
class TcxGrid;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

namespace distribuicaorede {
class PedidoDaDistribuicao;
struct LojaDaRede;
} // namespace distribuicaorede

// "Redes Lojas": the stores of the network of an order's customer, of which
// the user ticks up to 50 as the destinations of the order's distribution.
// Made for one use by the order record window's "Destinos".
class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_RedesLojas_, Q_LocalizaColuna_;
    std::unique_ptr<TDataSource> DS_RedesLojas_;

public:
    TF_DigitacaoPedidoDetalhesRedeLojas(TComponent *owner, distribuicaorede::PedidoDaDistribuicao &pedido);
    ~TF_DigitacaoPedidoDetalhesRedeLojas() override;

    TQuery *const Q_RedesLojas, *const Q_LocalizaColuna;
    TSpeedButton *B_Adicionar = nullptr;
    TcxGrid *cxGridRedesLojas = nullptr;
    TcxGridDBTableView *cxGridRedesLojasDBTV = nullptr;
    // The number of ticked stores.
    int Contador = 0;

    void FormShow(TObject *sender) override;
    void cxGridRedesLojasDBTVSELECIONADOPropertiesChange(TObject *sender);
    void B_AdicionarClick(TObject *sender);
    void cxGridRedesLojasDBTVCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);

private:
    double SequencialPedido() const;
    // The lowest free columns for the newly ticked stores, the columns of
    // the unticked ones emptied with their quantities; all of it one unit.
    void GravaEscolha();
    // The list's stores, ticked before and now, with their columns as the
    // distribution holds them.
    std::vector<distribuicaorede::LojaDaRede> Lojas();

    distribuicaorede::PedidoDaDistribuicao &Pedido_;
};

extern TF_DigitacaoPedidoDetalhesRedeLojas *F_DigitacaoPedidoDetalhesRedeLojas;
