#pragma once

#include "DataTypes.h"
#include "TField.h"
#include "Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class FilterExpression;
class TDataSource;

namespace dbserver {
struct ValueView;
} // namespace dbserver

// Identifies a record of an open dataset (0 = none).
using TBookmark = std::uint64_t;

enum class TDataEvent { FieldChange, RecordChange, DataSetChange, DataSetScroll, UpdateRecord, UpdateState };

// The dataset behaviour shared by queries and the in-memory dataset: states,
// navigation, editing with its events, calculated and lookup fields,
// filtering, bookmarks, and the record cache behind cached updates.
//
// Records are read from the source on demand: opening reads the first one,
// moving on reads the next; RecordCount, Last, Locate and Lookup read as far
// as they need.
//
// Events are assignable members; a Before event that raises (Abort() for a
// silent stop) cancels the action and leaves the dataset as it was, the edit
// buffer included.
class TDataSet
{
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    QString Name;

    TDataSetState State() const { return State_; }
    bool Active() const { return State_ != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return Eof_; }
    bool Bof() const { return Bof_; }
    // Position of the current record among the visible ones, from 1; 0 when empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount();
    bool IsEmpty();

    // Fields in order; names compare without regard to case.
    int FieldCount() const { return int(Fields_.size()); }
    TField *Fields(int index) const;
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const;
    // The current record's values of `fields` (this dataset's data fields)
    // as the driver gave them (a text's UTF-8 bytes), viewed where the record
    // keeps them, while it is browsed and not yet made values (a row read to
    // the end and never looked at): a file of many lines takes its bytes
    // without a string per value. False otherwise, `views` untouched: read
    // the fields. The views last until the dataset moves or changes.
    bool ViewStoredValues(std::span<TField *const> fields, std::span<dbserver::ValueView> views) const;
    // Adds a field that lives as long as the dataset (a data field keeps its
    // settings across opens; calculated and lookup fields are filled per
    // record). Only on a closed dataset.
    TField *CreateField(TFieldType type, const QString &name, TFieldKind kind = fkData, int size = 0);
    // Changes whenever the field list does, to a value no dataset had
    // before: a field found by name stays valid while this holds.
    std::uint64_t FieldsVersion() const { return FieldsVersion_; }

    void Insert();
    void Append();
    // On an empty dataset Edit inserts, as the original did.
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    // Edit or insert state with a value assigned since.
    bool Modified() const { return Modified_; }
    virtual bool CanModify() const { return true; }
    // Posts a pending edit that holds changes, cancels one that holds none.
    void CheckBrowseMode();
    // Lets every data link write its control's pending text into its field.
    void UpdateRecord();

    // Moves to the first record whose key fields ("A;B") match; false (and no
    // move) when none does.
    bool Locate(const QString &keyFields, const Variant &keyValue, TLocateOptions options = {});
    bool Locate(const QString &keyFields, const std::vector<Variant> &keyValues, TLocateOptions options = {});
    // The result field of the first matching record, without moving; Null
    // when none matches.
    Variant Lookup(const QString &keyFields, const Variant &keyValue, const QString &resultField);
    Variant Lookup(const QString &keyFields, const std::vector<Variant> &keyValues,
                   const QString &resultField);

    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark);
    void FreeBookmark(TBookmark) {}

    // Reading records without moving the cursor, for grids. Records are
    // numbered from 0 in the order read, hidden ones (filtered out, deleted
    // in the cache) included; the numbering holds until the next
    // DataSetChange event.
    int RecordsRead() const { return int(Rows_.size()); }
    bool AllRecordsRead() const { return AllFetched_ || !Active(); }
    // Reads up to `count` more records from the source; how many it read.
    int ReadMoreRecords(int count);
    bool RecordVisible(int index);
    // The current record's number; -1 when there is none.
    int CurrentRecord() const { return Cur_; }
    // While the links hear the DataSetChange of a post that changed a stored
    // record (no insert), that record's number, the numbering unchanged;
    // -1 otherwise. A view may then show that record again, not every one.
    int PostedRecord() const { return PostedRecord_; }
    // Runs `read` with the fields giving record `index` (for the current
    // record while editing, its edit buffer).
    void ReadRecord(int index, const std::function<void()> &read);
    // Makes record `index` current, as any move does.
    void GotoRecord(int index);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return DisableCount_ > 0; }

    // Filtered hides the records that OnFilterRecord refuses or that do not
    // satisfy Filter (comparisons "FIELD = 'text'", "FIELD >= 10", joined by
    // AND / OR, with parentheses; '*' at the end of a text matches a prefix).
    const QString &Filter() const { return Filter_; }
    void SetFilter(const QString &filter);
    bool Filtered() const { return Filtered_; }
    void SetFiltered(bool filtered);

    // Cached updates: posts and deletes are kept in the record cache until
    // applied (by a database dataset) and confirmed with CommitUpdates.
    bool CachedUpdates = false;
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    void CancelUpdates();
    void CommitUpdates();
    void RevertRecord();
    // Confirms the current record's cached change without applying it: its
    // values stay and nothing of it is pending any more (a value the window
    // keeps for itself, never to be written).
    void CommitRecord();
    // Sets `field` of record `index` as an edit, a post and CommitRecord of
    // that record would leave it (a pending change of it stays pending),
    // without moving the cursor or running the edit, post and field
    // events: a value the window keeps for itself, set on many records at
    // once (a selection). The controls hear one change of the whole
    // dataset, once enabled again. Refused while editing, on a read-only
    // dataset and on a calculated field.
    void SetCommittedValue(int index, TField *field, const Variant &value);
    // While a pending update is applied (ForEachPendingUpdate): sets `field`
    // of the record being written to what the server now holds for it (its
    // row's new version). It is the record's pending value: CommitUpdates
    // stores it, undoing the change drops it.
    void SetAppliedValue(TField *field, const Variant &value);

    bool AutoCalcFields = true;

    std::function<void(TDataSet *)> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    std::function<void(TDataSet *)> BeforeInsert, AfterInsert, OnNewRecord;
    std::function<void(TDataSet *)> BeforeEdit, AfterEdit, BeforePost, AfterPost;
    std::function<void(TDataSet *)> BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    std::function<void(TDataSet *)> BeforeScroll, AfterScroll, OnCalcFields;
    std::function<void(TDataSet *, bool &accept)> OnFilterRecord;

protected:
    struct ColumnDef
    {
        QString Name;
        TFieldType Type = ftString;
        int Size = 0;
        bool Required = false;
        QString Origin;

        bool operator==(const ColumnDef &) const = default;
    };

    // The source: opens and describes its columns (the description stays
    // valid while the cursor is open), hands out rows one by one (false past
    // the last one), and closes. FetchRow fills one Null value per column,
    // in place where the record is kept; `previous` holds the values of the
    // last record read (empty when there is none, or it is kept packed), whose
    // texts an equal one may share.
    virtual const std::vector<ColumnDef> &OpenCursor() = 0;
    virtual bool FetchRow(std::span<Variant> values, std::span<const Variant> previous) = 0;
    virtual void CloseCursor() = 0;
    // Where the source can show it without building it: the row FetchRow
    // hands out next as the driver views it (each value what
    // FromDriverValue makes of it), valid until the next FetchRow or
    // SkipRow, or anything else run on the source's session; empty when the
    // source cannot or has no row left. Raises what FetchRow would raise for
    // that row.
    virtual std::span<const dbserver::ValueView> PeekRow();
    // Moves past the row PeekRow showed, as FetchRow would.
    virtual void SkipRow() {}
    // Writes the current record (for insert and modify the edit buffer; the
    // stored values are the old ones) when cached updates are off. The
    // default keeps it in memory only.
    virtual void WriteRecord(TUpdateKind) {}

    // Drops every record (an in-memory dataset emptied).
    void ClearRecords();
    void CheckActive() const;
    void CheckInactive() const;
    void FetchAll();
    // Tells the data sources, or notes it while controls are disabled;
    // inline, as a move with nobody listening (a loop over a query's rows)
    // then costs two reads.
    void DataEvent(TDataEvent event, TField *field = nullptr)
    {
        if (DisableCount_ > 0 || !DataSources_.empty())
            NotifyDataSources(event, field);
    }

    // Every record with a pending cached update, in cache order, made current
    // in turn (fields read its new values, OldValue its stored ones) while
    // `apply` runs; raises what `apply` raises.
    void ForEachPendingUpdate(const std::function<void(TUpdateKind)> &apply);

private:
    friend class TField;
    friend class TDataSource;
    struct Record;
    class RecordPool;
    // Values and record that fields read instead of the current ones (while
    // calculating, filtering or applying a record).
    struct RecordView
    {
        std::span<Variant> Values;
        const Record *Rec = nullptr;
        bool Set = false;
    };

    std::span<const Variant> ActiveValues() const;
    const Record *ActiveRecord() const;
    // The field's value in the active record, or Null; valid until the
    // record or the dataset changes.
    const Variant &FieldValue(const TField *field) const;
    Variant FieldOldValue(const TField *field) const;
    bool FieldModified(const TField *field) const;
    void SetFieldValue(TField *field, const Variant &value);

    void FieldsChanged();
    void BindFields(const std::vector<ColumnDef> &columns);
    TField *DefaultField(const ColumnDef &column, int index, std::vector<std::unique_ptr<TField>> &kept);
    void DropDefaultFields();
    bool FetchNext();
    bool IsVisible(int index);
    bool PassesFilter(const Record *record);
    int NextVisible(int from);
    int PriorVisible(int from);
    int IndexOfBookmark(TBookmark bookmark) const;
    void CalculateFields(std::span<Variant> values, const Record *record);
    void NotifyDataSources(TDataEvent event, TField *field);
    void BeginInsertAppend(bool append);
    void InsertRecord(int index, Record &record);
    void RemoveRecord(int index);
    void RemoveRecordsWith(TUpdateStatus status);
    void DropRecords();
    // Gives record `index` a cached change's status, keeping Changed_ true.
    void SetStatus(int index, TUpdateStatus status);
    // Runs `settle` on every changed record in row order; those it leaves
    // unmodified leave Changed_, also when a later one raises.
    void SettleChanges(const std::function<void(Record &)> &settle);
    // The changed records before record `index` that are inserted or
    // deleted: those an undo or a commit removes.
    int RemovableBefore(int index) const;
    void SettleCursor(int preferred);
    void SetState(TDataSetState state);
    void RequireEditing() const;
    struct KeyTest;
    bool Matches(int index, const KeyTest &test);
    int KeepUnmatchedRowsPacked(const KeyTest &test);
    template <class Stop> int KeepRowsPackedUntil(const Stop &stop);
    int FindMatch(const QString &keyFields, const std::vector<Variant> &keyValues, TLocateOptions options);
    template <class Move> void Scroll(const Move &move);
    // Scroll for a caller that has checked the dataset is open and browsing.
    template <class Move> void ScrollInBrowse(const Move &move);
    void KeepCurrentAfter(const std::function<void()> &change);
    // The cursor back on the record `current` named, or, when it went away,
    // at `position` (its place less the records before it that went).
    void PutCursorBack(TBookmark current, int position);

    TDataSetState State_ = dsInactive;
    std::vector<std::unique_ptr<TField>> OwnedFields_;
    std::vector<TField *> Fields_;
    // The columns of the last opening and the default fields made for them,
    // by column (null where a persistent field took the column), kept while
    // closed: an opening on the same columns (a query opened again for each
    // lookup) takes the fields back instead of making them anew.
    std::vector<ColumnDef> Layout_;
    std::vector<std::unique_ptr<TField>> KeptFields_;
    std::uint64_t FieldsVersion_ = 0;
    int DataFieldCount_ = 0;
    std::unique_ptr<RecordPool> Pool_;
    // The records in order; they belong to Pool_.
    std::vector<Record *> Rows_;
    // The numbers of the records in Rows_ with a pending cached change, in
    // row order: applying, committing and undoing visit these alone, not
    // every record read.
    std::vector<int> Changed_;
    bool AllFetched_ = false;
    int Cur_ = -1;
    bool Eof_ = true;
    bool Bof_ = true;
    std::uint64_t NextRecordId_ = 1;
    std::vector<Variant> EditValues_;
    std::vector<bool> EditBlobModified_;
    bool Modified_ = false;
    RecordView Override_;
    int DisableCount_ = 0;
    bool EventsWhileDisabled_ = false;
    QString Filter_;
    bool Filtered_ = false;
    int PostedRecord_ = -1;
    std::unique_ptr<FilterExpression> FilterExpression_;
    std::vector<TDataSource *> DataSources_;
};
