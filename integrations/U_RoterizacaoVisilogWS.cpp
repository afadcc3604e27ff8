/*
 * Describes a SOAP service for routes as constant tables and offers a typed proxy over it. Loading
 * the program queues a startup unit, which later registers the port under the configured service
 * root. A proxy then finds that port by name in the registry, and its methods hand their arguments
 * to Invoke and return the text of the reply.
 */
#include "U_RoterizacaoVisilogWS.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

namespace {

using soap::Kind;
using soap::Parameter;

// The proxy passes its values to Invoke without names, so the order here must match the order in
// getRotas. Dates travel as plain strings, formatted by the caller.
constinit const soap::MemberDescriptor GetRotasParameters[] = {
    Parameter("SeacAut", Kind::String), Parameter("Lote", Kind::String), Parameter("status", Kind::String),
    Parameter("codRota", Kind::String), Parameter("date", Kind::String)};
constinit const soap::MemberDescriptor DeletePedidosLoteParameters[] = {
    Parameter("SeacAut", Kind::String), Parameter("Lote", Kind::String),
    Parameter("Justificativa", Kind::String)};
constinit const soap::MemberDescriptor GetRotasPerParameters[] = {
    Parameter("SeacAut", Kind::String), Parameter("Lote", Kind::String),  Parameter("status", Kind::String),
    Parameter("codRota", Kind::String), Parameter("dateI", Kind::String), Parameter("dateF", Kind::String)};
// The operation table keeps this descriptor's address, so it needs static storage.
constinit const soap::MemberDescriptor GetRotasResult = Parameter("getRotasResult", Kind::String);
constinit const soap::MemberDescriptor DeletePedidosLoteResult =
    Parameter("deletePedidosLoteResult", Kind::String);
constinit const soap::MemberDescriptor GetRotasPerResult = Parameter("getRotasPerResult", Kind::String);

// The names must equal the texts passed to Invoke. Being constinit, the tables are complete before
// any load-time code runs.
constinit const soap::OperationDescriptor VisilogOperations[] = {
    {"getRotas", GetRotasParameters, &GetRotasResult},
    {"deletePedidosLote", DeletePedidosLoteParameters, &DeletePedidosLoteResult},
    {"getRotasPer", GetRotasPerParameters, &GetRotasPerResult},
};

// The namespace and the actions after the service root, which the
// settings keep without its trailing "/".
constinit const soap::PortDescriptor VisilogPort = {
    "VisiLog_Rotas_PRO_WSSoap", "/", "utf-8", "/%operationName%", soap::Style::Document, VisilogOperations};

// The variable exists for its initialiser, which queues the registration. The settings are read
// inside the inner lambda, when the startup unit runs, not while the program loads.
const bool ContratoVisilogNaCarga = [] {
    shell::RegisterStartupUnit(
        [] { visilog::ContratoVisilog().Registra(shell::LoadingSettings().Roots.RiskManagement); });
    return true;
}();

} // namespace

namespace visilog {

void RegistraVisilog(soap::Registry &registry, const QString &root)
{
    registry.RegisterPort(VisilogPort, root);
}

declarados::ContratoDeclarado &ContratoVisilog()
{
    // Built on the first call, so it does not depend on the initialisation order of other source
    // files; later calls share the same object.
    static declarados::ContratoDeclarado contrato("U_RoterizacaoVisilogWS", RegistraVisilog);
    return contrato;
}

} // namespace visilog

// The port name must be spelled as in VisilogPort, and the port must be registered before a proxy
// is built.
VisiLog_Rotas_PRO_WSSoap::VisiLog_Rotas_PRO_WSSoap(const soap::Registry &registry, const QString &address,
                                                   soap::TransportOptions options)
    : soap::SoapProxy(registry, declarados::PortaRegistrada(registry, "VisiLog_Rotas_PRO_WSSoap"), address,
                      std::move(options))
{}

QString VisiLog_Rotas_PRO_WSSoap::getRotas(const QString &SeacAut, const QString &Lote, const QString &status,
                                           const QString &codRota, const QString &date) const
{
    // The operation declares a single string result, so FText is the whole answer, returned
    // unparsed.
    return Invoke("getRotas", {SeacAut, Lote, status, codRota, date})->FText;
}

QString VisiLog_Rotas_PRO_WSSoap::deletePedidosLote(const QString &SeacAut, const QString &Lote,
                                                    const QString &Justificativa) const
{
    return Invoke("deletePedidosLote", {SeacAut, Lote, Justificativa})->FText;
}

QString VisiLog_Rotas_PRO_WSSoap::getRotasPer(const QString &SeacAut, const QString &Lote,
                                              const QString &status, const QString &codRota,
                                              const QString &dateI, const QString &dateF) const
{
    // dateI comes before dateF, as in GetRotasPerParameters; both are strings, so the compiler
    // would not notice a swap.
    return Invoke("getRotasPer", {SeacAut, Lote, status, codRota, dateI, dateF})->FText;
}
