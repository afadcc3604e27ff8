// The order list shown as a window of its own on the demo database: the
// day of demo orders, found by the first search, with every order's items
// expanded, rendered as the user sees it (pedido_lista_demo.png beside the
// test's working folder, for a look).

#include "U_DigitacaoPedido.h"

#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"

#include "DBCtrls.h"
#include "FormDriver.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(PedidoJanelaDemoTest, DiaDeDemonstracaoComItensExpandidos)
{
    auto server = dbserver::Server::openMemory();
    server->runScriptFolder(dbserver::Server::schemaFolder());
    server->loadDemo("demo-teste");
    auto conexao = server->connect("DEMO", "demo-teste");
    static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
    TDatabase database;
    database.SetDatabaseName(QStringLiteral("Data_Base"));
    database.SetHandle(TDatabase::MakeHandle(conexao));

    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->resize(1400, 760);
    ShowAndActivate(*lista);
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    lista->B_Localiza->click();
    ASSERT_GT(lista->MainTable->RecordCount(), 0);
    QSet<QString> rotulos;
    for (lista->MainTable->First(); !lista->MainTable->Eof(); lista->MainTable->Next())
        rotulos.insert(lista->MainTable->FieldByName("SITUACAO_PED")->AsString());
    lista->MainTable->First();
    EXPECT_GE(rotulos.size(), 6);
    lista->b_Expandir->Click();
    EXPECT_GT(lista->view_ItemPedido->RowCount(), 0);
    ProcessPending();

    const QImage imagem = lista->grab().toImage();
    EXPECT_EQ(imagem.width(), 1400);
    EXPECT_TRUE(imagem.save(QStringLiteral("pedido_lista_demo.png")));
}

} // namespace
