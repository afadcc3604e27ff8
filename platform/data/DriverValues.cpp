#include "DriverValues.h"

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

Variant FromDriverValue(const dbserver::ValueView &value, bool asText)
{
    using Kind = dbserver::Value::Kind;
    const QByteArrayView bytes(value.bytes.data(), qsizetype(value.bytes.size()));
    switch (value.kind) {
    case Kind::Null:
        return {};
    case Kind::Number:
        return Variant(value.number);
    case Kind::Date:
        return Variant(TDateTime(value.number));
    case Kind::Text:
        return Variant(QString::fromUtf8(bytes));
    case Kind::Blob:
        if (asText)
            return Variant(QString::fromUtf8(bytes));
        return Variant::FromBlob(bytes.toByteArray());
    }
    return {};
}

Variant FromDriverValue(const dbserver::Value &value, bool asText)
{
    return FromDriverValue(dbserver::ValueView{value.kind, value.number, value.bytes}, asText);
}

dbserver::Value ToDriverValue(const Variant &value, TFieldType type)
{
    if (value.IsNull())
        return dbserver::Value::null();
    if (type == ftUnknown)
        type = FieldTypeOf(value);
    switch (type) {
    case ftInteger:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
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
