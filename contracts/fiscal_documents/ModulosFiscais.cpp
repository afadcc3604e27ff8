// The fiscal-document contract modules and the NF-e retrieval module, after
// the loads module; what each carries of the shared types it registers
// from the loads library, then its own types from the fiscal library.

#include "ContractModules.h"
#include "FiscalContract.h"
#include "LoadsContract.h"
#include "VizidezIzodServices.h"

namespace transporte {

namespace {

ContractModule ModuloWSNFe(2, "WSNFe", {RegisterLoadsForWSNFe, RegisterFiscalForWSNFe});
ContractModule ModuloWSCTe(3, "WSCTe", {RegisterLoadsForWSCTe, RegisterFiscalForWSCTe});
ContractModule ModuloWSMDFe(4, "WSMDFe", {RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe});
ContractModule ModuloVizidezIzodServices1(5, "VizidezIzodServices1", {RegisterVizidezIzodServices});

} // namespace

} // namespace transporte
