#pragma once

// NUMBER(p,s) columns keep what Oracle keeps: a value is rounded to the
// scale, and one with more integer digits than the precision allows is
// refused with ORA-01438, on insert and on update.

#include <optional>
#include <string>

struct sqlite3;

namespace dbserver {

struct NumberLimits
{
    int precision = 38;
    int scale = 0;
};

// The limits of a declared column type ("NUMBER(12,2)", "NUMBER(10)",
// "INTEGER"); none for NUMBER and FLOAT without them.
std::optional<NumberLimits> numberLimits(const std::string &declaredType);

// Fits numbers to one column's limits; the powers of ten are worked out once.
class NumberFit
{
public:
    explicit NumberFit(NumberLimits limits);

    // The value rounded to the scale; ORA-01438 past the precision. A value
    // already on the scale skips the decimal rounding.
    double operator()(double value) const;
    const NumberLimits &limits() const { return limits_; }

private:
    NumberLimits limits_;
    double factor_; // 10 to the scale
    double bound_;  // 10 to the integer digits allowed
};

// Registers ora_number_fit(value, precision, scale) on a connection: NULL
// stays NULL, a text converts as Oracle converts it (ORA-01722 when it is
// no number).
void registerNumberColumnFunctions(sqlite3 *db);

} // namespace dbserver
