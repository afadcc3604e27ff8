#pragma once

// Statement texts of the order record window's pages around the item grid.

#include <QString>

namespace pedido {

// The agents' commission entries of the order :sequencial_pedido, oldest
// first, with VALOR_COMISSAO_TOTAL: credits ("C") counted positive, every
// other operation negative.
QString SqlItemComissao();

} // namespace pedido
