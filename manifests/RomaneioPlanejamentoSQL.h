#pragma once

// Statement texts of the manifest list's day planning.

#include <QString>

namespace romaneio {

// Q_SetorEntrega. Parameters CODIGO_EMPRESA; FILTRA_DATA (1: only orders
// delivered from DATA_INICIAL to DATA_FINAL, days); ID_JANELA_ENTREGA (above
// 0: only customers of that delivery window); TODOS (1: every active sector
// too, at zero). The closed orders on no manifest per customer sector, with
// their customers and gross weight; customers without a sector as
// "Sem Setor Definido" (ID_SETOR_ENTREGA 0); by description, then code.
QString SqlSetoresPlanejamento();

// Q_PedidoDisponivel. Parameters CODIGO_EMPRESA, ID_SETOR_ENTREGA (0: the
// customers without a sector) and the filters of SqlSetoresPlanejamento:
// the sector's closed orders on no manifest the user may see, with items,
// the five references and a total reaching the representative's minimum
// for the charge kind unless the customer has a single charge kind.
QString SqlPedidoDisponivel();

} // namespace romaneio
