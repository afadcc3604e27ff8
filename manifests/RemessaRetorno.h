#pragma once

// The warehouse's return file of a storage shipment: each line cut by the
// warehouse's return layout and reconciled with the exported boxes by bar
// code and net weight, every divergence recorded; the shipment closes ("F")
// or stays divergent ("D"). And the close by hand of a warehouse that
// exchanges no file. No widget here: the import dialog drives it.

#include "Exceptions.h"
#include "RemessaLayout.h"

#include <QString>
#include <QStringList>

namespace remessa {

// A layout or source that cannot be read: the import stops with this
// warning before any line is read.
class AvisoImportacao : public Exception
{
public:
    using Exception::Exception;
};

// The results of an earlier import cleared: the divergences deleted, the
// items' confirmed boxes and weight and the boxes' confirmation set to 0.
// One unit, for a shipment still in transit or divergent.
void LimpaConferencia(double idRemessa);

// One divergence row of kind `tipo` ("O" or "A").
void RegistraDivergencia(double idRemessa, const QString &texto, const QString &tipo);

// A weight as the return file writes it: "." the decimal separator, no
// thousands separator; false when it is not a number.
bool LePeso(const QString &texto, double &peso);

struct ResultadoRetorno
{
    int divergencias = 0;
    QString situacao; // "F" or "D"
};

// The return file's `linhas` (blank ones included, as read) imported into
// shipment `idRemessa`, after LimpaConferencia: the layout and the source
// checked first (AvisoImportacao), then, in one unit that finds the
// shipment still in transit or divergent, the structure and data passes,
// the totals, the file kept in ARQUIVO_CONFERENCIA and the state.
ResultadoRetorno ImportaRetorno(double idRemessa, const QStringList &linhas, const Acompanhamento &acompanha);

// Every exported box confirmed and its item's confirmed figures those
// expedited; the shipment closed ("F"). One unit, for a shipment still in
// transit or divergent.
void FechaManualmente(double idRemessa);

} // namespace remessa
