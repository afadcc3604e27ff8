#pragma once

// The embedded database server: one SQLite database (a file, or memory for
// tests) holding the Oracle schemas, its accounts, program rights, role
// passwords, sequences and server clock. Connections are sessions on it.

#include "Driver.h"
#include "PasswordHash.h"
#include "SequenceCache.h"
#include "Translator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace dbserver {

// How long a statement waits for another session's lock before ORA-00054.
constexpr int busyTimeoutMs = 5000;

struct ProgramRights
{
    std::optional<int> noInsert, noUpdate, noDelete; // what get_NO_* answer
};

// A file the server does not open as one of its databases: missing (or in a
// missing folder), empty, not one of its databases, made by another version
// of the schema, or (to create one) already there.
class DatabaseFileError : public std::runtime_error
{
public:
    enum class Reason { Missing, Empty, Foreign, OtherVersion, Exists };
    DatabaseFileError(Reason reason, const std::string &text) : std::runtime_error(text), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

class Server : public std::enable_shared_from_this<Server>
{
public:
    enum class OpenMode { CreateWhenMissing, MustExist, CreateNew };
    // A database file; a new one is readable by its owner only and stamped
    // with version(). An existing one opens only when it is a database of
    // this version (DatabaseFileError otherwise). MustExist raises for a
    // missing file instead of creating an empty one, CreateNew for an
    // existing one.
    static std::shared_ptr<Server> openFile(const std::string &path,
                                            OpenMode mode = OpenMode::CreateWhenMissing);
    // The same, but the accounts this server writes hash at the library's
    // minimum cost: for a test's own file, whose passwords guard nothing.
    static std::shared_ptr<Server> openFileWithTestHashes(const std::string &path,
                                                          OpenMode mode = OpenMode::CreateWhenMissing);

    // The version of the databases this server makes and opens: a hash of
    // the schema and demo scripts and of the layout of the server's own
    // tables. A database made from other scripts is refused, not read with
    // tables and rows the module does not expect.
    static const std::string &version();
    // The version a database was stamped with (empty for none).
    std::string databaseVersion() const;
    // A fresh private in-memory database; lives while the server or one of
    // its connections does.
    static std::shared_ptr<Server> openMemory();
    // A fresh private in-memory database holding a copy of `image` (the
    // tests' fixtures, thousands of copies a run). It shares the image's
    // translations (shareTranslationsOf) and logs its sessions in from the
    // accounts and private tables the image had, so that a copy whose
    // accounts nobody changes never reads its schema on the administration
    // connection: with some 600 tables and indexes that read is as dear as a
    // session's.
    static std::shared_ptr<Server> openMemoryCopyOf(const Server &image);
    // A fresh private in-memory database holding a copy of the database file
    // at `path`, out of WAL mode (an image the tests saved and keyed
    // themselves); nullptr when the file cannot be read whole. Neither its version nor the server's own
    // tables are checked or made, so nothing hashes the scripts for it.
    static std::shared_ptr<Server> openMemoryCopyOfFile(const std::string &path);

    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // A new session; ORA-01017 for an unknown user or a wrong password
    // (compared with regard to case).
    std::shared_ptr<Connection> connect(std::string_view user, std::string_view password);

    // Accounts. A user name is upper-cased; the password is stored only as an
    // Argon2id hash. Creating an existing user replaces its password.
    void createUser(std::string_view user, std::string_view password);
    bool hasUser(std::string_view user) const;

    // Rights of a user in a program, answered by TELVO.PKG_TELVO.get_NO_*.
    void setProgramRights(std::string_view user, std::string_view program, const ProgramRights &rights);

    // Password of a role that SET ROLE ... IDENTIFIED BY checks.
    void setRolePassword(std::string_view role, std::string_view password);
    // False for a wrong password; ORA-01919 for an unknown role.
    bool checkRolePassword(const std::string &role, std::string_view password,
                           const std::string &statement) const;

    // The server clock that SYSDATE reads: the system clock unless set; a
    // set clock stands still; a shift moves either.
    void setClock(double dayNumber);
    void shiftClock(double days);
    void useSystemClock();
    double now() const;

    // How long a session's statement waits for another session's lock
    // before ORA-00054: busyTimeoutMs unless set. A test whose sessions
    // hold a lock on purpose waits a moment instead.
    void setLockWait(std::chrono::milliseconds wait) { lockWaitMs_ = static_cast<int>(wait.count()); }
    std::chrono::milliseconds lockWait() const { return std::chrono::milliseconds(lockWaitMs_.load()); }

    // What SYS_CONTEXT('USERENV', name) answers for the names a server sets
    // (DB_NAME, SERVER_HOST, HOST, OS_USER, ...): the server's own value
    // unless one is set here; an empty text is a value like any other.
    void setUserEnv(const std::string &name, std::string value);
    std::optional<std::string> userEnv(const std::string &name) const;

    // Database links: `TABLE@LINK` reads the table in the database at
    // `location` (a file path or SQLite URI, such as another server's
    // uri()), attached to a session as it first prepares a statement naming
    // the link. A link not defined here raises ORA-02019. Defining a name
    // again points later sessions elsewhere.
    void defineLink(std::string_view name, std::string location);
    std::optional<std::string> linkLocation(const std::string &upperName) const;

    // Runs a script of Oracle DDL and DML statements separated by ";" (and
    // lines holding only "/"). Stops at the first failure with its error.
    void runScript(std::string_view script);
    // The statements of such a script.
    static std::vector<std::string> scriptStatements(std::string_view script);
    // Runs every *.sql file of a folder in name order, as one unit, the
    // columns later files add to a table folded into its creation where
    // nothing between uses it (SchemaScripts.h).
    void runScriptFolder(const std::string &folder);

    // The schema and demo data that ship with the server.
    static std::string schemaFolder();
    static std::string demoFolder();
    void loadSchema() { runScriptFolder(schemaFolder()); }
    // The demo data set; its users get the given password.
    void loadDemo(std::string_view demoPassword);
    // A new database file holding the schema and the demo data; a failed
    // one is removed. DatabaseFileError for an existing file.
    static std::shared_ptr<Server> createDemo(const std::string &path, std::string_view demoPassword);
    // The same file, but every account of it hashed at the library's minimum
    // cost: for the image the tests copy, whose demo users log in thousands
    // of times a run and guard nothing. Never a database anyone keeps;
    // accounts written after it is reopened take the interactive cost again.
    static std::shared_ptr<Server> createDemoWithTestHashes(const std::string &path,
                                                            std::string_view demoPassword);

    // Cached translation of a statement. Column types are read through the
    // handle of the session that prepares it: a handle of the server's own
    // would wait for that session's open write transaction. The declared
    // columns of each table are read once and kept, like the translations,
    // until the schema changes.
    Translation translation(std::string_view sql, sqlite3 *session);
    TranslationContext translationContext(sqlite3 *session) const;
    // For a database just copied whole from `image` (the tests' fixtures,
    // thousands of copies a run): the copies keep their translations in one
    // place with the image's, so a statement is translated once per process,
    // not once per copy. A copy whose schema changes keeps its own again.
    void shareTranslationsOf(const Server &image);
    // The schema version a session read (PRAGMA schema_version): what is
    // kept goes when it differs from the one seen before.
    void noteSchemaVersion(std::int64_t version);
    // DDL ran on a session: what is kept goes (a session's private table
    // changes no version).
    void schemaChanged();

    // SQLite URI of the database and the statements that create the
    // private work tables of each session.
    const std::string &uri() const { return uri_; }
    std::vector<std::string> privateTableDdl() const;
    // Written through `session` when given: the session that creates the
    // table may hold the write transaction.
    void addPrivateTable(const std::string &name, const std::string &ddl, sqlite3 *session = nullptr);

    std::uint64_t nextSessionId();

    // The handle of a closed sibling session, kept for the next sibling: its
    // schema is read already (some 600 tables and indexes, as dear as a
    // session's first statement). Null when none was kept with the private
    // tables `privateTableDdl` makes now; the caller then opens its own.
    sqlite3 *takeIdleHandle(const std::vector<std::string> &privateTableDdl);
    // Keeps `handle`, clean (no transaction, statement, attached link,
    // private row or temporary object beyond its private tables), made with
    // `privateTableDdl`; closes it when enough are kept.
    void keepIdleHandle(sqlite3 *handle, std::vector<std::string> privateTableDdl);

    // The blocks of sequence values this server hands out from memory.
    SequenceCache &sequences() { return sequences_; }

    // The administration connection (schema loading, accounts).
    sqlite3 *admin() const { return admin_.get(); }
    std::shared_ptr<Connection> adminSession();

private:
    // Overwrites this server's database with the whole of `source`'s
    // (SQLite's backup); false when it could not.
    bool copyWhole(sqlite3 *source);

    Server(std::string uri, HashCost hashCost, int openFlags);
    static std::shared_ptr<Server> openFileAt(const std::string &path, OpenMode mode, HashCost hashCost);
    static std::shared_ptr<Server> createDemoFile(const std::string &path, std::string_view demoPassword,
                                                  HashCost hashCost);
    void initialise();
    // An existing file is only read: ours, of this version, else refused.
    void checkExistingFile(const std::string &path) const;
    void createOwnTables();
    static std::string memoryUri();

    struct Account
    {
        std::string salt, hash;
        int uid = 0;
    };
    // What a session's log-in reads of the server's own tables.
    struct LoginTables
    {
        std::unordered_map<std::string, Account> accounts; // by upper-case name
        std::vector<std::string> privateTableDdl;          // in creation order
        std::int64_t adminChanges = 0; // the administration connection's rows written when read
    };
    LoginTables readLoginTables() const;
    std::optional<Account> findAccount(const std::string &upperName) const;
    // Called with mutex_ held: the copied tables while they still hold, none
    // once anything wrote through the administration connection (an account,
    // a right, a caller's own statement) or a work table was added.
    const LoginTables *copiedLogins() const;

    struct DeclaredColumn
    {
        std::string name;
        std::string type; // as declared, upper case
        bool notNull = false;
    };
    struct DeclaredTable
    {
        std::vector<DeclaredColumn> columns;                 // definition order
        std::unordered_map<std::string, std::size_t> byName; // upper-case name -> index
        const DeclaredColumn *find(const std::string &column) const;
    };
    // A table's columns as its definition declares them, none for an unknown
    // table; read through the session once per schema version.
    std::shared_ptr<const DeclaredTable> declaredTable(sqlite3 *session, const std::string &table) const;

    std::string uri_;
    HashCost hashCost_;
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> admin_;

    // Translations by statement text, valid for one schema: a server's own,
    // or shared by the copies of one image (shareTranslationsOf).
    struct TranslationCache
    {
        std::mutex mutex;
        std::unordered_map<std::string, Translation> entries;
    };
    // Called with mutex_ held: the next translations go into a cache of this
    // server's own.
    void dropTranslations();

    mutable std::mutex mutex_;
    std::shared_ptr<TranslationCache> translations_ = std::make_shared<TranslationCache>();
    mutable std::unordered_map<std::string, std::shared_ptr<const DeclaredTable>> declaredTables_;
    std::int64_t schemaVersion_ = -1;
    std::atomic<int> lockWaitMs_{busyTimeoutMs};
    std::optional<double> frozenClock_;
    double clockShift_ = 0.0;
    std::uint64_t lastSessionId_ = 0;
    SequenceCache sequences_;
    std::unordered_map<std::string, std::string> userEnv_;
    std::unordered_map<std::string, std::string> links_; // upper-case name -> location
    struct IdleHandle
    {
        sqlite3 *handle;
        std::vector<std::string> privateTableDdl;
    };
    std::vector<IdleHandle> idleHandles_;
    // For a copy of an image until its accounts or private tables change.
    mutable std::optional<LoginTables> copiedLogins_;
};

} // namespace dbserver
