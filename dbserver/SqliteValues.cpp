/*
 * Carries values between the driver's form and SQLite's, in both directions, and prepares native
 * statements. Reading goes through viewFromSqlite and then copies the bytes; writing goes either
 * to a statement's parameter or to the result of an SQL function. Both ways of writing keep the
 * same rules: an empty text becomes NULL, and a whole number is stored as an integer. Dates travel
 * as plain numbers, so one read back has kind Number until a caller applies a declared type.
 */
#include "SqliteValues.h"

#include "ServerConnection.h"

#include <cmath>
#include <cstring>

namespace dbserver {

Value valueFromSqlite(sqlite3_value *value)
{
    const ValueView v = viewFromSqlite(value);
    return {v.kind, v.number, std::string(v.bytes)};
}

namespace {

// The bound lies just under 2^53, so a double that passes converts to a 64-bit integer exactly.
// 2.0 passes; 2.5, NaN and the infinities do not and stay doubles.
bool integral(double n)
{
    return std::floor(n) == n && std::fabs(n) < 9.0e15;
}

} // namespace

void bindValue(sqlite3_stmt *statement, int index, const Value &value, bool copy)
{
    const auto lifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    switch (value.kind) {
    case Value::Kind::Null:
        sqlite3_bind_null(statement, index);
        break;
    case Value::Kind::Number:
    case Value::Kind::Date:
        if (integral(value.number))
            sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.number));
        else
            sqlite3_bind_double(statement, index, value.number);
        break;
    case Value::Kind::Text:
        if (value.bytes.empty())
            sqlite3_bind_null(statement, index);
        else
            sqlite3_bind_text(statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                              lifetime);
        break;
    case Value::Kind::Blob:
        // Unlike an empty text, an empty blob is not turned into NULL: it is bound with length
        // zero.
        sqlite3_bind_blob(statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                          lifetime);
        break;
    }
}

bool isNullValue(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    // The type is tested first because asking a number for its bytes would make SQLite convert it
    // to text.
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

void resultSqliteValue(sqlite3_context *context, sqlite3_value *value)
{
    if (isNullValue(value)) {
        sqlite3_result_null(context);
        return;
    }
    // A computed 3.0 is returned as the integer 3, so it reads as "3" in text, not "3.0".
    if (sqlite3_value_type(value) == SQLITE_FLOAT && integral(sqlite3_value_double(value))) {
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(sqlite3_value_double(value)));
        return;
    }
    sqlite3_result_value(context, value);
}

void resultValue(sqlite3_context *context, const Value &value)
{
    switch (value.kind) {
    case Value::Kind::Null:
        sqlite3_result_null(context);
        break;
    case Value::Kind::Number:
    case Value::Kind::Date:
        if (integral(value.number))
            sqlite3_result_int64(context, static_cast<sqlite3_int64>(value.number));
        else
            sqlite3_result_double(context, value.number);
        break;
    case Value::Kind::Text:
        if (value.bytes.empty())
            sqlite3_result_null(context);
        else
            resultText(context, value.bytes);
        break;
    case Value::Kind::Blob:
        sqlite3_result_blob(context, value.bytes.data(), static_cast<int>(value.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
}

void resultText(sqlite3_context *context, std::string_view text)
{
    resultWrittenText(context, text.size(), [text](char *out) { text.copy(out, text.size()); });
}

void resultTerminatedText(sqlite3_context *context, char *text, std::size_t size, bool owned)
{
    // An owned buffer passes to SQLite, which frees it; any other is copied before the call
    // returns, as it may be on the caller's stack.
    const auto lifetime = owned ? sqlite3_free : SQLITE_TRANSIENT;
    // Measured up to its NUL, SQLite marks it as ending in one; a NUL inside
    // would end it early, so such a text is given by its length.
    if (std::memchr(text, '\0', size))
        sqlite3_result_text64(context, text, size, lifetime, SQLITE_UTF8);
    else
        sqlite3_result_text(context, text, -1, lifetime);
}

StatementHandle prepareNative(sqlite3 *db, const std::string &sql, const std::string &original)
{
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    // Owned from here on, so the throws below finalize it.
    StatementHandle statement(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK)
        throw oracleErrorFromSqlite(db, rc, original);
    // SQLite reports success with no statement when the text holds only blanks or comments.
    if (!statement)
        throw OracleError(900, "ORA-00900: invalid SQL statement", original);
    // Only blanks and ";" may follow the statement: a second statement or a
    // NUL (where SQLite stops reading) is refused.
    const char *end = sql.data() + sql.size();
    // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused at the second S.
    for (; tail && tail < end; ++tail) {
        if (*tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t' && *tail != ';')
            throw OracleError(911, "ORA-00911: invalid character", original);
    }
    return statement;
}

} // namespace dbserver
