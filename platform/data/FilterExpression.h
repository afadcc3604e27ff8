#pragma once

#include <QString>

#include <memory>

class TDataSet;

// A dataset filter text, parsed once: comparisons of a field with a literal
// ("SITUACAO = 'A'", "VALOR >= 10.5", "NOME = 'JO*'" for a prefix,
// "CAMPO = NULL" / "CAMPO <> NULL"), joined by AND, OR and NOT with
// parentheses. Keywords and field names ignore case; texts compare exactly.
// A text that does not parse raises EDatabaseError.
class FilterExpression
{
public:
    explicit FilterExpression(const QString &text);
    ~FilterExpression();

    // Whether the dataset's current record satisfies the expression.
    bool Evaluate(const TDataSet &dataSet) const;

    struct Node;

private:
    std::unique_ptr<Node> Root_;
};
