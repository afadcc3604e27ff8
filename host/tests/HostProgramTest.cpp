// Runs the host program as a user would, headless, on temporary databases.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Password = QStringLiteral("senha-de-teste-9f3");
const QString NoMainWindow = QStringLiteral("A janela principal ainda não está disponível neste módulo.");

struct HostRun
{
    int exitCode = -1;
    QString output; // stdout and stderr
};

class HostProgramTest : public ::testing::Test
{
protected:
    HostRun Start(const QStringList &arguments, bool withPassword = true)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("BOLETIM_DEMO_PASSWORD"));
        if (withPassword)
            env.insert(QStringLiteral("BOLETIM_DEMO_PASSWORD"), Password);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(BOLETIM_HOST_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << "the host did not end";
        HostRun run{process.exitCode(), QString::fromLocal8Bit(process.readAll())};
        EXPECT_FALSE(run.output.contains(Password)) << "the password was shown";
        return run;
    }

    QString Database() const { return dir.filePath(QStringLiteral("demo.db")); }
    QString Snapshot() const { return dir.filePath(QStringLiteral("main.png")); }

    QTemporaryDir dir;
};

TEST_F(HostProgramTest, SnapshotOnAFreshDemoDatabaseRendersWhatTheModuleOffers)
{
    for (const char *mode : {"--modal", "--modeless"}) {
        const HostRun run = Start({QStringLiteral("--database"), Database(), QString::fromLatin1(mode),
                                   QStringLiteral("--snapshot"), Snapshot()});
        EXPECT_TRUE(QFile::exists(Database()));
        if (run.output.contains(NoMainWindow)) {
            // The module has no main window yet: said so, nothing rendered.
            EXPECT_EQ(run.exitCode, 3) << run.output.toStdString();
            EXPECT_FALSE(QFile::exists(Snapshot()));
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_FALSE(QImage(Snapshot()).isNull());
        }
    }
}

TEST_F(HostProgramTest, ClickRendersTheWindowThatTheButtonOpens)
{
    const HostRun run = Start({QStringLiteral("--database"), Database(), QStringLiteral("--snapshot"), Snapshot(),
                               QStringLiteral("--click"), QStringLiteral("B_Altera")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The record window keeps its own height; the list fills the screen.
    EXPECT_EQ(QImage(Snapshot()).height(), 748);

    const HostRun wrong = Start({QStringLiteral("--database"), Database(), QStringLiteral("--snapshot"), Snapshot(),
                                 QStringLiteral("--click"), QStringLiteral("B_Nenhum")});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.output.contains(QStringLiteral("não tem o botão B_Nenhum"))) << wrong.output.toStdString();
}

struct FailureCase
{
    const char *name;
    QStringList arguments; // "DB" stands for the database path
    bool withPassword;
    const char *expected;
    bool leavesDatabase;
};

class HostFailureTest : public HostProgramTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(HostFailureTest, EndsWithAClearMessage)
{
    const FailureCase &c = GetParam();
    QStringList arguments;
    for (const QString &a : c.arguments)
        arguments << (a == QStringLiteral("DB") ? Database() : a);
    const HostRun run = Start(arguments, c.withPassword);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.expected))) << run.output.toStdString();
    EXPECT_EQ(QFile::exists(Database()), c.leavesDatabase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostFailureTest,
    ::testing::Values(
        FailureCase{"NoPassword", {"--database", "DB"}, false, "BOLETIM_DEMO_PASSWORD", false},
        FailureCase{"UnknownUser", {"--database", "DB", "--user", "NINGUEM"}, true, "ORA-01017", true},
        FailureCase{
            "LanguageNotANumber", {"--database", "DB", "--language", "pt"}, true, "Idioma inválido", false},
        FailureCase{
            "LanguageOutOfRange", {"--database", "DB", "--language", "4"}, true, "Idioma inválido", false},
        FailureCase{
            "CompanyNotANumber", {"--database", "DB", "--company", "1;"}, true, "Empresa inválido", false},
        FailureCase{
            "BothModes", {"--database", "DB", "--modal", "--modeless"}, true, "--modal ou --modeless", false},
        FailureCase{"MissingModule",
                    {"--database", "DB", "--module", "/nao/existe.so"},
                    true,
                    "não foi possível carregar o módulo",
                    true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
