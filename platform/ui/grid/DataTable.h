#pragma once

#include "GridDelegate.h"

#include <QTableView>

class TDataSetModel;

// The table widget under the kit's data grids: a view of a TDataSetModel
// that follows the dataset's current record and moves it when the user
// picks another row, paints through the grid's cell look, and moves on
// with Enter.
class TDataTable : public QTableView
{
    Q_OBJECT
public:
    explicit TDataTable(QWidget *parent);

    TDataSetModel *Model() const { return Model_; }

    // The look of one cell; grids override it to apply their draw hooks.
    virtual TGridCellLook CellLook(const QModelIndex &index, bool selected) const;
    TGridCellLook CellLook(int row, int column) const;

    // The current column (model index); -1 when none.
    int FocusedColumn() const;
    void SetFocusedColumn(int column);
    // Moves to the next shown column; past the last one to the first, on
    // the next row when `nextRow`.
    void FocusNextColumn(bool nextRow);

    // What Enter does outside an editor: nothing (false) or move on.
    bool EnterMovesToNextColumn = true;
    bool EnterWrapsToNextRow = false;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    TGridDelegate *Delegate() const { return Delegate_; }

private:
    void FollowDataSet(int row);

    TDataSetModel *Model_;
    TGridDelegate *Delegate_;
    bool Following_ = false;
};
