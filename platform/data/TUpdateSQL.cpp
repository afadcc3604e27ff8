#include "TUpdateSQL.h"

#include "SqlText.h"
#include "TField.h"
#include "TQuery.h"
#include "WhereChanged.h"

TUpdateSQL::TUpdateSQL() = default;

TUpdateSQL::~TUpdateSQL()
{
    if (DataSet_)
        DataSet_->SetUpdateObject(nullptr);
}

TStrings *TUpdateSQL::SQL(TUpdateKind kind)
{
    switch (kind) {
    case ukInsert:
        return InsertSQL;
    case ukDelete:
        return DeleteSQL;
    case ukModify:
        break;
    }
    return ModifySQL;
}

TQuery *TUpdateSQL::Query(TUpdateKind kind)
{
    if (!DataSet_)
        DatabaseError(QStringLiteral("%1: No dataset for the update object").arg(Name));
    auto &query = Queries_[kind];
    if (!query)
        query = std::make_unique<TQuery>();
    query->DatabaseName = DataSet_->DatabaseName;
    query->SessionObject = DataSet_->SessionObject;
    if (query->SQL->Lines() != SQL(kind)->Lines())
        query->SQL->Assign(*SQL(kind));
    return query.get();
}

void TUpdateSQL::SetParams(TUpdateKind kind)
{
    BindParams(Query(kind));
}

void TUpdateSQL::BindParams(TQuery *query)
{
    for (int i = 0; i < query->Params->Count(); ++i) {
        TParam *param = query->Params->Items(i);
        const bool old = param->Name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const TField *field = DataSet_->FindField(old ? param->Name.mid(4) : param->Name);
        if (!field) {
            param->DataType = ftUnknown;
            param->Clear();
            continue;
        }
        param->DataType = field->DataType();
        param->SetValue(old ? field->OldValue() : field->NewValue());
    }
}

void TUpdateSQL::ExecSQL(TUpdateKind kind)
{
    Query(kind)->ExecSQL();
}

void TUpdateSQL::Apply(TUpdateKind kind)
{
    const QString text = SQL(kind)->Text();
    if (text.trimmed().isEmpty())
        DatabaseError(QStringLiteral("No SQL statement available"), DataSet_);
    if (IsOnlyComments(text))
        return;
    if (kind == ukModify && WhereChanged) {
        ApplyWhereChanged();
        return;
    }
    SetParams(kind);
    ExecSQL(kind);
}

void TUpdateSQL::ApplyWhereChanged()
{
    const std::optional<wherechanged::UpdateParts> parts = wherechanged::ParseUpdate(ModifySQL->Text());
    if (!parts)
        DatabaseError(QStringLiteral("%1: ModifySQL is not an UPDATE ... SET ... WHERE statement").arg(Name),
                      DataSet_);
    // A record this user inserted read no version of its row.
    TField *version = DataSet_->FindField(wherechanged::RowVersionField);
    const bool versionRead = version && !version->OldValue().IsNull();
    const QString sql = wherechanged::WhereChangedSql(
        *parts,
        [this](const QString &param) {
            const TField *field = DataSet_->FindField(param);
            if (!field)
                return wherechanged::ParamFacts{};
            return wherechanged::ParamFacts{!(field->NewValue() == field->OldValue()), field->Origin};
        },
        versionRead ? QStringLiteral(":OLD_") + wherechanged::RowVersionField : QString());
    if (sql.isEmpty())
        return;
    TQuery &update = StatementQuery(WhereChangedQuery_, sql);
    update.ExecSQL();
    if (update.RowsAffected() == 0)
        throw ERecordChanged();
    if (version)
        KeepRowVersion(*parts, version);
}

// The record takes its row's version as this save leaves it, so that its
// next save does not take its own change for another user's.
void TUpdateSQL::KeepRowVersion(const wherechanged::UpdateParts &parts, TField *version)
{
    TQuery &read = StatementQuery(RowVersionQuery_, wherechanged::RowVersionSql(parts));
    read.Open();
    if (!read.IsEmpty())
        DataSet_->SetAppliedValue(version, read.Fields(0)->Value());
    read.Close();
}

TQuery &TUpdateSQL::StatementQuery(std::unique_ptr<TQuery> &query, const QString &sql)
{
    if (!query)
        query = std::make_unique<TQuery>();
    query->DatabaseName = DataSet_->DatabaseName;
    query->SessionObject = DataSet_->SessionObject;
    if (query->SQL->Text() != sql)
        query->SQL->SetText(sql);
    BindParams(query.get());
    return *query;
}
