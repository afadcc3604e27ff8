// The demo database: built from the schema and the demo scripts, its order
// list finds every demo order of each company once, and the day of demo
// orders shows every state label.

#include "PedidoSQL.h"
#include "Server.h"
#include "TDatabase.h"
#include "TQuery.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class PedidoDemoTest : public ::testing::Test
{
protected:
    PedidoDemoTest()
    {
        server->runScriptFolder(dbserver::Server::schemaFolder());
        server->loadDemo("demo-teste");
        database.SetDatabaseName(QStringLiteral("Demo_Pedidos"));
        database.SetHandle(TDatabase::MakeHandle(server->connect("DEMO", "demo-teste")));
    }

    std::shared_ptr<dbserver::Server> server = dbserver::Server::openMemory();
    TDatabase database;
};

TEST_F(PedidoDemoTest, ListaEncontraCadaPedidoDemoUmaVez)
{
    QSet<QString> rotulos;
    for (int empresa : {1, 2}) {
        TQuery todos;
        todos.DatabaseName = QStringLiteral("Demo_Pedidos");
        todos.SQL->SetText(
            QStringLiteral("SELECT COUNT(*) N FROM TELVO_VEN.PEDIDO WHERE CODIGO_EMPRESA = :E"));
        todos.ParamByName("E")->SetValue(Variant(empresa));
        todos.Open();

        TQuery lista;
        lista.DatabaseName = QStringLiteral("Demo_Pedidos");
        lista.SQL->SetText(pedido::SqlListaPedidos());
        lista.ParamByName("CODIGO_EMPRESA")->SetValue(Variant(empresa));
        lista.ParamByName("CONSULTA")->SetValue(Variant(1));
        lista.ParamByName("SOMENTE_AGUARDANDO_LIBERACAO")->SetValue(Variant(0));
        lista.Open();
        EXPECT_GT(todos.FieldByName("N")->AsInteger(), 0) << "empresa " << empresa;
        EXPECT_EQ(lista.RecordCount(), todos.FieldByName("N")->AsInteger()) << "empresa " << empresa;
        QSet<int> chaves;
        for (lista.First(); !lista.Eof(); lista.Next()) {
            chaves.insert(lista.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
            rotulos.insert(lista.FieldByName("SITUACAO_PED")->AsString());
        }
        EXPECT_EQ(chaves.size(), lista.RecordCount()) << "empresa " << empresa;
    }
    for (const char *rotulo : {"Incompleto", "Pendente", "Expedido", "Em Expedição", "Aprovado", "Cancelado",
                               "Faturado", "Reprovado"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(rotulo))) << rotulo;
}

} // namespace
