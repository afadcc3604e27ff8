/*
 * Puts a re-invoiced order on a report's manifest inside a single transaction.
 * ColocaPedidoNoRomaneio looks for a manifest to reuse, inserts one only when the lookup gives 0,
 * then links the order to the report and places it on that manifest. Each writing step runs
 * through PassoDoRomaneio, which puts the step's own message in front of the database's text.
 */
#include "BoletimRomaneio.h"

#include "BoletimPedidosSQL.h"
#include "ComandoBoletim.h"

#include "U_RotinasBanco.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace boletim {

namespace {

// Runs `passo`; a failure raises `prefixo`, a carriage return and the database's text.
template <typename Passo> void PassoDoRomaneio(const QString &prefixo, Passo passo)
{
    // EAbort must be caught ahead of the broader handler, so that an abort leaves with its own
    // type and no prefix.
    try {
        passo();
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        throw Exception(prefixo + QLatin1Char('\r') + TextoDoErro(e));
    }
}

double InsereRomaneio(const std::function<ColunasRomaneio()> &novoRomaneio, TDatabase *banco)
{
    double romaneio = 0;
    PassoDoRomaneio(QStringLiteral("Problemas ao Gerar o Romaneio! "), [&] {
        // Asking for the columns before drawing the sequence number means a failing callback uses
        // up no number.
        const ColunasRomaneio colunas = novoRomaneio();
        const double novo = ProximoSequencial(QStringLiteral("Telvo_Ven.SQ_Romaneio"));
        auto insere =
            ComandoBoletim(banco, SqlInsereRomaneioRefaturamento(), {{"SEQUENCIAL_ROMANEIO", Variant(novo)}});
        // The callback's columns must not include SEQUENCIAL_ROMANEIO, which is already bound: a
        // second value would differ from the number returned.
        for (const auto &[nome, valor] : colunas)
            insere->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
        insere->ExecSQL();
        romaneio = novo;
    });
    return romaneio;
}

} // namespace

double RomaneioReaproveitado(double idBoletim, TDatabase *banco)
{
    auto q =
        AbreBoletim(banco, SqlRomaneioReaproveitado(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(idBoletim)}});
    // 0 stands for "no manifest" and makes the caller insert one, so it can't be a real manifest
    // number.
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat();
}

void VinculaPedidoAoRomaneio(double sequencialRomaneio, double sequencialPedido, double idBoletim,
                             TDatabase *banco)
{
    PassoDoRomaneio(QStringLiteral("Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! "),
                    [&] {
                        ExecutaBoletim(banco, SqlGeraBoletimPedidoRefaturamento(),
                                       {{"SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio)},
                                        {"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)},
                                        {"ID_BOLETIM_OCORRENCIA_DEV", Variant(idBoletim)}});
                    });
}

double ColocaPedidoNoRomaneio(double sequencialPedido, double idBoletim,
                              const std::function<ColunasRomaneio()> &novoRomaneio, TDatabase *banco)
{
    // Opened before the lookup, so reading, inserting and linking share it; an exception in any
    // step skips Commit.
    TTransaction transacao(BancoBoletim(banco), TransactionPolicy::OwnOrSavepoint);
    double romaneio = RomaneioReaproveitado(idBoletim, banco);
    if (romaneio == 0)
        romaneio = InsereRomaneio(novoRomaneio, banco);
    VinculaPedidoAoRomaneio(romaneio, sequencialPedido, idBoletim, banco);
    PassoDoRomaneio(QStringLiteral("Problemas ao Relacionar o Pedido com o Romaneio! "), [&] {
        ExecutaBoletim(
            banco, SqlPedidoNoRomaneio(),
            {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}, {"SEQUENCIAL_PEDIDO", Variant(sequencialPedido)}});
    });
    transacao.Commit();
    return romaneio;
}

} // namespace boletim
