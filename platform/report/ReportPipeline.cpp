/*
 * Turns variants into typed report values with a display text, and walks rows kept in memory.
 * ToReportValue picks the kind once, when a row is added; from then on Value hands out copies from
 * the row under the cursor. Snapshot freezes one row of another pipeline, so it can still be read
 * after that pipeline moves on.
 */
#include "ReportPipeline.h"

#include "Formatting.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>

ReportValue ReportValue::FromText(const QString &text)
{
    ReportValue v;
    v.Type = Kind::Text;
    v.Text = text;
    return v;
}

ReportValue ReportValue::FromNumber(double number)
{
    ReportValue v;
    v.Type = Kind::Number;
    v.Number = number;
    v.Text = FloatToStr(number);
    return v;
}

ReportValue ReportValue::FromDate(TDateTime date)
{
    ReportValue v;
    v.Type = Kind::Date;
    v.Date = date;
    v.Text = DateTimeToStr(date);
    return v;
}

// Text stays empty, so all rows get the same key when grouped by such a field.
ReportValue ReportValue::FromBytes(const QByteArray &bytes)
{
    ReportValue v;
    v.Type = Kind::Bytes;
    v.Bytes = bytes;
    return v;
}

bool ReportPipeline::FieldExists(const QString &field) const
{
    return FieldNames().contains(field, Qt::CaseInsensitive);
}

ReportValue ToReportValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // A custom type gets its id at run time and cannot be a case label, so it is tested before the
    // switch.
    if (value.metaType() == QMetaType::fromType<TDateTime>())
        return ReportValue::FromDate(value.value<TDateTime>());
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Whole numbers above 2^53 may lose their last digits here.
        return ReportValue::FromNumber(value.toDouble());
    case QMetaType::QDate:
        return ReportValue::FromDate(TDateTime::FromQDate(value.toDate()));
    case QMetaType::QDateTime:
        return ReportValue::FromDate(TDateTime::FromQDateTime(value.toDateTime()));
    case QMetaType::QByteArray:
        return ReportValue::FromBytes(value.toByteArray());
    case QMetaType::QImage: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        value.value<QImage>().save(&buffer, "PNG");
        return ReportValue::FromBytes(bytes);
    }
    default:
        // Booleans end up here too, as "true" or "false".
        return ReportValue::FromText(value.toString());
    }
}

MemoryPipeline::MemoryPipeline(QString name, QStringList fields)
    : PipelineName(std::move(name)), Fields(std::move(fields))
{}

void MemoryPipeline::AddRow(const QVariantList &values)
{
    std::vector<ReportValue> row;
    row.reserve(Fields.size());
    // Gives the row exactly one value per field, which Value relies on when indexing: missing
    // values become Null, surplus ones are dropped.
    for (int i = 0; i < Fields.size(); ++i)
        row.push_back(i < values.size() ? ToReportValue(values[i]) : ReportValue());
    Rows.push_back(std::move(row));
}

void MemoryPipeline::Clear()
{
    Rows.clear();
    Current = 0;
}

void MemoryPipeline::Next()
{
    // Stops one past the last row, so further calls change nothing.
    if (Current < Rows.size())
        ++Current;
}

ReportValue MemoryPipeline::Value(const QString &field) const
{
    if (Eof())
        return {};
    for (int i = 0; i < Fields.size(); ++i) {
        if (Fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return Rows[Current][i];
    }
    return {};
}

MemoryPipeline MemoryPipeline::Snapshot(const ReportPipeline &source)
{
    MemoryPipeline copy(source.Name(), source.FieldNames());
    // At the end of the source the copy gets no row either, so its fields read as Null.
    if (!source.Eof()) {
        std::vector<ReportValue> row;
        for (const QString &field : copy.Fields)
            row.push_back(source.Value(field));
        copy.Rows.push_back(std::move(row));
    }
    return copy;
}
