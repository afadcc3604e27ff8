#pragma once

// The manifest-number dialog writes the manifest it confirmed into the
// add-orders window that opened it: each add-orders window implements this.

#include <QString>

namespace romaneio {

class SelecaoRomaneio
{
public:
    virtual ~SelecaoRomaneio() = default;
    // sequencial_romaneio := `sequencial`, existe_romaneio := True.
    virtual void RomaneioConfirmado(const QString &sequencial) = 0;
};

} // namespace romaneio
