#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// Paper, orientation and margins of a report, in millimetres.
struct PageSetup
{
    QPageSize::PageSizeId Size = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF MarginsMm{10, 10, 10, 10};

    QSizeF PageSizeMm() const;
    // The area inside the margins.
    double PrintableWidthMm() const { return PageSizeMm().width() - MarginsMm.left() - MarginsMm.right(); }
    double PrintableHeightMm() const { return PageSizeMm().height() - MarginsMm.top() - MarginsMm.bottom(); }
    QPageLayout Layout() const;
};
