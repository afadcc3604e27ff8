// Stand-in for the write-off of a warehouse storage shipment's divergences:
// a divergent shipment gets the date, the user and the reason of the
// write-off and is closed (with its closing date and user); any other state
// is refused. The update tests the state itself, so a shipment another
// session wrote off or imported again meanwhile is never written off twice.
// It does not commit; the caller's block does.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <vector>

namespace dbserver {

namespace {

const char *const BaixaDivergencia =
    "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM"
    "   SET DIVERGENCIA_DATA_BAIXA = SYSDATE, DIVERGENCIA_USUARIO_BAIXA = USER,"
    "       DIVERGENCIA_MOTIVO_BAIXA = :MOTIVO, SITUACAO = 'F',"
    "       DATA_FECHAMENTO = SYSDATE, USUARIO_FECHAMENTO = USER"
    " WHERE ID_REMESSA_ARMAZENAGEM = :REMESSA AND SITUACAO = 'D'";

void baixa(CallContext &ctx, const Value &id, const Value &motivo)
{
    if (ExecutaComando(ctx, BaixaDivergencia, {{"REMESSA", id}, {"MOTIVO", motivo}})->rowsAffected() == 0)
        raiseApplicationError(20001, "Somente uma Remessa Armazenagem com divergência pode ter suas "
                                     "divergências baixadas.");
}

} // namespace

void registerRemessaArmazemDivergenciaStoredCode(StoredCode &r)
{
    r.addProcedure("TELVO_VEN.PKG_REMESSA_ARMAZENAGEM_DIV.BAIXAR_DIVERGENCIA",
                   {{"P_ID_REMESSA_ARMAZENAGEM"}, {"P_MOTIVO_CANCELAMENTO"}},
                   [](CallContext &ctx, std::vector<Value> &args) { baixa(ctx, args[0], args[1]); });
}

} // namespace dbserver
