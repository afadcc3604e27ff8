#pragma once

// Small helpers of the stand-in's tests: the Oracle code an action raises
// and a value as text.

#include "Driver.h"

#include <cstdio>
#include <functional>
#include <string>

namespace dbtest {

// The code of the OracleError the action raises; 0 when it raises none.
inline int code(const std::function<void()> &action)
{
    try {
        action();
    } catch (const dbserver::OracleError &e) {
        return e.code();
    }
    return 0;
}

// Text of a value: texts as they are, numbers with up to ten digits, "<null>".
inline std::string show(const dbserver::Value &v)
{
    if (v.isNull())
        return "<null>";
    if (v.kind == dbserver::Value::Kind::Text)
        return v.bytes;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v.number);
    return buf;
}

} // namespace dbtest
