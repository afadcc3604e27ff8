// Database files: who may read them, how opening meets other processes'
// locks, and the account hashes they keep.

#include "OracleCode.h"
#include "ServerConnection.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <thread>

namespace {

// A plain SQLite connection, as another process would hold one.
struct RawConnection
{
    explicit RawConnection(const std::string &path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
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
        auto server = dbserver::Server::openFile(path);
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

// Opening only reads: a reader gets in while another process writes.
TEST_F(FileDatabase, OpeningAnExistingDatabaseWaitsForNoWriter)
{
    const std::string path = created();
    RawConnection writer(path);
    ASSERT_EQ(writer.exec("BEGIN IMMEDIATE; INSERT INTO \"TELVO.T_ESCRITA\" VALUES ('a')"), SQLITE_OK);
    const auto started = std::chrono::steady_clock::now();
    auto connection = dbserver::Server::openFile(path)->connect("TESTE", "teste");
    auto s = connection->prepare("SELECT COUNT(*) FROM TELVO.T_ESCRITA");
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->value(0).number, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(dbserver::busyTimeoutMs));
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

// The NEXTVAL of a query writes the sequence: when another process holds
// the write lock, the query waits for it instead of failing at once.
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
    EXPECT_EQ(next.number, 2);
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
