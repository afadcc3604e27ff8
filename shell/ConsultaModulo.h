#pragma once

// Small reads and writes on the module's database with values bound by
// name: a query opened, its first value, a "1 when it exists" answer and a
// statement run at once. The windows of every folder share them.

#include "Variant.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class TQuery;

namespace consulta {

using Parametros = std::initializer_list<std::pair<const char *, Variant>>;

std::unique_ptr<TQuery> ConsultaAberta(const QString &sql, Parametros parametros);
// The first column of the first row; Null without a row.
Variant PrimeiroValor(const QString &sql, Parametros parametros);
// The first value is 1.
bool Existe(const QString &sql, Parametros parametros);
void Executa(const QString &sql, Parametros parametros);

// The same on a query its caller keeps for a run of rows, so that its
// statement is made once: bound, read and closed again.
Variant PrimeiroValor(TQuery &mantida, Parametros parametros);
bool Existe(TQuery &mantida, Parametros parametros);
void Executa(TQuery &mantido, Parametros parametros);

} // namespace consulta
