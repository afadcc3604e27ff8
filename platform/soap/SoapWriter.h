#pragma once

// Writes messages by walking their descriptors, and the SOAP 1.1 request
// envelope of an operation (document/literal):
//
// - the operation element in the port's namespace (declared as the default
//   namespace), its parameters as child elements in the operation's order;
// - a message as one element whose children are its base type's members,
//   then its own, in declaration order, each named by its member and
//   qualified with the namespace of the message's type (none when the member
//   is unqualified); an optional member is written only when its flag is set;
// - an absent message, date-time, decimal or anyType value that is written
//   stands as an empty element with xsi:nil="true";
// - a list as an element named by its member holding one child per item,
//   named by the list's item name in the list's namespace (a bare list
//   repeats the member's element instead); an empty list is a childless
//   element; a message item that is absent is nil;
// - texts are escaped and the whole is UTF-8 by QXmlStreamWriter;
// - in the RPC style (SOAP encoding) members and parameters are unqualified
//   and typed with xsi:type, and a list is a SOAP-encoded array
//   (SOAP-ENC:arrayType "type[count]") of "item" elements.

#include "Descriptors.h"
#include "Registry.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <span>
#include <variant>

namespace soap {

// One parameter of a call: a plain value by copy, a message or a list
// borrowed from the caller for the call's length (null: nil or empty).
class Argument
{
public:
    using Value =
        std::variant<QString, bool, qint64, double, std::optional<XsDateTime>, std::optional<XsDecimal>,
                     AnyValue, QByteArray, RawXml, const TRemotable *, const RemotableList *,
                     const QStringList *, const std::vector<int> *, const std::vector<AnyValue> *>;

    Argument(const QString &text) : Value_(text) {}
    Argument(const char *text) : Value_(QString::fromUtf8(text)) {}
    Argument(bool value) : Value_(value) {}
    Argument(int value) : Value_(qint64(value)) {}
    Argument(qint64 value) : Value_(value) {}
    Argument(double value) : Value_(value) {}
    Argument(std::optional<XsDateTime> value) : Value_(std::move(value)) {}
    Argument(std::optional<XsDecimal> value) : Value_(std::move(value)) {}
    Argument(const XsDateTime &value) : Value_(std::optional<XsDateTime>(value)) {}
    Argument(const XsDecimal &value) : Value_(std::optional<XsDecimal>(value)) {}
    Argument(AnyValue value) : Value_(std::move(value)) {}
    Argument(QByteArray bytes) : Value_(std::move(bytes)) {}
    Argument(RawXml xml) : Value_(std::move(xml)) {}
    Argument(const TRemotable *message) : Value_(message) {}
    Argument(const RemotableList *items) : Value_(items) {}
    Argument(const QStringList *items) : Value_(items) {}
    Argument(const std::vector<int> *items) : Value_(items) {}
    Argument(const std::vector<AnyValue> *items) : Value_(items) {}

    const Value &value() const { return Value_; }

private:
    Value Value_;
};

class MessageWriter
{
public:
    MessageWriter(QXmlStreamWriter &xml, const Registry &registry) : Xml_(xml), Registry_(registry) {}

    // `message` as the element `name` of `nameSpace` (empty: unqualified);
    // nil when it is null.
    void WriteMessage(const QString &nameSpace, const char *name, const TRemotable *message);
    // One parameter of an operation of the port's namespace.
    void WriteParameter(const MemberDescriptor &parameter, const Argument &argument,
                        const QString &nameSpace);

    // The default namespace in effect where the next element goes; an
    // unqualified element written there undeclares it.
    void SetDefaultNamespace(const QString &nameSpace) { DefaultNamespace_ = nameSpace; }
    // SOAP encoding (the RPC style): members unqualified, each value typed
    // with xsi:type, lists as SOAP-encoded arrays of "item" elements.
    void SetEncoded(bool encoded) { Encoded_ = encoded; }

private:
    QString MemberNamespace(const QString &typeNamespace) const;
    void WriteType(const MemberDescriptor &member);
    void WriteArrayType(const ListDescriptor &list, qsizetype count);
    void WriteQualifiedType(const QString &attributeNamespace, const char *attribute,
                            const QString &typeNamespace, const QString &typeName);
    void WriteMembers(const TRemotable &message, const TypeDescriptor &type, const QString &nameSpace);
    void WriteMember(const TRemotable &message, const MemberDescriptor &member, const QString &nameSpace);
    void Start(const MemberDescriptor &member, const QString &nameSpace);
    void StartElement(const QString &nameSpace, const char *name, bool unqualified);
    void WriteNil(const MemberDescriptor &member, const QString &nameSpace);
    void WriteText(const MemberDescriptor &member, const QString &nameSpace, const QString &text);
    void WriteBytes(const MemberDescriptor &member, const QString &nameSpace, const QByteArray &bytes);
    void WriteAny(const MemberDescriptor &member, const QString &nameSpace, const AnyValue &value);
    void WriteAnyContent(const AnyValue &value);
    void WriteRaw(const RawXml &raw);
    void WriteAttributes(const QXmlStreamAttributes &attributes);
    void WriteCharacters(const QString &text);
    void WriteMessageMember(const MemberDescriptor &member, const QString &nameSpace,
                            const TRemotable *message);
    void WriteMessageList(const MemberDescriptor &member, const QString &nameSpace,
                          const RemotableList *items);
    void WriteStringList(const MemberDescriptor &member, const QString &nameSpace, const QStringList *items);
    void WriteIntList(const MemberDescriptor &member, const QString &nameSpace,
                      const std::vector<int> *items);
    void WriteAnyList(const MemberDescriptor &member, const QString &nameSpace,
                      const std::vector<AnyValue> *items);
    template <class Items, class WriteItem>
    void WriteList(const MemberDescriptor &member, const QString &nameSpace, const Items *items,
                   WriteItem writeItem);

    QXmlStreamWriter &Xml_;
    const Registry &Registry_;
    QString DefaultNamespace_;
    bool Encoded_ = false;
};

// Ends the start tag `xml` has open, so that namespaces declared next go on
// the next element rather than on the open one.
void CloseStartTag(QXmlStreamWriter &xml);

// The request envelope of `operation` of `port` with `arguments` in the
// operation's order; raises ESOAPException when they do not match it. A
// port of the RPC style gets the operation element prefixed in the port's
// namespace with soap:encodingStyle, and SOAP-encoded parameters.
QByteArray WriteRequest(const Registry &registry, const PortBinding &port,
                        const OperationDescriptor &operation, std::span<const Argument> arguments);

// The type a SOAP-encoded array of `list` names for its items.
struct EncodedType
{
    QString nameSpace;
    QString name;
};
EncodedType ArrayItemType(const Registry &registry, const ListDescriptor &list);

// The text of a scalar value as XML Schema writes it.
QString BooleanText(bool value);
QString DoubleText(double value);
// The name of position `value` of `enumeration`; raises ESOAPException for
// a position it does not have.
QString EnumerationText(const EnumDescriptor &enumeration, int value);

inline constexpr char SoapEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char XsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char XsdNamespace[] = "http://www.w3.org/2001/XMLSchema";
inline constexpr char SoapEncodingNamespace[] = "http://schemas.xmlsoap.org/soap/encoding/";

} // namespace soap
