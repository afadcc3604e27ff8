// The manifest list's day planning, in the manifests' bench executable: the
// delivery-sector counts of BOLETIM_BENCH_PLAN_ORDERS closed orders on no
// manifest (30,000 unless set), two items each, over 40 sectors and 2,000
// customers (one in ten without a sector), with the first sector's available
// orders (none qualify: the orders carry no charge kind, so that statement
// scans without rows), reloaded as the list's refresh reloads the open tab,
// against the statements it sent run on SQLite
// prepared once.

#include "BenchManifestos.h"

#include "U_Romaneio.h"

#include "ComCtrls.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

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

struct DadosPlanejamento : BenchDatabase
{
    DadosPlanejamento()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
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

struct MundoPlanejamento : MundoDoBench
{
    DadosPlanejamento dados;
    MundoPlanejamento()
    {
        auto lista = ListaNoPlanejamento();
        PlanoEnviadas = CapturedStatements(dados.db.session().handle(), [&] { lista->B_Localiza->Click(); });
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

} // namespace

void RazoesDoPlanejamento(const RatioReporter &r)
{
    r.PrintRatio("day planning's sector counts against their statements", "PlanejamentoSetores",
                 {"PlanejamentoSetoresNoSQLite"}, 1.5);
    r.PrintTime("day planning's sector counts", "PlanejamentoSetores", 500);
}
