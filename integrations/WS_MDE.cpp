/*
 * Describes the IZQH port and its NFeStruct messages as constant descriptors and implements the
 * proxy whose two calls depend on them. At load a startup unit asks the contract to register
 * itself, and RegistraMDE enters the port, the type and the list; a proxy then finds its port in
 * the registry by name. Each call names its operation as text and reads the result in the form the
 * result descriptor declares, so descriptors and methods must change together.
 */
#include "WS_MDE.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "SoapExceptions.h"

namespace {

using soap::Kind;
using soap::Parameter;

constinit const soap::ListDescriptor NFeStructArrayList = {"NFeStructArray", wsmde::TypesNamespace, "item",
                                                           Kind::Message, &NFeStruct::Type};

constinit const soap::MemberDescriptor XmlArmazenadoParameters[] = {Parameter("grupo", Kind::String),
                                                                    Parameter("chave", Kind::String)};
// Invoke gets bare values in this same order. Four of the first five names go with plain strings,
// so a swap between them would still compile and send the values under the wrong names.
constinit const soap::MemberDescriptor ConsultaNotasDestinadasParameters[] = {
    Parameter("grupo", Kind::String),       Parameter("cnpj", Kind::String),
    Parameter("datainicial", Kind::String), Parameter("datafinal", Kind::String),
    Parameter("limit", Kind::Int),          Parameter("customwhere", Kind::String)};
constinit const soap::MemberDescriptor ByteResult = Parameter("return", Kind::UnsignedByte);
constinit const soap::MemberDescriptor NFeStructArrayResult =
    Parameter("return", Kind::MessageList, NFeStructArrayList);

constinit const soap::OperationDescriptor IZQHOperations[] = {
    APPSERVER_PROVIDER_OPERATIONS,
    {"XmlArmazenado", XmlArmazenadoParameters, &ByteResult},
    {"ConsultaNotasDestinadas", ConsultaNotasDestinadasParameters, &NFeStructArrayResult},
};

// The called operation takes the place of %operationName%: XmlArmazenado goes out with the action
// urn:U_ZQH-IZQH#XmlArmazenado.
constinit const soap::PortDescriptor IZQHPort = {"IZQH",           wsmde::PortNamespace,
                                                 "utf-8",          "urn:U_ZQH-IZQH#%operationName%",
                                                 soap::Style::Rpc, IZQHOperations};

// Initialising this constant is what runs the outer lambda, before anything calls into the module.
const bool ContratoMDENaCarga = [] {
    shell::RegisterStartupUnit([] { wsmde::ContratoMDE().Registra(QString()); });
    return true;
}();

} // namespace

constinit const soap::MemberDescriptor NFeStruct::Members[] = {
    soap::Element("chave", &NFeStruct::Fchave),
    soap::Element("situacao", &NFeStruct::Fsituacao),
    soap::Element("serie", &NFeStruct::Fserie),
    soap::Element("dtautorizacao", &NFeStruct::Fdtautorizacao),
    soap::Element("dtemissao", &NFeStruct::Fdtemissao),
    soap::Element("dtcancelamento", &NFeStruct::Fdtcancelamento),
    soap::Element("docdestinatario", &NFeStruct::Fdocdestinatario),
    soap::Element("nomedestinatario", &NFeStruct::Fnomedestinatario),
    soap::Element("cnpj", &NFeStruct::Fcnpj),
    soap::Element("nnf", &NFeStruct::Fnnf),
    soap::Element("codnf", &NFeStruct::Fcodnf),
    soap::Element("xmldestinatario", &NFeStruct::Fxmldestinatario),
    soap::Element("eventos", &NFeStruct::Feventos),
    soap::Element("email", &NFeStruct::Femail),
};
// Must follow Members: the header declares that array without a bound, and its length is known
// only from the definition above.
constinit const soap::TypeDescriptor NFeStruct::Type = {
    "NFeStruct", wsmde::TypesNamespace, "NFeStruct", soap::Create<NFeStruct>, nullptr, NFeStruct::Members};

namespace wsmde {

void RegistraMDE(soap::Registry &registry, const QString &)
{
    registry.RegisterPort(IZQHPort, QString());
    registry.RegisterType(NFeStruct::Type, QString());
    registry.RegisterList(NFeStructArrayList, QString());
}

declarados::ContratoDeclarado &ContratoMDE()
{
    // Built on the first call, so the startup unit can ask for it without depending on the
    // initialisation order of other sources.
    static declarados::ContratoDeclarado contrato("WS_MDE", RegistraMDE);
    return contrato;
}

} // namespace wsmde

IZQH::IZQH(const soap::Registry &registry, const QString &address, soap::TransportOptions options)
    : appserver::ProvedorAppServer(registry, declarados::PortaRegistrada(registry, "IZQH"), address,
                                   std::move(options))
{}

quint8 IZQH::XmlArmazenado(const QString &grupo, const QString &chave) const
{
    // The field read here has to match ByteResult, which declares the answer as
    // Kind::UnsignedByte.
    return Invoke("XmlArmazenado", {grupo, chave})->FUnsignedByte;
}

NFeStructArray IZQH::ConsultaNotasDestinadas(const QString &grupo, const QString &cnpj,
                                             const QString &datainicial, const QString &datafinal, int limit,
                                             const QString &customwhere) const
{
    // The result of Invoke is a temporary that dies with this statement, so the invoices are taken
    // out of it within the same expression.
    return NFeStructArray(
        Invoke("ConsultaNotasDestinadas", {grupo, cnpj, datainicial, datafinal, limit, customwhere})
            ->TakeMessages());
}
