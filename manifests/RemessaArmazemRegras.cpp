/*
 * Holds the shipment's decisions as plain functions: they take values already read, keep no state
 * and touch neither window nor database. One constant table describes the states, and switches on
 * the state or action say what is allowed and which list flags to set. The price part first
 * suggests a price, then judges the one entered against a minimum and a maximum, comparing at four
 * decimals. Refusals come back as a text, in most checks with the field to return to, and an empty
 * result means the step may go on.
 */
#include "RemessaArmazemRegras.h"

#include "ItemPedidoValidacao.h"

#include "Formatting.h"
#include "Rotinas.h"

#include <cmath>

namespace remessa {

namespace {

// The divergence row has to stay last, because EstadoDaSituacao falls back to the last element.
const EstadoRemessa EstadosDaRemessa[] = {
    {'P', "Pendente", "PENDENTE", "chkPendente", "Pendente", clWindowText},
    {'L', "Liberado Expedição", "LIBERADO_EXPEDICAO", "chkLiberadoExpedicao", "Liberado Expedição", clTeal},
    {'E', "Expedido", "EXPEDIDO", "chkExpedido", "Expedido", clGreen},
    {'T', "Em Trânsito", "EM_TRANSITO", "chkEmTransito", "Em Transito", clPurple},
    {'R', "Recepcionado", "RECEPCIONADO", "chkRecepcionado", "Recepcionado", clFuchsia},
    {'F', "Fechado", "FECHADO", "chkFechado", "Fechado", clBlue},
    {'C', "Cancelado", "CANCELADO", "chkCancelado", "Cancelado", clRed},
    {'D', "Divergência", "DIVERGENTE", "chkDivergencia", "Divergência", clMaroon},
};

} // namespace

std::span<const EstadoRemessa> EstadosRemessa()
{
    return EstadosDaRemessa;
}

const EstadoRemessa &EstadoDaSituacao(const QString &situacao)
{
    // An empty value becomes a null character, which matches no letter and so ends at the fallback
    // row. A stored 'D' is skipped in the loop but reaches that same row.
    const QChar letra = situacao.isEmpty() ? QChar() : situacao.at(0);
    for (const EstadoRemessa &e : EstadosDaRemessa)
        if (letra == QLatin1Char(e.letra) && e.letra != 'D')
            return e;
    return EstadosDaRemessa[std::size(EstadosDaRemessa) - 1];
}

std::optional<RegrasEstado> RegrasDoEstado(QChar letra)
{
    RegrasEstado r;
    // A character outside Latin-1 converts to 0 and falls to the default. Closed, cancelled and
    // received shipments return rules with everything switched off, which differs from nullopt for
    // an unknown letter, although EstadoDaSituacao shows such a letter as a divergence.
    switch (letra.toLatin1()) {
    case 'P':
        r.liberar = r.pesquisaArmazem = r.itens = r.cabecalhoEditavel = true;
        return r;
    case 'L':
        r.liberar = r.itens = true;
        return r;
    case 'E':
        r.exportar = true;
        return r;
    case 'T':
        r.exportar = r.fechar = true;
        return r;
    case 'D':
        r.fechar = r.baixarDivergencias = true;
        return r;
    case 'F':
    case 'C':
    case 'R':
        return r;
    default:
        return std::nullopt;
    }
}

std::vector<const char *> FlagsDaAcao(AcaoRemessa acao)
{
    switch (acao) {
    case AcaoRemessa::Liberacao:
        // Both flags are needed because the same button releases a pending shipment and undoes the
        // release, so it may end in either state.
        return {"PENDENTE", "LIBERADO_EXPEDICAO"};
    case AcaoRemessa::Exportacao:
        return {"EM_TRANSITO"};
    case AcaoRemessa::Fechamento:
        return {"FECHADO"};
    case AcaoRemessa::FechamentoDivergente:
        return {"DIVERGENTE"};
    case AcaoRemessa::Baixa:
        return {"DIVERGENTE", "FECHADO", "RECEPCIONADO"};
    }
    return {};
}

FaceLiberacao FaceDaLiberacao(double sequencialPedido)
{
    if (sequencialPedido == 0)
        return {QStringLiteral("&Liberar Expedição"), 120, QStringLiteral("Liberar Expedição")};
    return {QStringLiteral("&Desfazer Liberação"), 130, QStringLiteral("Desfazer Liberação da Expedição")};
}

QString RecusaPeriodo(bool periodo, std::optional<TDateTime> inicial, std::optional<TDateTime> final)
{
    if (!periodo)
        return {};
    if (!inicial)
        return QStringLiteral("ATENÇÃO! É necessário informar a Data Inicial. Por favor verifique.");
    if (!final)
        return QStringLiteral("ATENÇÃO! É necessário informar a Data Final. Por favor verifique.");
    // Both dates are known to be present by now. Only the days are compared, so a start at 18:00
    // and an end at 08:00 of the same day pass.
    if (final->DatePart() < inicial->DatePart())
        return QStringLiteral(
            "ATENÇÃO! A Data Inicial deverá ser menor ou igual a Data Final. Por favor verifique.");
    return {};
}

bool MotivoCancelamentoAceito(const QString &motivo)
{
    return motivo.trimmed().size() >= 10;
}

double ArredondaPreco(double preco)
{
    const double inteiro = std::trunc(preco);
    // Scales the cents to whole numbers; the small addition makes up for halves that binary
    // fractions hold slightly too low. For 1.235, h is about 23.5001: 23 gives 1.23, and the next
    // digit, 5, adds a cent to make 1.24. For 1.2349, h is 23.4901 and the digit 4 leaves 1.23.
    const double h = (preco - inteiro) * 100 + 0.0001;
    double resultado = inteiro + std::trunc(h) / 100;
    if (std::trunc((h - std::trunc(h)) * 10) >= 5)
        resultado += 0.01;
    return resultado;
}

double Arredonda4(double valor)
{
    return ArredondaDecimais(valor, 4);
}

double CalculaValorTotal(const QString &tipoUnidade, bool produtoEmKg, double quantidade, double preco,
                         double pesoLiquido)
{
    // Rounded once, at the end. Ten units at 5.00 with a net weight of 2.5 give 125.00 for a
    // kilogram product; the same figures on a weight item give 50.00.
    double total = quantidade * preco;
    if (tipoUnidade != QLatin1String("P") && produtoEmKg)
        total *= pesoLiquido;
    return ArredondaDecimais(total, 2);
}

namespace {

QString NotaDoPreco(const char *origem, double precoTabela)
{
    return QStringLiteral("(*%1*) - Valor Tabela: ").arg(QString::fromUtf8(origem)) +
           FormatFloat(QStringLiteral("###,###,##0.00"), precoTabela);
}

// A product's own promotion: a percentage or a money discount, never both.
double PrecoDaPromocaoProduto(double precoTabela, const FontesPrecoSugerido::PromocaoProduto &p)
{
    // True when both discounts are set or neither is. The 0 returned makes SugerePreco fall back
    // to the table price. Otherwise a table price of 20.00 becomes 18.00 with 10 percent off, or
    // 18.50 with 1.50 off.
    if ((p.desconto != 0) == (p.valorDesconto != 0))
        return 0;
    if (p.desconto != 0)
        return ArredondaPreco(precoTabela - precoTabela * p.desconto / 100);
    return ArredondaPreco(precoTabela - p.valorDesconto);
}

} // namespace

PrecoSugerido SugerePreco(const FontesPrecoSugerido &f)
{
    PrecoSugerido s;
    if (f.precoLiberado) {
        s = {ArredondaPreco(*f.precoLiberado), NotaDoPreco("Preço Liberado", f.precoTabela)};
    } else if (f.descontoLinha) {
        s = {ArredondaPreco(f.precoTabela - f.precoTabela * *f.descontoLinha / 100),
             NotaDoPreco("Preço Promocional", f.precoTabela)};
    } else if (f.promocaoProduto) {
        s = {PrecoDaPromocaoProduto(f.precoTabela, *f.promocaoProduto),
             NotaDoPreco("Preço Promocional", f.precoTabela)};
    }
    // A price of 0 counts as no suggestion, whether it comes from a release at 0, a full discount
    // or an ambiguous product promotion. The table price replaces it and the note is dropped with
    // it.
    if (s.preco == 0)
        s = {ArredondaPreco(f.precoTabela), QString()};
    return s;
}

std::optional<RecusaItem> RecusaPrecoMinimo(const DadosPrecoMinimo &d)
{
    const double item = Arredonda4(d.precoItem);
    if (!d.comTabelaBase) {
        if (Arredonda4(d.precoMinimo) > item)
            return RecusaItem{itempedido::TextoPrecoMenor(d.precoMinimo)};
        return std::nullopt;
    }
    // Has to come before the product test: without the base table the product is not found in it
    // either, and the message would blame the product.
    if (!d.tabelaBaseExiste)
        return RecusaItem{
            QStringLiteral("ATENÇÃO! É necessário configurar a Tabela Base  . Por favor verifique!")};
    if (!d.produtoNaBase)
        return RecusaItem{
            QStringLiteral("ATENÇÃO! O Produto %1 não está informado na Tabela Base %2 .Verifique!")
                .arg(d.codigoProduto, d.numeroTabelaBase),
            CampoItem::Produto};
    // A price that reaches the base table's is accepted without looking at releases or promotions;
    // those only serve to justify a lower one.
    if (Arredonda4(d.precoBase) <= item)
        return std::nullopt;
    if (d.precoLiberado) {
        if (Arredonda4(*d.precoLiberado) > item)
            return RecusaItem{QStringLiteral("ATENÇÃO! ") + itempedido::TextoPrecoMenor(*d.precoLiberado)};
        return std::nullopt;
    }
    // Without a release the floor is the table price less the promotion: 20.00 less 2.00 lets
    // 18.00 pass and refuses 17.99.
    const double minimo = d.precoTabela - d.descontoPromocao;
    if (item < Arredonda4(minimo))
        return RecusaItem{itempedido::TextoPrecoMenor(minimo)};
    return std::nullopt;
}

ResultadoPrecoMaximo ValidaPrecoMaximo(const DadosPrecoMaximo &d)
{
    // A representative's 0 percent counts as a limit; just a negative or empty one gives way to
    // the table's increase. With a table price of 10.00 and 5 percent, the limit is 10.50.
    const double percentual = d.percentualRepresentante && *d.percentualRepresentante >= 0
                                  ? *d.percentualRepresentante
                                  : d.acrescimoMaximoPermitido;
    const double limite = Arredonda4(d.precoTabela) * (1 + percentual / 100);
    const double item = Arredonda4(d.precoItem);
    if (d.precoItem == 0 || item <= Arredonda4(limite))
        return {};
    // A release is consulted only once the limit is exceeded, so it can raise the ceiling but not
    // lower it: with a limit of 10.50, a release at 12.00 lets 11.00 pass.
    const double teto = d.precoLiberado ? *d.precoLiberado : limite;
    if (d.precoLiberado && item <= Arredonda4(teto))
        return {};
    itempedido::ResultadoTeto r;
    r.maximoPermitido = teto;
    // Approval needs both the category's demand and the billing method; with either missing, the
    // price is refused outright.
    r.teto = d.necessitaAprovacao && d.metodoO ? itempedido::Teto::Aprovacao : itempedido::Teto::Recusa;
    return {r.teto == itempedido::Teto::Aprovacao ? PrecoMaximo::Aprovacao : PrecoMaximo::Recusa,
            itempedido::TextoTeto(r)};
}

bool NecessitaAprovacao(const QString &valor)
{
    return valor == QLatin1String("S") || valor == QLatin1String("1");
}

std::optional<RecusaCriterio> RecusaCriterioPorData(std::optional<TDateTime> inicial,
                                                    std::optional<TDateTime> final)
{
    if (!inicial)
        return RecusaCriterio{QStringLiteral("Data Inicial Deve Ser Preenchida."),
                              CampoCriterio::DataInicial};
    if (!final)
        return RecusaCriterio{QStringLiteral("Data Final Deve Ser Preenchida."), CampoCriterio::DataFinal};
    // The same day in both fields is accepted; a reversed pair sends the user back to the start
    // date.
    if (final->DatePart() < inicial->DatePart())
        return RecusaCriterio{QStringLiteral("Data Inicial Deve Ser Menor Que a Data Final"),
                              CampoCriterio::DataInicial};
    return std::nullopt;
}

std::optional<RecusaCriterio> RecusaCriterioPorLote(const QString &lote)
{
    if (lote.trimmed().isEmpty())
        return RecusaCriterio{QStringLiteral("Número do Lote dev ser Preenchido."), CampoCriterio::Lote};
    return std::nullopt;
}

} // namespace remessa
