// The cargo risk-management contract is declared by two units alike, the
// production one first; each registers at load under the service root of
// the settings, and the second adds nothing. Nothing calls the port.

#include "ContratoSMP.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

namespace {

void RegistraDeclaracaoSMP()
{
    smp::RegistraContratoSMP(shell::LoadingSettings().Roots.RiskManagement);
}

const bool ApisulLogProdNaCarga = [] {
    shell::RegisterStartupUnit(RegistraDeclaracaoSMP);
    return true;
}();

const bool ApisulLogNaCarga = [] {
    shell::RegisterStartupUnit(RegistraDeclaracaoSMP);
    return true;
}();

} // namespace
