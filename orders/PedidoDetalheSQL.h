#pragma once

// Statement texts of the order record window.

#include <QString>

namespace pedido {

// The customer's credit from the live financial figures (one row for
// :CODIGO_CLIENTE; :DATA_ENTREGA, :SEQUENCIAL_CONDICAO_PAGAMENTO,
// :CODIGO_EMPRESA give the due dates, :SEQUENCIAL_CATEGORIA_PEDIDO the
// tolerance).
QString SqlCreditoCliente();
// The same columns from the customer's latest replicated history row, less
// the value of the order on screen (:SEQUENCIAL_PEDIDO); a customer without
// history reads "LIMITE DESATUALIZADO!!!".
QString SqlCreditoClienteRPL();
// The day's total of the customer's (or its network's) other orders.
QString SqlPedidosDia();
// The customer of an entity code (:CODIGO_ENTIDADE, :CODIGO_EMPRESA).
QString SqlClienteDaEntidade();
QString SqlEntidade();
QString SqlLocalEntrega();
QString SqlHistoricoReentrega();
QString SqlValidaBotaoSolicitaCredito();
QString SqlCategoria();
QString SqlLogoAnaliseCredito();
// The order's items with their derived figures and the order's sums.
QString SqlItemPedido();
// The standard statements of the item update object and the commission variant.
QString SqlInsereItemPedido();
QString SqlAlteraItemPedido();
QString SqlAlteraItemPedidoComissao();
QString SqlExcluiItemPedido();
// 1 while the item holds the row version it was read at (:ORA_ROWSCN).
QString SqlItemComoLido();
QString SqlPesoPedido();
// The representative of the database user.
QString SqlRepresentanteUsuario();
QString SqlUfCliente();
QString SqlQuantidadeItens();
QString SqlPedidoMinimo();
QString SqlItensExpedidosSemPeso();
QString SqlExcluiItensPedido();
QString SqlOrdemTransferencia();

} // namespace pedido
