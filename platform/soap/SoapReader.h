#pragma once

// Reads messages by walking their descriptors, and the answer envelope of a
// call:
//
// - a message element's children are matched to its members by namespace
//   and name, in any order; an element no member names is skipped; each
//   member present is set through its field and flag (so the flags tell what
//   the answer held); members absent keep their defaults, flags false;
// - a nil message, date-time or decimal gives no object (its flag set); a
//   nil plain value leaves the member unset;
// - list items are taken under the list's item name, in the list's
//   namespace or the holder's;
// - nesting deeper than the limit, a DTD (and with it every entity), a
//   number that is not one and an unknown enumeration name are refused with
//   ESOAPReadException naming the element and the text;
// - in the RPC style (SOAP encoding) members match by name unqualified, a
//   list is a SOAP-encoded array whose arrayType must name the list's item
//   type, each child of it an item (references between elements are
//   refused), and the result is the wrapper's first element, by position.

#include "Descriptors.h"
#include "Registry.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace soap {

inline constexpr int DefaultMaxDepth = 64;

// An element child of the element being read: its local name, its own text,
// and, when it holds elements, its content as XML (as ReadContent writes it).
struct ChildContent
{
    QString name;
    QString text;
    bool holdsElements = false;
    RawXml xml;
};

class MessageReader
{
public:
    MessageReader(QXmlStreamReader &xml, const Registry &registry, int maxDepth = DefaultMaxDepth)
        : Xml_(xml), Registry_(registry), MaxDepth_(maxDepth)
    {}

    // The next start element, refusing a DTD; false at the end.
    bool NextStartElement();
    // The message the current start element holds, read through its end;
    // null when it is nil.
    RemotablePtr ReadMessage(const TypeDescriptor &type);
    // The members of `message` from the current element's children.
    void ReadMembers(TRemotable &message, const TypeDescriptor &type);
    // The current element as `member` of `holder`.
    void ReadMember(TRemotable &holder, const MemberDescriptor &member);
    // The current element's content as XML, through its end.
    RawXml ReadContent();
    // The current element's element children, through its end, in one
    // pass; `sizeHint`: about how many characters their contents may take.
    std::vector<ChildContent> ReadChildContents(qsizetype sizeHint = 0);

    // Raises the read error of the stream, if any.
    void CheckError() const;
    // Skips the current element through its end.
    void Skip();
    // SOAP encoding (the RPC style); said before the first element is read.
    void SetEncoded(bool encoded) { Encoded_ = encoded; }

private:
    // The namespace a prefix stands for where the reader is; empty when it
    // is not declared.
    QString NamespaceOfPrefix(QStringView prefix) const;
    void CheckArrayType(const MemberDescriptor &member);
    QXmlStreamReader::TokenType Next();
    template <class Copy> void CopyStartElement(Copy &copy, int depth) const;
    bool IsNil() const;
    QString ReadText(const MemberDescriptor &member);
    AnyValue ReadAny(const MemberDescriptor &member);
    const MemberDescriptor *FindMember(const TypeDescriptor &type, QStringView nameSpace, QStringView name,
                                       std::size_t &hint) const;
    void ReadScalar(TRemotable &holder, const MemberDescriptor &member);
    void ReadMessageList(TRemotable &holder, const MemberDescriptor &member);
    template <class AddItem> void ReadItems(const MemberDescriptor &member, AddItem addItem);

    QXmlStreamReader &Xml_;
    const Registry &Registry_;
    int MaxDepth_;
    int Depth_ = 0;
    bool Encoded_ = false;
    // The namespace declarations of each open element, outermost first;
    // kept under SOAP encoding alone, where an array's type names its items'
    // type by a prefix (the stream builds the declarations only when asked).
    std::vector<QXmlStreamNamespaceDeclarations> Scopes_;
    // The members being read, outermost first, so an error can say where it is.
    std::vector<const char *> Reading_;
};

// The text of a scalar as XML Schema reads it; raises ESOAPReadException
// naming `element` when it is not one.
bool ParseBoolean(QStringView text, const char *element);
qint64 ParseInteger(QStringView text, qint64 low, qint64 high, const char *element);
double ParseDouble(QStringView text, const char *element);
int ParseEnumeration(const EnumDescriptor &enumeration, QStringView text, const char *element);

} // namespace soap

namespace soap {

// The answer envelope `body`: the member `result` (its field pointing into
// `holder`) read from inside the body's first element, the operation's
// wrapper (in the RPC style its first element, whatever its name); a result
// element that is absent leaves the holder as it was. A Fault raises ERemotableException; a body that is no
// SOAP envelope, or breaks the reader's rules, ESOAPReadException.
void ReadAnswer(const QByteArray &body, const Registry &registry, const MemberDescriptor &result,
                TRemotable &holder, Style style = Style::Document);
// The wrapper's whole content as XML, from the same envelope.
RawXml ReadAnswerContent(const QByteArray &body, const Registry &registry);
// The wrapper's element children from the same envelope, read once: what a
// caller picking its result among them needs, without a second parse.
std::vector<ChildContent> ReadAnswerChildren(const QByteArray &body, const Registry &registry);

// One element an answer may carry in its wrapper: the member and the holder
// its field points into.
struct AnswerPart
{
    const MemberDescriptor *member;
    TRemotable *holder;
};
// As ReadAnswer, for an operation whose answer carries its out and in-out
// parameters beside its result: each child of the wrapper is read into the
// part of its name (in the RPC style, into the part at its position); a
// part the answer does not carry is left as it was.
void ReadAnswerParts(const QByteArray &body, const Registry &registry, std::span<const AnswerPart> parts,
                     Style style);

} // namespace soap
