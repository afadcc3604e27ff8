// The add-orders window of a company that sequences its loading, in the
// manifests' bench executable, on the add-orders world (AtribuicaoBench.h):
// ">>" of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, every
// order on one loading number after the cost objects are checked, against
// the statements it sent, run on SQLite prepared once.

#include "AtribuicaoBench.h"
#include "BenchManifestos.h"

#include "U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using JanelaCarregamento = JanelaAtribuicao<TF_AdicionaPedidoRomaneioCarregamento>;

struct MundoAdicaoCarregamento : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoAdicionados, true};
    std::vector<std::string> adicao;
    int adicionados = 0;

    MundoAdicaoCarregamento()
    {
        JanelaCarregamento j;
        j.Candidatos();
        adicao = CapturedStatements(dados.db.session().handle(), [&] { j.AdicionaTodos(); });
        adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
        DesfazAtribuicao(dados.db);
        ResumoDosMundos.push_back("the loading-sequence add-orders window: " + std::to_string(adicionados) +
                                  " orders with " + std::to_string(AtribuicaoCaixas) +
                                  " boxes added by \">>\" in " + std::to_string(adicao.size()) +
                                  " statements");
    }
};

void CarregamentoAdicionaTodos(benchmark::State &state)
{
    MundoAdicaoCarregamento &m = MundoDe<MundoAdicaoCarregamento>();
    JanelaCarregamento j;
    // ">>" queries the candidates again itself.
    MedeEntre(
        state, [&] { j.Candidatos(); }, [&] { j.AdicionaTodos(); }, [&] { DesfazAtribuicao(m.dados.db); });
    if (j.janela->Q_Pedido_Romaneio->Active() && j.janela->Q_Pedido_Romaneio->RecordCount() != m.adicionados)
        state.SkipWithError("\">>\" put another count of orders on the manifest");
}
BOLETIM_BENCHMARK("manifests", CarregamentoAdicionaTodos)->Unit(benchmark::kMillisecond);

void CarregamentoAdicionaTodosNoSQLite(benchmark::State &state)
{
    MundoAdicaoCarregamento &m = MundoDe<MundoAdicaoCarregamento>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", CarregamentoAdicionaTodosNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDaAtribuicaoCarregamento(const RatioReporter &r)
{
    r.PrintRatio("\">>\" with a loading sequence against its statements", "CarregamentoAdicionaTodos",
                 {"CarregamentoAdicionaTodosNoSQLite"}, 1.5);
    r.PrintTime("\">>\" with a loading sequence", "CarregamentoAdicionaTodos", 1000);
}
