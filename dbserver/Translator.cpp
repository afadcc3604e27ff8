#include "Translator.h"

#include "Driver.h"
#include "ExpressionTypes.h"
#include "StatementRewrites.h"
#include "TokenEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_set>

namespace dbserver {

namespace {

using namespace tokens;
using namespace std::string_view_literals;

std::size_t matchingEnd(const Tokens &t, std::size_t caseAt)
{
    int depth = 0;
    for (std::size_t i = caseAt; i < t.size(); ++i) {
        if (t[i].is("CASE"))
            ++depth;
        else if (t[i].is("END") && --depth == 0)
            return i;
    }
    return t.size() - 1;
}

// One past the primary expression starting at the first significant token
// from i, before `to`, or npos when none starts there.
std::size_t primaryEnd(const Tokens &t, std::size_t i, std::size_t to)
{
    i = nextSignificant(t, i);
    if (i >= to)
        return npos;
    const Token &x = t[i];
    if (x.isSymbol("-") || x.isSymbol("+"))
        return primaryEnd(t, i + 1, to);
    if (x.isSymbol("("))
        return std::min(matchingParen(t, i), to - 1) + 1;
    if (x.is("CASE"))
        return std::min(matchingEnd(t, i), to - 1) + 1;
    if (x.kind == Kind::String || x.kind == Kind::Number ||
        (x.kind == Kind::Symbol && x.text.size() > 1 && x.text[0] == '?'))
        return i + 1;
    if (!isWordLike(x) || isKeyword(x))
        return npos;
    std::size_t j = i;
    while (j + 2 < to && t[j + 1].isSymbol(".") && (isWordLike(t[j + 2]) || t[j + 2].isSymbol("*")))
        j += 2;
    const std::size_t k = nextSignificant(t, j + 1);
    if (k < to && t[k].isSymbol("("))
        return std::min(matchingParen(t, k), to - 1) + 1;
    return j + 1;
}

// Items of the select list of the SELECT at `select`, before `to`, as
// [begin, end) token ranges.
std::vector<std::pair<std::size_t, std::size_t>> selectItems(const Tokens &t, std::size_t select,
                                                             std::size_t to)
{
    std::vector<std::pair<std::size_t, std::size_t>> items;
    std::size_t i = nextSignificant(t, select + 1);
    if (i < to && (t[i].is("DISTINCT") || t[i].is("ALL")))
        ++i;
    int depth = 0;
    std::size_t start = i;
    for (; i < to; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")"))
            --depth;
        else if (depth == 0 && (t[i].isSymbol(",") || t[i].is("FROM") || t[i].is("INTO"))) {
            items.emplace_back(start, i);
            if (!t[i].isSymbol(","))
                return items;
            start = i + 1;
        }
    }
    items.emplace_back(start, to);
    return items;
}

// Items of the outer select list as [begin, end) token ranges.
std::vector<std::pair<std::size_t, std::size_t>> outerSelectItems(const Tokens &t)
{
    const std::size_t select = nextSignificant(t, 0);
    if (select >= t.size() || !t[select].is("SELECT"))
        return {};
    return selectItems(t, select, t.size());
}

// A lone pseudo-column of the outer select list gets its own name as
// alias, as Oracle reports it.
void aliasPseudoColumns(Tokens &t)
{
    std::vector<std::pair<std::size_t, std::string>> aliases;
    for (auto [from, to] : outerSelectItems(t)) {
        const std::size_t first = nextSignificant(t, from);
        if (first >= to || nextSignificant(t, first + 1) < to || t[first].kind != Kind::Word)
            continue;
        const std::string u = t[first].upper();
        if (u == "SYSDATE" || u == "USER" || u == "UID" || u == "ROWID" || u == "ROWNUM")
            aliases.emplace_back(first + 1, u);
    }
    for (auto it = aliases.rbegin(); it != aliases.rend(); ++it)
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(it->first), {space(), quotedName(it->second)});
}

void emitCall(Tokens &out, const std::string &function, const std::string &argument)
{
    out.push_back(word(function));
    out.push_back(symbol("("));
    if (!argument.empty())
        out.push_back(literal(argument));
    out.push_back(symbol(")"));
}

// "NAME@LINK" (no blanks, as Oracle writes it): the link moves into the
// name's token, so every rewrite reads the table as a local one; the names
// rewrite then reads it in the link's attached database.
std::vector<std::string> takeDatabaseLinks(Tokens &t)
{
    std::vector<std::string> links;
    if (std::none_of(t.begin(), t.end(), [](const Token &x) { return x.isSymbol("@"); }))
        return links;
    Tokens out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].isSymbol("@") && !out.empty() && isWordLike(out.back()) && i + 1 < t.size() &&
            t[i + 1].kind == Kind::Word) {
            out.back().link = std::make_shared<const std::string>(t[i + 1].upper());
            if (std::find(links.begin(), links.end(), t[i + 1].upper()) == links.end())
                links.push_back(t[i + 1].upper());
            ++i;
            continue;
        }
        out.push_back(std::move(t[i]));
    }
    t = std::move(out);
    return links;
}

// Object names, pseudo-columns, stored-function calls, literals and parameters.
// A name right after INTO, FROM, JOIN, UPDATE, DELETE or TABLE names a
// table, also when a stored function has the same name.
bool afterTableKeyword(const Tokens &out)
{
    std::size_t before = out.size();
    while (before > 0 && out[before - 1].isBlank())
        --before;
    if (before == 0)
        return false;
    const Token &k = out[before - 1];
    return k.is("INTO") || k.is("FROM") || k.is("JOIN") || k.is("UPDATE") || k.is("DELETE") || k.is("TABLE");
}

// Takes the tokens over: each one kept moves to the result rather than being copied.
Tokens rewriteNames(Tokens in, const TranslationContext &context, std::vector<std::string> &params)
{
    Tokens out;
    out.reserve(in.size() + 8);
    for (std::size_t i = 0; i < in.size(); ++i) {
        Token &t = in[i];
        switch (t.kind) {
        case Kind::Comment:
            if (t.text.rfind("/*+", 0) != 0 && t.text.rfind("--+", 0) != 0)
                out.push_back(std::move(t));
            continue;
        case Kind::String:
            out.push_back(t.text == "''" ? word("NULL") : std::move(t));
            continue;
        case Kind::Param: {
            auto it = std::find(params.begin(), params.end(), t.upper());
            if (it == params.end())
                it = params.insert(params.end(), t.upper());
            out.push_back(symbol("?" + std::to_string(it - params.begin() + 1)));
            continue;
        }
        case Kind::Symbol: {
            if (t.isSymbol("@"))
                unsupported("\"@\" (database link of anything but a schema's table)");
            if (t.isSymbol("(")) {
                const std::size_t a = nextSignificant(in, i + 1);
                const std::size_t b = a < in.size() ? nextSignificant(in, a + 1) : a;
                if (a < in.size() && in[a].isSymbol("+") && b < in.size() && in[b].isSymbol(")"))
                    unsupported("\"(+)\" (outer join)");
            }
            out.push_back(std::move(t));
            continue;
        }
        case Kind::Space:
        case Kind::Number:
            out.push_back(std::move(t));
            continue;
        case Kind::Word:
        case Kind::QuotedName:
            break;
        }

        // The dotted name "A.B.C" of tokens [i, j]; part k at i + 2k.
        std::size_t j = dottedNameEnd(in, i) - 1;
        const std::size_t partCount = (j - i) / 2 + 1;
        const std::string full = partCount == 1 ? partName(t) : dottedName(in, i, j + 1);
        // The last part of a dotted name; a single part is `full`.
        const std::string last = partCount == 1 ? std::string() : partName(in[j]);
        const auto schemaFirst = [&] { return isSchemaName(partName(t)); };
        const std::size_t after = nextSignificant(in, j + 1);
        const bool callFollows = after < in.size() && in[after].isSymbol("(");
        if (in[j].link && (partCount != 2 || !schemaFirst() || callFollows))
            unsupported("\"@\" (database link of anything but a schema's table)");

        if (partCount >= 2 && (last == "NEXTVAL"sv || last == "CURRVAL"sv)) {
            emitCall(out, last == "NEXTVAL"sv ? "ora_nextval" : "ora_currval",
                     full.substr(0, full.size() - last.size() - 1));
        } else if (context.isFunction && context.isFunction(full) && !afterTableKeyword(out)) {
            out.push_back(word("ora_call"));
            out.push_back(symbol("("));
            out.push_back(literal(full));
            if (callFollows) {
                const std::size_t next = nextSignificant(in, after + 1);
                if (next < in.size() && in[next].isSymbol(")")) {
                    out.push_back(symbol(")"));
                    j = next;
                } else {
                    out.push_back(symbol(","));
                    out.push_back(space());
                    j = after;
                }
            } else {
                out.push_back(symbol(")"));
            }
        } else if (partCount >= 2 && schemaFirst()) {
            // "INSERT INTO S.T (", "ON S.T (" and "REFERENCES S.T (" name a table.
            std::size_t before = out.size();
            while (before > 0 && out[before - 1].isBlank())
                --before;
            const bool tableContext =
                before > 0 && (out[before - 1].is("INTO") || out[before - 1].is("ON") ||
                               out[before - 1].is("REFERENCES") || out[before - 1].is("TABLE"));
            if ((callFollows && !tableContext) || partCount > 3)
                throw OracleError(904, "ORA-00904: \"" + full + "\": invalid identifier");
            if (in[j].link)
                append(out, {quotedName(linkDatabaseName(*in[j].link)), symbol(".")});
            out.push_back(quotedName(dottedName(in, i, i + 3)));
            if (partCount == 3) {
                out.push_back(symbol("."));
                out.push_back(word(last));
            }
        } else if (partCount == 1 && t.kind == Kind::Word) {
            const std::string &u = full;
            if (u == "SYSDATE"sv)
                emitCall(out, "ora_sysdate", {});
            else if (u == "USER"sv)
                emitCall(out, "ora_user", {});
            else if (u == "UID"sv)
                emitCall(out, "ora_uid", {});
            else if (u == "ROWID"sv)
                out.push_back(word("rowid"));
            else if (u == "MINUS"sv)
                out.push_back(word("EXCEPT"));
            else if (u == "CONNECT"sv || u == "PRIOR"sv || u == "PIVOT"sv || u == "UNPIVOT"sv)
                unsupported("\"" + t.text + "\"");
            else
                out.push_back(std::move(t));
        } else {
            out.insert(out.end(), std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(i)),
                       std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(j + 1)));
        }
        i = j;
    }
    return out;
}

// End of the query level that contains position i: the closing parenthesis
// of its level, a ";" or the end of the text.
std::size_t levelEnd(const Tokens &t, std::size_t i)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")") && --depth < 0)
            return i;
        else if (depth == 0 && t[i].isSymbol(";"))
            return i;
    }
    return t.size();
}

void dropForUpdate(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("FOR"))
            continue;
        const std::size_t u = nextSignificant(t, i + 1);
        if (u < t.size() && t[u].is("UPDATE"))
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i),
                    t.begin() + static_cast<std::ptrdiff_t>(levelEnd(t, i)));
    }
}

void deleteWithoutFrom(Tokens &t)
{
    const std::size_t d = nextSignificant(t, 0);
    if (d >= t.size() || !t[d].is("DELETE"))
        return;
    const std::size_t f = nextSignificant(t, d + 1);
    if (f < t.size() && !t[f].is("FROM"))
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(f), {word("FROM"), space()});
}

// Whether the ORDER BY item [from, to] is "Q.COLUMN [ASC|DESC]" of a column
// that never reads NULL.
bool orderedByNeverNull(const Tokens &t, std::size_t from, std::size_t to, const NeverNull &neverNull)
{
    auto sig = significantIn(t, from, to + 1);
    if (!sig.empty() && (t[sig.back()].is("ASC") || t[sig.back()].is("DESC")))
        sig.pop_back();
    return sig.size() == 3 && isWordLike(t[sig[0]]) && t[sig[1]].isSymbol(".") && isWordLike(t[sig[2]]) &&
           neverNull(partName(t[sig[0]]), partName(t[sig[2]]));
}

// Oracle sorts NULLs last in ascending and first in descending order. A
// column that never reads NULL is left as written: SQLite can then read
// the order from an index that ends in it, where "NULLS FIRST" would make it
// sort.
void nullOrdering(Tokens &t, const NeverNull &neverNull)
{
    static const std::set<std::string> clauseEnd = {"LIMIT", "UNION", "INTERSECT", "EXCEPT",
                                                    "FOR",   "FETCH", "OFFSET"};
    std::vector<std::pair<std::size_t, bool>> inserts; // position, descending
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("ORDER"))
            continue;
        const std::size_t by = nextSignificant(t, i + 1);
        if (by >= t.size() || !t[by].is("BY"))
            continue;
        int depth = 0;
        std::size_t itemStart = by + 1;
        std::size_t lastSig = npos;
        bool hasNulls = false;
        auto finishItem = [&](std::size_t next) {
            if (lastSig != npos && !hasNulls && !orderedByNeverNull(t, itemStart, lastSig, neverNull))
                inserts.emplace_back(lastSig + 1, t[lastSig].is("DESC"));
            itemStart = next;
            lastSig = npos;
            hasNulls = false;
        };
        std::size_t j = by + 1;
        for (; j < t.size(); ++j) {
            const Token &x = t[j];
            if (x.isSymbol("("))
                ++depth;
            else if (x.isSymbol(")") && depth-- == 0)
                break;
            if (depth == 0 && (x.isSymbol(";") || (x.kind == Kind::Word && clauseEnd.count(x.upper()))))
                break;
            if (depth == 0 && x.isSymbol(",")) {
                finishItem(j + 1);
                continue;
            }
            if (!x.isBlank()) {
                lastSig = j;
                hasNulls = hasNulls || x.is("NULLS");
            }
        }
        finishItem(j);
        i = j - 1;
    }
    for (auto it = inserts.rbegin(); it != inserts.rend(); ++it)
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(it->first),
                 {space(), word("NULLS"), space(), word(it->second ? "FIRST" : "LAST")});
}

// Start of the query level that contains position i: one past the "(" that
// opens it, one past a ";" or the start of the text.
std::size_t levelStart(const Tokens &t, std::size_t i)
{
    int depth = 0;
    while (i > 0) {
        --i;
        if (t[i].isSymbol(")"))
            ++depth;
        else if ((t[i].isSymbol("(") && --depth < 0) || (depth == 0 && t[i].isSymbol(";")))
            return i + 1;
    }
    return 0;
}

// The names by which the items of a FROM list are qualified: their aliases,
// else their table names.
Tokens fromItemNames(const Tokens &t, std::size_t from, std::size_t to)
{
    Tokens names;
    for (std::size_t start = from; start < to;) {
        const std::size_t next =
            findAtDepthZero(t, start, to, [](const Token &x) { return x.isSymbol(","); });
        const auto sig = significantIn(t, start, next);
        if (!sig.empty() && isWordLike(t[sig.back()]))
            names.push_back(t[sig.back()]);
        start = next + 1;
    }
    return names;
}

// Drops "Q." where Q is one of names.
Tokens withoutQualifiers(const Tokens &t, const Tokens &names)
{
    Tokens out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (isWordLike(t[i]) && i + 2 < t.size() && t[i + 1].isSymbol(".") &&
            std::any_of(names.begin(), names.end(), [&](const Token &n) { return n.text == t[i].text; })) {
            ++i;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

// A level that groups or aggregates counts ROWNUM before doing so, as
// Oracle does: its FROM and WHERE move into a derived table that takes the
// LIMIT. False when the level does neither.
bool limitBeforeGrouping(Tokens &t, std::size_t at, std::size_t end, const std::string &limit)
{
    const std::size_t begin = levelStart(t, at);
    const std::size_t select = nextSignificant(t, begin);
    if (select >= end || !t[select].is("SELECT"))
        return false;
    const auto findWord = [&](std::size_t from, std::initializer_list<const char *> words) {
        return findAtDepthZero(t, from, end, [&](const Token &x) {
            return std::any_of(words.begin(), words.end(), [&](const char *w) { return x.is(w); });
        });
    };
    const std::size_t from = findWord(select + 1, {"FROM"});
    const std::size_t where = findWord(from, {"WHERE"});
    if (where == end || at < where)
        return false;
    const std::size_t whereEnd =
        findWord(where + 1, {"GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "EXCEPT"});
    static const std::set<std::string> aggregates = {"COUNT", "SUM", "MIN", "MAX", "AVG"};
    bool grouped = nextSignificant(t, select + 1) < from && t[nextSignificant(t, select + 1)].is("DISTINCT");
    grouped = grouped || (whereEnd < end && (t[whereEnd].is("GROUP") || t[whereEnd].is("HAVING")));
    for (std::size_t k = select + 1; k < from && !grouped; ++k)
        grouped = t[k].kind == Kind::Word && aggregates.count(t[k].upper()) &&
                  nextSignificant(t, k + 1) < from && t[nextSignificant(t, k + 1)].isSymbol("(");
    if (!grouped)
        return false;
    const Tokens names = fromItemNames(t, from + 1, where);
    const bool single = names.size() == 1 && findWord(from + 1, {"JOIN"}) >= where;
    Tokens rewritten =
        single ? slice(t, begin, from + 1) : withoutQualifiers(slice(t, begin, from + 1), names);
    append(rewritten, {space(), symbol("("), word("SELECT"), space(), symbol("*"), space(), word("FROM")});
    append(rewritten, slice(t, from + 1, whereEnd));
    append(rewritten, {space(), word("LIMIT"), space(), word(limit), symbol(")"), space()});
    rewritten.push_back(single ? names[0] : word("ora_rows"));
    const Tokens rest = slice(t, whereEnd, end);
    if (!rest.empty() && !rest.front().isBlank())
        rewritten.push_back(space());
    append(rewritten, single ? rest : withoutQualifiers(rest, names));
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(begin), t.begin() + static_cast<std::ptrdiff_t>(end));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(begin), rewritten.begin(), rewritten.end());
    return true;
}

// The LIMIT of "ROWNUM <= n" (inclusive) or "ROWNUM < n"; a number past
// any row count is no limit at all.
std::string rownumLimit(const std::string &number, bool inclusive)
{
    const double n = std::strtod(number.c_str(), nullptr);
    const double rows = inclusive ? std::floor(n) : std::ceil(n) - 1;
    if (!(rows < 9.0e18))
        return "-1";
    return std::to_string(static_cast<long long>(std::max(rows, 0.0)));
}

// ROWNUM = 1, ROWNUM <= n and ROWNUM < n become a LIMIT of their query
// level; ROWNUM in a select list numbers the rows.
void rownum(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("ROWNUM"))
            continue;
        const std::size_t op = nextSignificant(t, i + 1);
        const bool compared =
            op < t.size() && (t[op].isSymbol("=") || t[op].isSymbol("<=") || t[op].isSymbol("<"));
        if (!compared) {
            if (op < t.size() && t[op].kind == Kind::Symbol &&
                (t[op].text == ">" || t[op].text == ">=" || t[op].text == "<>" || t[op].text == "!="))
                unsupported("\"ROWNUM " + t[op].text + "\"");
            t[i] = word("ROW_NUMBER() OVER ()");
            continue;
        }
        const std::size_t v = nextSignificant(t, op + 1);
        if (v >= t.size())
            unsupported("\"ROWNUM\"");
        const Token &value = t[v];
        const bool param = value.kind == Kind::Symbol && value.text.size() > 1 && value.text[0] == '?';
        if (value.kind != Kind::Number && !param)
            unsupported("\"ROWNUM " + t[op].text + " " + value.text + "\"");
        std::string limit;
        if (t[op].isSymbol("=")) {
            if (value.text != "1")
                unsupported("\"ROWNUM = " + value.text + "\"");
            limit = "1";
        } else if (param) {
            limit = t[op].isSymbol("<=") ? value.text : "(" + value.text + ")-1";
        } else {
            limit = rownumLimit(value.text, t[op].isSymbol("<="));
        }
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(v + 1));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), {word("1"), symbol("="), word("1")});
        const std::size_t end = levelEnd(t, i);
        if (!limitBeforeGrouping(t, i, end, limit))
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(end),
                     {space(), word("LIMIT"), space(), word(limit), space()});
    }
}

// The names of the columns of the derived table whose SELECT is at `select`
// (ending before `close`) that call a stored function; none for a compound
// query.
std::vector<std::string> storedCallColumns(const Tokens &t, std::size_t select, std::size_t close)
{
    std::vector<std::string> names;
    if (findAtDepthZero(t, select, close, [](const Token &x) {
            return x.is("UNION") || x.is("INTERSECT") || x.is("EXCEPT");
        }) < close)
        return names;
    for (auto [from, to] : selectItems(t, select, close)) {
        const std::size_t last = previousSignificant(t, to);
        const bool calls = std::any_of(
            t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to),
            [](const Token &x) { return x.kind == Kind::Word && x.text == "ora_call"; });
        if (calls && last != npos && last >= from && isWordLike(t[last]))
            names.push_back(partName(t[last]));
    }
    return names;
}

// Whether the bare word at k names what comes before it ("SUM(X) X", "1 AS X")
// rather than reading a column.
bool isItemAlias(const Tokens &t, std::size_t k)
{
    const std::size_t p = previousSignificant(t, k);
    if (p == npos)
        return false;
    const Token &x = t[p];
    return x.isSymbol(")") || x.kind == Kind::Number || x.kind == Kind::String ||
           x.kind == Kind::QuotedName || (x.kind == Kind::Symbol && x.text.size() > 1 && x.text[0] == '?') ||
           x.is("AS") || x.is("END") || (x.kind == Kind::Word && !isKeyword(x));
}

// Whether the query level [begin, end) reads `column` (bare or qualified by
// `alias`) more than once outside [skipFrom, skipTo].
bool namedTwice(const Tokens &t, std::size_t begin, std::size_t end, std::size_t skipFrom, std::size_t skipTo,
                const std::string &alias, const std::string &column)
{
    int count = 0;
    for (std::size_t k = begin; k < end && count < 2; ++k) {
        if (k >= skipFrom && k <= skipTo) {
            k = skipTo;
            continue;
        }
        if (!isWordLike(t[k]) || partName(t[k]) != column)
            continue;
        const bool qualified = k >= 2 && t[k - 1].isSymbol(".");
        if (qualified ? isWordLike(t[k - 2]) && partName(t[k - 2]) == alias : !isItemAlias(t, k))
            ++count;
    }
    return count >= 2;
}

// SQLite merges a derived table into the query that reads it, computing each
// of its columns where that query names it: a stored function's column named
// several times runs as many times a row. The derived table that is the only
// source of a query filtering nothing more (so nothing of that query could
// narrow it first) is read as it stands instead, each row computed once, by
// the LIMIT with an OFFSET that SQLite never merges.
void readStoredCallViewsWhole(Tokens &t)
{
    for (std::size_t open = 0; open < t.size(); ++open) {
        if (!t[open].isSymbol("("))
            continue;
        const std::size_t before = previousSignificant(t, open);
        const std::size_t select = nextSignificant(t, open + 1);
        if (before == npos || !t[before].is("FROM") || select >= t.size() || !t[select].is("SELECT"))
            continue;
        const std::size_t close = matchingParen(t, open);
        const std::vector<std::string> columns = storedCallColumns(t, select, close);
        if (columns.empty())
            continue;
        std::size_t next = nextSignificant(t, close + 1);
        std::size_t aliasAt = npos;
        if (next < t.size() && isWordLike(t[next]) && !isKeyword(t[next])) {
            aliasAt = next;
            next = nextSignificant(t, next + 1);
        }
        const std::size_t end = levelEnd(t, close + 1);
        const bool onlySource = next >= end || t[next].is("ORDER") || t[next].is("GROUP") ||
                                t[next].is("HAVING") || t[next].is("LIMIT");
        const std::string alias = aliasAt == npos ? std::string() : partName(t[aliasAt]);
        const std::size_t begin = levelStart(t, open);
        if (!onlySource || std::none_of(columns.begin(), columns.end(), [&](const std::string &c) {
                return namedTwice(t, begin, end, open, aliasAt == npos ? close : aliasAt, alias, c);
            }))
            continue;
        const auto has = [&](const char *w) {
            return findAtDepthZero(t, select, close, [w](const Token &x) { return x.is(w); }) < close;
        };
        if (has("OFFSET"))
            continue;
        Tokens whole = {space(), word("OFFSET"), space(), word("0")};
        if (!has("LIMIT"))
            whole.insert(whole.begin(), {space(), word("LIMIT"), space(), word("-1")});
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close), whole.begin(), whole.end());
    }
}

// Division by zero raises ORA-01476 and never truncates to an integer.
void division(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isSymbol("/"))
            continue;
        const std::size_t s = nextSignificant(t, i + 1);
        const std::size_t e = primaryEnd(t, s, t.size());
        if (s >= t.size() || e == npos)
            continue;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(e), symbol(")"));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(s), {word("ora_divisor"), symbol("(")});
    }
}

bool isArithmetic(const Token &t)
{
    return t.kind == Kind::Symbol &&
           (t.text == "||" || t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/");
}

// "a || b" ignores NULL operands as Oracle does: a chain becomes ora_concat.
// The last rewrite, so it writes the statement's text of [from, to) as it
// goes rather than copying every token once more.
void appendConcatenated(const Tokens &t, std::size_t from, std::size_t to, std::string &out)
{
    const auto begin = t.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = t.begin() + static_cast<std::ptrdiff_t>(to);
    if (std::none_of(begin, end, [](const Token &x) { return x.isSymbol("||"); })) {
        std::for_each(begin, end, [&](const Token &x) { appendTokenText(out, x); });
        return;
    }
    std::size_t i = from;
    while (i < to) {
        const std::size_t first = t[i].isBlank() ? npos : primaryEnd(t, i, to);
        if (first == npos) {
            appendTokenText(out, t[i++]);
            continue;
        }
        std::vector<std::size_t> concatOps;
        std::size_t pos = first;
        for (;;) {
            const std::size_t k = nextSignificant(t, pos);
            if (k >= to || !isArithmetic(t[k]))
                break;
            const std::size_t e = primaryEnd(t, k + 1, to);
            if (e == npos)
                break;
            if (t[k].isSymbol("||"))
                concatOps.push_back(k);
            pos = e;
        }
        if (concatOps.empty()) {
            appendTokenText(out, t[i++]);
            continue;
        }
        out += "ora_concat(";
        std::size_t operand = i;
        concatOps.push_back(pos);
        for (std::size_t c = 0; c < concatOps.size(); ++c) {
            if (c > 0)
                out += ',';
            appendConcatenated(t, operand, concatOps[c], out);
            operand = concatOps[c] + 1;
        }
        out += ')';
        i = pos;
    }
}

} // namespace

std::size_t nextSignificant(const std::vector<Token> &tokens, std::size_t i)
{
    while (i < tokens.size() && tokens[i].isBlank())
        ++i;
    return i;
}

bool isSchemaName(const std::string &upperName)
{
    static const std::unordered_set<std::string> schemas = {
        "TELVO",     "TELVO_VEN", "TELVO_FIN", "TELVO_FIS", "TELVO_MAT", "TELVO_PCP",
        "TELVO_PEC", "TELVO_RH",  "TELVO_NFE", "TELVO_PDV", "TELVO_FRO"};
    return schemas.count(upperName) > 0;
}

std::string linkDatabaseName(const std::string &upperLink)
{
    return "@" + upperLink;
}

std::string sqliteObjectName(const std::string &upperDottedName)
{
    return "\"" + upperDottedName + "\"";
}

Translation translateTokens(std::vector<Token> tokens, const TranslationContext &context)
{
    Translation result;
    result.links = takeDatabaseLinks(tokens);
    for (const Token &token : tokens)
        if (token.kind == Kind::QuotedName)
            result.quotedNames.push_back(partName(token));
    result.columnTypes = resultColumnTypes(tokens, context);
    rewriteRowVersions(tokens, context);
    aliasPseudoColumns(tokens);
    const NeverNull neverNull = neverNullColumnsOf(tokens, context);
    if (const std::size_t first = nextSignificant(tokens, 0);
        first < tokens.size() && tokens[first].is("MERGE"))
        tokens = rewriteMerge(tokens);
    rewriteDmlAliases(tokens);
    rewriteTrimFrom(tokens);
    rewriteListagg(tokens);
    result.tableFunctions = rewriteTableFunctions(tokens, context);
    rewriteTypedExpressions(tokens, context);
    const auto fits = rewriteWrittenValues(tokens, context);
    Tokens t = rewriteNames(std::move(tokens), context, result.params);
    if (!fits.empty()) {
        result.paramFits.resize(result.params.size());
        for (std::size_t p = 0; p < result.params.size(); ++p)
            if (const auto it = fits.find(result.params[p]); it != fits.end())
                result.paramFits[p] = it->second;
    }
    dropForUpdate(t);
    deleteWithoutFrom(t);
    nullOrdering(t, neverNull);
    rownum(t);
    readStoredCallViewsWhole(t);
    division(t);
    appendConcatenated(t, 0, t.size(), result.sql);
    return result;
}

Translation translate(std::string_view sql, const TranslationContext &context)
{
    return translateTokens(tokenize(sql), context);
}

} // namespace dbserver
