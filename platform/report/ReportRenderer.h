#pragma once

#include "ReportDocument.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

// Paints one page with the painter's origin at the paper's top-left corner,
// scaled to the device's resolution. Texts are clipped to their rectangles.
void PaintPage(QPainter &painter, const ReportPage &page);

// One page as an image at the given resolution, on white paper.
QImage RenderPageImage(const ReportDocument &document, int pageIndex, double dpi);

// Writes every page to a PDF file. The file appears only when complete;
// throws ReportError (nothing left on disk) when it cannot be written.
void WritePdf(const ReportDocument &document, const QString &path);

// Prints to a configured printer, honouring its page range.
void PrintDocument(const ReportDocument &document, QPrinter &printer);
