/*
 * Writes one record of the attached dataset to its database as an insert, update or delete. Apply
 * chooses the path: a plain statement goes through SetParams and ExecSQL, which share one kept
 * query per kind, while a modify with WhereChanged set runs a statement derived from ModifySQL in
 * a query of its own. Both paths fill parameters by field name in BindParams. The parsed ModifySQL
 * and the statement derived from it are kept from one record to the next. A dataset must be
 * attached before a statement is run.
 */
#include "TUpdateSQL.h"

#include "SqlText.h"
#include "TField.h"
#include "TQuery.h"
#include "WhereChanged.h"

#include <algorithm>
#include <utility>
#include <vector>

TUpdateSQL::TUpdateSQL() = default;

TUpdateSQL::~TUpdateSQL()
{
    // Without this the dataset would keep a pointer to a destroyed update object.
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
    // SetParams and ExecSQL both come through here in turn: the second call finds the text equal
    // and leaves the query, with the values just bound, untouched.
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
        // For ":OLD_ID" mid(4) drops the prefix and the field "ID" gives its old value; ":ID"
        // gives the new one. The prefix is matched in either case.
        const bool old = param->Name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const TField *field = DataSet_->FindField(old ? param->Name.mid(4) : param->Name);
        if (!field) {
            // The query is kept between records, so a parameter without a field is cleared
            // explicitly rather than left with an earlier value.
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
    // Blank text has already raised above, so only a text made of comments ends here, as a write
    // that succeeded without touching the database.
    if (IsOnlyComments(text))
        return;
    if (kind == ukModify && WhereChanged) {
        ApplyWhereChanged();
        return;
    }
    SetParams(kind);
    ExecSQL(kind);
}

struct TUpdateSQL::WhereChangedStatement
{
    QString modifySql;
    std::optional<wherechanged::UpdateParts> parts;
    QString rowVersion;
    // What the record said of each parameter the statement was written from.
    std::vector<std::pair<QString, wherechanged::ParamFacts>> asked;
    QString sql;
};

const TUpdateSQL::WhereChangedStatement &TUpdateSQL::WhereChangedFor(const QString &modifySql)
{
    // A text that does not parse is remembered too, with empty parts, so it is not parsed again
    // for the next record.
    if (!WhereChanged_ || WhereChanged_->modifySql != modifySql) {
        WhereChanged_ = std::make_unique<WhereChangedStatement>();
        WhereChanged_->modifySql = modifySql;
        WhereChanged_->parts = wherechanged::ParseUpdate(modifySql);
    }
    WhereChangedStatement &statement = *WhereChanged_;
    if (!statement.parts)
        return statement;
    const auto facts = [this](const QString &param) {
        const TField *field = DataSet_->FindField(param);
        // A parameter without a field counts as unchanged and has no origin, so it neither causes
        // a write nor allows a comparison with the column.
        if (!field)
            return wherechanged::ParamFacts{};
        return wherechanged::ParamFacts{!(field->NewValue() == field->OldValue()), field->Origin};
    };
    // A record that inserted this user's row read no version of it.
    TField *version = DataSet_->FindField(wherechanged::RowVersionField);
    const QString rowVersion = version && !version->OldValue().IsNull()
                                   ? QStringLiteral(":OLD_") + wherechanged::RowVersionField
                                   : QString();
    // The statement depends on nothing but the answers to what it asked.
    const bool same = !statement.asked.empty() && rowVersion == statement.rowVersion &&
                      std::all_of(statement.asked.begin(), statement.asked.end(), [&](const auto &a) {
                          const wherechanged::ParamFacts now = facts(a.first);
                          return now.changed == a.second.changed && now.origin == a.second.origin;
                      });
    if (same)
        return statement;
    // An empty list of answers also leads here: the text was just parsed, or its assignments name
    // no parameter at all.
    statement.asked.clear();
    statement.rowVersion = rowVersion;
    statement.sql = wherechanged::WhereChangedSql(
        *statement.parts,
        [&](const QString &param) {
            const wherechanged::ParamFacts answer = facts(param);
            // Each answer is recorded as it is given, which is what the next record is compared
            // against.
            statement.asked.emplace_back(param, answer);
            return answer;
        },
        rowVersion);
    return statement;
}

void TUpdateSQL::ApplyWhereChanged()
{
    const WhereChangedStatement &statement = WhereChangedFor(ModifySQL->Text());
    if (!statement.parts)
        DatabaseError(QStringLiteral("%1: ModifySQL is not an UPDATE ... SET ... WHERE statement").arg(Name),
                      DataSet_);
    // No parameter changed, so the save succeeds without a statement and without checking the row.
    if (statement.sql.isEmpty())
        return;
    TQuery &update = StatementQuery(WhereChangedQuery_, statement.sql);
    update.ExecSQL();
    // The checks are part of the WHERE clause, so a changed row and a removed one look the same
    // here: no row was updated.
    if (update.RowsAffected() == 0)
        throw ERecordChanged();
    if (TField *version = DataSet_->FindField(wherechanged::RowVersionField))
        KeepRowVersion(*statement.parts, version);
}

// The record takes its row's version as this save leaves it, so that its
// next save does not take its own change for another user's.
void TUpdateSQL::KeepRowVersion(const wherechanged::UpdateParts &parts, TField *version)
{
    TQuery &read = StatementQuery(RowVersionQuery_, wherechanged::RowVersionSql(parts));
    read.Open();
    // When the condition finds no row, the field keeps the version it had.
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
