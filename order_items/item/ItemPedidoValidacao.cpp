/*
 * Judges an order item's unit price from plain values and words the refusals. AplicaRegraPreco
 * compares the price with the floor that applies and names the columns to fill; when it sets
 * aplicaTeto, the upper limit is left for AvaliaTeto, whose result TextoTeto puts into words. A
 * campaign item passes both limits and is measured by RecusaPrecoFifo instead. Outcomes travel in
 * the returned structs and strings, so the caller acts on them.
 */
#include "ItemPedidoValidacao.h"

#include "ItemPrecoRegras.h"

#include "Formatting.h"
#include "Rotinas.h"
#include "Rounding.h"

#include <cmath>

namespace itempedido {

double ArredondaCasasDecimais(int casas, double valor)
{
    return ArredondaDecimais(valor, static_cast<std::uint8_t>(casas));
}

double TruncaCasasDecimais(int casas, double valor)
{
    return TruncDecimals(valor, casas);
}

namespace {

double R4(double v)
{
    return ArredondaPreco(v);
}
double T4(double v)
{
    return TruncaCasasDecimais(4, v);
}

} // namespace

RegraPreco AplicaRegraPreco(const EntradaRegraPreco &e, const LinhaPrecoItem &l)
{
    RegraPreco r;
    const double vu = e.valorUnitario;
    // A campaign item is held to its campaign price alone.
    auto recusa = [&](bool abaixo, double limite) {
        if (abaixo && !e.comFifo && !r.limite)
            r.limite = limite;
    };
    // The cases exclude one another and are tested in this order. Here no floor and no cap apply;
    // the table value alone is handed back.
    if (e.abaixoTabela) {
        r.valorUnitarioTabela = l.precoMinimoTabela;
        return r;
    }
    if (e.condicaoDescontoAcrescer) {
        if (l.precoLiberado <= 0) {
            // The typed price is cut before it is compared: 10.49999 becomes 10.4999 and is
            // refused against 10.5000, although rounding would let it pass.
            recusa(R4(l.precoAcordo) > R4(T4(vu)), R4(l.precoAcordo));
        } else {
            r.pesoMinimoNegociado = l.pesoMinimoNegociado;
            recusa(R4(l.precoLiberado) > R4(T4(vu)), R4(l.precoLiberado));
        }
        r.aplicaTeto = true;
        return r;
    }
    if (!e.usaTabelaPreco)
        return r;
    if (l.tabelaPrecoBase != 0) {
        if (!l.temProdutoBase) {
            r.foraDaTabelaBase = true;
            return r;
        }
        if (R4(l.precoBase) > R4(T4(vu))) {
            if (l.precoLiberado <= 0) {
                // The first limit recorded stays: with base 12, promotion 9, table 10 and a typed
                // price of 8, both tests refuse and limite holds 9.
                if (l.precoPromocao > 0)
                    recusa(R4(l.precoPromocao) > R4(vu), R4(l.precoPromocao));
                recusa(R4(l.precoTabela) > R4(T4(vu)), R4(l.precoTabela));
            } else {
                r.pesoMinimoNegociado = l.pesoMinimoNegociado;
                recusa(R4(T4(l.precoLiberado)) > R4(T4(vu)), R4(T4(l.precoLiberado)));
            }
        }
    } else {
        // The typed price is rounded here, not cut, so 10.49999 counts as 10.5000 and meets a
        // minimum of 10.5.
        recusa(R4(l.precoMinimo) > R4(vu), R4(l.precoMinimo));
    }
    // Filled even when limite holds a refusal, so limite has to be looked at first.
    r.pesoMinimoNegociado = l.pesoMinimoNegociado;
    r.valorUnitarioTabela = l.precoMinimoTabela;
    r.valorUnitarioMinimo = l.precoMinimo;
    r.aplicaTeto = true;
    return r;
}

QString TextoPrecoMenor(double limite)
{
    return QStringLiteral("Valor unitário não pode ser menor que %1 !")
        .arg(FormatFloat(QStringLiteral("0.0000"), limite));
}

QString TextoPrecoMenorFifo(double precoFifo)
{
    return QStringLiteral(
               "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ %1 ) !")
        .arg(FormatFloat(QStringLiteral("0.0000"), precoFifo));
}

bool RecusaPrecoFifo(double valorUnitario, double precoFifo)
{
    return precoFifo > 0 && R4(valorUnitario) < R4(precoFifo);
}

ResultadoTeto AvaliaTeto(const EntradaTeto &e)
{
    ResultadoTeto r;
    if (e.valorUnitario == 0 || R4(e.precoMaximo) >= R4(e.valorUnitario) || e.comFifo)
        return r;
    const bool peloLiberado = e.precoLiberado > 0;
    // A positive released price replaces the maximum whether higher or lower: with maximum 12 and
    // a typed price of 12.5, released 13 accepts it, while released 11 does not and 11 becomes the
    // figure shown.
    r.maximoPermitido = peloLiberado ? e.precoLiberado : e.precoMaximo;
    if (peloLiberado && R4(e.precoLiberado) >= R4(e.valorUnitario))
        return r;
    r.teto = e.necessitaAprovacao && e.metodoO ? Teto::Aprovacao : Teto::Recusa;
    return r;
}

QString TextoTeto(const ResultadoTeto &r)
{
    QString texto = QStringLiteral("O valor máximo permitido é de R$ ") +
                    FormatFloat(QStringLiteral("#,##0.0000"), r.maximoPermitido);
    if (r.teto == Teto::Aprovacao)
        texto += QStringLiteral(". O Pedido será enviado para Aprovação!");
    return texto;
}

QString SemSeparadorDeMilhar(const QString &texto, QChar separadorDecimal)
{
    return QString(texto).remove(separadorDecimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
}

// At 10 per unit, a weight item of 25 gives 2.5, rounded to 2 units, and one of 35 gives 4; a unit
// item of 3 weighs 30.
ExpedicaoRefaturada QuantidadesRefaturadas(bool itemPeso, double quantidade, double pesoBruto)
{
    ExpedicaoRefaturada r;
    if (itemPeso) {
        r.quantidadePeso = quantidade;
        // Without a unit weight there is no unit count to ship.
        r.quantidadeExpedido = pesoBruto > 0 ? std::nearbyint(quantidade / pesoBruto) : 0;
    } else {
        r.quantidadeExpedido = quantidade;
        r.quantidadePeso = quantidade * pesoBruto;
    }
    return r;
}

} // namespace itempedido
