#include "ContentCopy.h"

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

// Runs of plain characters appended whole; the characters the stream
// writer replaces, replaced alike (the controls it leaves out, left out).
void AppendEscaped(QString &out, QStringView text, bool escapeWhitespace)
{
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        QLatin1String replacement;
        switch (c) {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'>':
            replacement = QLatin1String("&gt;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'"':
            replacement = QLatin1String("&quot;");
            break;
        case u'\t':
            if (escapeWhitespace)
                replacement = QLatin1String("&#9;");
            break;
        case u'\n':
            if (escapeWhitespace)
                replacement = QLatin1String("&#10;");
            break;
        case u'\r':
            if (escapeWhitespace)
                replacement = QLatin1String("&#13;");
            break;
        default:
            if (c > 0x1f && c < 0xfffe)
                continue;
            replacement = QLatin1String(""); // left out
            break;
        }
        if (replacement.data() == nullptr)
            continue;
        out.append(text.sliced(plainFrom, i - plainFrom));
        out += replacement;
        plainFrom = i + 1;
    }
    out.append(text.sliced(plainFrom));
}

} // namespace soap
