#pragma once

#include "PageSetup.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

// A generated report: what goes on each page, in millimetres from the
// page's top-left corner, ready to be painted on any device.

struct TextItem
{
    QRectF Rect;
    QString Text;
    QFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool WordWrap = false;
    QColor Color = Qt::black;
    // When set, the text's lines are already broken: line i prints in its
    // own strip this tall from the top of Rect, on every device alike.
    double LineHeightMm = 0;
    // Texts that need the page count are finished once every page exists.
    std::function<QString(int pageCount)> Deferred;
};

struct LineItem
{
    QPointF From;
    QPointF To;
    double WidthMm = 0.2;
    QColor Color = Qt::black;
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

struct ShapeItem
{
    QRectF Rect;
    ShapeKind Kind = ShapeKind::Rectangle;
    double PenWidthMm = 0.2;
    QColor PenColor = Qt::black;
    QColor Fill = Qt::transparent;
};

struct ImageItem
{
    QRectF Rect;
    QImage Image;
    bool KeepAspect = true;
};

using PageItem = std::variant<TextItem, LineItem, ShapeItem, ImageItem>;

struct ReportPage
{
    std::vector<PageItem> Items;

    // The texts of the page in the order the bands printed them.
    QStringList Texts() const;
};

struct ReportDocument
{
    PageSetup Setup;
    std::vector<ReportPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
};
