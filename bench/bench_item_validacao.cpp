// The order record window on a mix order of PEDIDO_BENCH_ITEMS items (500
// unless set), among 5,000 orders of its customer: the minimum-price refresh
// of every item (one price-function call per row, each with its
// minimum-price bands) and the checks on post of one changed item whose value
// rises (so the credit limits run), each against the statements they send,
// run bare in the same run (each opened and read to its end).

#include "ItemPedidoSQL.h"
#include "ItemPedidoValidacaoSQL.h"
#include "PedidoDetalheSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "PedidoBench.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Both the data and the bare loop take their number of items from here, so the window and its
// statements cover as many rows.
const int Items = BenchSize("PEDIDO_BENCH_ITEMS", 500);
constexpr int Orders = 5000;
// Fewer than the default 500 items, so products repeat on the order: item 201 has product 1 again.
constexpr int Products = 200;

// Loads the master rows, the price table with its bands, and the customer's orders, then connects.
// The bands decide the price that RefreshMinimumPrices expects to see at the end.
struct PrecoItemData : BenchDatabase
{
    PrecoItemData()
    {
        using testdb::num;
        using testdb::text;
        InsereCadastrosPedido(db, Products);
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(1)},
                                             {"DESCRICAO", text("Tabela Mix")},
                                             {"TIPO_QTDE_NEGOCIADA", text("P")},
                                             {"VARIACAO_UNIDADE_VENDIDA", num(1)}});
        // Three minimum-price bands per product.
        db.insertRows("TELVO_VEN.ITEM_PRECO_QUANTIDADE",
                      {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "QUANTIDADE_MINIMA", "PRECO_MINIMO"},
                      3 * Products, [](int i) {
                          // i / 3 picks the product and i % 3 the band: quantities from 0, 1,000
                          // and 2,000 at minimum prices 18, 17 and 16. Row i = 5 is product 2 from
                          // 2,000 at 16.
                          return testdb::Row{num(1), num(1 + i / 3), num(1000.0 * (i % 3)), num(18 - i % 3)};
                      });
        InserePedidosDoCliente(db, Orders, num(2000), Items, Products, 18.9);
        Conecta();
    }
};

// Built on the first call, which Principal makes before the run, so loading is not timed.
PrecoItemData &precoItemData()
{
    static PrecoItemData d;
    return d;
}

// The record window shown on order 1, its header in edit, as the list's
// change button leaves it.
struct JanelaDoPedido : JanelaNoPedido
{
    JanelaDoPedido() : JanelaNoPedido(QStringLiteral("CA")) { ExigeItens(Items); }
};

// One window serves all turns; showing it is left out of the time, and each turn refreshes the
// whole order.
void RefreshMinimumPrices(benchmark::State &state)
{
    JanelaDoPedido j;
    for (auto _ : state)
        j.janela->AtualizaPrecoMinimoItens();
    // Makes sure the refresh really priced by band. 16 belongs to the band from 2,000 up; 18 or 17
    // would mean a lower band was taken, and the benchmark is then reported as failed instead of
    // giving a time. The text is compared as shown, with a decimal comma and four places.
    if (j.janela->Q_Item_Pedido->FieldByName(QStringLiteral("PRECO_MINIMO"))->AsString() !=
        QLatin1String("16,0000"))
        state.SkipWithError("the minimum of the forecast's band is not shown");
}
BOLETIM_BENCHMARK("item_validacao", RefreshMinimumPrices)->Unit(benchmark::kMillisecond);

// Makes one price call for an item counted from 0. Item 250 asks for product 1 + 250 % 200 = 51
// and item key 251. The quantity is left to the caller because it decides the band.
void LePrecoTabela(int item, double quantidade)
{
    LeAteOFim(itempedido::SqlPplTabelaPreco(), {{"SEQ_TABELA_PRECO", Variant(1)},
                                                {"SEQ_PRODUTO", Variant(1 + item % Products)},
                                                {"CODIGO_EMPRESA", Variant(1)},
                                                {"CODIGO_CLIENTE", Variant(100)},
                                                {"SEQ_CONDICAO_PAGAMENTO", Variant(1)},
                                                {"DATA", Variant(TDateTime::EncodeDate(2024, 5, 22))},
                                                {"SEQUENCIAL_LINHA", Variant(1)},
                                                {"SEQUENCIAL_REGIAO_VENDA", Variant(1)},
                                                {"CODIGO_REPRESENTANTE", Variant(20)},
                                                {"SEQ_ESPECIE_COBRANCA", Variant(1)},
                                                {"ID_SECAO_COMERCIAL", Variant()},
                                                {"PESO", Variant(0)},
                                                {"QUANTIDADE_PREVISTA", Variant(quantidade)},
                                                {"SEQUENCIAL_ITEM_PEDIDO", Variant(item + 1)},
                                                {"ID_CAMPANHA_FIFO", Variant(0)}});
}

// One price call per item of the order, as the refresh makes. The quantity 5,000 lies above the
// last band's 2,000, so it leads to the minimum of 16 checked in RefreshMinimumPrices.
void MinimumPriceStatements(benchmark::State &state)
{
    for (auto _ : state)
        for (int i = 0; i < Items; ++i)
            LePrecoTabela(i, 5000);
}
BOLETIM_BENCHMARK("item_validacao", MinimumPriceStatements)->Unit(benchmark::kMillisecond);

// Item 1 changed to a higher price: every check of the post runs, the
// credit limits included; the write after it is left out (it is the item
// dataset's own).
void PostOneItem(benchmark::State &state)
{
    JanelaDoPedido j;
    TQuery &itens = *j.janela->Q_Item_Pedido;
    // Taken off before the first Post, so that what normally follows the post does not run and is
    // not measured.
    itens.AfterPost = nullptr;
    itens.First();
    // Changing the row and posting it are handed over as separate steps, because a Post needs a
    // fresh Edit each time but the edit is not part of the checks being compared.
    MedeEntre(
        state,
        [&] {
            itens.Edit();
            // Price and total are raised together: it is the higher value of the item that brings
            // in the credit limits.
            itens.FieldByName(QStringLiteral("VALOR_UNITARIO"))->SetAsFloat(20);
            itens.FieldByName(QStringLiteral("VALOR_TOTAL"))->SetAsFloat(200);
        },
        [&] { itens.Post(); }, {});
}
BOLETIM_BENCHMARK("item_validacao", PostOneItem)->Unit(benchmark::kMillisecond);

// Sends the statements of one post, in order, each read to its end, with item 1 of order 1 as the
// changed row.
void PostStatements(benchmark::State &state)
{
    // The local `pedido` does not get in the way of pedido::SqlCategoria() below: a name in front
    // of :: is looked up among namespaces and types, and variables are passed over.
    const Variant item(1), pedido(1), produto(1), tabela(1), cliente(100), empresa(1);
    const Variant codigo(QStringLiteral("500"));
    for (auto _ : state) {
        LeAteOFim(itempedido::SqlProdutoNaLinhaDoAgente(),
                  {{"CODIGO_REPRESENTANTE", Variant(20)}, {"CODIGO_PRODUTO", codigo}});
        LeAteOFim(itempedido::SqlProdutoMaterial(), {{"CODIGO_PRODUTO", codigo}});
        // Item 0 here is item 1 of the order, on product 1. The quantity 2,000 is the minimum of
        // the last band.
        LePrecoTabela(0, 2000);
        LeAteOFim(pedido::SqlCategoria(), {{"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(1)}});
        LeAteOFim(itempedido::SqlTipoComissao(), {{"codigo_representante", Variant(20)}});
        LeAteOFim(pedido::SqlClienteDaEntidade(),
                  {{"CODIGO_ENTIDADE", cliente}, {"CODIGO_EMPRESA", empresa}});
        LeAteOFim(pedido::SqlCreditoCliente(), {{"CODIGO_CLIENTE", cliente},
                                                {"DATA_ENTREGA", Variant()},
                                                {"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(1)},
                                                {"CODIGO_EMPRESA", empresa},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(1)}});
        // The category is read a second time in the same post. Both reads belong to the sum, so
        // this one must not be merged with the first.
        LeAteOFim(pedido::SqlCategoria(), {{"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(1)}});
        LeAteOFim(itempedido::SqlItemNaTabela(),
                  {{"sequencial_produto", produto}, {"sequencial_tabela_preco", tabela}});
        LeAteOFim(itempedido::SqlExpedicaoItem(), {{"sequencial_item_pedido", item}});
        LeAteOFim(itempedido::SqlSituacaoPedido(), {{"SEQUENCIAL_PEDIDO", pedido}});
    }
}
BOLETIM_BENCHMARK("item_validacao", PostStatements)->Unit(benchmark::kMillisecond);

} // namespace

// The data is loaded after the run object is set up and before Run, which keeps the load out of
// all timings.
static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    precoItemData();
    run.Run();
    std::printf("%d items on the order, %d orders of the customer\n", Items, Orders);
    run.PrintRatio("minimum-price refresh against its price calls", "RefreshMinimumPrices",
                   {"MinimumPriceStatements"});
    run.PrintRatio("one item's post checks against their statements", "PostOneItem", {"PostStatements"});
    return 0;
}
// Registers this part before main starts. The name is the group given to the benchmarks above, and
// Principal is static, so other parts can use the same function name.
static const RegistroDeParte registro("item_validacao", Principal);
