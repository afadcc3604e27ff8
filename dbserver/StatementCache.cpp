#include "StatementCache.h"

#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "SqliteValues.h"

#include <sqlite3.h>

namespace dbserver {

namespace {

// The schema version is the server's own question: sessions may not run
// pragmas, so it is prepared as the server.
StatementHandle schemaVersionQuery(ServerConnection &connection)
{
    ServerConnection::Trusted server(connection);
    return prepareNative(connection.handle(), "PRAGMA schema_version", "PRAGMA schema_version");
}

} // namespace

StatementCache::StatementCache(ServerConnection &connection)
    : connection_(connection), schemaVersion_(schemaVersionQuery(connection))
{}

StatementCache::~StatementCache() = default;

void StatementCache::dropIfSchemaChanged()
{
    // A step after a schema change prepares the pragma again, as the server.
    ServerConnection::Trusted server(connection_);
    sqlite3_stmt *s = schemaVersion_.get();
    std::int64_t version = -1;
    if (sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    if (version != knownSchema_)
        idle_.clear();
    knownSchema_ = version;
}

StatementCache::Lease StatementCache::acquire(std::string_view sql)
{
    dropIfSchemaChanged();
    std::string key(sql);
    auto it = idle_.find(key);
    if (it != idle_.end() && !it->second.empty()) {
        std::unique_ptr<SqlStatement> statement = std::move(it->second.back());
        it->second.pop_back();
        return Lease(*this, std::move(key), std::move(statement), knownSchema_);
    }
    // The cache lives inside the connection, so its statements must not
    // keep the connection alive: they get a pointer that owns nothing.
    std::shared_ptr<ServerConnection> unowned(std::shared_ptr<void>(), &connection_);
    auto statement = std::make_unique<SqlStatement>(unowned, connection_.server().translation(key, connection_.handle()), key);
    ++prepared_;
    return Lease(*this, std::move(key), std::move(statement), knownSchema_);
}

StatementCache::Lease::Lease(StatementCache &cache, std::string sql, std::unique_ptr<SqlStatement> statement,
                             std::int64_t schema)
    : cache_(&cache), sql_(std::move(sql)), statement_(std::move(statement)), schema_(schema)
{}

StatementCache::Lease::Lease(Lease &&other) noexcept
    : cache_(other.cache_), sql_(std::move(other.sql_)), statement_(std::move(other.statement_)),
      schema_(other.schema_)
{}

StatementCache::Lease::~Lease()
{
    if (!statement_)
        return;
    statement_->reset();
    // One prepared before a schema change seen meanwhile is not kept.
    if (schema_ == cache_->knownSchema_)
        cache_->idle_[sql_].push_back(std::move(statement_));
}

} // namespace dbserver
