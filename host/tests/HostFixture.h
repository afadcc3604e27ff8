#pragma once

// The host program run as a user runs it, headless, on a temporary copy of
// the tests' demo image (testing/TestDatabase.h), whose demo users have the
// password below; the tests of the host's own making of a demo database
// start on no file.

#include "Driver.h"
#include "Server.h"
#include "TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

const QString Password = QString::fromLatin1(testdb::DemoPassword);
const QString NoMainWindow = QStringLiteral("A janela principal ainda não está disponível neste módulo.");

struct HostRun
{
    int exitCode = -1;
    QString output; // stdout and stderr
};

class HostProgramTest : public ::testing::Test
{
protected:
    // `prepare` may change the environment and the folder the host starts in.
    HostRun Start(const QStringList &arguments, bool withPassword = true,
                  const std::function<void(QProcessEnvironment &, QProcess &)> &prepare = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("BOLETIM_DEMO_PASSWORD"));
        if (withPassword)
            env.insert(QStringLiteral("BOLETIM_DEMO_PASSWORD"), Password);
        if (prepare)
            prepare(env, process);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(BOLETIM_HOST_PATH), arguments);
        // Only a hang detector: a loaded CI machine can take many seconds per run.
        EXPECT_TRUE(process.waitForFinished(180000)) << "the host did not end";
        HostRun run{process.exitCode(), QString::fromLocal8Bit(process.readAll())};
        EXPECT_FALSE(run.output.contains(Password)) << "the password was shown";
        return run;
    }

    QString Database() const { return dir.filePath(QStringLiteral("demo.db")); }

    // The test's database as a copy of the demo image: making one takes
    // seconds, and most runs only read it.
    QString DemoDatabase()
    {
        if (!QFile::exists(Database()))
            testdb::copyDemoFile(Database().toStdString());
        return Database();
    }
    QString Snapshot() const { return dir.filePath(QStringLiteral("main.png")); }

    // A headless run on the demo database with these options; the picture
    // it saved, null when none.
    QImage Render(const QStringList &options, HostRun *run = nullptr)
    {
        const QString file = dir.filePath(QStringLiteral("snapshot%1.png").arg(++snapshots));
        const HostRun done = Start(
            QStringList{QStringLiteral("--database"), DemoDatabase(), QStringLiteral("--snapshot"), file} +
            options);
        EXPECT_EQ(done.exitCode, 0) << done.output.toStdString();
        if (run)
            *run = done;
        return QImage(file);
    }

    // The demo database the host makes, made first when missing.
    std::shared_ptr<dbserver::Server> DemoServer()
    {
        return dbserver::Server::openFile(DemoDatabase().toStdString());
    }

    // Runs a statement as the demo user; a query gives its first value.
    double OnDemoDatabase(const std::string &sql)
    {
        auto statement = DemoServer()->connect("DEMO", Password.toStdString())->prepare(sql);
        statement->execute();
        return statement->isQuery() && statement->next() ? statement->value(0).number : -1;
    }

    // Report 501 gets a returned product for destination customer `cliente`,
    // who has no order yet.
    void AguardaPedido(int cliente)
    {
        OnDemoDatabase(
            "INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
            "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_MOTIVO_DEVOLUCAO_VENDA, DATA, TIPO_DEVOLUCAO, "
            "CLIENTE_DESTINO_REFATURAMENTO) SELECT 599, 501, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO, "
            "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_MOTIVO_DEVOLUCAO_VENDA, DATA, "
            "TIPO_DEVOLUCAO, " +
            std::to_string(cliente) +
            " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = 503");
    }

    double Reports(int id)
    {
        return OnDemoDatabase(
            "SELECT COUNT(*) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = " +
            std::to_string(id));
    }

    QTemporaryDir dir;
    int snapshots = 0;
};

// The share of pixels that differ; 1 when the sizes differ. A caret may
// blink between two runs, so "the same picture" allows a few pixels.
inline double Difference(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            different += x.pixel(column, row) != y.pixel(column, row);
    return double(different) / (double(x.width()) * x.height());
}

constexpr double Same = 0.002;
