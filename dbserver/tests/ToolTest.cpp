// The command-line tool, run as a user runs it: passwords never on the
// command line, no database made by a mistyped path, and processes that
// write and read side by side without spurious lock errors.

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        f.write("senha-de-teste\n");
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
    void create()
    {
        const Outcome r = run({"create", database(), "--password-file", passwordFile()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(Tool, ReadsThePasswordFromAFileOrTheEnvironment)
{
    create();
    Outcome r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DEMO")));
    r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL"}, QStringLiteral("senha-de-teste"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"sql", database(), "DEMO", "SELECT USER FROM DUAL"}, QStringLiteral("errada"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ORA-01017")));
}

TEST_F(Tool, RefusesAPasswordOnTheCommandLine)
{
    create();
    // The old form: the password as an argument.
    const Outcome r = run({"sql", database(), "DEMO", "senha-de-teste", "SELECT USER FROM DUAL"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("usage")));
}

TEST_F(Tool, SaysAMissingDatabaseDoesNotExist)
{
    const QString missing = dir.filePath(QStringLiteral("nao-existe.db"));
    const Outcome r = run({"sql", missing, "DEMO", "SELECT 1 FROM DUAL", "--password-file", passwordFile()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("o arquivo %1 não existe").arg(missing))) << r.err.toStdString();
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
        for (QProcess *p : running) {
            const Outcome r = finish(p);
            lockErrors += r.err.contains(QStringLiteral("ORA-00054"));
            failures += r.exitCode != 0;
        }
    }
    EXPECT_EQ(lockErrors, 0);
    EXPECT_EQ(failures, 0);
}

} // namespace
