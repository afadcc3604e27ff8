// Data entry on the table view: the new-row line, the focused column's
// change event and the keys pressed on the view.

#include "cxGrid.h"

#include "DataSetModel.h"
#include "TApplication.h"
#include "TDataSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The line over the rows: its text in grey italics; a click appends.
class TNewItemRowStrip : public TGridStrip
{
public:
    TNewItemRowStrip(QWidget *parent, TcxGridDBTableView *view, std::function<void(QPainter &, int)> paint)
        : TGridStrip(parent, view, std::move(paint)), View_(view)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The strip is created with Grid_ as its parent, not the view, so disabling the view does
        // not disable the strip by itself; hence the check here.
        if (e->button() == Qt::LeftButton && View_->isEnabled())
            View_->AppendRecord();
    }

private:
    TcxGridDBTableView *View_;
};

} // namespace

void TcxGridDBTableView::CreateNewItemStrip()
{
    // Must run before SetNewItemRow and SetNewItemRowInfoText, which both use NewItemStrip_
    // without a null check.
    NewItemStrip_ = new TNewItemRowStrip(Grid_, this, [this](QPainter &p, int) { PaintNewItemRow(p); });
    NewItemStrip_->setFixedHeight(verticalHeader()->defaultSectionSize());
    NewItemStrip_->hide();
}

void TcxGridDBTableView::SetNewItemRow(bool shown)
{
    NewItemRow_ = shown;
    NewItemStrip_->setVisible(shown);
}

void TcxGridDBTableView::SetNewItemRowInfoText(const QString &text)
{
    NewItemRowText_ = text;
    NewItemStrip_->update();
}

void TcxGridDBTableView::PaintNewItemRow(QPainter &p)
{
    const QRect all(0, 0, NewItemStrip_->width(), NewItemStrip_->height());
    p.fillRect(all, ToQColor(clWindow));
    p.setPen(ToQColor(clBtnShadow));
    p.drawLine(all.bottomLeft(), all.bottomRight());
    QFont font = p.font();
    font.setItalic(true);
    p.setFont(font);
    p.setPen(isEnabled() ? ToQColor(clGrayText) : ToQColor(clBtnShadow));
    p.drawText(all.adjusted(6, 0, -6, 0), Qt::AlignCenter, NewItemRowText_);
}

// Serves both the click on the strip and the Down key. Without an active dataset, or with
// appending or editing switched off, it does nothing.
void TcxGridDBTableView::AppendRecord()
{
    TDataSet *ds = Model()->DataSet();
    if (!ds || !ds->Active() || !Appending_ || !Editing_)
        return;
    // When the guarded append fails, focus and column stay where they were.
    if (!Application.Guard(this, [&] { ds->Append(); }))
        return;
    const QHeaderView *h = horizontalHeader();
    // Walks the columns in visual order, as the user sees them: with columns shown as 2, 0, 1 and
    // 2 hidden, the focus goes to 0.
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            SetFocusedColumn(ModelColumn(h->logicalIndex(v)));
            break;
        }
    setFocus(Qt::OtherFocusReason);
}

void TcxGridDBTableView::keyPressEvent(QKeyEvent *e)
{
    // The keypad's Enter is folded into Return, so a handler has one code to test.
    int key = e->key() == Qt::Key_Enter ? int(Qt::Key_Return) : e->key();
    if (OnKeyDown && !FireEvent(OnKeyDown, this, key, e->modifiers())) {
        e->accept();
        return;
    }
    // A zero key counts as consumed and never reaches the table.
    if (key == 0) {
        e->accept();
        return;
    }
    TDataSet *ds = Model()->DataSet();
    // Down appends only from the last row, or in an empty dataset: with 5 rows, from row 4.
    // Requiring dsBrowse keeps the key from appending while a record is being edited.
    if (key == Qt::Key_Down && e->modifiers() == Qt::NoModifier && Appending_ && ds && ds->Active() &&
        ds->State() == dsBrowse && (ds->IsEmpty() || currentIndex().row() == Model()->rowCount() - 1)) {
        AppendRecord();
        e->accept();
        return;
    }
    TDataTable::keyPressEvent(e);
}

void TcxGridDBTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    TDataTable::currentChanged(current, previous);
    // A move between rows in the same column is no change of item: going from row 2 to row 3 in
    // column 1 fires nothing.
    if (current.column() == previous.column() && current.isValid() == previous.isValid())
        return;
    // An invalid index gives nullptr, so the handler sees a null column when focus comes from
    // nowhere or goes nowhere.
    TcxGridDBColumn *before = previous.isValid() ? ModelColumn(previous.column()) : nullptr;
    TcxGridDBColumn *now = current.isValid() ? ModelColumn(current.column()) : nullptr;
    if (before != now && OnFocusedItemChanged)
        Application.Guard(this, [&] { OnFocusedItemChanged(this, before, now); });
}
