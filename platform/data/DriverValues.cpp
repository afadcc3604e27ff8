/*
 * Converts column types and values between the database driver and Variant, and packs rows of
 * driver values into a flat run of bytes. A caller sizes the buffer with PackedRowSize, fills it
 * with PackRow and reads it with NextPackedValue or PackedValue. These functions share one layout,
 * so a change to it has to reach the sizing, the writing and the reading alike. The views read
 * back point into the buffer, which must outlive them.
 */
#include "DriverValues.h"

#include <cstdint>
#include <cstring>

TFieldType FieldTypeOf(dbserver::ColumnType type)
{
    switch (type) {
    case dbserver::ColumnType::Number:
        return ftFloat;
    case dbserver::ColumnType::Date:
        return ftDateTime;
    case dbserver::ColumnType::Blob:
        return ftBlob;
    case dbserver::ColumnType::Clob:
        return ftMemo;
    case dbserver::ColumnType::Varchar2:
    case dbserver::ColumnType::Char:
    case dbserver::ColumnType::RowId:
        break;
    }
    return ftString;
}

Variant FromDriverBytes(const dbserver::ValueView &value, bool asText)
{
    const QByteArrayView bytes(value.bytes.data(), qsizetype(value.bytes.size()));
    // A Text is decoded whatever asText says; the flag only decides for the other kinds.
    if (value.kind == dbserver::Value::Kind::Text || asText)
        return Variant(QString::fromUtf8(bytes));
    return Variant::FromBlob(bytes.toByteArray());
}

Variant FromDriverValue(const dbserver::Value &value, bool asText)
{
    return FromDriverValue(dbserver::ValueView{value.kind, value.number, value.bytes}, asText);
}

dbserver::Value ToDriverValue(const Variant &value, TFieldType type)
{
    // Tested before the type, so a Null binds as null even where a number or date is asked for.
    if (value.IsNull())
        return dbserver::Value::null();
    if (type == ftUnknown)
        type = FieldTypeOf(value);
    switch (type) {
    case ftInteger:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
        // Booleans travel as numbers too, true as 1.
        return dbserver::Value::fromNumber(value.ToDouble());
    case ftDate:
    case ftTime:
    case ftDateTime:
        return dbserver::Value::fromDate(value.ToDateTime().Val);
    case ftBlob:
        return dbserver::Value::fromBlob(value.ToBlob().toStdString());
    case ftString:
    case ftMemo:
    case ftUnknown:
        break;
    }
    return dbserver::Value::fromText(value.ToString().toStdString());
}

namespace {

using PackedLength = std::uint32_t;

// A date is carried as its day number, so it packs just like a number.
bool PackedHasNumber(dbserver::Value::Kind kind)
{
    return kind == dbserver::Value::Kind::Number || kind == dbserver::Value::Kind::Date;
}

bool PackedHasBytes(dbserver::Value::Kind kind)
{
    return kind == dbserver::Value::Kind::Text || kind == dbserver::Value::Kind::Blob;
}

} // namespace

dbserver::ValueView NextPackedValue(const std::byte *&at)
{
    dbserver::ValueView v;
    v.kind = static_cast<dbserver::Value::Kind>(*at++);
    if (PackedHasNumber(v.kind)) {
        // Fields follow a single kind byte and may lie at any address, so they are copied out
        // rather than read through a cast pointer.
        std::memcpy(&v.number, at, sizeof v.number);
        at += sizeof v.number;
    } else if (PackedHasBytes(v.kind)) {
        PackedLength length = 0;
        std::memcpy(&length, at, sizeof length);
        at += sizeof length;
        v.bytes = {reinterpret_cast<const char *>(at), length};
        at += length;
    }
    return v;
}

std::size_t PackedRowSize(std::span<const dbserver::ValueView> row)
{
    // One kind byte per value, which is all a Null takes. With an 8-byte number, a row of Null, a
    // number and the text "AB" needs 3 + 8 + 4 + 2 = 17 bytes.
    std::size_t size = row.size();
    for (const dbserver::ValueView &v : row)
        size += PackedHasNumber(v.kind)  ? sizeof v.number
                : PackedHasBytes(v.kind) ? sizeof(PackedLength) + v.bytes.size()
                                         : 0;
    return size;
}

void PackRow(std::span<const dbserver::ValueView> row, std::byte *out)
{
    // Nothing checks the end of the buffer: out must have room for PackedRowSize(row) bytes.
    for (const dbserver::ValueView &v : row) {
        *out++ = static_cast<std::byte>(v.kind);
        if (PackedHasNumber(v.kind)) {
            std::memcpy(out, &v.number, sizeof v.number);
            out += sizeof v.number;
        } else if (PackedHasBytes(v.kind)) {
            // The length is stored in 32 bits, so a value's bytes must number less than 4 GiB.
            const auto length = static_cast<PackedLength>(v.bytes.size());
            std::memcpy(out, &length, sizeof length);
            out += sizeof length;
            std::memcpy(out, v.bytes.data(), length);
            out += length;
        }
    }
}

dbserver::ValueView PackedValue(const std::byte *packed, int column)
{
    // Values differ in length, so the ones before the column have to be walked over. The row holds
    // no count or end mark; column must be within the row that was packed.
    for (int i = 0; i < column; ++i)
        NextPackedValue(packed);
    return NextPackedValue(packed);
}
