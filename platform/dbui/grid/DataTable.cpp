/*
 * Keeps a table view on the same record as its dataset and draws the grid's cells and captions. A
 * dataset move reaches the view from the model as CurrentRowChanged or modelReset and passes
 * through FollowDataSet to the current index. A row picked in the view goes the other way, through
 * currentChanged to GotoRecord. Both directions share Following_, which keeps one from setting off
 * the other. Cells are painted by the delegate, which asks CellLook for their colours; fonts and
 * header colours come from the main style repository when there is one.
 */
#include "DataTable.h"

#include "DataSetModel.h"
#include "GridStyles.h"
#include "TApplication.h"
#include "TDataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <QHash>
#include <QStyle>

#include <numeric>

namespace {

// Qt's item views repaint their whole viewport when their window gains or
// loses the focus; a grid's cells and captions paint alike either way, so
// the viewport's own test of its palette on the same event decides.
bool ActivationChange(const QEvent *e)
{
    return e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate;
}

// The column header of a data table. The table asks for its height after
// every change of its columns' widths or visibility, and Qt measures each
// caption's text again every time, in every table of every window; a
// caption measured once is kept for the process, with the font, style and
// sort marks it was measured with.
class TDataTableHeader : public QHeaderView
{
public:
    explicit TDataTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    bool viewportEvent(QEvent *e) override { return !ActivationChange(e) && QHeaderView::viewportEvent(e); }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // A header that was never shown may not have its final font yet; polishing first makes the
        // key below name the font that Qt measures with.
        ensurePolished();
        const QAbstractItemModel *m = model();
        // A section with its own size, font or icon is measured as Qt does.
        if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Room for the sort arrow is part of the size, so its state is part of the key. With the
        // arrow on section 2, that section is keyed (true, true) and the others (true, false);
        // with no arrow shown all are (false, false), whatever section was sorted last.
        const Caption caption{m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                              FontKey(), style(), isSortIndicatorShown(),
                              isSortIndicatorShown() && sortIndicatorSection() == logicalIndex};
        static QHash<Caption, QSize> measured;
        const auto kept = measured.constFind(caption);
        if (kept != measured.constEnd())
            return *kept;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        measured.insert(caption, size);
        return size;
    }

private:
    // The font's key, written again only when the font changes.
    const QString &FontKey() const
    {
        // Building a font's key makes a new string, while comparing fonts is cheap. The empty test
        // covers the first call, when the default KeyedFont_ may already equal the header's font.
        if (KeyedFont_ != font() || KeyOfFont_.isEmpty()) {
            KeyedFont_ = font();
            KeyOfFont_ = KeyedFont_.key();
        }
        return KeyOfFont_;
    }

    mutable QFont KeyedFont_;
    mutable QString KeyOfFont_;

    // What Qt's measure of a plain caption reads.
    struct Caption
    {
        QString text;
        QString font;
        const QStyle *style;
        bool sortShown;
        bool sortMarked;
        bool operator==(const Caption &) const = default;
    };
    // Has to agree with operator==: equal captions must hash alike. A field added to Caption joins
    // the comparison by itself, but the hash only when it is listed here.
    friend size_t qHash(const Caption &c, size_t seed)
    {
        return qHashMulti(seed, c.text, c.font, c.style, c.sortShown, c.sortMarked);
    }
};

} // namespace

// The model and the delegate are children of the table and go away with it. The delegate's
// callback calls the virtual CellLook, so a derived grid's override decides what is painted.
TDataTable::TDataTable(QWidget *parent)
    : QTableView(parent), Model_(new TDataSetModel(this)),
      Delegate_(new TGridDelegate(this, [this](const QModelIndex &i, bool s) { return CellLook(i, s); }))
{
    // Set before the header options below, which go to whichever header horizontalHeader() returns
    // at that moment.
    setHorizontalHeader(new TDataTableHeader(this));
    setModel(Model_);
    setItemDelegate(Delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    // Rows are as high as the font plus 4 pixels, so a 16 pixel font gives 20 pixel rows. Fixed
    // mode keeps them so, and ApplyStyles works the height out again when it changes the font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(Model_, &TDataSetModel::CurrentRowChanged, this, &TDataTable::FollowDataSet);
    // Connected after setModel, so the view's own reset, which drops the current index, has run by
    // the time this puts the dataset's row back.
    connect(Model_, &QAbstractItemModel::modelReset, this, [this] { FollowDataSet(Model_->CurrentRow()); });
    ApplyStyles();
}

// Finds the editor as the focused widget inside the table; with the focus anywhere else nothing is
// written. commitData sends the text through the delegate to the model and leaves the editor open.
void TDataTable::CommitOpenEditor()
{
    if (state() != EditingState)
        return;
    QWidget *editor = QApplication::focusWidget();
    if (editor && editor != this && isAncestorOf(editor))
        commitData(editor);
}

void TDataTable::ApplyStyles()
{
    const TStyleRepository *styles = MainStyleRepository();
    if (!styles)
        return;
    // Runs on each show, so the font is set only when it differs, sparing a new layout. The row
    // height follows from the font and must change with it.
    if (font() != styles->Content.Font) {
        setFont(styles->Content.Font);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    }
    QHeaderView *header = horizontalHeader();
    header->setFont(styles->Header.Font);
    QPalette p = header->palette();
    p.setColor(QPalette::Button, ToQColor(styles->Header.Color));
    p.setColor(QPalette::ButtonText, ToQColor(styles->Header.TextColor));
    header->setPalette(p);
}

void TDataTable::showEvent(QShowEvent *e)
{
    // Grids made before the repository was registered take it now.
    ApplyStyles();
    QTableView::showEvent(e);
}

void TDataTable::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    // A table without columns stays blank; the text is for one that has columns but no rows.
    if (Model_->rowCount() > 0 || Model_->columnCount() == 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop,
                     NoDataText());
}

bool TDataTable::viewportEvent(QEvent *e)
{
    return !ActivationChange(e) && QTableView::viewportEvent(e);
}

TGridCellLook TDataTable::CellLook(const QModelIndex &index, bool selected) const
{
    return StyledCellLook(index.row(), selected, isEnabled());
}

// Hidden columns neither count nor change. When the total is too wide, columns up to the even
// share keep their width and the others are scaled into what is left. For widths 40, 100 and 400
// in 300 pixels the share is 100, the narrow ones take 140, the scale is 160 / 400 = 0.4 and the
// last column gets 160.
void TDataTable::FitColumnsToContent(int width, int rows)
{
    const QFontMetrics cells(font());
    const QFontMetrics titles(horizontalHeader()->font());
    std::vector<int> shown;
    std::vector<int> natural;
    for (int c = 0; c < Model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int w =
            titles.horizontalAdvance(Model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        // Measures rows the model already holds, so a long list is not read in full for this.
        for (int r = 0; r < std::min(rows, Model_->rowCount()); ++r)
            w = std::max(w, cells.horizontalAdvance(Model_->index(r, c).data().toString()) + 10);
        shown.push_back(c);
        natural.push_back(w);
    }
    // The share below divides by the number of shown columns.
    if (shown.empty())
        return;
    const int total = std::accumulate(natural.begin(), natural.end(), 0);
    if (total > width) {
        const int share = width / int(shown.size());
        int narrow = 0;
        int wide = 0;
        for (int w : natural)
            (w <= share ? narrow : wide) += w;
        const double scale = wide > 0 ? double(width - narrow) / wide : 1.0;
        // No scaled column goes under 24 pixels, so with many columns the sum can stay above the
        // width.
        for (int &w : natural)
            if (w > share)
                w = std::max(24, int(w * scale));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        setColumnWidth(shown[i], natural[i]);
}

TGridCellLook TDataTable::CellLook(int row, int column) const
{
    const QModelIndex i = Model_->index(row, column);
    return CellLook(i, selectionModel()->isSelected(i));
}

// A row of -1, a record that is not shown, leaves the view where it was. The focused column is
// kept, or column 0 taken when there is none.
void TDataTable::FollowDataSet(int row)
{
    if (Following_ || row < 0)
        return;
    Following_ = true;
    const int column = std::max(0, FocusedColumn());
    const QModelIndex target = Model_->index(row, column);
    // In single selection the row is selected along with the move. In the other modes NoUpdate
    // moves just the current cell, so rows the user has selected stay selected.
    if (selectionMode() == QAbstractItemView::SingleSelection)
        setCurrentIndex(target);
    else
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    scrollTo(target);
    Following_ = false;
}

// A move within the same row does not touch the dataset, and neither does a group row or nested
// row, for which RecordOfRow gives -1.
void TDataTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (Following_ || !current.isValid() || current.row() == previous.row())
        return;
    const int record = Model_->RecordOfRow(current.row());
    if (record < 0 || !Model_->Active())
        return;
    // While this is set, FollowDataSet ignores the notice that the dataset's own move sends back.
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
    // The row stays the same when there is one, so currentChanged sees no new row and the dataset
    // is not moved.
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(0, Model_->CurrentRow());
    selectionModel()->setCurrentIndex(Model_->index(row, column), QItemSelectionModel::NoUpdate);
}

// Walks the positions as seen on screen, so moved columns come in their visible order. With four
// columns and the third hidden, position 1 leads to 3, and 3 wraps to 0. With no focused column
// the search starts at the first.
void TDataTable::FocusNextColumn(bool nextRow)
{
    QHeaderView *h = horizontalHeader();
    const int from = FocusedColumn() < 0 ? -1 : h->visualIndex(FocusedColumn());
    for (int v = from + 1; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            SetFocusedColumn(h->logicalIndex(v));
            return;
        }
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            // A new row needs the full setCurrentIndex, which also updates the selection;
            // currentChanged then moves the dataset. On the last row the focus wraps within that
            // row.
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
    if (enter && EnterMovesToNextColumn && state() != QAbstractItemView::EditingState) {
        FocusNextColumn(EnterWrapsToNextRow);
        e->accept();
        return;
    }
    // Goes to the dataset rather than the view, whose last row may be just the last one read so
    // far. The view follows through CurrentRowChanged.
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
