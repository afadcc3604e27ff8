#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDBLookupComboBox;
class TDataSource;
class TGroupBox;
class TLabel;
class TQuery;
class TSpeedButton;

// "Mover Pedido": moves the order list's current order to another company
// of the group, or, in undo mode, deletes the moved copy and reactivates the
// source order in its company. Made for one use by the list's move button.
class TF_DigitacaoPedidoMover : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;

public:
    explicit TF_DigitacaoPedidoMover(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoMover() override;

    // Undo mode: the list's row is a moved copy.
    bool vDesfazer = false;

    // The companies the user may move to, other than :CODIGO_EMPRESA_ORIGEM.
    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;

    TSpeedButton *B_Confirmar = nullptr;
    TGroupBox *gbPedidoOrigem = nullptr;
    TLabel *txtEmpresa = nullptr, *txtPedido = nullptr, *txtAgente = nullptr, *txtCliente = nullptr,
           *txtCategoria = nullptr, *txtTotalPedido = nullptr;
    TDBLookupComboBox *ComboEmpresa = nullptr;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void CarregaDadosPedido();
    void B_ConfirmarClick(TObject *sender);

private:
    void Move();
    void Desfaz();
};

extern TF_DigitacaoPedidoMover *F_DigitacaoPedidoMover;
