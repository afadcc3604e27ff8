#pragma once

// The distribution grid of an order over its customer's network, placed by
// the order record window on its tab "Distribuição Rede": one row per item
// with the quantity each chosen store receives, one column per store.

#include "Variant.h"

#include <QString>

#include <memory>
#include <vector>

class TComponent;
class TDataSet;
class TDataSource;
class TQuery;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBBandedColumn;
class TcxGridDBBandedTableView;

namespace distribuicaorede {

class PedidoDaDistribuicao;

class TDistribuicaoRede
{
public:
    // `itens` is the record window's Q_ItemDistribuicaoRede; `grid` its
    // cxGridDistribuicaoRede, whose banded view this builds.
    TDistribuicaoRede(TComponent *owner, TcxGrid *grid, TQuery *itens, PedidoDaDistribuicao &pedido);
    ~TDistribuicaoRede();

    TQuery *const Q_ItemDistribuicaoRede;
    TUpdateSQL *UPD_ItemDistribuicaoRede() const { return Upd_.get(); }
    TQuery *Q_LocalizaColuna() const { return Localiza_.get(); }
    TcxGridDBBandedTableView *View = nullptr;
    // QUANTIDADE_1 ... QUANTIDADE_50, index k - 1.
    std::vector<TcxGridDBBandedColumn *> ColunasQuantidade;

    // Closes the grid query and opens it again for the order.
    void AbreItens();
    // Completion, query and columns again.
    void MontaColunasDistribuicaoRede();
    // "Destinos": the header saved and back in edit, the stores dialog
    // (owned by `dono`) shown, released and the grid rebuilt, also when
    // showing it failed.
    void EscolheLojas(TComponent *dono);
    // The row's total with column `coluna` holding `novoValor`.
    double calculaTotalDistribuido(const Variant &novoValor, int coluna) const;
    // The editor validation of quantity column `coluna`.
    void ValidaQuantidade(int coluna, Variant &displayValue, QString &errorText, bool &error);
    // The quantity columns are read-only once the order is closed.
    void SomenteLeitura(bool somenteLeitura);
    // A row still in edit is posted.
    void PostaLinha();

    void Q_ItemDistribuicaoRedeBeforePost(TDataSet *dataSet);
    void Q_ItemDistribuicaoRedeAfterPost(TDataSet *dataSet);
    void Q_ItemDistribuicaoRedeAfterOpen(TDataSet *dataSet);

private:
    void CriaColunas();

    PedidoDaDistribuicao &Pedido_;
    TcxGrid *Grid_;
    std::unique_ptr<TUpdateSQL> Upd_;
    std::unique_ptr<TQuery> Localiza_;
    std::unique_ptr<TDataSource> Source_;
};

// "Operação não permitida! A quantidade total distribuída ..."
QString TextoTotalAcimaDoPedido();

} // namespace distribuicaorede
