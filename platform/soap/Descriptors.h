#pragma once

// Static descriptors of the SOAP message types: one constant table per type,
// walked by the writer and the reader (and by any other writer of the same
// messages), so that a message class adds no code of its own to either.
//
// A type's descriptor gives its XML name, its namespace (the part after its
// contract's root), its factory, its base type (whose elements come first)
// and its members in wire order. A member names its element, its kind, its
// traits, where its field and its flag are (pointers to members of the
// class, seen from TRemotable), and the type, enumeration or list it refers
// to. The builders below make those entries in constant expressions:
//
//   constinit const soap::MemberDescriptor Retorno2::Members[] = {
//       soap::Element("Id", &Retorno2::FId),
//       soap::Element("Mensagem", &Retorno2::FMensagem, &Retorno2::FMensagem_Specified),
//   };
//   constinit const soap::TypeDescriptor Retorno2::Type = {
//       "Retorno", "/ns", "Retorno2", soap::Create<Retorno2>, nullptr, Retorno2::Members};

#include "Remotable.h"
#include "SoapValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace soap {

enum class Kind : std::uint8_t {
    String,       // QString
    Boolean,      // bool
    UnsignedByte, // quint8
    Short,        // qint16
    Int,          // qint32
    Long,         // qint64
    Double,       // double
    Enumeration,  // int: the member's position in its enumeration
    DateTime,     // std::optional<XsDateTime>
    Decimal,      // std::optional<XsDecimal>
    Any,          // AnyValue
    Bytes,        // QByteArray, base64 on the wire
    Raw,          // RawXml, the element's whole content
    Message,      // RemotablePtr
    MessageList,  // RemotableList
    StringList,   // QStringList
    IntList,      // std::vector<int>: integers, or enumeration positions
    AnyList,      // std::vector<AnyValue>: values of any simple type
};

// Traits of a member, or-ed together.
enum Trait : std::uint8_t {
    Nillable = 1,     // the element may stand as nil
    Unqualified = 2,  // the element carries no namespace
    Bare = 4,         // a list's items repeat under the member's own name, without a wrapper
    NilWhenEmpty = 8, // a byte string stands as nil when it holds no byte
    Out = 16,         // a parameter that only comes back in the answer: not sent
    InOut = 32,       // a parameter sent that comes back in the answer too
};

struct TypeDescriptor;
struct EnumDescriptor;
struct ListDescriptor;

// Where a member's value lives in its message, by kind.
union FieldRef {
    std::nullptr_t none;
    QString TRemotable::*text;
    bool TRemotable::*boolean;
    quint8 TRemotable::*unsignedByte;
    qint16 TRemotable::*shortInt;
    qint32 TRemotable::*integer;
    qint64 TRemotable::*longInt;
    double TRemotable::*real;
    std::optional<XsDateTime> TRemotable::*dateTime;
    std::optional<XsDecimal> TRemotable::*decimal;
    AnyValue TRemotable::*any;
    QByteArray TRemotable::*bytes;
    RawXml TRemotable::*raw;
    RemotablePtr TRemotable::*message;
    RemotableList TRemotable::*messages;
    QStringList TRemotable::*texts;
    std::vector<int> TRemotable::*integers;
    std::vector<AnyValue> TRemotable::*anys;
};

struct MemberDescriptor
{
    const char *name; // the element's name, ASCII
    Kind kind;
    std::uint8_t traits = 0;
    FieldRef field{nullptr};
    // The companion flag of an optional member; null: always written.
    bool TRemotable::*flag = nullptr;
    const TypeDescriptor *type = nullptr;        // Message, and items of a MessageList
    const EnumDescriptor *enumeration = nullptr; // Enumeration
    const ListDescriptor *list = nullptr;        // the list kinds

    constexpr bool Has(Trait trait) const { return (traits & trait) != 0; }
};

struct TypeDescriptor
{
    const char *xmlName;
    const char *nameSpace; // after its contract's root
    const char *className;
    RemotablePtr (*create)();
    const TypeDescriptor *base; // its members are written first; null: none
    std::span<const MemberDescriptor> members;
};

struct EnumDescriptor
{
    const char *xmlName;
    const char *nameSpace;
    std::span<const char *const> names; // in order, UTF-8, letter for letter
};

struct ListDescriptor
{
    const char *xmlName;
    const char *nameSpace; // its items are named in it
    const char *itemName;
    Kind itemKind;                            // Message, String, Int, Enumeration or Any
    const TypeDescriptor *itemType = nullptr; // Message items
    const EnumDescriptor *itemEnum = nullptr; // Enumeration items
};

// A named simple type: a value of a built-in kind under a name of its own
// (a byte stream, a named string), which the wire writes as that kind.
struct SimpleTypeDescriptor
{
    const char *xmlName;
    const char *nameSpace;
    Kind kind; // String, Bytes or another scalar kind
};

struct OperationDescriptor
{
    const char *name;
    std::span<const MemberDescriptor> parameters; // in order; no fields
    const MemberDescriptor *result;               // the element inside the answer's wrapper; null: none
};

enum class Style : std::uint8_t { Document, Rpc };

struct PortDescriptor
{
    const char *name;
    const char *nameSpace;  // after its contract's root
    const char *encoding;   // as declared; requests are always UTF-8
    const char *soapAction; // after the root; "%operationName%" stands for the operation; may be empty
    Style style;
    std::span<const OperationDescriptor> operations;
};

template <class T> RemotablePtr Create()
{
    return std::make_unique<T>();
}

// --- Builders of members (constant expressions) -------------------------

template <class C> using FlagOf = std::type_identity_t<bool C::*>;

namespace detail {
template <class C, class F> constexpr F TRemotable::*Up(F C::*field)
{
    return static_cast<F TRemotable::*>(field);
}
template <class C> constexpr bool TRemotable::*UpFlag(bool C::*flag)
{
    return flag ? static_cast<bool TRemotable::*>(flag) : nullptr;
}
} // namespace detail

#define SOAP_SCALAR_ELEMENT(FieldType, KindName, UnionMember)                                                \
    template <class C>                                                                                       \
    constexpr MemberDescriptor Element(const char *name, FieldType C::*field, FlagOf<C> flag = nullptr,      \
                                       std::uint8_t traits = 0)                                              \
    {                                                                                                        \
        return {name, Kind::KindName, traits, FieldRef{.UnionMember = detail::Up(field)},                    \
                detail::UpFlag<C>(flag)};                                                                    \
    }

SOAP_SCALAR_ELEMENT(QString, String, text)
SOAP_SCALAR_ELEMENT(bool, Boolean, boolean)
SOAP_SCALAR_ELEMENT(quint8, UnsignedByte, unsignedByte)
SOAP_SCALAR_ELEMENT(qint16, Short, shortInt)
SOAP_SCALAR_ELEMENT(qint32, Int, integer)
SOAP_SCALAR_ELEMENT(qint64, Long, longInt)
SOAP_SCALAR_ELEMENT(double, Double, real)
SOAP_SCALAR_ELEMENT(std::optional<XsDateTime>, DateTime, dateTime)
SOAP_SCALAR_ELEMENT(std::optional<XsDecimal>, Decimal, decimal)
SOAP_SCALAR_ELEMENT(AnyValue, Any, any)
SOAP_SCALAR_ELEMENT(QByteArray, Bytes, bytes)
SOAP_SCALAR_ELEMENT(RawXml, Raw, raw)
#undef SOAP_SCALAR_ELEMENT

template <class C>
constexpr MemberDescriptor Element(const char *name, int C::*field, const EnumDescriptor &enumeration,
                                   FlagOf<C> flag = nullptr, std::uint8_t traits = 0)
{
    return {
        name,    Kind::Enumeration, traits, FieldRef{.integer = detail::Up(field)}, detail::UpFlag<C>(flag),
        nullptr, &enumeration};
}

template <class C>
constexpr MemberDescriptor Element(const char *name, RemotablePtr C::*field, const TypeDescriptor &type,
                                   FlagOf<C> flag = nullptr, std::uint8_t traits = 0)
{
    return {name, Kind::Message, traits, FieldRef{.message = detail::Up(field)}, detail::UpFlag<C>(flag),
            &type};
}

template <class C>
constexpr MemberDescriptor Element(const char *name, RemotableList C::*field, const ListDescriptor &list,
                                   FlagOf<C> flag = nullptr, std::uint8_t traits = 0)
{
    return {
        name,    Kind::MessageList, traits, FieldRef{.messages = detail::Up(field)}, detail::UpFlag<C>(flag),
        nullptr, nullptr,           &list};
}

template <class C>
constexpr MemberDescriptor Element(const char *name, QStringList C::*field, const ListDescriptor &list,
                                   FlagOf<C> flag = nullptr, std::uint8_t traits = 0)
{
    return {name,    Kind::StringList, traits, FieldRef{.texts = detail::Up(field)}, detail::UpFlag<C>(flag),
            nullptr, nullptr,          &list};
}

template <class C>
constexpr MemberDescriptor Element(const char *name, std::vector<int> C::*field, const ListDescriptor &list,
                                   FlagOf<C> flag = nullptr, std::uint8_t traits = 0)
{
    return {name,    Kind::IntList, traits, FieldRef{.integers = detail::Up(field)}, detail::UpFlag<C>(flag),
            nullptr, nullptr,       &list};
}

template <class C>
constexpr MemberDescriptor Element(const char *name, std::vector<AnyValue> C::*field,
                                   const ListDescriptor &list, FlagOf<C> flag = nullptr,
                                   std::uint8_t traits = 0)
{
    return {name,    Kind::AnyList, traits, FieldRef{.anys = detail::Up(field)}, detail::UpFlag<C>(flag),
            nullptr, nullptr,       &list};
}

// --- Builders of parameters and results (no field) ----------------------

constexpr MemberDescriptor Parameter(const char *name, Kind kind, std::uint8_t traits = 0)
{
    return {name, kind, traits};
}
constexpr MemberDescriptor Parameter(const char *name, const TypeDescriptor &type, std::uint8_t traits = 0)
{
    return {name, Kind::Message, traits, FieldRef{nullptr}, nullptr, &type};
}
constexpr MemberDescriptor Parameter(const char *name, const EnumDescriptor &enumeration,
                                     std::uint8_t traits = 0)
{
    return {name, Kind::Enumeration, traits, FieldRef{nullptr}, nullptr, nullptr, &enumeration};
}
// A list parameter: `kind` is MessageList, StringList, IntList or AnyList.
constexpr MemberDescriptor Parameter(const char *name, Kind kind, const ListDescriptor &list,
                                     std::uint8_t traits = 0)
{
    return {name, kind, traits, FieldRef{nullptr}, nullptr, nullptr, nullptr, &list};
}

} // namespace soap
