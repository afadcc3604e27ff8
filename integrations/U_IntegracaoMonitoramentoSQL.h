#pragma once

// Statement texts of a load manifest's trip for the monitoring partner and of
// the monitoring columns of the manifest. Every value is a named parameter.

#include <QString>

namespace monitoramento {

// CODIGO_EMPRESA: the company's nine monitoring settings.
QString SqlParametrosMonitoramento();
// SEQUENCIAL_ROMANEIO: the trip's header (manifest, company, origin city,
// region, settings, driver, weighing); no row when any inner part is missing.
QString SqlCabecalhoViagem();
// SEQUENCIAL_ROMANEIO: one row per delivery (place, or "C" + customer) of the
// issued invoices of the manifest set, each column the group's maximum,
// ordered by the loading order; QTDE_REG the number of deliveries.
QString SqlEntregasViagem();
// SEQUENCIAL_ROMANEIO, SEQUENCIAL_LOCAL_ENTREGA (0: none), CODIGO_CLIENTE:
// the issued invoices of one delivery; QTDE_REG their number.
QString SqlNotasEntrega();
// SEQUENCIAL_NOTA_SAIDA: the invoice's product lines with the summary of the
// batches reserved for its order; QTDE_REG their number.
QString SqlItensNota();
// SEQUENCIAL_ROMANEIO: the two stored documents.
QString SqlLeXmlMonitoramento();
// XML, SEQUENCIAL_ROMANEIO: one document into the answer or the sent column.
QString SqlGravaXmlMonitoramento(bool retorno);
// XML_ENVIO, XML_RETORNO, STATUS, DATA, USUARIO, PROTOCOLO,
// SEQUENCIAL_ROMANEIO: a send as recorded.
QString SqlGravaEnvioMonitoramento();
// DATA, USUARIO, SEQUENCIAL_ROMANEIO: the manifest's trip cancelled.
QString SqlGravaCancelamentoMonitoramento();

} // namespace monitoramento
