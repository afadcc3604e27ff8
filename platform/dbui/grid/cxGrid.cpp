/*
 * Shows a dataset's records in a table described by column and band objects, with sorting,
 * grouping, footer summaries and nested detail rows. Setters store their value and call
 * LayoutChanged, which rebuilds the model's columns in shown order; from then on a model column
 * index is a position in ModelOrder_, and ModelColumn and ModelIndexOf translate between the two.
 * Fixed columns are shown by side tables over the same model, and a detail view's records are
 * painted as extra lines of its master. An edit passes through commitData, which validates it, and
 * then closeEditor, which settles the focus.
 */
#include "cxGrid.h"

#include "DataSetModel.h"
#include "GridStyles.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Light lines at the top and left and dark ones at the bottom and right make the cell look raised;
// the footer cells use the reverse. The caller's font is used, and the painter is left with the
// button text pen.
void PaintRaisedCell(QPainter &p, const QRect &r, const QString &text, Qt::Alignment align)
{
    p.fillRect(r, ToQColor(clBtnFace));
    p.setPen(ToQColor(clBtnHighlight));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(clBtnShadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(ToQColor(clBtnText));
    p.drawText(r.adjusted(4, 0, -4, 0), align | Qt::AlignVCenter, text);
}

// The dataset's field `name`, looked up by name only when the field at
// `index` (the last one found) is no longer it.
TField *KeyFieldOf(const TDataSet *ds, const QString &name, int &index)
{
    // The index is only a hint, checked against the field count and the name, so a dataset
    // reopened with other fields is handled. With 3 remembered and the field now at 5, the name
    // test at 3 fails and the search below stores 5. A missing field stores -1, and the next call
    // searches again.
    if (index >= 0 && index < ds->FieldCount())
        if (TField *f = ds->Fields(index); f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    TField *f = ds->FindField(name);
    index = f ? f->Index() : -1;
    return f;
}

// The lookup column's `result` of the list row whose `key` field reads
// `value`; empty without a list or a row.
QString LookupOf(const TcxEditProperties &p, const QString &key, const QString &value, const QString &result)
{
    // An empty value is answered without a lookup, so it cannot match a list row whose key is
    // blank.
    TDataSet *list = p.ListSource ? p.ListSource->DataSet() : nullptr;
    if (!list || !list->Active() || value.isEmpty())
        return {};
    return list->Lookup(key, Variant(value), result).ToString();
}

} // namespace

// ---- TcxGridDBColumn

TcxGridDBColumn::TcxGridDBColumn(TcxGridDBTableView *view, TComponent *owner)
    : QObject(view), TComponent(this, owner), View_(view)
{}

void TcxGridDBColumn::SetIndex(int index)
{
    View_->MoveColumn(this, index);
}

// The position in the view's own column list, which MoveColumn changes. It is not the model index:
// a banded view shows its columns sorted by band, so whatever goes to the model must use
// ModelIndexOf.
int TcxGridDBColumn::Index() const
{
    for (int i = 0; i < View_->ColumnCount(); ++i)
        if (View_->Columns(i) == this)
            return i;
    return -1;
}

// The caption set by hand wins, then the field's display name, which can be had only while the
// dataset is open, then the bare field name. An empty caption therefore means "take the field's".
QString TcxGridDBColumn::Caption() const
{
    if (!Caption_.isEmpty())
        return Caption_;
    if (TField *f = Field())
        return f->DisplayName();
    return FieldName_;
}

void TcxGridDBColumn::SetCaption(const QString &caption)
{
    Caption_ = caption;
    View_->LayoutChanged();
}

void TcxGridDBColumn::SetFieldName(const QString &name)
{
    FieldName_ = name;
    View_->LayoutChanged();
}

// Found by name at each call rather than kept, so closing and reopening the dataset leaves no
// stale pointer here. Null without a dataset, while it is closed, and for a column without a field
// name; callers have to test for it.
TField *TcxGridDBColumn::Field() const
{
    TDataSet *ds = View_->Model()->DataSet();
    return ds && ds->Active() && !FieldName_.isEmpty() ? ds->FindField(FieldName_) : nullptr;
}

void TcxGridDBColumn::SetVisible(bool visible)
{
    Visible_ = visible;
    View_->LayoutChanged();
}

void TcxGridDBColumn::SetWidth(int width)
{
    Width_ = std::max(0, width);
    View_->LayoutChanged();
}

// One column at most carries a sort order. The others are cleared by writing their fields
// directly, since their setters would lay the view out once per column; the single layout at the
// end passes the result to ApplySorting. Setting soNone clears this column alone.
void TcxGridDBColumn::SetSortOrder(TcxDataSortOrder order)
{
    SortOrder_ = order;
    if (order != soNone)
        for (int i = 0; i < View_->ColumnCount(); ++i)
            if (View_->Columns(i) != this)
                View_->Columns(i)->SortOrder_ = soNone;
    View_->LayoutChanged();
}

void TcxGridDBColumn::SetEditing(bool editing)
{
    Editing_ = editing;
    View_->LayoutChanged();
}

// There is one grouping level, so an index of 0 or more is stored as 0 and a negative one as -1.
// SetGroupIndex(2) makes this the group column and takes the grouping away from the others.
void TcxGridDBColumn::SetGroupIndex(int index)
{
    GroupIndex_ = index < 0 ? -1 : 0;
    if (GroupIndex_ == 0)
        for (int i = 0; i < View_->ColumnCount(); ++i)
            if (View_->Columns(i) != this)
                View_->Columns(i)->GroupIndex_ = -1;
    View_->LayoutChanged();
}

// The kind also decides ImmediatePost: a check box turns it on and another kind turns it off. A
// caller who wants it otherwise has to set it after this call.
void TcxGridDBColumn::SetEditor(TcxEditorKind kind)
{
    Properties_.Kind = kind;
    Properties_.ImmediatePost = kind == ekCheckBox;
    View_->LayoutChanged();
}

// LayoutChanged copies formats, alignment and check values into the model's columns, so a change
// written straight into the properties shows only after this call.
void TcxGridDBColumn::PropertiesChanged()
{
    View_->LayoutChanged();
}

// Takes the width the table measures for the contents, but at least the caption's width plus 16
// pixels: a measured width of 40 and a caption of 70 give 86. A column without a model index yet
// is left as it is.
void TcxGridDBColumn::ApplyBestFit()
{
    const int section = View_->ModelIndexOf(this);
    if (section < 0)
        return;
    View_->resizeColumnToContents(section);
    const QFontMetrics fm(View_->horizontalHeader()->font());
    Width_ = std::max(View_->columnWidth(section), fm.horizontalAdvance(Caption()) + 16);
    View_->LayoutChanged();
}

// ---- bands

void TcxGridBand::SetCaption(const QString &caption)
{
    Caption_ = caption;
    View_->LayoutChanged();
}

void TcxGridBand::SetVisible(bool visible)
{
    Visible_ = visible;
    View_->LayoutChanged();
}

// The cast relies on the band belonging to a banded view, as those made by AddBand do.
int TcxGridBand::Index() const
{
    return static_cast<TcxGridDBBandedTableView *>(View_)->IndexOfBand(this);
}

// Adds up the columns' own widths, not those on screen, which differ when the automatic width has
// stretched them. Hidden columns count for nothing.
int TcxGridBand::Width() const
{
    int width = 0;
    for (TcxGridDBColumn *c : static_cast<TcxGridDBBandedTableView *>(View_)->BandColumns(Index()))
        if (c->Visible())
            width += c->Width();
    return width;
}

// Shares the width among the band's visible columns in proportion to their present widths. The
// last one takes what is left, so rounding loses no pixel: three columns of 50 set to 100 become
// 33, 33 and 34. Without visible columns, or with widths adding up to 0, there is no proportion to
// keep and nothing changes.
void TcxGridBand::SetWidth(int width)
{
    std::vector<TcxGridDBColumn *> shown;
    for (TcxGridDBColumn *c : static_cast<TcxGridDBBandedTableView *>(View_)->BandColumns(Index()))
        if (c->Visible())
            shown.push_back(c);
    // Taken before the loop, which overwrites the widths that Width() adds up.
    const int total = Width();
    if (shown.empty() || total <= 0)
        return;
    int left = width;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int w =
            i + 1 == shown.size() ? left : int(std::lround(double(shown[i]->Width()) * width / total));
        // Written to the field and not through the column's SetWidth, so that the whole band is
        // laid out once, below.
        shown[i]->Width_ = std::max(0, w);
        left -= w;
    }
    View_->LayoutChanged();
}

void TcxGridBand::SetFixedKind(TcxGridBandFixedKind kind)
{
    Fixed_ = kind;
    View_->LayoutChanged();
}

// ShownOrder sorts by these two numbers, band first. A band index that names no band, such as -1,
// keeps the column hidden.
void TcxGridDBBandedColumn::SetPosition(int bandIndex, int colIndex)
{
    BandIndex_ = bandIndex;
    ColIndex_ = colIndex;
    GridView()->LayoutChanged();
}

// ---- TcxGridDBTableView

TcxGridDBTableView::TcxGridDBTableView(TcxGrid *grid, TComponent *owner)
    : TDataTable(grid), TComponent(this, owner), Grid_(grid)
{
    // The strips are children of the grid, because AttachView places them around the view in the
    // grid's layout. They have to exist before the connections below, whose handlers repaint them,
    // and before AttachView at the end.
    BandStrip_ = new TGridStrip(grid, this, [this](QPainter &p, int offset) { PaintBands(p, offset); });
    FooterStrip_ = new TGridStrip(grid, this, [this](QPainter &p, int offset) { PaintFooter(p, offset); });
    BandStrip_->hide();
    FooterStrip_->hide();
    CreateNewItemStrip();
    const int stripHeight = horizontalHeader()->sizeHint().height();
    BandStrip_->setFixedHeight(std::max(stripHeight, fontMetrics().height() + 6));
    FooterStrip_->setFixedHeight(std::max(stripHeight, fontMetrics().height() + 8));
    EnterMovesToNextColumn = false;
    // OnMouseMove hears the mouse without a button pressed too.
    viewport()->setMouseTracking(true);
    Delegate()->MakeEditor = [this](QWidget *parent, const QModelIndex &index) {
        return MakeEditor(parent, index);
    };
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TcxGridDBTableView::HeaderClicked);
    auto repaintStrips = [this] {
        BandStrip_->update();
        FooterStrip_->update();
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, repaintStrips](int section, int, int w) {
                // A width the user drags is kept as the column's own. Widths set during a layout
                // are not: with the automatic width they are stretched ones, and storing them
                // would lose the proportions FitColumnsToWidth works from.
                if (!Laying_)
                    if (TcxGridDBColumn *c = ModelColumn(section))
                        c->Width_ = w;
                repaintStrips();
            });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintStrips);
    connect(Model(), &QAbstractItemModel::modelReset, this, [this, repaintStrips] {
        // Spans are tied to row numbers, which mean other rows after a reset, so they are dropped
        // and set anew. Group rows get one cell across the columns.
        clearSpans();
        for (int row = 0; row < Model()->rowCount(); ++row)
            if (Model()->IsGroupRow(row))
                setSpan(row, 0, 1, Model()->columnCount());
        repaintStrips();
    });
    // A caption changed in place may need another header height.
    connect(Model(), &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal)
            updateGeometries();
    });
    // Of the strips only the footer's summaries follow the rows; the bands
    // follow the columns alone.
    auto repaintFooter = [this] { FooterStrip_->update(); };
    connect(Model(), &QAbstractItemModel::dataChanged, this, repaintFooter);
    connect(Model(), &QAbstractItemModel::rowsInserted, this, repaintFooter);
    // Captions may come from the dataset's fields, which can be found only while it is open, so
    // opening and closing it both need a new layout.
    connect(Model(), &TDataSetModel::ActiveChanged, this, [this] { LayoutChanged(); });
    connect(Model(), &TDataSetModel::CurrentRowChanged, this,
            [this] { FireEvent(OnFocusedRecordChanged, this); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (Model()->IsGroupRow(index.row())) {
            const int group = Model()->GroupOfRow(index.row());
            Model()->SetGroupExpanded(group, !Model()->GroupExpanded(group));
        }
    });
    grid->AttachView(this);
}

TcxGridDBTableView::~TcxGridDBTableView()
{
    // Qt frees the table parts after this body: the model must not call
    // back into the columns and strips going now.
    Model()->Detach();
    // The detail's filter and its reset connection both call into this view. The connection is cut
    // first, so that the reset caused by Refilter does not reach RegroupDetail in a view half
    // gone; Refilter itself brings back the records the filter was hiding.
    if (Detail_) {
        disconnect(DetailReset_);
        Detail_->Model()->RecordFilter = nullptr;
        Detail_->Model()->Refilter();
    }
    // The strips live in the grid's layout but paint through this view.
    delete BandStrip_;
    delete FooterStrip_;
    delete NewItemStrip_;
    Grid_->DetachView(this);
}

TDataSource *TcxGridDBTableView::DataSource() const
{
    return Model()->DataSource();
}

void TcxGridDBTableView::SetDataSource(TDataSource *source)
{
    Model()->SetDataSource(source);
    LayoutChanged();
}

// The view owns the column. The pointer returned stays good after MoveColumn, which moves the
// owning pointer within the list and not the column itself.
TcxGridDBColumn *TcxGridDBTableView::CreateColumn()
{
    Columns_.push_back(std::make_unique<TcxGridDBColumn>(this, Owner()));
    LayoutChanged();
    return Columns_.back().get();
}

void TcxGridDBTableView::MoveColumn(TcxGridDBColumn *column, int index)
{
    const int from = column->Index();
    if (from < 0)
        return;
    // The index is the place the column has afterwards, since it is inserted once it has been
    // taken out. With A, B, C, D, moving A to 2 leaves B, C, D and gives B, C, A, D. Indexes
    // beyond either end mean the first or last place.
    index = std::clamp(index, 0, ColumnCount() - 1);
    auto moved = std::move(Columns_[from]);
    Columns_.erase(Columns_.begin() + from);
    Columns_.insert(Columns_.begin() + index, std::move(moved));
    LayoutChanged();
}

TcxGridDBColumn *TcxGridDBTableView::Columns(int index) const
{
    if (index < 0 || index >= ColumnCount())
        throw Exception(QStringLiteral("Índice de coluna fora dos limites (%1).").arg(index));
    return Columns_[index].get();
}

// The first match in list order, ignoring case, or null: unlike Columns, this does not throw when
// nothing is found.
TcxGridDBColumn *TcxGridDBTableView::GetColumnByFieldName(const QString &name) const
{
    for (const auto &c : Columns_)
        if (c->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void TcxGridDBTableView::SetEditing(bool editing)
{
    Editing_ = editing;
    LayoutChanged();
}

void TcxGridDBTableView::SetFooter(bool footer)
{
    Footer_ = footer;
    FooterStrip_->setVisible(footer);
}

bool TcxGridDBTableView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TcxGridDBTableView::SetMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TcxGridDBTableView::SetGoToNextCellOnEnter(bool next)
{
    EnterMovesToNextColumn = next;
    EnterWrapsToNextRow = next;
}

void TcxGridDBTableView::SetHeaderHeight(int height)
{
    // Stored before the layout because HeaderCaption decides by it whether a caption may wrap. A
    // positive height is enforced by equal minimum and maximum; 0 lifts both limits and the header
    // sizes itself again.
    HeaderHeight_ = std::max(0, height);
    LayoutChanged();
    horizontalHeader()->setMinimumHeight(std::max(0, height));
    horizontalHeader()->setMaximumHeight(height > 0 ? height : QWIDGETSIZE_MAX);
}

void TcxGridDBTableView::SetColumnAutoWidth(bool autoWidth)
{
    ColumnAutoWidth_ = autoWidth;
    LayoutChanged();
}

// With the automatic width the shown columns share the view's width in
// the proportions of their own widths, which stay as they were set.
void TcxGridDBTableView::FitColumnsToWidth()
{
    if (!ColumnAutoWidth_)
        return;
    std::vector<int> shown;
    int total = 0;
    // Fixed columns are hidden in this view, so this test leaves them out of the sharing too.
    for (int i = 0; i < int(ModelOrder_.size()); ++i)
        if (!isColumnHidden(i)) {
            shown.push_back(i);
            total += ModelOrder_[i]->Width_;
        }
    const int available = viewport()->width();
    if (shown.empty() || total <= 0 || available <= 0)
        return;
    // Saved and put back rather than cleared at the end, because LayoutChanged calls this with the
    // flag already set, while resizeEvent does not. While it is set, the new widths are not stored
    // as the columns' own.
    const bool laying = Laying_;
    Laying_ = true;
    int left = available;
    for (std::size_t n = 0; n < shown.size(); ++n) {
        // Own widths of 100 and 200 in a view of 450 become 150 and 300. The last column takes the
        // remainder, so the widths add up to the view's exactly, whatever the rounding.
        const int w = n + 1 == shown.size()
                          ? left
                          : int(std::lround(double(ModelOrder_[shown[n]]->Width_) * available / total));
        setColumnWidth(shown[n], std::max(0, w));
        left -= w;
    }
    Laying_ = laying;
}

// Hidden columns are in the list as well: they keep a model column, so Values and the summaries
// can still read them, and LayoutChanged hides them in the table.
std::vector<TcxGridDBColumn *> TcxGridDBTableView::ShownOrder() const
{
    std::vector<TcxGridDBColumn *> order;
    for (const auto &c : Columns_)
        order.push_back(c.get());
    return order;
}

TcxGridDBColumn *TcxGridDBTableView::ModelColumn(int modelIndex) const
{
    return modelIndex >= 0 && modelIndex < int(ModelOrder_.size()) ? ModelOrder_[modelIndex] : nullptr;
}

// Answers from the last layout. A column created within an update block gives -1 until EndUpdate
// has laid the view out, and so does null, so callers must expect -1.
int TcxGridDBTableView::ModelIndexOf(const TcxGridDBColumn *column) const
{
    const auto it = std::find(ModelOrder_.begin(), ModelOrder_.end(), column);
    return it == ModelOrder_.end() ? -1 : int(it - ModelOrder_.begin());
}

// Update blocks may be nested. The layout runs once, when the outermost block ends and something
// asked for it meanwhile; a call without an open block does nothing.
void TcxGridDBTableView::EndUpdate()
{
    if (UpdateCount_ > 0 && --UpdateCount_ == 0 && LayoutPending_)
        LayoutChanged();
}

QString TcxGridDBTableView::HeaderCaption(const TcxGridDBColumn &column) const
{
    QString caption = QString(column.Caption()).replace(QChar(13), QChar(10));
    const QFontMetrics fm(horizontalHeader()->font());
    const int room = column.Width_ - 8; // the section's margins
    // Wrapping needs a header height set to at least two text lines: with a line spacing of 15, a
    // height of 29 keeps the caption whole and 30 lets it wrap. A caption with line breaks of its
    // own keeps them and gets no others.
    if (HeaderHeight_ < 2 * fm.lineSpacing() || caption.contains(QChar(10)) ||
        fm.horizontalAdvance(caption) <= room)
        return caption;
    QStringList lines;
    for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Fills each line with as many words as fit. With room for ten characters of equal width,
        // "Valor total pago" becomes "Valor" and "total pago". A word wider than the room gets its
        // own line and is not split.
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QChar(10));
}

// Rebuilds the model's columns and then applies all that depends on their indexes. Within an
// update block it only notes that a layout is due. A call that arrives while a layout is running
// is dropped, so signals raised by the work below cannot start it again.
void TcxGridDBTableView::LayoutChanged()
{
    if (UpdateCount_ > 0) {
        LayoutPending_ = true;
        return;
    }
    LayoutPending_ = false;
    if (Laying_)
        return;
    Laying_ = true;
    // Read before ModelOrder_ changes, since FocusedColumn looks the index up in it. The column
    // itself is remembered because its index may be another after the rebuild; the end of the
    // layout focuses it at its new place.
    const TcxGridDBColumn *focused = FocusedColumn();
    ModelOrder_ = ShownOrder();
    std::vector<TGridModelColumn> columns;
    for (TcxGridDBColumn *c : ModelOrder_) {
        TGridModelColumn m;
        m.FieldName = c->FieldName();
        m.Caption = HeaderCaption(*c);
        m.CheckBox = c->Properties_.Kind == ekCheckBox;
        m.ValueChecked = c->Properties_.ValueChecked;
        m.ValueUnchecked = c->Properties_.ValueUnchecked;
        m.ImmediatePost = c->Properties_.ImmediatePost;
        m.DisplayFormat = c->Properties_.DisplayFormat;
        // A column is read-only when its own editing is off or its properties say so. The view's
        // editing switch goes to the model as a whole, below.
        m.ReadOnly = !c->Editing_ || c->Properties_.ReadOnly;
        if (c->Properties_.Alignment)
            m.Alignment = *c->Properties_.Alignment == taCenter         ? Qt::AlignHCenter
                          : *c->Properties_.Alignment == taRightJustify ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
        if (c->Properties_.OnEditValueChanged)
            m.OnEditValueChanged = [c] { c->Properties_.OnEditValueChanged(c); };
        if (c->Properties_.Kind == ekLookupComboBox) {
            const TcxEditProperties &p = c->Properties_;
            // Capturing the reference p by reference binds to the column's own Properties_, not to
            // the local name, so both functions stay valid after this loop as long as the column
            // lives. They see a list source set later without a new layout. The first turns a key
            // into the text shown, the second a text back into its key.
            m.LookupText = [&p](const QString &key) {
                return LookupOf(p, p.KeyFieldNames, key, p.ListFieldNames);
            };
            m.LookupKey = [&p](const QString &text) {
                return LookupOf(p, p.ListFieldNames, text, p.KeyFieldNames);
            };
        }
        columns.push_back(m);
    }
    Model()->ReadOnly = !Editing_;
    Model()->SetColumns(std::move(columns));
    for (int i = 0; i < int(ModelOrder_.size()); ++i) {
        const bool hidden = !ColumnShown(ModelOrder_[i]) || ColumnFixed(ModelOrder_[i]) != fkNone;
        if (isColumnHidden(i) != hidden)
            setColumnHidden(i, hidden);
        setColumnWidth(i, ModelOrder_[i]->Width_);
    }
    LayFixed(fkLeft);
    LayFixed(fkRight);
    // The margins the fixed columns take, once for both sides.
    if (Fixed_[0].Table || Fixed_[1].Table)
        updateGeometries();
    // Has to follow the fixed columns, whose margins make the viewport narrower: it shares out the
    // width that remains.
    FitColumnsToWidth();
    ApplySorting();
    Laying_ = false;
    if (focused)
        SetFocusedColumn(const_cast<TcxGridDBColumn *>(focused));
    BandStrip_->update();
    FooterStrip_->update();
}

// The fixed columns are hidden in the view itself and shown by a second
// table over the model, in a margin the view keeps at that side; the two
// scroll together and share the selection, the looks and the editors.
void TcxGridDBTableView::LayFixed(TcxGridBandFixedKind side)
{
    // Both names are references into this side's FixedTable, so the code below changes the view's
    // state through them. The width starts again from 0, and a side that loses its last fixed
    // column thereby gives its margin back.
    QTableView *&table = FixedOf(side).Table;
    int &width = FixedOf(side).Width;
    width = 0;
    std::vector<int> fixed;
    for (int i = 0; i < int(ModelOrder_.size()); ++i)
        if (ColumnShown(ModelOrder_[i]) && ColumnFixed(ModelOrder_[i]) == side)
            fixed.push_back(i);
    // No table is made for a side that has never needed one. A table made earlier stays and is
    // merely hidden at the end.
    if (fixed.empty() && !table)
        return;
    if (!table) {
        table = new QTableView(this);
        table->setModel(Model());
        // The view's looks and editors through a delegate of its own: a
        // delegate reports its editors' commits to every view it serves, and
        // a view complains of an editor that is not its own.
        auto *delegate = new TGridDelegate(
            table, [this](const QModelIndex &i, bool selected) { return CellLook(i, selected); });
        delegate->MakeEditor = [this](QWidget *parent, const QModelIndex &index) {
            return MakeEditor(parent, index);
        };
        table->setItemDelegate(delegate);
        // Its current row follows the view's (also after the model resets,
        // which clears it), and a press in it moves the view's.
        auto follow = [this, shown = table] {
            const QModelIndex current = currentIndex();
            if (current.isValid())
                shown->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
            else
                shown->selectionModel()->clear();
        };
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, table, follow);
        connect(Model(), &QAbstractItemModel::modelReset, table, follow);
        connect(table, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
            // Moves the view to the pressed row but keeps its own current column, or takes column
            // 0 when there is none: the pressed column is hidden in the view and could not hold
            // the focus.
            setCurrentIndex(Model()->index(index.row(), std::max(0, TDataTable::FocusedColumn())));
        });
        table->setSelectionBehavior(selectionBehavior());
        table->setEditTriggers(editTriggers());
        table->setFrameShape(QFrame::NoFrame);
        table->setFocusPolicy(Qt::NoFocus);
        // Its headers look like the view's.
        table->horizontalHeader()->setHighlightSections(false);
        table->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
        table->horizontalHeader()->setFont(horizontalHeader()->font());
        table->horizontalHeader()->setPalette(horizontalHeader()->palette());
        table->setFont(font());
        table->verticalHeader()->hide();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollMode(verticalScrollMode());
        // The two scroll bars drive each other. This does not go round for ever, because a scroll
        // bar given the value it already has emits no signal.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
    }
    table->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The side table has the whole model's columns and hides those not fixed at its side, so a
    // column index means the same in it as in the view.
    for (int i = 0; i < Model()->columnCount(); ++i)
        table->setColumnHidden(i, std::find(fixed.begin(), fixed.end(), i) == fixed.end());
    for (int i : fixed) {
        table->setColumnWidth(i, ModelOrder_[i]->Width_);
        width += ModelOrder_[i]->Width_;
    }
    table->setVisible(!fixed.empty());
}

void TcxGridDBTableView::PlaceFixed(TcxGridBandFixedKind side)
{
    const FixedTable &f = FixedOf(side);
    if (!f.Table || f.Width == 0)
        return;
    const QRect area = viewport()->geometry();
    const int header = horizontalHeader()->height();
    f.Table->horizontalHeader()->setFixedHeight(header);
    // The table starts a header's height above the viewport, so that the two headers line up.
    // QRect's right() is the last pixel inside, hence the + 1. With a viewport at x 60 and 400
    // wide, a left table of 50 goes to x 10 and a right one to x 460.
    f.Table->setGeometry(side == fkLeft ? area.left() - f.Width : area.right() + 1, area.top() - header,
                         f.Width, area.height() + header);
    f.Table->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TcxGridDBTableView::resizeEvent(QResizeEvent *e)
{
    TDataTable::resizeEvent(e);
    FitColumnsToWidth();
    PlaceFixed(fkLeft);
    PlaceFixed(fkRight);
}

void TcxGridDBTableView::updateGeometries()
{
    // The table sets its own margins (row and column headers) here; the
    // fixed columns' margins go on top of them, and the column headers
    // start where the scrolled area now does.
    // A nested call leaves the margins as they are: the row headers' width
    // is taken again rather than read from them.
    TDataTable::updateGeometries();
    const QMargins margins = viewportMargins();
    const QHeaderView *rows = verticalHeader();
    // The left margin holds both the row headers and the fixed columns: headers 30 wide and fixed
    // columns of 50 make 80.
    const int left = (rows->isHidden() ? 0 : std::max(rows->minimumWidth(), rows->sizeHint().width())) +
                     FixedOf(fkLeft).Width;
    const int right = FixedOf(fkRight).Width;
    // Setting the margins resizes the viewport, which can lead back here. The comparison ends that
    // as soon as the margins fit.
    if (margins.left() != left || margins.right() != right)
        setViewportMargins(left, margins.top(), right, margins.bottom());
    if (FixedOf(fkLeft).Width > 0) {
        QRect header = horizontalHeader()->geometry();
        header.setLeft(viewport()->geometry().left());
        horizontalHeader()->setGeometry(header);
    }
    PlaceFixed(fkLeft);
    PlaceFixed(fkRight);
}

void TcxGridDBTableView::ApplySorting()
{
    int sortColumn = -1, groupColumn = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (int i = 0; i < int(ModelOrder_.size()); ++i) {
        if (ModelOrder_[i]->SortOrder_ != soNone) {
            sortColumn = i;
            order = ModelOrder_[i]->SortOrder_ == soDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
        if (ModelOrder_[i]->GroupIndex_ >= 0)
            groupColumn = i;
    }
    if (Model()->GroupColumn() != groupColumn)
        Model()->SetGroupColumn(groupColumn);
    // In grid mode the model is given no sort column, yet the header below still marks the column
    // that carries an order. A changed direction alone also reaches the model, but only when there
    // is a column to sort by.
    const int modelSort = GridMode_ ? -1 : sortColumn;
    if (Model()->SortColumn() != modelSort || (modelSort >= 0 && Model()->SortOrder() != order))
        Model()->SetSort(modelSort, order);
    horizontalHeader()->setSortIndicatorShown(sortColumn >= 0);
    if (sortColumn >= 0)
        horizontalHeader()->setSortIndicator(sortColumn, order);
}

void TcxGridDBTableView::SetGridMode(bool gridMode)
{
    GridMode_ = gridMode;
    LayoutChanged();
}

void TcxGridDBTableView::HeaderClicked(int section)
{
    TcxGridDBColumn *column = ModelColumn(section);
    if (!column)
        return;
    // A handler takes the click over completely. Without one the click sorts: an unsorted or
    // descending column becomes ascending, and an ascending one descending.
    Application.Guard(this, [&] {
        if (OnColumnHeaderClick)
            OnColumnHeaderClick(this, column);
        else
            column->SetSortOrder(column->SortOrder() == soAscending ? soDescending : soAscending);
    });
}

// ---- summaries

TcxGridDBTableSummaryItem *TcxGridDBTableView::AddFooterSummary(TcxGridDBColumn *column, TcxSummaryKind kind,
                                                                const QString &format)
{
    auto item = std::make_unique<TcxGridDBTableSummaryItem>();
    item->Column = column;
    item->Kind = kind;
    item->Format = format;
    // The view owns the item. The list holds pointers, so the one returned stays good while more
    // summaries are added.
    Summaries_.push_back(std::move(item));
    FooterStrip_->update();
    return Summaries_.back().get();
}

TcxGridDBTableSummaryItem *TcxGridDBTableView::FooterSummaryItems(int index) const
{
    if (index < 0 || index >= FooterSummaryCount())
        throw Exception(QStringLiteral("Índice de sumário fora dos limites (%1).").arg(index));
    return Summaries_[index].get();
}

Variant TcxGridDBTableView::FooterSummaryValue(int index)
{
    return SummaryValue(FooterSummaryItems(index), FooterRecords(index));
}

// A footer with a text or a value of its own reads no record.
std::vector<int> TcxGridDBTableView::FooterRecords(int index)
{
    const TcxGridDBTableSummaryItem *item = FooterSummaryItems(index);
    return item->Kind == skNone || item->OnGetValue ? std::vector<int>{} : Model()->AllRecords();
}

Variant TcxGridDBTableView::SummaryValue(const TcxGridDBTableSummaryItem *item,
                                         const std::vector<int> &records)
{
    if (item->Kind == skNone)
        return {}; // a text of its own only (OnGetText)
    if (item->OnGetValue)
        return item->OnGetValue();
    // Decided before the column is looked up, since a count needs none.
    if (item->Kind == skCount)
        return Variant(std::int64_t(records.size()));
    const int column = ModelIndexOf(item->Column);
    // Nulls are left out of everything computed here, but the count above is of records. For 10,
    // null and 20 the count is 3, the sum 30, the lowest 10 and the average 15, not 10.
    double total = 0;
    int counted = 0;
    std::optional<double> low, high;
    for (int r : records) {
        const Variant v = Model()->Value(r, column);
        if (v.IsNull())
            continue;
        const double x = v.ToDouble();
        total += x;
        ++counted;
        low = low ? std::min(*low, x) : x;
        high = high ? std::max(*high, x) : x;
    }
    switch (item->Kind) {
    case skSum:
        // The sum of no values is 0, whereas the lowest, highest and average of none are null and
        // leave the footer's text empty.
        return Variant(total);
    case skMin:
        return low ? Variant(*low) : Variant();
    case skMax:
        return high ? Variant(*high) : Variant();
    case skAverage:
        return counted ? Variant(total / counted) : Variant();
    default:
        return {};
    }
}

QString TcxGridDBTableView::FooterSummaryText(int index)
{
    return SummaryText(FooterSummaryItems(index), FooterRecords(index));
}

QString TcxGridDBTableView::SummaryText(const TcxGridDBTableSummaryItem *item,
                                        const std::vector<int> &records)
{
    const Variant value = SummaryValue(item, records);
    const QString format = SummaryFormat(item);
    QString text;
    // A null value leaves the text empty. The hook runs last and may replace whatever text was
    // formed, and for an item of kind skNone what it writes is the whole text.
    if (!value.IsNull())
        text = format.isEmpty() ? value.ToString() : FormatFloat(format, value.ToDouble());
    if (item->OnGetText)
        item->OnGetText(const_cast<TcxGridDBTableSummaryItem *>(item), value, text);
    return text;
}

// A numeric column's summary reads like its cells: the column's format comes first, then the
// field's, and the item's own only when both are empty. Counts, text fields and a closed dataset,
// where no field is found, go straight to the item's.
QString TcxGridDBTableView::SummaryFormat(const TcxGridDBTableSummaryItem *item)
{
    const TField *field = item->Column ? item->Column->Field() : nullptr;
    if (item->Kind == skCount || !field || !IsNumericType(field->DataType()))
        return item->Format;
    if (!item->Column->Properties_.DisplayFormat.isEmpty())
        return item->Column->Properties_.DisplayFormat;
    return field->DisplayFormat.isEmpty() ? item->Format : field->DisplayFormat;
}

// Also fkNone while the side has no table yet, so SectionLeft and SectionWidth can use the table
// without testing it.
TcxGridBandFixedKind TcxGridDBTableView::SectionFixed(int modelIndex) const
{
    const TcxGridDBColumn *c = ModelColumn(modelIndex);
    const TcxGridBandFixedKind side = c ? ColumnFixed(c) : fkNone;
    return side != fkNone && FixedOf(side).Table ? side : fkNone;
}

// A fixed column's place is in its own table, beside the scrolled area;
// both are given from the scrolled area's left.
int TcxGridDBTableView::SectionLeft(int modelIndex) const
{
    const TcxGridBandFixedKind side = SectionFixed(modelIndex);
    if (side == fkNone)
        return horizontalHeader()->sectionViewportPosition(modelIndex);
    const FixedTable &f = FixedOf(side);
    // For a left table 120 wide, its column at 0 lies at -120; beside a viewport 400 wide, the
    // right table's first column lies at 400.
    return f.Table->columnViewportPosition(modelIndex) + (side == fkLeft ? -f.Width : viewport()->width());
}

int TcxGridDBTableView::SectionWidth(int modelIndex) const
{
    const TcxGridBandFixedKind side = SectionFixed(modelIndex);
    return side == fkNone ? horizontalHeader()->sectionSize(modelIndex)
                          : FixedOf(side).Table->columnWidth(modelIndex);
}

void TcxGridDBTableView::PaintFooter(QPainter &p, int offset)
{
    const QRect all(0, 0, FooterStrip_->width(), FooterStrip_->height());
    const TStyleRepository *styles = MainStyleRepository();
    p.fillRect(all, ToQColor(styles ? styles->Footer.Color : clBtnFace));
    if (styles)
        p.setFont(styles->Footer.Font);
    for (int i = 0; i < FooterSummaryCount(); ++i) {
        const int section = ModelIndexOf(Summaries_[i]->Column);
        if (section < 0 || isColumnHidden(section))
            continue;
        QString text;
        // A summary hook that fails leaves its text empty, and the painting goes on with the next
        // cell.
        Application.Guard(this, [&] { text = FooterSummaryText(i); });
        // The offset turns a place in the scrolled area into one in the strip. With an offset of
        // 20, a section at 100 and 80 wide gets a cell at 121, 78 wide, which leaves a gap of one
        // pixel at each side.
        const QRect cell(offset + SectionLeft(section) + 1, 2, SectionWidth(section) - 2, all.height() - 4);
        p.setPen(ToQColor(clBtnShadow));
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(ToQColor(clBtnHighlight));
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        p.setPen(ToQColor(styles ? styles->Footer.TextColor : clWindowText));
        p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

// ---- records, focus and selection

int TcxGridDBTableView::RecordCount()
{
    // Records, not rows: RowCount also counts the group rows and the nested detail lines.
    return int(Model()->AllRecords().size());
}

// The column index is a place in Columns and is translated to the model's here. One out of range
// throws; a column not laid out yet reads as null.
Variant TcxGridDBTableView::Values(int recordIndex, int columnIndex) const
{
    const int section = ModelIndexOf(Columns(columnIndex));
    return section < 0 ? Variant() : Model()->Value(recordIndex, section);
}

int TcxGridDBTableView::RowCount() const
{
    return Model()->rowCount();
}

bool TcxGridDBTableView::IsGroupRow(int rowIndex) const
{
    return Model()->IsGroupRow(rowIndex);
}

int TcxGridDBTableView::RecordIndexOfRow(int rowIndex) const
{
    return Model()->RecordOfRow(rowIndex);
}

void TcxGridDBTableView::FullExpand()
{
    Model()->FullExpand();
    if (!Detail_)
        return;
    // The keys are all gathered first and the detail is refiltered once, where SetExpanded would
    // do so for each record.
    for (int r : Model()->AllRecords())
        Expanded_.insert(MasterKey(r));
    DetailChanged();
}

void TcxGridDBTableView::FullCollapse()
{
    Model()->FullCollapse();
    if (!Detail_)
        return;
    Expanded_.clear();
    DetailChanged();
}

void TcxGridDBTableView::SetDetailLevel(TcxGridDBTableView *detail, const QString &masterKeyField,
                                        const QString &detailKeyField)
{
    Detail_ = detail;
    MasterKeyField_ = masterKeyField;
    DetailKeyField_ = detailKeyField;
    // What is open is kept by key and not by record number, so it still holds when records change
    // their places. Keys of another detail would mean nothing here, hence the clearing.
    Expanded_.clear();
    Model()->RowHeaderText = [this](int record) {
        return Expanded_.contains(MasterKey(record)) ? QStringLiteral("-") : QStringLiteral("+");
    };
    Model()->DetailRowCount = [this](int record) { return DetailLines(record); };
    // Its rows are shown nested in this view, never in a table of its own.
    detail->hide();
    detail->BandStrip()->hide();
    detail->FooterStrip()->hide();
    TDataSetModel *model = detail->Model();
    // Besides deciding whether a detail record is kept, the filter notes its key in DetailKeys_,
    // indexed by record. RegroupDetail relies on that and reads no field itself. Records whose
    // master is closed are filtered out.
    model->RecordFilter = [this, model](int record) {
        QString key;
        model->ReadRecord(record, [&] {
            if (TField *f = KeyFieldOf(model->DataSet(), DetailKeyField_, DetailKeyIndex_))
                key = f->AsVariant().ToString();
        });
        if (record >= int(DetailKeys_.size()))
            DetailKeys_.resize(record + 1);
        DetailKeys_[record] = key;
        return Expanded_.contains(key);
    };
    // Whatever changes the detail's records (its dataset reopened, an
    // expansion refiltered) changes the rows nested here.
    disconnect(DetailReset_);
    // Kept in a member so that a second call replaces the connection instead of adding one, and so
    // that the destructor can cut it.
    DetailReset_ = connect(model, &QAbstractItemModel::modelReset, this, [this] { RegroupDetail(); });
    connect(model, &QAbstractItemModel::dataChanged, viewport(), [this] { viewport()->update(); });
    verticalHeader()->show();
    verticalHeader()->setSectionsClickable(true);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
        const int record = Model()->RecordOfRow(row);
        if (record >= 0)
            SetExpanded(record, !Expanded(record));
    });
    DetailChanged();
}

// Keys are text on both sides, so master and detail fields of different types match when they read
// alike. Without the key field the key is empty.
QString TcxGridDBTableView::MasterKey(int recordIndex) const
{
    QString key;
    Model()->ReadRecord(recordIndex, [&] {
        if (TField *f = KeyFieldOf(Model()->DataSet(), MasterKeyField_, MasterKeyIndex_))
            key = f->AsVariant().ToString();
    });
    return key;
}

bool TcxGridDBTableView::Expanded(int recordIndex) const
{
    return Detail_ && Expanded_.contains(MasterKey(recordIndex));
}

// Opens or closes a key, not a single row: master records with the same key open and close
// together.
void TcxGridDBTableView::SetExpanded(int recordIndex, bool expanded)
{
    if (!Detail_)
        return;
    const QString key = MasterKey(recordIndex);
    if (expanded)
        Expanded_.insert(key);
    else
        Expanded_.remove(key);
    DetailChanged();
}

void TcxGridDBTableView::DetailChanged()
{
    // The detail's reset regroups its records and lays out the nested rows.
    if (Detail_)
        Detail_->Model()->Refilter();
}

void TcxGridDBTableView::RegroupDetail()
{
    DetailRecords_.clear();
    if (!Detail_)
        return;
    TDataSetModel *detail = Detail_->Model();
    // Walks the detail's rows rather than its records, so that the nested lines follow the order
    // the detail shows. Rows without a record, such as group rows, are passed over.
    for (int row = 0; row < detail->rowCount(); ++row) {
        const int record = detail->RecordOfRow(row);
        if (record >= 0 && record < int(DetailKeys_.size()))
            DetailRecords_[DetailKeys_[record]].push_back(record);
    }
    // The record is remembered, not the row, because nested lines opening above it push it down:
    // with a caption line and three records opened above, row 5 becomes row 9. Afterwards it is
    // scrolled back into view, unless it has no row any more.
    const int current = FocusedRowIndex() >= 0 ? Model()->RecordOfRow(FocusedRowIndex()) : -1;
    Model()->RebuildDetailRows();
    if (current >= 0 && Model()->RowOfRecord(current) >= 0)
        scrollTo(Model()->index(Model()->RowOfRecord(current), 0));
}

// The reference points into DetailRecords_ and is good until RegroupDetail next clears it. A
// master without detail records gets a shared empty list, so callers need no null test.
const std::vector<int> &TcxGridDBTableView::DetailRecordsOf(int recordIndex) const
{
    static const std::vector<int> none;
    const auto it = DetailRecords_.constFind(MasterKey(recordIndex));
    return it == DetailRecords_.cend() ? none : *it;
}

// Captions, the records (at least one line, for the "no data" text) and
// the footer.
int TcxGridDBTableView::DetailLines(int recordIndex) const
{
    // The emptiness test spares reading a key for each record while nothing is open.
    if (!Detail_ || Expanded_.isEmpty() || !Expanded_.contains(MasterKey(recordIndex)))
        return 0;
    const int records = int(DetailRecordsOf(recordIndex).size());
    // Three records and a footer make 1 + 3 + 1 = 5 lines; no records and no footer make 2, the
    // captions and the "no data" line.
    return 1 + std::max(1, records) + (Detail_->Footer() ? 1 : 0);
}

void TcxGridDBTableView::paintEvent(QPaintEvent *e)
{
    // The table paints its rows first, then the nested lines are drawn over the rows reserved for
    // them.
    TDataTable::paintEvent(e);
    if (!Detail_ || Expanded_.isEmpty())
        return;
    QPainter painter(viewport());
    const int first = std::max(0, rowAt(0));
    const int last = rowAt(viewport()->height() - 1);
    // rowAt gives -1 when the rows end above the viewport's bottom; the loop then runs to the last
    // row. With no rows at all that is -1 too, and nothing is painted.
    for (int row = first; row <= (last < 0 ? RowCount() - 1 : last); ++row)
        if (Model()->DetailLineOfRow(row) >= 0)
            PaintDetailLine(painter, row);
}

QString TcxGridDBTableView::NestedText(int row, int detailColumn)
{
    const int line = Model()->DetailLineOfRow(row);
    if (!Detail_ || line < 0)
        return {};
    TDataSetModel *detail = Detail_->Model();
    const std::vector<int> &records = DetailRecordsOf(Model()->MasterOfRow(row));
    if (line == 0)
        return detail->headerData(detailColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    if (line == 1 + std::max(1, int(records.size()))) {
        QString text;
        // When several summaries belong to the same column, the last one's text is shown.
        for (const auto &item : Detail_->Summaries_)
            if (Detail_->ModelIndexOf(item->Column) == detailColumn)
                text = Detail_->SummaryText(item.get(), records);
        return text;
    }
    if (records.empty())
        return detailColumn == 0 ? NoDataText() : QString();
    return detail->index(detail->RowOfRecord(records[line - 1]), detailColumn).data().toString();
}

// One nested line, across the view: the detail's shown columns from an
// indent under the master row, scrolling with this view.
void TcxGridDBTableView::PaintDetailLine(QPainter &p, int row)
{
    constexpr int Indent = 24;
    TDataSetModel *detail = Detail_->Model();
    const int line = Model()->DetailLineOfRow(row);
    const std::vector<int> &records = DetailRecordsOf(Model()->MasterOfRow(row));
    const bool footer = line == 1 + std::max(1, int(records.size()));
    const QRect all(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    p.fillRect(all, ToQColor(clWindow));
    const int left = Indent - horizontalOffset();
    if (line >= 1 && !footer && records.empty()) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(all.adjusted(left + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, NoDataText());
        return;
    }
    const TStyleRepository *styles = MainStyleRepository();
    int x = left;
    for (int c = 0; c < detail->columnCount(); ++c) {
        if (Detail_->isColumnHidden(c))
            continue;
        const QRect cell(x, all.top(), Detail_->columnWidth(c), all.height());
        x += cell.width();
        QString text;
        Application.Guard(this, [&] { text = NestedText(row, c); });
        if (line == 0) {
            if (styles)
                p.setFont(styles->Header.Font);
            PaintRaisedCell(p, cell, text, Qt::AlignLeft);
            continue;
        }
        TGridCellLook look;
        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
        // Begins anew from the view's font for each cell, so that bold in one does not carry over
        // to the next.
        QFont cellFont = font();
        if (footer) {
            look.BrushColor = styles ? styles->Footer.Color : clBtnFace;
            look.FontColor = styles ? styles->Footer.TextColor : clWindowText;
            if (styles)
                cellFont = styles->Footer.Font;
        } else {
            const QModelIndex index = detail->index(detail->RowOfRecord(records[line - 1]), c);
            // The detail's own look is asked for, so its column colours and its draw hook work for
            // nested cells as well. They are not drawn as selected.
            look = Detail_->CellLook(index, false);
            align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            cellFont.setBold(look.FontStyle & fsBold);
        }
        p.fillRect(cell, ToQColor(look.BrushColor));
        p.setFont(cellFont);
        p.setPen(ToQColor(look.FontColor));
        DrawCellText(p, cell.adjusted(3, 0, -3, 0), align, text);
        DrawCellLines(p, cell);
    }
}

// Read from the dataset's current record and not from the table's current row, which
// FocusedRowIndex gives. The result is -1 while the dataset is closed.
int TcxGridDBTableView::FocusedRecordIndex() const
{
    return Model()->Active() ? Model()->DataSet()->CurrentRecord() : -1;
}

int TcxGridDBTableView::FocusedRowIndex() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Changes the row and keeps the current column, or takes column 0 when none is current.
void TcxGridDBTableView::SetFocusedRowIndex(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= RowCount())
        throw Exception(QStringLiteral("Índice de linha fora dos limites (%1).").arg(rowIndex));
    setCurrentIndex(Model()->index(rowIndex, std::max(0, TDataTable::FocusedColumn())));
}

TcxGridDBColumn *TcxGridDBTableView::FocusedColumn() const
{
    return ModelColumn(TDataTable::FocusedColumn());
}

void TcxGridDBTableView::SetFocusedColumn(TcxGridDBColumn *column)
{
    TDataTable::SetFocusedColumn(ModelIndexOf(column));
}

namespace {

// The records of the rows whose every column is selected, in row order. A
// range over every column selects its rows whole; only a narrower one asks
// the selection model, which checks each column of the row against every
// range (callers walk a selection of hundreds of rows index by index).
std::vector<int> SelectedRecordsOf(const QItemSelectionModel &selection, const TDataSetModel &model)
{
    const int columns = model.columnCount();
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selection.selection()) {
        const bool whole = range.left() == 0 && range.right() == columns - 1;
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (whole || selection.isRowSelected(row))
                rows.push_back(row);
    }
    // The ranges come in the order they were selected, and a row covered by two of them, say
    // columns 0 to 2 and 3 to 4, has been collected twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<int> records;
    for (int row : rows)
        if (const int record = model.RecordOfRow(row); record >= 0)
            records.push_back(record);
    return records;
}

} // namespace

int TcxGridDBTableView::SelectedRecordCount() const
{
    return int(SelectedRecordsOf(*selectionModel(), *Model()).size());
}

std::vector<int> TcxGridDBTableView::SelectedRecords() const
{
    return SelectedRecordsOf(*selectionModel(), *Model());
}

// The selection is gathered anew at each call, so an index stays meaningful only while the
// selection does not change.
int TcxGridDBTableView::SelectedRecordIndex(int index) const
{
    const std::vector<int> records = SelectedRecords();
    if (index < 0 || index >= int(records.size()))
        throw Exception(QStringLiteral("Índice de seleção fora dos limites (%1).").arg(index));
    return records[index];
}

// Adds the whole row to the selection or takes it out, leaving the other selected rows and the
// current row as they are.
void TcxGridDBTableView::SetRowSelected(int rowIndex, bool selected)
{
    const QModelIndex i = Model()->index(rowIndex, 0);
    selectionModel()->select(i, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                    QItemSelectionModel::Rows);
}

void TcxGridDBTableView::ApplyBestFit()
{
    for (const auto &c : Columns_)
        if (ColumnShown(c.get()))
            c->ApplyBestFit();
}

// ---- painting and editing

TGridCellLook TcxGridDBTableView::CellLook(const QModelIndex &index, bool selected) const
{
    TGridCellLook look = TDataTable::CellLook(index, selected);
    const int record = Model()->RecordOfRow(index.row());
    if (Model()->DetailLineOfRow(index.row()) >= 0)
        return TGridCellLook{}; // painted over with the detail's own looks
    // Rows without a record here are group rows: a button-coloured bar with bold text, which
    // neither column colours nor the draw hook touch.
    if (record < 0) {
        look.BrushColor = clBtnFace;
        look.FontColor = clWindowText;
        look.FontStyle = fsBold;
        return look;
    }
    // The column's colour gives way to the selection's, so that a selected row stays recognisable.
    if (const TcxGridDBColumn *column = ModelColumn(index.column());
        column && column->Properties_.Color != clNone && !selected)
        look.BrushColor = column->Properties_.Color;
    if (!OnCustomDrawCell)
        return look;
    TcxCustomDrawCellArgs args;
    args.RecordIndex = record;
    args.Column = ModelColumn(index.column());
    args.Selected = selected;
    args.Focused = index == currentIndex();
    // The hook starts from the look worked out so far, and whatever it leaves in Canvas is
    // painted, so an untouched Canvas means the usual look.
    args.Canvas = look;
    // This function and the next refer to local variables, so the hook may call them while it runs
    // but must not keep them.
    args.Value = [&](TcxGridDBColumn *c) { return Model()->Value(record, ModelIndexOf(c)); };
    args.DisplayText = [&](TcxGridDBColumn *c) { return Model()->DisplayText(record, ModelIndexOf(c)); };
    auto *self = const_cast<TcxGridDBTableView *>(this);
    Application.Guard(self, [&] { OnCustomDrawCell(self, args); });
    return args.Canvas;
}

// Null tells the delegate to use its ordinary line editor; only lookup and button columns get an
// editor from here.
QWidget *TcxGridDBTableView::MakeEditor(QWidget *parent, const QModelIndex &index)
{
    TcxGridDBColumn *column = ModelColumn(index.column());
    if (column && column->Properties_.Kind == ekLookupComboBox)
        return MakeLookupEditor(parent, *column);
    if (!column || column->Properties_.Kind != ekButton)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    auto *button = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                   QLineEdit::TrailingPosition);
    auto click = [column] {
        if (column->Properties_.OnButtonClick)
            Application.Guard(column, [&] { column->Properties_.OnButtonClick(column, 0); });
    };
    connect(button, &QAction::triggered, edit, click);
    // F3 in the editor does the same as its button. The shortcut works only while the line editor
    // itself has the focus, and it goes with the editor, which owns the action.
    auto *f3 = new QAction(edit);
    f3->setShortcut(Qt::Key_F3);
    f3->setShortcutContext(Qt::WidgetShortcut);
    edit->addAction(f3);
    connect(f3, &QAction::triggered, edit, click);
    return edit;
}

// The list's texts; picking one writes it at once, as a click on a check
// box does.
QWidget *TcxGridDBTableView::MakeLookupEditor(QWidget *parent, TcxGridDBColumn &column)
{
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    const TcxEditProperties &p = column.Properties_;
    if (TDataSet *list = p.ListSource ? p.ListSource->DataSet() : nullptr; list && list->Active()) {
        const QString field = p.ListFieldNames;
        // A dataset may so far have read only part of its records. This reads on in batches of
        // 1024 until a call brings no more, so that the combo box offers the whole list.
        while (list->ReadMoreRecords(1 << 10) > 0) {
        }
        for (int i = 0; i < list->RecordCount(); ++i)
            list->ReadRecord(i, [&] { combo->addItem(list->FieldByName(field)->AsString()); });
    }
    // These are the view's own commitData and closeEditor, called directly, as emit is an empty
    // macro. Writing comes first; it may rebuild the rows and take the combo box away, which
    // closeEditor recognises.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
        emit commitData(combo);
        emit closeEditor(combo, QAbstractItemDelegate::SubmitModelCache);
    });
    return combo;
}

// The editor's text goes to the column's OnValidate before the model sees
// it; a refused text is not written and its editor stays open (the close
// that follows every commit is skipped once).
bool TcxGridDBTableView::ValidateEditor(QWidget *editor, const QModelIndex &index)
{
    TcxGridDBColumn *column = ModelColumn(index.column());
    if (!column || !column->Properties_.OnValidate)
        return true;
    // Put back at each way out of this method, so a refusal does not block the next attempt.
    const QScopedValueRollback<bool> busy(Validating_, true);
    // Qt's user property is the one that holds an editor's value, the text of a line editor or the
    // current text of a combo box, so the same code serves both.
    const QMetaProperty property = editor->metaObject()->userProperty();
    Variant displayValue(property.read(editor).toString());
    QString errorText;
    bool error = false;
    const bool ran = Application.Guard(
        column, [&] { column->Properties_.OnValidate(column, displayValue, errorText, error); });
    if (!ran)
        return false; // the error window has told the user
    if (error) {
        MessageDlg(errorText.isEmpty() ? QStringLiteral("Valor inválido.") : errorText, mtError, mbOKOnly);
        return false;
    }
    // The hook may have changed the value, for instance completed it; the commit that follows
    // reads it from the editor, so it has to go back there.
    property.write(editor, displayValue.ToString());
    return true;
}

void TcxGridDBTableView::commitData(QWidget *editor)
{
    // The refusal's message takes the focus from the editor, which commits
    // it again: that nested commit is refused without a second message.
    if (!OwnsEditor(editor))
        return; // the leaving of an editor the rebuild took away
    const QModelIndex index = indexAt(editor->geometry().center());
    if (Validating_ || (index.isValid() && !ValidateEditor(editor, index))) {
        // Noted for the close that follows this commit: closeEditor finds it and keeps the editor
        // open.
        RefusedEditor_ = editor;
        return;
    }
    const bool hadFocus = editor->hasFocus();
    // Taken before the commit, which may rebuild the rows. The record is noted rather than the
    // row, since writing to a sorted column can move it.
    const int record = Model()->RecordOfRow(index.row());
    TDataTable::commitData(editor);
    // A post at once (check box, immediate post, an edit-value hook) rebuilds
    // the rows, and the rebuild takes the editor away: the view keeps the
    // focus it had, and the close that follows moves on from the written
    // cell (MoveOnFromWrittenCell).
    if (OwnsEditor(editor)) {
        WrittenRecord_ = WrittenColumn_ = -1;
        return;
    }
    WrittenRecord_ = record;
    WrittenColumn_ = index.column();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

// Tab and Shift+Tab go to the next or previous cell, opening its editor,
// and Enter stays on the cell, as when the editor closes in a row that was
// not rebuilt.
void TcxGridDBTableView::MoveOnFromWrittenCell(QAbstractItemDelegate::EndEditHint hint)
{
    // The editor losing the focus to the view closes without a hint first;
    // the close of the key that committed it comes after.
    if (hint == QAbstractItemDelegate::NoHint)
        return;
    // The written record may have moved to another row when the rows were sorted again, so its
    // present row is looked up.
    const int row = WrittenRecord_ >= 0 ? Model()->RowOfRecord(WrittenRecord_) : -1;
    const int column = WrittenColumn_;
    // Cleared before the current cell is moved, so that one commit moves the focus once, whatever
    // further closes arrive.
    WrittenRecord_ = WrittenColumn_ = -1;
    if (row < 0 || column < 0)
        return;
    setCurrentIndex(Model()->index(row, column));
    // There is no editor left to close, so the base class gets null and acts on the hint alone,
    // going on from the cell made current above.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        TDataTable::closeEditor(nullptr, hint);
}

// An editor is the view's own while the widget set for the cell under its centre is that very
// editor. After a rebuild that cell has another widget or none.
bool TcxGridDBTableView::OwnsEditor(QWidget *editor) const
{
    return indexWidget(indexAt(editor->geometry().center())) == editor;
}

void TcxGridDBTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The close that follows the commit of an editor the rebuild took away.
    if (editor && !OwnsEditor(editor)) {
        MoveOnFromWrittenCell(hint);
        return;
    }
    if (editor && editor == RefusedEditor_) {
        // Forgotten at once, because a refusal holds back one close only; a later one, such as
        // after Escape, goes through to the base class.
        RefusedEditor_ = nullptr;
        // A click on another row moved the current row before the commit:
        // it comes back to the edited cell once that move is over.
        const QPersistentModelIndex index(indexAt(editor->geometry().center()));
        // Queued, so the index and the editor may both be gone when it runs: the persistent index
        // turns invalid if its row disappears, and the QPointer turns null if the editor is
        // deleted. Both are tested first.
        QMetaObject::invokeMethod(
            this,
            [this, index, kept = QPointer<QWidget>(editor)] {
                if (index.isValid() && currentIndex() != index)
                    setCurrentIndex(index);
                if (kept)
                    kept->setFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    TDataTable::closeEditor(editor, hint);
}

void TcxGridDBTableView::mouseDoubleClickEvent(QMouseEvent *e)
{
    TDataTable::mouseDoubleClickEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    // Double clicks on group rows and on empty space do not reach the event.
    if (index.isValid() && Model()->RecordOfRow(index.row()) >= 0)
        FireEvent(OnDblClick, this);
}

void TcxGridDBTableView::mouseMoveEvent(QMouseEvent *e)
{
    TDataTable::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    FireEvent(OnMouseMove, this, e->modifiers(), p.x(), p.y());
}

bool TcxGridDBTableView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::Leave)
        FireEvent(OnMouseLeave, this);
    return TDataTable::viewportEvent(e);
}

TcxGridDBTableView::HitTest TcxGridDBTableView::GetHitTest(int x, int y) const
{
    HitTest hit;
    const QModelIndex index = indexAt(QPoint(x, y));
    // Empty space and group rows give the hit as it is constructed, with neither record nor column
    // filled in.
    if (!index.isValid() || Model()->IsGroupRow(index.row()))
        return hit;
    hit.RecordIndex = RecordIndexOfRow(index.row());
    hit.Column = ModelColumn(index.column());
    return hit;
}

// ---- banded view

TcxGridDBBandedTableView::TcxGridDBBandedTableView(TcxGrid *grid, TComponent *owner)
    : TcxGridDBTableView(grid, owner)
{
    // The base class's constructor has hidden the strip, so it is shown once that has run.
    BandStrip()->show();
}

TcxGridDBBandedTableView::~TcxGridDBBandedTableView() = default;

// Makes banded columns. The casts to TcxGridDBBandedColumn in this class rely on its columns being
// made here and not by the base class.
TcxGridDBColumn *TcxGridDBBandedTableView::CreateColumn()
{
    OwnedColumns().push_back(std::make_unique<TcxGridDBBandedColumn>(this, Owner()));
    LayoutChanged();
    return OwnedColumns().back().get();
}

// Setting the caption also lays the view out. Columns given this band's index beforehand were
// hidden for want of the band, and that layout brings them in.
TcxGridBand *TcxGridDBBandedTableView::AddBand(const QString &caption)
{
    Bands_.push_back(std::make_unique<TcxGridBand>(this));
    Bands_.back()->SetCaption(caption);
    return Bands_.back().get();
}

TcxGridBand *TcxGridDBBandedTableView::Bands(int index) const
{
    if (index < 0 || index >= BandCount())
        throw Exception(QStringLiteral("Índice de banda fora dos limites (%1).").arg(index));
    return Bands_[index].get();
}

int TcxGridDBBandedTableView::IndexOfBand(const TcxGridBand *band) const
{
    for (int i = 0; i < BandCount(); ++i)
        if (Bands_[i].get() == band)
            return i;
    return -1;
}

// In shown order and with hidden columns included; callers that want only visible ones test for
// it.
std::vector<TcxGridDBColumn *> TcxGridDBBandedTableView::BandColumns(int bandIndex) const
{
    std::vector<TcxGridDBColumn *> columns;
    for (TcxGridDBColumn *c : ShownOrder())
        if (static_cast<TcxGridDBBandedColumn *>(c)->BandIndex() == bandIndex)
            columns.push_back(c);
    return columns;
}

// Sorts by band and then by place in the band: (0,1), (1,0), (0,0) come out as (0,0), (0,1),
// (1,0). The sort is stable, so columns given the same position keep the order of the column list.
std::vector<TcxGridDBColumn *> TcxGridDBBandedTableView::ShownOrder() const
{
    std::vector<TcxGridDBColumn *> order = TcxGridDBTableView::ShownOrder();
    std::stable_sort(order.begin(), order.end(), [](TcxGridDBColumn *a, TcxGridDBColumn *b) {
        auto *x = static_cast<TcxGridDBBandedColumn *>(a);
        auto *y = static_cast<TcxGridDBBandedColumn *>(b);
        return std::pair(x->BandIndex(), x->ColIndex()) < std::pair(y->BandIndex(), y->ColIndex());
    });
    return order;
}

bool TcxGridDBBandedTableView::ColumnShown(const TcxGridDBColumn *column) const
{
    const int band = static_cast<const TcxGridDBBandedColumn *>(column)->BandIndex();
    return column->Visible() && band >= 0 && band < BandCount() && Bands_[band]->Visible();
}

// Fixing is set on the band, so the columns of a band go to the side table together.
TcxGridBandFixedKind TcxGridDBBandedTableView::ColumnFixed(const TcxGridDBColumn *column) const
{
    const int band = static_cast<const TcxGridDBBandedColumn *>(column)->BandIndex();
    return band >= 0 && band < BandCount() ? Bands_[band]->FixedKind() : fkNone;
}

void TcxGridDBBandedTableView::PaintBands(QPainter &p, int offset)
{
    p.fillRect(BandStrip()->rect(), ToQColor(clBtnFace));
    for (int b = 0; b < BandCount(); ++b) {
        // Starts with left beyond right, so a band without a shown column stays that way and is
        // not painted. Otherwise the box spans its columns: 100 to 160 and 160 to 200 give 100 to
        // 200. One box is enough because ShownOrder keeps a band's columns together.
        int left = INT_MAX, right = INT_MIN;
        for (TcxGridDBColumn *c : BandColumns(b)) {
            const int section = ModelIndexOf(c);
            if (section < 0 || !ColumnShown(c))
                continue;
            left = std::min(left, SectionLeft(section));
            right = std::max(right, SectionLeft(section) + SectionWidth(section));
        }
        if (left < right)
            PaintRaisedCell(p, QRect(offset + left, 0, right - left, BandStrip()->height()),
                            Bands_[b]->Caption(), Qt::AlignHCenter);
    }
}

// ---- TcxGrid and the strips

TcxGrid::TcxGrid(TComponent *owner, TWinControl *parent)
    : QFrame(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
}

// The loop ends because each view's destructor calls DetachView, which removes it from Views_.
TcxGrid::~TcxGrid()
{
    // While the grid is still whole: each view leaves it as it goes, the
    // detail levels before the view they are nested in.
    while (!Views_.empty())
        delete Views_.back();
}

void TcxGrid::AttachView(TcxGridDBTableView *view)
{
    // A later view is a detail level, laid out under the first one.
    const bool detail = View_ != nullptr;
    if (!detail)
        View_ = view;
    Views_.push_back(view);
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(view->BandStrip());
    box->addWidget(view->NewItemRowStrip());
    // The stretch factors share the spare height 3 to 2: of 500 pixels the first view gets 300 and
    // one detail 200. A detail hidden by SetDetailLevel takes no room.
    box->addWidget(view, detail ? 2 : 3);
    box->addWidget(view->FooterStrip());
    view->setFrameShape(QFrame::NoFrame);
}

// Once the first view has gone, the next one attached takes its place as the main view.
void TcxGrid::DetachView(TcxGridDBTableView *view)
{
    std::erase(Views_, view);
    if (View_ == view)
        View_ = nullptr;
}

TGridStrip::TGridStrip(QWidget *parent, QAbstractScrollArea *view,
                       std::function<void(QPainter &, int offset)> paint)
    : QWidget(parent), View_(view), Paint_(std::move(paint))
{}

void TGridStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The viewport's x is the width taken at its left by row headers and fixed columns. The view
    // adds it to its column positions, so the strip's cells stand in line with the columns.
    Paint_(p, View_->viewport()->geometry().x());
}
