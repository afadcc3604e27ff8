// Product cuts through the order record window: the cut dialog with its
// refusals and the replication mode around the tracking columns, the cuts
// list with its filter, selection, discard and recovery into the order
// being edited, and the payment history of the order.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PedidoCortes.h"
#include "PedidoDetalheFixture.h"
#include "U_DigitacaoPedidoCorteProduto.h"
#include "U_DigitacaoPedidoListaCortesProdutos.h"
#include "U_HistoricoTransacaoPagamento.h"

#include "NumEdit.h"
#include "ServerConnection.h"
#include "Session.h"

#include "DBGrids.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QRadioButton>

#include <algorithm>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Seeds one open order, number 10, and gives the derived tests helpers to add cut items and stock.
// Results are read back with SQL through Coluna, so a test checks what was stored and not just
// what a window shows.
class CortesFixture : public PedidoDetalheFixture
{
protected:
    CortesFixture()
    {
        // The base fixture is constructed first and has to have created product 7 by now, because
        // the UPDATE below would otherwise match no row and leave the product without material and
        // unit.
        db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text("M1")}, {"TIPO_MATERIAL", text("P")}});
        db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_MATERIAL = 'M1', CODIGO_UNIDADE_MEDIDA = 'UN' "
                "WHERE SEQUENCIAL_PRODUTO = 7");
        // The order is left open (fechado 0) because every test here edits it through the record
        // window.
        Pedido(10, {.situacao = "A", .fechado = 0});
    }

    // An item of product 7 of `pedido` with its cut columns.
    void ItemCortado(double chave, double pedido, const char *unidade, double quantidade, double original,
                     double corte, double resgatada, double pesoMedio = 0)
    {
        // User OUTRO and 20/05/2024 are stored even for an item without a cut. A cut made by a
        // test leaves TESTE and 22/05/2024 instead, so the two can be told apart.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", text(unidade)},
                                            {"QUANTIDADE", num(quantidade)},
                                            {"QUANTIDADE_ORIGINAL", num(original)},
                                            {"QUANTIDADE_CORTE", num(corte)},
                                            {"QUANTIDADE_RESGATADA", num(resgatada)},
                                            {"PESO_MEDIO_ESTOQUE", num(pesoMedio)},
                                            {"VALOR_UNITARIO", num(10)},
                                            {"EXPEDIDO", num(0)},
                                            {"DATA_CORTE", date(2024, 5, 20)},
                                            {"USUARIO_CORTE", text("OUTRO")}});
    }

    // `caixas` boxes of product 7 in stock in company 1, 2 kg each.
    void Estoque(int caixas)
    {
        // Each box is its own row and counts as one unit, so Estoque(3) gives 3 boxes and 6 kg.
        // Numbering restarts at 1001 on each call, so a second call in the same test would repeat
        // box numbers.
        for (int i = 1; i <= caixas; ++i)
            db.insert("TELVO_PCP.CAIXA_ESTOQUE", {{"NUMERO_CAIXA", num(1000 + i)},
                                                  {"CODIGO_EMPRESA", num(1)},
                                                  {"CODIGO_ALMOXARIFADO", num(5)},
                                                  {"SEQUENCIAL_PRODUTO", num(7)},
                                                  {"PESO_LIQUIDO", num(2)},
                                                  {"DATA_PRODUCAO", date(2024, 5, 1)},
                                                  {"SITUACAO", text("E")}});
    }

    double Coluna(const char *coluna, double chave)
    {
        // A column name cannot be a bind variable, so it is joined into the text and only the key
        // is bound. NVL turns null into 0, which means a check against 0 does not tell an
        // unwritten column from a stored zero.
        return db
            .value(std::string("SELECT NVL(") + coluna +
                       ", 0) FROM TELVO_VEN.ITEM_PEDIDO WHERE "
                       "SEQUENCIAL_ITEM_PEDIDO = :S",
                   {{"S", num(chave)}})
            .number;
    }

    // The session's own log, in call order and growing through the whole test. Comparing the full
    // list therefore proves that there was exactly one enable followed by one disable.
    std::vector<std::string> &ChamadasReplicacao() { return db.session().session().replicationCalls; }
};

// ---- The cut dialog ----

struct CorteCase : casetable::NamedCase
{
    // "U" is an item counted in units, "P" one sold by weight, which the dialog shows in KG with
    // three decimals.
    const char *unidade;
    // State of the item before the dialog opens.
    double quantidade, original, corte, resgatada;
    // Typed as a user would, with a decimal comma, as in "5,25".
    const char *digitado;
    // Blanks alone count as not filled in, which the "  " case relies on.
    const char *justificativa;
    const char *mensagem; // "" = cut
    // State expected in the table afterwards. A refused case repeats the starting values here,
    // since a refusal must write nothing.
    double quantidadeFinal, corteFinal, resgatadaFinal;
    // Becomes 1 only when the cut leaves no quantity: 10 - 10 = 0 marks the item as shipped, while
    // 10 - 8 = 2 does not.
    int expedido;
};

class CorteDialogoTest : public CortesFixture, public ::testing::WithParamInterface<CorteCase>
{
};

// Runs one case from the button in the record window to the stored row. It checks the messages,
// the reloaded window and the table, then, for an accepted cut, who cut, why, when and the
// replication calls.
TEST_P(CorteDialogoTest, CutDialogRefusesOrCutsTheItem)
{
    const CorteCase &c = GetParam();
    ItemCortado(100, 10, c.unidade, c.quantidade, c.original, c.corte, c.resgatada);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ModalScript script;
        // The step has to be queued before the button is clicked, because the dialog is modal and
        // the click returns only after it has closed.
        script.Then([&](TForm &form) {
            auto &corte = dynamic_cast<TF_DigitacaoPedidoCorteProduto &>(form);
            EXPECT_EQ(corte.Caption(), QStringLiteral("Cortar Produto do Pedido"));
            EXPECT_EQ(corte.nedtQtdeCortar->Value(), 0) << "the edit starts without a quantity";
            TypeOver(corte.nedtQtdeCortar, QString::fromLatin1(c.digitado));
            corte.mmJustificativa->SetText(QString::fromUtf8(c.justificativa));
            // An empty expected message stands for a cut that goes through; any other text is the
            // refusal to be shown.
            const bool recusa = *c.mensagem != '\0';
            // The answer must be waiting before the click, since the message box opens and is
            // answered inside it.
            if (recusa)
                dialogs.Answer(mrOk);
            // An accepted cut closes the dialog by itself. After a refusal it stays open for
            // correction, so the test has to leave through B_Sair or the modal call would not
            // return.
            corte.btnCortarProduto->Click();
            if (recusa)
                corte.B_Sair->Click();
        });
        j.btnCortarProdutoPedido->Click();
        // Nothing pending proves that the dialog really opened; without this check a button that
        // did nothing would skip every expectation in the step.
        EXPECT_EQ(script.Pending(), 0);
        // The global form pointer must be cleared on closing, so that nothing is left pointing at
        // a finished dialog.
        EXPECT_EQ(F_DigitacaoPedidoCorteProduto, nullptr);
        EXPECT_DOUBLE_EQ(j.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), c.quantidadeFinal)
            << "the record window reloads its items";
        j.B_Sair->Click();
    });
    // An accepted cut asks for no confirmation, hence the empty list.
    EXPECT_EQ(dialogs.Texts(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), c.quantidadeFinal);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_CORTE", 100), c.corteFinal);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 100), c.resgatadaFinal);
    EXPECT_EQ(Coluna("EXPEDIDO", 100), c.expedido);
    if (!*c.mensagem) {
        // The date is the day the cut was made, compared without its time. All three values differ
        // from the ones ItemCortado stored, so the row can only match if this cut wrote them.
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO",
                           "USUARIO_CORTE = 'TESTE' AND JUSTIFICATIVA_CORTE = 'Falta de estoque' AND "
                           "TRUNC(DATA_CORTE) = TO_DATE('22/05/2024', 'DD/MM/YYYY')"),
                  1);
        // The tracking columns are written in replication mode, which is switched on once and off
        // again within the same cut.
        EXPECT_EQ(ChamadasReplicacao(),
                  (std::vector<std::string>{"ENABLE_REPLICATION_MODE", "DISABLE_REPLICATION_MODE"}));
    }
}

// The limit adds earlier cuts to the new one. With 10 ordered and 2 already cut, 9 is refused (2 +
// 9 = 11) and 8 is accepted (2 + 8 = 10). Quantity brought back earlier is not deducted from the
// cut total: 2 cut and 2 recovered, then 3 more, gives cut 5 and recovered still 2. By weight,
// 12.5 - 5.25 leaves 7.25.
INSTANTIATE_TEST_SUITE_P(
    Pedido, CorteDialogoTest,
    ::testing::Values(
        CorteCase{
            {"MoreThanWhatIsLeftOfTheOriginal"},
            "U",
            10,
            10,
            2,
            0,
            "9",
            "Falta de estoque",
            "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do "
            "item do pedido!",
            10,
            2,
            0,
            0},
        CorteCase{{"EightOfTenWithTwoCut"}, "U", 10, 10, 2, 0, "8", "Falta de estoque", "", 2, 10, 0, 0},
        CorteCase{{"WholeQuantityIsShipped"}, "U", 10, 10, 0, 0, "10", "Falta de estoque", "", 0, 10, 0, 1},
        CorteCase{
            {"NewCutKeepsWhatWasBroughtBack"}, "U", 10, 10, 2, 2, "3", "Falta de estoque", "", 7, 5, 2, 0},
        CorteCase{{"WeightItemTakesDecimals"},
                  "P",
                  12.5,
                  12.5,
                  0,
                  0,
                  "5,25",
                  "Falta de estoque",
                  "",
                  7.25,
                  5.25,
                  0,
                  0},
        CorteCase{{"ZeroRefused"},
                  "U",
                  10,
                  10,
                  0,
                  0,
                  "0",
                  "Falta de estoque",
                  "A quantidade à cortar deve ser maior que zero!",
                  10,
                  0,
                  0,
                  0},
        CorteCase{{"NoJustificationRefused"},
                  "U",
                  10,
                  10,
                  0,
                  0,
                  "4",
                  "  ",
                  "A Justificativa deve ser preenchida!",
                  10,
                  0,
                  0,
                  0}),
    casetable::CaseName);

// Covers the keyboard path: no button in the dialog is clicked, and leaving the justification with
// Tab is enough to cut and close.
TEST_F(CortesFixture, CutDialogShowsTheItemByItsUnitAndCutsOnTab)
{
    ItemCortado(100, 10, "P", 12.5, 12.5, 0, 0, 2.5);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ModalScript script;
        script.Then([&](TForm &form) {
            auto &corte = dynamic_cast<TF_DigitacaoPedidoCorteProduto &>(form);
            EXPECT_EQ(corte.txtQuantidade->Caption(), QStringLiteral("12,500"));
            EXPECT_EQ(corte.txtUnidade->Caption(), QStringLiteral("KG"));
            // Three decimals match the quantity shown as 12,500; the cut of an item sold by weight
            // can be a fraction.
            EXPECT_EQ(corte.nedtQtdeCortar->Decimals(), 3);
            TypeOver(corte.nedtQtdeCortar, QStringLiteral("5"));
            // The typed text goes to whichever control has the focus, so the justification must
            // hold it before typing and still hold it when Tab is pressed.
            corte.mmJustificativa->SetFocus();
            TypeText(QStringLiteral("Sem produção"));
            // Lets outstanding events and repaints finish, so that the saved picture shows the
            // text just typed.
            ProcessPending();
            corte.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_corte_produto.png")));
            PressKey(Qt::Key_Tab);
        });
        j.btnCortarProdutoPedido->Click();
        EXPECT_EQ(script.Pending(), 0);
        j.B_Sair->Click();
    });
    // 12.5 kg less the 5 typed; the average weight of 2.5 kg plays no part in the cut itself.
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 7.5);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_CORTE", 100), 5);
}

TEST_F(CortesFixture, ItemBeingShippedCannotBeCut)
{
    ItemCortado(100, 10, "U", 10, 10, 0, 0);
    // A row tying the item to a lot is what marks it as being shipped; the item's own columns are
    // the same as for one that can be cut.
    db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
              {{"ID_ITEM_PEDIDO_LOTE", num(1)}, {"SEQUENCIAL_ITEM_PEDIDO", num(100)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The check looks for a reason to refuse, so a key without an item passes.
        EXPECT_TRUE(j.ValidaCorteProduto(999)) << "an item not found may be cut";
        // Only a message is answered and no modal step is queued, because the refusal comes before
        // the cut dialog would open.
        dialogs.Answer(mrOk);
        j.btnCortarProdutoPedido->Click();
        j.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("ATENÇÃO: O produto 0501 - Picanha encontra-se em "
                                                          "expedição! Não será possível realizar o corte de "
                                                          "produtos.")});
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 10);
}

TEST_F(CortesFixture, FailingTrackingUpdateSwitchesReplicationOffAndKeepsTheItem)
{
    // A cut quantity past the column's precision makes the tracking update fail.
    ItemCortado(100, 10, "U", 10, 10, 999999999, 0);
    // Adding 1 to 999999999 needs a tenth digit. The failure thus comes from the database in the
    // middle of the cut, and the function must pass it on to the caller.
    EXPECT_ANY_THROW(pedido::CortaItem(database, 100, 1, QStringLiteral("Falta")));
    // The disable call has to be made on the failing path too; otherwise the session would go on
    // working in replication mode after the error.
    EXPECT_EQ(ChamadasReplicacao(),
              (std::vector<std::string>{"ENABLE_REPLICATION_MODE", "DISABLE_REPLICATION_MODE"}));
    EXPECT_FALSE(db.session().session().replicationMode);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 10) << "the quantity change is rolled back with it";
}

// ---- The cuts list ----

// Order 10 being edited; order 20 of the same customer holds a cut of 10
// units of product 7.
class ListaCortesTest : public CortesFixture
{
protected:
    // Item 200 has quantity 0, original 10, cut 10 and nothing recovered, so all 10 units are
    // pending. Order 20 is closed, which does not keep its cuts off the list.
    ListaCortesTest()
    {
        Pedido(20, {.situacao = "A", .fechado = 1});
        ItemCortado(200, 20, "U", 0, 10, 10, 0);
    }

    using AcaoLista = std::function<void(TF_DigitacaoPedidoListaCortesProdutos &)>;
    // Opens the cuts list from the record window of order 10.
    void NaLista(const AcaoLista &acao, const std::function<void(TF_DigitacaoPedidoDetalhe &)> &depois = {})
    {
        // The action must end with the list closed, either by B_Sair or by a recovery that closes
        // it, or the click on the list button never returns. The optional second function runs
        // after that, while the record window is still open, so it can look at the reloaded items.
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            ModalScript script;
            script.Then(
                [&](TForm &form) { acao(dynamic_cast<TF_DigitacaoPedidoListaCortesProdutos &>(form)); });
            j.btnListaCortesProdutos->Click();
            EXPECT_EQ(script.Pending(), 0);
            EXPECT_EQ(F_DigitacaoPedidoListaCortesProdutos, nullptr);
            if (depois)
                depois(j);
            j.B_Sair->Click();
        });
    }

    // The items listed, in key order.
    static std::vector<double> Itens(TQuery *q)
    {
        // Sorting makes the comparison independent of the order in which the list shows its rows.
        std::vector<double> itens;
        for (q->First(); !q->Eof(); q->Next())
            itens.push_back(q->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        // Puts the cursor back on the first row, so a caller can read that row's fields straight
        // after, as the discard test does.
        q->First();
        std::sort(itens.begin(), itens.end());
        return itens;
    }

    // Ticks every shown row and recovers. Once the recovery has run the list closes itself, so
    // there is no B_Sair here; when the recovery is refused the list stays open and the caller has
    // to close it.
    static void Recupera(TF_DigitacaoPedidoListaCortesProdutos &l)
    {
        l.btnSelecionarTodos->Click();
        l.btnRecuperar->Click();
    }
};

TEST_F(ListaCortesTest, TodosListsTheCustomersCutsAndMeuPedidoOnlyTheOrders)
{
    // Gives order 10 a cut of its own, so that the two filters have different results to show.
    ItemCortado(100, 10, "P", 7.5, 12.5, 5, 0, 2.5);
    Estoque(3);
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        EXPECT_EQ(l.Caption(), QStringLiteral("Lista de Cortes de Produtos"));
        EXPECT_EQ(Itens(l.Q_Pendentes), (std::vector<double>{100, 200}));
        // Later checks read the current row, so the test stops here if the row is not found.
        ASSERT_TRUE(l.Q_Pendentes->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(100)));
        EXPECT_EQ(l.Q_Pendentes->FieldByName("QTDE_CORTE")->AsFloat(), 2) << "5 kg at 2.5 kg is 2 units";
        EXPECT_EQ(l.Q_Pendentes->FieldByName("PESO_CORTE")->DisplayText(), QStringLiteral("5,000"));
        EXPECT_EQ(l.Q_Pendentes->FieldByName("CODIGO_UNIDADE_MEDIDO")->AsString(), QStringLiteral("KG"));
        // Availability comes from the stock boxes of the product: 3 boxes of 2 kg make 6 kg.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("DISPONIVEL_CAIXA")->AsFloat(), 3);
        EXPECT_EQ(l.Q_Pendentes->FieldByName("DISPONIVEL_PESO")->AsFloat(), 6);
        EXPECT_EQ(l.Q_Pendentes->FieldByName("VALOR_UNITARIO")->DisplayText(), QStringLiteral("10,0000"));
        ASSERT_TRUE(l.Q_Pendentes->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(200)));
        // 10 units cut at a price of 10 each.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("VALOR_TOTAL_ITEM")->DisplayText(), QStringLiteral("100,00"));
        // The footer adds units and not weights: 2 for the item sold by weight plus 10 for the
        // other.
        EXPECT_EQ(l.viewPendentes->FooterSummaryText(0), QStringLiteral("12"));
        EXPECT_TRUE(l.btnRecuperar->Enabled());
        l.resize(1100, 420);
        ProcessPending();
        l.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_lista_cortes.png")));

        // The second radio button narrows the list to the order being edited, which drops item 200
        // of order 20.
        l.rdgTipoFiltro->findChildren<QRadioButton *>().at(1)->click();
        EXPECT_EQ(Itens(l.Q_Pendentes), (std::vector<double>{100}));
        l.B_Sair->Click();
    });
}

TEST_F(ListaCortesTest, SelectionButtonsTickEveryShownRowWithoutWriting)
{
    // A second pending cut, so that the buttons have more than one row to act on.
    ItemCortado(100, 10, "U", 8, 10, 2, 0);
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        // Reads the ticks in list order and leaves the cursor after the last row.
        auto flags = [&] {
            std::vector<int> f;
            for (l.Q_Pendentes->First(); !l.Q_Pendentes->Eof(); l.Q_Pendentes->Next())
                f.push_back(l.Q_Pendentes->FieldByName("FLAG")->AsInteger());
            return f;
        };
        l.btnSelecionarTodos->Click();
        EXPECT_EQ(flags(), (std::vector<int>{1, 1}));
        // The cursor is past the end after flags(), so it must return to a row before Edit.
        // Unticking the first row makes the ticks 0, 1, which the inversion turns into 1, 0; with
        // equal ticks, a button that set every row alike would go unnoticed.
        l.Q_Pendentes->First();
        l.Q_Pendentes->Edit();
        l.Q_Pendentes->FieldByName("FLAG")->SetValue(Variant(0));
        l.Q_Pendentes->Post();
        l.btnInverterSelecao->Click();
        EXPECT_EQ(flags(), (std::vector<int>{1, 0}));
        l.btnDesmarcarTodos->Click();
        EXPECT_EQ(flags(), (std::vector<int>{0, 0}));
        l.B_Sair->Click();
    });
}

TEST_F(ListaCortesTest, EmptyListDisablesTheActions)
{
    // Recovered now equals cut, 10 - 10 = 0, so nothing of item 200 is left to bring back.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = 10");
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        EXPECT_TRUE(l.Q_Pendentes->IsEmpty()) << "a cut brought back whole is no longer pending";
        EXPECT_FALSE(l.btnRecuperar->Enabled());
        EXPECT_FALSE(l.btnDescartar->Enabled());
        EXPECT_FALSE(l.btnSelecionarTodos->Enabled());
        l.B_Sair->Click();
    });
}

TEST_F(ListaCortesTest, DiscardMovesTheCutToTheOtherTab)
{
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        // For the first click, made with no row ticked: the list refuses and stays open.
        dialogs.Answer(mrOk);
        l.btnDescartar->Click();
        l.btnSelecionarTodos->Click();
        // For the confirmation of the second click; the discard is carried out only after this
        // yes.
        dialogs.Answer(mrYes);
        l.btnDescartar->Click();
        // Both tabs are reloaded while the list is open, so the row has already changed sides.
        EXPECT_TRUE(l.Q_Pendentes->IsEmpty());
        EXPECT_EQ(Itens(l.Q_Descartados), (std::vector<double>{200}));
        EXPECT_EQ(l.Q_Descartados->FieldByName("USUARIO_DESCARTE")->AsString(), QStringLiteral("TESTE"));
        l.B_Sair->Click();
    });
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{QStringLiteral("Não há itens selecionados para realizar o descarte!"),
                     QStringLiteral("Os itens selecionados serão descartados e não aparecerão mais como "
                                    "corte a ser resgatado. Confirma Operação?")}));
    // The item is not deleted: a discard date on the same row is what takes it out of the pending
    // cuts.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 200 AND DATA_DESCARTE IS NOT NULL"),
              1);
}

TEST_F(ListaCortesTest, RecoveryIncreasesTheOrdersItemOfTheProduct)
{
    // Order 10 already has the product, so the recovery can add to this item. The 20 boxes are
    // more than the 10 units pending, so stock does not limit it.
    Item(100, 10);
    Estoque(20);
    NaLista(Recupera, [](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(100)));
        EXPECT_EQ(j.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), 20) << "the items are reloaded";
    });
    // Still one item: the quantity was merged into it, 10 + 10 = 20, and no second row for the
    // product was added.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 20);
    // The recovered amount is recorded on the item the cut came from, in order 20, which is how
    // the list knows what is still pending.
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 200), 10);
    EXPECT_EQ(ChamadasReplicacao(),
              (std::vector<std::string>{"ENABLE_REPLICATION_MODE", "DISABLE_REPLICATION_MODE"}));
}

TEST_F(ListaCortesTest, RecoveryIntoAnOrderWithoutTheProductAddsAnItemThatCanBeCut)
{
    Estoque(20);
    NaLista(Recupera);
    ASSERT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
    // The original quantity matters as much as the quantity, because the cut dialog measures cuts
    // against it; without it the new item could not be cut again. Unit and price match those of
    // the cut item.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_PRODUTO = 7 AND "
                                                "QUANTIDADE = 10 AND QUANTIDADE_ORIGINAL = 10 AND "
                                                "TIPO_UNIDADE_MEDIDA = 'U' AND VALOR_UNITARIO = 10"),
              1);
}

TEST_F(ListaCortesTest, PartialStockIsBroughtBackTwiceWithoutDuplication)
{
    Item(100, 10);
    // Fewer boxes than the 10 units pending, so a recovery brings back 4 and leaves 6.
    Estoque(4);
    NaLista(Recupera);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 14);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 200), 4);
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        ASSERT_EQ(Itens(l.Q_Pendentes), (std::vector<double>{200})) << "6 units are still pending";
        // The list shows what remains, 10 cut less 4 recovered, and not the full cut.
        EXPECT_EQ(l.Q_Pendentes->FieldByName("QTDE_CORTE")->AsFloat(), 6);
        Recupera(l);
    });
    // A recovery does not use up the boxes, so the same 4 count again: 14 + 4 = 18 in the order
    // and 4 + 4 = 8 recovered. The second run adds to both totals and starts neither afresh.
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 18);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 200), 8);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
}

TEST_F(ListaCortesTest, RowWithoutStockIsCountedAndLeft)
{
    Item(100, 10);
    // No boxes were inserted, so nothing can be brought back. The recovery still ends normally:
    // the list closes without B_Sair, no message appears and both items keep their values.
    NaLista(Recupera);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 10);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 200), 0);
}

TEST_F(ListaCortesTest, NothingSelectedIsRefused)
{
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        dialogs.Answer(mrOk);
        l.btnRecuperar->Click();
        l.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Não há itens selecionados para recuperar!")});
}

TEST_F(ListaCortesTest, OrderLimitStopsTheRecovery)
{
    Item(100, 10);
    Estoque(20);
    // The whole recovery would double the item to 20 units and take the order's value past this
    // limit.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 150");
    NaLista([&](TF_DigitacaoPedidoListaCortesProdutos &l) {
        dialogs.Answer(mrOk);
        Recupera(l);
        // The refusal leaves the list open, so it is closed by hand.
        l.B_Sair->Click();
    });
    // Guards the back() calls below, which need at least one message. Only the last message is
    // compared.
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text,
              QStringLiteral("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !"));
    EXPECT_EQ(dialogs.Messages().back().caption, QStringLiteral(".:: Advertência ::."));
    // The refusal comes before anything is kept: neither the order's item nor the cut item has
    // moved.
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE", 100), 10);
    EXPECT_DOUBLE_EQ(Coluna("QUANTIDADE_RESGATADA", 200), 0);
}

// ---- The payment history ----

TEST_F(CortesFixture, PaymentHistoryShowsTheLabelsAndTheReason)
{
    db.insert("TELVO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO",
              {{"CODIGO_RESPOSTA", text("05")}, {"SIGNIFICADO", text("Não autorizada")}});
    // The dates run out of step with the ids, so the expected order 3, 1, 2 shows that the list
    // goes by date, oldest first. Reason 05 has a meaning on file, 99 has none and the first row
    // has no reason; the last two must both come out blank.
    const struct
    {
        int id;
        const char *operacao;
        int status;
        const char *motivo;
        int dia;
    } linhas[] = {{1, "A", 7, "", 20}, {2, "V", 9, "99", 21}, {3, "C", 3, "05", 19}};
    for (const auto &l : linhas)
        db.insert("TELVO_VEN.HISTORICO_TRANSACAO_CARTAO", {{"ID_HISTORICO_TRANSACAO_CARTAO", num(l.id)},
                                                           {"SEQUENCIAL_PEDIDO", num(10)},
                                                           {"OPERACAO", text(l.operacao)},
                                                           {"DATA", date(2024, 5, l.dia)},
                                                           {"VALOR", num(1234.5)},
                                                           {"STATUS", num(l.status)},
                                                           {"MOTIVO", text(l.motivo)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ModalScript script;
        script.Then([&](TForm &form) {
            auto &h = dynamic_cast<TF_HistoricoTransacaoPagamento &>(form);
            EXPECT_EQ(h.Caption(), QStringLiteral("Histórico Transação Pagamento"));
            TQuery *q = h.Q_HistoricoTransacaoPagamento;
            // Joining the columns lets one comparison check the labels, the row order and the
            // number format together.
            QStringList vistos;
            for (q->First(); !q->Eof(); q->Next())
                vistos << q->FieldByName("DESCRICAO_OPERACAO")->AsString() + "|" +
                              q->FieldByName("DESCRICAO_STATUS")->AsString() + "|" +
                              q->FieldByName("MOTIVO")->AsString() + "|" +
                              q->FieldByName("VALOR")->DisplayText();
            EXPECT_EQ(vistos, (QStringList{QStringLiteral("Cancelamento|Negado|Não autorizada|1.234,50"),
                                           QStringLiteral("Pré-Autorização Crédito|Autorizado||1.234,50"),
                                           QStringLiteral("Captura de Valor|Chargeback||1.234,50")}));
            ProcessPending();
            h.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_historico_pagamento.png")));
            h.B_Sair->Click();
        });
        j.btnSituacaoPagamento->Click();
        EXPECT_EQ(script.Pending(), 0);
        // As with the other dialogs, the global pointer must be empty once the form has closed.
        EXPECT_EQ(F_HistoricoTransacaoPagamento, nullptr);
        j.B_Sair->Click();
    });
}

// ---- A failure half-way ----

// The cuts' set-up made afresh for each failing write of a walk: order 10
// with item 100 of 10 units, order 20 with its cut item 200 of 10 units,
// chosen for recovery.
class CortesMundo : public ListaCortesTest
{
public:
    CortesMundo()
    {
        Item(100, 10);
        Estoque(20);
        // The recovery function receives only the order, so the chosen cuts reach it through this
        // table under the key ChaveCortes. No list window is opened here to tick item 200, so the
        // row is inserted directly.
        db.insert("TELVO.CLAUSULA_IN", {{"CHAVE", num(pedido::ChaveCortes)}, {"NUMERO", num(200)}});
    }
    // The test base class leaves TestBody abstract; an empty body lets the fixture be created as a
    // plain object. The using lines after it make protected members public, because the walks
    // reach them from outside the class.
    void TestBody() override {}
    using CortesFixture::ChamadasReplicacao;
    using CortesFixture::Coluna;
    using PedidoFixture::database;
    using PedidoFixture::db;
};

// The walk of one unit over the world: every failure is raised, undoes
// every write and leaves the replication mode off.
testdb::FaultWalk CortesWalk(std::optional<CortesMundo> &mundo, std::function<void(CortesMundo &)> unidade)
{
    // The world is replaced during the walk, so the functions below keep a reference to the
    // optional and look inside it only when called. The caller's optional must outlive the walk,
    // whereas the unit is copied because the parameter ends with this function.
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds(mundo);
    walk.unit = [&mundo, unidade] { unidade(*mundo); };
    walk.afterFailure = [&mundo](const testdb::FaultStep &, const testdb::FaultOutcome &outcome) {
        EXPECT_TRUE(outcome.thrown.has_value()) << "a failed unit reported success";
        // The mode belongs to the session and not to the rows, so the undoing of the writes alone
        // does not show that it was switched off.
        EXPECT_FALSE(mundo->db.session().session().replicationMode);
    };
    return walk;
}

TEST(CortesFalhas, ACutIsOneUnit)
{
    std::optional<CortesMundo> mundo;
    // Calls the function directly, without windows, so the write faults fall only on the cut's own
    // statements.
    testdb::FaultWalk walk = CortesWalk(
        mundo, [](CortesMundo &m) { pedido::CortaItem(m.database, 100, 4, QStringLiteral("Falta")); });
    walk.afterSuccess = [&mundo] {
        EXPECT_DOUBLE_EQ(mundo->Coluna("QUANTIDADE", 100), 6);
        EXPECT_DOUBLE_EQ(mundo->Coluna("QUANTIDADE_CORTE", 100), 4);
    };
    // A cut is two writes, the quantity and the tracking columns. A change that adds or merges a
    // write has to change this number too.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 2);
}

TEST(CortesFalhas, ARecoveryIsOneUnit)
{
    std::optional<CortesMundo> mundo;
    testdb::FaultWalk walk =
        CortesWalk(mundo, [](CortesMundo &m) { pedido::RecuperaCortes(m.database, 10); });
    // With no fault left the recovery completes: 10 + 10 in the order, and all 10 units marked as
    // recovered on the cut item.
    walk.afterSuccess = [&mundo] {
        EXPECT_DOUBLE_EQ(mundo->Coluna("QUANTIDADE", 100), 20);
        EXPECT_DOUBLE_EQ(mundo->Coluna("QUANTIDADE_RESGATADA", 200), 10);
    };
    // Only asks for more than one write, enough to show that a failure between writes was tried,
    // without fixing how many a recovery makes.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 1);
}

} // namespace
