/*
 * Turns a declared column type into a precision and scale, and rounds or refuses numbers against
 * them. numberLimits reads the type's text, and a NumberFit built from such limits does the
 * arithmetic. ora_number_fit reaches the same arithmetic from SQL, taking precision and scale as
 * arguments beside the value. An OracleError raised while converting or fitting there becomes the
 * SQL call's error text.
 */
#include "NumberColumns.h"

#include "Dates.h"
#include "Driver.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

namespace dbserver {

namespace {

std::optional<int> wholeNumber(const std::string &text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: from_chars stops at the first foreign character, so
    // "12x" gives nothing, as do a leading blank or plus sign and a value too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The fit of a call's limits. A fit kept with the statement's arguments
// would be lost at the end of each run, and an insert or update run once a
// row is the usual caller, so the fits last made are kept per thread.
NumberFit fitOfCall(sqlite3_value **argv)
{
    constexpr std::size_t keptFits = 16;
    thread_local std::vector<NumberFit> kept;
    const NumberLimits limits{sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2])};
    for (const NumberFit &fit : kept)
        if (fit.limits().precision == limits.precision && fit.limits().scale == limits.scale)
            return fit;
    // The oldest fit leaves first; callers get copies, so the erase cannot invalidate one in use.
    if (kept.size() == keptFits)
        kept.erase(kept.begin());
    return kept.emplace_back(limits);
}

void fitNumberFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const NumberFit fit = fitOfCall(argv);
    double rounded = 0;
    try {
        rounded =
            fit(type == SQLITE_TEXT ? parseNumber(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])))
                                    : sqlite3_value_double(argv[0]));
    } catch (const OracleError &e) {
        // An exception must not unwind through SQLite's C frames, so it ends here.
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    // An integer that passed the bound goes back untouched, since a double would lose digits
    // beyond 2^53. Below 9.0e15 a whole double converts exactly, so 12.0 comes back as the integer
    // 12.
    if (type == SQLITE_INTEGER && fit.limits().scale >= 0)
        sqlite3_result_value(ctx, argv[0]);
    else if (std::floor(rounded) == rounded && std::fabs(rounded) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(rounded));
    else
        sqlite3_result_double(ctx, rounded);
}

} // namespace

std::optional<NumberLimits> numberLimits(const std::string &declaredType)
{
    const std::string base = declaredType.substr(0, declaredType.find('('));
    if (base == "INTEGER")
        return NumberLimits{};
    const auto open = declaredType.find('(');
    if (base != "NUMBER" || open == std::string::npos)
        return std::nullopt;
    const auto close = declaredType.find(')', open);
    const std::string inside =
        declaredType.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const auto comma = inside.find(',');
    const std::string p = inside.substr(0, comma);
    NumberLimits limits;
    // A star keeps the default 38 digits: "*,2" gives precision 38 and scale 2.
    if (p != "*") {
        const auto precision = wholeNumber(p);
        if (!precision || *precision < 1 || *precision > 38)
            throw OracleError(1727, "ORA-01727: numeric precision specifier is out of range (1 to 38)");
        limits.precision = *precision;
    }
    if (comma != std::string::npos) {
        const auto scale = wholeNumber(inside.substr(comma + 1));
        if (!scale || *scale < -84 || *scale > 127)
            throw OracleError(1728, "ORA-01728: numeric scale specifier is out of range (-84 to 127)");
        limits.scale = *scale;
    }
    return limits;
}

// NUMBER(5,2) gives factor 100 and bound 1000; a negative scale such as (5,-2) gives 0.01 and
// 10000000.
NumberFit::NumberFit(NumberLimits limits)
    : limits_(limits), factor_(std::pow(10.0, limits.scale)),
      bound_(std::pow(10.0, limits.precision - limits.scale))
{}

double NumberFit::operator()(double value) const
{
    // On the scale but for the multiplication's error, the decimal rounding
    // (through the value's text) would give the nearest whole multiple too:
    // its 15 digits keep a decimal below 1e14.
    const double scaled = value * factor_;
    const double whole = std::round(scaled);
    const bool onScale = std::fabs(scaled) < 1.0e14 && std::fabs(scaled - whole) < 1.0e-6;
    const double rounded = onScale ? whole / factor_ : roundHalfAway(value, limits_.scale);
    // Checked after rounding, because rounding can add a digit: under (3,1) 99.96 becomes 100.0
    // and meets the bound of 100. The negated test also refuses a NaN.
    if (!(std::fabs(rounded) < bound_))
        throw OracleError(1438, "ORA-01438: value larger than specified precision allowed for this column");
    return rounded;
}

void registerNumberColumnFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "ora_number_fit", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &fitNumberFunction, nullptr, nullptr, nullptr);
}

} // namespace dbserver
