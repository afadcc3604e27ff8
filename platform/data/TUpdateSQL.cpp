#include "TUpdateSQL.h"

#include "SqlText.h"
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
    const QString sql = wherechanged::WhereChangedSql(*parts, [this](const QString &param) {
        const TField *field = DataSet_->FindField(param);
        if (!field)
            return wherechanged::ParamFacts{};
        return wherechanged::ParamFacts{!(field->NewValue() == field->OldValue()), field->Origin};
    });
    if (sql.isEmpty())
        return;
    if (!WhereChangedQuery_)
        WhereChangedQuery_ = std::make_unique<TQuery>();
    WhereChangedQuery_->DatabaseName = DataSet_->DatabaseName;
    WhereChangedQuery_->SessionObject = DataSet_->SessionObject;
    if (WhereChangedQuery_->SQL->Text() != sql)
        WhereChangedQuery_->SQL->SetText(sql);
    BindParams(WhereChangedQuery_.get());
    WhereChangedQuery_->ExecSQL();
    if (WhereChangedQuery_->RowsAffected() == 0)
        throw ERecordChanged();
}
