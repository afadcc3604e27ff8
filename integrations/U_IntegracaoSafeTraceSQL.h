#pragma once

// The statements of the traceability documents. Every value is bound; the
// only pasted text is a database link name, checked to be a plain
// identifier before it gets here.

#include <QString>

namespace safetrace::sql {

// The key under which the order's production tables go to TELVO.CLAUSULA_IN.
inline constexpr int ChaveTabelasPcp = 98083;

QString RegistrosAbate();
QString Pedidos();
QString Caixas();
QString OrigemCaixa();
QString LimpaTabelasPcp();
QString InsereTabelaPcp();
QString LinksOrigem();
// The entries of the production tables in TELVO.CLAUSULA_IN: meat
// slaughtered here, meat received from the plant behind `link` (none when
// empty) and meat deboned twice here.
QString Entradas(const QString &link);

QString ExisteSafeTrace();
QString AtualizaSafeTrace();
QString InsereSafeTrace();
QString AtualizaSafeTracePedido();
QString InsereSafeTracePedido();
QString LeSafeTrace();

QString ParametrosSafeTrace();
QString RegistraEnvio();
QString AtualizaSituacao();
// The stored documents of the manifest's participating orders; all of them
// when :SEQUENCIAL_PEDIDO is 0.
QString DocumentosPedidos();
// Those of the order :SEQUENCIAL_PEDIDO alone, found by its key rather than
// among all the manifest's orders: the send opens it once for each order.
QString DocumentosDoPedido();
// Whether the order lacks its stored document.
QString PedidoSemDocumento();
QString TextoNotificacao();
QString ChaveSafeTrace();
QString InsereNotificacao();

} // namespace safetrace::sql
