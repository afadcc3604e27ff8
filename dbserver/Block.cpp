#include "Block.h"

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

[[noreturn]] void plsError(const std::string &what, const std::string &sql)
{
    throw OracleError(6550, "ORA-06550: " + what, sql);
}

std::vector<Tokens> splitTopLevel(const Tokens &t, std::size_t from, std::size_t to, const char *separator)
{
    std::vector<Tokens> parts(1);
    int depth = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")"))
            --depth;
        if (depth == 0 && t[i].isSymbol(separator)) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(t[i]);
    }
    return parts;
}

bool blank(const Tokens &t)
{
    return std::all_of(t.begin(), t.end(), [](const Token &x) { return x.isBlank(); });
}

// Base for statements that keep their own parameter values.
class ParameterStatement : public Statement
{
public:
    const std::vector<std::string> &parameterNames() const override { return names_; }
    void bind(std::string_view name, const Value &value) override { values_[find(name)] = value; }
    void setDirection(std::string_view name, ParamDirection direction) override { directions_[find(name)] = direction; }
    bool isQuery() const override { return false; }
    const std::vector<ColumnInfo> &columns() const override { return noColumns_; }
    bool next() override { return false; }
    Value value(int) const override { throw OracleError(1002, "ORA-01002: fetch out of sequence", sql_); }
    std::int64_t rowsAffected() const override { return rowsAffected_; }
    Value outValue(std::string_view name) const override { return values_[find(name)]; }

protected:
    std::size_t find(std::string_view name) const
    {
        auto it = std::find(names_.begin(), names_.end(), upperName(name));
        if (it == names_.end())
            throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
        return static_cast<std::size_t>(it - names_.begin());
    }
    void addName(const std::string &name)
    {
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
            names_.push_back(name);
            values_.emplace_back();
            directions_.push_back(ParamDirection::In);
        }
    }
    std::vector<std::pair<std::string, Value>> namedValues() const
    {
        std::vector<std::pair<std::string, Value>> out;
        for (std::size_t i = 0; i < names_.size(); ++i)
            out.emplace_back(names_[i], values_[i]);
        return out;
    }

    std::string sql_;
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<ParamDirection> directions_;
    std::int64_t rowsAffected_ = 0;

private:
    std::vector<ColumnInfo> noColumns_;
};

struct Argument
{
    std::string parameter;            // a lone ":name": may receive an OUT value
    std::unique_ptr<SqlStatement> expression; // otherwise: SELECT <expr>
};

struct Step
{
    enum class Kind { Sql, Call, Commit, Rollback } kind = Kind::Sql;
    std::unique_ptr<SqlStatement> sql;
    std::string procedure;
    std::vector<Argument> arguments;
};

class BlockStatement : public ParameterStatement
{
public:
    BlockStatement(std::shared_ptr<ServerConnection> connection, const std::string &sql) : connection_(std::move(connection))
    {
        sql_ = sql;
        const Tokens t = tokenize(sql);
        for (const Token &x : t)
            if (x.kind == Token::Kind::Param)
                addName(x.upper);
        std::size_t first = nextSignificant(t, 0);
        if (t[first].is("DECLARE"))
            plsError("PLS-00103: declarations in anonymous blocks are not supported", sql);
        std::size_t last = t.size();
        while (last > 0 && (t[last - 1].isBlank() || t[last - 1].isSymbol(";") || t[last - 1].isSymbol("/")))
            --last;
        if (last == 0 || !t[last - 1].is("END"))
            plsError("PLS-00103: Encountered the end of input when expecting END", sql);
        for (Tokens &part : splitTopLevel(t, first + 1, last - 1, ";"))
            if (!blank(part))
                steps_.push_back(makeStep(part));
    }

    void execute() override
    {
        ServerConnection &c = *connection_;
        const bool outer = c.inTransaction();
        if (!outer)
            c.executeNative("BEGIN IMMEDIATE");
        c.executeNative("SAVEPOINT ora_block");
        rowsAffected_ = 0;
        try {
            for (Step &step : steps_)
                run(step, outer);
        } catch (...) {
            undo(outer);
            throw;
        }
        c.executeNative("RELEASE ora_block");
        if (!outer)
            c.executeNative("COMMIT");
    }

private:
    // Undoes what the block did; the block's own error is the one raised,
    // also when SQLite already rolled the whole transaction back itself.
    void undo(bool outer)
    {
        ServerConnection &c = *connection_;
        c.syncTransactionState();
        if (sqlite3_get_autocommit(c.handle()) != 0)
            return;
        try {
            c.executeNative("ROLLBACK TO ora_block");
            c.executeNative("RELEASE ora_block");
            if (!outer)
                c.executeNative("ROLLBACK");
        } catch (const OracleError &) {
            try {
                c.rollback();
            } catch (const OracleError &) {
                // the block's error is the one to report
            }
        }
    }

    Step makeStep(const Tokens &part)
    {
        Step step;
        const std::size_t f = nextSignificant(part, 0);
        const Token &head = part[f];
        static const std::vector<std::string> dml = {"INSERT", "UPDATE", "DELETE", "SELECT"};
        if (head.is("COMMIT") || head.is("ROLLBACK")) {
            step.kind = head.is("COMMIT") ? Step::Kind::Commit : Step::Kind::Rollback;
            return step;
        }
        if (head.is("NULL")) {
            step.kind = Step::Kind::Commit;
            step.procedure = "NULL";
            return step;
        }
        if (head.kind == Token::Kind::Word && std::find(dml.begin(), dml.end(), head.upper) != dml.end()) {
            for (const Token &x : part)
                if (x.is("INTO") && head.is("SELECT"))
                    plsError("PLS-00428: SELECT ... INTO is not supported in blocks", sql_);
            step.sql = statementFor(part);
            return step;
        }
        // A procedure call: name[(arguments)].
        std::size_t i = f;
        std::string name;
        while (i < part.size() && (part[i].kind == Token::Kind::Word || part[i].isSymbol("."))) {
            name += part[i].kind == Token::Kind::Word ? part[i].upper : ".";
            ++i;
        }
        const std::size_t open = nextSignificant(part, i);
        if (name.empty() || (open < part.size() && !part[open].isSymbol("(")))
            plsError("PLS-00103: unsupported statement in block near \"" + head.text + "\"", sql_);
        const StoredProcedure *procedure = StoredCode::instance().procedure(name);
        if (!procedure)
            plsError("PLS-00201: identifier '" + name + "' must be declared", sql_);
        step.kind = Step::Kind::Call;
        step.procedure = name;
        if (open < part.size()) {
            std::size_t close = part.size();
            while (close > open && !part[close - 1].isSymbol(")"))
                --close;
            for (Tokens &arg : splitTopLevel(part, open + 1, close - 1, ",")) {
                if (blank(arg))
                    continue;
                Argument a;
                const std::size_t p = nextSignificant(arg, 0);
                if (arg[p].kind == Token::Kind::Param && nextSignificant(arg, p + 1) == arg.size()) {
                    a.parameter = arg[p].upper;
                } else {
                    Tokens select = tokenize("SELECT ");
                    select.insert(select.end(), arg.begin(), arg.end());
                    a.expression = statementFor(select);
                }
                step.arguments.push_back(std::move(a));
            }
        }
        if (step.arguments.size() > procedure->parameters.size())
            plsError("PLS-00306: wrong number or types of arguments in call to '" + name + "'", sql_);
        return step;
    }

    std::unique_ptr<SqlStatement> statementFor(const Tokens &tokens)
    {
        return std::make_unique<SqlStatement>(connection_, translateTokens(tokens, connection_->server().translationContext()),
                                              sql_);
    }

    void run(Step &step, bool outer)
    {
        ServerConnection &c = *connection_;
        switch (step.kind) {
        case Step::Kind::Commit:
        case Step::Kind::Rollback:
            if (step.procedure == "NULL")
                return;
            c.executeNative("RELEASE ora_block");
            c.executeNative(step.kind == Step::Kind::Commit ? "COMMIT" : "ROLLBACK");
            // The client's transaction stays open, as Oracle starts the next
            // one at once.
            c.executeNative("BEGIN IMMEDIATE");
            c.executeNative("SAVEPOINT ora_block");
            (void)outer;
            return;
        case Step::Kind::Sql:
            step.sql->bindAll(namedValues());
            step.sql->execute();
            while (step.sql->next()) {
            }
            rowsAffected_ += step.sql->rowsAffected();
            return;
        case Step::Kind::Call:
            call(step);
            return;
        }
    }

    void call(Step &step)
    {
        const StoredProcedure *procedure = StoredCode::instance().procedure(step.procedure);
        std::vector<Value> args(procedure->parameters.size());
        for (std::size_t i = 0; i < step.arguments.size(); ++i) {
            Argument &a = step.arguments[i];
            if (!a.parameter.empty()) {
                args[i] = values_[find(a.parameter)];
            } else {
                a.expression->bindAll(namedValues());
                args[i] = a.expression->scalar();
            }
        }
        CallContext context{*connection_};
        procedure->body(context, args);
        for (std::size_t i = 0; i < step.arguments.size(); ++i) {
            const Argument &a = step.arguments[i];
            if (!a.parameter.empty() && procedure->parameters[i].direction != ParamDirection::In)
                values_[find(a.parameter)] = args[i];
        }
    }

    std::shared_ptr<ServerConnection> connection_;
    std::vector<Step> steps_;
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
        const std::string role = words_[2].upper;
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
            throw OracleError(1979, "ORA-01979: missing or invalid password for role '" + role + "'", redacted());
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

std::unique_ptr<Statement> prepareSessionCommand(std::shared_ptr<ServerConnection> connection, const std::string &sql)
{
    return std::make_unique<SessionCommand>(std::move(connection), sql);
}

} // namespace dbserver
