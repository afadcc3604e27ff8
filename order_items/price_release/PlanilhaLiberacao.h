#pragma once

// How the price-release list's "Planilha de Liberação" opens the release
// sheet: by default the sheet is created owned by `owner`, shown modally and
// released; tests register a double in its place.

#include <functional>

class TComponent;

using AbrePlanilhaLiberacao = std::function<void(TComponent *owner)>;

void RegistraPlanilhaLiberacao(AbrePlanilhaLiberacao abre);
// The opening in force.
const AbrePlanilhaLiberacao &PlanilhaLiberacaoRegistrada();
