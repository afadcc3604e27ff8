#pragma once

// Statement texts of a report's physical reception: the two blocks that
// create and undo its reception batch (run inside the caller's unit of
// work, which commits them), the claim of a report and the reads of its
// gates.

#include <QString>

namespace boletim {

// Parameters ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE,
// SEQUENCIAL_NOTA_ENTRADA (NULL without one), ID_DESTINO_DEVOLUCAO,
// CODIGO_ALMOXARIFADO: the batch, a line per returned tag (the tag, the tags
// attached to it, a box holding a substitute product), the report flagged
// received.
QString SqlGeraRecepcao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's batches and their lines
// removed, the report flagged not received.
QString SqlDesfazRecepcao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: flags the report received when it has
// no batch yet; no row written when another session received it first.
QString SqlReservaRecepcao();

// Parameter ID_BOLETIM_OCORRENCIA_DEV: NOTA, the stored report's entry
// invoice (0 without one).
QString SqlNotaEntradaDoBoletim();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: a row when the report has a batch.
QString SqlExisteRecepcao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: RECEPCAO_FISICA and the list's text
// RECEPCAO of the stored report.
QString SqlSituacaoRecepcao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the first entry invoice in "F", "C"
// or "R" of a batch of the report (NOTA_ENTRADA, DATA_ENTRADA).
QString SqlNotaEntradaDaRecepcao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: QTDE links and LIBERADOS of them
// whose order is released (EXPEDIDO = 1).
QString SqlExpedicao();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: a row when a tag shipped on the
// report's order is linked to no returned item.
QString SqlEtiquetaNaoSelecionada();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: a row when a reception line belongs
// to one of the report's items.
QString SqlItemRecepcionado();

// The dialog's lookups and searches.
// Parameters CODIGO_ALMOXARIFADO, CODIGO_EMPRESA: NOME.
QString SqlAlmoxarifado();
// Parameter ID_DESTINO_RECEPCAO_PRODUTO: DESCRICAO of an active destination.
QString SqlDestino();
// Parameter CODIGO_EMPRESA: the company's warehouses, defaults first.
QString SqlPesquisaAlmoxarifado();
QString SqlPesquisaDestino();

} // namespace boletim
