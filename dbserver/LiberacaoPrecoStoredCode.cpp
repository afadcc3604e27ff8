// Stand-ins for the database functions the price-release windows call.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

namespace dbserver {

void registerLiberacaoPrecoStoredCode(StoredCode &r)
{
    // 1 when the session's user may see the company (a row of
    // TELVO.PERMISSAO_EMPRESA), else 0.
    r.addFunction(
        "TELVO.PERMISSAO_EMPRESA", ColumnType::Number, [](CallContext &ctx, const std::vector<Value> &args) {
            const Value vistas = PrimeiroValor(ctx,
                                               "SELECT COUNT(1) FROM TELVO.PERMISSAO_EMPRESA "
                                               "WHERE TRIM(USERNAME) = TRIM(USER) AND CODIGO_EMPRESA = :E",
                                               {{"E", ArgumentoChamada(args, 0)}});
            return Value::fromNumber(vistas.number > 0 ? 1 : 0);
        });
}

} // namespace dbserver
