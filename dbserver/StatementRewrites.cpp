/*
 * Turns Oracle forms in a tokenised statement into ones SQLite takes: MERGE, aliases and qualified
 * targets in UPDATE and DELETE, TRIM with FROM, LISTAGG, TABLE(...) calls, ORA_ROWSCN, and numbers
 * compared with text. MERGE yields a new token list; the other rewrites splice into the caller's
 * list, so a position found before a splice holds only for the tokens ahead of it. What depends on
 * the schema is asked through the callbacks of the TranslationContext, which may be unset.
 * ColumnScope ties the tables a statement names to their aliases and serves both the row version
 * and the typed rewrites. The never-null analysis only reads the tokens and returns a function
 * that answers later.
 */
#include "StatementRewrites.h"

#include "TokenEdit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace dbserver {

using namespace tokens;

namespace {

// [from, to) without its leading and trailing blanks.
Tokens trimmed(const Tokens &t, std::size_t from, std::size_t to)
{
    // A range of nothing but blanks ends with from equal to to and gives an empty list, which
    // callers use to see that an optional part was left out.
    while (from < to && t[from].isBlank())
        ++from;
    while (to > from && t[to - 1].isBlank())
        --to;
    return slice(t, from, to);
}

bool isClauseWord(const Token &x, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (x.is(w))
            return true;
    return false;
}

// Strips the qualifier of each assignment target of a SET list: "x.c = 1,
// (x.a, x.b) = (...)" becomes "c = 1, (a, b) = (...)".
Tokens unqualifiedTargets(const Tokens &list)
{
    Tokens out;
    // Depth counts only parentheses on the value side, so the comma in "c = NVL(a, b), d = 1" that
    // follows a does not start a new target, while the one after the closing parenthesis does.
    int depth = 0;
    bool atTarget = true;     // at the start of an item
    bool inRowTarget = false; // inside "(a, b)" of a row assignment
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Token &x = list[i];
        if (!x.isBlank() && (atTarget || inRowTarget) && isWordLike(x)) {
            // Only the last part of the name is kept: for x.c the c is pushed and i lands on it,
            // so the loop goes on with what follows the name.
            const std::size_t end = dottedNameEnd(list, i);
            out.push_back(list[end - 1]);
            i = end - 1;
            atTarget = false;
            continue;
        }
        out.push_back(x);
        if (x.isBlank())
            continue;
        if (atTarget && x.isSymbol("("))
            inRowTarget = true;
        else if (inRowTarget && x.isSymbol(")"))
            inRowTarget = false;
        else if (!inRowTarget && x.isSymbol("("))
            ++depth;
        else if (!inRowTarget && x.isSymbol(")"))
            --depth;
        // Blanks never reach this line, so the state set by a comma survives the space after it.
        // Inside a row target the flag stays false, since there inRowTarget alone is enough to
        // have each name stripped.
        atTarget = !inRowTarget && depth == 0 && x.isSymbol(",");
    }
    return out;
}

// The alias after a table name at i (npos when none): a plain word that
// is not a keyword.
std::size_t aliasAfter(const Tokens &t, std::size_t nameEnd)
{
    // The check for keywords is what keeps the SET of "UPDATE t SET" or the USING of a MERGE from
    // being taken for an alias.
    const std::size_t a = nextSignificant(t, nameEnd);
    if (a < t.size() && t[a].kind == Kind::Word && !isKeyword(t[a]))
        return a;
    return npos;
}

// Since this never returns, callers can index the token they have just checked without another
// branch.
[[noreturn]] void badMerge(const std::string &expected)
{
    throw OracleError(905, "ORA-00905: missing keyword " + expected + " in MERGE");
}

// Returns the position of the word, so that the next search can start right behind it; running out
// of tokens raises the same error as finding another word.
std::size_t expectWord(const Tokens &t, std::size_t from, const char *w)
{
    const std::size_t i = nextSignificant(t, from);
    if (i >= t.size() || !t[i].is(w))
        badMerge(w);
    return i;
}

// One WHEN clause of a MERGE, its body still holding the clause's own WHERE, if there is one.
struct MergeClause
{
    // False stands for WHEN NOT MATCHED, the clause that inserts.
    bool matched = false;
    Tokens body; // after THEN: UPDATE SET ... or INSERT (...) VALUES (...)
};

} // namespace

// Gives one UPDATE or INSERT per WHEN clause, in the order written and joined by semicolons, so
// the result can be several statements. "MERGE INTO s.t x USING src y ON (x.id = y.id) WHEN
// MATCHED THEN UPDATE SET x.c = y.c" becomes "UPDATE s.t AS x SET c = y.c FROM src y WHERE (x.id =
// y.id)". A statement that is no MERGE comes back unchanged; a malformed one raises ORA-00905.
Tokens rewriteMerge(const Tokens &t)
{
    const std::size_t merge = nextSignificant(t, 0);
    if (merge >= t.size() || !t[merge].is("MERGE"))
        return t;
    const std::size_t into = expectWord(t, merge + 1, "INTO");
    const std::size_t targetAt = nextSignificant(t, into + 1);
    if (targetAt >= t.size() || !isWordLike(t[targetAt]))
        badMerge("table");
    const std::size_t targetEnd = dottedNameEnd(t, targetAt);
    const Tokens target = slice(t, targetAt, targetEnd);
    const std::size_t alias = aliasAfter(t, targetEnd);
    const std::size_t using_ = expectWord(t, alias == npos ? targetEnd : alias + 1, "USING");
    // The search stays outside parentheses, so the ON of a join within a subquery used as the
    // source is passed over.
    const std::size_t on =
        findAtDepthZero(t, using_ + 1, t.size(), [](const Token &x) { return x.is("ON"); });
    if (on == t.size())
        badMerge("ON");
    const Tokens source = trimmed(t, using_ + 1, on);
    const std::size_t open = nextSignificant(t, on + 1);
    if (open >= t.size() || !t[open].isSymbol("("))
        badMerge("ON (");
    const std::size_t close = matchingParen(t, open);
    // The condition keeps its own parentheses, so an OR inside it stays together when the clause's
    // WHERE is joined to it with AND.
    const Tokens condition = slice(t, open, close + 1);

    // WHEN [NOT] MATCHED THEN ...: each clause runs to the next WHEN of a clause.
    std::vector<MergeClause> clauses;
    for (std::size_t i = nextSignificant(t, close + 1); i < t.size();) {
        if (t[i].isSymbol(";"))
            break;
        if (!t[i].is("WHEN"))
            badMerge("WHEN");
        MergeClause clause;
        std::size_t m = nextSignificant(t, i + 1);
        clause.matched = m < t.size() && t[m].is("MATCHED");
        if (!clause.matched) {
            m = expectWord(t, m, "NOT");
            m = expectWord(t, m + 1, "MATCHED");
        }
        const std::size_t then = expectWord(t, m + 1, "THEN");
        std::size_t end = then + 1;
        for (; end < t.size(); ++end) {
            if (t[end].isSymbol(";"))
                break;
            if (t[end].is("WHEN")) {
                const std::size_t n = nextSignificant(t, end + 1);
                if (n < t.size() && (t[n].is("MATCHED") || t[n].is("NOT")))
                    break;
            }
        }
        clause.body = trimmed(t, then + 1, end);
        clauses.push_back(std::move(clause));
        i = nextSignificant(t, end);
    }
    if (clauses.empty())
        badMerge("WHEN");

    // The alias is needed wherever the condition is evaluated, in the UPDATE and in the NOT EXISTS
    // subquery; the INSERT INTO itself names the bare target.
    Tokens targetWithAlias = target;
    if (alias != npos)
        append(targetWithAlias, {space(), word("AS"), space(), t[alias]});
    Tokens out;
    auto add = [&out](std::initializer_list<Token> more) { out.insert(out.end(), more); };
    for (const MergeClause &clause : clauses) {
        if (!out.empty())
            add({symbol(";"), space()});
        const Tokens &b = clause.body;
        const std::size_t verb = nextSignificant(b, 0);
        // Without a WHERE this is the size of the body, so the same position also serves as the
        // end of the SET list below.
        const std::size_t where =
            findAtDepthZero(b, verb, b.size(), [](const Token &x) { return x.is("WHERE"); });
        Tokens extra; // the clause's own WHERE
        if (where < b.size())
            extra = trimmed(b, where + 1, b.size());
        if (clause.matched) {
            // Looking for SET first also covers an empty body: expectWord raises before the next
            // line indexes the verb.
            const std::size_t set = expectWord(b, verb + 1, "SET");
            if (!b[verb].is("UPDATE"))
                badMerge("UPDATE");
            add({word("UPDATE"), space()});
            append(out, targetWithAlias);
            add({space(), word("SET"), space()});
            // SQLite takes only bare column names as assignment targets, so the alias has to go
            // there, while the values to the right of the equals sign keep theirs.
            append(out, unqualifiedTargets(trimmed(b, set + 1, where)));
            add({space(), word("FROM"), space()});
            append(out, source);
            add({space(), word("WHERE"), space()});
            append(out, condition);
        } else {
            if (verb >= b.size() || !b[verb].is("INSERT"))
                badMerge("INSERT");
            const std::size_t values =
                findAtDepthZero(b, verb + 1, b.size(), [](const Token &x) { return x.is("VALUES"); });
            const std::size_t valuesOpen = nextSignificant(b, values + 1);
            if (values == b.size() || valuesOpen >= b.size() || !b[valuesOpen].isSymbol("("))
                badMerge("VALUES");
            add({word("INSERT"), space(), word("INTO"), space()});
            append(out, target);
            // The column list is optional and is taken with its parentheses; when it is left out,
            // the values go to the table's columns in their order.
            const Tokens columns = trimmed(b, verb + 1, values);
            if (!columns.empty()) {
                out.push_back(space());
                append(out, columns);
            }
            add({space(), word("SELECT"), space()});
            // The contents of VALUES (...) become the select list, since they refer to columns of
            // the source, which a plain VALUES could not see. "VALUES (y.id, y.c)" thus gives
            // "SELECT y.id, y.c FROM src y".
            append(out, slice(b, valuesOpen + 1, matchingParen(b, valuesOpen)));
            add({space(), word("FROM"), space()});
            append(out, source);
            // A source row counts as not matched when no target row meets the ON condition, which
            // this subquery tests with the target under its alias.
            add({space(),
                 word("WHERE"),
                 space(),
                 word("NOT"),
                 space(),
                 word("EXISTS"),
                 space(),
                 symbol("("),
                 word("SELECT"),
                 space(),
                 {Kind::Number, "1"},
                 space(),
                 word("FROM"),
                 space()});
            append(out, targetWithAlias);
            add({space(), word("WHERE"), space()});
            append(out, condition);
            out.push_back(symbol(")"));
        }
        // The parentheses keep an OR in the clause's own WHERE from escaping the AND: "WHERE a = 1
        // OR b = 2" is added as "AND (a = 1 OR b = 2)".
        if (!extra.empty()) {
            add({space(), word("AND"), space(), symbol("(")});
            append(out, extra);
            out.push_back(symbol(")"));
        }
    }
    return out;
}

// Makes "UPDATE s.t x SET x.c = 1" into "UPDATE s.t AS x SET c = 1", because SQLite wants the AS
// before an alias here and no qualifier on a target. A DELETE gets only the AS; other statements
// are left alone.
void rewriteDmlAliases(Tokens &t)
{
    const std::size_t verb = nextSignificant(t, 0);
    if (verb >= t.size() || !(t[verb].is("UPDATE") || t[verb].is("DELETE")))
        return;
    std::size_t name = nextSignificant(t, verb + 1);
    if (name < t.size() && t[name].is("FROM"))
        name = nextSignificant(t, name + 1);
    if (name >= t.size() || !isWordLike(t[name]))
        return;
    const std::size_t alias = aliasAfter(t, dottedNameEnd(t, name));
    if (alias != npos)
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(alias), {word("AS"), space()});
    if (!t[verb].is("UPDATE"))
        return;
    // Searched after the AS went in, since that shifts what follows it; the verb stands ahead of
    // the insertion, so its position still holds.
    const std::size_t set = findAtDepthZero(t, verb, t.size(), [](const Token &x) { return x.is("SET"); });
    if (set == t.size())
        return;
    // A WHERE inside a subquery on the value side is in parentheses and does not end the list;
    // with neither WHERE nor semicolon the list runs to the end of the statement.
    const std::size_t end = findAtDepthZero(t, set + 1, t.size(),
                                            [](const Token &x) { return x.is("WHERE") || x.isSymbol(";"); });
    const Tokens list = unqualifiedTargets(slice(t, set + 1, end));
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(set + 1), t.begin() + static_cast<std::ptrdiff_t>(end));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(set + 1), list.begin(), list.end());
}

// Turns "TRIM(LEADING '0' FROM x)" into "ora_trim('LEADING', x, '0')": the mode becomes a text
// argument and the trimmed value moves ahead of the set. The scan then goes on inside the new
// call, so a TRIM nested in an operand is rewritten in its turn.
void rewriteTrimFrom(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("TRIM"))
            continue;
        const std::size_t open = nextSignificant(t, i + 1);
        if (open >= t.size() || !t[open].isSymbol("("))
            continue;
        const std::size_t close = matchingParen(t, open);
        const std::size_t from =
            findAtDepthZero(t, open + 1, close, [](const Token &x) { return x.is("FROM"); });
        if (from == close)
            continue; // TRIM(s)
        // A FROM was found before the closing parenthesis, so this position is in range even for
        // "TRIM(FROM x)", where it is the FROM itself and the mode stays BOTH.
        std::size_t setStart = nextSignificant(t, open + 1);
        std::string mode = "BOTH";
        if (isClauseWord(t[setStart], {"LEADING", "TRAILING", "BOTH"})) {
            mode = t[setStart].upper();
            ++setStart;
        }
        // Empty when only a mode or nothing stands before FROM, as in "TRIM(BOTH FROM x)"; a
        // single space is then the character to trim.
        Tokens set = trimmed(t, setStart, from);
        if (set.empty())
            set = {literal(" ")};
        Tokens call = {word("ora_trim"), symbol("("), literal(mode), symbol(","), space()};
        append(call, trimmed(t, from + 1, close));
        append(call, {symbol(","), space()});
        append(call, set);
        call.push_back(symbol(")"));
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i),
                t.begin() + static_cast<std::ptrdiff_t>(close + 1));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), call.begin(), call.end());
    }
}

// Replaces the call, along with a WITHIN GROUP (...) behind it, by one group_concat: "LISTAGG(x,
// ';') WITHIN GROUP (ORDER BY y)" becomes "group_concat(x, ';')".
void rewriteListagg(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("LISTAGG"))
            continue;
        const std::size_t open = nextSignificant(t, i + 1);
        if (open >= t.size() || !t[open].isSymbol("("))
            continue;
        const std::size_t close = matchingParen(t, open);
        // Only a comma of the call itself counts: "LISTAGG(NVL(a, b))" has one argument. The two
        // cases must be told apart because group_concat puts commas between the values when it is
        // given no separator.
        const bool withSeparator =
            findAtDepthZero(t, open + 1, close, [](const Token &x) { return x.isSymbol(","); }) != close;
        std::size_t end = close + 1;
        const std::size_t within = nextSignificant(t, close + 1);
        if (within < t.size() && t[within].is("WITHIN")) {
            const std::size_t group = nextSignificant(t, within + 1);
            // A statement that stops after WITHIN has no group token to step over, so the size
            // stands in for the position and the next test fails.
            const std::size_t orderOpen = group < t.size() ? nextSignificant(t, group + 1) : t.size();
            if (orderOpen < t.size() && t[orderOpen].isSymbol("("))
                end = matchingParen(t, orderOpen) + 1;
        }
        Tokens call = {word("group_concat"), symbol("(")};
        append(call, trimmed(t, open + 1, close));
        if (!withSeparator) // Oracle's default separator is none
            append(call, {symbol(","), space(), literal("")});
        call.push_back(symbol(")"));
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), call.begin(), call.end());
    }
}

// Makes "TABLE(p.f(1))" a direct call of f under its full dotted name, quoted as a single
// identifier. Returns the names called in the order met, with one entry per call, so a function
// used twice is listed twice. The arguments are scanned afterwards, so a TABLE(...) among them is
// handled too.
std::vector<std::string> rewriteTableFunctions(Tokens &t, const TranslationContext &context)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("TABLE"))
            continue;
        const std::size_t open = nextSignificant(t, i + 1);
        if (open >= t.size() || !t[open].isSymbol("("))
            continue;
        const std::size_t close = matchingParen(t, open);
        const std::size_t nameAt = nextSignificant(t, open + 1);
        if (nameAt >= close || !isWordLike(t[nameAt]))
            continue;
        const std::size_t nameEnd = dottedNameEnd(t, nameAt);
        const std::string name = dottedName(t, nameAt, nameEnd);
        const std::size_t callOpen = nextSignificant(t, nameEnd);
        // An unset callback knows no table functions, so any such call raises the same error as an
        // unknown name.
        if (!context.isTableFunction || !context.isTableFunction(name))
            throw OracleError(904, "ORA-00904: \"" + name + "\": invalid identifier");
        names.push_back(name);
        Tokens call = {quotedName(name)};
        // Oracle lets a function without arguments be named without parentheses, so "TABLE(f)"
        // gets an empty pair to make it a call.
        if (callOpen < close && t[callOpen].isSymbol("("))
            append(call, slice(t, callOpen, matchingParen(t, callOpen) + 1));
        else
            append(call, {symbol("("), symbol(")")});
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i),
                t.begin() + static_cast<std::ptrdiff_t>(close + 1));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), call.begin(), call.end());
    }
    return names;
}

// Judges by the first operand alone. Both positions in sig and the ones given to isDateColumn are
// indexes into t; sig merely leaves out the blanks.
bool isDateExpression(const Tokens &t, const std::vector<std::size_t> &sig,
                      const std::function<bool(std::size_t, std::size_t)> &isDateColumn)
{
    static const std::set<std::string> wrappers = {"TRUNC",    "NVL",      "MAX",      "MIN",   "ADD_MONTHS",
                                                   "LAST_DAY", "COALESCE", "GREATEST", "LEAST", "ROUND"};
    // Each round steps over a function name and its parenthesis: for "NVL(MAX(d), SYSDATE)" k goes
    // from 0 to 2 to 4 and stops on d. These functions give a date when their first argument is
    // one.
    std::size_t k = 0;
    while (k + 1 < sig.size() && t[sig[k]].kind == Kind::Word && wrappers.count(t[sig[k]].upper()) &&
           t[sig[k + 1]].isSymbol("("))
        k += 2;
    if (k >= sig.size())
        return false;
    const Token &core = t[sig[k]];
    const bool date = core.is("SYSDATE") || core.is("TO_DATE") ||
                      (isDateColumn && isWordLike(core) && !isKeyword(core) &&
                       isDateColumn(sig[k], dottedNameEnd(t, sig[k])));
    if (!date)
        return false;
    // A date less a number is a date, but a date less anything else is taken for a number of days:
    // "SYSDATE - 1" passes, "SYSDATE - hired" does not.
    for (std::size_t m = k + 1; m + 1 < sig.size(); ++m)
        if (t[sig[m]].isSymbol("-") && t[sig[m + 1]].kind != Kind::Number)
            return false;
    return true;
}

namespace {

// The tables a statement names ("SCHEMA.TABLE [alias]") and how its column
// references resolve to their declared types.
class ColumnScope
{
public:
    ColumnScope(const Tokens &t, const TranslationContext &context) : t_(t), context_(context)
    {
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!isWordLike(t[i]) || (i >= 2 && t[i - 1].isSymbol(".")))
                continue;
            const std::size_t end = dottedNameEnd(t, i);
            const std::size_t after = nextSignificant(t, end);
            // Three tokens are a name, a dot and a name. The schema check tells SCHEMA.TABLE from
            // an alias and its column, and a parenthesis behind it marks a function call instead
            // of a table.
            if (end == i + 3 && isSchemaName(partName(t[i])) &&
                !(after < t.size() && t[after].isSymbol("("))) {
                const std::string table = dottedName(t, i, end);
                tables_.push_back(table);
                names_[partName(t[end - 1])] = table;
                if (const std::size_t a = aliasAfter(t, end); a != npos)
                    names_[t[a].upper()] = table;
            }
            // Moves to the last part of the name, so that its later parts are not read as names of
            // their own.
            i = end - 1;
        }
    }

    // Type of the column reference [from, to); nothing when unknown.
    std::optional<ColumnType> typeOf(std::size_t from, std::size_t to) const
    {
        if (!context_.columnType || tables_.empty())
            return std::nullopt;
        std::vector<std::string> parts;
        // Name parts and dots alternate, so a step of two reads the names only: E.SALARY spans
        // three tokens and gives two parts.
        for (std::size_t i = from; i < to; i += 2)
            parts.push_back(partName(t_[i]));
        if (parts.size() == 1) {
            // The first table, in the order the statement names them, that has a column of this
            // name decides the type.
            for (const std::string &table : tables_)
                if (auto type = context_.columnType(table, parts[0]))
                    return type;
            return std::nullopt;
        }
        if (parts.size() == 2) {
            auto it = names_.find(parts[0]);
            return it == names_.end() ? std::nullopt : context_.columnType(it->second, parts[1]);
        }
        if (parts.size() == 3)
            return context_.columnType(parts[0] + "." + parts[1], parts[2]);
        return std::nullopt;
    }

    // The table a qualifier (an alias or a table's own name) names; empty when none.
    std::string tableNamed(const std::string &qualifier) const
    {
        const auto it = names_.find(qualifier);
        return it == names_.end() ? std::string() : it->second;
    }
    // The table an unqualified column belongs to: the one the statement
    // names first when it is an UPDATE or DELETE, or its only table; empty
    // when that is unclear.
    std::string tableOfUnqualified() const
    {
        if (tables_.empty())
            return {};
        const std::size_t first = nextSignificant(t_, 0);
        const bool dml = first < t_.size() && (t_[first].is("UPDATE") || t_[first].is("DELETE"));
        // A table joined to itself is listed twice but is still only one table, so the names are
        // compared, not counted.
        const bool one = std::all_of(tables_.begin(), tables_.end(),
                                     [this](const std::string &table) { return table == tables_.front(); });
        return dml || one ? tables_.front() : std::string();
    }

private:
    // Held by reference and indexed by typeOf, so positions passed there must belong to the tokens
    // as they are at that moment; the names in the two members below are copies and survive edits.
    const Tokens &t_;
    const TranslationContext &context_;
    std::vector<std::string> tables_;
    std::map<std::string, std::string> names_; // alias or short name -> table
};

} // namespace

namespace {

// Whether [from, to) is a whole item of a select list without an alias of
// its own: after SELECT, DISTINCT or a comma of that list, before a comma or
// FROM.
bool unaliasedSelectItem(const Tokens &t, std::size_t from, std::size_t to)
{
    const std::size_t before = previousSignificant(t, from);
    const std::size_t after = nextSignificant(t, to);
    if (before == npos || after >= t.size() || !(t[after].isSymbol(",") || t[after].is("FROM")))
        return false;
    if (!(t[before].isSymbol(",") || t[before].is("SELECT") || t[before].is("DISTINCT")))
        return false;
    int depth = 0;
    // Walks back to find what the item belongs to. In "COALESCE(a, ORA_ROWSCN, b)" the commas look
    // like those of a select list, but an opening parenthesis without its closing one comes before
    // any SELECT, so the answer is no. In "ORDER BY a, ORA_ROWSCN, b" the word ORDER decides it.
    for (std::size_t k = before + 1; k-- > 0;) {
        if (t[k].isSymbol(")"))
            ++depth;
        else if (t[k].isSymbol("(") && depth-- == 0)
            return false;
        else if (depth == 0 && t[k].is("SELECT"))
            return true;
        else if (depth == 0 &&
                 isClauseWord(t[k], {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "SET", "ON", "JOIN", "INTO",
                                     "VALUES", "USING", "UNION", "INTERSECT", "MINUS", "EXCEPT"}))
            return false;
    }
    return false;
}

// ora_rowscn over the columns, each qualified as `qualifier` says; nested
// by a hundred, below SQLite's limit on a function's arguments.
Tokens rowVersionCall(const Tokens &qualifier, const std::vector<std::string> &columns)
{
    constexpr std::size_t perCall = 100;
    Tokens call;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Every hundredth column opens a new call with the previous one as its first argument: 250
        // columns give ora_rowscn(ora_rowscn(ora_rowscn(100 columns), 100 columns), 50 columns).
        // No call thus has more than 101 arguments.
        if (c % perCall == 0) {
            Tokens inner = {word("ora_rowscn"), symbol("(")};
            if (c > 0) {
                append(inner, call);
                inner.push_back(symbol(","));
            }
            call = std::move(inner);
        } else {
            call.push_back(symbol(","));
        }
        append(call, qualifier);
        const Token name = word(columns[c]);
        // A column named like a keyword would not parse bare, so it is quoted.
        call.push_back(isKeyword(name) ? quotedName(columns[c]) : name);
        // Closes each level exactly once, on its hundredth column or on the last of all; when both
        // fall together, as with 100 columns, one parenthesis is still right.
        if (c + 1 == columns.size() || (c + 1) % perCall == 0)
            call.push_back(symbol(")"));
    }
    return call;
}

} // namespace

void rewriteRowVersions(Tokens &t, const TranslationContext &context)
{
    if (!context.columnNames ||
        std::none_of(t.begin(), t.end(), [](const Token &x) { return x.is("ORA_ROWSCN"); }))
        return;
    const ColumnScope scope(t, context);
    // Taken before the first edit, since it reads the statement's first word and the tables from
    // the tokens as they were written.
    const std::string unqualified = scope.tableOfUnqualified();
    for (std::size_t i = t.size(); i-- > 0;) {
        if (!t[i].is("ORA_ROWSCN"))
            continue;
        std::size_t from = i;
        while (from >= 2 && t[from - 1].isSymbol(".") && isWordLike(t[from - 2]))
            from -= 2;
        // Bare, by alias or short name, or by schema and table.
        const std::size_t qualifiers = (i - from) / 2;
        // The tokens before the word come in pairs of name and dot: in S.T.ORA_ROWSCN there are
        // four, so two qualifiers, and the table is S.T without the last dot.
        const std::string table = qualifiers == 0   ? unqualified
                                  : qualifiers == 1 ? scope.tableNamed(partName(t[from]))
                                  : qualifiers == 2 ? dottedName(t, from, i - 1)
                                                    : std::string();
        const std::vector<std::string> columns =
            table.empty() ? std::vector<std::string>() : context.columnNames(table);
        if (columns.empty())
            continue; // a derived table's own column of that name
        Tokens call = rowVersionCall(slice(t, from, i), columns);
        // The alias keeps the result column's name, which would otherwise be the text of the call.
        // The test has to come before the splice, while from and i still mark the reference.
        if (unaliasedSelectItem(t, from, i + 1))
            append(call, {space(), word("ORA_ROWSCN")});
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(from),
                t.begin() + static_cast<std::ptrdiff_t>(i + 1));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), call.begin(), call.end());
    }
}

namespace {

// Whether the table named at i is the optional side of a LEFT [OUTER] JOIN.
bool leftJoined(const Tokens &t, std::size_t i)
{
    std::size_t k = previousSignificant(t, i);
    if (k == npos || !t[k].is("JOIN"))
        return false;
    k = previousSignificant(t, k);
    if (k != npos && t[k].is("OUTER"))
        k = previousSignificant(t, k);
    return k != npos && t[k].is("LEFT");
}

} // namespace

namespace {

// Whether the JOIN at i is an outer one.
bool outerJoin(const Tokens &t, std::size_t i)
{
    std::size_t k = previousSignificant(t, i);
    if (k != npos && t[k].is("OUTER"))
        k = previousSignificant(t, k);
    return k != npos && (t[k].is("LEFT") || t[k].is("RIGHT") || t[k].is("FULL"));
}

// "Q.C" at i: its qualifier and column, upper case; empty when none.
std::pair<std::string, std::string> qualifiedColumn(const Tokens &t, const std::vector<std::size_t> &sig,
                                                    std::size_t at)
{
    if (at + 2 >= sig.size() || !isWordLike(t[sig[at]]) || !t[sig[at + 1]].isSymbol(".") ||
        !isWordLike(t[sig[at + 2]]))
        return {};
    return {partName(t[sig[at]]), partName(t[sig[at + 2]])};
}

// The columns an inner join's ON compares for equality ("... ON A.X = B.Y
// AND ..."): a row of the join has neither NULL.
std::set<std::pair<std::string, std::string>> equatedByInnerJoins(const Tokens &t)
{
    // The qualifier is stored as written, alias or table name, so a later lookup matches only when
    // it uses the same one.
    std::set<std::pair<std::string, std::string>> equated;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("JOIN") || outerJoin(t, i))
            continue;
        // Stopping at another JOIN, a WHERE or a closing parenthesis keeps a join without a
        // condition of its own from borrowing the ON of a later one.
        const std::size_t on = findAtDepthZero(t, i + 1, t.size(), [](const Token &x) {
            return x.is("ON") || x.is("JOIN") || x.is("WHERE") || x.isSymbol(")");
        });
        if (on >= t.size() || !t[on].is("ON"))
            continue;
        const std::size_t end = findAtDepthZero(t, on + 1, t.size(), [](const Token &x) {
            for (const char *w : {"JOIN", "LEFT", "RIGHT", "FULL", "INNER", "CROSS", "WHERE", "GROUP",
                                  "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT"})
                if (x.is(w))
                    return true;
            return x.isSymbol(")") || x.isSymbol(";");
        });
        for (std::size_t from = on + 1; from < end;) {
            const std::size_t to = findAtDepthZero(t, from, end, [](const Token &x) { return x.is("AND"); });
            const auto sig = significantIn(t, from, to);
            const auto left = qualifiedColumn(t, sig, 0), right = qualifiedColumn(t, sig, 4);
            // Exactly seven tokens, "A . X = B . Y", with the equals sign fourth. A longer term
            // such as "A.X = B.Y OR A.Z = 1" proves nothing about either column and is passed
            // over.
            if (sig.size() == 7 && t[sig[3]].isSymbol("=") && !left.first.empty() && !right.first.empty()) {
                equated.insert(left);
                equated.insert(right);
            }
            from = to + 1;
        }
    }
    return equated;
}

} // namespace

// The returned function says true only when the column is known not to be NULL; false also covers
// what is unknown. It is asked by qualifier and column, and judges the statement as a whole, so
// one name used in two subqueries counts as unclear.
NeverNull neverNullColumnsOf(const Tokens &t, const TranslationContext &context)
{
    const auto unknown = [](const std::string &, const std::string &) { return false; };
    if (!context.isNotNull)
        return unknown;
    struct Source
    {
        std::string table;
        bool nullable = false; // an outer join's optional side, or two tables under one name
    };
    auto sources = std::make_shared<std::map<std::string, Source>>();
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A right or full join may leave any table's side empty.
        if (t[i].is("RIGHT") || t[i].is("FULL"))
            return unknown;
        // A derived table's columns are whatever its select gives, NULL included.
        if (t[i].isSymbol(")")) {
            if (const std::size_t a = aliasAfter(t, i + 1); a != npos)
                (*sources)[t[a].upper()].nullable = true;
            continue;
        }
        if (!isWordLike(t[i]) || (i >= 2 && t[i - 1].isSymbol(".")))
            continue;
        const std::size_t end = dottedNameEnd(t, i);
        const std::size_t after = nextSignificant(t, end);
        if (end == i + 3 && isSchemaName(partName(t[i])) && !(after < t.size() && t[after].isSymbol("("))) {
            const std::string table = dottedName(t, i, end);
            const bool optional = leftJoined(t, i);
            const auto nameAs = [&](const std::string &qualifier) {
                auto [it, added] = sources->try_emplace(qualifier, Source{table, optional});
                // With two tables under one name there is no telling which is meant, so the name
                // is given up, even if both were declared NOT NULL.
                if (!added)
                    it->second.nullable = true;
            };
            // One table answers to up to three names: S.T, T and its alias.
            nameAs(table);
            nameAs(partName(t[end - 1]));
            if (const std::size_t a = aliasAfter(t, end); a != npos)
                nameAs(t[a].upper());
        }
        i = end - 1;
    }
    auto equated =
        std::make_shared<const std::set<std::pair<std::string, std::string>>>(equatedByInnerJoins(t));
    // The shared pointers and the copied callback make the function independent of t and context,
    // which may change or go away before it is called.
    return [sources, equated, isNotNull = context.isNotNull](const std::string &qualifier,
                                                             const std::string &column) {
        const auto it = sources->find(qualifier);
        return it != sources->end() && !it->second.nullable &&
               (isNotNull(it->second.table, column) || equated->count({qualifier, column}));
    };
}

namespace {

// Other means that nothing is known and the comparison is left as written; it includes dates,
// keywords such as NULL and columns of unknown type.
enum class OperandKind { Other, NumberLiteral, TextLiteral, Parameter, NumberColumn, TextColumn };

// The range means something only when kind is not Other.
struct Operand
{
    std::size_t from = npos, to = npos;
    OperandKind kind = OperandKind::Other;
};

// An operand next to one of these is just a piece of a larger expression: in "a + b = '5'" the b
// alone is not what is compared.
bool isOperator(const Token &x)
{
    return x.kind == Kind::Symbol &&
           (x.text == "+" || x.text == "-" || x.text == "*" || x.text == "/" || x.text == "||");
}

// =, <>, !=, ^=, <, >, <= or >=; asked of every token of a statement.
bool isComparison(const Token &x)
{
    const std::string &s = x.text;
    if (x.kind != Kind::Symbol || s.empty() || s.size() > 2)
        return false;
    const char second = s.size() > 1 ? s[1] : '\0';
    switch (s[0]) {
    case '=':
        return second == '\0';
    case '<':
        return second == '\0' || second == '>' || second == '=';
    case '>':
        return second == '\0' || second == '=';
    case '!':
    case '^':
        return second == '=';
    default:
        return false;
    }
}

OperandKind classify(const Tokens &t, std::size_t from, std::size_t to, const ColumnScope &scope)
{
    const Token &x = t[from];
    if (x.kind == Kind::Number)
        return OperandKind::NumberLiteral;
    if (x.kind == Kind::String)
        return OperandKind::TextLiteral;
    if (x.kind == Kind::Param)
        return OperandKind::Parameter;
    if (!isWordLike(x) || isKeyword(x))
        return OperandKind::Other;
    // A column whose type the schema does not tell must not be guessed at, since a conversion put
    // around the wrong operand would change the comparison.
    const auto type = scope.typeOf(from, to);
    if (!type)
        return OperandKind::Other;
    if (*type == ColumnType::Number)
        return OperandKind::NumberColumn;
    if (*type == ColumnType::Varchar2 || *type == ColumnType::Char)
        return OperandKind::TextColumn;
    return OperandKind::Other;
}

// The simple operand (literal, parameter, column) ending just before op.
Operand leftOperand(const Tokens &t, std::size_t op, const ColumnScope &scope)
{
    Operand o;
    std::size_t last = previousSignificant(t, op);
    if (last == npos)
        return o;
    std::size_t first = last;
    if (isWordLike(t[last]))
        while (first >= 2 && t[first - 1].isSymbol(".") && isWordLike(t[first - 2]))
            first -= 2;
    else if (t[last].kind != Kind::Number && t[last].kind != Kind::String && t[last].kind != Kind::Param)
        return o;
    // In "SET n = '5', m = 1" the names follow SET and a comma, so both are ruled out as
    // comparisons, just as the tail of an arithmetic expression is.
    const std::size_t before = previousSignificant(t, first);
    // An assignment target of a SET list is no comparison.
    if (before != npos && (isOperator(t[before]) || t[before].is("SET") || t[before].isSymbol(",")))
        return o;
    o.from = first;
    o.to = last + 1;
    o.kind = classify(t, first, last + 1, scope);
    return o;
}

Operand rightOperand(const Tokens &t, std::size_t op, const ColumnScope &scope)
{
    Operand o;
    const std::size_t first = nextSignificant(t, op + 1);
    if (first >= t.size())
        return o;
    std::size_t end = first + 1;
    if (isWordLike(t[first]))
        end = dottedNameEnd(t, first);
    else if (t[first].kind != Kind::Number && t[first].kind != Kind::String && t[first].kind != Kind::Param)
        return o;
    const std::size_t after = nextSignificant(t, end);
    // A parenthesis here means the name is a function being called, and an operator means the
    // value goes on: neither "n = f(1)" nor "n = '5' || x" has a simple right side.
    if (after < t.size() && (isOperator(t[after]) || t[after].isSymbol("(")))
        return o;
    o.from = first;
    o.to = end;
    o.kind = classify(t, first, end, scope);
    return o;
}

bool numeric(OperandKind k)
{
    return k == OperandKind::NumberLiteral || k == OperandKind::NumberColumn;
}

// The function that converts the other operand of a number, or nothing.
const char *conversionAgainstNumber(OperandKind k)
{
    switch (k) {
    case OperandKind::TextLiteral:
    case OperandKind::Parameter:
        return "ora_coerce_number";
    case OperandKind::TextColumn:
        return "TO_NUMBER";
    // Two numbers need no conversion, so a numeric operand yields nothing, and at most one side of
    // a comparison gets wrapped.
    default:
        return nullptr;
    }
}

// An edit noted for later: function goes around [from, to), or, when it is null, the date format
// argument goes in at from.
struct Wrap
{
    std::size_t from, to;
    const char *function;
};

} // namespace

// Makes "s.n = '5'" compare with ora_coerce_number('5') when n is a number column, and gives
// "TO_CHAR(d)" of a date the session's format as a second argument. It works in two passes: the
// first only notes positions, because looking up types reads the tokens by index, and the second
// inserts.
void rewriteTypedExpressions(Tokens &t, const TranslationContext &context)
{
    const ColumnScope scope(t, context);
    std::vector<Wrap> wraps;
    std::vector<std::size_t> dateFormats; // where ", ora_date_format()" goes
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].is("TO_CHAR")) {
            const std::size_t open = nextSignificant(t, i + 1);
            if (open >= t.size() || !t[open].isSymbol("("))
                continue;
            const std::size_t close = matchingParen(t, open);
            const bool oneArgument =
                findAtDepthZero(t, open + 1, close, [](const Token &x) { return x.isSymbol(","); }) == close;
            const auto isDateColumn = [&](std::size_t from, std::size_t to) {
                return scope.typeOf(from, to) == ColumnType::Date;
            };
            // The position noted is that of the closing parenthesis, so what is inserted there
            // becomes the call's last argument: TO_CHAR(d, ora_date_format()).
            if (oneArgument && isDateExpression(t, significantIn(t, open + 1, close), isDateColumn))
                dateFormats.push_back(close);
            continue;
        }
        if (!isComparison(t[i]))
            continue;
        const Operand left = leftOperand(t, i, scope), right = rightOperand(t, i, scope);
        if (left.kind == OperandKind::Other || right.kind == OperandKind::Other)
            continue;
        if (numeric(left.kind))
            if (const char *f = conversionAgainstNumber(right.kind))
                wraps.push_back({right.from, right.to, f});
        if (numeric(right.kind))
            if (const char *f = conversionAgainstNumber(left.kind))
                wraps.push_back({left.from, left.to, f});
    }
    for (std::size_t close : dateFormats)
        wraps.push_back({close, close, nullptr});
    // Going from the highest position down, an insertion moves only tokens already dealt with, and
    // the positions still to come stay right.
    std::sort(wraps.begin(), wraps.end(), [](const Wrap &a, const Wrap &b) { return a.from > b.from; });
    for (const Wrap &w : wraps) {
        if (!w.function) {
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(w.from),
                     {symbol(","), space(), word("ora_date_format"), symbol("("), symbol(")")});
            continue;
        }
        // The closing parenthesis goes in first; putting the function name in front beforehand
        // would have shifted w.to by two.
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(w.to), symbol(")"));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(w.from), {word(w.function), symbol("(")});
    }
}

} // namespace dbserver
