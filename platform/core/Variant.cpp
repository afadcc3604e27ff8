#include "Variant.h"

#include "Conversions.h"
#include "Exceptions.h"
#include "Formatting.h"

#include <cmath>

Variant Variant::FromBlob(const QByteArray &data)
{
    Variant v;
    v.Value_ = Blob{data};
    return v;
}

bool Variant::ToBool() const
{
    switch (GetType()) {
    case Type::Null:
        return false;
    case Type::Bool:
        return std::get<bool>(Value_);
    case Type::String: {
        const QString s = std::get<QString>(Value_).trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Other texts count as numbers: "0" is false, "2" is true, and "abc" raises EConvertError.
        return StrToFloat(s) != 0.0;
    }
    default:
        return ToDouble() != 0.0;
    }
}

std::int64_t Variant::ToInt64() const
{
    switch (GetType()) {
    case Type::Int:
        return std::get<std::int64_t>(Value_);
    case Type::String: {
        const QString &s = std::get<QString>(Value_);
        bool ok = false;
        // Whole numbers are parsed as integers first because a double holds only 53 bits:
        // 9007199254740993 would come back as 9007199254740992. A text such as "2,5" fails here
        // and is rounded below to 3.
        const qlonglong n = s.trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return std::llround(StrToFloat(s));
    }
    default:
        // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        return std::llround(ToDouble());
    }
}

double Variant::ToDouble() const
{
    switch (GetType()) {
    case Type::Null:
        return 0.0;
    case Type::Bool:
        return std::get<bool>(Value_) ? 1.0 : 0.0;
    case Type::Int:
        return static_cast<double>(std::get<std::int64_t>(Value_));
    case Type::Double:
        return std::get<double>(Value_);
    case Type::String:
        return StrToFloat(std::get<QString>(Value_));
    case Type::DateTime:
        return std::get<TDateTime>(Value_).Val;
    case Type::Blob:
        break;
    }
    // Only a blob gets here; the other types have returned.
    throw EConvertError(QStringLiteral("Could not convert a blob to a number"));
}

QString Variant::ToString() const
{
    switch (GetType()) {
    case Type::Null:
        return {};
    case Type::Bool:
        return std::get<bool>(Value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int:
        return QString::number(std::get<std::int64_t>(Value_));
    case Type::Double:
        return FloatToStr(std::get<double>(Value_));
    case Type::String:
        return std::get<QString>(Value_);
    case Type::DateTime:
        return DateTimeToStr(std::get<TDateTime>(Value_));
    case Type::Blob:
        return QString::fromUtf8(std::get<Blob>(Value_).Data);
    }
    return {};
}

TDateTime Variant::ToDateTime() const
{
    switch (GetType()) {
    case Type::DateTime:
        return std::get<TDateTime>(Value_);
    case Type::String:
        return StrToDateTime(std::get<QString>(Value_));
    default:
        // A number is taken as a day number: 1.5 is 1899-12-31 12:00, and Null becomes the epoch.
        return TDateTime(ToDouble());
    }
}

QByteArray Variant::ToBlob() const
{
    if (GetType() == Type::Blob)
        return std::get<Blob>(Value_).Data;
    return ToString().toUtf8();
}

bool operator==(const Variant &a, const Variant &b)
{
    // Without this branch Int 2 and Double 2.0 would differ, as std::variant compares which
    // alternative is held before the value. A text "2" is not numeric and so never equals Int 2.
    if (a.IsNumeric() && b.IsNumeric())
        return a.ToDouble() == b.ToDouble();
    return a.Value_ == b.Value_;
}
