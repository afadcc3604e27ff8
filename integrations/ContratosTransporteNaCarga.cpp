// The contract modules of the transport platform start among the module's
// start-up units, by rank, and are shut down when it unloads. (Registered
// from here, a library the module library loads first, so the unit stands
// before the module's own load runs the units.)

#include "ContractModules.h"
#include "ModuleRegistry.h"

namespace {

const bool ContratosTransporteNaCarga = [] {
    shell::RegisterStartupUnit([] { transporte::StartContractModules(); });
    shell::RegisterUnloadUnit([] { transporte::ShutdownContractModules(); });
    return true;
}();

} // namespace
