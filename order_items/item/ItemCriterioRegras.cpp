/*
 * Small stateless functions that pick the criterion code and check quantities. Each check returns
 * the message to show, or an empty optional when the quantity is accepted, so the caller decides
 * how to display it and whether to stop.
 */
#include "ItemCriterioRegras.h"

#include "Formatting.h"

namespace itempedido {

QString CriterioDoModo(bool dataProducao, bool dataValidade)
{
    // Production date wins if both flags are set.
    if (dataProducao)
        return QStringLiteral("P");
    return dataValidade ? QStringLiteral("V") : QStringLiteral("L");
}

std::optional<QString> RecusaQuantidadeCriterio(double total, double quantidadePedido)
{
    // Equality passes: 10 against 10 is accepted, 10.5 against 10 is refused.
    if (total <= quantidadePedido)
        return std::nullopt;
    return QStringLiteral("Quantidade do critério(") + FloatToStr(total) +
           QStringLiteral(") deve ser menor ou igual a quantidade do Pedido(") +
           FloatToStr(quantidadePedido) +
           QStringLiteral(")!!\r\rObs: Aqui é considerado a quantidade da composição do produto.");
}

std::optional<QString> RecusaQuantidadeExportada(double exportado, double quantidadeItem)
{
    // The comparison has no tolerance and refuses both directions: 100.001 against 100 gives
    // "maior", 99 against 100 gives "menor".
    const double diferenca = exportado - quantidadeItem;
    if (diferenca == 0)
        return std::nullopt;
    return QStringLiteral("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
           (diferenca > 0 ? QStringLiteral("maior") : QStringLiteral("menor")) +
           QStringLiteral(" que a quantidade do item do Pedido! Quantidade exportada:") +
           FloatToStr(exportado) + QStringLiteral(", Quantidade do pedido:") + FloatToStr(quantidadeItem) +
           QStringLiteral(".  Por Favor verifique!");
}

} // namespace itempedido
