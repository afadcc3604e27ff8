/*
 * Describes the WSTransacional port with its request, pair and answer shapes, and implements the
 * proxy that calls it. The startup unit registers all of them under the root read from the
 * settings, and a proxy later looks its port up by name in the registry it is given. One list
 * descriptor, ResponseTOList, serves both directions: the pairs sent in requestTO and the pairs
 * that come back.
 */
#include "WS_PamCard.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

namespace {

using soap::Kind;
using soap::Parameter;

// The freight-card namespace is the root itself.
constexpr char PamCardNamespace[] = "";

constinit const soap::ListDescriptor ResponseTOList = {"responseTO", PamCardNamespace, "fields",
                                                       Kind::Message, &fieldTO::Type};

constinit const soap::MemberDescriptor ExecuteParameters[] = {
    Parameter("arg0", requestTO::Type, soap::Unqualified)};
constinit const soap::MemberDescriptor ExecuteResult =
    Parameter("return", Kind::MessageList, ResponseTOList, soap::Unqualified);

constinit const soap::OperationDescriptor PamCardOperations[] = {
    {"execute", ExecuteParameters, &ExecuteResult}};

constinit const soap::PortDescriptor PamCardPort = {"WSTransacional",      PamCardNamespace, "", "",
                                                    soap::Style::Document, PamCardOperations};

// The root is read in the inner lambda, when the startup unit runs; reading it in the outer one
// would touch the settings during static initialisation.
const bool ContratoPamCardNaCarga = [] {
    shell::RegisterStartupUnit(
        [] { pamcard::ContratoPamCard().Registra(shell::LoadingSettings().Roots.FreightCard); });
    return true;
}();

} // namespace

// Each element is tied to its flag, which the setters raise. Assigning Fkey or Fvalue directly
// leaves the flag false, and the element then counts as not given.
constinit const soap::MemberDescriptor fieldTO::Members[] = {
    soap::Element("key", &fieldTO::Fkey, &fieldTO::Fkey_Specified, soap::Unqualified),
    soap::Element("value", &fieldTO::Fvalue, &fieldTO::Fvalue_Specified, soap::Unqualified),
};
constinit const soap::TypeDescriptor fieldTO::Type = {
    "fieldTO", PamCardNamespace, "fieldTO", soap::Create<fieldTO>, nullptr, fieldTO::Members};

// Bare drops the wrapper: a request with two pairs carries context, fields, fields.
constinit const soap::MemberDescriptor requestTO::Members[] = {
    soap::Element("context", &requestTO::Fcontext, &requestTO::Fcontext_Specified, soap::Unqualified),
    soap::Element("fields", &requestTO::Ffields, ResponseTOList, &requestTO::Ffields_Specified,
                  soap::Nillable | soap::Unqualified | soap::Bare),
};
constinit const soap::TypeDescriptor requestTO::Type = {
    "requestTO", PamCardNamespace, "requestTO", soap::Create<requestTO>, nullptr, requestTO::Members};

namespace pamcard {

// All four entries take the same root, so the port and its types end up in one namespace.
void RegistraPamCard(soap::Registry &registry, const QString &root)
{
    registry.RegisterPort(PamCardPort, root);
    registry.RegisterList(ResponseTOList, root);
    registry.RegisterType(requestTO::Type, root);
    registry.RegisterType(fieldTO::Type, root);
}

declarados::ContratoDeclarado &ContratoPamCard()
{
    static declarados::ContratoDeclarado contrato("WS_PamCard", RegistraPamCard);
    return contrato;
}

} // namespace pamcard

WSTransacional::WSTransacional(const soap::Registry &registry, const QString &address,
                               soap::TransportOptions options)
    : soap::SoapProxy(registry, declarados::PortaRegistrada(registry, "WSTransacional"), address,
                      std::move(options))
{}

responseTO WSTransacional::execute(const requestTO *arg0) const
{
    // The pairs are moved out before the temporary result of Invoke is destroyed at the end of the
    // statement.
    return responseTO(Invoke("execute", {arg0})->TakeMessages());
}
