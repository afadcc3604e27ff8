// The registry lookup as the order list gets it once the module has loaded,
// on the demo database: company 1 checks its customers when an order is
// saved, and the demo cache answers for them, so nothing leaves the machine
// (the demo's manager is a port where nothing listens).

#include "ConsultaClienteSefaz.h"
#include "RegistroSefaz.h"
#include "U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ModuleLifecycle.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"
#include "Server.h"
#include "ServerConnection.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RegistroSefazDemo : public ::testing::Test
{
protected:
    RegistroSefazDemo()
    {
        shell::LoadModule({}, pasta.path());
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        shell::SyncWithHost(conexao);
    }
    ~RegistroSefazDemo() override
    {
        shell::UnloadModule();
        pedido::RegistraFabricaRegistroSefaz({});
    }

    double Conta(const std::string &sql)
    {
        auto consulta = server->connect("DEMO", testdb::DemoPassword)->prepare(sql);
        consulta->execute();
        return consulta->next() ? consulta->value(0).number : -1;
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    QTemporaryDir pasta;
};

TEST_F(RegistroSefazDemo, TheOrderListAsksTheRealRegistryAnsweredFromTheDemoCache)
{
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    EXPECT_EQ(lista->F_SEFAZ->ConsultaCNPJ(1, QStringLiteral("23456789000104"), QStringLiteral("SP")), 1);
    EXPECT_TRUE(
        lista->F_SEFAZ->XMLCadastro().contains(QStringLiteral("<xNome>Churrascaria Gaúcha Ltda</xNome>")));
    EXPECT_EQ(lista->F_SEFAZ->ConsultaCNPJ(1, QStringLiteral("12345678000195"), QStringLiteral("SP")), 0);
}

// A new order of customer 1002, not enabled, saved in the record window:
// the order is blocked, with the registry's answer kept as an occurrence and
// a block row.
TEST_F(RegistroSefazDemo, ANewOrderOfTheCustomerNotEnabledIsSavedBlocked)
{
    const double ocorrencias =
        Conta("SELECT COUNT(*) FROM TELVO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 1002");
    const double bloqueios =
        Conta("SELECT COUNT(*) FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = 1002");
    const double bloqueados = Conta(
        "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE CODIGO_CLIENTE = 1002 AND SITUACAO_SINTEGRA = 'B'");
    ScriptedDialogs dialogos;
    dialogos.Answer(mrNo); // "Fechar o pedido?"
    for (int i = 0; i < 2; ++i)
        dialogos.Answer(mrOk);
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("BO");
    lista->CODIGO_CLIENTE_REFATURAMENTO = 1002;
    lista->MainTable->Close();
    lista->MainTable->Open();
    ModalScript janela;
    janela.Then([](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        TypeOver(j.DBEdit1, QStringLiteral("21"));
        j.B_Grava->Click();
    });
    lista->B_NovoClick(lista.get());
    EXPECT_EQ(janela.Pending(), 0);
    EXPECT_EQ(dialogos.Texts().value(0), QStringLiteral("Fechar o pedido?"))
        << dialogos.Texts().join(" | ").toStdString();
    EXPECT_EQ(
        Conta(
            "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE CODIGO_CLIENTE = 1002 AND SITUACAO_SINTEGRA = 'B'"),
        bloqueados + 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TELVO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 1002 AND "
                    "HISTORICO = 'Consulta Automática Sefaz' AND ARQUIVO LIKE '%<cSit>0</cSit>%'"),
              ocorrencias + 1);
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = 1002 AND "
              "MOTIVO = 'NEGATIVADO - INATIVO NA SEFAZ'"),
        bloqueios + 1);
}

// The manifests' registry check, once the module has loaded, is the check
// window: on demo manifest 760 it blocks customer 1002 (not enabled in the
// cache) and finds the customer already blocked, leaves the exempt entity's
// customer out, and counts the customer the registry has no answer for.
TEST_F(RegistroSefazDemo, TheManifestsCheckIsTheCheckWindowOnTheDemoManifest)
{
    const auto consulta = romaneio::CriaConsultaClienteSefaz(nullptr);
    consulta->SetRomaneioConsulta(760);
    ModalScript janela;
    QStringList linhas;
    janela.Then([&linhas](TForm &form) {
        ProcessPending();
        auto &check = dynamic_cast<TF_ExpedicaoNovoConsultaClienteSefaz &>(form);
        linhas = check.redtResultado->toPlainText().split(QLatin1Char('\n'));
        form.grab().save(testsupport::PngPath(QStringLiteral("expedicao_consulta_cliente_sefaz_demo.png")));
        check.B_Sair->Click();
    });
    consulta->ShowModal();
    EXPECT_EQ(janela.Pending(), 0);
    EXPECT_TRUE(consulta->bloqueado());
    EXPECT_EQ(consulta->sMsg(), QStringLiteral("1002\r42010"));
    EXPECT_EQ(consulta->qtdeNaoConsultado(), 1) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.size(), 3 + 7 + 1) << linhas.join('\n').toStdString();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 760 AND "
                    "SITUACAO_SEFAZ_EXPEDICAO = 'H'"),
              3);
}

} // namespace
