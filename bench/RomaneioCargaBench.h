#pragma once

// The load of a manifest (bench_romaneio_carga.cpp), run in the manifests'
// bench executable on its database: the rows it adds there before the run,
// and its ratio rows after it; and the floor of the record window's load tab,
// which the window's opening reads too.

#include "BareSqlite.h"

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

// The record window's load tab written for SQLite, its statements prepared
// once on `h`: key 1 rebuilt in one transaction with a manifest and its
// transshipment manifests, their orders read (each order's value as a
// subquery) and the load's summary.
struct AbaDaCargaNoSQLite
{
    explicit AbaDaCargaNoSQLite(sqlite3 *h);
    // The tab of manifest `romaneio` weighed against the vehicle's or the
    // carrier's capacity; answers the orders listed, the gross weight in
    // `bruto`.
    int Le(double romaneio, const char *tipo, double veiculo, double transportadora, double &bruto);
    // The summary alone over the key as it is (no transport kind: null);
    // answers the gross weight.
    double Peso(const char *tipo, double veiculo, double transportadora);

    BareStmt inicia, confirma, limpaChave, transbordos, insereChave, pedidos, peso;
};
