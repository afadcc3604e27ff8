// The items of an order through the record window's buttons and the real
// item window: added, changed and deleted one at a time, written at once,
// the grid, the weight and the parties following; and whether an order may
// still be changed.

#include "PedidoItensFixture.h"
#include "PedidoDetalheRegras.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CaseTable.h"
#include "ServerConnection.h"
#include "U_PesquisaGlobal5.h"

#include "DataSetModel.h"
#include "DBCtrls.h"
#include "TQuery.h"
#include "ExtCtrls.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QImage>
#include <QTest>

#include <optional>

namespace {

using testdb::num;
using testdb::text;

// One order goes through the three item buttons in turn, and each step rests on the rows the one
// before left behind. After each step the test compares the stored row, the grid's dataset and the
// total and weight computed over it, so a write that the open window does not pick up fails here.
TEST_F(ItensPedido, ItemAdicionadoAlteradoEExcluidoPelaJanelaDoItem)
{
    // The lambda runs while the record window for order 10 is open, so everything about the window
    // is checked inside it. An ASSERT in a lambda leaves only that lambda, not the whole test.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        // Unit items of products priced by the kilo count the weight of a unit.
        EXPECT_DOUBLE_EQ(Total(j), 10 * 10 * 1.5);

        // Product 0600 weighs 1.2 a unit, against 1.5 for the item already there, so totals that
        // mix up the two weights cannot match. Once the price is left the window is on its next,
        // empty item, and Sai queues a No only if that item counts as changed.
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            TypeOver(w.Codigo_Produto, "0600");
            TypeOver(w.DBEdit2, "5");
            TypeOver(w.DBEdit3, "12,50"); // leaving the price saves the item and starts the next
            EXPECT_FALSE(j.cxGridItens->updatesEnabled()) << "the grid under the item window waits";
            Sai(w);
        });
        EXPECT_TRUE(j.cxGridItens->updatesEnabled()) << "the grid paints again once the item window closed";
        ASSERT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 2) << Mostrados();
        // The key of the new row is not known in advance. The order began with item 100 alone and
        // the count above is exactly 2, so excluding 100 leaves a single row.
        const double item = db.value("SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO WHERE "
                                     "SEQUENCIAL_ITEM_PEDIDO <> 100")
                                .number;
        EXPECT_EQ(Gravado("SEQUENCIAL_PEDIDO", item), 10);
        EXPECT_EQ(Gravado("SEQUENCIAL_PRODUTO", item), 8);
        EXPECT_EQ(Gravado("QUANTIDADE", item), 5);
        EXPECT_EQ(Gravado("QUANTIDADE_ORIGINAL", item), 5);
        EXPECT_EQ(
            db.value("SELECT MODO_EMBARQUE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 100")
                .bytes,
            "B")
            << "the product's own form of expedition";
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 2) << "the grid shows the new item";
        EXPECT_EQ(j.cxGridItensDBTV->RowCount(), 2);
        // The typed price counts here, not the table's 10: 150 for the old item plus 5 * 12.50 *
        // 1.2 = 75 gives 225. The weight goes from 15 to 15 + 6 = 21.
        EXPECT_DOUBLE_EQ(Total(j), 10 * 10 * 1.5 + 5 * 12.5 * 1.2);
        EXPECT_DOUBLE_EQ(Peso(j), 10 * 1.5 + 5 * 1.2);
        EXPECT_FALSE(j.DBEdit1->Enabled()) << "representative fixed on an order with items";
        EXPECT_FALSE(j.DBEdit4->Enabled());
        EXPECT_EQ(j.B_Adiciona->OnClick != nullptr, true) << "the click handler is back";

        // The change and delete buttons act on the dataset's current row, so the new item is made
        // current first. Without this the window could open on item 100, and the check of the
        // product code inside it would fail.
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(item)));
        // Sai is not called in this script, unlike when adding. Leaving the price saves the
        // changed item, and NaJanelaItem still expects the window to be gone and its global
        // pointer null afterwards.
        NaJanelaItem(j.B_Altera, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            EXPECT_EQ(w.Codigo_Produto->Text(), "0600");
            TypeOver(w.DBEdit2, "8");
            TypeOver(w.DBEdit3, "12,50");
        });
        EXPECT_EQ(Gravado("QUANTIDADE", item), 8) << Mostrados();
        // Only the new item's share moves: 150 + 8 * 12.50 * 1.2 = 270, and the weight becomes 15
        // + 9.6 = 24.6.
        EXPECT_DOUBLE_EQ(Total(j), 10 * 10 * 1.5 + 8 * 12.5 * 1.2);
        EXPECT_DOUBLE_EQ(Peso(j), 10 * 1.5 + 8 * 1.2);
        // A fixed size keeps the saved picture comparable between runs, and the pending events are
        // handled first so that the new layout is in place before the window is grabbed.
        j.resize(1280, 720);
        ProcessPending();
        EXPECT_TRUE(j.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_itens.png"))));

        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(item)));
        // The answer has to be queued before the click, because the question appears while Click
        // is still running and the test gets no control until it is answered.
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
        // The total count alone would also be 1 if the wrong item had been deleted, so the
        // survivor is checked by its key.
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 100"), 1);
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        EXPECT_DOUBLE_EQ(Total(j), 10 * 10 * 1.5);
        EXPECT_DOUBLE_EQ(Peso(j), 15);
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr);

        // No answer is queued for closing: the order is back to the single item and the total it
        // opened with.
        j.B_Sair->Click();
    });
}

// Saving an item with nothing typed must give one message and keep the item window open. The
// checks after it closes look at both sides, the table and the record window's dataset, so a blank
// row left in either one fails.
TEST_F(ItensPedido, ItemRecusadoFicaNaJanelaENadaGrava)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            dialogs.Answer(mrOk);
            QTest::mouseClick(w.B_Grava, Qt::LeftButton);
            ProcessPending();
            // Mostrados joins the texts of the dialogs shown, so equality also fails if a second
            // message follows the expected one.
            EXPECT_EQ(Mostrados(), "Informe os dados antes de gravar !");
            EXPECT_TRUE(w.isVisible()) << "an item without product stays in the window";
            Sai(w);
        });
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        // A refused item must not stay behind as a cached change in the record window's dataset,
        // where a later save could still write it.
        EXPECT_FALSE(j.Q_Item_Pedido->UpdatesPending());
        j.B_Sair->Click();
    });
}

// The item's check reads the customer's credit as it stands when the item
// is saved, not as the window showed it when the item was started: a debt
// written by someone else meanwhile refuses the item, and nothing is written.
// The panel shows the credit read after each write.
TEST_F(ItensPedido, CreditoDoItemLidoAoGravar)
{
    // The limit takes part only with both switches on, one on the customer and one on the order's
    // category, so the test sets both before the window opens.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_CREDITO = 5000, BLOQUEIO_LIMITE = 1");
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.dbSaldoC->Caption(), QStringLiteral("4.900,00")) << "5,000 less the order's 100";
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            // The debt is written after the item window opened, when the panel already showed
            // 4,900. It leaves 4,900 - 4,880 = 20, less than the 5 * 12.50 = 62.50 of the item,
            // while the older figure would have let the item through.
            db.insert("TELVO_FIN.TITULO_RECEBER",
                      {{"ID_TITULO_RECEBER", num(1)}, {"CODIGO_CLIENTE", num(100)}, {"VALOR", num(4880)}});
            TypeOver(w.Codigo_Produto, "0600");
            TypeOver(w.DBEdit2, "5");
            // The answer goes in before the price is typed, since leaving the price field is what
            // saves the item and brings up the refusal.
            dialogs.Answer(mrOk);
            TypeOver(w.DBEdit3, "12,50");
            EXPECT_EQ(Mostrados(), "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
            Sai(w);
        });
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);

        // With the debt gone the very same item must pass, which shows that the refusal came from
        // the debt and not from the item's data. The credit then reads 5,000 - 100 - 62.50 =
        // 4,837.50.
        db.exec("DELETE FROM TELVO_FIN.TITULO_RECEBER");
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            TypeOver(w.Codigo_Produto, "0600");
            TypeOver(w.DBEdit2, "5");
            TypeOver(w.DBEdit3, "12,50");
            Sai(w);
        });
        ASSERT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 2) << Mostrados();
        EXPECT_EQ(j.dbSaldoC->Caption(), QStringLiteral("4.837,50")) << "the new item's 62.50 pending too";
        dialogs.Answer(mrNo); // the header's raised total is not saved
        j.B_Sair->Click();
    });
}

// With several tables per order the item window lists the customer's own
// tables, bound by the record window's statement.
TEST_F(ItensPedido, JanelaDoItemListaAsTabelasDoClienteDoPedido)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET MULTI_TABELA_APP_PEDIDO = 1");
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(2)},
                                         {"DESCRICAO", text("Atacado")},
                                         {"VARIACAO_UNIDADE_VENDIDA", num(0)}});
    // Customer 100 gets tables 1 and 2, while table 3 goes to customer 101 only. A list that
    // ignored the customer would show all three.
    for (double t : {1, 2})
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
                  {{"CODIGO_CLIENTE", num(100)}, {"SEQUENCIAL_TABELA_PRECO", num(t)}});
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(3)},
                                         {"NUMERO_TABELA", num(3)},
                                         {"DESCRICAO", text("De outro cliente")},
                                         {"VARIACAO_UNIDADE_VENDIDA", num(0)}});
    db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
              {{"CODIGO_CLIENTE", num(101)}, {"SEQUENCIAL_TABELA_PRECO", num(3)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            std::vector<double> tabelas;
            // The comparison below is of whole vectors, so it checks the order of the rows as
            // well: table 1, then table 2, and nothing else.
            for (w.Q_TabelaPreco->First(); !w.Q_TabelaPreco->Eof(); w.Q_TabelaPreco->Next())
                tabelas.push_back(w.Q_TabelaPreco->FieldByName("NUMERO_TABELA")->AsFloat());
            EXPECT_EQ(tabelas, (std::vector<double>{1, 2})) << Mostrados();
            Sai(w);
        });
        j.B_Sair->Click();
    });
}

// The header's pending change before an item action: saved first, or
// dropped when the order may no longer be changed (a sealed manifest).
struct CabecalhoCase : casetable::NamedCase
{
    // Also the value expected in modifica_item once the item window has closed.
    bool altera; // the change button, else the add button
    bool lacrado;
    // Whether the header's change has reached the table by the time the item window is open. When
    // false, the field must be back at 0 too.
    bool gravado;
};

class CabecalhoAntesDoItemTest : public ItensPedido, public ::testing::WithParamInterface<CabecalhoCase>
{
};

TEST_P(CabecalhoAntesDoItemTest, CabecalhoGravadoOuDescartado)
{
    const CabecalhoCase &c = GetParam();
    // The seal number sits on manifest 3, and the order is linked to it before Altera opens the
    // record window. The item window still opens in this case; what differs is that the header's
    // change is dropped instead of saved.
    if (c.lacrado) {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(3)}, {"NUMERO_LACRE", text("L-77")}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 3");
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
    }
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_EQ(j.Lista()->MainTable->State(), dsEdit);
        // The 7 is set but not posted, so it exists only in the header's edit buffer when the item
        // button is clicked.
        Campo("ORDEM_CARREGAMENTO")->SetAsFloat(7);
        NaJanelaItem(c.altera ? j.B_Altera : j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            // Reading the table from inside the item window proves the order of the steps: the
            // header was saved or dropped before the window appeared, not after it closed.
            EXPECT_EQ(db.value("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO").number, c.gravado ? 7 : 0);
            Sai(w);
        });
        EXPECT_EQ(j.Lista()->MainTable->State(), dsEdit) << "the header is back in edit";
        EXPECT_EQ(Campo("ORDEM_CARREGAMENTO")->AsFloat(), c.gravado ? 7 : 0);
        EXPECT_EQ(j.modifica_item, c.altera);
        // The header is in edit again at this point. Cancelling ends that edit, so closing needs
        // no queued answer.
        j.Lista()->MainTable->Cancel();
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Cabecalho, CabecalhoAntesDoItemTest,
                         ::testing::Values(CabecalhoCase{{"Adiciona"}, false, false, true},
                                           CabecalhoCase{{"Altera"}, true, false, true},
                                           CabecalhoCase{{"AlteraLacrado"}, true, true, false}),
                         casetable::CaseName);

// A header the table refuses: the error reaches the user, the item window
// never opens and is freed, the button works again and the items stay.
class FalhaCabecalhoTest : public ItensPedido, public ::testing::WithParamInterface<CabecalhoCase>
{
};

// The failure comes at the earliest step, when the item button saves the pending header.
// Everything the click handler changed before that, such as the grid's painting, its own event and
// the item window's pointer, has to be restored on the error path too.
TEST_P(FalhaCabecalhoTest, JanelaDoItemLiberadaAposErro)
{
    const CabecalhoCase &c = GetParam();
    // The trigger fires only for updates that set ORDEM_CARREGAMENTO, so other writes to the order
    // go through. RAISE(ABORT) makes SQLite fail the statement and undo what it had changed.
    db.session().executeNative("CREATE TRIGGER RECUSA_ORDEM BEFORE UPDATE OF ORDEM_CARREGAMENTO ON "
                               "\"TELVO_VEN.PEDIDO\" BEGIN SELECT RAISE(ABORT, 'ordem recusada'); END");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("ORDEM_CARREGAMENTO")->SetAsFloat(7);
        TSpeedButton *botao = c.altera ? j.B_Altera : j.B_Adiciona;
        dialogs.Answer(mrOk);
        // NaJanelaItem cannot be used here because it expects a window to open. The click goes
        // through Qt's event delivery, and the queued OK closes the error message.
        QTest::mouseClick(botao, Qt::LeftButton);
        ProcessPending();
        // A search rather than equality, since the shown text may carry more than the trigger's
        // own words.
        EXPECT_NE(Mostrados().find("ordem recusada"), std::string::npos) << Mostrados();
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr);
        EXPECT_TRUE(static_cast<bool>(botao->OnClick));
        EXPECT_TRUE(j.cxGridItens->updatesEnabled()) << "the grid paints again after the error";
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        // The refused 7 is still pending in the header, so closing asks about it and is answered
        // No.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
}

INSTANTIATE_TEST_SUITE_P(Falha, FalhaCabecalhoTest,
                         ::testing::Values(CabecalhoCase{{"Adiciona"}, false, false, false},
                                           CabecalhoCase{{"Altera"}, true, false, false}),
                         casetable::CaseName);

struct RecusaInsercaoCase : casetable::NamedCase
{
    const char *sintegra;
    bool mix;
    // It decides the outcome only together with mix: 0 is accepted without it, as the case
    // Liberado shows.
    double prevista;
    const char *mensagem; // nullptr: the item window opens
};

class RecusaInsercaoTest : public ItensPedido, public ::testing::WithParamInterface<RecusaInsercaoCase>
{
};

// Each refusal must come before the item window is shown, with exactly one message, and must leave
// the button usable. The cases with no message go the whole way, opening the window and leaving it
// without an item.
TEST_P(RecusaInsercaoTest, NovoItemRecusadoAntesDaJanela)
{
    const RecusaInsercaoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = :S, QUANTIDADE_PREVISTA = :Q",
            {{"S", text(c.sintegra)}, {"Q", num(c.prevista)}});
    if (c.mix)
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        bool abriu = false;
        // The script is created only when a window is expected, so in the refusal cases it cannot
        // take the message box for the item window. It is declared outside the if because it must
        // still exist when the click below opens the window.
        std::optional<ModalScript> script;
        if (c.mensagem)
            dialogs.Answer(mrOk);
        else
            script.emplace().Then([&](TForm &) {
                abriu = true;
                Sai(*F_DigitacaoPedidoDetalheProduto);
            });
        QTest::mouseClick(j.B_Adiciona, Qt::LeftButton);
        ProcessPending();
        EXPECT_EQ(abriu, c.mensagem == nullptr);
        if (c.mensagem) {
            EXPECT_EQ(Mostrados(), c.mensagem);
        }
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr);
        EXPECT_TRUE(static_cast<bool>(j.B_Adiciona->OnClick)) << "the click handler is back after the error";
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
}

// With mix on, the expected quantity has two separate refusals: 0 gives the text that it cannot be
// 0, and -5 the longer one about the negotiated quantity. With 20 the window opens.
INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaInsercaoTest,
    ::testing::Values(
        RecusaInsercaoCase{{"Liberado"}, "H", false, 0, nullptr},
        RecusaInsercaoCase{{"BloqueadoNaSefaz"},
                           "B",
                           false,
                           0,
                           "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz"},
        RecusaInsercaoCase{
            {"MixSemPrevista"}, "H", true, 0, "Por favor Informe a Quantidade Prevista, não pode ser 0"},
        RecusaInsercaoCase{
            {"MixPrevistaNegativa"},
            "H",
            true,
            -5,
            "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada "
            "por Pedido (Mix de Produtos) e não foi informado a Quantidade Prevista!"},
        RecusaInsercaoCase{{"MixComPrevista"}, "H", true, 20, nullptr}),
    casetable::CaseName);

// The grid must take its colours from the stored rows. Items 101 and 102 both have quantity 0 and
// a cut of 10 and differ only in ROTULO, so red against green can come from nothing but the label.
TEST_F(ItensPedido, GradePintaCanceladoECortado)
{
    Item(101, 10);
    Item(102, 10);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET ROTULO = 'CANCELADO', QUANTIDADE = 0, QUANTIDADE_CORTE = 10 "
            "WHERE SEQUENCIAL_ITEM_PEDIDO = 101");
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = 10 WHERE "
            "SEQUENCIAL_ITEM_PEDIDO = 102");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        TcxGridDBTableView *g = j.cxGridItensDBTV;
        // CellLook takes an index of the view's model, so the column is found by field name and
        // turned into its model position instead of relying on a fixed number.
        const int coluna = g->ModelIndexOf(g->GetColumnByFieldName("NOME"));
        // The second argument of CellLook says whether the row is selected. The font colours are
        // read unselected, because selection has a look of its own, checked further down.
        auto cor = [&](int linha) { return g->CellLook(g->Model()->index(linha, coluna), false).FontColor; };
        EXPECT_EQ(cor(0), clBlack);
        EXPECT_EQ(cor(1), clRed) << "cancelled wins over cut";
        EXPECT_EQ(cor(2), clGreen);
        EXPECT_EQ(g->CellLook(g->Model()->index(0, coluna), true).BrushColor, pedido::CorLinhaSelecionada);
        EXPECT_DOUBLE_EQ(Total(j), 10 * 10 * 1.5) << "a cancelled item counts nothing";
        j.B_Sair->Click();
    });
}

// The cut warning after a post, without stock in the warehouse: a new item
// always exceeds it, a changed one only beyond its earlier 10 units.
struct AvisoCorteCase : casetable::NamedCase
{
    int corteAutomatico;
    double item; // 0: a new item of 0501
    const char *quantidade;
    // True means exactly one warning, false means none.
    bool avisa;
};

class AvisoCorteTest : public ItensPedido, public ::testing::WithParamInterface<AvisoCorteCase>
{
};

// The warning informs but does not refuse: a changed item is stored with the full typed quantity,
// 12 in the last case, even when the warning appears.
TEST_P(AvisoCorteTest, AvisoUmaVezPelaQuantidade)
{
    const AvisoCorteCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = :C", {{"C", num(c.corteAutomatico)}});
    // Gives item 100 the same mode that the fixture sets as the default form of product 0501, so
    // the new and the changed item are compared on equal terms.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'");
    const QString aviso = QStringLiteral(
        "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        if (c.avisa)
            dialogs.Answer(mrOk);
        if (c.item == 0) {
            NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
                TypeOver(w.Codigo_Produto, "0501");
                TypeOver(w.DBEdit2, QString::fromLatin1(c.quantidade));
                TypeOver(w.DBEdit3, "39,90");
                Sai(w);
            });
        } else {
            ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(c.item)));
            NaJanelaItem(j.B_Altera, [&](TF_DigitacaoPedidoDetalheProduto &w) {
                TypeOver(w.DBEdit2, QString::fromLatin1(c.quantidade));
                TypeOver(w.DBEdit3, "10,00");
            });
            // The quantity is kept as text because it is typed into the field, and is turned into
            // a number only for this comparison.
            EXPECT_EQ(Gravado("QUANTIDADE", c.item), QString::fromLatin1(c.quantidade).toDouble())
                << Mostrados();
        }
        // Only the exact warning text is counted, so other dialogs do not disturb the result,
        // while a warning repeated for the same item would give 2 and fail.
        EXPECT_EQ(dialogs.Texts().count(aviso), c.avisa ? 1 : 0) << Mostrados();
        dialogs.Answer(mrNo); // the header's total took the item
        j.B_Sair->Click();
    });
}

// The changed item already holds 10 units: 8 asks for nothing more and stays silent, 12 asks for 2
// more and warns. The same new item of 5 warns or not depending on the automatic cut alone.
INSTANTIATE_TEST_SUITE_P(Avisos, AvisoCorteTest,
                         ::testing::Values(AvisoCorteCase{{"NovoSemEstoque"}, 1, 0, "5", true},
                                           AvisoCorteCase{{"NovoSemCorteAutomatico"}, 0, 0, "5", false},
                                           AvisoCorteCase{{"AlteradoAbaixoDoAnterior"}, 1, 100, "8", false},
                                           AvisoCorteCase{{"AlteradoAcimaDoAnterior"}, 1, 100, "12", true}),
                         casetable::CaseName);

struct CorCase : casetable::NamedCase
{
    const char *rotulo;
    double quantidade, corte;
    bool selecionada, comparaMinimo;
    // Both prices are texts in Brazilian format, with a point for thousands and a comma for
    // decimals, as in 1.234,5000.
    const char *unitario, *minimo;
    TColor fonte, fundo;
    bool mensagem;
};

class CorItemTest : public ::testing::TestWithParam<CorCase>
{
};

// Checks the colour rule by itself, with no window or database: the facts of one cell go in, and
// font, background and the below-minimum flag come out.
TEST_P(CorItemTest, PrecedenciaDasCores)
{
    const CorCase &c = GetParam();
    pedido::FatosCelulaItem f;
    f.rotulo = QString::fromLatin1(c.rotulo);
    f.quantidade = c.quantidade;
    f.quantidadeCorte = c.corte;
    f.selecionada = c.selecionada;
    f.comparaMinimo = c.comparaMinimo;
    f.unitario = QString::fromLatin1(c.unitario);
    f.minimo = QString::fromLatin1(c.minimo);
    const pedido::AparenciaCelulaItem a = pedido::AparenciaItem(f);
    EXPECT_EQ(a.fonte, c.fonte);
    EXPECT_EQ(a.fundo, c.fundo);
    EXPECT_EQ(a.abaixoDoMinimo, c.mensagem);
}

// The cases fix the order of the rules for the font: below the minimum beats selection, selection
// beats cancelled, and cancelled beats cut. The background depends on selection alone. An item
// counts as cut only when nothing is left, so 5 kept and 5 cut stays black. A minimum that is not
// a number, or a comparison that is switched off, raises no flag.
INSTANTIATE_TEST_SUITE_P(
    Cores, CorItemTest,
    ::testing::Values(
        CorCase{{"Comum"}, "", 10, 0, false, true, "10,0000", "9,0000", clBlack, clWindow, false},
        CorCase{{"CortadoInteiro"}, "", 0, 10, false, false, "", "", clGreen, clWindow, false},
        CorCase{{"CortadoEmParte"}, "", 5, 5, false, false, "", "", clBlack, clWindow, false},
        CorCase{{"CanceladoECortado"}, "CANCELADO", 0, 10, false, false, "", "", clRed, clWindow, false},
        CorCase{{"Selecionada"},
                "CANCELADO",
                10,
                0,
                true,
                false,
                "",
                "",
                clWhite,
                pedido::CorLinhaSelecionada,
                false},
        CorCase{
            {"AbaixoDoMinimo"}, "", 10, 0, false, true, "1.234,5000", "1.300,0000", clRed, clWindow, true},
        CorCase{{"AbaixoDoMinimoSelecionada"},
                "",
                10,
                0,
                true,
                true,
                "8,0000",
                "9,0000",
                clRed,
                pedido::CorLinhaSelecionada,
                true},
        CorCase{{"AbaixoSemDireito"}, "", 10, 0, false, false, "8,0000", "9,0000", clBlack, clWindow, false},
        CorCase{{"TextoNaoNumerico"}, "", 10, 0, false, true, "8,0000", "abc", clBlack, clWindow, false}),
    casetable::CaseName);

struct AlteraCase : casetable::NamedCase
{
    pedido::FatosAlteraPedido f;
    bool pode;
};

// The starting point for the rule cases, an order that may be changed. Fields not set here keep
// the defaults of the struct, so a new fact whose default forbids changes would make the case
// Aberto fail.
pedido::FatosAlteraPedido Aberto()
{
    pedido::FatosAlteraPedido f;
    f.situacaoPed = QStringLiteral("Pendente");
    f.condicaoPedido = QStringLiteral("PENDENTE");
    f.origem = QStringLiteral("CA");
    return f;
}

// Builds a fresh open order and lets the callable change it through a reference. Each case
// therefore names just the facts that differ from an order that may be changed, and no case can
// affect another.
template <class F> pedido::FatosAlteraPedido Com(F muda)
{
    pedido::FatosAlteraPedido f = Aberto();
    muda(f);
    return f;
}

class AlteraPedidoTest : public ::testing::TestWithParam<AlteraCase>
{
};

TEST_P(AlteraPedidoTest, RegrasNaOrdem)
{
    EXPECT_EQ(pedido::PodeAlterarPedido(GetParam().f), GetParam().pode);
}

using F = pedido::FatosAlteraPedido;
// Most refusals change a single fact, so each one shows that its rule is enough by itself. The two
// cases with a second fact are exceptions that allow the change again: a re-invoiced order with
// origin BO, and a cancelled order with possuiFilhosRede set.
INSTANTIATE_TEST_SUITE_P(
    Regras, AlteraPedidoTest,
    ::testing::Values(
        AlteraCase{{"Aberto"}, Aberto(), true},
        AlteraCase{{"Filho"}, Com([](F &f) { f.pedidoFilho = true; }), false},
        AlteraCase{{"Fechado"}, Com([](F &f) { f.fechado = 1; }), false},
        AlteraCase{{"Faturado"}, Com([](F &f) { f.situacaoPed = QStringLiteral("Faturado"); }), false},
        AlteraCase{{"RefaturadoNaLista"}, Com([](F &f) { f.pedidoRefaturado = 1; }), false},
        AlteraCase{{"RefaturadoNoBoletim"},
                   Com([](F &f) {
                       f.pedidoRefaturado = 1;
                       f.origem = QStringLiteral("BO");
                   }),
                   true},
        AlteraCase{
            {"CondicaoFaturado"}, Com([](F &f) { f.condicaoPedido = QStringLiteral("FATURADO"); }), false},
        AlteraCase{
            {"CanceladoSemFilhos"}, Com([](F &f) { f.condicaoPedido = QStringLiteral("CANCELADO"); }), false},
        AlteraCase{{"CanceladoComFilhosRede"},
                   Com([](F &f) {
                       f.condicaoPedido = QStringLiteral("CANCELADO");
                       f.possuiFilhosRede = true;
                   }),
                   true},
        AlteraCase{{"Consulta"}, Com([](F &f) { f.origem = QStringLiteral("CO"); }), false},
        AlteraCase{{"RomaneioLacrado"}, Com([](F &f) { f.semLacre = false; }), false}),
    casetable::CaseName);

} // namespace
