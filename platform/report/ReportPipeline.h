#pragma once

#include "TDateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One field value of the current row as a report reads it. Text always holds
// the source's own display text; Number, Date and Bytes hold the typed value
// when Kind says so.
struct ReportValue
{
    enum class Kind { Null, Text, Number, Date, Bytes };

    Kind Type = Kind::Null;
    QString Text;
    double Number = 0.0;
    TDateTime Date;
    QByteArray Bytes;

    bool IsNull() const { return Type == Kind::Null; }

    static ReportValue FromText(const QString &text);
    static ReportValue FromNumber(double number);
    static ReportValue FromDate(TDateTime date);
    static ReportValue FromBytes(const QByteArray &bytes);
};

// The rows a report walks: a dataset, a query, a list in memory. Reports
// only move forward through it; the owner decides what a row is.
class ReportPipeline
{
public:
    virtual ~ReportPipeline() = default;

    virtual QString Name() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual QStringList FieldNames() const = 0;
    virtual bool FieldExists(const QString &field) const;
    // The current row's value; Null at the end of the rows.
    virtual ReportValue Value(const QString &field) const = 0;
};

// Rows held in memory, one QVariant per field: double/int become numbers,
// TDateTime, QDate and QDateTime become dates, QByteArray and QImage bytes,
// anything else text. Used for one-row snapshots, listings and tests.
class MemoryPipeline : public ReportPipeline
{
public:
    MemoryPipeline(QString name, QStringList fields);

    void AddRow(const QVariantList &values);
    void Clear();
    int RowCount() const { return static_cast<int>(Rows.size()); }

    QString Name() const override { return PipelineName; }
    void First() override { Current = 0; }
    void Next() override;
    bool Eof() const override { return Current >= Rows.size(); }
    QStringList FieldNames() const override { return Fields; }
    ReportValue Value(const QString &field) const override;

    // A one-row copy of the current row of any pipeline.
    static MemoryPipeline Snapshot(const ReportPipeline &source);

private:
    QString PipelineName;
    QStringList Fields;
    std::vector<std::vector<ReportValue>> Rows;
    std::size_t Current = 0;
};

ReportValue ToReportValue(const QVariant &value);
