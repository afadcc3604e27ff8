#pragma once

#include "C_Single_Form5.h"

class TMemo;

// Shows a cancellation reason, read-only, until "&OK" closes it. The
// caller creates it for one use into F_VisualizaMotivoCancelamentoPedido,
// calls ShowMotivo and frees it.
class TF_VisualizaMotivoCancelamentoPedido : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_VisualizaMotivoCancelamentoPedido(TComponent *owner = nullptr);
    ~TF_VisualizaMotivoCancelamentoPedido() override;

    // The memo holds only AMotivo, as one line; the dialog is shown modally.
    void ShowMotivo(const QString &AMotivo);

    TMemo *const MM_Motivo;
};

extern TF_VisualizaMotivoCancelamentoPedido *F_VisualizaMotivoCancelamentoPedido;
