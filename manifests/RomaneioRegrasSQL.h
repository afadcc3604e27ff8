#pragma once

// Statement texts of a manifest's save checks and delete guard.

#include <QString>

namespace romaneio {

// Parameter SEQUENCIAL_ROMANEIO: the orders on the manifest.
QString SqlPedidosDaCarga();
// Parameter SEQUENCIAL_ROMANEIO: its sanitary certificates.
QString SqlCertificadosDaCarga();
// Parameter SEQUENCIAL_ROMANEIO: the orders not closed in the expedition on
// the manifest and on its transshipment manifests.
QString SqlPedidosNaoExpedidos();
// Parameter SEQUENCIAL_TRANSPORTADORA: 1 when the carrier is one of the
// system's own companies (the same CNPJ, digits only).
QString SqlTransportadoraPropria();
// Parameter ID_CTE_PEDIDO: the transport-document order with its issuing
// carrier (SEQUENCIAL_TRANSPORTADORA), SITUACAO and SALDO.
QString SqlPedidoCTe();
// Parameter CODIGO_VEICULO: the vehicle's DESCRICAO (30 characters),
// NUMERO_PLACA, UF_PLACA and ATIVO_INATIVO.
QString SqlVeiculo();
// Parameter ID_PESAGEM: 1 when the weighing exists and is not cancelled.
QString SqlPesagemValida();
// Parameter SEQUENCIAL_ROMANEIO: NUMERO_CONTAINER, LACRE and LACRE_SIF of
// the containers of its orders of exporting companies, the first first.
QString SqlContainerDaCarga();

} // namespace romaneio
