// The trip-monitoring service as the manifest record window gets it once the
// module has loaded, on the demo database: the demo company has the
// partner's address and login but no password.

#include "ModuleLifecycle.h"
#include "MonitoramentoViagem.h"
#include "Server.h"
#include "ServerConnection.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace viagem_demo_test {

class MonitoramentoViagemDemo : public ::testing::Test
{
protected:
    MonitoramentoViagemDemo()
    {
        server->setRolePassword("TELVO_USER", "papel-de-teste");
        ShellSettings settings;
        settings.RolePassword = QStringLiteral("papel-de-teste");
        shell::LoadModule(settings, pasta.path());
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        shell::SyncWithHost(conexao);
    }
    ~MonitoramentoViagemDemo() override { shell::UnloadModule(); }

    void Executa(const std::string &sql)
    {
        server->connect("DEMO", testdb::DemoPassword)->prepare(sql)->execute();
    }
    std::string Estado()
    {
        auto consulta =
            server->connect("DEMO", testdb::DemoPassword)
                ->prepare("SELECT NVL(STATUS_MONITORAMENTO, '-') || '|' || "
                          "DECODE(XML_ENVIO_MONITORAMENTO, NULL, '-', 'xml') FROM TELVO_VEN.ROMANEIO WHERE "
                          "SEQUENCIAL_ROMANEIO = 760");
        consulta->execute();
        return consulta->next() ? consulta->value(0).bytes : std::string("<none>");
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    QTemporaryDir pasta;
};

TEST_F(MonitoramentoViagemDemo, ASendStopsAtTheMissingPasswordThenFailsWhereNothingListens)
{
    const std::unique_ptr<romaneio::MonitoramentoViagem> servico = romaneio::CriaMonitoramentoViagem();
    const romaneio::RespostaMonitoramento semSenha = servico->EnviarViagemMonitoramento(true, 760, 1);
    EXPECT_EQ(semSenha.codigo, -1);
    EXPECT_EQ(semSenha.mensagem, "A Senha do webservice não está parametrizado!");
    EXPECT_EQ(semSenha.xmlEnvio, "");
    EXPECT_EQ(Estado(), "-|-");

    Executa("UPDATE TELVO_VEN.PARAMETROS SET WEB_SERVICE_SENHA = 'senha-demo' WHERE CODIGO_EMPRESA = 1");
    const romaneio::RespostaMonitoramento semServico = servico->EnviarViagemMonitoramento(true, 760, 1);
    EXPECT_EQ(semServico.codigo, -1);
    EXPECT_TRUE(semServico.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: ")))
        << semServico.mensagem.toStdString();
    EXPECT_FALSE(semServico.mensagem.contains(QStringLiteral("senha-demo")));
    EXPECT_EQ(Estado(), "-|-");
}

} // namespace viagem_demo_test
