// Stand-ins for the database functions the order item window calls: the
// stock figures, the sales quota, the item commission and the average box
// weight. Their bodies are ours, read from the demo tables: boxes in stock
// (TELVO_PCP.CAIXA_ESTOQUE), quotas (TELVO_VEN.COTA_PRODUTO), commissions
// per product (TELVO_VEN.COMISSAO_PRODUTO) and the open orders' items; the
// price-table function reads the table's prices, releases, promotions and
// commercial agreements (TELVO_VEN.ITEM_PRECO, LIBERACAO_PRECO,
// PROMOCAO_PRODUTO, CONDICAO_DESCONTO).

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <string>
#include <utility>
#include <vector>

namespace dbserver {

namespace {

using Linhas = std::vector<std::vector<Value>>;

// The boxes in stock of the material's products in a warehouse, produced up
// to the date: SEQUENCIAL_PRODUTO, box count, net weight. A company of 0 or
// NULL counts every company's boxes.
constexpr const char *SaldoCaixas =
    "SELECT P.SEQUENCIAL_PRODUTO, COUNT(C.NUMERO_CAIXA), NVL(SUM(C.PESO_LIQUIDO), 0) "
    "FROM TELVO_VEN.PRODUTO P JOIN TELVO_PCP.CAIXA_ESTOQUE C ON C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
    "WHERE P.CODIGO_MATERIAL = :MATERIAL AND C.SITUACAO = 'E' "
    "AND (NVL(:ALMOXARIFADO, 0) = 0 OR C.CODIGO_ALMOXARIFADO = :ALMOXARIFADO) "
    "AND (NVL(:EMPRESA, 0) = 0 OR C.CODIGO_EMPRESA = :EMPRESA) "
    "AND (:DATA IS NULL OR C.DATA_PRODUCAO < TRUNC(:DATA) + 1) "
    "GROUP BY P.SEQUENCIAL_PRODUTO ORDER BY P.SEQUENCIAL_PRODUTO";

// What the open orders (not closed, invoiced or cancelled) shipping by the
// date still ask of a product: units of unit items, kilos of weight items,
// less what was already shipped.
constexpr const char *PedidoEmAberto =
    "SELECT NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE - NVL(I.QUANTIDADE_EXPEDIDO, 0) "
    "ELSE 0 END), 0), "
    "NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN 0 ELSE I.QUANTIDADE - NVL(I.QUANTIDADE_PESO, 0) "
    "END), 0) "
    "FROM TELVO_VEN.ITEM_PEDIDO I JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
    "WHERE I.SEQUENCIAL_PRODUTO = :PRODUTO AND NVL(P.FECHADO, 0) = 0 "
    "AND NVL(P.SITUACAO, 'A') NOT IN ('F', 'C') AND NVL(I.ROTULO, ' ') <> 'CANCELADO' "
    "AND NVL(P.DATA_EMBARQUE, P.DATA_ENTREGA) < TRUNC(:DATA) + 1";

// The table's price of a product: PRECO, PRECO_MINIMO, VENDA_LIBERADA and
// PRECO_MAXIMO; a "CO" table
// prices per payment condition, so only the condition's row counts there.
constexpr const char *PrecoDaTabela =
    "SELECT NVL(I.PRECO, 0), NVL(I.PRECO_MINIMO, 0), I.VENDA_LIBERADA, I.PRECO_MAXIMO FROM "
    "TELVO_VEN.ITEM_PRECO I "
    "JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO "
    "WHERE I.SEQUENCIAL_TABELA_PRECO = :TABELA AND I.SEQUENCIAL_PRODUTO = :PRODUTO "
    "AND (NVL(T.TIPO_PRECO, ' ') <> 'CO' OR I.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)";

// The released price that applies to the sale: valid on the date, of the
// client itself or, for a network release (REDE 1), of a client sharing its
// tax number or head-office tax number; a release without a condition or
// without an item applies to all. The item's own release first, then the
// newest.
constexpr const char *PrecoLiberado =
    "SELECT L.PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO L "
    "WHERE L.SEQUENCIAL_TABELA_PRECO = :TABELA AND L.SEQUENCIAL_PRODUTO = :PRODUTO "
    "AND (L.CODIGO_EMPRESA IS NULL OR L.CODIGO_EMPRESA = :EMPRESA) "
    "AND TRUNC(:DATA) BETWEEN L.DATA_VENCIMENTO AND NVL(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO) "
    "AND (L.CODIGO_CLIENTE = :CLIENTE OR (NVL(L.REDE, 0) = 1 AND EXISTS ("
    "SELECT 1 FROM TELVO_FIN.CLIENTE LC, TELVO_FIN.CLIENTE C "
    "WHERE LC.CODIGO_CLIENTE = L.CODIGO_CLIENTE AND C.CODIGO_CLIENTE = :CLIENTE "
    "AND (C.CGC = LC.CGC OR C.CGC_MATRIZ = LC.CGC_MATRIZ)))) "
    "AND (L.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR L.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO) "
    "AND (L.SEQUENCIAL_ITEM_PEDIDO IS NULL OR L.SEQUENCIAL_ITEM_PEDIDO = :ITEM) "
    "ORDER BY CASE WHEN L.SEQUENCIAL_ITEM_PEDIDO IS NULL THEN 1 ELSE 0 END, "
    "L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC";

// The product's promotion valid on the date, of the table or of every
// table, the latest to start first.
constexpr const char *PrecoPromocao =
    "SELECT PRECO_PROMOCAO FROM TELVO_VEN.PROMOCAO_PRODUTO "
    "WHERE SEQUENCIAL_PRODUTO = :PRODUTO "
    "AND (SEQUENCIAL_TABELA_PRECO IS NULL OR SEQUENCIAL_TABELA_PRECO = :TABELA) "
    "AND (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :EMPRESA) "
    "AND TRUNC(:DATA) BETWEEN DATA_INICIAL AND DATA_FINAL "
    "ORDER BY DATA_INICIAL DESC, ID_PROMOCAO_PRODUTO DESC";

// The client's most specific agreement valid on the date: product before
// line before table before one for everything; its discount percentage.
constexpr const char *DescontoAcordo =
    "SELECT DESCONTO_INSTRUCAO FROM TELVO_VEN.CONDICAO_DESCONTO "
    "WHERE CODIGO_CLIENTE = :CLIENTE "
    "AND (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :EMPRESA) "
    "AND (SEQUENCIAL_TABELA_PRECO IS NULL OR SEQUENCIAL_TABELA_PRECO = :TABELA) "
    "AND (SEQUENCIAL_LINHA IS NULL OR SEQUENCIAL_LINHA = :LINHA) "
    "AND (SEQUENCIAL_PRODUTO IS NULL OR SEQUENCIAL_PRODUTO = :PRODUTO) "
    "AND (DATA_INICIAL IS NULL OR DATA_INICIAL <= TRUNC(:DATA)) "
    "AND (DATA_FINAL IS NULL OR DATA_FINAL >= TRUNC(:DATA)) "
    "ORDER BY CASE WHEN SEQUENCIAL_PRODUTO IS NULL THEN 1 ELSE 0 END, "
    "CASE WHEN SEQUENCIAL_LINHA IS NULL THEN 1 ELSE 0 END, "
    "CASE WHEN SEQUENCIAL_TABELA_PRECO IS NULL THEN 1 ELSE 0 END, ID_CONDICAO_DESCONTO DESC";

// A derived table's base: its key and number; no row for a table of its own.
constexpr const char *TabelaBase =
    "SELECT B.SEQUENCIAL_TABELA_PRECO, B.NUMERO_TABELA FROM TELVO_VEN.TABELA_PRECO T "
    "JOIN TELVO_VEN.TABELA_PRECO B ON B.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO_BASE "
    "WHERE T.SEQUENCIAL_TABELA_PRECO = :TABELA";

// The minimum-price band of the quantity: QUANTIDADE_MINIMA and PRECO_MINIMO.
constexpr const char *FaixaQuantidade =
    "SELECT QUANTIDADE_MINIMA, PRECO_MINIMO FROM TELVO_VEN.ITEM_PRECO_QUANTIDADE "
    "WHERE SEQUENCIAL_TABELA_PRECO = :TABELA AND SEQUENCIAL_PRODUTO = :PRODUTO "
    "AND QUANTIDADE_MINIMA <= NVL(:QUANTIDADE, 0) ORDER BY QUANTIDADE_MINIMA DESC";

constexpr const char *PrecoCampanhaFifo =
    "SELECT PRECO_FIFO FROM TELVO_VEN.CAMPANHA_FIFO_ITEM "
    "WHERE ID_CAMPANHA_FIFO = :CAMPANHA AND SEQUENCIAL_PRODUTO = :PRODUTO";

// The maximum of a product without one: above any price a table holds.
constexpr double SemPrecoMaximo = 9999999999.9999;

} // namespace

void registerItemPedidoStoredCode(StoredCode &r)
{
    // PPL_SALDO_DISPONIVEL(company, warehouse, material, date): one row per
    // product of the material with boxes in the warehouse (warehouse 0: in
    // any of the company's): boxes and weight.
    r.addTableFunction("TELVO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
                       {{"P_CODIGO_EMPRESA", "P_CODIGO_ALMOXARIFADO", "P_CODIGO_MATERIAL", "P_DATA"},
                        {{"SEQUENCIAL_PRODUTO", ColumnType::Number},
                         {"QTDE_DISPONIVEL_PRODUCAO", ColumnType::Number},
                         {"PESO_DISPONIVEL_PRODUCAO", ColumnType::Number}},
                        [](CallContext &ctx, const std::vector<Value> &args) {
                            return LinhasLidas(ctx, SaldoCaixas,
                                               {{"EMPRESA", ArgumentoChamada(args, 0)},
                                                {"ALMOXARIFADO", ArgumentoChamada(args, 1)},
                                                {"MATERIAL", ArgumentoChamada(args, 2)},
                                                {"DATA", ArgumentoChamada(args, 3)}});
                        }});

    // PPL_SALDO_COMERCIAL_DISPONIVEL(warehouse, material, date, shipping
    // date): the same boxes less what open orders shipping by the shipping
    // date still ask for (the shipping date NULL: the stock date).
    r.addTableFunction("TELVO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                       {{"P_CODIGO_ALMOXARIFADO", "P_CODIGO_MATERIAL", "P_DATA", "P_DATA_EMBARQUE"},
                        {{"SEQUENCIAL_PRODUTO", ColumnType::Number},
                         {"QUANTIDADE_DISPONIVEL", ColumnType::Number},
                         {"PESO_DISPONIVEL", ColumnType::Number}},
                        [](CallContext &ctx, const std::vector<Value> &args) {
                            Linhas saldo = LinhasLidas(ctx, SaldoCaixas,
                                                       {{"EMPRESA", Value::null()},
                                                        {"ALMOXARIFADO", ArgumentoChamada(args, 0)},
                                                        {"MATERIAL", ArgumentoChamada(args, 1)},
                                                        {"DATA", ArgumentoChamada(args, 2)}});
                            const Value embarque = ArgumentoChamada(args, 3).isNull()
                                                       ? ArgumentoChamada(args, 2)
                                                       : ArgumentoChamada(args, 3);
                            for (auto &linha : saldo) {
                                const Linhas pedido = LinhasLidas(
                                    ctx, PedidoEmAberto, {{"PRODUTO", linha[0]}, {"DATA", embarque}});
                                if (pedido.empty())
                                    continue;
                                linha[1] = Value::fromNumber(NumeroLido(linha[1]) - NumeroLido(pedido[0][0]));
                                linha[2] = Value::fromNumber(NumeroLido(linha[2]) - NumeroLido(pedido[0][1]));
                            }
                            return saldo;
                        }});

    // ESTOQUE_DISPONIVEL_COTA(company, product, region, sector, date, FIFO
    // campaign): units left of the quota in force on the date for the
    // product, region and sector (a quota without region or sector holds for
    // all; one with a campaign only for that campaign): its quantity less
    // the units of the company's open orders of that region issued in the
    // quota's period. NULL when no quota holds.
    r.addFunction("TELVO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      const Linhas cota = LinhasLidas(
                          ctx,
                          "SELECT QUANTIDADE, DATA_INICIAL, DATA_FINAL FROM TELVO_VEN.COTA_PRODUTO "
                          "WHERE CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_PRODUTO = :PRODUTO "
                          "AND (SEQUENCIAL_REGIAO_VENDA IS NULL OR SEQUENCIAL_REGIAO_VENDA = :REGIAO) "
                          "AND (SEQUENCIAL_SETOR_VENDA IS NULL OR SEQUENCIAL_SETOR_VENDA = :SETOR) "
                          "AND NVL(ID_CAMPANHA_FIFO, 0) = NVL(:CAMPANHA, 0) "
                          "AND TRUNC(:DATA) BETWEEN DATA_INICIAL AND DATA_FINAL "
                          "ORDER BY ID_COTA_PRODUTO",
                          {{"EMPRESA", ArgumentoChamada(args, 0)},
                           {"PRODUTO", ArgumentoChamada(args, 1)},
                           {"REGIAO", ArgumentoChamada(args, 2)},
                           {"SETOR", ArgumentoChamada(args, 3)},
                           {"DATA", ArgumentoChamada(args, 4)},
                           {"CAMPANHA", ArgumentoChamada(args, 5)}});
                      if (cota.empty())
                          return Value::null();
                      const Value vendido = PrimeiroValor(
                          ctx,
                          "SELECT NVL(SUM(I.QUANTIDADE), 0) FROM TELVO_VEN.ITEM_PEDIDO I "
                          "JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
                          "WHERE I.SEQUENCIAL_PRODUTO = :PRODUTO AND P.CODIGO_EMPRESA = :EMPRESA "
                          "AND (:REGIAO IS NULL OR P.SEQUENCIAL_REGIAO_VENDA = :REGIAO) "
                          "AND NVL(P.SITUACAO, 'A') <> 'C' AND NVL(I.ROTULO, ' ') <> 'CANCELADO' "
                          "AND P.DATA_EMISSAO BETWEEN :INICIO AND :FIM + 0.99999",
                          {{"PRODUTO", ArgumentoChamada(args, 1)},
                           {"EMPRESA", ArgumentoChamada(args, 0)},
                           {"REGIAO", ArgumentoChamada(args, 2)},
                           {"INICIO", cota[0][1]},
                           {"FIM", cota[0][2]}});
                      return Value::fromNumber(NumeroLido(cota[0][0]) - NumeroLido(vendido));
                  });

    // COMISSAO(order, product, price table): the product's commission
    // percentage for the table (the order's own table when none is given),
    // else its commission for any table; NULL when it has none.
    r.addFunction(
        "TELVO_VEN.PKG_PEDIDO.COMISSAO", ColumnType::Number,
        [](CallContext &ctx, const std::vector<Value> &args) {
            return ComoNumero(PrimeiroValor(
                ctx,
                "SELECT C.PERCENTUAL FROM TELVO_VEN.COMISSAO_PRODUTO C "
                "WHERE C.SEQUENCIAL_PRODUTO = :PRODUTO "
                "AND (C.SEQUENCIAL_TABELA_PRECO IS NULL OR C.SEQUENCIAL_TABELA_PRECO = NVL(:TABELA, "
                "(SELECT P.SEQUENCIAL_TABELA_PRECO FROM TELVO_VEN.PEDIDO P "
                "WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO))) "
                "ORDER BY C.SEQUENCIAL_TABELA_PRECO NULLS LAST",
                {{"PEDIDO", ArgumentoChamada(args, 0)},
                 {"PRODUTO", ArgumentoChamada(args, 1)},
                 {"TABELA", ArgumentoChamada(args, 2)}}));
        });

    // PESO_MEDIO(product, company, date, warehouse): the average net weight
    // of the product's boxes in stock in the warehouse produced up to the
    // date; 0 when there is none.
    r.addFunction("TELVO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      const Value media = PrimeiroValor(
                          ctx,
                          "SELECT AVG(PESO_LIQUIDO) FROM TELVO_PCP.CAIXA_ESTOQUE "
                          "WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND CODIGO_ALMOXARIFADO = :ALMOXARIFADO "
                          "AND SITUACAO = 'E' AND (NVL(:EMPRESA, 0) = 0 OR CODIGO_EMPRESA = :EMPRESA) "
                          "AND (:DATA IS NULL OR DATA_PRODUCAO < TRUNC(:DATA) + 1)",
                          {{"PRODUTO", ArgumentoChamada(args, 0)},
                           {"EMPRESA", ArgumentoChamada(args, 1)},
                           {"DATA", ArgumentoChamada(args, 2)},
                           {"ALMOXARIFADO", ArgumentoChamada(args, 3)}});
                      return Value::fromNumber(NumeroLido(media));
                  });

    // PPL_TABELA_PRECO(table, product, company, client, payment condition,
    // date, product line, region, agent, billing species, commercial section,
    // weight, expected quantity, order item, FIFO campaign): no row when
    // neither the table nor its base table prices the product; otherwise one
    // row of the candidate prices, 0 where nothing applies. With a FIFO
    // campaign that prices the product, the released price is the
    // campaign's (PRECO_FIFO too). The agreement is
    // the table price less the agreement's percentage. A derived table prices
    // a product it lacks from its base. The minimum price is the band's for
    // the expected quantity (ITEM_PRECO_QUANTIDADE), else the table's; a
    // product without a maximum gets one no price reaches. Region, agent,
    // species, section and weight do not change our prices.
    r.addTableFunction(
        "TELVO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO",
        {{"SEQ_TABELA_PRECO", "SEQ_PRODUTO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SEQ_CONDICAO_PAGAMENTO",
          "DATA", "SEQUENCIAL_LINHA", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE",
          "SEQ_ESPECIE_COBRANCA", "ID_SECAO_COMERCIAL", "PESO", "QUANTIDADE_PREVISTA",
          "SEQUENCIAL_ITEM_PEDIDO", "ID_CAMPANHA_FIFO"},
         {{"PRECO_TABELA", ColumnType::Number},
          {"PRECO_MINIMO", ColumnType::Number},
          {"PRECO_PROMOCAO", ColumnType::Number},
          {"PRECO_LIBERADO", ColumnType::Number},
          {"PRECO_ACORDO", ColumnType::Number},
          {"VENDA_LIBERADA", ColumnType::Number},
          {"PRECO_FIFO", ColumnType::Number},
          {"PRECO_MAXIMO", ColumnType::Number},
          {"PESO_MINIMO_NEGOCIADO", ColumnType::Number},
          {"TABELA_PRECO_BASE", ColumnType::Number},
          {"SEQUENCIAL_PRODUTO_BASE", ColumnType::Number},
          {"NUMERO_TABELA_BASE", ColumnType::Number},
          {"PRECO_BASE", ColumnType::Number},
          {"PRECO_MINIMO_TABELA", ColumnType::Number}},
         [](CallContext &ctx, const std::vector<Value> &args) {
             const Value tabela = ArgumentoChamada(args, 0), produto = ArgumentoChamada(args, 1),
                         empresa = ArgumentoChamada(args, 2), cliente = ArgumentoChamada(args, 3),
                         condicao = ArgumentoChamada(args, 4), data = ArgumentoChamada(args, 5);
             const Linhas base = LinhasLidas(ctx, TabelaBase, {{"TABELA", tabela}});
             const Value tabelaBase = base.empty() ? Value::null() : base[0][0];
             const Linhas proprio = LinhasLidas(
                 ctx, PrecoDaTabela, {{"TABELA", tabela}, {"PRODUTO", produto}, {"CONDICAO", condicao}});
             const Linhas daBase =
                 tabelaBase.isNull()
                     ? Linhas{}
                     : LinhasLidas(ctx, PrecoDaTabela,
                                   {{"TABELA", tabelaBase}, {"PRODUTO", produto}, {"CONDICAO", condicao}});
             if (proprio.empty() && daBase.empty())
                 return Linhas{};
             const std::vector<Value> &preco = proprio.empty() ? daBase[0] : proprio[0];
             const double tabelado = NumeroLido(preco[0]);
             const double liberado = NumeroLido(PrimeiroValor(ctx, PrecoLiberado,
                                                              {{"TABELA", tabela},
                                                               {"PRODUTO", produto},
                                                               {"EMPRESA", empresa},
                                                               {"DATA", data},
                                                               {"CLIENTE", cliente},
                                                               {"CONDICAO", condicao},
                                                               {"ITEM", ArgumentoChamada(args, 13)}}));
             const double promocao = NumeroLido(PrimeiroValor(
                 ctx, PrecoPromocao,
                 {{"PRODUTO", produto}, {"TABELA", tabela}, {"EMPRESA", empresa}, {"DATA", data}}));
             const Value desconto = PrimeiroValor(ctx, DescontoAcordo,
                                                  {{"CLIENTE", cliente},
                                                   {"EMPRESA", empresa},
                                                   {"TABELA", tabela},
                                                   {"LINHA", ArgumentoChamada(args, 6)},
                                                   {"PRODUTO", produto},
                                                   {"DATA", data}});
             const double acordo = desconto.isNull() ? 0.0 : tabelado * (1.0 - NumeroLido(desconto) / 100.0);
             const Linhas faixa = LinhasLidas(
                 ctx, FaixaQuantidade,
                 {{"TABELA", tabela}, {"PRODUTO", produto}, {"QUANTIDADE", ArgumentoChamada(args, 12)}});
             const Value campanha = ArgumentoChamada(args, 14);
             const double fifo =
                 NumeroLido(campanha) > 0
                     ? NumeroLido(PrimeiroValor(ctx, PrecoCampanhaFifo,
                                                {{"CAMPANHA", campanha}, {"PRODUTO", produto}}))
                     : 0.0;
             const double minimoTabela = NumeroLido(preco[1]);
             // An item in a campaign that prices the product sells at the
             // campaign's price: it comes as the released price, which the
             // item window takes before every other.
             const double liberadoOuCampanha = fifo > 0 ? fifo : liberado;
             return Linhas{
                 {Value::fromNumber(tabelado),
                  Value::fromNumber(faixa.empty() ? minimoTabela : NumeroLido(faixa[0][1])),
                  Value::fromNumber(promocao), Value::fromNumber(liberadoOuCampanha),
                  Value::fromNumber(acordo),
                  Value::fromNumber(preco[2].isNull() ? 1.0 : NumeroLido(preco[2])), Value::fromNumber(fifo),
                  Value::fromNumber(preco[3].isNull() ? SemPrecoMaximo : NumeroLido(preco[3])),
                  Value::fromNumber(faixa.empty() ? 0.0 : NumeroLido(faixa[0][0])),
                  Value::fromNumber(tabelaBase.isNull() ? 0.0 : NumeroLido(tabelaBase)),
                  daBase.empty() ? Value::null() : produto, base.empty() ? Value::null() : base[0][1],
                  Value::fromNumber(daBase.empty() ? 0.0 : NumeroLido(daBase[0][0])),
                  Value::fromNumber(minimoTabela)}};
         }});

    // valor_unitario_tabela(table, product, line, payment condition, client,
    // region): the table's price of the product, NULL when it has none.
    r.addFunction("TELVO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      const Linhas preco = LinhasLidas(ctx, PrecoDaTabela,
                                                       {{"TABELA", ArgumentoChamada(args, 0)},
                                                        {"PRODUTO", ArgumentoChamada(args, 1)},
                                                        {"CONDICAO", ArgumentoChamada(args, 3)}});
                      return preco.empty() ? Value::null() : ComoNumero(preco[0][0]);
                  });
}

} // namespace dbserver
