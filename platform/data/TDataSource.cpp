/*
 * Passes a dataset's events and state on to the links attached to a source, and from a link to its
 * control's hooks. Dataset and source, and source and link, hold pointers to each other, so
 * SetDataSet and SetDataSource change both ends together. State travels through Refresh, where a
 * link compares the source's state with its own flags; record events travel through Notify. In
 * both cases the links hear first and the source's own hook runs after them.
 */
#include "TDataSource.h"

#include "TDataSet.h"

#include <algorithm>

TDataSource::TDataSource(TDataSet *dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    // Detaching the dataset while the links are still attached lets them turn inactive and run
    // their hooks. The loop below needs a copy because each SetDataSource(nullptr) erases an entry
    // from Links_.
    SetDataSet(nullptr);
    for (TDataLink *link : std::vector<TDataLink *>(Links_))
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (DataSet_ == dataSet)
        return;
    if (DataSet_)
        std::erase(DataSet_->DataSources_, this);
    DataSet_ = dataSet;
    if (DataSet_)
        DataSet_->DataSources_.push_back(this);
    StateChanged();
}

void TDataSource::SetEnabled(bool enabled)
{
    if (Enabled_ == enabled)
        return;
    Enabled_ = enabled;
    StateChanged();
}

TDataSetState TDataSource::State() const
{
    return DataSet_ && Enabled_ ? DataSet_->State() : dsInactive;
}

void TDataSource::StateChanged()
{
    for (TDataLink *link : std::vector<TDataLink *>(Links_))
        link->Refresh();
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::Notify(TDataEvent event, TField *field)
{
    if (!Enabled_)
        return;
    // State changes go to Refresh and not to the links' Notify, which drops events while a link is
    // inactive: a closed link could never learn that its dataset opened.
    if (event == TDataEvent::UpdateState) {
        StateChanged();
        if (State() == dsBrowse && OnDataChange)
            OnDataChange(this, nullptr);
        return;
    }
    for (TDataLink *link : std::vector<TDataLink *>(Links_))
        link->Notify(event, field);
    if (event == TDataEvent::UpdateRecord) {
        if (OnUpdateData)
            OnUpdateData(this);
    } else if (OnDataChange) {
        OnDataChange(this, event == TDataEvent::FieldChange ? field : nullptr);
    }
}

TDataLink::~TDataLink()
{
    // Overrides in derived classes no longer run here: during the base destructor, Refresh reaches
    // TDataLink's own empty ActiveChanged and EditingChanged.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (DataSource_ == source)
        return;
    if (DataSource_)
        std::erase(DataSource_->Links_, this);
    DataSource_ = source;
    if (DataSource_)
        DataSource_->Links_.push_back(this);
    Refresh();
}

TDataSet *TDataLink::DataSet() const
{
    return DataSource_ ? DataSource_->DataSet() : nullptr;
}

bool TDataLink::Edit()
{
    // Active_ is set only when there is a source with a dataset, so neither pointer is tested
    // again. The result comes from Editing_, which changes only when the new state arrives through
    // Refresh.
    if (!ReadOnly && !Editing_ && Active_ && DataSource_->AutoEdit && DataSource_->State() == dsBrowse)
        DataSet()->Edit();
    return Editing_;
}

// Hooks run only on a transition: dsInactive to dsInsert calls ActiveChanged, then EditingChanged,
// while dsEdit to dsInsert calls neither. Each flag is stored before its hook, so the hook sees
// the new value.
void TDataLink::Refresh()
{
    const TDataSetState state = DataSource_ ? DataSource_->State() : dsInactive;
    const bool active = state != dsInactive;
    const bool editing = state == dsEdit || state == dsInsert;
    if (active != Active_) {
        Active_ = active;
        ActiveChanged();
    }
    if (editing != Editing_) {
        Editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::Notify(TDataEvent event, TField *field)
{
    if (!Active_)
        return;
    switch (event) {
    case TDataEvent::FieldChange:
        RecordChanged(field);
        break;
    case TDataEvent::RecordChange:
        RecordChanged(nullptr);
        break;
    case TDataEvent::DataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::DataSetScroll:
        DataSetScrolled();
        break;
    case TDataEvent::UpdateRecord:
        UpdateData();
        break;
    case TDataEvent::UpdateState:
        break;
    }
}

TField *TFieldDataLink::Field() const
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || FieldName.isEmpty())
        return nullptr;
    // Versions are unique across datasets, so an equal one is the same
    // dataset's same field list.
    if (ds->FieldsVersion() != FoundVersion_ || FieldName != FoundName_) {
        Found_ = ds->FindField(FieldName);
        FoundVersion_ = ds->FieldsVersion();
        FoundName_ = FieldName;
    }
    return Found_;
}

void TFieldDataLink::Reset()
{
    Modified_ = false;
    if (OnDataChange)
        OnDataChange(this);
}

void TFieldDataLink::ActiveChanged()
{
    Modified_ = false;
    if (OnActiveChange)
        OnActiveChange(this);
    if (OnDataChange)
        OnDataChange(this);
}

void TFieldDataLink::EditingChanged()
{
    if (!Editing())
        Modified_ = false;
    if (OnEditingChange)
        OnEditingChange(this);
}

void TFieldDataLink::RecordChanged(TField *field)
{
    if (field && field != Field())
        return;
    Modified_ = false;
    if (OnDataChange)
        OnDataChange(this);
}

void TFieldDataLink::UpdateData()
{
    if (!Modified_)
        return;
    // The mark is cleared after the hook, so if the hook throws, the text still counts as pending
    // at the next post.
    if (OnUpdateData)
        OnUpdateData(this);
    Modified_ = false;
}
