// The credit-limit requests list as a window of its own, by the developer's
// door ("limite").

#include "U_Solicita_Alteracao_Limite_Credito.h"

#include "ModuleRegistry.h"

namespace {

TForm *CriaListaLimite(TComponent *owner)
{
    return CreateForm<TF_Solicita_Alteracao_Limite_Credito>(owner);
}

void GuardaListaLimite(TForm *form)
{
    F_Solicita_Alteracao_Limite_Credito = static_cast<TF_Solicita_Alteracao_Limite_Credito *>(form);
}

const bool JanelaLimiteRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("limite"), {{CriaListaLimite, GuardaListaLimite}, nullptr, {}});
    return true;
}();

} // namespace
