// Stand-ins for the database functions the load-manifest list and its save
// checks call: a vehicle's description and a transport-document order's
// balance.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

namespace dbserver {

void registerRomaneioStoredCode(StoredCode &r)
{
    // The vehicle's description and plate ("TRUCK BAU - ABC 1234", the plate
    // left out when it has none); NULL for an unknown vehicle. Arg: code.
    r.addFunction("TELVO_FRO.DESCRICAO_EQUIPAMENTO", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(ctx,
                                           "SELECT DESCRICAO || CASE WHEN NUMERO_PLACA IS NULL THEN NULL "
                                           "ELSE ' - ' || NUMERO_PLACA END FROM TELVO_FRO.EQUIPAMENTO "
                                           "WHERE CODIGO_EQUIPAMENTO = :C",
                                           {{"C", ArgumentoChamada(args, 0)}});
                  });
    // What remains of the transport-document order's value: its total less
    // what was used (either empty read as 0); NULL for an unknown order.
    r.addFunction("TELVO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx,
                          "SELECT NVL(VALOR_TOTAL, 0) - NVL(VALOR_UTILIZADO, 0) FROM TELVO_FIS.CTE_PEDIDO "
                          "WHERE ID_CTE_PEDIDO = :C",
                          {{"C", ArgumentoChamada(args, 0)}});
                  });
}

} // namespace dbserver
