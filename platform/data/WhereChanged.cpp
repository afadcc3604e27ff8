/*
 * Takes an UPDATE statement apart and writes a narrower one from it, working on the text alone and
 * never touching the database. ParseUpdate scans for the top-level SET, WHERE and commas and cuts
 * the text there into UpdateParts. WhereChangedSql then asks its callback about each parameter,
 * keeps the assignments that matter and adds checks of the values read to the condition.
 * RowVersionSql builds a query for the row's version from the same parts. Later steps rely on
 * ParseUpdate having refused a text without a table, condition or complete assignments.
 */
#include "WhereChanged.h"

#include "SqlText.h"

#include <algorithm>

// The user is told that another user changed the record and to reopen it.
ERecordChanged::ERecordChanged()
    : EDatabaseError(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o."))
{}

namespace wherechanged {

namespace {

// The dot and the colon count as part of a word, so "T.SET" and ":WHERE" are not taken for
// keywords, and "TELVO.TESTE_ITEM" is read as one name.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#') ||
           c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Where the statement's text splits: the top-level SET and WHERE keywords
// and the commas between them.
struct TopLevel
{
    // -1 means the keyword was not found.
    int set = -1;
    int where = -1;
    std::vector<int> commas;
};

// Both neighbours are checked, so "OFFSET" and "SETTING" do not match "SET". Near the end of the
// text mid() gives a shorter piece, which cannot be equal.
bool KeywordAt(const QString &sql, int i, QLatin1String word)
{
    return QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (i == 0 || !IsWordChar(sql[i - 1])) &&
           (i + word.size() >= sql.size() || !IsWordChar(sql[i + word.size()]));
}

TopLevel ScanTopLevel(const QString &sql)
{
    TopLevel top;
    int depth = 0;
    for (int i = 0; i < sql.size();) {
        // Quoted text and comments are jumped over whole, so a comma, parenthesis or keyword
        // inside them is not seen.
        if (const int past = SkipQuotedOrComment(sql, i); past != i) {
            i = past;
            continue;
        }
        const QChar c = sql[i];
        // The depth keeps the comma of "NVL(:B, 0)" from splitting an assignment, and the WHERE of
        // a subquery from ending the SET list.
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
    // Refuses both a piece without "=" (-1) and one with nothing before it (0).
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

// "NVL(:B, 0)" becomes "NVL(:OLD_B, 0)".
QString OldValueOf(const Assignment &a)
{
    return RenameParams(a.value, [](const QString &name) { return QStringLiteral("OLD_") + name; });
}

// The column holds what was read, the value over the old parameters (a
// NULL read but written through NVL by this user's save before), or what
// this save writes. DECODE takes two NULLs as equal, as a NULL read must
// match a NULL stored.
QString ReadValueCheck(const Assignment &a)
{
    // The caller must pass an assignment with a parameter, as front() needs one. "B = NVL(:B, 0)"
    // gives DECODE(B, :OLD_B, 1, NVL(:OLD_B, 0), 1, NVL(:B, 0), 1, 0) = 1; for "A = :A" the first
    // two matches are equal and one is dropped.
    QStringList matches{QStringLiteral(":OLD_") + a.params.front(), OldValueOf(a), a.value};
    matches.removeDuplicates();
    QString check = QStringLiteral("DECODE(") + a.column;
    for (const QString &m : matches)
        check += QStringLiteral(", ") + m + QStringLiteral(", 1");
    return check + QStringLiteral(", 0) = 1");
}

// The column without the table's alias ("b.OBSERVACAO" -> "OBSERVACAO").
QString BareColumn(const QString &column)
{
    // Without a dot lastIndexOf gives -1, and the whole name is taken from 0.
    return column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
}

// Where the table named from `i` on (just past UPDATE) starts, past blanks
// and comments.
int TableStart(const QString &head, int i)
{
    for (;;) {
        while (i < head.size() && head[i].isSpace())
            ++i;
        const int past = SkipQuotedOrComment(head, i);
        if (past == i)
            return i;
        i = past;
    }
}

// The table named from `i` on.
QString TableAt(const QString &head, int i)
{
    int end = i;
    while (end < head.size() && IsWordChar(head[end]) && head[end] != QLatin1Char(':'))
        ++end;
    return head.mid(i, end - i);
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
    // In "UPDATE TELVO.TESTE_ITEM SET ..." SET is at 24, so the head is the first 27 characters
    // and the table starts at 7.
    parts.head = sql.left(top.set + 3);
    const int tableAt = TableStart(parts.head, start + 6);
    parts.table = TableAt(parts.head, tableAt);
    parts.target = sql.mid(tableAt, top.set - tableAt).trimmed();
    parts.tags = sql.mid(start + 6, tableAt - start - 6).trimmed();
    parts.condition = sql.mid(top.where + 5).trimmed();
    int from = top.set + 3;
    std::vector<int> ends = top.commas;
    // Each comma ends one assignment and WHERE ends the last, so two commas give three
    // assignments.
    ends.push_back(top.where);
    for (int end : ends) {
        std::optional<Assignment> a = ParseAssignment(sql.mid(from, end - from));
        if (!a)
            return std::nullopt;
        parts.assignments.push_back(std::move(*a));
        from = end + 1;
    }
    if (parts.condition.isEmpty() || parts.table.isEmpty())
        return std::nullopt;
    return parts;
}

QString WhereChangedSql(const UpdateParts &parts,
                        const std::function<ParamFacts(const QString &param)> &facts,
                        const QString &rowVersion)
{
    QStringList sets, checks;
    bool anyChanged = false;
    bool uncompared = false; // a changed column was read through an expression
    for (const Assignment &a : parts.assignments) {
        std::vector<ParamFacts> params;
        for (const QString &p : a.params)
            params.push_back(facts(p));
        const bool changed =
            std::any_of(params.begin(), params.end(), [](const ParamFacts &f) { return f.changed; });
        anyChanged = anyChanged || changed;
        // An assignment without parameters, such as a column set to SYSDATE, goes along with every
        // write but does not cause one.
        if (changed || params.empty())
            sets << a.column + QStringLiteral(" = ") + a.value;
        const QString readFrom = parts.table + QLatin1Char('.') + BareColumn(a.column);
        // The origin must be the table as the statement names it plus the column, such as
        // "TELVO.TESTE_ITEM.NOME"; an alias on the assigned column is ignored.
        const bool asItStands =
            params.size() == 1 && params.front().origin.compare(readFrom, Qt::CaseInsensitive) == 0;
        // Unchanged columns are checked too, so another user's change to a column this save does
        // not write also stops it.
        if (asItStands)
            checks << ReadValueCheck(a);
        uncompared = uncompared || (changed && !asItStands);
    }
    // This comes before any text is built; past it at least one assignment is in the list, so SET
    // is never empty.
    if (!anyChanged)
        return {};
    if (uncompared && !rowVersion.isEmpty())
        checks << RowVersionField + QStringLiteral(" = ") + rowVersion;
    // The parentheses keep an OR in the original condition from bypassing the checks joined with
    // AND.
    QString sql = parts.head + QLatin1Char(' ') + sets.join(QStringLiteral(",\n  ")) +
                  QStringLiteral("\n WHERE (") + parts.condition + QLatin1Char(')');
    for (const QString &check : checks)
        sql += QStringLiteral("\n   AND ") + check;
    return sql;
}

QString RowVersionSql(const UpdateParts &parts)
{
    const QString tags = parts.tags.isEmpty() ? QString() : parts.tags + QLatin1Char(' ');
    // The target keeps its alias because the condition may use it. Only the original condition is
    // used, without the checks of values read.
    return QStringLiteral("SELECT ") + tags + RowVersionField + QStringLiteral(" FROM ") + parts.target +
           QStringLiteral("\n WHERE (") + parts.condition + QLatin1Char(')');
}

} // namespace wherechanged
