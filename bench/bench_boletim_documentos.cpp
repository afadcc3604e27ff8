// The sales documents of a coupon or purchase-return report, against the raw
// engine in the same run: the count of the documents with a typed number
// (the lookup the document field runs on leaving it) and the opening of the
// document search (the statement run, the records the window reads), each
// against the same translated statement run straight on SQLite, reading the
// same rows.
//
// BOLETIM_BENCH_DOCUMENTS sales documents (1,000,000 unless set) of two
// companies and 500 customers, one in five a point-of-sale coupon (one coupon
// in ten in contingency), dated over a year, every number shared by two
// documents; customer 500 is company 1's default consumer.

#include "BoletimRegras.h"
#include "BoletimSQL.h"
#include "DBGrids.h"

#include "ServerConnection.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "U_PesquisaGlobal5.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int Documents = BenchSize("BOLETIM_BENCH_DOCUMENTS", 1000000);
constexpr int Customers = 500;
constexpr double Today = 45432; // 20/05/2024
// A customer's report of today, and a number two of its documents share.
constexpr double Customer = 137;

struct DocumentData : BenchDatabase
{
    double Number = 0;
    DocumentData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL"}, Customers, [](int i) {
            return testdb::Row{num(i + 1), text("Cliente " + std::to_string(i + 1))};
        });
        db.insert("TELVO_PDV.PARAMETRO_EMPRESA",
                  {{"CODIGO_EMPRESA", num(1)}, {"CODIGO_CLIENTE_PADRAO", num(500)}});
        const int coupons = Documents / 5;
        db.insertRows("TELVO_PDV.CUPOM", {"ID_CUPOM", "SITUACAO", "TIPO_EMISSAO_NFCE"}, coupons, [](int i) {
            return testdb::Row{num(i + 1), text("D"), num(i % 10 == 0 ? 1 : 0)};
        });
        db.insertRows("TELVO_MAT.NOTA_SAIDA",
                      {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "ESPECIE", "SERIE", "CODIGO_EMPRESA",
                       "CODIGO_CLIENTE", "ID_CUPOM", "SITUACAO", "DATA_EMISSAO"},
                      Documents, [](int i) {
                          const bool cupom = i % 5 == 0;
                          return testdb::Row{num(i + 1),
                                             num(100000 + i / 2),
                                             text(cupom ? "NFCE" : "NFE"),
                                             text(i % 2 ? "2" : "1"),
                                             num(1 + (i / 2) % 2),
                                             num(1 + (i / 4) % Customers),
                                             cupom ? num(i / 5 + 1) : dbserver::Value::null(),
                                             text(cupom ? "A" : "I"),
                                             dbserver::Value::fromDate(Today - i % 365)};
                      });
        Conecta();
        db.setCompany(1);
        // Two invoices of the customer in company 1 with one number: the
        // documents 4k and 4k + 1 (k = customer - 1 + 500 m), for m = 1.
        Number = 100000 + (4 * (Customer - 1 + Customers)) / 2;
    }

    boletim::NotaProcurada Procurada() const
    {
        return {Variant(1), Variant(Customer), Variant(Number), TDateTime(Today)};
    }
};

DocumentData &data()
{
    static DocumentData d;
    return d;
}

ParametrosPesquisa SearchParameters()
{
    return {{QStringLiteral("CODIGO_EMPRESA"), Variant(1)},
            {QStringLiteral("CODIGO_CLIENTE"), Variant(Customer)},
            {QStringLiteral("DATA"), Variant(TDateTime(Today))}};
}

// The statement the search window ran, how many records it read and the
// page of its list it showed, taken from a first opening.
struct Opening
{
    QString Sql;
    int RecordsRead = 0;
    VisiblePage Page;
} opening;

void TakeOpening()
{
    Application.SetModalHook([](TForm *form) {
        opening.Sql = F_PesquisaGlobal5->Query.SQL->Text();
        opening.RecordsRead = F_PesquisaGlobal5->Query.RecordsRead();
        opening.Page = CapturePage(*F_PesquisaGlobal5->DBGrid1);
        form->SetModalResult(mrCancel);
    });
    F_PesquisaGlobal5->Open(boletim::SqlPesquisaNotasSaida(false), SearchParameters(), 4, 3, 3, pgWordSearch,
                            {});
    Application.SetModalHook(nullptr);
}

// The count as the record window runs it, on the query it keeps.
void DocumentCount_Window(benchmark::State &state)
{
    boletim::ContagemNotasSaida contagem;
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = contagem.Conta(data().Procurada()));
    state.counters["documents"] = count;
}
BOLETIM_BENCHMARK("boletim_documentos", DocumentCount_Window)->Unit(benchmark::kMillisecond);

// The count's statement on SQLite, prepared once.
void DocumentCount_RawEngine(benchmark::State &state)
{
    const BareQuery count(data().db.session(), boletim::SqlContaNotasSaida());
    count.Bind("CODIGO_EMPRESA", 1);
    count.Bind("CODIGO_CLIENTE", Customer);
    count.Bind("DATA", Today);
    count.Bind("NOTA_SAIDA", data().Number);
    for (auto _ : state)
        benchmark::DoNotOptimize(count.Read(1 << 30));
}
BOLETIM_BENCHMARK("boletim_documentos", DocumentCount_RawEngine)->Unit(benchmark::kMillisecond);

// Its modal loop paints the first page before the hook closes it, once, as
// the floor paints it.
void SearchOpening_Window(benchmark::State &state)
{
    PaintCounter paints;
    F_PesquisaGlobal5->DBGrid1->viewport()->installEventFilter(&paints);
    Application.SetModalHook([](TForm *form) { form->SetModalResult(mrCancel); });
    for (auto _ : state)
        benchmark::DoNotOptimize(F_PesquisaGlobal5->Open(boletim::SqlPesquisaNotasSaida(false),
                                                         SearchParameters(), 4, 3, 3, pgWordSearch, {}));
    Application.SetModalHook(nullptr);
    F_PesquisaGlobal5->DBGrid1->viewport()->removeEventFilter(&paints);
    state.counters["rows"] = opening.RecordsRead;
    if (paints.Paints < int(state.iterations()))
        state.SkipWithError("the search window did not paint its list each time");
}
BOLETIM_BENCHMARK("boletim_documentos", SearchOpening_Window)->Unit(benchmark::kMillisecond);

void SearchOpening_RawEngine(benchmark::State &state)
{
    const BareQuery search(data().db.session(), opening.Sql);
    search.Bind("CODIGO_EMPRESA", 1);
    search.Bind("CODIGO_CLIENTE", Customer);
    search.Bind("DATA", Today);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Read(opening.RecordsRead));
}
BOLETIM_BENCHMARK("boletim_documentos", SearchOpening_RawEngine)->Unit(benchmark::kMillisecond);

// The page the search showed, painted by plain Qt.
void SearchOpening_QtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(opening.Page));
}
BOLETIM_BENCHMARK("boletim_documentos", SearchOpening_QtFloor)->Unit(benchmark::kMillisecond);

// The plan SQLite picks for a statement, one line per step.
void PrintPlan(const char *label, const QString &sql)
{
    sqlite3 *h = data().db.session().handle();
    const std::string explain =
        "EXPLAIN QUERY PLAN " + data().db.server().translation(sql.toStdString(), h).sql;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, explain.c_str(), -1, &s, nullptr);
    std::printf("%s plan:\n", label);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        std::printf("  %s\n", reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
}

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    TakeOpening();
    PrintPlan("count", boletim::SqlContaNotasSaida());
    PrintPlan("search", opening.Sql);
    run.Run();
    std::printf("%d documents; the count finds %d; the search reads %d records\n", Documents,
                boletim::ContagemNotasSaida().Conta(data().Procurada()), opening.RecordsRead);
    run.PrintRatio("document count against the bare statement", "DocumentCount_Window",
                   {"DocumentCount_RawEngine"}, 1.5);
    // The statement alone is part of the window's work: printed, no aim.
    run.PrintRatio("search opening against the bare statement", "SearchOpening_Window",
                   {"SearchOpening_RawEngine"});
    run.PrintRatio("search opening against the bare statement and Qt", "SearchOpening_Window",
                   {"SearchOpening_RawEngine", "SearchOpening_QtFloor"}, 1.5);
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    return 0;
}
static const RegistroDeParte registro("boletim_documentos", Principal);
