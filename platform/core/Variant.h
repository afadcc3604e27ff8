#pragma once

#include "TDateTime.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

// A value that may be Null: what fields, parameters and lookups hand around.
// Conversions follow the client's rules: texts convert to numbers with the
// Brazilian decimal comma, numbers to texts the same way; converting Null
// gives 0, the empty text or false (test IsNull first where Null matters).
// A failed conversion raises EConvertError.
class Variant
{
public:
    enum class Type { Null, Bool, Int, Double, String, DateTime, Blob };

    Variant() = default;
    Variant(bool value) : Value_(value) {}
    Variant(int value) : Value_(std::int64_t(value)) {}
    Variant(std::int64_t value) : Value_(value) {}
    Variant(double value) : Value_(value) {}
    Variant(const QString &value) : Value_(value) {}
    Variant(const char *value) : Value_(QString::fromUtf8(value)) {}
    Variant(TDateTime value) : Value_(value) {}
    static Variant FromBlob(const QByteArray &data);

    Type GetType() const { return static_cast<Type>(Value_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsNumeric() const { return GetType() == Type::Int || GetType() == Type::Double; }
    // Whether it owns memory (a text or a blob): a value of any other type
    // ends without its destructor.
    bool OwnsMemory() const { return GetType() == Type::String || GetType() == Type::Blob; }

    // The value itself when it is held as T (double, QString, ...), else
    // null: the typed readers' way round a conversion.
    template <class T> const T *Held() const { return std::get_if<T>(&Value_); }

    bool ToBool() const;
    std::int64_t ToInt64() const;
    int ToInt() const { return static_cast<int>(ToInt64()); }
    double ToDouble() const;
    QString ToString() const;
    TDateTime ToDateTime() const;
    QByteArray ToBlob() const;

    // Same type and value; an Int and a Double of equal value are equal, as
    // are two Nulls.
    friend bool operator==(const Variant &a, const Variant &b);

private:
    struct Blob
    {
        QByteArray Data;
        bool operator==(const Blob &) const = default;
    };
    // Order matches Type.
    std::variant<std::monostate, bool, std::int64_t, double, QString, TDateTime, Blob> Value_;
};

inline const Variant Null{};

inline bool VarIsNull(const Variant &v)
{
    return v.IsNull();
}

// The value as text; the empty text for Null.
inline QString VarToStr(const Variant &v)
{
    return v.ToString();
}
