#include "ContentCopy.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Each escape text held in eight bytes, so that EscapeAscii stores it
// whole at once.
constexpr qsizetype EscapeStore = 8;
using EscapeText = char[EscapeStore];
constexpr EscapeText LessThan = "&lt;", GreaterThan = "&gt;", Ampersand = "&amp;", Quote = "&quot;",
                     Tab = "&#9;", LineFeed = "&#10;", CarriageReturn = "&#13;", LeftOut = "";

// What the stream writer writes for `c`: a null text when the character
// stands as it is, an empty one when it is left out (a control it refuses).
// A text it gives starts EscapeStore readable bytes.
// Inlined: the escape loops ask it for every character they do not copy.
[[gnu::always_inline]] inline QLatin1String Replacement(char16_t c, bool escapeWhitespace)
{
    switch (c) {
    case u'<':
        return QLatin1String(LessThan);
    case u'>':
        return QLatin1String(GreaterThan);
    case u'&':
        return QLatin1String(Ampersand);
    case u'"':
        return QLatin1String(Quote);
    case u'\t':
        return escapeWhitespace ? QLatin1String(Tab) : QLatin1String();
    case u'\n':
        return escapeWhitespace ? QLatin1String(LineFeed) : QLatin1String();
    case u'\r':
        return escapeWhitespace ? QLatin1String(CarriageReturn) : QLatin1String();
    default:
        return c > 0x1f && c < 0xfffe ? QLatin1String() : QLatin1String(LeftOut);
    }
}

// The ASCII characters that stand as they are whatever the place.
constexpr auto PlainAscii = [] {
    std::array<bool, 0x80> plain{};
    for (char16_t c = 0x20; c < 0x80; ++c)
        plain[c] = c != u'<' && c != u'>' && c != u'&' && c != u'"';
    return plain;
}();

bool Plain(char16_t c)
{
    return c < 0x80 && PlainAscii[c];
}

// Kept as it is, but not ASCII: UTF-8 from Qt's encoder.
bool KeptBeyondAscii(char16_t c)
{
    return c >= 0x80 && c < 0xfffe;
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

    // Room for `bytes` more at the block's end, the block written out first
    // when it lacks it; `Filled` says how much of it was used.
    char *Room(qsizetype bytes)
    {
        if (Used_ + bytes > qsizetype(sizeof Block_))
            Flush();
        return Block_ + Used_;
    }
    void Filled(const char *end) { Used_ = end - Block_; }
    void Put(const QByteArray &bytes)
    {
        if (bytes.size() > qsizetype(sizeof Block_) / 8) {
            Flush();
            Device_.write(bytes);
            return;
        }
        char *to = Room(bytes.size());
        std::memcpy(to, bytes.constData(), std::size_t(bytes.size()));
        Filled(to + bytes.size());
    }

    static constexpr qsizetype Size = 8192;

private:
    void Flush()
    {
        if (Used_ > 0)
            Device_.write(Block_, Used_);
        Used_ = 0;
    }

    QIODevice &Device_;
    char Block_[Size];
    qsizetype Used_ = 0;
};

// The longest text a character becomes ("&quot;").
constexpr qsizetype LongestEscape = 6;

#if defined(__SSE2__)
// Eight characters at once: writes them narrowed to bytes at `to` and says
// how many of them, from the first, are plain (8 when all are). What is
// written past those is overwritten by what follows them.
inline int PlainOfEight(const char16_t *from, char *to)
{
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    // 0x20 <= c < 0x80 as 0 <= c - 0x20 < 0x60, compared signed: a
    // character beyond ASCII or below the space falls outside either way.
    const __m128i fromSpace = _mm_sub_epi16(chars, _mm_set1_epi16(0x20));
    const __m128i printable = _mm_andnot_si128(_mm_cmplt_epi16(fromSpace, _mm_setzero_si128()),
                                               _mm_cmplt_epi16(fromSpace, _mm_set1_epi16(0x60)));
    const auto is = [&chars](char16_t c) { return _mm_cmpeq_epi16(chars, _mm_set1_epi16(short(c))); };
    const __m128i escaped = _mm_or_si128(_mm_or_si128(is(u'<'), is(u'>')), _mm_or_si128(is(u'&'), is(u'"')));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(chars, chars));
    const unsigned notPlain = ~unsigned(_mm_movemask_epi8(_mm_andnot_si128(escaped, printable))) & 0xffffu;
    return notPlain == 0 ? 8 : std::countr_zero(notPlain) / 2;
}
#endif

// Escapes ASCII from `from` into `to` until `end` or a character beyond
// ASCII that stands as it is; returns where it stopped and moves `to`.
// Plain runs go eight characters at a time where the processor allows. The
// output goes through a local pointer: stores through `to` itself could
// change it, so the compiler would reload it after each character.
const char16_t *EscapeAscii(const char16_t *from, const char16_t *end, char *&to, bool escapeWhitespace)
{
    char *out = to;
    while (from < end) {
#if defined(__SSE2__)
        if (end - from >= 8) {
            const int plain = PlainOfEight(from, out);
            from += plain;
            out += plain;
            if (plain == 8)
                continue;
        }
#endif
        const char16_t c = *from;
        if (Plain(c)) {
            *out++ = char(c);
        } else if (KeptBeyondAscii(c)) {
            break;
        } else if (const QLatin1String replacement = Replacement(c, escapeWhitespace); replacement.data()) {
            std::memcpy(out, replacement.data(), EscapeStore);
            out += replacement.size();
        } else {
            *out++ = char(c); // a tab or line break kept as it is
        }
        ++from;
    }
    to = out;
    return from;
}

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

// ASCII goes a stretch at a time into room for its longest escapes; a run
// of other characters the writer keeps goes through Qt's encoder whole, so
// a pair of surrogates is never split and what the encoder does with a
// lone one stays what it does.
void WriteEscapedUtf8(QIODevice &device, QStringView text, bool escapeWhitespace)
{
    constexpr qsizetype stretch = Utf8Blocks::Size / LongestEscape;
    Utf8Blocks out(device);
    const auto *at = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t *const stretchEnd = at + std::min(stretch, qsizetype(end - at));
        // The last escape is stored eight bytes wide, past its own length.
        char *to = out.Room(LongestEscape * (stretchEnd - at) + EscapeStore - LongestEscape);
        at = EscapeAscii(at, stretchEnd, to, escapeWhitespace);
        out.Filled(to);
        if (at == stretchEnd)
            continue;
        const char16_t *runEnd = at + 1;
        while (runEnd < end && KeptBeyondAscii(*runEnd))
            ++runEnd;
        out.Put(QStringView(at, runEnd - at).toUtf8());
        at = runEnd;
    }
}

} // namespace soap
