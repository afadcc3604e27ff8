#pragma once

// A session of the embedded server: the Connection of the driver interface
// with what stand-ins, the fixture builder and the host need beyond it.

#include "AccessGuard.h"
#include "Driver.h"
#include "Session.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

struct sqlite3_stmt;

namespace dbserver {

class Server;
class SqlStatement;
class StatementCache;

class ServerConnection : public Connection, public std::enable_shared_from_this<ServerConnection>
{
public:
    // A sibling (`sibling` true) takes the handle a closed sibling left
    // with the server, cleaned, and leaves its own there when it closes
    // clean; any other session opens and closes a handle of its own.
    ServerConnection(std::shared_ptr<Server> server, std::string user, int uid, bool sibling = false);
    ~ServerConnection() override;

    std::unique_ptr<Statement> prepare(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }
    void savepoint(std::string_view name) override;
    void rollbackToSavepoint(std::string_view name) override;
    void releaseSavepoint(std::string_view name) override;
    std::string user() const override { return session_.user; }
    std::uint64_t sessionId() const override { return session_.id; }
    std::shared_ptr<Connection> connectAs(std::string_view user, std::string_view password) override;
    std::shared_ptr<Connection> openSibling() override;

    // The program whose rights get_NO_* answer (set by the host).
    void setProgram(std::string program) { session_.program = std::move(program); }

    Session &session() { return session_; }
    Server &server() { return *server_; }
    sqlite3 *handle() const { return db_.get(); }

    // Runs one statement without parameters and results (for stand-ins and
    // the server itself); raises OracleError.
    void execute(std::string_view sql);

    // Attaches the server's databases of these links (upper case) that this
    // session has not attached yet; ORA-02019 for a link the server does
    // not define.
    void attachLinks(const std::vector<std::string> &links, const std::string &statement);

    // Runs SQLite SQL as it stands; raises OracleError.
    void executeNative(const std::string &sql);

    // Gathers the optimizer's statistics of every table, as the DBA's
    // statistics job does on the real server (benches load many rows).
    void gatherStatistics();

    // The statements the stored-code stand-ins and the clients run on this
    // session, kept prepared between uses.
    StatementCache &statements();

    // True while the server's own statements run (see Trusted).
    bool trusted() const { return guard_.trusted(); }

    // The statement NEXTVAL runs when the server holds no value of the
    // sequence (?1 its name), prepared once for the session. It reserves the
    // sequence's next CACHE_SIZE values, taking the write lock, and hands
    // the row it moves to ora_sequence_taken on the way, so no read follows
    // (an UPDATE ... RETURNING would build and drop a table for its one row
    // on every call).
    sqlite3_stmt *sequenceStep();

    // After a failure: SQLite ends the transaction itself on some errors
    // (full disk, I/O error, out of memory, interrupt, RAISE(ROLLBACK)).
    // The client's transaction is then lost, as the server answers one:
    // until the client ends it, every statement, savepoint and commit raises
    // ORA-02091 with the failure that lost it, so that a unit that caught
    // the failure cannot commit as if it had succeeded. The session's
    // replication mode goes off with it, as no block of the unit runs to
    // switch it off.
    void syncTransactionState(const OracleError &cause);
    // Raises ORA-02091 while the client's transaction is lost.
    void checkTransaction(const std::string &statement) const;

    // Before the session writes or rolls back: its open cursors read the rest
    // of their rows (SqlStatement::readAhead), so that no read snapshot of
    // theirs keeps the write from starting once another session has
    // committed, and they read on across a rollback as the server's do. Also
    // raises as checkTransaction does.
    void beforeWrite(const std::string &statement);
    // The queries of the session with rows left to read.
    void cursorOpened(SqlStatement *cursor) { openCursors_.push_back(cursor); }
    // The server's lock wait (Server::setLockWait), set on the handle when
    // it changed since.
    std::chrono::milliseconds followLockWait();
    void cursorClosed(SqlStatement *cursor);

    // The server's own statements on this session (sequences, rights) while
    // one lives; anything else is kept away from the server's tables.
    class Trusted : public AccessGuard::Trusted
    {
    public:
        explicit Trusted(ServerConnection &c) : AccessGuard::Trusted(c.guard_) {}
    };

private:
    void followTransactionEnds();
    std::shared_ptr<Server> server_;
    AccessGuard guard_; // outlives the handle it guards
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db_;
    Session session_;
    bool inTransaction_ = false;
    std::optional<OracleError> lostTransaction_; // the failure that lost the client's transaction
    std::vector<SqlStatement *> openCursors_;    // outlives the statement cache below
    std::vector<std::string> attachedLinks_;
    std::chrono::milliseconds handleLockWait_{-1}; // what the handle's busy timeout is
    // After the handle: its statements are finalised before the handle closes.
    std::unique_ptr<StatementCache> statements_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> sequenceStep_{nullptr, nullptr};
    // BEGIN IMMEDIATE and COMMIT, prepared once rather than parsed for every
    // transaction.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> beginStep_{nullptr, nullptr},
        commitStep_{nullptr, nullptr};
    void executeKept(std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> &kept, const char *sql);
    // A sibling's private tables as made, and the temporary objects it
    // had then: a handle holding others is not left for the next one.
    bool sibling_ = false;
    std::vector<std::string> privateTableDdl_;
    std::vector<std::string> temporaryObjects_;

    void leaveHandleIfClean();
};

// Maps a failed SQLite call to the Oracle error the module expects.
OracleError oracleErrorFromSqlite(sqlite3 *db, int rc, const std::string &statement);

} // namespace dbserver
