/*
 * Answers questions about positions in a token list: whether a word is reserved, where a
 * parenthesised group or dotted name ends, and which tokens are neither blanks nor comments. The
 * functions take and return indexes into the caller's vector and change nothing in it. An index
 * therefore goes stale once a rewrite inserts or erases tokens before it.
 */
#include "TokenEdit.h"

#include "Translator.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace dbserver::tokens {

namespace {

constexpr std::string_view keywordList[] = {
    "SELECT", "FROM",   "WHERE",    "AND",    "OR",     "NOT",   "AS",        "ON",    "JOIN",    "LEFT",
    "RIGHT",  "INNER",  "OUTER",    "FULL",   "CROSS",  "IS",    "IN",        "LIKE",  "BETWEEN", "THEN",
    "ELSE",   "WHEN",   "END",      "BY",     "ORDER",  "GROUP", "HAVING",    "UNION", "ALL",     "INTERSECT",
    "EXCEPT", "MINUS",  "DISTINCT", "SET",    "VALUES", "INTO",  "DESC",      "ASC",   "NULLS",   "LIMIT",
    "EXISTS", "INSERT", "UPDATE",   "DELETE", "ESCAPE", "OVER",  "PARTITION", "WITH",  "USING",   "FOR"};

// Worked out at compile time (9, from INTERSECT and PARTITION), so adding a longer keyword also
// enlarges the stack buffer in isKeyword.
constexpr std::size_t longestKeyword =
    std::max_element(std::begin(keywordList), std::end(keywordList),
                     [](std::string_view a, std::string_view b) { return a.size() < b.size(); })
        ->size();

} // namespace

bool isKeyword(const Token &t)
{
    static const std::unordered_set<std::string_view> words(std::begin(keywordList), std::end(keywordList));
    // The length test also keeps the folding loop below inside its buffer.
    if (t.kind != Kind::Word || t.text.size() > longestKeyword)
        return false;
    // A word made by a rewrite has to match as written: "from" built with word() is no keyword.
    if (!t.caseFolded)
        return words.count(t.text) > 0;
    // Asked of most words of a statement: a word the tokenizer read is folded
    // on the stack rather than into a string of its own.
    char folded[longestKeyword];
    for (std::size_t i = 0; i < t.text.size(); ++i)
        folded[i] = upperAscii(t.text[i]);
    return words.count(std::string_view(folded, t.text.size())) > 0;
}

std::size_t matchingParen(const Tokens &t, std::size_t open)
{
    int depth = 0;
    // The scan starts on the "(" itself, so depth is 1 before any ")" counts. In "(a(b)c)" the
    // first ")" lowers it from 2 to 1 and the second to 0.
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")") && --depth == 0)
            return i;
    }
    return t.size() - 1;
}

std::vector<std::size_t> significantIn(const Tokens &t, std::size_t from, std::size_t to)
{
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i)
        if (!t[i].isBlank())
            out.push_back(i);
    return out;
}

std::size_t previousSignificant(const Tokens &t, std::size_t i)
{
    while (i > 0) {
        --i;
        if (!t[i].isBlank())
            return i;
    }
    return npos;
}

std::size_t dottedNameEnd(const Tokens &t, std::size_t i)
{
    std::size_t j = i;
    // For "A.B.C" at 0, j goes 0, 2, 4 and the result is 5. A blank beside the dot ends the name,
    // and so does "*" after it.
    while (j + 2 < t.size() && t[j + 1].isSymbol(".") && isWordLike(t[j + 2]))
        j += 2;
    return j + 1;
}

std::string dottedName(const Tokens &t, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += t[i].isSymbol(".") ? std::string(".") : partName(t[i]);
    return out;
}

} // namespace dbserver::tokens
