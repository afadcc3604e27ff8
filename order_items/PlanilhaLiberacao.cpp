/*
 * Keeps one registered opener in a function-local static, built on first use, so registration
 * works while modules are loading.
 */
#include "PlanilhaLiberacao.h"

namespace {

AbrePlanilhaLiberacao &PlanilhaLiberacaoAtual()
{
    static AbrePlanilhaLiberacao abre;
    return abre;
}

} // namespace

void RegistraPlanilhaLiberacao(AbrePlanilhaLiberacao abre)
{
    PlanilhaLiberacaoAtual() = std::move(abre);
}

const AbrePlanilhaLiberacao &PlanilhaLiberacaoRegistrada()
{
    return PlanilhaLiberacaoAtual();
}
