// The demo database (a copy of the tests' image of it): its order
// list finds every demo order of each company once, the day of demo
// orders shows every state label, and the record window draws the open
// re-invoicing order 9101 of report 5 as an order.

#include "PedidoSQL.h"
#include "Server.h"
#include "TDatabase.h"
#include "TestDatabase.h"
#include "TQuery.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

namespace {

class PedidoDemoTest : public ::testing::Test
{
protected:
    PedidoDemoTest()
    {
        database.SetDatabaseName(QStringLiteral("Demo_Pedidos"));
        database.SetHandle(TDatabase::MakeHandle(server->connect("DEMO", testdb::DemoPassword)));
    }

    // Opens demo order `pedido` from an incident report (origem "BO") in a
    // record window on the module's database and runs `acao` inside it.
    void AbreDoBoletim(const char *pedido, const std::function<void(TF_DigitacaoPedidoDetalhe &)> &acao)
    {
        TDatabase modulo;
        modulo.SetDatabaseName(QStringLiteral("Data_Base"));
        modulo.SetHandle(TDatabase::MakeHandle(server->connect("DEMO", testdb::DemoPassword)));
        ScriptedDialogs dialogs;
        FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->origem = QStringLiteral("BO");
        lista->ComboEmpresa->SetKeyValue(Variant(1));
        lista->Word_Search->SetText(QString::fromLatin1(pedido));
        lista->B_Localiza->click();
        ASSERT_EQ(lista->MainTable->RecordCount(), 1);
        ModalScript script;
        script.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhe); });
        lista->B_Altera->Click();
        EXPECT_EQ(script.Pending(), 0);
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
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

// The picture is kept beside the tests for a look at the layout.
TEST_F(PedidoDemoTest, JanelaDoPedidoDeRefaturamentoSeDesenha)
{
    QImage imagem;
    AbreDoBoletim("9101", [&](TF_DigitacaoPedidoDetalhe &j) {
        ProcessPending();
        imagem = j.grab().toImage();
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 3); // the three demo items of order 9101
        EXPECT_TRUE(j.gbAdicionaItensBO->isVisibleTo(&j));
        EXPECT_EQ(j.Q_Credito_Cliente->FieldByName("VALOR_CREDITO_TOTAL")->AsFloat(), 20000);
        EXPECT_EQ(j.Q_Credito_Cliente->FieldByName("VALOR_DEBITO_FINANCEIRO")->AsFloat(),
                  2695.7); // 1850.40 due and 845.30 overdue
        j.B_Sair->Click();
    });
    imagem.save(testsupport::PngPath(QStringLiteral("pedido_detalhe_demo.png")));
    EXPECT_EQ(imagem.size(), QSize(1280, 720));
}

// Demo order 36000 with its first item's original quantity cleared: the
// column stays a number for every item, and its footer sums the others.
TEST_F(PedidoDemoTest, ItemGridKeepsNumbersWhenTheFirstItemHasNoOriginalQuantity)
{
    auto limpa = server->connect("DEMO", testdb::DemoPassword)
                     ->prepare("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_ORIGINAL = NULL "
                               "WHERE SEQUENCIAL_ITEM_PEDIDO = 36001");
    limpa->execute();
    AbreDoBoletim("36000", [](TF_DigitacaoPedidoDetalhe &j) {
        TDataSet &itens = *j.Q_Item_Pedido;
        ASSERT_EQ(itens.RecordCount(), 4);
        TField *original = itens.FieldByName(QStringLiteral("QUANTIDADE_ORIGINAL"));
        EXPECT_EQ(original->DataType(), ftFloat);
        EXPECT_EQ(j.cxGridItensDBTV->FooterSummaryText(2), QStringLiteral("39,900"));
        itens.First();
        EXPECT_TRUE(original->IsNull());
        itens.Next();
        EXPECT_DOUBLE_EQ(original->AsFloat(), 18.4);
        EXPECT_EQ(original->DisplayText(), QStringLiteral("18,4"));
        F_DigitacaoPedido->MainTable->Cancel(); // the order opens in edit: leave it unsaved
        j.B_Sair->Click();
    });
}

// Report 501's re-invoicing order, closed by its manifest step, opens
// locked with the reopen caption.
TEST_F(PedidoDemoTest, PedidoFechadoDoBoletimAbreTravado)
{
    AbreDoBoletim("9601", [](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Reabrir"));
        EXPECT_TRUE(j.B_FecharPedido->isEnabled());
        EXPECT_FALSE(j.B_Grava->isEnabled());
        EXPECT_FALSE(j.B_AdicionaItens->isEnabled());
        EXPECT_TRUE(j.cxGridItens->isEnabled());
        j.B_Sair->Click();
    });
}

} // namespace
