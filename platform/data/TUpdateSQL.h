#pragma once

#include "DataTypes.h"
#include "TStrings.h"

#include <QString>

#include <memory>

class TDBDataSet;
class TField;
class TQuery;

namespace wherechanged {
struct UpdateParts;
}

// The statements that write a cached-updates dataset's records. Parameters
// ":COLUMN" take the record's new value of that field and ":OLD_COLUMN" its
// stored value; a parameter naming no field is NULL. A statement that holds
// only comments writes nothing (for datasets kept in memory); an empty one
// raises when it is needed.
class TUpdateSQL
{
public:
    TUpdateSQL();
    ~TUpdateSQL();
    TUpdateSQL(const TUpdateSQL &) = delete;
    TUpdateSQL &operator=(const TUpdateSQL &) = delete;

    QString Name;
    // ModifySQL writes "where changed" (WhereChanged.h): only the columns
    // whose fields changed, and only while the row holds what was read; a
    // row changed or removed meanwhile raises ERecordChanged. For the
    // records two users may edit at once. A record that reads its row's
    // version (the field ORA_ROWSCN, "SELECT T.ORA_ROWSCN, ...") is also
    // refused when it changed a column it read through an expression and
    // the row's version is no longer the one read.
    bool WhereChanged = false;
    TStrings *const ModifySQL = &Modify_;
    TStrings *const InsertSQL = &Insert_;
    TStrings *const DeleteSQL = &Delete_;
    TStrings *SQL(TUpdateKind kind);

    // The dataset whose UpdateObject this is (set by SetUpdateObject).
    TDBDataSet *DataSet() const { return DataSet_; }

    // The query that runs the statement of one kind, on the dataset's database.
    TQuery *Query(TUpdateKind kind);
    void SetParams(TUpdateKind kind);
    void ExecSQL(TUpdateKind kind);
    // SetParams and ExecSQL, for the dataset's current record.
    void Apply(TUpdateKind kind);

private:
    friend class TDBDataSet;
    void BindParams(TQuery *query);
    void ApplyWhereChanged();
    // The where-changed statement of the record being written. ModifySQL is
    // parsed again only when its text changed, and the statement written
    // again only when the record says otherwise of a parameter it asked
    // about: a list saving one record after another sends the same one.
    struct WhereChangedStatement;
    const WhereChangedStatement &WhereChangedFor(const QString &modifySql);
    std::unique_ptr<WhereChangedStatement> WhereChanged_;
    void KeepRowVersion(const wherechanged::UpdateParts &parts, TField *version);
    // `query`, made when needed, on the dataset's database with `sql` and
    // the record's parameters bound.
    TQuery &StatementQuery(std::unique_ptr<TQuery> &query, const QString &sql);
    TDBDataSet *DataSet_ = nullptr;
    TStringList Modify_, Insert_, Delete_;
    std::unique_ptr<TQuery> Queries_[3];
    // Runs the where-changed statement of the record being written.
    std::unique_ptr<TQuery> WhereChangedQuery_;
    // Reads the version of the row that statement wrote.
    std::unique_ptr<TQuery> RowVersionQuery_;
};
