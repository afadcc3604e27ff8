#pragma once

// The types of a query's result columns, read from the statement as the
// server describes them before it runs: a column named as it stands has its
// declared type, an expression the type its operators and functions make of
// their operands (NVL, DECODE and CASE the type of their first typed result,
// a stored function the type it is registered with). Nothing is read from
// the rows, so a column has one type whatever its first row holds, also when
// there is none, for every run of a kept statement.

#include "Translator.h"

#include <optional>
#include <vector>

namespace dbserver {

// One entry per result column, in order, "*" and "Q.*" expanded; an entry
// has no type where the statement does not tell (NULL), and names the bind
// variable a column selects as it stands, which has the type of its value.
// The whole answer is empty when the statement is no query or its select
// list cannot be read.
std::vector<ResultColumnType> resultColumnTypes(const std::vector<Token> &tokens,
                                                const TranslationContext &context);

} // namespace dbserver
