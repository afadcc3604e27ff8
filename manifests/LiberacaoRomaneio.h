#pragma once

// Releasing a manifest built in the add-orders window for shipping, without
// its widgets: the customers' check that comes first, and the release
// itself as one unit of work.

#include "Exceptions.h"

#include <QString>

class TComponent;

namespace romaneio::atribuicao {

// The release refused inside its unit; nothing was written. Shown as a
// warning.
class RecusaLiberacao : public Exception
{
public:
    using Exception::Exception;
};

// The check of the manifest's customers before any write, when the
// manifest's company asks for it: the registry check that
// romaneio::RegistraFabricaConsultaClienteSefaz (ConsultaClienteSefaz.h)
// installs, made for this release and owned by `dono`. A blocked customer
// is refused with its error; customers not looked up are asked about and
// need the override. False stops the release (the user has been told why).
bool VerificaClientesParaLiberacao(double romaneio, double empresaDoRomaneio, TComponent *dono);

// Releases the manifest: with `empresaDaLista`'s sales parameters, reverses
// its loading order when the company delivers the last loaded first, and
// flags it shipped with the notes. One unit that reads the manifest again
// inside itself: a manifest released or gone meanwhile, or a company
// without its parameter row, is refused (RecusaLiberacao) and nothing stays.
void LiberaRomaneio(double romaneio, double empresaDaLista, const QString &observacoes);

// The registry check itself, whatever the company's switch.
bool ConsultaClientesDoRomaneio(double romaneio, TComponent *dono);
// The release of a manifest whose loading order is kept as it stands: no
// sales parameter row needed, the same re-reading inside its unit.
void LiberaRomaneioNaOrdem(double romaneio, const QString &observacoes);

} // namespace romaneio::atribuicao
