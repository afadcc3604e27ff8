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

// The SQL expression that fits a value (a column, NEW.column) to the limits.
std::string fitNumberSql(const std::string &value, const NumberLimits &limits);

// Registers ora_number_fit(value, precision, scale) on a connection.
void registerNumberColumnFunctions(sqlite3 *db);

} // namespace dbserver
