#pragma once

// The release sheet opened by the price-release list's "Planilha de
// Liberação": its own window registers how it opens (created owned by
// `owner`, shown modally, released) when the module loads. Until one is
// registered the list's button stays disabled.

#include <functional>

class TComponent;

using AbrePlanilhaLiberacao = std::function<void(TComponent *owner)>;

void RegistraPlanilhaLiberacao(AbrePlanilhaLiberacao abre);
// The registered opening; empty when none is.
const AbrePlanilhaLiberacao &PlanilhaLiberacaoRegistrada();
