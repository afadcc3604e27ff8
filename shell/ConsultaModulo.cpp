/*
 * Runs short parameterised statements on the module's database. The overloads that take SQL text
 * make a query for that one call and pass it to the overloads that work on a kept query, so
 * binding and reading are written once.
 */
#include "ConsultaModulo.h"

#include "ModuleQuery.h"

#include "TField.h"
#include "TQuery.h"

#include <QScopeGuard>

namespace consulta {

namespace {

void Vincula(TQuery &consulta, Parametros parametros)
{
    for (const auto &[nome, valor] : parametros)
        consulta.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
}

} // namespace

std::unique_ptr<TQuery> ConsultaAberta(const QString &sql, Parametros parametros)
{
    auto consulta = ModuleQuery(sql);
    Vincula(*consulta, parametros);
    consulta->Open();
    return consulta;
}

Variant PrimeiroValor(const QString &sql, Parametros parametros)
{
    // The temporary query lives until the end of this statement, after the value has been returned
    // from it.
    return PrimeiroValor(*ModuleQuery(sql), parametros);
}

bool Existe(const QString &sql, Parametros parametros)
{
    return Existe(*ModuleQuery(sql), parametros);
}

void Executa(const QString &sql, Parametros parametros)
{
    Executa(*ModuleQuery(sql), parametros);
}

Variant PrimeiroValor(TQuery &mantida, Parametros parametros)
{
    mantida.Close();
    Vincula(mantida, parametros);
    mantida.Open();
    // Closes the query after the returned value has been read, and also when reading it raises.
    const auto fecha = qScopeGuard([&mantida] { mantida.Close(); });
    return mantida.IsEmpty() ? Variant() : mantida.Fields(0)->AsVariant();
}

bool Existe(TQuery &mantida, Parametros parametros)
{
    // Only 1 counts as existing: a statement that selects a count of 2 answers false.
    return PrimeiroValor(mantida, parametros).ToInt() == 1;
}

void Executa(TQuery &mantido, Parametros parametros)
{
    Vincula(mantido, parametros);
    mantido.ExecSQL();
}

} // namespace consulta
