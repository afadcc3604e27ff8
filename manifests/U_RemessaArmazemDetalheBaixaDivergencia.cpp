/*
 * Supplies the inherited reason form with this window's name, caption and refusal message; the
 * checking itself is left to the base class.
 */
#include "U_RemessaArmazemDetalheBaixaDivergencia.h"

TF_RemessaArmazemDetalheBaixaDivergencia *F_RemessaArmazemDetalheBaixaDivergencia = nullptr;

TF_RemessaArmazemDetalheBaixaDivergencia::TF_RemessaArmazemDetalheBaixaDivergencia(TComponent *owner)
    : TF_RemessaArmazemCancelamento(
          owner, "F_RemessaArmazemDetalheBaixaDivergencia", "Baixa Divergência Remessa Armazenagem",
          "ATENÇÃO! O Motivo da Baixa deverá conter no mínimo 10 caracteres. Por favor "
          "verifique.")
{}

TF_RemessaArmazemDetalheBaixaDivergencia::~TF_RemessaArmazemDetalheBaixaDivergencia()
{
    // Only the instance the global points to clears it.
    if (F_RemessaArmazemDetalheBaixaDivergencia == this)
        F_RemessaArmazemDetalheBaixaDivergencia = nullptr;
}
