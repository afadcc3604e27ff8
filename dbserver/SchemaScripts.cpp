/*
 * Loads the SQL scripts of a folder as one ordered list of statements, each tagged with its file,
 * and shortens such a list by merging column additions into the CREATE TABLE they extend. The
 * merge walks the list once and keeps a token copy of each table that can still take columns,
 * keyed by dotted name. A later ALTER TABLE ADD edits that copy and is dropped. A statement that
 * might depend on the table's columns at that point ends the merging for it, and the copy is then
 * written back as text. Statement order matters throughout, since a column can only be merged into
 * a CREATE TABLE that came earlier.
 */
#include "SchemaScripts.h"

#include "Driver.h"
#include "Server.h"
#include "TokenEdit.h"
#include "Tokenizer.h"

#include <QDir>
#include <QFile>

#include <map>
#include <set>

namespace dbserver {

namespace {

using namespace tokens;

// Callers test only the first token of a definition, so a column's own inline PRIMARY KEY or
// CHECK, which follows the column name, does not count.
bool isConstraintStart(const Token &t)
{
    return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("FOREIGN") || t.is("UNIQUE") || t.is("CHECK");
}

// Indexes of the significant tokens of a statement.
std::vector<std::size_t> significantOfStatement(const Tokens &t)
{
    return significantIn(t, 0, t.size());
}

// The dotted names ("TELVO_VEN.PEDIDO") a statement spells.
std::set<std::string> namesIn(const Tokens &t)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A word after a dot belongs to a name already begun, so it cannot start one.
        if (!isWordLike(t[i]) || (i > 0 && t[i - 1].isSymbol(".")))
            continue;
        const std::size_t end = dottedNameEnd(t, i);
        // Only names with a dot are kept. Column references such as "P.DATA" get in too,
        // harmlessly, because closing a name that is not open does nothing.
        if (end > i + 1)
            names.insert(dottedName(t, i, end));
        i = end - 1;
    }
    return names;
}

// A CREATE TABLE whose columns may still grow.
struct OpenTable
{
    // Index into the caller's list, which stays valid because merged statements are only flagged,
    // not removed, until every table is closed.
    std::size_t statement;
    Tokens tokens;
    std::size_t insertAt;   // token before which added columns go
    bool beforeConstraints; // insertAt starts a table constraint
};

// "CREATE [GLOBAL TEMPORARY] TABLE name (" : the table and its open form.
bool createdTable(const Tokens &t, std::size_t statement, std::string &name, OpenTable &open)
{
    const auto sig = significantOfStatement(t);
    std::size_t k = 0;
    if (sig.size() < 4 || !t[sig[k++]].is("CREATE"))
        return false;
    if (t[sig[k]].is("GLOBAL") && k + 1 < sig.size() && t[sig[k + 1]].is("TEMPORARY"))
        k += 2;
    if (k + 1 >= sig.size() || !t[sig[k]].is("TABLE"))
        return false;
    const std::size_t nameAt = sig[k + 1];
    const std::size_t nameEnd = dottedNameEnd(t, nameAt);
    const std::size_t paren = nextSignificant(t, nameEnd);
    if (paren >= t.size() || !t[paren].isSymbol("("))
        return false;
    name = dottedName(t, nameAt, nameEnd);
    const std::size_t close = matchingParen(t, paren);
    // Without a table constraint, new columns go just before the closing parenthesis.
    open = {statement, t, close, false};
    for (std::size_t item = paren + 1; item < close;) {
        const std::size_t first = nextSignificant(t, item);
        if (first < close && isConstraintStart(t[first])) {
            open.insertAt = first;
            open.beforeConstraints = true;
            break;
        }
        item = findAtDepthZero(t, item, close, [](const Token &x) { return x.isSymbol(","); }) + 1;
    }
    return true;
}

// "ALTER TABLE name ADD (definitions)" or "ADD definition": the table and
// the definitions' tokens.
bool addedColumns(const Tokens &t, std::string &name, Tokens &definitions)
{
    const auto sig = significantOfStatement(t);
    if (sig.size() < 5 || !t[sig[0]].is("ALTER") || !t[sig[1]].is("TABLE"))
        return false;
    const std::size_t nameEnd = dottedNameEnd(t, sig[2]);
    const std::size_t add = nextSignificant(t, nameEnd);
    if (add >= t.size() || !t[add].is("ADD"))
        return false;
    name = dottedName(t, sig[2], nameEnd);
    std::size_t from = nextSignificant(t, add + 1), to = t.size();
    while (to > from && (t[to - 1].isBlank() || t[to - 1].isSymbol(";")))
        --to;
    if (from < to && t[from].isSymbol("(")) {
        // The parenthesis must close at the very end. "ADD (A NUMBER) CACHE" has more after it and
        // is left as a separate statement.
        if (matchingParen(t, from) != to - 1)
            return false;
        ++from;
        --to;
    }
    definitions = slice(t, from, to);
    const std::size_t first = nextSignificant(definitions, 0);
    return first < definitions.size() && !isConstraintStart(definitions[first]);
}

// An index or a comment reads and writes no column of the table it names
// (nor does a CREATE TABLE whose foreign key names another table).
bool leavesColumnsAlone(const Tokens &t)
{
    const auto sig = significantOfStatement(t);
    return !sig.empty() && (t[sig[0]].is("COMMENT") || (t[sig[0]].is("CREATE") && sig.size() > 1 &&
                                                        (t[sig[1]].is("INDEX") || t[sig[1]].is("UNIQUE"))));
}

void addTo(OpenTable &table, const Tokens &definitions)
{
    Tokens added = definitions;
    // The comma goes on the side facing the neighbour: "(ID NUMBER)" becomes "(ID NUMBER, A
    // NUMBER)", while before a constraint the added text is "A NUMBER, ".
    if (table.beforeConstraints)
        append(added, {symbol(","), space()});
    else
        added.insert(added.begin(), {symbol(","), space()});
    table.tokens.insert(table.tokens.begin() + static_cast<std::ptrdiff_t>(table.insertAt), added.begin(),
                        added.end());
    table.insertAt += added.size(); // later columns go after these
}

} // namespace

std::vector<ScriptStatement> folderStatements(const std::string &folder)
{
    QDir dir(QString::fromStdString(folder));
    // Qt lists a missing folder as empty, so without this test a wrong path would look like a
    // folder with no scripts.
    if (!dir.exists())
        throw OracleError(20001, "ORA-20001: script folder " + folder + " does not exist");
    std::vector<ScriptStatement> out;
    for (const QString &file : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            throw OracleError(20001, "ORA-20001: cannot read " + f.fileName().toStdString());
        try {
            for (std::string &text : Server::scriptStatements(f.readAll().toStdString()))
                out.push_back({std::move(text), file.toStdString()});
        } catch (const OracleError &e) {
            // Rethrown with the same code and statement, adding the file name that the splitter is
            // not given.
            throw OracleError(e.code(), e.text() + " (in " + file.toStdString() + ")", e.statement());
        }
    }
    return out;
}

void foldAddedColumns(std::vector<ScriptStatement> &statements)
{
    std::map<std::string, OpenTable> open;
    const auto close = [&](const std::string &name) {
        const auto it = open.find(name);
        if (it == open.end())
            return;
        statements[it->second.statement].text = joinTokens(it->second.tokens);
        // The name may be a reference to this entry's own key, so it must not be read after the
        // erase.
        open.erase(it);
    };
    std::vector<bool> folded(statements.size(), false);
    for (std::size_t s = 0; s < statements.size(); ++s) {
        const Tokens t = tokenize(statements[s].text);
        std::string name;
        OpenTable created;
        Tokens definitions;
        if (addedColumns(t, name, definitions) && open.count(name)) {
            OpenTable &table = open.at(name);
            addTo(table, definitions);
            std::string &files = statements[table.statement].files;
            if (files.find(statements[s].files) == std::string::npos)
                files += ", " + statements[s].files;
            folded[s] = true;
            continue;
        }
        const bool creates = createdTable(t, s, name, created);
        // Merging moves a column up to the CREATE TABLE. If an "INSERT INTO X.T VALUES (1)" stood
        // between, it would meet a column too many, so any other statement naming the table closes
        // it first.
        if (!creates && !leavesColumnsAlone(t))
            for (const std::string &named : namesIn(t))
                close(named);
        if (creates)
            open.insert_or_assign(name, std::move(created));
    }
    // Tables still open hold their added columns only in tokens. They must be written back before
    // the statements are moved out below, while the indexes still match.
    while (!open.empty())
        close(open.begin()->first);
    std::vector<ScriptStatement> kept;
    for (std::size_t s = 0; s < statements.size(); ++s)
        if (!folded[s])
            kept.push_back(std::move(statements[s]));
    statements = std::move(kept);
}

} // namespace dbserver
