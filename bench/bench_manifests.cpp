// The manifests folder's benches in one run: the manifest list
// (bench_romaneio.cpp) with the load of a manifest on its data
// (bench_romaneio_carga.cpp), the manifest record window
// (bench_romaneio_detalhe.cpp), the warehouse file of a load
// (bench_romaneio_arquivos.cpp), the load assembly
// (bench_romaneio_montagem.cpp), the add-orders window of the order list
// (bench_adiciona_pedido_romaneio.cpp), the files of a warehouse storage
// shipment (bench_remessa_exportacao.cpp) and the transshipment assembly's
// invoices (bench_romaneio_transbordo.cpp), the record window's traceability
// tab (bench_romaneio_monitoramento.cpp), each on its own data world, made when its
// first benchmark runs (BenchRun.h, MundoDe).

#include "BenchManifestos.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "RomaneioCargaBench.h"

#include <cstdio>

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    run.Run();
    LiberaMundo();
    for (const std::string &linha : ResumoDosMundos)
        std::printf("%s\n", linha.c_str());
    RazoesDaListaDeRomaneios(run.Reporter);
    RelataCarga(run.Reporter);
    RazoesDoRegistroDeRomaneio(run.Reporter);
    RazoesDosArquivosDoRomaneio(run.Reporter);
    RazoesDosArquivosDeExpedicao(run.Reporter);
    RazoesDaMontagem(run.Reporter);
    RazoesDaAtribuicao(run.Reporter);
    RazoesDaAtribuicaoCarregamento(run.Reporter);
    RazoesDosArquivosDaRemessa(run.Reporter);
    RazoesDoTransbordo(run.Reporter);
    RazoesDoPlanejamento(run.Reporter);
    RazoesDaRastreabilidade(run.Reporter);
    return 0;
}
static const RegistroDeParte registro("manifests", Principal);
