// A table view's detail level: the items of an expanded order nested under
// its row, as the user expands, collapses and moves through them.

#include "DBFixture.h"
#include "DataSetModel.h"
#include "GridStyles.h"
#include "TField.h"
#include "cxGrid.h"

#include <QHeaderView>
#include <QTest>

namespace {

// One grid holds both views, the orders and their items, each with its own query and data source.
// Rows() turns the whole display into a list of strings, so a test compares everything the user
// would see at once.
class GridDetailLevel : public DBFixture
{
protected:
    GridDetailLevel()
        : DBFixture(R"(
            CREATE TABLE TELVO.TESTE_ITEM (
              ITEM   NUMBER(10) NOT NULL,
              PEDIDO NUMBER(10),
              NOME   VARCHAR2(40),
              VALOR  NUMBER(12,2),
              CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (ITEM));
        )")
    {
        // Order 1 has two items that add up to its 100, order 3 has one, and order 2 has none,
        // which gives the tests an empty detail to expand.
        AddOrder(1, "Carne", 100);
        AddOrder(2, "Frango", 20);
        AddOrder(3, "Suino", 7);
        AddItem(10, 1, "Picanha", 60);
        AddItem(11, 1, "Alcatra", 40);
        AddItem(30, 3, "Lombo", 7);
        OpenOrders();
        itens.DatabaseName = QStringLiteral("Data_Base");
        // Reads the items of all orders with no filter; the detail level picks those of each order
        // by PEDIDO.
        itens.SQL->SetText(QStringLiteral("SELECT * FROM TELVO.TESTE_ITEM ORDER BY ITEM"));
        itens.Open();
        fonteItens.SetDataSet(&itens);

        grid = new TcxGrid(&form);
        grid->SetBounds(0, 0, 500, 300);
        pedidos = new TcxGridDBTableView(grid, &form);
        pedidos->SetDataSource(&source);
        // ID must stay the first column, since RowOfOrder and Rows recognise an order by the text
        // in column 0.
        for (const char *f : {"ID", "NOME"})
            pedidos->CreateColumn()->SetFieldName(f);
        detalhe = new TcxGridDBTableView(grid, &form);
        detalhe->SetDataSource(&fonteItens);
        for (const char *f : {"NOME", "VALOR"})
            detalhe->CreateColumn()->SetFieldName(f);
        // Only this column gets a caption; the other shows its field name, so the nested caption
        // line reads "Produto|VALOR".
        detalhe->GetColumnByFieldName("NOME")->SetCaption(QStringLiteral("Produto"));
        detalhe->SetFooter(true);
        detalhe->AddFooterSummary(detalhe->GetColumnByFieldName("VALOR"), skSum, QStringLiteral(",0.00"));
        // Ties an item to the order whose ID equals its PEDIDO.
        pedidos->SetDetailLevel(detalhe, QStringLiteral("ID"), QStringLiteral("PEDIDO"));
        ShowForm();
    }

    void AddItem(int item, int pedido, const std::string &nome, double valor)
    {
        db.insert("TELVO.TESTE_ITEM", {{"ITEM", testdb::num(item)},
                                       {"PEDIDO", testdb::num(pedido)},
                                       {"NOME", testdb::text(nome)},
                                       {"VALOR", testdb::num(valor)}});
    }

    // Searches by the displayed key and returns -1 when no row shows it. Row numbers shift
    // whenever an order above is expanded or collapsed, so ask again after each change instead of
    // keeping the result.
    int RowOfOrder(int id) const
    {
        for (int row = 0; row < pedidos->RowCount(); ++row)
            if (pedidos->Model()->index(row, 0).data().toString() == QString::number(id))
                return row;
        return -1;
    }

    // The rows as the user reads them: an order's key, or under an
    // expanded order the texts of its nested line, cells joined by "|".
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < pedidos->RowCount(); ++row) {
            // A negative detail line marks an order's own row; the caption, item, "no data" and
            // footer lines of an expanded order all count as nested.
            if (pedidos->Model()->DetailLineOfRow(row) < 0) {
                rows << pedidos->Model()->index(row, 0).data().toString();
                continue;
            }
            QStringList cells;
            for (int c = 0; c < detalhe->Model()->columnCount(); ++c)
                cells << pedidos->NestedText(row, c);
            // The two leading spaces tell a nested line from an order's key, as in "  Picanha|60".
            rows << QStringLiteral("  ") + cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Toggles an order: the same click expands a collapsed one and collapses an expanded one. The
    // row must be scrolled into view, because the point is worked out in the header's viewport.
    void ClickRowHeader(int row)
    {
        QHeaderView *header = pedidos->verticalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2));
    }

    TQuery itens;
    TDataSource fonteItens;
    TcxGrid *grid = nullptr;
    TcxGridDBTableView *pedidos = nullptr;
    TcxGridDBTableView *detalhe = nullptr;
};

TEST_F(GridDetailLevel, ExpandingNestsTheItemsUnderTheirOrderAndCollapsingTakesThemAway)
{
    // The message fills the first cell and the second is empty, which leaves the bar at the end.
    const QString semDados = QStringLiteral("  ") + NoDataText() + QStringLiteral("|");
    EXPECT_EQ(Rows(), QStringList({"1", "2", "3"}));
    // The detail view is never shown as a widget of its own; its content appears only as nested
    // lines.
    EXPECT_FALSE(detalhe->isVisibleTo(&form));

    ClickRowHeader(RowOfOrder(1));
    EXPECT_EQ(Rows(),
              QStringList({"1", "  Produto|VALOR", "  Picanha|60", "  Alcatra|40", "  |100,00", "2", "3"}));
    EXPECT_EQ(pedidos->Model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("-"));
    // Counts the two items alone, without the caption and footer lines.
    EXPECT_EQ(detalhe->RowCount(), 2);

    pedidos->FullExpand();
    // Order 2 has no items, yet it still gets captions, the "no data" line and a footer with a sum
    // of zero.
    EXPECT_EQ(Rows(), QStringList({"1", "  Produto|VALOR", "  Picanha|60", "  Alcatra|40", "  |100,00", "2",
                                   "  Produto|VALOR", semDados, "  |0,00", "3", "  Produto|VALOR",
                                   "  Lombo|7", "  |7,00"}));
    EXPECT_EQ(pedidos->ExpandedCount(), 3);

    // Collapsing one order leaves the other two expanded.
    ClickRowHeader(RowOfOrder(2));
    EXPECT_EQ(Rows(), QStringList({"1", "  Produto|VALOR", "  Picanha|60", "  Alcatra|40", "  |100,00", "2",
                                   "3", "  Produto|VALOR", "  Lombo|7", "  |7,00"}));

    pedidos->FullCollapse();
    EXPECT_EQ(Rows(), QStringList({"1", "2", "3"}));
    // With nothing expanded the detail view holds no rows.
    EXPECT_EQ(detalhe->RowCount(), 0);
}

// The nested rows are the order's, not rows of their own: the cursor, the
// keys and a double click pass over them to the orders.
TEST_F(GridDetailLevel, NestedRowsAreNeitherSelectedNorEditedNorOpened)
{
    int aberturas = 0;
    pedidos->OnDblClick = [&](TObject *) { ++aberturas; };
    pedidos->FullExpand();
    // Order 1 is at row 0 and its captions at row 1, so this is row 2, the "Picanha" line.
    const int linhaItem = RowOfOrder(1) + 2;
    ASSERT_EQ(pedidos->Model()->MasterOfRow(linhaItem), pedidos->RecordIndexOfRow(RowOfOrder(1)));
    EXPECT_EQ(pedidos->Model()->flags(pedidos->Model()->index(linhaItem, 1)), Qt::NoItemFlags);
    EXPECT_FALSE(pedidos->IsGroupRow(linhaItem));

    pedidos->setFocus();
    pedidos->SetFocusedRowIndex(RowOfOrder(1));
    // Rows 1 to 4 are order 1's captions, two items and footer, so one key press goes from row 0
    // to row 5.
    QTest::keyClick(pedidos, Qt::Key_Down);
    EXPECT_EQ(pedidos->FocusedRowIndex(), RowOfOrder(2));
    EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 2);

    const QRect item = pedidos->visualRect(pedidos->Model()->index(linhaItem, 1));
    // The double click on the item neither fires the handler nor moves the cursor, which stays on
    // order 2; the one on order 3 below shows that the handler does work.
    QTest::mouseDClick(pedidos->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 2);
    const QRect pedido = pedidos->visualRect(pedidos->Model()->index(RowOfOrder(3), 1));
    QTest::mouseDClick(pedidos->viewport(), Qt::LeftButton, {}, pedido.center());
    EXPECT_EQ(aberturas, 1);
}

// The items reopened (an order's items changed elsewhere) are nested anew
// under the orders still expanded; a grab paints them without a fault.
TEST_F(GridDetailLevel, ReopenedItemsAreNestedAnewUnderTheExpandedOrders)
{
    ClickRowHeader(RowOfOrder(3));
    AddItem(31, 3, "Costela", 3);
    // The new item was inserted while the query was open, so it is reopened to read it. Order 3
    // stays expanded throughout, and its footer goes from 7 to 7 + 3 = 10.
    itens.Close();
    itens.Open();
    EXPECT_EQ(Rows(),
              QStringList({"1", "2", "3", "  Produto|VALOR", "  Lombo|7", "  Costela|3", "  |10,00"}));
    // Grabbing renders the grid into a pixmap, which runs the painting of the nested rows.
    EXPECT_FALSE(grid->grab().isNull());
    itens.Close();
    EXPECT_EQ(Rows().size(), 3 + 3); // captions, the "no data" line, an empty footer
}

} // namespace
