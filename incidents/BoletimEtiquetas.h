#pragma once

// The tags ticked in the session's work table made into the report's items,
// one unit of work: the reason and destination given to the ticks and the
// database routine that links them. Another user may have taken a tag since
// the work table was filled; the routine leaves it theirs, and the unit says
// which.

#include "Variant.h"

#include <QStringList>

class TDatabase;

namespace boletim {

struct EtiquetasMarcadas
{
    double IdBoletim = 0;
    // The item being changed; Null when picking tags for new items.
    Variant Item;
    Variant Motivo;
    Variant Cliente;
};

// The box numbers of the ticked tags another user took meanwhile (not
// included), in order.
QStringList IncluiEtiquetasMarcadas(const EtiquetasMarcadas &etiquetas, TDatabase *banco = nullptr);

// The message naming those tags.
QString MensagemEtiquetasTomadas(const QStringList &caixas);

} // namespace boletim
