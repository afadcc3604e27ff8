// The returned items of one report on the record window's tab, opened to
// their first painted page, against two floors in the same run: the item
// list's statement on SQLite prepared once, reading the records the grid
// reads and the texts of the cells it shows, with the footer's totals, and
// plain Qt painting those cells; and again with the whole window copied in
// plain Qt widgets (JanelaQtPlana.h) made and painted instead of the cells
// alone, as the record window is made and painted whole.
//
// BOLETIM_BENCH_ROWS items (5,000 unless set) on one report, each of an
// order item with a shipped box, among the items of 50 other reports.
//
// In the same run, the item dialog's lookups on BOLETIM_BENCH_BOXES
// production boxes (1,000,000 unless set), 100,000 of them shipped by 20,000
// order items of 5,000 closed, invoiced orders of 500 customers: by tag (the
// box and the sales that shipped it) and by SIF and production date (the
// boxes summed per sale and "Últimas Vendas"), each through the module's
// query against its translated statement on SQLite prepared once.

#include "BoletimItensSQL.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "Server.h"
#include "ServerConnection.h"
#include "Translator.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "JanelaQtPlana.h"
#include "PaginaLista.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int Items = BenchSize("BOLETIM_BENCH_ROWS", 5000);
constexpr int OtherReports = 50;
const int Boxes = BenchSize("BOLETIM_BENCH_BOXES", 1000000);
constexpr int LookupOrders = 5000, ItemsPerOrder = 4, BoxesPerItem = 5, Customers = 500, Plants = 20,
              ProductionDays = 365;
constexpr double FirstOrder = 100001, FirstOrderItem = 1000001, FirstShippedBox = 1000001,
                 FirstTag = 50000000;
// 1 January 2024 as a day number.
constexpr double FirstProductionDay = 45292;

struct ItemData : BenchDatabase
{
    ItemData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                  {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)}, {"DESCRICAO", text("Avaria")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO"}, 200, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(500 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1.5)};
                      });
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(1)}, {"SITUACAO", text("F")}});
        const int total = Items * 2;
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "VALOR_UNITARIO"},
                      total, [](int i) {
                          return testdb::Row{num(i + 1), num(1),    num(1 + i % 200),
                                             num(4),     num(20.4), num(18.9)};
                      });
        for (int r = 1; r <= OtherReports + 1; ++r)
            db.insert(
                "TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                {{"ID_BOLETIM_OCORRENCIA_DEV", num(r)}, {"CODIGO_CLIENTE", num(1)}, {"OPERACAO", text("P")}});
        // Half the items are report 1's; the rest spread over the others.
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                      {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PRODUTO",
                       "NUMERO_CAIXA", "PESO", "QUANTIDADE", "VALOR_UNITARIO", "SEQUENCIAL_PEDIDO",
                       "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "SEQUENCIAL_ITEM_PEDIDO", "TIPO_DEVOLUCAO"},
                      total, [](int i) {
                          return testdb::Row{num(i + 1),
                                             num(i % 2 == 0 ? 1 : 2 + i % OtherReports),
                                             num(1 + i % 200),
                                             num(4100000 + i),
                                             num(10.5),
                                             num(2),
                                             num(18.9),
                                             num(1),
                                             num(1),
                                             num(i + 1),
                                             num(2)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      total, [](int i) {
                          return testdb::Row{num(i + 1),       num(i + 1), num(1 + i % 200),
                                             num(4100000 + i), num(11),    num(1)};
                      });
        AddProductionBoxes();
        // As the statistics job of the real server keeps them.
        Conecta();
    }

    // Box i is of plant 1000 + (i / 5) % 20, made on day (i / 100) % 365; the
    // first 100,000 were shipped, five by each order item, four items an order.
    void AddProductionBoxes()
    {
        using testdb::num;
        using testdb::text;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO"}, LookupOrders,
                      [](int i) {
                          return testdb::Row{num(FirstOrder + i), num(1), num(1 + i % Customers), text("F")};
                      });
        db.insertRows(
            "TELVO_MAT.NOTA_SAIDA",
            {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "CODIGO_EMPRESA", "SEQUENCIAL_PEDIDO", "DATA_EMISSAO"},
            LookupOrders, [](int i) {
                return testdb::Row{num(i + 1), num(700000 + i), num(1), num(FirstOrder + i),
                                   dbserver::Value::fromDate(FirstProductionDay + 30 + i % 300)};
            });
        const int orderItems = LookupOrders * ItemsPerOrder;
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "VALOR_UNITARIO"},
                      orderItems, [](int i) {
                          return testdb::Row{num(FirstOrderItem + i),
                                             num(FirstOrder + i / ItemsPerOrder),
                                             num(1 + i % 200),
                                             num(5),
                                             num(60.5),
                                             num(18.9)};
                      });
        const int shipped = orderItems * BoxesPerItem;
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      shipped, [](int i) {
                          const int item = i / BoxesPerItem;
                          return testdb::Row{num(FirstShippedBox + i),
                                             num(FirstOrderItem + item),
                                             num(1 + item % 200),
                                             num(FirstTag + i),
                                             num(12.1),
                                             num(1)};
                      });
        db.insertRows("TELVO_PCP.LOTE_ENTRADA",
                      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "CODIGO_SIF", "DATA_PRODUCAO", "PESO", "QUANTIDADE",
                       "SEQUENCIAL_PRODUTO", "ID_ITEM_PEDIDO_LOTE"},
                      Boxes, [](int i) {
                          return testdb::Row{
                              num(i + 1),
                              num(FirstTag + i),
                              num(1000 + (i / BoxesPerItem) % Plants),
                              dbserver::Value::fromDate(FirstProductionDay + (i / 100) % ProductionDays),
                              num(12.1),
                              num(1),
                              num(1 + (i / BoxesPerItem) % 200),
                              i < shipped ? num(FirstShippedBox + i) : dbserver::Value::null()};
                      });
    }
};

ItemData &itemData()
{
    static ItemData d;
    return d;
}

ListPage itemPage;

// The record window with its item tab in front, the items of report 1 read.
struct ItemWindow
{
    TF_BoletimOcorrenciaDetalhe janela;
    ItemWindow()
    {
        janela.resize(1280, 800);
        janela.pgcBoletimOcorrencia->SetActivePage(janela.tbsItem);
        janela.Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
            ->SetAsFloat(1);
        janela.Q_boletim_ocorrencia_dev_item->Open();
        janela.show();
    }
};

void TakeItemPage()
{
    ItemWindow w;
    w.janela.grab();
    itemPage = TakeListPage(*w.janela.Q_boletim_ocorrencia_dev_item, *w.janela.cxGrid1DBTableView1);
}

void ItemsFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        ItemWindow w;
        benchmark::DoNotOptimize(w.janela.grab());
    }
}
BOLETIM_BENCHMARK("boletim_itens", ItemsFirstPage)->Unit(benchmark::kMillisecond);

// The item list's statement on SQLite, prepared once, read as the grid reads
// it, and the footer's totals the tab shows with it.
void ItemsQuery(benchmark::State &state)
{
    const BareQuery items(itemData().db.session(), boletim::SqlItensBoletim());
    const BareQuery totals(itemData().db.session(), boletim::SqlTotaisItensBoletim());
    for (const BareQuery *q : {&items, &totals})
        q->Bind("ID_BOLETIM_OCORRENCIA_DEV", 1);
    const std::vector<int> shown = items.Columns(itemPage.Fields);
    for (auto _ : state) {
        items.Read(itemPage.RecordsRead, int(itemPage.Cells.Rows.size()), shown);
        totals.Read(1);
    }
}
BOLETIM_BENCHMARK("boletim_itens", ItemsQuery)->Unit(benchmark::kMillisecond);

void ItemsQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(itemPage.Cells));
}
BOLETIM_BENCHMARK("boletim_itens", ItemsQtFloor)->Unit(benchmark::kMillisecond);

// The whole window the page is shown in, as the first floor leaves it out:
// its copy in plain Qt widgets made, shown and painted, as ours is made,
// shown and painted for every opening.
void ItemsWindowQtFloor(benchmark::State &state)
{
    ItemWindow w;
    for (auto _ : state) {
        JanelaQtPlana copia(w.janela);
        copia.Janela().show();
        benchmark::DoNotOptimize(copia.Janela().grab());
    }
}
BOLETIM_BENCHMARK("boletim_itens", ItemsWindowQtFloor)->Unit(benchmark::kMillisecond);

// One lookup of the dialog: its statement and the values it binds.
struct Lookup
{
    QString sql;
    std::map<std::string, dbserver::Value> values;
};

// The shipped box 12,345: order item 2,469 of the fixture's order 617, the
// customer 118's, product 70, plant 1009, made on day 123.
std::vector<Lookup> TagLookups()
{
    using dbserver::Value;
    const int box = 12345, item = box / BoxesPerItem, order = item / ItemsPerOrder;
    const Value tag = Value::fromNumber(FirstTag + box), customer = Value::fromNumber(1 + order % Customers);
    return {
        {boletim::SqlLoteEntrada(),
         {{"NUMERO_CAIXA", tag}, {"CODIGO_CLIENTE", customer}, {"SEQUENCIAL_PEDIDO", Value::fromNumber(0)}}},
        {boletim::SqlNumeroCaixa(),
         {{"NUMERO_CAIXA", tag},
          {"SEQUENCIAL_PRODUTO", Value::fromNumber(1 + item % 200)},
          {"CODIGO_CLIENTE", customer}}}};
}

std::vector<Lookup> SifDateLookups()
{
    using dbserver::Value;
    const int box = 12345, item = box / BoxesPerItem, order = item / ItemsPerOrder;
    const std::map<std::string, Value> values{
        {"CODIGO_SIF", Value::fromNumber(1000 + item % Plants)},
        {"DATA_PRODUCAO", Value::fromDate(FirstProductionDay + (box / 100) % ProductionDays)},
        {"CODIGO_CLIENTE", Value::fromNumber(1 + order % Customers)},
        {"CODIGO_EMPRESA", Value::fromNumber(1)},
        {"SEQUENCIAL_PEDIDO", Value::fromNumber(0)},
        {"SEQUENCIAL_PRODUTO", Value::fromNumber(1 + item % 200)}};
    return {{boletim::SqlLoteEntrada1(), values}, {boletim::SqlSifProducao(), values}};
}

// As the dialog runs them: each lookup its own query on the module's
// database, its statement set once, reopened with the values of the lookup
// and every field of every row read.
class ModuleLookups
{
public:
    explicit ModuleLookups(const std::vector<Lookup> &lookups)
    {
        for (const Lookup &l : lookups) {
            auto q = std::make_unique<TQuery>();
            q->DatabaseName = QStringLiteral("Data_Base");
            q->SQL->SetText(l.sql);
            queries_.push_back({std::move(q), l.values});
        }
    }
    int Run()
    {
        int rows = 0;
        for (auto &[q, values] : queries_) {
            q->Close();
            for (const auto &[name, value] : values) {
                TParam *p = q->ParamByName(QString::fromStdString(name));
                if (value.kind == dbserver::Value::Kind::Date)
                    p->SetAsDateTime(TDateTime(value.number));
                else
                    p->SetAsFloat(value.number);
            }
            q->Open();
            for (; !q->Eof(); q->Next(), ++rows)
                for (int f = 0; f < q->FieldCount(); ++f)
                    benchmark::DoNotOptimize(q->Fields(f)->Value());
        }
        return rows;
    }

private:
    std::vector<std::pair<std::unique_ptr<TQuery>, std::map<std::string, dbserver::Value>>> queries_;
};

// The same statements on SQLite, each prepared once, bound with the
// lookup's values and stepped through.
class RawLookups
{
public:
    explicit RawLookups(const std::vector<Lookup> &lookups)
    {
        for (const Lookup &l : lookups) {
            statements_.push_back(std::make_unique<BareQuery>(itemData().db.session(), l.sql));
            for (const auto &[name, value] : l.values)
                statements_.back()->Bind(name, value);
        }
    }
    int Run()
    {
        int rows = 0;
        for (const auto &s : statements_)
            rows += s->Read(1 << 30);
        return rows;
    }

private:
    std::vector<std::unique_ptr<BareQuery>> statements_;
};

void TagLookup(benchmark::State &state)
{
    ModuleLookups lookups(TagLookups());
    for (auto _ : state)
        state.counters["rows"] = lookups.Run();
}
BOLETIM_BENCHMARK("boletim_itens", TagLookup)->Unit(benchmark::kMicrosecond);

void TagLookupRaw(benchmark::State &state)
{
    RawLookups raw(TagLookups());
    for (auto _ : state)
        state.counters["rows"] = raw.Run();
}
BOLETIM_BENCHMARK("boletim_itens", TagLookupRaw)->Unit(benchmark::kMicrosecond);

void SifDateLookup(benchmark::State &state)
{
    ModuleLookups lookups(SifDateLookups());
    for (auto _ : state)
        state.counters["rows"] = lookups.Run();
}
BOLETIM_BENCHMARK("boletim_itens", SifDateLookup)->Unit(benchmark::kMicrosecond);

void SifDateLookupRaw(benchmark::State &state)
{
    RawLookups raw(SifDateLookups());
    for (auto _ : state)
        state.counters["rows"] = raw.Run();
}
BOLETIM_BENCHMARK("boletim_itens", SifDateLookupRaw)->Unit(benchmark::kMicrosecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    itemData();
    TakeItemPage();
    run.Run();
    std::printf("%d items: the grid reads %d records and shows %d rows of %d columns\n", Items,
                itemPage.RecordsRead, int(itemPage.Cells.Rows.size()), int(itemPage.Fields.size()));
    // Against the cells alone, not the window they are shown in: kept beside
    // earlier runs' figures, with no aim of its own.
    run.PrintRatio("item page against the bare query and Qt", "ItemsFirstPage",
                   {"ItemsQuery", "ItemsQtFloor"});
    run.PrintRatio("item page against the bare query and its window in plain Qt", "ItemsFirstPage",
                   {"ItemsQuery", "ItemsWindowQtFloor"}, 1.5);
    std::printf("%d production boxes, %d shipped\n", Boxes, LookupOrders * ItemsPerOrder * BoxesPerItem);
    run.PrintRatio("tag lookup against the bare statements", "TagLookup", {"TagLookupRaw"}, 1.5);
    run.PrintRatio("SIF and date lookup against the bare statements", "SifDateLookup", {"SifDateLookupRaw"},
                   1.5);
    return 0;
}
static const RegistroDeParte registro("boletim_itens", Principal);
