/*
 * Feeds a report from a TDataSet. First, FieldNames and FieldExists open a closed dataset through
 * Opened; Next, Eof and Value do not, and treat a closed one as having no rows, so First has to
 * come before reading.
 */
#include "DataSetPipeline.h"

#include "TDataSet.h"

QString DataSetPipeline::Name() const
{
    return DataSet.Name;
}

TDataSet &DataSetPipeline::Opened() const
{
    if (!DataSet.Active())
        DataSet.Open();
    return DataSet;
}

void DataSetPipeline::First()
{
    Opened().First();
}

void DataSetPipeline::Next()
{
    if (DataSet.Active())
        DataSet.Next();
}

bool DataSetPipeline::Eof() const
{
    return !DataSet.Active() || DataSet.Eof();
}

QStringList DataSetPipeline::FieldNames() const
{
    const TDataSet &dataSet = Opened();
    QStringList names;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        names.append(dataSet.Fields(i)->FieldName());
    return names;
}

bool DataSetPipeline::FieldExists(const QString &field) const
{
    return Opened().FindField(field) != nullptr;
}

ReportValue DataSetPipeline::Value(const QString &field) const
{
    // At the end of the rows, for an unknown field or for a null, the result is a default
    // ReportValue. A blob returns early, without a display text.
    const TField *f = Eof() ? nullptr : DataSet.FindField(field);
    if (!f || f->IsNull())
        return {};
    const TFieldType type = f->DataType();
    ReportValue value;
    if (IsNumericType(type))
        value = ReportValue::FromNumber(f->AsFloat());
    else if (IsDateType(type))
        value = ReportValue::FromDate(f->AsDateTime());
    else if (type == ftBlob)
        return ReportValue::FromBytes(f->AsBlob());
    else
        value.Type = ReportValue::Kind::Text;
    value.Text = f->DisplayText();
    return value;
}
