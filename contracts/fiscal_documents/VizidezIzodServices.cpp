// The NF-e retrieval client: the action is the target namespace and the
// operation, every parameter is always written, and the result is found in
// the wrapper whatever its name.

#include "VizidezIzodServices.h"

#include "Descriptors.h"
#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapValues.h"

#include <QRegularExpression>
#include <QUrl>

namespace transporte {

namespace {

using soap::Kind;

// The rows follow the order of the values that ObterDadosNFe passes to InvokeChildren, which carry
// no names of their own, so moving a row would pair a value with the wrong element. XML names are
// case-sensitive, hence the small u of userName beside the capital P of Password.
constinit const soap::MemberDescriptor DadosParameters[] = {
    soap::Parameter("userName", Kind::String),
    soap::Parameter("Password", Kind::String),
    soap::Parameter("chaveNFe", Kind::String),
};
// Same rule as above for ObterListagemNFe: tipoNfe is the Int in third place, matching the
// method's int argument.
constinit const soap::MemberDescriptor ListagemParameters[] = {
    soap::Parameter("userName", Kind::String),
    soap::Parameter("Password", Kind::String),
    soap::Parameter("tipoNfe", Kind::Int),
    soap::Parameter("PeriodoMesAno", Kind::String),
};
// No result is registered: the answer's wrapper is read whole.
constinit const soap::OperationDescriptor Operations[] = {
    {"ObterDadosNFe", DadosParameters, nullptr},
    {"ObterListagemNFe", ListagemParameters, nullptr},
};
// The action is a pattern: %operationName% gives way to the operation's name, so ObterListagemNFe
// travels under the namespace followed by ObterListagemNFe.
constinit const soap::PortDescriptor Port = {"VizidezIzodServicesSoap",
                                             "http://tempuri.org/",
                                             "utf-8",
                                             "http://tempuri.org/%operationName%",
                                             soap::Style::Document,
                                             Operations};

// Each answer is a named string type of the target namespace.
constinit const soap::SimpleTypeDescriptor DadosResult = {"ObterDadosNFeResult", "http://tempuri.org/",
                                                          Kind::String};
constinit const soap::SimpleTypeDescriptor ListagemResult = {"ObterListagemNFeResult", "http://tempuri.org/",
                                                             Kind::String};

// Called from the constructor's initialiser list, before the base class is built, so an
// unregistered port ends the construction with an ESOAPException instead of dereferencing null.
const soap::PortBinding &BindingIn(const soap::Registry &registry)
{
    const soap::PortBinding *binding = registry.FindPort(u"VizidezIzodServicesSoap");
    if (!binding)
        throw soap::ESOAPException(
            QStringLiteral("VizidezIzodServicesSoap is not registered in %1").arg(registry.Name()));
    return *binding;
}

bool IsLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Three octets of 0 to 255 must follow the 127: 255 matches the first branch and 99 the last,
    // while 256 fits none. The anchors keep out a host name that merely begins with such numbers.
    static const QRegularExpression loopbackV4(QStringLiteral("^127(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$"));
    // QUrl::host() gives an IPv6 literal without its brackets, so the bare form is compared.
    return host == QLatin1String("::1") || loopbackV4.match(host).hasMatch();
}

// The whole name has to match: ObterDadosNFeResult does not count as a result name here.
bool NamedAsResult(QStringView name)
{
    return name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Return"), Qt::CaseInsensitive) == 0;
}

// The result's text: its own text, or its child nodes as they were read.
QString TextOf(soap::ChildContent &child)
{
    // The string is moved out, so the child must not be read again afterwards.
    return child.holdsElements ? std::move(child.xml.xml) : std::move(child.text);
}

} // namespace

QString SoleResultText(std::vector<soap::ChildContent> children)
{
    // A lone child is taken whatever its name, which is how an ObterDadosNFeResult element gets
    // through although NamedAsResult would reject it.
    if (children.size() == 1)
        return TextOf(children.front());
    for (soap::ChildContent &child : children)
        if (NamedAsResult(child.name))
            return TextOf(child);
    // An empty vector also ends here, since the loop then has nothing to visit, and the message
    // reports 0 elements.
    throw soap::ESOAPReadException(
        QStringLiteral("nenhum elemento da resposta corresponde ao resultado (%1 elementos, nenhum Result "
                       "ou Return)")
            .arg(children.size()));
}

void RefuseCleartextRemote(const QString &address)
{
    const QUrl url(address);
    // Https passes with any host; http passes only for a host that IsLoopback accepts.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !IsLoopback(url.host()))
        throw soap::ESOAPException(
            QStringLiteral("o serviço de NF-e em %1 recusado: por http a senha da conta atravessaria a rede "
                           "sem cifra; use https")
                .arg(url.host()));
}

VizidezIzodServicesSoap::VizidezIzodServicesSoap(const soap::Registry &registry, const QString &address,
                                                 soap::TransportOptions options)
    : soap::SoapProxy(registry, BindingIn(registry), address, std::move(options))
{}

QString VizidezIzodServicesSoap::ObterDadosNFe(const QString &userName, const QString &Password,
                                               const QString &chaveNFe) const
{
    // Has to come before InvokeChildren, so that a refused address raises before the password is
    // sent.
    RefuseCleartextRemote(Address());
    return SoleResultText(InvokeChildren("ObterDadosNFe", {userName, Password, chaveNFe}));
}

QString VizidezIzodServicesSoap::ObterListagemNFe(const QString &userName, const QString &Password,
                                                  int tipoNfe, const QString &PeriodoMesAno) const
{
    RefuseCleartextRemote(Address());
    return SoleResultText(InvokeChildren("ObterListagemNFe", {userName, Password, tipoNfe, PeriodoMesAno}));
}

std::unique_ptr<VizidezIzodServicesSoap> BindVizidezIzodServicesSoap(const soap::Registry &registry,
                                                                     const QString &address,
                                                                     const soap::TransportOptions &options)
{
    // The constructor takes its options by value, so the caller's object is copied and stays
    // unchanged.
    return std::make_unique<VizidezIzodServicesSoap>(registry, address, options);
}

void RegisterVizidezIzodServices(soap::Registry &registry)
{
    // Must have run on a registry before a client is bound to it, because BindingIn looks the port
    // up there by name.
    registry.RegisterPort(Port, QString());
    registry.RegisterSimpleType(DadosResult, QString());
    registry.RegisterSimpleType(ListagemResult, QString());
}

} // namespace transporte
