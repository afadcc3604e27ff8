#pragma once

#include "DataTypes.h"
#include "Variant.h"

#include <QString>

#include <functional>

// A column of a dataset's current record. Reading gives the value of the
// record the dataset is on (the edit buffer while editing); writing is only
// allowed in edit or insert state, runs OnValidate (which may raise to refuse
// the value) and then OnChange. Plain members are settings without side
// effects; accessors do work.
//
// Numbers from the server (NUMBER columns) are TFloatField; texts
// TStringField (an empty text is stored as Null, as the server stores it);
// DATE columns TDateTimeField; BLOB TBlobField and CLOB TMemoField.
class TField
{
public:
    virtual ~TField() = default;
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    TDataSet *DataSet() const { return DataSet_; }
    const QString &FieldName() const { return FieldName_; }
    TFieldType DataType() const { return DataType_; }
    TFieldKind FieldKind() const { return FieldKind_; }
    bool Calculated() const { return FieldKind_ != fkData; }
    // Position in the dataset's field list, from 0.
    int Index() const;
    // Column number in the result, from 1; 0 for calculated and lookup fields.
    int FieldNo() const { return FieldNo_; }
    int Size = 0;
    // The table column the field reads as it stands ("TELVO_VEN.PEDIDO.SITUACAO");
    // empty for an expression and for fields of no table.
    QString Origin;

    // Settings read by controls and by Post.
    QString DisplayLabel;
    QString DisplayFormat;
    QString EditFormat;
    QString EditMask;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    int Tag = 0;

    // DisplayLabel, or the field name when it has none.
    QString DisplayName() const;

    // Lookup fields: the value of LookupResultField in the row of
    // LookupDataSet whose LookupKeyFields equal this dataset's KeyFields.
    TDataSet *LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
    QString KeyFields;

    Variant Value() const;
    void SetValue(const Variant &value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant &value) { SetValue(value); }

    virtual QString AsString() const;
    virtual std::int64_t AsLargeInt() const;
    int AsInteger() const { return static_cast<int>(AsLargeInt()); }
    virtual double AsFloat() const;
    virtual TDateTime AsDateTime() const;
    virtual bool AsBoolean() const;
    QByteArray AsBlob() const { return CurrentValue().ToBlob(); }
    double AsCurrency() const { return AsFloat(); }

    void SetAsString(const QString &value);
    void SetAsInteger(std::int64_t value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsCurrency(double value) { SetValue(Variant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void SetAsBlob(const QByteArray &value) { SetValue(Variant::FromBlob(value)); }

    bool IsNull() const { return CurrentValue().IsNull(); }
    void Clear() { SetValue(Variant()); }

    // The value as stored before this record's pending changes (Null for an
    // inserted record) and the value it will be written with.
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }

    // For large objects: whether the content was assigned while editing.
    bool Modified() const;

    // What a control shows (DisplayText) and edits (Text), through OnGetText
    // when assigned, else DisplayFormat / EditFormat; a text field shows
    // through its EditMask (EditMask.h) and is edited as stored. SetText
    // goes through OnSetText when assigned, else SetAsString.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString &text);

    std::function<void(TField *)> OnChange;
    std::function<void(TField *)> OnValidate;
    std::function<void(TField *, QString &text, bool displayText)> OnGetText;
    std::function<void(TField *, const QString &text)> OnSetText;

protected:
    TField(TFieldType type) : DataType_(type) {}

    // Converts a value to what the field stores; raises EDatabaseError with
    // the field's name when it does not convert.
    virtual Variant Normalize(const Variant &value) const;
    virtual QString FormatText(bool display) const;
    [[noreturn]] void ConversionError(const QString &what, const QString &text) const;
    // The value read without a copy, for the typed readers; valid until the
    // record changes.
    const Variant &CurrentValue() const;

private:
    friend class TDataSet;
    // Puts every setting back as a field made new has it (a default field
    // taken back when its dataset opens again on the same columns).
    void ResetSettings();

    TDataSet *DataSet_ = nullptr;
    QString FieldName_;
    TFieldType DataType_;
    TFieldKind FieldKind_ = fkData;
    int FieldNo_ = 0;
    int Slot_ = -1;
    bool Persistent_ = false;
};

class TStringField : public TField
{
public:
    TStringField() : TField(ftString) {}
    QString AsString() const override;

protected:
    Variant Normalize(const Variant &value) const override;
};

class TIntegerField : public TField
{
public:
    TIntegerField() : TField(ftInteger) {}
    std::int64_t AsLargeInt() const override;

protected:
    Variant Normalize(const Variant &value) const override;
    QString FormatText(bool display) const override;
};

// Numbers; DisplayFormat and EditFormat are FormatFloat masks (EditFormat
// falls back to DisplayFormat).
class TFloatField : public TField
{
public:
    TFloatField(TFieldType type = ftFloat) : TField(type) {}
    QString AsString() const override;
    std::int64_t AsLargeInt() const override;
    double AsFloat() const override;

protected:
    Variant Normalize(const Variant &value) const override;
    QString FormatText(bool display) const override;
};

class TCurrencyField : public TFloatField
{
public:
    TCurrencyField() : TFloatField(ftCurrency) {}
};

// Dates and times; DisplayFormat is a FormatDateTime mask.
class TDateTimeField : public TField
{
public:
    TDateTimeField(TFieldType type = ftDateTime) : TField(type) {}
    QString AsString() const override;

protected:
    Variant Normalize(const Variant &value) const override;
    QString FormatText(bool display) const override;
};

class TDateField : public TDateTimeField
{
public:
    TDateField() : TDateTimeField(ftDate) {}
};

class TBooleanField : public TField
{
public:
    TBooleanField() : TField(ftBoolean) {}

protected:
    Variant Normalize(const Variant &value) const override;
};

class TBlobField : public TField
{
public:
    TBlobField(TFieldType type = ftBlob) : TField(type) {}

protected:
    Variant Normalize(const Variant &value) const override;
};

// Long texts (CLOB): read and written as text.
class TMemoField : public TBlobField
{
public:
    TMemoField() : TBlobField(ftMemo) {}

protected:
    Variant Normalize(const Variant &value) const override;
};
