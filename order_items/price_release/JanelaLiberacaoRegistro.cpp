// The price-release list as a window of its own, by the developer's door
// ("liberacao"): the releases of the session's company.

#include "U_LiberacaoPreco.h"

#include "ModuleRegistry.h"

namespace {

TForm *CriaListaLiberacao(TComponent *owner)
{
    return CreateForm<TF_LiberacaoPreco>(owner);
}

void GuardaListaLiberacao(TForm *form)
{
    F_LiberacaoPreco = static_cast<TF_LiberacaoPreco *>(form);
}

const bool JanelaLiberacaoRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("liberacao"),
                               {{CriaListaLiberacao, GuardaListaLiberacao}, nullptr, {}});
    return true;
}();

} // namespace
