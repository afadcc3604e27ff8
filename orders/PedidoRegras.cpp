/*
 * Checks a delivery date against the window that starts on the issue date and ends on a limit
 * counted in calendar or working days, and words the refusals.
 */
#include "PedidoRegras.h"

namespace pedido {

QString RecusaClienteSemRegiao()
{
    return QStringLiteral(
        " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o "
        "cliente ou informe uma região \r na tela de seleção de pedidos.");
}

TDateTime LimiteEntrega(TDateTime emissao, int dias, bool diasUteis,
                        const std::function<TDateTime(TDateTime)> &proximoDiaUtil)
{
    TDateTime limite = emissao.DatePart();
    if (!diasUteis)
        return limite + dias;
    // The +1 is what advances the count, since a working day is its own next working day. From a
    // Friday with 2 steps, Saturday leads to Monday, then Tuesday stays Tuesday.
    for (int i = 0; i < dias; ++i)
        limite = proximoDiaUtil(limite + 1).DatePart();
    return limite;
}

std::optional<QString> RecusaDataEntrega(TDateTime entrega, TDateTime emissao, int dias, bool diasUteis,
                                         const std::function<TDateTime(TDateTime)> &proximoDiaUtil)
{
    const TDateTime dia = entrega.DatePart();
    // Both ends are inclusive and times of day are ignored, so delivery on the issue date passes
    // even with 0 days.
    if (dia <= LimiteEntrega(emissao, dias, diasUteis, proximoDiaUtil) && dia >= emissao.DatePart())
        return std::nullopt;
    return QStringLiteral("Data de Entrega ultrapassou o limite permitido de ") + QString::number(dias) +
           QStringLiteral(" dias") + (diasUteis ? QStringLiteral(" úteis") : QString()) +
           QStringLiteral(
               "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
}

} // namespace pedido
