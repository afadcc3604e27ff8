/*
 * Scans SQL text by character for :name parameters, quoted sections and comments, without parsing
 * the statement itself. PartsOfSqlText splits a text into lines, driver text and parameter names
 * and keeps the result in a table shared by all callers under a mutex; ParseParamNames reads from
 * it. The other functions keep no state and work on the text they are given.
 */
#include "SqlText.h"

#include "TStrings.h"

#include <QHash>

#include <mutex>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past a quoted section starting at `i` (the quote itself).
int skipQuoted(const QString &sql, int i)
{
    // Only the same kind of quote closes the section, so a double quote inside '...' is ordinary
    // text.
    const QChar quote = sql[i];
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote)
                ++i; // doubled quote inside
            else
                return i + 1;
        }
    }
    // An unclosed quote runs to the end of the text.
    return i;
}

// Index just past the parameter name starting at `i` (after the colon).
int skipName(const QString &sql, int i)
{
    while (i < sql.size() && isNameChar(sql[i]))
        ++i;
    return i;
}

QStringList scanParamNames(const QString &sql)
{
    QStringList names;
    for (int i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i);
        } else if (c == QLatin1Char(':')) {
            // Both colons are stepped over together; otherwise the second would start a parameter,
            // and "a::b" would yield b.
            if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
                i += 2;
                continue;
            }
            const int end = skipName(sql, i + 1);
            // For ":ID" at index 5, end is 8 and the name is the two characters from 6. A colon
            // with no name after it gives an empty one, and end still lies past the colon, so the
            // scan moves on.
            const QString name = sql.mid(i + 1, end - i - 1);
            // Names keep the order and spelling of their first use; ":id" and a later ":ID" are
            // one parameter.
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names.append(name);
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace

QStringList ParseParamNames(const QString &sql)
{
    // Line breaks separate no name from another: the names of the text as
    // written are those of its lines joined.
    return PartsOfSqlText(sql)->Params;
}

std::shared_ptr<const SqlTextParts> PartsOfSqlText(const QString &sql)
{
    // A window sets the same texts on its queries each time it is made.
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const SqlTextParts>> known;
    // Held while the parts are built as well, so two threads cannot work on the same new text at
    // once.
    std::lock_guard lock(mutex);
    if (const auto found = known.constFind(sql); found != known.constEnd())
        return *found;
    // Keeps the table from growing without limit. Callers still holding parts are unaffected,
    // since each shared pointer keeps its own alive.
    if (known.size() >= 4096)
        known.clear();
    TStringList lines;
    lines.SetText(sql);
    const QString joined = lines.Text();
    auto parts = std::make_shared<SqlTextParts>();
    parts->Lines = lines.Lines();
    // Joining puts a line break after each line, so a blank text is recognised only after
    // trimming; its DriverText is left unset.
    if (!joined.trimmed().isEmpty())
        parts->DriverText = joined.toStdString();
    parts->Params = scanParamNames(joined);
    return known.insert(sql, std::move(parts)).value();
}

bool IsOnlyComments(const QString &sql)
{
    // Anything outside spaces and comments ends the scan with false. An empty text therefore
    // counts as only comments, and so does one whose last comment is never closed.
    for (int i = 0; i < sql.size();) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (QStringView(sql).mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return true;
            i = end + 2;
        } else if (QStringView(sql).mid(i, 2) == QLatin1String("--")) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                return true;
            i = end + 1;
        } else {
            return false;
        }
    }
    return true;
}

int SkipQuotedOrComment(const QString &sql, int i)
{
    // Asked at every character of a statement scanned: the text is viewed, never copied.
    if (i >= sql.size())
        return i;
    if (sql[i] == QLatin1Char('\'') || sql[i] == QLatin1Char('"'))
        return skipQuoted(sql, i);
    if (QStringView(sql).mid(i, 2) == QLatin1String("/*")) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    if (QStringView(sql).mid(i, 2) == QLatin1String("--")) {
        const int end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    // An unchanged index tells the caller that nothing starts here and that it must step on by
    // itself.
    return i;
}

QString RenameParams(const QString &sql, const std::function<QString(const QString &name)> &rename)
{
    QString out;
    for (int i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = skipQuoted(sql, i);
            // Quoted text is copied as it stands, quotes included, so a colon inside it never
            // reaches rename.
            out += sql.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':')) {
            const int end = skipName(sql, i + 1);
            const QString name = sql.mid(i + 1, end - i - 1);
            // The colon is written here, so rename returns the bare name. It is called for each
            // occurrence, repeated names included, but not for a lone colon.
            out += QLatin1Char(':') + (name.isEmpty() ? name : rename(name));
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
