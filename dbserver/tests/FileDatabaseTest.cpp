// Database files: who may read them, which files open as databases of this
// version, how opening meets other processes' locks, and the account hashes
// they keep.

#include "CaseTable.h"
#include "OracleCode.h"
#include "ServerConnection.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <thread>

namespace {

// A plain SQLite connection, as another process would hold one.
struct RawConnection
{
    explicit RawConnection(const std::string &path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawConnection() { close(); }
    void close()
    {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    int exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3 *db = nullptr;
};

class FileDatabase : public ::testing::Test
{
protected:
    std::string file(const char *name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    std::string created()
    {
        const std::string path = file("base.db");
        auto server = dbserver::Server::openFileWithTestHashes(path);
        server->runScript("CREATE SEQUENCE TELVO.SQ_TESTE; "
                          "CREATE TABLE TELVO.T_ESCRITA (TEXTO VARCHAR2(10))");
        server->createUser("TESTE", "teste");
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FileDatabase, NewFileIsReadableByItsOwnerOnly)
{
    const std::string path = created();
    auto connection = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    connection->prepare("INSERT INTO TELVO.T_ESCRITA VALUES ('a')")->execute();
    for (const std::string &f : {path, path + "-wal"}) {
        struct stat info
        {
        };
        ASSERT_EQ(::stat(f.c_str(), &info), 0) << f;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << f;
    }
}

TEST_F(FileDatabase, MissingFileIsNotCreatedWhenItMustExist)
{
    const std::string path = file("nao-existe.db");
    try {
        dbserver::Server::openFile(path, dbserver::Server::OpenMode::MustExist);
        FAIL();
    } catch (const dbserver::DatabaseFileError &e) {
        EXPECT_EQ(e.reason(), dbserver::DatabaseFileError::Reason::Missing);
        EXPECT_NE(std::string(e.what()).find("o arquivo " + path + " não existe"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

using Reason = dbserver::DatabaseFileError::Reason;

// How opening a file is refused, "" when it opens.
std::string refusal(const std::string &path,
                    dbserver::Server::OpenMode mode = dbserver::Server::OpenMode::MustExist,
                    Reason *reason = nullptr)
{
    try {
        dbserver::Server::openFile(path, mode);
    } catch (const dbserver::DatabaseFileError &e) {
        if (reason)
            *reason = e.reason();
        return e.what();
    }
    return {};
}

TEST_F(FileDatabase, NewFileIsStampedWithTheServersVersion)
{
    const std::string path = created();
    EXPECT_EQ(dbserver::Server::openFile(path)->databaseVersion(), dbserver::Server::version());
    EXPECT_EQ(dbserver::Server::version().size(), 12u);
    EXPECT_EQ(refusal(path), "");
}

// A file made by another version of the schema (or before files had one)
// is refused, not read with tables the module does not expect.
TEST_F(FileDatabase, FileOfAnotherVersionIsRefused)
{
    const std::string path = created();
    {
        RawConnection other(path);
        ASSERT_EQ(other.exec("UPDATE DBSERVER_VERSION SET VERSION = '0123456789ab'"), SQLITE_OK);
    }
    Reason reason{};
    EXPECT_EQ(refusal(path, dbserver::Server::OpenMode::MustExist, &reason),
              "banco de dados de outra versão (" + path + ": versão 0123456789ab; a do servidor é " +
                  dbserver::Server::version() + "): recrie-o com dbserver create");
    EXPECT_EQ(reason, Reason::OtherVersion);
    {
        RawConnection older(path);
        ASSERT_EQ(older.exec("DROP TABLE DBSERVER_VERSION"), SQLITE_OK);
    }
    EXPECT_NE(refusal(path, dbserver::Server::OpenMode::CreateWhenMissing, &reason)
                  .find("(" + path + ": sem versão;"),
              std::string::npos);
    EXPECT_EQ(reason, Reason::OtherVersion);
}

struct FileCase : casetable::NamedCase
{
    const char *file;                                  // in the test's folder
    std::function<void(const std::string &path)> make; // nothing: no file at all
    dbserver::Server::OpenMode mode;
    Reason reason;
    std::string message; // "%1" stands for the path
};

class Files : public FileDatabase, public ::testing::WithParamInterface<FileCase>
{
};

// Each file the server will not open says why, in its own words, and is
// left as it was.
TEST_P(Files, AreRefusedWithTheirOwnMessage)
{
    const FileCase &c = GetParam();
    const std::string path = file(c.file);
    if (c.make)
        c.make(path);
    const QByteArray before = [&] {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Reason reason{};
    std::string expected = c.message;
    expected.replace(expected.find("%1"), 2, path);
    EXPECT_EQ(refusal(path, c.mode, &reason), expected);
    EXPECT_EQ(reason, c.reason);
    QFile after(QString::fromStdString(path));
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(path)), c.make != nullptr);
}

void writeFile(const std::string &path, const QByteArray &content)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Files,
    ::testing::Values(
        FileCase{{"Missing"},
                 "nao-existe.db",
                 nullptr,
                 dbserver::Server::OpenMode::MustExist,
                 Reason::Missing,
                 "banco de dados não encontrado: o arquivo %1 não existe"},
        FileCase{{"MissingFolder"},
                 "pasta/base.db",
                 nullptr,
                 dbserver::Server::OpenMode::CreateWhenMissing,
                 Reason::Missing,
                 "banco de dados não encontrado: a pasta de %1 não existe"},
        FileCase{{"Empty"},
                 "vazio.db",
                 [](const std::string &p) { writeFile(p, {}); },
                 dbserver::Server::OpenMode::MustExist,
                 Reason::Empty,
                 "o arquivo %1 está vazio: não é um banco de dados (crie-o com dbserver create)"},
        FileCase{{"NotADatabase"},
                 "texto.db",
                 [](const std::string &p) { writeFile(p, QByteArray(8192, 'x')); },
                 dbserver::Server::OpenMode::CreateWhenMissing,
                 Reason::Foreign,
                 "o arquivo %1 não é um banco de dados do dbserver"},
        FileCase{{"AnotherDatabase"},
                 "clientes.db",
                 [](const std::string &p) { RawConnection(p).exec("CREATE TABLE CLIENTES (NOME TEXT)"); },
                 dbserver::Server::OpenMode::MustExist,
                 Reason::Foreign,
                 "o arquivo %1 não é um banco de dados do dbserver"},
        FileCase{{"CreatedOverAnExistingOne"},
                 "existente.db",
                 [](const std::string &p) { writeFile(p, "dados"); },
                 dbserver::Server::OpenMode::CreateNew,
                 Reason::Exists,
                 "o arquivo %1 já existe: apague-o antes de criar nele um banco de dados"}),
    casetable::CaseName);

// Opening only reads: a reader gets in while another process writes. An open
// that needed the write lock would fail once the busy timeout ran out, with
// the writer still holding it.
TEST_F(FileDatabase, OpeningAnExistingDatabaseWaitsForNoWriter)
{
    const std::string path = created();
    RawConnection writer(path);
    ASSERT_EQ(writer.exec("BEGIN IMMEDIATE; INSERT INTO \"TELVO.T_ESCRITA\" VALUES ('a')"), SQLITE_OK);
    auto connection = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    auto s = connection->prepare("SELECT COUNT(*) FROM TELVO.T_ESCRITA");
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(0).number, 0);
    writer.exec("ROLLBACK");
}

// The busy timeout is set before the first statement of the open: a lock
// held for a moment is waited for, not an error.
TEST_F(FileDatabase, OpenWaitsForAMomentaryLock)
{
    const std::string path = created();
    RawConnection holder(path);
    ASSERT_EQ(holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                          "INSERT INTO \"TELVO.T_ESCRITA\" VALUES ('a'); COMMIT"),
              SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.close();
    });
    int failure = 0;
    try {
        dbserver::Server::openFile(path);
    } catch (const dbserver::OracleError &e) {
        failure = e.code();
    }
    release.join();
    EXPECT_EQ(failure, 0);
}

// A file out of WAL mode (a copy of a database, or one another tool wrote)
// is switched into it by whichever process opens it first; that switch
// waits for another process's read or write like any other lock, and for
// another opener switching it at the same moment.
TEST_F(FileDatabase, AFileOutOfWalModeOpensWhileAnotherProcessHoldsALock)
{
    for (const char *lock : {"BEGIN; SELECT COUNT(*) FROM sqlite_master", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        const std::string path = created();
        RawConnection other(path);
        ASSERT_EQ(other.exec("PRAGMA journal_mode = DELETE"), SQLITE_OK);
        ASSERT_EQ(other.exec(lock), SQLITE_OK);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.exec("COMMIT");
        });
        std::shared_ptr<dbserver::Server> server;
        const int failure = oracleCode([&] { server = dbserver::Server::openFile(path); });
        release.join();
        ASSERT_EQ(failure, 0);
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(server->admin(), "PRAGMA journal_mode", -1, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> mode(raw, &sqlite3_finalize);
        ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)), "wal");
        server.reset();
        other.close();
        QFile::remove(QString::fromStdString(path));
    }
}

// The NEXTVAL of a query that reserves a block writes the sequence: when
// another process holds the write lock, the query waits for it instead of
// failing at once. Its block starts after the writer's.
TEST_F(FileDatabase, NextvalWaitsForAnotherWriter)
{
    const std::string path = created();
    auto writer = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    auto reader = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    writer->begin();
    writer->prepare("SELECT TELVO.SQ_TESTE.NEXTVAL FROM DUAL")->execute();
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer->commit();
    });
    dbserver::Value next;
    const int failure = oracleCode([&] {
        auto s = reader->prepare("SELECT TELVO.SQ_TESTE.NEXTVAL FROM DUAL");
        s->execute();
        if (s->next())
            next = s->value(0);
    });
    commit.join();
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(next.number, 21);
}

class Accounts : public ::testing::Test
{
protected:
    std::string stored(const char *sql, const std::string &name)
    {
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(db.server().admin(), sql, -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> s(raw, &sqlite3_finalize);
        sqlite3_bind_text(raw, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_ROW)
            return {};
        return reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
    }
    testdb::TestDatabase db;
};

TEST_F(Accounts, PasswordsAreKeptAsArgon2id)
{
    db.addUser("OUTRO", "Senha");
    db.server().setRolePassword("GERENTE", "segredo");
    EXPECT_EQ(
        stored("SELECT HASH FROM DBSERVER_ACCOUNTS WHERE USERNAME = ?1", "OUTRO").rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored("SELECT HASH FROM DBSERVER_ROLES WHERE ROLE = ?1", "GERENTE").rfind("$argon2id$", 0),
              0u);
    EXPECT_NO_THROW(db.connect("OUTRO", "Senha"));
    EXPECT_EQ(oracleCode([&] { db.connect("OUTRO", "senha"); }), 1017);
    EXPECT_TRUE(db.server().checkRolePassword("GERENTE", "segredo", {}));
    EXPECT_FALSE(db.server().checkRolePassword("GERENTE", "Segredo", {}));
}

// Hashes of older databases: 2,000 rounds of salted SHA-256.
TEST_F(Accounts, OldHashesLogInUntilThePasswordChanges)
{
    const QByteArray salt = "0123456789abcdef";
    QByteArray digest = salt + "antiga";
    for (int i = 0; i < 2000; ++i)
        digest = QCryptographicHash::hash(digest + salt, QCryptographicHash::Sha256);
    const std::string insert =
        "INSERT INTO DBSERVER_ACCOUNTS (USERNAME, USER_ID, SALT, HASH) VALUES ('VELHO', 500, '" +
        salt.toStdString() + "', '" + digest.toHex().toStdString() + "')";
    ASSERT_EQ(sqlite3_exec(db.server().admin(), insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_NO_THROW(db.connect("VELHO", "antiga"));
    EXPECT_EQ(oracleCode([&] { db.connect("VELHO", "errada"); }), 1017);
    db.addUser("VELHO", "nova");
    EXPECT_EQ(
        stored("SELECT HASH FROM DBSERVER_ACCOUNTS WHERE USERNAME = ?1", "VELHO").rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(oracleCode([&] { db.connect("VELHO", "antiga"); }), 1017);
    EXPECT_NO_THROW(db.connect("VELHO", "nova"));
}

} // namespace
