#include "Block.h"

#include "BlockProgram.h"
#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StoredCode.h"
#include "Tokenizer.h"

#include <QCryptographicHash>

#include <algorithm>
#include <functional>
#include <map>

namespace dbserver {

namespace {

using Tokens = std::vector<Token>;

// Base for the session commands, which keep their own parameter values.
class ParameterStatement : public Statement
{
public:
    const std::vector<std::string> &parameterNames() const override { return names_; }
    void bind(std::string_view name, const Value &value) override { values_[find(name)] = value; }
    void setDirection(std::string_view name, ParamDirection direction) override
    {
        directions_[find(name)] = direction;
    }
    bool isQuery() const override { return false; }
    const std::vector<ColumnInfo> &columns() const override { return noColumns_; }
    bool next() override { return false; }
    Value value(int) const override { throw OracleError(1002, "ORA-01002: fetch out of sequence", sql_); }
    std::int64_t rowsAffected() const override { return rowsAffected_; }
    Value outValue(std::string_view name) const override { return values_[find(name)]; }

protected:
    std::size_t find(std::string_view name) const
    {
        const std::size_t i = findUpperName(names_, name);
        if (i == names_.size())
            throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
        return i;
    }
    std::string sql_;
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<ParamDirection> directions_;
    std::int64_t rowsAffected_ = 0;

private:
    std::vector<ColumnInfo> noColumns_;
};

// The transaction commands a block runs around its program, each prepared
// once per block statement: a block run once per written row then parses
// none of them again.
class BlockTransactionCommands
{
public:
    explicit BlockTransactionCommands(ServerConnection &connection) : connection_(connection) {}

    // As ServerConnection::executeNative for one of the fixed texts below.
    void run(const char *sql)
    {
        sqlite3 *db = connection_.handle();
        auto &prepared = prepared_[sql];
        if (!prepared) {
            sqlite3_stmt *statement = nullptr;
            const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(statement);
                fail(db, rc, sql);
            }
            prepared.reset(statement);
        }
        const int rc = sqlite3_step(prepared.get());
        sqlite3_reset(prepared.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            fail(db, rc, sql);
    }

private:
    [[noreturn]] void fail(sqlite3 *db, int rc, const char *sql)
    {
        OracleError failure = oracleErrorFromSqlite(db, rc, sql);
        connection_.syncTransactionState(failure);
        throw failure;
    }

    struct Finalize
    {
        void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
    };
    ServerConnection &connection_;
    std::map<std::string_view, std::unique_ptr<sqlite3_stmt, Finalize>> prepared_;
};

// The block's unit as its program sees it: a COMMIT or ROLLBACK step ends
// it, and the next one starts only when a later step reaches the database,
// so a block ending in COMMIT opens no transaction it would only close.
class BlockUnit : public BlockTransaction
{
public:
    explicit BlockUnit(BlockTransactionCommands &commands) : commands_(commands) {}

    void end(bool commit) override
    {
        if (ended)
            return; // nothing ran since the last one
        commands_.run("RELEASE ora_block");
        commands_.run(commit ? "COMMIT" : "ROLLBACK");
        ended = true;
    }

    void resume() override
    {
        if (!ended)
            return;
        commands_.run("BEGIN IMMEDIATE");
        commands_.run("SAVEPOINT ora_block");
        ended = false;
    }

    bool ended = false;

private:
    BlockTransactionCommands &commands_;
};

// Runs its program as one unit: on failure what the block did is rolled
// back and the error raised.
class BlockStatement : public Statement
{
public:
    BlockStatement(std::shared_ptr<ServerConnection> connection, const std::string &sql)
        : connection_(std::move(connection)), sql_(sql), program_(connection_, sql), commands_(*connection_)
    {}

    const std::vector<std::string> &parameterNames() const override { return program_.parameterNames(); }
    void bind(std::string_view name, const Value &value) override { program_.parameter(name) = value; }
    void setDirection(std::string_view name, ParamDirection) override { program_.parameter(name); }
    bool isQuery() const override { return false; }
    const std::vector<ColumnInfo> &columns() const override { return noColumns_; }
    bool next() override { return false; }
    Value value(int) const override { throw OracleError(1002, "ORA-01002: fetch out of sequence", sql_); }
    std::int64_t rowsAffected() const override { return program_.rowsAffected(); }
    Value outValue(std::string_view name) const override { return program_.parameter(name); }

    void execute() override
    {
        ServerConnection &c = *connection_;
        c.beforeWrite(sql_);
        const bool outer = c.inTransaction();
        if (!outer)
            commands_.run("BEGIN IMMEDIATE");
        commands_.run("SAVEPOINT ora_block");
        BlockUnit unit(commands_);
        try {
            program_.run(unit);
        } catch (...) {
            const OracleError cause = currentFailure();
            if (outer)
                resume(unit, cause);
            undo(outer, cause);
            throw;
        }
        if (!unit.ended) {
            commands_.run("RELEASE ora_block");
            if (!outer)
                commands_.run("COMMIT");
        } else if (outer) {
            // The client's transaction stays open, as Oracle starts the next
            // one at once.
            commands_.run("BEGIN IMMEDIATE");
        }
    }

private:
    static OracleError currentFailure()
    {
        try {
            throw;
        } catch (const OracleError &e) {
            return e;
        } catch (const std::exception &e) {
            return OracleError(600,
                               std::string("ORA-00600: internal error code, arguments: [") + e.what() + "]");
        } catch (...) {
            return OracleError(600, "ORA-00600: internal error code, arguments: [unknown failure]");
        }
    }

    // Inside a client's transaction the block's undo keeps that transaction
    // open, also after a COMMIT or ROLLBACK step.
    void resume(BlockUnit &unit, const OracleError &cause)
    {
        try {
            unit.resume();
        } catch (const OracleError &) {
            connection_->syncTransactionState(cause);
        }
    }

    // Undoes what the block did; the block's own error is the one raised,
    // also when SQLite already rolled the whole transaction back itself (a
    // client's transaction is then lost with it).
    void undo(bool outer, const OracleError &cause)
    {
        ServerConnection &c = *connection_;
        c.syncTransactionState(cause);
        if (sqlite3_get_autocommit(c.handle()) != 0)
            return;
        try {
            commands_.run("ROLLBACK TO ora_block");
            commands_.run("RELEASE ora_block");
            if (!outer)
                commands_.run("ROLLBACK");
        } catch (const OracleError &) {
            // What the block did cannot be undone alone: the whole
            // transaction goes.
            sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            c.syncTransactionState(cause);
        }
    }

    std::shared_ptr<ServerConnection> connection_;
    std::string sql_;
    BlockProgram program_;
    BlockTransactionCommands commands_;
    std::vector<ColumnInfo> noColumns_;
};

class SessionCommand : public ParameterStatement
{
public:
    SessionCommand(std::shared_ptr<ServerConnection> connection, const std::string &sql)
        : connection_(std::move(connection)), tokens_(tokenize(sql))
    {
        sql_ = sql;
        for (const Token &x : tokens_)
            if (!x.isBlank() && !x.isSymbol(";"))
                words_.push_back(x);
        if (words_.empty())
            throw OracleError(900, "ORA-00900: invalid SQL statement", sql_);
        const bool role = words_[0].is("SET") && words_.size() >= 3 && words_[1].is("ROLE");
        if (words_[0].is("SET") && !role)
            throw OracleError(922, "ORA-00922: missing or invalid option", redacted());
    }

    void execute() override
    {
        ServerConnection &c = *connection_;
        const Token &verb = words_[0];
        if (verb.is("COMMIT")) {
            c.commit();
        } else if (verb.is("ROLLBACK")) {
            rollback();
        } else if (verb.is("SAVEPOINT") && words_.size() == 2) {
            c.savepoint(words_[1].text);
        } else if (verb.is("SET")) {
            setRole();
        } else {
            throw OracleError(900, "ORA-00900: invalid SQL statement", sql_);
        }
    }

private:
    // ROLLBACK [WORK] [TO [SAVEPOINT] name]; anything else is refused
    // rather than read as a rollback of everything.
    void rollback()
    {
        const std::size_t n = words_.size();
        std::size_t i = n > 1 && words_[1].is("WORK") ? 2 : 1;
        if (i == n) {
            connection_->rollback();
            return;
        }
        const bool to = words_[i].is("TO");
        if (to && ++i < n && words_[i].is("SAVEPOINT"))
            ++i;
        if (!to || i + 1 != n || words_[i].kind != Token::Kind::Word)
            throw OracleError(900, "ORA-00900: invalid SQL statement", sql_);
        connection_->rollbackToSavepoint(words_[i].text);
    }

    // The statement with the role password hidden, for error details.
    std::string redacted() const
    {
        std::string out;
        bool hide = false;
        for (const Token &x : tokens_) {
            out += hide && !x.isBlank() ? "****" : x.text;
            if (!x.isBlank())
                hide = x.is("BY");
        }
        return out;
    }

    void setRole()
    {
        Server &server = connection_->server();
        const std::string role = words_[2].upper();
        if (role == "NONE") {
            connection_->session().enabledRoles.clear();
            return;
        }
        std::string password;
        if (words_.size() >= 6 && words_[3].is("IDENTIFIED") && words_[4].is("BY")) {
            const Token &p = words_[5];
            password = p.kind == Token::Kind::QuotedName ? p.text.substr(1, p.text.size() - 2) : p.text;
        } else if (words_.size() != 3) {
            throw OracleError(922, "ORA-00922: missing or invalid option", redacted());
        }
        if (!server.checkRolePassword(role, password, redacted()))
            throw OracleError(1979, "ORA-01979: missing or invalid password for role '" + role + "'",
                              redacted());
        connection_->session().enabledRoles.insert(role);
    }

    std::shared_ptr<ServerConnection> connection_;
    Tokens tokens_;
    Tokens words_;
};

} // namespace

std::unique_ptr<Statement> prepareBlock(std::shared_ptr<ServerConnection> connection, const std::string &sql)
{
    return std::make_unique<BlockStatement>(std::move(connection), sql);
}

std::unique_ptr<Statement> prepareSessionCommand(std::shared_ptr<ServerConnection> connection,
                                                 const std::string &sql)
{
    return std::make_unique<SessionCommand>(std::move(connection), sql);
}

} // namespace dbserver
