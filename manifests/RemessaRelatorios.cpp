/*
 * Lays out the title block and the footer that the shipment reports share, in millimetres, on the
 * page bands of the report it is given.
 */
#include "RemessaRelatorios.h"

#include "ReportModel.h"

namespace remessa {

ReportLabel *CabecalhoRemessa(Report &r, const char *titulo, double esquerdaMm)
{
    // The width is read now, so the page's size and margins must be set before the call.
    const double largura = r.Page.PrintableWidthMm();
    r.PageHeader.AddLabel({esquerdaMm, 2, largura - esquerdaMm, 8}, QString::fromUtf8(titulo))
        ->Font.setPointSize(13);
    r.PageHeader.AddLabel({esquerdaMm, 12, 20, 5}, QStringLiteral("Remessa:"));
    // This label starts without text; the caller fills it through the returned pointer.
    return r.PageHeader.AddLabel({esquerdaMm + 20, 12, 40, 5}, {}, QStringLiteral("lblRemessa"));
}

void RodapeEmissao(Report &r)
{
    const double largura = r.Page.PrintableWidthMm();
    r.PageFooter.HeightMm = 6;
    r.PageFooter.AddLabel({0, 0, 16, 5}, QStringLiteral("Emissão:"));
    auto *emissao = r.PageFooter.Add<ReportSystemText>({16, 0, 40, 5});
    emissao->Kind = SystemVariable::PrintDateTime;
    emissao->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    r.PageFooter.AddLabel({largura - 30, 0, 12, 5}, QStringLiteral("Pag.:"));
    // Starting at largura - 18 with a width of 18, the number ends at the right margin.
    auto *pagina = r.PageFooter.Add<ReportSystemText>({largura - 18, 0, 18, 5});
    pagina->Kind = SystemVariable::PageNumber;
    pagina->Alignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace remessa
