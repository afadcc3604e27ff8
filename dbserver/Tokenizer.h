#pragma once

// Splits Oracle SQL text into tokens, keeping string literals, quoted names
// and comments exactly as written so that a rewrite never touches them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbserver {

// SQL's words are ASCII: bytes past it are left as they are.
[[gnu::always_inline]] inline char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Token
{
    enum class Kind : unsigned char { Word, QuotedName, String, Number, Param, Comment, Space, Symbol };

    Token() = default;
    Token(Kind k, std::string t) : kind(k), text(std::move(t)) {}

    Kind kind = Kind::Symbol;
    // A word or parameter the tokenizer read: named in upper case whatever
    // case it was written in. A word a rewrite writes is named as written.
    bool caseFolded = false;
    std::string text; // as written (for Param: the name without the colon)
    // A table name written "NAME@LINK": the link, upper case (the "@LINK"
    // tokens themselves are taken out before the rewrites read the text).
    // Null for every other token: a pointer, as every rewrite copies and
    // moves tokens and hardly any names a link.
    std::shared_ptr<const std::string> link;

    // Word: its upper-case name; Param: the parameter's; empty for the rest.
    // Made when asked, as most tokens are only compared.
    std::string upper() const;

    // Inlined at every call, where the compared word's length is known: the
    // rewrites ask these of every token, many times a statement. `word` is
    // upper case.
    [[gnu::always_inline]] bool is(std::string_view word) const
    {
        return kind == Kind::Word && text.size() == word.size() &&
               (caseFolded ? foldsTo(word) : text == word);
    }
    [[gnu::always_inline]] bool isSymbol(std::string_view s) const
    {
        return kind == Kind::Symbol && text == s;
    }
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }

private:
    [[gnu::always_inline]] bool foldsTo(std::string_view word) const
    {
        for (std::size_t i = 0; i < word.size(); ++i)
            if (upperAscii(text[i]) != word[i])
                return false;
        return true;
    }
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
