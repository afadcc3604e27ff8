/*
 * Makes queries that name the module's database; without a statement, SQL is left for the caller
 * to fill.
 */
#include "ModuleQuery.h"

#include "TQuery.h"

QString ModuleDatabaseName()
{
    return QStringLiteral("Data_Base");
}

std::unique_ptr<TQuery> ModuleQuery(const QString &sql)
{
    auto query = std::make_unique<TQuery>();
    query->DatabaseName = ModuleDatabaseName();
    if (!sql.isEmpty())
        query->SQL->SetText(sql);
    return query;
}
