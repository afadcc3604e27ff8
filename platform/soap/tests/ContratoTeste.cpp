/*
 * Holds the constant tables of a small test contract (an enumeration, lists, types with their
 * members, operations and two ports), a registry filled from them, and helpers that write and read
 * one message in the namespace A. The tables point at one another, and the registry finds those
 * same objects, so tests can compare addresses. Being constinit, they are ready before any dynamic
 * initialisation, whatever the order of the source files. The helpers go through RegistroTeste,
 * which fills its registry before first handing it out.
 */
#include "ContratoTeste.h"

#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace contratoteste {

namespace {

// A value of the enumeration is its place here, 0 for Azul and 2 for Poupança, so reordering
// changes what stored integers mean. The last name takes a non-ASCII letter through writing and
// reading.
constexpr const char *CorNames[] = {"Azul", "Verde", "Poupança"};

} // namespace

// Visible to the tests through the extern declaration in the header; a namespace-scope const is
// otherwise local to its source file.
constinit const soap::EnumDescriptor CorType = {"Cor", "urn:a", CorNames};

namespace {

// Takes the address of a descriptor defined further down, which works because an address is a
// constant and nothing is read from it here.
constinit const soap::ListDescriptor ArrayOfPedido = {"ArrayOfPedido", "urn:a", "Pedido", soap::Kind::Message,
                                                      &Pedido::Type};
// The items live in urn:arrays while the members using the list are in urn:a, so a writer or
// reader has to switch namespaces inside the element.
constinit const soap::ListDescriptor ArrayOfstring = {"ArrayOfstring", "urn:arrays", "string",
                                                      soap::Kind::String};
constinit const soap::ListDescriptor ArrayOfint = {"ArrayOfint", "urn:arrays", "int", soap::Kind::Int};
// Its values are held as integers like those of ArrayOfint; the item kind and CorType make them
// names in the XML. The null before it is the item's message type.
constinit const soap::ListDescriptor ArrayOfCor = {"ArrayOfCor", "urn:a", "Cor", soap::Kind::Enumeration,
                                                   nullptr,      &CorType};

} // namespace

// The array's order is the order of the elements in the XML. Numero has no flag and is always
// written; Obs appears when its flag is set.
constinit const soap::MemberDescriptor Pedido::Members[] = {
    soap::Element("Numero", &Pedido::FNumero),
    soap::Element("Obs", &Pedido::FObs, &Pedido::FObs_Specified),
};
constinit const soap::TypeDescriptor Pedido::Type = {"Pedido", "urn:a", "Pedido", soap::Create<Pedido>,
                                                     nullptr,  Members};

constinit const soap::MemberDescriptor PedidoB::Members[] = {
    soap::Element("Codigo", &PedidoB::FCodigo, &PedidoB::FCodigo_Specified),
};
// The XML name is Pedido again, and the namespace keeps the two types apart. The class name has to
// differ, as a registry refuses one class name for two types.
constinit const soap::TypeDescriptor PedidoB::Type = {"Pedido", "urn:b", "PedidoB", soap::Create<PedidoB>,
                                                      nullptr,  Members};

constinit const soap::MemberDescriptor Base::Members[] = {
    soap::Element("Codigo", &Base::FCodigo, &Base::FCodigo_Specified),
};
constinit const soap::TypeDescriptor Base::Type = {"Base",  "urn:a", "Base", soap::Create<Base>,
                                                   nullptr, Members};

// Each member has its own flag, so a new object writes no elements from this table. Filho names
// the type defined just below, which holds this very table; a reference is enough for that.
// PedidoA and PedidoB use the two types that share an XML name. SemNamespace is itself
// unqualified, while the members of the Pedido inside it remain in urn:a.
constinit const soap::MemberDescriptor Opcional::Members[] = {
    soap::Element("Texto", &Opcional::FTexto, &Opcional::FTexto_Specified, soap::Nillable),
    soap::Element("Ativo", &Opcional::FAtivo, &Opcional::FAtivo_Specified),
    soap::Element("Inteiro", &Opcional::FInteiro, &Opcional::FInteiro_Specified),
    soap::Element("Longo", &Opcional::FLongo, &Opcional::FLongo_Specified),
    soap::Element("Real", &Opcional::FReal, &Opcional::FReal_Specified),
    soap::Element("Cor", &Opcional::FCor, CorType, &Opcional::FCor_Specified),
    soap::Element("Quando", &Opcional::FQuando, &Opcional::FQuando_Specified),
    soap::Element("Valor", &Opcional::FValor, &Opcional::FValor_Specified),
    soap::Element("Qualquer", &Opcional::FQualquer, &Opcional::FQualquer_Specified),
    soap::Element("Dados", &Opcional::FDados, &Opcional::FDados_Specified),
    soap::Element("PedidoA", &Opcional::FPedidoA, Pedido::Type, &Opcional::FPedidoA_Specified),
    soap::Element("PedidoB", &Opcional::FPedidoB, PedidoB::Type, &Opcional::FPedidoB_Specified),
    soap::Element("Pedidos", &Opcional::FPedidos, ArrayOfPedido, &Opcional::FPedidos_Specified),
    soap::Element("Textos", &Opcional::FTextos, ArrayOfstring, &Opcional::FTextos_Specified),
    soap::Element("Numeros", &Opcional::FNumeros, ArrayOfint, &Opcional::FNumeros_Specified),
    soap::Element("Cores", &Opcional::FCores, ArrayOfCor, &Opcional::FCores_Specified),
    soap::Element("Solto", &Opcional::FSolto, &Opcional::FSolto_Specified, soap::Unqualified),
    soap::Element("SemNamespace", &Opcional::FSemNamespace, Pedido::Type, &Opcional::FSemNamespace_Specified,
                  soap::Unqualified),
    soap::Element("Repetido", &Opcional::FRepetido, ArrayOfPedido, &Opcional::FRepetido_Specified,
                  soap::Bare),
    soap::Element("Soltos", &Opcional::FSoltos, ArrayOfPedido, &Opcional::FSoltos_Specified,
                  soap::Bare | soap::Unqualified),
    soap::Element("Filho", &Opcional::FFilho, Opcional::Type, &Opcional::FFilho_Specified),
};
// The link to Base::Type puts Codigo ahead of Texto wherever the descriptors are walked base
// first.
constinit const soap::TypeDescriptor Opcional::Type = {
    "Opcional", "urn:a", "Opcional", soap::Create<Opcional>, &Base::Type, Members};

// No member has a flag, so an empty Quando, Valor or Objeto cannot be left out and has to be
// written as nil.
constinit const soap::MemberDescriptor Sempre::Members[] = {
    soap::Element("Byte", &Sempre::FByte),
    soap::Element("Curto", &Sempre::FCurto),
    soap::Element("Inteiro", &Sempre::FInteiro),
    soap::Element("Ativo", &Sempre::FAtivo),
    soap::Element("Texto", &Sempre::FTexto),
    soap::Element("Quando", &Sempre::FQuando),
    soap::Element("Valor", &Sempre::FValor),
    soap::Element("Objeto", &Sempre::FObjeto, Pedido::Type),
    soap::Element("Lista", &Sempre::FLista, ArrayOfPedido),
};
constinit const soap::TypeDescriptor Sempre::Type = {"Sempre", "urn:a", "Sempre", soap::Create<Sempre>,
                                                     nullptr,  Members};

constinit const soap::MemberDescriptor Bruto::Members[] = {soap::Element("schema", &Bruto::Fschema)};
constinit const soap::TypeDescriptor Bruto::Type = {"Bruto", "urn:a", "Bruto", soap::Create<Bruto>,
                                                    nullptr, Members};

namespace {

// The parameter named Pedido has the type Opcional: an element's name comes from the parameter,
// not from its type.
constinit const soap::MemberDescriptor EnviarParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Quantos", soap::Kind::Int), soap::Parameter("Pedido", Opcional::Type)};
constinit const soap::MemberDescriptor EnviarResult = soap::Parameter("EnviarResult", Pedido::Type);
constinit const soap::MemberDescriptor ListarParameters[] = {soap::Parameter("Login", soap::Kind::String),
                                                             soap::Parameter("Senha", soap::Kind::String)};
constinit const soap::MemberDescriptor ListarResult =
    soap::Parameter("ListarResult", soap::Kind::MessageList, ArrayOfPedido);
constinit const soap::MemberDescriptor RegistrarParameters[] = {soap::Parameter("Texto", soap::Kind::String)};

// Mixes plain values, an enumeration, a value of any type, a message and a list in one call, so
// the RPC form is tried on each of these.
constinit const soap::MemberDescriptor ConsultarParameters[] = {
    soap::Parameter("Texto", soap::Kind::String),
    soap::Parameter("Quantos", soap::Kind::Int),
    soap::Parameter("Cor", CorType),
    soap::Parameter("Qualquer", soap::Kind::Any),
    soap::Parameter("Pedido", Pedido::Type),
    soap::Parameter("Textos", soap::Kind::StringList, ArrayOfstring)};
// Named "return" rather than after the operation, so code that assumes the suffix Result would
// miss it.
constinit const soap::MemberDescriptor ConsultarResult =
    soap::Parameter("return", soap::Kind::MessageList, ArrayOfPedido);
constinit const soap::OperationDescriptor OperacoesRpc[] = {
    {"Consultar", ConsultarParameters, &ConsultarResult}};

// The null in Registrar stands for an operation that returns nothing.
constinit const soap::OperationDescriptor OperacoesTeste[] = {
    {"Enviar", EnviarParameters, &EnviarResult},
    {"Listar", ListarParameters, &ListarResult},
    {"Registrar", RegistrarParameters, nullptr},
};

} // namespace

// The operation's name replaces the placeholder, so Listar gets the action urn:a/acao/Listar.
constinit const soap::PortDescriptor PortaTeste = {
    "Teste", "urn:a", "utf-8", "urn:a/acao/%operationName%", soap::Style::Document, OperacoesTeste};

constinit const soap::PortDescriptor PortaRpc = {
    "TesteRpc", "urn:rpc", "utf-8", "urn:rpc#%operationName%", soap::Style::Rpc, OperacoesRpc};

// Can be run again on the same registry without effect, since identical registrations are
// accepted; another root for the same definitions is refused with an exception.
void Registra(soap::Registry &registry)
{
    const QString root;
    for (const soap::TypeDescriptor *type :
         {&Pedido::Type, &PedidoB::Type, &Base::Type, &Opcional::Type, &Sempre::Type, &Bruto::Type})
        registry.RegisterType(*type, root);
    registry.RegisterEnumeration(CorType, root);
    for (const soap::ListDescriptor *list : {&ArrayOfPedido, &ArrayOfstring, &ArrayOfint, &ArrayOfCor})
        registry.RegisterList(*list, root);
    registry.RegisterPort(PortaTeste, root);
    registry.RegisterPort(PortaRpc, root);
}

const soap::Registry &RegistroTeste()
{
    static soap::Registry registry(QStringLiteral("teste"));
    // The comma expression makes the filling part of a static's initialisation, so it runs once
    // even with concurrent first calls. The registry is declared before it and so already exists.
    // If Registra throws, the next call tries again.
    static const bool registered = (Registra(registry), true);
    Q_UNUSED(registered);
    return registry;
}

QByteArray WrittenInA(const soap::TRemotable &message)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The declarations come before the first element is opened, so the stream writer puts them on
    // "m" itself.
    xml.writeNamespace(QLatin1String(soap::XsiNamespace), QStringLiteral("xsi"));
    xml.writeNamespace(QLatin1String(soap::XsdNamespace), QStringLiteral("xsd"));
    xml.writeDefaultNamespace(A);
    soap::MessageWriter writer(xml, RegistroTeste());
    // Must name the same namespace as the declaration made on the stream above, so that the
    // message writer and the stream agree on what an unprefixed name means.
    writer.SetDefaultNamespace(A);
    writer.WriteMessage(A, "m", &message);
    return out;
}

// `content` must be a whole document with its own root element, as nothing is wrapped around it
// here.
soap::RemotablePtr ReadFromA(const soap::TypeDescriptor &type, const QString &content)
{
    QXmlStreamReader xml(content);
    soap::MessageReader reader(xml, RegistroTeste());
    if (!reader.NextStartElement())
        throw soap::ESOAPReadException(QStringLiteral("Nenhum elemento."));
    soap::RemotablePtr message = reader.ReadMessage(type);
    // Reads to the end so that an error after the message is raised as well.
    while (!xml.atEnd())
        reader.NextStartElement();
    reader.CheckError();
    return message;
}

} // namespace contratoteste
