#pragma once

// Splits Oracle SQL text into tokens, keeping string literals, quoted names
// and comments exactly as written so that a rewrite never touches them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbserver {

struct Token
{
    enum class Kind { Word, QuotedName, String, Number, Param, Comment, Space, Symbol };

    Token() = default;
    Token(Kind k, std::string t, std::string u = {}) : kind(k), text(std::move(t)), upper(std::move(u)) {}

    Kind kind = Kind::Symbol;
    std::string text;  // as written (for Param: the name without the colon)
    std::string upper; // Word: upper-case text; Param: upper-case name
    // A table name written "NAME@LINK": the link, upper case (the "@LINK"
    // tokens themselves are taken out before the rewrites read the text).
    std::string link;

    // Inlined at every call, where the compared word's length is known: the
    // rewrites ask these of every token, many times a statement.
    [[gnu::always_inline]] bool is(std::string_view word) const
    {
        return kind == Kind::Word && upper == word;
    }
    [[gnu::always_inline]] bool isSymbol(std::string_view s) const
    {
        return kind == Kind::Symbol && text == s;
    }
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }
};

// Raises OracleError for an unterminated literal or comment, and for
// parentheses nested deeper than 64 levels. "::" becomes
// the symbol ":" (a literal colon), ":name" a parameter.
std::vector<Token> tokenize(std::string_view sql);

std::string joinTokens(const std::vector<Token> &tokens);
// Appends the token as joinTokens writes it.
void appendTokenText(std::string &out, const Token &t);

// The statement's first word in upper case, after blanks and comments;
// empty when it starts with anything else or cannot be tokenized.
std::string firstWord(std::string_view sql);

} // namespace dbserver
