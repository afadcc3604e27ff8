// The order list shown as a window of its own on the demo database: the
// day of demo orders, found by the first search, with every order's items
// expanded, and the availability balance of a region, rendered as the user
// sees them (pedido_lista_demo.png and pedido_saldo_demo.png in the
// build's PNG folder, for a look).

#include "PedidoBusca.h"
#include "PedidoDemoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoConsultaSaldo.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"

#include "DBCtrls.h"
#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "FormDriver.h"
#include "StdCtrls.h"
#include "TForm.h"
#include "TQuery.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class PedidoJanelaDemoTest : public PedidoDemoFixture
{
};

TEST_F(PedidoJanelaDemoTest, DiaDeDemonstracaoComItensExpandidos)
{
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
    // The first order's items are nested right under it.
    EXPECT_EQ(lista->view_Pedido->Model()->DetailLineOfRow(1), 0);
    ProcessPending();

    const QImage imagem = lista->grab().toImage();
    EXPECT_EQ(imagem.width(), 1400);
    EXPECT_TRUE(imagem.save(testsupport::PngPath(QStringLiteral("pedido_lista_demo.png"))));
}

TEST_F(PedidoJanelaDemoTest, SaldoDaRegiaoNoDiaDeDemonstracao)
{
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    ShowAndActivate(*lista);
    lista->ComboCampo->SetItemIndex(pedido::RegiaoVenda);
    lista->Word_Search->SetText(QStringLiteral("1"));
    int linhas = -1;
    QImage imagem;
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &saldo = dynamic_cast<TF_DigitacaoPedidoConsultaSaldo &>(form);
        linhas = saldo.Q_ConsultaEstoqueR->RecordCount();
        ProcessPending();
        imagem = saldo.grab().toImage();
        saldo.Close();
    });
    lista->B_Pesquisa_Principal->click();
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(imagem.save(testsupport::PngPath(QStringLiteral("pedido_saldo_demo.png"))));
}

// Open order 49001 of agent 21 on the retail table: a new item of the
// alcatra (504, 20.00 on the table) joins the week's FIFO campaign 901 and
// is priced at the campaign's 17.90.
TEST_F(PedidoJanelaDemoTest, ItemNovoEntraNaCampanhaFifoComOPrecoDela)
{
    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("CA"); // the order list as the menu opens it
    lista->Word_Search->SetText(QStringLiteral("49001"));
    lista->B_Localiza->click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(49001.0)));
    double antes = 0, depois = 0;
    bool painel = false;
    ModalScript script;
    script.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        ModalScript item;
        item.Then([&](TForm &) {
            TF_DigitacaoPedidoDetalheProduto &w = *F_DigitacaoPedidoDetalheProduto;
            TypeOver(w.Codigo_Produto, QStringLiteral("504"));
            antes = w.MainTable->FieldByName("VALOR_UNITARIO")->AsFloat();
            painel = w.PnlItemPedidoCampanhaFIFO->Visible();
            TypeOver(w.edtI_CamanhaFIFO, QStringLiteral("901"));
            depois = w.MainTable->FieldByName("VALOR_UNITARIO")->AsFloat();
            EXPECT_TRUE(
                w.grab().toImage().save(testsupport::PngPath(QStringLiteral("item_pedido_fifo_demo.png"))));
            w.MainTable->Cancel();
            w.B_Sair->Click();
        });
        EXPECT_TRUE(j.B_Adiciona->Enabled());
        j.B_Adiciona->Click();
        EXPECT_EQ(item.Pending(), 0) << "the item window did not open: "
                                     << dialogs.Texts().join('|').toStdString();
        if (lista->MainTable->Modified())
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    lista->B_Altera->Click();
    EXPECT_EQ(script.Pending(), 0) << "the record window did not open";
    EXPECT_DOUBLE_EQ(antes, 20);
    EXPECT_TRUE(painel) << "the campaign is open to the order";
    EXPECT_DOUBLE_EQ(depois, 17.9);
}

} // namespace
