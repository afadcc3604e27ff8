/*
 * Works out the type of each column a SELECT returns, without running it. The entry at the bottom
 * drops blank tokens and hands the rest to a reader that recurses over half-open index ranges: a
 * query splits into branches, a branch reads its FROM list into a scope and then its select items
 * against that scope, and an expression breaks down into terms, calls, CASE and subqueries. Types
 * of table columns and stored functions come from callbacks in the translation context. An empty
 * type means "not known" and is a normal answer; an empty column list means the query could not be
 * read.
 */
#include "ExpressionTypes.h"

#include "TokenEdit.h"

#include <algorithm>
#include <map>

namespace dbserver {

namespace {

using namespace tokens;
using MaybeType = std::optional<ColumnType>;

// One column of a query's result or of a source. With an empty type the column still exists and
// keeps its position.
struct TypedColumn
{
    std::string name; // upper case, or as quoted
    MaybeType type;
    // Filled only when the whole item is the bind token, as in SELECT :P AS X, and empty for :P +
    // 1. A star over a derived table carries it outwards; selecting the column by name does not.
    std::string parameter; // a bind variable selected as it stands
};

// What a FROM list reads: a table or view by its name, or a derived table or
// table function with its columns.
struct TypedSource
{
    // TELVO_VEN.PEDIDO P is entered as TELVO_VEN.PEDIDO, PEDIDO and P, so a column or star may use
    // any of the three.
    std::vector<std::string> qualifiers; // what its columns may be qualified with
    std::string table;                   // a table or view; empty for the others
    std::vector<TypedColumn> columns;    // a derived table's or a table function's
};

// The sources one SELECT can name columns from, in FROM order. The order matters: an unqualified
// column is taken from the first source that has it.
struct TypedScope
{
    std::vector<TypedSource> sources;
    // Not owned. It points at a scope in the stack frame of the enclosing selectCore, which is
    // still running while the subquery is read.
    const TypedScope *outer = nullptr; // the query a subquery stands in
};

// Past this depth of subqueries and parentheses nothing more is read.
constexpr int maxTypedDepth = 64;

// What a built-in function's result is.
enum class TypedRule {
    Number,
    Text,
    Date,
    FirstArgument, // MIN, MAX: as its argument
    FirstKnown,    // NVL, COALESCE, GREATEST: as the first argument that tells
    AfterFirst,    // NVL2: as the first of the later arguments that tells
    DecodeResults, // DECODE: as its first result that tells
    DateOrNumber,  // ROUND, TRUNC: a date for a date, else a number
    Cast,          // CAST(x AS type)
};

// Keys are upper case and unqualified. A function that is not listed gives an unknown type, and a
// stored function of the same name is preferred, since functionResult asks for that first.
const std::map<std::string, TypedRule> &builtinResultRules()
{
    using R = TypedRule;
    static const std::map<std::string, TypedRule> rules = {
        {"COUNT", R::Number},
        {"SUM", R::Number},
        {"AVG", R::Number},
        {"LENGTH", R::Number},
        {"LENGTHB", R::Number},
        {"INSTR", R::Number},
        {"MOD", R::Number},
        {"REMAINDER", R::Number},
        {"FLOOR", R::Number},
        {"CEIL", R::Number},
        {"ABS", R::Number},
        {"SIGN", R::Number},
        {"TO_NUMBER", R::Number},
        {"ROW_NUMBER", R::Number},
        {"RANK", R::Number},
        {"DENSE_RANK", R::Number},
        {"NTILE", R::Number},
        {"POWER", R::Number},
        {"SQRT", R::Number},
        {"EXP", R::Number},
        {"LN", R::Number},
        {"LOG", R::Number},
        {"MONTHS_BETWEEN", R::Number},
        {"BITAND", R::Number},
        {"EXTRACT", R::Number},
        {"ASCII", R::Number},
        {"STDDEV", R::Number},
        {"VARIANCE", R::Number},
        {"MEDIAN", R::Number},
        {"TO_CHAR", R::Text},
        {"SUBSTR", R::Text},
        {"UPPER", R::Text},
        {"LOWER", R::Text},
        {"INITCAP", R::Text},
        {"LPAD", R::Text},
        {"RPAD", R::Text},
        {"TRIM", R::Text},
        {"LTRIM", R::Text},
        {"RTRIM", R::Text},
        {"REPLACE", R::Text},
        {"CHR", R::Text},
        {"CONCAT", R::Text},
        {"TRANSLATE", R::Text},
        {"LISTAGG", R::Text},
        {"SYS_CONTEXT", R::Text},
        {"RAWTOHEX", R::Text},
        {"REGEXP_REPLACE", R::Text},
        {"REGEXP_SUBSTR", R::Text},
        {"TO_DATE", R::Date},
        {"ADD_MONTHS", R::Date},
        {"LAST_DAY", R::Date},
        {"NEXT_DAY", R::Date},
        {"MIN", R::FirstArgument},
        {"MAX", R::FirstArgument},
        {"NULLIF", R::FirstArgument},
        {"LAG", R::FirstArgument},
        {"LEAD", R::FirstArgument},
        {"FIRST_VALUE", R::FirstArgument},
        {"LAST_VALUE", R::FirstArgument},
        {"NVL", R::FirstKnown},
        {"COALESCE", R::FirstKnown},
        {"GREATEST", R::FirstKnown},
        {"LEAST", R::FirstKnown},
        {"NVL2", R::AfterFirst},
        {"DECODE", R::DecodeResults},
        {"ROUND", R::DateOrNumber},
        {"TRUNC", R::DateOrNumber},
        {"CAST", R::Cast},
    };
    return rules;
}

// The type a declaration names (CAST's target).
MaybeType typeNamed(const std::string &upper)
{
    // Only the first word of the declared type is looked up, so the length in VARCHAR2(20) plays
    // no part. TIMESTAMP counts as a date, and a name not listed here leaves the type unknown.
    static const std::map<std::string, ColumnType> names = {
        {"NUMBER", ColumnType::Number},    {"INTEGER", ColumnType::Number},
        {"INT", ColumnType::Number},       {"FLOAT", ColumnType::Number},
        {"DECIMAL", ColumnType::Number},   {"DATE", ColumnType::Date},
        {"TIMESTAMP", ColumnType::Date},   {"VARCHAR2", ColumnType::Varchar2},
        {"VARCHAR", ColumnType::Varchar2}, {"CHAR", ColumnType::Char},
        {"CLOB", ColumnType::Clob},        {"BLOB", ColumnType::Blob},
    };
    const auto it = names.find(upper);
    return it == names.end() ? MaybeType() : MaybeType(it->second);
}

// Besides separating sources, these words must not be taken for aliases: in "A LEFT JOIN B", LEFT
// would otherwise become the alias of A.
bool isJoinWord(const Token &x)
{
    return x.is("JOIN") || x.is("INNER") || x.is("LEFT") || x.is("RIGHT") || x.is("FULL") || x.is("OUTER") ||
           x.is("CROSS") || x.is("NATURAL");
}

// The clauses that may follow a FROM list. Without this stop, readFromList would go on and take
// the words of a WHERE or ORDER BY for tables.
bool endsFromList(const Token &x)
{
    for (const char *w : {"WHERE", "GROUP", "HAVING", "ORDER", "CONNECT", "START", "UNION", "INTERSECT",
                          "MINUS", "EXCEPT", "FOR", "FETCH", "OFFSET"})
        if (x.is(w))
            return true;
    return false;
}

bool isSetOperator(const Token &x)
{
    return x.is("UNION") || x.is("INTERSECT") || x.is("MINUS") || x.is("EXCEPT");
}

// Whether a token can end an operand, so that a "-" after it subtracts.
bool closesOperand(const Token &x)
{
    // END is let through although it is a keyword, because it closes a CASE: in "CASE ... END - 1"
    // the minus subtracts. After other keywords a minus is a sign.
    return x.kind == Kind::Number || x.kind == Kind::String || x.kind == Kind::Param ||
           x.kind == Kind::QuotedName || x.isSymbol(")") ||
           (x.kind == Kind::Word && (!isKeyword(x) || x.is("END")));
}

// A scalar subquery has the type of its first column; a query that could not be read gives an
// unknown type.
MaybeType firstColumnType(const std::vector<TypedColumn> &columns)
{
    return columns.empty() ? MaybeType() : columns.front().type;
}

// Reads the types of a statement's significant tokens.
class ResultTypeReader
{
public:
    ResultTypeReader(const Tokens &s, const TranslationContext &context) : s_(s), context_(context) {}

    // The columns of the query [from, to); none when it cannot be read.
    std::vector<TypedColumn> query(std::size_t from, std::size_t to, const TypedScope *outer, int depth) const
    {
        // Going too deep gives the same answer as an unreadable query, so callers need no separate
        // case for it.
        if (depth > maxTypedDepth)
            return {};
        // Strips brackets only when the first one closes at the very end. "((SELECT 1))" loses
        // both pairs, while "(SELECT 1) UNION (SELECT 2)" keeps its own, as the first bracket
        // closes before the UNION.
        while (from + 1 < to && s_[from].isSymbol("(") && matchingParen(s_, from) == to - 1) {
            ++from;
            --to;
        }
        if (from >= to)
            return {};
        std::vector<TypedColumn> columns;
        for (std::size_t start = from; start < to;) {
            if (!s_[start].is("SELECT") && !s_[start].isSymbol("("))
                return {};
            const std::size_t end = findAtDepthZero(s_, start + 1, to, isSetOperator);
            std::vector<TypedColumn> branch = s_[start].is("SELECT") ? selectCore(start, end, outer, depth)
                                                                     : query(start, end, outer, depth + 1);
            // The first branch fixes the names and the number of columns. Later ones only fill in
            // types still missing, so SELECT NULL ... UNION ALL SELECT 5 ... gives a number. A
            // column that is a bare bind variable is left untyped, so that its parameter remains
            // the answer.
            if (columns.empty())
                columns = std::move(branch);
            else
                for (std::size_t k = 0; k < columns.size() && k < branch.size(); ++k)
                    if (!columns[k].type && columns[k].parameter.empty())
                        columns[k].type = branch[k].type;
            if (columns.empty())
                return {};
            // Steps over the set operator, then over the ALL of UNION ALL, so that the next branch
            // starts at its SELECT or bracket.
            start = end + 1;
            if (start < to && s_[start].is("ALL"))
                ++start;
        }
        return columns;
    }

private:
    std::vector<TypedColumn> selectCore(std::size_t selectAt, std::size_t to, const TypedScope *outer,
                                        int depth) const
    {
        std::size_t i = selectAt + 1;
        if (i < to && (s_[i].is("DISTINCT") || s_[i].is("ALL") || s_[i].is("UNIQUE")))
            ++i;
        // The search stays outside brackets, so the FROM in EXTRACT(YEAR FROM D) is not taken for
        // the clause. When there is no FROM the result equals `to` and the scope stays empty.
        const std::size_t fromAt = findAtDepthZero(s_, i, to, [](const Token &x) { return x.is("FROM"); });
        TypedScope scope;
        scope.outer = outer;
        // The FROM list has to be read before the select list in front of it, because the items
        // look their columns up in this scope.
        if (fromAt < to)
            readFromList(fromAt + 1, findAtDepthZero(s_, fromAt + 1, to, endsFromList), scope, depth);
        std::vector<TypedColumn> columns;
        for (std::size_t start = i; start < fromAt;) {
            const std::size_t end =
                findAtDepthZero(s_, start, fromAt, [](const Token &x) { return x.isSymbol(","); });
            // One unreadable item discards the whole list: types are matched to result columns by
            // position, and a gap would shift those after it.
            if (start == end || !selectItem(start, end, scope, depth, columns))
                return {};
            start = end + 1;
        }
        return columns;
    }

    // Each pass either steps over a separator, skips a join condition or reads one source. The
    // text after ON is jumped up to the next comma or join word, since the names in it are
    // columns, not sources.
    void readFromList(std::size_t from, std::size_t to, TypedScope &scope, int depth) const
    {
        const auto nextSource = [](const Token &x) { return x.isSymbol(",") || isJoinWord(x); };
        for (std::size_t i = from; i < to;) {
            const Token &x = s_[i];
            if (nextSource(x))
                ++i;
            else if (x.is("ON"))
                i = findAtDepthZero(s_, i + 1, to, nextSource);
            else if (x.is("USING") && i + 1 < to && s_[i + 1].isSymbol("("))
                i = matchingParen(s_, i + 1) + 1;
            else
                i = readSource(i, to, scope, depth);
        }
    }

    // The source starting at i, with its alias; answers where it ends.
    std::size_t readSource(std::size_t i, std::size_t to, TypedScope &scope, int depth) const
    {
        TypedSource source;
        std::size_t next = i + 1;
        if (s_[i].isSymbol("(")) {
            // Capping at the last token keeps the range within this FROM list should the bracket
            // not close inside it.
            const std::size_t close = std::min(matchingParen(s_, i), to - 1);
            // A derived table sees the queries around its own, not its siblings.
            source.columns = query(i + 1, close, scope.outer, depth + 1);
            next = close + 1;
        } else if (s_[i].is("TABLE") && i + 1 < to && s_[i + 1].isSymbol("(")) {
            const std::size_t close = std::min(matchingParen(s_, i + 1), to - 1);
            // The callback may be unset. The source is then still entered, but without columns,
            // and a star over it makes the select list unreadable.
            if (i + 2 < close && isWordLike(s_[i + 2]) && context_.tableFunctionColumns)
                for (auto &[name, type] :
                     context_.tableFunctionColumns(dottedName(s_, i + 2, dottedNameEnd(s_, i + 2))))
                    source.columns.push_back({name, type});
            next = close + 1;
        } else if (isWordLike(s_[i])) {
            next = dottedNameEnd(s_, i);
            source.table = dottedName(s_, i, next);
            source.qualifiers = {source.table, partName(s_[next - 1])};
        } else {
            // Moves on by one token without adding a source, so the loop in readFromList is sure
            // to advance.
            return i + 1;
        }
        if (next < to && s_[next].is("AS"))
            ++next;
        // Join words are ruled out next to keywords, so that the word after the source becomes a
        // qualifier only when it really is an alias.
        if (next < to && isWordLike(s_[next]) && !isKeyword(s_[next]) && !isJoinWord(s_[next]))
            source.qualifiers.push_back(partName(s_[next++]));
        scope.sources.push_back(std::move(source));
        return next;
    }

    // One item of a select list: its columns go to `columns`; false when it
    // cannot be read.
    bool selectItem(std::size_t from, std::size_t to, const TypedScope &scope, int depth,
                    std::vector<TypedColumn> &columns) const
    {
        // A product never ends in "*", so a star as the last token can only be "*" or "Q.*".
        if (s_[to - 1].isSymbol("*"))
            return expandStar(from, to - 1, scope, columns);
        std::size_t end = to;
        std::string name;
        // A last word is an alias when AS or a complete operand stands before it. In "QTD * PRECO"
        // the token before PRECO is an operator, so PRECO belongs to the expression; in "QTD
        // PRECO" it is the alias of QTD.
        const bool aliased =
            to - from >= 2 && isWordLike(s_[to - 1]) && !isKeyword(s_[to - 1]) &&
            (s_[to - 2].is("AS") || (closesOperand(s_[to - 2]) && !s_[to - 2].isSymbol(".")));
        if (aliased) {
            name = partName(s_[to - 1]);
            end = s_[to - 2].is("AS") ? to - 2 : to - 1;
        } else if (isWordLike(s_[to - 1])) {
            // Without an alias the column goes by the last word, so T.CODIGO is called CODIGO. An
            // item ending in a bracket, such as MAX(X), keeps an empty name.
            name = partName(s_[to - 1]);
        }
        std::string parameter =
            end == from + 1 && s_[from].kind == Kind::Param ? s_[from].upper() : std::string();
        columns.push_back({name, expression(from, end, scope, depth), std::move(parameter)});
        return true;
    }

    // "*" (from == to) or "Q." before it.
    bool expandStar(std::size_t from, std::size_t to, const TypedScope &scope,
                    std::vector<TypedColumn> &columns) const
    {
        // The caller has already cut off the star, so an empty range means it stood alone. It
        // takes the columns of all sources in FROM order, and fails if one of them has none known,
        // because the positions after it would be wrong.
        if (from == to) {
            for (const TypedSource &source : scope.sources)
                if (!expandSource(source, columns))
                    return false;
            return !scope.sources.empty();
        }
        if (to - from < 2 || !s_[to - 1].isSymbol("."))
            return false;
        // Compared as one dotted name, so both P.* and TELVO_VEN.PEDIDO.* find their source among
        // the qualifiers.
        const std::string qualifier = dottedName(s_, from, to - 1);
        for (const TypedSource &source : scope.sources)
            if (std::find(source.qualifiers.begin(), source.qualifiers.end(), qualifier) !=
                source.qualifiers.end())
                return expandSource(source, columns);
        return false;
    }

    // Answers false when no column is known, be it that the callback is unset, that it names none,
    // or that the derived table could not be read.
    bool expandSource(const TypedSource &source, std::vector<TypedColumn> &columns) const
    {
        if (source.table.empty()) {
            columns.insert(columns.end(), source.columns.begin(), source.columns.end());
            return !source.columns.empty();
        }
        const std::vector<std::string> names =
            context_.columnNames ? context_.columnNames(source.table) : std::vector<std::string>();
        for (const std::string &name : names) {
            // Names are kept in upper case because lookups compare them exactly, while the type is
            // asked for under the name as the callback gave it. The cast to unsigned char is
            // needed because std::toupper is undefined for negative values.
            std::string upper = name;
            for (char &c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            columns.push_back({upper, tableColumnType(source.table, name)});
        }
        return !names.empty();
    }

    MaybeType tableColumnType(const std::string &table, const std::string &column) const
    {
        return context_.columnType ? context_.columnType(table, column) : MaybeType();
    }

    // The column's type when the source has the column; nothing when not.
    std::optional<MaybeType> columnOf(const TypedSource &source, const std::string &column) const
    {
        if (!source.table.empty()) {
            // declaredType serves only to tell whether the table has the column. The answer has
            // two levels: an empty outer optional means no such column, while an empty inner one
            // means the column is there with its type unknown.
            if (!context_.declaredType || !context_.declaredType(source.table, column))
                return std::nullopt;
            return tableColumnType(source.table, column);
        }
        for (const TypedColumn &c : source.columns)
            if (c.name == column)
                return c.type;
        return std::nullopt;
    }

    // A column named by parts ("C", "Q.C", "S.T.C"), looked for from the
    // innermost query outwards.
    MaybeType column(const std::vector<std::string> &parts, const TypedScope &scope) const
    {
        // Schema, table and column name the table outright, so the sources in scope are not
        // consulted.
        if (parts.size() == 3)
            return tableColumnType(parts[0] + "." + parts[1], parts[2]);
        if (parts.size() > 3)
            return std::nullopt;
        // Goes from the innermost query outwards and stops at the first source that has the
        // column, even if its type is unknown. An inner column thus hides an outer one of the same
        // name, as SQL requires.
        for (const TypedScope *level = &scope; level; level = level->outer)
            for (const TypedSource &source : level->sources) {
                const auto &q = source.qualifiers;
                if (parts.size() == 2 && std::find(q.begin(), q.end(), parts[0]) == q.end())
                    continue;
                if (const auto type = columnOf(source, parts.back()))
                    return *type;
                // The qualifier did match, so the search ends here; going on could pick up an
                // outer source that uses the same alias.
                if (parts.size() == 2)
                    return std::nullopt;
            }
        return std::nullopt;
    }

    MaybeType storedFunctionType(const std::string &name) const
    {
        return context_.functionType ? context_.functionType(name) : MaybeType();
    }

    // Without the callback no name counts as a stored function, and names go on to the built-in
    // rules or the column lookup.
    bool isStoredFunction(const std::string &name) const
    {
        return context_.isFunction && context_.isFunction(name);
    }

    // Terms joined by "+" and "-" (dates move by days; two dates give the
    // days between), each a factor or factors joined by "*" and "/".
    MaybeType expression(std::size_t from, std::size_t to, const TypedScope &scope, int depth) const
    {
        if (from >= to || depth > maxTypedDepth)
            return std::nullopt;
        // Positions of the binary "+" and "-" outside brackets and CASE. They split the range into
        // terms.
        std::vector<std::size_t> additive;
        bool multiplies = false;
        for (std::size_t i = from; i < to; ++i) {
            const Token &x = s_[i];
            // Jumps over a whole bracket or CASE, so the minus in TRUNC(A - B) does not split the
            // outer expression. The token after the group still sees ")" or END before it and is
            // read as binary.
            if (const std::size_t end = groupEnd(i, to); end != i) {
                i = end;
                continue;
            }
            // Concatenation makes text whatever its operands are, so nothing further needs
            // reading.
            if (x.isSymbol("||"))
                return ColumnType::Varchar2;
            const bool binary = i > from && closesOperand(s_[i - 1]);
            if (binary && (x.isSymbol("+") || x.isSymbol("-")))
                additive.push_back(i);
            else if (binary && (x.isSymbol("*") || x.isSymbol("/")))
                multiplies = true;
        }
        if (additive.empty())
            return multiplies ? MaybeType(ColumnType::Number) : primary(from, to, scope, depth);
        // `to` is added as a closing mark, so that the last term ends like the others: "A + B - C"
        // has two operators and, with the mark, three term ends.
        additive.push_back(to);
        MaybeType result = expression(from, additive[0], scope, depth + 1);
        for (std::size_t k = 0; k + 1 < additive.size(); ++k) {
            const MaybeType term = expression(additive[k] + 1, additive[k + 1], scope, depth + 1);
            const bool minus = s_[additive[k]].isSymbol("-");
            // Folds from the left. For D1 + 1 - D2 with two dates, date plus number stays a date,
            // and date minus date then gives a number. An unknown type compares unequal to Date
            // and so counts as a number: D1 - :P is a date, :P - D1 a number.
            if (result == ColumnType::Date && term == ColumnType::Date && minus)
                result = ColumnType::Number;
            else if (result == ColumnType::Date || (term == ColumnType::Date && !minus))
                result = ColumnType::Date;
            else
                result = ColumnType::Number;
        }
        return result;
    }

    // The last token of the parenthesised group or CASE at i, read as one
    // operand; i for any other token.
    std::size_t groupEnd(std::size_t i, std::size_t to) const
    {
        if (s_[i].isSymbol("("))
            return matchingParen(s_, i);
        if (s_[i].is("CASE"))
            return caseEnd(i, to);
        return i;
    }

    // Counts nested CASEs, so an inner END does not close the outer one. If the END is missing,
    // the last token of the range is returned.
    std::size_t caseEnd(std::size_t caseAt, std::size_t to) const
    {
        int open = 0;
        for (std::size_t i = caseAt; i < to; ++i) {
            if (s_[i].is("CASE"))
                ++open;
            else if (s_[i].is("END") && --open == 0)
                return i;
        }
        return to - 1;
    }

    // Reads an operand with no top-level operator left in it. Whatever follows a function's
    // closing bracket is ignored, so SUM(X) OVER (...) has the type of SUM(X).
    MaybeType primary(std::size_t from, std::size_t to, const TypedScope &scope, int depth) const
    {
        const Token &x = s_[from];
        // Only a sign can stand here, since binary operators were split off before, and a signed
        // value is a number.
        if (x.isSymbol("-") || x.isSymbol("+"))
            return from + 1 < to ? MaybeType(ColumnType::Number) : MaybeType();
        if (x.isSymbol("("))
            return parenthesised(from, to, scope, depth);
        if (x.kind == Kind::Number)
            return ColumnType::Number;
        if (x.kind == Kind::String)
            return ColumnType::Varchar2;
        if (x.is("CASE"))
            return caseResult(from, caseEnd(from, to), scope, depth);
        // Tested before names, or the DATE of DATE '2024-01-31' would be looked up as a column.
        if ((x.is("DATE") || x.is("TIMESTAMP")) && from + 1 < to && s_[from + 1].kind == Kind::String)
            return ColumnType::Date;
        // Both words only precede the operand: PRIOR in hierarchical queries, DISTINCT in calls
        // such as MAX(DISTINCT X).
        if ((x.is("PRIOR") || x.is("DISTINCT")) && from + 1 < to)
            return expression(from + 1, to, scope, depth + 1);
        if (!isWordLike(x))
            return std::nullopt;
        const std::size_t nameEnd = dottedNameEnd(s_, from);
        const std::string name = dottedName(s_, from, nameEnd);
        if (nameEnd < to && s_[nameEnd].isSymbol("("))
            return functionResult(name, nameEnd, matchingParen(s_, nameEnd), scope, depth);
        return namedValue(from, nameEnd, name, scope);
    }

    // "(expression)" or a scalar subquery.
    MaybeType parenthesised(std::size_t from, std::size_t to, const TypedScope &scope, int depth) const
    {
        const std::size_t close = matchingParen(s_, from);
        // Tokens left after the bracket, or nothing inside it, leave the type unknown.
        if (close + 1 != to || from + 1 >= close)
            return std::nullopt;
        // The current scope is passed as the outer one, so a correlated subquery can name the
        // columns of this query.
        if (s_[from + 1].is("SELECT"))
            return firstColumnType(query(from + 1, close, &scope, depth + 1));
        return expression(from + 1, close, scope, depth + 1);
    }

    // A pseudo-column, sequence value, stored function without arguments or
    // column.
    MaybeType namedValue(std::size_t from, std::size_t to, const std::string &name,
                         const TypedScope &scope) const
    {
        std::vector<std::string> parts;
        // Steps by two to pass over the dots between the parts.
        for (std::size_t i = from; i < to; i += 2)
            parts.push_back(partName(s_[i]));
        const std::string &last = parts.back();
        // NEXTVAL and CURRVAL need a sequence before them; standing alone they are looked up like
        // other names.
        if ((parts.size() >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) || last == "ORA_ROWSCN")
            return ColumnType::Number;
        if (last == "ROWID")
            return ColumnType::RowId;
        // Only unquoted single words are pseudo-columns here. A quoted "LEVEL" or a qualified
        // T.LEVEL is an ordinary column.
        if (parts.size() == 1 && s_[from].kind == Kind::Word) {
            if (last == "SYSDATE" || last == "SYSTIMESTAMP" || last == "CURRENT_DATE")
                return ColumnType::Date;
            if (last == "USER")
                return ColumnType::Varchar2;
            if (last == "UID" || last == "ROWNUM" || last == "LEVEL")
                return ColumnType::Number;
            if (last == "NULL")
                return std::nullopt;
        }
        if (isStoredFunction(name))
            return storedFunctionType(name);
        return column(parts, scope);
    }

    // The arguments of the call whose "(" is at open, as ranges.
    std::vector<std::pair<std::size_t, std::size_t>> arguments(std::size_t open, std::size_t close) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        // F() gives no arguments, because the start already equals the closing bracket.
        for (std::size_t start = open + 1; start < close;) {
            const std::size_t end =
                findAtDepthZero(s_, start, close, [](const Token &x) { return x.isSymbol(","); });
            out.emplace_back(start, end);
            start = end + 1;
        }
        return out;
    }

    MaybeType functionResult(const std::string &name, std::size_t open, std::size_t close,
                             const TypedScope &scope, int depth) const
    {
        // Comes first so that a stored function wins over a built-in of the same name. If its type
        // is not known the answer stays unknown, without falling back to the built-in rule.
        if (isStoredFunction(name))
            return storedFunctionType(name);
        const auto rule = builtinResultRules().find(name);
        if (rule == builtinResultRules().end())
            return std::nullopt;
        const auto args = arguments(open, close);
        // Arguments are typed only when a rule asks for them; one beyond the end is unknown rather
        // than an error.
        const auto argument = [&](std::size_t k) {
            return k < args.size() ? expression(args[k].first, args[k].second, scope, depth + 1)
                                   : MaybeType();
        };
        const auto firstKnown = [&](std::size_t k, std::size_t step) {
            for (; k < args.size(); k += step)
                if (const MaybeType t = argument(k))
                    return t;
            return MaybeType();
        };
        switch (rule->second) {
        case TypedRule::Number:
            return ColumnType::Number;
        case TypedRule::Text:
            return ColumnType::Varchar2;
        case TypedRule::Date:
            return ColumnType::Date;
        case TypedRule::FirstArgument:
            return argument(0);
        case TypedRule::FirstKnown:
            return firstKnown(0, 1);
        // Skips the tested value: NVL2(X, NULL, 5) passes over the NULL and gives a number.
        case TypedRule::AfterFirst:
            return firstKnown(1, 1);
        case TypedRule::DecodeResults:
            // DECODE(x, s1, r1, ..., default): the default is the last of an
            // even count.
            if (const MaybeType t = firstKnown(2, 2))
                return t;
            // In DECODE(S, 'A', :P, 0) the only result, at index 2, is a bind variable of unknown
            // type. Four arguments are an even count, so the default at index 3 decides and gives
            // a number.
            return args.size() >= 4 && args.size() % 2 == 0 ? argument(args.size() - 1) : MaybeType();
        case TypedRule::DateOrNumber:
            // An argument of unknown type counts as a number, so TRUNC(:P) is one.
            return argument(0) == ColumnType::Date ? ColumnType::Date : ColumnType::Number;
        case TypedRule::Cast: {
            const std::size_t as =
                findAtDepthZero(s_, open + 1, close, [](const Token &x) { return x.is("AS"); });
            return as + 1 < close ? typeNamed(s_[as + 1].upper()) : MaybeType();
        }
        }
        return std::nullopt;
    }

    // The first result after THEN or ELSE that tells its type.
    MaybeType caseResult(std::size_t caseAt, std::size_t endAt, const TypedScope &scope, int depth) const
    {
        // Start of the result being read, or npos while in a condition. Each WHEN, ELSE or the
        // final END closes it, which is why the loop includes endAt. In CASE WHEN A = 1 THEN NULL
        // ELSE 5 END, ELSE closes the NULL, which tells nothing, and END closes the 5, which gives
        // a number.
        std::size_t result = npos;
        for (std::size_t i = caseAt + 1; i <= endAt; ++i) {
            const Token &x = s_[i];
            if (const std::size_t end = groupEnd(i, endAt); end != i) {
                i = end;
                continue;
            }
            if (!(x.is("WHEN") || x.is("THEN") || x.is("ELSE") || i == endAt))
                continue;
            if (result != npos)
                if (const MaybeType t = expression(result, i, scope, depth + 1))
                    return t;
            result = x.is("THEN") || x.is("ELSE") ? i + 1 : npos;
        }
        return std::nullopt;
    }

    // Both are references, so the tokens and the context must outlive the reader.
    const Tokens &s_;
    const TranslationContext &context_;
};

} // namespace

// Gives one entry per result column, in order. The result is empty for a statement that does not
// begin with SELECT or a bracket, such as one starting with WITH, and for a query that could not
// be read.
std::vector<ResultColumnType> resultColumnTypes(const std::vector<Token> &tokens,
                                                const TranslationContext &context)
{
    // The reader looks at neighbours by index, as in s_[i - 1], so blank tokens have to go first.
    Tokens significant;
    significant.reserve(tokens.size());
    for (const Token &t : tokens)
        if (!t.isBlank())
            significant.push_back(t);
    while (!significant.empty() && significant.back().isSymbol(";"))
        significant.pop_back();
    std::vector<ResultColumnType> types;
    if (significant.empty() || !(significant[0].is("SELECT") || significant[0].isSymbol("(")))
        return types;
    // The reader is a temporary, but query returns its columns by value, so the vector lives
    // through the loop and its strings can be moved out.
    for (TypedColumn &column :
         ResultTypeReader(significant, context).query(0, significant.size(), nullptr, 0))
        types.push_back({column.type, std::move(column.parameter)});
    return types;
}

} // namespace dbserver
