#pragma once

// The load of a manifest (bench_romaneio_carga.cpp), run in the manifests'
// bench executable on its database: the rows it adds there before the run,
// and its ratio rows after it.

struct BenchDatabase;
class RatioReporter;

void PreparaCarga(BenchDatabase &dados);
// The list bench's world (bench_romaneio.cpp), made on first use with the
// load's rows in it.
BenchDatabase &DadosDaListaDeRomaneios();
void RelataCarga(const RatioReporter &reporter);
