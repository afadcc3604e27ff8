/*
 * Rounds and truncates on decimal text instead of binary fractions. ToDecimalParts writes the
 * value with 15 significant digits, cuts that string at the wanted decimal and carries by hand;
 * RoundDecimals and TruncDecimals turn the result back into a double through fromParts.
 * Throughout, integerDigits says where the decimal point lies in the digit string, so a carry that
 * lengthens the string must move it.
 */
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>

bool DecimalParts::IsZero() const
{
    return std::all_of(Integer.begin(), Integer.end(), [](char c) { return c == '0'; }) &&
           std::all_of(Fraction.begin(), Fraction.end(), [](char c) { return c == '0'; });
}

DecimalParts ToDecimalParts(double value, int decimals, bool truncate)
{
    decimals = std::clamp(decimals, 0, 20);
    DecimalParts parts;
    const double magnitude = std::fabs(value);
    std::string digits;
    int integerDigits = 1;
    if (magnitude != 0.0 && std::isfinite(magnitude)) {
        // 15 significant digits: "d.dddddddddddddde+XX" (locale-independent).
        char buf[64];
        const auto end =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
        *end = '\0';
        // The layout is fixed: 14 digits start at buf[2] and the exponent's sign is at buf[17].
        // 2.675 gives "267500000000000" and integerDigits 1.
        digits.push_back(buf[0]);
        digits.append(buf + 2, 14);
        integerDigits = std::atoi(buf + 17) + 1;
    }

    // Negative when the value is below a tenth of the last decimal, such as 0.0006 at 2 decimals,
    // which becomes zero.
    const int keep = integerDigits + decimals;
    if (keep < 0) {
        digits.clear();
    } else {
        const bool roundUp = !truncate && keep < int(digits.size()) && digits[keep] >= '5';
        digits.resize(keep, '0');
        if (roundUp) {
            // 9.995 at 2 decimals turns "999" into "000", then gains a leading 1 and an integer
            // digit: 10.00.
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
    }

    if (integerDigits > 0 && !digits.empty()) {
        parts.Integer = digits.substr(0, integerDigits);
        parts.Fraction = digits.substr(integerDigits);
    } else {
        parts.Integer.assign(1, '0');
        // 0.006 at 2 decimals arrives as "1" with integerDigits -1, so one zero goes in front:
        // "01".
        parts.Fraction.assign(std::size_t(std::max(0, -integerDigits)), '0');
        parts.Fraction.append(digits);
    }
    parts.Fraction.resize(decimals, '0');
    const auto firstNonZero = parts.Integer.find_first_not_of('0');
    parts.Integer = firstNonZero == std::string::npos ? "0" : parts.Integer.substr(firstNonZero);
    // Tested after rounding, so -0.001 at 2 decimals is not negative.
    parts.Negative = value < 0 && !parts.IsZero();
    return parts;
}

namespace {

double fromParts(const DecimalParts &parts)
{
    std::string text = (parts.Negative ? "-" : "") + parts.Integer;
    if (!parts.Fraction.empty())
        text += "." + parts.Fraction;
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace

double RoundDecimals(double value, int decimals)
{
    // ToDecimalParts would turn an infinity or NaN into zero, so both are returned as they are.
    if (!std::isfinite(value))
        return value;
    return fromParts(ToDecimalParts(value, decimals));
}

double TruncDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return fromParts(ToDecimalParts(value, decimals, true));
}
