#include "OrdenacaoSQL.h"

#include "TApplication.h"
#include "TQuery.h"

namespace {

const QString WhereMark = QStringLiteral("/* Clausula WHERE */");
const QString OrderByMark = QStringLiteral("/* Clausula ORDER BY */");

int LastOrderByLine(const TStrings &sql)
{
    for (int i = sql.Count() - 1; i > 0; --i)
        if (sql[i].contains(OrderByMark))
            return i;
    return -1;
}

QString QuotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

void OrdenaPorCampo(TQuery &query, const QString &fieldName)
{
    TCursorGuard hourglass;
    TStringList sql;
    sql.Assign(*query.SQL);
    const int orderBy = LastOrderByLine(sql);
    if (orderBy >= 0)
        while (sql.Count() > orderBy)
            sql.Delete(sql.Count() - 1);
    else
        sql.Add(WhereMark);
    sql.Add(OrderByMark);
    sql.Add(QStringLiteral("ORDER BY ") + QuotedName(fieldName));
    query.Close();
    query.SQL->Assign(sql);
    query.Open();
}
