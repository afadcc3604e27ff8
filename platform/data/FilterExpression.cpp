/*
 * Turns a filter text into a tree and tests a dataset's current record against it. The constructor
 * cuts the text into tokens and Parser builds the tree from them by recursive descent; Evaluate
 * then walks the tree without parsing again. Syntax errors therefore surface on construction,
 * while fields are looked up, and text literals converted to a number or date, only during
 * evaluation.
 */
#include "FilterExpression.h"

#include "Conversions.h"
#include "TDataSet.h"

#include <vector>

// And and Or use both children, Not only the left one. Compare is a leaf and uses field, op and
// literal instead.
struct FilterExpression::Node
{
    enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    QString field;
    QString op;
    Variant literal; // Null for "= NULL"
};

namespace {

struct Token
{
    enum class Kind { Name, Text, Number, Op, Open, Close, End } kind = Kind::End;
    QString text;
};

// Each branch consumes one token and leaves i just past it; a character that fits no branch
// raises. Quotes are dropped, but the Text kind remains, so 'AND' in quotes is never taken for a
// keyword.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> tokens;
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            for (++i; i < s.size(); ++i) {
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    break;
                }
                text += s[i];
            }
            // The loop stops on the closing quote, so reaching the end of the text means there was
            // none.
            if (i >= s.size())
                DatabaseError(QStringLiteral("Unterminated string in filter: %1").arg(s));
            ++i;
            tokens.push_back({Token::Kind::Text, text});
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < s.size() &&
                                   s[i + 1].isDigit())) {
            // A minus sign or point gets here only with a digit right after it. It belongs to the
            // literal, as the grammar has no arithmetic.
            int end = i + 1;
            while (end < s.size() && (s[end].isDigit() || s[end] == QLatin1Char('.')))
                ++end;
            tokens.push_back({Token::Kind::Number, s.mid(i, end - i)});
            i = end;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int end = i + 1;
            while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == QLatin1Char('_')))
                ++end;
            tokens.push_back({Token::Kind::Name, s.mid(i, end - i)});
            i = end;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.push_back({c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close, QString(c)});
            ++i;
        } else if (QStringLiteral("=<>").contains(c)) {
            // The two-character operators are tried first, or "<=" would split into "<" and "=".
            QString op(c);
            if (i + 1 < s.size() &&
                (s.mid(i, 2) == QLatin1String("<>") || s.mid(i, 2) == QLatin1String("<=") ||
                 s.mid(i, 2) == QLatin1String(">=")))
                op = s.mid(i, 2);
            tokens.push_back({Token::Kind::Op, op});
            i += op.size();
        } else {
            DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(s));
        }
    }
    // A default Token is an End. It closes the list so that Peek can look ahead without checking
    // bounds.
    tokens.push_back({});
    return tokens;
}

// One method for each level of binding: ParseOr calls ParseAnd, which calls ParseFactor, so NOT
// binds tightest, then AND, then OR. "A = 1 OR B = 2 AND C = 3" becomes Or(A, And(B, C)). Pos_
// moves only forward.
class Parser
{
public:
    Parser(const QString &text) : Text_(text), Tokens_(tokenize(text)) {}

    std::unique_ptr<FilterExpression::Node> Parse()
    {
        auto node = ParseOr();
        // A complete expression may still be followed by something, as in "A = 1 B = 2" or a stray
        // closing parenthesis.
        if (Peek().kind != Token::Kind::End)
            Fail();
        return node;
    }

private:
    using Node = FilterExpression::Node;

    const Token &Peek() const { return Tokens_[Pos_]; }
    bool IsKeyword(const char *word) const
    {
        return Peek().kind == Token::Kind::Name &&
               Peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void Fail() const
    {
        DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(Text_));
    }

    std::unique_ptr<Node> Join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> ParseOr()
    {
        auto node = ParseAnd();
        while (IsKeyword("OR")) {
            ++Pos_;
            // The new node takes the tree so far as its left child, so a chain of ORs groups from
            // the left. ParseAnd does not touch the local node, so the order in which the
            // arguments are evaluated does not matter.
            node = Join(Node::Kind::Or, std::move(node), ParseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> ParseAnd()
    {
        auto node = ParseFactor();
        while (IsKeyword("AND")) {
            ++Pos_;
            node = Join(Node::Kind::And, std::move(node), ParseFactor());
        }
        return node;
    }

    std::unique_ptr<Node> ParseFactor()
    {
        if (IsKeyword("NOT")) {
            ++Pos_;
            // NOT takes just the next factor: "NOT A = 1 AND B = 2" means (NOT A = 1) AND B = 2.
            // Calling itself also allows a repeated NOT.
            return Join(Node::Kind::Not, ParseFactor(), nullptr);
        }
        if (Peek().kind == Token::Kind::Open) {
            ++Pos_;
            auto node = ParseOr();
            if (Peek().kind != Token::Kind::Close)
                Fail();
            ++Pos_;
            return node;
        }
        if (Peek().kind != Token::Kind::Name)
            Fail();
        auto node = std::make_unique<Node>();
        node->field = Tokens_[Pos_++].text;
        if (Peek().kind != Token::Kind::Op)
            Fail();
        node->op = Tokens_[Pos_++].text;
        // In "A =" this takes the End token and leaves Pos_ past the list. That holds only because
        // End matches no case below and Fail raises before another Peek.
        const Token &value = Tokens_[Pos_++];
        if (value.kind == Token::Kind::Text)
            node->literal = value.text;
        else if (value.kind == Token::Kind::Number)
            node->literal = value.text.toDouble();
        else if (value.kind == Token::Kind::Name &&
                 value.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            node->literal = Variant();
        else
            Fail();
        // Null has no order, so it can only be tested for being there or not.
        if (node->literal.IsNull() && node->op != QLatin1String("=") && node->op != QLatin1String("<>"))
            Fail();
        return node;
    }

    QString Text_;
    std::vector<Token> Tokens_;
    std::size_t Pos_ = 0;
};

// -1, 0 or 1; a text literal ending in '*' compares as a prefix.
int compare(const TField *field, const Variant &literal)
{
    // The field's type chooses the comparison, not the literal's. A numeric field takes '10' as
    // the number 10, whereas a string field compares characters and puts "10" before "9".
    if (IsNumericType(field->DataType())) {
        const double a = field->AsFloat();
        const double b = literal.IsNumeric() ? literal.ToDouble() : StrToFloat(literal.ToString());
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (IsDateType(field->DataType())) {
        const TDateTime a = field->AsDateTime();
        // A bare number against a date field is a day number, such as 46371 for 15 December 2026.
        const TDateTime b =
            literal.IsNumeric() ? TDateTime(literal.ToDouble()) : StrToDateTime(literal.ToString());
        return a < b ? -1 : a > b ? 1 : 0;
    }
    const QString a = field->AsString();
    QString b = literal.IsNumeric() ? QString::number(literal.ToDouble()) : literal.ToString();
    // With 'JO*' any text starting with JO counts as equal, so =, <= and >= accept it and <>
    // rejects it. Other texts are ordered against the bare "JO".
    if (b.endsWith(QLatin1Char('*'))) {
        b.chop(1);
        if (a.startsWith(b))
            return 0;
    }
    // Only the sign of this result has a meaning; evaluate tests it against zero and nothing else.
    return a.compare(b);
}

bool evaluate(const FilterExpression::Node &node, const TDataSet &dataSet)
{
    using Kind = FilterExpression::Node::Kind;
    switch (node.kind) {
    case Kind::And:
        // The right side is skipped when the left decides, so its fields are not even looked up
        // then.
        return evaluate(*node.left, dataSet) && evaluate(*node.right, dataSet);
    case Kind::Or:
        return evaluate(*node.left, dataSet) || evaluate(*node.right, dataSet);
    case Kind::Not:
        // A comparison on a Null field is plain false, so its NOT is true: with VALOR Null, "NOT
        // VALOR > 5" accepts the record, unlike SQL's three-valued logic.
        return !evaluate(*node.left, dataSet);
    case Kind::Compare:
        break;
    }
    const TField *field = dataSet.FieldByName(node.field);
    // The parser lets only = and <> through with Null, so for <> the right side is false and the
    // result is true when the field has a value.
    if (node.literal.IsNull())
        return field->IsNull() == (node.op == QLatin1String("="));
    if (field->IsNull())
        return false; // Null satisfies no comparison with a value
    const int c = compare(field, node.literal);
    if (node.op == QLatin1String("="))
        return c == 0;
    if (node.op == QLatin1String("<>"))
        return c != 0;
    if (node.op == QLatin1String("<"))
        return c < 0;
    if (node.op == QLatin1String(">"))
        return c > 0;
    if (node.op == QLatin1String("<="))
        return c <= 0;
    // The tokenizer produces six operators and five are handled above, which leaves ">=".
    return c >= 0;
}

} // namespace

// The parser lives only for this line; the nodes hold their own strings and do not refer to its
// tokens.
FilterExpression::FilterExpression(const QString &text) : Root_(Parser(text).Parse()) {}

// Defined here because destroying the unique_ptr needs the complete Node, which the header only
// declares.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::Evaluate(const TDataSet &dataSet) const
{
    return evaluate(*Root_, dataSet);
}
