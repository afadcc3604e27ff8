/*
 * Runs one session of the embedded server on its own SQLite handle and gives its callers Oracle
 * behaviour: statements are routed by their first word and engine failures come back as ORA-
 * errors. The constructor readies the handle in a set order, and the destructor rolls back and,
 * for a sibling session, may pass the handle to the server for reuse. In between, inTransaction_
 * records what the caller believes and SQLite's autocommit flag what the engine did;
 * lostTransaction_ keeps the error that made the two part until a commit or rollback clears it.
 * Sequence blocks reserved in a transaction share its fate through the commit and rollback hooks.
 */
#include "ServerConnection.h"

#include "AccessGuard.h"
#include "Block.h"
#include "Ddl.h"
#include "Merge.h"
#include "NumberColumns.h"
#include "Server.h"
#include "SqlFunctions.h"
#include "SqlStatement.h"
#include "SqliteValues.h"
#include "StatementCache.h"
#include "Tokenizer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace dbserver {

namespace {

sqlite3 *openHandle(const std::string &uri)
{
    sqlite3 *raw = nullptr;
    // A session is used by one thread at a time (a test may run another
    // session on a second thread, never the same one), and a closed sibling's
    // handle passes to the next under the server's lock: the engine's lock
    // around every call on the connection guards nothing. Its shared memory
    // and caches keep their own locks.
    const int rc = sqlite3_open_v2(
        uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
        nullptr);
    // SQLite usually returns a handle even when opening fails, so the message is read from it
    // before it is closed. Only when no handle could be allocated is raw null, and closing null
    // does nothing.
    if (rc != SQLITE_OK) {
        const std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
        sqlite3_close_v2(raw);
        throw OracleError(12541, "ORA-12541: TNS:no listener (" + message + ")");
    }
    return raw;
}

// What a session's temporary schema holds ("table NAME", "trigger NAME", ...).
std::vector<std::string> TemporaryObjects(sqlite3 *db)
{
    std::vector<std::string> objects;
    // The fixed order lets two of these lists be compared with ==, which is how leaveHandleIfClean
    // sees whether the session added or dropped a temporary object.
    const StatementHandle statement =
        prepareNative(db, "SELECT type || ' ' || name FROM temp.sqlite_master ORDER BY 1", "TEMP");
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        objects.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    return objects;
}

std::string upperWord(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Oracle names of "SCHEMA.TABLE.COLUMN" for the constraint messages.
std::string quotedPath(const std::string &dotted)
{
    // T.C becomes ("T"."C"): the opening (" is written first, each dot turns into "." and the
    // closing ") ends it.
    std::string out = "(\"";
    for (char c : dotted)
        out += c == '.' ? std::string("\".\"") : std::string(1, c);
    return out + "\")";
}

} // namespace

// The first matching test wins, so the order of the branches matters, and what none of them knows
// becomes ORA-00600. Call it before anything else runs on the handle, because the message and the
// extended code are the handle's latest; without a handle only rc is used.
OracleError oracleErrorFromSqlite(sqlite3 *db, int rc, const std::string &statement)
{
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A message that already starts with an Oracle number, such as one raised by an SQL function,
    // passes through with its text unchanged: "ORA-01403..." gives code 1403.
    static const std::regex oracle(R"(^ORA-(\d{5}))");
    std::smatch m;
    if (std::regex_search(message, m, oracle))
        return OracleError(std::stoi(m[1].str()), message, statement);
    // Taken from the handle because rc may be less exact: attachLinks, for one, passes plain
    // SQLITE_ERROR.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    if (extended == SQLITE_AUTH)
        return accessRefusal(statement);
    // The rest of the message behind a known phrase: "no such column: t.x" yields "t.x", which the
    // caller upper-cases to T.X.
    auto after = [&](const std::string &prefix) {
        return message.substr(message.find(prefix) + prefix.size());
    };
    const std::string verb = firstWord(statement);
    if (message.rfind("no such table: ", 0) == 0)
        return OracleError(942, "ORA-00942: table or view does not exist", statement);
    if (message.rfind("no such column: ", 0) == 0)
        return OracleError(904,
                           "ORA-00904: \"" + upperWord(after("no such column: ")) + "\": invalid identifier",
                           statement);
    if (message.rfind("no such function: ", 0) == 0)
        return OracleError(
            904, "ORA-00904: \"" + upperWord(after("no such function: ")) + "\": invalid identifier",
            statement);
    // SQLite names the columns, not the constraint, so "UNIQUE constraint failed: T.A, T.B" is
    // reported with T.A, T.B in the parentheses.
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        return OracleError(1, "ORA-00001: unique constraint (" + after("constraint failed: ") + ") violated",
                           statement);
    if (extended == SQLITE_CONSTRAINT_NOTNULL) {
        const std::string target = quotedPath(after("constraint failed: "));
        if (verb == "UPDATE")
            return OracleError(1407, "ORA-01407: cannot update " + target + " to NULL", statement);
        return OracleError(1400, "ORA-01400: cannot insert NULL into " + target, statement);
    }
    // SQLite's foreign key message does not tell which side was violated, so the verb decides: a
    // DELETE is taken to have left child rows, anything else to lack its parent.
    if (extended == SQLITE_CONSTRAINT_FOREIGNKEY) {
        if (verb == "DELETE")
            return OracleError(2292, "ORA-02292: integrity constraint violated - child record found",
                               statement);
        return OracleError(2291, "ORA-02291: integrity constraint violated - parent key not found",
                           statement);
    }
    if (extended == SQLITE_CONSTRAINT_CHECK) {
        // Checks the schema loader writes are named after the Oracle error.
        static const std::regex named(R"(ORA(\d{5})\|([^|]+)(?:\|(\d+))?)");
        // A constraint named ORA12899|T.C|30 yields code 12899, column T.C and maximum 30; the
        // third part may be absent, as for 01400. A name of another form, or with another code,
        // falls through to ORA-02290.
        if (std::regex_search(message, m, named)) {
            const int code = std::stoi(m[1].str());
            if (code == 1400)
                return OracleError(1400, "ORA-01400: cannot insert NULL into " + quotedPath(m[2].str()),
                                   statement);
            if (code == 12899)
                return OracleError(12899,
                                   "ORA-12899: value too large for column " +
                                       quotedPath(m[2].str()).substr(1, std::string::npos) +
                                       " (maximum: " + m[3].str() + ")",
                                   statement);
        }
        return OracleError(
            2290, "ORA-02290: check constraint (" + after("constraint failed: ") + ") violated", statement);
    }
    // The low byte of an extended code is its primary code, so variants count too:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return OracleError(
            54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired", statement);
    if (message.find(" has no column named ") != std::string::npos)
        return OracleError(
            904, "ORA-00904: \"" + upperWord(after(" has no column named ")) + "\": invalid identifier",
            statement);
    // The two counts are read back from the engine's text: "3 values for 2 columns" raises
    // ORA-00913, "1 values for 2 columns" ORA-00947.
    if (message.find(" values for ") != std::string::npos && message.find(" columns") != std::string::npos) {
        int values = 0, columns = 0;
        std::sscanf(message.c_str(), "%d values for %d columns", &values, &columns);
        if (values > columns)
            return OracleError(913, "ORA-00913: too many values", statement);
        return OracleError(947, "ORA-00947: not enough values", statement);
    }
    if (message.rfind("unrecognized token", 0) == 0)
        return OracleError(911, "ORA-00911: invalid character (" + message + ")", statement);
    if (message.rfind("unknown database ", 0) == 0)
        return OracleError(1918,
                           "ORA-01918: user '" + upperWord(after("unknown database ")) + "' does not exist",
                           statement);
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        return OracleError(900, "ORA-00900: invalid SQL statement (" + message + ")", statement);
    if (message.find("already exists") != std::string::npos)
        return OracleError(955, "ORA-00955: name is already used by an existing object", statement);
    return OracleError(600, "ORA-00600: internal error code, arguments: [" + message + "]", statement);
}

// privateTableDdl_ is read through server_, so server_ must be declared before it in the class.
// The list is read once and used throughout: to ask for a matching idle handle, to create the
// tables on a new one, and to label the handle when it is given back.
ServerConnection::ServerConnection(std::shared_ptr<Server> server, std::string user, int uid, bool sibling)
    : server_(std::move(server)), db_(nullptr, &sqlite3_close_v2), sibling_(sibling),
      privateTableDdl_(server_->privateTableDdl())
{
    sqlite3 *idle = sibling_ ? server_->takeIdleHandle(privateTableDdl_) : nullptr;
    db_.reset(idle ? idle : openHandle(server_->uri()));
    session_.id = server_->nextSessionId();
    session_.user = std::move(user);
    session_.uid = uid;
    followLockWait();
    sqlite3_extended_result_codes(db_.get(), 1);
    // The functions and hooks carry a pointer to this session. A reused handle was last set up for
    // a session that is gone, so they must be registered anew before any statement runs on it.
    registerSqlFunctions(db_.get(), this);
    registerNumberColumnFunctions(db_.get());
    followTransactionEnds();
    guard_.install(db_.get());
    const Trusted trusted(*this);
    executeNative("PRAGMA foreign_keys = ON");
    executeNative("PRAGMA case_sensitive_like = ON");
    // A kept handle has its private tables, emptied.
    if (!idle)
        for (const std::string &ddl : privateTableDdl_)
            executeNative(ddl);
    // Taken once the private tables exist, as the state the handle must show again at the end to
    // be kept.
    if (sibling_)
        temporaryObjects_ = TemporaryObjects(db_.get());
}

ServerConnection::~ServerConnection()
{
    // Runs through sqlite3_exec with the result ignored, since executeNative throws and a
    // destructor must not.
    if (inTransaction_)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    // Closing rolls back without the hook.
    server_->sequences().discardPending(db_.get());
    if (sibling_)
        leaveHandleIfClean();
}

// The statements go first (the handle is kept only with none open); then
// the private rows, so that the next sibling starts as a fresh login. Any
// doubt closes the handle instead.
void ServerConnection::leaveHandleIfClean()
{
    statements_.reset();
    sequenceStep_.reset();
    beginStep_.reset();
    commitStep_.reset();
    sqlite3 *db = db_.get();
    // An open transaction, a statement somebody still holds or an attached link rules out reuse.
    // Returning leaves the handle in db_, whose deleter closes it; sqlite3_close_v2 puts off the
    // real closing until the last statement is finalized.
    if (!sqlite3_get_autocommit(db) || sqlite3_next_stmt(db, nullptr) || !attachedLinks_.empty())
        return;
    // This runs inside the destructor, where an escaping exception would end the process, so a
    // failure here only means that the handle is not kept.
    try {
        const Trusted trusted(*this);
        if (TemporaryObjects(db) != temporaryObjects_)
            return;
        // Indexes and triggers are listed too, but only tables hold rows. The prefix "table " is
        // six characters, so "table WORK" empties temp."WORK".
        for (const std::string &object : temporaryObjects_)
            if (object.starts_with("table "))
                executeNative("DELETE FROM temp.\"" + object.substr(6) + '"');
    } catch (const std::exception &) {
        return;
    }
    // Nothing calls into this session's functions or guard while it waits.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    // release() gives up ownership, so db_ has nothing left to close and must not be used after
    // this.
    server_->keepIdleHandle(db_.release(), std::move(privateTableDdl_));
}

// The blocks of sequence values this session's transaction reserved are
// every session's once it commits, and gone when it rolls back.
void ServerConnection::followTransactionEnds()
{
    sqlite3_commit_hook(
        db_.get(),
        [](void *self) {
            auto *c = static_cast<ServerConnection *>(self);
            c->server_->sequences().committed(c->db_.get());
            // Zero lets the commit go on; any other value would make SQLite roll back instead.
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        db_.get(),
        [](void *self) {
            auto *c = static_cast<ServerConnection *>(self);
            c->server_->sequences().discardPending(c->db_.get());
        },
        this);
}

// Compares the server's setting with the one last applied, so a changed wait reaches a running
// session while an unchanged one costs no call on the handle.
std::chrono::milliseconds ServerConnection::followLockWait()
{
    const std::chrono::milliseconds wait = server_->lockWait();
    if (wait != handleLockWait_) {
        sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
        handleLockWait_ = wait;
    }
    return wait;
}

void ServerConnection::attachLinks(const std::vector<std::string> &links, const std::string &statement)
{
    for (const std::string &link : links) {
        if (std::find(attachedLinks_.begin(), attachedLinks_.end(), link) != attachedLinks_.end())
            continue;
        const std::optional<std::string> location = server_->linkLocation(link);
        if (!location)
            throw OracleError(
                2019, "ORA-02019: connection description for remote database not found (" + link + ")",
                statement);
        const Trusted trusted(*this);
        // Bound parameters spare quoting the path and the name. SQLITE_TRANSIENT makes SQLite copy
        // each text at once, so neither has to outlive its bind call.
        auto attach = prepareNative(db_.get(), "ATTACH DATABASE ?1 AS ?2", statement);
        sqlite3_bind_text(attach.get(), 1, location->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(attach.get(), 2, linkDatabaseName(link).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(attach.get()) != SQLITE_DONE)
            throw oracleErrorFromSqlite(db_.get(), SQLITE_ERROR, statement);
        // Noted only after success, so a link that failed to attach is tried again the next time a
        // statement names it.
        attachedLinks_.push_back(link);
    }
}

void ServerConnection::gatherStatistics()
{
    // ANALYZE reads the server's own tables too.
    Trusted server(*this);
    executeNative("ANALYZE");
}

void ServerConnection::executeNative(const std::string &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
        // The error is built while the handle still holds its message, then passed on as the cause
        // to remember if the failure also ended the transaction.
        OracleError failure = oracleErrorFromSqlite(db_.get(), rc, sql);
        syncTransactionState(failure);
        throw failure;
    }
}

// Prepared on its first run; a failure is raised as executeNative raises it.
void ServerConnection::executeKept(std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> &kept,
                                   const char *sql)
{
    if (!kept)
        kept = prepareNative(db_.get(), sql, sql);
    // One step is a whole run, since the kept statements (BEGIN, COMMIT) return no rows; any
    // result but SQLITE_DONE is a failure.
    const int rc = sqlite3_step(kept.get());
    if (rc != SQLITE_DONE) {
        OracleError failure = oracleErrorFromSqlite(db_.get(), rc, sql);
        sqlite3_reset(kept.get());
        syncTransactionState(failure);
        throw failure;
    }
    sqlite3_reset(kept.get());
}

void ServerConnection::syncTransactionState(const OracleError &cause)
{
    // A failed statement rolled back what it did, a reserving write too.
    server_->sequences().discardPending(db_.get());
    // Goes on only when the session believes it is in a transaction but the engine is back in
    // autocommit. The first cause is kept, and inTransaction_ stays true so that the caller learns
    // of the loss before new work can begin.
    if (!inTransaction_ || lostTransaction_ || sqlite3_get_autocommit(db_.get()) == 0)
        return;
    lostTransaction_ = cause;
    session_.replicationMode = false;
}

// Once a transaction is lost, later work is refused with the original cause attached; otherwise it
// would run in autocommit, without the changes that came before it.
void ServerConnection::checkTransaction(const std::string &statement) const
{
    if (lostTransaction_)
        throw OracleError(2091, "ORA-02091: transaction rolled back\n" + lostTransaction_->text(), statement);
}

void ServerConnection::beforeWrite(const std::string &statement)
{
    checkTransaction(statement);
    // The loop below walks a copy because readAhead takes cursors out of openCursors_, which would
    // invalidate iterators over the list itself.
    if (openCursors_.empty())
        return;
    // Each read ahead leaves the list; a stepping one stays.
    for (SqlStatement *cursor : std::vector<SqlStatement *>(openCursors_))
        cursor->readAhead();
}

void ServerConnection::cursorClosed(SqlStatement *cursor)
{
    const auto it = std::find(openCursors_.begin(), openCursors_.end(), cursor);
    // A cursor that was read ahead has left the list already, so not finding it is normal.
    if (it != openCursors_.end())
        openCursors_.erase(it);
}

StatementCache &ServerConnection::statements()
{
    if (!statements_)
        statements_ = std::make_unique<StatementCache>(*this);
    return *statements_;
}

sqlite3_stmt *ServerConnection::sequenceStep()
{
    // One update reserves a whole block: with INCREMENT_BY 1 and CACHE_SIZE 20 the stored value
    // ends 20 above what ora_sequence_taken returns. SQLite consults the authorizer while
    // compiling, hence Trusted around the prepare. The caller binds the sequence name to ?1.
    if (!sequenceStep_) {
        const Trusted trusted(*this);
        sequenceStep_ =
            prepareNative(db_.get(),
                          "UPDATE DBSERVER_SEQUENCES SET NEXT_VALUE = ora_sequence_taken(NEXT_VALUE, "
                          "INCREMENT_BY, CACHE_SIZE) + INCREMENT_BY * CACHE_SIZE WHERE NAME = ?1",
                          "NEXTVAL");
    }
    return sequenceStep_.get();
}

void ServerConnection::execute(std::string_view sql)
{
    auto statement = prepare(sql);
    statement->execute();
}

std::unique_ptr<Statement> ServerConnection::prepare(std::string_view sql)
{
    // Needs the session to be owned by a shared_ptr already; otherwise shared_from_this throws.
    auto self = shared_from_this();
    // SQLite would stop reading at a NUL and run the statement's head alone.
    if (sql.find('\0') != std::string_view::npos)
        throw OracleError(911, "ORA-00911: invalid character");
    // Only the first word picks the handler. Verbs not listed below, such as SELECT, INSERT,
    // UPDATE and DELETE, end at the statement cache.
    const std::string verb = firstWord(sql);
    if (verb == "BEGIN" || verb == "DECLARE")
        return prepareBlock(self, std::string(sql));
    if (verb == "SET" || verb == "COMMIT" || verb == "ROLLBACK" || verb == "SAVEPOINT")
        return prepareSessionCommand(self, std::string(sql));
    if (verb == "CREATE" || verb == "DROP" || verb == "ALTER" || verb == "COMMENT")
        return prepareDdl(self, std::string(sql));
    if (verb == "MERGE")
        return prepareMerge(self, std::string(sql));
    return statements().lend(sql);
}

void ServerConnection::begin()
{
    if (inTransaction_)
        throw OracleError(1453, "ORA-01453: SET TRANSACTION must be first statement of transaction");
    beforeWrite("BEGIN");
    // IMMEDIATE takes the write lock now, so waiting for another session, and ORA-00054, happen
    // here and not at the first write. The flag is set only once this has succeeded.
    executeKept(beginStep_, "BEGIN IMMEDIATE");
    inTransaction_ = true;
}

void ServerConnection::commit()
{
    // The loss is reported once and cleared, so after this ORA-02091 the session can start a new
    // transaction without a rollback.
    if (lostTransaction_) {
        const OracleError lost(2091, "ORA-02091: transaction rolled back\n" + lostTransaction_->text(),
                               "COMMIT");
        lostTransaction_.reset();
        inTransaction_ = false;
        throw lost;
    }
    try {
        // In autocommit the engine has no transaction open, and COMMIT would be an error.
        if (sqlite3_get_autocommit(db_.get()) == 0)
            executeKept(commitStep_, "COMMIT");
    } catch (const OracleError &) {
        // A commit the engine refused and rolled back ends the transaction
        // with its own error.
        if (sqlite3_get_autocommit(db_.get()) != 0) {
            // executeKept has just recorded this same failure as a lost transaction. The caller
            // gets it from the throw below, so it is cleared lest the next statement raise
            // ORA-02091 for it. If the engine kept the transaction open, as when busy, the flags
            // stay and the commit can be tried again.
            lostTransaction_.reset();
            inTransaction_ = false;
        }
        throw;
    }
    inTransaction_ = false;
}

void ServerConnection::rollback()
{
    // Cleared first, because beforeWrite throws while it is set. When the engine has already
    // rolled back, resetting the two members is all that remains to do.
    lostTransaction_.reset();
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        beforeWrite("ROLLBACK");
        executeNative("ROLLBACK");
    }
    inTransaction_ = false;
}

namespace {

std::string savepointName(std::string_view name)
{
    // The name is pasted into SQL text, so only letters, digits and underscores pass. Upper-casing
    // makes names match regardless of case: a1 and A1 both become sp_A1.
    std::string out = "sp_";
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw OracleError(911, "ORA-00911: invalid character");
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

void ServerConnection::savepoint(std::string_view name)
{
    checkTransaction("SAVEPOINT");
    // Outside a transaction SQLite's SAVEPOINT would open a deferred one by itself, without the
    // write lock and unknown to inTransaction_.
    if (!inTransaction_)
        begin();
    executeNative("SAVEPOINT " + savepointName(name));
}

void ServerConnection::rollbackToSavepoint(std::string_view name)
{
    if (!inTransaction_)
        throw OracleError(1086, "ORA-01086: savepoint '" + upperWord(name) +
                                    "' never established in this session or is invalid");
    beforeWrite("ROLLBACK TO SAVEPOINT");
    // SQLite's rollback hook does not fire for ROLLBACK TO, so the pending sequence blocks are
    // discarded by hand.
    server_->sequences().discardPending(db_.get());
    try {
        executeNative("ROLLBACK TO " + savepointName(name));
    } catch (const OracleError &) {
        // Whatever failed, even a character savepointName refuses, is reported as a savepoint that
        // does not exist.
        throw OracleError(1086, "ORA-01086: savepoint '" + upperWord(name) +
                                    "' never established in this session or is invalid");
    }
}

// SQLite keeps a savepoint until it is released, and notes every page the
// transaction then writes for each one still open: a unit per written row
// that left its savepoint would make each write dearer than the one before.
// Once the transaction it was set in ended (the unit's body committed or
// rolled back, or the engine lost it) there is nothing to release.
void ServerConnection::releaseSavepoint(std::string_view name)
{
    if (!inTransaction_ || lostTransaction_ || sqlite3_get_autocommit(db_.get()) != 0)
        return;
    const std::string sql = "RELEASE " + savepointName(name);
    // Not executeNative, which would treat a missing savepoint as a failure and discard pending
    // sequence blocks. It may rightly be gone, since rolling back to an earlier savepoint removes
    // the later ones.
    const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK || std::string_view(sqlite3_errmsg(db_.get())).starts_with("no such savepoint"))
        return;
    OracleError failure = oracleErrorFromSqlite(db_.get(), rc, sql);
    syncTransactionState(failure);
    throw failure;
}

std::shared_ptr<Connection> ServerConnection::connectAs(std::string_view user, std::string_view password)
{
    return server_->connect(user, password);
}

std::shared_ptr<Connection> ServerConnection::openSibling()
{
    // Same user without another password check, but with a handle and transaction of its own. The
    // last argument marks it as a sibling, which lets it take and leave idle handles.
    return std::make_shared<ServerConnection>(server_, session_.user, session_.uid, true);
}

} // namespace dbserver
