#include "WhereChanged.h"

#include "SqlText.h"

#include <algorithm>

ERecordChanged::ERecordChanged()
    : EDatabaseError(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o."))
{}

namespace wherechanged {

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#') ||
           c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Where the statement's text splits: the top-level SET and WHERE keywords
// and the commas between them.
struct TopLevel
{
    int set = -1;
    int where = -1;
    std::vector<int> commas;
};

bool KeywordAt(const QString &sql, int i, QLatin1String word)
{
    return sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (i == 0 || !IsWordChar(sql[i - 1])) &&
           (i + word.size() >= sql.size() || !IsWordChar(sql[i + word.size()]));
}

TopLevel ScanTopLevel(const QString &sql)
{
    TopLevel top;
    int depth = 0;
    for (int i = 0; i < sql.size();) {
        if (const int past = SkipQuotedOrComment(sql, i); past != i) {
            i = past;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && top.set < 0 && KeywordAt(sql, i, QLatin1String("SET")))
            top.set = i;
        else if (depth == 0 && top.set >= 0 && top.where < 0 && KeywordAt(sql, i, QLatin1String("WHERE")))
            top.where = i;
        else if (depth == 0 && top.set >= 0 && top.where < 0 && c == QLatin1Char(','))
            top.commas.push_back(i);
        ++i;
    }
    return top;
}

std::optional<Assignment> ParseAssignment(const QString &text)
{
    // The first "=" of the assignment is its own: a column name holds none.
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    Assignment a;
    a.column = text.left(equals).trimmed();
    a.value = text.mid(equals + 1).trimmed();
    a.params = ParseParamNames(a.value);
    if (a.column.isEmpty() || a.value.isEmpty())
        return std::nullopt;
    return a;
}

QString OldValueOf(const Assignment &a)
{
    return RenameParams(a.value, [](const QString &name) { return QStringLiteral("OLD_") + name; });
}

// The column holds what was read: the value over the old parameters, the
// field itself when the value names one (a column read as it stands but
// written through NVL), or what this save writes. DECODE takes two NULLs as
// equal, as a NULL read must match a NULL stored.
QString ReadValueCheck(const Assignment &a)
{
    QStringList matches{OldValueOf(a), a.value};
    if (a.params.size() == 1)
        matches.prepend(QStringLiteral(":OLD_") + a.params.front());
    matches.removeDuplicates();
    QString check = QStringLiteral("DECODE(") + a.column;
    for (const QString &m : matches)
        check += QStringLiteral(", ") + m + QStringLiteral(", 1");
    return check + QStringLiteral(", 0) = 1");
}

} // namespace

std::optional<UpdateParts> ParseUpdate(const QString &sql)
{
    int start = 0;
    while (start < sql.size() && sql[start].isSpace())
        ++start;
    const TopLevel top = ScanTopLevel(sql);
    if (!KeywordAt(sql, start, QLatin1String("UPDATE")) || top.set < 0 || top.where < 0)
        return std::nullopt;
    UpdateParts parts;
    parts.head = sql.left(top.set + 3);
    parts.condition = sql.mid(top.where + 5).trimmed();
    int from = top.set + 3;
    std::vector<int> ends = top.commas;
    ends.push_back(top.where);
    for (int end : ends) {
        std::optional<Assignment> a = ParseAssignment(sql.mid(from, end - from));
        if (!a)
            return std::nullopt;
        parts.assignments.push_back(std::move(*a));
        from = end + 1;
    }
    if (parts.condition.isEmpty())
        return std::nullopt;
    return parts;
}

QString WhereChangedSql(const UpdateParts &parts, const std::function<bool(const QString &param)> &changed)
{
    QStringList sets, checks;
    bool anyChanged = false;
    for (const Assignment &a : parts.assignments) {
        const bool touched = a.params.isEmpty() || std::any_of(a.params.begin(), a.params.end(), changed);
        anyChanged = anyChanged || (!a.params.isEmpty() && touched);
        if (touched)
            sets << a.column + QStringLiteral(" = ") + a.value;
        if (!a.params.isEmpty())
            checks << ReadValueCheck(a);
    }
    if (!anyChanged)
        return {};
    return parts.head + QLatin1Char(' ') + sets.join(QStringLiteral(",\n  ")) + QStringLiteral("\n WHERE (") +
           parts.condition + QStringLiteral(")\n   AND ") + checks.join(QStringLiteral("\n   AND "));
}

} // namespace wherechanged
