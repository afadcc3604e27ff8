#include "ContentCopy.h"

#include <QIODevice>

#include <cstring>

namespace soap {

ContentCopy::ContentCopy(QString &out) : Out_(out)
{
    Declarations_.push_back({QStringLiteral("xml"), QStringLiteral("http://www.w3.org/XML/1998/namespace")});
    Pending_ = Declarations_.size();
}

void ContentCopy::CloseStartTag()
{
    if (!Open_)
        return;
    Out_ += u'>';
    Open_ = false;
    Pending_ = Declarations_.size();
}

void ContentCopy::Declare(QStringView prefix, QStringView uri)
{
    Declarations_.push_back({prefix.toString(), uri.toString()});
    if (Open_)
        WriteDeclaration(Declarations_.back());
}

void ContentCopy::WriteDeclaration(const Declaration &declaration)
{
    if (declaration.prefix.isEmpty()) {
        Out_ += QLatin1String(" xmlns=\"");
    } else {
        Out_ += QLatin1String(" xmlns:");
        Out_ += declaration.prefix;
        Out_ += QLatin1String("=\"");
    }
    Out_ += declaration.uri;
    Out_ += u'"';
}

QString ContentCopy::PrefixOf(QStringView uri, bool noDefault, bool writeDeclaration)
{
    for (auto declaration = Declarations_.rbegin(); declaration != Declarations_.rend(); ++declaration)
        if (declaration->uri == uri && (!noDefault || !declaration->prefix.isEmpty()))
            return declaration->prefix;
    if (uri.isEmpty())
        return QString();
    QString prefix;
    for (int n = ++PrefixCount_;; ++n) {
        prefix = QStringLiteral("n%1").arg(n);
        bool taken = false;
        for (const Declaration &declaration : Declarations_)
            taken = taken || declaration.prefix == prefix;
        if (!taken)
            break;
    }
    Declarations_.push_back({prefix, uri.toString()});
    if (writeDeclaration)
        WriteDeclaration(Declarations_.back());
    return prefix;
}

void ContentCopy::writeStartElement(QStringView uri, QStringView name)
{
    CloseStartTag();
    const QString prefix = PrefixOf(uri, false, false);
    Out_ += u'<';
    const qsizetype nameAt = Out_.size();
    if (!prefix.isEmpty()) {
        Out_ += prefix;
        Out_ += u':';
    }
    Out_ += name;
    Tags_.push_back({nameAt, Out_.size() - nameAt, Pending_});
    Open_ = true;
    for (std::size_t i = Pending_; i < Declarations_.size(); ++i)
        WriteDeclaration(Declarations_[i]);
}

void ContentCopy::writeAttribute(QStringView uri, QStringView name, QStringView value)
{
    const QString prefix = PrefixOf(uri, true, true);
    Out_ += u' ';
    if (!prefix.isEmpty()) {
        Out_ += prefix;
        Out_ += u':';
    }
    Out_ += name;
    Out_ += QLatin1String("=\"");
    AppendEscaped(Out_, value, true);
    Out_ += u'"';
}

void ContentCopy::writeCharacters(QStringView text)
{
    CloseStartTag();
    AppendEscaped(Out_, text, false);
}

// The element's own qualified name, appended from where its start tag
// wrote it (room made first, so the text copied stays where it is).
void ContentCopy::AppendOwn(qsizetype at, qsizetype length)
{
    if (!Out_.isDetached() || Out_.capacity() - Out_.size() < length + 3)
        Out_.reserve(2 * (Out_.size() + length + 3));
    Out_.append(QStringView(Out_).sliced(at, length));
}

void ContentCopy::writeEndElement()
{
    if (Tags_.empty())
        return;
    const Tag tag = Tags_.back();
    Tags_.pop_back();
    Declarations_.resize(tag.declarationsBefore);
    Pending_ = tag.declarationsBefore;
    if (Open_) {
        Out_ += QLatin1String("/>");
        Open_ = false;
        return;
    }
    Out_ += QLatin1String("</");
    AppendOwn(tag.nameAt, tag.nameLength);
    Out_ += u'>';
}

namespace {

// What the stream writer writes for `c`: a null text when the character
// stands as it is, an empty one when it is left out (a control it refuses).
QLatin1String Replacement(char16_t c, bool escapeWhitespace)
{
    switch (c) {
    case u'<':
        return QLatin1String("&lt;");
    case u'>':
        return QLatin1String("&gt;");
    case u'&':
        return QLatin1String("&amp;");
    case u'"':
        return QLatin1String("&quot;");
    case u'\t':
        return escapeWhitespace ? QLatin1String("&#9;") : QLatin1String();
    case u'\n':
        return escapeWhitespace ? QLatin1String("&#10;") : QLatin1String();
    case u'\r':
        return escapeWhitespace ? QLatin1String("&#13;") : QLatin1String();
    default:
        return c > 0x1f && c < 0xfffe ? QLatin1String() : QLatin1String("");
    }
}

bool PlainAscii(char16_t c)
{
    return c > 0x1f && c < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"';
}

// The UTF-8 bytes of an escaped text gathered in a block of their own and
// written to the device a block at a time.
class Utf8Blocks
{
public:
    explicit Utf8Blocks(QIODevice &device) : Device_(device) {}
    ~Utf8Blocks() { Flush(); }
    Utf8Blocks(const Utf8Blocks &) = delete;
    Utf8Blocks &operator=(const Utf8Blocks &) = delete;

    // Room for `bytes` more, the block written out first when it lacks it.
    char *Room(qsizetype bytes)
    {
        if (Used_ + bytes > qsizetype(sizeof Block_))
            Flush();
        return Block_ + Used_;
    }
    void Put(char byte)
    {
        *Room(1) = byte;
        ++Used_;
    }
    void Put(QLatin1String text)
    {
        std::memcpy(Room(text.size()), text.data(), std::size_t(text.size()));
        Used_ += text.size();
    }
    // Larger than a block: straight to the device.
    void Put(const QByteArray &bytes)
    {
        Flush();
        Device_.write(bytes);
    }

private:
    void Flush()
    {
        if (Used_ > 0)
            Device_.write(Block_, Used_);
        Used_ = 0;
    }

    QIODevice &Device_;
    char Block_[8192];
    qsizetype Used_ = 0;
};

} // namespace

// Runs of plain characters appended whole; the characters the stream
// writer replaces, replaced alike (the controls it leaves out, left out).
void AppendEscaped(QString &out, QStringView text, bool escapeWhitespace)
{
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QLatin1String replacement = Replacement(text[i].unicode(), escapeWhitespace);
        if (replacement.data() == nullptr)
            continue;
        out.append(text.sliced(plainFrom, i - plainFrom));
        out += replacement;
        plainFrom = i + 1;
    }
    out.append(text.sliced(plainFrom));
}

// Plain ASCII goes byte by byte; a run of other characters the writer
// keeps goes through Qt's encoder whole, so a pair of surrogates is never
// split and what the encoder does with a lone one stays what it does.
void WriteEscapedUtf8(QIODevice &device, QStringView text, bool escapeWhitespace)
{
    Utf8Blocks out(device);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (PlainAscii(c)) {
            out.Put(char(c));
            ++i;
            continue;
        }
        if (const QLatin1String replacement = Replacement(c, escapeWhitespace); replacement.data()) {
            out.Put(replacement);
            ++i;
            continue;
        }
        if (c < 0x80) { // a tab or line break kept as it is
            out.Put(char(c));
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end].unicode() >= 0x80 && text[end].unicode() < 0xfffe)
            ++end;
        const QByteArray encoded = text.sliced(i, end - i).toUtf8();
        if (encoded.size() > 1024)
            out.Put(encoded);
        else
            out.Put(QLatin1String(encoded.constData(), encoded.size()));
        i = end;
    }
}

} // namespace soap
