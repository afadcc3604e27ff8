// Saving an item: the plain save, save-and-new, the automatic saves after
// the last field, their refusals and failures, and an item added, changed
// and deleted through the record side's buttons.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

class GravacaoItem : public ItemFixture
{
protected:
    // Writes to the query's fields without going through the edit boxes, so no field is left and
    // no automatic save starts. The row must already be in insert or edit state.
    static void Valores(TF_DigitacaoPedidoDetalheProduto &w, double quantidade, double unitario)
    {
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(quantidade);
        w.MainTable->FieldByName("VALOR_UNITARIO")->SetAsFloat(unitario);
    }

    // The commission field shown to the user, product 0501 at 5 %.
    void ComissaoVisivel()
    {
        // The parameter and the user's permission are both switched on, and the product gets its
        // percentage. Tests call this before pedido.Abre() so the window finds the settings in
        // place.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1");
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1");
        db.insert("TELVO_VEN.COMISSAO_PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)}, {"PERCENTUAL", num(5)}});
    }
};

TEST_F(GravacaoItem, SaveWithoutProductIsRefused)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        dialogs.Answer(mrOk);
        Clica(w.B_Grava);
        EXPECT_EQ(Mostrados(), "Informe os dados antes de gravar !");
        EXPECT_TRUE(w.Codigo_Produto->Focused());
        EXPECT_TRUE(w.isVisible());
        Sai(w);
    });
    // The refusal comes before the record side's validation, so the counter stays at 0 and no row
    // is written.
    EXPECT_EQ(pedido.Validacoes, 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0);
}

TEST_F(GravacaoItem, PlainSaveWritesTheItemWithItsTotalAndCloses)
{
    pedido.Abre();
    double total = 0;
    // The total is taken during validation, while the row is still in the query; by the time
    // Adiciona returns, the items have been reopened.
    pedido.AntesDeValidar = [&] { total = pedido.Q_Item_Pedido()->FieldByName("VALOR_TOTAL")->AsFloat(); };
    bool fechou = false;
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0600");
        // Digita has tabbed out of the code. Going back to it keeps quantity and price fields
        // unfocused, so only the button click can save.
        w.Codigo_Produto->SetFocus();
        Valores(w, 10, 12.50);
        Clica(w.B_Grava);
        fechou = !w.isVisible();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(Mostrados(), "");
    // Product 0600 has type U, so its weight enters the total: 10 x 1.2 = 12 kg, and 12 x 12.50 =
    // 150. Quantity times price alone would give 125.
    EXPECT_DOUBLE_EQ(total, 150.00) << "10 units of 1.2 kg at 12.50 a kilo";
    ASSERT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
    const double item = db.value("SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO").number;
    EXPECT_EQ(Gravado("SEQUENCIAL_PRODUTO", item), 8);
    EXPECT_EQ(Gravado("QUANTIDADE", item), 10);
    // Neither U nor B was typed: both match the expedition type and form stored for product 8.
    EXPECT_EQ(db.value("SELECT TIPO_UNIDADE_MEDIDA FROM TELVO_VEN.ITEM_PEDIDO").bytes, "U");
    EXPECT_EQ(db.value("SELECT MODO_EMBARQUE FROM TELVO_VEN.ITEM_PEDIDO").bytes, "B");
}

TEST_F(GravacaoItem, SecondSaveRequestDuringASaveReturnsAtOnce)
{
    pedido.Abre();
    TF_DigitacaoPedidoDetalheProduto *janela = nullptr;
    // The hook runs in the middle of the first save and clicks the button again. Had that click
    // started another save, the validation would be entered a second time and the counter would
    // pass 1.
    pedido.AntesDeValidar = [&] { janela->B_Grava->Click(); };
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        janela = &w;
        Digita(w.Codigo_Produto, "0501");
        w.Codigo_Produto->SetFocus();
        Valores(w, 10, 39.9);
        Clica(w.B_Grava);
    });
    EXPECT_EQ(pedido.Validacoes, 1);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
    EXPECT_EQ(Mostrados(), "");
}

struct ExpedicaoJanelaCase : casetable::NamedCase
{
    const char *origem;
    double quantidade;
    bool recusa;
};

// The stored item has 12.5 already expedited. Keeping exactly 12.5 is accepted and 12.4 is
// refused, but with origin BO the same 12.4 goes through.
const ExpedicaoJanelaCase ExpedicaoJanelaCases[] = {
    {{"Igual"}, "CA", 12.5, false},
    {{"Abaixo"}, "CA", 12.4, true},
    {{"AbaixoRefaturamento"}, "BO", 12.4, false},
};

class ExpedicaoJanela : public GravacaoItem, public ::testing::WithParamInterface<ExpedicaoJanelaCase>
{
};

TEST_P(ExpedicaoJanela, ExpeditedItemKeepsAtLeastItsExpeditedWeight)
{
    const ExpedicaoJanelaCase &c = GetParam();
    // The item has 20 ordered, 5 expedited and an expedited weight of 12.5. Since 12.4 is above 5
    // and still refused, the limit is shown to be the weight and not the count.
    Item(1, 7, "P", 20, 39.9, 5, 12.5);
    pedido.Origem = QString::fromLatin1(c.origem);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(c.quantidade);
        // The answer is queued only for the refused case, and before the click, because the
        // message box waits for it.
        if (c.recusa)
            dialogs.Answer(mrOk);
        Clica(w.B_Grava);
        if (!c.recusa)
            return;
        EXPECT_EQ(
            Mostrados(),
            "Este Item está Expedido. Somente quantidades maiores do que a expedida (12,500) serão aceitas.");
        EXPECT_TRUE(w.isVisible()) << "the failed save keeps the window on the item";
        // The row is still in edit state, so the quantity can be set again without reopening the
        // item.
        EXPECT_EQ(w.MainTable->State(), dsEdit);
        // The failure reset the save in progress: the next request saves.
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(13);
        Clica(w.B_Grava);
    });
    // In the refused case the stored value comes from the second click, 13, which is above 12.5.
    // The accepted cases store their own quantity.
    EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE", 1), c.recusa ? 13 : c.quantidade);
}

INSTANTIATE_TEST_SUITE_P(Quantidades, ExpedicaoJanela, ::testing::ValuesIn(ExpedicaoJanelaCases),
                         casetable::CaseName);

struct FalhaNovoCase : casetable::NamedCase
{
    bool recusa; // a refusal (silent abort) or another error
    std::string mostrado;
};

// Both cases fail inside the validation. Abort raises a silent exception, so no text is expected,
// while the other exception shows its message in a box.
const FalhaNovoCase FalhaNovoCases[] = {
    {{"Recusa"}, true, ""},
    {{"Erro"}, false, "Falha do banco"},
};

class FalhaNovo : public GravacaoItem, public ::testing::WithParamInterface<FalhaNovoCase>
{
};

TEST_P(FalhaNovo, FailedSaveAndNewKeepsTheUnsavedItem)
{
    const FalhaNovoCase &c = GetParam();
    pedido.Abre();
    pedido.AntesDeValidar = [&] {
        // Abort does not return, so the throw below it is reached only in the error case.
        if (c.recusa)
            Abort();
        throw Exception(QStringLiteral("Falha do banco"));
    };
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        w.Codigo_Produto->SetFocus();
        Valores(w, 10, 39.9);
        if (!c.recusa)
            dialogs.Answer(mrOk);
        Clica(w.B_Novo);
        EXPECT_EQ(Mostrados(), c.mostrado);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.MainTable->FieldByName("CODIGO_PRODUTO")->AsString(), "0501") << "the row is kept";
        EXPECT_EQ(w.MainTable->FieldByName("QUANTIDADE")->AsFloat(), 10);
        // With the hook removed the same row is saved by the plain button, which shows that the
        // failure left neither a lost row nor a save still in progress.
        pedido.AntesDeValidar = nullptr;
        Clica(w.B_Grava);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1) << "saved once the failure is gone";
}

INSTANTIATE_TEST_SUITE_P(Falhas, FalhaNovo, ::testing::ValuesIn(FalhaNovoCases), casetable::CaseName);

TEST_F(GravacaoItem, SaveAndNewStoresTheItemAndOpensAFreshOne)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        w.Codigo_Produto->SetFocus();
        Valores(w, 10, 39.9);
        Clica(w.B_Novo);
        EXPECT_EQ(w.MainTable->State(), dsInsert);
        EXPECT_TRUE(w.MainTable->FieldByName("CODIGO_PRODUTO")->IsNull());
        EXPECT_TRUE(w.Codigo_Produto->Enabled());
        // The fresh row is abandoned here, so the count below stays at the one item saved by the
        // button.
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
}

struct AutomaticaCase : casetable::NamedCase
{
    const char *origem;
    double quantidade, unitario;
    bool novo;     // a new item, else item 1 changed
    bool comissao; // the commission field shown
    bool grava;
};

// The first case saves. The next four each change one condition that stops it: origin BO, no
// price, no quantity, or a commission field still to be filled. The last shows that a changed item
// is saved as well.
const AutomaticaCase AutomaticaCases[] = {
    {{"NovoComPrecoEQuantidade"}, "CA", 10, 39.9, true, false, true},
    {{"NovoEmRefaturamento"}, "BO", 10, 39.9, true, false, false},
    {{"NovoSemPreco"}, "CA", 10, 0, true, false, false},
    {{"NovoSemQuantidade"}, "CA", 0, 39.9, true, false, false},
    {{"NovoComComissaoVisivel"}, "CA", 10, 39.9, true, true, false},
    {{"AlteradoComPreco"}, "CA", 12, 39.9, false, false, true},
};

class SaidaDoPreco : public GravacaoItem, public ::testing::WithParamInterface<AutomaticaCase>
{
};

TEST_P(SaidaDoPreco, LeavingThePriceSavesOnlyWhenNothingFollows)
{
    const AutomaticaCase &c = GetParam();
    if (c.comissao)
        ComissaoVisivel();
    // The stored quantity is 10 and the changed case types 12, so finding a row with 12 proves
    // that the change was saved.
    if (!c.novo)
        Item(1, 7, "P", 10, 30);
    pedido.Origem = QString::fromLatin1(c.origem);
    pedido.Abre();
    auto acao = [&](TF_DigitacaoPedidoDetalheProduto &w) {
        if (c.novo)
            Digita(w.Codigo_Produto, "0501");
        // For a quantity of 0 the field is left untouched instead of having a zero typed into it.
        if (c.quantidade > 0)
            Digita(w.DBEdit2, QString::number(c.quantidade));
        // The price is typed with two decimals and a decimal comma: 39.9 becomes "39,90" and 0
        // becomes "0,00".
        Digita(w.DBEdit3, QString::number(c.unitario, 'f', 2).replace('.', ','));
        const bool salvou =
            db.count("TELVO_VEN.ITEM_PEDIDO", "QUANTIDADE = " + std::to_string(int(c.quantidade))) > 0;
        EXPECT_EQ(salvou, c.grava) << Mostrados();
        if (c.novo && c.grava) {
            EXPECT_TRUE(w.MainTable->FieldByName("CODIGO_PRODUTO")->IsNull()) << "a fresh item follows";
        }
        // An automatic save of a changed item closes the window, so it is left by its button only
        // if it is still open.
        if (w.isVisible())
            Sai(w);
    };
    if (c.novo)
        Adiciona(acao);
    else
        Altera(1, acao);
}

INSTANTIATE_TEST_SUITE_P(Casos, SaidaDoPreco, ::testing::ValuesIn(AutomaticaCases), casetable::CaseName);

// Leaving the commission used to save a new item automatically even without
// a unit price; it now asks for a price above 0 as the price and discount do.
TEST_F(GravacaoItem, LeavingTheCommissionWithoutAPriceDoesNotSave)
{
    ComissaoVisivel();
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        ASSERT_TRUE(w.DBEdit1->Visible());
        EXPECT_EQ(w.MainTable->FieldByName("COMISSAO")->AsFloat(), 5);
        Digita(w.DBEdit2, "10");
        // Leaves the commission while the price is still empty, then again after the price is
        // typed. The price itself does not save here, because the commission field is visible, so
        // the second exit is what stores the item.
        Digita(w.DBEdit1, "5");
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0) << "no price, no automatic save";
        Digita(w.DBEdit3, "39,90");
        Digita(w.DBEdit1, "5");
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1) << "with a price it saves";
        Sai(w);
    });
}

struct MoedaCase : casetable::NamedCase
{
    int pais;
    double indiceDaTabela;
    double unitario;
    double total;
};

const MoedaCase MoedaCases[] = {
    {{"MeioParaBaixoPar"}, 1058, 0, 0.125, 0.12},
    {{"MeioParaCimaPar"}, 1058, 0, 0.375, 0.38},
    {{"OutraMoedaDaTabela"}, 5860, 1, 0.125, 0.12},
    {{"MoedaEstrangeiraSemArredondar"}, 5860, 2, 0.125, 0.125},
};

class MoedaDoTotal : public GravacaoItem, public ::testing::WithParamInterface<MoedaCase>
{
protected:
    // The currency index is a global that outlives the test, so it is put back to 0 to keep later
    // totals from depending on this one.
    ~MoedaDoTotal() override { IndiceMoedaTabela = 0; }
};

TEST_P(MoedaDoTotal, ItemTotalRoundsUnlessTheTableIsInTheForeignCurrency)
{
    const MoedaCase &c = GetParam();
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = :P, MOEDA_ESTRANGEIRA1 = 2",
            {{"P", num(c.pais)}});
    IndiceMoedaTabela = c.indiceDaTabela;
    Item(1, 7, "P", 1, c.unitario);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        w.Valor_Total();
        EXPECT_DOUBLE_EQ(w.MainTable->FieldByName("VALOR_TOTAL")->AsFloat(), c.total);
        // Cancelling drops the change to the total, so the window can be left by its button
        // without an answer being queued.
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Moedas, MoedaDoTotal, ::testing::ValuesIn(MoedaCases), casetable::CaseName);

TEST_F(GravacaoItem, ItemsOwnPriceTableIsCheckedAndTheOrdersTableCleared)
{
    // Table 2 fits the order: any condition, not blocked, the agent's.
    db.insert("TELVO_VEN.TABELA_PRECO",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"NUMERO_TABELA", num(20)}, {"TIPO_PRECO", text("UN")}});
    db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    Item(1, 7, "P", 10, 30);
    Item(2, 7, "P", 10, 30);
    // Each item takes its own key as its price table: item 1 gets table 1, the same as the
    // order's, and item 2 gets table 2.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_TABELA_PRECO = SEQUENCIAL_ITEM_PEDIDO");
    pedido.Abre();
    for (double item : {1.0, 2.0})
        Altera(item, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            // Going from 10 to 11 gives each save a real change to write.
            w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(11);
            Clica(w.B_Grava);
        });
    EXPECT_EQ(Mostrados(), "");
    EXPECT_TRUE(
        db.value("SELECT SEQUENCIAL_TABELA_PRECO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1")
            .isNull())
        << "the order's own table is not kept on the item";
    EXPECT_EQ(Gravado("SEQUENCIAL_TABELA_PRECO", 2), 2) << "another table passes its check";
    EXPECT_EQ(Gravado("QUANTIDADE", 2), 11);
}

TEST_F(GravacaoItem, ItemIsAddedChangedAndDeletedThroughTheRecordSide)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        Digita(w.DBEdit2, "25");
        Digita(w.DBEdit3, "39,90");
        // Leaving the price has already saved the item, so this only abandons the fresh row that
        // followed. The save button is not used in this test.
        Sai(w);
    });
    ASSERT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1) << Mostrados();
    const double item = db.value("SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO").number;
    EXPECT_EQ(Gravado("QUANTIDADE", item), 25);
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", item), 39.9);

    Altera(item, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The record side holds the key of the product the item had when the change began; 0501 is
        // product 7.
        EXPECT_EQ(pedido.OldSequencialProduto.ToDouble(), 7);
        Digita(w.DBEdit2, "30");
        Digita(w.DBEdit3, "41,00"); // leaving the price saves the changed item and closes
    });
    EXPECT_EQ(Gravado("QUANTIDADE", item), 30);
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", item), 41);

    dialogs.Answer(mrYes);
    Exclui(item);
    // Earlier texts are kept, so only the part after the last line break is compared. If there is
    // no line break, rfind gives npos, adding 1 wraps it to 0, and the whole text is compared.
    EXPECT_EQ(Mostrados().substr(Mostrados().rfind('\n') + 1), "Deseja excluir registro?");
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0);
}

} // namespace
