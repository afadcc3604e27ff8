// The price-release list as a window of its own, by the developer's door
// ("liberacao"): the releases of the session's company.

#include "U_LiberacaoPreco.h"

#include "ModuleRegistry.h"

namespace {

const bool JanelaLiberacaoRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("liberacao"), {shell::SlotOf(F_LiberacaoPreco), nullptr, {}});
    return true;
}();

} // namespace
