#pragma once

#include "DataTypes.h"
#include "Variant.h"

#include "Driver.h"

#include <cstddef>
#include <span>

// Values and types across the driver boundary.

TFieldType FieldTypeOf(dbserver::ColumnType type);

// A text or blob from the server; with asText a blob (a CLOB) becomes a text.
Variant FromDriverBytes(const dbserver::ValueView &value, bool asText);

// A value from the server; large texts (CLOB) become texts. Inline, as a
// query builds every value of every row it reads through it.
inline Variant FromDriverValue(const dbserver::ValueView &value, bool asText = false)
{
    using Kind = dbserver::Value::Kind;
    switch (value.kind) {
    case Kind::Null:
        return {};
    case Kind::Number:
        return Variant(value.number);
    case Kind::Date:
        return Variant(TDateTime(value.number));
    case Kind::Text:
    case Kind::Blob:
        break;
    }
    return FromDriverBytes(value, asText);
}
Variant FromDriverValue(const dbserver::Value &value, bool asText = false);

// A value to bind, sent as the given type (by the variant's own type when
// ftUnknown). Raises EConvertError when a text does not convert.
dbserver::Value ToDriverValue(const Variant &value, TFieldType type);

// A row of driver values packed into one run of bytes, for a row read past
// and kept until its values are first needed: a kind byte per value, then the
// number, or the length and the bytes of a text or blob.
std::size_t PackedRowSize(std::span<const dbserver::ValueView> row);
void PackRow(std::span<const dbserver::ValueView> row, std::byte *out);
// Value `column` of a packed row, viewing the packed bytes.
dbserver::ValueView PackedValue(const std::byte *packed, int column);
// The packed value at `at`, moving `at` to the next one.
dbserver::ValueView NextPackedValue(const std::byte *&at);
