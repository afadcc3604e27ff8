/*
 * Gives typed and formatted access to one column of a dataset's current record. A field stores
 * settings but no value: reads go through CurrentValue to the dataset, and writes go through
 * SetValue back to it. The Normalize versions turn an assigned value into the field's own type, or
 * into Null, and raise through ConversionError when they cannot. FormatText builds the text for
 * display or for editing, and DisplayText and Text let OnGetText have the last word on it.
 */
#include "TField.h"

#include "Conversions.h"
#include "EditMask.h"
#include "Formatting.h"
#include "TDataSet.h"

#include <cmath>

// Searches the dataset's field list on each call, so the result follows the current field order.
// It is -1 without a dataset or when the list does not hold this field.
int TField::Index() const
{
    if (!DataSet_)
        return -1;
    for (int i = 0; i < DataSet_->FieldCount(); ++i)
        if (DataSet_->Fields(i) == this)
            return i;
    return -1;
}

// Puts back only the settings and hooks; the field's name, data type and dataset stay as they are.
// Visible is the one flag that returns to true.
void TField::ResetSettings()
{
    Size = 0;
    Origin.clear();
    DisplayLabel.clear();
    DisplayFormat.clear();
    EditFormat.clear();
    EditMask.clear();
    Required = false;
    ReadOnly = false;
    Visible = true;
    Tag = 0;
    LookupDataSet = nullptr;
    LookupKeyFields.clear();
    LookupResultField.clear();
    KeyFields.clear();
    OnChange = nullptr;
    OnValidate = nullptr;
    OnGetText = nullptr;
    OnSetText = nullptr;
}

QString TField::DisplayName() const
{
    return DisplayLabel.isEmpty() ? FieldName_ : DisplayLabel;
}

Variant TField::Value() const
{
    return CurrentValue();
}

// Hands out a reference so that the typed getters can look at the value without copying a Variant;
// Value() returns a copy for callers that keep it. Without a dataset the reference is to the
// shared Null.
const Variant &TField::CurrentValue() const
{
    return DataSet_ ? DataSet_->FieldValue(this) : Null;
}

void TField::SetValue(const Variant &value)
{
    // Reading a field without a dataset gives Null, but writing raises, since there is nowhere to
    // keep the value.
    if (!DataSet_)
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(FieldName_));
    DataSet_->SetFieldValue(this, value);
}

Variant TField::OldValue() const
{
    return DataSet_ ? DataSet_->FieldOldValue(this) : Variant();
}

bool TField::Modified() const
{
    return DataSet_ && DataSet_->FieldModified(this);
}

QString TField::AsString() const
{
    return CurrentValue().ToString();
}

std::int64_t TField::AsLargeInt() const
{
    return CurrentValue().ToInt64();
}

double TField::AsFloat() const
{
    return CurrentValue().ToDouble();
}

TDateTime TField::AsDateTime() const
{
    return CurrentValue().ToDateTime();
}

bool TField::AsBoolean() const
{
    return CurrentValue().ToBool();
}

void TField::SetAsString(const QString &value)
{
    SetValue(Variant(value));
}

QString TField::DisplayText() const
{
    QString text = FormatText(true);
    // A text field shows through its edit mask (a CNPJ stored as bare
    // digits shows its dots, slash and dash); it is edited as stored.
    if (!EditMask.isEmpty() && IsStringType(DataType_))
        text = FormatMaskText(EditMask, text);
    // The hook receives the finished text by reference and may replace it. Its last argument tells
    // display text (true) from edit text (false, passed by Text).
    if (OnGetText)
        OnGetText(const_cast<TField *>(this), text, true);
    return text;
}

QString TField::Text() const
{
    QString text = FormatText(false);
    if (OnGetText)
        OnGetText(const_cast<TField *>(this), text, false);
    return text;
}

void TField::SetText(const QString &text)
{
    // OnSetText replaces the assignment altogether: unless the hook sets the value itself, the
    // field keeps its old one.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

Variant TField::Normalize(const Variant &value) const
{
    return value;
}

QString TField::FormatText(bool) const
{
    return AsString();
}

// Callers rely on this raising and never returning; otherwise the Normalize versions would go on
// and use a value that was not parsed. The three texts go into one arg() call, so a "%2" typed by
// the user is not taken for a placeholder.
void TField::ConversionError(const QString &what, const QString &text) const
{
    DatabaseError(
        QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(text, what, DisplayName()));
}

namespace {

// Texts assigned to typed fields: blank means Null.
bool isBlankText(const Variant &value)
{
    // Only values held as text can be blank, so a number 0 is never mistaken for Null.
    return value.GetType() == Variant::Type::String && value.ToString().trimmed().isEmpty();
}

} // namespace

QString TStringField::AsString() const
{
    // Text that is held as such is returned directly; Null and other types take the general
    // conversion.
    const Variant &v = CurrentValue();
    if (const QString *text = v.Held<QString>())
        return *text;
    return v.ToString();
}

Variant TStringField::Normalize(const Variant &value) const
{
    if (value.IsNull())
        return value;
    const QString text = value.ToString();
    // Empty text is stored as Null, but text of spaces is kept, unlike in the numeric, date and
    // boolean fields, where it also means Null.
    return text.isEmpty() ? Variant() : Variant(text);
}

std::int64_t TIntegerField::AsLargeInt() const
{
    const Variant &v = CurrentValue();
    if (const std::int64_t *n = v.Held<std::int64_t>())
        return *n;
    return v.ToInt64();
}

Variant TIntegerField::Normalize(const Variant &value) const
{
    if (value.IsNull() || isBlankText(value))
        return Variant();
    if (value.GetType() == Variant::Type::String) {
        std::int64_t n = 0;
        // Text must parse as a whole number: "12" gives 12, while "abc" raises with the field's
        // display name in the message.
        if (!TryStrToInt64(value.ToString(), n))
            ConversionError(QStringLiteral("integer"), value.ToString());
        return Variant(n);
    }
    return Variant(value.ToInt64());
}

QString TIntegerField::FormatText(bool display) const
{
    const Variant &v = CurrentValue();
    if (v.IsNull())
        return {};
    // The condition groups as (display || EditFormat.isEmpty()), so edit text falls back to
    // DisplayFormat when there is no EditFormat. With neither mask, the plain number is shown.
    const QString &mask = display || EditFormat.isEmpty() ? DisplayFormat : EditFormat;
    return mask.isEmpty() ? v.ToString() : FormatFloat(mask, v.ToDouble());
}

double TFloatField::AsFloat() const
{
    const Variant &v = CurrentValue();
    if (const double *d = v.Held<double>())
        return *d;
    return v.ToDouble();
}

std::int64_t TFloatField::AsLargeInt() const
{
    const Variant &v = CurrentValue();
    if (const double *d = v.Held<double>())
        return std::llround(*d);
    return v.ToInt64();
}

QString TFloatField::AsString() const
{
    const Variant &v = CurrentValue();
    // Null becomes empty text here, so it can be told apart from a real 0.
    return v.IsNull() ? QString() : FloatToStr(v.ToDouble());
}

Variant TFloatField::Normalize(const Variant &value) const
{
    if (value.IsNull() || isBlankText(value))
        return Variant();
    if (value.GetType() == Variant::Type::String) {
        double d = 0.0;
        if (!TryStrToFloat(value.ToString(), d))
            ConversionError(QStringLiteral("floating point"), value.ToString());
        return Variant(d);
    }
    // Binary data is refused outright, before the general numeric conversion below is tried on it.
    if (value.GetType() == Variant::Type::Blob)
        ConversionError(QStringLiteral("floating point"), value.ToString());
    return Variant(value.ToDouble());
}

QString TFloatField::FormatText(bool display) const
{
    const Variant &v = CurrentValue();
    if (v.IsNull())
        return {};
    const QString &mask = display || EditFormat.isEmpty() ? DisplayFormat : EditFormat;
    return mask.isEmpty() ? FloatToStr(v.ToDouble()) : FormatFloat(mask, v.ToDouble());
}

QString TDateTimeField::AsString() const
{
    const Variant &v = CurrentValue();
    return v.IsNull() ? QString() : DateTimeToStr(v.ToDateTime());
}

Variant TDateTimeField::Normalize(const Variant &value) const
{
    if (value.IsNull() || isBlankText(value))
        return Variant();
    TDateTime d;
    if (value.GetType() == Variant::Type::String) {
        if (!TryStrToDateTime(value.ToString(), d))
            ConversionError(QStringLiteral("date and time"), value.ToString());
    } else if (value.GetType() == Variant::Type::DateTime || value.IsNumeric()) {
        d = value.ToDateTime();
    } else {
        ConversionError(QStringLiteral("date and time"), value.ToString());
    }
    // A date-only field drops the time of day, so two values from the same day are stored as
    // equal.
    return Variant(DataType() == ftDate ? d.DatePart() : d);
}

QString TDateTimeField::FormatText(bool display) const
{
    const Variant &v = CurrentValue();
    if (v.IsNull())
        return {};
    // Only the display text uses a mask. The edit text takes the standard form, which for a
    // date-only field leaves out the time.
    if (display && !DisplayFormat.isEmpty())
        return FormatDateTime(DisplayFormat, v.ToDateTime());
    return DataType() == ftDate ? DateToStr(v.ToDateTime()) : DateTimeToStr(v.ToDateTime());
}

Variant TBooleanField::Normalize(const Variant &value) const
{
    if (value.IsNull() || isBlankText(value))
        return Variant();
    // A failed conversion is raised again as an error that names the field. No return follows the
    // catch because ConversionError does not come back.
    try {
        return Variant(value.ToBool());
    } catch (const EConvertError &) {
        ConversionError(QStringLiteral("boolean"), value.ToString());
    }
}

Variant TBlobField::Normalize(const Variant &value) const
{
    if (value.IsNull())
        return value;
    const QByteArray data = value.ToBlob();
    // Empty data is stored as Null, so a blob field has a single form of "no content".
    return data.isEmpty() ? Variant() : Variant::FromBlob(data);
}

// Follows the same rule as a string field: the value is held as text, empty text becomes Null and
// spaces are kept.
Variant TMemoField::Normalize(const Variant &value) const
{
    if (value.IsNull())
        return value;
    const QString text = value.ToString();
    return text.isEmpty() ? Variant() : Variant(text);
}
