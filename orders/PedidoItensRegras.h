#pragma once

// Which item buttons, cut buttons and grid state the current order and item
// leave usable as the user moves through the items; no widget needed.

#include "PedidoDetalheRegras.h"

#include <optional>

namespace pedido {

struct FatosRolagemItens : FatosBotoesItens
{
    bool fechadoOuDerivado = false; // FECHADO = 1, or SEQUENCIAL_PEDIDO_ORIGEM set
    bool mix = false;               // the order negotiates a quantity per order
    bool temItens = false;
};

// Each state to set; empty leaves the control as it is. `painel` enables the
// whole item button panel before the single buttons are set.
struct EstadoRolagemItens
{
    bool painel = false;
    std::optional<bool> adiciona, altera, exclui, cortes, gradeEditavel, calcular;
};
// A consultation's items change nothing: it stays read-only.
EstadoRolagemItens RegraRolagemItens(const FatosRolagemItens &f);

} // namespace pedido
