/*
 * Turns the choices of the order search into a date interval and SQL fragments. Field, operator
 * and period arrive as plain ints that select table rows, list entries or cases, so the order of
 * those lists has to match the enums. The search text does not enter the SQL: it comes back as a
 * value for :BUSCA, and only column names and operators from fixed lists are joined in. The state
 * and production filters share one builder. No function keeps state, so they can be called in any
 * order.
 */
#include "PedidoBusca.h"

#include <QDate>

namespace pedido {

namespace {

TDateTime Dia(const QDate &d)
{
    return TDateTime::FromQDate(d);
}

// The column each field compares and the placeholder it goes to.
struct ColunaBusca
{
    const char *marcador;
    const char *coluna;
    bool comoTexto;
};

// Indexed directly by CampoBusca, so each row must stand at its enum value: Romaneio is 2 and
// finds the third row.
const ColunaBusca ColunasBusca[] = {
    {"/*FILTRO_PEDIDO*/", "PEDIDO.NUMERO_PEDIDO", true},
    {"/*FILTRO*/", "SEQUENCIAL_CATEGORIA_PEDIDO", false},
    {"/*FILTRO_ROMANEIO*/", "ROMANEIO.SEQUENCIAL_ROMANEIO", false},
    {"/*FILTRO*/", "CODIGO_CLIENTE", false},
    {"/*FILTRO*/", "CGC_CLIENTE", true},
    {"/*FILTRO*/", "CODIGO_EQUIPE_VENDA", false},
    {"/*FILTRO*/", "SEQUENCIAL_REGIAO_VENDA", false},
};

QString FiltroIn(const QString &coluna, const QStringList &todos, const QStringList &marcados)
{
    // None ticked and all ticked both mean no restriction, so the caller can append the result
    // without a test.
    if (marcados.isEmpty() || marcados.size() >= todos.size())
        return {};
    QStringList quoted;
    for (const QString &m : marcados)
        quoted << QLatin1Char('\'') + m + QLatin1Char('\'');
    return QStringLiteral(" AND (") + coluna + QStringLiteral(" IN ( ") + quoted.join(QLatin1Char(',')) +
           QStringLiteral(" ) ) ");
}

} // namespace

QStringList Operadores()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

Intervalo IntervaloDoPeriodo(int periodo, TDateTime hoje, TDateTime data, TDateTime dataFinal)
{
    const QDate d = hoje.ToQDate();
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday goes back 2 days and a Sunday 6.
    const QDate segunda = d.addDays(1 - d.dayOfWeek());
    const QDate primeiro(d.year(), d.month(), 1);
    switch (periodo) {
    case Ontem:
        return {Dia(d.addDays(-1)), Dia(d.addDays(-1))};
    case EstaSemana:
        return {Dia(segunda), Dia(d)};
    case SemanaPassada:
        return {Dia(segunda.addDays(-7)), Dia(segunda.addDays(-1))};
    case EsteMes:
        return {Dia(primeiro), Dia(d)};
    case MesPassado:
        // The day before the 1st is the last day of the previous month whatever its length, so any
        // day in March gives 1 February to 28 or 29 February.
        return {Dia(primeiro.addMonths(-1)), Dia(primeiro.addDays(-1))};
    case PeriodoPersonalizado:
        return {data.DatePart(), dataFinal.DatePart()};
    default:
        // Hoje and any value outside the enum give today alone.
        return {Dia(d), Dia(d)};
    }
}

std::optional<CondicaoBusca> CondicaoDaBusca(int campo, int operador, const QString &texto)
{
    QString valor = texto.trimmed();
    if (campo == EquipeVenda) {
        QString digitos;
        for (QChar c : valor)
            if (c.isDigit())
                digitos += c;
        valor = digitos;
    }
    // Runs after the digit filter, so a team text without digits also yields no condition; the
    // range test must precede the indexing below.
    if (valor.isEmpty() || campo < 0 || campo >= int(std::size(ColunasBusca)))
        return std::nullopt;
    const ColunaBusca &coluna = ColunasBusca[campo];
    CondicaoBusca c;
    c.marcador = QString::fromLatin1(coluna.marcador);
    const QString nome = QString::fromLatin1(coluna.coluna);
    // The first three operators become LIKE patterns bound as text: "12" gives "%12%", "12%" or
    // "%12".
    if (operador <= 2) {
        c.comoTexto = true;
        c.valor = operador == 0   ? QLatin1Char('%') + valor + QLatin1Char('%')
                  : operador == 1 ? valor + QLatin1Char('%')
                                  : QLatin1Char('%') + valor;
        c.condicao = QStringLiteral(" AND ") + nome + QStringLiteral(" LIKE :BUSCA ");
        return c;
    }
    const QStringList ops = Operadores();
    // An index past the list falls back to equality.
    const QString op = operador < ops.size() ? ops[operador] : QStringLiteral("=");
    c.comoTexto = coluna.comoTexto;
    c.valor = valor;
    c.condicao =
        c.comoTexto
            ? QStringLiteral(" AND TO_CHAR(") + nome + QStringLiteral(") ") + op + QStringLiteral(" :BUSCA ")
            : QStringLiteral(" AND ") + nome + QLatin1Char(' ') + op + QStringLiteral(" :BUSCA ");
    return c;
}

bool BuscaIgnoraPeriodo(int campo, const QString &texto)
{
    return (campo == NumeroPedido || campo == Romaneio) && !texto.trimmed().isEmpty();
}

QStringList RotulosSituacao()
{
    return {QStringLiteral("Incompleto"),   QStringLiteral("Pendente"), QStringLiteral("Expedido"),
            QStringLiteral("Em Expedição"), QStringLiteral("Aprovado"), QStringLiteral("Cancelado"),
            QStringLiteral("Faturado"),     QStringLiteral("Reprovado")};
}

QString FiltroSituacao(const QStringList &marcados)
{
    return FiltroIn(QStringLiteral("SITUACAO_PED"), RotulosSituacao(), marcados);
}

QStringList RotulosProducao()
{
    return {QStringLiteral("Planejamento"), QStringLiteral("Produzindo"), QStringLiteral("Finalizado"),
            QStringLiteral("Estoque")};
}

QString FiltroProducao(const QStringList &marcados)
{
    return FiltroIn(QStringLiteral("DESCRICAO_SITUACAO_PRODUCAO"), RotulosProducao(), marcados);
}

} // namespace pedido
