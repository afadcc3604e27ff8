/*
 * Shows one page of a generated document at a time as an image inside a scroll area. SetReport
 * only remembers the report; Generate lays it out, while SetDocument takes finished pages. Current
 * counts from 1, with 0 for no page. Page and zoom changes end in Redraw, which renders the
 * current page again.
 */
#include "ReportPreview.h"

#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {
// Blank pixels on each side of the page; PixelsPerMm takes them off twice.
constexpr int DeadSpace = 30;
}

ReportPreview::ReportPreview(QWidget *parent) : QScrollArea(parent), PageView(new QLabel)
{
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Window);
    PageView->setAlignment(Qt::AlignCenter);
    PageView->setContentsMargins(DeadSpace, DeadSpace, DeadSpace, DeadSpace);
    setWidget(PageView);
    // The label keeps its own size, so a page larger than the view can be scrolled.
    setWidgetResizable(false);
}

void ReportPreview::SetReport(Report *report)
{
    Source = report;
    Pages = {};
    Generated = false;
    Current = 0;
    Redraw();
}

void ReportPreview::Generate()
{
    if (Generated || !Source)
        return;
    // If this throws, Generated stays false and a later call tries again.
    Pages = GenerateReport(*Source);
    Generated = true;
    Current = 0;
    GoToPage(1);
}

void ReportPreview::SetDocument(ReportDocument document)
{
    Source = nullptr;
    Pages = std::move(document);
    Generated = true;
    // Without this, GoToPage(1) would see no change and return at once when page 1 was already
    // showing.
    Current = 0;
    GoToPage(1);
}

void ReportPreview::GoToPage(int page)
{
    const int target = PageCount() == 0 ? 0 : std::clamp(page, 1, PageCount());
    if (target == Current)
        return;
    Current = target;
    Redraw();
    emit PageChanged(Current);
    emit StatusChanged(StatusText());
}

void ReportPreview::SetZoomMode(ZoomMode mode)
{
    Mode = mode;
    Redraw();
}

void ReportPreview::SetZoomPercent(int percent)
{
    Percent = std::clamp(percent, 5, 800);
    Mode = ZoomMode::Percent;
    Redraw();
}

double ReportPreview::PixelsPerMm() const
{
    const QSizeF page = Pages.Setup.PageSizeMm();
    const QSize room = viewport()->size() - QSize(2 * DeadSpace, 2 * DeadSpace);
    const double screenDpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    switch (Mode) {
    case ZoomMode::WholePage:
        // A4 in a room of 1050 x 891 pixels gives min(5, 3) = 3 per mm. The lower bound covers a
        // view smaller than its margins, where room is negative.
        return std::max(0.1, std::min(room.width() / page.width(), room.height() / page.height()));
    case ZoomMode::PageWidth:
        return std::max(0.1, room.width() / page.width());
    case ZoomMode::Percent:
        break;
    }
    return screenDpi / 25.4 * Percent / 100.0;
}

QString ReportPreview::StatusText() const
{
    if (!Generated)
        return {};
    return QString("Página %1 de %2").arg(Current).arg(PageCount());
}

void ReportPreview::PrintTo(QPrinter &printer)
{
    PrintDocument(Pages, printer);
}

void ReportPreview::SaveAsPdf(const QString &path)
{
    WritePdf(Pages, path);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A fixed percentage does not depend on the size of the view.
    if (Mode != ZoomMode::Percent)
        Redraw();
}

void ReportPreview::Redraw()
{
    if (Current < 1) {
        PageView->clear();
        PageView->adjustSize();
        return;
    }
    // Pages are indexed from 0 here, and the scale goes over as dots per inch: 3 pixels per mm
    // make 76.2.
    const QImage image = RenderPageImage(Pages, Current - 1, PixelsPerMm() * 25.4);
    PageView->setPixmap(QPixmap::fromImage(image));
    PageView->adjustSize();
}
