#pragma once

// The bare side of a bench: statements prepared once and run on the
// stand-in's SQLite handle directly, with no layer of ours in between.

#include "Server.h"
#include "ServerConnection.h"
#include "TableFunctions.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using BareStmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

inline BareStmt PreparaBare(sqlite3 *handle, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    return BareStmt(s, &sqlite3_finalize);
}

inline void ExecutaBare(sqlite3 *handle, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string texto = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(texto);
    }
}

// A statement of the module as the engine runs it: its translation, prepared
// once on the session's handle, bound by the module's parameter names. The
// engine's side of a bench whose window runs that statement. A stored table
// function it reads is made known to the handle first, as the stand-in does,
// so that it prepares whether or not the module ran it before.
class BareQuery
{
public:
    BareQuery(dbserver::ServerConnection &session, const QString &oracle)
        : Translation_(session.server().translation(oracle.toStdString(), session.handle())),
          Statement_(dbserver::prepareTranslated(session, Translation_, Translation_.sql))
    {}

    sqlite3_stmt *Get() const { return Statement_.get(); }
    // The module's parameter names, upper case, in the order of their first use.
    const std::vector<std::string> &Parameters() const { return Translation_.params; }

    // Binds a parameter by the module's name (without the colon); a name the
    // statement lacks is no error, as for the module's query.
    void Bind(const char *name, double value) const
    {
        if (const int i = Index(name))
            sqlite3_bind_double(Get(), i, value);
    }
    void BindText(const char *name, const char *text) const
    {
        if (const int i = Index(name))
            sqlite3_bind_text(Get(), i, text, -1, SQLITE_TRANSIENT);
    }
    void Bind(const std::string &name, const dbserver::Value &value) const
    {
        const int i = Index(name.c_str());
        if (!i)
            return;
        if (value.isNull())
            sqlite3_bind_null(Get(), i);
        else if (value.kind == dbserver::Value::Kind::Text)
            sqlite3_bind_text(Get(), i, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(Get(), i, value.number);
    }
    void BindNull(const char *name) const
    {
        if (const int i = Index(name))
            sqlite3_bind_null(Get(), i);
    }

    // Runs a statement that writes (or a query for its first row's first
    // column); answers that column as a number, 0 without one.
    double Run() const
    {
        sqlite3_stmt *s = Get();
        const double first = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
        sqlite3_reset(s);
        return first;
    }

    // Indexes of the named result columns (the fields a window shows), in
    // that order; a name it lacks is skipped.
    std::vector<int> Columns(const QStringList &names) const
    {
        std::vector<int> out;
        for (const QString &name : names)
            for (int c = 0; c < sqlite3_column_count(Get()); ++c)
                if (name.compare(QString::fromUtf8(sqlite3_column_name(Get(), c)), Qt::CaseInsensitive) ==
                    0) {
                    out.push_back(c);
                    break;
                }
        return out;
    }

    // Runs it from the start and reads up to `rows` rows, every column of
    // each, and the texts of `shown` columns of the first `formatted` rows as
    // a cell shows them; answers the rows read. The statement is reset after.
    int Read(int rows, int formatted = 0, const std::vector<int> &shown = {}) const
    {
        sqlite3_stmt *s = Get();
        const int columns = sqlite3_column_count(s);
        int read = 0;
        while (read < rows && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                ReadColumn(s, c);
            if (read < formatted)
                for (int c : shown) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                    benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(s, c)));
                }
            ++read;
        }
        sqlite3_reset(s);
        return read;
    }

    // One column's value, read as its storage holds it.
    static void ReadColumn(sqlite3_stmt *s, int c)
    {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(s, c));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(s, c));
            break;
        default:
            break;
        }
    }

private:
    int Index(const char *name) const
    {
        const std::string upper = QString::fromLatin1(name).toUpper().toStdString();
        for (std::size_t i = 0; i < Translation_.params.size(); ++i)
            if (Translation_.params[i] == upper)
                return int(i + 1);
        return 0;
    }

    dbserver::Translation Translation_;
    BareStmt Statement_;
};

// Runs a prepared statement from its first row to its end, every column of
// every row read, and resets it (its bindings stay); answers the rows read.
inline int LeAteOFimBare(sqlite3_stmt *s)
{
    int linhas = 0, rc;
    for (; (rc = sqlite3_step(s)) == SQLITE_ROW; ++linhas)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            BareQuery::ReadColumn(s, c);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    return linhas;
}

// A floor's statement that writes, run and reset; one that reads, its first
// row's first column (0 without a row).
inline void EscreveBare(sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    sqlite3_reset(s);
}

inline double PrimeiroBare(sqlite3_stmt *s)
{
    const double v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
    sqlite3_reset(s);
    return v;
}

// The rows of `sql`, a line each with its columns' texts ("null" for none).
inline std::string LinhasComoTexto(sqlite3 *h, const char *sql)
{
    const BareStmt s = PreparaBare(h, sql);
    std::string linhas;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s.get()); ++c) {
            const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(s.get(), c));
            linhas += texto ? texto : "null";
            linhas += '|';
        }
        linhas += '\n';
    }
    return linhas;
}

// The bare statements of a bench, each prepared on its first use and kept.
class BareStatements
{
public:
    explicit BareStatements(dbserver::ServerConnection &session) : Session_(session) {}

    const BareQuery &operator()(const QString &sql)
    {
        std::unique_ptr<BareQuery> &q = Prepared_[sql];
        if (!q)
            q = std::make_unique<BareQuery>(Session_, sql);
        return *q;
    }

    // `sql` bound with `values` by name, its first `rows` rows read (all by
    // default); answers the rows read.
    int Read(const QString &sql, std::initializer_list<std::pair<const char *, dbserver::Value>> values,
             int rows = 1 << 30)
    {
        const BareQuery &q = (*this)(sql);
        for (const auto &[name, value] : values)
            q.Bind(name, value);
        return q.Read(rows);
    }

private:
    dbserver::ServerConnection &Session_;
    std::map<QString, std::unique_ptr<BareQuery>> Prepared_;
};

// The statements an action sends to the engine on `handle`, as it ran them
// (values in place), without those the engine runs inside them (stored
// code, triggers) or to translate them (column types, the schema's version).
inline std::vector<std::string> CapturedStatements(sqlite3 *handle, const std::function<void()> &action)
{
    std::vector<std::string> texts;
    auto trace = [](unsigned, void *context, void *p, void *x) {
        const char *text = static_cast<const char *>(x);
        if (std::strncmp(text, "--", 2) == 0 || std::strncmp(text, "PRAGMA ", 7) == 0 ||
            std::strstr(text, "pragma_table_info"))
            return 0;
        char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
        static_cast<std::vector<std::string> *>(context)->push_back(expanded ? expanded : text);
        sqlite3_free(expanded);
        return 0;
    };
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, trace, &texts);
    action();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return texts;
}

// Captured statements run again on the engine, each prepared on its first
// run and kept, read to its end.
class CapturedRun
{
public:
    explicit CapturedRun(sqlite3 *handle) : Handle_(handle) {}

    void Run(const std::vector<std::string> &texts)
    {
        for (const std::string &t : texts) {
            auto it = Prepared_.find(t);
            if (it == Prepared_.end())
                it = Prepared_.emplace(t, PreparaBare(Handle_, t.c_str())).first;
            sqlite3_stmt *s = it->second.get();
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    BareQuery::ReadColumn(s, c);
            sqlite3_reset(s);
        }
    }

private:
    sqlite3 *Handle_;
    std::map<std::string, BareStmt> Prepared_;
};
