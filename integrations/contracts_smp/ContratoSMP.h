#pragma once

// The client side of the cargo risk-management service: every message type
// and array type of its contract (generated from the data files of this
// folder), registered in a registry of its own.
//
// The types stand in the service's data-contract namespaces, which are
// fixed; the port's namespace and SOAP actions follow the service root
// that the settings give ([ServiceRoots] RiskManagement). The contract is
// declared by two units alike; both register the same classes, so the
// second registration adds nothing.

#include "ISMP.h"
#include "Registry.h"

#include <QString>

#include <span>

namespace smp {

// The data-contract namespaces of the contract.
inline constexpr char ModeloNamespace[] =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";
inline constexpr char PreSMPNamespace[] =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";

// The port's interface identifier, the same in both declarations.
inline constexpr char ISMPInterfaceId[] = "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}";

// Every array type, then both classes of every message type (the type
// class and its element class), into `registry`.
void RegistraTiposSMP(soap::Registry &registry);
// The contract's message types and array types, in the order they are
// registered.
std::span<const soap::TypeDescriptor *const> TiposSMP();
std::span<const soap::ListDescriptor *const> ListasSMP();

// The contract registered under one service root: the port first, then
// its types. BindISMP(contrato.Registry(), address) makes a client; the
// address is the caller's.
class ContratoSMP
{
public:
    explicit ContratoSMP(const QString &serviceRoot);

    const QString &Root() const { return Root_; }
    const soap::Registry &Registry() const { return Registry_; }
    const soap::PortBinding &Porta() const { return *Registry_.FindPort(u"ISMP"); }
    // Registers the contract again, as its second declaration does: nothing
    // is added. The registrations that took effect.
    int RegistraDeNovo();

private:
    void Registra();

    QString Root_;
    soap::Registry Registry_{QStringLiteral("ApisulLog")};
};

// Registers the contract for the process under `serviceRoot`; false, and
// nothing more registered, when it already is (each declaration calls it).
bool RegistraContratoSMP(const QString &serviceRoot);
// The contract the load registered; raises soap::ESOAPException when none is.
const ContratoSMP &ContratoSMPRegistrado();

} // namespace smp
