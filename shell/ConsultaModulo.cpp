#include "ConsultaModulo.h"

#include "ModuleQuery.h"

#include "TField.h"
#include "TQuery.h"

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
    const auto consulta = ConsultaAberta(sql, parametros);
    return consulta->IsEmpty() ? Variant() : consulta->Fields(0)->AsVariant();
}

bool Existe(const QString &sql, Parametros parametros)
{
    return PrimeiroValor(sql, parametros).ToInt() == 1;
}

void Executa(const QString &sql, Parametros parametros)
{
    auto comando = ModuleQuery(sql);
    Vincula(*comando, parametros);
    comando->ExecSQL();
}

} // namespace consulta
