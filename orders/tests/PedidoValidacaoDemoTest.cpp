// Every demo order, opened in the order list of its company and saved
// unchanged, passes the header's save checks; the demo's blocked customer
// and its customer with an inactive entity are refused as such and nothing
// else.

#include "ConsultaModulo.h"
#include "PedidoValidacaoSQL.h"
#include "Server.h"
#include "TDatabase.h"
#include "TestDatabase.h"
#include "TQuery.h"
#include "U_DigitacaoPedido.h"

#include "Exceptions.h"
#include "ExtCtrls.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "DBCtrls.h"
#include "TField.h"
#include "TForm.h"

#include <gtest/gtest.h>

namespace {

// A demo order of a blocked or an inactive customer is refused, in the
// order of the checks; every other saves as it stands.
QString RecusaEsperada(TQuery &pedidos)
{
    const auto bloqueio =
        consulta::ConsultaAberta(pedido::SqlUltimoBloqueio(),
                                 {{"CODIGO_CLIENTE", pedidos.FieldByName("CODIGO_CLIENTE")->AsVariant()}});
    if (!bloqueio->IsEmpty() &&
        bloqueio->FieldByName(QStringLiteral("TIPO"))->AsString() == QStringLiteral("B"))
        return QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!");
    if (pedidos.FieldByName("ATIVA")->AsInteger() == 0)
        return QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro "
                              "de Entidades! ");
    return {};
}

TEST(PedidoValidacaoDemo, CadaPedidoDemoGravaSemMudancas)
{
    const auto server = testdb::openDemo();
    TDatabase database;
    database.SetDatabaseName(QStringLiteral("Data_Base"));
    database.SetHandle(TDatabase::MakeHandle(server->connect("DEMO", testdb::DemoPassword)));
    ScriptedDialogs dialogs;

    TQuery pedidos;
    pedidos.DatabaseName = QStringLiteral("Data_Base");
    pedidos.SQL->SetText(QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, E.ATIVA FROM "
        "TELVO_VEN.PEDIDO P "
        "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
        "JOIN TELVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE ORDER BY P.SEQUENCIAL_PEDIDO"));
    pedidos.Open();
    int gravados = 0, recusados = 0;
    for (pedidos.First(); !pedidos.Eof(); pedidos.Next()) {
        const Variant chave = pedidos.FieldByName("SEQUENCIAL_PEDIDO")->AsVariant();
        const Variant empresa = pedidos.FieldByName("CODIGO_EMPRESA")->AsVariant();
        SCOPED_TRACE(chave.ToString().toStdString());
        FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
        lista->ComboEmpresa->SetKeyValue(empresa);
        lista->Q_Parametros->Close();
        lista->Q_Parametros->ParamByName("codigo_empresa")->SetValue(empresa);
        lista->Q_Parametros->Open();
        lista->setFiltroDigitacaoPedido(
            lista->Q_Parametros->FieldByName("FILTRO_DIGITACAO_PEDIDO")->AsString());
        // A moved copy keeps its source's number under a key of its own.
        lista->Word_Search->SetText(pedidos.FieldByName("NUMERO_PEDIDO")->AsString());
        lista->B_Localiza->click();
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), chave));
        lista->MainTable->Edit();
        const QString recusa = RecusaEsperada(pedidos);
        if (!recusa.isEmpty()) {
            dialogs.Answer(mrOk);
            EXPECT_THROW(lista->MainTable->Post(), EAbort);
            EXPECT_EQ(dialogs.Texts().value(recusados), recusa);
            lista->MainTable->Cancel();
            ++recusados;
            continue;
        }
        lista->MainTable->Post();
        lista->MainTable->ApplyUpdates();
        lista->MainTable->CommitUpdates();
        EXPECT_EQ(dialogs.Texts().size(), recusados) << dialogs.Texts().join(" | ").toStdString();
        ++gravados;
    }
    EXPECT_GE(gravados, 15);
    EXPECT_GT(recusados, 0);
}

} // namespace
