#pragma once

#include <QString>

// Statement texts of the credit-limit request windows.
namespace limitecredito {

// The requests of a customer (0 = every customer) made from DATA_INICIO to
// the midnight after DATA_FINAL, with the customer and the state and origin
// labels, ordered by date.
QString SqlListaSolicitacoes();
// The list's update object: the eight columns a new request writes, the
// reason and amount of a change, the delete, each by the old key.
QString SqlInsereSolicitacao();
QString SqlAlteraSolicitacao();
QString SqlExcluiSolicitacao();
// Whether the company asks for credit analysis and the user may request.
QString SqlValidaUsuario();
// The customer's credit figures (CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO).
QString SqlSituacaoCliente();
// The request's customer: code, tax number, names and person type.
QString SqlCliente();
// The customer search of both windows.
QString SqlPesquisaCliente();

} // namespace limitecredito
