#pragma once

// A small contract for the runtime's tests, with a member of every kind and
// trait: optional and always-written values, a base type, one XML name in
// two namespaces, lists wrapped and bare, an unqualified member, a raw
// member, a type that holds itself; and a port of three operations.
// The fields are public: the tests set them as the descriptors see them.

#include "Descriptors.h"
#include "Registry.h"
#include "SoapExceptions.h"

namespace contratoteste {

inline const QString A = QStringLiteral("urn:a");
inline const QString B = QStringLiteral("urn:b");
inline const QString Arrays = QStringLiteral("urn:arrays");

extern const soap::EnumDescriptor CorType;

struct Pedido : soap::TRemotable
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int FNumero = 0;
    QString FObs;
    bool FObs_Specified = false;
};

// "Pedido" again, in the namespace B.
struct PedidoB : soap::TRemotable
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    QString FCodigo;
    bool FCodigo_Specified = false;
};

struct Base : soap::TRemotable
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    QString FCodigo;
    bool FCodigo_Specified = false;
};

// Every member optional, on the base type Base.
struct Opcional : Base
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    QString FTexto;
    bool FTexto_Specified = false;
    bool FAtivo = false;
    bool FAtivo_Specified = false;
    qint32 FInteiro = 0;
    bool FInteiro_Specified = false;
    qint64 FLongo = 0;
    bool FLongo_Specified = false;
    double FReal = 0;
    bool FReal_Specified = false;
    int FCor = 0;
    bool FCor_Specified = false;
    std::optional<soap::XsDateTime> FQuando;
    bool FQuando_Specified = false;
    std::optional<soap::XsDecimal> FValor;
    bool FValor_Specified = false;
    soap::AnyValue FQualquer;
    bool FQualquer_Specified = false;
    QByteArray FDados;
    bool FDados_Specified = false;
    soap::RemotablePtr FPedidoA;
    bool FPedidoA_Specified = false;
    soap::RemotablePtr FPedidoB;
    bool FPedidoB_Specified = false;
    soap::RemotableList FPedidos;
    bool FPedidos_Specified = false;
    QStringList FTextos;
    bool FTextos_Specified = false;
    std::vector<int> FNumeros;
    bool FNumeros_Specified = false;
    std::vector<int> FCores;
    bool FCores_Specified = false;
    QString FSolto;
    bool FSolto_Specified = false;
    soap::RemotablePtr FSemNamespace;
    bool FSemNamespace_Specified = false;
    soap::RemotableList FRepetido;
    bool FRepetido_Specified = false;
    soap::RemotableList FSoltos;
    bool FSoltos_Specified = false;
    soap::RemotablePtr FFilho;
    bool FFilho_Specified = false;
};

// Every member always written.
struct Sempre : soap::TRemotable
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    quint8 FByte = 0;
    qint16 FCurto = 0;
    qint32 FInteiro = 0;
    bool FAtivo = false;
    QString FTexto;
    std::optional<soap::XsDateTime> FQuando;
    std::optional<soap::XsDecimal> FValor;
    soap::RemotablePtr FObjeto;
    soap::RemotableList FLista;
};

// A data set carried as raw XML.
struct Bruto : soap::TRemotable
{
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    soap::RawXml Fschema;
};

// The port "Teste" in the namespace A, SOAP action "urn:a/acao/%operationName%":
// Enviar(Login, Senha: string; Quantos: int; Pedido: Opcional) -> EnviarResult: Pedido;
// Listar(Login, Senha: string) -> ListarResult: list of Pedido; Registrar(Texto) -> none.
extern const soap::PortDescriptor PortaTeste;
// The RPC style with SOAP encoding, namespace "urn:rpc": Consultar(Texto:
// string, Quantos: int, Cor, Qualquer: anyType, Pedido, Textos: list of
// string) -> list of Pedido.
extern const soap::PortDescriptor PortaRpc;

// The types, lists, enumeration and port above, under the empty root.
void Registra(soap::Registry &registry);
const soap::Registry &RegistroTeste();

// `message` written as the element "m" of the namespace A, declared as the
// default namespace (with the xsi and xsd prefixes), as the writer's tables
// compare it.
QByteArray WrittenInA(const soap::TRemotable &message);
// The message "m" of `xml` (its content in the namespace A) read as `type`.
soap::RemotablePtr ReadFromA(const soap::TypeDescriptor &type, const QString &content);

} // namespace contratoteste
