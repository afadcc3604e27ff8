#pragma once

#include "C_DetailGrid5.h"

// The incident record window. For now only the base record window, so the
// list can hand its header over; its header fields, lookups and item list
// come with the record window itself.
class TF_BoletimOcorrenciaDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_BoletimOcorrenciaDetalhe(TComponent *owner = nullptr);
};

extern TF_BoletimOcorrenciaDetalhe *F_BoletimOcorrenciaDetalhe;
