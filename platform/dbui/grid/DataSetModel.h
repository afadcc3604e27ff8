#pragma once

#include "UiTypes.h"
#include "Variant.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

// One column of a grid as the model sees it: the field it shows and how a
// check box maps to stored codes.
struct TGridModelColumn
{
    QString FieldName;
    QString Caption;
    bool CheckBox = false;
    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    bool ReadOnly = false;
    // Overrides the field's display format (a FormatFloat mask for numbers,
    // a FormatDateTime mask for dates).
    QString DisplayFormat;
    // A change is posted at once instead of when the row is left.
    bool ImmediatePost = false;
    // Runs once the edited value is in the field, in place of the
    // immediate post: the handler decides whether and how to post.
    std::function<void()> OnEditValueChanged;
    // The text's alignment in the cells; none: numbers right, the rest left.
    Qt::Alignment Alignment;
    // A lookup column: the text a stored key shows and is edited as, and
    // the key an edited text writes.
    std::function<QString(const QString &key)> LookupText;
    std::function<QString(const QString &text)> LookupKey;
};

// The rows of a dataset as a Qt table model, shared by every grid.
//
// Rows are read from the dataset as the view needs them (canFetchMore /
// fetchMore), so a long list opens on its first page. Sorting and grouping
// need every record and read them all first. The model never moves the
// dataset's cursor to show a row; editing a row makes it current first.
//
// Display rows are data rows or, while grouped, group rows followed by the
// rows of the group when it is expanded.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(QObject *parent = nullptr);
    ~TDataSetModel() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    // For a view going away: leaves the data source and tells the views
    // nothing from now on, so that no notice reaches a half-destroyed one.
    void Detach();
    TDataSet *DataSet() const;
    // The dataset is open and enabled through its source.
    bool Active() const;
    // Runs `read` with `record` as the dataset's record (see
    // TDataSet::ReadRecord); false, and nothing run, when the dataset no
    // longer holds it.
    bool ReadRecord(int record, const std::function<void()> &read) const;

    // New columns reset the rows; columns that show the same cells and
    // differ only in their captions just change the headers.
    void SetColumns(std::vector<TGridModelColumn> columns);
    const TGridModelColumn &Column(int column) const { return Columns_.at(column); }
    TField *ColumnField(int column) const;

    // Records read when the model is reset and by each fetchMore.
    int PageSize = 100;
    // Edits through the model are refused.
    bool ReadOnly = false;
    // Shows only the records it accepts (every record is read first);
    // Refilter applies a change of what it accepts.
    std::function<bool(int record)> RecordFilter;
    void Refilter() { Rebuild(); }
    // The text of a data row's row header (the vertical header).
    std::function<QString(int record)> RowHeaderText;
    // Rows nested under a record (a detail level's lines while the record
    // is expanded); none without it. RebuildDetailRows applies a change.
    std::function<int(int record)> DetailRowCount;
    void RebuildDetailRows();
    // Of a nested row: its record and its line under it; -1 otherwise.
    int MasterOfRow(int row) const;
    int DetailLineOfRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The dataset record (see TDataSet::ReadRecord) of a display row; -1
    // for a group row, a nested row or a row out of range.
    int RecordOfRow(int row) const;
    // The display row of a record; -1 when it is not shown.
    int RowOfRecord(int record) const;
    int CurrentRow() const;
    // Values of a record without moving the cursor.
    Variant Value(int record, int column) const;
    QString DisplayText(int record, int column) const;
    // Every visible record in display order (grouped rows included when
    // collapsed), reading them all.
    std::vector<int> AllRecords();

    // Sorting by one column; Qt::AscendingOrder / DescendingOrder, or
    // column -1 for the dataset's own order.
    void SetSort(int column, Qt::SortOrder order);
    int SortColumn() const { return SortColumn_; }
    Qt::SortOrder SortOrder() const { return SortOrder_; }

    // Grouping by one column (-1: none). Groups start collapsed.
    void SetGroupColumn(int column);
    int GroupColumn() const { return GroupColumn_; }
    int GroupCount() const { return int(Groups_.size()); }
    bool IsGroupRow(int row) const;
    int GroupOfRow(int row) const;
    int GroupRecordCount(int group) const;
    QString GroupText(int group) const;
    // The records of a group, in display order.
    const std::vector<int> &GroupRecords(int group) const;
    // Text a view adds to each group row (its group summaries); empty for none.
    std::function<QString(int group)> GroupSummary;
    bool GroupExpanded(int group) const;
    void SetGroupExpanded(int group, bool expanded);
    void FullExpand();
    void FullCollapse();

signals:
    // The dataset moved to another record (row -1: not shown).
    void CurrentRowChanged(int row);
    // The dataset opened or closed (its fields may have changed).
    void ActiveChanged();
    // The dataset's controls are to write what is being typed (before a post).
    void UpdateDataRequested();

private:
    class Link;
    struct Row
    {
        int Record = -1;
        int Group = -1;
        int Master = -1; // a nested row: its record and its line under it
        int Line = -1;
    };
    struct Group
    {
        Variant Value;
        QString Text;
        std::vector<int> Records;
        bool Expanded = false;
    };

    void Rebuild();
    // Shows again the record a post changed, when nothing else can have
    // moved: the rows unsorted, ungrouped and unfiltered by the view, the
    // record still visible with as many nested lines. False otherwise.
    bool ShowPostedRecord();
    void BindFields();
    void TakeColumnFields() const;
    void BuildRows();
    void AddRecordRow(int record, int group);
    void AppendReadRecords();
    void RecordChanged();
    void Scrolled();
    bool WriteCell(int record, int column, const QVariant &value, int role);
    bool Arranged() const { return SortColumn_ >= 0 || GroupColumn_ >= 0 || RecordFilter; }

    std::unique_ptr<Link> Link_;
    std::vector<TGridModelColumn> Columns_;
    std::vector<int> FieldIndex_; // per column, its field's place in the open dataset (-1: none)
    // Per column, its field, taken at the dataset's field list version
    // ColumnFieldsVersion_ (0: none taken yet).
    mutable std::vector<TField *> ColumnFields_;
    mutable std::uint64_t ColumnFieldsVersion_ = 0;
    std::vector<int> Records_; // visible records in display order
    std::vector<Group> Groups_;
    std::vector<Row> Rows_;
    std::vector<int> RowOfRecord_;
    int Scanned_ = 0; // records of the dataset already looked at
    int SortColumn_ = -1;
    Qt::SortOrder SortOrder_ = Qt::AscendingOrder;
    int GroupColumn_ = -1;
};
