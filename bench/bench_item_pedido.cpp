// The order item window on a large database, each path against the
// statements it sends on SQLite, prepared once, in the same run (the price
// function, the server's stored code, through the stand-in on both sides):
// leaving the product code of a new item (with its pricing through the price
// function), opening a changed item to its first paint, and the product
// search to its first page.
//
// BOLETIM_BENCH_ROWS items (1,000,000 unless set) on one fifth as many
// orders, 20,000 products of which 5,000 are priced in the order's table, on
// 50 lines of the order's agent, with boxes in stock; 300,000 price releases
// (60 per priced product, over 1,000 customers and 30 days) and 50,000
// occurrences of 5,000 price tables.

#include "ItemPedidoSQL.h"
#include "PedidoDoItemTeste.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "DBGrids.h"
#include "U_PesquisaGlobal5.h"

#include "QtFloor.h"
#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Item i goes to order 1 + i / 5, so the default million items fill orders 1 to 200,000 with five
// items each. The std::max keeps at least one order when fewer than five items are asked for,
// because the windows below work on order 1.
const int Itens = BenchSize("BOLETIM_BENCH_ROWS", 1000000);
const int Pedidos = std::max(1, Itens / 5);
constexpr int Produtos = 20000;
// Priced products are 1, 5, 9 and so on up to 1 + 4999 * 4 = 19,997, which fits within the 20,000
// products. Raising this count above a quarter of Produtos would price and stock products that do
// not exist.
constexpr int Precos = 5000; // every fourth product
constexpr int Linhas = 50;
constexpr int Liberacoes = 300000;
constexpr int Ocorrencias = 50000;
// Counts table 1, which is inserted by itself, so the bulk insert adds one table fewer.
constexpr int Tabelas = 5000;

// Pads the number with zeros to five digits: product 5 is "P00005", and its material, with an "M"
// put in front, is "MP00005". The rows inserted and the values bound in the benchmarks both come
// from here, so a change of format reaches both sides at once.
std::string CodigoDe(int produto)
{
    char s[16];
    std::snprintf(s, sizeof s, "P%05d", produto);
    return s;
}

// Gives the product for turn i, going round the priced products: turns 0, 1 and 4,999 give 1, 5
// and 19,997, and turn 5,000 is back at 1. The step of 4 must match the ITEM_PRECO rows, or the
// window would be given products without a price. Both product exit benchmarks count from 0
// through it, so they walk the same products in the same order.
int ProdutoDaVez(int i)
{
    return 1 + (i % Precos) * 4;
}

// Fills the database once for all benchmarks of this part. The fixed keys are repeated by hand in
// the bare statements: company 1, warehouse 5, agent 20, price table 1, order 1 and its customer
// 100. A key changed here must be changed there too, or the two sides no longer ask for the same
// rows.
struct DadosItem : BenchDatabase
{
    DadosItem()
    {
        using testdb::num;
        using testdb::text;
        // The clock stands on the issue date of the orders. The bare statements bind the same 22
        // May 2024 as their price, shipping and availability date, so the two must move together.
        db.setClock(2024, 5, 22, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        // Warehouse 5 is also the default in PARAMETROS and the one holding the boxes, so the
        // stock statements bound to it find rows to add up.
        db.insert("TELVO_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", num(5)}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"ALMOXARIFADO_PADRAO", num(5)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_ESTOQUE_COMERCIAL", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}});
        // Table 1 carries the prices, the orders and the releases. The other tables are added
        // further down and serve only as volume.
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"TIPO_PRECO", text("N")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("KG")}, {"DESCRICAO", text("QUILO")}});
        db.insertRows("TELVO_MAT.MATERIAL", {"CODIGO_MATERIAL", "TIPO_MATERIAL"}, Produtos, [](int i) {
            return testdb::Row{text("M" + CodigoDe(i + 1)), text("P")};
        });
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL",
                       "SEQUENCIAL_LINHA", "CODIGO_UNIDADE_MEDIDA", "TIPO_UNIDADE_EXPEDICAO",
                       "FORMA_EXPEDICAO_PADRAO", "PESO_LIQUIDO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(i + 1),
                                             text(CodigoDe(i + 1)),
                                             text("Produto de corte " + std::to_string(i + 1)),
                                             text("M" + CodigoDe(i + 1)),
                                             num(1 + i % Linhas),
                                             text("KG"),
                                             text("P"),
                                             text("L"),
                                             num(1.5)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PRECO", {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO"},
                      Precos, [](int i) {
                          return testdb::Row{num(1), num(1 + i * 4), num(20)};
                      });
        // Agent 20 gets all 50 lines and is also the agent of every order, so no product is left
        // out for being on another agent's line.
        db.insertRows("TELVO_VEN.LINHA_REPRESENTANTE", {"SEQUENCIAL_LINHA", "CODIGO_REPRESENTANTE"}, Linhas,
                      [](int i) {
                          return testdb::Row{num(i + 1), num(20)};
                      });
        // Order 1 (i = 0) is the only one with FECHADO at 0, and the only one the windows open.
        // Its customer is 100 + 0 % 1000 = 100, the customer bound in the bare statements.
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                       "SEQUENCIAL_TABELA_PRECO", "SITUACAO", "FECHADO", "DATA_EMISSAO"},
                      Pedidos, [](int i) {
                          return testdb::Row{
                              num(i + 1), num(1),    num(100 + i % 1000), num(20),
                              num(1),     text("A"), num(i == 0 ? 0 : 1), testdb::date(2024, 5, 22)};
                      });
        // Items 1 to 5 fall on order 1 with products 1, 5, 9, 13 and 17. Since the product steps
        // by 4 and wraps at 20,000, each item has a priced product, and item 5,001 is on product 1
        // again. Item 1 being product 1 is what OpenChangedItemStatements relies on.
        db.insertRows(
            "TELVO_VEN.ITEM_PEDIDO",
            {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
             "QUANTIDADE", "VALOR_UNITARIO", "MODO_EMBARQUE", "CODIGO_PRODUTO_CLIENTE"},
            Itens, [](int i) {
                return testdb::Row{
                    num(i + 1), num(1 + i / 5), num(1 + (i * 4) % Produtos),        text("P"), num(10),
                    num(20),    text("L"),      text("C" + std::to_string(i % 977))};
            });
        // The 20,000 boxes go round the 5,000 priced products, which gives four boxes each, or 4 *
        // 12.5 = 50 of net weight. They were produced two days before the clock's date.
        db.insertRows("TELVO_PCP.CAIXA_ESTOQUE",
                      {"NUMERO_CAIXA", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_PRODUTO",
                       "PESO_LIQUIDO", "DATA_PRODUCAO"},
                      Precos * 4, [](int i) {
                          return testdb::Row{num(i + 1), num(1),
                                             num(5),     num(1 + (i % Precos) * 4),
                                             num(12.5),  testdb::date(2024, 5, 20)};
                      });
        // The product changes with each row and the customer after each full round of 5,000
        // products. Row i = 0 is product 1 for customer 100, and row i = 5,000 is product 1 again
        // for customer 101. That gives 300,000 / 5,000 = 60 releases per priced product.
        db.insertRows("TELVO_VEN.LIBERACAO_PRECO",
                      {"ID_LIBERACAO_PRECO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                       "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO_LIBERADO", "DATA_VENCIMENTO",
                       "DATA_VENCIMENTO_FINAL"},
                      Liberacoes, [](int i) {
                          // Runs from 1 to 30. The final date is two days later, held at 31 so
                          // that it stays a date in May: day 30 would otherwise give 32.
                          const int dia = 1 + i % 30;
                          return testdb::Row{num(i + 1),
                                             num(1),
                                             num(100 + (i / Precos) % 1000),
                                             num(20),
                                             num(1),
                                             num(ProdutoDaVez(i)),
                                             num(18),
                                             testdb::date(2024, 5, dia),
                                             testdb::date(2024, 5, std::min(31, dia + 2))};
                      });
        // Starts at key 2 because table 1 is already in; starting at 1 would insert its key twice.
        db.insertRows("TELVO_VEN.TABELA_PRECO", {"SEQUENCIAL_TABELA_PRECO", "TIPO_PRECO"}, Tabelas - 1,
                      [](int i) {
                          return testdb::Row{num(i + 2), text("N")};
                      });
        // Each table gets 50,000 / 5,000 = 10 occurrences. The month follows i % 5, and as 5,000
        // is a multiple of 5, the ten of one table share a date: those of table 1 are all on 1
        // January. The situation follows i % 7 and does vary within a table: table 1 has "B" at i
        // = 0 and i = 35,000 and "L" on the other eight.
        db.insertRows("TELVO_VEN.OCORRENCIA_TABELA_PRECO",
                      {"ID_OCORRENCIA_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO", "DATA", "SITUACAO"},
                      Ocorrencias, [](int i) {
                          return testdb::Row{num(i + 1), num(1 + i % Tabelas),
                                             testdb::date(2024, 1 + i % 5, 1), text(i % 7 == 0 ? "B" : "L")};
                      });
        db.setCompany(1);
        ConectaCamada();
    }
};

// Built on the first call and kept until the process ends. Principal makes that first call before
// the run, so the load is not counted in a benchmark.
DadosItem &Dados()
{
    static DadosItem d;
    return d;
}

// A record side on order 1, the customer's codes required so that the
// product exit also looks for the customer's own code.
struct LadoDoPedido
{
    PedidoDoItemTeste pedido;
    LadoDoPedido()
    {
        pedido.ExigePedidoCompra = 1;
        // Order 1 is the one left open by DadosItem, and its five items are the rows the item
        // window works on.
        pedido.Abre(1);
    }
};

// One order side is shared by the window benchmarks, so each must leave the item dataset out of
// insert or edit when it ends. It does not call Dados() itself: the database has to be built
// first, which also means it is destroyed after this object.
LadoDoPedido &Lado()
{
    static LadoDoPedido l;
    return l;
}

// A statement of the window run bare on SQLite: prepared once (on its first
// run), bound, every row and value read.
void Bare(const QString &sql, std::initializer_list<std::pair<const char *, dbserver::Value>> valores)
{
    // One store for all bare statements of this part. Being static, it outlives a single
    // benchmark, so a statement used by two of them, such as SqlDisponibilidade, goes through the
    // same store. Asking for Dados() here puts the database's construction first, and so its
    // destruction last.
    static BareStatements preparadas(Dados().db.session());
    preparadas.Read(sql, valores);
}

// The price function is the server's stored code, which raw SQLite cannot
// run: its call goes to the stand-in on both sides, prepared once here.
void NoServidor(const QString &sql, std::initializer_list<std::pair<const char *, dbserver::Value>> valores)
{
    // Prepared from the text of the first call; on later calls `sql` is not looked at. All callers
    // must therefore pass the same statement, and a second server call would need a static of its
    // own.
    static const std::unique_ptr<dbserver::Statement> chamada =
        Dados().db.connection()->prepare(sql.toStdString());
    // All values are bound again on each call, since the product and its line change from turn to
    // turn.
    for (const auto &[nome, valor] : valores)
        chamada->bind(nome, valor);
    chamada->execute();
    const int colunas = int(chamada->columns().size());
    // The rows are read to the end, as Bare does, and DoNotOptimize keeps the compiler from
    // dropping reads whose values go nowhere.
    while (chamada->next())
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(chamada->value(c));
}

// Puts the item dataset in insert once, shows one window on it, and for each turn types a product
// code and calls the exit handler directly. Building and showing the window stay outside the timed
// loop, so a turn is just the two field changes and the handler.
void ProductExit(benchmark::State &state)
{
    TQuery *itens = Lado().pedido.Q_Item_Pedido();
    TF_DigitacaoPedidoDetalheProduto janela(nullptr, Lado().pedido);
    // The global must point at this window while it is shown, and is set back to null at the end
    // because the window is a local and dies with the function.
    F_DigitacaoPedidoDetalheProduto = &janela;
    janela.MainTable = itens;
    itens->Insert();
    janela.Show();
    int i = 0;
    for (auto _ : state) {
        // A different product on each turn, so the lookups and the pricing are not repeated on one
        // and the same row.
        itens->FieldByName(QStringLiteral("CODIGO_PRODUTO"))
            ->SetAsString(QString::fromStdString(CodigoDe(ProdutoDaVez(i++))));
        // The customer's own code is emptied so that each turn starts alike, whatever the turn
        // before left in the field.
        itens->FieldByName(QStringLiteral("CODIGO_PRODUTO_CLIENTE"))->Clear();
        janela.Codigo_ProdutoExit(janela.Codigo_Produto);
    }
    // Drops the row being inserted: nothing is written to the order, and the shared dataset is
    // ready for the next benchmark.
    itens->Cancel();
    janela.hide();
    F_DigitacaoPedidoDetalheProduto = nullptr;
}
BOLETIM_BENCHMARK("item_pedido", ProductExit)->Unit(benchmark::kMillisecond);

// Sends one turn's statements of ProductExit with the values the window would take from order 1.
// The counter starts at 0 as in ProductExit, so turn n is on the same product on both sides.
void ProductExitStatements(benchmark::State &state)
{
    using testdb::num;
    using testdb::text;
    int i = 0;
    for (auto _ : state) {
        const int produto = ProdutoDaVez(i++);
        const auto codigo = text(CodigoDe(produto));
        Bare(itempedido::SqlProdutoNaTabela(false, false),
             {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"CODIGO_PRODUTO", codigo}});
        Bare(itempedido::SqlDadosProduto(), {{"CODIGO_PRODUTO", codigo}});
        // The line comes from the product number, by the rule used when the products were
        // inserted: product 401 gives 1 + 400 % 50 = 1.
        Bare(itempedido::SqlLinhaRepresentante(),
             {{"SEQUENCIAL_LINHA", num(1 + (produto - 1) % Linhas)}, {"CODIGO_REPRESENTANTE", num(20)}});
        Bare(itempedido::SqlBloqueioMaterial(), {{"CODIGO_MATERIAL", text("M" + CodigoDe(produto))}});
        Bare(itempedido::SqlDisponibilidade(), {{"p_codigo_empresa", num(1)},
                                                {"p_sequencial_produto", num(produto)},
                                                {"p_data", testdb::date(2024, 5, 22)}});
        Bare(itempedido::SqlComissao(), {{"SEQUENCIAL_PEDIDO", num(1)}});
        Bare(itempedido::SqlEstoqueVenda(), {{"CODIGO_EMPRESA", num(1)},
                                             {"CODIGO_ALMOXARIFADO", num(5)},
                                             {"CODIGO_PRODUTO", codigo},
                                             {"DATA_EMBARQUE", testdb::date(2024, 5, 22)}});
        Bare(itempedido::SqlProdutoCliente(), {{"CODIGO_CLIENTE", num(100)},
                                               {"CODIGO_EMPRESA", num(1)},
                                               {"CODIGO_PRODUTO", codigo},
                                               {"SEQUENCIAL_PEDIDO", num(1)}});
        NoServidor(itempedido::SqlPplTabelaPreco(), {{"SEQ_TABELA_PRECO", num(1)},
                                                     {"SEQ_PRODUTO", num(produto)},
                                                     {"CODIGO_EMPRESA", num(1)},
                                                     {"CODIGO_CLIENTE", num(100)},
                                                     {"SEQ_CONDICAO_PAGAMENTO", {}},
                                                     {"DATA", testdb::date(2024, 5, 22)},
                                                     {"SEQUENCIAL_LINHA", num(1 + (produto - 1) % Linhas)},
                                                     {"SEQUENCIAL_REGIAO_VENDA", {}},
                                                     {"CODIGO_REPRESENTANTE", num(20)},
                                                     {"SEQ_ESPECIE_COBRANCA", {}},
                                                     {"ID_SECAO_COMERCIAL", {}},
                                                     {"PESO", num(0)},
                                                     {"QUANTIDADE_PREVISTA", num(0)},
                                                     {"SEQUENCIAL_ITEM_PEDIDO", {}},
                                                     {"ID_CAMPANHA_FIFO", {}}});
        Bare(itempedido::SqlCampanhaFIFODisponivel(), {{"CODIGO_EMPRESA", num(1)},
                                                       {"DATA_EMISSAO", testdb::date(2024, 5, 22)},
                                                       {"CODIGO_ENTIDADE_REPRESENTANTE", {}},
                                                       {"NUMERO_TABELA", {}},
                                                       {"SEQUENCIAL_PRODUTO", num(produto)}});
        Bare(itempedido::SqlBloqueiaFormaExpedicao(), {{"CODIGO_EMPRESA", num(1)}});
    }
}
BOLETIM_BENCHMARK("item_pedido", ProductExitStatements)->Unit(benchmark::kMillisecond);

// Item 1 of order 1 opened for change and painted.
void OpenChangedItem(benchmark::State &state)
{
    TQuery *itens = Lado().pedido.Q_Item_Pedido();
    for (auto _ : state) {
        TF_DigitacaoPedidoDetalheProduto janela(nullptr, Lado().pedido);
        F_DigitacaoPedidoDetalheProduto = &janela;
        janela.MainTable = itens;
        // The dataset is put on item 1 and in edit before Show, so the window comes up on a row
        // already being changed.
        itens->First();
        itens->Edit();
        janela.Show();
        // grab() renders the widget into a pixmap at once, so the first paint falls within the
        // turn instead of waiting for the event loop.
        benchmark::DoNotOptimize(janela.grab());
        janela.hide();
        // Leaves the edit without writing, so the next turn can start with First and Edit on an
        // unchanged row. The global is cleared next, before the window is destroyed at the end of
        // the turn.
        itens->Cancel();
        F_DigitacaoPedidoDetalheProduto = nullptr;
    }
}
BOLETIM_BENCHMARK("item_pedido", OpenChangedItem)->Unit(benchmark::kMillisecond);

// The Qt floor of a form: as many plain line edits as the item window has
// widgets, laid out and painted.
int WidgetsDaJanela = 0;

// Uses the widget count that Principal takes from a real item window before the run; with the
// initial 0 it would paint an empty form.
void OpenChangedItemQtFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget form;
        form.resize(780, 470);
        for (int i = 0; i < WidgetsDaJanela; ++i) {
            // The form is the parent and deletes the edits with itself at the end of each turn, so
            // creating and destroying them is timed too.
            auto *e = new QLineEdit(QStringLiteral("1.234,500"), &form);
            // Six columns, 128 apart, and rows 26 apart. Edit 7 is in column 1 of row 1, at x = 8
            // + 128 = 136 and y = 8 + 26 = 34. The last column ends at 648 + 120 = 768, inside the
            // form's 780.
            e->setGeometry(8 + (i % 6) * 128, 8 + (i / 6) * 26, 120, 22);
        }
        form.show();
        benchmark::DoNotOptimize(form.grab());
    }
}
BOLETIM_BENCHMARK("item_pedido", OpenChangedItemQtFloor)->Unit(benchmark::kMillisecond);

// The bound values are those of item 1: order 1 and product 1, code "P00001". OpenChangedItem
// stops on the same item.
void OpenChangedItemStatements(benchmark::State &state)
{
    using testdb::num;
    using testdb::text;
    const auto codigo = text(CodigoDe(1));
    for (auto _ : state) {
        Bare(itempedido::SqlAlmoxarifadoPadrao(), {{"CODIGO_EMPRESA", num(1)}});
        Bare(itempedido::SqlDisponibilidade(), {{"p_codigo_empresa", num(1)},
                                                {"p_sequencial_produto", num(1)},
                                                {"p_data", testdb::date(2024, 5, 22)}});
        Bare(itempedido::SqlExpedidoItem(), {{"SEQUENCIAL_ITEM_PEDIDO", num(1)}});
        Bare(itempedido::SqlPesoLiquido(), {{"CODIGO_PRODUTO", codigo}});
        Bare(itempedido::SqlPedidoRefaturado(), {{"SEQUENCIAL_PEDIDO", num(1)}});
        Bare(itempedido::SqlParametroFuncionario(), {});
        Bare(itempedido::SqlComissao(), {{"SEQUENCIAL_PEDIDO", num(1)}});
        Bare(itempedido::SqlComissaoProduto(), {{"sequencial_pedido", num(1)}, {"CODIGO_PRODUTO", codigo}});
        // Second run of this statement in the same turn. It is not a slip to tidy away: each run
        // adds to the time the window is held against.
        Bare(itempedido::SqlParametroFuncionario(), {});
        Bare(itempedido::SqlCriterioFaturamento(), {{"CODIGO_EMPRESA", num(1)}});
        Bare(itempedido::SqlEstoqueVenda(), {{"CODIGO_EMPRESA", num(1)},
                                             {"CODIGO_ALMOXARIFADO", num(5)},
                                             {"CODIGO_PRODUTO", codigo},
                                             {"DATA_EMBARQUE", testdb::date(2024, 5, 22)}});
        Bare(itempedido::SqlBloqueiaFormaExpedicao(), {{"CODIGO_EMPRESA", num(1)}});
    }
}
BOLETIM_BENCHMARK("item_pedido", OpenChangedItemStatements)->Unit(benchmark::kMillisecond);

// Filled by ProductSearchFirstPage and painted by ProductSearchQtFloor, so the search has to run
// before its floor; until then the page has no rows.
VisiblePage PaginaDaPesquisa;

// The product search shown to its first page, then cancelled.
void ProductSearchFirstPage(benchmark::State &state)
{
    // The same agent 20 and table 1 that ProductSearchStatement binds.
    const ParametrosPesquisa parametros{{QStringLiteral("CODIGO_REPRESENTANTE"), Variant(20.0)},
                                        {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Variant(1.0)}};
    // Open shows a modal window and would wait for a user. The hook takes the user's place: it
    // paints the window, which is the moment being measured, and then cancels it so that Open
    // returns.
    Application.SetModalHook([](TForm *f) {
        benchmark::DoNotOptimize(f->grab());
        // The page is copied while none is held yet, so once it has rows the later turns do not
        // pay for the copy.
        if (PaginaDaPesquisa.Rows.empty())
            PaginaDaPesquisa = CapturePage(*F_PesquisaGlobal5->DBGrid1);
        f->SetModalResult(mrCancel);
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(F_PesquisaGlobal5->Open(itempedido::SqlPesquisaProduto(false, false),
                                                         parametros, 2, 1, 3, pgWordSearch,
                                                         QStringLiteral("Descrição")));
    // The hook is set on the shared Application and would otherwise also catch modal windows shown
    // by later benchmarks.
    Application.SetModalHook(nullptr);
}
BOLETIM_BENCHMARK("item_pedido", ProductSearchFirstPage)->Unit(benchmark::kMillisecond);

void ProductSearchStatement(benchmark::State &state)
{
    using testdb::num;
    // The search text is wrapped so that the result can be sorted by its column title, the same
    // "Descrição" given to Open. The double quotes make it a column name. The text is put together
    // once, outside the loop.
    const QString sql = QStringLiteral("SELECT * FROM (") + itempedido::SqlPesquisaProduto(false, false) +
                        QStringLiteral(") ORDER BY \"Descrição\"");
    // Bare reads the sorted result to its end, not just the rows that fit on a page.
    for (auto _ : state)
        Bare(sql, {{"CODIGO_REPRESENTANTE", num(20)}, {"SEQUENCIAL_TABELA_PRECO", num(1)}});
}
BOLETIM_BENCHMARK("item_pedido", ProductSearchStatement)->Unit(benchmark::kMillisecond);

void ProductSearchQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDaPesquisa));
}
BOLETIM_BENCHMARK("item_pedido", ProductSearchQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

// Order matters before the run: the database first, then the order side that reads it, then the
// windows built on both. All of it is done before run.Run(), so none of it is timed.
static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    Dados();
    Lado();
    // ProductSearchFirstPage and its hook use this global without testing it, so it must exist
    // before the run. It has no owner and stays until the process ends.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    {
        // This window is built just to be counted. findChildren goes down through all levels, so
        // widgets inside panels count, while the window itself does not. The block destroys it
        // before the run starts.
        TF_DigitacaoPedidoDetalheProduto janela(nullptr, Lado().pedido);
        WidgetsDaJanela = int(janela.findChildren<QWidget *>().size());
    }
    run.Run();
    std::printf("%d items on %d orders, %d products, %d prices, %d releases, %d table occurrences\n", Itens,
                Pedidos, Produtos, Precos, Liberacoes, Ocorrencias);
    // The names must be spelled as the benchmark functions are, since the results are looked up by
    // them.
    run.PrintRatio("product exit against its bare statements", "ProductExit", {"ProductExitStatements"}, 1.5);
    run.PrintRatio("changed item opened and painted against bare statements and Qt", "OpenChangedItem",
                   {"OpenChangedItemStatements", "OpenChangedItemQtFloor"}, 1.5);
    run.PrintRatio("product search's first page against bare statement and Qt", "ProductSearchFirstPage",
                   {"ProductSearchStatement", "ProductSearchQtFloor"}, 1.5);
    return 0;
}
// Built before main starts, which makes this part known under "item_pedido", the group name also
// given to each BOLETIM_BENCHMARK above.
static const RegistroDeParte registro("item_pedido", Principal);
