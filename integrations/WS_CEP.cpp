/*
 * Builds the client for a postal-code lookup service: constant descriptors tell the SOAP runtime
 * how messages and operations look, and a registry built on first use holds them. The root and the
 * transport options are process-wide values, separate from that registry, and GetIZQHCep reads
 * them each time it creates a port. A lookup then goes through Invoke, and its reply is wrapped as
 * a typed list of CepStruct.
 */
#include "WS_CEP.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "SoapExceptions.h"

namespace {

constexpr char CepNamespace[] = "urn:ActionWebService";

// Only the address of CepStruct::Type is taken, so its definition can come further down and this
// table still be a compile-time constant.
constinit const soap::ListDescriptor CepStructArrayList = {"CepStructArray", CepNamespace, "item",
                                                           soap::Kind::Message, &CepStruct::Type};

using soap::Kind;
using soap::Parameter;

constinit const soap::MemberDescriptor ConsultaCepParameters[] = {
    Parameter("pHashAut", Kind::String), Parameter("cep", Kind::String), Parameter("pInfo", Kind::String)};
// The order is that of the values ConsultaEndereco hands to Invoke; limit is the one integer among
// strings.
constinit const soap::MemberDescriptor ConsultaEnderecoParameters[] = {
    Parameter("pHashAut", Kind::String), Parameter("endereco", Kind::String),
    Parameter("bairro", Kind::String),   Parameter("nome_munic", Kind::String),
    Parameter("uf", Kind::String),       Parameter("limit", Kind::Int),
    Parameter("pInfo", Kind::String)};

// Both lookups share this result descriptor, so a change here alters how either reply is read.
constinit const soap::MemberDescriptor CepStructArrayResult =
    Parameter("return", Kind::MessageList, CepStructArrayList);

constinit const soap::OperationDescriptor IZQHCepOperations[] = {
    APPSERVER_PROVIDER_OPERATIONS,
    {"ConsultaCep", ConsultaCepParameters, &CepStructArrayResult},
    {"ConsultaEndereco", ConsultaEnderecoParameters, &CepStructArrayResult},
};

constinit const soap::PortDescriptor IZQHCepPort = {"IZQHCep",        "urn:U_ZQH-IZQHCep",
                                                    "utf-8",          "urn:U_ZQH-IZQHCep#%operationName%",
                                                    soap::Style::Rpc, IZQHCepOperations};

// A local static is built on first call, so it is ready even for code that runs during static
// initialization.
QString &Raiz()
{
    static QString raiz;
    return raiz;
}

soap::TransportOptions &Transporte()
{
    static soap::TransportOptions transporte;
    return transporte;
}

// Building the contract needs no settings; only the root does, and it is read when the unit runs.
const bool ContratoCepNaCarga = [] {
    shell::RegisterStartupUnit([] {
        wscep::ContratoCep();
        wscep::DefineRaizCep(shell::LoadingSettings().Roots.PostalCode);
    });
    return true;
}();

} // namespace

// Each entry ties an element name to the field that stores it, so a new field needs an entry here
// to be part of the message.
constinit const soap::MemberDescriptor CepStruct::Members[] = {
    soap::Element("cod_munic", &CepStruct::Fcod_munic),   soap::Element("cep", &CepStruct::Fcep),
    soap::Element("endereco", &CepStruct::Fendereco),     soap::Element("uf", &CepStruct::Fuf),
    soap::Element("nome_munic", &CepStruct::Fnome_munic), soap::Element("bairro", &CepStruct::Fbairro),
};
constinit const soap::TypeDescriptor CepStruct::Type = {
    "CepStruct", CepNamespace, "CepStruct", soap::Create<CepStruct>, nullptr, CepStruct::Members};

namespace wscep {

const soap::Registry &ContratoCep()
{
    // Both statics are initialized once, even with concurrent first callers, so the registrations
    // below are not repeated. The lambda needs no capture because contrato is static.
    static soap::Registry contrato(QStringLiteral("WS_CEP"));
    static const bool registrado = [] {
        // The service's namespaces are URNs of their own, under no root.
        contrato.RegisterType(CepStruct::Type, QString());
        // The list and the port come after the message type they refer to.
        contrato.RegisterList(CepStructArrayList, QString());
        contrato.RegisterPort(IZQHCepPort, QString());
        return true;
    }();
    Q_UNUSED(registrado);
    return contrato;
}

// May be called again at any time: ports already created keep their address, and the next
// GetIZQHCep call with an empty address uses the new root.
void DefineRaizCep(const QString &root)
{
    Raiz() = root;
}

const QString &RaizCep()
{
    return Raiz();
}

// The options are copied, so later changes to the caller's object have no effect here.
void DefineTransporteCep(const soap::TransportOptions &options)
{
    Transporte() = options;
}

const soap::TransportOptions &TransporteCep()
{
    return Transporte();
}

} // namespace wscep

// ContratoCep has registered IZQHCepPort by the time it returns, so the FindPort result can be
// dereferenced as long as both names agree.
IZQHCep::IZQHCep(const QString &address, soap::TransportOptions options)
    : appserver::ProvedorAppServer(wscep::ContratoCep(), *wscep::ContratoCep().FindPort(u"IZQHCep"), address,
                                   std::move(options))
{}

CepStructArray IZQHCep::ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) const
{
    return CepStructArray(Invoke("ConsultaCep", {pHashAut, cep, pInfo})->TakeMessages());
}

CepStructArray IZQHCep::ConsultaEndereco(const QString &pHashAut, const QString &endereco,
                                         const QString &bairro, const QString &nome_munic, const QString &uf,
                                         int limit, const QString &pInfo) const
{
    return CepStructArray(
        Invoke("ConsultaEndereco", {pHashAut, endereco, bairro, nome_munic, uf, limit, pInfo})
            ->TakeMessages());
}

std::unique_ptr<IZQHCep> GetIZQHCep(bool UseWSDL, const QString &Addr)
{
    // Refused before any port is built, even when an address is given as well.
    if (UseWSDL)
        throw soap::ESOAPException(QStringLiteral(
            "A descrição do serviço de CEP (WSDL) não é lida: informe o endereço do serviço."));
    // SoapPath starts with a slash, so the root should not end in one: a root "R" gives
    // "R/WS/ConsultaCepWS.dll/soap/IZQHCep". With no root set, the address is the path alone.
    return std::make_unique<IZQHCep>(
        Addr.isEmpty() ? wscep::RaizCep() + QLatin1String(wscep::SoapPath) : Addr, wscep::TransporteCep());
}
