#include "TQuery.h"

#include "DriverValues.h"
#include "SqlText.h"
#include "TDataSource.h"

#include "Driver.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <algorithm>
#include <cstddef>
#include <string_view>

class TQuery::SqlLines : public TStringList
{
public:
    explicit SqlLines(TQuery *query) : Query_(query) {}

    void SetText(const QString &text) override
    {
        Query_->SqlParts_ = PartsOfSqlText(text);
        SetLines(Query_->SqlParts_->Lines);
    }

protected:
    void DoChange() override
    {
        Query_->SqlChanged();
        TStringList::DoChange();
    }

private:
    TQuery *Query_;
};

class TQuery::MasterLink : public TDataLink
{
public:
    explicit MasterLink(TQuery *query) : Query_(query) {}

protected:
    void ActiveChanged() override { Query_->RefreshFromMaster(); }
    void RecordChanged(TField *field) override
    {
        if (!field)
            Query_->RefreshFromMaster();
    }

private:
    TQuery *Query_;
};

TQuery::TQuery() : SQL(new SqlLines(this)), Sql_(static_cast<SqlLines *>(SQL)), Master_(new MasterLink(this))
{}

TQuery::~TQuery()
{
    Master_->SetDataSource(nullptr);
    try {
        Close();
    } catch (...) {
        // Closing runs handlers; a destructor must not let them throw.
    }
}

void TQuery::SqlChanged()
{
    Close();
    Statement_.reset();
    StatementHandle_.reset();
    Prepared_ = false;
    // Lines set from a text split before share its parts; any other change
    // (a line added or replaced) takes the parts of the whole text.
    if (!SqlParts_ || SQL->Lines().constData() != SqlParts_->Lines.constData())
        SqlParts_ = PartsOfSqlText(SQL->Text());
    Params_.Rebuild(SqlParts_->Params);
}

void TQuery::PrepareStatement(TDatabase &db)
{
    if (Statement_ && StatementHandle_ == db.Handle())
        return;
    if (!SqlParts_ || SqlParts_->DriverText.empty())
        DatabaseError(QStringLiteral("No SQL statement available"), this);
    Statement_ = db.Connection().prepare(SqlParts_->DriverText);
    StatementHandle_ = db.Handle();
    ParamsFound_.statement = nullptr;
}

namespace {

// Whether a parameter's name is the driver's (upper case, UTF-8) name of it,
// compared as TParams compares names; an ASCII name, the usual one, is
// compared in place instead of being converted on every opening.
bool IsDriverParamName(const QString &name, std::string_view driverName)
{
    const qsizetype common = std::min(name.size(), qsizetype(driverName.size()));
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = name[i].unicode();
        const auto y = static_cast<unsigned char>(driverName[std::size_t(i)]);
        if (x >= 0x80 || y >= 0x80)
            return name.compare(QString::fromUtf8(driverName.data(), qsizetype(driverName.size())),
                                Qt::CaseInsensitive) == 0;
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    return name.size() == qsizetype(driverName.size());
}

// The parameter the statement's `position`-th name stands for: the driver
// lists the names in the order the text first writes them, as Params does,
// so the parameter at that position is tried first.
const TParam *ParamForDriverName(const TParams &params, int position, std::string_view driverName)
{
    if (position < params.Count() && IsDriverParamName(params.Items(position)->Name, driverName))
        return params.Items(position);
    for (int i = 0; i < params.Count(); ++i)
        if (IsDriverParamName(params.Items(i)->Name, driverName))
            return params.Items(i);
    return nullptr;
}

// Whether each parameter's name is still the text `names` holds: a name
// assigned or changed since no longer shares its text.
bool SameParamTexts(const TParams &params, const std::vector<QString> &names)
{
    for (int i = 0; i < params.Count(); ++i) {
        const QString &name = params.Items(i)->Name;
        if (name.constData() != names[std::size_t(i)].constData() ||
            name.size() != names[std::size_t(i)].size())
            return false;
    }
    return true;
}

} // namespace

const std::vector<const TParam *> &TQuery::ParamsOfStatement()
{
    ParamsFound &found = ParamsFound_;
    if (found.statement == Statement_.get() && found.listVersion == Params_.Version() &&
        SameParamTexts(Params_, found.names))
        return found.params;
    const std::vector<std::string> &names = Statement_->parameterNames();
    found.params.clear();
    for (int i = 0; i < int(names.size()); ++i)
        found.params.push_back(ParamForDriverName(Params_, i, names[std::size_t(i)]));
    found.names.clear();
    for (int i = 0; i < Params_.Count(); ++i)
        found.names.push_back(Params_.Items(i)->Name);
    found.statement = Statement_.get();
    found.listVersion = Params_.Version();
    return found.params;
}

void TQuery::BindParams()
{
    TDataSet *master = DataSource() ? DataSource()->DataSet() : nullptr;
    const std::vector<std::string> &names = Statement_->parameterNames();
    const std::vector<const TParam *> &params = ParamsOfStatement();
    for (int i = 0; i < int(names.size()); ++i) {
        const std::string &name = names[std::size_t(i)];
        const TParam *param = params[std::size_t(i)];
        Variant value;
        TFieldType type = ftUnknown;
        if (param && param->Bound()) {
            value = param->Value();
            type = param->DataType;
        } else if (master && master->Active()) {
            if (const TField *field = master->FindField(QString::fromStdString(name))) {
                value = field->Value();
                type = field->DataType();
            }
        }
        Statement_->bind(name, ToDriverValue(value, type));
    }
}

const std::vector<TDataSet::ColumnDef> &TQuery::OpenCursor()
{
    TDatabase &db = AttachDatabase();
    try {
        PrepareStatement(db);
        if (!Statement_->isQuery())
            DatabaseError(QStringLiteral("Error creating cursor handle"), this);
        BindParams();
        Statement_->execute();
        DescribeColumns();
        ReadAhead();
    } catch (...) {
        CloseCursor();
        throw;
    }
    return DescribedLayout_;
}

void TQuery::DescribeColumns()
{
    const std::vector<dbserver::ColumnInfo> &described = Statement_->columns();
    if (described == DriverColumns_)
        return;
    DescribedLayout_.clear();
    ClobColumns_.clear();
    for (const dbserver::ColumnInfo &col : described) {
        if (col.type == dbserver::ColumnType::Clob)
            ClobColumns_.push_back(DescribedLayout_.size());
        DescribedLayout_.push_back({QString::fromStdString(col.name), FieldTypeOf(col.type), col.size, false,
                                    QString::fromStdString(col.origin)});
    }
    Row_.resize(DescribedLayout_.size());
    DriverColumns_ = described;
}

namespace {

constexpr std::size_t SharedTextLimit = 256;

// Makes a column's value straight in its slot, which holds Null (nothing to
// destroy), instead of moving a temporary in; the slot is Null again when
// making the value raises.
void buildQueryValueInPlace(Variant &slot, const dbserver::ValueView &value)
{
    try {
        ::new (static_cast<void *>(&slot)) Variant(FromDriverValue(value));
    } catch (...) {
        ::new (static_cast<void *>(&slot)) Variant();
        throw;
    }
}

// Whether `text` reads as `utf8`, without converting either: an ASCII text
// has as many bytes as units, any other more bytes.
bool SameText(const QString &text, std::string_view utf8)
{
    const QLatin1StringView bytes(utf8.data(), qsizetype(utf8.size()));
    // Texts of a column that differ mostly differ at their end (a code, a
    // number after a name): the last unit is tried first.
    if (bytes.size() == text.size())
        return (text.isEmpty() || text.back() == bytes.back()) && QStringView(text) == bytes &&
               QtPrivate::isAscii(bytes);
    return bytes.size() > text.size() &&
           QAnyStringView::equal(text, QUtf8StringView(utf8.data(), qsizetype(utf8.size())));
}

} // namespace

void TQuery::ReadAhead()
{
    AheadFailure_ = nullptr;
    try {
        RowAhead_ = Statement_->next();
    } catch (...) {
        RowAhead_ = false;
        AheadFailure_ = std::current_exception();
    }
}

void TQuery::ViewRowAhead()
{
    Statement_->viewRow(Row_);
    for (std::size_t i : ClobColumns_)
        if (Row_[i].kind == dbserver::Value::Kind::Blob)
            Row_[i].kind = dbserver::Value::Kind::Text;
}

std::span<const dbserver::ValueView> TQuery::PeekRow()
{
    if (AheadFailure_)
        std::rethrow_exception(std::exchange(AheadFailure_, nullptr));
    if (!RowAhead_)
        return {};
    ViewRowAhead();
    return Row_;
}

void TQuery::SkipRow()
{
    ReadAhead();
}

bool TQuery::FetchRow(std::span<Variant> values, std::span<const Variant> previous)
{
    if (AheadFailure_)
        std::rethrow_exception(std::exchange(AheadFailure_, nullptr));
    if (!RowAhead_)
        return false;
    // The row is viewed where the driver holds it and built before anything
    // else reaches the session.
    ViewRowAhead();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const dbserver::ValueView &value = Row_[i];
        // Short texts repeat down a column (codes, units) and share the row
        // before's string; a long one (a document) is made once, never
        // compared with the next.
        const QString *before = i < previous.size() && value.kind == dbserver::Value::Kind::Text &&
                                        value.bytes.size() <= SharedTextLimit
                                    ? previous[i].Held<QString>()
                                    : nullptr;
        if (before && SameText(*before, value.bytes))
            ::new (static_cast<void *>(&values[i])) Variant(previous[i]);
        else
            buildQueryValueInPlace(values[i], value);
    }
    ReadAhead();
    return true;
}

void TQuery::CloseCursor()
{
    RowAhead_ = false;
    AheadFailure_ = nullptr;
    if (!Prepared_) {
        Statement_.reset();
        StatementHandle_.reset();
    }
    ReleaseDatabase();
}

void TQuery::ExecSQL()
{
    PrepareStatement(Database());
    BindParams();
    Statement_->execute();
    RowsAffected_ = Statement_->rowsAffected();
}

void TQuery::Prepare()
{
    PrepareStatement(Database());
    Prepared_ = true;
}

void TQuery::UnPrepare()
{
    Prepared_ = false;
    if (!Active()) {
        Statement_.reset();
        StatementHandle_.reset();
    }
}

TDataSource *TQuery::DataSource() const
{
    return Master_->DataSource();
}

void TQuery::SetDataSource(TDataSource *source)
{
    if (source && source->DataSet() == this)
        DatabaseError(QStringLiteral("Circular datalinks are not allowed"), this);
    Master_->SetDataSource(source);
}

void TQuery::RefreshFromMaster()
{
    TDataSet *master = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!Active() || !master || !master->Active())
        return;
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}
