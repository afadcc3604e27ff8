#pragma once

#include "PageSetup.h"
#include "ReportElements.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ReportPipeline;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    Header,
    GroupHeader,
    Detail,
    GroupFooter,
    Footer,
    Summary,
    PageFooter
};

// A horizontal strip of a page. A band with height 0 does not print.
class ReportBand
{
public:
    explicit ReportBand(BandKind kind, double heightMm = 0) : Kind(kind), HeightMm(heightMm) {}
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    const BandKind Kind;
    double HeightMm = 0;
    bool Visible = true;
    // Checked before the band prints; false skips it for this turn.
    std::function<bool()> PrintWhen;
    // Runs after the band has its place on the page, before its elements.
    std::function<void()> BeforePrint;
    // Runs once the band has printed (not when it was skipped).
    std::function<void()> AfterPrint;

    template <class T> T *Add(const QRectF &rectMm, const QString &name = {})
    {
        auto element = std::make_unique<T>();
        element->Rect = rectMm;
        element->Name = name;
        T *raw = element.get();
        Items.push_back(std::move(element));
        return raw;
    }
    ReportLabel *AddLabel(const QRectF &rectMm, const QString &text, const QString &name = {});
    ReportDataText *AddDataText(const QRectF &rectMm, const QString &field, const QString &format = {},
                                const QString &name = {});

    const std::vector<std::unique_ptr<ReportElement>> &Elements() const { return Items; }
    ReportElement *Find(const QString &name) const;
    bool Remove(const ReportElement *element);
    // The right edge of the rightmost element, 0 when the band is empty.
    double RightmostEdge() const;

private:
    std::vector<std::unique_ptr<ReportElement>> Items;
};

// Rows of the section that share a key, between a header and a footer.
class ReportGroup
{
public:
    explicit ReportGroup(QString fieldName) : FieldName(std::move(fieldName)) {}

    QString FieldName;
    // Replaces the field as the key when set.
    std::function<QString()> Key;
    bool StartNewPage = false;
    ReportBand Header{BandKind::GroupHeader};
    ReportBand Footer{BandKind::GroupFooter};
};

// One pipeline's rows: a detail band per row inside optional groups, and
// sub-reports that print after each row with the rows that belong to it.
class ReportSection
{
public:
    explicit ReportSection(ReportPipeline *pipeline = nullptr) : Pipeline(pipeline) {}
    ReportSection(const ReportSection &) = delete;
    ReportSection &operator=(const ReportSection &) = delete;

    ReportPipeline *Pipeline = nullptr;
    ReportBand Header{BandKind::Header};
    ReportBand Detail{BandKind::Detail, 5};
    ReportBand Footer{BandKind::Footer};
    // For a sub-report: whether its header and footer print without rows.
    bool PrintWhenEmpty = false;
    // For a sub-report: runs before its rows are read for each master row,
    // so that code can point its pipeline at the master's rows.
    std::function<void()> BeforeRows;

    ReportGroup &AddGroup(const QString &fieldName);
    ReportSection &AddSubReport(ReportPipeline *pipeline);

    const std::vector<std::unique_ptr<ReportGroup>> &Groups() const { return GroupList; }
    const std::vector<std::unique_ptr<ReportSection>> &SubReports() const { return SubList; }

    void ForEachBand(const std::function<void(ReportBand &, ReportSection &)> &visit);

private:
    std::vector<std::unique_ptr<ReportGroup>> GroupList;
    std::vector<std::unique_ptr<ReportSection>> SubList;
};

// A banded report over a main pipeline. On each page: page header, (title
// on the first page), column header, the rows, and the page footer at the
// bottom; the summary once after the last row.
class Report
{
public:
    Report() = default;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup Page;
    ReportBand Title{BandKind::Title};
    ReportBand PageHeader{BandKind::PageHeader};
    ReportBand ColumnHeader{BandKind::ColumnHeader};
    ReportSection Main;
    ReportBand Summary{BandKind::Summary};
    ReportBand PageFooter{BandKind::PageFooter};
    // Runs once before generation starts.
    std::function<void()> BeforePrint;
    // The moment printed by the date and time variables; now when unset.
    std::optional<QDateTime> PrintTime;

    // Throws ReportError for the first field or picture that is missing.
    void Validate();
    ReportElement *FindElement(const QString &name);
    // Every band with the section whose rows it prints (the main section for
    // the report's own bands).
    void ForEachBand(const std::function<void(ReportBand &, ReportSection &)> &visit);
};
