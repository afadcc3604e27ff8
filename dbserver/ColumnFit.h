#pragma once

// What a value written into a NUMBER or DATE column becomes, as Oracle
// converts it: a text converts to a number or a date (ORA-01722 and the
// date errors when it cannot), and a NUMBER(p,s) value is fitted to the
// column (NumberColumns.h). Writes do it where the value is bound or, for an
// expression, through the SQL function the translator wraps it in
// (StatementRewrites.h), so the cost follows the columns a statement writes,
// never the table's width.

#include "Driver.h"
#include "NumberColumns.h"

#include <string>

namespace dbserver {

struct ColumnFit
{
    enum class Kind { None, Number, LimitedNumber, Date };

    Kind kind = Kind::None;
    NumberFit number{NumberLimits{}}; // LimitedNumber

    // The fit of a declared column type ("NUMBER(12,2)", "DATE"); none for
    // texts and the rest.
    static ColumnFit ofDeclaredType(const std::string &declaredType);
    bool converts() const { return kind != Kind::None; }
};

// The value as the column keeps it; raises OracleError when it cannot be.
Value fitValue(const ColumnFit &fit, const Value &value);

} // namespace dbserver
