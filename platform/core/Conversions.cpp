/*
 * Turns typed text into numbers and dates, and integers back into text. Each parser trims the
 * text, checks its whole shape with a regular expression, then converts it and checks the range.
 * The bool-returning functions hold that logic; the raising and fallback forms wrap them and
 * report failure as EConvertError or as the caller's default.
 */
#include "Conversions.h"

#include "Exceptions.h"

#include <QRegularExpression>

#include <limits>

bool TryStrToFloat(const QString &text, double &value)
{
    // A digit is needed on at least one side of the comma: "5,", ",5" and "1,5e3" match, "," and
    // "1.234,5" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

double StrToFloat(const QString &text)
{
    double value = 0.0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double StrToFloatDef(const QString &text, double fallback)
{
    double value = 0.0;
    return TryStrToFloat(text, value) ? value : fallback;
}

bool TryStrToInt64(const QString &text, std::int64_t &value)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    // A number too long for 64 bits passes the pattern and is refused here through ok, with value
    // already overwritten.
    value = trimmed.toLongLong(&ok);
    return ok;
}

std::int64_t StrToInt64(const QString &text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

namespace {

bool tryStrToInt(const QString &text, int &value)
{
    std::int64_t wide = 0;
    // Parsing in 64 bits first lets 3000000000 be refused instead of wrapped; value changes only
    // on success.
    if (!TryStrToInt64(text, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

// Two-digit years fall within the century window around 2000.
int fullYear(int year, int digits)
{
    // The count of typed digits decides, not the number: "49" gives 2049, "50" gives 1950, and
    // "0049" stays year 49.
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

bool tryParse(const QString &text, TDateTime &value, bool allowTime)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})(?:/(\\d{1,4}))?(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch() || (!allowTime && m.hasCaptured(4)))
        return false;
    const int year = m.hasCaptured(3) ? fullYear(m.captured(3).toInt(), m.captured(3).size())
                                      : QDate::currentDate().year();
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    // Without a time these captures are empty and toInt gives 0, hence midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern limits only digit counts; this refuses 31/02 and 25:00.
    if (!date.isValid() || !time.isValid())
        return false;
    value = TDateTime::FromQDateTime(QDateTime(date, time));
    return true;
}

} // namespace

int StrToInt(const QString &text)
{
    int value = 0;
    if (!tryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int StrToIntDef(const QString &text, int fallback)
{
    int value = 0;
    return tryStrToInt(text, value) ? value : fallback;
}

TDateTime StrToDate(const QString &text)
{
    TDateTime value;
    if (!tryParse(text, value, false))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

bool TryStrToDateTime(const QString &text, TDateTime &value)
{
    return tryParse(text, value, true);
}

TDateTime StrToDateTime(const QString &text)
{
    TDateTime value;
    if (!tryParse(text, value, true))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

QString IntToStr(std::int64_t value)
{
    return QString::number(value);
}
