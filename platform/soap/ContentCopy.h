#pragma once

// Writes a copy of XML that a reader walks, token by token, straight into a
// QString: the bytes QXmlStreamWriter writes for the same calls (prefixes
// found in the declarations in scope, an undeclared namespace given the
// next free "nN" prefix, a start tag left open until content or its end
// comes, an element without content closed as "/>", texts and attribute
// values escaped as it escapes them), without its per-character building.

#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;

namespace soap {

// `text` appended to `out` escaped as QXmlStreamWriter escapes it: a text
// (escapeWhitespace false) or an attribute value (true).
void AppendEscaped(QString &out, QStringView text, bool escapeWhitespace);
// The same escaped text written to `device` as UTF-8, the bytes
// QString::toUtf8 gives for what AppendEscaped appends, in one pass.
void WriteEscapedUtf8(QIODevice &device, QStringView text, bool escapeWhitespace);

class ContentCopy
{
public:
    explicit ContentCopy(QString &out);

    void writeDefaultNamespace(QStringView uri) { Declare(QStringView(), uri); }
    void writeNamespace(QStringView uri, QStringView prefix) { Declare(prefix, uri); }
    void writeStartElement(QStringView uri, QStringView name);
    void writeAttribute(QStringView uri, QStringView name, QStringView value);
    void writeCharacters(QStringView text);
    void writeEndElement();
    // Ends the open start tag, so that namespaces declared next go on the
    // next element.
    void CloseStartTag();

private:
    struct Declaration
    {
        QString prefix;
        QString uri;
    };
    struct Tag
    {
        qsizetype nameAt;     // where its qualified name stands in the output
        qsizetype nameLength; //
        std::size_t declarationsBefore;
    };

    void Declare(QStringView prefix, QStringView uri);
    // The prefix `uri` goes by (not the default one when `noDefault`); an
    // undeclared one gets a new prefix, its declaration written at once
    // when `writeDeclaration`.
    QString PrefixOf(QStringView uri, bool noDefault, bool writeDeclaration);
    void WriteDeclaration(const Declaration &declaration);
    void AppendOwn(qsizetype at, qsizetype length);

    QString &Out_;
    std::vector<Declaration> Declarations_;
    std::size_t Pending_ = 0; // declarations from here on go on the next start tag
    std::vector<Tag> Tags_;
    bool Open_ = false;
    int PrefixCount_ = 0;
};

} // namespace soap
