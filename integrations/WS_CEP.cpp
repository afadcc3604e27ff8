#include "WS_CEP.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "SoapExceptions.h"

namespace {

constexpr char CepNamespace[] = "urn:ActionWebService";

constinit const soap::ListDescriptor CepStructArrayList = {"CepStructArray", CepNamespace, "item",
                                                           soap::Kind::Message, &CepStruct::Type};

using soap::Kind;
using soap::Parameter;

constinit const soap::MemberDescriptor ApplyUpdatesParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Delta", Kind::Any), Parameter("MaxErrors", Kind::Int),
    Parameter("OwnerData", Kind::Any)};
constinit const soap::MemberDescriptor GetRecordsParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Count", Kind::Int),
    Parameter("Options", Kind::Int),         Parameter("CommandText", Kind::String),
    Parameter("Params", Kind::Any),          Parameter("OwnerData", Kind::Any)};
constinit const soap::MemberDescriptor DataRequestParameters[] = {Parameter("ProviderName", Kind::String),
                                                                  Parameter("Data", Kind::Any)};
constinit const soap::MemberDescriptor GetParamsParameters[] = {Parameter("ProviderName", Kind::String),
                                                                Parameter("OwnerData", Kind::Any)};
constinit const soap::MemberDescriptor RowRequestParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Row", Kind::Any), Parameter("RequestType", Kind::Int),
    Parameter("OwnerData", Kind::Any)};
constinit const soap::MemberDescriptor ExecuteParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("CommandText", Kind::String),
    Parameter("Params", Kind::Any), Parameter("OwnerData", Kind::Any)};
constinit const soap::MemberDescriptor ConsultaCepParameters[] = {
    Parameter("pHashAut", Kind::String), Parameter("cep", Kind::String), Parameter("pInfo", Kind::String)};
constinit const soap::MemberDescriptor ConsultaEnderecoParameters[] = {
    Parameter("pHashAut", Kind::String), Parameter("endereco", Kind::String),
    Parameter("bairro", Kind::String),   Parameter("nome_munic", Kind::String),
    Parameter("uf", Kind::String),       Parameter("limit", Kind::Int),
    Parameter("pInfo", Kind::String)};

constinit const soap::MemberDescriptor VariantResult = Parameter("return", Kind::Any);
constinit const soap::MemberDescriptor CepStructArrayResult =
    Parameter("return", Kind::MessageList, CepStructArrayList);

constinit const soap::OperationDescriptor IZQHCepOperations[] = {
    {"AS_ApplyUpdates", ApplyUpdatesParameters, &VariantResult},
    {"AS_GetRecords", GetRecordsParameters, &VariantResult},
    {"AS_DataRequest", DataRequestParameters, &VariantResult},
    {"AS_GetProviderNames", {}, &VariantResult},
    {"AS_GetParams", GetParamsParameters, &VariantResult},
    {"AS_RowRequest", RowRequestParameters, &VariantResult},
    {"AS_Execute", ExecuteParameters, nullptr},
    {"ConsultaCep", ConsultaCepParameters, &CepStructArrayResult},
    {"ConsultaEndereco", ConsultaEnderecoParameters, &CepStructArrayResult},
};

constinit const soap::PortDescriptor IZQHCepPort = {"IZQHCep",        "urn:U_ZQH-IZQHCep",
                                                    "utf-8",          "urn:U_ZQH-IZQHCep#%operationName%",
                                                    soap::Style::Rpc, IZQHCepOperations};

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

const bool ContratoCepNaCarga = [] {
    shell::RegisterStartupUnit([] {
        wscep::ContratoCep();
        wscep::DefineRaizCep(shell::LoadingSettings().Roots.PostalCode);
    });
    return true;
}();

} // namespace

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
    static soap::Registry contrato(QStringLiteral("WS_CEP"));
    static const bool registrado = [] {
        // The service's namespaces are URNs of their own, under no root.
        contrato.RegisterType(CepStruct::Type, QString());
        contrato.RegisterList(CepStructArrayList, QString());
        contrato.RegisterPort(IZQHCepPort, QString());
        return true;
    }();
    Q_UNUSED(registrado);
    return contrato;
}

void DefineRaizCep(const QString &root)
{
    Raiz() = root;
}

const QString &RaizCep()
{
    return Raiz();
}

void DefineTransporteCep(const soap::TransportOptions &options)
{
    Transporte() = options;
}

const soap::TransportOptions &TransporteCep()
{
    return Transporte();
}

} // namespace wscep

IZQHCep::IZQHCep(const QString &address, soap::TransportOptions options)
    : soap::SoapProxy(wscep::ContratoCep(), *wscep::ContratoCep().FindPort(u"IZQHCep"), address,
                      std::move(options))
{}

soap::AnyValue IZQHCep::AS_ApplyUpdates(const QString &ProviderName, const soap::AnyValue &Delta,
                                        int MaxErrors, const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_ApplyUpdates", {ProviderName, Delta, MaxErrors, OwnerData})->FAny;
}

soap::AnyValue IZQHCep::AS_GetRecords(const QString &ProviderName, int Count, int Options,
                                      const QString &CommandText, const soap::AnyValue &Params,
                                      const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_GetRecords", {ProviderName, Count, Options, CommandText, Params, OwnerData})->FAny;
}

soap::AnyValue IZQHCep::AS_DataRequest(const QString &ProviderName, const soap::AnyValue &Data) const
{
    return Invoke("AS_DataRequest", {ProviderName, Data})->FAny;
}

soap::AnyValue IZQHCep::AS_GetProviderNames() const
{
    return Invoke("AS_GetProviderNames", {})->FAny;
}

soap::AnyValue IZQHCep::AS_GetParams(const QString &ProviderName, const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_GetParams", {ProviderName, OwnerData})->FAny;
}

soap::AnyValue IZQHCep::AS_RowRequest(const QString &ProviderName, const soap::AnyValue &Row, int RequestType,
                                      const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_RowRequest", {ProviderName, Row, RequestType, OwnerData})->FAny;
}

void IZQHCep::AS_Execute(const QString &ProviderName, const QString &CommandText,
                         const soap::AnyValue &Params, const soap::AnyValue &OwnerData) const
{
    Invoke("AS_Execute", {ProviderName, CommandText, Params, OwnerData});
}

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
    if (UseWSDL)
        throw soap::ESOAPException(QStringLiteral(
            "A descrição do serviço de CEP (WSDL) não é lida: informe o endereço do serviço."));
    return std::make_unique<IZQHCep>(
        Addr.isEmpty() ? wscep::RaizCep() + QLatin1String(wscep::SoapPath) : Addr, wscep::TransporteCep());
}
