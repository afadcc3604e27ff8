#pragma once

// A partner contract that the module declares and registers at load but
// never calls: its registry, filled once per process under the root the
// settings give. Tests fill registries of their own with the contract's
// registration function.

#include "Registry.h"

#include <QString>

#include <memory>

namespace declarados {

// The port `name` of `registry`; raises soap::ESOAPException when the
// registry does not hold it.
const soap::PortBinding &PortaRegistrada(const soap::Registry &registry, const char *name);

class ContratoDeclarado
{
public:
    using Registro = void (*)(soap::Registry &registry, const QString &root);

    ContratoDeclarado(const char *nome, Registro registro) : Nome_(nome), Registro_(registro) {}

    // Registers the contract under `root`; false, and nothing registered,
    // when it already is.
    bool Registra(const QString &root);
    bool Registrado() const { return Registry_ != nullptr; }
    // Raises soap::ESOAPException when the contract is not registered.
    const soap::Registry &Registry() const;
    const QString &Root() const { return Root_; }

private:
    const char *Nome_;
    Registro Registro_;
    QString Root_;
    std::unique_ptr<soap::Registry> Registry_;
};

} // namespace declarados
