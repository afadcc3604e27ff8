// The order a card payment link is made of: an order of BOLETIM_BENCH_ITENS
// items (500 by default) with its weight, amounts and item lines aggregated
// by the card checkout's order query, opened and read through the data
// layer as the checkout does, against the same statement run bare on
// SQLite, prepared once.

#include "Cielo_API_CheckoutSQL.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An unset variable gives 500. A set one goes through atoi, which yields 0 for text that isn't a
// number, and max lifts that to 1: "abc", "0" and "-5" give a one-item order, "2000" gives 2,000.
int Itens()
{
    const char *n = std::getenv("BOLETIM_BENCH_ITENS");
    return n ? std::max(1, std::atoi(n)) : 500;
}

// The inserts below spell this key out as 7001 in their SQL, so a change here has to be made there
// too, or the item lines belong to an order that has no row.
constexpr double PedidoDoBench = 7001;
const QString NomeBase = QStringLiteral("BenchCheckoutCartao");

// Members are built in declaration order, so itens is ready when the constructor inserts the
// lines, and base, declared after db, is destroyed before it.
struct DadosPedidoCartao
{
    const int itens = Itens();
    testdb::TestDatabase db;
    TDatabase base;

    DadosPedidoCartao()
    {
        using testdb::num;
        using testdb::text;
        db.exec("INSERT INTO TELVO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, ID_INTEGRACAO_API, "
                "TIPO_INTEGRACAO_API) VALUES (91, 1, 1)");
        db.exec("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, ID_ESPECIE_COBRANCA) "
                "VALUES (7001, 501, 91)");
        db.exec("INSERT INTO TELVO_VEN.PEDIDO_PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, PERCENTUAL) VALUES (7001, "
                "110)");
        // Fifty products with keys 1 to 50, weighing 1.5, 2.5 or 3.5 by turns, in UN for even i
        // and KG for odd.
        db.insertRows(
            "TELVO_VEN.PRODUTO",
            {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_PESO", "PESO_LIQUIDO"}, 50,
            [](int i) {
                return testdb::Row{num(i + 1), text("P" + std::to_string(i)),
                                   text("Produto de corte numero " + std::to_string(i)),
                                   text(i % 2 ? "KG" : "UN"), num(1.5 + i % 3)};
            });
        // The product key i % 50 + 1 stays within the 50 rows above: item 0 takes product 1, item
        // 49 product 50, item 50 product 1 again. The other columns cycle with different periods,
        // so the aggregation meets mixed units, weights and prices.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_PESO", "VALOR_UNITARIO", "EXPEDIDO",
                       "EMBALAGEM"},
                      itens, [](int i) {
                          return testdb::Row{num(i + 1),
                                             num(PedidoDoBench),
                                             num(i % 50 + 1),
                                             text(i % 3 ? "U" : "P"),
                                             num(2 + i % 7),
                                             num(10.125 + i % 11),
                                             num(12.9 + i % 5),
                                             num(i % 2),
                                             text(i % 4 ? "L" : "C")};
                      });
        // Comes after the inserts, so that the statistics describe the filled tables.
        db.session().gatherStatistics();
        base.SetDatabaseName(NomeBase);
        db.adopt(base);
    }
};

DadosPedidoCartao &dadosPedido()
{
    static DadosPedidoCartao d;
    return d;
}

// Finds its database by the name NomeBase and doesn't call dadosPedido() itself, so
// PreparaPedidoCartao must have run first.
void PedidoDoCheckout(benchmark::State &state)
{
    TQuery pedido;
    pedido.DatabaseName = NomeBase;
    pedido.SQL->SetText(checkoutcartao::SqlPedido());
    for (auto _ : state) {
        pedido.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(PedidoDoBench);
        pedido.Open();
        const QString descricao = pedido.FieldByName(QStringLiteral("DESCRICAO_PRODUTOS"))->AsString();
        const QString peso = pedido.FieldByName(QStringLiteral("PESO"))->AsString();
        if (descricao.isEmpty() || peso.isEmpty()) {
            state.SkipWithError("the order's item lines are missing");
            break;
        }
        benchmark::DoNotOptimize(pedido.FieldByName(QStringLiteral("VALOR_TOTAL"))->AsString());
        // Closing within the round lets the next one bind its parameter and open the query afresh.
        pedido.Close();
    }
}
BOLETIM_BENCHMARK("integrations", PedidoDoCheckout)->Unit(benchmark::kMicrosecond);

// The statement aggregates the item lines, so exactly one row is expected, whatever the number of
// items.
void PedidoNu(benchmark::State &state)
{
    BareStatements nuas(dadosPedido().db.session());
    for (auto _ : state)
        if (nuas.Read(checkoutcartao::SqlPedido(), {{"SEQUENCIAL_PEDIDO", testdb::num(PedidoDoBench)}}) !=
            1) {
            state.SkipWithError("the order is missing");
            break;
        }
}
BOLETIM_BENCHMARK("integrations", PedidoNu)->Unit(benchmark::kMicrosecond);

} // namespace

// Builds the data ahead of the runs, which keeps the inserts out of the measured time.
void PreparaPedidoCartao()
{
    dadosPedido();
}

void ImprimePedidoCartao(const BenchRun<> &run)
{
    std::printf("a card order of %d items\n", dadosPedido().itens);
    run.PrintRatio("a card order's query through the data layer against it bare", "PedidoDoCheckout",
                   {"PedidoNu"}, 1.5);
}
