#include "TParams.h"

TParam::TParam(const QString &name, TFieldType type, TParamType paramType)
    : Name(name), DataType(type), ParamType(paramType)
{}

void TParam::Assign(const Variant &value, TFieldType type)
{
    Value_ = value;
    DataType = type;
    Bound_ = true;
}

void TParam::SetValue(const Variant &value)
{
    Assign(value, DataType == ftUnknown ? FieldTypeOf(value) : DataType);
}

void TParam::SetAsString(const QString &value)
{
    Assign(value, ftString);
}

void TParam::SetAsInteger(std::int64_t value)
{
    Assign(value, ftInteger);
}

void TParam::SetAsFloat(double value)
{
    Assign(value, ftFloat);
}

void TParam::SetAsCurrency(double value)
{
    Assign(value, ftCurrency);
}

void TParam::SetAsDateTime(TDateTime value)
{
    Assign(value, ftDateTime);
}

void TParam::SetAsDate(TDateTime value)
{
    Assign(value.DatePart(), ftDate);
}

void TParam::SetAsBlob(const QByteArray &value)
{
    Assign(Variant::FromBlob(value), ftBlob);
}

void TParam::SetAsMemo(const QString &value)
{
    Assign(value, ftMemo);
}

void TParam::SetAsBoolean(bool value)
{
    Assign(value, ftBoolean);
}

void TParam::Clear()
{
    Value_ = Variant();
    Bound_ = true;
}

TParam *TParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return Items_[index].get();
}

TParam *TParams::FindParam(const QString &name) const
{
    // Names of another length never match; the case-blind comparison is
    // the dear part, and a statement looks its parameters up on every run.
    for (const auto &p : Items_)
        if (p->Name.size() == name.size() && p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam *TParams::ParamByName(const QString &name) const
{
    TParam *p = FindParam(name);
    if (!p)
        DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return p;
}

TParam *TParams::CreateParam(TFieldType type, const QString &name, TParamType paramType)
{
    Items_.push_back(std::make_unique<TParam>(name, type, paramType));
    return Items_.back().get();
}

void TParams::Clear()
{
    Items_.clear();
}

void TParams::Rebuild(const QStringList &names)
{
    std::vector<std::unique_ptr<TParam>> rebuilt;
    for (const QString &name : names) {
        auto it = std::find_if(Items_.begin(), Items_.end(), [&](const auto &p) {
            return p && p->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != Items_.end()) {
            rebuilt.push_back(std::move(*it));
            rebuilt.back()->Name = name;
        } else {
            rebuilt.push_back(std::make_unique<TParam>(name));
        }
    }
    Items_ = std::move(rebuilt);
}
