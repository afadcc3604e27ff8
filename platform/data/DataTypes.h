#pragma once

#include "Exceptions.h"

#include <QString>

#include <initializer_list>

class TDataSet;
class Variant;

enum TFieldType {
    ftUnknown,
    ftString,
    ftInteger,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo
};

enum TFieldKind { fkData, fkCalculated, fkLookup };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// What an OnUpdateRecord or OnUpdateError handler decides for one row.
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

enum TLocateOption { loCaseInsensitive, loPartialKey };

class TLocateOptions
{
public:
    TLocateOptions() = default;
    TLocateOptions(std::initializer_list<TLocateOption> options)
    {
        for (TLocateOption o : options)
            Bits_ |= 1u << o;
    }
    bool Contains(TLocateOption option) const { return Bits_ & (1u << option); }

private:
    unsigned Bits_ = 0;
};

// Misuse of a dataset, field, parameter or database object, with the text a
// user would see ("Q_Pedido: Dataset not in edit or insert mode"). Failures
// of the server itself arrive as dbserver::OracleError.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// Raises EDatabaseError, prefixing the dataset's name when it has one.
[[noreturn]] void DatabaseError(const QString &message, const TDataSet *dataSet = nullptr);

bool IsStringType(TFieldType type);
bool IsNumericType(TFieldType type);
bool IsDateType(TFieldType type);
// The field type a value of that variant type is stored as; ftUnknown for
// Null.
TFieldType FieldTypeOf(const Variant &value);
