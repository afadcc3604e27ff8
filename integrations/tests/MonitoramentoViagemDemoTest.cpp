// The trip-monitoring service as the manifest record window gets it once the
// module has loaded, on the demo database: the demo company has the
// partner's address and login but no password.

#include "ModuloNaDemo.h"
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

// Runs one send through the service that romaneio::CriaMonitoramentoViagem returns after the
// module is loaded in the constructor. Estado() reads the manifest's row before and after, to show
// that a failed send stores neither a status nor the sent XML.
class MonitoramentoViagemDemo : public ModuloNaDemo
{
protected:
    MonitoramentoViagemDemo() { CarregaModulo(); }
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
};

TEST_F(MonitoramentoViagemDemo, ASendStopsAtTheMissingPasswordThenFailsWhereNothingListens)
{
    const std::unique_ptr<romaneio::MonitoramentoViagem> servico = romaneio::CriaMonitoramentoViagem();
    const romaneio::RespostaMonitoramento semSenha = servico->EnviarViagemMonitoramento(true, 760, 1);
    EXPECT_EQ(semSenha.codigo, -1);
    EXPECT_EQ(semSenha.mensagem, "A Senha do webservice não está parametrizado!");
    EXPECT_EQ(semSenha.xmlEnvio, "");
    EXPECT_EQ(Estado(), "-|-");

    // With a password stored, the same service object gets past the parameter check and fails at
    // the connection, so it reads the parameters again on each send.
    Executa("UPDATE TELVO_VEN.PARAMETROS SET WEB_SERVICE_SENHA = 'senha-demo' WHERE CODIGO_EMPRESA = 1");
    const romaneio::RespostaMonitoramento semServico = servico->EnviarViagemMonitoramento(true, 760, 1);
    EXPECT_EQ(semServico.codigo, -1);
    EXPECT_TRUE(semServico.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: ")))
        << semServico.mensagem.toStdString();
    // The message is made for the user and must not show the password.
    EXPECT_FALSE(semServico.mensagem.contains(QStringLiteral("senha-demo")));
    EXPECT_EQ(Estado(), "-|-");
}

} // namespace viagem_demo_test
