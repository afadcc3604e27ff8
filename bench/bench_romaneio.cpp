// The manifest list's refresh and first painted page for one company's day,
// against two floors in the same run: the list's statement on SQLite
// prepared once, reading the records the window reads and the texts of the
// cells it shows, and plain Qt painting those cells (QtFloor.h). Part of
// bench_manifests (bench_manifests.cpp), on a world of its own.
//
// BOLETIM_BENCH_MANIFESTS manifests (50,000 unless set) of two companies over 125
// days, 200 a company and day, with 2,000 transshipment manifests under
// them; six orders a manifest (300,000) and an invoice for two orders in
// three (200,000), which the computed columns look up per row.

#include "RomaneioSQL.h"
#include "U_Romaneio.h"

#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchManifestos.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PaginaLista.h"
#include "RomaneioCargaBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int Manifestos = BenchSize("BOLETIM_BENCH_MANIFESTS", 50000);
const int Transbordos = Manifestos / 25;
constexpr double Hoje = 45432; // 2024-05-20

struct DadosRomaneio : BenchDatabase
{
    DadosRomaneio()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text(e == 1 ? "A" : "B")}});
            db.insert("TELVO_VEN.PARAMETROS",
                      {{"CODIGO_EMPRESA", num(e)}, {"UTILIZA_MONITORAMENTO_VIAGEM", num(1)}});
            db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
        }
        db.insertRows(
            "TELVO_VEN.TRANSPORTADORA",
            {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL", "UTILIZA_SISTEMA_MONITORAMENTO"}, 10, [](int i) {
                return testdb::Row{num(i + 1), text("Transportadora " + std::to_string(i + 1)), num(i % 2)};
            });
        db.insertRows("TELVO_RH.FUNCIONARIO", {"USERNAME", "NOME", "CODIGO_FUNCIONARIO"}, 20, [](int i) {
            return testdb::Row{text("M" + std::to_string(i)), text("Motorista " + std::to_string(i)),
                               num(44 + i)};
        });
        // Manifest i: company 1 + i % 2, 200 a company and day.
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA",
                       "SEQUENCIAL_TRANSPORTADORA", "PLACA_VEICULO", "CODIGO_MOTORISTA", "LIBERADO", "FRETE",
                       "OBSERVACOES"},
                      Manifestos, [](int i) {
                          const double dia = Hoje - (i / 2) % 125;
                          return testdb::Row{num(i + 1),
                                             num(1 + i % 2),
                                             Value::fromDate(dia + 0.25 + (i % 200) / 1000.0),
                                             Value::fromDate(dia),
                                             num(1 + i % 10),
                                             text("ABC " + std::to_string(1000 + i % 9000)),
                                             num(44 + i % 20),
                                             num(i % 3 == 0 ? 1 : 0),
                                             text("E"),
                                             text("Rota " + std::to_string(i % 40) + " - entregas da manhã")};
                      });
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "TRANSBORDO_CARGA",
                       "SEQUENCIAL_ROMANEIO_MESTRE"},
                      Transbordos, [](int i) {
                          const int mestre = 1 + i * 25;
                          return testdb::Row{num(Manifestos + i + 1), num(1 + (mestre - 1) % 2),
                                             Value::fromDate(Hoje - ((mestre - 1) / 2) % 125 + 0.5), num(1),
                                             num(mestre)};
                      });
        const int pedidos = (Manifestos + Transbordos) * 6;
        db.insertRows(
            "TELVO_VEN.PEDIDO", {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO"},
            pedidos, [](int j) {
                const int romaneio = 1 + j % (Manifestos + Transbordos);
                return testdb::Row{num(j + 1), num(1 + (romaneio - 1) % 2), num(romaneio), text("F")};
            });
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "SITUACAO"},
                      pedidos * 2 / 3, [](int k) {
                          const int pedido = 1 + k / 2 * 3 + k % 2; // two orders in three
                          return testdb::Row{num(k + 1), num(pedido), text(k % 5 == 0 ? "I" : "A")};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// What the window reads and shows, taken once from a first opening.
ListPage pagina;

void TomaPagina()
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    lista->Show();
    lista->grab();
    pagina = TakeListPage(*lista->Q_Romaneio, *lista->cxGrid1DBTableView1);
}

struct MundoListaRomaneio : MundoDoBench
{
    DadosRomaneio dados;
    MundoListaRomaneio()
    {
        TomaPagina();
        ResumoDosMundos.push_back(std::to_string(Manifestos) + " manifests, " + std::to_string(Transbordos) +
                                  " transshipment: the list reads " + std::to_string(pagina.RecordsRead) +
                                  " records and shows " + std::to_string(pagina.Cells.Rows.size()) +
                                  " rows of " + std::to_string(pagina.Fields.size()) + " columns");
        PreparaCarga(dados);
    }
};

// The list shown; each iteration refreshes it and paints its first page.
void AtualizaPrimeiraPagina(benchmark::State &state)
{
    MundoDe<MundoListaRomaneio>();
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    lista->Show();
    lista->grab();
    for (auto _ : state) {
        lista->B_Localiza->Click();
        benchmark::DoNotOptimize(lista->grab());
    }
}
BOLETIM_BENCHMARK("manifests", AtualizaPrimeiraPagina)->Unit(benchmark::kMillisecond);

// The list's statement on SQLite, prepared once, read as deep as the window
// reads it, the shown cells' texts taken.
void ConsultaPrimeiraPagina(benchmark::State &state)
{
    const BareQuery query(MundoDe<MundoListaRomaneio>().dados.db.session(), romaneio::SqlRomaneio());
    query.Bind("CODIGO_EMPRESA", 1);
    query.Bind("DATA_INICIAL", Hoje);
    query.Bind("DATA_FINAL", Hoje);
    query.Bind("SEQUENCIAL_ROMANEIO", 0);
    query.BindText("SITUACAO", "A");
    const std::vector<int> shown = query.Columns(pagina.Fields);
    for (auto _ : state)
        query.Read(pagina.RecordsRead, int(pagina.Cells.Rows.size()), shown);
}
BOLETIM_BENCHMARK("manifests", ConsultaPrimeiraPagina)->Unit(benchmark::kMillisecond);

void PisoQt(benchmark::State &state)
{
    MundoDe<MundoListaRomaneio>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(pagina.Cells));
}
BOLETIM_BENCHMARK("manifests", PisoQt)->Unit(benchmark::kMillisecond);

} // namespace

BenchDatabase &DadosDaListaDeRomaneios()
{
    return MundoDe<MundoListaRomaneio>().dados;
}

void RazoesDaListaDeRomaneios(const RatioReporter &r)
{
    r.PrintRatio("refresh and first page against the bare query and Qt", "AtualizaPrimeiraPagina",
                 {"ConsultaPrimeiraPagina", "PisoQt"}, 1.5);
    r.PrintTime("refresh and first page", "AtualizaPrimeiraPagina", 300);
}
