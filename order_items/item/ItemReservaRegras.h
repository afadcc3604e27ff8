#pragma once

// The reservation rules of an order item that need no widget: the counters
// beside the lists, the units each selected pallet reserves, and the search
// word of the selection dialogs.

#include <QString>
#include <QStringList>

#include <vector>

namespace itempedido {

// Units the item still lacks: its quantity and what is reserved, each
// rounded to an integer as the run time rounds (ties to even).
int FaltamReservar(double quantidadeItem, double totalReservado);

// The counters "Total do Ítem:" and "Faltam:": two digits at least, and
// "0" when nothing is lacking (never a negative figure).
struct ContadoresReserva
{
    QString totalDoItem;
    QString faltam;
};
ContadoresReserva Contadores(double quantidadeItem, double totalReservado);

// One row of the pallet dialog, in the selection query's order.
struct PalletOferecido
{
    bool selecionado = false;
    double quantidade = 0;
};

// A reservation the pallet dialog inserts: the row and the units it takes.
struct ReservaDePallet
{
    int linha = 0;
    double quantidade = 0;
};

// The rows taken in order while units remain: a selected row takes its
// count, or what remains when that is less; what remains then falls by the
// row's count rounded to an integer.
std::vector<ReservaDePallet> ReservasDePallet(int faltam, const std::vector<PalletOferecido> &linhas);

// The boxes the box dialog left out because their pallet was reserved
// since the list was read.
QString TextoCaixasDeixadas(const QStringList &caixas);

// The LIKE pattern of a typed word: contained anywhere, "%", "_" and "\"
// taken literally (escaped with "\").
QString PadraoContem(const QString &palavra);

// The selection text with `condicao` on the line after the WHERE marker;
// the text as it stands when it has no marker.
QStringList ComCondicao(const QStringList &original, const QString &condicao);

} // namespace itempedido
