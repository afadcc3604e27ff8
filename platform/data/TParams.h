#pragma once

#include "DataTypes.h"
#include "Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One statement parameter: its name, type, direction and value. Assigning a
// value through a typed setter also sets DataType; a parameter never assigned
// (Bound() false) is sent as NULL, or taken from the master dataset's field
// of the same name in a detail query.
class TParam
{
public:
    explicit TParam(const QString &name, TFieldType type = ftUnknown, TParamType paramType = ptInput);

    QString Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;

    const Variant &Value() const { return Value_; }
    void SetValue(const Variant &value);

    QString AsString() const { return Value_.ToString(); }
    int AsInteger() const { return Value_.ToInt(); }
    double AsFloat() const { return Value_.ToDouble(); }
    TDateTime AsDateTime() const { return Value_.ToDateTime(); }
    QByteArray AsBlob() const { return Value_.ToBlob(); }

    void SetAsString(const QString &value);
    void SetAsInteger(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsDate(TDateTime value);
    void SetAsBlob(const QByteArray &value);
    void SetAsMemo(const QString &value);
    void SetAsBoolean(bool value);

    // The value becomes Null; the parameter stays bound (it is sent as NULL
    // even in a detail query).
    void Clear();
    bool IsNull() const { return Value_.IsNull(); }
    bool Bound() const { return Bound_; }
    void SetBound(bool bound) { Bound_ = bound; }

private:
    void Assign(const Variant &value, TFieldType type);

    Variant Value_;
    bool Bound_ = false;
};

// The parameters of a statement, looked up by name without regard to case.
class TParams
{
public:
    int Count() const { return int(Items_.size()); }
    TParam *Items(int index) const;
    TParam *operator[](int index) const { return Items(index); }

    // Raises "Parameter 'X' not found" for an unknown name.
    TParam *ParamByName(const QString &name) const;
    TParam *FindParam(const QString &name) const;

    TParam *CreateParam(TFieldType type, const QString &name, TParamType paramType = ptInput);
    void Clear();

    // Replaces the list by the given names, keeping the type and value of
    // those already present.
    void Rebuild(const QStringList &names);

    // Changes whenever parameters are made, cleared or rebuilt: what a
    // statement found in the list stays valid while it is the same.
    std::uint64_t Version() const { return Version_; }

private:
    std::vector<std::unique_ptr<TParam>> Items_;
    std::uint64_t Version_ = 0;
};
