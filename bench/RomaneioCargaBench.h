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
// The load's summary (the record window's weight panel) written for SQLite
// over the orders of the manifests in key 1: ?1 the transport kind, ?2 the
// vehicle, ?3 the carrier.
const char *PesoDaCargaNoSQLite();
