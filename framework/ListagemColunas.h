#pragma once

#include <QString>
#include <Qt>

class ListingReport;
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

} // namespace listagem
