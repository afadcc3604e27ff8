/*
 * Decides what the order item window allows and computes, working only on the values passed in.
 * The caller gathers the order's state and figures, and the functions return locks, averages,
 * totals, refusal texts or a panel choice without keeping any state. The unit weight found by
 * CalculaMedia has the same name as the one ValorTotalItem multiplies by for items sold by unit
 * and priced by the kilo. An empty optional from a refusal function means the value is accepted.
 */
#include "ItemPedidoRegras.h"

#include "Rotinas.h"
#include "U_RotinasInterface.h"

#include "Formatting.h"

#include <cmath>

namespace itempedido {

// The match is exact, so a value already normalised, such as "U", comes back unchanged and a
// second pass does no harm.
QString NormalizaUnidade(const QString &tipo)
{
    if (tipo == QLatin1String("UN"))
        return QStringLiteral("U");
    if (tipo == QLatin1String("KG"))
        return QStringLiteral("P");
    return tipo;
}

TravaItem TravaPorSituacao(const SituacaoPedidoItem &s)
{
    TravaItem t;
    // Tested first, so a closed or derived order stays fully locked even when it is also a
    // re-invoicing one. This is the one branch that decides the price; elsewhere `preco` stays
    // empty and the caller has to settle it.
    if (s.fechado || s.derivado) {
        t.produto = t.unidade = t.formaExpedicao = t.pesquisa = t.quantidade = false;
        t.preco = false;
        t.botoesExportacao = false;
        return t;
    }
    if (s.refaturamento) {
        // A re-invoicing order's item keeps its product; only a weight
        // item's expedited units may be typed, unless the quantity is locked.
        t.produto = t.pesquisa = t.unidade = t.formaExpedicao = false;
        t.painelRefaturamento = s.tipoUnidade == QLatin1String("P");
        t.quantidade = !s.travaQuantidade;
        t.quantidadeExpedida = t.painelRefaturamento && !s.travaQuantidade;
        return t;
    }
    t.formaExpedicao = !s.expedicaoSimplificada;
    return t;
}

namespace {

const QString UnidadeMedia = QStringLiteral("Unidade Média :");
const QString PesoMedio = QStringLiteral("Peso Médio :");

} // namespace

// An expedited item with both weight and units above or below zero uses its real figures;
// otherwise the average is estimated from the looked-up or net weight. Weight items get a number
// of units, unit items a weight per unit.
MediaItem CalculaMedia(const EntradaMedia &e)
{
    MediaItem m;
    m.xPeso = m.MediaPeso = e.pesoExpedido;
    const bool porUnidade = e.tipoUnidade == QLatin1String("U");
    const bool unidadeKg = e.unidadeProduto == QLatin1String("KG");
    if (e.expedidoItem && e.pesoExpedido != 0 && e.unidadesExpedidas != 0) {
        if (!porUnidade) {
            m.descricao = UnidadeMedia;
            m.MediaQuantidade = static_cast<int>(ArredondaDecimais(e.unidadesExpedidas, 0));
            m.texto = FormatFloat(QStringLiteral(",0"), m.MediaQuantidade);
        } else {
            m.descricao = PesoMedio;
            if (!unidadeKg) {
                m.texto = QStringLiteral("0,000");
            } else {
                // The real average: 250 kg over 20 units gives 12.5. The condition above has
                // already ruled out a zero divisor.
                m.xPeso = e.pesoExpedido / e.unidadesExpedidas;
                m.texto = FormatFloat(QStringLiteral(",0.000"), m.xPeso);
            }
        }
        return m;
    }
    if (e.pesoUnidade)
        m.xPeso = m.MediaPeso = *e.pesoUnidade;
    // For reserved stock a missing or zero looked-up weight falls back to the net weight, and
    // MediaPeso then covers the whole quantity: 2.5 for 10 units gives 25.
    if (e.estoqueReservado && (!e.pesoUnidade || *e.pesoUnidade == 0)) {
        m.xPeso = e.pesoLiquido;
        m.MediaPeso = e.pesoLiquido * e.quantidade;
    }
    if (!porUnidade) {
        m.descricao = UnidadeMedia;
        // Keeps a zero weight out of the division below.
        if (m.xPeso <= 0 || e.quantidade <= 0) {
            m.MediaQuantidade = 0;
        } else {
            // 100 kg at 12.5 each gives 8 units. For 3 kg the quotient is 0.24, which ends as 0
            // and is raised to 1, so a positive quantity shows at least one unit.
            m.MediaQuantidade = static_cast<int>(ArredondaMoeda(e.quantidade / m.xPeso));
            if (m.MediaQuantidade == 0)
                m.MediaQuantidade = 1;
        }
        m.texto = FormatFloat(QStringLiteral(",0"), m.MediaQuantidade);
    } else {
        m.descricao = PesoMedio;
        m.texto = unidadeKg ? FormatFloat(QStringLiteral(",0.000"), m.xPeso) : QStringLiteral("0,000");
    }
    return m;
}

// Ten units at 5.00 per kilo weighing 2.5 each make 125; a 10 percent discount takes off 12.5 and
// leaves 112.50. Rounding comes only at the end, so the intermediate steps lose no cents.
double ValorTotalItem(const EntradaTotal &e)
{
    long double bruto = static_cast<long double>(e.quantidade) * e.valorUnitario;
    if (e.tipoUnidade == QLatin1String("U") && e.unidadeProduto == QLatin1String("KG"))
        bruto *= e.xPeso;
    const long double total = bruto - static_cast<long double>(e.desconto) / 100 * bruto;
    if (e.moedaEstrangeira)
        return static_cast<double>(total);
    return ArredondaDecimais(static_cast<double>(total), 2);
}

std::optional<QString> RecusaExpedicao(double expedido, bool refaturamento, double quantidade)
{
    // With 12 expedited, 10 is refused and 12 is accepted.
    if (expedido > 0 && !refaturamento && quantidade < expedido)
        return QStringLiteral("Este Item está Expedido. Somente quantidades maiores do que a expedida (") +
               FormatFloat(QStringLiteral("###,###,##0.000"), expedido) + QStringLiteral(") serão aceitas.");
    return std::nullopt;
}

std::optional<QString> RecusaComissao(int permiteVisualizar, const Variant &modo, double valor, double antiga)
{
    // Null is ruled out here, before the conversions below. Mode 0 forbids lowering and mode 1
    // forbids raising: from 3 percent under mode 0, 2.5 is refused and 4 passes. Other modes
    // restrict nothing.
    if (permiteVisualizar != 1 || modo.IsNull())
        return std::nullopt;
    if (modo.ToInt() == 0 && valor < antiga)
        return QStringLiteral("Usuário não possui permissão para reduzir o percentual de comissão!");
    if (modo.ToInt() == 1 && valor > antiga)
        return QStringLiteral("Usuário não possui permissão para aumentar o percentual de comissão!");
    return std::nullopt;
}

PainelEstoque EscolhePainel(bool itemNovo, const QString &modoEmbarque, bool validarCota)
{
    // A stored item shows a panel only under shipping mode "L"; a new item gets one whatever the
    // mode.
    if (!itemNovo && modoEmbarque != QLatin1String("L"))
        return PainelEstoque::Nenhum;
    return validarCota ? PainelEstoque::Cota : PainelEstoque::Comercial;
}

TDateTime DataEstoque(const Variant &embarque, const Variant &entrega, TDateTime servidor)
{
    if (!embarque.IsNull())
        return embarque.ToDateTime();
    if (!entrega.IsNull())
        return entrega.ToDateTime();
    // Only this fallback drops the time of day; the two dates above are returned as they came.
    return servidor.DatePart();
}

} // namespace itempedido
