#pragma once

// Day numbers (days since 1899-12-30, time of day as fraction) and the
// Oracle format models the module uses with TO_CHAR and TO_DATE.

#include <optional>
#include <string>
#include <string_view>

namespace dbserver {

struct CivilTime
{
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

double dayNumber(const CivilTime &t);
// Raises ORA-01841 for a day number outside Oracle's dates.
CivilTime civilTime(double dayNumber);
[[noreturn]] void refuseYearOutOfRange();
bool validDate(int year, int month, int day);

// Date to text by a model such as 'DD/MM/YYYY HH24:MI:SS'.
std::string formatDate(double dayNumber, std::string_view model);

// A date model of numeric fields and other characters only (no MON, DAY),
// read once for the many dates a query formats with it; none for another.
struct NumericDateModel
{
    // Per part: a field letter ('Y' YYYY, 'y' YY, 'M', 'D', 'H' HH24, 'h' HH,
    // 'I' MI, 'S' SS) or '\0' for the character after it in `literals`.
    std::string fields;
    std::string literals;
};
std::optional<NumericDateModel> numericDateModel(std::string_view model);
// formatDate's text of the date by that model, written into `out`.
void formatDate(double dayNumber, const NumericDateModel &model, std::string &out);

// Text to date by a model; raises OracleError (ORA-01861, ORA-01839,
// ORA-01843) when the text does not fit.
double parseDate(std::string_view text, std::string_view model);

// Text to date in the session's default formats ('DD/MM/YYYY' with an
// optional time, or 'YYYY-MM-DD').
double parseDateDefault(std::string_view text);

// Number to text by a model ('09', 'FM990D00', '999G999D99'); decimal and
// group characters for D and G.
// A leading "L" of the model writes `currency` right before the number.
std::string formatNumber(double value, std::string_view model, char decimal, char group,
                         std::string_view currency = {});

// A number model read once, for the many values a query formats with it.
struct NumberModel
{
    std::string upper; // without its FM and L
    bool fillMode = false;
    bool withCurrency = false;
    std::size_t point = std::string::npos; // of "." or "D" in `upper`
    std::string intPart;
    int decimals = 0;
    int digitSlots = 0;
    double unitOfLastDecimal = 1; // 10 to the power of -decimals
};

// Raises OracleError (ORA-01481) for a model that is not a number's.
NumberModel parseNumberModel(std::string_view model);
std::string formatNumber(double value, const NumberModel &model, char decimal, char group,
                         std::string_view currency = {});

// printf's "%.*f" of `value`, as a number model writes its digits.
std::string fixedDigits(double value, int decimals);

// Number to text as Oracle prints it without a model.
std::string numberText(double value);

// Text to number; accepts a decimal comma as well as a point. ORA-01722 when
// it is not a number.
double parseNumber(std::string_view text);

bool isDateModel(std::string_view model);

// Rounds half away from zero at a number of decimal places (negative: to
// tens, hundreds, ...), as Oracle's ROUND does on decimals.
double roundHalfAway(double x, int places);

} // namespace dbserver
