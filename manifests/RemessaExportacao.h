#pragma once

// The export of a warehouse storage shipment: the rows of its boxes in
// REMESSA_ARMAZENAGEM_EXPORTADA, the fixed-width file built from the
// warehouse's shipment layout (or the default line), kept with the
// shipment, which then is in transit; the mail that carries it and the box
// list's rows. No widget here: the export dialog drives it.

#include "Email.h"
#include "RemessaLayout.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TDataSet;

namespace remessa {

// The file query of a layout: each field converted to text (with its
// format), cut and padded with blanks to its width, LPAD for every field
// when the first is of type "N", RPAD otherwise, over the first field's
// source SQL. Raises LayoutInseguro for a source that is not one SELECT, a
// name that is not a column name or a width that is not positive.
QString MontaSQLLayout(const std::vector<CampoLayout> &campos);
// The default line of a warehouse without a shipment layout, parameter
// ID_REMESSA_ARMAZENAGEM: eleven text columns.
QString SqlArquivoPadrao();

// The export data of shipment `idRemessa` made anew, in one unit of work
// that first finds the shipment still expedited or in transit: its
// exported rows deleted, one row per box inserted, the file written to the
// temporary folder as "RemessaArmazenagem_" + key + ".TXT" and kept in
// ARQUIVO_GERADO with the state "T". Any failure raises "ERRO! Falha ao
// gerar dados para remessa." + its message and leaves the shipment's rows,
// file and state as they were.
void GeraDadosRemessa(double idRemessa, const Acompanhamento &acompanha);

// The lines of the open file query from its first row, each column's text
// one after the other and CR LF, in the files' 8-bit code page.
QByteArray LinhasDoArquivo(TDataSet &consulta);

// Parameter ID_REMESSA_ARMAZENAGEM: ARQUIVO_GERADO, SITUACAO, and the
// warehouse's FORMA_INTEGRACAO.
QString SqlDadosExportacao();
// The shipment's company mail settings, the sender, the warehouse's address
// (a warehouse with a customer row), ARQUIVO_GERADO; parameter
// ID_REMESSA_ARMAZENAGEM.
QString SqlDadosEmailRemessa();
// The mail of the shipment's file, from the row of SqlDadosEmailRemessa.
TEmail EmailRemessa(const TDataSet &dados, const QString &chave, const QString &anexo);
// The box list, parameter ID_REMESSA_ARMAZENAGEM: the exported boxes with
// their description, net and gross weight, by the product code as a number.
QString SqlRelatorioRemessa();

// Writes the bytes over any file of that name; a failure raises the
// system's text and leaves no half-written file.
void GravaArquivo(const QString &caminho, const QByteArray &bytes);

// The shipment's key in plain digits, as the file names carry it.
QString ChaveRemessa(double idRemessa);

} // namespace remessa
