// The traceability service as the manifest record window gets it once the
// module has loaded, on the demo database: the demo plant's partner address
// is a loopback port where nothing listens.

#include "IntegracaoSafeTrace.h"
#include "ModuleLifecycle.h"
#include "Server.h"
#include "ServerConnection.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include "Exceptions.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace safetrace_demo_test {

class SafeTraceEnvioDemo : public ::testing::Test
{
protected:
    SafeTraceEnvioDemo()
    {
        server->setRolePassword("TELVO_USER", "papel-de-teste");
        ShellSettings settings;
        settings.RolePassword = QStringLiteral("papel-de-teste");
        shell::LoadModule(settings, pasta.path());
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        shell::SyncWithHost(conexao);
    }
    ~SafeTraceEnvioDemo() override { shell::UnloadModule(); }

    std::string Valor(const std::string &sql)
    {
        auto consulta = server->connect("DEMO", testdb::DemoPassword)->prepare(sql);
        consulta->execute();
        return consulta->next() ? consulta->value(0).bytes : std::string("<none>");
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    QTemporaryDir pasta;
};

TEST_F(SafeTraceEnvioDemo, ADemoSendFailsAtOnceLeavesTheManifestPendingAndQueuesOneEmail)
{
    const std::string emailsAntes = Valor("SELECT TO_CHAR(COUNT(*)) FROM TELVO.NOTIFICACAO");
    std::string erro;
    try {
        romaneio::CriaIntegracaoSafeTrace()->EnviarSafeTrace({}, true, 98001, 1);
    } catch (const Exception &e) {
        erro = e.Message().toStdString();
    }
    EXPECT_EQ(erro.rfind("Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace ", 0),
              0u)
        << erro;
    EXPECT_EQ(erro.find("demo-rastreio"), std::string::npos);
    EXPECT_EQ(Valor("SELECT SITUACAO FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 98001"), "P");
    EXPECT_EQ(std::stoi(Valor("SELECT TO_CHAR(COUNT(*)) FROM TELVO.NOTIFICACAO")),
              std::stoi(emailsAntes) + 1);
    EXPECT_EQ(Valor("SELECT DESTINATARIO || '|' || ASSUNTO FROM TELVO.NOTIFICACAO WHERE TABELA = "
                    "'TELVO_VEN.SAFETRACE'"),
              "qualidade@distribuidorasul.com.br|Falha no envio da rastreabilidade");
}

} // namespace safetrace_demo_test
