#pragma once

// Statement texts of a manifest's load: the orders tab (its order list and
// the one column it writes, the weight summary, the expedition places, the
// loading-order moves), taking orders off a manifest, and the loading-order
// window with its checklist report.

#include <QString>
#include <QStringList>

namespace romaneio {

// Q_Pedido: the orders of the load (the manifests of key 1 of the key work
// table) and those that left it for re-delivery (REENTREGA_PEDIDO 1, shown
// on their re-delivery manifest), by loading position as the configuration
// says, then by order number. MARCAR starts at 0.
QString SqlPedidoCarga();
// Its update: LOCAL_EXPEDICAO, where SEQUENCIAL_PEDIDO is the row's old one.
QString SqlAlteraLocalExpedicao();
// Q_Peso. Parameters CODIGO_VEICULO, TIPO_TRANSPORTE, SEQUENCIAL_TRANSPORTADORA:
// one row of the load's QUANTIDADE_TOTAL, VALOR_TOTAL, PESO_BRUTO,
// PESO_LIQUIDO, VOLUME, CAPACIDADE_CARGA, CAPACIDADE_M3,
// CAPACIDADE_DISPONIVEL and CAPACIDADE_DISPONIVEL_M3.
QString SqlPesoDaCarga();
// The load summary's per-item expressions over ITEM_PEDIDO I and PRODUTO
// PR: a unit-packed item's gross and net weight, an item's value.
extern const char *const BrutoUnidadeCarga;
extern const char *const LiquidoUnidadeCarga;
extern const char *const ValorItemCarga;
// A unit-packed item's gross weight as the expedition weighed it, else by
// the product's gross weight per unit.
extern const char *const BrutoUnidadeTransbordo;
// The same for one transshipment manifest, parameter ROMANEIO, its
// unit-packed items weighed as the expedition weighed them (gross
// QUANTIDADE_PESO_BRUTO, net QUANTIDADE_PESO) or, not yet expedited, by the
// product's gross weight per unit.
QString SqlPesoDoTransbordo();
// Q_DescricaoLocal: "L" "Local" and "A" "Armazem" (LOCAL_EXPEDICAO, DESCRICAO).
QString SqlDescricaoLocal();
// The loading-order moves, each a block ending in COMMIT. Parameters
// SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO.
QString SqlAdiantaOrdem();
QString SqlRetardaOrdem();

// Taking orders off. Parameter CODIGO_EMPRESA: 1 when the user may.
QString SqlPermissaoRemover();
// Parameter ROMANEIO: 1 when the routing system returned an order of it.
QString SqlRomaneioRoteirizado();
// Parameter SEQUENCIAL_ROMANEIO: EXPEDIDOS, the boxes shipped for the items
// of the manifest's orders; with SEQUENCIAL_PEDIDO too, of that order alone
// when it is no re-delivery order.
QString SqlItensExpedidos();
QString SqlItemSelecionadoExpedido();
// Parameter SEQUENCIAL_ROMANEIO: the manifest's orders (SEQUENCIAL_PEDIDO,
// SEQUENCIAL_ROMANEIO, REENTREGA, ID_BOLETIM_OCORRENCIA_DEV of the
// re-delivery that brought it there).
QString SqlRemocaoPedidos();
// Parameter SEQUENCIAL_ROMANEIO: the orders still on it.
QString SqlPedidoCancelamento();
// Parameter SEQUENCIAL_PEDIDO: the order's manifest as it stands.
QString SqlRomaneioDoPedido();
QString SqlDesfazRomaneio();          // SEQUENCIAL_PEDIDO
QString SqlDesfazRomaneioDaChave55(); // the orders of key 55
QString SqlDesfazReentrega();  // P_SEQUENCIAL_PEDIDO, P_SEQUENCIAL_ROMANEIO, P_ID_BOLETIM_OCORRENCIA_DEV
QString SqlHistoricoRemocao(); // SEQUENCIAL_PEDIDO, ROMANEIO, ID_MOTIVO (the key: the next of its sequence)
QString SqlExcluiItensRomaneio(); // SEQUENCIAL_ROMANEIO
QString SqlMotivosRemocao();

// Q_Pedido_Romaneio. Parameters NUMERO_ROMANEIO, ORDEM_CARREGAMENTO_ROMANEIO
// (0 or empty: ascending): the manifest's active orders with the number each
// shows (its own, else the customer's delivery sequence).
QString SqlPedidosDaOrdem();
// Its update: ORDEM_CARREGAMENTO where SEQUENCIAL_PEDIDO is the row's old one.
QString SqlAlteraOrdemCarregamento();
// Parameters SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO:
// NUMERO_PEDIDO of another active order of the manifest at that number.
QString SqlOrdemRepetida();
// Parameters SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO: the
// other active orders at that number or after it, in number order.
QString SqlPedidosAReorganizar();
// The checklist's query: the list's columns but the receiving hours, for
// NUMERO_ROMANEIO, with one optional ORDER BY section per sortable column
// (SecoesOrdenacaoRelatorio), all off.
QString SqlRelatorioOrdem();
QStringList SecoesOrdenacaoRelatorio();

} // namespace romaneio
