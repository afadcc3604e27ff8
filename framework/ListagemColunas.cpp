#include "ListagemColunas.h"

#include "ListingReport.h"

#include "TDataSet.h"
#include "TField.h"

namespace listagem {

void PreparaPagina(ListingReport &layout)
{
    ::Report &report = layout.Report();
    report.ColumnHeader.HeightMm = 20 * ListingReport::UnitMm;
    report.Main.Detail.HeightMm = 17 * ListingReport::UnitMm;
    layout.HeaderLine->Visible = false;
    if (ReportElement *footerLine = report.PageFooter.Find(QStringLiteral("FooterLine")))
        footerLine->Visible = false;
}

Qt::Alignment Alinhamento(const TDataSet *dataSet, const QString &fieldName, Origem origem)
{
    const TField *field = dataSet ? dataSet->FindField(fieldName) : nullptr;
    if (!field)
        return Qt::AlignLeft;
    switch (field->DataType()) {
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return Qt::AlignRight;
    case ftString:
    case ftDateTime:
        return origem == Origem::GradePacote ? Qt::AlignRight : Qt::AlignLeft;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace listagem
