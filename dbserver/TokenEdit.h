#pragma once

// Small tools for the translator's rewrites: making tokens and finding the
// bounds of parenthesised groups and expressions in a token list.

#include "Driver.h"
#include "Tokenizer.h"

#include <set>
#include <unordered_set>
#include <string>
#include <vector>

namespace dbserver::tokens {

using Kind = Token::Kind;
using Tokens = std::vector<Token>;

constexpr std::size_t npos = static_cast<std::size_t>(-1);

inline Token word(const std::string &text)
{
    return {Kind::Word, text};
}
inline Token symbol(const std::string &text)
{
    return {Kind::Symbol, text};
}
inline Token space()
{
    return {Kind::Space, " "};
}
inline Token literal(const std::string &text)
{
    return {Kind::String, "'" + text + "'"};
}
inline Token quotedName(const std::string &text)
{
    return {Kind::QuotedName, "\"" + text + "\""};
}

[[noreturn]] inline void unsupported(const std::string &what)
{
    throw OracleError(900, "ORA-00900: invalid SQL statement: unsupported construct " + what);
}

inline bool isWordLike(const Token &t)
{
    return t.kind == Kind::Word || t.kind == Kind::QuotedName;
}
// A reserved word, which never names a column or a table.
bool isKeyword(const Token &t);

// A word's upper-case text; a quoted name as written, without its quotes.
inline std::string partName(const Token &t)
{
    if (t.kind == Kind::QuotedName)
        return t.text.substr(1, t.text.size() - 2);
    return t.upper();
}

// Index of the ")" closing the "(" at open (the last index when unclosed).
std::size_t matchingParen(const Tokens &t, std::size_t open);

// Indexes of the significant tokens of [from, to).
std::vector<std::size_t> significantIn(const Tokens &t, std::size_t from, std::size_t to);

// Index of the first significant token before i (npos when none).
std::size_t previousSignificant(const Tokens &t, std::size_t i);

// One past the last token of the dotted name starting at i ("A.B.C").
std::size_t dottedNameEnd(const Tokens &t, std::size_t i);

// The dotted name of [from, to) in upper case ("TELVO_VEN.PEDIDO").
std::string dottedName(const Tokens &t, std::size_t from, std::size_t to);

// Index of the first token at or after from, before to, at parenthesis depth
// zero relative to from, for which found() holds; to when none.
template <typename Found>
std::size_t findAtDepthZero(const Tokens &t, std::size_t from, std::size_t to, Found found)
{
    int depth = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (depth == 0 && found(t[i]))
            return i;
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")"))
            --depth;
    }
    return to;
}

inline Tokens slice(const Tokens &t, std::size_t from, std::size_t to)
{
    return Tokens(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to));
}

inline void append(Tokens &out, const Tokens &more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace dbserver::tokens
