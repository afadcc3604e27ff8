// "Liberar Preço de Venda" of the order record window: the release window
// on the current item, filled from the order and the item for a new release
// or changing the item's release in price only.

#include "PedidoItensFixture.h"

#include "U_LiberacaoPreco.h"
#include "U_LiberacaoPrecoDetalhe.h"

#include "Exceptions.h"

namespace {

using testdb::num;
using testdb::text;

// The constructor seeds the user's rights, Libera sets the item's price and drives the click, and
// the tests then read the saved release back from the database. The action given to Libera must
// end the release window itself, by saving or closing it.
class PedidoLiberacaoPreco : public ItensPedido
{
protected:
    // The user may release prices with a percentage band 0-5 and sees company 1.
    PedidoLiberacaoPreco()
    {
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        // The band decides which test prices pass. Against a previous price of 10, 9.6 is 4% lower
        // and 9.7 is 3% lower, both inside 0-5, while 9.3 is 7% lower and falls outside.
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO", {{"ID_FAIXA_LIBERACAO_PRECO", num(1)},
                                                      {"PERCENTUAL_MINIMO", num(0)},
                                                      {"PERCENTUAL_MAXIMO", num(5)},
                                                      {"TIPO_FAIXA", text("P")}});
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER",
                  {{"ID_FAIXA_LIBERACAO_PRECO", num(1)}, {"USUARIO", text("TESTE")}});
    }

    // Clicks "Liberar Preço de Venda" on item 100 priced at `preco` and runs
    // `acao` in the release window.
    void Libera(double preco, const std::function<void(TF_LiberacaoPrecoDetalhe &)> &acao)
    {
        // There is no WHERE, so all order items get this price. It is written before Altera so
        // that the record window loads the item with it.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :V", {{"V", num(preco)}});
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            ASSERT_TRUE(j.btnLiberarPrecoVenda->Visible());
            ASSERT_TRUE(j.btnLiberarPrecoVenda->Enabled());
            // Guards the dereference on the next line.
            ASSERT_NE(F_LiberacaoPreco, nullptr) << "made with the record window";
            TF_LiberacaoPrecoDetalhe *w = F_LiberacaoPreco->Detalhe();
            ModalScript script;
            // Queued before the click, because the action runs while Click is still executing; the
            // checks after Click see the state once the release window has ended.
            script.Then([&](TForm &) { acao(*w); });
            j.btnLiberarPrecoVenda->Click();
            EXPECT_TRUE(w->vLiberacaoTelaPedido.empty()) << "the request is emptied afterwards";
            EXPECT_FALSE(F_LiberacaoPreco->isVisible()) << "the list is never shown";
            j.Close();
        });
        EXPECT_EQ(F_LiberacaoPreco, nullptr) << "freed with the record window";
    }

    double Liberado(const char *coluna)
    {
        // The column name is pasted into the SQL, so pass only literals. Without a WHERE the
        // result is clear only when the table holds a single release.
        return db.value(std::string("SELECT ") + coluna + " FROM TELVO_VEN.LIBERACAO_PRECO").number;
    }
};

TEST_F(PedidoLiberacaoPreco, NewReleaseFilledFromTheOrderAndTheItem)
{
    Libera(9.6, [&](TF_LiberacaoPrecoDetalhe &w) {
        TQuery *r = F_LiberacaoPreco->MainTable;
        // The release table starts empty here, so the window inserts rather than edits.
        EXPECT_EQ(r->State(), dsInsert);
        EXPECT_EQ(r->FieldByName("CODIGO_CLIENTE")->AsFloat(), 100);
        EXPECT_EQ(r->FieldByName("CODIGO_REPRESENTANTE")->AsFloat(), 20);
        EXPECT_EQ(r->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat(), 7);
        // Stays 10 although the item was repriced to 9.6: the old price is not taken from the
        // item's current unit price.
        EXPECT_DOUBLE_EQ(r->FieldByName("PRECO_ANTERIOR")->AsFloat(), 10);
        EXPECT_DOUBLE_EQ(r->FieldByName("PRECO_LIBERADO")->AsFloat(), 9.6);
        EXPECT_FALSE(w.DBEdit2->Enabled());
        w.B_Grava->Click();
    });
    // An ASSERT, since the Liberado calls below rely on exactly one row.
    ASSERT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO"), 1);
    EXPECT_EQ(Liberado("SEQUENCIAL_ITEM_PEDIDO"), 100);
    EXPECT_EQ(Liberado("PRECO_LIBERADO"), 9.6);
    EXPECT_EQ(Liberado("CODIGO_EMPRESA"), 1);
}

// The table leaves the product's sale flag empty: the box shows it
// unticked, the release stores it so, and opened again it is still unticked.
TEST_F(PedidoLiberacaoPreco, AReleaseFromTheItemStoresTheSaleFlagItsBoxShows)
{
    Libera(9.6, [&](TF_LiberacaoPrecoDetalhe &w) {
        EXPECT_FALSE(w.DBChk_VendaLiberada->Checked());
        w.B_Grava->Click();
    });
    // A NULL flag would not match "= 0", so this proves that the unticked box was stored as an
    // explicit zero.
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "VENDA_LIBERADA = 0"), 1);
    // The second pass finds the row saved by the first, hence dsEdit instead of dsInsert.
    Libera(9.7, [&](TF_LiberacaoPrecoDetalhe &w) {
        EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsEdit) << "the item's release";
        EXPECT_FALSE(w.DBChk_VendaLiberada->Checked()) << "\"Forçar Venda Liberada\" as it was shown";
        w.B_Grava->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "VENDA_LIBERADA = 0"), 1);
}

TEST_F(PedidoLiberacaoPreco, ARequestOutsideTheBandsWarnsAtOpening)
{
    // Answers are queued up front because the dialogs appear inside Libera. The price of 9.3 gives
    // (10 - 9.3) / 10 = 7%, the figure in the warning.
    dialogs.Answer(mrOk).Answer(mrNo);
    Libera(9.3, [&](TF_LiberacaoPrecoDetalhe &w) { w.Close(); });
    EXPECT_EQ(dialogs.Texts().first(), "Usuário não tem permissão de liberação de preço de 7%");
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO"), 0);
}

TEST_F(PedidoLiberacaoPreco, TheItemsReleaseChangesInPriceOnly)
{
    // Item 0 counts as false, giving release 41 with a null item; item 100 gives release 42. They
    // are otherwise identical, and 41 goes in first with the lower id, so opening 42 shows that
    // the link to the item decides.
    for (double item : {0.0, 100.0})
        db.insert("TELVO_VEN.LIBERACAO_PRECO",
                  {{"ID_LIBERACAO_PRECO", num(item ? 42 : 41)},
                   {"CODIGO_EMPRESA", num(1)},
                   {"CODIGO_CLIENTE", num(100)},
                   {"CODIGO_REPRESENTANTE", num(20)},
                   {"SEQUENCIAL_TABELA_PRECO", num(1)},
                   {"SEQUENCIAL_PRODUTO", num(7)},
                   {"PRECO_ANTERIOR", num(10)},
                   {"PRECO_LIBERADO", num(9.9)},
                   {"DATA_VENCIMENTO", testdb::date(2024, 5, 22)},
                   {"SEQUENCIAL_ITEM_PEDIDO", item ? num(item) : dbserver::Value::null()}});
    Libera(9.7, [&](TF_LiberacaoPrecoDetalhe &w) {
        TQuery *r = F_LiberacaoPreco->MainTable;
        EXPECT_EQ(r->State(), dsEdit);
        EXPECT_EQ(r->FieldByName("ID_LIBERACAO_PRECO")->AsFloat(), 42) << "the item's own first";
        w.B_Grava->Click();
    });
    // Read by id, because with two releases in the table Liberado could return either row.
    EXPECT_EQ(
        db.value("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 42").number,
        9.7);
    // The general release keeps its 9.9, so saving touched only the item's own row.
    EXPECT_EQ(
        db.value("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 41").number,
        9.9);
}

TEST_F(PedidoLiberacaoPreco, TheRequestIsEmptiedAlsoAfterAFailure)
{
    // The list's releases cannot be read: the hand-over fails before the
    // release window opens.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 9.6");
    // Uses Altera directly, as Libera expects the release window to open and run its script.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        TF_LiberacaoPrecoDetalhe *w = F_LiberacaoPreco->Detalhe();
        // Replaced only once the record window is open, since the list is made with it. The
        // company parameter is kept, so the missing table is what makes the read fail.
        F_LiberacaoPreco->MainTable->SQL->SetText(
            QStringLiteral("SELECT * FROM TELVO_VEN.NAO_EXISTE WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
        // Calls the handler itself so that its exception is caught right here, and the state it
        // leaves behind can be checked next.
        EXPECT_ANY_THROW(j.btnLiberarPrecoVendaClick(j.btnLiberarPrecoVenda));
        EXPECT_TRUE(w->vLiberacaoTelaPedido.empty());
        EXPECT_TRUE(j.Q_Item_Pedido->Active()) << "the items are read again";
        j.Close();
    });
}

TEST_F(PedidoLiberacaoPreco, RefusedWhileTheMixHasARemainder)
{
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, TIPO_QTDE_NEGOCIADA = 'P'");
    // A planned quantity this large keeps the remainder above zero, which the first assertion in
    // the window confirms before the click is tried.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 100000");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_GT(Campo("RESTANTE_MIX_PRODUTO")->AsFloat(), 0);
        dialogs.Answer(mrOk);
        j.btnLiberarPrecoVenda->Click(); // no release window opens
        EXPECT_EQ(
            dialogs.Texts().last(),
            "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
        j.Close();
    });
}

} // namespace
