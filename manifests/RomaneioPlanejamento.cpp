/*
 * Carries out the day planning's writes: creating a sector's manifest and moving single orders on
 * and off it. Both order functions work alike: open a unit, confirm that the manifest is still
 * planned, run an update that carries its own conditions, and commit. If either step fails,
 * RecusaPlanejamento is thrown before Commit.
 */
#include "RomaneioPlanejamento.h"

#include "RomaneioPlanejamentoSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"

#include "TDatabase.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace romaneio {

namespace {

QString Numero(double valor)
{
    return QString::number(valor, 'f', 0);
}

// Call it inside the caller's unit, before touching the order, so that a manifest no longer
// planned is reported as such and not as a problem with the order.
void ConfereRomaneioPlanejado(double romaneio)
{
    if (!consulta::Existe(SqlRomaneioAindaPlanejado(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}}))
        throw RecusaPlanejamento(
            QStringLiteral("Atenção! O romaneio %1 não está mais em planejamento. Verifique!")
                .arg(Numero(romaneio)));
}

// Runs the order's conditional update; false when it matched no row.
bool AlteraPedido(const QString &sql, std::initializer_list<std::pair<const char *, Variant>> parametros)
{
    auto q = ModuleQuery(sql);
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    q->ExecSQL();
    // The update tests and writes in one statement, so the row count is the only sign that the
    // order had changed meanwhile.
    return q->RowsAffected() == 1;
}

} // namespace

void CriaRomaneioDoSetor(double empresa, const SetorPlanejado &setor, TDateTime saida, const QString &usuario)
{
    // Sector 0 stands for customers without one and is stored as null. Its empty code leaves the
    // observations starting with " - ".
    consulta::Executa(SqlInsereRomaneioPlanejado(),
                      {{"CODIGO_EMPRESA", Variant(empresa)},
                       {"DATA_SAIDA", Variant(saida)},
                       {"USUARIO_VISTO", Variant(usuario)},
                       {"ID_SETOR_ENTREGA", setor.id == 0 ? Variant() : Variant(setor.id)},
                       {"OBSERVACOES", Variant(setor.codigo + QStringLiteral(" - ") + setor.descricao)}});
}

void IncluiPedidoPlanejado(double pedido, double romaneio, double ordem, const QString &usuario,
                           TDateTime quando)
{
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    ConfereRomaneioPlanejado(romaneio);
    if (!AlteraPedido(SqlIncluiPedidoPlanejado(), {{"SEQUENCIAL_PEDIDO", Variant(pedido)},
                                                   {"SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                                   {"USUARIO", Variant(usuario)},
                                                   {"ORDEM_CARREGAMENTO", Variant(ordem)},
                                                   {"DATA_INCLUSAO", Variant(quando)}}))
        throw RecusaPlanejamento(
            QStringLiteral("Atenção! O pedido %1 não está mais disponível para romaneio. Verifique!")
                .arg(Numero(pedido)));
    unidade.Commit();
}

void RetiraPedidoPlanejado(double pedido, double romaneio)
{
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    ConfereRomaneioPlanejado(romaneio);
    // Bound to both keys, so an order since moved to another manifest matches no row and stays
    // where it is.
    if (!AlteraPedido(SqlRetiraPedidoPlanejado(),
                      {{"SEQUENCIAL_PEDIDO", Variant(pedido)}, {"SEQUENCIAL_ROMANEIO", Variant(romaneio)}}))
        throw RecusaPlanejamento(
            QStringLiteral("Atenção! O pedido %1 não está mais no romaneio %2. Verifique!")
                .arg(Numero(pedido), Numero(romaneio)));
    unidade.Commit();
}

} // namespace romaneio
