/*
 * Connects a dataset to its named database and writes its records there. A post or delete without
 * cached updates reaches ApplyRecord through WriteRecord at once; with them, ApplyUpdates sends
 * each pending record through the same ApplyRecord inside one transaction. The links to the
 * database and to the update object are held on both sides, so a change of either must clear both
 * ends.
 */
#include "TDBDataSet.h"

#include "TDatabase.h"
#include "TTransaction.h"
#include "TUpdateSQL.h"

#include "Driver.h"

#include <algorithm>

TDBDataSet::~TDBDataSet()
{
    SetUpdateObject(nullptr);
    ReleaseDatabase();
}

TDatabase &TDBDataSet::Database() const
{
    TSession &session = SessionObject ? *SessionObject : TSession::Default();
    TDatabase *db = session.FindDatabase(DatabaseName);
    if (!db)
        DatabaseError(QStringLiteral("Unknown database: %1").arg(DatabaseName), this);
    db->Open();
    return *db;
}

TDatabase &TDBDataSet::AttachDatabase()
{
    TDatabase &db = Database();
    // Leaving the old database first keeps the dataset in one list at most, and a repeated call
    // does not list it twice.
    if (Attached_ != &db) {
        ReleaseDatabase();
        Attached_ = &db;
        db.DataSets_.push_back(this);
    }
    return db;
}

void TDBDataSet::ReleaseDatabase()
{
    if (Attached_)
        std::erase(Attached_->DataSets_, this);
    Attached_ = nullptr;
}

void TDBDataSet::SetUpdateObject(TUpdateSQL *updateObject)
{
    if (UpdateObject_ == updateObject)
        return;
    if (UpdateObject_)
        UpdateObject_->DataSet_ = nullptr;
    // An update object serves one dataset at a time, so its previous owner loses it here.
    if (updateObject && updateObject->DataSet_)
        updateObject->DataSet_->UpdateObject_ = nullptr;
    UpdateObject_ = updateObject;
    if (UpdateObject_)
        UpdateObject_->DataSet_ = this;
}

bool TDBDataSet::CanModify() const
{
    return CachedUpdates || UpdateObject_ || OnUpdateRecord;
}

void TDBDataSet::WriteRecord(TUpdateKind kind)
{
    ApplyRecord(kind);
}

void TDBDataSet::ApplyRecord(TUpdateKind kind)
{
    for (;;) {
        try {
            if (OnUpdateRecord) {
                TUpdateAction action = uaFail;
                OnUpdateRecord(this, kind, action);
                if (action == uaAbort)
                    Abort();
                if (action == uaFail)
                    DatabaseError(QStringLiteral("Update failed"), this);
            } else if (UpdateObject_) {
                UpdateObject_->Apply(kind);
            } else {
                DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
            }
            return;
        } catch (const EAbort &) {
            // An abort passes straight on, without OnUpdateError being asked.
            throw;
        } catch (const std::exception &e) {
            if (!OnUpdateError)
                throw;
            // Left at uaFail, the action matches no case below, and the final throw raises the
            // same error again.
            TUpdateAction action = uaFail;
            OnUpdateError(this, e, kind, action);
            if (action == uaRetry)
                continue;
            if (action == uaSkip || action == uaApplied)
                return;
            if (action == uaAbort)
                Abort();
            throw;
        }
    }
}

void TDBDataSet::ApplyUpdates()
{
    CheckActive();
    if (!CachedUpdates)
        DatabaseError(QStringLiteral("Not in cached update mode"), this);
    CheckBrowseMode();
    // Read the rest of the result first, so that rows written now cannot
    // show up again in this dataset's open cursor.
    FetchAll();
    // An exception from any update leaves before Commit is reached.
    TTransaction transaction(AttachDatabase(), TransactionPolicy::OwnOrSavepoint);
    ForEachPendingUpdate([this](TUpdateKind kind) { ApplyRecord(kind); });
    transaction.Commit();
}
