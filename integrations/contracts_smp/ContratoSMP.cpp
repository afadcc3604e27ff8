#include "ContratoSMP.h"

#include "SMPContract.h"

#include "SoapExceptions.h"

#include <optional>

namespace smp {

namespace {

std::optional<ContratoSMP> &Registrado()
{
    static std::optional<ContratoSMP> contrato;
    return contrato;
}

} // namespace

std::span<const soap::TypeDescriptor *const> TiposSMP()
{
    return SMPTypes();
}

std::span<const soap::ListDescriptor *const> ListasSMP()
{
    return SMPLists();
}

void RegistraTiposSMP(soap::Registry &registry)
{
    // The namespaces are written whole in the descriptors: no root before
    // them. Every element class is named after its XML type.
    for (const soap::ListDescriptor *list : SMPLists())
        registry.RegisterList(*list, QString());
    for (const soap::TypeDescriptor *type : SMPTypes())
        registry.RegisterType(*type, QString(), {type->xmlName});
}

ContratoSMP::ContratoSMP(const QString &serviceRoot) : Root_(serviceRoot)
{
    Registra();
}

void ContratoSMP::Registra()
{
    Registry_.RegisterPort(ISMP_Port, Root_);
    RegistraTiposSMP(Registry_);
}

int ContratoSMP::RegistraDeNovo()
{
    const int antes = Registry_.Size();
    Registra();
    return Registry_.Size() - antes;
}

bool RegistraContratoSMP(const QString &serviceRoot)
{
    // The second declaration registers the same classes again: the registry
    // takes nothing more.
    if (Registrado()) {
        Registrado()->RegistraDeNovo();
        return false;
    }
    Registrado().emplace(serviceRoot);
    return true;
}

const ContratoSMP &ContratoSMPRegistrado()
{
    if (!Registrado())
        throw soap::ESOAPException(
            QStringLiteral("O contrato de gerenciamento de risco não está registrado."));
    return *Registrado();
}

} // namespace smp
