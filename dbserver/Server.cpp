/*
 * Runs an Oracle-flavoured server on one SQLite database, in a file or in memory. The static
 * factories open, create or copy the database; an existing file opened in place is first checked
 * against the layout version, and a new database gets the server's own tables. One administration
 * connection then serves accounts, roles and rights, while connect() and adminSession() hand out
 * sessions. translation() caches translated SQL until the schema changes. The state kept in memory
 * is guarded by mutex_, which is released before SQL runs, because helpers called on the way take
 * it themselves. Scripts are split into statements and executed through an administration session.
 */
#include "Server.h"

#include "BusyRetry.h"
#include "PasswordHash.h"
#include "SchemaScripts.h"
#include "ServerConnection.h"
#include "SqliteValues.h"
#include "StoredCode.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace dbserver {

// Links are keyed by upper-case name, so a second definition that differs only in case replaces
// the first. linkLocation() does no folding of its own and expects the name already in upper case.
void Server::defineLink(std::string_view name, std::string location)
{
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::lock_guard lock(mutex_);
    links_[upper] = std::move(location);
}

std::optional<std::string> Server::linkLocation(const std::string &upperName) const
{
    std::lock_guard lock(mutex_);
    const auto it = links_.find(upperName);
    return it == links_.end() ? std::nullopt : std::optional(it->second);
}

// The name is kept exactly as given, unlike a link's: userEnv() finds it only under the same
// spelling and case.
void Server::setUserEnv(const std::string &name, std::string value)
{
    std::lock_guard lock(mutex_);
    userEnv_[name] = std::move(value);
}

std::optional<std::string> Server::userEnv(const std::string &name) const
{
    std::lock_guard lock(mutex_);
    const auto found = userEnv_.find(name);
    if (found == userEnv_.end())
        return std::nullopt;
    return found->second;
}

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
    // char can take for bytes above 127.
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message text is freed unread, since the error is built from the handle and the result
    // code; freeing a null pointer does nothing.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        throw oracleErrorFromSqlite(db, rc, sql);
}

struct Row
{
    bool found = false;
    std::vector<std::string> columns;
};

// Runs a query for its first row and ignores further ones. Arguments bind as text to ?1, ?2 and so
// on. Values come back as text, with NULL turned into an empty string, so a caller that must tell
// NULL from empty cannot use this. No row is a normal result, shown by found being false; columns
// is then empty.
Row queryRow(sqlite3 *db, const std::string &sql, const std::vector<std::string> &args)
{
    auto statement = prepareNative(db, sql, sql);
    for (std::size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    Row row;
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        row.found = true;
        for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
            const unsigned char *t = sqlite3_column_text(statement.get(), c);
            row.columns.emplace_back(t ? reinterpret_cast<const char *>(t) : "");
        }
    } else if (rc != SQLITE_DONE) {
        throw oracleErrorFromSqlite(db, rc, sql);
    }
    return row;
}

// Nothing here reads SQLite's memory statistics, so its allocations keep
// none: with them every allocation and free takes a global lock and updates
// counters. Set as the library loads, before any handle starts the engine
// (it refuses the setting once started).
const bool engineMemoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

sqlite3 *openAdmin(const std::string &uri, int flags)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and that handle owns the
        // message. The text is therefore copied before the handle is closed, and the handle is
        // closed although the open failed.
        const std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
        sqlite3_close_v2(raw);
        throw OracleError(12541, "ORA-12541: TNS:no listener (" + message + ")");
    }
    // Before anything reads the file: another process may hold a lock.
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return raw;
}

// A file out of WAL mode is switched by whichever process opens it first.
// Two openers switching at once, or another process writing in the old
// mode, make SQLite refuse the switch at once (it holds a read the other
// waits on); it is tried again, and done when another opener did it.
void switchToWal(sqlite3 *db)
{
    retryWhileBusy(
        [db] {
            // The mode is read again on each attempt, so an attempt that follows another opener's
            // successful switch finds WAL and does nothing.
            if (upper(queryRow(db, "PRAGMA journal_mode", {}).columns.at(0)) != "WAL")
                exec(db, "PRAGMA journal_mode = WAL");
        },
        [] { return true; });
}

// Own layout of the database files: count it up when the server's own
// tables or the way it lays out the scripts' objects change, so that files
// made before are refused with the version message.
constexpr int ownLayout = 2;

[[noreturn]] void refuseFile(DatabaseFileError::Reason reason, const std::string &text)
{
    throw DatabaseFileError(reason, text);
}

// A new database file readable by its owner only (SQLite gives its journal
// and WAL files the same permissions).
void createPrivateFile(const std::string &path)
{
    // O_EXCL makes creation and the test for existence one step, and leaves a file that is already
    // there untouched. The new file is empty, which SQLite accepts as a database without tables,
    // so the later open needs no SQLITE_OPEN_CREATE and the 0600 permissions are set before any
    // data is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno == ENOENT)
        refuseFile(DatabaseFileError::Reason::Missing,
                   "banco de dados não encontrado: a pasta de " + path + " não existe");
    else if (errno != EEXIST)
        throw OracleError(12541, "ORA-12541: TNS:no listener (cannot create " + path + ": " +
                                     std::strerror(errno) + ")");
}

// Adds names and contents of a folder's scripts to the hash, sorted by name so that the order in
// which the file system lists them has no effect. Renaming a script changes the hash just as
// editing it does.
void hashFolder(QCryptographicHash &hash, const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw OracleError(20001, "ORA-20001: cannot read " + dir.filePath(name).toStdString());
        hash.addData(name.toUtf8());
        // The newline after the name and the zero byte after the content mark where each ends;
        // without them, bytes moved between a name and its content, or between neighbouring files,
        // could leave the hash unchanged.
        hash.addData(QByteArrayView("\n", 1));
        hash.addData(file.readAll());
        hash.addData(QByteArrayView("\0", 1));
    }
}

} // namespace

// admin_ is opened from uri_, not from the parameter, which has been moved from by then; uri_ must
// therefore stay declared before admin_ in the class.
Server::Server(std::string uri, HashCost hashCost, int openFlags)
    : uri_(std::move(uri)), hashCost_(hashCost), admin_(openAdmin(uri_, openFlags), &sqlite3_close_v2)
{}

// Idle handles are raw pointers owned by the list, so they are closed by hand; admin_ has its own
// deleter.
Server::~Server()
{
    for (const IdleHandle &idle : idleHandles_)
        sqlite3_close_v2(idle.handle);
}

namespace {

// Siblings open one after another, seldom many at once.
constexpr std::size_t IdleHandlesKept = 2;

} // namespace

// Gives a parked handle to a new session, the most recently parked first, and passes its ownership
// to the caller. A handle is reused only if the private table statements it was set up with equal
// the present list, in content and order. Those that differ are closed on the way, so a null
// result also means the list is now empty and the caller has to open a handle.
sqlite3 *Server::takeIdleHandle(const std::vector<std::string> &privateTableDdl)
{
    std::lock_guard lock(mutex_);
    while (!idleHandles_.empty()) {
        IdleHandle idle = std::move(idleHandles_.back());
        idleHandles_.pop_back();
        if (idle.privateTableDdl == privateTableDdl)
            return idle.handle;
        // Made before a private table was added: a fresh session would lack none.
        sqlite3_close_v2(idle.handle);
    }
    return nullptr;
}

// Takes ownership of the handle in either case: it is parked for takeIdleHandle(), or closed at
// once when the list is full. The caller must not touch it afterwards.
void Server::keepIdleHandle(sqlite3 *handle, std::vector<std::string> privateTableDdl)
{
    std::lock_guard lock(mutex_);
    if (idleHandles_.size() >= IdleHandlesKept) {
        sqlite3_close_v2(handle);
        return;
    }
    idleHandles_.push_back({handle, std::move(privateTableDdl)});
}

std::shared_ptr<Server> Server::openFile(const std::string &path, OpenMode mode)
{
    return openFileAt(path, mode, HashCost::Interactive);
}

std::shared_ptr<Server> Server::openFileWithTestHashes(const std::string &path, OpenMode mode)
{
    return openFileAt(path, mode, HashCost::Minimal);
}

// Common path of the file openers. The existence test decides both the refusals and the later
// steps: a missing file is created first, an existing one is checked before anything is written to
// it.
std::shared_ptr<Server> Server::openFileAt(const std::string &path, OpenMode mode, HashCost hashCost)
{
    const QFileInfo info(QString::fromStdString(path));
    const bool exists = info.exists();
    if (exists && mode == OpenMode::CreateNew)
        refuseFile(DatabaseFileError::Reason::Exists,
                   "o arquivo " + path + " já existe: apague-o antes de criar nele um banco de dados");
    if (!exists && mode == OpenMode::MustExist)
        refuseFile(DatabaseFileError::Reason::Missing,
                   info.dir().exists() ? "banco de dados não encontrado: o arquivo " + path + " não existe"
                                       : "banco de dados não encontrado: a pasta de " + path + " não existe");
    if (!exists)
        createPrivateFile(path);
    // The path becomes part of a URI, where '?', '#' and '%' have a meaning of their own, so they
    // are escaped while '/' is kept. For instance "/tmp/a b?.db" becomes "file:/tmp/a%20b%3F.db".
    const std::string uri =
        "file:" + QUrl::toPercentEncoding(QString::fromStdString(path), "/").toStdString();
    std::shared_ptr<Server> server(new Server(uri, hashCost, SQLITE_OPEN_READWRITE));
    // The check comes before switchToWal(), because changing the journal mode writes to the file:
    // a foreign database or one of another version is refused unmodified.
    if (exists)
        server->checkExistingFile(path);
    switchToWal(server->admin());
    server->initialise();
    return server;
}

// Each call names a new database: the process id is followed by a counter, which is atomic because
// servers may be made on several threads. The leading '/' makes SQLite's memdb share the database
// between the connections of the process that open the same name; without it each connection would
// get a private, empty one.
std::string Server::memoryUri()
{
    static std::atomic<unsigned> counter{0};
    return "file:/boletim-memory-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(counter++) + "?vfs=memdb";
}

std::shared_ptr<Server> Server::openMemory()
{
    std::shared_ptr<Server> server(
        new Server(memoryUri(), HashCost::Minimal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    server->initialise();
    return server;
}

// Copies pages instead of running scripts again, then takes over what the image already knows: its
// cached translations, its accounts and its private table statements. Until the copy's own
// administration connection changes a row, logins are answered from memory.
std::shared_ptr<Server> Server::openMemoryCopyOf(const Server &image)
{
    StoredCode::instance(); // registers the built-in stand-ins once
    // The copy overwrites the whole database: the server's own tables come
    // with it, not made first.
    std::shared_ptr<Server> server(
        new Server(memoryUri(), HashCost::Minimal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    if (!server->copyWhole(image.admin()))
        throw OracleError(20001, std::string("ORA-20001: cannot copy the database: ") +
                                     sqlite3_errmsg(server->admin()));
    server->shareTranslationsOf(image);
    LoginTables logins = image.readLoginTables();
    // The baseline is read from the copy's own connection, after the copying, since copiedLogins()
    // compares it with that connection's later count.
    logins.adminChanges = sqlite3_total_changes64(server->admin());
    std::lock_guard lock(server->mutex_);
    server->copiedLogins_ = std::move(logins);
    return server;
}

std::shared_ptr<Server> Server::openMemoryCopyOfFile(const std::string &path)
{
    StoredCode::instance(); // registers the built-in stand-ins once
    sqlite3 *raw = nullptr;
    const bool opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // Wrapped before the result is looked at, because a failed open can still leave a handle that
    // must be closed. Failure to open or to copy is reported by a null server here, not by an
    // exception.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> file(raw, &sqlite3_close);
    if (!opened)
        return nullptr;
    std::shared_ptr<Server> server(
        new Server(memoryUri(), HashCost::Minimal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    return server->copyWhole(file.get()) ? server : nullptr;
}

// Replaces the whole content of this server's main database with that of the source. A step of -1
// copies all pages in one call, so the source is not seen half changed between steps.
bool Server::copyWhole(sqlite3 *source)
{
    sqlite3_backup *backup = sqlite3_backup_init(admin(), "main", source, "main");
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // Both results are needed. sqlite3_backup_finish() returns SQLITE_OK for a null backup and
    // also after a step that merely found the database busy, so failures of that kind show in
    // copied alone. It is called first in the expression so that the backup is released even when
    // copied is false.
    return sqlite3_backup_finish(backup) == SQLITE_OK && copied;
}

// Creates the server's own tables in a new database; an existing one was
// checked and is only read, so that opening it never waits for another
// session's writes.
void Server::initialise()
{
    StoredCode::instance(); // registers the built-in stand-ins once
    const Row present =
        queryRow(admin(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'DBSERVER_VERSION'", {});
    if (present.columns.at(0) == "1")
        return;
    try {
        createOwnTables();
    } catch (const OracleError &) {
        // The result of this ROLLBACK is ignored on purpose: if BEGIN itself failed there is
        // nothing to undo, and the error worth reporting is the one being rethrown.
        sqlite3_exec(admin(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Decides whether an existing file may be opened, from the general to the particular: is it SQLite
// at all, has it any table, has it the accounts table, and does its version stamp match. The empty
// case must be tested before the foreign one, as a file without tables lacks the accounts table
// too and would get the wrong message.
void Server::checkExistingFile(const std::string &path) const
{
    sqlite3_stmt *raw = nullptr;
    int rc =
        sqlite3_prepare_v2(admin(),
                           "SELECT COUNT(*), COALESCE(SUM(name = 'DBSERVER_ACCOUNTS'), 0) FROM sqlite_master "
                           "WHERE type = 'table'",
                           -1, &raw, nullptr);
    // The handle takes over the statement before any of the refusals below can throw; finalizing a
    // null statement, left by a failed prepare, is harmless.
    const StatementHandle tables(raw, &sqlite3_finalize);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(raw);
    // SQLite reads the file only when first asked for content, so a file of another format is
    // noticed here and not on opening. The mask reduces an extended result code to its primary
    // one.
    if ((rc & 0xff) == SQLITE_NOTADB)
        refuseFile(DatabaseFileError::Reason::Foreign,
                   "o arquivo " + path + " não é um banco de dados do dbserver");
    if (rc != SQLITE_ROW)
        throw oracleErrorFromSqlite(admin(), rc, "SELECT FROM sqlite_master");
    if (sqlite3_column_int(raw, 0) == 0)
        refuseFile(DatabaseFileError::Reason::Empty,
                   "o arquivo " + path + " está vazio: não é um banco de dados (crie-o com dbserver create)");
    if (sqlite3_column_int(raw, 1) == 0)
        refuseFile(DatabaseFileError::Reason::Foreign,
                   "o arquivo " + path + " não é um banco de dados do dbserver");
    const std::string stamped = databaseVersion();
    if (stamped != version())
        refuseFile(DatabaseFileError::Reason::OtherVersion,
                   "banco de dados de outra versão (" + path + ": " +
                       (stamped.empty() ? std::string("sem versão") : "versão " + stamped) +
                       "; a do servidor é " + version() + "): recrie-o com dbserver create");
}

// Looks for the table before reading it, so that a database without one yields an empty string
// instead of an SQL error; checkExistingFile() turns that into its own wording.
std::string Server::databaseVersion() const
{
    const Row table = queryRow(admin(), "SELECT 1 FROM sqlite_master WHERE name = 'DBSERVER_VERSION'", {});
    if (!table.found)
        return {};
    const Row row = queryRow(admin(), "SELECT VERSION FROM DBSERVER_VERSION", {});
    return row.found ? row.columns.at(0) : std::string();
}

// Identifies the layout by ownLayout and the contents of the schema and demo folders, so editing
// any script there makes earlier files count as another version. It is computed once per process,
// on first use: scripts edited while the process runs are not noticed. The stamp is the first 12
// hex digits, that is 6 bytes, of the SHA-256.
const std::string &Server::version()
{
    static const std::string version = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArray::number(ownLayout));
        hashFolder(hash, QString::fromStdString(schemaFolder()));
        hashFolder(hash, QString::fromStdString(demoFolder()));
        return hash.result().toHex().left(12).toStdString();
    }();
    return version;
}

// The transaction opened here stays open across the version stamp below and ends with the COMMIT,
// so a database holds the tables together with their stamp or neither. On an exception the caller,
// initialise(), rolls back. BEGIN IMMEDIATE takes the write lock at the start instead of at the
// first change.
void Server::createOwnTables()
{
    exec(admin(), R"(
        BEGIN IMMEDIATE;
        CREATE TABLE IF NOT EXISTS DBSERVER_ACCOUNTS (USERNAME TEXT PRIMARY KEY, USER_ID INTEGER NOT NULL,
                                                      SALT TEXT NOT NULL, HASH TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS DBSERVER_RIGHTS (USERNAME TEXT, PROGRAM TEXT, NO_INSERT NUMBER, NO_UPDATE NUMBER,
                                                    NO_DELETE NUMBER, PRIMARY KEY (USERNAME, PROGRAM));
        CREATE TABLE IF NOT EXISTS DBSERVER_ROLES (ROLE TEXT PRIMARY KEY, SALT TEXT, HASH TEXT);
        CREATE TABLE IF NOT EXISTS DBSERVER_SEQUENCES (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL,
                                                       INCREMENT_BY INTEGER NOT NULL, CACHE_SIZE INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS DBSERVER_PRIVATE_TABLES (NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));
        INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);
        CREATE TABLE IF NOT EXISTS DBSERVER_VERSION (VERSION TEXT NOT NULL);
    )");
    auto stamp = prepareNative(admin(), "INSERT INTO DBSERVER_VERSION (VERSION) VALUES (?1)", "VERSION");
    sqlite3_bind_text(stamp.get(), 1, version().c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stamp.get()) != SQLITE_DONE)
        throw oracleErrorFromSqlite(admin(), SQLITE_ERROR, "VERSION");
    exec(admin(), "COMMIT");
}

// An unknown user and a wrong password give the same error, so the caller cannot tell which it
// was. shared_from_this() requires that the server is owned by a shared_ptr, as the factories
// arrange.
std::shared_ptr<Connection> Server::connect(std::string_view user, std::string_view password)
{
    const std::string name = upper(user);
    const std::optional<Account> account = findAccount(name);
    if (!account || !verifyPassword(password, account->salt, account->hash))
        throw OracleError(1017, "ORA-01017: invalid username/password; logon denied");
    return std::make_shared<ServerConnection>(shared_from_this(), name, account->uid);
}

// Expects the name in upper case, as createUser() stores it. While the copied logins are valid
// they answer alone, including for a name that is absent; otherwise the table is read, after the
// lock is released.
std::optional<Server::Account> Server::findAccount(const std::string &upperName) const
{
    {
        std::lock_guard lock(mutex_);
        if (const LoginTables *copied = copiedLogins()) {
            const auto found = copied->accounts.find(upperName);
            // The account is copied out while the lock is held, because copiedLogins() points into
            // state that another thread may reset.
            return found == copied->accounts.end() ? std::nullopt : std::optional(found->second);
        }
    }
    const Row row = queryRow(admin(), "SELECT SALT, HASH, USER_ID FROM DBSERVER_ACCOUNTS WHERE USERNAME = ?1",
                             {upperName});
    if (!row.found)
        return std::nullopt;
    return Account{row.columns[0], row.columns[1], std::stoi(row.columns[2])};
}

// Reads in one pass what a memory copy needs to log users in without querying its tables. It is
// called with mutex_ free, since privateTableDdl() locks it. adminChanges is left for the caller,
// who knows the connection it has to refer to.
Server::LoginTables Server::readLoginTables() const
{
    LoginTables tables;
    auto accounts =
        prepareNative(admin(), "SELECT USERNAME, SALT, HASH, USER_ID FROM DBSERVER_ACCOUNTS", "LOGIN");
    const auto text = [&accounts](int column) {
        return std::string(reinterpret_cast<const char *>(sqlite3_column_text(accounts.get(), column)));
    };
    while (sqlite3_step(accounts.get()) == SQLITE_ROW)
        tables.accounts.emplace(text(0), Account{text(1), text(2), sqlite3_column_int(accounts.get(), 3)});
    tables.privateTableDdl = privateTableDdl();
    return tables;
}

// To be called with mutex_ held, which also covers the use of the pointer returned. SQLite's count
// of changed rows serves as the test of validity: if it was 0 when the copy was made and
// createUser() then writes one row, it is 1, the copy is dropped for good, and accounts come from
// the table again.
const Server::LoginTables *Server::copiedLogins() const
{
    if (copiedLogins_ && sqlite3_total_changes64(admin()) != copiedLogins_->adminChanges)
        copiedLogins_.reset();
    return copiedLogins_ ? &*copiedLogins_ : nullptr;
}
std::shared_ptr<Connection> Server::adminSession()
{
    return std::make_shared<ServerConnection>(shared_from_this(), "SYSTEM", 0);
}

void Server::createUser(std::string_view user, std::string_view password)
{
    const std::string name = upper(user);
    if (name.empty())
        throw OracleError(1935, "ORA-01935: missing user or role name");
    const std::string salt; // Argon2id keeps its salt inside the hash
    const std::string hash = hashPassword(password, hashCost_);
    // The number of a new user is one above the highest, starting from 100: the first gets 101,
    // the next 102. For a name that exists, only the password columns are updated, so the user
    // keeps the number; INSERT OR REPLACE would have given a new one.
    auto statement =
        prepareNative(admin(),
                      "INSERT INTO DBSERVER_ACCOUNTS (USERNAME, USER_ID, SALT, HASH) VALUES (?1, "
                      "(SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM DBSERVER_ACCOUNTS), ?2, ?3) "
                      "ON CONFLICT (USERNAME) DO UPDATE SET SALT = excluded.SALT, HASH = excluded.HASH",
                      "CREATE USER");
    for (int i = 0; i < 3; ++i) {
        const std::string &v = i == 0 ? name : i == 1 ? salt : hash;
        sqlite3_bind_text(statement.get(), i + 1, v.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw oracleErrorFromSqlite(admin(), SQLITE_ERROR, "CREATE USER");
}

bool Server::hasUser(std::string_view user) const
{
    return findAccount(upper(user)).has_value();
}

// Replaces the whole row of this user and program. A right left unset is stored as NULL, distinct
// from 0, and erases a value set by an earlier call.
void Server::setProgramRights(std::string_view user, std::string_view program, const ProgramRights &rights)
{
    auto statement =
        prepareNative(admin(),
                      "INSERT OR REPLACE INTO DBSERVER_RIGHTS (USERNAME, PROGRAM, NO_INSERT, NO_UPDATE, "
                      "NO_DELETE) VALUES (?1, ?2, ?3, ?4, ?5)",
                      "RIGHTS");
    const std::string u = upper(user), p = upper(program);
    sqlite3_bind_text(statement.get(), 1, u.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 2, p.c_str(), -1, SQLITE_TRANSIENT);
    const std::optional<int> values[] = {rights.noInsert, rights.noUpdate, rights.noDelete};
    // Rights 0 to 2 bind to parameters 3 to 5, after the two names.
    for (int i = 0; i < 3; ++i) {
        if (values[i])
            sqlite3_bind_int(statement.get(), i + 3, *values[i]);
        else
            sqlite3_bind_null(statement.get(), i + 3);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw oracleErrorFromSqlite(admin(), SQLITE_ERROR, "RIGHTS");
}

void Server::setRolePassword(std::string_view role, std::string_view password)
{
    auto statement = prepareNative(
        admin(), "INSERT OR REPLACE INTO DBSERVER_ROLES (ROLE, SALT, HASH) VALUES (?1, ?2, ?3)", "ROLE");
    const std::string values[] = {upper(role), std::string(), hashPassword(password, hashCost_)};
    for (int i = 0; i < 3; ++i)
        sqlite3_bind_text(statement.get(), i + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw oracleErrorFromSqlite(admin(), SQLITE_ERROR, "ROLE");
}

// The role is looked up as given, while setRolePassword() stores it in upper case, so callers must
// pass it folded. An unknown role throws; a wrong password only returns false.
bool Server::checkRolePassword(const std::string &role, std::string_view password,
                               const std::string &statement) const
{
    const Row row = queryRow(admin(), "SELECT SALT, HASH FROM DBSERVER_ROLES WHERE ROLE = ?1", {role});
    if (!row.found)
        throw OracleError(1919, "ORA-01919: role '" + role + "' does not exist", statement);
    return verifyPassword(password, row.columns[0], row.columns[1]);
}

void Server::setClock(double dayNumber)
{
    std::lock_guard lock(mutex_);
    frozenClock_ = dayNumber;
}

// Moves whichever clock is in force. Frozen at 45000.5, a shift of 1 gives 45001.5 and the clock
// stays frozen; otherwise the shift adds to earlier ones and time runs on.
void Server::shiftClock(double days)
{
    std::lock_guard lock(mutex_);
    if (frozenClock_)
        *frozenClock_ += days;
    else
        clockShift_ += days;
}

// Clears the accumulated shift as well as the frozen time, since either alone would keep now()
// away from the system clock.
void Server::useSystemClock()
{
    std::lock_guard lock(mutex_);
    frozenClock_.reset();
    clockShift_ = 0.0;
}

double Server::now() const
{
    std::lock_guard lock(mutex_);
    if (frozenClock_)
        return *frozenClock_;
    // Oracle's DATE holds whole seconds, of the local clock. The zone is
    // read afresh each time (tzset), as Qt's local time reads it, but once.
    const std::time_t utc =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
    tzset();
    std::tm local{};
    localtime_r(&utc, &local);
    const qint64 seconds = utc + local.tm_gmtoff;
    // Day numbers count so that 1970-01-01 is 25569, with the time of day as the fraction. At
    // 86400 seconds UTC in a zone three hours behind, the offset is -10800, which leaves 75600
    // seconds, or 0.875 of a day: the result is 25569.875, 21:00 on the first day.
    return 25569.0 + static_cast<double>(seconds) / 86400.0 + clockShift_;
}

namespace {

// Matches by prefix, because a declaration usually carries a length or precision: "NUMBER(10,2)"
// is a Number and "VARCHAR2(30)" a Varchar2. A type that fits no prefix, such as TIMESTAMP, gives
// none, leaving the decision to the caller.
std::optional<ColumnType> typeOfDeclaration(std::string declared)
{
    for (char &c : declared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char *number : {"NUMBER", "INTEGER", "INT", "FLOAT", "DECIMAL", "NUMERIC"})
        if (declared.rfind(number, 0) == 0)
            return ColumnType::Number;
    if (declared.rfind("DATE", 0) == 0)
        return ColumnType::Date;
    if (declared.rfind("VARCHAR", 0) == 0 || declared.rfind("NVARCHAR", 0) == 0)
        return ColumnType::Varchar2;
    if (declared.rfind("CHAR", 0) == 0 || declared.rfind("NCHAR", 0) == 0)
        return ColumnType::Char;
    if (declared.rfind("BLOB", 0) == 0 || declared.rfind("RAW", 0) == 0)
        return ColumnType::Blob;
    if (declared.rfind("CLOB", 0) == 0 || declared.rfind("LONG", 0) == 0)
        return ColumnType::Clob;
    return std::nullopt;
}

} // namespace

// byName holds upper-case keys, so the lookup ignores case, and its values are positions in
// columns, which keeps the declared order and spelling.
const Server::DeclaredColumn *Server::DeclaredTable::find(const std::string &column) const
{
    const auto it = byName.find(upper(column));
    return it == byName.end() ? nullptr : &columns[it->second];
}

// Returns the columns of a table from the cache, or reads them through the session's handle. The
// lock is not held during the read, so two threads may both read the same table; the later result
// then takes the place of the other. A table SQLite does not know gives no rows, hence an entry
// without columns, never a null pointer.
std::shared_ptr<const Server::DeclaredTable> Server::declaredTable(sqlite3 *session,
                                                                   const std::string &table) const
{
    {
        std::lock_guard lock(mutex_);
        if (const auto it = declaredTables_.find(table); it != declaredTables_.end())
            return it->second;
    }
    auto declared = std::make_shared<DeclaredTable>();
    auto statement = prepareNative(
        session, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid", "COLUMN TYPES");
    sqlite3_bind_text(statement.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto text = [&](int c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), c));
            return std::string(t ? t : "");
        };
        // The size is taken before the push_back that follows, so it is the position the column is
        // about to get: 0 for the first.
        declared->byName.emplace(upper(text(0)), declared->columns.size());
        declared->columns.push_back({text(0), upper(text(1)), sqlite3_column_int(statement.get(), 2) != 0});
    }
    std::lock_guard lock(mutex_);
    declaredTables_[table] = declared;
    return declared;
}

// Lets a session report the schema version it sees. An unchanged version costs no more than the
// lock; any difference, whether higher or lower, discards what was derived from the old schema.
void Server::noteSchemaVersion(std::int64_t version)
{
    std::lock_guard lock(mutex_);
    if (version == schemaVersion_)
        return;
    schemaVersion_ = version;
    dropTranslations();
}

void Server::schemaChanged()
{
    std::lock_guard lock(mutex_);
    dropTranslations();
}

// Called with mutex_ held. It installs a new cache object instead of emptying the old one, for two
// reasons: the old one may be shared with servers copied from this one, whose schema has not
// changed, and translation() recognises a schema change by the pointer being different.
void Server::dropTranslations()
{
    translations_ = std::make_shared<TranslationCache>();
    declaredTables_.clear();
}

// Makes this server use the very cache object of the image, so translations made by either serve
// both until one of them changes its schema. The two servers' locks are taken one after the other
// and never together, so copies made in opposite directions cannot block each other.
void Server::shareTranslationsOf(const Server &image)
{
    const Row version = queryRow(admin(), "PRAGMA schema_version", {});
    std::shared_ptr<TranslationCache> shared;
    {
        std::lock_guard lock(image.mutex_);
        shared = image.translations_;
    }
    std::lock_guard lock(mutex_);
    // Recorded from the copy itself, so that a session reporting this same version does not make
    // noteSchemaVersion() drop the shared cache.
    schemaVersion_ = std::stoll(version.columns.at(0));
    translations_ = std::move(shared);
    declaredTables_.clear();
}

// Builds the questions the translator may ask about names it meets: functions are answered by
// StoredCode, tables and columns by declaredTable(). The callbacks hold this server and the
// session's raw handle, so the context must not outlive either.
TranslationContext Server::translationContext(sqlite3 *session) const
{
    TranslationContext context;
    context.isFunction = [](const std::string &name) {
        return StoredCode::instance().function(name) != nullptr;
    };
    context.isTableFunction = [](const std::string &name) {
        return StoredCode::instance().tableFunction(name) != nullptr;
    };
    context.functionType = [](const std::string &name) { return StoredCode::instance().functionType(name); };
    context.tableFunctionColumns = [](const std::string &name) {
        std::vector<std::pair<std::string, ColumnType>> columns;
        if (const TableFunction *function = StoredCode::instance().tableFunction(name))
            for (const TableFunctionColumn &c : function->columns)
                columns.emplace_back(c.name, c.type);
        return columns;
    };
    const auto column = [this, session](const std::string &table,
                                        const std::string &name) -> std::optional<DeclaredColumn> {
        const DeclaredColumn *declared = declaredTable(session, table)->find(name);
        return declared ? std::optional(*declared) : std::nullopt;
    };
    context.columnType = [column](const std::string &table,
                                  const std::string &name) -> std::optional<ColumnType> {
        const auto declared = column(table, name);
        return declared ? typeOfDeclaration(declared->type) : std::nullopt;
    };
    context.isNotNull = [column](const std::string &table, const std::string &name) {
        const auto declared = column(table, name);
        return declared && declared->notNull;
    };
    context.declaredType = [column](const std::string &table,
                                    const std::string &name) -> std::optional<std::string> {
        const auto declared = column(table, name);
        return declared ? std::optional(declared->type) : std::nullopt;
    };
    context.columnNames = [this, session](const std::string &table) {
        std::vector<std::string> names;
        for (const DeclaredColumn &c : declaredTable(session, table)->columns)
            names.push_back(c.name);
        return names;
    };
    return context;
}

// Looks up the exact text of the statement, so a difference in spacing or case is a separate
// entry. The result is returned by value, because the entry may be cleared by another thread as
// soon as the lock is gone.
Translation Server::translation(std::string_view sql, sqlite3 *session)
{
    const std::string key(sql);
    std::shared_ptr<TranslationCache> cache;
    {
        std::lock_guard lock(mutex_);
        cache = translations_;
    }
    {
        std::lock_guard lock(cache->mutex);
        auto it = cache->entries.find(key);
        if (it != cache->entries.end())
            return it->second;
    }
    // No lock may be held here: the translator's callbacks reach declaredTable(), which takes
    // mutex_, and other sessions go on using the cache while a long statement is translated.
    Translation t = translate(sql, translationContext(session));
    std::lock_guard lock(mutex_);
    // Not kept when the schema changed meanwhile: the cache is then another's.
    if (cache != translations_)
        return t;
    // Taken while mutex_ is held, so the cache cannot be replaced between the comparison and the
    // insertion. The lookup above holds the two locks in turn, not nested, so the order here has
    // no reverse.
    std::lock_guard entries(cache->mutex);
    // A crude bound on memory: once more than 20000 entries are held, the next insertion empties
    // the cache and starts afresh. Texts that differ in their literals would otherwise pile up
    // without limit.
    if (cache->entries.size() > 20000)
        cache->entries.clear();
    // If another thread translated the same text meanwhile, emplace keeps its entry and this
    // result is simply returned.
    cache->entries.emplace(key, t);
    return t;
}

std::vector<std::string> Server::privateTableDdl() const
{
    {
        std::lock_guard lock(mutex_);
        if (const LoginTables *copied = copiedLogins())
            return copied->privateTableDdl;
    }
    std::vector<std::string> out;
    // Ordering by rowid gives the order in which the tables were added. A table added again counts
    // as the latest, since INSERT OR REPLACE deletes its row and inserts a new one. The order
    // matters to takeIdleHandle(), which compares whole lists.
    auto statement =
        prepareNative(admin(), "SELECT DDL FROM DBSERVER_PRIVATE_TABLES ORDER BY rowid", "PRIVATE");
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    return out;
}

void Server::addPrivateTable(const std::string &name, const std::string &ddl, sqlite3 *session)
{
    {
        // Written through a session, which the administration connection's
        // count of rows does not see.
        std::lock_guard lock(mutex_);
        copiedLogins_.reset();
    }
    // Written through the session's handle, the row belongs to the transaction that session has
    // open, if any, and is undone with it. Without a session the administration connection is
    // used, and the error must be read from the same handle.
    auto statement = prepareNative(
        session ? session : admin(),
        "INSERT OR REPLACE INTO DBSERVER_PRIVATE_TABLES (NAME, DDL) VALUES (?1, ?2)", "PRIVATE");
    sqlite3_bind_text(statement.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 2, ddl.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw oracleErrorFromSqlite(session ? session : admin(), SQLITE_ERROR, "PRIVATE");
}

std::uint64_t Server::nextSessionId()
{
    std::lock_guard lock(mutex_);
    return ++lastSessionId_;
}

namespace {

// Where a block or a trigger body ends: at the END that closes its BEGIN,
// past the ENDs of what it nests (BEGIN, CASE, IF, LOOP; "END IF", "END
// LOOP" and "END CASE" each close one).
class BlockNesting
{
public:
    void open() { inBlock_ = true; }
    bool inBlock() const { return inBlock_; }
    // Fed every token of the block; true at the word that ends it.
    bool ends(const Token &t)
    {
        if (t.kind != Token::Kind::Word) {
            // Blanks between END and the next word keep the mark, so "END  IF" is still read as
            // one closing; a semicolon clears it, so the IF in "END; IF" opens a new level.
            afterEnd_ = afterEnd_ && t.isBlank();
            return false;
        }
        const bool afterEnd = afterEnd_;
        afterEnd_ = t.is("END");
        if (afterEnd_) {
            --depth_;
            // In "BEGIN IF a THEN b; END IF; END" the depth goes 1, 2, back to 1 at the first END,
            // is left alone by the IF after it, and reaches 0 at the last END, which ends the
            // block.
            return bodyStarted_ && depth_ == 0;
        }
        if (!afterEnd && (t.is("BEGIN") || t.is("CASE") || t.is("IF") || t.is("LOOP"))) {
            // Depth 0 alone is not the end: a CASE ... END in a declaration or in a trigger's WHEN
            // clause returns to 0 before the body has begun. Only after a BEGIN does it count.
            bodyStarted_ = bodyStarted_ || t.is("BEGIN");
            ++depth_;
        }
        return false;
    }

private:
    bool inBlock_ = false;
    bool bodyStarted_ = false;
    bool afterEnd_ = false;
    int depth_ = 0;
};

// Statements of a script: split at ";" outside literals and comments, and
// at lines holding only "/". A block keeps its inner semicolons.
std::vector<std::string> splitScript(std::string_view script)
{
    std::vector<std::string> out;
    std::string current;
    BlockNesting block;
    bool sawWord = false;
    const auto finish = [&](std::string statement) {
        if (!statement.empty())
            out.push_back(std::move(statement));
        current.clear();
        sawWord = false;
        // The nesting state must start afresh, or the next statement would still count as inside a
        // block and lose its splitting at ";".
        block = {};
    };
    // The leading words of the statement: "CREATE [OR REPLACE] TRIGGER"
    // opens a body that ends at its END, as a block does.
    std::vector<std::string> leading;
    for (const Token &t : tokenize(script)) {
        if (!sawWord && t.kind == Token::Kind::Word) {
            sawWord = true;
            leading.clear();
            if (t.is("BEGIN") || t.is("DECLARE"))
                block.open();
        }
        if (t.kind == Token::Kind::Word && leading.size() < 4) {
            leading.push_back(t.upper());
            // TRIGGER is the second word in "CREATE TRIGGER" and the fourth in "CREATE OR REPLACE
            // TRIGGER"; the positions keep a later mention of the word from opening a block.
            if (t.is("TRIGGER") && leading.front() == "CREATE" &&
                (leading.size() == 2 || leading.size() == 4))
                block.open();
        }
        const bool slashLine = t.isSymbol("/") && (current.empty() || current.back() == '\n');
        if ((t.isSymbol(";") && !block.inBlock()) || slashLine) {
            finish(current);
            continue;
        }
        if (block.inBlock() && block.ends(t)) {
            // The block is complete at its END, so the semicolon is supplied here. The one in the
            // script then arrives with nothing gathered, and finish() ignores the empty statement,
            // as it does for a "/" on the line after.
            finish(current + t.text + ";");
            continue;
        }
        // A Param token's text comes without its colon, which is put back so that the statement
        // reads as written.
        current += t.kind == Token::Kind::Param ? ":" + t.text : t.text;
        // Blanks before the first word are dropped, so statements do not begin with them, and a
        // "/" after blank lines meets an empty current and counts as a separator.
        if (!sawWord && t.kind == Token::Kind::Space)
            current.clear();
    }
    // The last statement may lack its semicolon. A tail with nothing but whitespace is dropped
    // here; one holding only a comment passes and is left to isBlank() in the callers that run
    // scripts.
    bool blank = true;
    for (char c : current)
        blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (!blank)
        out.push_back(current);
    return out;
}

} // namespace

std::vector<std::string> Server::scriptStatements(std::string_view script)
{
    return splitScript(script);
}

namespace {

bool isBlank(const std::string &statement)
{
    for (const Token &t : tokenize(statement))
        if (!t.isBlank())
            return false;
    return true;
}

} // namespace

// Runs the statements in order on one administration session; the first that throws ends the run,
// and the rest are not tried.
void Server::runScript(std::string_view script)
{
    auto session = adminSession();
    for (const std::string &statement : splitScript(script))
        if (!isBlank(statement))
            session->prepare(statement)->execute();
}

void Server::runScriptFolder(const std::string &folder)
{
    // The folder is read and folded as a whole before anything runs, because a column may be added
    // by a script later than the one that creates its table.
    std::vector<ScriptStatement> statements = folderStatements(folder);
    foldAddedColumns(statements);
    // One unit, on one session: a load that fails leaves nothing of itself,
    // and a file database syncs once.
    auto session = adminSession();
    session->begin();
    for (const ScriptStatement &statement : statements) {
        if (isBlank(statement.text))
            continue;
        try {
            session->prepare(statement.text)->execute();
        } catch (const OracleError &e) {
            // The rollback comes before the rethrow, so the database is as before the load when
            // the caller sees the error. The new error keeps the code and statement and adds the
            // script names, which after folding can be several.
            session->rollback();
            throw OracleError(e.code(), e.text() + " (in " + statement.files + ")", e.statement());
        }
    }
    session->commit();
}

// The path is put together from a macro at build time, so the folder is looked for where the build
// placed it, wherever the program runs.
std::string Server::schemaFolder()
{
    return BOLETIM_DBSERVER_DIR "/schema";
}
std::string Server::demoFolder()
{
    return BOLETIM_DBSERVER_DIR "/demo";
}

void Server::loadDemo(std::string_view demoPassword)
{
    runScriptFolder(demoFolder());
    // The quoted name is a single table name containing a dot, not a table in another schema. The
    // scripts loaded above have been committed by now, so the administration connection sees their
    // rows.
    const auto statement = prepareNative(admin(), "SELECT USERNAME FROM \"TELVO_RH.FUNCIONARIO\"", "DEMO");
    std::vector<std::string> users;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        users.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    // The names are collected first and the users created afterwards, so the query has finished
    // reading before the same connection starts to write.
    for (const std::string &user : users)
        createUser(user, demoPassword);
    // The module's second connections enable the application role; the
    // demo's takes the demo password.
    setRolePassword("TELVO_USER", demoPassword);
}

std::shared_ptr<Server> Server::createDemo(const std::string &path, std::string_view demoPassword)
{
    return createDemoFile(path, demoPassword, HashCost::Interactive);
}

std::shared_ptr<Server> Server::createDemoWithTestHashes(const std::string &path,
                                                         std::string_view demoPassword)
{
    return createDemoFile(path, demoPassword, HashCost::Minimal);
}

std::shared_ptr<Server> Server::createDemoFile(const std::string &path, std::string_view demoPassword,
                                               HashCost hashCost)
{
    // Stays outside the try block: when the file already exists this call refuses it, and the
    // cleanup below would otherwise delete a database that was there before.
    auto server = openFileAt(path, OpenMode::CreateNew, hashCost);
    try {
        server->loadSchema();
        server->loadDemo(demoPassword);
    } catch (...) {
        // The connections must be closed before the files are removed. The empty suffix stands for
        // the database itself, the others for the journal, WAL and shared-memory files SQLite may
        // put beside it, so a failed creation leaves no file that would block the next attempt
        // with CreateNew.
        server.reset();
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(QString::fromStdString(path + suffix));
        throw;
    }
    return server;
}

} // namespace dbserver
