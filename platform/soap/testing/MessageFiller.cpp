/*
 * Fills a message from its type descriptors, writes it as XML, then checks that XML against the
 * message or reads it back. Filling goes through Fill for each nested object, base types first and
 * then the members by kind, until the depth runs out. The walker streams through the XML once, in
 * step with the message, so its methods share one reader and each must leave it at the end of the
 * element it was given. Differences are gathered in one list, so a walk goes on after the first of
 * them.
 */
#include "MessageFiller.h"

#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soaptest {

namespace {

using soap::Kind;
using soap::MemberDescriptor;
using soap::TRemotable;

// Goes back through Fill, so the new object is filled by the descriptor it reports itself,
// starting at its base type. `type` must have a factory.
soap::RemotablePtr FilledItem(const soap::TypeDescriptor &type, int depth, int seed)
{
    soap::RemotablePtr item = type.create();
    Fill(*item, depth, seed);
    return item;
}

// Gives a place in the enumeration's names, the last for an odd seed and the first for an even
// one: with three names, seed 1 gives 2 and seed 2 gives 0. The enumeration needs at least one
// name.
int EnumerationValue(const soap::EnumDescriptor *enumeration, int seed)
{
    return seed % 2 ? int(enumeration->names.size()) - 1 : 0;
}

// Appends two items, seeded from the member's own seed: seed 3 gives items 30 and 31. The first
// item seed is thus even and the second odd, so a list of an enumeration gets its first name and
// then its last.
void FillList(TRemotable &message, const MemberDescriptor &member, int depth, int seed)
{
    const soap::FieldRef &field = member.field;
    for (int i = 0; i < 2; ++i) {
        const int itemSeed = seed * 10 + i;
        switch (member.kind) {
        case Kind::MessageList:
            // At depth 0 the list stays empty, though FillMember still sets its flag, so an empty
            // list is written rather than none.
            if (depth > 0)
                (message.*field.messages).push_back(FilledItem(*member.list->itemType, depth - 1, itemSeed));
            break;
        case Kind::StringList:
            (message.*field.texts).append(QStringLiteral("item %1 & <ç>").arg(itemSeed));
            break;
        // Enumeration lists share this kind with plain integers, and `itemEnum` tells them apart.
        // A raw seed such as 31 would lie outside the names of a short enumeration.
        case Kind::IntList:
            (message.*field.integers)
                .push_back(member.list->itemEnum ? EnumerationValue(member.list->itemEnum, itemSeed)
                                                 : itemSeed);
            break;
        // The two items differ in type, so the type must be carried for each item and not once for
        // the list.
        case Kind::AnyList:
            (message.*field.anys)
                .push_back(i == 0 ? soap::AnyValue{QStringLiteral("string"),
                                                   QStringLiteral("São & <%1>").arg(itemSeed)}
                                  : soap::AnyValue{QStringLiteral("int"), QString::number(itemSeed)});
            break;
        default:
            break;
        }
    }
}

// Sets one member by its kind, then its flag. The values are mostly away from the defaults of a
// new object, so that a member lost on the way shows up as a difference.
void FillMember(TRemotable &message, const MemberDescriptor &member, int depth, int seed)
{
    const soap::FieldRef &field = member.field;
    switch (member.kind) {
    case Kind::String:
        message.*field.text =
            QStringLiteral("%1 nº %2 <São> & \"Cia\"").arg(QLatin1String(member.name)).arg(seed);
        break;
    case Kind::Boolean:
        message.*field.boolean = seed % 2 == 1;
        break;
    case Kind::UnsignedByte:
        // Stays within 1 to 250 for seeds from 0 up: 249 gives 250 and 250 gives 1. Zero is
        // avoided because it could not be told from an unset byte.
        message.*field.unsignedByte = quint8(seed % 250 + 1);
        break;
    case Kind::Short:
        // Runs from -1 down to -30000, which fits 16 bits and exercises the sign: seed 1 gives -2.
        message.*field.shortInt = qint16(-(seed % 30000) - 1);
        break;
    case Kind::Int:
        message.*field.integer = 100000 + seed;
        break;
    case Kind::Long:
        // Above the 32-bit range, so a value cut to an int on the way would show. The cast must
        // come before the shift, which would overflow an int.
        message.*field.longInt = (qint64(1) << 40) + seed;
        break;
    case Kind::Double:
        // The fraction .125 is a power of two, so a double holds the sum exactly and no rounding
        // blurs the comparison.
        message.*field.real = 12345678.125 + seed;
        break;
    case Kind::Enumeration:
        message.*field.integer = EnumerationValue(member.enumeration, seed);
        break;
    case Kind::DateTime:
        // Odd seeds carry milliseconds and an offset, even ones neither: 5 gives
        // 08:05:00.125-03:00 and 6 gives 08:06:00. The remainder and the padding to two digits
        // keep the minute valid.
        message.*field.dateTime = soap::XsDateTime::Parse(
            seed % 2 ? QStringLiteral("2024-05-22T08:%1:00.125-03:00").arg(seed % 60, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("2024-05-22T08:%1:00").arg(seed % 60, 2, 10, QLatin1Char('0')));
        break;
    case Kind::Decimal:
        message.*field.decimal = soap::XsDecimal::Parse(QStringLiteral("%1.50").arg(seed));
        break;
    case Kind::Any:
        message.*field.any = soap::AnyValue{QStringLiteral("int"), QString::number(seed)};
        break;
    case Kind::Bytes:
        message.*field.bytes =
            QByteArray::fromHex("00016279746573ff") + QByteArray::number(seed); // NUL, 1, "bytes", 0xFF
        break;
    case Kind::Raw:
        message.*field.raw =
            soap::RawXml{QStringLiteral("<x:dado xmlns:x=\"urn:raw\" n=\"%1\">texto</x:dado>").arg(seed)};
        break;
    case Kind::Message:
        // This limit ends the recursion for a type that holds itself. Below it the pointer stays
        // null while the flag is still set, so the member is written as nil.
        if (depth > 0)
            message.*field.message = FilledItem(*member.type, depth - 1, seed + 1);
        break;
    case Kind::MessageList:
    case Kind::StringList:
    case Kind::IntList:
    case Kind::AnyList:
        FillList(message, member, depth, seed);
        break;
    }
    // Set whatever the switch did, because Expect counts a flagged member as one that must be
    // written.
    if (member.flag)
        message.*member.flag = true;
}

// Walks the base chain first, the order in which Expect lists the members. Numbering restarts at
// each level, so the first member of the base and the first of the derived type get the same seed.
void FillType(TRemotable &message, const soap::TypeDescriptor &type, int depth, int seed)
{
    if (type.base)
        FillType(message, *type.base, depth, seed);
    int n = 0;
    for (const MemberDescriptor &member : type.members)
        FillMember(message, member, depth, seed + n++);
}

} // namespace

void Fill(TRemotable &message, int depth, int seed)
{
    FillType(message, message.Descriptor(), depth, seed);
}

// The type must be registered, since NamespaceOf throws for one that is not.
QByteArray Written(const soap::Registry &registry, const TRemotable &message)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::MessageWriter writer(xml, registry);
    writer.WriteMessage(registry.NamespaceOf(message.Descriptor()), "m", &message);
    return out;
}

namespace {

// Walks a written message beside the message itself.
class WrittenWalker
{
public:
    WrittenWalker(const soap::Registry &registry, const QByteArray &xml) : Registry_(registry), Xml_(xml) {}

    // Good for one call per walker, as it uses up the reader and hands out the collected problems.
    QStringList Walk(const TRemotable &message)
    {
        if (NextChild())
            WalkMessage(message, QStringLiteral("m"));
        else
            Problems_ << QStringLiteral("no element written");
        // Malformed XML makes NextChild return false, which unwinds the walk early; the parser's
        // own message is added here to explain the gaps reported before it.
        if (Xml_.hasError())
            Problems_ << Xml_.errorString();
        return Problems_;
    }

private:
    // The namespace is kept beside the member because it depends on the type that declares it, and
    // one message can mix members of a base and a derived type.
    struct Expected
    {
        const MemberDescriptor *member;
        QString nameSpace;
    };

    // The next child start element of the current element; false at its end.
    bool NextChild()
    {
        // Text and comments are passed over. The previous child must have been consumed whole, or
        // its end would be taken for the end of the parent.
        while (!Xml_.atEnd()) {
            const auto token = Xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
        }
        return false;
    }

    // Reads the current start element, so it must be called before the reader moves on. A missing
    // attribute counts as not nil.
    bool Nil() const
    {
        return Xml_.attributes().value(QLatin1String(soap::XsiNamespace), QLatin1String("nil")) == u"true";
    }

    // Members without a flag are always listed. A base member takes the namespace of the base
    // type, not of the derived one.
    void Expect(const TRemotable &message, const soap::TypeDescriptor &type, std::vector<Expected> &out) const
    {
        if (type.base)
            Expect(message, *type.base, out);
        for (const MemberDescriptor &member : type.members)
            if (!member.flag || message.*member.flag)
                out.push_back(
                    {&member, member.Has(soap::Unqualified) ? QString() : Registry_.NamespaceOf(type)});
    }

    // Compares by position, not by name search. If A, B, C are expected and A, C written, C is
    // reported where B was expected, and then C as missing.
    void WalkMessage(const TRemotable &message, const QString &path)
    {
        std::vector<Expected> expected;
        Expect(message, message.Descriptor(), expected);
        std::size_t at = 0;
        while (NextChild()) {
            const QString child = path + QLatin1Char('/') + Xml_.name().toString();
            if (at >= expected.size()) {
                Problems_ << child + QStringLiteral(": not expected");
                // Passes over the whole subtree, so that the next NextChild stays at this level.
                Xml_.skipCurrentElement();
                continue;
            }
            const Expected &next = expected[at++];
            if (Xml_.name() != QLatin1String(next.member->name) || Xml_.namespaceUri() != next.nameSpace)
                Problems_ << child + QStringLiteral(": expected %1 of '%2'")
                                         .arg(QLatin1String(next.member->name), next.nameSpace);
            WalkMember(message, *next.member, child);
        }
        // Names the first member left over; those after it are not listed.
        if (at < expected.size())
            Problems_ << path + QStringLiteral(": %1 missing").arg(QLatin1String(expected[at].member->name));
    }

    void WalkMember(const TRemotable &message, const MemberDescriptor &member, const QString &path)
    {
        const soap::FieldRef &field = member.field;
        // Of the kinds here, these three can hold no value. The kind is tested first so that just
        // the field matching it is read.
        const bool absent = (member.kind == soap::Kind::Message && !(message.*field.message)) ||
                            (member.kind == soap::Kind::DateTime && !(message.*field.dateTime)) ||
                            (member.kind == soap::Kind::Decimal && !(message.*field.decimal));
        if (Nil() != absent)
            Problems_ << path + (absent ? QStringLiteral(": absent but not nil")
                                        : QStringLiteral(": nil but present"));
        // An absent message has nothing to compare and falls through to the skip at the end.
        if (member.kind == soap::Kind::Message && !absent)
            return WalkMessage(*(message.*field.message), path);
        if (member.kind == soap::Kind::MessageList)
            return WalkItems(member, path, &(message.*field.messages));
        // With no item list passed, the names and namespaces of the items are checked, but not
        // their number or values.
        if (member.kind == soap::Kind::StringList || member.kind == soap::Kind::IntList ||
            member.kind == soap::Kind::AnyList)
            return WalkItems(member, path, nullptr);
        Xml_.skipCurrentElement();
    }

    // The items of a list: named by its item name in its namespace; message
    // items walked, absent ones nil.
    void WalkItems(const MemberDescriptor &member, const QString &path, const soap::RemotableList *items)
    {
        const QString &nameSpace = Registry_.NamespaceOf(*member.list);
        std::size_t index = 0;
        while (NextChild()) {
            const QString item = path + QStringLiteral("[%1]").arg(index);
            if (Xml_.name() != QLatin1String(member.list->itemName) || Xml_.namespaceUri() != nameSpace)
                Problems_ << item + QStringLiteral(": expected item %1 of '%2'")
                                        .arg(QLatin1String(member.list->itemName), nameSpace);
            // Null both for an empty slot and for an item beyond the list's end; in either case
            // the element is expected to be nil.
            const TRemotable *held = items && index < items->size() ? (*items)[index].get() : nullptr;
            if (items && Nil() != !held)
                Problems_ << item + QStringLiteral(": nil does not match the item");
            if (held)
                WalkMessage(*held, item);
            else
                Xml_.skipCurrentElement();
            ++index;
        }
        if (items && index != items->size())
            Problems_ << path + QStringLiteral(": %1 items written of %2").arg(index).arg(items->size());
    }

    const soap::Registry &Registry_;
    QXmlStreamReader Xml_;
    QStringList Problems_;
};

} // namespace

QStringList WalkWritten(const soap::Registry &registry, const TRemotable &message, const QByteArray &xml)
{
    return WrittenWalker(registry, xml).Walk(message);
}

soap::RemotablePtr ReadWritten(const soap::Registry &registry, const soap::TypeDescriptor &type,
                               const QByteArray &xml)
{
    QXmlStreamReader stream(xml);
    soap::MessageReader reader(stream, registry);
    if (!reader.NextStartElement())
        throw soap::ESOAPReadException(QStringLiteral("No element to read."));
    soap::RemotablePtr message = reader.ReadMessage(type);
    // Reads on past the message to the end of the input, so that malformed XML after it is also
    // raised by CheckError and no message is returned.
    while (!stream.atEnd())
        reader.NextStartElement();
    reader.CheckError();
    return message;
}

} // namespace soaptest
