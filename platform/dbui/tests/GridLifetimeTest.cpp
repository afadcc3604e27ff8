/*
 * Takes a window with a data-bound grid apart in different orders and checks that the data source
 * is left with no link and that the surviving parts still follow the dataset. The parameterized
 * fixture builds, shows and paints the window, Destroy removes one part, and the test drives the
 * dataset through a move, an edit and a reopen before deleting the form. The QPointer members turn
 * null when their objects die, so the checks ask them what is left. A separate pair of cases
 * closes and reopens a query under a shown view and reads its cells and footer.
 */
#include "DBFixture.h"
#include "DBGrids.h"
#include "DataSetModel.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TForm.h"
#include "cxGrid.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three clients in memory, open.
void FillClients(TClientDataSet &data)
{
    data.FieldDefs->Add("CODIGO", ftInteger);
    data.FieldDefs->Add("NOME", ftString, 20);
    data.CreateDataSet();
    for (const char *name : {"Ana", "Bia", "Caio"}) {
        data.Append();
        data.FieldByName("CODIGO")->SetAsInteger(data.RecordCount() + 1);
        data.FieldByName("NOME")->SetAsString(name);
        data.Post();
    }
}

// The part of a window with a grid that goes first; the rest goes after.
enum class Gone { View, Grid, Form, Source, DataSet, Detail };

struct TeardownCase
{
    const char *name;
    Gone first;
    bool banded;
    // A detail level on the same grid: a second view nested in the first.
    bool detail = false;
};

// A shown window with a grid view (footer on; banded with a band caption
// row, or plain) over an in-memory list whose dataset and data source live
// apart from the window, as members of another object would.
class GridTeardown : public ::testing::TestWithParam<TeardownCase>
{
protected:
    // The setup ends with a shown, painted window, so the view has already been laid out over open
    // data when a part of it is destroyed.
    GridTeardown()
    {
        FillClients(*data);
        form->resize(420, 300);
        grid->SetBounds(0, 0, 400, 280);
        if (GetParam().banded) {
            auto *banded = new TcxGridDBBandedTableView(grid, form);
            banded->AddBand("Cliente");
            view = banded;
        } else {
            view = new TcxGridDBTableView(grid, form);
        }
        view->SetDataSource(source.get());
        TcxGridDBColumn *code = view->CreateColumn();
        code->SetFieldName("CODIGO");
        view->CreateColumn()->SetFieldName("NOME");
        view->SetFooter(true);
        view->AddFooterSummary(code, skSum);
        view->OnFocusedRecordChanged = [this](TObject *) { ++heard; };
        if (GetParam().detail) {
            FillClients(detailData);
            detail = new TcxGridDBTableView(grid, form);
            detail->SetDataSource(&detailSource);
            detail->CreateColumn()->SetFieldName("NOME");
            // Both lists come from FillClients, so their CODIGO values match and the master rows
            // have detail rows to show. Expanding them puts the nested view to use before the
            // teardown.
            view->SetDetailLevel(detail, "CODIGO", "CODIGO");
            view->FullExpand();
        }
        form->Show();
        QApplication::processEvents();
        form->grab();
    }

    // The pointer is already null when a case or the test body deleted the form, and deleting null
    // does nothing. This runs before the members go, so detailData and detailSource, though
    // declared after the form, still outlive the window.
    ~GridTeardown() override { delete form.data(); }

    void Destroy(Gone part)
    {
        // Focus changes during the setup were counted too; from here on the count holds just what
        // the destruction causes.
        heard = 0;
        switch (part) {
        case Gone::View:
            delete view.data();
            break;
        case Gone::Grid:
            delete grid.data();
            break;
        case Gone::Form:
            delete form.data();
            break;
        case Gone::Source:
            source.reset();
            break;
        case Gone::DataSet:
            data.reset();
            break;
        case Gone::Detail:
            delete detail.data();
            break;
        }
    }

    // Declared before the window: they outlive it unless a case drops them.
    std::unique_ptr<TClientDataSet> data = std::make_unique<TClientDataSet>();
    // It is built from data.get(), so it has to be declared after the dataset; members die in
    // reverse order, which also lets the source go before the dataset.
    std::unique_ptr<TDataSource> source = std::make_unique<TDataSource>(data.get());
    QPointer<TForm> form = new TForm;
    QPointer<TcxGrid> grid = new TcxGrid(form);
    QPointer<TcxGridDBTableView> view;
    TClientDataSet detailData;
    TDataSource detailSource{&detailData};
    QPointer<TcxGridDBTableView> detail;
    int heard = 0;
};

TEST_P(GridTeardown, LeavesNoLinkBehindAndWhatIsLeftKeepsWorking)
{
    // The one link is the main view's. A detail view hangs on detailSource and does not count
    // here.
    ASSERT_EQ(source->LinkCount(), 1);
    const Gone first = GetParam().first;
    Destroy(first);

    if (!view) {
        EXPECT_EQ(heard, 0) << "a view going away tells its handlers nothing";
        EXPECT_EQ(source->LinkCount(), 0);
    }
    if (grid) {
        // With the view deleted and the grid alive, view.data() is null, so the grid must have
        // forgotten its active view. When the detail went first, the master view must still be the
        // active one.
        EXPECT_EQ(grid->ActiveView(), view.data());
    }
    if (data && source) {
        // The dataset's notices must reach no part that is gone.
        data->Last();
        data->Edit();
        data->FieldByName("NOME")->SetAsString("Cris");
        data->Post();
        data->Close();
        // The dataset comes back open but empty, which is why a surviving view is expected to have
        // no rows below.
        data->CreateDataSet();
    }
    if (view) {
        EXPECT_EQ(view->DataSource(), source.get());
        // Zero rows and a sum of "0" hold on each path to this point: the dataset was recreated
        // empty, or the view has lost its source or its dataset.
        EXPECT_EQ(view->RowCount(), 0);
        EXPECT_EQ(view->FooterSummaryText(0), "0");
        EXPECT_EQ(view->Columns(1)->Field() != nullptr, data && source)
            << "a column has a field while its dataset is there";
    }
    if (form)
        form->grab();
    // The form goes before the last count, so a view that survived until now must remove its own
    // link as it dies.
    delete form.data();
    if (source) {
        EXPECT_EQ(source->LinkCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, GridTeardown,
                         ::testing::Values(TeardownCase{"ViewFirst", Gone::View, false},
                                           TeardownCase{"BandedViewFirst", Gone::View, true},
                                           TeardownCase{"GridFirst", Gone::Grid, false},
                                           TeardownCase{"BandedGridFirst", Gone::Grid, true},
                                           TeardownCase{"FormFirst", Gone::Form, false},
                                           TeardownCase{"BandedFormFirst", Gone::Form, true},
                                           TeardownCase{"SourceFirst", Gone::Source, false},
                                           TeardownCase{"BandedSourceFirst", Gone::Source, true},
                                           TeardownCase{"DataSetFirst", Gone::DataSet, false},
                                           TeardownCase{"BandedDataSetFirst", Gone::DataSet, true},
                                           TeardownCase{"ViewFirstWithDetail", Gone::View, false, true},
                                           TeardownCase{"DetailFirst", Gone::Detail, false, true},
                                           TeardownCase{"GridFirstWithDetail", Gone::Grid, false, true},
                                           TeardownCase{"FormFirstWithDetail", Gone::Form, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DataGridTeardown, WindowGoingBeforeTheSourceLeavesNoLinkBehind)
{
    TClientDataSet data;
    FillClients(data);
    TDataSource source(&data);
    auto *form = new TForm;
    // Without columns the grid shows the fields again each time the dataset opens.
    auto *grid = new TDBGrid(form);
    grid->SetDataSource(&source);
    form->Show();
    QApplication::processEvents();
    // No columns were defined, so the two come from the fields CODIGO and NOME.
    ASSERT_EQ(grid->ColumnCount(), 2);
    delete form;
    EXPECT_EQ(source.LinkCount(), 0);
    // Closing and reopening would notify the deleted grid if the source still held a link to it.
    data.Close();
    data.CreateDataSet();
}

} // namespace

namespace {

struct ReopenCase
{
    const char *name;
    // Closed and reopened between DisableControls and EnableControls: the
    // grid hears nothing until the end and may be painted meanwhile.
    bool controlsDisabled;
};

// A shown table view with a footer sum over the orders query.
class ViewOverReopenedQuery : public DBFixture, public ::testing::WithParamInterface<ReopenCase>
{
protected:
    ViewOverReopenedQuery()
    {
        AddOrder(1, "Carne", 100);
        AddOrder(2, "Frango", 20.5);
        OpenOrders();
        auto *grid = new TcxGrid(&form);
        grid->SetBounds(0, 0, 400, 300);
        view = new TcxGridDBTableView(grid, &form);
        view->SetDataSource(&source);
        view->CreateColumn()->SetFieldName("NOME");
        view->CreateColumn()->SetFieldName("VALOR");
        view->SetFooter(true);
        view->AddFooterSummary(view->Columns(1), skSum, ",0.00");
        ShowForm();
    }

    // An invalid index gives an empty QVariant, so a cell that no longer exists reads as "".
    QString Text(int row, int column) const { return view->Model()->index(row, column).data().toString(); }

    TcxGridDBTableView *view = nullptr;
};

TEST_P(ViewOverReopenedQuery, ShowsNothingOfTheClosedQueryAndTheNewRecordsOnceReopened)
{
    const bool disabled = GetParam().controlsDisabled;
    if (disabled)
        query.DisableControls();
    query.Close();
    form.grab();
    EXPECT_EQ(Text(0, 0), "");
    EXPECT_EQ(view->FooterSummaryText(0), "0,00");

    // The order is added while the query is closed, so it can show up only if the view reads the
    // records again after the reopening.
    AddOrder(3, "Suino", 7);
    query.Open();
    // In the disabled case this paints between the reopening and EnableControls, when the view has
    // not yet been told about the new records.
    form.grab();
    if (disabled)
        query.EnableControls();
    form.grab();
    ASSERT_EQ(view->RowCount(), 3);
    EXPECT_EQ(Text(2, 0), "Suino");
    // 100 + 20.5 + 7 = 127.5, written with a decimal comma.
    EXPECT_EQ(view->FooterSummaryText(0), "127,50");
}

INSTANTIATE_TEST_SUITE_P(Grids, ViewOverReopenedQuery,
                         ::testing::Values(ReopenCase{"Notified", false},
                                           ReopenCase{"UnderDisabledControls", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
