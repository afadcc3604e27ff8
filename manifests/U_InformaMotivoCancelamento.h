#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDBLookupComboBox;
class TDataSource;
class TQuery;

// "Informe o Motivo do Cancelamento": the reason a manifest of the list is
// cancelled, made for one cancel by the list's "&Cancelar".
class TF_InformaMotivoCancelamento : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Motivo_;
    std::unique_ptr<TDataSource> DS_Motivo_;

public:
    explicit TF_InformaMotivoCancelamento(TComponent *owner = nullptr);
    ~TF_InformaMotivoCancelamento() override;

    TQuery *const Q_Motivo; // every reason
    TDataSource *const DS_Motivo;
    TDBLookupComboBox *DBLKMotivo = nullptr; // "Motivo"
    TSpeedButton *B_OK = nullptr;
    TSpeedButton *B_Cancela = nullptr;

    // Shows the dialog modally: the chosen reason's key when it closed with
    // OK, else 0.
    double MotivoCancelamento();

    void FormShow(TObject *sender) override;
    void B_OKClick(TObject *sender);
    void B_SairClick(TObject *sender) override;
};

extern TF_InformaMotivoCancelamento *F_InformaMotivoCancelamento;
