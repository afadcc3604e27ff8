#pragma once

// Statement texts of the release of a report's re-invoicing orders for
// invoicing and of its undo: the statements of the two units of work
// (`BoletimLiberacao.h`), and the reads of the release's checks.

#include <QString>

namespace boletim {

// Parameters ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO,
// NOME_TERMINAL: one shipped tag per received box of the report's items
// going to the customer, on the order's item of the box's product (the
// lowest key when the order has several).
QString SqlGeraEtiquetasLiberacao();
// Parameter SEQUENCIAL_PEDIDO: the order's items (SEQUENCIAL_ITEM_PEDIDO).
QString SqlItensDoPedido();
// Parameter SEQUENCIAL_ITEM_PEDIDO: the item's shipped figures brought in
// line with its tags, with the flag of tags just added (`comTags`) or alone.
QString SqlAtualizaItemPedido(bool comTags);
// Parameters SEQUENCIAL_PEDIDO, ID_BOLETIM_OCORRENCIA_DEV: the order and its
// items shipped; the report released unless it is a warehouse shipment ("A").
QString SqlMarcaLiberado();

// Parameter ID_BOLETIM_OCORRENCIA_DEV: the items of the report's orders.
QString SqlItensDosPedidosDoBoletim();
// Parameter SEQUENCIAL_ITEM_PEDIDO: the item's shipped tags removed.
QString SqlExcluiEtiquetasDoItem();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's orders not shipped, the
// report pending re-invoicing again.
QString SqlDesmarcaLiberado();

// Parameter ID_BOLETIM_OCORRENCIA_DEV: the destination customers of the
// report's items without a linked order of theirs that is not cancelled
// (CODIGO_CLIENTE), lowest first.
QString SqlClienteSemPedido();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: a row when a batch of the report
// refers to a closed ("F") entry invoice.
QString SqlNotaEntradaFechada();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the sales invoices of the report's
// orders that are neither cancelled ("C") nor in "R" (NOTA_SAIDA,
// DATA_EMISSAO), the first issued first.
QString SqlNotaSaidaViva();

} // namespace boletim
