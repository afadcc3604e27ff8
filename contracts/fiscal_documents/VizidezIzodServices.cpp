// The NF-e retrieval client: the action is the target namespace and the
// operation, every parameter is always written, and the result is found in
// the wrapper whatever its name.

#include "VizidezIzodServices.h"

#include "Descriptors.h"
#include "SoapExceptions.h"
#include "SoapValues.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace transporte {

namespace {

using soap::Kind;

constinit const soap::MemberDescriptor DadosParameters[] = {
    soap::Parameter("userName", Kind::String),
    soap::Parameter("Password", Kind::String),
    soap::Parameter("chaveNFe", Kind::String),
};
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
    static const QRegularExpression loopbackV4(QStringLiteral("^127(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$"));
    return host == QLatin1String("::1") || loopbackV4.match(host).hasMatch();
}

bool NamedAsResult(QStringView name)
{
    return name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Return"), Qt::CaseInsensitive) == 0;
}

// One element child of the wrapper: its name and its content as the
// result's text.
struct Child
{
    QString name;
    QString text;
};

// The content of the element the reader has just opened: its text when
// it holds only text, else its child nodes as they stand in the answer.
QString ContentOf(QXmlStreamReader &reader, const QString &source)
{
    const qint64 from = reader.characterOffset();
    qint64 to = from;
    QString text;
    bool elements = false;
    int depth = 0;
    while (!reader.atEnd()) {
        to = reader.characterOffset();
        reader.readNext();
        if (reader.isEndElement() && depth-- == 0)
            break;
        if (reader.isStartElement()) {
            elements = true;
            ++depth;
        } else if (reader.isCharacters() && depth == 0) {
            text += reader.text();
        }
    }
    return elements ? source.mid(from, to - from) : text;
}

std::vector<Child> ChildrenOf(const QString &wrapperContent)
{
    const QString source = QStringLiteral("<w>") + wrapperContent + QStringLiteral("</w>");
    QXmlStreamReader reader(source);
    std::vector<Child> children;
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        children.push_back({name, ContentOf(reader, source)});
    }
    if (reader.hasError())
        throw soap::ESOAPReadException(
            QStringLiteral("a resposta do serviço de NF-e não pôde ser lida: %1").arg(reader.errorString()));
    return children;
}

} // namespace

QString SoleResultText(const QString &wrapperContent)
{
    const std::vector<Child> children = ChildrenOf(wrapperContent);
    if (children.size() == 1)
        return children.front().text;
    for (const Child &child : children)
        if (NamedAsResult(child.name))
            return child.text;
    throw soap::ESOAPReadException(
        QStringLiteral("nenhum elemento da resposta corresponde ao resultado (%1 elementos, nenhum Result "
                       "ou Return)")
            .arg(children.size()));
}

void RefuseCleartextRemote(const QString &address)
{
    const QUrl url(address);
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
    RefuseCleartextRemote(Address());
    return SoleResultText(InvokeRaw("ObterDadosNFe", {userName, Password, chaveNFe}).xml);
}

QString VizidezIzodServicesSoap::ObterListagemNFe(const QString &userName, const QString &Password,
                                                  int tipoNfe, const QString &PeriodoMesAno) const
{
    RefuseCleartextRemote(Address());
    return SoleResultText(InvokeRaw("ObterListagemNFe", {userName, Password, tipoNfe, PeriodoMesAno}).xml);
}

std::unique_ptr<VizidezIzodServicesSoap> BindVizidezIzodServicesSoap(const soap::Registry &registry,
                                                                     const QString &address,
                                                                     const soap::TransportOptions &options)
{
    return std::make_unique<VizidezIzodServicesSoap>(registry, address, options);
}

void RegisterVizidezIzodServices(soap::Registry &registry)
{
    registry.RegisterPort(Port, QString());
    registry.RegisterSimpleType(DadosResult, QString());
    registry.RegisterSimpleType(ListagemResult, QString());
}

} // namespace transporte
