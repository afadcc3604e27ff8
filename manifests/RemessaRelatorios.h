#pragma once

// What the reports of the warehouse storage shipment files share: the
// title block (the report's title and "Remessa: " + the shipment's key) and
// the footer ("Emissão:" with the date and time, and the page number).

class Report;
class ReportLabel;

namespace remessa {

// The title at the top of the page header from `esquerdaMm` on; returns
// the label that shows the key.
ReportLabel *CabecalhoRemessa(Report &r, const char *titulo, double esquerdaMm);
void RodapeEmissao(Report &r);

} // namespace remessa
