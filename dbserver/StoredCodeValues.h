#pragma once

// Reading the arguments of a stand-in and the figures its own statements
// return.

#include "Driver.h"

#include <string>
#include <vector>

namespace dbserver {

// Argument i of a call; NULL when the caller gave fewer.
inline Value ArgumentoChamada(const std::vector<Value> &args, std::size_t i)
{
    return i < args.size() ? args[i] : Value::null();
}

// A figure read back from a stand-in's own statement: an expression column
// may come back as text ("12.5"); NULL and what is not a number read as 0.
inline double NumeroLido(const Value &v)
{
    if (v.kind == Value::Kind::Text) {
        try {
            return std::stod(v.bytes);
        } catch (const std::exception &) {
            return 0.0;
        }
    }
    return v.isNull() ? 0.0 : v.number;
}

} // namespace dbserver
