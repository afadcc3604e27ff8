/*
 * Holds the calculations behind the grid and the stores dialog, which work on plain values and
 * touch neither database nor screen.
 */
#include "DistribuicaoRedeRegras.h"

#include "DistribuicaoRedeSQL.h"
#include "Exceptions.h"
#include "Rotinas.h"

namespace distribuicaorede {

QString CaptionColunaLoja(const Variant &codigo, const QString &fantasia)
{
    return codigo.ToString() + QChar(13) + fantasia.left(11);
}

double TotalDistribuido(const std::vector<Variant> &quantidades, const Variant &novoValor, int coluna)
{
    double total = 0;
    // Columns count from 1 and the vector from 0. For 4, 3, Null with 5 typed in column 2, the
    // total is 4 + 5 + 0 = 9.
    for (int i = 1; i <= int(quantidades.size()); ++i) {
        total += ZeroSeNulo(i == coluna ? novoValor : quantidades[i - 1]);
    }
    return total;
}

std::vector<MudancaDeColuna> MudancasDeColunas(const std::vector<LojaDaRede> &lojas)
{
    std::array<bool, ColunasDistribuicaoRede + 1> ocupada{};
    std::vector<MudancaDeColuna> mudancas;
    for (const LojaDaRede &l : lojas) {
        if (!l.coluna || *l.coluna < 1 || *l.coluna > ColunasDistribuicaoRede)
            continue;
        // An emptied column is not marked, so it can be reused at once. With A leaving column 1, B
        // staying in 2 and C and D new, the result is: empty 1, C in 1, D in 3. The changes must
        // be applied in this order, or emptying column 1 would erase C.
        if (l.antes && !l.agora)
            mudancas.push_back({*l.coluna, std::nullopt});
        else
            ocupada[*l.coluna] = true;
    }
    int livre = 1;
    for (const LojaDaRede &l : lojas) {
        if (l.coluna || !l.agora)
            continue;
        while (livre <= ColunasDistribuicaoRede && ocupada[livre])
            ++livre;
        if (livre > ColunasDistribuicaoRede)
            throw Exception(
                QStringLiteral("ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. "
                               "Por favor verifique."));
        ocupada[livre] = true;
        mudancas.push_back({livre, l.codigo});
    }
    return mudancas;
}

} // namespace distribuicaorede
