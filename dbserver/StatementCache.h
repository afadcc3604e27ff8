#pragma once

// The statements a connection runs again and again, prepared once per text:
// a function called once per listed row, or a client's query made anew for
// every call, then costs an execute, not a translation and a prepare.
// Everything kept is dropped when the database's schema or the session's
// user or roles change, so a statement never outlives the tables it was
// built on nor the rights it was checked under; one prepared while the
// server's own checks are lifted is never kept.

#include "Driver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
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

    // A statement borrowed from the cache; it goes back, as prepared, when
    // the lease ends. A text in use (a stand-in calling itself) gets a
    // second one.
    class Lease
    {
    public:
        using Copies = std::vector<std::unique_ptr<SqlStatement>>;
        Lease(StatementCache &cache, Copies &copies, std::unique_ptr<SqlStatement> statement,
              std::int64_t generation);
        Lease(Lease &&) noexcept;
        Lease &operator=(Lease &&) = delete;
        ~Lease();
        SqlStatement &operator*() const { return *statement_; }
        SqlStatement *operator->() const { return statement_.get(); }

    private:
        StatementCache *cache_;
        // Where its text's idle copies wait; it lives while the generation does.
        Copies *copies_;
        std::unique_ptr<SqlStatement> statement_;
        std::int64_t generation_;
    };

    // Raises OracleError when the text does not translate or prepare.
    Lease acquire(std::string_view sql);

    // A lease as the driver's Statement, for a client: it keeps the
    // connection open while the client holds it.
    std::unique_ptr<Statement> lend(std::string_view sql);

    // How many statements were prepared since the connection opened.
    std::int64_t prepared() const { return prepared_; }

private:
    void dropIfStale();
    void dropAll();
    Lease::Copies &copiesOf(std::string_view sql);
    void keep(Lease::Copies &copies, std::unique_ptr<SqlStatement> statement);

    // Texts are looked up as the client hands them over, without a copy,
    // and hashed by a sample spread over them: a statement runs to a few
    // thousand bytes, and a lookup that finds it compares it whole anyway.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };

    ServerConnection &connection_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> schemaVersion_; // PRAGMA schema_version
    std::int64_t knownSchema_ = -1;
    std::string knownUser_;
    std::set<std::string> knownRoles_;
    // Counts the drops: a lease from before one is not kept.
    std::int64_t generation_ = 0;
    std::int64_t prepared_ = 0;
    std::unordered_map<std::string, Lease::Copies, TextHash, std::equal_to<>> idle_;
};

} // namespace dbserver
