#pragma once

#include "C_DetailGrid5.h"

#include <memory>

class TDataSource;
class TF_RemessaArmazem;
class TGroupBox;
class TcxGrid;
class TcxGridDBTableView;

// The record window of a warehouse storage shipment, on the current row of
// the shipment list's MainTable: the header and the lines. Here it stands in
// for the full window and only shows the shipment.
class TF_RemessaArmazemDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Itens_;
    std::unique_ptr<TDataSource> DS_Itens_;

public:
    explicit TF_RemessaArmazemDetalhe(TComponent *owner = nullptr);
    ~TF_RemessaArmazemDetalhe() override;

    // Binds the controls to the list's data source.
    void SetLista(TF_RemessaArmazem *lista);

    // The shipment's lines.
    TQuery *const Q_Itens;
    TDataSource *const DS_Itens;
    // The release for shipping belongs to the shipment's own windows; the
    // stand-in offers it disabled.
    TSpeedButton *B_LiberarExpedicao = nullptr;
    TGroupBox *gbCabecalho = nullptr;
    TcxGrid *cxGridItens = nullptr;
    TcxGridDBTableView *cxGridItensDBTableView1 = nullptr; // cxGridItens's view (DS_Itens), read-only

    void FormShow(TObject *sender) override;
};

extern TF_RemessaArmazemDetalhe *F_RemessaArmazemDetalhe;
