#pragma once

#include "DataTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TDataLink;
class TDataSet;
class TField;
enum class TDataEvent;

// Connects a dataset to the controls (through data links) and to detail
// queries. OnDataChange hears record changes (field = nullptr when the whole
// record changed: scroll, open, post), OnStateChange state changes and
// OnUpdateData the moment before a post when controls write their text.
class TDataSource
{
public:
    explicit TDataSource(TDataSet *dataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource &) = delete;
    TDataSource &operator=(const TDataSource &) = delete;

    QString Name;

    TDataSet *DataSet() const { return DataSet_; }
    void SetDataSet(TDataSet *dataSet);
    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled);
    // The dataset's state; dsInactive without a dataset or when disabled.
    TDataSetState State() const;
    // Whether controls put the dataset into edit state when the user types.
    bool AutoEdit = true;
    // The links attached now (controls, grids, detail queries).
    int LinkCount() const { return int(Links_.size()); }

    std::function<void(TDataSource *, TField *)> OnDataChange;
    std::function<void(TDataSource *)> OnStateChange;
    std::function<void(TDataSource *)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void Notify(TDataEvent event, TField *field);
    void StateChanged();

    TDataSet *DataSet_ = nullptr;
    bool Enabled_ = true;
    std::vector<TDataLink *> Links_;
};

// What a control or a detail query attaches to a data source. Subclasses
// override the notifications they need.
class TDataLink
{
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return DataSource_; }
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;
    // The source is enabled and its dataset open.
    bool Active() const { return Active_; }
    // The dataset is in edit or insert state.
    bool Editing() const { return Editing_; }
    bool ReadOnly = false;

    // Puts the dataset into edit state when the source allows it (AutoEdit,
    // not read-only); returns Editing().
    bool Edit();

protected:
    // The source became active or inactive (a newly active one has a whole
    // record to show).
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // A field's value changed (field) or the whole record (nullptr).
    virtual void RecordChanged(TField *) {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    // The dataset is about to post: write pending control text to the field.
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    void Notify(TDataEvent event, TField *field);
    void Refresh();

    TDataSource *DataSource_ = nullptr;
    bool Active_ = false;
    bool Editing_ = false;
};

// A link to one field by name, for single-field controls: the control sets
// the hooks, calls Modified() when its text changes and writes the text in
// OnUpdateData (which runs only after Modified()).
class TFieldDataLink : public TDataLink
{
public:
    QString FieldName;
    // The field of that name in the open dataset; nullptr otherwise.
    TField *Field() const;

    void Modified() { Modified_ = true; }
    void Reset();

    std::function<void(TFieldDataLink *)> OnDataChange;
    std::function<void(TFieldDataLink *)> OnEditingChange;
    std::function<void(TFieldDataLink *)> OnUpdateData;
    std::function<void(TFieldDataLink *)> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField *field) override;
    void UpdateData() override;

private:
    bool Modified_ = false;
    // The field last found by name: controls ask for it at every record,
    // several times over.
    mutable TField *Found_ = nullptr;
    mutable std::uint64_t FoundVersion_ = 0;
    mutable QString FoundName_;
};
