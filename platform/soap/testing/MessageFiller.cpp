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

soap::RemotablePtr FilledItem(const soap::TypeDescriptor &type, int depth, int seed)
{
    soap::RemotablePtr item = type.create();
    Fill(*item, depth, seed);
    return item;
}

int EnumerationValue(const soap::EnumDescriptor *enumeration, int seed)
{
    return seed % 2 ? int(enumeration->names.size()) - 1 : 0;
}

void FillList(TRemotable &message, const MemberDescriptor &member, int depth, int seed)
{
    const soap::FieldRef &field = member.field;
    for (int i = 0; i < 2; ++i) {
        const int itemSeed = seed * 10 + i;
        switch (member.kind) {
        case Kind::MessageList:
            if (depth > 0)
                (message.*field.messages).push_back(FilledItem(*member.list->itemType, depth - 1, itemSeed));
            break;
        case Kind::StringList:
            (message.*field.texts).append(QStringLiteral("item %1 & <ç>").arg(itemSeed));
            break;
        case Kind::IntList:
            (message.*field.integers)
                .push_back(member.list->itemEnum ? EnumerationValue(member.list->itemEnum, itemSeed)
                                                 : itemSeed);
            break;
        default:
            break;
        }
    }
}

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
        message.*field.unsignedByte = quint8(seed % 250 + 1);
        break;
    case Kind::Short:
        message.*field.shortInt = qint16(-(seed % 30000) - 1);
        break;
    case Kind::Int:
        message.*field.integer = 100000 + seed;
        break;
    case Kind::Long:
        message.*field.longInt = (qint64(1) << 40) + seed;
        break;
    case Kind::Double:
        message.*field.real = 12345678.125 + seed;
        break;
    case Kind::Enumeration:
        message.*field.integer = EnumerationValue(member.enumeration, seed);
        break;
    case Kind::DateTime:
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
        message.*field.bytes = QByteArray("\x00\x01bytes\xff", 9) + QByteArray::number(seed);
        break;
    case Kind::Raw:
        message.*field.raw =
            soap::RawXml{QStringLiteral("<x:dado xmlns:x=\"urn:raw\" n=\"%1\">texto</x:dado>").arg(seed)};
        break;
    case Kind::Message:
        if (depth > 0)
            message.*field.message = FilledItem(*member.type, depth - 1, seed + 1);
        break;
    case Kind::MessageList:
    case Kind::StringList:
    case Kind::IntList:
        FillList(message, member, depth, seed);
        break;
    }
    if (member.flag)
        message.*member.flag = true;
}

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

QByteArray Written(const soap::Registry &registry, const TRemotable &message)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::MessageWriter writer(xml, registry);
    writer.WriteMessage(registry.NamespaceOf(message.Descriptor()), "m", &message);
    return out;
}

soap::RemotablePtr ReadWritten(const soap::Registry &registry, const soap::TypeDescriptor &type,
                               const QByteArray &xml)
{
    QXmlStreamReader stream(xml);
    soap::MessageReader reader(stream, registry);
    if (!reader.NextStartElement())
        throw soap::ESOAPReadException(QStringLiteral("No element to read."));
    soap::RemotablePtr message = reader.ReadMessage(type);
    while (!stream.atEnd())
        reader.NextStartElement();
    reader.CheckError();
    return message;
}

} // namespace soaptest
