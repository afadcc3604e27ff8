// The manifest list's day planning, in the manifests' bench executable: the
// delivery-sector counts of BOLETIM_BENCH_PLAN_ORDERS closed orders on no
// manifest (30,000 unless set), two items each, over 40 sectors and 2,000
// customers (one in ten without a sector), with the first sector's available
// orders (none qualify: the orders carry no charge kind, so that statement
// scans without rows), reloaded as the list's refresh reloads the open tab;
// and on a day of 50 planned manifests with 2,000 orders on them, the planned
// manifests reloaded and ">" of 300 available orders onto one of them. Each
// against the statements it sent run on SQLite prepared once plus a plain Qt
// view painting the cells its grids show.

#include "BenchManifestos.h"

#include "U_Romaneio.h"

#include "ComCtrls.h"
#include "TField.h"
#include "cxGrid.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int PlanoPedidos = BenchSize("BOLETIM_BENCH_PLAN_ORDERS", 30000);
constexpr int PlanoClientes = 2000;
constexpr int PlanoSetores = 40;
constexpr int PlanoPrimeiroPedido = 9770001;
constexpr int PlanoPrimeiroCliente = 977001;
constexpr double PlanoHoje = 45432; // 2024-05-20

// Company 1 on the bench's day, which the test user sees.
void EmpresaDoDia(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.setClock(2024, 5, 20, 10, 0);
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
    db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
}

struct DadosPlanejamento : BenchDatabase
{
    DadosPlanejamento()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        EmpresaDoDia(db);
        db.insertRows("TELVO_VEN.SETOR_ENTREGA",
                      {"ID_SETOR_ENTREGA", "CODIGO_SETOR_ENTREGA", "DESCRICAO", "ATIVO"}, PlanoSetores,
                      [](int i) {
                          return testdb::Row{num(i + 1), text("S" + std::to_string(i + 1)),
                                             text("Setor " + std::to_string(i + 1)), num(1)};
                      });
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "ID_SETOR_ENTREGA"},
                      PlanoClientes, [](int i) {
                          return testdb::Row{num(PlanoPrimeiroCliente + i),
                                             text("Cliente " + std::to_string(i)),
                                             i % 10 ? num(1 + (i / 10) % PlanoSetores) : Value()};
                      });
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "PESO_LIQUIDO"}, 100,
                      [](int i) {
                          return testdb::Row{num(977001 + i), text("P" + std::to_string(i)), num(2.5)};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO", "FECHADO", "DATA_ENTREGA"},
            PlanoPedidos, [](int j) {
                return testdb::Row{num(PlanoPrimeiroPedido + j),
                                   num(1),
                                   num(PlanoPrimeiroCliente + j % PlanoClientes),
                                   text("A"),
                                   num(1),
                                   Value::fromDate(PlanoHoje + j % 3)};
            });
        // Half by the unit, half by weight; one item in four weighed when expedited.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "EXPEDIDO", "QUANTIDADE_PESO"},
                      PlanoPedidos * 2, [](int i) {
                          return testdb::Row{num(977000001 + i),
                                             num(PlanoPrimeiroPedido + i / 2),
                                             num(977001 + i % 100),
                                             text(i % 2 ? "U" : "P"),
                                             num(10),
                                             num(i % 4 == 0 ? 1 : 0),
                                             num(i % 4 == 0 ? 11.5 : 0)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// The list shown on the planning tab, as the user leaves it.
FormPtr<TF_Romaneio> ListaNoPlanejamento()
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    F_Romaneio = lista.get();
    lista->Show();
    lista->PageControl1->SetActivePage(lista->tbsPlanejamento);
    lista->PageControl1->OnChange(lista->PageControl1);
    return lista;
}

std::vector<std::string> PlanoEnviadas;
VisiblePage PaginaDosSetores;

struct MundoPlanejamento : MundoDoBench
{
    DadosPlanejamento dados;
    MundoPlanejamento()
    {
        auto lista = ListaNoPlanejamento();
        PlanoEnviadas = CapturedStatements(dados.db.session().handle(), [&] { lista->B_Localiza->Click(); });
        PaginaDosSetores = CapturePage(*lista->grdSetorEntregaDBTableView);
        ResumoDosMundos.push_back("the day planning: " + std::to_string(PlanoPedidos) + " closed orders, " +
                                  std::to_string(lista->Q_SetorEntrega->RecordCount()) +
                                  " sector rows; the refresh sent " + std::to_string(PlanoEnviadas.size()) +
                                  " statements");
    }
};

// The list's refresh with the planning tab open: the list and the sector
// counts reloaded and painted.
void PlanejamentoSetores(benchmark::State &state)
{
    MundoDe<MundoPlanejamento>();
    auto lista = ListaNoPlanejamento();
    for (auto _ : state) {
        lista->B_Localiza->Click();
        benchmark::DoNotOptimize(lista->grab());
    }
    if (lista->Q_SetorEntrega->RecordCount() != PlanoSetores + 1)
        state.SkipWithError("not every sector and the one without a sector");
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetores)->Unit(benchmark::kMillisecond);

void PlanejamentoSetoresNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoPlanejamento>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(PlanoEnviadas);
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetoresNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoSetoresPisoQt(benchmark::State &state)
{
    MundoDe<MundoPlanejamento>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDosSetores));
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetoresPisoQt)->Unit(benchmark::kMillisecond);

// ---- a planned day: 50 manifests of the day with 40 orders each, and 300
// available orders of sector 1 that ">" puts on the first manifest.
constexpr int PlanejadosRomaneios = 50;
constexpr int PlanejadosPorRomaneio = 40;
constexpr int PlanejadosLivres = 300;
constexpr int PlanejadoPrimeiroRomaneio = 977001;
constexpr int PlanejadoPrimeiroPedido = 9780001;

struct DadosPlanejados : BenchDatabase
{
    DadosPlanejados()
    {
        using testdb::num;
        using testdb::text;
        EmpresaDoDia(db);
        db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(1)},
                                              {"CODIGO_SETOR_ENTREGA", text("S1")},
                                              {"DESCRICAO", text("Setor 1")},
                                              {"ATIVO", num(1)}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(1)},
                                               {"RAZAO_SOCIAL", text("T")},
                                               {"CAPACIDADE_CARGA", num(12000)},
                                               {"CAPACIDADE_M3", num(40)}});
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "ID_SETOR_ENTREGA"},
                      PlanoClientes, [](int i) {
                          return testdb::Row{num(PlanoPrimeiroCliente + i),
                                             text("Cliente " + std::to_string(i)), num(1)};
                      });
        // Unit products, and one in ten packed ten to a box of its material's unit product.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                       "PESO_BRUTO", "PESO_LIQUIDO", "VOLUME", "QUANTIDADE_EMBALAGEM"},
                      100, [](int i) {
                          return testdb::Row{num(977001 + i),
                                             text("P" + std::to_string(i)),
                                             text("M" + std::to_string(i % 10)),
                                             num(i >= 90 ? 10 : 1),
                                             num(2.6),
                                             num(2.5),
                                             num(0.01),
                                             num(1)};
                      });
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "SITUACAO", "TIPO_TRANSPORTE",
                       "SEQUENCIAL_TRANSPORTADORA", "OBSERVACOES"},
                      PlanejadosRomaneios, [](int i) {
                          return testdb::Row{num(PlanejadoPrimeiroRomaneio + i),
                                             num(1),
                                             dbserver::Value::fromDate(PlanoHoje + 0.3),
                                             text("A"),
                                             text("TE"),
                                             num(1),
                                             text("Rota " + std::to_string(i + 1))};
                      });
        const int pedidos = PlanejadosRomaneios * PlanejadosPorRomaneio + PlanejadosLivres;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO",
                       "FECHADO", "DATA_ENTREGA", "SEQUENCIAL_ROMANEIO", "ORDEM_CARREGAMENTO",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA"},
                      pedidos, [](int j) {
                          const bool noRomaneio = j < PlanejadosRomaneios * PlanejadosPorRomaneio;
                          return testdb::Row{num(PlanejadoPrimeiroPedido + j),
                                             num(PlanejadoPrimeiroPedido + j),
                                             num(1),
                                             num(PlanoPrimeiroCliente + j % PlanoClientes),
                                             text("A"),
                                             num(1),
                                             dbserver::Value::fromDate(PlanoHoje),
                                             noRomaneio
                                                 ? num(PlanejadoPrimeiroRomaneio + j / PlanejadosPorRomaneio)
                                                 : dbserver::Value(),
                                             num(noRomaneio ? 1 + j % PlanejadosPorRomaneio : 0),
                                             num(21),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_FATURAR", "VALOR_UNITARIO",
                       "EXPEDIDO", "QUANTIDADE_PESO"},
                      pedidos * 2, [](int i) {
                          return testdb::Row{num(978000001 + i),
                                             num(PlanejadoPrimeiroPedido + i / 2),
                                             num(977001 + i % 100),
                                             text(i % 2 ? "U" : "P"),
                                             num(25),
                                             num(25),
                                             num(3.5),
                                             num(i % 4 == 0 ? 1 : 0),
                                             num(i % 4 == 0 ? 24.5 : 0)};
                      });
        Conecta();
        db.setCompany(1);
    }

    // The orders ">" moved are free again.
    void Desfaz()
    {
        db.exec(
            "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0, "
            "USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO >= " +
            std::to_string(PlanejadoPrimeiroPedido + PlanejadosRomaneios * PlanejadosPorRomaneio));
    }
};

// The list on the planning tab with every available order ticked, ready for ">".
void MarcaDisponiveis(TF_Romaneio &lista)
{
    lista.B_Localiza->Click();
    lista.btnPedidoDisponivelSelecionarTodos->Click();
}

struct MundoPlanejados : MundoDoBench
{
    DadosPlanejados dados;
    std::vector<std::string> recarga, adicao;
    VisiblePage paginaRomaneios, paginaDisponiveis;
    int adicionados = 0;

    MundoPlanejados()
    {
        sqlite3 *handle = dados.db.session().handle();
        auto lista = ListaNoPlanejamento();
        recarga = CapturedStatements(handle, [&] { lista->CarregaRomaneiosPlanejados(); });
        paginaRomaneios = CapturePage(*lista->grdRomaneioPlanejadoDBTableView);
        paginaDisponiveis = CapturePage(*lista->grdPedidoDisponivelDBTableView);
        MarcaDisponiveis(*lista);
        adicao = CapturedStatements(handle, [&] { lista->btnAdicionaPedido->Click(); });
        adicionados =
            lista->Q_RomaneioPlanejado->FieldByName(QStringLiteral("QUANTIDADE_TOTAL"))->AsInteger() -
            PlanejadosPorRomaneio;
        dados.Desfaz();
        ResumoDosMundos.push_back("the planned day: " + std::to_string(PlanejadosRomaneios) + " manifests, " +
                                  std::to_string(PlanejadosRomaneios * PlanejadosPorRomaneio) +
                                  " orders on them, reloaded in " + std::to_string(recarga.size()) +
                                  " statements; \">\" put " + std::to_string(adicionados) + " orders on in " +
                                  std::to_string(adicao.size()));
    }
};

// The planned manifests reloaded and painted.
void PlanejamentoRomaneios(benchmark::State &state)
{
    MundoDe<MundoPlanejados>();
    auto lista = ListaNoPlanejamento();
    for (auto _ : state) {
        lista->CarregaRomaneiosPlanejados();
        benchmark::DoNotOptimize(lista->grdRomaneioPlanejado->grab());
    }
    if (lista->Q_RomaneioPlanejado->RecordCount() != PlanejadosRomaneios)
        state.SkipWithError("not every planned manifest");
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneios)->Unit(benchmark::kMillisecond);

void PlanejamentoRomaneiosNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoPlanejados>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(MundoDe<MundoPlanejados>().recarga);
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneiosNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoRomaneiosPisoQt(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.paginaRomaneios));
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneiosPisoQt)->Unit(benchmark::kMillisecond);

// ">" of the ticked orders, each its own unit, and the tab reloaded and painted.
void PlanejamentoAdiciona(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    auto lista = ListaNoPlanejamento();
    MedeEntre(
        state, [&] { MarcaDisponiveis(*lista); },
        [&] {
            lista->btnAdicionaPedido->Click();
            benchmark::DoNotOptimize(lista->tbsPlanejamento->grab());
        },
        [&] { m.dados.Desfaz(); });
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdiciona)->Unit(benchmark::kMillisecond);

void PlanejamentoAdicionaNoSQLite(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { m.dados.Desfaz(); });
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdicionaNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoAdicionaPisoQt(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintFloor(m.paginaRomaneios));
        benchmark::DoNotOptimize(PaintFloor(m.paginaDisponiveis));
    }
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdicionaPisoQt)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDoPlanejamento(const RatioReporter &r)
{
    r.PrintRatio("day planning's sector counts against their statements and a plain view",
                 "PlanejamentoSetores", {"PlanejamentoSetoresNoSQLite", "PlanejamentoSetoresPisoQt"}, 1.5);
    r.PrintTime("day planning's sector counts", "PlanejamentoSetores", 500);
    r.PrintRatio("day planning's planned manifests against their statements and a plain view",
                 "PlanejamentoRomaneios", {"PlanejamentoRomaneiosNoSQLite", "PlanejamentoRomaneiosPisoQt"},
                 1.5);
    r.PrintTime("day planning's planned manifests", "PlanejamentoRomaneios", 500);
    r.PrintRatio("day planning's \">\" of 300 orders against its statements and plain views",
                 "PlanejamentoAdiciona", {"PlanejamentoAdicionaNoSQLite", "PlanejamentoAdicionaPisoQt"}, 1.5);
    r.PrintTime("day planning's \">\" of 300 orders", "PlanejamentoAdiciona", 1000);
}
