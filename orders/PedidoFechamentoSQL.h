#pragma once

// Statement texts of closing and reopening an order, its state controls
// and the items taken from an incident report.

#include <QString>

namespace pedido {

// The order's own state labels (one row for :SEQUENCIAL_PEDIDO):
// SITUACAO_PED, CONDICAO_PEDIDO and SITUACAO_PEDIDO with the figures they
// come from.
QString SqlBuscaSituacao();
// TIPO, ID_INTEGRACAO_API, TIPO_INTEGRACAO_API, ID_AUTO_TEXTO_INTEGRACAO of
// the species :ID_ESPECIE_COBRANCA.
QString SqlEspecieCobranca();
// The package's verdict on the order (:SEQUENCIAL_PEDIDO), empty when valid.
QString SqlValidarPedido();
QString SqlFechaPedido();
QString SqlGeraDistribuicaoRede();
QString SqlFilhosNoRomaneio();
QString SqlFilhosMovidos();
QString SqlPermiteReabrir();
QString SqlOrdemTransferenciaPedido();
QString SqlRomaneioLacrado();
QString SqlReabreDistribuicao();
// Reopens :SEQUENCIAL_PEDIDO while it is still closed (no row otherwise);
// the reopen marks it for revalidation in the same unit.
QString SqlReabrePedido();
QString SqlRevalidaPedido();
QString SqlFechadoRomaneio();
QString SqlBoletimLiberado();
QString SqlExcluiPedidoRefaturamento();
QString SqlNotaDenegada();
// How many species the customer may use with the payment condition (one row).
QString SqlEspeciesCobrancaCliente();
QString SqlEspecieAtivacaoCliente();
QString SqlEspecieAtivacaoRepresentante();
QString SqlPossuiFilhos();
QString SqlDistribuicaoDaOrigem();
QString SqlLiberaSemSintegra();
QString SqlRegistraOcorrenciaCliente();
// The report's returned products for the destination customer, grouped.
QString SqlBoletimItensRefaturar();
QString SqlPermiteProducaoDia();
// An item of the order for the product, if any.
QString SqlItemDoProduto();
QString SqlIncluirItemRefaturamento();
QString SqlInsereItemRefaturado();
QString SqlPedidoExpedido();
QString SqlComposicao();
QString SqlInsereItemComposicao();

} // namespace pedido
