#pragma once

#include "DataTypes.h"
#include "Variant.h"

#include "Driver.h"

// Values and types across the driver boundary.

TFieldType FieldTypeOf(dbserver::ColumnType type);

// A value from the server; large texts (CLOB) become texts.
Variant FromDriverValue(const dbserver::ValueView &value, bool asText = false);
Variant FromDriverValue(const dbserver::Value &value, bool asText = false);

// A value to bind, sent as the given type (by the variant's own type when
// ftUnknown). Raises EConvertError when a text does not convert.
dbserver::Value ToDriverValue(const Variant &value, TFieldType type);
