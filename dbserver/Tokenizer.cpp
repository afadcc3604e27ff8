/*
 * Cuts SQL text into tokens in one pass from left to right, the first character of each piece
 * choosing its kind. Blanks and comments become tokens too, so joinTokens gives back the text that
 * tokenize read, except that "::" comes back as ":". Words keep their written case and carry a
 * flag that makes comparisons and upper() fold them. Malformed text raises OracleError from
 * tokenize, while firstWord turns that error into an empty result.
 */
#include "Tokenizer.h"

#include "Driver.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace dbserver {

namespace {

// ASCII classes by hand: the locale's ctype calls cost more than the rest of
// a token, and SQL's words and blanks are ASCII (bytes past it are word
// characters).
bool isAsciiAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool isBlankChar(unsigned char c)
{
    // The range from tab to carriage return also takes in newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isWordStart(unsigned char c)
{
    // The parameter is unsigned so that bytes from 0x80 up compare as such; a UTF-8 letter of
    // several bytes then stays within one word.
    return isAsciiAlpha(c) || c == '_' || c >= 0x80;
}
bool isWordChar(unsigned char c)
{
    return isAsciiAlpha(c) || isDigit(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = upperAscii(c);
    return out;
}

constexpr int maxNesting = 64;

[[noreturn]] void fail(std::string_view what)
{
    throw OracleError(900, "ORA-00900: invalid SQL statement: " + std::string(what));
}

} // namespace

std::string Token::upper() const
{
    // A string literal or quoted name yields an empty text here, so its content cannot be mistaken
    // for a word.
    if (kind != Kind::Word && kind != Kind::Param)
        return {};
    // Without the flag the case is kept: the "rowid" a rewrite writes stays in lower case.
    return caseFolded ? toUpperAscii(text) : text;
}

std::vector<Token> tokenize(std::string_view sql)
{
    std::vector<Token> tokens;
    tokens.reserve(sql.size() / 2 + 1); // a blank between words makes it a token in about three characters
    std::size_t i = 0;
    const std::size_t n = sql.size();
    int depth = 0;
    // Each token's texts are written in place: most fit the string's own
    // buffer, so a token costs no allocation and no move.
    auto push = [&](Token::Kind kind, std::size_t from, std::size_t to) {
        Token &t = tokens.emplace_back(kind, std::string(sql.data() + from, to - from));
        // Marks words and parameters as read from the source; tokens that rewrites build leave the
        // flag false and are compared exactly.
        t.caseFolded = kind == Token::Kind::Word || kind == Token::Kind::Param;
    };
    while (i < n) {
        const unsigned char c = sql[i];
        const std::size_t start = i;
        if (isBlankChar(c)) {
            while (i < n && isBlankChar(static_cast<unsigned char>(sql[i])))
                ++i;
            push(Token::Kind::Space, start, i);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The newline is left for the next token, so dropping the comment later still leaves a
            // blank between its neighbours.
            while (i < n && sql[i] != '\n')
                ++i;
            push(Token::Kind::Comment, start, i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos)
                fail("unterminated comment");
            i = end + 2;
            push(Token::Kind::Comment, start, i);
        } else if (c == '\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    fail("unterminated string literal");
                if (sql[i] == '\'') {
                    // A doubled quote is part of the literal: 'it''s' is one token, kept with both
                    // inner quotes, and only a single quote ends it.
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(Token::Kind::String, start, i);
        } else if (c == '"') {
            const std::size_t end = sql.find('"', i + 1);
            if (end == std::string_view::npos)
                fail("unterminated quoted name");
            i = end + 1;
            push(Token::Kind::QuotedName, start, i);
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < n && (isDigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.'))
                ++i;
            // An "e" belongs to the number only before a digit or sign: "2.5E-3" is one token,
            // while "1em" gives the number 1 and the word em. The step of 2 passes the "e" and the
            // character just tested.
            if (i < n && (sql[i] == 'e' || sql[i] == 'E') && i + 1 < n &&
                (isDigit(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '-' || sql[i + 1] == '+')) {
                i += 2;
                while (i < n && isDigit(static_cast<unsigned char>(sql[i])))
                    ++i;
            }
            push(Token::Kind::Number, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(static_cast<unsigned char>(sql[i])))
                ++i;
            push(Token::Kind::Word, start, i);
        } else if (c == ':') {
            if (i + 1 < n && sql[i + 1] == ':') {
                // Built directly because its text is one colon while the source has two; push
                // would copy both.
                tokens.push_back({Token::Kind::Symbol, ":"});
                i += 2;
            } else if (i + 1 < n && sql[i + 1] == '=') {
                i += 2;
                push(Token::Kind::Symbol, start, i);
            } else if (i + 1 < n && isWordChar(static_cast<unsigned char>(sql[i + 1]))) {
                // Names may start with a digit here, unlike words, so ":1" is a parameter. The
                // slice starts after the colon, which appendTokenText writes back.
                ++i;
                while (i < n && isWordChar(static_cast<unsigned char>(sql[i])))
                    ++i;
                push(Token::Kind::Param, start + 1, i);
            } else {
                ++i;
                push(Token::Kind::Symbol, start, i);
            }
        } else {
            static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "=>", "^="};
            // Operators of two characters must stay whole, as later code compares against texts
            // such as "<=" or "||". The length check comes first so that the last character is
            // never paired with one past the end.
            const bool pair = i + 1 < n && std::any_of(std::begin(twoChar), std::end(twoChar), [&](auto op) {
                                  return op[0] == sql[i] && op[1] == sql[i + 1];
                              });
            i += pair ? 2 : 1;
            // Each level costs the rewrites a pass: a statement nested past
            // any the module writes is refused before it costs more.
            if (c == '(' && ++depth > maxNesting)
                fail("parentheses nested deeper than " + std::to_string(maxNesting) + " levels");
            // Closing lowers the count, so the limit is on depth and not on the number of groups:
            // "(a)(b)" reaches only 1. Parentheses inside literals, quoted names and comments were
            // consumed by the branches above and do not count.
            if (c == ')')
                --depth;
            push(Token::Kind::Symbol, start, i);
        }
    }
    return tokens;
}

void appendTokenText(std::string &out, const Token &t)
{
    if (t.kind == Token::Kind::Param)
        out += ':';
    out += t.text;
}

std::string joinTokens(const std::vector<Token> &tokens)
{
    std::string out;
    for (const Token &t : tokens)
        appendTokenText(out, t);
    return out;
}

std::string firstWord(std::string_view sql)
{
    // A statement that starts with its word needs no tokens: every statement
    // the module prepares asks this first, however long it is.
    std::size_t i = 0;
    while (i < sql.size() && isBlankChar(static_cast<unsigned char>(sql[i])))
        ++i;
    // Nothing after the word is looked at on this path, so a statement with an unterminated
    // literal further on still yields its first word.
    if (i < sql.size() && isWordStart(static_cast<unsigned char>(sql[i]))) {
        std::size_t end = i;
        while (end < sql.size() && isWordChar(static_cast<unsigned char>(sql[end])))
            ++end;
        return toUpperAscii(sql.substr(i, end - i));
    }
    try {
        for (const Token &t : tokenize(sql)) {
            if (t.isBlank())
                continue;
            return t.kind == Token::Kind::Word ? t.upper() : std::string();
        }
    } catch (const OracleError &) {
    }
    return {};
}

} // namespace dbserver
