/*
 * Reads rows from a source on demand, keeps them in memory and lets fields, grids and searches
 * view and change them through one cursor. OpenCursor and FetchRow supply the data, NextVisible
 * pulls rows in as the cursor moves, and Rows_ points at records the pool owns. What a field shows
 * depends on State_ and Override_: the record lent through Override_ first, then the edit buffer
 * while editing, otherwise the row at Cur_. Changes go to WriteRecord at once or, with
 * CachedUpdates, are marked on the records and listed in Changed_ until committed or cancelled.
 */
#include "TDataSet.h"

#include "DriverValues.h"
#include "FilterExpression.h"
#include "TDataSource.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

// One row with its state. Its values exist in one of two forms, packed bytes while Packed is set
// and constructed variants in Slots otherwise, so code must go through Values() unless it has
// tested Packed itself.
struct TDataSet::Record
{
    TBookmark Id = 0;
    // The row as the driver viewed it (PackRow), kept instead of its values
    // until they are first needed: a search reads past many rows nobody
    // looks at. Slots are constructed only once it is null.
    mutable const std::byte *Packed = nullptr;
    // One value per field, kept in the pool's blocks.
    std::span<Variant> Slots;
    // Stored values before the pending cached change (as many as Slots);
    // null when unchanged.
    std::unique_ptr<Variant[]> Original;
    // A change here must also reach Changed_, which lists the rows whose status is not
    // usUnmodified; SetStatus does both.
    TUpdateStatus Status = usUnmodified;
    // The record being inserted, not yet posted.
    bool PendingInsert = false;

    // Const, yet able to build the values: Packed is mutable and Slots points at memory outside
    // the record.
    std::span<Variant> Values() const
    {
        if (Packed) [[unlikely]]
            Unpack();
        return Slots;
    }

    // Builds the values from the packed row, as the source would have; on
    // a failure the row stays packed. Out of line, so that the check in
    // Values() costs a field read no call.
    [[gnu::noinline]] void Unpack() const
    {
        const std::byte *at = Packed;
        // Counts the variants constructed so far: when the conversion of value 3 throws, values 0
        // to 2 are destroyed and no slot that was never constructed is touched.
        std::size_t built = 0;
        try {
            for (; built < Slots.size(); ++built)
                std::construct_at(&Slots[built], FromDriverValue(NextPackedValue(at)));
        } catch (...) {
            std::destroy_n(Slots.begin(), built);
            throw;
        }
        Packed = nullptr;
    }

    // Value `column` of the packed row, as the record would hold it.
    Variant PackedField(int column) const { return FromDriverValue(PackedValue(Packed, column)); }

    // Puts the stored values back in place of the pending change.
    void RestoreOriginal()
    {
        if (!Original)
            return;
        std::move(Original.get(), Original.get() + Slots.size(), Values().begin());
        Original.reset();
    }

    // Keeps the stored values before a pending change, once.
    void KeepOriginal()
    {
        // A second change keeps the first copy, which holds the values from before any pending
        // change.
        if (Original)
            return;
        const std::span<Variant> values = Values();
        Original = std::make_unique<Variant[]>(values.size());
        std::copy(values.begin(), values.end(), Original.get());
    }
};

namespace {

// Memory of dropped record blocks, kept for the blocks of the next records
// read: closing and reopening a dataset (a list refreshed, a window opened
// again) then reuses memory already in place instead of handing it back to
// the system and faulting it in again. Holds at most MaxSpares blocks per
// thread; a dataset dropped while its thread ends frees its blocks.
class SpareRecordBlocks
{
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;

    static std::unique_ptr<std::byte[]> Take()
    {
        auto *spares = List();
        if (!spares || spares->empty())
            return std::make_unique_for_overwrite<std::byte[]>(BlockBytes);
        auto block = std::move(spares->back());
        spares->pop_back();
        return block;
    }

    // A block that finds no room, or no list any more, is freed when the parameter goes out of
    // scope.
    static void Give(std::unique_ptr<std::byte[]> block)
    {
        auto *spares = List();
        if (spares && spares->size() < MaxSpares)
            spares->push_back(std::move(block));
    }

private:
    static constexpr std::size_t MaxSpares = 256; // 16 MiB

    using Blocks = std::vector<std::unique_ptr<std::byte[]>>;
    // Sets Gone before its list is destroyed, so that a dataset destroyed later on the ending
    // thread finds no list instead of a dead one.
    struct Owner
    {
        Blocks List;
        ~Owner() { Gone = true; }
    };
    // Plain flag, readable until the thread's storage goes away.
    static inline thread_local bool Gone = false;

    static Blocks *List()
    {
        if (Gone)
            return nullptr;
        thread_local Owner owner;
        return &owner.List;
    }
};

} // namespace

// Where records live: each block holds the headers of many records and, in
// one array after them, their values, so that reading a row costs no
// allocation of its own and dropping the records frees a few blocks. A record
// and its values are constructed in place when first taken; a removed record
// is reused with its values. A record keeps its address until the pool is
// cleared.
class TDataSet::RecordPool
{
    // The values follow the headers in the same block without padding, so an array of headers must
    // end where a Variant may start.
    static_assert(alignof(Variant) <= alignof(Record) && sizeof(Record) % alignof(Variant) == 0);

public:
    ~RecordPool()
    {
        Clear(0);
        ReleaseIdle();
    }

    // Drops every record; the records made next hold `width` values. The
    // blocks stay with the pool for its next records (a dataset closed and
    // opened again reads as many rows into memory already in place); those
    // it did not use since the clear before go back to the shared spares.
    void Clear(std::size_t width)
    {
        ReleaseIdle();
        // Runs while Width_ and RowsPerBlock_ still describe the old blocks; both change only
        // after the loop.
        for (std::size_t b = 0; b < Blocks_.size(); ++b) {
            Record *records = RecordsOf(b);
            // Blocks before the last are full, since Place starts a new one only then.
            const std::size_t used = b + 1 == Blocks_.size() ? UsedInLast_ : RowsPerBlock_;
            for (std::size_t i = 0; i < used; ++i) {
                // A packed record has no constructed slots. Of the others, only values that own
                // memory need their destructor run, which spares the call for plain values.
                if (!records[i].Packed)
                    for (Variant &value : records[i].Slots)
                        if (value.OwnsMemory())
                            std::destroy_at(&value);
                std::destroy_at(records + i);
            }
            // Only blocks of the standard size can serve records of another width; one made for a
            // single oversized row is freed with Blocks_.
            if (RowBytes() * RowsPerBlock_ <= SpareRecordBlocks::BlockBytes)
                Idle_.push_back(std::move(Blocks_[b]));
        }
        Blocks_.clear();
        Free_.clear();
        ReleasePacked();
        UsedInLast_ = 0;
        Width_ = width;
        // With rows of 600 bytes a block takes 65536 / 600 = 109 records. A row of 70000 bytes
        // gives 0, raised to 1, and Place then allocates a block of that row's size.
        RowsPerBlock_ = std::max<std::size_t>(SpareRecordBlocks::BlockBytes / RowBytes(), 1);
    }

    // A record with Null values.
    Record &Take()
    {
        // Give has left a free record with Null values, so it goes out as it is.
        if (!Free_.empty()) {
            Record *record = Free_.back();
            Free_.pop_back();
            return *record;
        }
        Record &record = Place();
        // A variant's own constructor makes it Null: no zeroing of the slots first.
        std::uninitialized_default_construct(record.Slots.begin(), record.Slots.end());
        return record;
    }

    // A record holding `row` packed, its values built when first needed.
    Record &TakePacked(std::span<const dbserver::ValueView> row)
    {
        // Packed before a record is taken: if this throws, the free list has lost nothing.
        std::byte *packed = PackedBytes(PackedRowSize(row));
        PackRow(row, packed);
        Record *record = nullptr;
        if (!Free_.empty()) {
            record = Free_.back();
            Free_.pop_back();
            // A free record holds constructed Null values; they are destroyed here, since a packed
            // record must have none.
            std::destroy(record->Slots.begin(), record->Slots.end());
        } else {
            record = &Place();
        }
        record->Packed = packed;
        return *record;
    }

    // Resets the record to the state Take promises and lists it for reuse. The caller must also
    // take it out of Rows_. Its packed bytes stay in their block until the pool is cleared.
    void Give(Record &record)
    {
        // The slots of a packed record were never constructed, so they are constructed here rather
        // than assigned to.
        if (record.Packed) {
            std::uninitialized_default_construct(record.Slots.begin(), record.Slots.end());
            record.Packed = nullptr;
        } else {
            std::fill(record.Slots.begin(), record.Slots.end(), Variant());
        }
        record.Id = 0;
        record.Original.reset();
        record.Status = usUnmodified;
        record.PendingInsert = false;
        Free_.push_back(&record);
    }

private:
    // A new record whose values are not constructed yet.
    Record &Place()
    {
        if (Blocks_.empty() || UsedInLast_ == RowsPerBlock_) {
            // A row too big for a standard block gets one of its own size; otherwise the pool's
            // idle blocks are used up before the thread's spares.
            Blocks_.push_back(RowBytes() * RowsPerBlock_ > SpareRecordBlocks::BlockBytes
                                  ? std::make_unique_for_overwrite<std::byte[]>(RowBytes())
                              : Idle_.empty() ? SpareRecordBlocks::Take()
                                              : TakeIdle());
            UsedInLast_ = 0;
        }
        // The values start after the headers of a full block, even while fewer are in use. With 5
        // values a record, the record at index 3 has values 15 to 19 of the array.
        Variant *values =
            reinterpret_cast<Variant *>(RecordsOf(Blocks_.size() - 1) + RowsPerBlock_) + UsedInLast_ * Width_;
        Record *record = std::construct_at(RecordsOf(Blocks_.size() - 1) + UsedInLast_);
        record->Slots = {values, Width_};
        ++UsedInLast_;
        return *record;
    }

    // Room for a packed row, in blocks of their own that go with the records.
    std::byte *PackedBytes(std::size_t size)
    {
        if (size > SpareRecordBlocks::BlockBytes) {
            LargePacked_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
            return LargePacked_.back().get();
        }
        // A row is not split: when the rest of the block is too short it stays unused and a new
        // block starts.
        if (Packed_.empty() || PackedUsed_ + size > SpareRecordBlocks::BlockBytes) {
            Packed_.push_back(SpareRecordBlocks::Take());
            PackedUsed_ = 0;
        }
        std::byte *bytes = Packed_.back().get() + PackedUsed_;
        PackedUsed_ += size;
        return bytes;
    }

    std::unique_ptr<std::byte[]> TakeIdle()
    {
        auto block = std::move(Idle_.back());
        Idle_.pop_back();
        return block;
    }

    void ReleasePacked()
    {
        for (auto &block : Packed_)
            SpareRecordBlocks::Give(std::move(block));
        Packed_.clear();
        PackedUsed_ = 0;
        LargePacked_.clear();
    }

    void ReleaseIdle()
    {
        for (auto &block : Idle_)
            SpareRecordBlocks::Give(std::move(block));
        Idle_.clear();
    }

    std::size_t RowBytes() const { return sizeof(Record) + Width_ * sizeof(Variant); }
    Record *RecordsOf(std::size_t block) const { return reinterpret_cast<Record *>(Blocks_[block].get()); }

    std::vector<std::unique_ptr<std::byte[]>> Blocks_;
    // Blocks of the records dropped at the last clear, for the next ones.
    std::vector<std::unique_ptr<std::byte[]>> Idle_;
    std::size_t UsedInLast_ = 0;
    std::size_t Width_ = 0;
    std::size_t RowsPerBlock_ = 1;
    std::vector<Record *> Free_;
    // Packed rows, many to a block; a row larger than a block has its own.
    std::vector<std::unique_ptr<std::byte[]>> Packed_;
    std::size_t PackedUsed_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> LargePacked_;
};

void DatabaseError(const QString &message, const TDataSet *dataSet)
{
    if (dataSet && !dataSet->Name.isEmpty())
        throw EDatabaseError(dataSet->Name + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

bool IsStringType(TFieldType type)
{
    return type == ftString || type == ftMemo;
}

bool IsNumericType(TFieldType type)
{
    return type == ftInteger || type == ftFloat || type == ftCurrency;
}

bool IsDateType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime;
}

TFieldType FieldTypeOf(const Variant &value)
{
    switch (value.GetType()) {
    case Variant::Type::Bool:
        return ftBoolean;
    case Variant::Type::Int:
        return ftInteger;
    case Variant::Type::Double:
        return ftFloat;
    case Variant::Type::String:
        return ftString;
    case Variant::Type::DateTime:
        return ftDateTime;
    case Variant::Type::Blob:
        return ftBlob;
    case Variant::Type::Null:
        break;
    }
    return ftUnknown;
}

namespace {

// Every type yields some field: ftUnknown, which FieldTypeOf gives for a Null, becomes a string
// field, and times share the date-time class.
std::unique_ptr<TField> makeField(TFieldType type)
{
    switch (type) {
    case ftInteger:
        return std::make_unique<TIntegerField>();
    case ftBoolean:
        return std::make_unique<TBooleanField>();
    case ftFloat:
        return std::make_unique<TFloatField>();
    case ftCurrency:
        return std::make_unique<TCurrencyField>();
    case ftDate:
        return std::make_unique<TDateField>();
    case ftTime:
    case ftDateTime:
        return std::make_unique<TDateTimeField>();
    case ftBlob:
        return std::make_unique<TBlobField>();
    case ftMemo:
        return std::make_unique<TMemoField>();
    case ftString:
    case ftUnknown:
        break;
    }
    return std::make_unique<TStringField>();
}

// Restores a member when the scope ends, also on an exception.
template <class T> class Restore
{
public:
    explicit Restore(T &ref) : Ref_(ref), Saved_(ref) {}
    ~Restore() { Ref_ = Saved_; }

private:
    T &Ref_;
    T Saved_;
};

} // namespace

TDataSet::TDataSet() : Pool_(std::make_unique<RecordPool>())
{
    FieldsChanged();
}

// Gives the dataset a field version that no dataset in the process has had before. The counter is
// shared and atomic, so code that remembers fields by version can tell datasets and layouts apart
// by the number alone.
void TDataSet::FieldsChanged()
{
    static std::atomic<std::uint64_t> lastVersion = 0;
    FieldsVersion_ = ++lastVersion;
}

TDataSet::~TDataSet()
{
    // Walks a copy, so that the list may change while the sources are detached.
    for (TDataSource *source : std::vector<TDataSource *>(DataSources_))
        source->SetDataSet(nullptr);
}

// ---- opening and closing

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    // Outside the try: when the cursor cannot be opened, no field or record has changed yet and
    // there is nothing to undo.
    const std::vector<ColumnDef> &columns = OpenCursor();
    try {
        BindFields(columns);
        // After BindFields, because the pool sizes its records by the number of bound fields.
        DropRecords();
        AllFetched_ = false;
        // Set before the first row is looked for: FetchNext reads nothing while the dataset is
        // inactive.
        State_ = dsBrowse;
        Cur_ = NextVisible(-1);
    } catch (...) {
        State_ = dsInactive;
        DropRecords();
        Cur_ = -1;
        CloseCursor();
        DropDefaultFields();
        throw;
    }
    Bof_ = true;
    Eof_ = Cur_ < 0;
    DataEvent(TDataEvent::UpdateState);
    if (AfterOpen)
        AfterOpen(this);
    if (Cur_ >= 0 && AfterScroll)
        AfterScroll(this);
}

// Drops an edit in progress and pending cached updates without writing them; a caller who needs
// them must post and apply first.
void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(this);
    State_ = dsInactive;
    DropRecords();
    EditValues_.clear();
    Modified_ = false;
    Cur_ = -1;
    Eof_ = Bof_ = true;
    AllFetched_ = false;
    CloseCursor();
    DropDefaultFields();
    DataEvent(TDataEvent::UpdateState);
    if (AfterClose)
        AfterClose(this);
}

void TDataSet::ClearRecords()
{
    CheckActive();
    // Cancelling uses Rows_ and gives back a pending insert, so it must come before the records
    // are dropped.
    Cancel();
    DropRecords();
    Cur_ = -1;
    Eof_ = Bof_ = true;
    DataEvent(TDataEvent::DataSetChange);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"), this);
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), this);
}

// ---- fields

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index), this);
    return Fields_[index];
}

TField *TDataSet::FindField(const QString &name) const
{
    // Callers almost always spell a name as the dataset has it: the exact
    // spelling, a far cheaper comparison, is tried before any case.
    for (TField *f : Fields_)
        if (f->FieldName_ == name)
            return f;
    for (TField *f : Fields_)
        if (f->FieldName_.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name), this);
    return f;
}

// The field is owned and listed at once but gets its slot only when BindFields runs on opening,
// which is why the dataset must be closed.
TField *TDataSet::CreateField(TFieldType type, const QString &name, TFieldKind kind, int size)
{
    CheckInactive();
    if (FindField(name))
        DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name), this);
    auto field = makeField(type);
    field->DataSet_ = this;
    field->FieldName_ = name;
    field->FieldKind_ = kind;
    field->Size = size;
    field->Persistent_ = true;
    Fields_.push_back(field.get());
    OwnedFields_.push_back(std::move(field));
    FieldsChanged();
    return Fields_.back();
}

// Builds the field list for an opening: for each column, in order, the persistent data field of
// that name or else a default one, then the persistent fields of other kinds. Slots follow that
// order, so 4 columns and 2 calculated fields give slots 0 to 3 and 4 to 5.
void TDataSet::BindFields(const std::vector<ColumnDef> &columns)
{
    std::vector<std::unique_ptr<TField>> kept = std::move(KeptFields_);
    KeptFields_.clear();
    if (columns != Layout_) {
        kept.clear(); // made for other columns
        Layout_ = columns;
    }
    std::vector<TField *> bound;
    bound.reserve(columns.size() + OwnedFields_.size());
    for (int i = 0; i < int(columns.size()); ++i) {
        const ColumnDef &col = columns[i];
        auto it = std::find_if(OwnedFields_.begin(), OwnedFields_.end(), [&](const auto &f) {
            return f->Persistent_ && f->FieldKind_ == fkData &&
                   f->FieldName_.compare(col.Name, Qt::CaseInsensitive) == 0;
        });
        TField *field = it != OwnedFields_.end() ? it->get() : DefaultField(col, i, kept);
        field->Origin = col.Origin;
        field->FieldNo_ = i + 1;
        field->Slot_ = i;
        bound.push_back(field);
    }
    for (const auto &f : OwnedFields_) {
        if (!f->Persistent_)
            continue;
        // A slot below 0 means that no column took this field. The test relies on
        // DropDefaultFields having reset the slots at the last close.
        if (f->FieldKind_ == fkData && f->Slot_ < 0) {
            // Copied, as the next call rearranges the list this field is reached through.
            const QString name = f->FieldName_;
            DropDefaultFields();
            DatabaseError(QStringLiteral("Field '%1' not found").arg(name), this);
        }
        if (f->FieldKind_ != fkData) {
            f->Slot_ = int(bound.size());
            bound.push_back(f.get());
        }
    }
    Fields_ = std::move(bound);
    DataFieldCount_ = int(columns.size());
    FieldsChanged();
}

// The default field of column `index`: the one kept for it from the last
// opening on the same columns, with its settings as new, or a new one.
TField *TDataSet::DefaultField(const ColumnDef &column, int index, std::vector<std::unique_ptr<TField>> &kept)
{
    std::unique_ptr<TField> field;
    if (index < int(kept.size()) && kept[index]) {
        field = std::move(kept[index]);
        field->ResetSettings();
    } else {
        field = makeField(column.Type);
        field->DataSet_ = this;
        field->FieldName_ = column.Name;
    }
    field->Size = column.Size;
    field->Required = column.Required;
    OwnedFields_.push_back(std::move(field));
    return OwnedFields_.back().get();
}

// Takes the default fields out of the field list; they are kept, by column,
// for an opening on the same columns.
void TDataSet::DropDefaultFields()
{
    KeptFields_.clear();
    KeptFields_.resize(Layout_.size());
    for (auto &f : OwnedFields_) {
        if (f->Persistent_ || f->Slot_ < 0 || f->Slot_ >= int(KeptFields_.size()))
            continue;
        const int column = f->Slot_;
        f->Slot_ = -1;
        f->FieldNo_ = 0;
        KeptFields_[column] = std::move(f);
    }
    // Fields moved to KeptFields_ have left null entries behind; default fields that were not kept
    // go with them.
    std::erase_if(OwnedFields_, [](const auto &f) { return !f || !f->Persistent_; });
    Fields_.clear();
    for (const auto &f : OwnedFields_) {
        f->Slot_ = -1;
        f->FieldNo_ = 0;
        Fields_.push_back(f.get());
    }
    DataFieldCount_ = 0;
    FieldsChanged();
}

// The values that fields read, by precedence: the record being visited, the edit buffer, the row
// at the cursor. The bounds test matters because Cur_ can point past the last row for a moment, as
// when Cancel removes an appended record and reports the new state before it settles the cursor.
inline std::span<const Variant> TDataSet::ActiveValues() const
{
    if (Override_.Set)
        return Override_.Values;
    if (State_ == dsEdit || State_ == dsInsert)
        return EditValues_;
    if (Cur_ >= 0 && Cur_ < int(Rows_.size()))
        return Rows_[Cur_]->Values();
    return {};
}

// During an edit this is the stored record, not the buffer; FieldOldValue depends on that.
const TDataSet::Record *TDataSet::ActiveRecord() const
{
    if (Override_.Set)
        return Override_.Rec;
    if (Cur_ >= 0 && Cur_ < int(Rows_.size()))
        return Rows_[Cur_];
    return nullptr;
}

const Variant &TDataSet::FieldValue(const TField *field) const
{
    // A slot of -1 (no column) is past every record's values.
    const auto slot = static_cast<std::size_t>(field->Slot_);
    // Browsing, the usual case, is the current record's own values.
    const std::span<const Variant> values =
        !Override_.Set && State_ == dsBrowse && static_cast<std::size_t>(Cur_) < Rows_.size()
            ? Rows_[Cur_]->Values()
            : ActiveValues();
    return slot < values.size() ? values[slot] : Null;
}

// Shows values of a record still packed without building them. False, with no view filled in,
// means the caller must read the fields as usual: the record is already built, is being edited or
// visited, or a field has no stored value here.
bool TDataSet::ViewStoredValues(std::span<TField *const> fields, std::span<dbserver::ValueView> views) const
{
    if (Override_.Set || State_ != dsBrowse || static_cast<std::size_t>(Cur_) >= Rows_.size() ||
        views.size() < fields.size())
        return false;
    const Record &rec = *Rows_[Cur_];
    if (!rec.Packed)
        return false;
    for (const TField *field : fields)
        if (field->DataSet_ != this || field->Slot_ < 0 ||
            static_cast<std::size_t>(field->Slot_) >= rec.Slots.size())
            return false;
    // One walk along the packed row for fields in slot order, as they
    // usually are; a field before the one viewed last starts it again.
    const std::byte *at = rec.Packed;
    int next = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int slot = fields[i]->Slot_;
        // Fields at slots 2, 5 and 3 are read by walking to 2, on to 5, and then again from 0 to
        // reach 3.
        if (slot < next) {
            at = rec.Packed;
            next = 0;
        }
        for (; next < slot; ++next)
            NextPackedValue(at);
        views[i] = NextPackedValue(at);
        ++next;
    }
    return true;
}

// The value from before a pending change: the kept copy if there is one, else the stored value. A
// record not yet in the source gives Null.
Variant TDataSet::FieldOldValue(const TField *field) const
{
    const Record *rec = ActiveRecord();
    if (!rec || rec->PendingInsert || rec->Status == usInserted || field->Slot_ < 0)
        return {};
    const std::span<const Variant> stored =
        rec->Original ? std::span<const Variant>(rec->Original.get(), rec->Values().size()) : rec->Values();
    return field->Slot_ < int(stored.size()) ? stored[field->Slot_] : Variant();
}

// The flag is set by each accepted assignment in SetFieldValue, so a value set again to what it
// was counts as modified.
bool TDataSet::FieldModified(const TField *field) const
{
    return (State_ == dsEdit || State_ == dsInsert) && field->Slot_ >= 0 &&
           field->Slot_ < int(EditBlobModified_.size()) && EditBlobModified_[field->Slot_];
}

void TDataSet::SetFieldValue(TField *field, const Variant &value)
{
    if (field->Slot_ < 0)
        CheckActive();
    // A calculation writes straight into the record being calculated: no editing state, no
    // validation and no change event.
    if (State_ == dsCalcFields) {
        if (!field->Calculated())
            DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()), this);
        Override_.Values[field->Slot_] = field->Normalize(value);
        return;
    }
    RequireEditing();
    if (field->ReadOnly || field->Calculated())
        DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()), this);
    const Variant normalized = field->Normalize(value);
    Variant previous = EditValues_[field->Slot_];
    // In place before OnValidate, whose handler reads the new value through the field; if it
    // throws, the previous value comes back.
    EditValues_[field->Slot_] = normalized;
    try {
        if (field->OnValidate)
            field->OnValidate(field);
    } catch (...) {
        EditValues_[field->Slot_] = previous;
        throw;
    }
    Modified_ = true;
    EditBlobModified_[field->Slot_] = true;
    // Before OnChange, so that its handler finds calculated fields that fit the new value.
    if (AutoCalcFields)
        CalculateFields(EditValues_, ActiveRecord());
    if (field->OnChange)
        field->OnChange(field);
    DataEvent(TDataEvent::FieldChange, field);
}

// Fills the calculated and lookup slots of `values`, reading the row's other fields from the same
// span through Override_. Lookups run in field order and before OnCalcFields, so a lookup key
// cannot count on what that handler sets.
void TDataSet::CalculateFields(std::span<Variant> values, const Record *record)
{
    if (int(Fields_.size()) == DataFieldCount_)
        return;
    Restore<TDataSetState> state(State_);
    Restore<RecordView> view(Override_);
    State_ = dsCalcFields;
    Override_ = {values, record, true};
    for (TField *f : Fields_) {
        if (!f->Calculated())
            continue;
        values[f->Slot_] = Variant();
        if (f->FieldKind_ == fkLookup && f->LookupDataSet && f->LookupDataSet->Active()) {
            std::vector<Variant> keys;
            for (const QString &name : f->KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                keys.push_back(FieldByName(name.trimmed())->Value());
            // The search first posts or cancels an edit pending in the lookup dataset.
            values[f->Slot_] = f->LookupDataSet->Lookup(f->LookupKeyFields, keys, f->LookupResultField);
        }
    }
    if (OnCalcFields)
        OnCalcFields(this);
}

// ---- reading and visiting records

bool TDataSet::FetchNext()
{
    if (AllFetched_ || State_ == dsInactive)
        return false;
    const Record *last = Rows_.empty() ? nullptr : Rows_.back();
    // The source is given the last row's values, but a packed row is not built just for that.
    const std::span<const Variant> previous =
        last && !last->Packed ? last->Slots.first(DataFieldCount_) : std::span<const Variant>();
    Record &rec = Pool_->Take();
    try {
        if (!FetchRow(rec.Values().first(DataFieldCount_), previous)) {
            Pool_->Give(rec);
            AllFetched_ = true;
            return false;
        }
        rec.Id = NextRecordId_++;
        if (int(Fields_.size()) != DataFieldCount_)
            CalculateFields(rec.Values(), &rec);
    } catch (...) {
        Pool_->Give(rec);
        throw;
    }
    Rows_.push_back(&rec);
    return true;
}

void TDataSet::FetchAll()
{
    // Rows read only to reach the end (Last, RecordCount) are kept packed
    // until something looks at them.
    KeepRowsPackedUntil([](std::span<const dbserver::ValueView>) { return false; });
    // Reads what the packed pass did not: rows of a source that shows none ahead, or every row
    // where calculated fields or a filter apply. It also sets AllFetched_, which the packed pass
    // leaves alone.
    while (FetchNext()) {
    }
}

// Inline: every move tests the record it reaches; only a filter needs more.
// A deleted record has a pending change: with none pending and no filter,
// every record shows, and its header is not read (a grid tests each row a
// read to the end adds).
inline bool TDataSet::IsVisible(int index)
{
    const bool filtering = Filtered_ && (OnFilterRecord || FilterExpression_);
    if (Changed_.empty() && !filtering)
        return true;
    const Record *rec = Rows_[index];
    if (rec->Status == usDeleted)
        return false;
    // A record being inserted shows whatever the filter says, since its stored values are still
    // Null.
    if (rec->PendingInsert || !filtering)
        return true;
    return PassesFilter(rec);
}

// Lends the record to the filter as the current one, so that handler and expression read fields as
// usual. With both set a record must pass both, and the expression is skipped once the handler
// refuses.
bool TDataSet::PassesFilter(const Record *rec)
{
    Restore<TDataSetState> state(State_);
    Restore<RecordView> view(Override_);
    State_ = dsFilter;
    Override_ = {rec->Values(), rec, true};
    bool accept = true;
    if (OnFilterRecord)
        OnFilterRecord(this, accept);
    if (accept && FilterExpression_)
        accept = FilterExpression_->Evaluate(*this);
    return accept;
}

// The first visible row after `from`, or -1. Rows are read only as the search runs past those in
// memory, so under a strict filter one call may read the whole result.
int TDataSet::NextVisible(int from)
{
    for (int i = std::max(from + 1, 0);; ++i) {
        if (i >= int(Rows_.size()) && !FetchNext())
            return -1;
        if (IsVisible(i))
            return i;
    }
}

int TDataSet::PriorVisible(int from)
{
    for (int i = std::min(from - 1, int(Rows_.size()) - 1); i >= 0; --i)
        if (IsVisible(i))
            return i;
    return -1;
}

// Puts the cursor on the visible row at `preferred` or the next one after it; failing that, on the
// one before, with Eof_ set. With rows 0 to 4 and row 4 deleted, a call with 4 finds nothing from
// there on and lands on row 3.
void TDataSet::SettleCursor(int preferred)
{
    int next = NextVisible(preferred - 1);
    Eof_ = Bof_ = false;
    if (next < 0) {
        next = PriorVisible(preferred);
        Eof_ = true;
    }
    Cur_ = next;
    if (Cur_ < 0)
        Eof_ = Bof_ = true;
}

// ---- navigation

template <class Move> void TDataSet::Scroll(const Move &move)
{
    CheckActive();
    // Leaving a record posts its changes; if that raises, the cursor has not moved.
    CheckBrowseMode();
    ScrollInBrowse(move);
}

// Fires the scroll events around a move, for a dataset already in browse mode. They come even if
// the move ends on the same row; an exception in BeforeScroll prevents the move.
template <class Move> void TDataSet::ScrollInBrowse(const Move &move)
{
    if (BeforeScroll)
        BeforeScroll(this);
    move();
    DataEvent(TDataEvent::DataSetScroll);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::First()
{
    Scroll([this] {
        Cur_ = NextVisible(-1);
        Bof_ = true;
        Eof_ = Cur_ < 0;
    });
}

void TDataSet::Last()
{
    Scroll([this] {
        FetchAll();
        Cur_ = PriorVisible(int(Rows_.size()));
        Eof_ = true;
        Bof_ = Cur_ < 0;
    });
}

// Moves over visible rows and returns how far it got, negative when going back. From row 1 of rows
// 0 to 2, MoveBy(5) reaches row 2, finds no further row, sets Eof_ and returns 1 with the cursor
// still on row 2.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    // Before the test for the ends, so that an edit is posted even when the move itself goes
    // nowhere.
    if (State_ == dsEdit || State_ == dsInsert)
        CheckBrowseMode();
    if (distance == 0 || (distance > 0 && Eof_) || (distance < 0 && Bof_))
        return 0;
    int moved = 0;
    ScrollInBrowse([&] {
        Eof_ = Bof_ = false;
        while (moved != distance) {
            const int target = distance > 0 ? NextVisible(Cur_) : PriorVisible(Cur_);
            if (target < 0) {
                (distance > 0 ? Eof_ : Bof_) = true;
                break;
            }
            Cur_ = target;
            moved += distance > 0 ? 1 : -1;
        }
    });
    return moved;
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

// Position among the visible rows, from 1, or 0 without a current row. It counts from the top each
// time, testing each row passed, so its cost grows with the position.
int TDataSet::RecNo() const
{
    if (Cur_ < 0)
        return 0;
    auto *self = const_cast<TDataSet *>(this);
    int n = 0;
    for (int i = 0; i <= Cur_; ++i)
        if (self->IsVisible(i))
            ++n;
    return n;
}

// A number below 1 or past the last visible row leaves the cursor where it is and fires no event.
void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    int index = -1;
    for (int n = 0; n < recNo;) {
        const int next = NextVisible(index);
        if (next < 0)
            return;
        index = next;
        ++n;
    }
    if (index >= 0)
        Scroll([&] {
            Cur_ = index;
            Eof_ = Bof_ = false;
        });
}

// Reads the rest of the result to count it, so the first call can be slow on a large one. Deleted
// and filtered-out rows do not count.
int TDataSet::RecordCount()
{
    CheckActive();
    FetchAll();
    int n = 0;
    for (int i = 0; i < int(Rows_.size()); ++i)
        if (IsVisible(i))
            ++n;
    return n;
}

bool TDataSet::IsEmpty()
{
    return !Active() || (State_ != dsInsert && Cur_ < 0);
}

// ---- editing

void TDataSet::SetState(TDataSetState state)
{
    if (State_ == state)
        return;
    State_ = state;
    DataEvent(TDataEvent::UpdateState);
}

void TDataSet::RequireEditing() const
{
    if (State_ != dsEdit && State_ != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (State_ != dsEdit && State_ != dsInsert)
        return;
    // Listeners hand in their values first, which may set Modified_ and so decide between posting
    // and cancelling. An untouched insert is thus removed rather than written.
    UpdateRecord();
    if (Modified_)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    RequireEditing();
    DataEvent(TDataEvent::UpdateRecord);
}

// Puts a row with Null values into Rows_ at once, marked PendingInsert, while the values entered
// live in EditValues_. It goes before the current row or, for an append, after the last one, which
// requires reading the rest of the result first.
void TDataSet::BeginInsertAppend(bool append)
{
    CheckActive();
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    if (BeforeInsert)
        BeforeInsert(this);
    if (BeforeScroll)
        BeforeScroll(this);
    if (append)
        FetchAll();
    const int position = append || Cur_ < 0 ? (append ? int(Rows_.size()) : 0) : Cur_;
    Record &rec = Pool_->Take();
    rec.Id = NextRecordId_++;
    rec.PendingInsert = true;
    InsertRecord(position, rec);
    Cur_ = position;
    Eof_ = Bof_ = false;
    EditValues_.assign(Fields_.size(), Variant());
    EditBlobModified_.assign(Fields_.size(), false);
    CalculateFields(EditValues_, Rows_[Cur_]);
    // The editing state comes before OnNewRecord, whose handler can then set values through the
    // fields.
    SetState(dsInsert);
    try {
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        RemoveRecord(Cur_);
        EditValues_.clear();
        SetState(dsBrowse);
        SettleCursor(Cur_);
        DataEvent(TDataEvent::DataSetChange);
        throw;
    }
    // Defaults set by OnNewRecord do not count as changes: leaving a record that has only those
    // cancels it.
    Modified_ = false;
    DataEvent(TDataEvent::DataSetChange);
    if (AfterInsert)
        AfterInsert(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::Edit()
{
    CheckActive();
    if (State_ == dsEdit || State_ == dsInsert)
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    if (BeforeEdit)
        BeforeEdit(this);
    // Edits go to this copy. The record keeps its stored values until Post, so Cancel only has to
    // drop the copy.
    EditValues_.assign(Rows_[Cur_]->Values().begin(), Rows_[Cur_]->Values().end());
    EditBlobModified_.assign(Fields_.size(), false);
    Modified_ = false;
    SetState(dsEdit);
    DataEvent(TDataEvent::RecordChange);
    if (AfterEdit)
        AfterEdit(this);
}

// Writes the edit buffer to the source, or with CachedUpdates only to the record, and returns to
// browsing. The record changes only after the write: when a required value is missing or
// WriteRecord raises, the dataset stays in its editing state with the values entered.
void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (BeforePost)
        BeforePost(this);
    for (int i = 0; i < DataFieldCount_; ++i) {
        const TField *f = Fields_[i];
        if (f->Required && EditValues_[f->Slot_].IsNull())
            DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()), this);
    }
    const bool inserting = State_ == dsInsert;
    if (!CachedUpdates)
        WriteRecord(inserting ? ukInsert : ukModify);
    Record &rec = *Rows_[Cur_];
    if (inserting) {
        rec.PendingInsert = false;
        SetStatus(Cur_, CachedUpdates ? usInserted : usUnmodified);
        rec.Original.reset();
    } else if (CachedUpdates && rec.Status == usUnmodified) {
        // Must come before the new values move in below. Only an unmodified record gets here: an
        // inserted one edited again stays inserted, and a modified one keeps its first copy.
        rec.KeepOriginal();
        SetStatus(Cur_, usModified);
    }
    std::move(EditValues_.begin(), EditValues_.end(), rec.Values().begin());
    EditValues_.clear();
    Modified_ = false;
    // The filter is not applied here: a record that no longer passes it stays current until the
    // cursor moves.
    SetState(dsBrowse);
    {
        // Holds the edited row's index just while the event goes out, and is reset even if a
        // listener throws. An insert leaves it at -1.
        PostedRecord_ = inserting ? -1 : Cur_;
        const auto posted = qScopeGuard([this] { PostedRecord_ = -1; });
        DataEvent(TDataEvent::DataSetChange);
    }
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::Cancel()
{
    if (State_ != dsEdit && State_ != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(this);
    const bool inserting = State_ == dsInsert;
    EditValues_.clear();
    Modified_ = false;
    if (inserting)
        RemoveRecord(Cur_);
    SetState(dsBrowse);
    // The removed row's index now belongs to the row that followed it: an insert at 3 had pushed
    // that row to 4, and it is back at 3. After a cancelled append nothing follows, and the last
    // visible row becomes current.
    if (inserting)
        SettleCursor(Cur_);
    // An edit put back changes the current record alone: a grid repaints
    // that row, not every row it shows.
    DataEvent(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
    if (AfterCancel)
        AfterCancel(this);
}

// Changed_ holds row indexes, so those from `index` on move up with their rows. The new row itself
// is not listed until Post sets its status.
void TDataSet::InsertRecord(int index, Record &record)
{
    Rows_.insert(Rows_.begin() + index, &record);
    for (int &changed : Changed_)
        if (changed >= index)
            ++changed;
}

// The row's own entry must go before later ones are lowered: removing row 4 turns Changed_ {2, 4,
// 7} into {2, 6}. In the other order an entry 5 would become 4 and be erased as well.
void TDataSet::RemoveRecord(int index)
{
    Record *rec = Rows_[index];
    Rows_.erase(Rows_.begin() + index);
    Pool_->Give(*rec);
    std::erase(Changed_, index);
    for (int &changed : Changed_)
        if (changed > index)
            --changed;
}

// Removes the records of one status in a single pass, relying on Changed_ being sorted. With
// Changed_ {2, 4, 7} and only row 4 matching, 2 is kept as it is and 7 becomes 6, lowered by the
// one row removed before it.
void TDataSet::RemoveRecordsWith(TUpdateStatus status)
{
    int removed = 0;
    int first = -1;
    std::vector<int> kept;
    for (int index : Changed_) {
        Record *r = Rows_[index];
        if (r->Status != status) {
            kept.push_back(index - removed);
            continue;
        }
        if (first < 0)
            first = index;
        Pool_->Give(*r);
        // Only marked here; the rows are closed up once at the end, from the first gap on.
        Rows_[index] = nullptr;
        ++removed;
    }
    if (removed == 0)
        return;
    Rows_.erase(std::remove(Rows_.begin() + first, Rows_.end(), nullptr), Rows_.end());
    Changed_ = std::move(kept);
}

// The pointers in Rows_ go before the records they point at. The next records hold one value for
// each field listed now.
void TDataSet::DropRecords()
{
    Rows_.clear();
    Changed_.clear();
    Pool_->Clear(Fields_.size());
}

// Keeps Changed_ in step, a sorted list of the rows whose status is not usUnmodified. Only a step
// into or out of that status touches it; going from modified to deleted does not.
void TDataSet::SetStatus(int index, TUpdateStatus status)
{
    Record &rec = *Rows_[index];
    if ((rec.Status == usUnmodified) != (status == usUnmodified)) {
        const auto at = std::lower_bound(Changed_.begin(), Changed_.end(), index);
        if (status == usUnmodified)
            Changed_.erase(at);
        else
            Changed_.insert(at, index);
    }
    rec.Status = status;
}

// Runs `settle` on each changed record, then drops from Changed_ those it made unmodified, also
// when it throws halfway. `settle` must set Status directly, as SetStatus would alter the list
// under the loop.
void TDataSet::SettleChanges(const std::function<void(Record &)> &settle)
{
    const auto forget = qScopeGuard([this] {
        std::erase_if(Changed_, [this](int index) { return Rows_[index]->Status == usUnmodified; });
    });
    for (int index : Changed_)
        settle(*Rows_[index]);
}

// Counts the rows before `index` that a commit or a cancel may remove. The loop can stop early
// because Changed_ is sorted.
int TDataSet::RemovableBefore(int index) const
{
    int removable = 0;
    for (int changed : Changed_) {
        if (changed >= index)
            break;
        const TUpdateStatus status = Rows_[changed]->Status;
        removable += status == usInserted || status == usDeleted;
    }
    return removable;
}

// Removes the current record at once, or with CachedUpdates hides it until the deletion is
// committed. An insert in progress is cancelled instead, and the unposted values of an edit are
// dropped.
void TDataSet::Delete()
{
    CheckActive();
    if (State_ == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"), this);
    if (BeforeDelete)
        BeforeDelete(this);
    if (BeforeScroll)
        BeforeScroll(this);
    if (State_ == dsEdit) {
        EditValues_.clear();
        Modified_ = false;
        SetState(dsBrowse);
    }
    Record &rec = *Rows_[Cur_];
    if (!CachedUpdates) {
        // The source comes first: when it raises, the row stays.
        WriteRecord(ukDelete);
        RemoveRecord(Cur_);
    } else if (rec.Status == usInserted) {
        // A record whose insert is still cached just goes, leaving neither an insert nor a delete
        // to apply.
        RemoveRecord(Cur_);
    } else {
        // The kept copy lets CancelUpdates bring the record back with its stored values, also when
        // it was modified before it was deleted.
        rec.KeepOriginal();
        SetStatus(Cur_, usDeleted);
    }
    SettleCursor(Cur_);
    DataEvent(TDataEvent::DataSetChange);
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll)
        AfterScroll(this);
}

// Reads the result again from a new cursor and returns to the same record number, not the same
// record: from record 8, with only 5 rows now, it ends on the fifth. The records get new ids, so
// earlier bookmarks no longer match.
void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    if (UpdatesPending())
        DatabaseError(QStringLiteral("Cannot refresh a dataset with pending cached updates"), this);
    const int recNo = RecNo();
    const int fieldCount = DataFieldCount_;
    DropRecords();
    Cur_ = -1;
    AllFetched_ = false;
    CloseCursor();
    try {
        // The fields stay bound as they were on opening, so the new result must have as many
        // columns.
        if (int(OpenCursor().size()) != fieldCount)
            DatabaseError(QStringLiteral("Field count changed on refresh"), this);
        int index = -1;
        for (int n = 0; n < std::max(recNo, 1); ++n) {
            const int next = NextVisible(index);
            if (next < 0)
                break;
            index = next;
        }
        Cur_ = index;
    } catch (...) {
        // The old rows are gone already, so a failure closes the dataset instead of leaving it
        // open without them.
        State_ = dsBrowse;
        Close();
        throw;
    }
    Eof_ = Bof_ = Cur_ < 0;
    DataEvent(TDataEvent::DataSetChange);
}

// ---- searching

namespace {

// Null matches only Null, and a value that fails to convert matches nothing. The options apply to
// values compared as text: with loPartialKey, Anderson matches the key And, while numbers and
// dates must be equal.
bool KeyValueMatches(const Variant &have, const Variant &want, TFieldType type, TLocateOptions options)
{
    if (have.IsNull() || want.IsNull())
        return have.IsNull() == want.IsNull();
    try {
        if (IsNumericType(type))
            return have.ToDouble() == want.ToDouble();
        if (IsDateType(type))
            return have.ToDateTime() == want.ToDateTime();
        const auto cs = options.Contains(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString a = have.ToString();
        const QString b = want.ToString();
        return options.Contains(loPartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
    } catch (const EConvertError &) {
        return false;
    }
}

} // namespace

// The key fields and values a search compares records with.
struct TDataSet::KeyTest
{
    std::vector<TField *> Keys;
    // A reference to the caller's list, so a test must not outlive the search it is made for.
    const std::vector<Variant> &Values;
    TLocateOptions Options;

    // Whether the record whose value of field slot s is valueOf(s) matches.
    template <class ValueOf> bool Matches(const ValueOf &valueOf) const
    {
        for (std::size_t k = 0; k < Keys.size(); ++k)
            if (!KeyValueMatches(valueOf(Keys[k]->Slot_), Values[k], Keys[k]->DataType(), Options))
                return false;
        return true;
    }
};

// This default shows no row ahead, so KeepRowsPackedUntil keeps none and rows are read through
// FetchRow instead.
std::span<const dbserver::ValueView> TDataSet::PeekRow()
{
    return {};
}

// Searches from the top for the first visible record that matches and returns its row, or -1,
// without moving the cursor. An edit in progress is posted or cancelled first, so the search
// compares stored values.
int TDataSet::FindMatch(const QString &keyFields, const std::vector<Variant> &keyValues,
                        TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    KeyTest test{{}, keyValues, options};
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        test.Keys.push_back(FieldByName(name.trimmed()));
    if (test.Keys.size() != keyValues.size())
        DatabaseError(QStringLiteral("Key fields and key values do not match"), this);
    for (int i = -1;;) {
        // The rows in memory are used up, so the search goes on in the source. If rows 0 to 99
        // were read, `i` is 99; 40 unmatched rows kept packed make it 139, and NextVisible goes on
        // at row 140.
        if (i + 1 == int(Rows_.size()))
            i += KeepUnmatchedRowsPacked(test);
        i = NextVisible(i);
        if (i < 0)
            return -1;
        if (Matches(i, test))
            return i;
    }
}

bool TDataSet::Matches(int index, const KeyTest &test)
{
    const Record &rec = *Rows_[index];
    // Builds only the key values and leaves the record packed. Rows are kept packed only without
    // calculated fields, so each slot asked for is a stored column.
    if (rec.Packed)
        return test.Matches([&](int slot) { return rec.PackedField(slot); });
    return test.Matches([&](int slot) -> const Variant & { return rec.Slots[slot]; });
}

// Reads on past the records read, keeping each row that does not match
// packed as the source shows it, until one matches (left to be read as any
// other) or none is left; how many it kept.
int TDataSet::KeepUnmatchedRowsPacked(const KeyTest &test)
{
    return KeepRowsPackedUntil([&](std::span<const dbserver::ValueView> row) {
        return test.Matches([&](int slot) { return FromDriverValue(row[slot]); });
    });
}

// Reads on past the records read, keeping each row packed as the source
// shows it, until `stop` takes one (left to be read as any other) or none
// is left; how many it kept. Keeps none where a record must be built to be
// seen or to be visible: with calculated fields or a filter.
template <class Stop> int TDataSet::KeepRowsPackedUntil(const Stop &stop)
{
    if (AllFetched_ || int(Fields_.size()) != DataFieldCount_ ||
        (Filtered_ && (OnFilterRecord || FilterExpression_)))
        return 0;
    int kept = 0;
    for (;;) {
        const std::span<const dbserver::ValueView> row = PeekRow();
        // A row shorter than the columns counts as none to show; the test for empty also covers a
        // dataset without columns.
        if (row.size() < std::size_t(DataFieldCount_) || row.empty() || stop(row))
            return kept;
        Record &rec = Pool_->TakePacked(row.first(DataFieldCount_));
        rec.Id = NextRecordId_++;
        try {
            Rows_.push_back(&rec);
        } catch (...) {
            Pool_->Give(rec);
            throw;
        }
        ++kept;
        // Moves on only once the row is in Rows_, so an exception above does not lose it.
        SkipRow();
    }
}

bool TDataSet::Locate(const QString &keyFields, const Variant &keyValue, TLocateOptions options)
{
    return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

bool TDataSet::Locate(const QString &keyFields, const std::vector<Variant> &keyValues, TLocateOptions options)
{
    // Searched before Scroll: when nothing matches, the cursor stays and no scroll event fires.
    const int index = FindMatch(keyFields, keyValues, options);
    if (index < 0)
        return false;
    Scroll([&] {
        Cur_ = index;
        Eof_ = Bof_ = false;
    });
    return true;
}

Variant TDataSet::Lookup(const QString &keyFields, const Variant &keyValue, const QString &resultField)
{
    return Lookup(keyFields, std::vector<Variant>{keyValue}, resultField);
}

// Reads the result field of the first match without moving the cursor; Null when none matches.
// Like Locate, it ends an edit in progress.
Variant TDataSet::Lookup(const QString &keyFields, const std::vector<Variant> &keyValues,
                         const QString &resultField)
{
    const int index = FindMatch(keyFields, keyValues, {});
    if (index < 0)
        return {};
    return Rows_[index]->Values()[FieldByName(resultField)->Slot_];
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark() const
{
    // Inside a filter, a calculation or ReadRecord this is the record being visited, not the one
    // at the cursor.
    const Record *rec = ActiveRecord();
    return rec ? rec->Id : 0;
}

// Walks the rows in memory from the top, deleted and filtered-out ones included, so callers must
// test the status themselves.
int TDataSet::IndexOfBookmark(TBookmark bookmark) const
{
    for (int i = 0; i < int(Rows_.size()); ++i)
        if (Rows_[i]->Id == bookmark)
            return i;
    return -1;
}

// A record hidden by the filter is still valid, so GotoBookmark can make it current.
bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    const int index = IndexOfBookmark(bookmark);
    return index >= 0 && Rows_[index]->Status != usDeleted;
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckActive();
    if (!BookmarkValid(bookmark))
        DatabaseError(QStringLiteral("Record not found"), this);
    Scroll([&] {
        // Looked up again, as posting or cancelling an edit on the way may have shifted the rows.
        Cur_ = IndexOfBookmark(bookmark);
        Eof_ = Bof_ = false;
    });
}

// ---- record access for grids

int TDataSet::ReadMoreRecords(int count)
{
    // Counts rows read, visible or not; fewer than asked for means that there are no more to read.
    int read = 0;
    while (read < count && FetchNext())
        ++read;
    return read;
}

bool TDataSet::RecordVisible(int index)
{
    return index >= 0 && index < int(Rows_.size()) && IsVisible(index);
}

// Lets `read` see a row through the fields while the cursor stays put and no event fires. The
// current row is read directly, so that an edit in progress shows its unposted values; other rows
// show their stored ones.
void TDataSet::ReadRecord(int index, const std::function<void()> &read)
{
    if (index < 0 || index >= int(Rows_.size()))
        DatabaseError(QStringLiteral("Record not found"), this);
    if (index == Cur_ && !Override_.Set) {
        read();
        return;
    }
    Restore<RecordView> view(Override_);
    Override_ = {Rows_[index]->Values(), Rows_[index], true};
    read();
}

// As GotoBookmark of the record's bookmark, without looking the record up
// among all the rows twice: a loop over every record would be quadratic.
void TDataSet::GotoRecord(int index)
{
    CheckActive();
    if (index < 0 || index >= int(Rows_.size()))
        DatabaseError(QStringLiteral("Record not found"), this);
    // Already there: an edit in progress goes on and no scroll event fires.
    if (index == Cur_)
        return;
    if (Rows_[index]->Status == usDeleted)
        DatabaseError(QStringLiteral("Record not found"), this);
    const TBookmark bookmark = Rows_[index]->Id;
    Scroll([&] {
        // Leaving the current record may have moved the rows.
        Cur_ = index < int(Rows_.size()) && Rows_[index]->Id == bookmark ? index : IndexOfBookmark(bookmark);
        Eof_ = Bof_ = false;
    });
}

// ---- controls and filtering

void TDataSet::DisableControls()
{
    ++DisableCount_;
}

// Calls nest, and only the one that brings the count back to 0 resumes notifications; a call
// without a matching DisableControls does nothing.
void TDataSet::EnableControls()
{
    if (DisableCount_ == 0 || --DisableCount_ > 0)
        return;
    // However many events were held back, these two stand for them all.
    if (EventsWhileDisabled_) {
        EventsWhileDisabled_ = false;
        DataEvent(TDataEvent::UpdateState);
        DataEvent(TDataEvent::DataSetChange);
    }
}

void TDataSet::NotifyDataSources(TDataEvent event, TField *field)
{
    if (DisableCount_ > 0) {
        EventsWhileDisabled_ = true;
        return;
    }
    for (TDataSource *source : std::vector<TDataSource *>(DataSources_))
        source->Notify(event, field);
}

// Parses before storing, so that an expression that fails to parse leaves the old filter in force.
// While filtering is on, the cursor goes to the first visible row, as the current one may be
// hidden now.
void TDataSet::SetFilter(const QString &filter)
{
    std::unique_ptr<FilterExpression> parsed;
    if (!filter.trimmed().isEmpty())
        parsed = std::make_unique<FilterExpression>(filter);
    Filter_ = filter;
    FilterExpression_ = std::move(parsed);
    if (Active() && Filtered_) {
        Scroll([this] {
            Cur_ = NextVisible(-1);
            Bof_ = true;
            Eof_ = Cur_ < 0;
        });
        // Other records are visible now: grids show them again.
        DataEvent(TDataEvent::DataSetChange);
    }
}

void TDataSet::SetFiltered(bool filtered)
{
    if (Filtered_ == filtered)
        return;
    if (!Active()) {
        Filtered_ = filtered;
        return;
    }
    // The edit ends under the old setting; if posting it raises, the setting has not changed.
    CheckBrowseMode();
    Filtered_ = filtered;
    Scroll([this] {
        Cur_ = NextVisible(-1);
        Bof_ = true;
        Eof_ = Cur_ < 0;
    });
    DataEvent(TDataEvent::DataSetChange);
}

// ---- cached updates

bool TDataSet::UpdatesPending() const
{
    return !Changed_.empty();
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    const Record *rec = ActiveRecord();
    if (!rec)
        return usUnmodified;
    return rec->PendingInsert ? usInserted : rec->Status;
}

// Cached inserts are removed first, which leaves only modified and deleted records to restore,
// both with a copy of their stored values. Calculated fields are then worked out afresh from
// those.
void TDataSet::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    KeepCurrentAfter([this] {
        RemoveRecordsWith(usInserted);
        SettleChanges([this](Record &r) {
            r.RestoreOriginal();
            r.Status = usUnmodified;
            CalculateFields(r.Values(), &r);
        });
    });
    DataEvent(TDataEvent::DataSetChange);
}

// Takes the cached changes as stored. Deleted records are passed over while settling and removed
// afterwards, since removing rows inside that loop would shift the indexes it walks.
void TDataSet::CommitUpdates()
{
    if (!Active())
        return;
    const TBookmark current = GetBookmark();
    // Where the cursor belongs if its own record is gone: from row 6, with cached inserts or
    // deletes at rows 1 and 4, this gives 4.
    const int position = Cur_ - RemovableBefore(Cur_);
    SettleChanges([](Record &r) {
        if (r.Status == usDeleted)
            return;
        r.Status = usUnmodified;
        r.Original.reset();
    });
    RemoveRecordsWith(usDeleted);
    PutCursorBack(current, position);
}

// Runs a change that may remove records and puts the cursor back on the
// current record, or on its neighbour when it went away.
void TDataSet::KeepCurrentAfter(const std::function<void()> &change)
{
    const TBookmark current = GetBookmark();
    const int position = Cur_ - RemovableBefore(Cur_); // those may go away with the change
    change();
    PutCursorBack(current, position);
}

void TDataSet::PutCursorBack(TBookmark current, int position)
{
    // The current record stays where it was unless records before it went.
    const bool inPlace = Cur_ >= 0 && Cur_ < int(Rows_.size()) && Rows_[Cur_]->Id == current;
    const int index = inPlace ? Cur_ : IndexOfBookmark(current);
    if (index >= 0 && Rows_[index]->Status != usDeleted) {
        Cur_ = index;
        Eof_ = Bof_ = false;
    } else {
        // Without a current row `position` can be -1, and it may lie past the rows left, hence the
        // clamp.
        SettleCursor(std::clamp(position, 0, int(Rows_.size())));
    }
}

// Undoes the cached change of the current record alone: an insert disappears, a modification gets
// its stored values back. An edit in progress is cancelled first.
void TDataSet::RevertRecord()
{
    CheckActive();
    Cancel();
    if (Cur_ < 0)
        return;
    Record &rec = *Rows_[Cur_];
    if (rec.Status == usInserted) {
        RemoveRecord(Cur_);
        SettleCursor(Cur_);
    } else if (rec.Status == usModified) {
        rec.RestoreOriginal();
        SetStatus(Cur_, usUnmodified);
        CalculateFields(rec.Values(), &rec);
    }
    DataEvent(TDataEvent::DataSetChange);
}

// Takes the current record's modification as stored: ApplyUpdates passes it by from now on, and
// CancelUpdates can no longer undo it.
void TDataSet::CommitRecord()
{
    CheckActive();
    if (Cur_ < 0)
        return;
    Record &rec = *Rows_[Cur_];
    if (rec.Status == usModified) {
        SetStatus(Cur_, usUnmodified);
        rec.Original.reset();
    }
}

// Changes a record's value as if it had been read that way: status and kept copy stay as they are,
// so on an unmodified record nothing becomes pending. No edit may be in progress, as its Post
// would overwrite the record from its own buffer.
void TDataSet::SetCommittedValue(int index, TField *field, const Variant &value)
{
    CheckActive();
    if (State_ != dsBrowse)
        DatabaseError(QStringLiteral("Dataset not in browse mode"), this);
    if (index < 0 || index >= int(Rows_.size()))
        DatabaseError(QStringLiteral("Record not found"), this);
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    if (field->DataSet() != this || field->Slot_ < 0 || field->ReadOnly || field->Calculated())
        DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()), this);
    Record &rec = *Rows_[index];
    rec.Values()[field->Slot_] = field->Normalize(value);
    CalculateFields(rec.Values(), &rec);
    DataEvent(TDataEvent::DataSetChange);
}

// Works only while a record is lent through Override_, as ForEachPendingUpdate does for each
// update. The value goes into the record itself and stays there afterwards.
void TDataSet::SetAppliedValue(TField *field, const Variant &value)
{
    if (!Override_.Set || !Override_.Rec || field->DataSet() != this || field->Slot_ < 0)
        DatabaseError(QStringLiteral("No record is being applied"), this);
    Override_.Values[field->Slot_] = field->Normalize(value);
}

// Visits the changed records in row order. During each call the fields show that record's values,
// and FieldOldValue those from before the change, while the cursor does not move.
void TDataSet::ForEachPendingUpdate(const std::function<void(TUpdateKind)> &apply)
{
    Restore<RecordView> view(Override_);
    // Records keep their address until the pool is cleared, whereas row indexes would shift if
    // `apply` added or removed rows; hence a list of pointers.
    std::vector<Record *> pending;
    pending.reserve(Changed_.size());
    for (int index : Changed_)
        pending.push_back(Rows_[index]);
    for (Record *r : pending) {
        Override_ = {r->Values(), r, true};
        apply(r->Status == usInserted ? ukInsert : r->Status == usDeleted ? ukDelete : ukModify);
    }
}
