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

// Q_RomaneioPlanejado. Parameters CODIGO_EMPRESA, DATA_BASE (a day),
// ID_JANELA_ENTREGA: the company's active manifests of that day with no
// invoiced order, with their orders, customers, value, capacity (the
// vehicle's or the carrier's), gross and net weight, volume and what is
// left free; by key.
QString SqlRomaneioPlanejado();
// UPD_RomaneioPlanejado: the observations alone, for the row's stored key.
QString SqlAlteraObservacaoPlanejado();
// Q_PedidoRomaneioPlanejado. Parameters CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO:
// the manifest's orders with a charge kind, unnumbered ones last.
QString SqlPedidoRomaneioPlanejado();

// The writes. A new manifest for a sector (CODIGO_EMPRESA, DATA_SAIDA,
// USUARIO_VISTO, ID_SETOR_ENTREGA, OBSERVACOES), released for invoicing.
QString SqlInsereRomaneioPlanejado();
// 1 while SEQUENCIAL_ROMANEIO is active with no invoiced order.
QString SqlRomaneioAindaPlanejado();
// An order onto a manifest (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, USUARIO,
// ORDEM_CARREGAMENTO, DATA_INCLUSAO) while it is still available.
QString SqlIncluiPedidoPlanejado();
// The order (SEQUENCIAL_PEDIDO) off the manifest it is on
// (SEQUENCIAL_ROMANEIO), its loading number 0.
QString SqlRetiraPedidoPlanejado();

} // namespace romaneio
