/*
 * Turns a column's declared type into a conversion rule and applies that rule to values.
 * ofDeclaredType() picks the rule, with the limits of a limited number; fitValue() then follows
 * it, leaving NULLs and blobs alone. Only texts need parsing.
 */
#include "ColumnFit.h"

#include "Dates.h"

namespace dbserver {

ColumnFit ColumnFit::ofDeclaredType(const std::string &declaredType)
{
    ColumnFit fit;
    // Without a parenthesis find() gives npos and substr() keeps the whole text, so NUMBER(12,2)
    // and NUMBER both yield NUMBER.
    const std::string base = declaredType.substr(0, declaredType.find('('));
    if (base == "DATE") {
        fit.kind = Kind::Date;
    } else if (base == "NUMBER" || base == "INTEGER" || base == "FLOAT") {
        const auto limits = numberLimits(declaredType);
        fit.kind = limits ? Kind::LimitedNumber : Kind::Number;
        if (limits)
            fit.number = NumberFit(*limits);
    }
    return fit;
}

Value fitValue(const ColumnFit &fit, const Value &value)
{
    if (value.isNull() || value.kind == Value::Kind::Blob)
        return value;
    const bool textual = value.kind == Value::Kind::Text;
    // Must precede the switch: parseNumber() raises ORA-01722 on an empty text.
    if (textual && value.bytes.empty())
        return Value::null(); // an empty text is NULL
    switch (fit.kind) {
    case ColumnFit::Kind::Date:
        return textual ? Value::fromDate(parseDateDefault(value.bytes)) : value;
    case ColumnFit::Kind::Number:
        return textual ? Value::fromNumber(parseNumber(value.bytes)) : value;
    case ColumnFit::Kind::LimitedNumber:
        return Value::fromNumber(fit.number(textual ? parseNumber(value.bytes) : value.number));
    case ColumnFit::Kind::None:
        break;
    }
    return value;
}

} // namespace dbserver
