/*
 * Lays out a run-time listing in units of 1/96 inch, converted to millimetres when each rectangle
 * is made. The constructor places the fixed header and footer elements for the portrait width.
 * AddColumn then adds a caption and a data text per column, and calls TurnToLandscape when the
 * width runs out. Elements set against the right edge are placed once, so a change of page width
 * has to move them as TurnToLandscape does.
 */
#include "ListingReport.h"

namespace {

constexpr double U = ListingReport::UnitMm;

QRectF Units(double left, double top, double width, double height)
{
    return QRectF(left * U, top * U, width * U, height * U);
}

} // namespace

ListingReport::ListingReport()
{
    Body.PageHeader.HeightMm = 66 * U;
    Body.ColumnHeader.HeightMm = 20 * U;
    Body.Main.Detail.HeightMm = 17 * U;
    Body.PageFooter.HeightMm = 24 * U;
    // A4 portrait with 10 mm margins leaves 190 mm, about 718 units.
    const double width = BandWidth();

    Logo = Body.PageHeader.Add<ReportImage>(Units(0, 2, 160, 56), "Logo");
    Title = Body.PageHeader.AddLabel(Units(170, 30, width - 170, 28), "Título do Relatório", "Title");
    Title->Alignment = Qt::AlignRight | Qt::AlignBottom;
    Title->Font = QFont("Arial", 14, QFont::Bold);
    HeaderLine = Body.PageHeader.Add<ReportLine>(Units(0, 63, width, 0), "HeaderLine");

    // No member points to this line; TurnToLandscape finds it by its name, so the two strings must
    // stay equal.
    Body.PageFooter.Add<ReportLine>(Units(0, 2, width, 0), "FooterLine");
    FooterCaption = Body.PageFooter.AddLabel(Units(0, 6, 250, 16), "", "FooterCaption");
    PrintedAtLabel = Body.PageFooter.AddLabel(Units(400, 6, 60, 16), "Emissão:", "PrintedAtLabel");
    PrintedAt = Body.PageFooter.Add<ReportSystemText>(Units(460, 6, 140, 16), "PrintedAt");
    PrintedAt->Kind = SystemVariable::PrintDateTime;
    PrintedAt->DisplayFormat = "dd/mm/yyyy hh:nn:ss";
    PageLabel = Body.PageFooter.AddLabel(Units(width - 110, 6, 60, 16), "Página:", "PageLabel");
    PageNumber = Body.PageFooter.Add<ReportSystemText>(Units(width - 50, 6, 50, 16), "PageNumber");
    PageNumber->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    for (ReportTextElement *text :
         {static_cast<ReportTextElement *>(FooterCaption), static_cast<ReportTextElement *>(PrintedAtLabel),
          static_cast<ReportTextElement *>(PrintedAt), static_cast<ReportTextElement *>(PageLabel),
          static_cast<ReportTextElement *>(PageNumber)})
        text->Font = QFont("Arial", 8);
}

// With columns 100 wide, the first spans 1 to 101 and the second 111 to 211. The seventh would end
// at 761, past the 718 of portrait, and turns the page; the tenth would end at 1091, past the 1046
// of landscape, and is refused.
bool ListingReport::AddColumn(const ListingColumn &column)
{
    // Read before the new caption joins the band, or the column would be measured against itself.
    const double rightmost = Body.ColumnHeader.RightmostEdge() / U;
    const double left = Columns == 0 ? FirstLeft : rightmost + Gap;

    auto *caption = Body.ColumnHeader.AddLabel(Units(left, 2, column.Width, 16), column.Caption);
    caption->Font.setBold(true);
    caption->Alignment = column.Alignment | Qt::AlignVCenter;
    auto *data = Body.Main.Detail.AddDataText(Units(left, 1, column.Width, 15), column.FieldName,
                                              column.DisplayFormat);
    data->Alignment = column.Alignment | Qt::AlignVCenter;

    const double right = left + column.Width;
    if (BandWidth() < right && Body.Page.Orientation == QPageLayout::Portrait)
        TurnToLandscape();
    // BandWidth is worked out anew from the page, so this test sees the landscape width if the
    // page has just turned.
    if (BandWidth() < right) {
        // Caption and data text go together, so a refused column leaves no heading without values,
        // and Columns stays as it was.
        Body.ColumnHeader.Remove(caption);
        Body.Main.Detail.Remove(data);
        return false;
    }
    ++Columns;
    return true;
}

void ListingReport::TurnToLandscape()
{
    // Taken before the orientation changes, since the gain is the difference between the two
    // printable widths.
    const double before = Body.Page.PrintableWidthMm();
    Body.Page.Orientation = QPageLayout::Landscape;
    const double gained = Body.Page.PrintableWidthMm() - before;
    Turned = true;
    // These keep their width and shift; the logo and the footer caption stay at the left.
    for (ReportElement *moved :
         {static_cast<ReportElement *>(PrintedAtLabel), static_cast<ReportElement *>(PrintedAt),
          static_cast<ReportElement *>(PageLabel), static_cast<ReportElement *>(PageNumber)})
        moved->Rect.translate(gained, 0);
    // The title and the lines follow the band's right edge.
    for (ReportElement *stretched :
         {static_cast<ReportElement *>(Title), static_cast<ReportElement *>(HeaderLine),
          Body.PageFooter.Find("FooterLine")})
        stretched->Rect.setRight(stretched->Rect.right() + gained);
}
