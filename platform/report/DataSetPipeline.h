#pragma once

#include "ReportPipeline.h"

class TDataSet;

// A dataset as a report's rows. The report moves the dataset itself, so a
// detail query linked to it through a data source follows each row. Values
// are typed from the field: numbers, dates, large objects as bytes (images),
// long texts and the rest as text; Text is always the field's DisplayText,
// so its DisplayFormat and OnGetText show as they do on screen.
class DataSetPipeline : public ReportPipeline
{
public:
    explicit DataSetPipeline(TDataSet &dataSet) : DataSet(dataSet) {}

    QString Name() const override;
    // A closed dataset is opened when the report first needs it (checking
    // its fields or going to its first record), since its fields exist only
    // while it is open.
    void First() override;
    void Next() override;
    bool Eof() const override;
    QStringList FieldNames() const override;
    bool FieldExists(const QString &field) const override;
    ReportValue Value(const QString &field) const override;

private:
    TDataSet &Opened() const;

    TDataSet &DataSet;
};
