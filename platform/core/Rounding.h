#pragma once

#include <string>

// Decimal rounding for display and for the client's own arithmetic. Both work
// on the value's 15 significant decimal digits, not on its binary expansion,
// so that 2.675 rounds to 2.68 and 0.29 truncates to 0.29, as a user who
// typed those numbers expects.

// A non-negative value split into decimal digits, rounded half away from zero
// (or truncated) to a fixed number of decimals.
struct DecimalParts
{
    bool Negative = false; // the value was negative and is not zero once rounded
    std::string Integer;   // at least one digit, no leading zeros ("0" for zero)
    std::string Fraction;  // exactly the decimals asked for
    bool IsZero() const;
};

DecimalParts ToDecimalParts(double value, int decimals, bool truncate = false);

// Rounds half away from zero: RoundDecimals(2.675, 2) == 2.68,
// RoundDecimals(-0.125, 2) == -0.13.
double RoundDecimals(double value, int decimals);

// Drops the digits past the given decimals: TruncDecimals(1.23459, 4) == 1.2345.
double TruncDecimals(double value, int decimals);
