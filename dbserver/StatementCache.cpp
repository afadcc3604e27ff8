#include "StatementCache.h"

#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "SqliteValues.h"

#include <sqlite3.h>

#include <cstring>

namespace dbserver {

namespace {

// The schema version is the server's own question: sessions may not run
// pragmas, so it is prepared as the server.
StatementHandle schemaVersionQuery(ServerConnection &connection)
{
    ServerConnection::Trusted server(connection);
    return prepareNative(connection.handle(), "PRAGMA schema_version", "PRAGMA schema_version");
}

// Distinct texts kept at most; past it everything idle is dropped, so a
// session sending ever new texts does not grow without end. Of one text a
// few statements are kept: more are in use at once only in deep nesting.
constexpr std::size_t maxTexts = 500;
constexpr std::size_t maxCopies = 4;

// A client's statement: it forwards to the lease, which hands the statement
// back when the client drops it.
class LentStatement : public Statement
{
public:
    LentStatement(std::shared_ptr<ServerConnection> connection, StatementCache::Lease lease)
        : connection_(std::move(connection)), lease_(std::move(lease))
    {}

    const std::vector<std::string> &parameterNames() const override { return lease_->parameterNames(); }
    void bind(std::string_view name, const Value &value) override { lease_->bind(name, value); }
    void bind(std::string_view name, Value &&value) override { lease_->bind(name, std::move(value)); }
    void setDirection(std::string_view name, ParamDirection direction) override
    {
        lease_->setDirection(name, direction);
    }
    void execute() override { lease_->execute(); }
    bool isQuery() const override { return lease_->isQuery(); }
    const std::vector<ColumnInfo> &columns() const override { return lease_->columns(); }
    bool next() override { return lease_->next(); }
    Value value(int column) const override { return lease_->value(column); }
    bool fetch(std::span<ValueView> row) override { return lease_->fetch(row); }
    void viewRow(std::span<ValueView> row) override { lease_->viewRow(row); }
    std::int64_t rowsAffected() const override { return lease_->rowsAffected(); }
    Value outValue(std::string_view name) const override { return lease_->outValue(name); }

private:
    std::shared_ptr<ServerConnection> connection_; // outlives the lease, which goes back to its cache
    StatementCache::Lease lease_;
};

} // namespace

std::size_t StatementCache::TextHash::operator()(std::string_view text) const
{
    constexpr std::size_t pieces = 16, piece = 16;
    if (text.size() <= pieces * piece)
        return std::hash<std::string_view>{}(text);
    // Evenly spaced pieces, the last one ending the text.
    char sample[pieces * piece];
    const std::size_t step = (text.size() - piece) / (pieces - 1);
    for (std::size_t i = 0; i < pieces; ++i)
        std::memcpy(sample + i * piece, text.data() + i * step, piece);
    return std::hash<std::string_view>{}(std::string_view(sample, sizeof sample)) ^ text.size();
}

StatementCache::StatementCache(ServerConnection &connection)
    : connection_(connection), schemaVersion_(schemaVersionQuery(connection))
{}

StatementCache::~StatementCache() = default;

void StatementCache::dropIfStale()
{
    std::int64_t version = -1;
    {
        // A step after a schema change prepares the pragma again, as the server.
        ServerConnection::Trusted server(connection_);
        sqlite3_stmt *s = schemaVersion_.get();
        if (sqlite3_step(s) == SQLITE_ROW)
            version = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
    }
    connection_.server().noteSchemaVersion(version);
    const Session &session = connection_.session();
    if (version == knownSchema_ && session.user == knownUser_ && session.enabledRoles == knownRoles_)
        return;
    dropAll();
    knownSchema_ = version;
    knownUser_ = session.user;
    knownRoles_ = session.enabledRoles;
}

// A lease from before is not kept: the copies it would go back to are gone.
void StatementCache::dropAll()
{
    idle_.clear();
    ++generation_;
}

StatementCache::Lease::Copies &StatementCache::copiesOf(std::string_view sql)
{
    if (const auto it = idle_.find(sql); it != idle_.end())
        return it->second;
    if (idle_.size() >= maxTexts)
        dropAll();
    return idle_[std::string(sql)];
}

StatementCache::Lease StatementCache::acquire(std::string_view sql)
{
    dropIfStale();
    Lease::Copies &copies = copiesOf(sql);
    if (!copies.empty()) {
        std::unique_ptr<SqlStatement> statement = std::move(copies.back());
        copies.pop_back();
        return Lease(*this, copies, std::move(statement), generation_);
    }
    // The cache lives inside the connection, so its statements must not
    // keep the connection alive: they get a pointer that owns nothing.
    std::shared_ptr<ServerConnection> unowned(std::shared_ptr<void>(), &connection_);
    const std::string key(sql);
    Translation translation = connection_.server().translation(key, connection_.handle());
    connection_.attachLinks(translation.links, key);
    auto statement = std::make_unique<SqlStatement>(unowned, std::move(translation), key);
    ++prepared_;
    // Prepared past the access checks: it must not serve a session's own SQL.
    const std::int64_t generation = connection_.trusted() ? -1 : generation_;
    return Lease(*this, copies, std::move(statement), generation);
}

std::unique_ptr<Statement> StatementCache::lend(std::string_view sql)
{
    return std::make_unique<LentStatement>(connection_.shared_from_this(), acquire(sql));
}

void StatementCache::keep(Lease::Copies &copies, std::unique_ptr<SqlStatement> statement)
{
    if (copies.size() < maxCopies)
        copies.push_back(std::move(statement));
}

StatementCache::Lease::Lease(StatementCache &cache, Copies &copies, std::unique_ptr<SqlStatement> statement,
                             std::int64_t generation)
    : cache_(&cache), copies_(&copies), statement_(std::move(statement)), generation_(generation)
{}

StatementCache::Lease::Lease(Lease &&other) noexcept
    : cache_(other.cache_), copies_(other.copies_), statement_(std::move(other.statement_)),
      generation_(other.generation_)
{}

StatementCache::Lease::~Lease()
{
    if (!statement_)
        return;
    statement_->reset();
    // One from before a drop seen meanwhile is not kept.
    if (generation_ == cache_->generation_)
        cache_->keep(*copies_, std::move(statement_));
}

} // namespace dbserver
