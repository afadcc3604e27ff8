#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDBLookupComboBox;
class TDataSource;
class TQuery;

// "Informe o Motivo da Remoção de Pedidos Romaneio": the reason orders are
// taken off a manifest, made for one removal by the manifest record window.
// On a manifest the routing system returned, "&OK" asks whether every order
// is to go (FRoteirizado).
class TF_InformarMotivoRemocaoPedido : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_MotivoRemocaoPedido_;
    std::unique_ptr<TDataSource> DS_MotivoRemocaoPedido_;

public:
    explicit TF_InformarMotivoRemocaoPedido(TComponent *owner = nullptr);
    ~TF_InformarMotivoRemocaoPedido() override;

    TQuery *const Q_MotivoRemocaoPedido; // every reason
    TDataSource *const DS_MotivoRemocaoPedido;
    TDBLookupComboBox *DBLKMotivo = nullptr; // "Motivo"
    TSpeedButton *B_OK = nullptr;
    TSpeedButton *B_Cancela = nullptr;

    // The user accepted taking every order of a routed manifest off.
    bool FRoteirizado = false;

    // Shows the dialog modally: the chosen reason's key when it closed with
    // OK, else 0.
    double MotivoRemocao();

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void B_OKClick(TObject *sender);
    void B_SairClick(TObject *sender) override;
};

extern TF_InformarMotivoRemocaoPedido *F_InformarMotivoRemocaoPedido;
