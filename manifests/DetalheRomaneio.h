#pragma once

// What a manifest's save checks read from and do to the manifest record
// window. The record window implements it; the list hands the open one to
// the checks, which skip what needs a window when there is none.

#include <QString>

namespace romaneio {

class DetalheRomaneio
{
public:
    virtual ~DetalheRomaneio() = default;

    // "Pedido CT-e" is shown: the carrier issues transport documents.
    virtual bool PedidoCTeVisivel() const = 0;
    // The carrier code field's text as it stands.
    virtual QString TextoTransportadora() const = 0;
    // The release box's caption ("Liberar para o Faturamento"...).
    virtual QString LegendaLiberacao() const = 0;
    // Focus the seal field and the "Pedido CT-e" field, activating the tab
    // sheets on the way.
    virtual void FocaLacre() = 0;
    virtual void FocaPedidoCTe() = 0;
};

} // namespace romaneio
