/*
 * Sorts a query by one field: the new text is built first, then the query is closed, rewritten and
 * reopened.
 */
#include "OrdenacaoSQL.h"

#include "ClausulaSQL.h"

#include "TApplication.h"
#include "TQuery.h"

void OrdenaPorCampo(TQuery &query, const QString &fieldName)
{
    TCursorGuard hourglass;
    const QStringList sql = OrdenaPorCampo(query.SQL->Lines(), fieldName);
    query.Close();
    query.SQL->SetText(sql.join(QLatin1Char('\n')));
    query.Open();
}
