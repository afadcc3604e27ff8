/*
 * Runs the state changes of a storage shipment and supplies the queries its windows use. A state
 * change opens a transaction, reads the shipment again through LeSituacao, compares it with what
 * the action requires, runs its statement through ExecutaPacote and commits. A refusal is an
 * exception thrown before the commit, so the unit ends without writing. The Confere functions open
 * no transaction themselves and belong inside the caller's.
 */
#include "RemessaArmazem.h"

#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"

#include "ModuleQuery.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "TUpdateSQL.h"

#include <initializer_list>
#include <utility>

namespace remessa {

// Leaves the query closed so that the caller chooses between Open and ExecSQL. The parameter list
// lives only as long as the call, so it is read here and must not be kept.
std::unique_ptr<TQuery> ComandoRemessa(const QString &sql, ParametrosRemessa parametros)
{
    auto q = ModuleQuery(sql);
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    return q;
}

std::unique_ptr<TQuery> AbreRemessa(const QString &sql, ParametrosRemessa parametros)
{
    auto q = ComandoRemessa(sql, parametros);
    q->Open();
    return q;
}

// The query is given the address of `upd`, so `upd` has to stay alive for as long as `q` may write
// through it.
void GravaPorCache(TQuery &q, TUpdateSQL &upd, const QString &insere, const QString &altera,
                   const QString &exclui)
{
    q.CachedUpdates = true;
    upd.InsertSQL->SetText(insere);
    upd.ModifySQL->SetText(altera);
    upd.WhereChanged = true;
    upd.DeleteSQL->SetText(exclui);
    q.SetUpdateObject(&upd);
}

// Null can also be the column's own value, so the result does not tell an absent row from an empty
// column.
Variant ValorOuNulo(TQuery &q, const char *campo)
{
    return q.IsEmpty() ? Variant() : q.FieldByName(QString::fromLatin1(campo))->Value();
}

namespace {

// The shipment as it stands, read inside the unit.
struct SituacaoAtual
{
    QString situacao;
    // 0 stands for no order; LiberaExpedicao relies on it.
    double pedido = 0;
    double itens = 0;
};

SituacaoAtual LeSituacao(double idRemessa)
{
    auto q = ComandoRemessa(SqlSituacaoRemessa(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}});
    q->Open();
    // Callers can use the result without testing for a missing row. The 'f' format with no
    // decimals prints key 1234567 in full, where the default would give 1.23457e+06.
    if (q->IsEmpty())
        throw RecusaRemessa(
            QStringLiteral("ATENÇÃO! A Remessa Armazenagem %1 não existe mais.").arg(idRemessa, 0, 'f', 0));
    return {q->FieldByName(QStringLiteral("SITUACAO"))->AsString(),
            q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(),
            q->FieldByName(QStringLiteral("ITENS"))->AsFloat()};
}

// `texto` names the shipment (%1) and the state it is in now (%2).
[[noreturn]] void Recusa(double idRemessa, const QString &situacao, const char *texto)
{
    throw RecusaRemessa(QString::fromUtf8(texto)
                            .arg(idRemessa, 0, 'f', 0)
                            .arg(QString::fromUtf8(EstadoDaSituacao(situacao).rotulo)));
}

const char *const JaAlterada = "ATENÇÃO! A Remessa Armazenagem %1 foi alterada por outro usuário e está "
                               "agora na situação \"%2\". Por favor verifique.";

// A package block on the shipment, in its own unit.
void ExecutaPacote(const QString &sql, double idRemessa, ParametrosRemessa mais = {})
{
    // Binds the key first and then the extra parameters, such as the reason. It does not commit:
    // the statement belongs to the unit the caller opened and must commit.
    auto q = ComandoRemessa(sql, {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}});
    for (const auto &[nome, valor] : mais)
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    q->ExecSQL();
}

} // namespace

TDatabase &BancoRemessa()
{
    // The query serves only to reach the database and is gone after this statement; the reference
    // stays good because the database is the module's.
    return ModuleQuery()->Database();
}

void LiberaExpedicao(double idRemessa)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    const SituacaoAtual s = LeSituacao(idRemessa);
    // The state is tested before the items, so a shipment already in "L" is reported as changed by
    // another user even if it has no items. "P" with order 0 and 0 items reaches the second
    // refusal.
    if (s.situacao != QLatin1String("P") || s.pedido != 0)
        Recusa(idRemessa, s.situacao, JaAlterada);
    if (s.itens == 0)
        throw RecusaRemessa(QStringLiteral(
            "ATENÇÃO! Não Existe(m) Produto(s) Cadastrado(s) para a Remessa. Por Favor verifique !"));
    ExecutaPacote(SqlLiberaExpedicao(), idRemessa);
    unidade.Commit();
}

void DesfazLiberacao(double idRemessa, double pedido)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    const SituacaoAtual s = LeSituacao(idRemessa);
    // Being released is not enough: if the window saw order 120 and the shipment is now released
    // on 135, the undo is refused.
    if (s.situacao != QLatin1String("L") || s.pedido != pedido)
        Recusa(idRemessa, s.situacao, JaAlterada);
    ExecutaPacote(SqlDesfazLiberacao(), idRemessa);
    unidade.Commit();
}

void CancelaRemessa(double idRemessa, const QString &motivo)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    const SituacaoAtual s = LeSituacao(idRemessa);
    // Only the state counts here; the order and the number of items are not looked at.
    if (s.situacao != QLatin1String("P"))
        Recusa(idRemessa, s.situacao, JaAlterada);
    ExecutaPacote(SqlCancelaRemessa(), idRemessa, {{"MOTIVO_CANCELAMENTO", Variant(motivo)}});
    unidade.Commit();
}

void BaixaDivergencia(double idRemessa, const QString &motivo)
{
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    // Must come after the transaction opens, so that check and write share one unit. The reason
    // travels in MOTIVO_CANCELAMENTO here too, although nothing is cancelled.
    ConfereSituacao(idRemessa, {"D"});
    ExecutaPacote(SqlBaixaDivergencia(), idRemessa, {{"MOTIVO_CANCELAMENTO", Variant(motivo)}});
    unidade.Commit();
}

void ConfereSituacao(double idRemessa, std::initializer_list<const char *> situacoes)
{
    const SituacaoAtual s = LeSituacao(idRemessa);
    // One match is enough, compared exactly and with case. An empty list matches nothing and so
    // refuses.
    for (const char *situacao : situacoes)
        if (s.situacao == QLatin1String(situacao))
            return;
    Recusa(idRemessa, s.situacao, JaAlterada);
}

void ConfereItensAlteraveis(double idRemessa)
{
    const SituacaoAtual s = LeSituacao(idRemessa);
    // Has its own text instead of JaAlterada, as it speaks of what the state forbids and not of a
    // change by someone else.
    if (s.situacao != QLatin1String("P") && s.situacao != QLatin1String("L"))
        Recusa(idRemessa, s.situacao,
               "ATENÇÃO! A Remessa Armazenagem %1 está na situação \"%2\": seus itens não podem mais ser "
               "alterados. Por favor verifique.");
}

void ConfereItemExcluido(double idRemessa, double idItem)
{
    ConfereItensAlteraveis(idRemessa);
    auto q = ComandoRemessa(SqlItemRemessaExiste(), {{"ID_REMESSA_ARMAZENAGEM_ITEM", Variant(idItem)}});
    q->Open();
    // Meant to run after the delete and before its commit: a count of 1 means the row survived,
    // and the exception stops the caller from committing; 0 lets it go on.
    if (q->FieldByName(QStringLiteral("ITENS"))->AsFloat() > 0)
        throw RecusaRemessa(QStringLiteral("ATENÇÃO! Não será possível excluir o item pois existem caixas "
                                           "expedidas. Faça o estorno das mesmas antes de excluir o item."));
}

} // namespace remessa
