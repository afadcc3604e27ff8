#pragma once

// Statement texts of the tags picked for re-invoicing: the fill of the
// session's work table with the order's free shipped boxes, the work list
// and its tick update, the save's blocks, and the record window's reads of
// earlier returns and items made by order.

#include <QString>

namespace boletim {

// Parameters SELECIONADO (the default tick), ID_BOLETIM_OCORRENCIA_DEV,
// ID_BOLETIM_OCORRENCIA_DEV_ITEM (empty for new items), SEQUENCIAL_PEDIDO,
// CODIGO_MOTIVO_DEVOLUCAO, CODIGO_CLIENTE_DESTINO: the work table emptied
// and filled with the order's boxes free or of the item, never one already
// received through a report of the order.
QString SqlInsereTemp();
// Parameters ID_BOLETIM_OCORRENCIA_DEV, ID_BOLETIM_OCORRENCIA_DEV_ITEM,
// CODIGO_MOTIVO_DEVOLUCAO, CODIGO_CLIENTE_DESTINO (each empty matches all):
// the work rows with product, box, reason and customer, by product and box.
QString SqlTempBoletimRefaturamento();
// The work list's update object: the tick, by the box.
QString SqlAlteraSelecionado();
// Parameters SELECIONADO, ID_BOLETIM_OCORRENCIA_DEV: every row of the report.
QString SqlMarcaTodos();
// Parameters CODIGO_MOTIVO_DEVOLUCAO, CODIGO_CLIENTE_DESTINO,
// ID_BOLETIM_OCORRENCIA_DEV: the ticked rows take the two codes.
QString SqlMotivoClienteMarcados();
// Parameter ID_BOLETIM_OCORRENCIA_DEV_ITEM: the items of the ticked boxes.
QString SqlInsereBoletimItem();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: NUMERO_CAIXA of the ticked rows whose
// tag is not in an item of the report with their reason and customer
// (another user's since the fill), by box.
QString SqlEtiquetasTomadas();
// Parameters ID_BOLETIM_OCORRENCIA_DEV, CLIENTE_DESTINO_REFATURAMENTO,
// CODIGO_MOTIVO_DEVOLUCAO_VENDA: a row when the report has such an item.
QString SqlItemClienteMotivo();

// Parameters ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO: the earlier
// reports of the order whose returned tags were handled.
QString SqlDevolucaoAnterior();
// Parameters ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO,
// CODIGO_MOTIVO_DEVOLUCAO_VENDA, OPCAO_DEVOLUCAO: the items by order of an
// order shipped without the tag reader.
QString SqlInsereItemSemLeitor();

} // namespace boletim
