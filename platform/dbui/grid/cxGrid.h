#pragma once

#include "DataTable.h"
#include "TControl.h"
#include "Variant.h"

#include <QFrame>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TcxGrid;
class TcxGridDBTableView;
class TDataSource;
class TField;
class TGridStrip;

enum TcxDataSortOrder { soNone, soAscending, soDescending };
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
enum TcxEditorKind { ekText, ekCheckBox, ekButton, ekCurrency, ekDate, ekLookupComboBox };
enum TcxGridBandFixedKind { fkNone, fkLeft, fkRight };

// A column's editor and its settings.
struct TcxEditProperties
{
    TcxEditorKind Kind = ekText;
    // Check box: the stored codes; a tick is posted at once when
    // ImmediatePost (on by default for check boxes).
    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    bool ImmediatePost = false;
    // Currency and date: the display mask (FormatFloat / FormatDateTime).
    QString DisplayFormat;
    // Lookup combo box: the cell shows, and its list offers, ListFieldNames
    // of the ListSource row whose KeyFieldNames is the field's value; a
    // choice writes that key (posted at once with ImmediatePost).
    TDataSource *ListSource = nullptr;
    QString KeyFieldNames;
    QString ListFieldNames;
    bool ReadOnly = false;
    // Button editor: the button of the cell, or F3 in it.
    std::function<void(TObject *sender, int buttonIndex)> OnButtonClick;
    // The edited value is in the field; replaces the immediate post.
    TNotifyEvent OnEditValueChanged;
    // Runs on the typed text before it reaches the field; may change it
    // (displayValue). With `error` set the value is refused: the text (or
    // a default one) is shown and the cell stays in editing.
    std::function<void(TObject *sender, Variant &displayValue, QString &errorText, bool &error)> OnValidate;
    // Style.Color: the background of the column's cells (clNone: the grid's).
    TColor Color = clNone;
    // Alignment.Horz of the cells' text; none: numbers right, the rest left.
    std::optional<TAlignment> Alignment;
};

// A column of a table view bound to a field of the view's data source.
class TcxGridDBColumn : public QObject, public TComponent
{
    Q_OBJECT
public:
    TcxGridDBColumn(TcxGridDBTableView *view, TComponent *owner);

    TcxGridDBTableView *GridView() const { return View_; }
    // Position among the view's columns, from 0.
    int Index() const;
    QString Caption() const;
    void SetCaption(const QString &caption);
    QString FieldName() const { return FieldName_; }
    void SetFieldName(const QString &name);
    TField *Field() const;
    bool Visible() const { return Visible_; }
    void SetVisible(bool visible);
    int Width() const { return Width_; }
    void SetWidth(int width);
    TcxDataSortOrder SortOrder() const { return SortOrder_; }
    void SetSortOrder(TcxDataSortOrder order);
    // Options.Editing: cells of this column can be edited.
    bool Editing() const { return Editing_; }
    void SetEditing(bool editing);
    // Grouped by this column when 0; -1 not grouped.
    int GroupIndex() const { return GroupIndex_; }
    void SetGroupIndex(int index);
    TcxEditProperties &Properties() { return Properties_; }
    // Chooses the editor (a check box posts at once) and applies changes
    // made to Properties().
    void SetEditor(TcxEditorKind kind);
    void PropertiesChanged();
    // Moves the column to `index` among the view's columns.
    void SetIndex(int index);
    void ApplyBestFit();

private:
    friend class TcxGridDBTableView;
    friend class TcxGridBand;
    TcxGridDBTableView *View_;
    QString Caption_;
    QString FieldName_;
    bool Visible_ = true;
    int Width_ = 64;
    TcxDataSortOrder SortOrder_ = soNone;
    bool Editing_ = true;
    int GroupIndex_ = -1;
    TcxEditProperties Properties_;
};

// A band of a banded view: a caption over a group of columns.
class TcxGridBand
{
public:
    explicit TcxGridBand(TcxGridDBTableView *view) : View_(view) {}
    QString Caption() const { return Caption_; }
    void SetCaption(const QString &caption);
    bool Visible() const { return Visible_; }
    void SetVisible(bool visible);
    // Fixed at the left or the right: its columns stay in sight while the
    // others scroll sideways.
    TcxGridBandFixedKind FixedKind() const { return Fixed_; }
    void SetFixedKind(TcxGridBandFixedKind kind);
    bool FixedRight() const { return Fixed_ == fkRight; }
    void SetFixedRight(bool fixed) { SetFixedKind(fixed ? fkRight : fkNone); }
    // The sum of its shown columns' widths.
    int Width() const;
    // Spreads the width over its shown columns.
    void SetWidth(int width);
    int Index() const;

private:
    TcxGridDBTableView *View_;
    QString Caption_;
    bool Visible_ = true;
    TcxGridBandFixedKind Fixed_ = fkNone;
};

class TcxGridDBBandedColumn : public TcxGridDBColumn
{
    Q_OBJECT
public:
    TcxGridDBBandedColumn(TcxGridDBTableView *view, TComponent *owner) : TcxGridDBColumn(view, owner) {}
    int BandIndex() const { return BandIndex_; }
    int ColIndex() const { return ColIndex_; }
    // Places the column in a band, at a position among its columns.
    void SetPosition(int bandIndex, int colIndex = 0);

private:
    int BandIndex_ = 0;
    int ColIndex_ = 0;
};

// A footer summary of one column: count or sum (min, max, average) of the
// view's records, shown through Format (a FormatFloat mask).
class TcxGridDBTableSummaryItem
{
public:
    TcxGridDBColumn *Column = nullptr;
    TcxSummaryKind Kind = skSum;
    // FormatFloat mask of a column without a number format of its own; a
    // sum, minimum, maximum or average of a column with one (its own or
    // its field's) reads in the format of the cells above it.
    QString Format;
    // A value made elsewhere (a sum the server makes over rows the view has
    // not read): the footer reads no record and shows it as its own.
    std::function<Variant()> OnGetValue;
    // May replace the text the footer shows.
    std::function<void(TcxGridDBTableSummaryItem *item, const Variant &value, QString &text)> OnGetText;
};

// What OnCustomDrawCell gets: the cell's record and column, its state and
// the colours it may change (Canvas); Value reads any column of the row.
struct TcxCustomDrawCellArgs
{
    int RecordIndex = -1;
    TcxGridDBColumn *Column = nullptr;
    bool Selected = false;
    bool Focused = false;
    TGridCellLook Canvas;
    std::function<Variant(TcxGridDBColumn *column)> Value;
    std::function<QString(TcxGridDBColumn *column)> DisplayText;
};

// The grid pack's table view over a data source: columns, sorting by
// header clicks, grouping, footer summaries, cell draw hook, focused row
// and column, multi-selection.
class TcxGridDBTableView : public TDataTable, public TComponent
{
    Q_OBJECT
public:
    TcxGridDBTableView(TcxGrid *grid, TComponent *owner);
    ~TcxGridDBTableView() override;

    TcxGrid *Grid() const { return Grid_; }
    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);

    virtual TcxGridDBColumn *CreateColumn();
    int ColumnCount() const { return int(Columns_.size()); }
    void MoveColumn(TcxGridDBColumn *column, int index);
    TcxGridDBColumn *Columns(int index) const;
    TcxGridDBColumn *GetColumnByFieldName(const QString &name) const;

    // OptionsData.Editing, OptionsView.Footer, OptionsSelection.MultiSelect,
    // OptionsBehavior.GoToNextCellOnEnter.
    bool Editing() const { return Editing_; }
    void SetEditing(bool editing);
    bool Footer() const { return Footer_; }
    void SetFooter(bool footer);
    bool MultiSelect() const;
    void SetMultiSelect(bool multi);
    void SetGoToNextCellOnEnter(bool next);
    // OptionsView.HeaderHeight (0: as the font needs; a caption's CR starts
    // a second line; a header of two lines or more also breaks a caption
    // wider than its column between words) and OptionsView.ColumnAutoWidth
    // (the columns share the view's width; off by default).
    void SetHeaderHeight(int height);
    bool ColumnAutoWidth() const { return ColumnAutoWidth_; }
    void SetColumnAutoWidth(bool autoWidth);
    // DataController.DataModeController.GridMode: the dataset gives the
    // order (a list sorted by its query); a sorted column shows its
    // indicator and the rows keep the dataset's order.
    bool GridMode() const { return GridMode_; }
    void SetGridMode(bool gridMode);

    TcxGridDBTableSummaryItem *AddFooterSummary(TcxGridDBColumn *column, TcxSummaryKind kind,
                                                const QString &format = {});
    int FooterSummaryCount() const { return int(Summaries_.size()); }
    TcxGridDBTableSummaryItem *FooterSummaryItems(int index) const;
    Variant FooterSummaryValue(int index);
    QString FooterSummaryText(int index);

    // Records: the dataset's records the view shows (all of them read).
    int RecordCount();
    Variant Values(int recordIndex, int columnIndex) const;
    // Display rows (group rows included).
    int RowCount() const;
    bool IsGroupRow(int rowIndex) const;
    int RecordIndexOfRow(int rowIndex) const;
    // Group rows, and with a detail level every master record.
    void FullExpand();
    void FullCollapse();

    // A detail level: `detail` (a view made on the same grid after this
    // one) lists the records of its own data source whose `detailKeyField`
    // equals the `masterKeyField` of an expanded record of this view.
    // Records start collapsed; the row header shows "+" or "-" and a click
    // on it expands or collapses the record. An expanded record's detail
    // records are nested under its row, as rows of this view: the detail's
    // captions, its records (or its "no data" line) and, with its footer,
    // their summaries. The detail view itself is never shown; its
    // RowCount is the records of every expanded record.
    void SetDetailLevel(TcxGridDBTableView *detail, const QString &masterKeyField,
                        const QString &detailKeyField);
    TcxGridDBTableView *DetailView() const { return Detail_; }
    bool Expanded(int recordIndex) const;
    // The text a nested row shows in the detail's column (model index):
    // its caption, an item's value, the "no data" text or a summary.
    QString NestedText(int row, int detailColumn);
    void SetExpanded(int recordIndex, bool expanded);
    int ExpandedCount() const { return int(Expanded_.size()); }

    int FocusedRecordIndex() const;
    int FocusedRowIndex() const;
    void SetFocusedRowIndex(int rowIndex);
    TcxGridDBColumn *FocusedColumn() const;
    void SetFocusedColumn(TcxGridDBColumn *column);

    int SelectedRecordCount() const;
    int SelectedRecordIndex(int index) const;
    // Every selected record, in the order SelectedRecordIndex numbers them
    // (read once, where a loop over SelectedRecordIndex reads them per index).
    std::vector<int> SelectedRecords() const;
    void SelectAll() { selectAll(); }
    void ClearSelection() { clearSelection(); }
    void SetRowSelected(int rowIndex, bool selected);

    void ApplyBestFit();

    // Column, band and option changes between these two lay the view out
    // once, at the outermost EndUpdate, instead of once per change.
    void BeginUpdate() { ++UpdateCount_; }
    void EndUpdate();

    std::function<void(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args)> OnCustomDrawCell;
    // A header click with this handler leaves the sorting to it; without
    // one the click sorts the column, ascending and then descending.
    std::function<void(TcxGridDBTableView *sender, TcxGridDBColumn *column)> OnColumnHeaderClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnFocusedRecordChanged;
    // The mouse moved over the table (x, y in its viewport), or left it.
    std::function<void(TObject *sender, TShiftState shift, int x, int y)> OnMouseMove;
    TNotifyEvent OnMouseLeave;
    // The data cell at a point of the viewport: its record and column; -1
    // and nullptr off the data cells (headers, group rows, empty space).
    struct HitTest
    {
        int RecordIndex = -1;
        TcxGridDBColumn *Column = nullptr;
    };
    HitTest GetHitTest(int x, int y) const;

    // Data entry (cxGridEditing.cpp): the new-row line above the headers
    // (OptionsView.NewItemRow; a click on it, or Down on the last row,
    // appends a record when OptionsData.Appending), the focused column's
    // change and the keys pressed on the view (a handler that sets the key
    // to 0 swallows it).
    bool NewItemRow() const { return NewItemRow_; }
    void SetNewItemRow(bool shown);
    QString NewItemRowInfoText() const { return NewItemRowText_; }
    void SetNewItemRowInfoText(const QString &text);
    bool Appending() const { return Appending_; }
    void SetAppending(bool appending) { Appending_ = appending; }
    // Appends a record, focuses its first shown column and the view.
    void AppendRecord();
    TGridStrip *NewItemRowStrip() const { return NewItemStrip_; }
    std::function<void(TcxGridDBTableView *sender, TcxGridDBColumn *previous, TcxGridDBColumn *focused)>
        OnFocusedItemChanged;
    TKeyEvent OnKeyDown;

    using TDataTable::CellLook;
    TGridCellLook CellLook(const QModelIndex &index, bool selected) const override;

    // Kit internals: the strips above and below the table, and the hook
    // columns and bands call when they change.
    TGridStrip *BandStrip() const { return BandStrip_; }
    // The tables that show the columns fixed at the left and at the right,
    // beside the view's scrolled area; nullptr until a column is fixed there.
    QTableView *FixedLeftTable() const { return Fixed_[0].Table; }
    QTableView *FixedRightTable() const { return Fixed_[1].Table; }
    TGridStrip *FooterStrip() const { return FooterStrip_; }
    void LayoutChanged();
    TcxGridDBColumn *ModelColumn(int modelIndex) const;
    int ModelIndexOf(const TcxGridDBColumn *column) const;

protected:
    // The columns in the order they are shown (bands first in banded views).
    virtual std::vector<TcxGridDBColumn *> ShownOrder() const;
    virtual bool ColumnShown(const TcxGridDBColumn *column) const { return column->Visible(); }
    virtual TcxGridBandFixedKind ColumnFixed(const TcxGridDBColumn *) const { return fkNone; }
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;
    virtual void PaintBands(QPainter &painter, int offset)
    {
        Q_UNUSED(painter);
        Q_UNUSED(offset);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    // An editor's value goes through its column's OnValidate first.
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    std::vector<std::unique_ptr<TcxGridDBColumn>> &OwnedColumns() { return Columns_; }
    int SectionLeft(int modelIndex) const;
    int SectionWidth(int modelIndex) const;

private:
    void HeaderClicked(int section);
    void LayFixed(TcxGridBandFixedKind side);
    void FitColumnsToWidth();
    void PlaceFixed(TcxGridBandFixedKind side);
    QString MasterKey(int recordIndex) const;
    void DetailChanged();
    void ApplySorting();
    void PaintFooter(QPainter &painter, int offset);
    QWidget *MakeEditor(QWidget *parent, const QModelIndex &index);
    QWidget *MakeLookupEditor(QWidget *parent, TcxGridDBColumn &column);
    bool ValidateEditor(QWidget *editor, const QModelIndex &index);
    // Whether the editor is still this view's (a rebuild of the rows
    // releases the open one).
    bool OwnsEditor(QWidget *editor) const;
    // The column's caption as its header shows it.
    QString HeaderCaption(const TcxGridDBColumn &column) const;
    void MoveOnFromWrittenCell(QAbstractItemDelegate::EndEditHint hint);

    TcxGrid *Grid_;
    std::vector<std::unique_ptr<TcxGridDBColumn>> Columns_;
    std::vector<TcxGridDBColumn *> ModelOrder_;
    std::vector<std::unique_ptr<TcxGridDBTableSummaryItem>> Summaries_;
    TGridStrip *BandStrip_ = nullptr;
    TGridStrip *FooterStrip_ = nullptr;
    bool Editing_ = true;
    bool Footer_ = false;
    bool GridMode_ = false;
    bool ColumnAutoWidth_ = false;
    bool Laying_ = false;
    int HeaderHeight_ = 0;
    int UpdateCount_ = 0;
    bool LayoutPending_ = false;
    // The fixed columns' tables, left and right, and the widths they take.
    struct FixedTable
    {
        QTableView *Table = nullptr;
        int Width = 0;
    };
    FixedTable Fixed_[2];
    FixedTable &FixedOf(TcxGridBandFixedKind side) { return Fixed_[side == fkLeft ? 0 : 1]; }
    const FixedTable &FixedOf(TcxGridBandFixedKind side) const { return Fixed_[side == fkLeft ? 0 : 1]; }
    TcxGridBandFixedKind SectionFixed(int modelIndex) const;
    QPointer<TcxGridDBTableView> Detail_;
    QString MasterKeyField_;
    QString DetailKeyField_;
    QSet<QString> Expanded_;
    // The nested detail rows: the detail records of each expanded master
    // key in the detail's order, the key each detail record was read with,
    // and the lines nested under one master record.
    QHash<QString, std::vector<int>> DetailRecords_;
    std::vector<QString> DetailKeys_;
    QMetaObject::Connection DetailReset_;
    mutable int MasterKeyIndex_ = -1;
    int DetailKeyIndex_ = -1;
    void RegroupDetail();
    int DetailLines(int recordIndex) const;
    const std::vector<int> &DetailRecordsOf(int recordIndex) const;
    void PaintDetailLine(QPainter &painter, int row);
    QString SummaryText(const TcxGridDBTableSummaryItem *item, const std::vector<int> &records);
    static QString SummaryFormat(const TcxGridDBTableSummaryItem *item);
    std::vector<int> FooterRecords(int index);
    Variant SummaryValue(const TcxGridDBTableSummaryItem *item, const std::vector<int> &records);
    // The editor whose value OnValidate refused: it is kept open.
    QPointer<QWidget> RefusedEditor_;
    bool Validating_ = false;
    // The cell whose write took its editor away, until its close.
    int WrittenRecord_ = -1;
    int WrittenColumn_ = -1;
    // Data entry.
    void CreateNewItemStrip();
    void PaintNewItemRow(QPainter &painter);
    TGridStrip *NewItemStrip_ = nullptr;
    bool NewItemRow_ = false;
    bool Appending_ = false;
    QString NewItemRowText_;
};

// The banded view: columns placed in bands, a caption row above the
// column headers. Columns of a hidden band are hidden.
class TcxGridDBBandedTableView : public TcxGridDBTableView
{
    Q_OBJECT
public:
    TcxGridDBBandedTableView(TcxGrid *grid, TComponent *owner);
    ~TcxGridDBBandedTableView() override;

    TcxGridDBColumn *CreateColumn() override;
    TcxGridDBBandedColumn *CreateBandedColumn()
    {
        return static_cast<TcxGridDBBandedColumn *>(CreateColumn());
    }
    TcxGridBand *AddBand(const QString &caption = {});
    int BandCount() const { return int(Bands_.size()); }
    TcxGridBand *Bands(int index) const;
    int IndexOfBand(const TcxGridBand *band) const;
    std::vector<TcxGridDBColumn *> BandColumns(int bandIndex) const;

protected:
    std::vector<TcxGridDBColumn *> ShownOrder() const override;
    bool ColumnShown(const TcxGridDBColumn *column) const override;
    TcxGridBandFixedKind ColumnFixed(const TcxGridDBColumn *column) const override;
    void PaintBands(QPainter &painter, int offset) override;

private:
    std::vector<std::unique_ptr<TcxGridBand>> Bands_;
};

// The grid control that holds a view: band captions, the table and the
// footer, one above the other.
class TcxGrid : public QFrame, public TWinControl
{
    Q_OBJECT
public:
    explicit TcxGrid(TComponent *owner, TWinControl *parent = nullptr);
    ~TcxGrid() override;
    TcxGridDBTableView *ActiveView() const { return View_; }

private:
    friend class TcxGridDBTableView;
    void AttachView(TcxGridDBTableView *view);
    void DetachView(TcxGridDBTableView *view);
    TcxGridDBTableView *View_ = nullptr;
    // Every view placed in the grid (the first one and its detail levels):
    // the grid frees them while it is still whole, so no view meets a grid
    // half gone; a view freed first leaves the list.
    std::vector<TcxGridDBTableView *> Views_;
};

// A strip drawn by a view (band captions, footer), lined up with its
// columns.
class TGridStrip : public QWidget
{
    Q_OBJECT
public:
    TGridStrip(QWidget *parent, QAbstractScrollArea *view, std::function<void(QPainter &, int offset)> paint);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QAbstractScrollArea *View_;
    std::function<void(QPainter &, int offset)> Paint_;
};
