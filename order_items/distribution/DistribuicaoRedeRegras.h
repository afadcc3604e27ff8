#pragma once

// The widget-free rules of an order's distribution over its customer's
// network: the grid's column captions and totals, and where the stores
// chosen in the stores dialog go.

#include "Variant.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace distribuicaorede {

// "<code>" CR "<first 11 characters of the trade name>".
QString CaptionColunaLoja(const Variant &codigo, const QString &fantasia);

// The row's total with store column `coluna` (1 to 50) holding `novoValor`
// (an empty text or Null counts as 0) and every other one its quantity.
double TotalDistribuido(const std::vector<Variant> &quantidades, const Variant &novoValor, int coluna);

// A store of the dialog's list: its column in the distribution as it stands
// (when it has one) and whether it was and is ticked.
struct LojaDaRede
{
    double codigo = 0;
    std::optional<int> coluna;
    bool antes = false;
    bool agora = false;
};

// One write of the confirmation: store column `coluna` gets `loja`, or is
// emptied with its quantities when there is none.
struct MudancaDeColuna
{
    int coluna = 0;
    std::optional<double> loja;
    bool operator==(const MudancaDeColuna &) const = default;
};

// What confirming the list writes: the columns of the stores unticked in the
// list emptied first, then each newly ticked store, in list order, in the
// lowest column no other store holds. A store that holds a column stays
// there, also one the list did not show ticked (chosen meanwhile). Raises
// when more than 50 stores would be chosen.
std::vector<MudancaDeColuna> MudancasDeColunas(const std::vector<LojaDaRede> &lojas);

} // namespace distribuicaorede
