/*
 * Presents a dataset as a flat table of rows for a view. Rebuild reads records, keeps the numbers
 * of those to show in Records_, and BuildRows turns these into Rows_, where a row is a record, a
 * group header or a nested detail line. RowOfRecord_ is the way back from record to row, and
 * Scanned_ tells how many of the records read have been considered; the two must advance together.
 * Dataset events arrive through Link and cause a rebuild, an append or a repaint of single rows.
 * Edits go the opposite way, from setData through WriteCell into the field.
 */
#include "DataSetModel.h"

#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "Formatting.h"

#include <algorithm>

// Hears the dataset through its data source and keeps the model in step.
class TDataSetModel::Link : public TDataLink
{
public:
    explicit Link(TDataSetModel *model) : Model_(model) {}

protected:
    void ActiveChanged() override
    {
        // Rows and field bindings are renewed first, so whoever hears ActiveChanged finds the
        // model already matching the dataset.
        Model_->Rebuild();
        emit Model_->ActiveChanged();
    }
    void DataSetChanged() override
    {
        // A full rebuild resets the views, so a post that leaves the row layout unchanged is first
        // tried as a repaint.
        if (!Model_->ShowPostedRecord())
            Model_->Rebuild();
    }
    void DataSetScrolled() override { Model_->Scrolled(); }
    void RecordChanged(TField *) override { Model_->RecordChanged(); }
    void EditingChanged() override { Model_->RecordChanged(); }
    void UpdateData() override { emit Model_->UpdateDataRequested(); }

private:
    TDataSetModel *Model_;
};

namespace {

// Room for `more` items past the end, taken at once: a read to the end adds
// every row in one go, which growing item by item copies many times over; a
// page at a time still grows the vector by doubling.
template <class T> void ReserveMore(std::vector<T> &items, std::size_t more)
{
    // With 100 items, room for 128 and 1000 more to come, this reserves max(1100, 256) = 1100.
    // With 200 items in a full vector and 50 more, it reserves max(250, 400) = 400, so the next
    // pages fit without another copy.
    if (items.capacity() - items.size() < more)
        items.reserve(std::max(items.size() + more, 2 * items.capacity()));
}

// Nulls first, then numbers, dates and texts by their own order.
int CompareValues(const Variant &a, const Variant &b)
{
    // Two nulls count as equal, which puts all null records into one group and keeps their order
    // in a sort.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    if (a.IsNumeric() && b.IsNumeric()) {
        const double x = a.ToDouble(), y = b.ToDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.GetType() == Variant::Type::DateTime && b.GetType() == Variant::Type::DateTime) {
        const double x = a.ToDateTime().Days(), y = b.ToDateTime().Days();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Mixed kinds, such as a number against a text, end up here too and are compared as texts in
    // the user's locale.
    return QString::localeAwareCompare(a.ToString(), b.ToString());
}

} // namespace

TDataSetModel::TDataSetModel(QObject *parent)
    : QAbstractTableModel(parent), Link_(std::make_unique<Link>(this))
{}

TDataSetModel::~TDataSetModel()
{
    // The views are going away with the model.
    Detach();
}

void TDataSetModel::Detach()
{
    // Signals are blocked before the source is dropped, so the rebuild that this may set off does
    // not reach views that are being destroyed. They stay blocked: a detached model is not meant
    // to be used again.
    blockSignals(true);
    Link_->SetDataSource(nullptr);
}

TDataSource *TDataSetModel::DataSource() const
{
    return Link_->DataSource();
}

void TDataSetModel::SetDataSource(TDataSource *source)
{
    Link_->SetDataSource(source);
    Rebuild();
}

TDataSet *TDataSetModel::DataSet() const
{
    return Link_->DataSet();
}

bool TDataSetModel::Active() const
{
    // The link hears nothing while the dataset's controls are disabled, and
    // the fields go when the dataset closes: ask the dataset itself too.
    return Link_->Active() && DataSet()->Active();
}

bool TDataSetModel::ReadRecord(int record, const std::function<void()> &read) const
{
    // Returns false without calling read when the record is not available, so callers must give
    // their result a default beforehand.
    if (!Active() || record < 0 || record >= DataSet()->RecordsRead())
        return false;
    DataSet()->ReadRecord(record, read);
    return true;
}

namespace {

// Whether two columns show the same cells: everything but the caption
// equal, and the same hooks set (a grid binds them to the same columns
// each time it lays itself out).
bool SameCells(const TGridModelColumn &a, const TGridModelColumn &b)
{
    return a.FieldName == b.FieldName && a.CheckBox == b.CheckBox && a.ValueChecked == b.ValueChecked &&
           a.ValueUnchecked == b.ValueUnchecked && a.ReadOnly == b.ReadOnly &&
           a.DisplayFormat == b.DisplayFormat && a.ImmediatePost == b.ImmediatePost &&
           a.Alignment == b.Alignment && bool(a.OnEditValueChanged) == bool(b.OnEditValueChanged) &&
           bool(a.LookupText) == bool(b.LookupText) && bool(a.LookupKey) == bool(b.LookupKey);
}

} // namespace

void TDataSetModel::SetColumns(std::vector<TGridModelColumn> columns)
{
    // When the cells stay the same a reset is avoided, as it would cost the views their selection,
    // current cell and open editor. The field bindings also stay valid, since the field names are
    // equal.
    if (columns.size() == Columns_.size() &&
        std::equal(columns.begin(), columns.end(), Columns_.begin(), SameCells)) {
        int first = -1, last = -1;
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i].Caption != Columns_[i].Caption) {
                // One range covers all changed captions: with changes in columns 1 and 3, first is
                // 1 and last is 3, and column 2 is repainted along with them.
                first = first < 0 ? i : first;
                last = i;
            }
        Columns_ = std::move(columns);
        if (first >= 0)
            emit headerDataChanged(Qt::Horizontal, first, last);
        return;
    }
    beginResetModel();
    Columns_ = std::move(columns);
    // Sort and group columns are held as positions, so one that lies beyond the new last column
    // has to be dropped before anything indexes Columns_ with it.
    if (SortColumn_ >= int(Columns_.size()))
        SortColumn_ = -1;
    if (GroupColumn_ >= int(Columns_.size()))
        GroupColumn_ = -1;
    endResetModel();
    // Field bindings and rows still belong to the old columns here; Rebuild renews both within a
    // reset of its own.
    Rebuild();
}

TField *TDataSetModel::ColumnField(int column) const
{
    if (column < 0 || column >= int(FieldIndex_.size()) || FieldIndex_[column] < 0 || !Active())
        return nullptr;
    // Kept only while the dataset's field list stays as it was: one reopened
    // while its controls were disabled has new fields the model has not
    // heard of. Versions are unique across datasets.
    if (DataSet()->FieldsVersion() != ColumnFieldsVersion_)
        TakeColumnFields();
    return ColumnFields_[column];
}

// Fills the cache of field pointers for the current field list. The index remembered by BindFields
// is tried first and accepted only if the name still matches; otherwise the field is searched by
// name, so reordered fields are found again. A column whose field was not found by BindFields
// keeps nullptr.
void TDataSetModel::TakeColumnFields() const
{
    const TDataSet *ds = DataSet();
    ColumnFields_.assign(Columns_.size(), nullptr);
    for (std::size_t column = 0; column < Columns_.size(); ++column) {
        const QString &name = Columns_[column].FieldName;
        const int index = FieldIndex_[column];
        if (index < 0)
            continue;
        TField *f = index < ds->FieldCount() ? ds->Fields(index) : nullptr;
        ColumnFields_[column] =
            f && f->FieldName().compare(name, Qt::CaseInsensitive) == 0 ? f : ds->FindField(name);
    }
    ColumnFieldsVersion_ = ds->FieldsVersion();
}

void TDataSetModel::BindFields()
{
    // Clearing the version makes the next ColumnField fetch its pointers anew instead of using
    // those of an earlier field list.
    ColumnFieldsVersion_ = 0;
    FieldIndex_.assign(Columns_.size(), -1);
    if (!Active())
        return;
    for (std::size_t i = 0; i < Columns_.size(); ++i)
        if (!Columns_[i].FieldName.isEmpty())
            if (const TField *f = DataSet()->FindField(Columns_[i].FieldName))
                FieldIndex_[i] = f->Index();
}

// ---- building the rows

void TDataSetModel::Rebuild()
{
    beginResetModel();
    Records_.clear();
    RowOfRecord_.clear();
    Scanned_ = 0;
    BindFields();
    if (Active()) {
        TDataSet *ds = DataSet();
        // An arranged model needs all records before it can place the first one, so it reads in
        // blocks of 16384 until nothing more comes. Otherwise one page is enough, and fetchMore
        // brings the rest as the view asks for it.
        if (Arranged()) {
            while (ds->ReadMoreRecords(1 << 14) > 0) {
            }
        } else if (ds->RecordsRead() < PageSize) {
            ds->ReadMoreRecords(PageSize - ds->RecordsRead());
        }
        // Scanned_ also passes over the hidden records, so that AppendReadRecords continues behind
        // the last record looked at and not behind the last one shown.
        for (; Scanned_ < ds->RecordsRead(); ++Scanned_)
            if (ds->RecordVisible(Scanned_) && (!RecordFilter || RecordFilter(Scanned_)))
                Records_.push_back(Scanned_);
    }
    BuildRows();
    endResetModel();
}

// Repaints the posted record in place and returns true, or returns false when the rows may have to
// change: the model is arranged, the record has no row yet, it is no longer visible, or its number
// of nested rows differs.
bool TDataSetModel::ShowPostedRecord()
{
    if (!Active() || Arranged())
        return false;
    TDataSet *ds = DataSet();
    const int record = ds->PostedRecord();
    if (record < 0 || record >= Scanned_ || RowOfRecord_[record] < 0 || !ds->RecordVisible(record))
        return false;
    const int row = RowOfRecord_[record];
    int nested = 0;
    // Nested rows follow directly after their record and name it as Master. A record at row 4 with
    // three of them gives nested = 3, and rows 4 to 7 are repainted.
    while (row + 1 + nested < int(Rows_.size()) && Rows_[row + 1 + nested].Master == record)
        ++nested;
    if ((DetailRowCount ? DetailRowCount(record) : 0) != nested)
        return false;
    emit dataChanged(index(row, 0), index(row + nested, columnCount() - 1));
    return true;
}

void TDataSetModel::BuildRows()
{
    if (SortColumn_ >= 0) {
        // The sort keys are read once per record, because each read makes the dataset present
        // another record, and a sort would repeat that for every comparison. The vector is indexed
        // by record number, so it spans all scanned records and not just the shown ones.
        std::vector<Variant> keys(Scanned_);
        for (int r : Records_)
            keys[r] = Value(r, SortColumn_);
        const bool descending = SortOrder_ == Qt::DescendingOrder;
        std::stable_sort(Records_.begin(), Records_.end(), [&](int a, int b) {
            const int c = CompareValues(keys[a], keys[b]);
            // Descending order turns the comparison round instead of reversing the list, so
            // records with equal keys keep their order in both directions.
            return descending ? c > 0 : c < 0;
        });
    }
    // The groups are about to be built from scratch. Their expanded state is saved with their
    // values and given back to the groups that have the same value, whatever their new position.
    std::vector<bool> expanded;
    std::vector<Variant> previous;
    for (const Group &g : Groups_) {
        previous.push_back(g.Value);
        expanded.push_back(g.Expanded);
    }
    Groups_.clear();
    if (GroupColumn_ >= 0) {
        std::vector<std::pair<Variant, int>> keyed;
        for (int r : Records_)
            keyed.emplace_back(Value(r, GroupColumn_), r);
        // Groups are in ascending order of value, and the stable sort keeps the order made above
        // within each group. Records 0, 1 and 2 with values B, A and B give group A with record 1
        // and group B with records 0 and 2.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return CompareValues(a.first, b.first) < 0; });
        for (const auto &[value, record] : keyed) {
            if (Groups_.empty() || CompareValues(Groups_.back().Value, value) != 0) {
                Group g;
                g.Value = value;
                // The header text is the display text of the group's first record, while
                // membership is decided by the raw value.
                g.Text = DisplayText(record, GroupColumn_);
                for (std::size_t i = 0; i < previous.size(); ++i)
                    if (CompareValues(previous[i], value) == 0)
                        g.Expanded = expanded[i];
                Groups_.push_back(std::move(g));
            }
            Groups_.back().Records.push_back(record);
        }
    }
    Rows_.clear();
    // A record keeps -1 if it is hidden or lies in a collapsed group, so callers of RowOfRecord
    // have to expect it even for records that were read.
    RowOfRecord_.assign(Scanned_, -1);
    if (GroupColumn_ < 0) {
        Rows_.reserve(Records_.size());
        for (int r : Records_)
            AddRecordRow(r, -1);
        return;
    }
    // With groups A (record 1, collapsed) and B (records 0 and 2, expanded) and no nested rows,
    // the rows are header A, header B, record 0 and record 2. RowOfRecord_ then holds 2, -1 and 3.
    for (int g = 0; g < int(Groups_.size()); ++g) {
        Rows_.push_back({-1, g});
        if (Groups_[g].Expanded)
            for (int r : Groups_[g].Records)
                AddRecordRow(r, g);
    }
}

void TDataSetModel::AddRecordRow(int record, int group)
{
    // The row number is taken before the push, so it points at the record's own row and not at its
    // nested lines. RowOfRecord_ must already be large enough for the record.
    RowOfRecord_[record] = int(Rows_.size());
    Rows_.push_back({record, group});
    const int nested = DetailRowCount ? DetailRowCount(record) : 0;
    for (int line = 0; line < nested; ++line)
        Rows_.push_back({-1, group, record, line});
}

// Lays out the rows again from the records already collected, for when the answers of
// DetailRowCount have changed. Nothing more is fetched and the record filter is not asked again.
void TDataSetModel::RebuildDetailRows()
{
    beginResetModel();
    BuildRows();
    endResetModel();
}

int TDataSetModel::MasterOfRow(int row) const
{
    return row >= 0 && row < int(Rows_.size()) ? Rows_[row].Master : -1;
}

int TDataSetModel::DetailLineOfRow(int row) const
{
    return row >= 0 && row < int(Rows_.size()) ? Rows_[row].Line : -1;
}

// Adds rows for records the dataset has read since the last scan, without a reset, so the views
// keep their place. It does nothing for an arranged model, where new records could belong anywhere
// and not just at the end.
void TDataSetModel::AppendReadRecords()
{
    TDataSet *ds = DataSet();
    if (!Active() || Arranged() || Scanned_ >= ds->RecordsRead())
        return;
    std::vector<int> added;
    added.reserve(std::size_t(ds->RecordsRead() - Scanned_));
    for (; Scanned_ < ds->RecordsRead(); ++Scanned_)
        if (ds->RecordVisible(Scanned_))
            added.push_back(Scanned_);
    // This comes before the early return, so that RowOfRecord_ covers all scanned records even if
    // none of the new ones is visible; ShowPostedRecord indexes it on that assumption.
    RowOfRecord_.resize(Scanned_, -1);
    if (added.empty())
        return;
    // Qt must be told the exact range before the rows go in. Two records with 3 and 0 nested lines
    // after 100 rows give count = 5 and the range 100 to 104. DetailRowCount is asked again in
    // AddRecordRow and has to give the same answer.
    int count = 0;
    for (int r : added)
        count += 1 + (DetailRowCount ? DetailRowCount(r) : 0);
    ReserveMore(Records_, added.size());
    ReserveMore(Rows_, std::size_t(count));
    const int first = int(Rows_.size());
    beginInsertRows({}, first, first + count - 1);
    for (int r : added) {
        Records_.push_back(r);
        AddRecordRow(r, -1);
    }
    endInsertRows();
}

bool TDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && Active() && !Arranged() && !DataSet()->AllRecordsRead();
}

void TDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Application.Guard(nullptr, [&] { DataSet()->ReadMoreRecords(PageSize); });
    // Runs even if the read failed, so records that arrived before the failure still get their
    // rows.
    AppendReadRecords();
}

void TDataSetModel::Scrolled()
{
    // Moving in the dataset can read further records. They need rows first, or the current record
    // would be reported as row -1.
    AppendReadRecords();
    emit CurrentRowChanged(CurrentRow());
}

void TDataSetModel::RecordChanged()
{
    const int row = CurrentRow();
    // The current record may have no row, for instance in a collapsed group; then there is nothing
    // to repaint.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---- rows and values

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Rows_.size());
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Columns_.size());
}

int TDataSetModel::RecordOfRow(int row) const
{
    return row >= 0 && row < int(Rows_.size()) ? Rows_[row].Record : -1;
}

int TDataSetModel::RowOfRecord(int record) const
{
    return record >= 0 && record < int(RowOfRecord_.size()) ? RowOfRecord_[record] : -1;
}

int TDataSetModel::CurrentRow() const
{
    return Active() ? RowOfRecord(DataSet()->CurrentRecord()) : -1;
}

Variant TDataSetModel::Value(int record, int column) const
{
    Variant v;
    // The field gives the value of whichever record the dataset presents, so it must be read
    // inside ReadRecord. Without a field or a readable record the result stays an empty Variant.
    if (TField *f = ColumnField(column))
        ReadRecord(record, [&] { v = f->Value(); });
    return v;
}

QString TDataSetModel::DisplayText(int record, int column) const
{
    QString text;
    TField *f = ColumnField(column);
    if (!f)
        return text;
    const QString &format = Columns_[column].DisplayFormat;
    Application.Guard(nullptr, [&] {
        ReadRecord(record, [&] {
            // A lookup goes before any format. The column's own format applies to values that are
            // not null, by date or number rules according to the field's type; in the other cases
            // the field formats itself.
            if (Columns_[column].LookupText)
                text = Columns_[column].LookupText(f->AsString());
            else if (format.isEmpty() || f->IsNull())
                text = f->DisplayText();
            else if (IsDateType(f->DataType()))
                text = FormatDateTime(format, f->AsDateTime());
            else
                text = FormatFloat(format, f->AsFloat());
        });
    });
    return text;
}

// Reads the dataset to its end and returns the shown records in their current order, including
// those in collapsed groups, which have no row.
std::vector<int> TDataSetModel::AllRecords()
{
    if (!Active())
        return {};
    if (!DataSet()->AllRecordsRead()) {
        while (DataSet()->ReadMoreRecords(1 << 14) > 0) {
        }
        AppendReadRecords();
    }
    return Records_;
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(Rows_.size()))
        return {};
    const Row &row = Rows_[index.row()];
    const TGridModelColumn &col = Columns_[index.column()];
    // Nested rows are tested before group rows, because both have a negative Record and only Line
    // tells them apart.
    if (row.Line >= 0)
        return {}; // the view paints a nested row itself
    if (row.Record < 0) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return GroupText(row.Group);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // A check box column gives no text, so that the cell shows just its tick from
        // CheckStateRole.
        return col.CheckBox ? QVariant() : QVariant(DisplayText(row.Record, index.column()));
    case Qt::EditRole: {
        QString text;
        if (TField *f = ColumnField(index.column()))
            ReadRecord(row.Record, [&] { text = f->Text(); });
        return col.LookupText ? col.LookupText(text) : text;
    }
    case Qt::CheckStateRole:
        if (!col.CheckBox)
            return {};
        // The match is exact, including case: with ValueChecked set to S, a stored s shows as
        // unticked.
        return Value(row.Record, index.column()).ToString() == col.ValueChecked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (col.Alignment)
            return int(col.Alignment | Qt::AlignVCenter);
        if (TField *f = ColumnField(index.column()); f && IsNumericType(f->DataType()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || DetailLineOfRow(index.row()) >= 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField *field = ColumnField(index.column());
    const bool editable = !ReadOnly && !Columns_[index.column()].ReadOnly && field && !field->ReadOnly &&
                          !field->Calculated() && DataSet()->CanModify() && !IsGroupRow(index.row()) &&
                          !Link_->ReadOnly;
    // A cell is either tickable or editable as text, not both, so no text editor opens over a
    // check box. Group rows can still be selected but fail the editable test above.
    if (editable)
        f |= Columns_[index.column()].CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(Columns_.size()))
        return Columns_[section].Caption;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && RowHeaderText)
        if (const int record = RecordOfRow(section); record >= 0)
            return RowHeaderText(record);
    return {};
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int record = RecordOfRow(index.row());
    if (record < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    // This stays false if WriteCell throws, so the view learns that the value was not taken.
    bool written = false;
    Application.Guard(nullptr, [&] { written = WriteCell(record, index.column(), value, role); });
    return written;
}

// Writes one cell in four steps: make its record current, put the dataset into edit, set the
// field's text, then notify or post. Exceptions pass through to the guard in setData.
bool TDataSetModel::WriteCell(int record, int column, const QVariant &value, int role)
{
    TDataSet *ds = DataSet();
    const TGridModelColumn &col = Columns_[column];
    // Making the record current may post another one and rebuild the rows.
    TBookmark target = 0;
    // The bookmark is fetched while the record is still known by its number, and it is what finds
    // the record once the move has begun.
    if (!ReadRecord(record, [&] { target = ds->GetBookmark(); }))
        return false;
    if (ds->CurrentRecord() != record)
        ds->GotoBookmark(target);
    if (!Link_->Edit())
        return false;
    // Looked up only after the move and the edit, as both can run dataset events that change the
    // field list.
    TField *field = ColumnField(column);
    if (role == Qt::CheckStateRole)
        field->SetText(value.toInt() == Qt::Checked ? col.ValueChecked : col.ValueUnchecked);
    else if (col.LookupKey)
        field->SetText(col.LookupKey(value.toString()));
    else
        field->SetText(value.toString());
    // A column with its own change hook is not posted here, even if ImmediatePost is set; the hook
    // takes precedence.
    if (col.OnEditValueChanged)
        col.OnEditValueChanged();
    else if (col.ImmediatePost)
        ds->Post();
    return true;
}

// ---- sorting and grouping

void TDataSetModel::SetSort(int column, Qt::SortOrder order)
{
    // A column of -1, or one past the last, turns sorting off. A full Rebuild is needed because
    // BuildRows sorts Records_ in place; collecting the records again restores the dataset's
    // order.
    SortColumn_ = column < int(Columns_.size()) ? column : -1;
    SortOrder_ = order;
    Rebuild();
}

void TDataSetModel::SetGroupColumn(int column)
{
    GroupColumn_ = column < int(Columns_.size()) ? column : -1;
    // The old groups are dropped first, or BuildRows would match their values against those of the
    // new column and carry over expanded states that do not belong there.
    Groups_.clear();
    Rebuild();
}

bool TDataSetModel::IsGroupRow(int row) const
{
    // Nested rows also have a negative Record, so Line has to be checked as well.
    return row >= 0 && row < int(Rows_.size()) && Rows_[row].Record < 0 && Rows_[row].Line < 0;
}

int TDataSetModel::GroupOfRow(int row) const
{
    return row >= 0 && row < int(Rows_.size()) ? Rows_[row].Group : -1;
}

int TDataSetModel::GroupRecordCount(int group) const
{
    return group >= 0 && group < int(Groups_.size()) ? int(Groups_[group].Records.size()) : 0;
}

QString TDataSetModel::GroupText(int group) const
{
    if (group < 0 || group >= int(Groups_.size()))
        return {};
    const QString caption = GroupColumn_ >= 0 ? Columns_[GroupColumn_].Caption : QString();
    QString text =
        QStringLiteral("%1 : %2 (%3)").arg(caption, Groups_[group].Text).arg(Groups_[group].Records.size());
    if (GroupSummary) {
        const QString summary = GroupSummary(group);
        if (!summary.isEmpty())
            text += QStringLiteral("    ") + summary;
    }
    return text;
}

const std::vector<int> &TDataSetModel::GroupRecords(int group) const
{
    // An unknown group needs something that outlives the call, as the result is a reference. A
    // reference to a real group's records lasts only until the rows are built again.
    static const std::vector<int> none;
    return group >= 0 && group < int(Groups_.size()) ? Groups_[group].Records : none;
}

bool TDataSetModel::GroupExpanded(int group) const
{
    return group >= 0 && group < int(Groups_.size()) && Groups_[group].Expanded;
}

void TDataSetModel::SetGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= int(Groups_.size()) || Groups_[group].Expanded == expanded)
        return;
    beginResetModel();
    // The flag is set on the old group before BuildRows, which saves it by value and hands it to
    // the rebuilt group. FullExpand and FullCollapse rely on the same order.
    Groups_[group].Expanded = expanded;
    BuildRows();
    endResetModel();
}

void TDataSetModel::FullExpand()
{
    beginResetModel();
    for (Group &g : Groups_)
        g.Expanded = true;
    BuildRows();
    endResetModel();
}

void TDataSetModel::FullCollapse()
{
    beginResetModel();
    for (Group &g : Groups_)
        g.Expanded = false;
    BuildRows();
    endResetModel();
}
