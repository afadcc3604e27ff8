// Stand-ins for the database functions the price-release windows call.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"

namespace dbserver {

void registerLiberacaoPrecoStoredCode(StoredCode &r)
{
    // 1 when the session's user may see the company (a row of
    // TELVO.PERMISSAO_EMPRESA), else 0.
    r.addFunction("TELVO.PERMISSAO_EMPRESA", [](CallContext &ctx, const std::vector<Value> &args) {
        auto q =
            ctx.connection.statements().acquire("SELECT COUNT(1) FROM TELVO.PERMISSAO_EMPRESA "
                                                "WHERE TRIM(USERNAME) = TRIM(USER) AND CODIGO_EMPRESA = :E");
        q->bind("E", args.empty() ? Value::null() : args[0]);
        q->execute();
        return Value::fromNumber(q->next() && q->value(0).number > 0 ? 1 : 0);
    });
}

} // namespace dbserver
