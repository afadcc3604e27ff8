/*
 * Reads the prices, releases, promotions and limits behind a shipment item's price and packs them
 * into plain structures, so that the rules can judge them without a database. LeFontesSugestao
 * feeds SugerePreco, LeDadosPrecoMinimo feeds RecusaPrecoMinimo and LeDadosPrecoMaximo feeds
 * ValidaPrecoMaximo. All three look up the price release through LePrecoLiberado, so the same
 * release counts in the suggestion and in both checks. Nothing is kept between calls: each one
 * queries again with the terms it is given.
 */
#include "RemessaArmazemPrecos.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemSQL.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DataTypes.h"
#include "TField.h"
#include "TQuery.h"
#include "TStoredProc.h"

#include <initializer_list>
#include <utility>

namespace remessa {

namespace {

// Keeps an empty column apart from a stored 0. The maximum-price rule needs the difference: a
// representative's 0 percent is a limit of its own, an empty one hands over to the table's
// increase.
std::optional<double> Opcional(const Variant &v)
{
    return v.IsNull() ? std::nullopt : std::optional<double>(v.ToDouble());
}

// The promotions of the terms' table in force on the day, the first found.
std::unique_ptr<TQuery> AbrePromocao(const QString &sql, const TermosRemessa &t, const char *chave,
                                     const Variant &valor)
{
    // The first four parameters are common to both promotion statements; `chave` names the one
    // that differs and has to match the placeholder in `sql`.
    return AbreRemessa(sql, {{"CODIGO_EMPRESA", t.empresa},
                             {"SEQUENCIAL_TABELA_PRECO", t.tabela},
                             {"DATA", Variant(t.data)},
                             {"CODIGO_REPRESENTANTE", t.representante},
                             {chave, valor}});
}

// p_valor_desconto of the promotion procedure for the table price.
double DescontoPromocao(const TermosRemessa &t, const Variant &produto, double precoTabela)
{
    TStoredProc proc;
    proc.DatabaseName = ModuleDatabaseName();
    proc.StoredProcName = ProcValorPromocao();
    const struct
    {
        const char *nome;
        Variant valor;
    } entradas[] = {{"p_codigo_empresa", t.empresa},
                    {"p_sequencial_tabela_preco", t.tabela},
                    {"p_data", Variant(t.data)},
                    {"p_sequencial_produto", produto},
                    {"p_codigo_representante", t.representante},
                    {"p_sequencial_condicao", t.condicao},
                    {"p_valor_unitario", Variant(precoTabela)}};
    for (const auto &e : entradas)
        proc.Params->CreateParam(ftUnknown, QString::fromLatin1(e.nome), ptInput)->SetValue(e.valor);
    // Declared as a float because an output has no value to take its type from; it can be read
    // only after ExecProc.
    proc.Params->CreateParam(ftFloat, QStringLiteral("p_valor_desconto"), ptOutput);
    proc.ExecProc();
    return proc.ParamByName(QStringLiteral("p_valor_desconto"))->AsFloat();
}

} // namespace

PrecoNaTabela LePrecoNaTabela(const Variant &tabela, const QString &codigoProduto)
{
    auto q = AbreRemessa(SqlPrecoDaTabela(),
                         {{"SEQUENCIAL_TABELA_PRECO", tabela}, {"CODIGO_PRODUTO", Variant(codigoProduto)}});
    // Without a row `existe` stays false. A row with an empty price also gives 0, so a caller has
    // to test `existe`, not the price, to learn whether the product is in the table.
    if (q->IsEmpty())
        return {};
    return {true, ValorOuNulo(*q, "PRECO").ToDouble(), ValorOuNulo(*q, "VENDA_LIBERADA").ToDouble() == 1};
}

bool PermiteAlterarPreco(const Variant &tabela)
{
    auto q = AbreRemessa(SqlPermiteAlterarPreco(), {{"SEQUENCIAL_TABELA_PRECO", tabela}});
    // Only a row holding something other than 1 forbids the change. Testing for the empty result
    // first keeps the column from being read without a row.
    return q->IsEmpty() || ValorOuNulo(*q, "PERMITIR_ALTERAR_PRECO").ToDouble() == 1;
}

std::optional<double> LePrecoLiberado(const TermosRemessa &t, const Variant &sequencialProduto)
{
    auto q = AbreRemessa(SqlLiberacaoRemessa(), {{"SEQUENCIAL_TABELA_PRECO", t.tabela},
                                                 {"SEQUENCIAL_PRODUTO", sequencialProduto},
                                                 {"CODIGO_EMPRESA", t.empresa},
                                                 {"CODIGO_REPRESENTANTE", t.representante},
                                                 {"CODIGO_CLIENTE", t.cliente},
                                                 {"SEQUENCIAL_CONDICAO_PAGAMENTO", t.condicao},
                                                 {"DATA", Variant(t.data)}});
    // Only the first row is read, so the statement's ordering picks the winning release. No row
    // gives nullopt, which the rules tell apart from a release priced at 0.
    if (q->IsEmpty())
        return std::nullopt;
    return ValorOuNulo(*q, "PRECO_LIBERADO").ToDouble();
}

FontesPrecoSugerido LeFontesSugestao(const TermosRemessa &t, const Variant &sequencialProduto,
                                     const Variant &sequencialLinha, double precoTabela)
{
    FontesPrecoSugerido f;
    f.precoTabela = precoTabela;
    // The sources are tried from strongest to weakest (release, line promotion, product promotion)
    // and the first one found ends the search. SugerePreco tests them in the same order, so a
    // change of precedence has to be made in both places.
    f.precoLiberado = LePrecoLiberado(t, sequencialProduto);
    if (f.precoLiberado)
        return f;
    auto linha = AbrePromocao(SqlPromocaoLinha(), t, "SEQUENCIAL_LINHA", sequencialLinha);
    // A line promotion found ends the search even when its discount is 0: at a table price of
    // 10.00 the suggestion stays 10.00, and the product's own promotion is not looked up.
    if (!linha->IsEmpty()) {
        f.descontoLinha = ValorOuNulo(*linha, "DESCONTO").ToDouble();
        return f;
    }
    auto produto = AbrePromocao(SqlPromocaoProduto(), t, "SEQUENCIAL_PRODUTO", sequencialProduto);
    if (!produto->IsEmpty())
        f.promocaoProduto = FontesPrecoSugerido::PromocaoProduto{
            ValorOuNulo(*produto, "DESCONTO").ToDouble(), ValorOuNulo(*produto, "VALOR_DESCONTO").ToDouble()};
    return f;
}

std::unique_ptr<TQuery> LeProduto(const Variant &codigoProduto)
{
    return AbreRemessa(SqlProdutoRemessa(), {{"CODIGO_PRODUTO", codigoProduto}});
}

bool RepresentanteVendeLinha(const Variant &linha, const Variant &representante)
{
    return !AbreRemessa(SqlLinhaDoRepresentante(),
                        {{"SEQUENCIAL_LINHA", linha}, {"CODIGO_REPRESENTANTE", representante}})
                ->IsEmpty();
}

bool UtilizaTabelaPreco()
{
    // A setting that cannot be read counts as switched off, so the caller gets an answer instead
    // of an exception.
    try {
        return ValorConfiguracao(QStringLiteral("UTILIZA_TABELA_PRECO")).ToDouble() == 1;
    } catch (const std::exception &) {
        return false;
    }
}

DadosPrecoMinimo LeDadosPrecoMinimo(const TermosRemessa &t, const ItemParaPreco &item)
{
    DadosPrecoMinimo d;
    d.precoItem = item.preco;
    d.codigoProduto = item.codigoProduto;
    auto tabela = AbreRemessa(SqlTabelaPrecoRemessa(), {{"SEQUENCIAL_TABELA_PRECO", t.tabela}});
    // An empty base-table column reads as 0, which stands for no base table.
    const double base = ValorOuNulo(*tabela, "SEQUENCIAL_TABELA_BASE").ToDouble();
    d.precoMinimo =
        ValorOuNulo(*AbreRemessa(SqlPrecoMinimoRemessa(), {{"SEQUENCIAL_TABELA_PRECO", t.tabela},
                                                           {"SEQUENCIAL_PRODUTO", item.sequencialProduto},
                                                           {"CODIGO_EMPRESA", t.empresa},
                                                           {"CODIGO_CLIENTE", t.cliente},
                                                           {"SEQUENCIAL_CONDICAO_PAGAMENTO", t.condicao},
                                                           {"DATA", Variant(t.data)},
                                                           {"SEQUENCIAL_LINHA", item.sequencialLinha},
                                                           {"SEQUENCIAL_REGIAO_VENDA", t.regiao},
                                                           {"CODIGO_REPRESENTANTE", t.representante}}),
                    "PRECO_MINIMO")
            .ToDouble();
    // Without a base table the other fields keep their defaults, since RecusaPrecoMinimo then
    // compares just the item's price with the minimum read above.
    d.comTabelaBase = base != 0;
    if (!d.comTabelaBase)
        return d;
    auto tabelaBase = AbreRemessa(SqlTabelaPrecoRemessa(), {{"SEQUENCIAL_TABELA_PRECO", Variant(base)}});
    // Absence of the base table or of the product in it is recorded as a flag rather than raised,
    // because each has its own refusal text in RecusaPrecoMinimo.
    d.tabelaBaseExiste = !tabelaBase->IsEmpty();
    d.numeroTabelaBase = ValorOuNulo(*tabelaBase, "NUMERO_TABELA").ToString();
    const PrecoNaTabela naBase = LePrecoNaTabela(Variant(base), item.codigoProduto);
    d.produtoNaBase = naBase.existe;
    d.precoBase = naBase.preco;
    d.precoLiberado = LePrecoLiberado(t, item.sequencialProduto);
    d.precoTabela = LePrecoNaTabela(t.tabela, item.codigoProduto).preco;
    // A release settles the check by itself, so the procedure runs only without one. The table
    // price must be read first, as it is the unit price the procedure receives.
    if (!d.precoLiberado)
        d.descontoPromocao = DescontoPromocao(t, item.sequencialProduto, d.precoTabela);
    return d;
}

DadosPrecoMaximo LeDadosPrecoMaximo(const TermosRemessa &t, const ItemParaPreco &item)
{
    DadosPrecoMaximo d;
    d.precoItem = item.preco;
    d.precoTabela = LePrecoNaTabela(t.tabela, item.codigoProduto).preco;
    // Stays nullopt when the column is empty; turning it into 0 here would forbid every increase
    // instead of falling back to the table's maximum.
    d.percentualRepresentante = Opcional(
        ValorOuNulo(*AbreRemessa(SqlRepresentanteRemessa(), {{"CODIGO_REPRESENTANTE", t.representante}}),
                    "PERCENTUAL_LIMITE_PEDIDO"));
    d.acrescimoMaximoPermitido =
        ValorOuNulo(*AbreRemessa(SqlTabelaPrecoRemessa(), {{"SEQUENCIAL_TABELA_PRECO", t.tabela}}),
                    "ACRESCIMO_MAXIMO_PERMITIDO")
            .ToDouble();
    d.precoLiberado = LePrecoLiberado(t, item.sequencialProduto);
    d.necessitaAprovacao = NecessitaAprovacao(
        ValorOuNulo(*AbreRemessa(SqlCategoriaRemessa(), {{"SEQUENCIAL_CATEGORIA_PEDIDO", t.categoria}}),
                    "NECESSITA_APROVACAO")
            .ToString());
    // The text must match exactly. Unlike in UtilizaTabelaPreco, a failure to read the setting
    // reaches the caller.
    d.metodoO =
        ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).ToString() == QLatin1String("METODO_O");
    return d;
}

} // namespace remessa
