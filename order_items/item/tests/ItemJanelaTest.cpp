// The item window as a user reaches it from the order record window: its
// layout, the locking by the order's state, the shipping-mode permission
// and Enter.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "ComCtrls.h"
#include "PngPath.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Adds nothing to ItemFixture; the derived class only gives the tests below a suite name of their
// own.
class JanelaItem : public ItemFixture
{
};

// The item holds 25 of product 7 in unit P at 39.9. The average label counts units, not kilos: 25
// / 1.5 = 16.67, shown as the whole number 17. The checks inside the callback read the open
// window; those after it read what the order record window and the table were left with.
TEST_F(JanelaItem, ChangedItemShowsItsFormAndRenders)
{
    Item(1, 7, "P", 25, 39.9);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        ProcessPending();
        EXPECT_EQ(w.Caption(), "Detalhe Itens");
        EXPECT_EQ(w.DBTextNome->Caption(), "Picanha resfriada");
        EXPECT_EQ(w.lbDescMedia->Caption(), "Unidade Média :");
        EXPECT_EQ(w.lbMedia->Caption(), "17") << "25 kg of 1.5 kg units";
        EXPECT_FALSE(w.Codigo_Produto->Enabled());
        EXPECT_TRUE(w.DBEdit2->Focused());
        EXPECT_EQ(w.DBEdit2->Text(), "25,000") << "the quantity's three decimals from the start";
        EXPECT_FALSE(w.DBEdit5->Visible()) << "the discount is not offered";
        EXPECT_FALSE(w.DBEdit1->Visible()) << "no commission without the user's flag";
        w.grab().save(testsupport::PngPath(QStringLiteral("item_pedido_alteracao.png")));
        w.B_Sair->Click();
    });
    // Leaving without a change still reports back to the order window: the inserted flag is set,
    // the focus comes back exactly once and the item's old product, 7, is remembered.
    EXPECT_TRUE(pedido.Inseriu);
    EXPECT_EQ(pedido.FocosAposItem, 1);
    EXPECT_EQ(pedido.OldSequencialProduto.ToDouble(), 7);
    EXPECT_EQ(Mostrados(), "") << "an item opened and closed untouched asks nothing";
    // The unit letter is read back from the table because showing the form must not rewrite it.
    EXPECT_EQ(
        db.value("SELECT TIPO_UNIDADE_MEDIDA FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1")
            .bytes,
        "P");
}

// One state of the order and what the window must then allow. The state is written to the database
// and to the order window before opening; the last four flags are the expected result.
struct TravaJanelaCase : casetable::NamedCase
{
    const char *tipo; // stored unit letter
    int fechado;
    bool derivado;
    // Makes the order a re-invoiced one through rows in the return tables, independently of its
    // origin.
    bool refaturadoPorTabela;
    // Origin code given to the order window. "BO" alone is enough to make the order re-invoiced;
    // "CA" is not.
    const char *origem;
    // Stored in TRAVA_QTDE_ITEM_REFATURADO; 1 locks the quantity of a re-invoiced item.
    int trava;
    // What is expected of the quantity, the price, the re-invoicing panel and its shipped
    // quantity. The last one is compared only in rows where the panel shows.
    bool quantidade, preco, painel, expedidas;
};

// Re-invoicing is reached by both routes, by table and by origin, and must behave alike. The panel
// belongs to weight items only: LivreUnidade is re-invoiced too, yet shows none. TravadoPeso keeps
// the panel but closes both quantities and leaves the price open. Fechado and Derivado close the
// price as well.
const TravaJanelaCase TravaJanelaCases[] = {
    {{"Fechado"}, "P", 1, false, false, "CA", 0, false, false, false, false},
    {{"Derivado"}, "P", 0, true, false, "CA", 0, false, false, false, false},
    {{"RefaturadoPorTabelaPeso"}, "P", 0, false, true, "CA", 0, true, true, true, true},
    {{"RefaturadoPorOrigemPeso"}, "P", 0, false, false, "BO", 0, true, true, true, true},
    {{"TravadoPeso"}, "P", 0, false, false, "BO", 1, false, true, true, false},
    {{"TravadoUnidade"}, "U", 0, false, true, "CA", 1, false, true, false, false},
    {{"LivreUnidade"}, "U", 0, false, false, "BO", 0, true, true, false, false},
    {{"Comum"}, "U", 0, false, false, "CA", 0, true, true, false, false},
};

class TravaJanela : public ItemFixture, public ::testing::WithParamInterface<TravaJanelaCase>
{
};

// Product, product search, unit and shipping mode must be disabled in each row, even in Comum,
// because an existing item is being changed. Only the quantity, the price and the panel depend on
// the order's state.
TEST_P(TravaJanela, ChangedItemIsLockedByTheOrdersState)
{
    const TravaJanelaCase &c = GetParam();
    Item(1, c.tipo[0] == 'U' ? 8 : 7, c.tipo, 10, 12.5);
    // Neither update has a WHERE clause, so they reach every item and order in the test database.
    // They run before Abre so that the window opens on the finished state.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET TRAVA_QTDE_ITEM_REFATURADO = :T", {{"T", num(c.trava)}});
    // A derived order is one with an origin order, here number 9; null stands for an order that
    // comes from no other.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = :F, SEQUENCIAL_PEDIDO_ORIGEM = :O",
            {{"F", num(c.fechado)}, {"O", c.derivado ? num(9) : dbserver::Value::null()}});
    // The second row ties order 10 to return 1, which makes it re-invoiced although the origin
    // stays "CA".
    if (c.refaturadoPorTabela) {
        db.insert("TELVO_VEN.DEVOLUCAO_PEDIDO",
                  {{"ID_DEVOLUCAO_PEDIDO", num(1)}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.DEVOLUCAO_PEDIDO_REFATURADO",
                  {{"ID_DEVOLUCAO_PEDIDO", num(1)}, {"SEQUENCIAL_PEDIDO", num(10)}});
    }
    pedido.Origem = QString::fromLatin1(c.origem);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        ProcessPending();
        EXPECT_EQ(w.MainTable->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), c.tipo) << "UN/KG normalised";
        // The list needs its element type spelled out, since pointers to different control classes
        // give the compiler no common type to deduce.
        for (TControl *travado : std::initializer_list<TControl *>{
                 w.Codigo_Produto, w.B_Produto, w.dbRgTipoUnidadeMedida, w.AdrockDBRadioGroup2})
            EXPECT_FALSE(travado->Enabled());
        EXPECT_EQ(w.DBEdit2->Enabled(), c.quantidade);
        EXPECT_EQ(w.DBEdit3->Enabled(), c.preco);
        EXPECT_EQ(w.pnlRefaturamento->Visible(), c.painel);
        if (c.painel) {
            EXPECT_EQ(w.edtQtdeExpedido->Enabled(), c.expedidas);
        }
        // Leaving a price with the focus saves a changed item; nothing here is to be saved.
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

// The inner braces of each row fill the NamedCase base, whose name becomes the test's suffix.
// Names must therefore be unique in the table and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(Situacoes, TravaJanela, ::testing::ValuesIn(TravaJanelaCases), casetable::CaseName);

// Only the button for a new item is off; saving and leaving stay available, so the opened item can
// still be corrected.
TEST_F(JanelaItem, ReinvoicingOrderAllowsOneItemPerOpening)
{
    Item(1, 7, "P", 10, 12.5);
    pedido.Origem = QStringLiteral("BO");
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.B_Novo->Enabled());
        EXPECT_TRUE(w.B_Grava->Enabled());
        EXPECT_TRUE(w.B_Sair->Enabled());
        Sai(w);
    });
}

// Compared with a re-invoiced order, saving is off too. Leaving has to stay enabled, or the user
// could not get out of the window.
TEST_F(JanelaItem, OrderThatMayNotChangeDisablesTheToolbarButLeaving)
{
    Item(1, 7, "P", 10, 12.5);
    pedido.PodeAlterar = false;
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.B_Novo->Enabled());
        EXPECT_FALSE(w.B_Grava->Enabled());
        EXPECT_TRUE(w.B_Sair->Enabled());
        Sai(w);
    });
}

// Who may choose the shipping mode of a new item. The first four fields are the conditions, the
// last is whether the radio group is enabled.
struct FormaExpedicaoCase : casetable::NamedCase
{
    int bloqueia;        // the company's BLOQUEIA_FORMA_EXPEDICAO
    bool usuarioListado; // a USUARIO_FORMA_EXPEDICAO row for the user
    bool simplificada;
    bool notaDevolucao;
    bool habilitada;
};

// With 0 the company blocks nobody, with 1 only users without a row of their own, and with 2 even
// a listed user. Simplified expedition and a return invoice each disable the group by themselves,
// which is why those rows leave the company at 0.
const FormaExpedicaoCase FormaExpedicaoCases[] = {
    {{"LivreNaEmpresa"}, 0, false, false, false, true},
    {{"BloqueadaUsuarioListado"}, 1, true, false, false, true},
    {{"BloqueadaUsuarioNaoListado"}, 1, false, false, false, false},
    {{"OutroValorBloqueia"}, 2, true, false, false, false},
    {{"ExpedicaoSimplificada"}, 0, false, true, false, false},
    {{"NotaDevolucao"}, 0, false, false, true, false},
};

class FormaExpedicaoJanela : public ItemFixture, public ::testing::WithParamInterface<FormaExpedicaoCase>
{
};

// The permission is checked twice because entering a product updates the window: the entry must
// neither unlock a blocked group nor lock a free one.
TEST_P(FormaExpedicaoJanela, NewItemsShippingModeFollowsThePermission)
{
    const FormaExpedicaoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET BLOQUEIA_FORMA_EXPEDICAO = :B", {{"B", num(c.bloqueia)}});
    if (c.usuarioListado)
        db.insert("TELVO_VEN.USUARIO_FORMA_EXPEDICAO",
                  {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("teste")}});
    pedido.Simplificada = c.simplificada;
    pedido.NotaDevolucaoVisivel = c.notaDevolucao;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_EQ(w.AdrockDBRadioGroup2->Enabled(), c.habilitada);
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.AdrockDBRadioGroup2->Enabled(), c.habilitada) << "after the product entry";
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Permissoes, FormaExpedicaoJanela, ::testing::ValuesIn(FormaExpedicaoCases),
                         casetable::CaseName);

TEST_F(JanelaItem, EnterInAnEmptyCodeClosesTheWindow)
{
    pedido.Abre();
    bool fechou = false;
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        w.Codigo_Produto->SetFocus();
        ProcessPending();
        // The answer is prepared before the key is pressed, so a question raised while the key is
        // handled would already find it.
        dialogs.Answer(mrNo);
        PressKey(Qt::Key_Return);
        ProcessPending();
        // Visibility is read while the window is still at hand and judged after the callback.
        // There is no call to Sai here, as Enter itself has to do the closing.
        fechou = !w.isVisible();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0);
}

// Two things are checked, since either could fail alone: the focus left the product code, and the
// control it reached is not a radio group. On failure the name of the group is printed.
TEST_F(JanelaItem, EnterMovesOnAndNeverStopsOnARadioGroup)
{
    Item(1, 7, "P", 10, 12.5);
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        w.Codigo_Produto->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_Return);
        ProcessPending();
        EXPECT_FALSE(dynamic_cast<TRadioGroup *>(w.ActiveControl()))
            << w.ActiveControl()->Name().toStdString();
        EXPECT_NE(w.ActiveControl(), w.Codigo_Produto);
        Sai(w);
    });
}

// Clicks item `indice` of a radio group, as the user does.
void EscolheItem(TRadioGroup *grupo, int indice)
{
    // The index relies on findChildren returning the buttons in the order of the group's items. A
    // failed ASSERT leaves only this helper, not the calling test.
    const auto botoes = grupo->findChildren<QRadioButton *>();
    ASSERT_GT(botoes.size(), indice);
    // The click lands 5 pixels from the left edge, at mid height, where the round mark is drawn;
    // the middle of a wide button may lie beyond its text and miss.
    QTest::mouseClick(botoes[indice], Qt::LeftButton, {}, QPoint(5, botoes[indice]->height() / 2));
    ProcessPending();
}

// A quantity typed for one unit means nothing in another, so the 10 must become null instead of
// turning into 10 units. The label switches from average units to average weight, with 1,500 as
// the product's weight per unit.
TEST_F(JanelaItem, ChangingTheUnitClearsTheQuantityAndRelabelsIt)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        Digita(w.DBEdit2, "10");
        EscolheItem(w.dbRgTipoUnidadeMedida, 0);
        EXPECT_EQ(w.MainTable->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), "U");
        EXPECT_TRUE(w.MainTable->FieldByName("QUANTIDADE")->IsNull());
        w.DBEdit2->SetFocus();
        ProcessPending();
        EXPECT_EQ(w.MainTable->FieldByName("DESC_UNIDADE")->AsString(), "UNIDADE");
        EXPECT_EQ(w.lbDescMedia->Caption(), "Peso Médio :");
        EXPECT_EQ(w.lbMedia->Caption(), "1,500") << "a kilo product sold by unit";
        Sai(w);
    });
}

// The auxiliary quantity needs both the order's demand for it and mode "B". The demand alone
// leaves the panel hidden after the product entry, and going back to the first mode hides it
// again.
TEST_F(JanelaItem, ManualShippingShowsTheAuxiliaryQuantity)
{
    pedido.ExigeQtdeAuxiliar = 1;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_FALSE(w.pnlItemPedidoQtdeAuxiliar->Visible());
        EscolheItem(w.AdrockDBRadioGroup2, 1);
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "B");
        EXPECT_TRUE(w.pnlItemPedidoQtdeAuxiliar->Visible());
        EscolheItem(w.AdrockDBRadioGroup2, 0);
        EXPECT_FALSE(w.pnlItemPedidoQtdeAuxiliar->Visible());
        Sai(w);
    });
}

// Normally the price is the last entry and leaving it saves the item. With the discount visible
// the save has to wait, or the item would be stored before its discount was typed.
TEST_F(JanelaItem, ShownDiscountTakesOverTheAutomaticSave)
{
    db.exec("UPDATE TELVO_VEN.LINHA_REPRESENTANTE SET DESCONTO = 5");
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The window opens with the discount hidden, so the test shows it by hand, before the
        // product and the price are entered.
        w.lbDesconto->SetVisible(true);
        w.DBEdit5->SetVisible(true);
        Digita(w.Codigo_Produto, "0501");
        EXPECT_TRUE(w.DBEdit5->Enabled()) << "the agent's line allows a discount";
        Digita(w.DBEdit2, "10");
        Digita(w.DBEdit3, "40,00");
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0) << "the discount follows the price";
        w.DBEdit5->SetFocus();
        ProcessPending();
        TypeText("10");
        PressKey(Qt::Key_Return);
        ProcessPending();
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1) << "Enter in the discount saves";
        Sai(w);
    });
    // The typed 10 is stored, not the 5 set on the agent's line, which here only opens the field.
    EXPECT_DOUBLE_EQ(db.value("SELECT DESCONTO FROM TELVO_VEN.ITEM_PEDIDO").number, 10);
}

} // namespace
