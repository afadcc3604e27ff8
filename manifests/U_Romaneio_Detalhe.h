#pragma once

#include "C_DetailGrid2.h"

#include <memory>

class TDataSource;
class TF_Romaneio;
class TGroupBox;
class TcxGrid;
class TcxGridDBTableView;

// The record window of a load manifest, on the current row of the manifest
// list's Q_Romaneio: header, vehicle and plates, seal, carrier, driver and
// the orders on the manifest. Here it stands in for the full window and
// only shows the manifest.
class TF_Romaneio_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Pedidos_;
    std::unique_ptr<TDataSource> DS_Pedidos_;

public:
    explicit TF_Romaneio_Detalhe(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe() override;

    // Binds the controls to the list's data source.
    void SetLista(TF_Romaneio *lista);

    // The orders on the manifest shown.
    TQuery *const Q_Pedidos;
    TDataSource *const DS_Pedidos;
    TGroupBox *gbCabecalho = nullptr;
    TGroupBox *gbVeiculo = nullptr;
    TcxGrid *cxGridPedidos = nullptr;
    TcxGridDBTableView *cxGridPedidosDBTableView1 = nullptr; // cxGridPedidos's view (DS_Pedidos), read-only

    void FormShow(TObject *sender) override;

private:
    void CriaCampos();
    void CriaGradePedidos();
};

extern TF_Romaneio_Detalhe *F_Romaneio_Detalhe;
