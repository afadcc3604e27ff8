// The command-line tool, run as a user runs it: passwords never on the
// command line, no database made by a mistyped path, the accounts of a
// database it creates hashed at the interactive cost, and processes that
// write and read side by side without spurious lock errors.

#include "Server.h"
#include "TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out, err;
};

class Tool : public ::testing::Test
{
protected:
    Tool()
    {
        QFile f(passwordFile());
        f.open(QIODevice::WriteOnly);
        f.write(testdb::DemoPassword);
        f.write("\n");
    }
    QString passwordFile() const { return dir.filePath(QStringLiteral("senha")); }
    QString database() const { return dir.filePath(QStringLiteral("base.db")); }

    QProcess *start(const QStringList &args, const QString &envPassword = {})
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("BOLETIM_DEMO_PASSWORD"));
        if (!envPassword.isEmpty())
            env.insert(QStringLiteral("BOLETIM_DEMO_PASSWORD"), envPassword);
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(BOLETIM_DBSERVER_TOOL), args);
        return p;
    }
    static Outcome finish(QProcess *p)
    {
        p->waitForFinished(60000);
        Outcome r{p->exitCode(), QString::fromUtf8(p->readAllStandardOutput()),
                  QString::fromUtf8(p->readAllStandardError())};
        delete p;
        return r;
    }
    Outcome run(const QStringList &args, const QString &envPassword = {})
    {
        return finish(start(args, envPassword));
    }
    // The test's database: a copy of the tests' demo image, as creating one
    // takes seconds (CreatesADatabase... creates one with the tool).
    void create() { testdb::copyDemoFile(database().toStdString()); }

    QTemporaryDir dir;
};

// The Argon2id cost "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$..." of
// an account's stored hash.
std::string storedHashCost(const QString &file, const char *user = "DEMO")
{
    auto server = dbserver::Server::openFile(file.toStdString(), dbserver::Server::OpenMode::MustExist);
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(server->admin(), "SELECT HASH FROM DBSERVER_ACCOUNTS WHERE USERNAME = ?1", -1, &raw,
                       nullptr);
    sqlite3_bind_text(raw, 1, user, -1, SQLITE_STATIC);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (sqlite3_step(raw) != SQLITE_ROW)
        return {};
    const std::string hash = reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
    const auto start = hash.find("$m=");
    return start == std::string::npos ? hash : hash.substr(start + 1, hash.find('$', start + 1) - start - 1);
}

// A database the tool creates is one a user keeps: its accounts hash at
// libsodium's interactive cost (64 MiB, two passes), and its demo user logs
// in. Only the tests' image hashes at the minimum cost, and an account
// written into a copy of it takes the interactive cost again.
TEST_F(Tool, CreatesADatabaseWhoseAccountsHashAtTheInteractiveCost)
{
    const Outcome made = run({"create", database(), "--password-file", passwordFile()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(storedHashCost(database()), "m=65536,t=2,p=1");
    const Outcome login =
        run({"sql", database(), "DEMO", "SELECT USER FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_TRUE(login.out.contains(QStringLiteral("DEMO")));
    const QString copy = dir.filePath(QStringLiteral("copia.db"));
    testdb::copyDemoFile(copy.toStdString());
    EXPECT_EQ(storedHashCost(copy), "m=8,t=1,p=1");
    dbserver::Server::openFile(copy.toStdString())->createUser("NOVO", "outra-senha");
    EXPECT_EQ(storedHashCost(copy, "NOVO"), "m=65536,t=2,p=1");
}

TEST_F(Tool, ReadsThePasswordFromAFileOrTheEnvironment)
{
    create();
    Outcome r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DEMO")));
    r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL"}, QString::fromLatin1(testdb::DemoPassword));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL"}, QStringLiteral("errada"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ORA-01017")));
}

TEST_F(Tool, RefusesAPasswordOnTheCommandLine)
{
    create();
    // The old form: the password as an argument.
    const Outcome r = run({"sql", database(), "DEMO", testdb::DemoPassword, "SELECT USER FROM DUAL"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("usage")));
}

TEST_F(Tool, SaysAMissingDatabaseDoesNotExist)
{
    const QString missing = dir.filePath(QStringLiteral("nao-existe.db"));
    const Outcome r = run({"sql", missing, "DEMO", "SELECT 1 FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("o arquivo %1 não existe").arg(missing)))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Tool, ReportsAMalformedStatementAsAnError)
{
    create();
    for (const char *sql : {"CREATE", "CREATE SEQUENCE TELVO.SQ_X START WITH x"}) {
        const Outcome r = run({"sql", database(), "DEMO", sql, "--password-file", passwordFile()});
        EXPECT_EQ(r.exitCode, 1) << sql;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ORA-"))) << r.err.toStdString();
    }
}

// A statement may start with a comment ("--"): it is the statement, not an
// option, as is anything after a "--" argument.
TEST_F(Tool, ReadsAStatementThatStartsWithAComment)
{
    create();
    const QString commented = QStringLiteral("-- quem sou\nSELECT USER FROM DUAL");
    for (const QStringList &args :
         {QStringList{"sql", database(), "DEMO", commented, "--password-file", passwordFile()},
          QStringList{"sql", "--password-file", passwordFile(), database(), "DEMO", "--", commented}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("DEMO"))) << r.out.toStdString();
    }
    EXPECT_EQ(run({"sql", database(), "DEMO", "--senha", commented}).exitCode, 2);
}

// An error quoting a long statement is echoed cut short.
TEST_F(Tool, EchoesAtMostThreeHundredCharactersOfAnError)
{
    create();
    // ORA-00904 names the column it does not know.
    const QString unknown =
        QStringLiteral("SELECT X") + QString(5000, QLatin1Char('A')) + QStringLiteral(" FROM DUAL");
    const Outcome r = run({"sql", database(), "DEMO", unknown, "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("ORA-00904"))) << r.err.left(100).toStdString();
    EXPECT_LE(r.err.trimmed().toUtf8().size(), 303) << r.err.size();
}

// A database of another version, as one made before a pull that changed the
// schema, is refused by name; create does not write over an existing file.
TEST_F(Tool, RefusesADatabaseOfAnotherVersionAndCreatingOverAFile)
{
    create();
    auto server = dbserver::Server::openFile(database().toStdString());
    sqlite3_exec(server->admin(), "UPDATE DBSERVER_VERSION SET VERSION = 'antiga'", nullptr, nullptr,
                 nullptr);
    server.reset();
    Outcome r = run({"sql", database(), "DEMO", "SELECT 1 FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("banco de dados de outra versão (%1: versão antiga;").arg(database())))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("recrie-o com dbserver create"))) << r.err.toStdString();
    r = run({"create", database(), "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("o arquivo %1 já existe").arg(database())))
        << r.err.toStdString();
}

// Two writers (one of them taking sequence numbers as a new report does)
// and a reader, started together, round after round.
TEST_F(Tool, WritersAndAReaderSideBySideNeverMeetALockError)
{
    create();
    const QStringList statements = {
        "SELECT TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV.NEXTVAL FROM DUAL",
        "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (TELVO_VEN.SQ_ROMANEIO.NEXTVAL)",
        "SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO"};
    int lockErrors = 0, failures = 0;
    for (int round = 0; round < 10; ++round) {
        std::vector<QProcess *> running;
        for (const QString &sql : statements)
            running.push_back(start({"sql", database(), "DEMO", sql, "--password-file", passwordFile()}));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const Outcome r = finish(running[i]);
            lockErrors += r.err.contains(QStringLiteral("ORA-00054"));
            failures += r.exitCode != 0;
            if (r.exitCode != 0)
                ADD_FAILURE() << "round " << round << ", " << statements[int(i)].toStdString() << ": "
                              << r.err.toStdString();
        }
    }
    EXPECT_EQ(lockErrors, 0);
    EXPECT_EQ(failures, 0);
}

} // namespace
