#pragma once

#include <QString>

#include <memory>

class TQuery;

// The name of the module's database (the data module's Database1), which
// every dataset of the module names.
QString ModuleDatabaseName();

// A query of its own on the module's database, with that statement text.
std::unique_ptr<TQuery> ModuleQuery(const QString &sql = {});
