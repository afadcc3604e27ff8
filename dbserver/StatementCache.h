#pragma once

// The statements a connection's stored-code stand-ins run, prepared once per
// text: a function called once per listed row then costs an execute, not a
// translation and a prepare. Everything kept is dropped when the database's
// schema changes, so a statement never outlives the tables it was built on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace dbserver {

class ServerConnection;
class SqlStatement;

class StatementCache
{
public:
    explicit StatementCache(ServerConnection &connection);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A statement borrowed from the cache; it goes back, reset, when the
    // lease ends. A text in use (a stand-in calling itself) gets a second one.
    class Lease
    {
    public:
        Lease(StatementCache &cache, std::string sql, std::unique_ptr<SqlStatement> statement,
              std::int64_t schema);
        Lease(Lease &&) noexcept;
        Lease &operator=(Lease &&) = delete;
        ~Lease();
        SqlStatement &operator*() const { return *statement_; }
        SqlStatement *operator->() const { return statement_.get(); }

    private:
        StatementCache *cache_;
        std::string sql_;
        std::unique_ptr<SqlStatement> statement_;
        std::int64_t schema_;
    };

    // Raises OracleError when the text does not translate or prepare.
    Lease acquire(std::string_view sql);

    // How many statements were prepared since the connection opened.
    std::int64_t prepared() const { return prepared_; }

private:
    void dropIfSchemaChanged();

    ServerConnection &connection_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> schemaVersion_; // PRAGMA schema_version
    std::int64_t knownSchema_ = -1;
    std::int64_t prepared_ = 0;
    std::unordered_map<std::string, std::vector<std::unique_ptr<SqlStatement>>> idle_;
};

} // namespace dbserver
