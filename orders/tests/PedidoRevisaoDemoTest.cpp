// Orders of the demo database as their users reach them: the new
// re-invoicing order of report 503's waiting customer, order 36000 with a
// cancelled item in its totals, and an order and a weight item opened and
// closed untouched.

#include "PedidoBusca.h"
#include "PedidoDemoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_DigitacaoPedidoDetalheProduto.h"
#include "U_DigitacaoPedidoParametroRelatorio.h"
#include "U_Preview.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ReportModel.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class RevisaoDemo : public PedidoDemoFixture
{
protected:
    // The order list shown as a window of its own, order `numero` searched
    // by its number as the user searches it.
    void ListaNoPedido(double numero)
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->Show();
        lista->ComboCampo->SetItemIndex(pedido::NumeroPedido);
        lista->ComboCampoCloseUp(lista->ComboCampo);
        lista->Word_Search->SetText(QString::number(numero));
        lista->B_Localiza->click();
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(numero)));
    }
    // Opens the current order in its record window and runs `acao` there.
    void NaJanela(const std::function<void(TF_DigitacaoPedidoDetalhe &)> &acao)
    {
        ModalScript janela;
        janela.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhe); });
        lista->B_Altera->Click();
        EXPECT_EQ(janela.Pending(), 0) << "the record window did not open";
    }
    QString Lido(const QString &sql)
    {
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SQL->SetText(sql);
        q.Open();
        return q.Fields(0)->AsString();
    }
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('|')).toStdString(); }

    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};

// The incident window starts the order on a hidden list with the report's
// destination customer; the record window resolves the customer at once.
TEST_F(RevisaoDemo, ANewReinvoicingOrderOpensWithItsCustomersCompanyRegionAndName)
{
    lista.reset(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("BO");
    lista->CODIGO_CLIENTE_REFATURAMENTO = 1003;
    lista->MainTable->Close();
    lista->MainTable->Open();
    lista->Q_Parametros->Close();
    lista->Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(1);
    lista->Q_Parametros->Open();
    lista->setFiltroDigitacaoPedido(lista->Q_Parametros->FieldByName("filtro_digitacao_pedido")->AsString());
    ModalScript janela;
    janela.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        EXPECT_EQ(j.DBEdit4->Text(), QStringLiteral("1003"));
        EXPECT_EQ(j.txtNomeCliente->Caption(), QStringLiteral("Boi Dourado"));
        EXPECT_EQ(j.txtRegiaoVenda->Caption(), QStringLiteral("Grande São Paulo"));
        EXPECT_FALSE(j.txtEmpresa->Caption().isEmpty());
        EXPECT_EQ(j.txtCriacao->Caption().size(), 19) << j.txtCriacao->Caption().toStdString();
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    lista->B_NovoClick(lista.get());
    EXPECT_EQ(janela.Pending(), 0) << "the record window did not open";
}

// Order 36000 holds a cancelled item of 346,75: its value counts nowhere.
TEST_F(RevisaoDemo, ACancelledItemCountsInNoTotalOfTheOrder)
{
    ListaNoPedido(36000);
    EXPECT_DOUBLE_EQ(lista->MainTable->FieldByName("VALOR_TOTAL")->AsFloat(), 1375.95);
    NaJanela([&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 4);
        EXPECT_EQ(j.cxGridItensDBTV->FooterSummaryText(1), QStringLiteral("1.375,95"));
        j.B_Sair->Click();
    });
    ReportDocument paginas;
    ModalScript impressao;
    impressao.Then([](TForm &listagem) { listagem.Close(); }); // the grid's listing comes first
    impressao.Then([&](TForm &form) {
        auto &janela = static_cast<TF_DigitacaoPedidoParametroRelatorio &>(form);
        impressao.Then([&](TForm &preview) {
            paginas = static_cast<TF_Preview &>(preview).ppViewer1->Document();
            preview.Close();
        });
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
        janela.Close();
    });
    QTest::mouseClick(lista->B_Print, Qt::LeftButton);
    ASSERT_GE(paginas.PageCount(), 1);
    int certos = 0, errados = 0;
    for (const ReportPage &pagina : paginas.Pages) {
        certos += int(pagina.Texts().count(QStringLiteral("1.375,95")));
        errados += int(pagina.Texts().count(QStringLiteral("1.722,70")));
    }
    EXPECT_GE(certos, 1);
    EXPECT_EQ(errados, 0);
}

TEST_F(RevisaoDemo, AnOrderAndAWeightItemOpenedAndClosedUntouchedAskNothing)
{
    ListaNoPedido(36000);
    NaJanela([&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Q_Item_Pedido->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(36001.0)));
        ASSERT_EQ(j.Q_Item_Pedido->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), QStringLiteral("KG"));
        ModalScript item;
        item.Then([&](TForm &) { F_DigitacaoPedidoDetalheProduto->B_Sair->Click(); });
        j.B_Altera->Click();
        EXPECT_EQ(item.Pending(), 0) << "the item window did not open";
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    EXPECT_EQ(Lido(QStringLiteral("SELECT TIPO_UNIDADE_MEDIDA FROM TELVO_VEN.ITEM_PEDIDO "
                                  "WHERE SEQUENCIAL_ITEM_PEDIDO = 36001")),
              QStringLiteral("P"));
}

} // namespace
