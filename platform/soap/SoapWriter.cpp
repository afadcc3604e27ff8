/*
 * Turns the arguments of a call into the bytes of its SOAP request. WriteRequest checks the
 * argument count, lets a text frame fill in the body if it can, and otherwise has WriteEnvelope
 * open the envelope and hand each parameter that is not Out to a MessageWriter. The writer picks
 * the output by the descriptor's kind and goes down through nested messages and lists, from
 * WriteMembers to WriteMember and back. Its encoding switch and the default namespace in effect
 * decide how elements are qualified and typed, so both are set before the first parameter. A value
 * that does not fit its descriptor raises ESOAPException, and the unfinished body is dropped.
 */
#include "SoapWriter.h"

#include "ContentCopy.h"
#include "SoapExceptions.h"
#include "TextRequestFrame.h"

#include <QBuffer>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace soap {

QString BooleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// XML Schema spells the special values NaN, INF and -INF, which QString::number does not. Other
// values get the fewest digits that read back as the same double, so 0.1 is written "0.1".
QString DoubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The value is an index into the names, 0 being the first. The test for a negative comes before
// the cast to size_t, which would turn it into a huge index.
QString EnumerationText(const EnumDescriptor &enumeration, int value)
{
    if (value < 0 || std::size_t(value) >= enumeration.names.size())
        throw ESOAPException(QStringLiteral("A enumeração %1 não tem o valor %2.")
                                 .arg(QLatin1String(enumeration.xmlName))
                                 .arg(value));
    return QString::fromUtf8(enumeration.names[std::size_t(value)]);
}

// Writing empty text makes the stream writer end a start tag it still holds open. This matters
// before bytes go straight to the device, which would otherwise land inside the tag, and before a
// namespace declaration meant for the next element, which would otherwise join the open one.
void CloseStartTag(QXmlStreamWriter &xml)
{
    xml.writeCharacters(QString());
}

namespace {

// An unqualified element written where a default namespace is in effect
// undeclares it for its content; a qualified element of that namespace
// inside declares a prefix of its own.
constexpr char ShadowedPrefix[] = "q";

// SOAP encoding names a value's type by a qualified name in an attribute:
// the schema's and the encoding's prefixes are declared on the envelope, any
// other namespace on the element that names it.
constexpr char EncodedTypePrefix[] = "ns2";
// The items of an encoded array take this name instead of the list's own item name.
constexpr char EncodedItemName[] = "item";

// Null for a kind with no simple schema type, such as a message, an enumeration or a list:
// WriteType then writes no attribute, and ArrayItemType falls back to anyType.
const char *XsdTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::String:
        return "string";
    case Kind::Boolean:
        return "boolean";
    case Kind::UnsignedByte:
        return "unsignedByte";
    case Kind::Short:
        return "short";
    case Kind::Int:
        return "int";
    case Kind::Long:
        return "long";
    case Kind::Double:
        return "double";
    case Kind::DateTime:
        return "dateTime";
    case Kind::Decimal:
        return "decimal";
    case Kind::Bytes:
        return "base64Binary";
    default:
        return nullptr;
    }
}

} // namespace

// The type an encoded array names for its items. itemEnum is looked at before the plain kinds
// because enumeration items are held as integers: a list of Kind::Int gives "int" of the schema
// only when it has no enumeration.
EncodedType ArrayItemType(const Registry &registry, const ListDescriptor &list)
{
    if (list.itemKind == Kind::Message)
        return {registry.NamespaceOf(*list.itemType), QLatin1String(list.itemType->xmlName)};
    if (list.itemEnum)
        return {registry.NamespaceOf(*list.itemEnum), QLatin1String(list.itemEnum->xmlName)};
    const char *xsdType = XsdTypeOf(list.itemKind);
    return {QLatin1String(XsdNamespace), QLatin1String(xsdType ? xsdType : "anyType")};
}

// Under SOAP encoding members are written in no namespace, whatever the namespace of their type.
QString MessageWriter::MemberNamespace(const QString &typeNamespace) const
{
    return Encoded_ ? QString() : typeNamespace;
}

// Writes an attribute whose value is a prefixed type name, such as "xsd:int". Must be called while
// the element's start tag is open, before any content, since it may also declare a prefix there.
void MessageWriter::WriteQualifiedType(const QString &attributeNamespace, const char *attribute,
                                       const QString &typeNamespace, const QString &typeName)
{
    QString prefix = QStringLiteral("xsd");
    if (typeNamespace == QLatin1String(SoapEncodingNamespace)) {
        prefix = QStringLiteral("SOAP-ENC");
    } else if (typeNamespace != QLatin1String(XsdNamespace)) {
        // One prefix serves for other namespaces because the declaration holds only within this
        // element; a nested element can bind it to another namespace.
        prefix = QLatin1String(EncodedTypePrefix);
        Xml_.writeNamespace(typeNamespace, prefix);
    }
    Xml_.writeAttribute(attributeNamespace, QLatin1String(attribute), prefix + QLatin1Char(':') + typeName);
}

// An enumeration is typed by its own name in its own namespace, the plain kinds by their schema
// type.
void MessageWriter::WriteType(const MemberDescriptor &member)
{
    const QString xsi = QLatin1String(XsiNamespace);
    if (member.kind == Kind::Enumeration)
        return WriteQualifiedType(xsi, "type", Registry_.NamespaceOf(*member.enumeration),
                                  QLatin1String(member.enumeration->xmlName));
    if (const char *xsdType = XsdTypeOf(member.kind))
        WriteQualifiedType(xsi, "type", QLatin1String(XsdNamespace), QLatin1String(xsdType));
}

void MessageWriter::StartElement(const QString &nameSpace, const char *name, bool unqualified)
{
    if (unqualified) {
        Xml_.writeStartElement(QString(), QLatin1String(name));
        // Without xmlns="" the element, having no prefix, would fall into the default namespace.
        // When none is in effect there is nothing to undeclare.
        if (!DefaultNamespace_.isEmpty())
            Xml_.writeDefaultNamespace(QString());
        return;
    }
    Xml_.writeStartElement(nameSpace, QLatin1String(name));
}

void MessageWriter::Start(const MemberDescriptor &member, const QString &nameSpace)
{
    StartElement(nameSpace, member.name, member.Has(Unqualified));
}

// Writes the whole element, start to end, so callers return right after it instead of opening the
// member themselves.
void MessageWriter::WriteNil(const MemberDescriptor &member, const QString &nameSpace)
{
    Start(member, nameSpace);
    Xml_.writeAttribute(QLatin1String(XsiNamespace), QStringLiteral("nil"), QStringLiteral("true"));
    Xml_.writeEndElement();
}

void MessageWriter::WriteText(const MemberDescriptor &member, const QString &nameSpace, const QString &text)
{
    Start(member, nameSpace);
    // The type is an attribute, so it has to come before the text ends the start tag.
    if (Encoded_)
        WriteType(member);
    // An empty text still leaves its element, without xsi:nil, so the receiver can tell it from a
    // null value.
    if (!text.isEmpty())
        WriteCharacters(text);
    Xml_.writeEndElement();
}

// The stream writer's escapes without its character-by-character building:
// with a device, the escaped text goes there as UTF-8 in one pass.
void MessageWriter::WriteCharacters(const QString &text)
{
    QIODevice *device = Xml_.device();
    // A writer built on a QString has no device, and then does the escaping itself.
    if (!device)
        return Xml_.writeCharacters(text);
    // The writer does not know of bytes sent straight to its device, so the start tag must be
    // ended first.
    CloseStartTag(Xml_);
    WriteEscapedUtf8(*device, text, false);
}

// Base64 is ASCII and needs no escaping, so when the writer has a device
// the text goes there as it is encoded, a slice at a time, never through a
// QString: a large file costs its encoding and one copy.
void MessageWriter::WriteBytes(const MemberDescriptor &member, const QString &nameSpace,
                               const QByteArray &bytes)
{
    QIODevice *device = Xml_.device();
    // Empty bytes take the plain path and give an empty element.
    if (!device || bytes.isEmpty())
        return WriteText(member, nameSpace, QString::fromLatin1(bytes.toBase64()));
    Start(member, nameSpace);
    if (Encoded_)
        WriteType(member);
    CloseStartTag(Xml_);
    // A buffer grown once for the whole text (and the closing tags after
    // it) instead of copied each time it fills up.
    if (auto *buffer = qobject_cast<QBuffer *>(device))
        buffer->buffer().reserve(buffer->buffer().size() + (bytes.size() + 2) / 3 * 4 + 4096);
    constexpr qsizetype slice = 3 * 16 * 1024; // a multiple of 3: the slices' texts join as one
    // A full slice of 49152 bytes gives 65536 characters and no "=" padding; only the last one,
    // when its size is no multiple of 3, ends in padding. fromRawData lets each slice be encoded
    // without first copying its bytes.
    for (qsizetype at = 0; at < bytes.size(); at += slice)
        device->write(
            QByteArray::fromRawData(bytes.constData() + at, std::min(slice, bytes.size() - at)).toBase64());
    Xml_.writeEndElement();
}

void MessageWriter::WriteAny(const MemberDescriptor &member, const QString &nameSpace, const AnyValue &value)
{
    // WriteNil opens an element of its own, so the empty case must leave before Start.
    if (value.IsEmpty())
        return WriteNil(member, nameSpace);
    Start(member, nameSpace);
    WriteAnyContent(value);
    Xml_.writeEndElement();
}

// The value of an open anyType element: its type, or nil without one.
void MessageWriter::WriteAnyContent(const AnyValue &value)
{
    if (value.IsEmpty())
        return Xml_.writeAttribute(QLatin1String(XsiNamespace), QStringLiteral("nil"),
                                   QStringLiteral("true"));
    // The envelope declares the prefix "xsd" for the schema's namespace.
    Xml_.writeAttribute(QLatin1String(XsiNamespace), QStringLiteral("type"),
                        QStringLiteral("xsd:") + value.xsdType);
    if (!value.text.isEmpty())
        Xml_.writeCharacters(value.text);
}

// The raw XML's elements copied token by token, each with the namespace
// declarations it carries and with its own prefix.
// Taken as a const list: a loop over the reader's returned copy itself
// would detach it.
void MessageWriter::WriteAttributes(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes)
        Xml_.writeAttribute(attribute.namespaceUri().toString(), attribute.name().toString(),
                            attribute.value().toString());
}

// Copies elements, attributes and character data; comments and processing instructions are left
// out. Text that stands between the outermost elements is dropped too.
void MessageWriter::WriteRaw(const RawXml &raw)
{
    if (raw.xml.isEmpty())
        return;
    // The wrapper lets several sibling elements, each with its own declarations, be parsed as one
    // document. It is never written out: `depth` is 1 inside it and 2 inside an outermost element
    // of the raw XML.
    QXmlStreamReader source(QStringLiteral("<raw>") + raw.xml + QStringLiteral("</raw>"));
    int depth = 0;
    while (!source.atEnd()) {
        switch (source.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth++ == 0)
                break;
            // With the parent's start tag still open, the declarations below would be written on
            // the parent. Once it is ended, they wait for the element started next.
            if (!source.namespaceDeclarations().isEmpty())
                CloseStartTag(Xml_);
            for (const QXmlStreamNamespaceDeclaration &declaration : source.namespaceDeclarations()) {
                if (declaration.prefix().isEmpty())
                    Xml_.writeDefaultNamespace(declaration.namespaceUri().toString());
                else
                    Xml_.writeNamespace(declaration.namespaceUri().toString(),
                                        declaration.prefix().toString());
            }
            Xml_.writeStartElement(source.namespaceUri().toString(), source.name().toString());
            // An outermost element in no namespace would otherwise be taken into the default
            // namespace around it. The elements inside it inherit the undeclaring, so depth 2 is
            // enough.
            if (depth == 2 && source.namespaceUri().isEmpty() && !DefaultNamespace_.isEmpty())
                Xml_.writeDefaultNamespace(QString());
            WriteAttributes(source.attributes());
            break;
        case QXmlStreamReader::EndElement:
            if (--depth > 0)
                Xml_.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Depth 1 is the text directly under the wrapper.
            if (depth > 1)
                Xml_.writeCharacters(source.text().toString());
            break;
        default:
            break;
        }
    }
    // A fault in the XML shows only when the copy reaches it, with the elements before it already
    // written; the exception keeps that partial body from being returned.
    if (source.hasError())
        throw ESOAPException(
            QStringLiteral("O XML a enviar não é bem formado: %1").arg(source.errorString()));
}

// Writes a message as an element given by name rather than by a member, as the items of a list
// need. An empty namespace means an unqualified element, and a null message keeps its place as a
// nil element.
void MessageWriter::WriteMessage(const QString &nameSpace, const char *name, const TRemotable *message)
{
    StartElement(nameSpace, name, nameSpace.isEmpty());
    if (!message) {
        Xml_.writeAttribute(QLatin1String(XsiNamespace), QStringLiteral("nil"), QStringLiteral("true"));
    } else {
        const TypeDescriptor &type = message->Descriptor();
        const QString &typeNamespace = Registry_.NamespaceOf(type);
        if (Encoded_)
            WriteQualifiedType(QLatin1String(XsiNamespace), "type", typeNamespace,
                               QLatin1String(type.xmlName));
        WriteMembers(*message, type, MemberNamespace(typeNamespace));
    }
    Xml_.writeEndElement();
}

// Writes a message as the value of a member or parameter. The members come from the message's own
// descriptor, and their namespace from that type rather than from the holder.
void MessageWriter::WriteMessageMember(const MemberDescriptor &member, const QString &nameSpace,
                                       const TRemotable *message)
{
    if (!message)
        return WriteNil(member, nameSpace);
    const TypeDescriptor &type = message->Descriptor();
    const QString &typeNamespace = Registry_.NamespaceOf(type);
    Start(member, nameSpace);
    if (Encoded_)
        WriteQualifiedType(QLatin1String(XsiNamespace), "type", typeNamespace, QLatin1String(type.xmlName));
    // Start has written xmlns="" on an unqualified element, so inside it no default namespace is
    // in effect. Clearing the field keeps nested unqualified elements from undeclaring it again;
    // the old value returns before the element's siblings are written.
    const QString outerDefault = DefaultNamespace_;
    const bool shadowed = member.Has(Unqualified) && !outerDefault.isEmpty();
    if (shadowed)
        DefaultNamespace_.clear();
    // The members belong to the very namespace just undeclared and need a prefix to stay in it.
    // With "urn:a" as the default, the element opens with xmlns="" and xmlns:q="urn:a", and a
    // member Id is written as q:Id.
    if (shadowed && typeNamespace == outerDefault)
        Xml_.writeNamespace(typeNamespace, QLatin1String(ShadowedPrefix));
    WriteMembers(*message, type, MemberNamespace(typeNamespace));
    DefaultNamespace_ = outerDefault;
    Xml_.writeEndElement();
}

// Lays out a list in one of three ways and leaves each item to `writeItem`, which gets the item's
// namespace, its element name and the value. `items` may be null.
template <class Items, class WriteItem>
void MessageWriter::WriteList(const MemberDescriptor &member, const QString &nameSpace, const Items *items,
                              WriteItem writeItem)
{
    // A bare list has no element around it: each item takes the member's name, and an empty or
    // null list leaves no trace. SOAP encoding overrides this, since the array type needs an
    // element to stand on.
    if (member.Has(Bare) && !Encoded_) {
        if (items)
            for (const auto &item : *items)
                writeItem(nameSpace, member.name, item);
        return;
    }
    Start(member, nameSpace);
    if (Encoded_) {
        // The count is part of the type, so it is written before the items; a null list is an
        // array of 0.
        WriteArrayType(*member.list, items ? qsizetype(items->size()) : 0);
        if (items)
            for (const auto &item : *items)
                writeItem(QString(), EncodedItemName, item);
    } else if (items) {
        // The wrapped form: items take the list's item name in the list's own namespace. A null
        // list gives the same empty element as one with no items.
        const QString &itemNamespace = Registry_.NamespaceOf(*member.list);
        for (const auto &item : *items)
            writeItem(itemNamespace, member.list->itemName, item);
    }
    Xml_.writeEndElement();
}

// An array carries two attributes. Three strings give xsi:type="SOAP-ENC:Array" and
// SOAP-ENC:arrayType="xsd:string[3]".
void MessageWriter::WriteArrayType(const ListDescriptor &list, qsizetype count)
{
    const EncodedType item = ArrayItemType(Registry_, list);
    const QString encoding = QLatin1String(SoapEncodingNamespace);
    WriteQualifiedType(QLatin1String(XsiNamespace), "type", encoding, QStringLiteral("Array"));
    WriteQualifiedType(encoding, "arrayType", item.nameSpace, item.name + QStringLiteral("[%1]").arg(count));
}

void MessageWriter::WriteMessageList(const MemberDescriptor &member, const QString &nameSpace,
                                     const RemotableList *items)
{
    // Each item of a bare list stands for the member itself, with its
    // qualification.
    if (member.Has(Bare) && !Encoded_) {
        if (items)
            for (const RemotablePtr &item : *items)
                WriteMessageMember(member, nameSpace, item.get());
        return;
    }
    // In the wrapped and encoded forms the item's name comes from WriteList, so WriteMessage is
    // used, which needs no member.
    WriteList(member, nameSpace, items,
              [this](const QString &itemNamespace, const char *name, const RemotablePtr &item) {
                  WriteMessage(itemNamespace, name, item.get());
              });
}

void MessageWriter::WriteStringList(const MemberDescriptor &member, const QString &nameSpace,
                                    const QStringList *items)
{
    WriteList(member, nameSpace, items,
              [this](const QString &itemNamespace, const char *name, const QString &item) {
                  Xml_.writeTextElement(itemNamespace, QLatin1String(name), item);
              });
}

void MessageWriter::WriteIntList(const MemberDescriptor &member, const QString &nameSpace,
                                 const std::vector<int> *items)
{
    // Enumeration values and plain integers share one vector type; the list's itemEnum tells
    // whether an item is written as a name or as a number.
    const EnumDescriptor *enumeration = member.list->itemEnum;
    WriteList(member, nameSpace, items,
              [this, enumeration](const QString &itemNamespace, const char *name, int item) {
                  Xml_.writeTextElement(itemNamespace, QLatin1String(name),
                                        enumeration ? EnumerationText(*enumeration, item)
                                                    : QString::number(item));
              });
}

// An item without a type is written as a nil element, so the items after it keep their positions.
void MessageWriter::WriteAnyList(const MemberDescriptor &member, const QString &nameSpace,
                                 const std::vector<AnyValue> *items)
{
    WriteList(member, nameSpace, items,
              [this](const QString &itemNamespace, const char *name, const AnyValue &item) {
                  Xml_.writeStartElement(itemNamespace, QLatin1String(name));
                  WriteAnyContent(item);
                  Xml_.writeEndElement();
              });
}

// Writes the members in descriptor order, those of the base type first, as XML Schema orders the
// content of an extended type.
void MessageWriter::WriteMembers(const TRemotable &message, const TypeDescriptor &type,
                                 const QString &nameSpace)
{
    // Each base type is written in its own namespace, which may differ from that of the type
    // derived from it.
    if (type.base)
        WriteMembers(message, *type.base, MemberNamespace(Registry_.NamespaceOf(*type.base)));
    // A member without a flag is written every time; one with a flag only when the message has it
    // set.
    for (const MemberDescriptor &member : type.members)
        if (!member.flag || message.*member.flag)
            WriteMember(message, member, nameSpace);
}

// The kind tells which pointer of the FieldRef applies to the message, so a descriptor's kind and
// field must agree. An enumeration is read through the integer pointer.
void MessageWriter::WriteMember(const TRemotable &message, const MemberDescriptor &member,
                                const QString &nameSpace)
{
    const FieldRef &field = member.field;
    switch (member.kind) {
    case Kind::String:
        return WriteText(member, nameSpace, message.*field.text);
    case Kind::Boolean:
        return WriteText(member, nameSpace, BooleanText(message.*field.boolean));
    case Kind::UnsignedByte:
        return WriteText(member, nameSpace, QString::number(message.*field.unsignedByte));
    case Kind::Short:
        return WriteText(member, nameSpace, QString::number(message.*field.shortInt));
    case Kind::Int:
        return WriteText(member, nameSpace, QString::number(message.*field.integer));
    case Kind::Long:
        return WriteText(member, nameSpace, QString::number(message.*field.longInt));
    case Kind::Double:
        return WriteText(member, nameSpace, DoubleText(message.*field.real));
    case Kind::Enumeration:
        return WriteText(member, nameSpace, EnumerationText(*member.enumeration, message.*field.integer));
    // A member to be written whose date-time has no value becomes a nil element, not a missing
    // one.
    case Kind::DateTime: {
        const auto &value = message.*field.dateTime;
        return value ? WriteText(member, nameSpace, value->Text()) : WriteNil(member, nameSpace);
    }
    case Kind::Decimal: {
        const auto &value = message.*field.decimal;
        return value ? WriteText(member, nameSpace, value->Text()) : WriteNil(member, nameSpace);
    }
    case Kind::Any:
        return WriteAny(member, nameSpace, message.*field.any);
    case Kind::Bytes:
        return WriteBytes(member, nameSpace, message.*field.bytes);
    // The raw elements go straight into the message's element, with none named after the member;
    // WriteParameter, by contrast, wraps them in the parameter's element.
    case Kind::Raw:
        return WriteRaw(message.*field.raw);
    case Kind::Message:
        return WriteMessageMember(member, nameSpace, (message.*field.message).get());
    case Kind::MessageList:
        return WriteMessageList(member, nameSpace, &(message.*field.messages));
    case Kind::StringList:
        return WriteStringList(member, nameSpace, &(message.*field.texts));
    case Kind::IntList:
        return WriteIntList(member, nameSpace, &(message.*field.integers));
    case Kind::AnyList:
        return WriteAnyList(member, nameSpace, &(message.*field.anys));
    }
}

namespace {

[[noreturn]] void WrongArgument(const MemberDescriptor &parameter)
{
    throw ESOAPException(
        QStringLiteral("O parâmetro %1 recebeu um valor de outro tipo.").arg(QLatin1String(parameter.name)));
}

// The argument must hold exactly the type asked for; nothing is converted, so a bool given for an
// integer parameter is refused.
template <class T> const T &ArgumentAs(const MemberDescriptor &parameter, const Argument &argument)
{
    const T *value = std::get_if<T>(&argument.value());
    if (!value)
        WrongArgument(parameter);
    return *value;
}

// An integer argument within the range of the parameter's kind.
qint64 IntegerArgument(const MemberDescriptor &parameter, const Argument &argument, qint64 low, qint64 high)
{
    // Integer arguments of every width arrive as qint64. The range check makes 256 for an unsigned
    // byte an error instead of a number the receiver cannot hold.
    const qint64 value = ArgumentAs<qint64>(parameter, argument);
    if (value < low || value > high)
        throw ESOAPException(QStringLiteral("O parâmetro %1 não comporta o valor %2.")
                                 .arg(QLatin1String(parameter.name))
                                 .arg(value));
    return value;
}

} // namespace

// The counterpart of WriteMember for a value passed by the caller: the same kinds and the same
// element writers, with the argument's type checked before it is used.
void MessageWriter::WriteParameter(const MemberDescriptor &parameter, const Argument &argument,
                                   const QString &nameSpace)
{
    switch (parameter.kind) {
    case Kind::String:
        return WriteText(parameter, nameSpace, ArgumentAs<QString>(parameter, argument));
    case Kind::Boolean:
        return WriteText(parameter, nameSpace, BooleanText(ArgumentAs<bool>(parameter, argument)));
    case Kind::UnsignedByte:
        return WriteText(parameter, nameSpace, QString::number(IntegerArgument(parameter, argument, 0, 255)));
    case Kind::Short:
        return WriteText(parameter, nameSpace,
                         QString::number(IntegerArgument(parameter, argument, -32768, 32767)));
    case Kind::Int:
        return WriteText(parameter, nameSpace,
                         QString::number(IntegerArgument(parameter, argument, INT32_MIN, INT32_MAX)));
    // A qint64 covers the whole range of a long, so there is no range to check.
    case Kind::Long:
        return WriteText(parameter, nameSpace, QString::number(ArgumentAs<qint64>(parameter, argument)));
    case Kind::Double:
        return WriteText(parameter, nameSpace, DoubleText(ArgumentAs<double>(parameter, argument)));
    // The upper bound only makes the cast to int keep the value; EnumerationText then checks it
    // against the names.
    case Kind::Enumeration:
        return WriteText(
            parameter, nameSpace,
            EnumerationText(*parameter.enumeration, int(IntegerArgument(parameter, argument, 0, INT32_MAX))));
    case Kind::DateTime: {
        const auto &value = ArgumentAs<std::optional<XsDateTime>>(parameter, argument);
        return value ? WriteText(parameter, nameSpace, value->Text()) : WriteNil(parameter, nameSpace);
    }
    case Kind::Decimal: {
        const auto &value = ArgumentAs<std::optional<XsDecimal>>(parameter, argument);
        return value ? WriteText(parameter, nameSpace, value->Text()) : WriteNil(parameter, nameSpace);
    }
    case Kind::Any:
        return WriteAny(parameter, nameSpace, ArgumentAs<AnyValue>(parameter, argument));
    case Kind::Bytes: {
        const auto &bytes = ArgumentAs<QByteArray>(parameter, argument);
        // Empty bytes are sent as nil only for a parameter flagged so; otherwise they give an
        // empty element.
        if (bytes.isEmpty() && parameter.Has(NilWhenEmpty))
            return WriteNil(parameter, nameSpace);
        return WriteBytes(parameter, nameSpace, bytes);
    }
    case Kind::Raw:
        Start(parameter, nameSpace);
        WriteRaw(ArgumentAs<RawXml>(parameter, argument));
        Xml_.writeEndElement();
        return;
    // Messages and lists are passed by pointer. A null message becomes a nil element, a null list
    // is written as one with no items.
    case Kind::Message:
        return WriteMessageMember(parameter, nameSpace, ArgumentAs<const TRemotable *>(parameter, argument));
    case Kind::MessageList:
        return WriteMessageList(parameter, nameSpace, ArgumentAs<const RemotableList *>(parameter, argument));
    case Kind::StringList:
        return WriteStringList(parameter, nameSpace, ArgumentAs<const QStringList *>(parameter, argument));
    case Kind::IntList:
        return WriteIntList(parameter, nameSpace, ArgumentAs<const std::vector<int> *>(parameter, argument));
    case Kind::AnyList:
        return WriteAnyList(parameter, nameSpace,
                            ArgumentAs<const std::vector<AnyValue> *>(parameter, argument));
    }
}

namespace {

// Builds the whole envelope. In the RPC style the operation has a prefix, its parameters have no
// namespace and values carry their types; in the document style the operation and its parameters
// share the port's namespace as the default one. Arguments and parameters are matched by position,
// so the counts must agree beforehand.
QByteArray WriteEnvelope(const Registry &registry, const PortBinding &port,
                         const OperationDescriptor &operation, std::span<const Argument> arguments)
{
    const QString envelope = QLatin1String(SoapEnvelopeNamespace);
    const bool rpc = port.port->style == Style::Rpc;
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    // Declared before the first element is started, these prefixes go onto the envelope, where the
    // type and nil attributes further down rely on them.
    xml.writeNamespace(envelope, QStringLiteral("soap"));
    xml.writeNamespace(QLatin1String(XsiNamespace), QStringLiteral("xsi"));
    xml.writeNamespace(QLatin1String(XsdNamespace), QStringLiteral("xsd"));
    if (rpc)
        xml.writeNamespace(QLatin1String(SoapEncodingNamespace), QStringLiteral("SOAP-ENC"));
    xml.writeStartElement(envelope, QStringLiteral("Envelope"));
    xml.writeStartElement(envelope, QStringLiteral("Body"));
    // Ends the body's start tag so that the namespace declared next goes onto the operation's
    // element.
    CloseStartTag(xml);
    MessageWriter writer(xml, registry);
    if (rpc) {
        xml.writeNamespace(port.nameSpace, QStringLiteral("ns1"));
        xml.writeStartElement(port.nameSpace, QLatin1String(operation.name));
        xml.writeAttribute(envelope, QStringLiteral("encodingStyle"), QLatin1String(SoapEncodingNamespace));
        writer.SetEncoded(true);
    } else {
        xml.writeDefaultNamespace(port.nameSpace);
        xml.writeStartElement(port.nameSpace, QLatin1String(operation.name));
        // Tells the writer what has just been declared, so that it can undeclare it on unqualified
        // elements.
        writer.SetDefaultNamespace(port.nameSpace);
    }
    const QString parameterNamespace = rpc ? QString() : port.nameSpace;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (!operation.parameters[i].Has(Out))
            writer.WriteParameter(operation.parameters[i], arguments[i], parameterNamespace);
    // The operation, the body and the envelope, with no line after them.
    for (int open = 0; open < 3; ++open)
        xml.writeEndElement();
    return body;
}

} // namespace

QByteArray WriteRequest(const Registry &registry, const PortBinding &port,
                        const OperationDescriptor &operation, std::span<const Argument> arguments)
{
    // Out parameters count as well: the caller passes one argument for each parameter, sent or
    // not.
    if (arguments.size() != operation.parameters.size())
        throw ESOAPException(QStringLiteral("A operação %1 pede %2 parâmetros e recebeu %3.")
                                 .arg(QLatin1String(operation.name))
                                 .arg(operation.parameters.size())
                                 .arg(arguments.size()));
    // Writes the envelope of this operation for whatever values it is given, so the frame can use
    // it with values other than this call's.
    const auto write = [&](std::span<const Argument> values) {
        return WriteEnvelope(registry, port, operation, values);
    };
    // There may be no frame for the operation, and a frame may decline these arguments; either way
    // the envelope is written in full below.
    if (const TextRequestFrame *frame = TextRequestFrame::Of(port, operation, write))
        if (std::optional<QByteArray> body = frame->Fill(arguments))
            return *std::move(body);
    return write(arguments);
}

} // namespace soap
