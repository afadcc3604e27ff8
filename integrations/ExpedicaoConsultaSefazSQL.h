#pragma once

// Statement texts of the registry check of a manifest's customers at its
// release. Every value is a named parameter.

#include <QString>

namespace expedicao {

// SEQUENCIAL_ROMANEIO: the sum over the manifest's orders of their
// category's CONSULTA_SIT_CLIENTE_SEFAZ (an order without one counts 1).
QString SqlRomaneioExigeConsulta();
// SEQUENCIAL_ROMANEIO: one row per order and customer to check
// (SEQUENCIAL_PEDIDO, TIPO_CONSULTA 1 the customer / 2 the consignee,
// CODIGO_EMPRESA, CODIGO_CLIENTE, CGC, UF, NOME_FANTASIA cut or padded to
// 22, TIPO_PESSOA, TOTAL rows of its part).
QString SqlPedidosConsultaSefaz();
// CODIGO_CLIENTE, HISTORICO, NOME_ARQUIVO, ARQUIVO: the customer occurrence
// of one automatic registry query.
QString SqlInsereOcorrenciaExpedicao();
// SITUACAO, TIPO, SEQUENCIAL_PEDIDO: the order's customer (TIPO 1) or
// consignee (TIPO 2) registry situation.
QString SqlAtualizaSituacaoSefazPedido();
// USUARIO: LIBERA_PEDIDO_SEM_SINTEGRA of the staff row of that user.
QString SqlLiberaPedidoSemSintegra();

} // namespace expedicao
