// The distribution of an order over its customer's network: the record
// window's switch and grid, the stores dialog "Destinos" opens, and where
// the chosen stores and their quantities end up.

#include "PedidoDetalheFixture.h"
#include "PedidoItensFixture.h"

#include "DistribuicaoRede.h"
#include "DistribuicaoRedeRegras.h"
#include "PedidoDaDistribuicao.h"
#include "U_DigitacaoPedidoDetalhesRedeLojas.h"

#include "CaseTable.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "FaultInjection.h"
#include "PngPath.h"
#include "StatementLog.h"
#include "cxGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

using testdb::num;
using testdb::text;

// Store 100 and customers 301 to 304 carry this number in CGC_MATRIZ, and head office 300 has it
// as its own CGC. That match is what makes them one network.
const char *const MatrizRede = "11111111000100";
// The whole message is compared, both when a cell's editor refuses a quantity and when the grid's
// query refuses a post, so the two refusals must keep the same wording.
const QString TotalAcima = QStringLiteral("Operação não permitida! A quantidade total distribuída não pode "
                                          "ultrapassar a quantidade do pedido. Por favor verifique.");

// Open order 10 of store 100 of the network of head office 300 (tax number
// MatrizRede): item 100 of 10 units and item 101 of 25.5 kg of a product
// without any weight. Stores 301 to 303 are in the network, 304 is blocked,
// 305 belongs to another network.
class DistribuicaoRede : public PedidoDetalheFixture
{
protected:
    // Runs before each test body, so a test changes these rows first and opens the window
    // afterwards. Item 101 has no row weight (PESO_MEDIO_ESTOQUE 0) and its product has none
    // either, which ItemDePesoSemPesoMostraUm relies on.
    DistribuicaoRede()
    {
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(9)},
                                        {"CODIGO_PRODUTO", text("0900")},
                                        {"DESCRICAO", text("Costela sem peso")}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(101)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(9)},
                                            {"TIPO_UNIDADE_MEDIDA", text("P")},
                                            {"QUANTIDADE", num(25.5)},
                                            {"PESO_MEDIO_ESTOQUE", num(0)},
                                            {"EXPEDIDO", num(0)},
                                            {"VALOR_UNITARIO", num(10)}});
        // The order's own customer joins the network too, so the stores dialog lists store 100
        // beside 301 to 304. Its company name, Mercado Sul Ltda, puts it last when the list is
        // sorted by name.
        db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC = '22222222000100', CGC_MATRIZ = :M, "
                "RAZAO_SOCIAL = 'Mercado Sul Ltda' WHERE CODIGO_CLIENTE = 100",
                {{"M", text(MatrizRede)}});
        // The empty head office is stored as null, so 300 is known as the head office by its own
        // CGC and is not listed as a store.
        Cliente(300, "Rede Matriz SA", "Matriz", "", MatrizRede);
        Cliente(301, "Alfa Supermercados", "Supermercado Central Norte", MatrizRede);
        Cliente(302, "Beta Comercio", "Loja", MatrizRede);
        Cliente(303, "Gama Atacado", "Gama", MatrizRede);
        Cliente(304, "Delta Bloqueada", "Delta", MatrizRede);
        Cliente(305, "Outra Rede", "Outra", "99999999000100");
        // The latest entry decides: 304 was unblocked on day 10 and blocked on day 12, so it reads
        // as blocked. 303 has both entries on day 12, and key 4, an unblocking, wins over key 3.
        Bloqueio(1, 304, 10, "D");
        Bloqueio(2, 304, 12, "B");
        Bloqueio(3, 303, 12, "B"); // of the same day, the greatest key is the latest
        Bloqueio(4, 303, 12, "D");
    }

    void Cliente(double codigo, const char *razao, const char *fantasia, const char *matriz,
                 const char *cgc = nullptr)
    {
        // An empty `matriz` becomes null, but the pointer itself must not be null because it is
        // dereferenced. Without a `cgc` the number is "3" followed by the code, 3301 for customer
        // 301, which keeps it different for each customer and never equal to MatrizRede.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(codigo)},
                                        {"RAZAO_SOCIAL", text(razao)},
                                        {"NOME_FANTAZIA", text(fantasia)},
                                        {"CGC", text(cgc ? cgc : "3" + std::to_string(int(codigo)))},
                                        {"CGC_MATRIZ", *matriz ? text(matriz) : dbserver::Value::null()}});
    }

    void Bloqueio(double id, double cliente, int dia, const char *tipo)
    {
        db.insert("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE", {{"ID_HISTORICO_BLOQUEIO", num(id)},
                                                           {"CODIGO_CLIENTE", num(cliente)},
                                                           {"DATA", testdb::date(2024, 5, dia)},
                                                           {"TIPO", text(tipo)}});
    }

    // A distribution row of item `item` with stores and quantities per
    // column (a quantity below 0: none). Keys above the sequence's.
    void Linha(double id, double item, std::initializer_list<std::tuple<int, double, double>> colunas)
    {
        // The row starts with no stores, and the loop fills the named columns one update at a
        // time. Column numbers are pasted into the SQL because a column name cannot be a bind
        // variable, while the values are bound. For example {2, 302, -1} puts store 302 in column
        // 2 and leaves QUANTIDADE_2 null, which is a chosen store without a quantity yet.
        db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
                  {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(900 + id)}, {"SEQUENCIAL_ITEM_PEDIDO", num(item)}});
        for (const auto &[k, loja, quantidade] : colunas)
            db.exec(QStringLiteral("UPDATE TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = :L, "
                                   "QUANTIDADE_%1 = :Q WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :I")
                        .arg(k)
                        .toStdString(),
                    {{"L", num(loja)},
                     {"Q", quantidade < 0 ? dbserver::Value::null() : num(quantidade)},
                     {"I", num(900 + id)}});
    }

    // There is no WHERE clause, so all orders in the table are flagged. The tests call it before
    // opening the window, which takes the state of its check box and tab from the stored flag.
    void Distribuido() { db.exec("UPDATE TELVO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1"); }

    // Reads the database and not the window, so it proves what was really written. A null comes
    // back as the text "null", to keep it apart from a stored 0. Numbers take the shortest form
    // with up to six significant digits: 8 gives "8" and 25.5 gives "25.5", and expected values
    // must be written the same way.
    std::string Coluna(const char *coluna, double item)
    {
        const dbserver::Value v = db.value(
            QStringLiteral(
                "SELECT %1 FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = %2")
                .arg(QLatin1String(coluna))
                .arg(item)
                .toStdString());
        return v.isNull() ? "null" : QString::number(v.number).toStdString();
    }

    // Dereferences the pointer without a check, so the window must already have its distribution
    // object when this is called.
    static distribuicaorede::TDistribuicaoRede &Rede(TF_DigitacaoPedidoDetalhe &j)
    {
        return *j.DistribuicaoRede();
    }

    // The cell of column QUANTIDADE_k on the row of item `item`.
    static QModelIndex Celula(TF_DigitacaoPedidoDetalhe &j, double item, int k)
    {
        // `k` counts from 1 like the database columns, while ColunasQuantidade counts from 0,
        // hence the k - 1.
        distribuicaorede::TDistribuicaoRede &r = Rede(j);
        TDataSetModel *m = r.View->Model();
        const int coluna = r.View->ModelIndexOf(r.ColunasQuantidade[k - 1]);
        // The row is found by product code, as the grid shows it: 0501 for item 100 and 0900 for
        // whatever other item is asked for. A new item in the fixture needs its own code here.
        // View rows are turned into records first, since their order may differ. If nothing
        // matches, the index is invalid and callers must check it.
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->Value(m->RecordOfRow(row),
                         r.View->ModelIndexOf(r.View->GetColumnByFieldName(QStringLiteral("CODIGO_PRODUTO"))))
                    .ToString() == (item == 100 ? QLatin1String("0501") : QLatin1String("0900")))
                return m->index(row, coluna);
        return {};
    }

    // The quantity editor in sight, if any.
    static QLineEdit *Editor(TF_DigitacaoPedidoDetalhe &j)
    {
        // Hidden line edits may remain among the view's children, so the first visible one is
        // taken. A widget counts as visible only when its parents are too, so the distribution tab
        // must be the active page before a cell is put in editing.
        for (QLineEdit *e : Rede(j).View->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    // Types `texto` into a quantity cell and leaves it with Enter.
    static void Digita(TF_DigitacaoPedidoDetalhe &j, double item, int k, const QString &texto)
    {
        // The page is activated and its events processed before the cell is edited, otherwise the
        // editor would not be visible to Editor(). The ASSERT checks leave this helper and not the
        // calling test, which goes on with its own expectations.
        j.PageControl1->SetActivePage(j.tabDistribuicaoRede);
        QApplication::processEvents();
        TcxGridDBBandedTableView *v = Rede(j).View;
        const QModelIndex cell = Celula(j, item, k);
        ASSERT_TRUE(cell.isValid());
        v->setCurrentIndex(cell);
        v->edit(cell);
        QLineEdit *editor = Editor(j);
        ASSERT_NE(editor, nullptr);
        // Clearing first makes the typed text replace the old quantity. With an empty `texto`
        // nothing is typed, and Enter then confirms a cleared cell.
        editor->clear();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    static void Sai(TF_DigitacaoPedidoDetalhe &j)
    {
        // Enough by itself when the header has no unsaved change. A test that changed a header
        // field leaves through SaiSemGravar, because the window then asks about saving.
        QTest::mouseClick(j.B_Sair, Qt::LeftButton);
        ProcessPending();
    }
    // Leaves the window, answering No to saving the changes.
    void SaiSemGravar(TF_DigitacaoPedidoDetalhe &j)
    {
        // The answer has to be queued before the click, since the question comes up while the
        // click is still being handled.
        dialogs.Answer(mrNo);
        Sai(j);
    }
};

// The tab as the user sees it: "Destinos" at the right of its top panel,
// the grid below, and the total's two-word caption whole on two lines of
// the 32-pixel header within its 84 pixels.
TEST_F(DistribuicaoRede, AbaComDestinosADireitaEOTotalInteiro)
{
    Distribuido();
    Linha(1, 100, {{1, 301, 2}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.PageControl1->SetActivePage(j.tabDistribuicaoRede);
        j.MontaColunasDistribuicaoRede();
        ProcessPending();
        // Both rectangles are mapped to the tab's own coordinates, because the button and the grid
        // may sit in different panels and their own positions could not be compared.
        const QRect destinos(j.btnDestinos->mapTo(j.tabDistribuicaoRede, QPoint(0, 0)),
                             j.btnDestinos->size());
        EXPECT_GT(destinos.left(), j.tabDistribuicaoRede->width() / 2) << "at the right";
        EXPECT_LE(destinos.right(), j.tabDistribuicaoRede->width());
        const QRect grade(j.cxGridDistribuicaoRede->mapTo(j.tabDistribuicaoRede, QPoint(0, 0)),
                          j.cxGridDistribuicaoRede->size());
        EXPECT_GT(grade.top(), destinos.bottom()) << "the grid below the top panel";
        distribuicaorede::TDistribuicaoRede &r = Rede(j);
        TcxGridDBColumn *total = r.View->GetColumnByFieldName(QStringLiteral("TOTAL_DISTRIBUIDO"));
        ASSERT_NE(total, nullptr);
        // The caption keeps a run of three spaces between its words, and the header shows a line
        // break in their place. Both forms are checked because the two-line header depends on that
        // conversion.
        EXPECT_EQ(total->Caption(), QStringLiteral("Total   Distribuido"));
        const QString cabecalho =
            r.View->Model()
                ->headerData(r.View->ModelIndexOf(total), Qt::Horizontal, Qt::DisplayRole)
                .toString();
        EXPECT_EQ(cabecalho, QStringLiteral("Total\nDistribuido"));
        const QFontMetrics fm(r.View->horizontalHeader()->font());
        // Eight pixels are kept for the margins, so with the 84-pixel column each word may take at
        // most 76. The height check after the loop makes sure that both lines fit one above the
        // other.
        for (const QString &linha : cabecalho.split(QLatin1Char('\n')))
            EXPECT_LE(fm.horizontalAdvance(linha), total->Width() - 8) << linha.toStdString();
        EXPECT_GE(r.View->horizontalHeader()->height(), 2 * fm.lineSpacing());
        EXPECT_TRUE(
            j.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_distribuicao_rede.png"))));
        Sai(j);
    });
}

struct ColunasCase : casetable::NamedCase
{
    std::vector<std::tuple<int, double, double>> colunas; // (k, store, quantity)
    // In ascending k, because the test collects the visible columns from 1 to 50 and compares the
    // two lists in order. The caption is the store code, a carriage return and the start of the
    // trade name.
    std::vector<std::pair<int, const char *>> mostradas;  // (k, caption)
};

class MontaColunas : public DistribuicaoRede, public ::testing::WithParamInterface<ColunasCase>
{
};

TEST_P(MontaColunas, MostraUmaColunaPorLojaComOCodigoEOInicioDaFantasia)
{
    const ColunasCase &c = GetParam();
    Distribuido();
    // Item 100 gets its row even when the case has no stores, and item 101 is left without one on
    // purpose, so the rebuild has a row to create.
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
              {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(901)}, {"SEQUENCIAL_ITEM_PEDIDO", num(100)}});
    for (const auto &[k, loja, q] : c.colunas)
        db.exec(QStringLiteral("UPDATE TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = %2")
                    .arg(k)
                    .arg(loja)
                    .toStdString());
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        distribuicaorede::TDistribuicaoRede &r = Rede(j);
        std::vector<std::pair<int, std::string>> vistas;
        // All 50 quantity columns exist whatever the order has, and the rebuild only shows or
        // hides them. Walking through the whole range also catches a column that should have
        // stayed hidden.
        for (int k = 1; k <= 50; ++k)
            if (r.ColunasQuantidade[k - 1]->Visible())
                vistas.emplace_back(k, r.ColunasQuantidade[k - 1]->Caption().toStdString());
        std::vector<std::pair<int, std::string>> esperadas;
        for (const auto &[k, caption] : c.mostradas)
            esperadas.emplace_back(k, caption);
        EXPECT_EQ(vistas, esperadas);
        // The stores' band disappears when no store is chosen, while the fixed band keeps its 531
        // pixels in all cases.
        EXPECT_EQ(r.View->Bands(1)->Visible(), !c.mostradas.empty());
        EXPECT_EQ(r.View->Bands(0)->Width(), 531);
        if (!c.mostradas.empty()) {
            // The width follows the number of shown stores and not the highest column used: stores
            // in columns 1 and 3 give 160 pixels, and a single store in column 50 gives 80.
            // Automatic width is off, so the columns keep their size and are not squeezed into the
            // view.
            EXPECT_EQ(r.View->Bands(1)->Width(), 80 * int(c.mostradas.size()));
            EXPECT_FALSE(r.View->ColumnAutoWidth());
        }
        // The rebuild gave the item without a row one with the order's stores.
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", "SEQUENCIAL_ITEM_PEDIDO = 101"), 1);
        // The new row must repeat the store codes in the same column numbers, gaps included. A
        // column means one store for the whole order, and its caption would be wrong for a row
        // that had them in other places.
        for (const auto &[k, loja, q] : c.colunas)
            EXPECT_EQ(Coluna(QStringLiteral("CODIGO_CLIENTE_%1").arg(k).toLatin1().constData(), 101),
                      QString::number(loja).toStdString());
        Sai(j);
    });
}

// The trade name is cut at eleven characters: "Supermercado Central Norte" becomes "Supermercad",
// while "Loja" and "Gama" are shorter and stay whole. Column 50 covers the upper end of the range.
INSTANTIATE_TEST_SUITE_P(Lojas, MontaColunas,
                         ::testing::Values(ColunasCase{{"SemLojaSoAFaixaFixa"}, {}, {}},
                                           ColunasCase{{"FantasiaCortadaEmOnze"},
                                                       {{1, 301, 0}, {3, 302, 0}},
                                                       {{1, "301\rSupermercad"}, {3, "302\rLoja"}}},
                                           ColunasCase{
                                               {"ColunaCinquenta"}, {{50, 303, 0}}, {{50, "303\rGama"}}}),
                         casetable::CaseName);

// On a cancelled order the rebuild still creates the missing row for item 101 but leaves its store
// codes null, although item 100 has store 301 in column 1.
TEST_F(DistribuicaoRede, PedidoCanceladoNaoRecebeAsLojasNaReconstrucao)
{
    Distribuido();
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C'");
    Linha(1, 100, {{1, 301, 2}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        Sai(j);
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", "SEQUENCIAL_ITEM_PEDIDO = 101"), 1);
    EXPECT_EQ(Coluna("CODIGO_CLIENTE_1", 101), "null");
}

// A typed quantity against the item's ordered quantity: the unit item of 10
// with 3 already in column 2, the weight item of 25.5 kg.
struct DigitadaCase : casetable::NamedCase
{
    double item;
    // Typed with a decimal comma, as the user does, while `gravado` has the decimal point that
    // Coluna returns.
    const char *digitado;
    // Also decides whether an answer is queued for the message box, so a wrong value shows up in
    // the list of dialogs as well as in the stored quantity.
    bool recusado;
    const char *gravado; // QUANTIDADE_1 afterwards
};

class QuantidadeDigitada : public DistribuicaoRede, public ::testing::WithParamInterface<DigitadaCase>
{
};

// The typed value replaces the cell's old one in the sum. Item 100 has 4 and 3 stored and 10
// ordered, so 7 is accepted because 7 + 3 = 10. Had the old 4 still counted, the sum would be 14
// and the entry refused.
TEST_P(QuantidadeDigitada, TotalAcimaDoPedidoERecusadoNoEditor)
{
    const DigitadaCase &c = GetParam();
    Distribuido();
    Linha(1, 100, {{1, 301, 4}, {2, 302, 3}});
    // Store 302 has no quantity on this row, and a null must count as 0 for 25.5 kg to be accepted
    // in column 1.
    Linha(2, 101, {{1, 301, 1}, {2, 302, -1}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        if (c.recusado)
            dialogs.Answer(mrOk);
        Digita(j, c.item, 1, QString::fromUtf8(c.digitado));
        EXPECT_EQ(dialogs.Texts(), c.recusado ? QStringList{TotalAcima} : QStringList{});
        // After a refusal the stored quantity must be the one from before, 4 for item 100 and 1
        // for item 101.
        EXPECT_EQ(Coluna("QUANTIDADE_1", c.item), c.gravado);
        if (c.recusado) {
            // Still in editing: the user types a smaller quantity over it.
            QLineEdit *editor = Editor(j);
            ASSERT_NE(editor, nullptr) << "the cell stays in editing";
            editor->clear();
            QTest::keyClicks(editor, "1");
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            // The second entry fits, 1 + 3 = 4 of 10 units for item 100, and no further answer is
            // queued, so it has to go through without a message.
            EXPECT_EQ(Coluna("QUANTIDADE_1", c.item), "1");
        }
        Sai(j);
    });
}

INSTANTIATE_TEST_SUITE_P(Totais, QuantidadeDigitada,
                         ::testing::Values(DigitadaCase{{"IgualAoPedidoAceito"}, 100, "7", false, "7"},
                                           DigitadaCase{{"MilesimoAcimaRecusado"}, 100, "7,001", true, "4"},
                                           DigitadaCase{{"CelulaLimpaContaZero"}, 100, "", false, "null"},
                                           DigitadaCase{{"PesoEmQuilosAceito"}, 101, "25,5", false, "25.5"},
                                           DigitadaCase{{"PesoAcimaRecusado"}, 101, "25,501", true, "1"}),
                         casetable::CaseName);

// Esc in an open quantity editor gives the cell back and leaves the window
// open; only the next Esc reaches the window's "Sair".
TEST_F(DistribuicaoRede, EscNoEditorCancelaACelulaSemSairDaJanela)
{
    Distribuido();
    Linha(1, 100, {{1, 301, 4}, {2, 302, 3}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        j.PageControl1->SetActivePage(j.tabDistribuicaoRede);
        QApplication::processEvents();
        TcxGridDBBandedTableView *v = Rede(j).View;
        const QModelIndex cell = Celula(j, 100, 1);
        ASSERT_TRUE(cell.isValid());
        // The displayed text is kept so that the comparison after Esc covers what the user sees,
        // and the stored value is checked separately once the window has closed.
        const QString antes = cell.data().toString();
        v->setCurrentIndex(cell);
        v->edit(cell);
        ASSERT_NE(Editor(j), nullptr);
        Editor(j)->clear();
        QTest::keyClicks(Editor(j), "6");
        // The key goes to the editor, as it would with the focus there. If the editor let it pass
        // on after cancelling, the window would take it as its own Esc and close, which the
        // visibility check would show.
        QTest::keyClick(Editor(j), Qt::Key_Escape);
        ProcessPending();
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(Editor(j), nullptr) << "the edit is cancelled";
        EXPECT_EQ(cell.data().toString(), antes);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
        Sai(j);
    });
    EXPECT_EQ(Coluna("QUANTIDADE_1", 100), "4");
}

// Typing the stores' quantities of an item one after the other: each cell
// is written at once, and Tab goes on to the next store's cell in editing.
TEST_F(DistribuicaoRede, TabPassaDeLojaEmLojaDigitandoAsQuantidades)
{
    Distribuido();
    // All three quantities start as null, so the editors open empty and the digits can be typed
    // without clearing them first.
    Linha(1, 100, {{1, 301, -1}, {2, 302, -1}, {3, 303, -1}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        j.PageControl1->SetActivePage(j.tabDistribuicaoRede);
        QApplication::processEvents();
        TcxGridDBBandedTableView *v = Rede(j).View;
        const QModelIndex primeira = Celula(j, 100, 1);
        ASSERT_TRUE(primeira.isValid());
        v->setCurrentIndex(primeira);
        v->edit(primeira);
        for (const char *quantidade : {"2", "3", "1"}) {
            // The editor is looked up again in each round, because Tab closes one cell's editor
            // and opens another's. The quantities add up to 2 + 3 + 1 = 6 of 10 units, so no
            // refusal interrupts the sequence.
            QLineEdit *editor = Editor(j);
            ASSERT_NE(editor, nullptr) << "the next store's cell is in editing";
            QTest::keyClicks(editor, quantidade);
            QTest::keyClick(editor, Qt::Key_Tab);
            ProcessPending();
        }
        j.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_distribuicao_tab.png")));
        // The last Tab may have opened another editor. It is cancelled here so that leaving the
        // window does not meet a cell still in editing.
        if (QLineEdit *editor = Editor(j))
            QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
        Sai(j);
    });
    EXPECT_EQ(Coluna("QUANTIDADE_1", 100), "2");
    EXPECT_EQ(Coluna("QUANTIDADE_2", 100), "3");
    EXPECT_EQ(Coluna("QUANTIDADE_3", 100), "1");
}

TEST_F(DistribuicaoRede, LinhaAcimaDoPedidoReduzidoERecusadaAoGravar)
{
    Distribuido();
    Linha(1, 100, {{1, 301, 8}});
    // The order is reduced behind the distribution, so the row already exceeds it before anything
    // is typed: 8 distributed against 5 ordered.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE = 5 WHERE SEQUENCIAL_ITEM_PEDIDO = 100");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        TQuery *q = j.Q_ItemDistribuicaoRede;
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_PRODUTO"), Variant("0501")));
        q->Edit();
        // Zero adds nothing to the total, yet the post is refused, since the whole row is summed,
        // 8 + 0 against 5. This goes through the query and not through a cell editor, so the limit
        // is shown to hold at the post too.
        q->FieldByName(QStringLiteral("QUANTIDADE_2"))->SetAsFloat(0);
        dialogs.Answer(mrOk);
        EXPECT_THROW(q->Post(), EAbort);
        EXPECT_EQ(dialogs.Texts(), QStringList{TotalAcima});
        // The refused post leaves the record in edit. It has to be cancelled before the window can
        // be left normally.
        EXPECT_EQ(q->State(), dsEdit);
        q->Cancel();
        Sai(j);
    });
    EXPECT_EQ(Coluna("QUANTIDADE_1", 100), "8");
}

TEST_F(DistribuicaoRede, ItemDePesoSemPesoMostraUm)
{
    Distribuido();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        TQuery *q = j.Q_ItemDistribuicaoRede;
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_PRODUTO"), Variant("0900")));
        // With no product weight and no average stock weight, the number of units cannot be worked
        // out from the 25.5 kg, and the grid shows 1. The stored unit type "P" is shown as "KG"
        // and the kilograms go to PESO_ITEM.
        EXPECT_EQ(q->FieldByName(QStringLiteral("QUANTIDADE_ITEM"))->AsFloat(), 1);
        EXPECT_EQ(q->FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA"))->AsString(), QStringLiteral("KG"));
        EXPECT_EQ(q->FieldByName(QStringLiteral("PESO_ITEM"))->AsFloat(), 25.5);
        ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_PRODUTO"), Variant("0501")));
        EXPECT_EQ(q->FieldByName(QStringLiteral("PESO_ITEM"))->AsFloat(), 15) << "10 units of 1.5 kg";
        Sai(j);
    });
}

// Ticking the box: in edit the flag follows it and the tab shows or hides;
// the stored distribution goes only when the header is saved with 0.
TEST_F(DistribuicaoRede, CaixaMostraAAbaEMudaOIndicadorSoEmEdicao)
{
    Distribuido();
    Linha(1, 100, {{1, 301, 2}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.ckbDistribuicaoRede->Enabled());
        EXPECT_TRUE(j.ckbDistribuicaoRede->Checked());
        EXPECT_TRUE(j.tabDistribuicaoRede->TabVisible());
        EXPECT_TRUE(j.Q_ItemDistribuicaoRede->Active());
        // Two records although a single distribution row is stored: the query lists the order's
        // items, with or without a row. Opening the window and ticking the box create no row
        // either, as the final count of 1 shows, because the rebuild is not called here.
        EXPECT_EQ(j.Q_ItemDistribuicaoRede->RecordCount(), 2);

        // Takes the header out of edit, so that the box can be seen to act on the tab and the
        // query without touching the field.
        j.MainTable->Cancel();
        j.ckbDistribuicaoRede->SetChecked(false);
        EXPECT_FALSE(j.tabDistribuicaoRede->TabVisible());
        EXPECT_FALSE(j.Q_ItemDistribuicaoRede->Active());
        EXPECT_EQ(Campo("DISTRIBUICAO_REDE")->AsInteger(), 1) << "not in edit: the flag stays";

        j.MainTable->Edit();
        j.ckbDistribuicaoRede->SetChecked(true);
        EXPECT_TRUE(j.tabDistribuicaoRede->TabVisible());
        EXPECT_TRUE(j.Q_ItemDistribuicaoRede->Active());
        j.ckbDistribuicaoRede->SetChecked(false);
        EXPECT_EQ(Campo("DISTRIBUICAO_REDE")->AsInteger(), 0);
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 1) << "deleted only by the save";
        // The flag was changed from 1 to 0 in the record, so the window asks about saving, and the
        // No keeps the stored distribution.
        SaiSemGravar(j);
    });
}

// The stores dialog over order 10, made as "Destinos" makes it.
class LojasDaRede : public DistribuicaoRede
{
protected:
    // Clicks "Destinos" and runs `acao` in the dialog.
    void Destinos(const std::function<void(TF_DigitacaoPedidoDetalhesRedeLojas &)> &acao)
    {
        // The script is set up before the click, because the click does not return while the modal
        // dialog is open. `acao` must therefore close the dialog itself, with B_Sair or
        // B_Adicionar. The global pointer is valid inside `acao` and must be null afterwards,
        // which shows that the dialog was released.
        Distribuido();
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            ModalScript script;
            script.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhesRedeLojas); });
            QTest::mouseClick(j.btnDestinos, Qt::LeftButton);
            ProcessPending();
            EXPECT_EQ(script.Pending(), 0) << "the dialog did not open";
            EXPECT_EQ(F_DigitacaoPedidoDetalhesRedeLojas, nullptr);
            Sai(j);
        });
    }

    static QStringList Lista(TF_DigitacaoPedidoDetalhesRedeLojas &d, const char *campo)
    {
        // Returns the values in the order of the view's rows, so it serves to check the sorting as
        // well as the contents. These are the model's values and not the formatted text, which is
        // read through data() where the mask matters.
        QStringList valores;
        TcxGridDBTableView *v = d.cxGridRedesLojasDBTV;
        const int coluna = v->ModelIndexOf(v->GetColumnByFieldName(QLatin1String(campo)));
        for (int row = 0; row < v->Model()->rowCount(); ++row)
            valores << v->Model()->Value(v->Model()->RecordOfRow(row), coluna).ToString();
        return valores;
    }

    // Ticks or unticks the store as a click on its check box does.
    static void Marca(TF_DigitacaoPedidoDetalhesRedeLojas &d, double loja, bool marca)
    {
        // The row is looked up by store code at each call, so the caller need not know the list's
        // order. Column 0 holds the check box. The result of setData is not examined: a refused
        // tick is seen in SELECIONADO, in Contador and in the message.
        const int row = int(Lista(d, "CODIGO_CLIENTE").indexOf(QString::number(loja)));
        ASSERT_GE(row, 0);
        d.cxGridRedesLojasDBTV->Model()->setData(d.cxGridRedesLojasDBTV->Model()->index(row, 0),
                                                 marca ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
};

TEST_F(LojasDaRede, ListaARedeComAsEscolhidasPrimeiroESituacao)
{
    Linha(1, 100, {{2, 303, 1}});
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Redes Lojas"));
        // 303 in the distribution first; then by company name; the head
        // office (no CGC_MATRIZ) and the other network are not stores.
        EXPECT_EQ(Lista(d, "CODIGO_CLIENTE"), (QStringList{"303", "301", "302", "304", "100"}));
        EXPECT_EQ(Lista(d, "SELECIONADO"), (QStringList{"1", "0", "0", "0", "0"}));
        EXPECT_EQ(Lista(d, "DESCRICAO_SIT_CLIENTE"),
                  (QStringList{"Desbloqueado", "Desbloqueado", "Desbloqueado", "Bloqueado", "Desbloqueado"}));
        // The counter starts from the stores already in the distribution, not from 0, or the limit
        // of 50 would be counted wrongly.
        EXPECT_EQ(d.Contador, 1);
        // A store's CNPJ as the lists show it.
        TcxGridDBTableView *v = d.cxGridRedesLojasDBTV;
        const int cnpj = v->ModelIndexOf(v->GetColumnByFieldName("CGC"));
        EXPECT_EQ(v->Model()->index(4, cnpj).data().toString(), QStringLiteral("22.222.222/0001-00"));
        QTest::mouseClick(d.B_Sair, Qt::LeftButton);
    });
}

TEST_F(LojasDaRede, LojaBloqueadaRecusadaEDesmarcarMarcarAceito)
{
    Linha(1, 100, {{1, 304, 2}}); // chosen, blocked afterwards
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        // A store that was chosen before it was blocked still comes ticked and at the top of the
        // list.
        EXPECT_EQ(Lista(d, "SELECIONADO").first(), "1");
        Marca(d, 304, false);
        EXPECT_EQ(d.Contador, 0);
        // Queued after the unticking, which must pass without a message. The block is checked when
        // a store is ticked, so taking a blocked store out works but putting it back does not.
        dialogs.Answer(mrOk);
        Marca(d, 304, true);
        EXPECT_EQ(dialogs.Texts(), QStringList{"ATENÇÃO! O Cliente está Bloqueado. Por favor verifique."});
        EXPECT_EQ(Lista(d, "SELECIONADO").first(), "0");
        EXPECT_EQ(d.Contador, 0);
        // Ticking, unticking and ticking again must count the store once, so the counter ends at 1
        // and not at 2 or 3.
        Marca(d, 301, true);
        Marca(d, 301, false);
        Marca(d, 301, true);
        EXPECT_EQ(d.Contador, 1);
        QTest::mouseClick(d.B_Sair, Qt::LeftButton);
    });
    EXPECT_EQ(Coluna("CODIGO_CLIENTE_1", 100), "304") << "Sair writes nothing";
}

TEST_F(LojasDaRede, QuinquagesimaPrimeiraLojaRecusada)
{
    db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CGC_MATRIZ"}, 49, [](int i) {
        return testdb::Row{num(1000 + i), text("Loja " + std::to_string(1000 + i)), text(MatrizRede)};
    });
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
              {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(901)}, {"SEQUENCIAL_ITEM_PEDIDO", num(100)}});
    // Columns 1 to 49 take stores 1000 to 1048 and column 50 takes 301, so the order starts
    // exactly at the limit with no free column.
    for (int k = 1; k <= 49; ++k)
        db.exec(QStringLiteral("UPDATE TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = %2")
                    .arg(k)
                    .arg(999 + k)
                    .toStdString());
    db.exec("UPDATE TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_50 = 301");
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        EXPECT_EQ(d.Contador, 50);
        dialogs.Answer(mrOk);
        Marca(d, 302, true);
        EXPECT_EQ(dialogs.Texts(), QStringList{"ATENÇÃO! É permitido selecionar apenas 50 Lojas para a "
                                               "distribuição. Por favor verifique."});
        // Unticking 301 brings the counter to 49, so 302, refused a moment before, is now accepted
        // as the fiftieth.
        Marca(d, 301, false);
        Marca(d, 302, true);
        EXPECT_EQ(d.Contador, 50);
        QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
    });
    EXPECT_EQ(Coluna("CODIGO_CLIENTE_50", 100), "302") << "the column 301 left";
}

// Stores 301, 302, 303 in columns 1 to 3 with quantities; 302 unticked,
// 304 and 100 ticked: each new store takes the lowest free column, and the
// unticked store's quantities go with its code.
TEST_F(LojasDaRede, NovasLojasNasColunasLivresSemHerdarQuantidades)
{
    // Without the block history 304 can be ticked. Otherwise it would be refused and there would
    // be just one new store to place.
    db.exec("DELETE FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    Linha(1, 100, {{1, 301, 1}, {2, 302, 2}, {3, 303, 3}});
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        Marca(d, 302, false);
        Marca(d, 304, true);
        Marca(d, 100, true);
        QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
    });
    // Unticking 302 frees column 2, which 304 takes, and 100 goes to column 4, the next free one.
    // QUANTIDADE_2 was 2 and must become null, or 304 would receive the units meant for 302.
    // Stores 301 and 303 keep their columns and quantities. Item 101 gets the same stores without
    // any quantity, because its row is new.
    const struct
    {
        const char *coluna;
        const char *item100;
        const char *item101;
    } esperado[] = {{"CODIGO_CLIENTE_1", "301", "301"},   {"QUANTIDADE_1", "1", "null"},
                    {"CODIGO_CLIENTE_2", "304", "304"},   {"QUANTIDADE_2", "null", "null"},
                    {"CODIGO_CLIENTE_3", "303", "303"},   {"QUANTIDADE_3", "3", "null"},
                    {"CODIGO_CLIENTE_4", "100", "100"},   {"QUANTIDADE_4", "null", "null"},
                    {"CODIGO_CLIENTE_50", "null", "null"}};
    for (const auto &e : esperado) {
        EXPECT_EQ(Coluna(e.coluna, 100), e.item100) << e.coluna;
        EXPECT_EQ(Coluna(e.coluna, 101), e.item101) << e.coluna;
    }
}

// The confirmation of the stores is one unit: a failure at any of its
// writes, once or from then on, aborting the statement or ending the
// transaction, leaves every table as it was and shows the error, and the
// dialog stays open with the user's ticks. Stores 301 to 303 in columns 1
// to 3; 302 unticked, 304 and 100 ticked, as above.
struct FalhaLojasCase : casetable::NamedCase
{
    testdb::FaultRepeat repeat;
    testdb::FaultEffect effect;
};

class FalhaLojasDaRede : public LojasDaRede, public ::testing::WithParamInterface<FalhaLojasCase>
{
protected:
    // Brings the distribution back to the same start before each round. The previous round's
    // closing rebuild may have created a row for item 101, and with that row present one of the
    // counted writes would no longer happen. The delete also frees key 901 for Linha.
    void Inicial()
    {
        db.exec("DELETE FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE");
        Linha(1, 100, {{1, 301, 1}, {2, 302, 2}, {3, 303, 3}});
    }

    // Leaves four stores ticked: 301, 303, 304 and 100.
    static void Escolhe(TF_DigitacaoPedidoDetalhesRedeLojas &d)
    {
        Marca(d, 302, false);
        Marca(d, 304, true);
        Marca(d, 100, true);
    }
};

TEST_P(FalhaLojasDaRede, UmaFalhaEmQualquerEscritaDeixaTudoComoEstava)
{
    const FalhaLojasCase &c = GetParam();
    db.exec("DELETE FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    Inicial();
    int escritas = 0;
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        Escolhe(d);
        // With 0 no write is made to fail, and the object serves to count them. The count is read
        // inside the dialog's script, so the writes of the rebuild that follows the dialog are not
        // included.
        testdb::WriteFault conta(db, 0);
        QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
        escritas = conta.writes();
    });
    // A row for item 101, then 302's column emptied and 304's and 100's
    // written, each on both items' rows.
    ASSERT_EQ(escritas, 7);
    // The exact count above also protects this loop, which would pass without testing anything if
    // no writes had been counted. Each round fails a different write, from the first to the
    // seventh, starting from the same rows.
    for (int n = 1; n <= escritas; ++n) {
        Inicial();
        Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
            Escolhe(d);
            // Taken with the dialog already open, so that whatever was written on the way to it is
            // not mistaken for a change made by the confirmation.
            const testdb::TableSnapshot antes = testdb::SnapshotTables(db);
            {
                // The inner block ends the fault before the tables are compared and the dialog is
                // left. A fault that lasts from one write onwards would otherwise also hit the
                // rebuild that follows the dialog.
                testdb::WriteFault falha(db, n, c.repeat, c.effect);
                dialogs.Answer(mrOk);
                QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
                ProcessPending();
                // Proves that the write numbered n was reached. Without it, a round in which
                // nothing failed could not be told from one that was undone correctly.
                EXPECT_TRUE(falha.fired()) << "write " << n;
            }
            EXPECT_EQ(testdb::ChangedTables(antes, testdb::SnapshotTables(db)), std::vector<std::string>{})
                << "write " << n;
            EXPECT_TRUE(dialogs.Texts().join('\n').contains(QLatin1String(testdb::injectedFaultMessage)))
                << "write " << n << ": " << dialogs.Texts().join('|').toStdString();
            EXPECT_TRUE(d.isVisible()) << "write " << n;
            EXPECT_EQ(Lista(d, "SELECIONADO").count(QStringLiteral("1")), 4) << "the ticks stay";
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
    }
}

// Both repeats are combined with both effects. A fault that persists also covers writes attempted
// after the first error, and an ended transaction covers the case where the database has already
// dropped the earlier writes.
INSTANTIATE_TEST_SUITE_P(Falhas, FalhaLojasDaRede,
                         ::testing::Values(FalhaLojasCase{{"UmaVezDesfazOComando"},
                                                          testdb::FaultRepeat::Once,
                                                          testdb::FaultEffect::AbortStatement},
                                           FalhaLojasCase{{"UmaVezEncerraATransacao"},
                                                          testdb::FaultRepeat::Once,
                                                          testdb::FaultEffect::EndTransaction},
                                           FalhaLojasCase{{"DaliEmDianteDesfazOComando"},
                                                          testdb::FaultRepeat::FromThenOn,
                                                          testdb::FaultEffect::AbortStatement},
                                           FalhaLojasCase{{"DaliEmDianteEncerraATransacao"},
                                                          testdb::FaultRepeat::FromThenOn,
                                                          testdb::FaultEffect::EndTransaction}),
                         casetable::CaseName);

// Every statement of the distribution, the grid, its writes, the column
// lookup and the stores dialog's list and writes, carries the record
// window's program tag.
TEST_F(LojasDaRede, TodoComandoDaDistribuicaoLevaAEtiquetaDoPrograma)
{
    testdb::StatementLog log(db, database);
    db.exec("DELETE FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    Linha(1, 100, {{1, 301, 1}, {2, 302, 2}});
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        Marca(d, 302, false);
        Marca(d, 303, true);
        QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
    });
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.MontaColunasDistribuicaoRede();
        Digita(j, 100, 1, QStringLiteral("3"));
        Sai(j);
    });
    // Stops the test if the typed quantity was not stored, since the log would then lack the
    // grid's own write and the tag check would cover less than it should.
    ASSERT_EQ(Coluna("QUANTIDADE_1", 100), "3");
    const std::vector<std::string> enviados = log.naming("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    // A minimum number of statements is asked for because the loop below would accept an empty
    // log.
    EXPECT_GE(enviados.size(), 5u);
    for (const std::string &sql : enviados)
        EXPECT_TRUE(testdb::HasProgramTag(sql)) << sql;
}

TEST_F(LojasDaRede, ConfirmarSemMudancaDaLinhaATodoItemSemGravarLojas)
{
    Linha(1, 100, {{1, 301, 1}});
    Destinos(
        [&](TF_DigitacaoPedidoDetalhesRedeLojas &d) { QTest::mouseClick(d.B_Adicionar, Qt::LeftButton); });
    // The single row became two: confirming gives item 101 a row even though no tick changed, and
    // item 100 keeps its quantity of 1.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 2);
    EXPECT_EQ(Coluna("QUANTIDADE_1", 100), "1");
    // The rebuild after the dialog wrote the order's stores on the new row.
    EXPECT_EQ(Coluna("CODIGO_CLIENTE_1", 101), "301");
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", "CODIGO_CLIENTE_2 IS NOT NULL"), 0);
}

TEST_F(LojasDaRede, NenhumaLojaApagaADistribuicao)
{
    Linha(1, 100, {{1, 301, 1}});
    Linha(2, 101, {{1, 301, 2}});
    Destinos([&](TF_DigitacaoPedidoDetalhesRedeLojas &d) {
        Marca(d, 301, false);
        EXPECT_EQ(d.Contador, 0);
        // Confirming with no store ticked is accepted and clears the stores and quantities of both
        // items. The check that follows looks at the contents and not at the number of rows, which
        // the rebuild creates again.
        QTest::mouseClick(d.B_Adicionar, Qt::LeftButton);
    });
    // The rebuild gives the items empty rows again.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
                       "CODIGO_CLIENTE_1 IS NOT NULL OR QUANTIDADE_1 IS NOT NULL"),
              0);
}

// "Destinos" when the dialog's store list cannot be read as it shows (the
// header not in edit, so nothing is saved first): the error is shown, and
// once the user leaves the dialog it is released and the grid rebuilt.
TEST_F(LojasDaRede, ErroNoDialogoAindaOLiberaEReconstroiAGrade)
{
    Distribuido();
    Linha(1, 100, {{2, 303, 1}});
    // The dialog's list needs this table for the blocked status, so its query fails while the
    // dialog is being shown.
    db.exec("DROP TABLE TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Done before the click and with the window at hand, which is why this test does not use
        // the Destinos helper.
        lista->MainTable->Cancel();
        ModalScript script;
        script.Then([&](TForm &) {
            EXPECT_EQ(dialogs.Texts(), QStringList{"ORA-00942: table or view does not exist"});
            QTest::mouseClick(F_DigitacaoPedidoDetalhesRedeLojas->B_Sair, Qt::LeftButton);
        });
        dialogs.Answer(mrOk);
        QTest::mouseClick(j.btnDestinos, Qt::LeftButton);
        ProcessPending();
        EXPECT_EQ(script.Pending(), 0) << "the dialog did not open";
        EXPECT_EQ(F_DigitacaoPedidoDetalhesRedeLojas, nullptr);
        // A null global pointer alone would not show that the form is gone, so the window's
        // children are searched for one left behind.
        EXPECT_TRUE(j.findChildren<TF_DigitacaoPedidoDetalhesRedeLojas *>().isEmpty());
        distribuicaorede::TDistribuicaoRede &r = Rede(j);
        // Index 1 is column 2, where store 303 was placed. Its caption shows that the rebuild ran
        // in spite of the error.
        EXPECT_TRUE(r.ColunasQuantidade[1]->Visible());
        EXPECT_EQ(r.ColunasQuantidade[1]->Caption(), QStringLiteral("303\rGama"));
        EXPECT_EQ(Coluna("CODIGO_CLIENTE_2", 101), "303") << "rebuilt: the new row has the order's store";
        Sai(j);
    });
}

// A header the save refuses: no dialog, the header still in edit, nothing
// written.
TEST_F(LojasDaRede, GravacaoRecusadaNaoAbreODialogo)
{
    Distribuido();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The limit is set to 5 and the discount to 5.5, so the save that "Destinos" makes first
        // is refused.
        j.promocional_ate = 5;
        Campo("DESCONTO_PROMOCIONAL")->SetValue(Variant(5.5));
        ModalScript semDialogo; // a modal dialog here fails the test
        dialogs.Answer(mrOk);
        QTest::mouseClick(j.btnDestinos, Qt::LeftButton);
        ProcessPending();
        EXPECT_EQ(dialogs.Texts(), QStringList{"O desconto promocional informado é maior que o desconto "
                                               "promocional máximo permitido."});
        EXPECT_EQ(F_DigitacaoPedidoDetalhesRedeLojas, nullptr);
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        // The order has two items and no distribution rows at the start. A rebuild would have
        // created one for each, so a count of 0 shows that it did not run.
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0) << "no rebuild either";
        SaiSemGravar(j);
    });
    EXPECT_EQ(
        db.value("SELECT NVL(DESCONTO_PROMOCIONAL, 0) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10")
            .number,
        0);
}

// A head office's own order: its network is the customers whose head
// office is its tax number.
TEST_F(LojasDaRede, RedeDaMatrizSaoOsClientesDoSeuCgc)
{
    // Stands in for the record window with the little the dialog needs from it. Saving and
    // rebuilding do nothing, because this test only reads the list of stores.
    struct PedidoDaMatriz : distribuicaorede::PedidoDaDistribuicao
    {
        std::unique_ptr<TQuery> q;
        // Dereferences `q`, so the query must be created and opened before the dialog uses the
        // header.
        TQuery &Cabecalho() const override { return *q; }
        void Grava() override {}
        void CompletaDistribuicaoRede() override {}
    } pedido;
    // The order now belongs to 300, which has no CGC_MATRIZ. The network has to come from its own
    // CGC, and the result is the same set of stores as for an order of store 100.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_CLIENTE = 300");
    pedido.q = std::make_unique<TQuery>();
    pedido.q->DatabaseName = QStringLiteral("Data_Base");
    // The header brings the order's key alone, so the dialog has to find the customer and the
    // network in the database from that key.
    pedido.q->SQL->SetText(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO"));
    pedido.q->Open();
    FormPtr<TF_DigitacaoPedidoDetalhesRedeLojas> d(new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, pedido));
    // Called directly because the form is not run as a modal dialog here, and the list is loaded
    // when it shows.
    d->FormShow(d.get());
    // No store is chosen yet, so none is moved to the top and the company name alone decides:
    // Alfa, Beta, Delta, Gama, Mercado. That is why 304 comes before 303 here.
    EXPECT_EQ(Lista(*d, "CODIGO_CLIENTE"), (QStringList{"301", "302", "304", "303", "100"}))
        << "by company name";
}

// An item posted on a distributed order gets a row with the order's stores;
// a deleted item takes its row with it.
class ItensDistribuidos : public ItensPedido
{
};

TEST_F(ItensDistribuidos, ItemNovoRecebeAsLojasEItemExcluidoPerdeALinha)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
    // Stores in columns 1 and 7, with a gap between them, show that the new item's row copies the
    // codes by column number and does not pack them together. The quantity of 4 belongs to item
    // 100 and must not be copied.
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(901)},
                                                     {"SEQUENCIAL_ITEM_PEDIDO", num(100)},
                                                     {"CODIGO_CLIENTE_1", num(301)},
                                                     {"QUANTIDADE_1", num(4)},
                                                     {"CODIGO_CLIENTE_7", num(307)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            TypeOver(w.Codigo_Produto, "0600");
            TypeOver(w.DBEdit2, "5");
            TypeOver(w.DBEdit3, "12,50");
            Sai(w);
        });
        // The new item's key is not known beforehand, so it is found as the one that is not 100.
        // This works while the fixture has no other item.
        const double item = db.value("SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO WHERE "
                                     "SEQUENCIAL_ITEM_PEDIDO <> 100")
                                .number;
        const std::string linha = "SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(int(item));
        // Checked with the record window still open, so the row must come from posting the item
        // and not from closing or saving the order.
        EXPECT_EQ(
            db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
                     linha +
                         " AND CODIGO_CLIENTE_1 = 301 AND CODIGO_CLIENTE_7 = 307 AND QUANTIDADE_1 IS NULL"),
            1);

        // The deletion acts on the current record, so the cursor has to be on the new item first,
        // or item 100 would be the one removed.
        ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(item)));
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", linha), 0);
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 1) << "the other item keeps its row";
        j.B_Sair->Click();
    });
}

} // namespace
