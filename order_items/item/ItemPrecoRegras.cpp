/*
 * Chooses an order item's unit price and prepares what the price query needs. QuantidadesDoPreco
 * derives the quantity arguments, EscolhePreco picks among the candidate prices, and the two
 * Recalcula functions decide from flags whether an entry reprices the item. The functions keep no
 * state, so the caller carries results from one to the next.
 */
#include "ItemPrecoRegras.h"

#include "Rotinas.h"

#include "Conversions.h"
#include "Formatting.h"

#include <algorithm>

namespace itempedido {

double ArredondaPreco(double valor)
{
    return ArredondaDecimais(valor, 4);
}

PrecoEscolhido EscolhePreco(const CandidatosPreco &c)
{
    const double tabela = ArredondaPreco(c.tabela), minimo = ArredondaPreco(c.minimo),
                 promocao = ArredondaPreco(c.promocao), liberado = ArredondaPreco(c.liberado),
                 acordo = ArredondaPreco(c.acordo);
    PrecoEscolhido p;
    p.precoTabela = minimo > 0 ? minimo : tabela;
    const QString valorTabela =
        QStringLiteral(" - Valor Tabela: ") + FormatFloat(QStringLiteral("###,###,##0.0000"), p.precoTabela);
    if (liberado > 0) {
        p.preco = liberado;
        p.descricao = QStringLiteral("(*Preço Liberado*)") + valorTabela;
        return p;
    }
    if (promocao > 0) {
        p.preco = promocao;
        p.descricao = QStringLiteral("(*Preço Promocional*)") + valorTabela;
    } else {
        p.preco = p.precoTabela;
    }
    // Comes after the promotion so that it overwrites it: promotion 9 and agreement 8 give 8. A
    // released price has already returned above.
    if (acordo > 0) {
        p.preco = acordo;
        p.descricao = QStringLiteral("(*Acordo Comercial sobre Preço Tabela*)") + valorTabela;
    }
    return p;
}

// Dots are dropped as grouping marks, so "1.250,500" is parsed as "1250,500"; a dot typed as a
// decimal mark would be lost, "10.5" becoming 105.
std::optional<double> NumeroDoRotulo(const QString &texto)
{
    double valor = 0;
    if (!TryStrToFloat(QString(texto).remove(QLatin1Char('.')), valor))
        return std::nullopt;
    return valor;
}

QuantidadesPreco QuantidadesDoPreco(const EntradaQuantidadesPreco &e)
{
    QuantidadesPreco q;
    // With a mix the weight stays 0 and the larger quantity is sent; otherwise quantidadePrevista
    // stays 0, and 20 units at factor 2.5 give a weight of 50.
    if (e.mix) {
        q.quantidadePrevista = std::max(e.totalQuantidadeItem, e.quantidadePrevistaPedido);
        return q;
    }
    q.peso = e.tipoUnidade == QLatin1String("P") ? e.quantidade : e.quantidade * e.fatorPeso;
    return q;
}

namespace {
// The price is left to the user on a table that lets it be changed, unless
// the order adds a discount condition.
bool PrecoDoUsuario(const EntradaRecalculo &e)
{
    return e.alteraPreco && !e.condicaoDescontoAcrescer;
}
} // namespace

bool RecalculaNaEntradaDoProduto(const EntradaRecalculo &e)
{
    if (e.qtdeNegociadaPorItem)
        return true;
    if (e.inserindo)
        return !PrecoDoUsuario(e);
    // A changed product reprices even where the user owns the price, because the old price
    // belonged to another product.
    return e.produtoMudou || (e.valorUnitarioNulo && !PrecoDoUsuario(e));
}

bool RecalculaNaQuantidade(const EntradaRecalculo &e)
{
    if (e.qtdeNegociadaPorItem)
        return true;
    if (e.inserindo)
        return e.exigeQtdeAuxiliar && !PrecoDoUsuario(e);
    return e.valorUnitarioNulo && !PrecoDoUsuario(e);
}

} // namespace itempedido
