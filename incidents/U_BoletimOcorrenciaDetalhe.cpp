#include "U_BoletimOcorrenciaDetalhe.h"

TF_BoletimOcorrenciaDetalhe *F_BoletimOcorrenciaDetalhe = nullptr;

TF_BoletimOcorrenciaDetalhe::TF_BoletimOcorrenciaDetalhe(TComponent *owner) : TF_DetailGrid5(owner)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalhe"));
    SetCaption(QStringLiteral("Boletim Ocorrência"));
}
