#pragma once

// Which manifests may be the master of another manifest's load: an active,
// own load of the company and day, not itself under a master, with orders
// to invoice and still open (type "A" or "P" below). The counts are taken
// over the master's group, the orders of the day on it and on the manifests
// whose master it is, so a manifest asked about itself is judged by its own
// group. Widget-free; the record window's master search and exit use it.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <optional>

namespace romaneio {

// The day the rule looks at: the date part of "Data", or the server's day
// when "Data" is empty or not positive.
TDateTime DiaDoMestre(const Variant &data);

// Parameters DIA (a day), CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO_MESTRE (0:
// any) and SEQUENCIAL_ROMANEIO_EXCLUIDO (0: none): the candidate masters as
// "Romaneio", "Placa Veículo" and "Motorista" (the master's driver), by date
// and then by key descending. A group's load type ("A" assembled, "P"
// pending, "F" invoiced, "I" authorised) follows its orders, invoiced
// orders, invoices and printed invoices.
QString SqlCandidatosMestre();

// The master's description ("plate - driver", the driver alone without a
// plate) when `mestre` is a candidate on `dia` for the company; nothing
// when it is not.
std::optional<QString> DescricaoMestreCandidato(TDateTime dia, double empresa, double mestre);

} // namespace romaneio
