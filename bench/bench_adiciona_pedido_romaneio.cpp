// The add-orders window of the order list, in the manifests' bench
// executable, on two worlds of BOLETIM_BENCH_ASSIGN_ORDERS closed orders
// (100,000 unless set) over many days: the window's candidates of a company
// day of BOLETIM_BENCH_ASSIGN_DAY orders (3,000) listed and painted, and ">>"
// of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, then
// its release. Each against the statements it sent, run on SQLite prepared
// once, and for the list plain Qt painting the same cells.

#include "AtribuicaoBench.h"
#include "BenchManifestos.h"

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedido.h"

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The candidates of one company day.
struct MundoCandidatos : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoDoDia};
    std::vector<std::string> candidatos;
    VisiblePage pagina;
    int listados = 0;

    MundoCandidatos()
    {
        JanelaAtribuicao<> j;
        candidatos = CapturedStatements(dados.db.session().handle(), [&] { j.Candidatos(); });
        pagina = CapturePage(*j.janela->grdPedidosDBTableView);
        listados = j.janela->Q_Pedidos->RecordCount();
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(AtribuicaoPedidos) +
                                  " orders, " + std::to_string(listados) + " candidates of the day; " +
                                  std::to_string(candidatos.size()) + " statements");
    }
};

// ">>" of the day's few hundred orders onto a new manifest, and its release.
struct MundoAdicao : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoAdicionados};
    std::vector<std::string> adicao, liberacao;
    int adicionados = 0;

    MundoAdicao()
    {
        sqlite3 *handle = dados.db.session().handle();
        JanelaAtribuicao<> j;
        adicao = CapturedStatements(handle, [&] { j.AdicionaTodos(); });
        adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
        liberacao = CapturedStatements(handle, [&] { j.Libera(); });
        DesfazAtribuicao(dados.db);
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(adicionados) + " orders with " +
                                  std::to_string(AtribuicaoCaixas) + " boxes added by \">>\" in " +
                                  std::to_string(adicao.size()) + " statements, released in " +
                                  std::to_string(liberacao.size()));
    }
};

void AtribuicaoCandidatos(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    JanelaAtribuicao<> j;
    MedeEntre(state, {}, [&] { j.Candidatos(); }, {});
    if (j.janela->Q_Pedidos->RecordCount() != m.listados)
        state.SkipWithError("the candidates changed");
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatos)->Unit(benchmark::kMillisecond);

void AtribuicaoCandidatosNoSQLite(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    CapturedRun execucao(m.dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(m.candidatos);
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatosNoSQLite)->Unit(benchmark::kMillisecond);

void AtribuicaoCandidatosPisoQt(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatosPisoQt)->Unit(benchmark::kMillisecond);

void AtribuicaoAdicionaTodos(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    JanelaAtribuicao<> j;
    // ">>" queries the candidates again itself.
    MedeEntre(
        state, [&] { j.Candidatos(); }, [&] { j.AdicionaTodos(); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodos)->Unit(benchmark::kMillisecond);

void AtribuicaoAdicionaTodosNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodosNoSQLite)->Unit(benchmark::kMillisecond);

void AtribuicaoLibera(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    JanelaAtribuicao<> j;
    MedeEntre(
        state,
        [&] {
            j.Candidatos();
            j.AdicionaTodos();
        },
        [&] { j.Libera(); }, [&] { DesfazAtribuicao(m.dados.db); });
}
// Each iteration needs a fresh ">>" first, untimed: a few are enough.
BOLETIM_BENCHMARK("manifests", AtribuicaoLibera)->Unit(benchmark::kMillisecond)->Iterations(20);

void AtribuicaoLiberaNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, [&] { execucao.Run(m.adicao); }, [&] { execucao.Run(m.liberacao); },
        [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoLiberaNoSQLite)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

void RazoesDaAtribuicao(const RatioReporter &r)
{
    r.PrintRatio("add-orders candidates against their statements and Qt", "AtribuicaoCandidatos",
                 {"AtribuicaoCandidatosNoSQLite", "AtribuicaoCandidatosPisoQt"}, 1.5);
    r.PrintTime("add-orders candidates of a company day", "AtribuicaoCandidatos", 500);
    r.PrintRatio("\">>\" onto a new manifest against its statements", "AtribuicaoAdicionaTodos",
                 {"AtribuicaoAdicionaTodosNoSQLite"}, 1.5);
    r.PrintTime("\">>\" onto a new manifest", "AtribuicaoAdicionaTodos", 1000);
    r.PrintRatio("the manifest's release against its statements", "AtribuicaoLibera/iterations:20",
                 {"AtribuicaoLiberaNoSQLite/iterations:20"}, 1.5);
    r.PrintTime("the manifest's release", "AtribuicaoLibera/iterations:20", 1000);
}
