/*
 * Writes numbers, dates and plain text through masks. FormatFloat splits its mask into sections,
 * rounds the value with the positive one to learn whether it is zero or negative, and lets
 * formatSection assemble the digits of the section that applies. FormatDateTime walks its mask run
 * by run, remembering whether an hour came last because that decides what "m" means; the date and
 * time shortcuts call it with fixed masks. FormatMaskText feeds a text through a MaskWriter, which
 * tracks the reading position and letter case.
 */
#include "Formatting.h"

#include "Rounding.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

const QChar DecimalSeparator = QLatin1Char(',');
const QChar ThousandSeparator = QLatin1Char('.');

// One section of a number mask, parsed.
struct NumberSection
{
    QString Prefix;
    QString Suffix;
    // Counts the "0" places before the point; "#" places there add nothing, so "###0" gives 1.
    int MinIntegerDigits = 0;
    // Runs up to the last "0" after the point: "0.0#" gives 1 here and 2 in MaxDecimals.
    int MinDecimals = 0;
    int MaxDecimals = 0;
    bool Thousands = false;
};

// Splits a mask at the ";" that are outside quotes.
QStringList splitSections(const QString &mask)
{
    // Starting with one empty section guarantees a sections[0], even for a mask of ";".
    QStringList sections(QString{});
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString{});
            continue;
        }
        // Quotes stay in the section because parseSection needs them to tell literals from digit
        // places.
        sections.last().append(c);
    }
    return sections;
}

// Literals go to Prefix until the first digit place and to Suffix after it. Quoted text is literal
// whatever it holds, and an unclosed quote runs to the end.
NumberSection parseSection(const QString &text)
{
    NumberSection s;
    bool seenDigit = false;
    bool afterPoint = false;
    auto literal = [&](QChar c) { (seenDigit ? s.Suffix : s.Prefix).append(c); };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() : end;
            for (int j = i + 1; j < stop; ++j)
                literal(text[j]);
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            if (!afterPoint) {
                if (c == QLatin1Char('0'))
                    ++s.MinIntegerDigits;
            } else {
                ++s.MaxDecimals;
                if (c == QLatin1Char('0'))
                    s.MinDecimals = s.MaxDecimals;
            }
            // Another digit place means the literals gathered since the previous one stood between
            // digits, so they are dropped: "00-00" formats like "0000".
            s.Suffix.clear();
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            s.Thousands = true;
        } else {
            literal(c);
        }
    }
    return s;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // Counts from the right: in "1234" three digits remain at i = 1, giving "1.234". The i > 0
        // test keeps "123" from starting with a separator.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(ThousandSeparator);
        out.append(digits[i]);
    }
    return out;
}

// The sign goes before the prefix: "$0" with -5 gives "-$5". The parts must have been made with
// this section's MaxDecimals, since digits are trimmed here but not rounded.
QString formatSection(const NumberSection &s, const DecimalParts &parts, bool withSign)
{
    QString integer = QString::fromStdString(parts.Integer);
    // With no "0" place a zero integer part vanishes: "#.00" writes 0.5 as ",50".
    if (integer == QLatin1String("0") && s.MinIntegerDigits == 0)
        integer.clear();
    if (integer.size() < s.MinIntegerDigits)
        integer = QString(s.MinIntegerDigits - integer.size(), QLatin1Char('0')) + integer;
    // Grouping follows the padding so that filler zeros are grouped too: "0,000" writes 7 as
    // "0.007".
    if (s.Thousands)
        integer = groupThousands(integer);

    QString fraction = QString::fromStdString(parts.Fraction);
    // Only optional zeros go: for 1.5, "0.0##" cuts "500" to "5"; "0.##" writes 2 as "2", without
    // a separator.
    while (fraction.size() > s.MinDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString text = s.Prefix + integer;
    if (!fraction.isEmpty())
        text += DecimalSeparator + fraction;
    text += s.Suffix;
    return (withSign && parts.Negative ? QStringLiteral("-") : QString()) + text;
}

} // namespace

QString FormatFloat(const QString &mask, double value)
{
    if (mask.isEmpty() || !std::isfinite(value))
        return FloatToStr(value);
    const QStringList sections = splitSections(mask);
    const NumberSection positive = parseSection(sections[0]);
    // The positive section's decimals decide which section applies. With "0.00;(0.00);-", the
    // value -0.001 rounds to zero and gives "-", not "(0,00)".
    const DecimalParts parts = ToDecimalParts(value, positive.MaxDecimals);

    if (parts.IsZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        const NumberSection zero = parseSection(sections[2]);
        return formatSection(zero, ToDecimalParts(0.0, zero.MaxDecimals), false);
    }
    if (parts.Negative && sections.size() > 1 && !sections[1].isEmpty()) {
        const NumberSection negative = parseSection(sections[1]);
        // Rounds the original value afresh, as this section may have other decimals; its own
        // literals stand in for the sign.
        return formatSection(negative, ToDecimalParts(-value, negative.MaxDecimals), false);
    }
    return formatSection(positive, parts, true);
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // A whole number under 1e15 (keys, counts, box numbers) is its digits;
    // -0 keeps its sign, as the general writing gives it.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value && !(value == 0 && std::signbit(value)))
        return QString::number(static_cast<qlonglong>(value));
    char buf[64];
    // Stopping at 15 digits hides binary noise: 0.1 + 0.2 gives "0,3".
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    QString text = QString::fromLatin1(buf, int(end - buf));
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Going through an integer drops the plus and the leading zero of the exponent: "1e+20"
        // becomes "1E20" and "1e-05" becomes "1E-5".
        const int exponent = text.mid(e + 1).toInt();
        text = text.left(e) + QStringLiteral("E") + QString::number(exponent);
    }
    return text.replace(QLatin1Char('.'), DecimalSeparator);
}

namespace {

const char *const ShortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
const char *const LongMonthNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char *const ShortDayNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char *const LongDayNames[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                    "quinta-feira", "sexta-feira",   "sábado"};

// Pads but does not cut: padded(12, 1) is "12".
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

// Each pass takes a run of one letter, ignoring case, and moves on by run. A case that lowers run
// leaves the other letters for the next pass, so "hhh" is read as "hh" and then "h".
QString FormatDateTime(const QString &mask, TDateTime value)
{
    QDate date;
    QTime time;
    value.Split(date, time);
    const int dayOfWeek = date.dayOfWeek() % 7; // Sunday first

    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < mask.size() && mask[i + run].toLower() == lower)
            ++run;

        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote copies the rest of the mask. The continue leaves lastWasHour
            // alone, so "hh'h'mm" still writes minutes.
            const int end = mask.indexOf(c, i + 1);
            const int stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        bool hour = false;
        switch (lower.toLatin1()) {
        case 'd':
            if (run >= 5) {
                // The nested calls here and under "t" and "c" use masks without those fields, so
                // the recursion stops there.
                out += FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
                run = 5;
            } else if (run == 4) {
                out += QString::fromUtf8(LongDayNames[dayOfWeek]);
            } else if (run == 3) {
                out += QString::fromUtf8(ShortDayNames[dayOfWeek]);
            } else {
                out += padded(date.day(), run);
            }
            break;
        case 'm':
            // "hh:mm" writes minutes and "dd/mm" the month; runs of three or more are month names
            // even after an hour.
            if (lastWasHour && run <= 2) {
                out += padded(time.minute(), run);
            } else if (run >= 4) {
                out += QString::fromUtf8(LongMonthNames[date.month() - 1]);
                run = 4;
            } else if (run == 3) {
                out += QString::fromUtf8(ShortMonthNames[date.month() - 1]);
            } else {
                out += padded(date.month(), run);
            }
            break;
        case 'y':
            // The whole run is used up: one or two letters give two digits, three or more give
            // four.
            out += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case 'h':
            run = std::min(run, 2);
            out += padded(time.hour(), run);
            hour = true;
            break;
        case 'n':
            run = std::min(run, 2);
            out += padded(time.minute(), run);
            break;
        case 's':
            run = std::min(run, 2);
            out += padded(time.second(), run);
            break;
        case 'z':
            run = run >= 3 ? 3 : 1;
            out += padded(time.msec(), run);
            break;
        case 't':
            run = std::min(run, 2);
            out += FormatDateTime(run == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), value);
            break;
        case 'c':
            run = 1;
            out += DateTimeToStr(value);
            break;
        default:
            run = 1;
            out += c;
            // Separators and blanks between an hour and "mm" keep it minutes.
            if (c == QLatin1Char(':') || c == QLatin1Char(' '))
                hour = lastWasHour;
            break;
        }
        // Another field in between clears the flag: in "hh:nn mm" the "mm" is the month.
        lastWasHour = hour;
        i += run;
    }
    return out;
}

QString DateToStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
}

QString TimeToStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), value);
}

QString DateTimeToStr(TDateTime value)
{
    if (value.ToQTime() == QTime(0, 0))
        return DateToStr(value);
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), value);
}

namespace {

bool IsMaskPlace(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

// One place of an edit mask: where the text's characters go, and the case
// they are written in.
struct MaskWriter
{
    // Held by reference, so the text must outlive the writer.
    const QString &text;
    int next = 0;
    int caseShift = 0; // 1 upper, -1 lower
    QString out;

    QChar Cased(QChar c) const { return caseShift > 0 ? c.toUpper() : caseShift < 0 ? c.toLower() : c; }
    // The kind of place is not checked against the character: a "0" place takes a letter as
    // readily as a digit.
    void Place() { out += next < text.size() ? Cased(text[next++]) : QLatin1Char(' '); }
    // Skipping an equal character lets "12345" and "12.345" both come out of "99.999" as "12.345".
    void Literal(QChar c)
    {
        if (next < text.size() && text[next] == c)
            ++next;
        out += c;
    }
};

} // namespace

QString FormatMaskText(const QString &editMask, const QString &text)
{
    const QString mask = editMask.section(QLatin1Char(';'), 0, 0);
    MaskWriter writer{text};
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // This pair must be tested before the single signs, or "<" would set lower case and ">"
        // would then set upper.
        if (c == QLatin1Char('<') && i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
            writer.caseShift = 0;
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            // The shift lasts until the next sign and affects places only; literals keep the
            // mask's case.
            writer.caseShift = c == QLatin1Char('>') ? 1 : -1;
        } else if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            writer.Literal(mask[++i]);
        } else if (IsMaskPlace(c)) {
            writer.Place();
        } else {
            writer.Literal(c);
        }
    }
    return writer.out;
}
