/*
 * Works out what an order item still has to reserve and builds the search parts of the selection
 * dialogs. FaltamReservar gives the shortage that Contadores shows and that ReservasDePallet
 * spreads over the ticked pallets; PadraoContem and ComCondicao prepare the search value and the
 * statement it is bound to.
 */
#include "ItemReservaRegras.h"

#include "ClausulaSQL.h"

#include "Formatting.h"

#include <cmath>

namespace itempedido {

namespace {

int ArredondaReserva(double valor)
{
    return static_cast<int>(std::nearbyint(valor));
}

} // namespace

int FaltamReservar(double quantidadeItem, double totalReservado)
{
    // Each side is rounded before subtracting: 2.5 and 1.5 both become 2 and leave 0, where the
    // plain difference would be 1.
    return ArredondaReserva(quantidadeItem) - ArredondaReserva(totalReservado);
}

ContadoresReserva Contadores(double quantidadeItem, double totalReservado)
{
    const int faltam = FaltamReservar(quantidadeItem, totalReservado);
    return {FormatFloat(QStringLiteral("00"), ArredondaReserva(quantidadeItem)),
            faltam < 1 ? QStringLiteral("0") : FormatFloat(QStringLiteral("00"), faltam)};
}

std::vector<ReservaDePallet> ReservasDePallet(int faltam, const std::vector<PalletOferecido> &linhas)
{
    std::vector<ReservaDePallet> reservas;
    for (int i = 0; i < int(linhas.size()) && faltam > 0; ++i) {
        const PalletOferecido &l = linhas[i];
        if (!l.selecionado)
            continue;
        reservas.push_back({i, l.quantidade <= faltam ? l.quantidade : double(faltam)});
        // Falls by the pallet's full count, not by the units taken. With 5 lacking and pallets of
        // 3 and 4, the reservations are 3 and 2, and the remainder of -2 ends the loop.
        faltam -= ArredondaReserva(l.quantidade);
    }
    return reservas;
}

QString TextoCaixasDeixadas(const QStringList &caixas)
{
    return QStringLiteral("Atenção! O pallet destas caixas foi reservado e elas não foram incluídas na "
                          "reserva: ") +
           caixas.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString PadraoContem(const QString &palavra)
{
    QString escapada;
    // "a_1" becomes "%a\_1%". The LIKE that receives it must declare the backslash as its ESCAPE
    // character, or Oracle reads it as ordinary text.
    for (const QChar c : palavra) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escapada += QLatin1Char('\\');
        escapada += c;
    }
    return QLatin1Char('%') + escapada + QLatin1Char('%');
}

QStringList ComCondicao(const QStringList &original, const QString &condicao)
{
    QStringList sql = original;
    for (int i = 0; i < sql.size(); ++i)
        if (sql[i].trimmed() == MarcaWhere) {
            // Leaving at once keeps the condition to the first marker, even if the text holds
            // several.
            sql.insert(i + 1, condicao);
            break;
        }
    return sql;
}

} // namespace itempedido
