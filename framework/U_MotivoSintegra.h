#pragma once

#include "C_Single_Form5.h"

class TMemo;
class TSpeedButton;

// Asks for the free-text reason of releasing an order that failed the
// taxpayer-registry check. The caller creates it into F_MotivoSintegra,
// shows it modally and, when `ok` is true, takes the text of Memo1. "&Ok"
// (and Esc, through the base's Sair1) confirms and refuses an empty reason;
// "&Cancelar" closes without one.
class TF_MotivoSintegra : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_MotivoSintegra(TComponent *owner = nullptr);
    ~TF_MotivoSintegra() override;

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action);
    void B_SairClick(TObject *sender) override;
    void SpeedButton1Click(TObject *sender);

    TMemo *const Memo1;               // the reason typed; closing with B_Sair asks for it
    TSpeedButton *const SpeedButton1; // "&Cancelar": closes without a reason

    // The user confirmed with a reason.
    bool ok = false;
};

extern TF_MotivoSintegra *F_MotivoSintegra;

inline const QString MsgInformeMotivo = QStringLiteral("Informe um Motivo!");
