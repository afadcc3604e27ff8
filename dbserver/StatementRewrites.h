#pragma once

// Rewrites of whole Oracle constructs that SQLite spells differently or
// lacks, run on the tokens as the module wrote them, before names are
// translated. Each raises OracleError for a shape it cannot rewrite.

#include "ColumnFit.h"
#include "Tokenizer.h"
#include "Translator.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dbserver {

// MERGE INTO t USING s ON (c) WHEN MATCHED THEN UPDATE ... WHEN NOT MATCHED
// THEN INSERT ... becomes "UPDATE ... FROM s WHERE (c); INSERT INTO t ...
// SELECT ... FROM s WHERE NOT EXISTS (...)": two statements run in that
// order, so rows the update touched are still matched when the insert runs.
std::vector<Token> rewriteMerge(const std::vector<Token> &tokens);

// "UPDATE t x SET x.c = ..." and "DELETE [FROM] t x": SQLite wants "AS x"
// and unqualified assignment targets.
void rewriteDmlAliases(std::vector<Token> &tokens);

// TRIM(LEADING|TRAILING|BOTH c FROM s) and TRIM(c FROM s) call ora_trim.
void rewriteTrimFrom(std::vector<Token> &tokens);

// LISTAGG(x[, sep]) [WITHIN GROUP (ORDER BY ...)] becomes group_concat,
// which joins the rows in the order they are read: a statement that wants
// an order reads them from an ordered inline view.
void rewriteListagg(std::vector<Token> &tokens);

// TABLE(SCHEMA.PKG.F(args)) reads the table function's rows; answers the
// names of the functions read.
std::vector<std::string> rewriteTableFunctions(std::vector<Token> &tokens, const TranslationContext &context);

// Where the column types tell: TO_CHAR(date) without a model takes the
// session's date format, and a comparison of a number with a text converts
// the text to a number (ORA-01722 when it is none), as Oracle does.
void rewriteTypedExpressions(std::vector<Token> &tokens, const TranslationContext &context);

// INSERT and UPDATE statements (one or several split at ";", as a MERGE and
// a trigger's body give them) write NUMBER and DATE columns as Oracle does
// (ColumnFit.h): a parameter written straight into such a column and used
// nowhere else is fitted where it is bound, and its fit is answered under its
// upper-case name; any other value is wrapped in the SQL function that fits
// it. Nothing changes without the context's declared types.
std::map<std::string, ColumnFit> rewriteWrittenValues(std::vector<Token> &tokens,
                                                      const TranslationContext &context);

// ORA_ROWSCN, the version of a table's row: a number that changes whenever
// a write changes the row, so a save can tell the row it read from one
// changed since. Unlike Oracle's it does not grow with time; it is
// ora_rowscn over every column of the table that its qualifier (or, bare,
// the statement's one table or the target of an UPDATE or DELETE) names.
void rewriteRowVersions(std::vector<Token> &tokens, const TranslationContext &context);

// Whether the significant tokens sig of t form a date: SYSDATE, TO_DATE(...)
// or a DATE column (isDateColumn gets the dotted name), possibly inside
// TRUNC, NVL, MAX and the like, plus or minus a number of days.
bool isDateExpression(const std::vector<Token> &t, const std::vector<std::size_t> &sig,
                      const std::function<bool(std::size_t from, std::size_t to)> &isDateColumn = {});

// Whether "Q.COLUMN" (qualifier and column, upper case) of a statement
// whose tokens are t can never read NULL: Q names a table of t whose column
// is declared NOT NULL, and no outer join can leave the table's side empty.
// False for anything else, so callers keep Oracle's NULL handling.
using NeverNull = std::function<bool(const std::string &qualifier, const std::string &column)>;
NeverNull neverNullColumnsOf(const std::vector<Token> &t, const TranslationContext &context);

} // namespace dbserver
