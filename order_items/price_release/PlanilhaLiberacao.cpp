#include "PlanilhaLiberacao.h"

#include "U_LiberacaoPrecoProduto.h"

#include "TForm.h"

namespace {

AbrePlanilhaLiberacao &PlanilhaLiberacaoAtual()
{
    // The sheet made for one use, owned by the list that opens it.
    static AbrePlanilhaLiberacao abre = [](TComponent *owner) {
        FormPtr<TF_LiberacaoPrecoProduto> planilha(CreateForm<TF_LiberacaoPrecoProduto>(owner));
        F_LiberacaoPrecoProduto = planilha.get();
        planilha->ShowModal();
    };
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
