/*
 * Runs one MERGE as a series of SQLite statements behind the single Statement interface. The
 * constructor has the server translate the text, splits the result at its semicolons and prepares
 * a SqlStatement per piece. Values bound by the caller go to every piece, and execute() then runs
 * the pieces in order inside a savepoint, so they take effect together or not at all.
 */
#include "Merge.h"

#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "Tokenizer.h"

#include <sqlite3.h>

namespace dbserver {

namespace {

// The statements of a translated text, split at its semicolons.
std::vector<std::string> statementsOf(const std::string &sqlite)
{
    // Starts with one empty piece, so the result has at least one element even for empty text;
    // "a;b" gives two.
    std::vector<std::string> out(1);
    for (const Token &t : tokenize(sqlite)) {
        if (t.isSymbol(";")) {
            out.emplace_back();
            continue;
        }
        out.back() += t.text;
    }
    return out;
}

class MergeStatement : public Statement
{
public:
    MergeStatement(std::shared_ptr<ServerConnection> connection, const std::string &sql)
        : connection_(std::move(connection)), sql_(sql)
    {
        const Translation translation = connection_->server().translation(sql, connection_->handle());
        for (const std::string &part : statementsOf(translation.sql)) {
            // Each part keeps everything else of the translation and differs only in its SQL text.
            Translation t = translation;
            t.sql = part;
            parts_.push_back(std::make_unique<SqlStatement>(connection_, std::move(t), sql));
        }
    }

    const std::vector<std::string> &parameterNames() const override
    {
        return parts_.front()->parameterNames();
    }
    void bind(std::string_view name, const Value &value) override
    {
        // A variable may occur in more than one part, so each gets the value.
        for (auto &part : parts_)
            part->bind(name, value);
    }
    void setDirection(std::string_view name, ParamDirection direction) override
    {
        parts_.front()->setDirection(name, direction);
    }
    bool isQuery() const override { return false; }
    const std::vector<ColumnInfo> &columns() const override { return noColumns_; }
    bool next() override { return false; }
    Value value(int) const override { throw OracleError(1002, "ORA-01002: fetch out of sequence", sql_); }
    std::int64_t rowsAffected() const override { return rowsAffected_; }
    Value outValue(std::string_view name) const override { return parts_.front()->outValue(name); }

    void execute() override
    {
        ServerConnection &c = *connection_;
        rowsAffected_ = 0;
        c.beforeWrite(sql_);
        c.executeNative("SAVEPOINT ora_merge");
        try {
            std::int64_t rows = 0;
            for (auto &part : parts_) {
                part->execute();
                rows += part->rowsAffected();
            }
            // Set only once all parts succeeded: parts changing 3 and 2 rows report 5, a failed
            // run leaves 0.
            rowsAffected_ = rows;
        } catch (...) {
            // The part's error is the one raised, also when the engine ended
            // the whole transaction.
            if (sqlite3_get_autocommit(c.handle()) == 0)
                sqlite3_exec(c.handle(), "ROLLBACK TO ora_merge; RELEASE ora_merge", nullptr, nullptr,
                             nullptr);
            throw;
        }
        c.executeNative("RELEASE ora_merge");
    }

private:
    std::shared_ptr<ServerConnection> connection_;
    std::string sql_;
    // Never empty, which the calls to front() rely on.
    std::vector<std::unique_ptr<SqlStatement>> parts_;
    std::vector<ColumnInfo> noColumns_;
    std::int64_t rowsAffected_ = 0;
};

} // namespace

std::unique_ptr<Statement> prepareMerge(std::shared_ptr<ServerConnection> connection, const std::string &sql)
{
    return std::make_unique<MergeStatement>(std::move(connection), sql);
}

} // namespace dbserver
