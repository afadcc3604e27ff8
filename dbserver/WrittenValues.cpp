// The values INSERT and UPDATE statements write, fitted to their columns
// (ColumnFit.h): the rewrite of rewriteWrittenValues.

#include "StatementRewrites.h"

#include "TokenEdit.h"

#include <algorithm>

namespace dbserver {

namespace {

using namespace tokens;

// Finds the values that INSERT and UPDATE statements write into columns and has each fitted to its
// column's declared type. rewriteWrittenValues cuts the token list into statements, and
// WrittenColumns pairs value ranges with the ColumnFit of their target columns by position or by
// assignment. A bind variable used once is reported back to the caller with its fit; other values
// are wrapped in a call to an ora_ function. Ranges are indices into the token list, so collecting
// must be complete before the first token is inserted.
struct Range
{
    std::size_t from = 0, to = 0; // [from, to), without blanks at either end
};

// A range holding only blanks collapses to from == to, which callers test to skip empty entries.
Range trimmedRange(const Tokens &t, std::size_t from, std::size_t to)
{
    while (from < to && t[from].isBlank())
        ++from;
    while (to > from && t[to - 1].isBlank())
        --to;
    return {from, to};
}

// The ranges between the depth-zero commas of [from, to).
std::vector<Range> splitAtCommas(const Tokens &t, std::size_t from, std::size_t to)
{
    // An empty entry between two commas stays as an empty range, so later entries keep their
    // position. Commas inside parentheses do not split: "NVL(a, b), c" gives two parts.
    std::vector<Range> parts;
    while (from < to) {
        const std::size_t comma =
            findAtDepthZero(t, from, to, [](const Token &x) { return x.isSymbol(","); });
        parts.push_back(trimmedRange(t, from, comma));
        from = comma + 1;
    }
    return parts;
}

bool isWordIn(const Token &x, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return x.is(w); });
}

// A select item without its alias ("expr [AS] name").
Range withoutAlias(const Tokens &t, Range item)
{
    // A single token is the value itself, and an item ending in a symbol, such as "t.*" or "f(x)",
    // has no alias to drop.
    const auto sig = significantIn(t, item.from, item.to);
    if (sig.size() < 2 || !isWordLike(t[sig.back()]) || isKeyword(t[sig.back()]))
        return item;
    const Token &before = t[sig[sig.size() - 2]];
    if (before.is("AS"))
        return trimmedRange(t, item.from, sig[sig.size() - 2]);
    // A trailing word is an alias only when the token before it can end an operand. In "COUNT(*)
    // n" the ")" makes n an alias; in "a || b" the operator before b shows that b belongs to the
    // expression.
    const bool endsOperand = before.isSymbol(")") || before.is("END") || before.kind == Kind::Number ||
                             before.kind == Kind::String || before.kind == Kind::Param ||
                             (isWordLike(before) && !isKeyword(before));
    return endsOperand ? trimmedRange(t, item.from, sig.back()) : item;
}

// One value to fit: its tokens and the column's fit.
struct Written
{
    Range value;
    ColumnFit fit;
};

// What one statement writes, found on its tokens.
class WrittenColumns
{
public:
    WrittenColumns(const Tokens &t, const TranslationContext &context) : t_(t), context_(context) {}

    // Handles one statement per call and starts from an empty list, so one object serves several
    // statements. A statement whose first word is neither INSERT nor UPDATE gives an empty result.
    std::vector<Written> of(std::size_t from, std::size_t to)
    {
        written_.clear();
        // nextSignificant does not know where the statement ends and may land in the following
        // one, hence the checks against to here and in the methods below.
        const std::size_t verb = nextSignificant(t_, from);
        if (verb < to && t_[verb].is("INSERT"))
            insert(verb + 1, to);
        else if (verb < to && t_[verb].is("UPDATE"))
            update(verb + 1, to);
        return written_;
    }

private:
    // [INTO] table [alias] [(columns)] {VALUES (...) | query}
    void insert(std::size_t i, std::size_t to)
    {
        i = nextSignificant(t_, i);
        if (i >= to || !t_[i].is("INTO"))
            return;
        std::string table;
        i = tableAt(i + 1, to, table);
        if (i >= to)
            return;
        std::vector<std::string> columns;
        // A parenthesis after the table opens either a column list or a query; the word following
        // it decides. Without a column list the values follow the table's definition order.
        if (t_[i].isSymbol("(") && !startsQuery(i + 1, to)) {
            const std::size_t close = matchingParen(t_, i);
            // The last token of each entry names the column, so a qualified name resolves to its
            // final part.
            for (const Range &c : splitAtCommas(t_, i + 1, close))
                if (c.to > c.from)
                    columns.push_back(partName(t_[c.to - 1]));
            i = nextSignificant(t_, close + 1);
        } else if (context_.columnNames) {
            columns = context_.columnNames(table);
        }
        const auto fits = fitsOf(table, columns);
        if (i < to && t_[i].is("VALUES")) {
            // Walks the rows of "VALUES (1, 2), (3, 4)", matching each against the same fits, and
            // stops at the first token that opens no further row.
            for (std::size_t row = nextSignificant(t_, i + 1); row < to && t_[row].isSymbol("(");) {
                const std::size_t close = matchingParen(t_, row);
                addPositional(splitAtCommas(t_, row + 1, close), fits);
                row = nextSignificant(t_, close + 1);
                if (row < to && t_[row].isSymbol(","))
                    row = nextSignificant(t_, row + 1);
            }
            return;
        }
        query(i, to, fits);
    }

    // table [AS alias | alias] SET assignments [FROM ...] [WHERE ...]
    void update(std::size_t i, std::size_t to)
    {
        std::string table;
        i = tableAt(i, to, table);
        const std::size_t set = findAtDepthZero(t_, i, to, [](const Token &x) { return x.is("SET"); });
        if (set >= to)
            return;
        // Only words outside parentheses end the assignments, so the FROM and WHERE of a subquery
        // used as a value are passed over.
        const std::size_t end = findAtDepthZero(t_, set + 1, to, [](const Token &x) {
            return isWordIn(x, {"WHERE", "FROM", "RETURNING", "ORDER", "LIMIT"});
        });
        for (const Range &a : splitAtCommas(t_, set + 1, end)) {
            // The first "=" separates target from value. Later ones, as in "a = CASE WHEN b = 1
            // THEN 2 END", stay in the value.
            const std::size_t eq =
                findAtDepthZero(t_, a.from, a.to, [](const Token &x) { return x.isSymbol("="); });
            if (eq >= a.to)
                continue;
            const Range target = trimmedRange(t_, a.from, eq);
            const Range value = trimmedRange(t_, eq + 1, a.to);
            if (target.to <= target.from || value.to <= value.from)
                continue;
            if (!t_[target.from].isSymbol("(")) {
                add(value, fitOf(table, partName(t_[target.to - 1])));
                continue;
            }
            // (a, b) = (SELECT x, y ...) or (a, b) = (x, y)
            std::vector<std::string> columns;
            for (const Range &c : splitAtCommas(t_, target.from + 1, target.to - 1))
                if (c.to > c.from)
                    columns.push_back(partName(t_[c.to - 1]));
            if (!t_[value.from].isSymbol("("))
                continue;
            // The outer parentheses are stripped because query() looks for its SELECT at depth
            // zero.
            if (startsQuery(value.from + 1, value.to))
                query(value.from + 1, value.to - 1, fitsOf(table, columns));
            else
                addPositional(splitAtCommas(t_, value.from + 1, value.to - 1), fitsOf(table, columns));
        }
    }

    // The select items of each branch of the query at [i, to) take the fits
    // in order.
    void query(std::size_t i, std::size_t to, const std::vector<ColumnFit> &fits)
    {
        // Set for the start of the query and again after each set operator, so one SELECT per
        // branch takes the fits. Subqueries of a WITH clause stand in parentheses and are skipped
        // by the depth check.
        bool branchStarts = true;
        int depth = 0;
        for (; i < to; ++i) {
            const Token &x = t_[i];
            if (x.isSymbol("("))
                ++depth;
            else if (x.isSymbol(")"))
                --depth;
            if (depth != 0 || x.isBlank() || x.isSymbol("(") || x.isSymbol(")"))
                continue;
            if (isWordIn(x, {"UNION", "INTERSECT", "MINUS", "EXCEPT"})) {
                branchStarts = true;
            } else if (x.is("SELECT") && branchStarts) {
                branchStarts = false;
                // selectItems answers one before the end of the items; the loop's increment then
                // lands on the ending word itself, so a UNION directly after the items is still
                // seen.
                i = selectItems(i + 1, to, fits);
            }
        }
    }

    // The items after a SELECT; answers where they end.
    std::size_t selectItems(std::size_t i, std::size_t to, const std::vector<ColumnFit> &fits)
    {
        i = nextSignificant(t_, i);
        if (i < to && isWordIn(t_[i], {"DISTINCT", "ALL", "UNIQUE"}))
            ++i;
        // A branch without FROM ends at the set operator or at to. The FROM in "EXTRACT(YEAR FROM
        // d)" is inside parentheses and does not count.
        const std::size_t end = findAtDepthZero(t_, i, to, [](const Token &x) {
            return isWordIn(x, {"FROM", "UNION", "INTERSECT", "MINUS", "EXCEPT"});
        });
        std::vector<Range> items = splitAtCommas(t_, i, end);
        for (Range &item : items)
            item = withoutAlias(t_, item);
        addPositional(items, fits);
        return end - 1;
    }

    // Pairs value k with fit k. When the counts differ nothing is fitted, which also covers
    // "SELECT *" feeding several columns.
    void addPositional(const std::vector<Range> &values, const std::vector<ColumnFit> &fits)
    {
        if (values.size() != fits.size())
            return; // SQLite reports the mismatch
        for (std::size_t k = 0; k < values.size(); ++k)
            add(values[k], fits[k]);
    }

    void add(Range value, const ColumnFit &fit)
    {
        if (!fit.converts() || value.to <= value.from)
            return;
        const Token &only = t_[value.from];
        // DEFAULT is no expression and cannot become a function argument. A number literal is
        // wrapped only for a LimitedNumber, where precision and scale still have to be applied.
        if (value.to == value.from + 1 &&
            (only.is("NULL") || only.is("DEFAULT") || only.isSymbol("*") ||
             (only.kind == Kind::Number && fit.kind != ColumnFit::Kind::LimitedNumber)))
            return;
        if (t_[value.to - 1].isSymbol("*"))
            return; // "T.*" is no single value
        written_.push_back({value, fit});
    }

    // The table named at i and one past it and its alias.
    std::size_t tableAt(std::size_t i, std::size_t to, std::string &table) const
    {
        // Answers to when no table name stands here. The following word counts as an alias unless
        // isKeyword claims it, which keeps SET, VALUES or SELECT from being swallowed.
        i = nextSignificant(t_, i);
        if (i >= to || !isWordLike(t_[i]))
            return to;
        const std::size_t end = dottedNameEnd(t_, i);
        table = dottedName(t_, i, end);
        i = nextSignificant(t_, end);
        if (i < to && t_[i].is("AS"))
            i = nextSignificant(t_, i + 1);
        if (i < to && isWordLike(t_[i]) && !isKeyword(t_[i]))
            i = nextSignificant(t_, i + 1);
        return i;
    }

    bool startsQuery(std::size_t i, std::size_t to) const
    {
        i = nextSignificant(t_, i);
        return i < to && (t_[i].is("SELECT") || t_[i].is("WITH"));
    }

    ColumnFit fitOf(const std::string &table, const std::string &column) const
    {
        // Called without testing that the function is set, since rewriteWrittenValues returns
        // early when it is not. An unknown column gets a default ColumnFit.
        const auto declared = context_.declaredType(table, column);
        return declared ? ColumnFit::ofDeclaredType(*declared) : ColumnFit{};
    }

    // Keeps one entry per column, unknown ones included, because addPositional matches by index.
    std::vector<ColumnFit> fitsOf(const std::string &table, const std::vector<std::string> &columns) const
    {
        std::vector<ColumnFit> fits;
        for (const std::string &c : columns)
            fits.push_back(fitOf(table, c));
        return fits;
    }

    // Held by reference: the tokens must outlive this object and stay unchanged while ranges are
    // being collected.
    const Tokens &t_;
    const TranslationContext &context_;
    std::vector<Written> written_;
};

// The default branch takes every remaining kind, relying on add() having dropped fits that convert
// nothing.
const char *fitFunction(ColumnFit::Kind kind)
{
    switch (kind) {
    case ColumnFit::Kind::Date:
        return "ora_coerce_date";
    case ColumnFit::Kind::LimitedNumber:
        return "ora_number_fit";
    default:
        return "ora_coerce_number";
    }
}

void wrap(Tokens &t, const Written &w)
{
    Tokens close{symbol(")")};
    // With precision 12 and scale 2, a value v becomes "ora_number_fit(v, 12, 2)".
    if (w.fit.kind == ColumnFit::Kind::LimitedNumber) {
        const NumberLimits &limits = w.fit.number.limits();
        close = {symbol(","), space(), {Kind::Number, std::to_string(limits.precision)},
                 symbol(","), space(), {Kind::Number, std::to_string(limits.scale)},
                 symbol(")")};
    }
    // The closing tokens go in first; inserting at from would shift the position held in
    // w.value.to.
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(w.value.to), close.begin(), close.end());
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(w.value.from),
             {word(fitFunction(w.fit.kind)), symbol("(")});
}

} // namespace

// Changes t in place and returns the fits the caller must apply when binding, keyed by upper-case
// parameter name. Without declaredType the tokens stay as they are.
std::map<std::string, ColumnFit> rewriteWrittenValues(Tokens &t, const TranslationContext &context)
{
    std::map<std::string, ColumnFit> bound;
    if (!context.declaredType)
        return bound;
    // Counted over the whole token list, not per statement. In "SET a = :p WHERE b = :p" fitting
    // :p at bind time would also change the comparison, so a parameter used twice is wrapped where
    // it is written.
    std::map<std::string, int> uses;
    for (const Token &x : t)
        if (x.kind == Kind::Param)
            ++uses[x.upper()];
    std::vector<Range> statements;
    // Without a semicolon the single range spans all tokens and from becomes size + 1, ending the
    // loop. A trailing semicolon adds an empty range that yields no values.
    for (std::size_t from = 0; from <= t.size();) {
        const std::size_t end =
            findAtDepthZero(t, from, t.size(), [](const Token &x) { return x.isSymbol(";"); });
        statements.push_back({from, end});
        from = end + 1;
    }
    WrittenColumns columns(t, context);
    std::vector<Written> wrapped;
    for (const Range &s : statements)
        for (const Written &w : columns.of(s.from, s.to)) {
            const Token &only = t[w.value.from];
            // The value must be the bare parameter; in ":p + 1" the result needs fitting, not the
            // bound value, so the expression is wrapped.
            if (w.value.to == w.value.from + 1 && only.kind == Kind::Param && uses[only.upper()] == 1)
                bound.emplace(only.upper(), w.fit);
            else
                wrapped.push_back(w);
        }
    // From the last, so that the ranges before stay where they are.
    std::sort(wrapped.begin(), wrapped.end(),
              [](const Written &a, const Written &b) { return a.value.from > b.value.from; });
    for (const Written &w : wrapped)
        wrap(t, w);
    return bound;
}

} // namespace dbserver
