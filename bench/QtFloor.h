#pragma once

// The Qt floor of a window or grid bench: the cells a table view shows,
// painted by a plain QStandardItemModel in a plain QTableView of the same
// size. What our grid costs beyond it is ours.

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>

#include <vector>

struct VisiblePage
{
    QSize Size;               // of the table view
    std::vector<int> Columns; // model columns shown, left to right
    std::vector<int> Widths;
    QStringList Headers;
    std::vector<QStringList> Rows; // the shown cells' texts
};

// What `view` shows now: the rows and columns inside its viewport.
inline VisiblePage CapturePage(const QTableView &view)
{
    VisiblePage page;
    page.Size = view.size();
    const QAbstractItemModel *model = view.model();
    const int width = view.viewport()->width();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view.isColumnHidden(c) || view.columnViewportPosition(c) >= width)
            continue;
        page.Columns.push_back(c);
        page.Widths.push_back(view.columnWidth(c));
        page.Headers << model->headerData(c, Qt::Horizontal).toString();
    }
    const int lastRow = view.rowAt(view.viewport()->height() - 1);
    const int rows = lastRow < 0 ? model->rowCount() : lastRow + 1;
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (int c : page.Columns)
            texts << model->index(r, c).data(Qt::DisplayRole).toString();
        page.Rows.push_back(texts);
    }
    return page;
}

// Fills a plain model with the page's texts and shows it in `view` with the
// page's column widths.
inline void ShowFloorPage(const VisiblePage &page, QStandardItemModel &model, QTableView &view)
{
    model.setRowCount(int(page.Rows.size()));
    model.setColumnCount(int(page.Columns.size()));
    model.setHorizontalHeaderLabels(page.Headers);
    for (int r = 0; r < int(page.Rows.size()); ++r)
        for (int c = 0; c < int(page.Columns.size()); ++c)
            model.setItem(r, c, new QStandardItem(page.Rows[r][c]));
    view.setModel(&model);
    for (int c = 0; c < int(page.Widths.size()); ++c)
        view.setColumnWidth(c, page.Widths[c]);
}

// The page's texts painted by a plain model in a plain view.
inline QPixmap PaintFloor(const VisiblePage &page)
{
    QStandardItemModel model;
    QTableView view;
    ShowFloorPage(page, model, view);
    view.resize(page.Size);
    return view.grab();
}

// Counts the paint events of the widgets it is installed on, so that a window
// bench whose run painted nothing fails instead of timing less work.
struct PaintCounter : QObject
{
    int Paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};
