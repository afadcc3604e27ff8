#pragma once

// The order list's search rules that need no window: the dates of a period,
// the condition of the search field and operator (its value always bound),
// and the state and production filters.

#include "TDateTime.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pedido {

// Items of ComboPeriodo, in order.
enum PeriodoBusca { Hoje, Ontem, EstaSemana, SemanaPassada, EsteMes, MesPassado, PeriodoPersonalizado };
// Items of ComboCampo, in order.
enum CampoBusca { NumeroPedido, Categoria, Romaneio, Cliente, CnpjCliente, EquipeVenda, RegiaoVenda };
// Items of ComboOperador, in order: "Contendo", "Iniciado", "Finalizado",
// "=", "<", "<=", ">", ">=", "<>".
QStringList Operadores();

struct Intervalo
{
    TDateTime inicio;
    TDateTime fim;
};

// The first and last day of a period, from today (without time); the
// personal period takes the two dates given, without time.
Intervalo IntervaloDoPeriodo(int periodo, TDateTime hoje, TDateTime data = {}, TDateTime dataFinal = {});

// The search condition: the placeholder it goes to and its text, which
// names the parameter BUSCA; the value to bind (text or number).
struct CondicaoBusca
{
    QString marcador;
    QString condicao;
    bool comoTexto = true;
    QString valor;
};

// None for an empty (trimmed) text. "Equipe de Venda" keeps only the digits.
std::optional<CondicaoBusca> CondicaoDaBusca(int campo, int operador, const QString &texto);
// A search by order number or manifest with a text ignores the period and
// the states.
bool BuscaIgnoraPeriodo(int campo, const QString &texto);

// The state labels in the order of the state boxes.
QStringList RotulosSituacao();
// " AND (SITUACAO_PED IN ( ... ) ) " for one to seven ticked labels; empty
// for none or all.
QString FiltroSituacao(const QStringList &marcados);
// The production labels in the order of their boxes.
QStringList RotulosProducao();
QString FiltroProducao(const QStringList &marcados);

} // namespace pedido
