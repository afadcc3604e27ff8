#pragma once

#include "DataTable.h"
#include "TControl.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDBGrid;
class TDataSource;
class TField;

// A column of a data grid: the field it shows, its title, width and
// visibility. Changes show at once.
class TColumn
{
public:
    explicit TColumn(TDBGrid *grid) : Grid_(grid) {}

    QString FieldName() const { return FieldName_; }
    void SetFieldName(const QString &name);
    // The title's caption; the field's display label when empty.
    QString Title() const;
    void SetTitle(const QString &caption);
    int Width() const;
    void SetWidth(int width);
    bool Visible() const { return Visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return ReadOnly_; }
    void SetReadOnly(bool readOnly);
    // The bound field of the open dataset; nullptr otherwise.
    TField *Field() const;
    int Index() const;
    TDBGrid *Grid() const { return Grid_; }

private:
    friend class TDBGrid;
    TDBGrid *Grid_;
    QString FieldName_;
    QString Title_;
    int Width_ = 64;
    bool Visible_ = true;
    bool ReadOnly_ = false;
};

// The columns of a data grid. Without columns the grid shows every
// visible field of the dataset.
class TDBGridColumns
{
public:
    explicit TDBGridColumns(TDBGrid *grid) : Grid_(grid) {}
    TColumn *Add();
    int Count() const { return int(Items_.size()); }
    // Throws EInvalidOperation out of range.
    TColumn *Items(int index) const;
    TColumn *operator[](int index) const { return Items(index); }
    void Clear();
    int IndexOf(const TColumn *column) const;

private:
    TDBGrid *Grid_;
    std::vector<std::unique_ptr<TColumn>> Items_;
};

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2 };

// What OnDrawColumnCell gets: the cell and the colours it may change
// (Canvas), drawn with them afterwards.
struct TDrawColumnCellArgs
{
    QRect Rect;
    int DataCol = 0;
    TColumn *Column = nullptr;
    int State = 0; // TGridDrawStateFlag
    TGridCellLook Canvas;
};

// The data grid: rows of a data source, one column per TColumn. Clicking a
// row moves the dataset; typing edits the current record (unless ReadOnly),
// and the dataset's UpdateRecord (every Post runs it) writes the cell being
// typed; Enter moves to the next column, from the last to the first.
class TDBGrid : public TDataTable, public TWinControl
{
    Q_OBJECT
public:
    explicit TDBGrid(TComponent *owner, TWinControl *parent = nullptr);
    ~TDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDBGridColumns *Columns() const { return Columns_.get(); }
    // The shown columns: the persistent ones, or one per visible field.
    int ColumnCount() const;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // The current column, from 0 among Columns.
    int SelectedIndex() const { return std::max(0, FocusedColumn()); }
    void SetSelectedIndex(int index);
    TField *SelectedField() const;

    std::function<void(TColumn *column)> OnTitleClick;
    std::function<void(TObject *sender, TDrawColumnCellArgs &args)> OnDrawColumnCell;

    using TDataTable::CellLook;
    TGridCellLook CellLook(const QModelIndex &index, bool selected) const override;

    // Kit internal: a column changed.
    void ColumnsChanged();

private:
    void ShowColumns();
    std::unique_ptr<TDBGridColumns> Columns_;
};
