// The credit-limit requests list as a window of its own, by the developer's
// door ("limite").

#include "U_Solicita_Alteracao_Limite_Credito.h"

#include "ModuleRegistry.h"

namespace {

const bool JanelaLimiteRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("limite"),
                               {shell::SlotOf(F_Solicita_Alteracao_Limite_Credito), nullptr, {}});
    return true;
}();

} // namespace
