// An order distributed over a customer network: the distribution grid's
// rebuild (the items' rows completed with the order's stores, the grid query
// and its 50 columns) for an order of 300 items over 50 stores, and the
// stores dialog's opening on a network of 2,000 stores with 200,000 block
// entries, each painted, against its statements run bare on the SQLite
// handle (the stand-in's own translation of them, prepared once) plus Qt
// painting the same cells; and confirming 50 newly ticked stores on the 300
// items (aim: under 1 s).

#include "DistribuicaoRede.h"
#include "DistribuicaoRedeSQL.h"
#include "PedidoDaDistribuicao.h"
#include "U_DigitacaoPedidoDetalhesRedeLojas.h"

#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// These counts size both the rows inserted and the checks made after the timed loops, so a change
// here moves both. The check in Confirma50Lojas and the printed titles spell out 50, 300 and 2,000
// themselves and have to be changed by hand.
constexpr int Itens = 300;
constexpr int Lojas = 2000;
constexpr int Bloqueios = 200000;
constexpr int Colunas = 50;
constexpr double Pedido = 1;
// Written as CGC_MATRIZ on each store, store 1 included, which is also the order's customer: this
// shared value is what makes the 2,000 customers one network.
const char *const Matriz = "99000000000100";

// One database shared by the benchmarks below. Only PEDIDO_DISTRIBUICAO_REDE is rewritten between
// them, so each benchmark that depends on its contents first calls Distribui or empties it.
struct RedeData : BenchDatabase
{
    RedeData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        // Codes run from 1 to 2000. The names start at 100000 so that all have six digits and sort
        // as text in the same order as the codes.
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "CGC_MATRIZ"}, Lojas,
                      [](int i) {
                          return testdb::Row{num(i + 1), text("Loja " + std::to_string(100000 + i)),
                                             text("Fantasia " + std::to_string(i)),
                                             text(std::to_string(10000000 + i)), text(Matriz)};
                      });
        // 200,000 entries over 2,000 stores give each store 100, both blocks (B) and D entries.
        // The last date's type varies: store 1 has B in January and D in May and September, store
        // 2 has D in February and June and B in October. Days stop at 28, so that each month has
        // them.
        db.insertRows("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                      {"ID_HISTORICO_BLOQUEIO", "CODIGO_CLIENTE", "DATA", "TIPO"}, Bloqueios, [](int i) {
                          return testdb::Row{num(i + 1), num(i % Lojas + 1),
                                             testdb::date(2024, 1 + i % 12, 1 + i % 28),
                                             text(i % 3 ? "D" : "B")};
                      });
        db.insert("TELVO_VEN.PEDIDO",
                  {{"SEQUENCIAL_PEDIDO", num(Pedido)}, {"CODIGO_CLIENTE", num(1)}, {"SITUACAO", text("A")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO"}, Itens,
                      [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                             text("Produto " + std::to_string(i)), num(1.5)};
                      });
        // Item n sells product n, so the order has 300 different products, with units alternating
        // between P and U.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "EXPEDIDO"},
                      Itens, [](int i) {
                          return testdb::Row{num(i + 1), num(Pedido), num(i + 1), text(i % 2 ? "U" : "P"),
                                             num(100),   num(0)};
                      });
        Conecta();
    }

    // Stores 1 to 50 in the columns of every item's row, with quantities.
    void Distribui()
    {
        // Emptied first, so that repeated calls still leave exactly one row for each item.
        db.exec("DELETE FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE");
        db.insertRows("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
                      {"ID_PEDIDO_DISTRIBUICAO_REDE", "SEQUENCIAL_ITEM_PEDIDO"}, Itens, [](int i) {
                          return testdb::Row{testdb::num(100000 + i), testdb::num(i + 1)};
                      });
        // Builds one SET list for all columns: k = 1 gives "CODIGO_CLIENTE_1 = 1, QUANTIDADE_1 =
        // 1", and later stores are added after a comma. Store k therefore sits in column k, which
        // ReconstrucaoBare relies on.
        std::string sets;
        for (int k = 1; k <= Colunas; ++k)
            sets += (k > 1 ? ", " : "") + std::string("CODIGO_CLIENTE_") + std::to_string(k) + " = " +
                    std::to_string(k) + ", QUANTIDADE_" + std::to_string(k) + " = 1";
        // No WHERE is needed: after the DELETE above, the table holds only this order's rows.
        db.exec("UPDATE TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + sets);
    }

    // The stand-in's SQLite text of a statement, stepped natively with the
    // order's key bound to every parameter; the rows read.
    // `sql` on SQLite, prepared on its first run and kept: its store
    // parameters bound with `loja`, the others with the order.
    int Bare(const QString &sql, double loja = 0)
    {
        // Keyed by the whole text, so the 50 column updates, which differ in their column number,
        // each keep a statement of their own. On a new text the map adds an empty pointer, which
        // is filled just below.
        std::unique_ptr<BareQuery> &q = Preparadas[sql];
        if (!q)
            q = std::make_unique<BareQuery>(db.session(), sql);
        // Bound again on each call, since the kept statement serves different stores. Any name
        // containing CODIGO_CLIENTE takes `loja`: with loja = 7 an update gets store 7 and order
        // 1. Callers that leave `loja` out bind 0 there.
        for (const std::string &name : q->Parameters())
            q->Bind(name.c_str(), name.find("CODIGO_CLIENTE") != std::string::npos ? loja : Pedido);
        // The limit is about a thousand million rows, far above what these tables hold, so the
        // statement is read to its end.
        return q->Read(1 << 30);
    }
    // Being a member of the derived struct, it is destroyed before the BenchDatabase base, so the
    // statements go before the database they were prepared on.
    std::map<QString, std::unique_ptr<BareQuery>> Preparadas;
};

RedeData &data()
{
    // Filled on the first call. Principal makes that call before the run, which keeps the inserts
    // out of the first benchmark's time.
    static RedeData d;
    return d;
}

// The order header the distribution reads, and the completion the record
// window runs (the same statements).
struct PedidoDoBench : distribuicaorede::PedidoDaDistribuicao
{
    // Held by pointer so that the const Cabecalho() can still hand out a TQuery that callers may
    // change.
    std::unique_ptr<TQuery> cabecalho;
    PedidoDoBench()
    {
        cabecalho = std::make_unique<TQuery>();
        cabecalho->DatabaseName = QStringLiteral("Data_Base");
        // Without a WHERE the query opens on order 1, the only row inserted in PEDIDO.
        cabecalho->SQL->SetText(
            QStringLiteral("SELECT SEQUENCIAL_PEDIDO, DISTRIBUICAO_REDE, SITUACAO FROM TELVO_VEN.PEDIDO"));
        cabecalho->Open();
    }
    TQuery &Cabecalho() const override { return *cabecalho; }
    // Does nothing, so the timings hold no saving of the order header through this call.
    void Grava() override {}
    void CompletaDistribuicaoRede() override
    {
        // The missing item rows come first, because the updates below can only write a store into
        // rows that exist.
        TQuery completa;
        completa.DatabaseName = QStringLiteral("Data_Base");
        completa.SQL->SetText(distribuicaorede::SqlCompletaDistribuicao());
        completa.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(Pedido);
        completa.ExecSQL();
        TQuery localiza;
        localiza.DatabaseName = QStringLiteral("Data_Base");
        localiza.SQL->SetText(distribuicaorede::SqlLocalizaColuna());
        localiza.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(Pedido);
        // The column number is part of the statement's text, not a parameter, so each store found
        // gets a query with its own SQL. If no store is found, nothing is written.
        for (localiza.Open(); !localiza.Eof(); localiza.Next()) {
            TQuery grava;
            grava.DatabaseName = QStringLiteral("Data_Base");
            grava.SQL->SetText(distribuicaorede::SqlGravaLojaNaColuna(
                localiza.FieldByName(QStringLiteral("COLUNA"))->AsInteger()));
            grava.ParamByName(QStringLiteral("CODIGO_CLIENTE"))
                ->SetValue(localiza.FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsVariant());
            grava.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(Pedido);
            grava.ExecSQL();
        }
    }
};

// The grids' pages as shown, taken from the window's runs for the Qt floors.
VisiblePage PaginaDaDistribuicao, PaginaDasLojas;

VisiblePage PaginaDe(QWidget &janela)
{
    // Takes the first table view found among the window's descendants. With none it returns an
    // empty page, which AberturaLojas reads as not captured yet.
    auto *tabela = janela.findChild<QTableView *>();
    return tabela ? CapturePage(*tabela) : VisiblePage{};
}

// The rebuild, the grid painted on its form.
void Reconstrucao(benchmark::State &state)
{
    // Done once, outside the loop: each pass finds the items' rows and their 50 stores already in
    // place.
    data().Distribui();
    TForm form;
    form.resize(1280, 720);
    PedidoDoBench pedido;
    TQuery itens;
    itens.DatabaseName = QStringLiteral("Data_Base");
    auto *grid = new TcxGrid(&form, &form);
    grid->SetAlign(alClient);
    // Declared after the form, the grid, the query and the order it works on, so it is destroyed
    // before them.
    distribuicaorede::TDistribuicaoRede rede(&form, grid, &itens, pedido);
    form.Show();
    for (auto _ : state) {
        rede.MontaColunasDistribuicaoRede();
        // grab() renders the form at once; a mere repaint request would wait for the event loop
        // and fall outside the measured time.
        benchmark::DoNotOptimize(form.grab());
    }
    // Taken after the loop, so the capture is not timed. ReconstrucaoQtFloor paints this page and
    // therefore has to run later.
    PaginaDaDistribuicao = PaginaDe(form);
    // The quantity columns count from 0, so index 49 is the fiftieth store's; if it is visible,
    // the grid reached the last column.
    if (itens.RecordCount() != Itens || !rede.ColunasQuantidade[Colunas - 1]->Visible())
        state.SkipWithError("the grid does not show every item and store");
}
BOLETIM_BENCHMARK("distribuicao_rede", Reconstrucao)->Unit(benchmark::kMillisecond);

void ReconstrucaoBare(benchmark::State &state)
{
    data().Distribui();
    RedeData &d = data();
    for (auto _ : state) {
        // Distribui has already written a row for each item, so the MERGE has to look for all 300
        // but inserts none.
        d.Bare(QStringLiteral(
            "MERGE INTO TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE D USING (SELECT SEQUENCIAL_ITEM_PEDIDO "
            "FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) I "
            "ON (D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) WHEN NOT MATCHED THEN "
            "INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) VALUES "
            "(TELVO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, I.SEQUENCIAL_ITEM_PEDIDO)"));
        d.Bare(distribuicaorede::SqlLocalizaColuna());
        // The loop counts the columns itself instead of following the rows just read: Distribui
        // put store k in column k, so k serves as both column and store.
        for (int k = 1; k <= Colunas; ++k) {
            // SQLite runs the update without the block around it. The cut starts at UPDATE and
            // stops before the first semicolon: in "BEGIN UPDATE t SET c = 1; END;" it takes 18
            // characters from position 6.
            const QString grava = distribuicaorede::SqlGravaLojaNaColuna(k);
            // The block's one statement.
            d.Bare(grava.mid(grava.indexOf(QStringLiteral("UPDATE")),
                             grava.indexOf(QStringLiteral(";")) - grava.indexOf(QStringLiteral("UPDATE"))),
                   k);
        }
        benchmark::DoNotOptimize(d.Bare(distribuicaorede::SqlItemDistribuicaoRede()));
    }
}
BOLETIM_BENCHMARK("distribuicao_rede", ReconstrucaoBare)->Unit(benchmark::kMillisecond);

// The stores dialog shown and painted.
void AberturaLojas(benchmark::State &state)
{
    data().Distribui();
    PedidoDoBench pedido;
    int linhas = 0;
    for (auto _ : state) {
        // Created and destroyed inside the loop, so both count towards the opening time.
        FormPtr<TF_DigitacaoPedidoDetalhesRedeLojas> dialogo(
            new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, pedido));
        dialogo->Show();
        benchmark::DoNotOptimize(dialogo->grab());
        // Read while the dialog still exists, because the query belongs to it.
        linhas = dialogo->Q_RedesLojas->RecordCount();
        if (PaginaDasLojas.Rows.empty())
            PaginaDasLojas = PaginaDe(*dialogo);
        dialogo->hide();
    }
    if (linhas != Lojas)
        state.SkipWithError("not every store was listed");
}
BOLETIM_BENCHMARK("distribuicao_rede", AberturaLojas)->Unit(benchmark::kMillisecond);

void AberturaLojasBare(benchmark::State &state)
{
    data().Distribui();
    int linhas = 0;
    for (auto _ : state)
        linhas = data().Bare(distribuicaorede::SqlRedesLojas());
    if (linhas != Lojas)
        state.SkipWithError("not every store was listed");
}
BOLETIM_BENCHMARK("distribuicao_rede", AberturaLojasBare)->Unit(benchmark::kMillisecond);

// 50 stores newly ticked on an order whose items have no distribution yet.
void Confirma50Lojas(benchmark::State &state)
{
    RedeData &d = data();
    PedidoDoBench pedido;
    for (auto _ : state) {
        // Emptying the table, loading the dialog and ticking the stores are preparation and stay
        // out of the time.
        state.PauseTiming();
        d.db.exec("DELETE FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE");
        FormPtr<TF_DigitacaoPedidoDetalhesRedeLojas> dialogo(
            new TF_DigitacaoPedidoDetalhesRedeLojas(nullptr, pedido));
        // The show handler is called directly, so the stores are loaded without a window being
        // shown or painted.
        dialogo->FormShow(dialogo.get());
        TDataSetModel *m = dialogo->cxGridRedesLojasDBTV->Model();
        // Blocked stores are refused with a message: only the others are ticked.
        const int situacao = dialogo->cxGridRedesLojasDBTV->ModelIndexOf(
            dialogo->cxGridRedesLojasDBTV->GetColumnByFieldName(QStringLiteral("SITUACAO_CLIENTE")));
        // Goes down the list until the dialog's own counter reaches 50, passing over blocked
        // stores, so it may visit more than 50 rows. RecordOfRow turns the displayed row into the
        // record that Value expects.
        for (int row = 0; row < m->rowCount() && dialogo->Contador < Colunas; ++row)
            if (m->Value(m->RecordOfRow(row), situacao).ToString() != QLatin1String("B"))
                m->setData(m->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        // After SkipWithError the loop has to be left by hand; otherwise the click would still be
        // run on an incomplete selection.
        if (dialogo->Contador != Colunas) {
            state.SkipWithError("the stores were not ticked");
            break;
        }
        // Timing runs from here to the end of the pass, so it covers the click and then the
        // dialog's destruction.
        state.ResumeTiming();
        dialogo->B_Adicionar->Click();
    }
    // Looks at what the last pass left: a store in column 50 of all 300 items means that the
    // confirmation filled the columns to the end.
    if (d.db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", "CODIGO_CLIENTE_50 IS NOT NULL") != Itens)
        state.SkipWithError("the stores did not reach every item");
}
// The fixed count adds "/iterations:5" to the benchmark's name, and Principal has to ask for the
// time under that full name.
BOLETIM_BENCHMARK("distribuicao_rede", Confirma50Lojas)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReconstrucaoQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDaDistribuicao));
}
BOLETIM_BENCHMARK("distribuicao_rede", ReconstrucaoQtFloor)->Unit(benchmark::kMillisecond);

void AberturaLojasQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDasLojas));
}
BOLETIM_BENCHMARK("distribuicao_rede", AberturaLojasQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    // The application's main window: closing the dialog does not end the run.
    TForm principal;
    data();
    run.Run();
    // The results are looked up by function name, so renaming a benchmark means changing these
    // strings too.
    run.PrintRatio("rebuild of 300 items over 50 stores, painted, against its bare statements and Qt",
                   "Reconstrucao", {"ReconstrucaoBare", "ReconstrucaoQtFloor"}, 1.5);
    run.PrintRatio("stores dialog on 2,000 stores, painted, against its bare statement and Qt",
                   "AberturaLojas", {"AberturaLojasBare", "AberturaLojasQtFloor"}, 1.5);
    // The limit is in milliseconds, matching the aim of under 1 s.
    run.PrintTime("confirming 50 newly ticked stores on 300 items", "Confirma50Lojas/iterations:5", 1000);
    return 0;
}
// Constructed at program start, this object hands Principal over under the group name used in the
// BOLETIM_BENCHMARK lines; nothing in this file calls Principal directly.
static const RegistroDeParte registro("distribuicao_rede", Principal);
