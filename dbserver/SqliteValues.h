#pragma once

// Conversions between driver values and SQLite values.

#include "Driver.h"

#include <sqlite3.h>

namespace dbserver {

// SQLite value to a driver value; an empty text is NULL, as in Oracle.
Value valueFromSqlite(sqlite3_value *value);
// The same without copying its text or bytes: valid while `value` is.
// Inline: a row read calls it for every column.
inline ValueView viewFromSqlite(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return {Value::Kind::Number, static_cast<double>(sqlite3_value_int64(value)), {}};
    case SQLITE_FLOAT:
        return {Value::Kind::Number, sqlite3_value_double(value), {}};
    case SQLITE_TEXT: {
        const int n = sqlite3_value_bytes(value);
        if (n == 0)
            return {};
        return {Value::Kind::Text,
                0.0,
                {reinterpret_cast<const char *>(sqlite3_value_text(value)), static_cast<std::size_t>(n)}};
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_value_bytes(value);
        if (n == 0)
            return {Value::Kind::Blob, 0.0, {}};
        return {Value::Kind::Blob,
                0.0,
                {static_cast<const char *>(sqlite3_value_blob(value)), static_cast<std::size_t>(n)}};
    }
    default:
        return {};
    }
}

// `copy` false: SQLite reads the value in place, so it must stay unchanged
// until the statement's step has ended and its bindings are cleared.
void bindValue(sqlite3_stmt *statement, int index, const Value &value, bool copy = true);
void resultValue(sqlite3_context *context, const Value &value);
// A text result (not empty) handed over ending in a NUL: given with its
// length only, SQLite copies it again when it is read as text (a column, an
// enclosing function) to add the NUL. A short one is copied into the
// engine's buffer, which a column reuses row after row; a long one is handed
// over whole.
void resultText(sqlite3_context *context, std::string_view text);
// The same for a text of `size` bytes that `write(char *)` writes in place.
void resultTerminatedText(sqlite3_context *context, char *text, std::size_t size, bool owned);
constexpr std::size_t shortResultText = 256;
template <class Write> void resultWrittenText(sqlite3_context *context, std::size_t size, Write write)
{
    if (size < shortResultText) {
        char text[shortResultText];
        write(text);
        text[size] = '\0';
        resultTerminatedText(context, text, size, false);
        return;
    }
    auto *text = static_cast<char *>(sqlite3_malloc64(size + 1));
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    write(text);
    text[size] = '\0';
    resultTerminatedText(context, text, size, true);
}
// What resultValue(context, valueFromSqlite(value)) gives, without the copy.
void resultSqliteValue(sqlite3_context *context, sqlite3_value *value);
// NULL or an empty text, as valueFromSqlite reads it.
bool isNullValue(sqlite3_value *value);

using StatementHandle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// Prepares SQLite SQL; raises OracleError (the statement must be one
// statement).
StatementHandle prepareNative(sqlite3 *db, const std::string &sql, const std::string &original);

} // namespace dbserver
