/*
 * Formats numbers and moments by a mask. FormatNumber splits the mask into sections, picks one by
 * the sign of the value, and FormatSection fills it; without a mask PlainNumber does the work.
 * FormatDateTime walks its mask in runs of the same letter. Number masks and output use opposite
 * separators: ',' asks for thousands and '.' starts the decimals, but they print as '.' and ','.
 */
#include "ReportFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ReportFormat {
namespace {

// Splits on ';' outside quotes.
QStringList Sections(const QString &mask)
{
    // Starts with one section, so callers can use index 0 even for an empty mask.
    QStringList result{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            result.append(QString());
            continue;
        }
        // Quotes are kept, so FormatSection can still tell literal text from placeholders.
        result.last().append(c);
    }
    return result;
}

bool IsDigitPlaceholder(QChar c)
{
    return c == '#' || c == '0' || c == ',' || c == '.';
}

QString GroupThousands(const QString &digits)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A dot goes in wherever the digits left are a multiple of three: 1234567 gives 1.234.567.
        if (i > 0 && (n - i) % 3 == 0)
            out.append('.');
        out.append(digits[i]);
    }
    return out;
}

// Cuts the section into prefix, digit pattern and suffix. For 1234.5, "#,0.00" means thousands, at
// least one whole digit and two decimals, which gives 1.234,50.
QString FormatSection(const QString &section, double value)
{
    QString prefix, pattern, suffix;
    QChar quote;
    for (QChar c : section) {
        QString &target = pattern.isEmpty() ? prefix : suffix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                target.append(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (IsDigitPlaceholder(c) && suffix.isEmpty()) {
            pattern.append(c);
        } else {
            // Placeholders also land here once the suffix has begun: the last dot of "0.00 kg." is
            // copied.
            target.append(c);
        }
    }
    // A section without placeholders prints its text only and ignores the value.
    if (pattern.isEmpty())
        return prefix + suffix;

    const int point = static_cast<int>(pattern.indexOf('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = intPart.contains(',');
    const int minInt = static_cast<int>(intPart.count('0'));
    const int maxFrac = static_cast<int>(fracPart.count('0') + fracPart.count('#'));
    const int minFrac = static_cast<int>(fracPart.count('0'));

    const bool negative = value < 0;
    QString text = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = text, frac;
    if (const int dot = static_cast<int>(text.indexOf('.')); dot >= 0) {
        whole = text.left(dot);
        frac = text.mid(dot + 1);
    }
    // Decimals asked for with '#' drop their trailing zeros: "0.0##" prints 1.5 as 1,5 and not
    // 1,500.
    while (frac.size() > minFrac && frac.endsWith('0'))
        frac.chop(1);
    // "#.00" prints 0.5 as ,50.
    if (whole == "0" && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend('0');
    if (thousands)
        whole = GroupThousands(whole);
    QString number = whole;
    if (!frac.isEmpty())
        number += ',' + frac;
    if (number.isEmpty())
        number = "0";
    // A negative value that rounds to zero loses its minus: -0.004 with "0.00" gives 0,00.
    const bool allZero =
        std::all_of(number.begin(), number.end(), [](QChar c) { return !c.isDigit() || c == '0'; });
    return (negative && !allZero ? "-" : "") + prefix + number + suffix;
}

} // namespace

QString FormatNumber(const QString &mask, double value)
{
    if (mask.isEmpty())
        return PlainNumber(value);
    const QStringList sections = Sections(mask);
    if (value < 0 && sections.size() >= 2) {
        // The negative section carries its own sign, if any.
        return FormatSection(sections[1], -value);
    }
    // Compares the value before rounding, so 0.004 still takes the positive section.
    if (value == 0 && sections.size() >= 3)
        return FormatSection(sections[2], value);
    return FormatSection(sections[0], value);
}

QString PlainNumber(double value)
{
    QString text = QString::number(value, 'f', 10);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // Reached by tiny negatives: -0.00000000001 has only zeros within ten decimals.
    if (text == "-0")
        text = "0";
    return text.replace('.', ',');
}

QString FormatDateTime(const QString &mask, TDateTime value)
{
    const QDateTime moment = value.ToQDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };

    QString out;
    // Tells the two meanings of m apart: in "dd/mm/yyyy hh:mm" the first mm is the month, the
    // second the minute. A letter other than h clears it; punctuation and quoted text do not.
    bool afterHour = false;
    const int n = static_cast<int>(mask.size());
    for (int i = 0; i < n;) {
        const QChar c = mask[i].toLower();
        int run = 1;
        while (i + run < n && mask[i + run].toLower() == c)
            ++run;
        if (mask[i] == '"' || mask[i] == '\'') {
            const int end = static_cast<int>(mask.indexOf(mask[i], i + 1));
            // An unclosed quote copies everything up to the end of the mask.
            const int stop = end < 0 ? n : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == 'd') {
            out += run >= 2 ? two(date.day()) : QString::number(date.day());
        } else if (c == 'm' && afterHour) {
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
        } else if (c == 'm') {
            out += run >= 2 ? two(date.month()) : QString::number(date.month());
        } else if (c == 'y') {
            out += run >= 3 ? QString::number(date.year()) : two(date.year() % 100);
        } else if (c == 'h') {
            out += run >= 2 ? two(time.hour()) : QString::number(time.hour());
        } else if (c == 'n') {
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
        } else if (c == 's') {
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
        } else {
            out += mask.mid(i, run);
        }
        if (c == 'h')
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace ReportFormat
