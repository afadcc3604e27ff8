#pragma once

#include "ReportDocument.h"

#include <QScrollArea>

class QLabel;
class QPrinter;
class Report;

// The page viewer a preview window embeds: generates its report once, shows
// one page at a time with zoom, prints and saves as PDF. Its scroll bars are
// the ordinary QScrollArea ones, for windows that drive them by keys.
class ReportPreview : public QScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { WholePage, PageWidth, Percent };

    explicit ReportPreview(QWidget *parent = nullptr);

    // The report is not owned; setting one drops pages generated before.
    void SetReport(Report *report);
    // Generates the pages the first time only; throws ReportError.
    void Generate();
    // Shows pages laid out elsewhere (a text-mode print) in place of a
    // report's.
    void SetDocument(ReportDocument document);
    bool IsGenerated() const { return Generated; }
    const ReportDocument &Document() const { return Pages; }

    int PageCount() const { return Pages.PageCount(); }
    int CurrentPage() const { return Current; }
    // Any number is accepted and brought into 1..PageCount.
    void GoToPage(int page);
    void FirstPage() { GoToPage(1); }
    void PriorPage() { GoToPage(Current - 1); }
    void NextPage() { GoToPage(Current + 1); }
    void LastPage() { GoToPage(PageCount()); }

    void SetZoomMode(ZoomMode mode);
    void SetZoomPercent(int percent);
    ZoomMode Zoom() const { return Mode; }
    int ZoomPercent() const { return Percent; }
    // Screen pixels per millimetre at the current zoom.
    double PixelsPerMm() const;

    QString StatusText() const;

    // Prints the pages to a printer set up by the caller (its page range
    // honoured).
    void PrintTo(QPrinter &printer);
    // Throws ReportError; no file is left when it fails.
    void SaveAsPdf(const QString &path);

signals:
    void PageChanged(int page);
    void StatusChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Report *Source = nullptr;
    ReportDocument Pages;
    bool Generated = false;
    int Current = 0;
    ZoomMode Mode = ZoomMode::PageWidth;
    int Percent = 100;
    QLabel *PageView = nullptr;

    void Redraw();
};
