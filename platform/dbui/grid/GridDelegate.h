#pragma once

#include "UiTypes.h"

#include <QStyledItemDelegate>

#include <functional>

// How one cell is drawn: what a grid's draw hook may change.
struct TGridCellLook
{
    TColor FontColor = clWindowText;
    TColor BrushColor = clWindow;
    int FontStyle = 0; // TFontStyle flags
};

// Paints the cells of the kit's grids with the look their grid gives each
// cell (colours, font style, check boxes, group rows) and edits them with a
// line editor, or the editor the grid makes for the cell.
class TGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using LookFunction = std::function<TGridCellLook(const QModelIndex &index, bool selected)>;
    using EditorFactory = std::function<QWidget *(QWidget *parent, const QModelIndex &index)>;

    TGridDelegate(QObject *parent, LookFunction look);
    EditorFactory MakeEditor;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    LookFunction Look_;
};

// The looks of the kit's grids and data-aware controls.
TGridCellLook DefaultCellLook(bool selected, bool enabled);

// A cell's text in `box` with the painter's font and pen, cut with an
// ellipsis when wider than the box.
void DrawCellText(QPainter &painter, const QRect &box, Qt::Alignment align, const QString &text);
// The cell's bottom and right lines, in the grid lines' colour.
void DrawCellLines(QPainter &painter, const QRect &cell);
