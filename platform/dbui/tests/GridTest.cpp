/*
 * Tests the database grids against a real query: a test adds orders, opens the query, binds a
 * TDBGrid or a cxGrid view to the source, and then acts on one side and checks the other. Actions
 * come in through key presses, header signals, the model or the dataset, and results are read from
 * the model, the footer texts, CellLook or the query's current record. Grids holds the sample list
 * and the helpers, and the parameterized fixtures build on it. Several tests count modelReset
 * signals to tell a full reread of the rows from a change in place, and others record painted
 * regions.
 */
#include "CaseTable.h"
#include "DBFixture.h"
#include "DBGrids.h"
#include "DataSetModel.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "cxGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

class Grids : public DBFixture
{
protected:
    // Expected values in the tests rest on these rows. The amounts add up to 177.50 and sort as 7,
    // 20.5, 50, 100; the fourth argument is FECHADO, set for Carne and Bovino; the last is TIPO,
    // with PR at rows 0 and 2 and TE at rows 1 and 3.
    void AddSmallList()
    {
        AddOrder(1, "Carne", 100, 1, "PR");
        AddOrder(2, "Frango", 20.5, 0, "TE");
        AddOrder(3, "Suino", 7, 0, "PR");
        AddOrder(4, "Bovino", 50, 1, "TE");
    }

    // A table view with columns for the given fields.
    TcxGridDBTableView *TableView(std::initializer_list<const char *> fields)
    {
        grid = new TcxGrid(&form);
        grid->SetBounds(0, 0, 500, 300);
        auto *view = new TcxGridDBTableView(grid, &form);
        view->SetDataSource(&source);
        // Columns are created in the order of the list, so Columns(i) belongs to the i-th name
        // given.
        for (const char *f : fields)
            view->CreateColumn()->SetFieldName(f);
        return view;
    }

    // Reads what the model displays, row by row, so captions of group rows appear among the texts
    // when the view is grouped.
    QStringList ColumnTexts(TcxGridDBTableView *view, int column)
    {
        QStringList texts;
        for (int row = 0; row < view->Model()->rowCount(); ++row)
            texts << view->Model()->index(row, column).data().toString();
        return texts;
    }

    // The form's window loses the focus to another window and gets it back.
    void LoseAndRegainTheFocus()
    {
        // Activation arrives through the event loop, hence the processEvents after each switch.
        // The other window lives until the end of the function, when the form has been activated
        // again.
        TForm other;
        other.Show();
        other.activateWindow();
        QApplication::processEvents();
        form.activateWindow();
        QApplication::processEvents();
    }

    TcxGrid *grid = nullptr;
};

TEST_F(Grids, LongQueryOpensOnFirstPageAndReadsTheRestOnlyWhenScrolledToTheEnd)
{
    AddManyOrders(100000);
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetBounds(0, 0, 400, 300);
    dbgrid->SetDataSource(&source);
    ShowForm();
    // Showing the grid may read enough to fill the screen but must stay far from the 100000
    // records; the limit of 1000 leaves the page size free.
    EXPECT_LT(query.RecordsRead(), 1000);
    EXPECT_LT(dbgrid->Model()->rowCount(), 1000);
    EXPECT_EQ(dbgrid->Model()->index(0, 1).data().toString(), "Pedido 1");

    dbgrid->setFocus();
    // Ctrl+End must load the remaining records before it moves, or it would stop at the last row
    // of the loaded part. Row 99999 counts from zero and holds ID 100000, which shows that the
    // dataset moved along with the grid.
    QTest::keyClick(dbgrid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(dbgrid->Model()->rowCount(), 100000);
    EXPECT_EQ(dbgrid->currentIndex().row(), 99999);
    EXPECT_DOUBLE_EQ(query.FieldByName("ID")->AsFloat(), 100000);
}

TEST_F(Grids, FetchMoreAppendsAPageAndStopsAtTheEnd)
{
    AddManyOrders(250);
    OpenOrders();
    TDataSetModel model;
    TGridModelColumn id;
    id.FieldName = "ID";
    model.SetColumns({id});
    model.SetDataSource(&source);
    // Setting the source loads a first page of 100 rows. The fetches below bring the count to 200
    // and then 250, as the third page has just 50 records left.
    EXPECT_EQ(model.rowCount(), 100);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 200);
    model.fetchMore({});
    // This fetch finds nothing more to read and must leave the count as it is.
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(Grids, DBGridShowsColumnsAndMovesDataSetWithTheCurrentRow)
{
    AddSmallList();
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetDataSource(&source);
    TColumn *name = dbgrid->Columns()->Add();
    name->SetFieldName("NOME");
    name->SetTitle("Nome");
    name->SetWidth(120);
    TColumn *value = dbgrid->Columns()->Add();
    value->SetFieldName("VALOR");
    TColumn *hidden = dbgrid->Columns()->Add();
    hidden->SetFieldName("TIPO");
    hidden->SetVisible(false);
    ShowForm();
    EXPECT_EQ(dbgrid->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
    EXPECT_EQ(dbgrid->columnWidth(0), 120);
    // A hidden column keeps its place in the model, so TIPO is still column 2.
    EXPECT_TRUE(dbgrid->isColumnHidden(2));
    // The link is checked both ways: a new current cell moves the query to Suino, and query.First
    // brings the grid back to row 0.
    dbgrid->setCurrentIndex(dbgrid->Model()->index(2, 0));
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Suino");
    query.First();
    EXPECT_EQ(dbgrid->currentIndex().row(), 0);
}

TEST_F(Grids, DBGridEnterMovesToNextShownColumnAndWrapsToTheFirst)
{
    AddSmallList();
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetDataSource(&source);
    for (const char *f : {"ID", "NOME", "TIPO", "VALOR"})
        dbgrid->Columns()->Add()->SetFieldName(f);
    dbgrid->Columns()->Items(2)->SetVisible(false);
    ShowForm();
    dbgrid->setFocus();
    dbgrid->SetSelectedIndex(0);
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(dbgrid, Qt::Key_Return);
        visited.push_back(dbgrid->SelectedIndex());
    }
    // From column 0 Enter goes to 1, skips the hidden column 2 and lands on 3, then wraps to 0 and
    // goes on to 1. SelectedIndex counts hidden columns too, otherwise VALOR would be 2 here.
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 0, 1}));
    EXPECT_EQ(dbgrid->currentIndex().row(), 0) << "the row stays";
    EXPECT_EQ(dbgrid->SelectedField()->FieldName(), "NOME");
}

TEST_F(Grids, DBGridReadOnlyRefusesEditsAndTitleClickNamesTheColumn)
{
    AddSmallList();
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetDataSource(&source);
    dbgrid->Columns()->Add()->SetFieldName("NOME");
    TColumn *clicked = nullptr;
    dbgrid->OnTitleClick = [&](TColumn *c) { clicked = c; };
    // Emitting the header's signal stands for a mouse click, so the form need not be shown.
    emit dbgrid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(clicked, dbgrid->Columns()->Items(0));
    const QModelIndex cell = dbgrid->Model()->index(1, 0);
    // Writing through the model puts the record of row 1 into edit and leaves it unposted; the
    // query's own Post finishes it. The query then stands on that record, as the check of NOME
    // shows.
    EXPECT_TRUE(dbgrid->Model()->setData(cell, "Peru", Qt::EditRole));
    query.Post();
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Peru");
    dbgrid->SetReadOnly(true);
    EXPECT_FALSE(dbgrid->Model()->setData(cell, "Pato", Qt::EditRole));
    // A refused write must not leave the dataset in edit mode either.
    EXPECT_EQ(query.State(), dsBrowse);
}

TEST_F(Grids, DBGridAPostWritesTheCellBeingTyped)
{
    AddSmallList();
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetDataSource(&source);
    dbgrid->Columns()->Add()->SetFieldName("NOME");
    ShowForm();
    dbgrid->setFocus();
    query.Append();
    query.FieldByName("ID")->SetAsInteger(9);
    // The grid takes up the appended record through the event loop; the key below must reach the
    // new row and not the one that was current before.
    QApplication::processEvents();
    ASSERT_EQ(dbgrid->currentIndex().row(), dbgrid->Model()->rowCount() - 1) << "on the new row";
    // The first key both opens the editor and becomes its first letter. No Shift is pressed, so
    // the text typed here and below is "peru" in lower case.
    QTest::keyClick(dbgrid, Qt::Key_P);
    QLineEdit *editor = nullptr;
    // The grid may hold line edits that are not in use, so the visible one is taken as the open
    // editor.
    for (QLineEdit *e : dbgrid->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "typing opened the cell";
    QTest::keyClicks(editor, QStringLiteral("eru"));
    EXPECT_TRUE(query.FieldByName("NOME")->IsNull()) << "still in the cell";
    // Posting the dataset from outside must first fetch the text from the open cell, although no
    // key or focus change has committed it.
    query.Post();
    ASSERT_TRUE(query.Locate("ID", Variant(9)));
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "peru") << "the post took the open cell's text";
}

TEST_F(Grids, DBGridDrawHookSeesThePaintedRow)
{
    AddSmallList();
    OpenOrders();
    auto *dbgrid = new TDBGrid(&form);
    dbgrid->SetDataSource(&source);
    dbgrid->Columns()->Add()->SetFieldName("NOME");
    // The hook reads the query and not the arguments, so the grid has to place the dataset on the
    // row being drawn while it calls the hook. Row 3 is Bovino, closed and therefore red; row 2 is
    // Suino, open, and keeps the default colour.
    dbgrid->OnDrawColumnCell = [&](TObject *, TDrawColumnCellArgs &args) {
        if (query.FieldByName("FECHADO")->AsInteger() == 1 && !(args.State & gdSelected))
            args.Canvas.FontColor = clRed;
    };
    EXPECT_EQ(dbgrid->CellLook(3, 0).FontColor, clRed);
    EXPECT_EQ(dbgrid->CellLook(2, 0).FontColor, clWindowText);
}

TEST_F(Grids, HeaderClicksSortAscendingThenDescending)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    emit view->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(view->Columns(1)->SortOrder(), soAscending);
    // By VALOR the order is 7, 20.5, 50, 100. The second click on the same header turns it round.
    EXPECT_EQ(ColumnTexts(view, 0), (QStringList{"Suino", "Frango", "Bovino", "Carne"}));
    emit view->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(view->Columns(1)->SortOrder(), soDescending);
    EXPECT_EQ(ColumnTexts(view, 0), (QStringList{"Carne", "Bovino", "Frango", "Suino"}));
    emit view->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(view->Columns(1)->SortOrder(), soNone) << "one sorted column at a time";
    EXPECT_EQ(view->Columns(0)->SortOrder(), soAscending);
}

TEST_F(Grids, FooterSumsAndCountsFollowEditsAndFormats)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    view->SetFooter(true);
    view->AddFooterSummary(view->Columns(0), skCount, "Total:,0");
    view->AddFooterSummary(view->Columns(1), skSum, ",0.00");
    // A second count on the same column, without a format, whose text comes wholly from the
    // handler. Summaries are addressed by the order in which they were added, so this one is
    // number 2.
    auto *empty = view->AddFooterSummary(view->Columns(0), skCount);
    empty->OnGetText = [](auto *, const Variant &v, QString &text) {
        text = v.ToInt() == 0 ? QString() : v.ToString() + " Pedidos";
    };
    EXPECT_EQ(view->FooterSummaryText(0), "Total:4");
    EXPECT_EQ(view->FooterSummaryText(1), "177,50");
    EXPECT_EQ(view->FooterSummaryText(2), "4 Pedidos");
    // The query still stands on its first record, Carne, so the sum becomes 177.5 - 100 + 1100 =
    // 1177.5.
    query.Edit();
    query.FieldByName("VALOR")->SetAsFloat(1100);
    query.Post();
    EXPECT_EQ(view->FooterSummaryText(1), "1.177,50");
    // No order has this type. The count is then 0, which the handler turns into an empty text,
    // while the sum still reads as a formatted zero.
    query.SetFilter("TIPO = 'XX'");
    query.SetFiltered(true);
    EXPECT_EQ(view->FooterSummaryText(2), "");
    EXPECT_EQ(view->FooterSummaryText(1), "0,00");
}

// A sum reads like the cells above it: in the column's format, else its
// field's; the summary's own format serves a column without one, and counts.
TEST_F(Grids, FooterSumsReadInTheirColumnsFormat)
{
    AddSmallList();
    AddOrder(5, "Peru", 1014.21);
    OpenOrders();
    // The field's format has a thousands separator and the first summary's does not, so the dot in
    // "1.191,71" proves that the field's format was used. The amount is 177.5 + 1014.21.
    query.FieldByName("VALOR")->DisplayFormat = ",0.00";
    auto *view = TableView({"NOME", "VALOR", "ID"});
    view->SetFooter(true);
    view->AddFooterSummary(view->Columns(1), skSum, "0.00");
    view->AddFooterSummary(view->Columns(0), skCount, "Total:,0");
    // The ID field has no display format here, so the IDs 1 to 5 add up to 15 and are written with
    // the summary's "0.0".
    view->AddFooterSummary(view->Columns(2), skSum, "0.0");
    EXPECT_EQ(view->Model()->index(4, 1).data().toString(), "1.014,21");
    EXPECT_EQ(view->FooterSummaryText(0), "1.191,71");
    EXPECT_EQ(view->FooterSummaryText(1), "Total:5");
    EXPECT_EQ(view->FooterSummaryText(2), "15,0") << "no format on the column: the summary's own";
    // A sum made elsewhere (by the server) reads the same way.
    view->AddFooterSummary(view->Columns(1), skSum, "0.00")->OnGetValue = [] { return Variant(2500.5); };
    EXPECT_EQ(view->FooterSummaryText(3), "2.500,50");

    // The column's own format now takes precedence over the field's. PropertiesChanged follows the
    // write, and summaries added earlier must show the new format as well, including the one whose
    // value comes from a handler.
    view->Columns(1)->Properties().DisplayFormat = "R$ ,0.00";
    view->Columns(1)->PropertiesChanged();
    EXPECT_EQ(view->FooterSummaryText(0), "R$ 1.191,71");
    EXPECT_EQ(view->FooterSummaryText(3), "R$ 2.500,50");
}

TEST_F(Grids, CheckBoxColumnPostsTickAtOnceAsStoredCodes)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "FECHADO"});
    view->Columns(1)->SetEditor(ekCheckBox);
    const QModelIndex tick = view->Model()->index(1, 1);
    EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(view->Model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The tick goes to the record of row 1, not to the one that happened to be current, and is
    // posted without a further step. The stored value is the code "1".
    ASSERT_TRUE(view->Model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(query.State(), dsBrowse) << "posted at once";
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Frango");
    EXPECT_EQ(query.FieldByName("FECHADO")->AsString(), "1");
    // The post reached the dataset, but the change still waits there to be applied.
    EXPECT_TRUE(query.UpdatesPending());

    // A column closed to editing must refuse the tick in the model itself, where the check box
    // writes.
    view->Columns(1)->SetEditing(false);
    EXPECT_FALSE(view->Model()->setData(tick, Qt::Unchecked, Qt::CheckStateRole));
}

TEST_F(Grids, GroupingShowsCollapsedGroupsAndFullExpandShowsEveryRow)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "TIPO"});
    view->Columns(1)->SetCaption("Tipo");
    view->Columns(1)->SetGroupIndex(0);
    // The types PR and TE make two groups, and groups start collapsed. A group row reads as
    // caption, value and number of records, as in "Tipo : PR (2)".
    ASSERT_EQ(view->RowCount(), 2);
    EXPECT_TRUE(view->IsGroupRow(0));
    EXPECT_EQ(view->Model()->index(0, 0).data().toString(), "Tipo : PR (2)");
    view->FullExpand();
    // Two group rows plus four records.
    EXPECT_EQ(view->RowCount(), 6);
    EXPECT_EQ(ColumnTexts(view, 0),
              (QStringList{"Tipo : PR (2)", "Carne", "Suino", "Tipo : TE (2)", "Frango", "Bovino"}));
    // View rows and records no longer match by number: row 5 is the fourth record, so the view has
    // to leave the group rows out when it moves the query.
    view->setCurrentIndex(view->Model()->index(5, 0));
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Bovino");
    view->FullCollapse();
    EXPECT_EQ(view->RowCount(), 2);
}

TEST_F(Grids, CellColourHookGetsTheRowValuesAndSelection)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "TIPO"});
    // The value is asked for by column and belongs to the row being drawn, so this hook does not
    // depend on where the dataset stands.
    view->OnCustomDrawCell = [](TcxGridDBTableView *v, TcxCustomDrawCellArgs &args) {
        if (args.Selected) {
            args.Canvas.BrushColor = 0x6A240A;
            args.Canvas.FontColor = clWhite;
        } else if (args.Value(v->Columns(1)).ToString() == "TE") {
            args.Canvas.FontColor = clRed;
            args.Canvas.FontStyle = fsBold;
        }
    };
    // A selected row takes the first branch of the hook, so the selection is cleared before the
    // colours that depend on TIPO are checked.
    view->selectionModel()->clearSelection();
    EXPECT_EQ(view->CellLook(1, 0).FontColor, clRed);
    EXPECT_EQ(view->CellLook(1, 0).FontStyle, fsBold);
    EXPECT_EQ(view->CellLook(2, 0).FontColor, clWindowText);
    view->SetRowSelected(2, true);
    EXPECT_EQ(view->CellLook(2, 0).BrushColor, TColor(0x6A240A));
}

TEST_F(Grids, MultiSelectionListsSelectedRecordsInRowOrder)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "TIPO"});
    view->SetMultiSelect(true);
    view->ClearSelection();
    // Row 3 is selected before row 1, yet the list below must give Frango (row 1) first and Bovino
    // (row 3) second.
    view->SetRowSelected(3, true);
    view->SetRowSelected(1, true);
    // A row selected twice counts once; a lone cell of a row is no selected row.
    view->SetRowSelected(3, true);
    view->selectionModel()->select(view->Model()->index(2, 1), QItemSelectionModel::Select);
    ASSERT_EQ(view->SelectedRecordCount(), 2);
    EXPECT_EQ(view->Values(view->SelectedRecordIndex(0), 0).ToString(), "Frango");
    EXPECT_EQ(view->Values(view->SelectedRecordIndex(1), 0).ToString(), "Bovino");
    // Two records are selected, so the valid positions are 0 and 1.
    EXPECT_THROW(view->SelectedRecordIndex(2), std::exception);
    // The rest of that row's cells make it a selected row.
    view->selectionModel()->select(view->Model()->index(2, 0), QItemSelectionModel::Select);
    // Suino, at row 2, now comes between the two others and moves Bovino to position 2.
    ASSERT_EQ(view->SelectedRecordCount(), 3);
    EXPECT_EQ(view->Values(view->SelectedRecordIndex(1), 0).ToString(), "Suino");
    view->SelectAll();
    EXPECT_EQ(view->SelectedRecordCount(), 4);
}

TEST_F(Grids, BandedViewPlacesColumnsByBandAndHidesHiddenBandsAndColumns)
{
    AddSmallList();
    OpenOrders();
    grid = new TcxGrid(&form);
    auto *view = new TcxGridDBBandedTableView(grid, &form);
    view->SetDataSource(&source);
    view->AddBand();
    view->AddBand("Pendências");
    TcxGridBand *hiddenBand = view->AddBand("Oculta");
    // Columns are added out of their display order on purpose; band and position decide where they
    // appear.
    auto add = [&](const char *field, int band, int col) {
        TcxGridDBBandedColumn *c = view->CreateBandedColumn();
        c->SetFieldName(field);
        c->SetPosition(band, col);
        c->SetWidth(60);
        return c;
    };
    add("FECHADO", 1, 0);
    add("NOME", 0, 1);
    add("ID", 0, 0);
    TcxGridDBBandedColumn *hidden = add("VALOR", 1, 1);
    add("TIPO", 2, 0);
    hidden->SetVisible(false);
    hiddenBand->SetVisible(false);
    QStringList shown;
    for (int i = 0; i < view->Model()->columnCount(); ++i)
        if (!view->isColumnHidden(i))
            shown << view->Model()->Column(i).FieldName;
    // The model lists columns by band and then by position. VALOR is missing because it is hidden
    // itself, TIPO because its band is.
    EXPECT_EQ(shown, (QStringList{"ID", "NOME", "FECHADO"}));
    // A band is as wide as its visible columns: 60 + 60 for the first, and 60 for the second,
    // where the hidden VALOR does not count.
    EXPECT_EQ(view->Bands(0)->Width(), 120);
    EXPECT_EQ(view->Bands(1)->Width(), 60);
    // A width given to the band is spread over its columns. Columns(i) follows the order of
    // creation, so 1 and 2 are NOME and ID, the two columns of this band.
    view->Bands(0)->SetWidth(200);
    EXPECT_EQ(view->Columns(1)->Width() + view->Columns(2)->Width(), 200);
}

// A band fixed at the left is shown by a table of its own beside the
// scrolled area: it stays in place while the other columns scroll sideways.
TEST_F(Grids, BandFixedAtTheLeftStaysWhileTheRestScrolls)
{
    AddSmallList();
    OpenOrders();
    grid = new TcxGrid(&form);
    grid->SetBounds(0, 0, 500, 300);
    auto *view = new TcxGridDBBandedTableView(grid, &form);
    view->SetDataSource(&source);
    view->AddBand()->SetFixedKind(fkLeft);
    view->AddBand("Valores");
    auto add = [&](const char *field, int band, int col, int width) {
        TcxGridDBBandedColumn *c = view->CreateBandedColumn();
        c->SetFieldName(field);
        c->SetPosition(band, col);
        c->SetWidth(width);
    };
    // The fixed columns take 60 + 100 = 160 pixels. The other two need 600, more than the grid's
    // 500, so there is something to scroll.
    add("ID", 0, 0, 60);
    add("NOME", 0, 1, 100);
    add("VALOR", 1, 0, 300);
    add("TIPO", 1, 1, 300);
    ShowForm();
    QApplication::processEvents();
    QTableView *fixo = view->FixedLeftTable();
    ASSERT_NE(fixo, nullptr);
    EXPECT_TRUE(fixo->isVisible());
    EXPECT_EQ(view->FixedRightTable(), nullptr);
    for (int c = 0; c < view->Model()->columnCount(); ++c) {
        // Both tables show the same model, and a column is visible in exactly one of them: ID and
        // NOME in the fixed table, VALOR and TIPO in the view.
        const bool fixa = c < 2;
        EXPECT_EQ(fixo->isColumnHidden(c), !fixa) << c;
        EXPECT_EQ(view->isColumnHidden(c), fixa) << c;
    }
    const QRect area = view->viewport()->geometry();
    // QRect::right() is the last pixel inside the rectangle, so right() + 1 equal to the left edge
    // of the viewport means that the two touch without gap or overlap.
    EXPECT_EQ(fixo->geometry().right() + 1, area.left());
    EXPECT_EQ(fixo->width(), 160);
    EXPECT_EQ(area.left(), view->frameWidth() + 160);
    EXPECT_EQ(view->horizontalHeader()->geometry().left(), area.left()) << "headers over their cells";
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(fixo->geometry().right() + 1, view->viewport()->geometry().left());
    // Section 2 is VALOR, the first scrolled column; a negative position shows that it has left
    // the visible area at the left.
    EXPECT_LT(view->horizontalHeader()->sectionViewportPosition(2), 0) << "the rest scrolled";
    // Its current row is the view's.
    view->setCurrentIndex(view->Model()->index(2, 2));
    EXPECT_EQ(fixo->currentIndex().row(), 2);
    // Unfixed, the band's columns are the view's again.
    view->Bands(0)->SetFixedKind(fkNone);
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_FALSE(fixo->isVisible());
    EXPECT_EQ(view->viewport()->geometry().left(), view->frameWidth());
}

TEST_F(Grids, ColumnSetupInsideAnUpdateLaysTheViewOutOnce)
{
    AddSmallList();
    OpenOrders();
    grid = new TcxGrid(&form);
    auto *view = new TcxGridDBBandedTableView(grid, &form);
    view->SetDataSource(&source);
    int resets = 0;
    QObject::connect(view->Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    view->BeginUpdate();
    view->AddBand();
    view->AddBand("Pendências");
    int position = 0;
    for (const char *field : {"ID", "NOME", "VALOR"}) {
        TcxGridDBBandedColumn *c = view->CreateBandedColumn();
        c->SetCaption(field);
        c->SetFieldName(field);
        c->SetWidth(70);
        // The first two columns go to band 0 at positions 0 and 1, the third to band 1 at position
        // 0.
        c->SetPosition(position == 2 ? 1 : 0, position == 2 ? 0 : position);
        ++position;
    }
    // Between BeginUpdate and EndUpdate the model must stay quiet, however many columns and bands
    // are set up.
    EXPECT_EQ(resets, 0);
    view->EndUpdate();
    const int batched = resets;
    view->Columns(0)->SetWidth(71); // a width alone leaves the rows as they are
    EXPECT_EQ(resets, batched);
    view->Columns(1)->SetEditing(false); // one change of the cells outside an update
    EXPECT_GT(batched, 0);
    // The whole batch must cost as many resets as one single change made outside an update. The
    // comparison leaves open how many that is, but it must be more than zero.
    EXPECT_EQ(batched, resets - batched);
    QStringList shown;
    for (int i = 0; i < view->Model()->columnCount(); ++i)
        shown << view->Model()->Column(i).FieldName;
    EXPECT_EQ(shown, (QStringList{"ID", "NOME", "VALOR"}));
    EXPECT_EQ(view->columnWidth(2), 70);
    EXPECT_EQ(view->columnWidth(0), 71);
}

// A column change that leaves the cells as they are keeps the rows, the
// current record and the selection; one that changes the cells reads the
// rows again.
struct ColumnChangeCase
{
    const char *name;
    // Receives the second column, the one that shows VALOR.
    std::function<void(TcxGridDBColumn &)> change;
    bool rereadsRows;
};

// Grids is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ColumnChange : public Grids, public ::testing::WithParamInterface<ColumnChangeCase>
{
};

TEST_P(ColumnChange, RereadsTheRowsOnlyWhenTheCellsChange)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    view->SetMultiSelect(true);
    // Puts the query on Bovino. The record is checked after the change in all cases, so even a
    // reread of the rows must not lose it.
    view->SetFocusedRowIndex(3);
    view->SetRowSelected(1, true);
    view->SetRowSelected(3, true);
    ASSERT_EQ(view->SelectedRecordCount(), 2);
    // Counting starts after the setup, so the resets seen are those of the change under test.
    int resets = 0;
    QObject::connect(view->Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    GetParam().change(*view->Columns(1));
    EXPECT_EQ(resets > 0, GetParam().rereadsRows);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Bovino");
    // The selection is promised only where the rows stay; after a reread it is left unchecked.
    if (!GetParam().rereadsRows)
        EXPECT_EQ(view->SelectedRecordCount(), 2);
    EXPECT_EQ(view->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              view->Columns(1)->Caption());
}

// The first three cases change how a column looks from outside its cells. The others alter whether
// a cell can be edited, its text or its field, so the rows have to be read again.
INSTANTIATE_TEST_SUITE_P(
    Grids, ColumnChange,
    ::testing::Values(ColumnChangeCase{"Width", [](TcxGridDBColumn &c) { c.SetWidth(90); }, false},
                      ColumnChangeCase{"Hidden", [](TcxGridDBColumn &c) { c.SetVisible(false); }, false},
                      ColumnChangeCase{"Caption", [](TcxGridDBColumn &c) { c.SetCaption("Valor total"); },
                                       false},
                      ColumnChangeCase{"ReadOnly", [](TcxGridDBColumn &c) { c.SetEditing(false); }, true},
                      ColumnChangeCase{"DisplayFormat",
                                       [](TcxGridDBColumn &c) {
                                           c.Properties().DisplayFormat = "0.00";
                                           c.PropertiesChanged();
                                       },
                                       true},
                      ColumnChangeCase{"Field", [](TcxGridDBColumn &c) { c.SetFieldName("TIPO"); }, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Grids, CaptionOfTwoLinesSetOnAShownViewMakesTheHeaderTaller)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    ShowForm();
    const int oneLine = view->horizontalHeader()->height();
    // The carriage return in a caption is a line break. The header has to grow while the view is
    // already on screen.
    view->Columns(1)->SetCaption(QStringLiteral("Valor\rtotal"));
    EXPECT_GT(view->horizontalHeader()->height(), oneLine);
    // The rows must start directly below the taller header and not under it.
    EXPECT_EQ(view->viewport()->geometry().top(), view->horizontalHeader()->geometry().bottom() + 1);
}

// The column headers measure each caption as Qt's own header does, after
// whatever changed the caption, the font or the sort mark since they last
// measured it.
struct HeaderMeasureCase : casetable::NamedCase
{
    // Runs on a view already shown, when the header may have measured its captions before.
    std::function<void(TcxGridDBTableView &)> change;
};

class HeaderMeasure : public Grids, public ::testing::WithParamInterface<HeaderMeasureCase>
{
};

TEST_P(HeaderMeasure, TheHeaderMeasuresItsCaptionsAsQtsOwnDoes)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    ShowForm();
    GetParam().change(*view);
    const QHeaderView *header = view->horizontalHeader();
    // The reference is a stock header given the same model, font and sort mark, the things that
    // the size of a caption depends on. It is set up after the change, so it has no earlier
    // measurement to keep.
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(view->Model());
    plain.setFont(header->font());
    plain.setSortIndicatorShown(header->isSortIndicatorShown());
    plain.setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    EXPECT_EQ(header->sizeHint(), plain.sizeHint());
    // The overall size hint can agree while a single caption is measured wrongly, so the sections
    // are compared one by one as well.
    for (int section = 0; section < header->count(); ++section)
        EXPECT_EQ(header->sectionSizeHint(section), plain.sectionSizeHint(section)) << "section " << section;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, HeaderMeasure,
    ::testing::Values(
        HeaderMeasureCase{{"AsMade"}, [](TcxGridDBTableView &) {}},
        HeaderMeasureCase{{"LongerCaption"},
                          [](TcxGridDBTableView &v) { v.Columns(1)->SetCaption("Valor total do pedido"); }},
        HeaderMeasureCase{{"CaptionOfTwoLines"},
                          [](TcxGridDBTableView &v) { v.Columns(1)->SetCaption("Valor\rtotal"); }},
        HeaderMeasureCase{{"LargerFont"},
                          [](TcxGridDBTableView &v) {
                              QFont font = v.horizontalHeader()->font();
                              font.setPointSize(font.pointSize() * 2);
                              v.horizontalHeader()->setFont(font);
                          }},
        HeaderMeasureCase{{"SortMark"},
                          [](TcxGridDBTableView &v) { v.Columns(0)->SetSortOrder(soAscending); }}),
    casetable::CaseName);

TEST_F(Grids, EditorsShowThroughDisplayFormatAndEditThroughEditFormat)
{
    AddSmallList();
    OpenOrders();
    // 100 reads "100,00" through the display format and "100,0" through the edit format. The two
    // roles of the model must not be mixed up, or the editor would open with the formatted text.
    query.FieldByName("VALOR")->DisplayFormat = "#,0.00";
    query.FieldByName("VALOR")->EditFormat = "0.0";
    auto *view = TableView({"VALOR", "DATA"});
    EXPECT_EQ(view->Model()->index(0, 0).data(Qt::DisplayRole).toString(), "100,00");
    EXPECT_EQ(view->Model()->index(0, 0).data(Qt::EditRole).toString(), "100,0");
    view->Columns(0)->SetEditor(ekCurrency);
    // A format set on the column replaces the field's for display, hence the currency prefix in
    // the cell.
    view->Columns(0)->Properties().DisplayFormat = "R$ #,0.00";
    view->Columns(0)->PropertiesChanged();
    EXPECT_EQ(view->Model()->index(0, 0).data().toString(), "R$ 100,00");
    view->Columns(1)->SetEditor(ekDate);
    view->Columns(1)->Properties().DisplayFormat = "dd/mm/yyyy";
    view->Columns(1)->PropertiesChanged();
    EXPECT_EQ(view->Model()->index(0, 1).data().toString(), "02/03/2026");

    int buttonClicks = 0;
    view->Columns(0)->SetEditor(ekButton);
    view->Columns(0)->Properties().OnButtonClick = [&](TObject *, int) { ++buttonClicks; };
    ShowForm();
    view->setCurrentIndex(view->Model()->index(0, 0));
    view->edit(view->currentIndex());
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // F3 pressed in the cell's editor counts as a click on its button.
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(Grids, CellsShowATextFieldThroughItsMaskAndEditItAsStored)
{
    AddOrder(1, "34567890000113", 100);
    OpenOrders();
    // The 0 between the semicolons means that the punctuation is not part of the stored text. The
    // cell therefore displays 34567890000113 with dots, slash and dash, while the editor gets the
    // bare digits.
    query.FieldByName("NOME")->EditMask = "99.999.999/9999-99;0;_";
    auto *view = TableView({"NOME"});
    EXPECT_EQ(view->Model()->index(0, 0).data(Qt::DisplayRole).toString(), "34.567.890/0001-13");
    EXPECT_EQ(view->Model()->index(0, 0).data(Qt::EditRole).toString(), "34567890000113");
}

TEST_F(Grids, FocusedRecordAndColumnFollowTheDataSet)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    view->SetFocusedRowIndex(2);
    EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Suino");
    // The view is not sorted or grouped, but the comparison is with the query's own record number
    // and not with the row, since the two can differ.
    EXPECT_EQ(view->FocusedRecordIndex(), query.CurrentRecord());
    view->SetFocusedColumn(view->Columns(1));
    EXPECT_EQ(view->FocusedColumn(), view->Columns(1));
    // Now the other way: the dataset moves and the view must follow to its last row.
    query.Last();
    EXPECT_EQ(view->FocusedRowIndex(), 3);
    // The list has four rows, so 9 is out of range and must raise an error instead of being
    // ignored.
    EXPECT_THROW(view->SetFocusedRowIndex(9), std::exception);
}

// The region a widget painted since it was last taken.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    // Hands out the region and empties it in one step, so the next call reports just what was
    // painted in between.
    QRegion Take() { return std::exchange(Region_, QRegion()); }

protected:
    // Adds the region of each paint event to what was gathered before. Returning false lets the
    // event go on, so the watched widget paints as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            Region_ += static_cast<QPaintEvent *>(e)->region();
        return false;
    }

private:
    QRegion Region_;
};

// A list behind a record window: the record's edit cancelled repaints its
// row alone, and the window losing and regaining the focus, held by another
// control, paints no cell again (the cells have the grid's own colours
// either way).
TEST_F(Grids, GridRepaintsOnlyTheRowOfACancelledEditAndNoCellOnActivation)
{
    AddManyOrders(20);
    OpenOrders();
    auto *view = TableView({"ID", "NOME"});
    // Sits below the grid, which ends at 300, and holds the focus, so that a change of activation
    // does not touch a focused cell.
    QLineEdit focused(&form);
    focused.setGeometry(0, 320, 100, 24);
    ShowForm();
    focused.setFocus();
    query.Next();
    PaintedRegion painted(view->viewport());
    QApplication::processEvents();
    // Throws away the paints caused by showing the form and moving to the second record.
    painted.Take();
    // The row and the grid line below it.
    const QRect row(0, view->rowViewportPosition(1), view->viewport()->width(), view->rowHeight(1) + 1);
    query.Edit();
    query.FieldByName("NOME")->SetAsString("X");
    query.Cancel();
    QApplication::processEvents();
    EXPECT_EQ(view->Model()->index(1, 1).data().toString(), "Pedido 2");
    const QRegion cancelled = painted.Take();
    // The region must not be empty, because the cancelled text has to be replaced on screen, and
    // its bounding box must lie within the one row.
    EXPECT_FALSE(cancelled.isEmpty());
    EXPECT_TRUE(row.contains(cancelled.boundingRect()));
    LoseAndRegainTheFocus();
    EXPECT_TRUE(painted.Take().isEmpty());
}

// The same list in a banded view: neither the bands above the captions nor
// the captions paint again for a cancelled edit or for the window losing and
// regaining the focus (they show the columns alone and look alike either
// way); a column widened repaints them.
TEST_F(Grids, BandsAndCaptionsRepaintForTheirColumnsAloneNotForARecordOrTheFocus)
{
    AddManyOrders(20);
    OpenOrders();
    grid = new TcxGrid(&form);
    grid->SetBounds(0, 0, 500, 300);
    auto *view = new TcxGridDBBandedTableView(grid, &form);
    view->SetDataSource(&source);
    view->AddBand("Pedido");
    for (const char *field : {"ID", "NOME"}) {
        TcxGridDBBandedColumn *c = view->CreateBandedColumn();
        c->SetFieldName(field);
        c->SetPosition(0, 0);
    }
    QLineEdit focused(&form);
    focused.setGeometry(0, 320, 100, 24);
    ShowForm();
    focused.setFocus();
    ASSERT_TRUE(view->BandStrip()->isVisible());
    query.Next();
    PaintedRegion bands(view->BandStrip());
    // A header paints its sections on its viewport, so the filter has to watch that widget and not
    // the header.
    PaintedRegion captions(view->horizontalHeader()->viewport());
    QApplication::processEvents();
    bands.Take();
    captions.Take();
    query.Edit();
    query.FieldByName("NOME")->SetAsString("X");
    query.Cancel();
    // The edit, its cancellation and the change of activation are checked together: none of them
    // may have painted the bands or the captions.
    LoseAndRegainTheFocus();
    EXPECT_TRUE(bands.Take().isEmpty());
    EXPECT_TRUE(captions.Take().isEmpty());
    // The counterpart to the checks above: a wider column must reach both, so the empty regions
    // cannot come from widgets that fail to repaint at all.
    view->Columns(0)->SetWidth(view->Columns(0)->Width() + 30);
    QApplication::processEvents();
    EXPECT_FALSE(bands.Take().isEmpty());
    EXPECT_FALSE(captions.Take().isEmpty());
}

TEST_F(Grids, BestFitWidensColumnsToTheirTexts)
{
    AddOrder(1, "Um nome de cliente bem comprido", 1);
    OpenOrders();
    auto *view = TableView({"NOME"});
    // Starts far too narrow for the name, so the final width can only come from the best fit. It
    // must exceed the bare text, as a cell also needs its margins.
    view->Columns(0)->SetWidth(20);
    ShowForm();
    view->ApplyBestFit();
    EXPECT_GT(view->Columns(0)->Width(),
              view->fontMetrics().horizontalAdvance("Um nome de cliente bem comprido"));
}

// How the typed text leaves the editor.
enum class CommitBy { Enter, Tab, OtherRow };

struct EditorValidationCase
{
    const char *name;
    // Also the text that the validation handler is expected to receive, exactly as typed.
    const char *typed;
    CommitBy by;
    bool refused;
    double stored; // VALOR of "Frango" afterwards
};

class GridEditorValidation : public Grids, public ::testing::WithParamInterface<EditorValidationCase>
{
protected:
    // The cell editor in sight (a closed one is hidden before it goes).
    static QLineEdit *OpenEditor(QWidget *view)
    {
        for (QLineEdit *e : view->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    ScriptedDialogs dialogs;
};

// The rule: at most 60; an empty cell becomes 0.
TEST_P(GridEditorValidation, RefusedValueKeepsTheCellInEditingAndShowsTheText)
{
    const EditorValidationCase &c = GetParam();
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    QStringList validated;
    // The handler can change the value or refuse it, through its reference arguments. Exactly 60
    // passes, since the test is for more than 60, and "60,5" is read with a decimal comma and
    // refused.
    view->Columns(1)->Properties().OnValidate = [&](TObject *, Variant &value, QString &text, bool &error) {
        validated << value.ToString();
        if (value.ToString().isEmpty())
            value = Variant("0");
        else if (value.ToDouble() > 60) {
            text = "Acima do limite.";
            error = true;
        }
    };
    ShowForm();
    const QModelIndex cell = view->Model()->index(1, 1);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, c.typed);
    // The answer is prepared before the editor is left, because the message appears while the key
    // press or the change of row is still being handled.
    if (c.refused)
        dialogs.Answer(mrOk);
    if (c.by == CommitBy::Enter)
        QTest::keyClick(editor, Qt::Key_Return);
    else if (c.by == CommitBy::Tab)
        QTest::keyClick(editor, Qt::Key_Tab);
    else
        view->setCurrentIndex(view->Model()->index(2, 1));
    QApplication::processEvents();

    // One entry means that the handler ran once, also in the refused cases, where the focus goes
    // back to the cell and could easily set off a second validation.
    EXPECT_EQ(validated, QStringList{c.typed});
    EXPECT_EQ(query.FieldByName("VALOR")->AsFloat(), c.stored);
    if (c.refused) {
        EXPECT_EQ(dialogs.Texts(), QStringList{"Acima do limite."});
        // Tab and the choice of another row both try to leave; the refusal has to bring the
        // current cell, and with it the query's record, back to Frango.
        EXPECT_EQ(view->currentIndex(), cell);
        EXPECT_EQ(query.FieldByName("NOME")->AsString(), "Frango");
        // The open editor is looked up afresh, as it need not be the object that took the typing.
        // It must still show the refused text so that the user can correct it.
        ASSERT_NE(OpenEditor(view), nullptr) << "still editing";
        EXPECT_EQ(OpenEditor(view)->text(), c.typed);
        QTest::keyClick(OpenEditor(view), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(OpenEditor(view), nullptr);
        EXPECT_EQ(query.FieldByName("VALOR")->AsFloat(), 20.5) << "Esc leaves the stored value";
    } else {
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_EQ(OpenEditor(view), nullptr);
    }
}

// A refused case stores 20.5, the value Frango had from the start. The empty text stores 0 because
// the handler replaces it before the value is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridEditorValidation,
    ::testing::Values(EditorValidationCase{"AcceptedOnEnter", "60", CommitBy::Enter, false, 60},
                      EditorValidationCase{"EmptyChangedByTheHandler", "", CommitBy::Enter, false, 0},
                      EditorValidationCase{"RefusedOnEnter", "60,5", CommitBy::Enter, true, 20.5},
                      EditorValidationCase{"RefusedOnTab", "61", CommitBy::Tab, true, 20.5},
                      EditorValidationCase{"RefusedWhenAnotherRowIsChosen", "61", CommitBy::OtherRow, true,
                                           20.5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Grids, HeaderHeightTwoLineCaptionsColumnColourAndAutoWidth)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    view->Columns(1)->SetCaption(QStringLiteral("301\rSupermercad"));
    view->Columns(1)->Properties().Color = TColor(0x80FFFF);
    view->Columns(1)->PropertiesChanged();
    view->SetHeaderHeight(32);
    ShowForm();
    EXPECT_EQ(view->horizontalHeader()->height(), 32);
    // The carriage return of the caption reaches the header as a newline.
    EXPECT_EQ(view->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("301\nSupermercad"));
    EXPECT_EQ(view->CellLook(1, 1).BrushColor, TColor(0x80FFFF));
    // The colour belongs to the one column; its neighbour in the same row must not take it.
    EXPECT_NE(view->CellLook(1, 0).BrushColor, TColor(0x80FFFF));
    // A column's alignment, or numbers right and texts left.
    const auto alinhamento = [&](int column) {
        return Qt::Alignment(view->Model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
    };
    // VALOR has no alignment of its own yet and goes right as a number. Setting taCenter below
    // overrides that, while the text column stays at the left.
    EXPECT_EQ(alinhamento(1), Qt::AlignRight | Qt::AlignVCenter);
    view->Columns(1)->Properties().Alignment = taCenter;
    view->Columns(1)->PropertiesChanged();
    EXPECT_EQ(alinhamento(1), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(alinhamento(0), Qt::AlignLeft | Qt::AlignVCenter);

    EXPECT_FALSE(view->ColumnAutoWidth());
    view->Columns(0)->SetWidth(40);
    view->Columns(1)->SetWidth(120);
    view->SetColumnAutoWidth(true);
    QApplication::processEvents();
    const int width = view->viewport()->width();
    EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1), width);
    // The widths 40 and 120 add up to 160, so the first column gets 40/160, a quarter of the
    // viewport. One pixel of tolerance allows for rounding.
    EXPECT_NEAR(view->columnWidth(0), width / 4, 1) << "in the columns' proportions";
    // Stretching changes what is shown but not the width stored in the column, which is why
    // switching it off can restore 40 and 120.
    EXPECT_EQ(view->Columns(0)->Width(), 40);
    view->SetColumnAutoWidth(false);
    EXPECT_EQ(view->columnWidth(0), 40);
    EXPECT_EQ(view->columnWidth(1), 120);
}

// A post shows its record again in place, the selection kept; the rows are
// laid out anew where the post may move or hide the record, or add one.
struct PostCase : casetable::NamedCase
{
    // May be left empty, as in the cases that start from the plain list; the test checks for that
    // before calling it.
    std::function<void(TcxGridDBTableView &, TQuery &)> arrange;
    std::function<void(TQuery &)> post;
    // The NOME column from top to bottom after the post.
    QStringList names;
    bool rereadsRows;
};

class PostedRecord : public Grids, public ::testing::WithParamInterface<PostCase>
{
};

TEST_P(PostedRecord, RereadsTheRowsOnlyWhenThePostCanMoveThem)
{
    AddSmallList();
    OpenOrders();
    auto *view = TableView({"NOME", "VALOR"});
    view->SetMultiSelect(true);
    if (GetParam().arrange)
        GetParam().arrange(*view, query);
    // Selected after the arranging step, since sorting or filtering could drop an earlier
    // selection. The counter below starts late for the same reason: resets made by the arrangement
    // are not the post's.
    view->SetRowSelected(0, true);
    int resets = 0;
    QObject::connect(view->Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    GetParam().post(query);
    EXPECT_EQ(ColumnTexts(view, 0), GetParam().names);
    EXPECT_EQ(resets > 0, GetParam().rereadsRows);
    if (!GetParam().rereadsRows)
        EXPECT_EQ(view->SelectedRecordCount(), 1);
}

namespace {

// The record named `name` posted with `field` set to `value`.
std::function<void(TQuery &)> Posts(const char *name, const char *field, const Variant &value)
{
    // The value is captured by copy, so it outlives the call that made the function. The two names
    // are captured as pointers, which is enough for string literals. A failed Locate ends this
    // function alone, and the test body goes on to its own checks.
    return [=](TQuery &q) {
        ASSERT_TRUE(q.Locate("NOME", Variant(QString::fromLatin1(name))));
        q.Edit();
        q.FieldByName(field)->SetValue(value);
        q.Post();
    };
}

} // namespace

// Raising Frango to 1000 under a sort by VALOR gives 7, 50, 100, 1000, so it moves from second to
// last. With the filter on PR just Carne and Suino are shown, and changing Suino to TE leaves
// Carne alone. A new name in an unsorted, unfiltered list moves nothing, so that case must manage
// without a reset.
INSTANTIATE_TEST_SUITE_P(
    Grids, PostedRecord,
    ::testing::Values(PostCase{{"ChangedInPlace"},
                               {},
                               Posts("Frango", "NOME", Variant(QStringLiteral("Galinha"))),
                               {"Carne", "Galinha", "Suino", "Bovino"},
                               false},
                      PostCase{{"SortedColumnChanged"},
                               [](TcxGridDBTableView &v, TQuery &) {
                                   emit v.horizontalHeader()->sectionClicked(1);
                               },
                               Posts("Frango", "VALOR", Variant(1000)),
                               {"Suino", "Bovino", "Carne", "Frango"},
                               true},
                      PostCase{{"HiddenByTheFilter"},
                               [](TcxGridDBTableView &, TQuery &q) {
                                   q.SetFilter("TIPO = 'PR'");
                                   q.SetFiltered(true);
                               },
                               Posts("Suino", "TIPO", Variant(QStringLiteral("TE"))),
                               {"Carne"},
                               true},
                      PostCase{{"Inserted"},
                               {},
                               [](TQuery &q) {
                                   q.Append();
                                   q.FieldByName("ID")->SetValue(Variant(5));
                                   q.FieldByName("NOME")->SetValue(Variant(QStringLiteral("Ovino")));
                                   q.Post();
                               },
                               {"Carne", "Frango", "Suino", "Bovino", "Ovino"},
                               true}),
    casetable::CaseName);
