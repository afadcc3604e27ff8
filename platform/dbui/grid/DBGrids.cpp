/*
 * Turns a list of columns into what the grid's model and header show. Each change to a column ends
 * in ShowColumns, which lays out the persistent columns, or one per visible field of the open
 * dataset when there are none, and passes them to the model. Widths also travel the other way:
 * dragging a header section stores its size in the column. Column positions are the link between
 * columns, model and header, so all three must keep the same order.
 */
#include "DBGrids.h"

#include "DataSetModel.h"
#include "Exceptions.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TField.h"

#include <QHeaderView>

// ---- TColumn

void TColumn::SetFieldName(const QString &name)
{
    FieldName_ = name;
    Grid_->ColumnsChanged();
}

// The caption falls back in two steps. With no title set, a column on NAME shows the field's
// display name while the dataset is open, and plain NAME while it is closed or has no such field.
QString TColumn::Title() const
{
    if (!Title_.isEmpty())
        return Title_;
    if (TField *f = Field())
        return f->DisplayName();
    return FieldName_;
}

void TColumn::SetTitle(const QString &caption)
{
    Title_ = caption;
    Grid_->ColumnsChanged();
}

int TColumn::Width() const
{
    return Width_;
}

void TColumn::SetWidth(int width)
{
    Width_ = width;
    Grid_->ColumnsChanged();
}

void TColumn::SetVisible(bool visible)
{
    Visible_ = visible;
    Grid_->ColumnsChanged();
}

void TColumn::SetReadOnly(bool readOnly)
{
    ReadOnly_ = readOnly;
    Grid_->ColumnsChanged();
}

TField *TColumn::Field() const
{
    TDataSet *ds = Grid_->Model()->DataSet();
    return ds && ds->Active() ? ds->FindField(FieldName_) : nullptr;
}

int TColumn::Index() const
{
    return Grid_->Columns()->IndexOf(this);
}

// ---- TDBGridColumns

TColumn *TDBGridColumns::Add()
{
    // Each column is allocated on its own, so the returned pointer survives later calls of Add and
    // lasts until Clear or the grid's end. The first column added replaces the automatic ones, and
    // it stays unbound until SetFieldName.
    Items_.push_back(std::make_unique<TColumn>(Grid_));
    Grid_->ColumnsChanged();
    return Items_.back().get();
}

TColumn *TDBGridColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("Índice de coluna fora dos limites (%1).").arg(index));
    return Items_[index].get();
}

void TDBGridColumns::Clear()
{
    // Pointers handed out by Add and Items end here, and the grid goes back to one column per
    // visible field.
    Items_.clear();
    Grid_->ColumnsChanged();
}

int TDBGridColumns::IndexOf(const TColumn *column) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items_[i].get() == column)
            return i;
    return -1;
}

// ---- TDBGrid

TDBGrid::TDBGrid(TComponent *owner, TWinControl *parent)
    : TDataTable(ParentWidgetFor(owner, parent)), TWinControl(this, owner),
      Columns_(std::make_unique<TDBGridColumns>(this))
{
    TControl::SetColor(clWindow);
    // Automatic columns come from the dataset's fields, which exist only while it is open, so they
    // are worked out again each time it opens or closes. Persistent columns stay as they are.
    connect(Model(), &TDataSetModel::ActiveChanged, this, [this] {
        if (Columns_->Count() == 0)
            ShowColumns();
    });
    // A post writes the cell being typed, as it writes the data-aware edits.
    connect(Model(), &TDataSetModel::UpdateDataRequested, this, &TDataTable::CommitOpenEditor);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        // Automatic columns have no TColumn behind them; the check keeps Items from throwing for
        // their sections.
        if (section < Columns_->Count())
            Columns_->Items(section)->Width_ = width;
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick && section < Columns_->Count())
            Application.Guard(this, [&] { OnTitleClick(Columns_->Items(section)); });
    });
}

TDBGrid::~TDBGrid()
{
    // Qt frees the table parts after this body: the model must not call
    // back into the columns going now.
    Model()->Detach();
}

TDataSource *TDBGrid::DataSource() const
{
    return Model()->DataSource();
}

void TDBGrid::SetDataSource(TDataSource *source)
{
    Model()->SetDataSource(source);
    ShowColumns();
}

int TDBGrid::ColumnCount() const
{
    return Model()->columnCount();
}

bool TDBGrid::ReadOnly() const
{
    return Model()->ReadOnly;
}

void TDBGrid::SetReadOnly(bool readOnly)
{
    Model()->ReadOnly = readOnly;
    viewport()->update();
}

void TDBGrid::SetSelectedIndex(int index)
{
    if (index < 0 || index >= ColumnCount())
        throw Exception(QStringLiteral("Índice de coluna fora dos limites (%1).").arg(index));
    SetFocusedColumn(index);
}

// With no focused column SelectedIndex gives 0, so this is the field of the first column then, or
// nullptr if that column is unbound.
TField *TDBGrid::SelectedField() const
{
    return Model()->ColumnField(SelectedIndex());
}

void TDBGrid::ColumnsChanged()
{
    ShowColumns();
}

void TDBGrid::ShowColumns()
{
    std::vector<TGridModelColumn> columns;
    std::vector<std::pair<int, bool>> looks; // width, visible
    if (Columns_->Count() > 0) {
        for (int i = 0; i < Columns_->Count(); ++i) {
            const TColumn *c = Columns_->Items(i);
            TGridModelColumn m;
            m.FieldName = c->FieldName();
            m.Caption = c->Title();
            m.ReadOnly = c->ReadOnly();
            columns.push_back(m);
            looks.emplace_back(-1, c->Visible());
        }
    } else if (TDataSet *ds = Model()->DataSet(); ds && ds->Active()) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (TField *f = ds->Fields(i); f->Visible) {
                TGridModelColumn m;
                m.FieldName = f->FieldName();
                m.Caption = f->DisplayName();
                columns.push_back(m);
                looks.emplace_back(-1, true);
            }
    }
    // Widths are read before the model changes, because a header resize writes into Width_ through
    // the handler set in the constructor. Automatic columns leave this list empty and so keep the
    // header's own widths.
    std::vector<int> widths;
    for (int i = 0; i < Columns_->Count(); ++i)
        widths.push_back(Columns_->Items(i)->Width());
    // A changed column list resets the model, which loses the view's current cell; the focused
    // column is noted here and restored at the end.
    const int current = FocusedColumn();
    Model()->SetColumns(std::move(columns));
    for (int i = 0; i < int(looks.size()); ++i) {
        setColumnHidden(i, !looks[i].second);
        if (i < int(widths.size()))
            setColumnWidth(i, widths[i]);
    }
    if (current >= 0)
        SetFocusedColumn(current);
}

TGridCellLook TDBGrid::CellLook(const QModelIndex &index, bool selected) const
{
    TGridCellLook look = TDataTable::CellLook(index, selected);
    // Group rows and nested rows have record -1 and no fields to read, so they keep the table's
    // own look.
    if (!OnDrawColumnCell || Model()->RecordOfRow(index.row()) < 0)
        return look;
    TDrawColumnCellArgs args;
    args.Rect = visualRect(index);
    args.DataCol = index.column();
    args.Column = index.column() < Columns_->Count() ? Columns_->Items(index.column()) : nullptr;
    // The flags add up: the current cell in a selected row gives 1 | 2 = 3. gdFocused here means
    // the view's current cell, whether or not the grid has the keyboard focus.
    args.State = (selected ? gdSelected : 0) | (index == currentIndex() ? gdFocused : 0);
    args.Canvas = look;
    // The hook reads the row's fields: show it the painted record.
    Application.Guard(const_cast<TDBGrid *>(this), [&] {
        Model()->ReadRecord(Model()->RecordOfRow(index.row()),
                            [&] { OnDrawColumnCell(const_cast<TDBGrid *>(this), args); });
    });
    return args.Canvas;
}
