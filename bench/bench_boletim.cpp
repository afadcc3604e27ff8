// The incident-report list opened to its first painted page, against two
// floors in the same run: the list's statement on SQLite prepared once,
// reading the records the window reads and the texts of the cells it shows,
// and plain Qt painting those cells (QtFloor.h).
//
// BOLETIM_BENCH_REPORTS reports (200,000 unless set), dated over 240 days,
// every fourth one of the current company, which the list opens on: its
// pending reports with the period off, so the query sorts all of them to
// give the first page. One customer in 2,000 and one order in ten per
// report (every order with one invoice, found per row by the stored
// function the list query calls).

#include "BoletimSQL.h"
#include "U_BoletimOcorrencia.h"

#include "DataSetModel.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <QApplication>
#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PaginaLista.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int Reports = BenchSize("BOLETIM_BENCH_REPORTS", 200000);

struct Data : BenchDatabase
{
    Data()
    {
        db.setClock(2024, 5, 20, 10, 0);
        const int orderCount = std::max(1, Reports / 10);
        using testdb::num;
        using testdb::text;
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text(e == 1 ? "A" : "B")}});
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(e)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                  {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)}, {"DESCRICAO", text("Avaria")}});
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "TIPO_PESSOA"}, 2000,
                      [](int i) {
                          const std::string n = std::to_string(i + 1);
                          return testdb::Row{num(i + 1), text("Cliente " + n), text("Fantasia " + n),
                                             text(std::string(14 - n.size(), '0') + n), text("J")};
                      });
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "CODIGO_CLIENTE", "SITUACAO"},
                      orderCount, [](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n), num(1 + n % 2), num(n), num(1 + n % 2000), text("F")};
                      });
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_PEDIDO"},
                      orderCount, [](int i) {
                          return testdb::Row{num(i + 1), num(100001 + i), num(i + 1)};
                      });
        // Company 1 holds every fourth report; its reports span 240 days.
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                      {"ID_BOLETIM_OCORRENCIA_DEV", "DATA", "CODIGO_CLIENTE", "SEQUENCIAL_PEDIDO", "OPERACAO",
                       "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "CODIGO_EMPRESA", "GERA_RECEPCAO_FISICA",
                       "OPCAO_DEVOLUCAO", "FINANCEIRO", "NOTA_ENTRADA", "RECEPCAO_FISICA", "REFATURAMENTO",
                       "PENDENTE_REFATURAMENTO"},
                      Reports, [orderCount](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n),
                                             dbserver::Value::fromDate(45432 - n % 240),
                                             num(1 + n % 2000),
                                             num(1 + n % orderCount),
                                             text("P"),
                                             num(1),
                                             num(n % 4 == 0 ? 1 : 2),
                                             num(1),
                                             text("P"),
                                             num(n % 2),
                                             num(0),
                                             num(0),
                                             num(0),
                                             num(0)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

Data &data()
{
    static Data d;
    return d;
}

// What the window reads and shows, taken once in main from a first opening,
// so that no bench depends on another having run before it.
ListPage page;

void TakePage()
{
    TF_BoletimOcorrencia lista;
    lista.resize(1280, 800);
    lista.Show();
    lista.grab();
    page = TakeListPage(*lista.MainTable, *lista.cxGridBandTV);
}

void ListFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        TF_BoletimOcorrencia lista;
        lista.resize(1280, 800);
        lista.Show();
        benchmark::DoNotOptimize(lista.grab());
    }
}
BOLETIM_BENCHMARK("boletim", ListFirstPage)->Unit(benchmark::kMillisecond);

// The list's statement on SQLite, prepared once, read as deep as the window
// reads it, the shown cells' texts taken.
void QueryFirstPage(benchmark::State &state)
{
    const BareQuery query(data().db.session(), boletim::SqlListaBoletins());
    query.Bind("CODIGO_EMPRESA", 1);
    query.Bind("CODIGO_CLIENTE", 0);
    query.Bind("SITUACAO", 1);
    query.Bind("PERIODO", 0);
    const std::vector<int> shown = query.Columns(page.Fields);
    for (auto _ : state)
        query.Read(page.RecordsRead, int(page.Cells.Rows.size()), shown);
}
BOLETIM_BENCHMARK("boletim", QueryFirstPage)->Unit(benchmark::kMillisecond);

void QtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(page.Cells));
}
BOLETIM_BENCHMARK("boletim", QtFloor)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    TakePage();
    run.Run();
    std::printf("%d reports: the window reads %d records and shows %d rows of %d columns\n", Reports,
                page.RecordsRead, int(page.Cells.Rows.size()), int(page.Fields.size()));
    run.PrintRatio("first page against the bare query and Qt", "ListFirstPage", {"QueryFirstPage", "QtFloor"},
                   1.3);
    return 0;
}
static const RegistroDeParte registro("boletim", Principal);
