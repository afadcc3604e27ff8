#pragma once

#include <QString>
#include <Qt>

#include <vector>

class ListingReport;
class TDBGrid;
class TDataSet;

// What both generations of the run-time listing share.
namespace listagem {

// A listing page: the header lower with a taller logo, no header or footer
// lines, the column-header and detail bands.
void PreparaPagina(ListingReport &layout);

enum class Origem { GradeDados, GradePacote };
// Right for the field's numeric types; the grid pack's views also
// right-align texts and date-times. Left when the field is unknown.
Qt::Alignment Alinhamento(const TDataSet *dataSet, const QString &fieldName, Origem origem);

// A column as a data grid shows it.
struct ColunaGrade
{
    QString Titulo;
    QString Campo;
    int Largura = 0;
    bool Visivel = true;
};
// The columns a data grid shows: its designed ones, or, when it has none,
// the one per visible field it shows of its open dataset, as wide as on
// screen.
std::vector<ColunaGrade> ColunasDaGrade(const TDBGrid &grid);

} // namespace listagem
