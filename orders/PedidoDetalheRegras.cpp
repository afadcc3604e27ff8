/*
 * Decides, from plain values alone, whether an order goes over its limits or credit, which item
 * buttons are usable, whether the order may change and how an item row is drawn. One parser reads
 * text in the local format, both for the fallback to 0 and for the price comparison. A limit of 0,
 * which LimiteEmVigor returns for none, switches both limit tests off. Nothing is kept between
 * calls.
 */
#include "PedidoDetalheRegras.h"

#include <cmath>
#include <cstdint>

namespace pedido {

std::optional<double> NumeroDoTexto(QString texto)
{
    // Dots go before the comma becomes one: "1.234,56" turns into "1234,56", then "1234.56". A dot
    // counts as a thousands separator wherever it stands, so "12.5" gives 125.
    texto = texto.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

double NumeroOuZero(const Variant &valor)
{
    if (valor.IsNull())
        return 0;
    // Numeric values skip the text path, which would strip a decimal point.
    if (valor.IsNumeric())
        return valor.ToDouble();
    return NumeroDoTexto(valor.ToString()).value_or(0);
}

double Truncar(double valor)
{
    double inteiro = 0;
    const double fracao = std::modf(valor, &inteiro);
    // The 0.0001 keeps binary error from losing the third digit: 1.005 is stored slightly low, yet
    // a becomes about 0.5001, so centavos is 0, terceiro is 5 and the result is 1.01.
    const double a = fracao * 100 + 0.0001;
    const auto centavos = static_cast<std::int16_t>(std::trunc(a));
    double resto = 0;
    const double terceiro = std::trunc(std::modf(a, &resto) * 10);
    return inteiro + centavos / 100.0 + (terceiro >= 5 ? 0.01 : 0.0);
}

double LimiteEmVigor(double limiteCliente, double limiteRede)
{
    if (limiteCliente > 0)
        return limiteCliente;
    if (limiteCliente < 0)
        return 0;
    return limiteRede > 0 ? limiteRede : 0;
}

bool UltrapassaLimitePedido(double limite, double totalPedido, double valorPendente)
{
    // Reaching the limit exactly is allowed: 900 plus 100 passes a limit of 1000.
    return limite > 0 && totalPedido + valorPendente > limite;
}

bool UltrapassaLimiteDia(double limite, double totalDia, double totalPedido, double valorPendente)
{
    return limite > 0 && totalDia + totalPedido + valorPendente > limite;
}

bool BloqueiaPorCredito(int bloqueioCategoria, int bloqueioCliente, double valorPendente, double disponivel)
{
    return bloqueioCategoria == 1 && bloqueioCliente == 1 && valorPendente > disponivel;
}

namespace {

BotoesItens Habilitando(double expedidoItemAtual)
{
    return {true, true, expedidoItemAtual <= 0};
}

} // namespace

BotoesItens RegraBotoesItens(const FatosBotoesItens &f)
{
    if (f.calculoFaturamento == QLatin1String("METODO_C"))
        return {};
    const bool faturado = f.situacaoPed == QLatin1String("Faturado");
    const bool bo = f.origem == QLatin1String("BO");
    const bool ca = f.origem == QLatin1String("CA");
    if (f.formaFaturamento == QLatin1String("R")) {
        // Tested before the shipping mode, so tags on the current item do not disable exclusion
        // for this origin.
        if (bo && !faturado)
            return {false, true, true};
        if (f.semLacre && ca)
            return Habilitando(f.expedidoItemAtual);
        if (f.modoEmbarque > 0 && !faturado && f.pedidoRefaturado != 1)
            return Habilitando(f.expedidoItemAtual);
        return {false, std::nullopt, false};
    }
    if (f.condicaoPedido == QLatin1String("FATURADO") || (f.pedidoRefaturado == 1 && !bo))
        return {false, std::nullopt, false};
    if (ca)
        return Habilitando(f.expedidoItemAtual);
    if (bo)
        return {false, true, true};
    return {false, std::nullopt, false};
}

bool PodeAlterarPedido(const FatosAlteraPedido &f)
{
    const bool bo = f.origem == QLatin1String("BO");
    if (f.pedidoFilho || f.fechado == 1 || f.situacaoPed == QLatin1String("Faturado"))
        return false;
    if (f.pedidoRefaturado == 1 && !bo)
        return false;
    if (f.condicaoPedido == QLatin1String("FATURADO"))
        return false;
    if (f.condicaoPedido == QLatin1String("CANCELADO") && !f.possuiFilhosRede)
        return false;
    if (f.origem != QLatin1String("CA") && !bo)
        return false;
    return f.semLacre;
}

AparenciaCelulaItem AparenciaItem(const FatosCelulaItem &f)
{
    AparenciaCelulaItem a;
    // Later tests override earlier ones, so the order of these blocks is the priority: a selected
    // row below the minimum keeps its dark blue background but its text turns red.
    if (f.quantidade == 0 && f.quantidadeCorte > 0)
        a.fonte = clGreen;
    if (f.rotulo == QLatin1String("CANCELADO"))
        a.fonte = clRed;
    if (f.selecionada) {
        a.fonte = clWhite;
        a.fundo = CorLinhaSelecionada;
    }
    if (f.comparaMinimo) {
        const std::optional<double> unitario = NumeroDoTexto(f.unitario), minimo = NumeroDoTexto(f.minimo);
        // A price or minimum that does not parse raises no warning.
        if (unitario && minimo && *unitario < *minimo) {
            a.fonte = clRed;
            a.abaixoDoMinimo = true;
        }
    }
    return a;
}

} // namespace pedido
