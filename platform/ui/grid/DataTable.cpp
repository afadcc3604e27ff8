/*
 * A table view that keeps its current cell and the dataset's current record in step, both ways.
 * Dataset moves arrive as model signals in FollowDataSet; moves made in the view arrive in
 * currentChanged, which calls GotoRecord. Both set Following_ while they work, so neither sets off
 * the other. Key handling adds column-by-column movement with Enter and dataset-wide jumps.
 */
#include "DataTable.h"

#include "DataSetModel.h"
#include "TApplication.h"
#include "TDataSet.h"

#include <QHeaderView>
#include <QKeyEvent>

TDataTable::TDataTable(QWidget *parent)
    : QTableView(parent), Model_(new TDataSetModel(this)),
      Delegate_(new TGridDelegate(this, [this](const QModelIndex &i, bool s) { return CellLook(i, s); }))
{
    setModel(Model_);
    setItemDelegate(Delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(Model_, &TDataSetModel::CurrentRowChanged, this, &TDataTable::FollowDataSet);
    // Connected after setModel, so the view's own reset, which drops the current index, has run
    // before the position is restored.
    connect(Model_, &QAbstractItemModel::modelReset, this, [this] { FollowDataSet(Model_->CurrentRow()); });
}

TGridCellLook TDataTable::CellLook(const QModelIndex &index, bool selected) const
{
    Q_UNUSED(index);
    return DefaultCellLook(selected, isEnabled());
}

TGridCellLook TDataTable::CellLook(int row, int column) const
{
    const QModelIndex i = Model_->index(row, column);
    return CellLook(i, selectionModel()->isSelected(i));
}

void TDataTable::FollowDataSet(int row)
{
    if (Following_ || row < 0)
        return;
    Following_ = true;
    const int column = std::max(0, FocusedColumn());
    const QModelIndex target = Model_->index(row, column);
    // In single selection the current row is also selected. In the other modes NoUpdate moves just
    // the current cell, so the rows the user marked stay marked.
    if (selectionMode() == QAbstractItemView::SingleSelection)
        setCurrentIndex(target);
    else
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    scrollTo(target);
    Following_ = false;
}

void TDataTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A move within one row changes the column only, so the dataset is left alone.
    if (Following_ || !current.isValid() || current.row() == previous.row())
        return;
    // View rows and dataset records are numbered separately; a negative result means the row has
    // no record to go to.
    const int record = Model_->RecordOfRow(current.row());
    if (record < 0 || !Model_->Active())
        return;
    Following_ = true;
    Application.Guard(nullptr, [&] { Model_->DataSet()->GotoRecord(record); });
    Following_ = false;
}

int TDataTable::FocusedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TDataTable::SetFocusedColumn(int column)
{
    if (column < 0 || column >= Model_->columnCount())
        return;
    // Keeps the current row; with no current cell it takes the dataset's row, or row 0 when that
    // is negative.
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(0, Model_->CurrentRow());
    selectionModel()->setCurrentIndex(Model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void TDataTable::FocusNextColumn(bool nextRow)
{
    QHeaderView *h = horizontalHeader();
    // Walks on-screen positions, since columns may be reordered. With logical columns shown as 2,
    // 0, 1 and the focus on 0, the search starts at position 2 and reaches column 1.
    const int from = FocusedColumn() < 0 ? -1 : h->visualIndex(FocusedColumn());
    for (int v = from + 1; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            SetFocusedColumn(h->logicalIndex(v));
            return;
        }
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            // Past the last visible column the focus returns to the first one. In a table of five
            // rows, row 3 goes on to row 4, but row 4 stays, as 4 + 1 < 5 fails.
            if (nextRow && currentIndex().row() + 1 < Model_->rowCount())
                setCurrentIndex(Model_->index(currentIndex().row() + 1, h->logicalIndex(v)));
            else
                SetFocusedColumn(h->logicalIndex(v));
            return;
        }
}

void TDataTable::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // While a cell is being edited, Enter is left to the base class.
    if (enter && EnterMovesToNextColumn && state() != QAbstractItemView::EditingState) {
        FocusNextColumn(EnterWrapsToNextRow);
        e->accept();
        return;
    }
    // These keys move the dataset itself instead of the view's cell; with an inactive model they
    // fall through to the base class.
    if ((e->key() == Qt::Key_End || e->key() == Qt::Key_Home) && (e->modifiers() & Qt::ControlModifier) &&
        Model_->Active()) {
        Application.Guard(nullptr, [&] {
            if (e->key() == Qt::Key_End)
                Model_->DataSet()->Last();
            else
                Model_->DataSet()->First();
        });
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}
