#pragma once

#include "C_Filter5.h"

class TMemo;

// "Cancelamento Remessa Armazenagem": the reason a pending shipment is
// cancelled for, made for one use by the shipment list. OK refuses a reason
// shorter than 10 characters.
class TF_RemessaArmazemCancelamento : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_RemessaArmazemCancelamento(TComponent *owner = nullptr);
    ~TF_RemessaArmazemCancelamento() override;

    TMemo *memMotivo = nullptr; // "Motivo"

    // The reason as typed.
    QString Motivo() const;

    void SpeedButton2Click(TObject *sender) override;

protected:
    // The same dialog asking the reason of another action.
    TF_RemessaArmazemCancelamento(TComponent *owner, const char *nome, const char *legenda,
                                  const char *recusa);

private:
    QString Recusa_; // the refusal of a short reason
};

extern TF_RemessaArmazemCancelamento *F_RemessaArmazemCancelamento;
