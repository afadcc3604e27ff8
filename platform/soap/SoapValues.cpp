/*
 * Checks that a text is an XML Schema date-time or decimal, and builds such values from a
 * QDateTime or a double. The two Parse methods trim the text, run a scanner that moves an index
 * along it, and keep the trimmed text itself rather than a number or moment worked out from it.
 * FromDateTime and FromDouble go the other way and compose the text without scanning it.
 */
#include "SoapValues.h"

#include "SoapExceptions.h"

#include <cmath>

namespace soap {

namespace {

// Reads `count` digits at `at` into `value`; false when they are not there.
bool Digits(QStringView text, qsizetype &at, int count, int &value)
{
    // A failure can leave `at` moved on and `value` half built, so callers give up at the first
    // false.
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        // isDigit also takes the digits of other scripts; the bound at '9' leaves the ASCII ones,
        // which the subtraction below relies on.
        if (at >= text.size() || !text[at].isDigit() || text[at].unicode() > '9')
            return false;
        value = value * 10 + (text[at].unicode() - '0');
    }
    return true;
}

// Moves on only when `c` is there, so a caller can try one character after another at the same
// place.
bool Expect(QStringView text, qsizetype &at, char16_t c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// "Z" or "+hh:mm"/"-hh:mm" at `at`, through the end.
bool Zone(QStringView text, qsizetype &at)
{
    if (Expect(text, at, u'Z'))
        return at == text.size();
    if (!Expect(text, at, u'+') && !Expect(text, at, u'-'))
        return false;
    int hours = 0, minutes = 0;
    return Digits(text, at, 2, hours) && Expect(text, at, u':') && Digits(text, at, 2, minutes) &&
           at == text.size() && hours <= 14 && minutes <= 59;
}

bool IsDateTime(QStringView text, bool &hasZone)
{
    qsizetype at = 0;
    // The minus sign is optional, so the result is not looked at.
    Expect(text, at, u'-');
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, year))
        return false;
    while (at < text.size() && text[at].isDigit())
        ++at;
    // Each call leaves `at` where the next one starts, and && stops at the first part that is
    // missing.
    if (!(Expect(text, at, u'-') && Digits(text, at, 2, month) && Expect(text, at, u'-') &&
          Digits(text, at, 2, day) && Expect(text, at, u'T') && Digits(text, at, 2, hour) &&
          Expect(text, at, u':') && Digits(text, at, 2, minute) && Expect(text, at, u':') &&
          Digits(text, at, 2, second)))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 60)
        return false;
    if (Expect(text, at, u'.')) {
        const qsizetype digitsAt = at;
        while (at < text.size() && text[at].isDigit() && text[at].unicode() <= '9')
            ++at;
        // A point needs at least one digit after it.
        if (at == digitsAt)
            return false;
    }
    // Whatever is left must be a zone that runs to the end of the text.
    hasZone = at < text.size();
    return !hasZone || Zone(text, at);
}

bool IsDecimal(QStringView text)
{
    qsizetype at = 0;
    if (!Expect(text, at, u'+'))
        Expect(text, at, u'-');
    int digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

} // namespace

std::optional<XsDateTime> XsDateTime::Parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    bool hasZone = false;
    if (!IsDateTime(trimmed, hasZone))
        return std::nullopt;
    return XsDateTime(trimmed.toString(), hasZone);
}

XsDateTime XsDateTime::FromDateTime(const QDateTime &value)
{
    QString text = value.toString(value.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                                      : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (value.timeSpec() == Qt::LocalTime)
        return XsDateTime(text, false);
    const int offset = value.offsetFromUtc();
    if (value.timeSpec() == Qt::UTC || offset == 0)
        return XsDateTime(text + QLatin1Char('Z'), true);
    // abs keeps both parts positive and the sign is written apart: -12600 seconds are 210 minutes,
    // written "-03:30".
    const int minutes = std::abs(offset) / 60;
    text += QStringLiteral("%1%2:%3")
                .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return XsDateTime(text, true);
}

QDateTime XsDateTime::ToDateTime() const
{
    QDateTime value = QDateTime::fromString(Text_, Qt::ISODateWithMs);
    if (!value.isValid()) {
        // A fraction longer than milliseconds: read without its tail.
        const qsizetype point = Text_.indexOf(QLatin1Char('.'));
        QString shortened = Text_;
        if (point > 0) {
            qsizetype end = point + 1;
            while (end < shortened.size() && shortened[end].isDigit())
                ++end;
            // Keeps the point and three digits: with the point at 19 and seven digits after it,
            // `end` is 27 and four characters go from 23 on, so a zone stays in place.
            shortened.remove(point + 4, std::max<qsizetype>(0, end - point - 4));
        }
        value = QDateTime::fromString(shortened, Qt::ISODateWithMs);
    }
    return value;
}

std::optional<XsDecimal> XsDecimal::Parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (!IsDecimal(trimmed))
        return std::nullopt;
    return XsDecimal(trimmed.toString());
}

XsDecimal XsDecimal::FromDouble(double value, int decimals)
{
    // Infinity and NaN would otherwise become the texts "inf" and "nan", which Parse refuses.
    if (!std::isfinite(value))
        throw ESOAPException(QStringLiteral("%1 não é um número decimal.").arg(value));
    return XsDecimal(QString::number(value, 'f', decimals));
}

} // namespace soap
