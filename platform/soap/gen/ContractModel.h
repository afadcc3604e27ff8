#pragma once

// The contract a set of data files describes, as the generator holds it:
// message types with their elements, enumerations, lists and ports, each
// with the file and line it came from, so that every check names where the
// fault is.

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace soapgen {

struct Origin
{
    QString file;
    int line = 0;
};

enum class Builtin {
    None,
    String,
    Int,
    Long,
    Double,
    Boolean,
    DateTime,
    Decimal,
    Any,
    Bytes,
    Short,
    UnsignedByte
};

struct TypeDef;
struct EnumDef;
struct ListDef;
struct SimpleDef;

// A reference to a kind: a built-in XML Schema type, or a type, enumeration
// or list of the contract ("Name" in the namespace it is written in, or
// "Name@Namespace").
struct TypeRef
{
    QString text;
    QString name;
    QString nameSpace;
    Builtin builtin = Builtin::None;
    const TypeDef *type = nullptr;
    const EnumDef *enumeration = nullptr;
    const ListDef *list = nullptr;
    // A named simple type: `builtin` is its kind, the name and namespace
    // its own.
    const SimpleDef *simple = nullptr;
    // A named byte string (`bytes` entry): Bytes on the wire, in its own
    // namespace, an empty one written as nil.
    bool stream = false;
};

struct ElementDef
{
    QString name;
    TypeRef ref;
    bool nillable = false;
    bool unqualified = false;
    Origin at;
};

struct TypeDef
{
    QString nameSpace;
    QString xmlName;
    QString className;    // given, or chosen by the generator
    QString elementClass; // given, or chosen by the generator
    bool hasBase = false;
    TypeRef base;
    int declaredCount = 0;
    bool ordered = false;     // elements stand in the order written, not in code-point order
    bool required = false;    // every element always written, without a flag
    bool placeholder = false; // elements not described yet
    // A result (RetornoOf...) or page (PaginacaoOf...) envelope over its
    // payload, made from the one-line shorthand.
    enum class Envelope { None, Result, Page } envelope = Envelope::None;
    TypeRef payload;
    QStringList modules;
    std::vector<ElementDef> elements;
    Origin at;
    int file = 0;
};

struct EnumDef
{
    QString nameSpace;
    QString xmlName;
    int declaredCount = 0;
    QStringList values;    // UTF-8 on the wire, letter for letter
    QStringList cppValues; // the same names made C++ identifiers
    QStringList modules;
    Origin at;
    int file = 0;
};

struct ListDef
{
    QString nameSpace;
    QString xmlName;
    QString className; // the program name of the list (a MessageList alias)
    TypeRef item;
    QString itemName;
    QStringList modules;
    Origin at;
    int file = 0;
};

// A named simple type (`bytes` or `simple` entry): a built-in kind under a
// name of its own, registered as such.
struct SimpleDef
{
    QString nameSpace;
    QString xmlName;
    Builtin base = Builtin::String;
    bool stream = false; // a `bytes` entry: no bytes travel as nil
    QStringList modules;
    Origin at;
    int file = 0;
};

struct ParamDef
{
    QString name;
    TypeRef ref;
    QString nsNote;   // [ns X] as written; empty: none
    QString itemNote; // [item X] as written; empty: none
    bool nillable = false;
    bool notNillable = false;
    // An out parameter only comes back in the answer; an in-out one is sent
    // and comes back.
    enum class Direction { In, Out, InOut } direction = Direction::In;
    Origin at;
};

struct OperationDef
{
    QString name;
    bool hasResult = false;
    TypeRef result;
    QString resultElement;
    std::vector<ParamDef> params;
    Origin at;
};

struct PortDef
{
    QString name;
    QString module;
    bool wcf = true;
    // Its namespace and actions follow a root its caller registers it under
    // (a setting) instead of the fixed target namespace.
    bool rooted = false;
    std::vector<OperationDef> operations;
    Origin at;
    int file = 0;
};

struct DataFile
{
    QString path;
    QString stem; // the generated header and source are named after it
    bool generated = false;
};

struct Contract
{
    std::vector<DataFile> files;
    std::deque<TypeDef> types;
    std::deque<EnumDef> enumerations;
    std::deque<ListDef> lists;
    std::deque<PortDef> ports;
    std::deque<SimpleDef> simples;
    // The contract modules an entry may name (`contracts`, `in=`, `module=`):
    // a misspelt name would otherwise register its type under a module
    // that never starts.
    QStringList knownModules;
};

// The XML namespace a short form stands for.
QString ExpandNamespace(const QString &shortForm);

// Reads `files` into `contract`; faults go to `errors` as "file:line: text".
void ParseFile(Contract &contract, int file, QStringList &errors);
// Resolves references, names the classes and runs every check.
void Resolve(Contract &contract, QStringList &errors);

} // namespace soapgen
