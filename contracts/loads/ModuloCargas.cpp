// The loads contract module, first of the contract modules to start.

#include "ContractModules.h"
#include "LoadsContract.h"

namespace transporte {

namespace {

ContractModule ModuloWSCargas(1, "WSCargas", {RegisterLoadsForWSCargas});

} // namespace

} // namespace transporte
