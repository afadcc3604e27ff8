#pragma once

// Statement texts of the card checkout: the order as the acquirer is sent
// it, the API row's token, the link's validity and the answer steps'
// writes.

#include <QString>

namespace checkoutcartao {

// The API row of :id_integracao_api with its credentials and token trimmed
// and the token's validity.
QString SqlDadosApi();
// The new bearer token and its validity of :ID_INTEGRACAO_API.
QString SqlGravaToken();
// One row per order :SEQUENCIAL_PEDIDO with its charge kind: the link and
// card state, the amounts as whole-cent texts, the weight in thousandths
// and the item lines.
QString SqlPedido();
// Any row: the order's link, by its latest validity (or its delivery
// date), is still valid at the server's clock.
QString SqlLinkVigente();
// The block that sets the order's pre-authorisation percentage.
QString SqlAtualizaPercentual();

// The answer steps' writes, and the order read inside their unit.
QString SqlTravaPedido();
QString SqlAtualizaPedidoLink();
QString SqlAtualizaPedidoPagamentoLink();
QString SqlAtualizaCartaoSeDifere();
QString SqlAtualizaCartao();
QString SqlInsereHistorico();
QString SqlNotificaLink();
QString SqlLigaReplicacao();
QString SqlDesligaReplicacao();

inline const QString SequenciaHistorico = QStringLiteral("TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO");

} // namespace checkoutcartao
