#pragma once

#include "C_Single_Form.h"

#include <memory>

class TColumn;
class TDBGrid;
class TDataSource;
class TQuery;
struct TDrawColumnCellArgs;

// "Itens Pedido": one order's items with what is to be invoiced and what
// was cut, the cut rows in red. The assembly windows make one for each use.
class TF_Romaneio_Detalhe_Itens_Pedido : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Itens_Pedido_;
    std::unique_ptr<TDataSource> DS_Itens_Pedido_;

public:
    explicit TF_Romaneio_Detalhe_Itens_Pedido(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Itens_Pedido() override;

    TQuery *const Q_Itens_Pedido;
    TDataSource *const DS_Itens_Pedido;
    TDBGrid *DBGrid1 = nullptr;

    // Binds the order and opens its items.
    void AbreItens(double pedido);
    void DBGrid1DrawColumnCell(TObject *sender, TDrawColumnCellArgs &args);
    void DBGrid1TitleClick(TColumn *column);
};

extern TF_Romaneio_Detalhe_Itens_Pedido *F_Romaneio_Detalhe_Itens_Pedido;

namespace romaneio {
// The order's items shown modally in a window made and released for it.
void MostraItensPedido(TComponent *owner, double pedido);
} // namespace romaneio
