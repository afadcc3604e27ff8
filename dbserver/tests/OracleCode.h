#pragma once

// The Oracle error code an action raises; 0 when it raises none.

#include "Driver.h"

#include <functional>

inline int oracleCode(const std::function<void()> &action)
{
    try {
        action();
    } catch (const dbserver::OracleError &e) {
        return e.code();
    }
    return 0;
}
