// The order record window opened on an order of PEDIDO_BENCH_ITEMS items
// (500 unless set) for a customer with PEDIDO_BENCH_ORDERS orders (5,000),
// from the show to the first paint (the window made before, as the list
// makes it before the hand-over), against the statements its opening
// runs, run bare in the same run (each opened and read to its end), the
// price function of every item among them (the server's stored code, which
// both sides call once per item for the minimum price shown beside it),
// plus the shown window copied in plain Qt widgets (JanelaQtPlana.h)
// painted once.

#include "ItemPedidoSQL.h"
#include "PedidoClienteSQL.h"
#include "PedidoDetalheSQL.h"
#include "PedidoSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "BenchParte.h"
#include "JanelaQtPlana.h"
#include "PedidoBench.h"
#include "BenchRun.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int Items = BenchSize("PEDIDO_BENCH_ITEMS", 500);
const int Orders = BenchSize("PEDIDO_BENCH_ORDERS", 5000);

struct PedidoData : BenchDatabase
{
    PedidoData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 0);
        InsereEmpresaEUsuario(db, {"FILTRO_DIGITACAO_PEDIDO", text("R")});
        InsereClienteEAgente(db, 100000, dbserver::Value::null());
        db.insert(
            "TELVO_VEN.TABELA_PRECO",
            {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"NUMERO_TABELA", num(1)}, {"DESCRICAO", text("Tabela")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO"}, 200, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(500 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1.5)};
                      });
        InserePedidosDoCliente100(db, Orders, 0, {"DATA_EMISSAO"},
                                  [](int i) { return testdb::Row{testdb::date(2024, 5, 22 - i % 20)}; });
        // The order's items, then two on each of the customer's other orders.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_ORIGINAL", "VALOR_UNITARIO",
                       "EXPEDIDO"},
                      Items + 2 * (Orders - 1), [](int i) {
                          const int pedido = i < Items ? 1 : 2 + (i - Items) / 2;
                          return testdb::Row{num(i + 1), num(pedido), num(1 + i % 200), text("U"),
                                             num(10),    num(10),     num(18.9),        num(0)};
                      });
        ConectaCamada();
    }
};

PedidoData &pedidoData()
{
    static PedidoData d;
    return d;
}

// The hidden list narrowed to order 1, as the incident window leaves it.
struct ListaDoPedido : ListaNoPedido
{
    ListaDoPedido() : ListaNoPedido(QStringLiteral("BO")) {}
};

void OpenToPainted(benchmark::State &state)
{
    ListaDoPedido l;
    FormPtr<TF_DigitacaoPedidoDetalhe> janela;
    MedeEntre(
        state,
        [&] {
            // Made before the show, as the list makes it before the hand-over.
            janela = l.AbreJanela();
        },
        [&] {
            janela->show();
            benchmark::DoNotOptimize(janela->grab());
        },
        [&] {
            janela->hide();
            l.lista->MainTable->Cancel();
            janela.reset();
        });
}
BOLETIM_BENCHMARK("pedido_detalhe", OpenToPainted)->Unit(benchmark::kMillisecond);

// The minimum price of item `item` of order 1, as the opening asks it.
void LePrecoDoItem(int item)
{
    const Variant um(1);
    LeAteOFim(itempedido::SqlPplTabelaPreco(), {{"SEQ_TABELA_PRECO", um},
                                                {"SEQ_PRODUTO", Variant(1 + item % 200)},
                                                {"CODIGO_EMPRESA", um},
                                                {"CODIGO_CLIENTE", Variant(100)},
                                                {"SEQ_CONDICAO_PAGAMENTO", um},
                                                {"DATA", Variant(TDateTime::EncodeDate(2024, 5, 22))},
                                                {"SEQUENCIAL_LINHA", Variant()},
                                                {"SEQUENCIAL_REGIAO_VENDA", um},
                                                {"CODIGO_REPRESENTANTE", Variant(20)},
                                                {"SEQ_ESPECIE_COBRANCA", um},
                                                {"ID_SECAO_COMERCIAL", Variant()},
                                                {"PESO", Variant(0)},
                                                {"QUANTIDADE_PREVISTA", Variant(10)},
                                                {"SEQUENCIAL_ITEM_PEDIDO", Variant(item + 1)},
                                                {"ID_CAMPANHA_FIFO", Variant()}});
}

void OpeningStatements(benchmark::State &state)
{
    const Variant pedido(1), cliente(100), empresa(1);
    for (auto _ : state) {
        LeAteOFim(pedido::SqlObservacoes(), {{"SEQUENCIAL_PEDIDO", pedido}});
        LeAteOFim(pedido::SqlUfCliente(), {{"p_codigo_cliente", cliente}});
        LeAteOFim(pedido::SqlClienteDaEntidade(),
                  {{"CODIGO_ENTIDADE", cliente}, {"CODIGO_EMPRESA", empresa}});
        LeAteOFim(pedido::SqlLocalEntrega(), {{"CODIGO_CLIENTE", cliente},
                                              {"SEQUENCIAL_LOCAL_ENTREGA", Variant(0)},
                                              {"LOCAL_ENTREGA", Variant(0)}});
        LeAteOFim(pedido::SqlCreditoCliente(), {{"CODIGO_CLIENTE", cliente},
                                                {"DATA_ENTREGA", Variant()},
                                                {"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(1)},
                                                {"CODIGO_EMPRESA", empresa},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(1)}});
        LeAteOFim(pedido::SqlItemPedido(), {{"SEQUENCIAL_PEDIDO", pedido}, {"V_INDICE_DOLAR", Variant()}});
        for (int item = 0; item < Items; ++item)
            LePrecoDoItem(item);
        LeAteOFim(pedido::SqlPesoPedido(), {{"SEQUENCIAL_PEDIDO", pedido}});
        LeAteOFim(pedido::SqlEspeciesPermitidas(true),
                  {{"CODIGO_CLIENTE", cliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(1)}});
        LeAteOFim(pedido::SqlRepresentanteUsuario(), {});
        LeAteOFim(pedido::SqlValidaBotaoSolicitaCredito(), {{"CODIGO_EMPRESA", empresa}});
        LeAteOFim(pedido::SqlOrdemTransferencia(), {{"SEQUENCIAL_PEDIDO", pedido}});
    }
}
BOLETIM_BENCHMARK("pedido_detalhe", OpeningStatements)->Unit(benchmark::kMillisecond);

// The shown window in plain Qt, painted.
void WindowQtFloor(benchmark::State &state)
{
    ListaDoPedido l;
    FormPtr<TF_DigitacaoPedidoDetalhe> janela = l.AbreJanela();
    janela->show();
    JanelaQtPlana copia(*janela);
    janela->hide();
    l.lista->MainTable->Cancel();
    janela.reset();
    copia.Janela().show();
    for (auto _ : state)
        benchmark::DoNotOptimize(copia.Janela().grab());
}
BOLETIM_BENCHMARK("pedido_detalhe", WindowQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    pedidoData();
    run.Run();
    std::printf("%d items on the order, %d orders of the customer\n", Items, Orders);
    run.PrintRatio("record window against its statements, price calls and plain Qt", "OpenToPainted",
                   {"OpeningStatements", "WindowQtFloor"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("pedido_detalhe", Principal);
