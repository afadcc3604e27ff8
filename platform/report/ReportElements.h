#pragma once

#include "ReportDocument.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class ReportPipeline;
class ReportSection;

// What an element may read while its band prints.
struct ProduceContext
{
    int PageNumber = 0;
    QDateTime PrintTime;
    // The row the band prints: its section's current row (for a group or
    // sub-report footer, the last row of what it closes).
    const ReportPipeline *Pipeline = nullptr;
};

// Something placed in a band; Rect is in millimetres from the band's
// top-left corner.
class ReportElement
{
public:
    virtual ~ReportElement() = default;

    QString Name;
    QRectF Rect;
    bool Visible = true;
    int Tag = 0;
    // Runs each time the element is about to print; code sets texts here.
    std::function<void()> BeforePrint;

    virtual void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) = 0;
    // Throws ReportError when the element refers to something that is not
    // there (a field of its pipeline, a picture).
    virtual void Check(const ReportPipeline *defaultPipeline) const;
};

class ReportTextElement : public ReportElement
{
public:
    QFont Font{"Arial", 9};
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool WordWrap = false;
    QColor Color = Qt::black;
    // Grows downwards to hold its whole text, wrapped to its width (Rect's
    // height is the least it takes); its band grows with it, and what does
    // not fit on the page goes on at the top of the next.
    bool Stretch = false;

    void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) override;

    // A stretching text's lines as they print at its width, the height of
    // one line and the height `count` lines take (the first line sits where
    // a one-line text would), in millimetres.
    QStringList Lines(const ProduceContext &context) const;
    double LineHeightMm() const;
    double LinesHeightMm(qsizetype count) const;
    // Prints lines one under the other from topMm below the band's origin.
    void ProduceLines(const QStringList &lines, double topMm, QPointF origin,
                      std::vector<PageItem> &out) const;

protected:
    virtual QString TextFor(const ProduceContext &context) const = 0;
    TextItem MakeItem(QPointF origin, const QString &text) const;
};

class ReportLabel : public ReportTextElement
{
public:
    QString Text;

protected:
    QString TextFor(const ProduceContext &) const override { return Text; }
};

// A field of a pipeline, through a display mask (number or date) when set.
class ReportDataText : public ReportTextElement
{
public:
    QString FieldName;
    QString DisplayFormat;
    // Another pipeline than the band's own, such as the master row in the
    // header of a detail report.
    ReportPipeline *Pipeline = nullptr;

    void Check(const ReportPipeline *defaultPipeline) const override;

protected:
    QString TextFor(const ProduceContext &context) const override;
};

enum class SystemVariable { PageNumber, PageCount, PageNumberOfCount, PrintDate, PrintTime, PrintDateTime };

// DisplayFormat: a date mask for the date and time kinds; for
// PageNumberOfCount a text with %1 (page) and %2 (count), "%1/%2" by default.
class ReportSystemText : public ReportTextElement
{
public:
    SystemVariable Kind = SystemVariable::PageNumber;
    QString DisplayFormat;

    void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) override;

protected:
    QString TextFor(const ProduceContext &context) const override;
};

enum class CalcKind { Sum, Count };

// A sum or count over the detail rows of a section (the report's main rows
// unless Source says otherwise), since the band that holds it last printed:
// in a group footer the group's rows, in a page footer the page's, in the
// summary all of them. Count without a field counts rows, with a field the
// rows where it is not null.
class ReportCalc : public ReportTextElement
{
public:
    CalcKind Kind = CalcKind::Sum;
    QString FieldName;
    QString DisplayFormat;
    ReportSection *Source = nullptr;

    void Check(const ReportPipeline *defaultPipeline) const override;
    void Accumulate(const ReportPipeline &row);
    void Reset();
    double Result() const { return Kind == CalcKind::Sum ? Total : Count; }

protected:
    QString TextFor(const ProduceContext &context) const override;

private:
    double Total = 0.0;
    int Count = 0;
};

// A picture, or the image bytes of a field when FieldName is set. An empty
// field prints nothing.
class ReportImage : public ReportElement
{
public:
    QImage Picture;
    QString FieldName;
    ReportPipeline *Pipeline = nullptr;
    bool KeepAspect = true;

    void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) override;
    void Check(const ReportPipeline *defaultPipeline) const override;
    // Loads a picture file; throws ReportError when it cannot be read.
    void LoadPicture(const QString &path);
};

// A line along the top edge (horizontal) or the left edge (vertical) of Rect.
class ReportLine : public ReportElement
{
public:
    Qt::Orientation Orientation = Qt::Horizontal;
    double WidthMm = 0.2;
    QColor Color = Qt::black;

    void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) override;
};

class ReportShape : public ReportElement
{
public:
    ShapeKind Kind = ShapeKind::Rectangle;
    double PenWidthMm = 0.2;
    QColor PenColor = Qt::black;
    QColor Fill = Qt::transparent;

    void Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out) override;
};
