#include "Ddl.h"

#include "AccessGuard.h"
#include "NumberColumns.h"
#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "SqliteValues.h"
#include "Tokenizer.h"
#include "Translator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

namespace dbserver {

namespace {

// Values a sequence reserves at a time unless its CACHE says otherwise, as
// Oracle's default.
constexpr long long defaultSequenceCache = 20;

using Tokens = std::vector<Token>;

[[noreturn]] void ddlError(const std::string &what, const std::string &sql)
{
    throw OracleError(900, "ORA-00900: invalid SQL statement: " + what, sql);
}

Tokens significant(const Tokens &t)
{
    Tokens out;
    for (const Token &x : t)
        if (!x.isBlank())
            out.push_back(x);
    return out;
}

// "SCHEMA . NAME" starting at i of a significant-token list.
std::string objectName(const Tokens &w, std::size_t &i)
{
    if (i >= w.size() || w[i].kind != Token::Kind::Word)
        throw OracleError(900, "ORA-00900: invalid SQL statement: missing object name");
    std::string name = w[i].upper();
    while (i + 2 < w.size() && w[i + 1].isSymbol(".")) {
        name += "." + w[i + 2].upper();
        i += 2;
    }
    ++i;
    return name;
}

struct Column
{
    std::string name;
    std::string type; // upper case, as declared
    std::string rest; // translated constraints and default
};

bool isConstraintWord(const Token &t)
{
    return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("FOREIGN") || t.is("UNIQUE") || t.is("CHECK");
}

class DdlStatement : public Statement
{
public:
    DdlStatement(std::shared_ptr<ServerConnection> connection, std::string sql)
        : connection_(std::move(connection)), sql_(std::move(sql))
    {}

    const std::vector<std::string> &parameterNames() const override { return none_; }
    void bind(std::string_view, const Value &) override
    {
        throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
    }
    void setDirection(std::string_view, ParamDirection) override
    {
        throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
    }
    bool isQuery() const override { return false; }
    const std::vector<ColumnInfo> &columns() const override { return noColumns_; }
    bool next() override { return false; }
    Value value(int) const override { throw OracleError(1002, "ORA-01002: fetch out of sequence", sql_); }
    std::int64_t rowsAffected() const override { return 0; }
    Value outValue(std::string_view) const override
    {
        throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
    }

    void execute() override
    {
        connection_->beforeWrite(sql_);
        try {
            executeDdl();
        } catch (...) {
            connection_->server().schemaChanged();
            throw;
        }
        connection_->server().schemaChanged();
    }

private:
    void executeDdl()
    {
        const Tokens all = tokenize(sql_);
        Tokens w = significant(all);
        while (!w.empty() && w.back().isSymbol(";"))
            w.pop_back();
        if (w.empty())
            ddlError("empty statement", sql_);
        if (isCreateTrigger(w)) {
            createTrigger(all, w);
            return;
        }
        // One statement at a time, as on every other path.
        if (std::any_of(w.begin(), w.end(), [](const Token &t) { return t.isSymbol(";"); }))
            throw OracleError(911, "ORA-00911: invalid character", sql_);
        if (w[0].is("COMMENT"))
            return;
        if (w[0].is("DROP")) {
            drop(w);
            return;
        }
        if (w[0].is("ALTER")) {
            if (w.size() > 1 && w[1].is("SEQUENCE"))
                alterSequence(w);
            else
                alterTable(w);
            return;
        }
        if (!w[0].is("CREATE"))
            ddlError("unsupported statement \"" + w[0].text + "\"", sql_);
        std::size_t i = 1;
        bool replace = false;
        if (w.size() > 3 && w[1].is("OR") && w[2].is("REPLACE")) {
            replace = true;
            i = 3;
        }
        bool temporary = false;
        if (i + 1 < w.size() && w[i].is("GLOBAL") && w[i + 1].is("TEMPORARY")) {
            temporary = true;
            i += 2;
        }
        if (i >= w.size())
            ddlError("incomplete CREATE", sql_);
        if (w[i].is("TABLE"))
            createTable(w, i + 1, temporary);
        else if (w[i].is("SEQUENCE"))
            createSequence(w, i + 1);
        else if (w[i].is("VIEW"))
            createView(all, w, i + 1, replace);
        else if (w[i].is("INDEX") || (w[i].is("UNIQUE") && i + 1 < w.size() && w[i + 1].is("INDEX")))
            createIndex(all, w, i + (w[i].is("UNIQUE") ? 2 : 1), w[i].is("UNIQUE"));
        else
            ddlError("unsupported object \"" + w[i].text + "\"", sql_);
    }

    static bool isCreateTrigger(const Tokens &w)
    {
        return w.size() > 3 && w[0].is("CREATE") &&
               (w[1].is("TRIGGER") ||
                (w.size() > 4 && w[1].is("OR") && w[2].is("REPLACE") && w[3].is("TRIGGER")));
    }

    // CREATE [OR REPLACE] TRIGGER name {AFTER|BEFORE} event [OR event] ON
    // table FOR EACH ROW BEGIN dml; ... END: a row trigger whose body is DML
    // reading :NEW and :OLD. SQLite runs it as its own trigger, one per
    // event, so the body is translated like any other statement.
    void createTrigger(const Tokens &all, const Tokens &w)
    {
        std::size_t i = w[1].is("TRIGGER") ? 2 : 4;
        const std::string name = objectName(w, i);
        if (i >= w.size() || !(w[i].is("AFTER") || w[i].is("BEFORE")))
            ddlError("trigger without AFTER or BEFORE", sql_);
        const std::string timing = w[i++].upper();
        std::vector<std::string> events;
        while (i < w.size() && (w[i].is("INSERT") || w[i].is("UPDATE") || w[i].is("DELETE"))) {
            events.push_back(w[i++].upper());
            if (i < w.size() && w[i].is("OR"))
                ++i;
        }
        if (events.empty() || i >= w.size() || !w[i].is("ON"))
            ddlError("trigger without event or table", sql_);
        ++i;
        const std::string table = objectName(w, i);
        if (i + 3 > w.size() || !w[i].is("FOR") || !w[i + 1].is("EACH") || !w[i + 2].is("ROW"))
            ddlError("only row triggers (FOR EACH ROW) are supported", sql_);
        Tokens body;
        for (auto t = all.begin() + static_cast<std::ptrdiff_t>(bodyStart(all)) + 1,
                  end = all.begin() + static_cast<std::ptrdiff_t>(bodyEnd(all));
             t != end; ++t) {
            Token x = *t;
            if (x.kind == Token::Kind::Param && (x.upper() == "NEW" || x.upper() == "OLD"))
                x = {Token::Kind::Word, x.upper()};
            body.push_back(x);
        }
        const std::string translated = translateTokens(body, context()).sql;
        for (std::size_t e = 0; e < events.size(); ++e) {
            const std::string trigger = sqliteObjectName(name + (events.size() > 1 ? "$" + events[e] : ""));
            run("DROP TRIGGER IF EXISTS " + trigger);
            run("CREATE TRIGGER " + trigger + " " + timing + " " + events[e] + " ON " +
                sqliteObjectName(table) + " FOR EACH ROW BEGIN " + translated + " END");
        }
    }

    // The body is the DML from BEGIN to its END, :NEW and :OLD as SQLite's
    // NEW and OLD.
    std::size_t bodyStart(const Tokens &all) const
    {
        const auto begin = std::find_if(all.begin(), all.end(), [](const Token &t) { return t.is("BEGIN"); });
        if (begin == all.end())
            ddlError("trigger without BEGIN ... END", sql_);
        return static_cast<std::size_t>(begin - all.begin());
    }

    // The END that closes the body (a CASE in it ends at its own END); only
    // blanks and a ";" may follow it, as after any other statement.
    std::size_t bodyEnd(const Tokens &all) const
    {
        int cases = 0;
        std::size_t end = all.size();
        for (std::size_t i = bodyStart(all) + 1; i < all.size() && end == all.size(); ++i) {
            if (all[i].is("CASE"))
                ++cases;
            else if (all[i].is("END") && cases-- == 0)
                end = i;
        }
        if (end == all.size())
            ddlError("trigger without BEGIN ... END", sql_);
        for (std::size_t i = end + 1; i < all.size(); ++i)
            if (!all[i].isBlank() && !all[i].isSymbol(";") && !all[i].isSymbol("/"))
                throw OracleError(911, "ORA-00911: invalid character", sql_);
        return end;
    }

    TranslationContext context() const
    {
        return connection_->server().translationContext(connection_->handle());
    }
    // One SQLite statement, never a second one after it.
    void run(const std::string &sqlite)
    {
        const StatementHandle statement = prepareNative(connection_->handle(), sqlite, sql_);
        const int rc = sqlite3_step(statement.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            OracleError failure = oracleErrorFromSqlite(connection_->handle(), rc, sql_);
            connection_->syncTransactionState(failure);
            throw failure;
        }
    }

    void drop(const Tokens &w)
    {
        if (w.size() < 3)
            ddlError("incomplete DROP", sql_);
        if (w[1].is("SEQUENCE")) {
            std::size_t i = 2;
            const std::string name = objectName(w, i);
            const ServerConnection::Trusted trusted(*connection_);
            auto check =
                prepareNative(connection_->handle(), "DELETE FROM DBSERVER_SEQUENCES WHERE NAME = ?1", sql_);
            sqlite3_bind_text(check.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(check.get());
            if (sqlite3_changes(connection_->handle()) == 0)
                throw OracleError(2289, "ORA-02289: sequence does not exist", sql_);
            connection_->server().sequences().discard(name);
            return;
        }
        if (!w[1].is("TABLE") && !w[1].is("VIEW") && !w[1].is("INDEX"))
            ddlError("unsupported DROP \"" + w[1].text + "\"", sql_);
        std::size_t i = 2;
        const std::string name = objectName(w, i);
        run("DROP " + w[1].upper() + " " + sqliteObjectName(name));
    }

    // CREATE [UNIQUE] INDEX name ON table (columns). As on the server, a row
    // whose key columns are all NULL has no entry: an index of columns that
    // may all be NULL is a partial one, so that the statistics of a mostly
    // NULL column (a link few rows have) show it as selective as it is. A
    // unique index stays whole: the planner trusts it whatever its statistics,
    // and a key looked up as NULL or its maximum (a trigger numbering new rows)
    // is read from it rather than from every row.
    void createIndex(const Tokens &all, const Tokens &w, std::size_t i, bool unique)
    {
        std::string index = translateTokens(all, context()).sql;
        while (!index.empty() &&
               (std::isspace(static_cast<unsigned char>(index.back())) || index.back() == ';'))
            index.pop_back();
        const std::vector<std::string> keys = unique ? std::vector<std::string>{} : nullableKeys(w, i);
        if (!keys.empty()) {
            std::string present;
            for (const std::string &key : keys)
                present += (present.empty() ? "" : " OR ") + key + " IS NOT NULL";
            index += " WHERE " + present;
        }
        run(index);
    }

    // The key columns of "name ON table (a [ASC|DESC], ...)" at i when each
    // is a plain column that may be NULL; none otherwise.
    std::vector<std::string> nullableKeys(const Tokens &w, std::size_t i) const
    {
        objectName(w, i);
        if (i >= w.size() || !w[i].is("ON"))
            return {};
        ++i;
        const std::string table = objectName(w, i);
        if (i >= w.size() || !w[i].isSymbol("("))
            return {};
        const TranslationContext c = context();
        std::vector<std::string> keys;
        for (std::size_t k = i + 1; k < w.size() && !w[k].isSymbol(")"); ++k) {
            const bool plain = w[k].kind == Token::Kind::Word && k + 1 < w.size() &&
                               (w[k + 1].isSymbol(",") || w[k + 1].isSymbol(")") || w[k + 1].is("ASC") ||
                                w[k + 1].is("DESC"));
            if (!plain || !c.columnType(table, w[k].upper()) || c.isNotNull(table, w[k].upper()))
                return {};
            keys.push_back(w[k].upper());
            while (k + 1 < w.size() && !w[k + 1].isSymbol(",") && !w[k + 1].isSymbol(")"))
                ++k;
            if (k + 1 < w.size() && w[k + 1].isSymbol(","))
                ++k;
        }
        if (keys.empty() || std::none_of(w.begin() + static_cast<std::ptrdiff_t>(i), w.end(),
                                         [](const Token &t) { return t.isSymbol(")"); }))
            return {};
        return keys;
    }

    // What CREATE and ALTER SEQUENCE set; the options they leave out unset.
    struct SequenceOptions
    {
        std::optional<long long> start, increment, cache;
    };

    SequenceOptions sequenceOptions(const Tokens &w, std::size_t i) const
    {
        SequenceOptions options;
        for (; i < w.size(); ++i) {
            const bool startWith = i + 1 < w.size() && w[i].is("START") && w[i + 1].is("WITH");
            const bool incrementBy = i + 1 < w.size() && w[i].is("INCREMENT") && w[i + 1].is("BY");
            if (startWith || incrementBy) {
                i += 2;
                (startWith ? options.start : options.increment) = sequenceNumber(w, i);
            } else if (w[i].is("CACHE")) {
                ++i;
                options.cache = sequenceNumber(w, i);
                if (*options.cache < 2)
                    throw OracleError(4010, "ORA-04010: the number of values to CACHE must be greater than 1",
                                      sql_);
            } else if (w[i].is("NOCACHE")) {
                options.cache = 1;
            }
        }
        return options;
    }

    void createSequence(const Tokens &w, std::size_t i)
    {
        const std::string name = objectName(w, i);
        const SequenceOptions options = sequenceOptions(w, i);
        const ServerConnection::Trusted trusted(*connection_);
        auto insert =
            prepareNative(connection_->handle(),
                          "INSERT INTO DBSERVER_SEQUENCES (NAME, NEXT_VALUE, INCREMENT_BY, CACHE_SIZE) "
                          "VALUES (?1, ?2, ?3, ?4)",
                          sql_);
        sqlite3_bind_text(insert.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.get(), 2, options.start.value_or(1));
        sqlite3_bind_int64(insert.get(), 3, options.increment.value_or(1));
        sqlite3_bind_int64(insert.get(), 4, options.cache.value_or(defaultSequenceCache));
        const int rc = sqlite3_step(insert.get());
        if (rc != SQLITE_DONE)
            throw OracleError(955, "ORA-00955: name is already used by an existing object", sql_);
    }

    // ALTER SEQUENCE name INCREMENT BY n, CACHE n or NOCACHE: the values this
    // server holds of it go, the next block is reserved as altered.
    void alterSequence(const Tokens &w)
    {
        std::size_t i = 2;
        const std::string name = objectName(w, i);
        const SequenceOptions options = sequenceOptions(w, i);
        if (options.start)
            throw OracleError(2283, "ORA-02283: cannot alter starting sequence number", sql_);
        if (!options.increment && !options.cache)
            throw OracleError(2286, "ORA-02286: no options specified for ALTER SEQUENCE", sql_);
        const ServerConnection::Trusted trusted(*connection_);
        auto update = prepareNative(connection_->handle(),
                                    "UPDATE DBSERVER_SEQUENCES SET INCREMENT_BY = IFNULL(?2, INCREMENT_BY), "
                                    "CACHE_SIZE = IFNULL(?3, CACHE_SIZE) WHERE NAME = ?1",
                                    sql_);
        sqlite3_bind_text(update.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (options.increment)
            sqlite3_bind_int64(update.get(), 2, *options.increment);
        if (options.cache)
            sqlite3_bind_int64(update.get(), 3, *options.cache);
        if (const int rc = sqlite3_step(update.get()); rc != SQLITE_DONE)
            throw oracleErrorFromSqlite(connection_->handle(), rc, sql_);
        if (sqlite3_changes(connection_->handle()) == 0)
            throw OracleError(2289, "ORA-02289: sequence does not exist", sql_);
        connection_->server().sequences().discard(name);
    }

    // A whole number at i, with its sign; i ends on its last token.
    long long sequenceNumber(const Tokens &w, std::size_t &i) const
    {
        const bool negative = i < w.size() && w[i].isSymbol("-");
        if (i < w.size() && (negative || w[i].isSymbol("+")))
            ++i;
        long long value = 0;
        const std::string text = i < w.size() && w[i].kind == Token::Kind::Number ? w[i].text : std::string();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw OracleError(1722, "ORA-01722: invalid number", sql_);
        return negative ? -value : value;
    }

    void createView(const Tokens &all, const Tokens &w, std::size_t i, bool replace)
    {
        const std::string name = objectName(w, i);
        std::size_t as = 0;
        while (as < all.size() && !all[as].is("AS"))
            ++as;
        if (as == all.size())
            ddlError("view without AS", sql_);
        const Tokens select(all.begin() + static_cast<std::ptrdiff_t>(as + 1), all.end());
        const std::string body = translateTokens(select, context()).sql;
        // As in Oracle, the query must be valid, and readable by the session.
        prepareNative(connection_->handle(), body, sql_);
        if (replace)
            run("DROP VIEW IF EXISTS " + sqliteObjectName(name));
        run("CREATE VIEW " + sqliteObjectName(name) + " AS " + body);
    }

    void createTable(const Tokens &w, std::size_t i, bool temporary)
    {
        const std::string name = objectName(w, i);
        if (i >= w.size() || !w[i].isSymbol("("))
            ddlError("table without columns", sql_);
        // Split the column list at top-level commas.
        std::vector<Tokens> items(1);
        int depth = 0;
        std::size_t j = i + 1;
        for (; j < w.size(); ++j) {
            if (w[j].isSymbol("("))
                ++depth;
            else if (w[j].isSymbol(")") && depth-- == 0)
                break;
            if (depth == 0 && w[j].isSymbol(",")) {
                items.emplace_back();
                continue;
            }
            items.back().push_back(w[j]);
        }
        std::vector<Column> columns;
        std::vector<std::string> constraints;
        std::set<std::string> primaryKey;
        for (const Tokens &item : items) {
            if (item.empty())
                ddlError("empty column definition", sql_);
            if (isConstraintWord(item[0])) {
                for (std::size_t k = 0; k + 1 < item.size(); ++k)
                    if (item[k].is("PRIMARY"))
                        for (std::size_t m = k + 2; m < item.size() && !item[m].isSymbol(")"); ++m)
                            if (item[m].kind == Token::Kind::Word)
                                primaryKey.insert(item[m].upper());
                constraints.push_back(translateSpaced(item));
                continue;
            }
            columns.push_back(column(item));
        }
        std::string ddl =
            std::string("CREATE ") + (temporary ? "TEMP " : "") + "TABLE " + sqliteObjectName(name) + " (";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string def = definition(name, columns[c]);
            if (primaryKey.count(columns[c].name) && columns[c].rest.find("NOT NULL") == std::string::npos)
                def += " NOT NULL";
            ddl += (c ? ", " : "") + def;
        }
        for (const std::string &c : constraints)
            ddl += ", " + c;
        ddl += ")";
        refuseUsedName(name);
        run(ddl);
        if (temporary)
            keepPrivateTable(name, ddl);
    }

    // SQLite reads a session's temporary table before the database's, so a
    // table named as another object (or as one of the server's own) would
    // hide it, for every later session too when it is a work table.
    void refuseUsedName(const std::string &name) const
    {
        const ServerConnection::Trusted trusted(*connection_);
        const StatementHandle used =
            prepareNative(connection_->handle(),
                          "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE UNION ALL "
                          "SELECT 1 FROM sqlite_temp_master WHERE name = ?1 COLLATE NOCASE UNION ALL "
                          "SELECT 1 FROM DBSERVER_SEQUENCES WHERE NAME = ?1",
                          sql_);
        sqlite3_bind_text(used.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (isOwnTable(name) || name == "DUAL" || sqlite3_step(used.get()) == SQLITE_ROW)
            throw OracleError(955, "ORA-00955: name is already used by an existing object", sql_);
    }

    // A work table every later session creates, kept only once it exists.
    void keepPrivateTable(const std::string &name, const std::string &ddl)
    {
        try {
            const ServerConnection::Trusted trusted(*connection_);
            connection_->server().addPrivateTable(name, ddl, connection_->handle());
        } catch (const OracleError &) {
            run("DROP TABLE temp." + sqliteObjectName(name));
            throw;
        }
    }

    // A column name without the quotes it may carry.
    static std::string bareName(const std::string &name)
    {
        return name.size() > 1 && name.front() == '"' ? name.substr(1, name.size() - 2) : name;
    }

    // A column's SQLite definition with its length check. What is written
    // into a number or date column is fitted to it by the statement that
    // writes it (ColumnFit.h), so the table needs no trigger for it.
    static std::string definition(const std::string &table, const Column &col)
    {
        std::string def = col.name + " " + col.type + " " + col.rest;
        const std::string base = col.type.substr(0, col.type.find('('));
        if (base == "NUMBER" || base == "INTEGER" || base == "FLOAT")
            numberLimits(col.type); // refuses a precision or scale Oracle refuses
        if ((base == "VARCHAR2" || base == "CHAR" || base == "VARCHAR") &&
            col.type.find('(') != std::string::npos) {
            const std::string size =
                col.type.substr(col.type.find('(') + 1, col.type.find(')') - col.type.find('(') - 1);
            def += " CONSTRAINT \"ORA12899|" + table + "." + bareName(col.name) + "|" + size +
                   "\" CHECK (length(" + col.name + ") <= " + size + ")";
        }
        return def;
    }

    // ALTER TABLE name ADD (column, ...) or ADD column: each column with the
    // checks and conversions of a created one.
    void alterTable(const Tokens &w)
    {
        std::size_t i = 2;
        if (w.size() < 5 || !w[1].is("TABLE"))
            ddlError("unsupported ALTER", sql_);
        const std::string name = objectName(w, i);
        if (i >= w.size() || !w[i].is("ADD"))
            ddlError("unsupported ALTER TABLE clause", sql_);
        ++i;
        const bool list = i < w.size() && w[i].isSymbol("(");
        std::vector<Tokens> items(1);
        int depth = 0;
        for (std::size_t j = list ? i + 1 : i; j < w.size(); ++j) {
            if (w[j].isSymbol("("))
                ++depth;
            else if (w[j].isSymbol(")") && depth-- == 0)
                break;
            if (depth == 0 && w[j].isSymbol(",")) {
                items.emplace_back();
                continue;
            }
            items.back().push_back(w[j]);
        }
        for (const Tokens &item : items) {
            if (item.empty())
                ddlError("empty column definition", sql_);
            run("ALTER TABLE " + sqliteObjectName(name) + " ADD COLUMN " + definition(name, column(item)));
        }
    }

    std::string translateSpaced(const Tokens &item) const
    {
        Tokens spaced;
        for (const Token &t : item) {
            if (!spaced.empty() && !t.isSymbol(".") && !spaced.back().isSymbol("."))
                spaced.push_back({Token::Kind::Space, " "});
            spaced.push_back(t);
        }
        return translateTokens(spaced, context()).sql;
    }

    Column column(const Tokens &item) const
    {
        Column col;
        // A quoted name (a reserved word such as "DEFAULT") stays quoted in
        // every statement that names the column.
        col.name = item[0].kind == Token::Kind::QuotedName ? item[0].text : item[0].upper();
        std::size_t k = 1;
        if (k >= item.size())
            ddlError("column " + col.name + " without type", sql_);
        col.type = item[k++].upper();
        if (k < item.size() && item[k].isSymbol("(")) {
            col.type += "(";
            for (++k; k < item.size() && !item[k].isSymbol(")"); ++k)
                col.type += item[k].text;
            col.type += ")";
            ++k;
        }
        static const std::set<std::string> known = {"NUMBER",  "INTEGER", "FLOAT", "VARCHAR2",
                                                    "VARCHAR", "CHAR",    "DATE",  "BLOB",
                                                    "CLOB",    "RAW",     "LONG"};
        if (!known.count(col.type.substr(0, col.type.find('('))))
            ddlError("unsupported type " + col.type, sql_);
        // A DEFAULT expression must be parenthesised in SQLite.
        Tokens rest;
        for (; k < item.size(); ++k) {
            if (item[k].is("DEFAULT")) {
                rest.push_back(item[k]);
                rest.push_back({Token::Kind::Symbol, "("});
                for (++k; k < item.size() && !item[k].is("NOT") && !item[k].is("NULL") &&
                          !isConstraintWord(item[k]) && !item[k].is("REFERENCES");
                     ++k)
                    rest.push_back(item[k]);
                rest.push_back({Token::Kind::Symbol, ")"});
                --k;
                continue;
            }
            rest.push_back(item[k]);
        }
        col.rest = translateSpaced(rest);
        return col;
    }

    std::shared_ptr<ServerConnection> connection_;
    std::string sql_;
    std::vector<std::string> none_;
    std::vector<ColumnInfo> noColumns_;
};

} // namespace

std::unique_ptr<Statement> prepareDdl(std::shared_ptr<ServerConnection> connection, const std::string &sql)
{
    return std::make_unique<DdlStatement>(std::move(connection), sql);
}

} // namespace dbserver
