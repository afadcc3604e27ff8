#pragma once

#include "ReportModel.h"

#include <QImage>
#include <QString>

class ReportPipeline;

// One printed column of a run-time listing, as a grid column describes it.
// Width is in listing units (1/96 inch, the unit of grid column widths).
struct ListingColumn
{
    QString Caption;
    QString FieldName;
    int Width = 100;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString DisplayFormat;
};

// A listing made at run time: A4 portrait, 10 mm margins; a page header with
// the logo at the left, the title at the right and a line; a column-header
// band and a detail band filled by AddColumn; a page footer with a caption,
// "Emissão:" with the print date and time and "Página:" with the page number.
class ListingReport
{
public:
    static constexpr double UnitMm = 25.4 / 96.0;
    static constexpr int FirstLeft = 1;
    static constexpr int Gap = 10;

    ListingReport();

    ::Report &Report() { return Body; }
    void SetPipeline(ReportPipeline *rows) { Body.Main.Pipeline = rows; }

    // Places a column 10 units right of the rightmost one (the first at 1).
    // A column that does not fit turns a portrait page to landscape once,
    // moving the footer's date and page texts right by the width gained; a
    // column that does not fit even then is left out (returns false).
    bool AddColumn(const ListingColumn &column);
    int ColumnCount() const { return Columns; }
    bool TurnedToLandscape() const { return Turned; }
    // The band width in listing units.
    double BandWidth() const { return Body.Page.PrintableWidthMm() / UnitMm; }

    ReportImage *Logo = nullptr;
    ReportLabel *Title = nullptr;
    ReportLine *HeaderLine = nullptr;
    ReportLabel *FooterCaption = nullptr;
    ReportLabel *PrintedAtLabel = nullptr;
    ReportSystemText *PrintedAt = nullptr;
    ReportLabel *PageLabel = nullptr;
    ReportSystemText *PageNumber = nullptr;

private:
    ::Report Body;
    int Columns = 0;
    bool Turned = false;

    void TurnToLandscape();
};
