/*
 * Fills a contract's SOAP registry at most once and hands it, or one named port of it, to callers,
 * raising ESOAPException when it is absent.
 */
#include "ContratoDeclarado.h"

#include "SoapExceptions.h"

namespace declarados {

const soap::PortBinding &PortaRegistrada(const soap::Registry &registry, const char *name)
{
    const soap::PortBinding *port = registry.FindPort(QLatin1String(name));
    if (!port)
        throw soap::ESOAPException(QStringLiteral("A porta %1 não está registrada em %2.")
                                       .arg(QLatin1String(name), registry.Name()));
    return *port;
}

bool ContratoDeclarado::Registra(const QString &root)
{
    if (Registry_)
        return false;
    // Filled aside and moved in last: if Registro_ throws, Registry_ stays null and a later call
    // can register again.
    auto registry = std::make_unique<soap::Registry>(QString::fromLatin1(Nome_));
    Registro_(*registry, root);
    Root_ = root;
    Registry_ = std::move(registry);
    return true;
}

const soap::Registry &ContratoDeclarado::Registry() const
{
    if (!Registry_)
        throw soap::ESOAPException(
            QStringLiteral("O contrato %1 não está registrado.").arg(QLatin1String(Nome_)));
    return *Registry_;
}

} // namespace declarados
