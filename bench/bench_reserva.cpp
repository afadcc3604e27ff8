// The item reservations on a large stock, each path against its statements
// run bare on the stand-in's connection in the same run: the box dialog's
// first page for a product with 20,000 available boxes (also against the
// Qt floor of the page it paints), and ticking all 5,000 available boxes of
// another product and reserving them against the same 5,000 inserts.
//
// BOLETIM_BENCH_BOXES boxes in stock (500,000 unless set), 20 a pallet:
// 20,000 available of product 1, 5,000 of product 2, the rest of 23 other
// products; beside them 2,000 more boxes of product 1 that are not offered
// (1,000 reserved one by one, 1,000 on pallets an open separation holds),
// and reservations and separations of the other products.

#include "ItemReservaSQL.h"
#include "PedidoDoItemTeste.h"
#include "U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "ExtCtrls.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include "QtFloor.h"
#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const int Caixas = BenchSize("BOLETIM_BENCH_BOXES", 500000);
constexpr int DoProduto1 = 20000;
constexpr int DoProduto2 = 5000;
constexpr int Indisponiveis = 2000;
constexpr int PorPallet = 20;
constexpr int Enderecos = 200;

// Box i (from 0): product 1 first, then product 2, then the others, then
// product 1's boxes that are not offered.
int ProdutoDaCaixa(int i)
{
    if (i < DoProduto1 || i >= Caixas)
        return 1;
    if (i < DoProduto1 + DoProduto2)
        return 2;
    return 3 + i % 23;
}

struct DadosReserva : BenchDatabase
{
    DadosReserva()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", num(5)}, {"CODIGO_EMPRESA", num(1)}});
        db.insert(
            "TELVO_VEN.PARAMETROS",
            {{"CODIGO_EMPRESA", num(1)}, {"ALMOXARIFADO_PADRAO", num(5)}, {"ID_CAMARA_SEPARACAO", num(3)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO",
                  {{"USERNAME", text("TESTE")}, {"VISUALIZA_CRITERIO_EXPEDICAO", num(1)}});
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"TIPO_PRECO", text("N")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "TEMPO_INCUBACAO"}, 25,
                      [](int i) {
                          return testdb::Row{num(i + 1), text("P" + std::to_string(i + 1)),
                                             text("Produto " + std::to_string(i + 1)), num(24)};
                      });
        for (auto [camara, naoVende] : {std::pair{1, 0}, {2, 1}, {3, 0}})
            db.insert("TELVO_MAT.CAMARA", {{"ID_CAMARA", num(camara)},
                                           {"CODIGO_CAMARA", num(camara)},
                                           {"DESCRICAO", text("Câmara " + std::to_string(camara))},
                                           {"NAO_DISPONIVEL_VENDA", num(naoVende)}});
        // Most addresses sell; every tenth is in the chamber not for sale,
        // every tenth but one in the separation chamber.
        db.insertRows("TELVO_MAT.ENDERECO_ALMOXARIFADO",
                      {"ID_ENDERECO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", "DESCRICAO", "ID_CAMARA"},
                      Enderecos, [](int i) {
                          return testdb::Row{num(i + 1), num(5), text("Rua " + std::to_string(i + 1)),
                                             num(i % 10 == 8   ? 2
                                                 : i % 10 == 9 ? 3
                                                               : 1)};
                      });
        const int total = Caixas + Indisponiveis;
        // Product 1's and 2's pallets stand in the selling addresses.
        db.insertRows(
            "TELVO_PCP.PALLET", {"ID_PALLET", "SITUACAO", "ID_ENDERECO_ALMOXARIFADO"}, total / PorPallet,
            [](int p) {
                const int endereco = p % Enderecos;
                const bool vende = p * PorPallet < DoProduto1 + DoProduto2 || p * PorPallet >= Caixas;
                return testdb::Row{num(p + 1), text(p % 2 ? "C" : "I"),
                                   num(vende ? 1 + (endereco / 10) * 10 + endereco % 8 : 1 + endereco)};
            });
        db.insertRows("TELVO_PCP.LOTE_ENTRADA",
                      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "SEQUENCIAL_PRODUTO", "DATA_PRODUCAO",
                       "DATA_VALIDADE", "ID_PALLET", "EXPEDIDO", "CANCELADO", "QUANTIDADE"},
                      total, [](int i) {
                          return testdb::Row{num(i + 1),
                                             num(7000000 + i),
                                             num(ProdutoDaCaixa(i)),
                                             testdb::date(2024, 1 + i % 4, 1 + i % 28),
                                             testdb::date(2024, 9, 1 + i % 28),
                                             num(1 + i / PorPallet),
                                             num(0),
                                             num(0),
                                             num(1)};
                      });
        // The first half of product 1's extra boxes reserved one by one, and
        // every fifth box of the other products.
        const int outras = (Caixas - DoProduto1 - DoProduto2) / 5;
        db.insertRows("TELVO_VEN.ITEM_RESERVA_CAIXA", {"SEQUENCIAL_ITEM_PEDIDO", "ID_LOTE_ENTRADA"},
                      Indisponiveis / 2 + outras, [](int r) {
                          const int caixa = r < Indisponiveis / 2
                                                ? Caixas + r
                                                : DoProduto1 + DoProduto2 + (r - Indisponiveis / 2) * 5;
                          return testdb::Row{num(900), num(caixa + 1)};
                      });
        // The pallets of its second half under open separations, and others'.
        const int separados = Indisponiveis / 2 / PorPallet;
        db.insertRows("TELVO_VEN.LOTE_SEPARACAO_OCORRENCIA", {"ID_LOTE_SEPARACAO_OCORRENCIA", "ID_PALLET"},
                      separados + 500, [](int s) {
                          const int pallet = s < separados ? (Caixas + Indisponiveis / 2) / PorPallet + s + 1
                                                           : (DoProduto1 + DoProduto2) / PorPallet +
                                                                 (s - separados) * 40 + 2;
                          return testdb::Row{num(s + 1), num(pallet)};
                      });
        db.insertRows("TELVO_VEN.ITEM_RESERVA_PALLET",
                      {"SEQUENCIAL_ITEM_PEDIDO", "ID_PALLET", "QUANTIDADE_RESERVADA"}, 500, [](int r) {
                          return testdb::Row{
                              num(901), num((DoProduto1 + DoProduto2) / PorPallet + r * 40 + 3), num(20)};
                      });
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(1)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                       {"SITUACAO", text("A")},
                                       {"FECHADO", num(0)},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 22)}});
        for (int produto : {1, 2})
            db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(produto)},
                                                {"SEQUENCIAL_PEDIDO", num(1)},
                                                {"SEQUENCIAL_PRODUTO", num(produto)},
                                                {"TIPO_UNIDADE_MEDIDA", text("U")},
                                                {"QUANTIDADE", num(DoProduto2)},
                                                {"VALOR_UNITARIO", num(10)}});
        db.setCompany(1);
        ConectaCamada();
    }
};

DadosReserva &Dados()
{
    static DadosReserva d;
    return d;
}

// The item window on order 1, on item `item`, not shown: the dialogs'
// owner and the reservation counters.
struct JanelaDoItem
{
    PedidoDoItemTeste pedido;
    FormPtr<TF_DigitacaoPedidoDetalheProduto> janela;
    explicit JanelaDoItem(int item)
    {
        pedido.Abre(1);
        janela.reset(CreateForm<TF_DigitacaoPedidoDetalheProduto>(nullptr, pedido));
        F_DigitacaoPedidoDetalheProduto = janela.get();
        janela->MainTable = pedido.Q_Item_Pedido();
        pedido.Q_Item_Pedido()->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(double(item)));
    }
    ~JanelaDoItem() { F_DigitacaoPedidoDetalheProduto = nullptr; }
};

// A statement run bare on SQLite: prepared once (on its first run), bound,
// the first `linhas` rows read.
void Bare(const QString &sql, std::initializer_list<std::pair<const char *, dbserver::Value>> valores,
          int linhas = 1 << 30)
{
    static BareStatements preparadas(Dados().db.session());
    preparadas.Read(sql, valores, linhas);
}

VisiblePage PaginaDeCaixas;
int LinhasDaPagina = 0;

// The box dialog made, opened on product 1's boxes and painted.
void BoxDialogFirstPage(benchmark::State &state)
{
    JanelaDoItem item(1);
    for (auto _ : state) {
        FormPtr<TF_DigitacaoPedidoDetalheReservaCaixa> d(
            CreateForm<TF_DigitacaoPedidoDetalheReservaCaixa>(item.janela.get()));
        d->AbreSelecao();
        d->Show();
        benchmark::DoNotOptimize(d->grab());
        if (PaginaDeCaixas.Rows.empty()) {
            PaginaDeCaixas = CapturePage(*d->cxGrid1DBTableView1);
            LinhasDaPagina = int(PaginaDeCaixas.Rows.size());
        }
        d->hide();
    }
}
BOLETIM_BENCHMARK("reserva", BoxDialogFirstPage)->Unit(benchmark::kMillisecond);

void BoxDialogFirstPageStatement(benchmark::State &state)
{
    for (auto _ : state)
        Bare(itempedido::SqlSelecaoCaixa(), {{"sequencial_produto", testdb::num(1)}}, LinhasDaPagina);
}
BOLETIM_BENCHMARK("reserva", BoxDialogFirstPageStatement)->Unit(benchmark::kMillisecond);

void BoxDialogFirstPageQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDeCaixas));
}
BOLETIM_BENCHMARK("reserva", BoxDialogFirstPageQtFloor)->Unit(benchmark::kMillisecond);

void LiberaProduto2()
{
    Dados().db.exec("DELETE FROM TELVO_VEN.ITEM_RESERVA_CAIXA WHERE SEQUENCIAL_ITEM_PEDIDO = 2");
}

// Product 2's 5,000 boxes listed (untimed), then select all and reserve.
void SelectAllAndReserve(benchmark::State &state)
{
    JanelaDoItem item(2);
    ScriptedDialogs dialogos;
    for (auto _ : state) {
        state.PauseTiming();
        LiberaProduto2();
        FormPtr<TF_DigitacaoPedidoDetalheReservaCaixa> d(
            CreateForm<TF_DigitacaoPedidoDetalheReservaCaixa>(item.janela.get()));
        d->AbreSelecao();
        d->Show();
        dialogos.Answer(mrYes);
        state.ResumeTiming();
        d->b_SelecionarTodos->click();
        d->B_Grava->click();
        state.PauseTiming();
        if (Dados().db.count("TELVO_VEN.ITEM_RESERVA_CAIXA", "SEQUENCIAL_ITEM_PEDIDO = 2") != DoProduto2)
            state.SkipWithError("not every box was reserved");
        d.reset();
        state.ResumeTiming();
    }
    LiberaProduto2();
}
BOLETIM_BENCHMARK("reserva", SelectAllAndReserve)->Unit(benchmark::kMillisecond);

// The same inserts on SQLite, prepared once, as one unit.
void SelectAllAndReserveInserts(benchmark::State &state)
{
    const BareQuery insere(Dados().db.session(), itempedido::SqlInsereReservaCaixa());
    sqlite3 *handle = Dados().db.session().handle();
    for (auto _ : state) {
        state.PauseTiming();
        LiberaProduto2();
        state.ResumeTiming();
        ExecutaBare(handle, "BEGIN IMMEDIATE");
        for (int caixa = DoProduto1 + 1; caixa <= DoProduto1 + DoProduto2; ++caixa) {
            insere.Bind("SEQUENCIAL_ITEM_PEDIDO", 2);
            insere.Bind("ID_LOTE_ENTRADA", caixa);
            insere.Run();
        }
        ExecutaBare(handle, "COMMIT");
    }
    LiberaProduto2();
}
BOLETIM_BENCHMARK("reserva", SelectAllAndReserveInserts)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    Dados();
    run.Run();
    std::printf("%d boxes in stock, %d available of the dialog's product, %d reserved at once\n",
                Caixas + Indisponiveis, DoProduto1, DoProduto2);
    run.PrintRatio("box dialog's first page against bare statement and Qt", "BoxDialogFirstPage",
                   {"BoxDialogFirstPageStatement", "BoxDialogFirstPageQtFloor"}, 1.5);
    run.PrintRatio("select all and reserve against the same inserts bare", "SelectAllAndReserve",
                   {"SelectAllAndReserveInserts"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("reserva", Principal);
