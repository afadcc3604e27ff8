#pragma once

// Rewrites the Oracle SQL the module sends into SQLite SQL. Only the
// constructs the module relies on are known; anything else that SQLite would
// read differently fails with ORA-00900 naming the token.

#include "ColumnFit.h"
#include "Driver.h"
#include "Tokenizer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// What the translator needs to know about the server's objects.
struct TranslationContext
{
    // Full upper-case name ("TELVO.PKG_TELVO.GET_EMPRESA") of a stored function.
    std::function<bool(const std::string &)> isFunction;
    // Full upper-case name of a stored table function (read with TABLE(...)).
    std::function<bool(const std::string &)> isTableFunction;
    // Declared type of a column of a table ("TELVO_VEN.PEDIDO", "DATA"),
    // nothing when the table or column is unknown.
    std::function<std::optional<ColumnType>(const std::string &table, const std::string &column)> columnType;
    // Whether a column of a table is declared NOT NULL (primary keys are);
    // false when the table or column is unknown.
    std::function<bool(const std::string &table, const std::string &column)> isNotNull;
    // A column's type as its table's definition declares it ("NUMBER(12,2)"),
    // nothing when the table or column is unknown.
    std::function<std::optional<std::string>(const std::string &table, const std::string &column)>
        declaredType;
    // A table's columns in definition order; empty when it is unknown.
    std::function<std::vector<std::string>(const std::string &table)> columnNames;
    // The result type of a stored function; nothing when it is unknown.
    std::function<std::optional<ColumnType>(const std::string &function)> functionType;
    // The columns of a stored table function, in order.
    std::function<std::vector<std::pair<std::string, ColumnType>>(const std::string &function)>
        tableFunctionColumns;
};

// The type of a query's result column as the statement gives it
// (ExpressionTypes.h).
struct ResultColumnType
{
    std::optional<ColumnType> type; // empty where the statement does not tell
    std::string parameter;          // a bind variable selected as it stands: typed as its value
};

struct Translation
{
    std::string sql;
    std::vector<std::string> params; // distinct upper-case names, order of first use
    // Per result column of a query, its type as the statement gives it;
    // empty when the statement does not tell.
    std::vector<ResultColumnType> columnTypes;
    std::vector<std::string> quotedNames;    // identifiers written in double quotes, as written
    std::vector<std::string> tableFunctions; // stored table functions read, upper case
    std::vector<std::string> links;          // database links read ("TABLE@LINK"), upper case
    // Per entry of params, how its value is fitted as it is bound (written
    // straight into a NUMBER or DATE column); empty when none is.
    std::vector<ColumnFit> paramFits;
};

bool isSchemaName(const std::string &upperName);

// The name of the SQLite database a link (upper case) is attached as.
std::string linkDatabaseName(const std::string &upperLink);

// The SQLite name of an Oracle object "SCHEMA.NAME" (upper case, quoted).
std::string sqliteObjectName(const std::string &upperDottedName);

Translation translate(std::string_view sql, const TranslationContext &context);

// The same rewriting on an already tokenized statement (used for block parts
// and DDL).
Translation translateTokens(std::vector<Token> tokens, const TranslationContext &context);

// Index of the next non-blank token at or after i (tokens.size() when none).
std::size_t nextSignificant(const std::vector<Token> &tokens, std::size_t i);

} // namespace dbserver
