/*
 * Builds a query with its parameters bound by name; AbreBoletim and ExecutaBoletim both start from
 * it and differ in opening or executing it.
 */
#include "ComandoBoletim.h"

#include "ModuleQuery.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"

namespace boletim {

std::unique_ptr<TQuery> ComandoBoletim(TDatabase *banco, const QString &sql, ParametrosBoletim parametros)
{
    auto q = ModuleQuery(sql);
    // A given database also lends its session, so the statement runs on that connection; with null
    // the query keeps what ModuleQuery gave it.
    if (banco) {
        q->DatabaseName = banco->DatabaseName();
        q->SessionObject = banco->Session();
    }
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    return q;
}

std::unique_ptr<TQuery> AbreBoletim(TDatabase *banco, const QString &sql, ParametrosBoletim parametros)
{
    auto q = ComandoBoletim(banco, sql, parametros);
    q->Open();
    return q;
}

std::int64_t ExecutaBoletim(TDatabase *banco, const QString &sql, ParametrosBoletim parametros)
{
    auto q = ComandoBoletim(banco, sql, parametros);
    q->ExecSQL();
    return q->RowsAffected();
}

TDatabase &BancoBoletim(TDatabase *banco)
{
    return banco ? *banco : ModuleQuery()->Database();
}

QString TextoDoErro(const std::exception &erro)
{
    // Exception supplies its own message text; for other exceptions the bytes of what() are read
    // as UTF-8.
    if (const auto *e = dynamic_cast<const Exception *>(&erro))
        return e->Message();
    return QString::fromUtf8(erro.what());
}

double NumeroOuZero(const Variant &valor)
{
    return valor.IsNull() ? 0.0 : valor.ToDouble();
}

} // namespace boletim
