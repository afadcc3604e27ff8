#include "Dates.h"

#include "Driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace dbserver {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int &y, int &m, int &d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long kEpochOffset = 25569; // 1970-01-01 as a day number

// The Portuguese month abbreviations and weekday names of 'MON' and 'DAY',
// in capitals; day 0 (1899-12-30) was a Saturday.
constexpr const char *kMonths[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                   "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
constexpr const char *kWeekdays[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                     "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
constexpr std::size_t kWeekdayWidth = 13; // the longest name, which 'DAY' pads to

std::size_t utf8Length(const std::string &s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// A name in the case its model is written in: "MON" capitals, "Mon" the
// first letter only, "mon" none.
std::string nameInCase(std::string name, std::string_view model)
{
    const bool first = std::isupper(static_cast<unsigned char>(model[0]));
    const bool rest = std::isupper(static_cast<unsigned char>(model[1]));
    if (first && rest)
        return name;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool keep = first && i == 0;
        if (c == 0xC3 && i + 1 < name.size() && !keep) { // Ç and Á, two bytes in UTF-8
            out += name[i];
            out += static_cast<char>(static_cast<unsigned char>(name[++i]) | 0x20);
        } else {
            out += keep ? static_cast<char>(c) : static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "%02d" and "%04d" of a date's fields, written without printf: a list
// formats a date or two on every row.
std::string padded(int v, int width)
{
    if (v < 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        return buf;
    }
    std::string digits = std::to_string(v);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string pad2(int v)
{
    return padded(v, 2);
}

[[noreturn]] void notMatching()
{
    throw OracleError(1861, "ORA-01861: literal does not match format string");
}

} // namespace

bool validDate(int year, int month, int day)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

double dayNumber(const CivilTime &t)
{
    const long long days = daysFromCivil(t.year, t.month, t.day) + kEpochOffset;
    return static_cast<double>(days) + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

void refuseYearOutOfRange()
{
    throw OracleError(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
}

CivilTime civilTime(double value)
{
    // Oracle's dates run from 4712 BC to the end of 9999; a number beyond
    // them (a TO_CHAR of a plain number by a date model) has no date.
    static const double first = static_cast<double>(daysFromCivil(-4712, 1, 1) + kEpochOffset);
    static const double end = static_cast<double>(daysFromCivil(10000, 1, 1) + kEpochOffset);
    if (!(value >= first && value < end))
        refuseYearOutOfRange();
    CivilTime t;
    double whole = std::floor(value);
    long long seconds = std::llround((value - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    civilFromDays(static_cast<long long>(whole) - kEpochOffset, t.year, t.month, t.day);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

bool isDateModel(std::string_view model)
{
    const std::string u = upperAscii(model);
    for (const char *part : {"DD", "MM", "YY", "HH", "MI", "SS", "MON", "DAY"})
        if (u.find(part) != std::string::npos)
            return true;
    return false;
}

std::string formatDate(double value, std::string_view model)
{
    const CivilTime t = civilTime(value);
    const std::string u = upperAscii(model);
    std::string out;
    bool fillMode = false;
    for (std::size_t i = 0; i < u.size();) {
        // A view of the literal: its length known where it is written, not
        // counted on every comparison of every row.
        auto at = [&](std::string_view p) { return std::string_view(u).substr(i, p.size()) == p; };
        if (at("FM")) {
            fillMode = !fillMode;
            i += 2;
        } else if (at("MON")) {
            out += nameInCase(kMonths[t.month - 1], model.substr(i, 3));
            i += 3;
        } else if (at("DAY")) {
            const long long day = static_cast<long long>(std::floor(value));
            std::string name = nameInCase(kWeekdays[((day + 6) % 7 + 7) % 7], model.substr(i, 3));
            if (!fillMode)
                name.append(kWeekdayWidth - utf8Length(name), ' ');
            out += name;
            i += 3;
        } else if (at("YYYY")) {
            out += padded(t.year, 4);
            i += 4;
        } else if (at("YY")) {
            out += pad2(t.year % 100);
            i += 2;
        } else if (at("MM")) {
            out += pad2(t.month);
            i += 2;
        } else if (at("DD")) {
            out += pad2(t.day);
            i += 2;
        } else if (at("HH24")) {
            out += pad2(t.hour);
            i += 4;
        } else if (at("HH")) {
            out += pad2(t.hour % 12 == 0 ? 12 : t.hour % 12);
            i += 2;
        } else if (at("MI")) {
            out += pad2(t.minute);
            i += 2;
        } else if (at("SS")) {
            out += pad2(t.second);
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(u[i]))) {
            throw OracleError(1821, "ORA-01821: date format not recognized");
        } else {
            out += model[i++];
        }
    }
    return out;
}

std::optional<NumericDateModel> numericDateModel(std::string_view model)
{
    // The parts as formatDate reads them, in its order of trial; FM changes
    // only how DAY is written.
    static constexpr std::pair<std::string_view, char> parts[] = {
        {"FM", 'F'}, {"MON", 'n'},  {"DAY", 'n'}, {"YYYY", 'Y'}, {"YY", 'y'}, {"MM", 'M'},
        {"DD", 'D'}, {"HH24", 'H'}, {"HH", 'h'},  {"MI", 'I'},   {"SS", 'S'}};
    const std::string u = upperAscii(model);
    NumericDateModel compiled;
    for (std::size_t i = 0; i < u.size();) {
        const auto part = std::find_if(std::begin(parts), std::end(parts), [&](const auto &p) {
            return std::string_view(u).substr(i, p.first.size()) == p.first;
        });
        if (part == std::end(parts)) {
            if (std::isalpha(static_cast<unsigned char>(u[i])))
                return std::nullopt;
            compiled.fields += '\0';
            compiled.literals += model[i++];
            continue;
        }
        if (part->second == 'n')
            return std::nullopt;
        if (part->second != 'F')
            compiled.fields += part->second;
        i += part->first.size();
    }
    return compiled;
}

void formatDate(double value, const NumericDateModel &model, std::string &out)
{
    const CivilTime t = civilTime(value);
    const auto two = [&out](int v) {
        if (v < 0 || v > 99) {
            out += pad2(v);
            return;
        }
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    };
    std::size_t literal = 0;
    for (const char field : model.fields) {
        switch (field) {
        case 'Y':
            if (t.year >= 1000 && t.year <= 9999) {
                two(t.year / 100);
                two(t.year % 100);
            } else {
                out += padded(t.year, 4);
            }
            break;
        case 'y':
            two(t.year % 100);
            break;
        case 'M':
            two(t.month);
            break;
        case 'D':
            two(t.day);
            break;
        case 'H':
            two(t.hour);
            break;
        case 'h':
            two(t.hour % 12 == 0 ? 12 : t.hour % 12);
            break;
        case 'I':
            two(t.minute);
            break;
        case 'S':
            two(t.second);
            break;
        default:
            out += model.literals[literal++];
        }
    }
}

double parseDate(std::string_view text, std::string_view model)
{
    const std::string u = upperAscii(model);
    CivilTime t;
    t.year = t.month = t.day = 0;
    bool haveYear = false, haveMonth = false, haveDay = false;
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < text.size() && text[p] == ' ')
            ++p;
    };
    auto digits = [&](int maxLen) {
        skipBlanks();
        int v = 0, n = 0;
        while (p < text.size() && n < maxLen && std::isdigit(static_cast<unsigned char>(text[p]))) {
            v = v * 10 + (text[p++] - '0');
            ++n;
        }
        if (n == 0)
            notMatching();
        return v;
    };
    for (std::size_t i = 0; i < u.size();) {
        auto at = [&](const char *f) { return u.compare(i, std::char_traits<char>::length(f), f) == 0; };
        if (at("FM")) {
            i += 2;
        } else if (at("YYYY")) {
            t.year = digits(4), haveYear = true, i += 4;
        } else if (at("YY")) {
            t.year = 2000 + digits(2), haveYear = true, i += 2;
        } else if (at("MM")) {
            t.month = digits(2), haveMonth = true, i += 2;
        } else if (at("DD")) {
            t.day = digits(2), haveDay = true, i += 2;
        } else if (at("HH24")) {
            t.hour = digits(2), i += 4;
        } else if (at("HH")) {
            t.hour = digits(2), i += 2;
        } else if (at("MI")) {
            t.minute = digits(2), i += 2;
        } else if (at("SS")) {
            t.second = digits(2), i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(u[i]))) {
            throw OracleError(1821, "ORA-01821: date format not recognized");
        } else {
            // Oracle lets any punctuation stand for a separator.
            if (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p])))
                ++p;
            else if (p < text.size())
                notMatching();
            ++i;
        }
    }
    skipBlanks();
    if (p != text.size())
        throw OracleError(1830, "ORA-01830: date format picture ends before converting entire input string");
    if (!haveYear || !haveMonth || !haveDay)
        notMatching();
    if (t.month < 1 || t.month > 12)
        throw OracleError(1843, "ORA-01843: not a valid month");
    if (!validDate(t.year, t.month, t.day))
        throw OracleError(1839, "ORA-01839: date not valid for month specified");
    if (t.hour > 23 || t.minute > 59 || t.second > 59)
        throw OracleError(1850, "ORA-01850: hour must be between 0 and 23");
    return dayNumber(t);
}

double parseDateDefault(std::string_view text)
{
    if (text.size() >= 10 && text[4] == '-')
        return parseDate(text, text.size() > 10 ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD");
    return parseDate(text, text.size() > 10 ? "DD/MM/YYYY HH24:MI:SS" : "DD/MM/YYYY");
}

std::string numberText(double value)
{
    if (std::isnan(value))
        return {};
    // As printf's "%.15g", without its cost on every value of a list.
    char buf[64];
    // A whole number of up to 15 digits, the usual key or count, is its
    // digits: the general conversion costs ten times as much.
    if (value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value))
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr);
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, written.ptr);
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1); // Oracle prints .5
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

NumberModel parseNumberModel(std::string_view model)
{
    NumberModel m;
    m.upper = upperAscii(model);
    std::string &u = m.upper;
    if (u.rfind("FM", 0) == 0) {
        m.fillMode = true;
        u.erase(0, 2);
    }
    if (u.rfind('L', 0) == 0) {
        m.withCurrency = true;
        u.erase(0, 1);
    }
    m.point = u.find_first_of(".D");
    m.intPart = u.substr(0, m.point);
    if (m.point != std::string::npos)
        for (char c : std::string_view(u).substr(m.point + 1))
            m.decimals += (c == '9' || c == '0');
    for (char c : u)
        if (c != '9' && c != '0' && c != '.' && c != ',' && c != 'D' && c != 'G')
            throw OracleError(1481, "ORA-01481: invalid number format model");
    for (char c : m.intPart)
        m.digitSlots += (c == '9' || c == '0');
    m.unitOfLastDecimal = std::pow(10.0, -m.decimals);
    return m;
}

std::string fixedDigits(double value, int decimals)
{
    // to_chars writes what printf does, at a fraction of its cost; what does
    // not fit is cut as printf's buffer cuts it.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, decimals);
    if (written.ec == std::errc())
        return std::string(buf, written.ptr);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

namespace {

// The digits a model writes of a value (not negative), half a unit of its
// last decimal and a little more rounded up. A value of whole units of its
// last decimal (most of what a file writes: codes, keys, counts, a weight to
// the gram) is those units' digits with the point put in: a fraction's
// general conversion costs several times as much, and the rounding moves such
// a value by far less than half a unit.
std::string modelDigits(double value, const NumberModel &m)
{
    if (m.decimals <= 15) {
        double scale = 1;
        for (int d = 0; d < m.decimals; ++d)
            scale *= 10;
        const double units = value * scale;
        if (units < 1e15 && std::floor(units) == units) {
            std::string digits = std::to_string(static_cast<long long>(units));
            const auto decimals = static_cast<std::size_t>(m.decimals);
            if (decimals == 0)
                return digits;
            if (digits.size() <= decimals)
                digits.insert(0, decimals + 1 - digits.size(), '0');
            digits.insert(digits.size() - decimals, 1, '.');
            return digits;
        }
    }
    return fixedDigits(value + 1e-9 * m.unitOfLastDecimal, m.decimals);
}

} // namespace

std::string formatNumber(double value, std::string_view model, char decimal, char group,
                         std::string_view currency)
{
    return formatNumber(value, parseNumberModel(model), decimal, group, currency);
}

std::string formatNumber(double value, const NumberModel &m, char decimal, char group,
                         std::string_view currency)
{
    const int decimals = m.decimals;
    const std::string digits = modelDigits(std::fabs(value), m);
    const std::size_t digitsPoint = digits.find('.');
    std::string_view intDigits = std::string_view(digits).substr(0, digitsPoint);
    const std::string_view fracDigits =
        decimals > 0 ? std::string_view(digits).substr(digitsPoint + 1) : std::string_view();
    if (intDigits == "0")
        intDigits = {};

    // A value too large for the model: as many "#" as the model is long, and
    // one for the sign.
    if (static_cast<int>(intDigits.size()) > m.digitSlots)
        return std::string(m.upper.size() + 1, '#');

    // Fill the integer mask from the right; a 0 in the mask forces zeros
    // from its position on. Written backwards, then turned round.
    const std::string &intPart = m.intPart;
    const std::size_t firstZero = intPart.find('0');
    std::string out;
    out.reserve(intPart.size() + fracDigits.size() + currency.size() + 2);
    int di = static_cast<int>(intDigits.size()) - 1;
    for (std::size_t k = intPart.size(); k-- > 0;) {
        const char c = intPart[k];
        const bool forced = firstZero != std::string::npos && firstZero <= k;
        if (c == '9' || c == '0')
            out += di >= 0 ? intDigits[static_cast<std::size_t>(di--)] : (forced ? '0' : ' ');
        else
            out += (di >= 0 || forced) ? (c == 'G' ? group : ',') : ' ';
    }
    std::reverse(out.begin(), out.end());
    // Zero without decimals still shows its digit in the last place.
    if (intDigits.empty() && decimals == 0 && firstZero == std::string::npos && !out.empty())
        out.back() = '0';
    if (m.point != std::string::npos) {
        out += (m.upper[m.point] == 'D' ? decimal : '.');
        out += fracDigits;
    }
    if (out.empty() || out.back() == decimal || out.back() == '.') {
        if (intDigits.empty() && decimals == 0)
            out = "0";
    }
    const bool negative = value < 0 && std::fabs(value) >= 0.5 * m.unitOfLastDecimal;
    // The sign takes the place before the first digit.
    std::size_t firstDigit = out.find_first_not_of(' ');
    if (firstDigit == std::string::npos)
        firstDigit = out.size();
    std::string sign = negative ? "-" : " ";
    if (m.withCurrency)
        sign += currency;
    out.insert(firstDigit, sign);
    if (m.fillMode) {
        const std::size_t s = out.find_first_not_of(' ');
        out = s == std::string::npos ? std::string() : out.substr(s);
    }
    return out;
}

double parseNumber(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s += c;
    if (s.find(',') != std::string::npos) {
        std::string t;
        for (char c : s)
            if (c != '.')
                t += (c == ',' ? '.' : c);
        s = t;
    }
    if (s.empty())
        throw OracleError(1722, "ORA-01722: invalid number");
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || std::isnan(v) || std::isinf(v))
        throw OracleError(1722, "ORA-01722: invalid number");
    return v;
}

namespace {

double powerOfTen(int places)
{
    // Exact as doubles up to 1e22; the table spares a pow for every row.
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return places >= 0 && places <= 22 ? exact[places] : std::pow(10.0, places);
}

} // namespace

double roundHalfAway(double x, int places)
{
    // As the shortest decimal text rounds, so 2.675 rounds as the decimal it
    // stands for, as Oracle's decimal NUMBER does.
    const double scale = powerOfTen(places);
    const double scaled = x * scale;
    // The text's 15 digits move the value by at most 5e-15 of itself: farther
    // than that from a half, the text rounds as the value does, so no text is
    // written (the 1e-13 leaves room for strtod's own rounding).
    const double fromHalf = std::abs(std::abs(scaled - std::trunc(scaled)) - 0.5);
    if (std::abs(scaled) < 1e14 && fromHalf > std::abs(scaled) * 1e-13)
        return std::round(scaled) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", scaled);
    return std::round(std::strtod(buf, nullptr)) / scale;
}

} // namespace dbserver
