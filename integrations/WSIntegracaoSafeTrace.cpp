/*
 * Describes a one-operation SOAP port as constant tables and registers it in a single registry
 * shared by the file. A startup unit registers the port under the configured root; the proxy's
 * constructor goes through ContratoSafeTrace, which registers it on demand if that has not
 * happened yet. Calls then pass through Invoke, which is given the operation by name.
 */
#include "WSIntegracaoSafeTrace.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

namespace {

using soap::Kind;
using soap::Parameter;

// Invoke receives bare values without names, so this order must match the argument list in
// LeitorCarnesWS::xml.
constinit const soap::MemberDescriptor XmlParameters[] = {Parameter("xml", Kind::String),
                                                          Parameter("codigoEmpresa", Kind::String),
                                                          Parameter("senha", Kind::String)};
constinit const soap::MemberDescriptor XmlResult = Parameter("return", Kind::String);

constinit const soap::OperationDescriptor Operations[] = {{"xml", XmlParameters, &XmlResult}};

// The namespace is the root itself; the port names no SOAP action.
constinit const soap::PortDescriptor LeitorCarnesPort = {"LeitorCarnesWS",      "",        "UTF-8", "",
                                                         soap::Style::Document, Operations};

QString &Raiz()
{
    static QString raiz;
    return raiz;
}

// The bool exists only so that its initializer runs during static initialization; the root is read
// inside the inner callback, not here.
const bool ContratoSafeTraceNaCarga = [] {
    shell::RegisterStartupUnit(
        [] { safetrace::RegistraWSIntegracaoSafeTrace(shell::LoadingSettings().Roots.Traceability); });
    return true;
}();

soap::Registry &Contrato()
{
    static soap::Registry contrato(QStringLiteral("WSIntegracaoSafeTrace"));
    return contrato;
}

} // namespace

namespace safetrace {

const soap::Registry &ContratoSafeTrace()
{
    // Raiz() is still empty at this point, because only the call that registers the port assigns
    // it.
    if (!Contrato().FindPort(u"LeitorCarnesWS"))
        RegistraWSIntegracaoSafeTrace(Raiz());
    return Contrato();
}

void RegistraWSIntegracaoSafeTrace(const QString &root)
{
    // The first registration fixes the root: a later call with another root returns here and
    // changes nothing.
    if (Contrato().FindPort(u"LeitorCarnesWS"))
        return;
    Raiz() = root;
    Contrato().RegisterPort(LeitorCarnesPort, root);
}

} // namespace safetrace

// ContratoSafeTrace registers the port before returning, so FindPort has an entry to dereference;
// the name must equal the one in LeitorCarnesPort.
LeitorCarnesWS::LeitorCarnesWS(const QString &address, soap::TransportOptions options)
    : soap::SoapProxy(safetrace::ContratoSafeTrace(),
                      *safetrace::ContratoSafeTrace().FindPort(u"LeitorCarnesWS"), address,
                      std::move(options))
{}

QString LeitorCarnesWS::xml(const QString &xml, const QString &codigoEmpresa, const QString &senha) const
{
    return Invoke("xml", {xml, codigoEmpresa, senha})->FText;
}
