#pragma once

// The taxpayer-registry lookup the order list asks for a customer's status.
// The integration folder registers the real lookup at load; until then the
// factory gives one that answers -1, as a registry that cannot be reached.

#include <QString>

#include <functional>
#include <memory>

namespace pedido {

class RegistroSefaz
{
public:
    virtual ~RegistroSefaz() = default;

    // 0 enabled, 1 not enabled, -1 no usable answer; 2 and 9 may come too.
    // May raise.
    virtual int ConsultaCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf) = 0;
    // The registry's answer to the last lookup, as XML text.
    virtual QString XMLCadastro() const = 0;
};

using FabricaRegistroSefaz = std::function<std::unique_ptr<RegistroSefaz>()>;

// Replaces the factory; an empty one restores the default.
void RegistraFabricaRegistroSefaz(FabricaRegistroSefaz fabrica);
std::unique_ptr<RegistroSefaz> CriaRegistroSefaz();

} // namespace pedido
