// Stand-ins for the order package's routines of an order paid by card
// through the acquirer's checkout: the amount to pre-authorise, the
// percentage it comes from, and the notification of a payment link. They
// read and write small tables of their own, so tests seed what they answer
// and count what they did. None commits; the caller's unit does.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <vector>

namespace dbserver {

void registerCheckoutCartaoStoredCode(StoredCode &r)
{
    // The order's items (quantity times unit price, to cents) times its
    // pre-authorisation percentage; NULL while the order has none.
    r.addFunction("TELVO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      return PrimeiroValor(
                          ctx,
                          "SELECT ROUND(A.PERCENTUAL / 100 * (SELECT NVL(SUM(ROUND(NVL(I.QUANTIDADE, 0) * "
                          "NVL(I.VALOR_UNITARIO, 0), 2)), 0) FROM TELVO_VEN.ITEM_PEDIDO I "
                          "WHERE I.SEQUENCIAL_PEDIDO = A.SEQUENCIAL_PEDIDO), 2) "
                          "FROM TELVO_VEN.PEDIDO_PRE_AUTORIZACAO A WHERE A.SEQUENCIAL_PEDIDO = :P",
                          {{"P", ArgumentoChamada(args, 0)}});
                  });

    // Sets the order's percentage to its species' rule; an order whose
    // species has no rule keeps what it has.
    r.addProcedure(
        "TELVO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", {{"P_SEQUENCIAL_PEDIDO", ParamDirection::In}},
        [](CallContext &ctx, std::vector<Value> &args) {
            const Value regra = PrimeiroValor(ctx,
                                              "SELECT R.PERCENTUAL FROM TELVO_VEN.PEDIDO P "
                                              "JOIN TELVO_VEN.REGRA_PRE_AUTORIZACAO R "
                                              "ON R.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
                                              "WHERE P.SEQUENCIAL_PEDIDO = :P",
                                              {{"P", args[0]}});
            if (regra.isNull())
                return;
            ExecutaComando(ctx, "DELETE FROM TELVO_VEN.PEDIDO_PRE_AUTORIZACAO WHERE SEQUENCIAL_PEDIDO = :P",
                           {{"P", args[0]}});
            ExecutaComando(ctx,
                           "INSERT INTO TELVO_VEN.PEDIDO_PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, "
                           "PERCENTUAL) VALUES (:P, :PERC)",
                           {{"P", args[0]}, {"PERC", regra}});
        });

    // One notification row per call.
    r.addProcedure("TELVO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO",
                   {{"P_SEQUENCIAL_PEDIDO", ParamDirection::In}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       ExecutaComando(ctx,
                                      "INSERT INTO TELVO_VEN.NOTIFICACAO_LINK_PGTO (SEQUENCIAL_PEDIDO, DATA) "
                                      "VALUES (:P, SYSDATE)",
                                      {{"P", args[0]}});
                   });
}

} // namespace dbserver
