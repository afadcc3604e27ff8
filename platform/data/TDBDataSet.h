#pragma once

#include "TDataSet.h"

#include <exception>
#include <functional>

class TDatabase;
class TSession;
class TUpdateSQL;

// A dataset on a named database: finds it by DatabaseName in its session,
// connects it on first use, and writes its records through an update object
// (TUpdateSQL) or an OnUpdateRecord handler, at once on each post or, with
// CachedUpdates, when ApplyUpdates runs.
class TDBDataSet : public TDataSet
{
public:
    TDBDataSet() = default;
    ~TDBDataSet() override;

    QString DatabaseName;
    // nullptr: the default session.
    TSession *SessionObject = nullptr;

    // The database named, connected (raises for an unknown name).
    TDatabase &Database() const;

    TUpdateSQL *UpdateObject() const { return UpdateObject_; }
    void SetUpdateObject(TUpdateSQL *updateObject);

    // Writes every pending cached update, in cache order: all of them or
    // none. Inside the caller's transaction a failure rolls back what this
    // call wrote (to a savepoint); without one the call runs in its own
    // transaction. The cache keeps the updates until CommitUpdates (so a
    // rolled-back save can be applied again) or CancelUpdates.
    void ApplyUpdates();

    bool CanModify() const override;

    // Called instead of the update object for each record; the handler sets
    // the action (uaApplied when it wrote the record, uaSkip to leave it,
    // uaAbort to stop silently; uaFail raises "Update failed").
    std::function<void(TDataSet *, TUpdateKind, TUpdateAction &)> OnUpdateRecord;
    // Called when writing a record fails; the action decides: uaFail (the
    // default) raises the error, uaRetry writes again, uaSkip leaves the
    // record, uaApplied treats it as written, uaAbort stops silently.
    std::function<void(TDataSet *, const std::exception &, TUpdateKind, TUpdateAction &)> OnUpdateError;

protected:
    // Resolves and connects the database and counts this dataset among its
    // open ones (until ReleaseDatabase).
    TDatabase &AttachDatabase();
    void ReleaseDatabase();
    void WriteRecord(TUpdateKind kind) override;

private:
    friend class TDatabase;
    friend class TUpdateSQL;
    void DatabaseGone() { Attached_ = nullptr; }
    void ApplyRecord(TUpdateKind kind);

    TDatabase *Attached_ = nullptr;
    TUpdateSQL *UpdateObject_ = nullptr;
};
