// The traceability service as the manifest record window gets it once the
// module has loaded, on the demo database: the demo plant's partner address
// is a loopback port where nothing listens.

#include "IntegracaoSafeTrace.h"
#include "ModuloNaDemo.h"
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

class SafeTraceEnvioDemo : public ModuloNaDemo
{
protected:
    SafeTraceEnvioDemo() { CarregaModulo(); }
};

TEST_F(SafeTraceEnvioDemo, ADemoSendFailsAtOnceLeavesTheManifestPendingAndQueuesOneEmail)
{
    const std::string emailsAntes = Texto("SELECT TO_CHAR(COUNT(*)) FROM TELVO.NOTIFICACAO");
    std::string erro;
    try {
        ::romaneio::CriaIntegracaoSafeTrace()->EnviarSafeTrace({}, true, 98001, 1);
    } catch (const Exception &e) {
        erro = e.Message().toStdString();
    }
    EXPECT_EQ(erro.rfind("Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace ", 0),
              0u)
        << erro;
    EXPECT_EQ(erro.find("demo-rastreio"), std::string::npos);
    EXPECT_EQ(Texto("SELECT SITUACAO FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 98001"), "P");
    EXPECT_EQ(std::stoi(Texto("SELECT TO_CHAR(COUNT(*)) FROM TELVO.NOTIFICACAO")),
              std::stoi(emailsAntes) + 1);
    EXPECT_EQ(Texto("SELECT DESTINATARIO || '|' || ASSUNTO FROM TELVO.NOTIFICACAO WHERE TABELA = "
                    "'TELVO_VEN.SAFETRACE'"),
              "qualidade@distribuidorasul.com.br|Falha no envio da rastreabilidade");
}

} // namespace safetrace_demo_test
