// The fiscal-document contract modules and the NF-e retrieval module, after
// the loads module; what each carries of the shared types it registers
// from the loads library.

#include "ContractModules.h"
#include "LoadsContract.h"

namespace transporte {

namespace {

ContractModule ModuloWSNFe(2, "WSNFe", {RegisterLoadsForWSNFe});
ContractModule ModuloWSCTe(3, "WSCTe", {RegisterLoadsForWSCTe});
ContractModule ModuloWSMDFe(4, "WSMDFe", {RegisterLoadsForWSMDFe});
// Its port and its two named string types come with the retrieval contract.
ContractModule ModuloVizidezIzodServices1(5, "VizidezIzodServices1", {});

} // namespace

} // namespace transporte
