#pragma once

// The bare side of a bench: statements prepared and run on the stand-in's
// SQLite handle directly, with no layer of ours in between.

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

using BareStmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

inline BareStmt PreparaBare(sqlite3 *handle, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    return BareStmt(s, &sqlite3_finalize);
}

inline void ExecutaBare(sqlite3 *handle, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string texto = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(texto);
    }
}
