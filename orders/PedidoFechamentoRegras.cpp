/*
 * Supplies the texts, colours and small decisions used around closing and reopening an order, each
 * worked out from its arguments alone. The refusal builders only compose a message; the caller has
 * to detect the condition first. The two state tests at the end read the same facts but answer
 * separate questions, the origin's and the order's.
 */
#include "PedidoFechamentoRegras.h"

#include "Rotinas.h"

#include "Exceptions.h"

#include <cmath>

namespace pedido {

namespace {

constexpr TColor CorRgb(unsigned r, unsigned g, unsigned b)
{
    // TColor holds red in the lowest byte and blue in the highest, the reverse of the usual web
    // notation: (30, 144, 255) gives 0xFF901E.
    return TColor(r | (g << 8) | (b << 16));
}

} // namespace

QString TextoDaFalha(const std::exception &e)
{
    // The pointer form of the cast yields null for other exception types instead of throwing, so
    // they fall through to what().
    if (const auto *erro = dynamic_cast<const Exception *>(&e))
        return erro->Message();
    return QString::fromUtf8(e.what());
}

std::optional<TColor> CorSituacaoPedido(const QString &situacaoPed)
{
    static const struct
    {
        const char *situacao;
        TColor cor;
    } cores[] = {{"Pendente", CorRgb(30, 144, 255)},
                 {"Incompleto", clRed},
                 {"Em Expedição", CorRgb(60, 179, 113)},
                 {"Expedido", clGreen},
                 {"Aprovado", clBlue},
                 {"Cancelado", CorRgb(140, 0, 140)},
                 {"Faturado", clGray},
                 {"Reprovado", CorRgb(255, 111, 40)}};
    // The names are decoded as UTF-8 because "Em Expedição" has accented letters. The match is
    // exact, case included, so a renamed state silently loses its colour.
    for (const auto &c : cores)
        if (situacaoPed == QString::fromUtf8(c.situacao))
            return c.cor;
    return std::nullopt;
}

QString SituacaoProducaoAoFechar(bool producaoSobEncomenda, double totalProdutoEncomenda)
{
    return producaoSobEncomenda && totalProdutoEncomenda > 0 ? QStringLiteral("PL") : QStringLiteral("ES");
}

double QuantidadePrevistaAoFechar(double totalQuantidadeItens)
{
    return ArredondaDecimais(totalQuantidadeItens, 0);
}

QString RecusaFilhoNoRomaneio(const QString &numeroFilho, const QString &romaneio)
{
    return QStringLiteral("Atenção! Este pedido possui Distribuição de Rede e o pedido filho \"") +
           numeroFilho + QStringLiteral("\" está adicionado ao romaneio ") + romaneio +
           QStringLiteral(
               ". Remova o pedido filho da carga para que seja possível reabrir o pedido principal.");
}

// The company moved from comes before the company moved to; both are plain strings, so swapped
// arguments would compile and reverse the message.
QString RecusaFilhoMovido(const QString &numeroFilho, const QString &empresaMovido, const QString &empresa)
{
    return QStringLiteral("Atenção! Este pedido possui Distribuição de Rede e o pedido filho \"") +
           numeroFilho + QStringLiteral("\" foi movido da Empresa ") + empresaMovido +
           QStringLiteral(" para a empresa ") + empresa +
           QStringLiteral(". Desfaça a movimentação inicial para que seja possível reabri-lo.");
}

QString RecusaOrdemTransferencia(const QString &numeroPedido)
{
    return QStringLiteral("Operação não permitida! O Pedido ") + numeroPedido +
           QStringLiteral(" é proveniente de uma transferência e não pode ser alterado nesta tela.");
}

QString RecusaRomaneioLacrado(const QString &numeroPedido)
{
    return QStringLiteral("Operação não permitida! O Pedido ") + numeroPedido +
           QStringLiteral(" já teve seu romaneio encerrado ao receber o lacre.");
}

bool SomenteConsulta(const FatosControlesSituacao &f)
{
    return f.origem != QLatin1String("CA") && f.origem != QLatin1String("BO");
}

bool PedidoEditavel(const FatosControlesSituacao &f)
{
    // The origin matters here only for a re-invoicing order. An open order of a consulting origin
    // still passes, so this result does not replace SomenteConsulta.
    return f.fechado != 1 && f.condicaoPedido != QLatin1String("FATURADO") &&
           f.condicaoPedido != QLatin1String("CANCELADO") &&
           (f.pedidoRefaturado != 1 || f.origem == QLatin1String("BO"));
}

} // namespace pedido
