// The returned items of one report on the record window's tab, opened to
// their first painted page, against two floors in the same run: the item
// list's statement run directly, reading the records the grid reads and
// formatting the cells it shows, and plain Qt painting those cells.
//
// BOLETIM_BENCH_ROWS items (5,000 unless set) on one report, each of an
// order item with a shipped box, among the items of 50 other reports.

#include "BoletimItensSQL.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include "QtFloor.h"
#include "RatioReporter.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int Items = BenchSize("BOLETIM_BENCH_ROWS", 5000);
constexpr int OtherReports = 50;

struct ItemData
{
    testdb::TestDatabase db;
    TDatabase database;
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
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
    }
};

ItemData &itemData()
{
    static ItemData d;
    return d;
}

struct ItemPage
{
    int RecordsRead = 0;
    QStringList Fields;
    VisiblePage Cells;
};
ItemPage itemPage;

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
    itemPage.RecordsRead = w.janela.Q_boletim_ocorrencia_dev_item->RecordsRead();
    TcxGridDBTableView *view = w.janela.cxGrid1DBTableView1;
    itemPage.Cells = CapturePage(*view);
    for (int c : itemPage.Cells.Columns)
        itemPage.Fields << view->Model()->Column(c).FieldName;
}

void ItemsFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        ItemWindow w;
        benchmark::DoNotOptimize(w.janela.grab());
    }
}
BENCHMARK(ItemsFirstPage)->Unit(benchmark::kMillisecond);

void ItemsQuery(benchmark::State &state)
{
    std::vector<TField *> shown;
    for (auto _ : state) {
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SQL->SetText(boletim::SqlItensBoletim());
        q.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
        q.Open();
        shown.clear();
        for (const QString &field : itemPage.Fields)
            shown.push_back(q.FieldByName(field));
        const int formatted = int(itemPage.Cells.Rows.size());
        for (int i = 0; i < itemPage.RecordsRead && !q.Eof(); ++i, q.Next())
            if (i < formatted)
                for (TField *f : shown)
                    benchmark::DoNotOptimize(f->DisplayText());
    }
}
BENCHMARK(ItemsQuery)->Unit(benchmark::kMillisecond);

void ItemsQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(itemPage.Cells));
}
BENCHMARK(ItemsQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    itemData();
    TakeItemPage();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("%d items: the grid reads %d records and shows %d rows of %d columns\n", Items,
                itemPage.RecordsRead, int(itemPage.Cells.Rows.size()), int(itemPage.Fields.size()));
    reporter.PrintRatio("item page against the query", "ItemsFirstPage", {"ItemsQuery"});
    reporter.PrintRatio("item page against query and Qt", "ItemsFirstPage", {"ItemsQuery", "ItemsQtFloor"});
    return 0;
}
