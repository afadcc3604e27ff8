#pragma once

#include "GridDelegate.h"

#include <QTableView>

class TDataSetModel;

// The table widget under the kit's data grids: a view of a TDataSetModel
// that follows the dataset's current record and moves it when the user
// picks another row, paints through the grid's cell look (the main style
// repository's rows, selection, header and fonts when there is one), shows
// the localizer's "no data" text when empty, and moves on with Enter.
class TDataTable : public QTableView
{
    Q_OBJECT
public:
    explicit TDataTable(QWidget *parent);

    TDataSetModel *Model() const { return Model_; }
    // The text being typed in a cell goes into its field now.
    void CommitOpenEditor();

    // The look of one cell; grids override it to apply their draw hooks.
    virtual TGridCellLook CellLook(const QModelIndex &index, bool selected) const;
    TGridCellLook CellLook(int row, int column) const;

    // The current column (model index); -1 when none.
    int FocusedColumn() const;
    void SetFocusedColumn(int column);
    // Moves to the next shown column; past the last one to the first, on
    // the next row when `nextRow`.
    void FocusNextColumn(bool nextRow);
    // Gives each shown column the width of its title and of the texts of
    // its first `rows` rows; when together they are wider than `width`, the
    // columns wider than an even share give up space until they fit.
    void FitColumnsToContent(int width, int rows = 50);

    // What Enter does outside an editor: nothing (false) or move on.
    bool EnterMovesToNextColumn = true;
    bool EnterWrapsToNextRow = false;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // The repository's fonts for the cells and the header, its colours for
    // the header.
    void ApplyStyles();
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    TGridDelegate *Delegate() const { return Delegate_; }

private:
    void FollowDataSet(int row);

    TDataSetModel *Model_;
    TGridDelegate *Delegate_;
    bool Following_ = false;
};
