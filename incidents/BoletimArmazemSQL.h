#pragma once

// Statement texts of the warehouse storage shipment a warehouse report makes:
// its lookups, the shipment and its lines, the release for shipping and
// their undo.

#include <QString>

namespace boletim {

// Parameter ID_ARMAZEM_EXPORTACAO: the warehouse's NOME.
QString SqlNomeArmazem();
// The warehouse search: "Código", "Descrição".
QString SqlPesquisaArmazem();
// Parameter ID_ARMAZEM_EXPORTACAO: CODIGO_CLIENTE of the warehouse's entity
// (NULL when it has none).
QString SqlClienteArmazem();
// Parameter CODIGO_EMPRESA (Q_ParametroVendas): ALMOXARIFADO_DEVOLUCAO and
// ID_DESTINO_RECEPCAO_PRODUTO, the smallest default destination whose
// stock address lies in that warehouse.
QString SqlParametroVendas();
// Parameters ID_REMESSA_ARMAZENAGEM, ID_ARMAZEM_EXPORTACAO, DATA_EXPEDICAO,
// CODIGO_EMPRESA_ARMAZENAGEM: a pending shipment.
QString SqlInsereRemessa();
// Parameters ID_REMESSA_ARMAZENAGEM, ID_BOLETIM_OCORRENCIA_DEV: one line per
// product of the report's items: kilograms of "KG" items, else units, at
// the highest unit price.
QString SqlInsereItensRemessa();
// Parameter ID_REMESSA_ARMAZENAGEM: the release for shipping, and its undo.
QString SqlLiberaRemessa();
QString SqlDesfazLiberacaoRemessa();
// Parameters ID_REMESSA_ARMAZENAGEM, ID_BOLETIM_OCORRENCIA_DEV: the report
// points at the shipment, only while it points at none (no row written
// when another session's run got there first).
QString SqlReservaRemessa();
// The same parameters: the report's pointer cleared, only while it still
// points at that shipment.
QString SqlSoltaRemessa();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the stored report's
// ID_REMESSA_ARMAZENAGEM.
QString SqlRemessaDoBoletim();
// Parameter ID_REMESSA_ARMAZENAGEM: the lines, then the shipment, deleted.
QString SqlExcluiItensRemessa();
QString SqlExcluiRemessa();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's items deleted.
QString SqlExcluiItensBoletim();
// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's item keys.
QString SqlItensDoBoletim();

} // namespace boletim
