// The release sheet's rows: the default products always listed at the
// table's minimum, the releases grouped per condition and forced sale, the
// buttons, and the snapshot of a sheet a user recognises.

#include "PlanilhaFixture.h"

#include "PngPath.h"
#include "U_LiberacaoPreco.h"

namespace {

using testdb::date;
using testdb::num;

class PlanilhaLinhas : public PlanilhaFixture
{
};

TEST_F(PlanilhaLinhas, DefaultProductsComeAtTheMinimumPriceWithNothingReleased)
{
    // The client is loaded before any check, so the three NumEdit values and the rows below are
    // what the sheet filled in for it.
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    EXPECT_EQ(w.NumEdit1->Text(), "300") << "the client's representative";
    EXPECT_EQ(w.NumEdit3->Text(), "10") << "the representative's table";
    EXPECT_EQ(w.NumEdit4->Text(), "30") << "the client's first condition";
    EXPECT_EQ(w.Label5->Caption(), "Mercado Bom Preço");
    // Each entry pairs a product code with its released price; 0 marks a default product that has
    // no release.
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0"}));
    // Moves to the row that the next expectation reads. ASSERT ends the test here, as a failed
    // move would leave the price check on some other row.
    ASSERT_TRUE(VaiPara("0100"));
    EXPECT_EQ(w.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 28) << "the minimum when positive";
    ASSERT_TRUE(VaiPara("0200"));
    EXPECT_EQ(w.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 20) << "else the table price";
    EXPECT_TRUE(w.B_Adiciona->Enabled());
    EXPECT_FALSE(w.B_Exclui->Enabled()) << "a default product is removed only from its own list";
}

TEST_F(PlanilhaLinhas, ReleasesShowOncePerConditionAndForcedSaleWithLowestPricesAndHighestCommission)
{
    // Product 3 gets two releases without forced sale and one with it. The first two merge into
    // one row: price min(13, 12.5) = 12.5, commission max(2, 1) = 2, quantity 8. The forced sale
    // at 11 keeps its own row.
    Libera({.produto = 3, .precoLiberado = 13, .comissao = 2, .quantidade = 5});
    Libera({.produto = 3, .precoLiberado = 12.5, .comissao = 1, .quantidade = 8});
    Libera({.produto = 3, .precoLiberado = 11, .vendaLiberada = 1});
    // Product 1 is a default product, so this release changes its row from 0100:0 to 0100:27 and
    // adds no second one.
    Libera({.produto = 1, .precoLiberado = 27});
    // Outside the dates, of another condition or company: not listed.
    Libera({.produto = 4, .precoLiberado = 10, .inicio = date(2024, 5, 23)});
    Libera({.produto = 4, .precoLiberado = 10, .condicao = num(2)});
    Libera({.produto = 4, .precoLiberado = 10, .empresa = 2});
    Abre();
    // The situation has to change before the client is typed, because entering the client is what
    // fills the condition field.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 9");
    Digita(janela->NumEdit2, QStringLiteral("500"));
    EXPECT_EQ(janela->NumEdit4->Text(), "") << "a situation without conditions";
    PressKey(Qt::Key_F9);
    EXPECT_EQ(Linhas(), QStringList({"0100:27", "0200:0", "0300:12.5", "0300:11"}));
    // Both fields are needed in the key: 0300 has two rows here, and the code alone could stop at
    // the forced sale.
    ASSERT_TRUE(janela->Q_Produtos->Locate("CODIGO_PRODUTO;VENDA_LIBERADA", {Variant("0300"), Variant(0)}));
    TQuery &q = *janela->Q_Produtos;
    EXPECT_EQ(q.FieldByName("COMISSAO")->AsFloat(), 2);
    // The larger of 5 and 8; a sum would give 13.
    EXPECT_EQ(q.FieldByName("PESO_MINIMO_LIBERACAO")->AsFloat(), 8);
    EXPECT_EQ(q.FieldByName("PADRAO")->AsInteger(), 0);
    EXPECT_TRUE(janela->B_Exclui->Enabled());
}

TEST_F(PlanilhaLinhas, NothingChosenListsOnlyTheDefaultProductsAndKeepsTheGridOff)
{
    // This release must stay out of the list while no client or condition is chosen.
    Libera({.produto = 3, .precoLiberado = 13});
    TF_LiberacaoPrecoProduto &w = Abre();
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0"}));
    EXPECT_FALSE(w.cxGrid1->Enabled());
    EXPECT_FALSE(w.B_Adiciona->Enabled());
    EXPECT_EQ(w.dblEmpresa->Text(), "( 01) Frigorífico 1");
}

TEST_F(PlanilhaLinhas, TheReleaseListOpensTheSheetWhichRendersItsRows)
{
    Libera({.produto = 3, .precoLiberado = 13.9, .condicao = num(1), .comissao = 1.5});
    Libera({.produto = 1, .precoLiberado = 27.5, .condicao = num(1), .vendaLiberada = 1});
    Libera({.produto = 4, .precoLiberado = 11.8, .condicao = num(1), .quantidade = 40});
    FormPtr<TF_LiberacaoPreco> lista(CreateForm<TF_LiberacaoPreco>(nullptr));
    ShowAndActivate(*lista);
    ASSERT_TRUE(lista->SpeedButton1->Enabled());
    ModalScript planilha;
    // Queued before the click below, since that click does not return until the modal sheet
    // closes.
    planilha.Then([&](TForm &f) {
        auto &w = dynamic_cast<TF_LiberacaoPrecoProduto &>(f);
        EXPECT_EQ(w.Caption(), "Planilha de Liberação");
        TypeOver(w.NumEdit2, QStringLiteral("500"));
        ProcessPending();
        ASSERT_TRUE(w.Q_Produtos->Locate("CODIGO_PRODUTO", Variant("0300")));
        w.DTVProduto->SetFocusedColumn(w.DTVProdutoVENDA_LIBERADA);
        ProcessPending();
        EXPECT_TRUE(w.Panel1->Caption().startsWith("* Forçar Venda Liberada"));
        const QString path = testsupport::PngPath(QStringLiteral("planilha_liberacao.png"));
        EXPECT_TRUE(w.grab().save(path));
        // Ends the modal loop; without it the click that opened the sheet would never return.
        w.B_Sair->Click();
    });
    lista->SpeedButton1->Click();
    ProcessPending();
    // Shows that the scripted step ran; otherwise its expectations could be skipped unnoticed.
    EXPECT_EQ(planilha.Pending(), 0);
    EXPECT_EQ(F_LiberacaoPrecoProduto, nullptr) << "made for one use";
}

} // namespace
