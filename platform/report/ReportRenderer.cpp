/*
 * Turns laid-out pages, measured in millimetres, into paint calls on a screen image, a PDF or a
 * printer. PaintPage is the common path: it hands a page's items in list order to PagePainter, so
 * a later item covers an earlier one. RenderPageImage runs it on a single image, while WritePdf
 * and PrintDocument go through PaintPages for a range. Those two clear the margins in a copy of
 * the page setup, because item positions count from the paper's corner.
 */
#include "ReportRenderer.h"

#include "FixedPitchText.h"
#include "ReportError.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The visitor behind std::visit in PaintPage, with one overload per item type. It is used as a
// const object, so the font cache has to be mutable.
struct PagePainter
{
    QPainter &Painter;
    double DotsPerMm;
    // Each font met on the page with its glyphs when it is fixed-pitch; a
    // page has a few fonts, often taking turns.
    mutable std::vector<std::pair<QFont, std::optional<FixedPitchText>>> Fonts;

    QRectF ToDevice(const QRectF &mm) const
    {
        // At 600 dpi DotsPerMm is about 23.62, so 10 mm becomes about 236 dots.
        return QRectF(mm.x() * DotsPerMm, mm.y() * DotsPerMm, mm.width() * DotsPerMm,
                      mm.height() * DotsPerMm);
    }
    QPointF ToDevice(const QPointF &mm) const { return mm * DotsPerMm; }
    QPen Pen(const QColor &color, double widthMm) const
    {
        QPen pen(color);
        // A line thinner than one dot is raised to one: 0.1 mm at 96 dpi would be 0.38 dots.
        pen.setWidthF(std::max(1.0, widthMm * DotsPerMm));
        return pen;
    }

    void operator()(const TextItem &item) const
    {
        const QRectF rect = ToDevice(item.Rect);
        // The clip below narrows whatever clip is in force, so without the matching restore() the
        // next text would be clipped to this rectangle too.
        Painter.save();
        Painter.setClipRect(rect, Qt::IntersectClip);
        Painter.setFont(item.Font);
        Painter.setPen(item.Color);
        int flags = static_cast<int>(item.Alignment);
        if (item.WordWrap)
            flags |= Qt::TextWordWrap;
        // The run is laid out from the target rectangle itself, so it is drawn with no further
        // offset.
        if (const FixedPitchText *fixed = FixedPitchFor(item)) {
            Painter.drawGlyphRun(QPointF(), fixed->Line(rect, item.Alignment, item.Text));
        } else if (item.LineHeightMm > 0) {
            const QStringList lines = item.Text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Each line gets a strip of its own, whatever the font's line spacing: with top 20
                // and height 5, the third line starts at 30 mm. Lines below item.Rect are cut by
                // the clip.
                const QRectF strip(item.Rect.left(), item.Rect.top() + i * item.LineHeightMm,
                                   item.Rect.width(), item.LineHeightMm);
                Painter.drawText(ToDevice(strip), flags, lines[i]);
            }
        } else {
            Painter.drawText(rect, flags, item.Text);
        }
        Painter.restore();
    }

    // Returns null when the text has to go through drawText. The pointer leads into Fonts, and a
    // later insert may move it, so use it before the next call.
    const FixedPitchText *FixedPitchFor(const TextItem &item) const
    {
        if (item.WordWrap || item.LineHeightMm > 0 || !FixedPitchText::Covers(item.Text, item.Alignment))
            return nullptr;
        auto known =
            std::find_if(Fonts.begin(), Fonts.end(), [&](const auto &f) { return f.first == item.Font; });
        // A font that gives no glyphs is remembered as well, so For() runs once per font and page.
        if (known == Fonts.end())
            known = Fonts.insert(Fonts.end(), {item.Font, FixedPitchText::For(item.Font, Painter.device())});
        return known->second ? &*known->second : nullptr;
    }

    void operator()(const LineItem &item) const
    {
        Painter.setPen(Pen(item.Color, item.WidthMm));
        Painter.drawLine(ToDevice(item.From), ToDevice(item.To));
    }

    void operator()(const ShapeItem &item) const
    {
        const QRectF rect = ToDevice(item.Rect);
        // Zero width means no outline; Pen() would raise it to a visible one-dot line.
        Painter.setPen(item.PenWidthMm > 0 ? Pen(item.PenColor, item.PenWidthMm) : QPen(Qt::NoPen));
        Painter.setBrush(item.Fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(item.Fill));
        switch (item.Kind) {
        case ShapeKind::Rectangle:
            Painter.drawRect(rect);
            break;
        case ShapeKind::RoundedRectangle:
            Painter.drawRoundedRect(rect, 2 * DotsPerMm, 2 * DotsPerMm);
            break;
        case ShapeKind::Ellipse:
            Painter.drawEllipse(rect);
            break;
        }
        Painter.setBrush(Qt::NoBrush);
    }

    void operator()(const ImageItem &item) const
    {
        QRectF target = ToDevice(item.Rect);
        if (item.KeepAspect && !item.Image.isNull()) {
            // The picture shrinks or grows to fit and stays at the top left: 200x100 pixels in a
            // 50x50 box fill 50x25.
            const QSizeF fitted = QSizeF(item.Image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.topLeft(), fitted);
        }
        Painter.drawImage(target, item.Image);
    }
};

// Paints pages from..to, zero-based and inclusive; both must be valid indexes, as nothing here
// checks them.
void PaintPages(const ReportDocument &document, QPagedPaintDevice &device, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError("Não foi possível iniciar a impressão.");
    for (int i = from; i <= to; ++i) {
        // The device starts with its first page open, so a new page is asked for only between
        // pages.
        if (i > from)
            device.newPage();
        PaintPage(painter, document.Pages[i]);
    }
    painter.end();
}

} // namespace

void PaintPage(QPainter &painter, const ReportPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The horizontal resolution scales both axes. A fresh PagePainter for each page also starts a
    // fresh font cache.
    const PagePainter paint{painter, painter.device()->logicalDpiX() / 25.4, {}};
    for (const auto &item : page.Items)
        std::visit(paint, item);
    painter.restore();
}

// An index outside the document gives a blank white page. A4 at 96 dpi makes 794x1123 pixels.
QImage RenderPageImage(const ReportDocument &document, int pageIndex, double dpi)
{
    const QSizeF mm = document.Setup.PageSizeMm();
    const double dotsPerMm = dpi / 25.4;
    QImage image(QSize(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    // PaintPage takes its scale from the image's resolution, so this must be set before a painter
    // opens on it.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < document.PageCount()) {
        QPainter painter(&image);
        PaintPage(painter, document.Pages[pageIndex]);
    }
    return image;
}

void WritePdf(const ReportDocument &document, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            QString("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    {
        // The enclosing block destroys the writer before commit() closes the file it writes to.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        PageSetup setup = document.Setup;
        setup.MarginsMm = {};
        writer.setPageLayout(setup.Layout());
        writer.setCreator("Boletim");
        if (document.PageCount() > 0)
            PaintPages(document, writer, 0, document.PageCount() - 1);
    }
    if (!file.commit())
        throw ReportError(
            QString("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

void PrintDocument(const ReportDocument &document, QPrinter &printer)
{
    if (document.PageCount() == 0)
        return;
    printer.setFullPage(true);
    PageSetup setup = document.Setup;
    setup.MarginsMm = {};
    printer.setPageLayout(setup.Layout());
    int from = 0;
    int to = document.PageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The printer's pages count from 1. Asking for 2 to 4 of a 3-page document gives indexes 1
        // to 2; a start past the end prints the last page, and no end page means up to the last.
        from = std::clamp(printer.fromPage() - 1, 0, to);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : to, from, to);
    }
    PaintPages(document, printer, from, to);
}
