#pragma once

// The statements of the load-assembly window: the load, the three forms of
// the candidate list, the re-deliveries, the sector and city summary, the
// routing check, the criteria's value lists and conditions, and the blocks
// that put orders on the manifest and take them off.

#include <QString>

namespace romaneio {

// The load (DATA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO,
// ORDEM_CARREGAMENTO_ROMANEIO).
QString SqlCargaMontagem();
// A transshipment manifest's load: its active orders and those without
// items under METODO_D, no re-deliveries, by order number (same bindings).
QString SqlCargaTransbordo();
// Candidates: form A (free, with items, approved), form B (active, free or
// on their early manifest), form C (on other manifests; also
// SEQUENCIAL_ROMANEIO). Each ends in the WHERE of its outer rows.
QString SqlPedidoDisponivelA();
QString SqlPedidoDisponivelB();
QString SqlPedidoDisponivelC();
// Re-deliveries waiting for a truck (DATA_SAIDA, CODIGO_EMPRESA,
// SEQUENCIAL_ROMANEIO).
QString SqlReentregas();
// The free orders by delivery sector and customer city (CODIGO_EMPRESA).
QString SqlPedidoSetor();
// The customers of one summary row's orders (CODIGO_EMPRESA,
// ID_SETOR_ENTREGA, ID_CIDADE).
QString SqlClientesDoSetor();
// POSSUI_ROTEIRIZACAO, DESCRICAO_ROTEIRIZACAO, ROTEIRIZADOR of the manifest
// (SEQUENCIAL_ROMANEIO).
QString SqlRoteirizacao();
QString SqlPermiteAlterarIntegrado();
QString SqlFiltroDigitacao(); // CODIGO_EMPRESA

// The blocks, each ending in COMMIT.
QString SqlAtribuiRomaneio(); // SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, USUARIO_/DATA_INCLUSAO_ROMANEIO
QString SqlAtribuiReentrega();
QString SqlAtribuiSetor();
QString SqlDesfazAtribuiRomaneio(); // SEQUENCIAL_PEDIDO
// The loading order after a removal: the smallest number under key 99 and
// the active orders of the manifest from it on.
QString SqlMenorOrdemRemovida();
QString SqlPedidosARenumerar(); // SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO
// The order's number when it has a lot line and is not a re-delivery
// (SEQUENCIAL_PEDIDO, CONTA_REENTREGAS: 1 counts re-deliveries too).
QString SqlPedidosExpedidos();
// Where an order is now (SEQUENCIAL_PEDIDO).
QString SqlSituacaoDoPedido();
QString SqlControleReentrega(); // SEQUENCIAL_PEDIDO, ID_BOLETIM_OCORRENCIA_DEV

// Q_Itens_Pedido of the order-items window. Parameters SEQUENCIAL_PEDIDO and
// CALCULO_FATURAMENTO (the configuration's): the order's items by product
// code with their quantities and values, to invoice and cut; under
// 'METODO_D' an order without items shows one row of its own, its notes
// for the product.
QString SqlItensPedido();

// A holiday list of the assembly: the distinct city holidays (DATA, the
// holiday's day and month in the server's year; CIDADE; FERIADO) of the
// customer cities of the rows of `lista` (a listed query's whole text, its
// parameters kept) that have a holiday, between the parameter DATA_SAIDA
// and DIAS_MAXIMO_ENTREGA days after it for the company EMPRESA_FERIADO; by
// date, city and holiday.
QString SqlFeriadosDaLista(const QString &lista);

} // namespace romaneio
