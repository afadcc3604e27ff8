/*
 * Prepares the listing page and works out, from a data grid and its dataset, the columns to print
 * and how their values align.
 */
#include "ListagemColunas.h"

#include "ListingReport.h"

#include "DBGrids.h"
#include "DataSetModel.h"
#include "TDataSet.h"
#include "TField.h"

namespace listagem {

void PreparaPagina(ListingReport &layout)
{
    ::Report &report = layout.Report();
    report.ColumnHeader.HeightMm = 20 * ListingReport::UnitMm;
    report.Main.Detail.HeightMm = 17 * ListingReport::UnitMm;
    layout.HeaderLine->Visible = false;
    // A layout without this element is accepted, unlike HeaderLine, which must exist.
    if (ReportElement *footerLine = report.PageFooter.Find(QStringLiteral("FooterLine")))
        footerLine->Visible = false;
}

Qt::Alignment Alinhamento(const TDataSet *dataSet, const QString &fieldName, Origem origem)
{
    const TField *field = dataSet ? dataSet->FindField(fieldName) : nullptr;
    // Covers both a null dataset and a name the dataset does not have.
    if (!field)
        return Qt::AlignLeft;
    switch (field->DataType()) {
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return Qt::AlignRight;
    case ftString:
    case ftDateTime:
        // Only these two types depend on the origin: a date-time goes right for GradePacote and
        // left for GradeDados.
        return origem == Origem::GradePacote ? Qt::AlignRight : Qt::AlignLeft;
    default:
        return Qt::AlignLeft;
    }
}

std::vector<ColunaGrade> ColunasDaGrade(const TDBGrid &grid)
{
    std::vector<ColunaGrade> colunas;
    const TDBGridColumns *designed = grid.Columns();
    // One designed column is enough to skip the model below. Hidden columns are returned as well,
    // with Visivel false, so the caller has to leave them out.
    if (designed->Count() > 0) {
        for (int i = 0; i < designed->Count(); ++i) {
            const TColumn *column = designed->Items(i);
            colunas.push_back({column->Title(), column->FieldName(), column->Width(), column->Visible()});
        }
        return colunas;
    }
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TGridModelColumn &column = grid.Model()->Column(i);
        colunas.push_back({column.Caption, column.FieldName, grid.columnWidth(i), !grid.isColumnHidden(i)});
    }
    return colunas;
}

} // namespace listagem
