#pragma once

#include "U_RemessaArmazemCancelamento.h"

// "Baixa Divergência Remessa Armazenagem": the reason a divergent
// shipment's divergences are written off for, made for one use by the
// record window's "&Baixar Divergências" and owned by the list. The same
// form as the cancel's reason: OK refuses a reason shorter than 10
// characters.
class TF_RemessaArmazemDetalheBaixaDivergencia : public TF_RemessaArmazemCancelamento
{
    Q_OBJECT
public:
    explicit TF_RemessaArmazemDetalheBaixaDivergencia(TComponent *owner = nullptr);
    ~TF_RemessaArmazemDetalheBaixaDivergencia() override;
};

extern TF_RemessaArmazemDetalheBaixaDivergencia *F_RemessaArmazemDetalheBaixaDivergencia;
