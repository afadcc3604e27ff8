// The load of a manifest, in the manifests' bench executable: the record
// window's orders tab read again (key 1, the orders with their values, the
// weight summary) and painted; every order of the manifest taken off
// together; the loading-order window opened (its list, the numbers it
// stores) to its first paint. Three manifests of the day with
// BOLETIM_BENCH_LOAD_ORDERS orders each (300 unless set) and
// BOLETIM_BENCH_LOAD_ITEMS item rows over them (20,000), half of products
// packed in boxes; the first is the load. Each against the statements it
// sent, run on SQLite prepared once, and for a window plain Qt painting the
// same cells.

#include "RomaneioCargaBench.h"

#include "RomaneioCarga.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "ComCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int CargaPedidos = BenchSize("BOLETIM_BENCH_LOAD_ORDERS", 300);
const int CargaItens = BenchSize("BOLETIM_BENCH_LOAD_ITEMS", 20000);
constexpr double CargaHoje = 45432; // 2024-05-20
constexpr int CargaRomaneio = 900001;
constexpr int CargaPrimeiroPedido = 1000001;
constexpr int CargaPrimeiroProduto = 900001;

BenchDatabase *CargaDados = nullptr;

void InsereCarga(testdb::TestDatabase &db)
{
    using dbserver::Value;
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(900031)},
                                        {"DESCRICAO", text("Truck")},
                                        {"CAPACIDADE_CARGA", num(12000)},
                                        {"CAPACIDADE_M3", num(40)}});
    db.insert("TELVO_VEN.ENTIDADE",
              {{"ID_ENTIDADE", num(900001)}, {"NOME", text("Transportes")}, {"ATIVA", num(1)}});
    db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(900001)},
                                           {"RAZAO_SOCIAL", text("Transportes da carga")},
                                           {"ID_ENTIDADE", num(900001)}});
    db.insert("TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
              {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("TESTE")}});
    db.insertRows("TELVO_VEN.ROMANEIO",
                  {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA", "SEQUENCIAL_TRANSPORTADORA",
                   "CODIGO_VEICULO", "TIPO_TRANSPORTE", "LOCAL_EXPEDICAO", "CODIGO_MODALIDADE_FRETE"},
                  3, [](int i) {
                      return testdb::Row{num(CargaRomaneio + i),
                                         num(1),
                                         Value::fromDate(CargaHoje + 0.3),
                                         Value::fromDate(CargaHoje),
                                         num(900001),
                                         num(900031),
                                         text("PR"),
                                         text("M"),
                                         num(0)};
                  });
    db.insertRows("TELVO_FIN.CLIENTE",
                  {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "ENDERECO", "NUMERO", "BAIRRO",
                   "SEQUENCIA_ENTREGA", "HORARIO_RECEBIMENTO"},
                  50, [](int i) {
                      const std::string n = std::to_string(i + 1);
                      return testdb::Row{num(900001 + i),       text("Cliente " + n + " Ltda"),
                                         text("Loja " + n),     text("12.345.678/0001-" + n),
                                         text("Rua " + n),      text(n),
                                         text("Bairro " + n),   num(i + 1),
                                         text("07:00 às 11:00")};
                  });
    // Products 1..100 sold by the unit, 101..200 in boxes of 10 of them.
    db.insertRows("TELVO_VEN.PRODUTO",
                  {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                   "PESO_BRUTO", "PESO_LIQUIDO", "VOLUME", "CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_PESO"},
                  200, [](int i) {
                      return testdb::Row{num(CargaPrimeiroProduto + i),
                                         text("C" + std::to_string(i + 1)),
                                         text("CM" + std::to_string(i % 100)),
                                         num(i < 100 ? 1 : 10),
                                         num(1.2),
                                         num(1.0),
                                         num(0.002),
                                         text("CX"),
                                         text("KG")};
                  });
    const int pedidos = 3 * CargaPedidos;
    db.insertRows("TELVO_VEN.PEDIDO",
                  {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO",
                   "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ORDEM_CARREGAMENTO", "DATA_EMISSAO",
                   "REENTREGA"},
                  pedidos, [](int j) {
                      return testdb::Row{num(CargaPrimeiroPedido + j),
                                         num(CargaPrimeiroPedido + j),
                                         num(1),
                                         num(CargaRomaneio + j / CargaPedidos),
                                         text("A"),
                                         num(900001 + j % 50),
                                         num(21),
                                         num(j % 7 == 0 ? 0 : j % CargaPedidos + 1),
                                         Value::fromDate(CargaHoje),
                                         num(0)};
                  });
    db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                  {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
                   "QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_PESO", "VALOR_UNITARIO", "EXPEDIDO"},
                  CargaItens, [pedidos](int i) {
                      return testdb::Row{num(900000001 + i),
                                         num(CargaPrimeiroPedido + i % pedidos),
                                         num(CargaPrimeiroProduto + i % 200),
                                         text(i % 3 ? "U" : "P"),
                                         num(25),
                                         num(25),
                                         num(i % 2 ? 30.5 : 0),
                                         num(4.5),
                                         num(0)};
                  });
    db.session().gatherStatistics();
}

// The day's list with the load current and its record window open on it,
// on the orders tab, as the list opens it.
struct CargaAberta
{
    CargaAberta() : lista(CreateForm<TF_Romaneio>())
    {
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(CargaRomaneio));
        detalhe = lista->Detalhe();
        lista->flag = 2;
        detalhe->MainTable = lista->Q_Romaneio;
        lista->Q_Romaneio->Edit();
        detalhe->show();
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        detalhe->grab();
    }
    ~CargaAberta()
    {
        detalhe->hide();
        lista->Q_Romaneio->Cancel();
    }
    void AtualizaAba()
    {
        detalhe->AtualizaCarga();
        detalhe->RecalculaPeso();
        benchmark::DoNotOptimize(detalhe->TabSheet2->grab());
    }
    void AbreOrdem()
    {
        detalhe->numero_romaneio = CargaRomaneio;
        FormPtr<TF_Romaneio_Detalhe_Ordem_Carregamento> ordem(
            CreateForm<TF_Romaneio_Detalhe_Ordem_Carregamento>());
        F_Romaneio_Detalhe_Ordem_Carregamento = ordem.get();
        ordem->show();
        benchmark::DoNotOptimize(ordem->grab());
        ordem->hide();
    }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe *detalhe = nullptr;
};

// Every order back on the load, no history.
void DevolveCarga()
{
    testdb::TestDatabase &db = CargaDados->db;
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = " + std::to_string(CargaRomaneio) +
            " WHERE SEQUENCIAL_PEDIDO BETWEEN " + std::to_string(CargaPrimeiroPedido) + " AND " +
            std::to_string(CargaPrimeiroPedido + CargaPedidos - 1));
    db.exec("DELETE FROM TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS");
}

// Taken once from a first run of each: the statements sent, and the cells
// of the pages painted.
std::vector<std::string> CargaAbaEnviadas, CargaRemocaoEnviadas, CargaOrdemEnviadas;
VisiblePage CargaPaginaAba, CargaPaginaOrdem;

void TomaCarga()
{
    sqlite3 *handle = CargaDados->db.session().handle();
    CargaAberta j;
    CargaAbaEnviadas = CapturedStatements(handle, [&] { j.AtualizaAba(); });
    CargaPaginaAba = CapturePage(*j.detalhe->grdCargaDBTableView);
    CargaOrdemEnviadas = CapturedStatements(handle, [&] { j.AbreOrdem(); });
    {
        FormPtr<TF_Romaneio_Detalhe_Ordem_Carregamento> ordem(
            CreateForm<TF_Romaneio_Detalhe_Ordem_Carregamento>());
        F_Romaneio_Detalhe_Ordem_Carregamento = ordem.get();
        ordem->show();
        ordem->grab();
        CargaPaginaOrdem = CapturePage(*ordem->grdOrdemDBTableView);
        ordem->hide();
    }
    CargaRemocaoEnviadas = CapturedStatements(handle, [] { romaneio::RemoveTodos(CargaRomaneio, 1); });
    DevolveCarga();
}

void CargaAba(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaAberta j;
    MedeEntre(state, {}, [&] { j.AtualizaAba(); }, {});
    if (j.detalhe->Q_Pedido->RecordCount() != CargaPedidos)
        state.SkipWithError("the load's orders were not listed");
}
BOLETIM_BENCHMARK("manifests", CargaAba)->Unit(benchmark::kMillisecond);

void CargaAbaNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CapturedRun execucao(CargaDados->db.session().handle());
    for (auto _ : state)
        execucao.Run(CargaAbaEnviadas);
}
BOLETIM_BENCHMARK("manifests", CargaAbaNoSQLite)->Unit(benchmark::kMillisecond);

void CargaAbaPisoQt(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(CargaPaginaAba));
}
BOLETIM_BENCHMARK("manifests", CargaAbaPisoQt)->Unit(benchmark::kMillisecond);

void CargaRemoveTodos(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    MedeEntre(
        state, {}, [] { romaneio::RemoveTodos(CargaRomaneio, 1); }, DevolveCarga);
}
BOLETIM_BENCHMARK("manifests", CargaRemoveTodos)->Unit(benchmark::kMillisecond);

void CargaRemoveTodosNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CapturedRun execucao(CargaDados->db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(CargaRemocaoEnviadas); }, DevolveCarga);
}
BOLETIM_BENCHMARK("manifests", CargaRemoveTodosNoSQLite)->Unit(benchmark::kMillisecond);

void CargaOrdem(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaAberta j;
    MedeEntre(state, {}, [&] { j.AbreOrdem(); }, {});
}
BOLETIM_BENCHMARK("manifests", CargaOrdem)->Unit(benchmark::kMillisecond);

void CargaOrdemNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CapturedRun execucao(CargaDados->db.session().handle());
    for (auto _ : state)
        execucao.Run(CargaOrdemEnviadas);
}
BOLETIM_BENCHMARK("manifests", CargaOrdemNoSQLite)->Unit(benchmark::kMillisecond);

void CargaOrdemPisoQt(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(CargaPaginaOrdem));
}
BOLETIM_BENCHMARK("manifests", CargaOrdemPisoQt)->Unit(benchmark::kMillisecond);

} // namespace

void PreparaCarga(BenchDatabase &dados)
{
    CargaDados = &dados;
    InsereCarga(dados.db);
    TomaCarga();
}

void RelataCarga(const RatioReporter &reporter)
{
    std::printf(
        "the load: %d manifests of %d orders, %d item rows; the tab sent %d statements, the removal %d, "
        "the loading order %d\n",
        3, CargaPedidos, CargaItens, int(CargaAbaEnviadas.size()), int(CargaRemocaoEnviadas.size()),
        int(CargaOrdemEnviadas.size()));
    reporter.PrintRatio("orders tab and weights against their statements and Qt", "CargaAba",
                        {"CargaAbaNoSQLite", "CargaAbaPisoQt"}, 1.5);
    reporter.PrintTime("orders tab and weights", "CargaAba", 500);
    reporter.PrintRatio("every order taken off together against its statements", "CargaRemoveTodos",
                        {"CargaRemoveTodosNoSQLite"}, 1.5);
    reporter.PrintTime("every order taken off together", "CargaRemoveTodos", 1000);
    reporter.PrintRatio("loading-order window opened against its statements and Qt", "CargaOrdem",
                        {"CargaOrdemNoSQLite", "CargaOrdemPisoQt"}, 1.5);
    reporter.PrintTime("loading-order window opened", "CargaOrdem", 500);
}
