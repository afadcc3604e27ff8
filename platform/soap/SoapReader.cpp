/*
 * Turns an answer's XML into message fields in one forward pass led by the type descriptors. Each
 * entry point sets a MessageReader on the body, lets EnterBody find the wrapper or raise a Fault,
 * and reads the result, the parts or the raw content from there, then goes on to the document's
 * end so that a cut answer fails. ReadMembers matches elements to members and ReadMember acts by
 * kind, recursing through ReadMessage. A method that reads an element starts on its start tag and
 * leaves its end tag consumed, which keeps the callers' loops in step.
 */
#include "SoapReader.h"

#include "ContentCopy.h"
#include "SoapExceptions.h"
#include "SoapWriter.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace soap {

namespace {

[[noreturn]] void BadValue(const char *element, QStringView text, const char *expected)
{
    throw ESOAPReadException(QStringLiteral("Valor \"%2\" inválido no elemento %1: esperado %3.")
                                 .arg(QLatin1String(element), text.toString(), QLatin1String(expected)));
}

} // namespace

bool ParseBoolean(QStringView text, const char *element)
{
    const QStringView value = text.trimmed();
    if (value == u"true" || value == u"1")
        return true;
    if (value == u"false" || value == u"0")
        return false;
    BadValue(element, text, "true, false, 1 ou 0");
}

qint64 ParseInteger(QStringView text, qint64 low, qint64 high, const char *element)
{
    bool ok = false;
    // toLongLong fails on an empty text and on a value past 64 bits, so the range test only
    // narrows from there: 300 for an unsigned byte converts well and is refused for being above
    // 255.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high)
        BadValue(element, text, "um número inteiro dentro do limite do tipo");
    return value;
}

double ParseDouble(QStringView text, const char *element)
{
    const QStringView value = text.trimmed();
    if (value == u"INF")
        return std::numeric_limits<double>::infinity();
    if (value == u"-INF")
        return -std::numeric_limits<double>::infinity();
    if (value == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        BadValue(element, text, "um número");
    return number;
}

int ParseEnumeration(const EnumDescriptor &enumeration, QStringView text, const char *element)
{
    // The position of the name is the value, so the order of the descriptor's names fixes the
    // numbers: the third name reads as 2. The text is compared whole, without trimming.
    for (std::size_t i = 0; i < enumeration.names.size(); ++i)
        if (QAnyStringView::compare(QUtf8StringView(enumeration.names[i]), text) == 0)
            return int(i);
    throw ESOAPReadException(
        QStringLiteral("Valor \"%2\" desconhecido no elemento %1 (enumeração %3).")
            .arg(QLatin1String(element), text.toString(), QLatin1String(enumeration.xmlName)));
}

void MessageReader::CheckError() const
{
    if (!Xml_.hasError())
        return;
    const QString where = Reading_.empty()
                              ? QString()
                              : QStringLiteral(" (no elemento %1)").arg(QLatin1String(Reading_.back()));
    throw ESOAPReadException(QStringLiteral("XML inválido na linha %1, coluna %2%3: %4")
                                 .arg(Xml_.lineNumber())
                                 .arg(Xml_.columnNumber())
                                 .arg(where, Xml_.errorString()));
}

QXmlStreamReader::TokenType MessageReader::Next()
{
    // In encoded mode Scopes_ holds one entry for each open element, which NamespaceOfPrefix
    // searches. A method that consumes an end element without coming through here has to pop the
    // entry itself, as Skip and ReadText do.
    const QXmlStreamReader::TokenType token = Xml_.readNext();
    if (Encoded_ && token == QXmlStreamReader::StartElement)
        Scopes_.push_back(Xml_.namespaceDeclarations());
    else if (token == QXmlStreamReader::EndElement && !Scopes_.empty())
        Scopes_.pop_back();
    if (token == QXmlStreamReader::DTD)
        throw ESOAPReadException(
            QStringLiteral("O XML traz uma DTD (com suas entidades), que não é aceita."));
    if (token == QXmlStreamReader::EntityReference)
        throw ESOAPReadException(
            QStringLiteral("O XML usa a entidade %1, que não é aceita.").arg(Xml_.name().toString()));
    // A parser error gives the better text, with its position; the second throw covers input that
    // stops with no error set.
    if (token == QXmlStreamReader::Invalid) {
        CheckError();
        throw ESOAPReadException(QStringLiteral("O XML terminou antes do fim do elemento."));
    }
    return token;
}

bool MessageReader::NextStartElement()
{
    // Passes end elements without stopping. After a child is read whole this finds its next
    // sibling, but it also runs on past the parent's end, so a loop that must stop there uses
    // Next() instead, as ReadMembers does.
    while (!Xml_.atEnd())
        if (Next() == QXmlStreamReader::StartElement)
            return true;
    return false;
}

bool MessageReader::IsNil() const
{
    const QStringView nil = Xml_.attributes().value(QLatin1String(XsiNamespace), QLatin1String("nil"));
    return nil == u"true" || nil == u"1";
}

// Skips the current element, and with it what the reader would not read.
void MessageReader::Skip()
{
    // skipCurrentElement takes the nested elements without calling Next, so only the current
    // element's own scope is left to drop.
    Xml_.skipCurrentElement();
    if (!Scopes_.empty())
        Scopes_.pop_back();
}

QString MessageReader::NamespaceOfPrefix(QStringView prefix) const
{
    // The innermost declaration wins, so the search runs from the last scope back; an unknown
    // prefix gives an empty namespace.
    for (auto scope = Scopes_.rbegin(); scope != Scopes_.rend(); ++scope)
        for (const QXmlStreamNamespaceDeclaration &declaration : *scope)
            if (declaration.prefix() == prefix)
                return declaration.namespaceUri().toString();
    return QString();
}

QString MessageReader::ReadText(const MemberDescriptor &member)
{
    // readElementText consumes the end element outside Next, hence the pop below. A child element
    // makes it fail with UnexpectedElementError, which gets a message of its own.
    QString text = Xml_.readElementText();
    if (Xml_.hasError() && Xml_.error() != QXmlStreamReader::UnexpectedElementError)
        CheckError(); // still inside the element, so the error names it
    if (!Scopes_.empty())
        Scopes_.pop_back();
    if (Xml_.error() == QXmlStreamReader::UnexpectedElementError)
        throw ESOAPReadException(QStringLiteral("O elemento %1 não traz um valor simples: %2")
                                     .arg(QLatin1String(member.name), Xml_.errorString()));
    CheckError();
    return text;
}

RemotablePtr MessageReader::ReadMessage(const TypeDescriptor &type)
{
    if (IsNil()) {
        Skip();
        return nullptr;
    }
    // Depth_ counts the messages open at this moment, so siblings do not add up. The bound limits
    // the recursion through ReadMembers and ReadMember, and with it the stack an answer can use.
    if (Depth_ >= MaxDepth_)
        throw ESOAPReadException(QStringLiteral("O XML aninha mensagens além de %1 níveis (elemento %2).")
                                     .arg(MaxDepth_)
                                     .arg(Xml_.name().toString()));
    ++Depth_;
    RemotablePtr message = type.create();
    ReadMembers(*message, type);
    --Depth_;
    return message;
}

const MemberDescriptor *MessageReader::FindMember(const TypeDescriptor &type, QStringView nameSpace,
                                                  QStringView name, std::size_t &hint) const
{
    // In encoded mode an element without a namespace fits any member of that name, as does one in
    // the type's namespace. Otherwise the descriptor decides: an Unqualified member needs an empty
    // namespace, the others need the type's.
    const auto matches = [&](const MemberDescriptor &member, const QString &typeNamespace) {
        if (QLatin1String(member.name) != name)
            return false;
        if (Encoded_)
            return nameSpace.isEmpty() || nameSpace == typeNamespace;
        return member.Has(Unqualified) ? nameSpace.isEmpty() : nameSpace == typeNamespace;
    };
    const std::size_t count = type.members.size();
    if (count > 0) {
        const QString &typeNamespace = Registry_.NamespaceOf(type);
        // The search starts after the last match and wraps round, so elements in declared order
        // are found at the first comparison. With 5 members and hint 2 it tries 2, 3, 4, 0, 1; a
        // hint of 5 starts again at 0. Elements out of order or repeated are still found, only
        // later.
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = (hint + i) % count;
            if (matches(type.members[at], typeNamespace)) {
                hint = at + 1;
                return &type.members[at];
            }
        }
    }
    // Inherited members are tried last, each in the namespace of the class that declares it, and
    // leave hint alone, since it indexes the type's own members.
    for (const TypeDescriptor *base = type.base; base; base = base->base) {
        const QString &baseNamespace = Registry_.NamespaceOf(*base);
        for (const MemberDescriptor &member : base->members)
            if (matches(member, baseNamespace))
                return &member;
    }
    return nullptr;
}

void MessageReader::ReadMembers(TRemotable &message, const TypeDescriptor &type)
{
    // Looked for before a token is read, since ReadContent has to start at the element's start tag
    // and consumes its end tag.
    for (const MemberDescriptor &member : type.members)
        if (member.kind == Kind::Raw) {
            // A raw member takes the element's whole content.
            message.*member.field.raw = ReadContent();
            if (member.flag)
                message.*member.flag = true;
            return;
        }
    std::size_t hint = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // An element no member claims is skipped without error. One that comes twice is read
        // twice: a scalar keeps the last value, a list grows.
        if (const MemberDescriptor *member = FindMember(type, Xml_.namespaceUri(), Xml_.name(), hint)) {
            Reading_.push_back(member->name);
            ReadMember(message, *member);
            Reading_.pop_back();
        } else
            Skip();
    }
}

void MessageReader::CheckArrayType(const MemberDescriptor &member)
{
    // The attribute is a qualified name with a size: for ns1:Item[3], colon is 3, named is Item[3]
    // and local is Item. The stream reader does not resolve a prefix inside an attribute value, so
    // NamespaceOfPrefix does. Name and namespace must both agree with the list's item type; an
    // absent attribute is accepted.
    const QStringView arrayType =
        Xml_.attributes().value(QLatin1String(SoapEncodingNamespace), QLatin1String("arrayType"));
    if (arrayType.isEmpty())
        return;
    const EncodedType expected = ArrayItemType(Registry_, *member.list);
    const qsizetype colon = arrayType.indexOf(u':');
    const QStringView named = arrayType.mid(colon + 1);
    const QStringView local = named.left(named.indexOf(u'['));
    const QString given = colon < 0 ? QString() : NamespaceOfPrefix(arrayType.left(colon));
    if (local != expected.name || given != expected.nameSpace)
        throw ESOAPReadException(QStringLiteral("O elemento %1 traz um arranjo de %2, não de %3.")
                                     .arg(QLatin1String(member.name), arrayType.toString(), expected.name));
}

template <class AddItem> void MessageReader::ReadItems(const MemberDescriptor &member, AddItem addItem)
{
    // A bare list has no element around its items: the current element is itself one item, and the
    // field grows by one each time ReadMembers meets it. Encoded mode disregards Bare and reads
    // the element as an array.
    if (member.Has(Bare) && !Encoded_)
        return addItem();
    if (IsNil())
        return Skip();
    if (Encoded_)
        CheckArrayType(member);
    // Copied into a string, because the reader's view lasts only until the next token.
    const QString holderNamespace = Xml_.namespaceUri().toString();
    const QString &listNamespace = Registry_.NamespaceOf(*member.list);
    const QLatin1String itemName(member.list->itemName);
    while (true) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView nameSpace = Xml_.namespaceUri();
        if (Encoded_ && Xml_.attributes().hasAttribute(QLatin1String("href")))
            throw ESOAPReadException(
                QStringLiteral("O elemento %1 traz itens por referência (href), que não são aceitos.")
                    .arg(QLatin1String(member.name)));
        // In encoded mode any child is an item, whatever its name. Otherwise the name must be the
        // list's itemName, in the list's namespace or in that of the element holding the items.
        if (Encoded_ ||
            (Xml_.name() == itemName && (nameSpace == listNamespace || nameSpace == holderNamespace)))
            addItem();
        else
            Skip();
    }
}

void MessageReader::ReadMessageList(TRemotable &holder, const MemberDescriptor &member)
{
    RemotableList &items = holder.*member.field.messages;
    const TypeDescriptor &itemType = *member.list->itemType;
    ReadItems(member, [&] { items.push_back(ReadMessage(itemType)); });
}

void MessageReader::ReadScalar(TRemotable &holder, const MemberDescriptor &member)
{
    const FieldRef &field = member.field;
    const QString text = ReadText(member);
    const char *name = member.name;
    switch (member.kind) {
    case Kind::String:
        holder.*field.text = text;
        break;
    case Kind::Boolean:
        holder.*field.boolean = ParseBoolean(text, name);
        break;
    case Kind::UnsignedByte:
        holder.*field.unsignedByte = quint8(ParseInteger(text, 0, 255, name));
        break;
    case Kind::Short:
        holder.*field.shortInt = qint16(ParseInteger(text, -32768, 32767, name));
        break;
    case Kind::Int:
        holder.*field.integer = qint32(ParseInteger(text, INT32_MIN, INT32_MAX, name));
        break;
    case Kind::Long:
        holder.*field.longInt = ParseInteger(text, INT64_MIN, INT64_MAX, name);
        break;
    case Kind::Double:
        holder.*field.real = ParseDouble(text, name);
        break;
    case Kind::Enumeration:
        holder.*field.integer = ParseEnumeration(*member.enumeration, text, name);
        break;
    case Kind::DateTime:
        holder.*field.dateTime = XsDateTime::Parse(text);
        if (!(holder.*field.dateTime))
            BadValue(name, text, "uma data e hora (xs:dateTime)");
        break;
    case Kind::Decimal:
        holder.*field.decimal = XsDecimal::Parse(text);
        if (!(holder.*field.decimal))
            BadValue(name, text, "um número decimal");
        break;
    case Kind::Bytes: {
        // Strict decoding, because Qt by default skips characters outside the alphabet and would
        // give other bytes instead of an error.
        auto decoded =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            BadValue(name, text, "base64");
        holder.*field.bytes = *decoded;
        break;
    }
    default:
        break;
    }
}

// A value without a type (nil, or untyped) reads as empty.
AnyValue MessageReader::ReadAny(const MemberDescriptor &member)
{
    AnyValue value;
    if (!IsNil()) {
        // Only the local part of the type is kept: xsd:int gives int. Without a colon indexOf
        // returns -1, so mid(0) keeps the whole name.
        const QStringView type = Xml_.attributes().value(QLatin1String(XsiNamespace), QLatin1String("type"));
        value.xsdType = type.mid(type.indexOf(u':') + 1).toString();
    }
    // Read even when nil, since this is what consumes the element.
    value.text = ReadText(member);
    if (value.xsdType.isEmpty())
        value.text.clear();
    return value;
}

void MessageReader::ReadMember(TRemotable &holder, const MemberDescriptor &member)
{
    const FieldRef &field = member.field;
    // What nil does depends on whether the field can hold nothing. A message becomes null, a date
    // or a decimal is reset and a wrapped list gains no items, all with the flag set; a plain
    // value returns early, flag untouched. So a nil date counts as specified without a value,
    // while a nil integer looks as if it had not come.
    switch (member.kind) {
    case Kind::Message:
        holder.*field.message = ReadMessage(*member.type);
        break;
    case Kind::MessageList:
        ReadMessageList(holder, member);
        break;
    case Kind::StringList:
        ReadItems(member, [&] { (holder.*field.texts).append(ReadText(member)); });
        break;
    case Kind::IntList: {
        const EnumDescriptor *enumeration = member.list->itemEnum;
        ReadItems(member, [&] {
            const QString text = ReadText(member);
            (holder.*field.integers)
                .push_back(enumeration ? ParseEnumeration(*enumeration, text, member.name)
                                       : int(ParseInteger(text, INT32_MIN, INT32_MAX, member.name)));
        });
        break;
    }
    case Kind::Raw:
        holder.*field.raw = ReadContent();
        break;
    case Kind::Any:
        holder.*field.any = ReadAny(member);
        break;
    case Kind::AnyList:
        ReadItems(member, [&] { (holder.*field.anys).push_back(ReadAny(member)); });
        break;
    case Kind::DateTime:
    case Kind::Decimal:
        if (IsNil()) {
            Skip();
            if (member.kind == Kind::DateTime)
                (holder.*field.dateTime).reset();
            else
                (holder.*field.decimal).reset();
            break;
        }
        ReadScalar(holder, member);
        break;
    default:
        if (IsNil()) {
            Skip();
            return; // a nil plain value stays unset
        }
        ReadScalar(holder, member);
        break;
    }
    if (member.flag)
        holder.*member.flag = true;
}

namespace {

// The stream writer under the names and views ContentCopy takes.
struct StreamCopy
{
    QXmlStreamWriter &xml;

    void writeDefaultNamespace(QStringView uri) { xml.writeDefaultNamespace(uri.toString()); }
    void writeNamespace(QStringView uri, QStringView prefix)
    {
        xml.writeNamespace(uri.toString(), prefix.toString());
    }
    void writeStartElement(QStringView uri, QStringView name)
    {
        xml.writeStartElement(uri.toString(), name.toString());
    }
    void writeAttribute(QStringView uri, QStringView name, QStringView value)
    {
        xml.writeAttribute(uri.toString(), name.toString(), value.toString());
    }
    void writeCharacters(QStringView text) { xml.writeCharacters(text.toString()); }
    void writeEndElement() { xml.writeEndElement(); }
    void CloseStartTag() { soap::CloseStartTag(xml); }
};

} // namespace

// The current start element copied to `copy` at `depth` of the content
// (1: its first level), with the namespace declarations it carries; a
// prefix declared outside the content is declared again on a first-level
// element, so that each stands on its own.
template <class Copy> void MessageReader::CopyStartElement(Copy &copy, int depth) const
{
    const QXmlStreamNamespaceDeclarations declarations = Xml_.namespaceDeclarations();
    // QXmlStreamWriter puts a declaration on the start tag still open, if there is one. The
    // parent's tag is therefore closed first, or this element's declarations would land on the
    // parent.
    if (!declarations.isEmpty() || depth == 1)
        copy.CloseStartTag();
    bool ownDeclared = false;
    for (const QXmlStreamNamespaceDeclaration &declaration : declarations) {
        ownDeclared = ownDeclared || declaration.prefix() == Xml_.prefix();
        if (declaration.prefix().isEmpty())
            copy.writeDefaultNamespace(declaration.namespaceUri());
        else
            copy.writeNamespace(declaration.namespaceUri(), declaration.prefix());
    }
    // Left out when the element declares its own prefix, which would otherwise be declared twice.
    if (depth == 1 && !ownDeclared && !Xml_.namespaceUri().isEmpty()) {
        if (Xml_.prefix().isEmpty())
            copy.writeDefaultNamespace(Xml_.namespaceUri());
        else
            copy.writeNamespace(Xml_.namespaceUri(), Xml_.prefix());
    }
    copy.writeStartElement(Xml_.namespaceUri(), Xml_.name());
    // Read through a const list: a loop over the returned copy itself would
    // detach it, copying every element's attributes.
    const QXmlStreamAttributes attributes = Xml_.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        if (!attribute.isDefault())
            copy.writeAttribute(attribute.namespaceUri(), attribute.name(), attribute.value());
}

RawXml MessageReader::ReadContent()
{
    QString out;
    QXmlStreamWriter xml(&out);
    StreamCopy copy{xml};
    // Counts the elements open inside the content; the end tag met at 0 is the holding element's
    // own and ends the loop. If it holds one element a, depth is 1 at a's start and 0 after its
    // end, and the next end tag breaks out. Text at depth 0, between first-level elements, is
    // dropped.
    int depth = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::StartElement) {
            CopyStartElement(copy, ++depth);
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0)
                break;
            copy.writeEndElement();
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            copy.writeCharacters(Xml_.text());
        }
    }
    return RawXml{out};
}

// Each child is copied as ReadContent copies it, so its content reads the
// same, though written by ContentCopy rather than built character by
// character; its text alone is kept as it comes, and written out only once
// an element shows it holds more.
std::vector<ChildContent> MessageReader::ReadChildContents(qsizetype sizeHint)
{
    std::vector<ChildContent> children;
    QString out;
    out.reserve(sizeHint);
    ContentCopy copy(out);
    qsizetype contentFrom = 0;
    int depth = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 1) {
                // Empties the buffer for the next child; resize(0) keeps the capacity unless the
                // last child's content was moved out.
                out.resize(0);
                children.push_back({Xml_.name().toString(), {}, false, {}});
            } else if (depth == 2 && !children.back().holdsElements) {
                // The first element inside this child: the text gathered so far was held back, so
                // it is written now, ahead of the element, to keep the order.
                children.back().holdsElements = true;
                copy.writeCharacters(children.back().text);
            }
            CopyStartElement(copy, depth);
            if (depth == 1) {
                // The start tag is closed at once, so that contentFrom falls just after it.
                copy.CloseStartTag();
                contentFrom = out.size();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0)
                break;
            // Taken before the end tag, which is written to pair with the start tag and then cut
            // off. With a start tag of 3 characters, the text ab and an element of 8 characters,
            // contentFrom is 3 and contentTo 13, and the 10 characters between them remain.
            const qsizetype contentTo = out.size();
            copy.writeEndElement();
            if (depth == 0 && children.back().holdsElements) {
                // The content kept where it was written, not copied out.
                out.truncate(contentTo);
                out.remove(0, contentFrom);
                children.back().xml.xml = std::move(out);
            }
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            // text collects the first-level text even of a child that holds elements; a child of
            // text alone leaves its xml empty.
            if (depth == 1)
                children.back().text += Xml_.text();
            if (depth > 1 || children.back().holdsElements)
                copy.writeCharacters(Xml_.text());
        }
    }
    return children;
}

namespace {

bool IsSoap(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.namespaceUri() == QLatin1String(SoapEnvelopeNamespace) && xml.name() == name;
}

// The children of a SOAP 1.1 Fault, raised.
[[noreturn]] void RaiseFault(MessageReader &reader, QXmlStreamReader &xml)
{
    // The children are matched by local name, and a missing one leaves its string empty. Reading
    // straight from xml leaves entries in Scopes_, which has no effect since each way out of here
    // throws.
    QString code, text, detail;
    while (reader.NextStartElement()) {
        if (xml.name() == u"faultcode")
            code = xml.readElementText();
        else if (xml.name() == u"faultstring")
            text = xml.readElementText();
        else if (xml.name() == u"detail")
            detail = reader.ReadContent().xml;
        else
            xml.skipCurrentElement();
        reader.CheckError();
    }
    throw ERemotableException(code, text, detail);
}

// Positions the reader on the first element of the body.
void EnterBody(MessageReader &reader, QXmlStreamReader &xml)
{
    // The envelope must be the root element. Header blocks are then skipped whole, so an element
    // named Body inside one is not taken for the envelope's own.
    if (!reader.NextStartElement() || !IsSoap(xml, QLatin1String("Envelope")))
        throw ESOAPReadException(QStringLiteral("A resposta não é um envelope SOAP 1.1."));
    while (reader.NextStartElement())
        if (IsSoap(xml, QLatin1String("Body")))
            break;
        else
            reader.Skip();
    // The loop may also have ended without a Body, hence the second test of the name.
    if (!IsSoap(xml, QLatin1String("Body")) || !reader.NextStartElement())
        throw ESOAPReadException(QStringLiteral("O envelope SOAP da resposta não tem corpo."));
    if (IsSoap(xml, QLatin1String("Fault")))
        RaiseFault(reader, xml);
}

} // namespace

void ReadAnswer(const QByteArray &body, const Registry &registry, const MemberDescriptor &result,
                TRemotable &holder, Style style)
{
    QXmlStreamReader xml(body);
    MessageReader reader(xml, registry);
    const bool byPosition = style == Style::Rpc;
    reader.SetEncoded(byPosition);
    EnterBody(reader, xml);
    const QLatin1String resultName(result.name);
    while (reader.NextStartElement()) {
        // In RPC style the wrapper's first child is the result, whatever its name; otherwise it
        // must carry the declared name. The first match ends the search, and a result that does
        // not come leaves the holder untouched, its flag included.
        if (byPosition || xml.name() == resultName) {
            reader.ReadMember(holder, result);
            break;
        }
        reader.Skip();
    }
    // The rest must still be well-formed: a cut answer is no answer.
    while (!xml.atEnd())
        reader.NextStartElement();
    reader.CheckError();
}

void ReadAnswerParts(const QByteArray &body, const Registry &registry, std::span<const AnswerPart> parts,
                     Style style)
{
    QXmlStreamReader xml(body);
    MessageReader reader(xml, registry);
    const bool byPosition = style == Style::Rpc;
    reader.SetEncoded(byPosition);
    EnterBody(reader, xml);
    std::size_t position = 0;
    while (reader.NextStartElement()) {
        const AnswerPart *part = nullptr;
        // By position, the first child goes to the first part and so on, so parts must stand in
        // the answer's order; children past the last part are skipped. By name the order is free,
        // and a part whose element is missing stays as it was.
        if (byPosition)
            part = position < parts.size() ? &parts[position++] : nullptr;
        else
            for (const AnswerPart &candidate : parts)
                if (xml.name() == QLatin1String(candidate.member->name))
                    part = &candidate;
        if (part)
            reader.ReadMember(*part->holder, *part->member);
        else
            reader.Skip();
    }
    reader.CheckError();
}

namespace {

// What `read` takes from inside the wrapper of the answer `body`, the rest
// of the answer checked well-formed.
template <class Read> auto ReadInWrapper(const QByteArray &body, const Registry &registry, Read read)
{
    QXmlStreamReader xml(body);
    MessageReader reader(xml, registry);
    EnterBody(reader, xml);
    // The reader stands on the wrapper's start tag, and read must take everything up to its end
    // tag; the loop below only checks what follows.
    auto content = read(reader);
    while (!xml.atEnd())
        reader.NextStartElement();
    reader.CheckError();
    return content;
}

} // namespace

RawXml ReadAnswerContent(const QByteArray &body, const Registry &registry)
{
    return ReadInWrapper(body, registry, [](MessageReader &reader) { return reader.ReadContent(); });
}

std::vector<ChildContent> ReadAnswerChildren(const QByteArray &body, const Registry &registry)
{
    return ReadInWrapper(body, registry,
                         [&body](MessageReader &reader) { return reader.ReadChildContents(body.size()); });
}

} // namespace soap
