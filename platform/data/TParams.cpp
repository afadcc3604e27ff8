/*
 * Holds a statement's parameters and the values it is sent with. The typed setters go through one
 * private assignment that stores value and type together and marks the parameter bound, which is
 * what makes TQuery send it rather than look to the master dataset. The list owns its parameters,
 * and changes to its membership move a version number that tells TQuery to match names again.
 */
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
    // A type once known sticks: after SetAsInteger, a text given here is stored as it is but still
    // typed ftInteger.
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
    // DataType stays, so the Null is still bound with the type last set.
    Value_ = Variant();
    Bound_ = true;
}

TParam *TParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return Items_[index].get();
}

namespace {

// Parameter names are ASCII identifiers, compared here without Qt's
// case folding; a statement looks its parameters up on every run.
bool SameParamName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        // Setting bit 0x20 folds ASCII case, but also pairs other characters, so the result must
        // be a letter: '[' and '{' both give 0x7B, above 'z', and stay different.
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')
            return false;
    }
    return true;
}

} // namespace

TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &p : Items_)
        if (SameParamName(p->Name, name))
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
    ++Version_;
    return Items_.back().get();
}

void TParams::Clear()
{
    Items_.clear();
    ++Version_;
}

void TParams::Rebuild(const QStringList &names)
{
    std::vector<std::unique_ptr<TParam>> rebuilt;
    for (const QString &name : names) {
        auto it = std::find_if(Items_.begin(), Items_.end(), [&](const auto &p) {
            // Entries already moved out are null here, so a name repeated in the list gets a fresh
            // parameter.
            return p && p->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != Items_.end()) {
            rebuilt.push_back(std::move(*it));
            rebuilt.back()->Name = name;
        } else {
            rebuilt.push_back(std::make_unique<TParam>(name));
        }
    }
    // Parameters not carried over are destroyed here, while kept ones stay at their address.
    Items_ = std::move(rebuilt);
    ++Version_;
}
