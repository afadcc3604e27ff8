// The export-reference dialog's inbound-invoice search on 50,000 invoice
// items (1,000 of the item's material; issued and cancelled outbound
// exports and references of open and cancelled orders subtracting from
// the balance), and the typed key's check of 100 invoices (each a query
// of its own, as the key's exit makes one), each through our data layer
// and translator against the same statement written for SQLite and run
// bare on the handle in the same run; and the search as the dialog's
// "..." shows it (the search window to its first page, painted once by its
// own modal loop) against that statement and plain Qt painting the same
// cells.

#include "ItemExportacaoSQL.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "DBGrids.h"
#include "TApplication.h"
#include "U_PesquisaGlobal5.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// ItensEntrada has to stay a multiple of ItensPorNota: 50,000 / 5 gives 10,000 invoices, and a
// remainder would leave items pointing to an invoice that was never inserted.
constexpr int ItensEntrada = 50000;
constexpr int Materiais = 50;
constexpr int ItensPorNota = 5;
constexpr int Notas = ItensEntrada / ItensPorNota;
constexpr int Exportados = 5000;
constexpr int Referencias = 5000;
constexpr int Chaves = 100;

// Fills the tables once for all the benchmarks, which only read them. The row numbers are chosen
// so that exports and references fall on the invoices that hold material M0.
struct ExportacaoData : BenchDatabase
{
    ExportacaoData()
    {
        using testdb::num;
        using testdb::text;
        // Goes round the 50 materials, M0 to M49, so 1,000 of the 50,000 items have M0.
        auto material = [](int i) { return text("M" + std::to_string(i % Materiais)); };
        // The only product. Its material, M0, is what limits a search by code 0501 to those 1,000
        // items.
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"CODIGO_MATERIAL", text("M0")}});
        db.insert("TELVO_MAT.FORNECEDOR",
                  {{"CODIGO_FORNECEDOR", num(1)}, {"RAZAO_SOCIAL", text("Fornecedor")}});
        // All invoices point to this one row, and the search joins it: without it the join would
        // drop them all.
        db.insert("TELVO_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", num(1)}});
        db.insertRows("TELVO_MAT.NOTA_ENTRADA",
                      {"SEQUENCIAL_NOTA_ENTRADA", "NOTA_ENTRADA", "SERIE", "ESPECIE", "DATA_ENTRADA",
                       "CODIGO_FORNECEDOR", "ID_NOTA_FISCAL"},
                      Notas, [](int i) {
                          return testdb::Row{num(i + 1),
                                             num(100000 + i),
                                             text("1"),
                                             text("NFE"),
                                             testdb::date(2024, 1 + i % 12, 1 + i % 28),
                                             num(1),
                                             num(1)};
                      });
        // Invoice n has materials n*5 .. n*5+4 (mod 50): material M0 in one of every ten invoices.
        db.insertRows("TELVO_MAT.ITEM_ENTRADA",
                      {"SEQUENCIAL_ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "QUANTIDADE",
                       "CODIGO_NATUREZA_OPERACAO", "CODIGO_UNIDADE_MEDIDA"},
                      ItensEntrada, [&](int i) {
                          // Row i belongs to invoice i / 5 + 1, with integer division. One row in
                          // three gets 5102, which the search leaves out; the others get 1501.001
                          // or 2501.001, whose fraction is cut before the comparison. M0 rows have
                          // an even i, so they get 1501.001 or 5102: i = 100 is kept, i = 50 is
                          // not.
                          return testdb::Row{num(i + 1),
                                             num(i / ItensPorNota + 1),
                                             material(i),
                                             num(1000),
                                             num(i % 3 == 2 ? 5102 : (i % 2 ? 2501.001 : 1501.001)),
                                             text("KG")};
                      });
        // One outbound invoice in four is cancelled (C); only the issued ones (I) reduce a
        // balance.
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "SITUACAO"}, Exportados, [](int i) {
            return testdb::Row{num(i + 1), text(i % 4 ? "I" : "C")};
        });
        // Links export n to outbound invoice n through service item n, the path the balance
        // follows to learn whether the export was issued.
        db.insertRows("TELVO_MAT.ITEM_NOTA_SERVICO",
                      {"SEQUENCIAL_ITEM_NOTA_SERVICO", "SEQUENCIAL_NOTA_SAIDA"}, Exportados, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1)};
                      });
        // (i * 10) % 10000 + 1 gives invoices 1, 11, 21 and so on to 9991, the ones with M0, five
        // exports each. Most take 50, but one in seven takes 1000, an item's whole quantity, so
        // some balances run out.
        db.insertRows("TELVO_MAT.ITEM_NOTA_EXPORTACAO",
                      {"ID_ITEM_NOTA_EXPORTACAO", "SEQUENCIAL_ITEM_NOTA_SERVICO", "SEQUENCIAL_NOTA_ENTRADA",
                       "CODIGO_MATERIAL", "QUANTIDADE"},
                      Exportados, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1), num((i * 10) % Notas + 1), text("M0"),
                                             num(i % 7 ? 50 : 1000)};
                      });
        // One order in five is cancelled, and its references do not reduce the balance.
        db.insertRows("TELVO_VEN.PEDIDO", {"SEQUENCIAL_PEDIDO", "SITUACAO"}, 100, [](int i) {
            return testdb::Row{num(i + 1), text(i % 5 ? "A" : "C")};
        });
        // Ten items for each of the 100 orders, item n going to order (n - 1) % 100 + 1.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO"}, 1000, [](int i) {
                          return testdb::Row{num(i + 1), num(i % 100 + 1), num(1)};
                      });
        // Five references of 100 fall on each M0 invoice, all from the same order item. Invoice 61
        // gets its five from order item 7, of open order 7, so they take 500 from its balance.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO",
                      {"ID_ITEM_PEDIDO_EXPORTACAO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_NOTA_ENTRADA",
                       "CODIGO_MATERIAL", "QUANTIDADE_EXPORTADA", "NUMERO_RE"},
                      Referencias, [](int i) {
                          return testdb::Row{num(i + 1), num(i % 1000 + 1), num((i * 10) % Notas + 1),
                                             text("M0"), num(100),          text("RE")};
                      });
        Conecta();
    }
};

ExportacaoData &data()
{
    // Built on the first call, which Principal makes before the run so that the inserts are not
    // timed.
    static ExportacaoData d;
    return d;
}

// The item the dialog edits: item 1 of an open order.
void ParametrosBusca(TQuery &q)
{
    // These three values are shared by the search and the key check; the key check adds the
    // invoice number itself.
    q.ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(QStringLiteral("0501"));
    q.ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetAsFloat(1);
    // Reference ids start at 1, so 0 matches none and no existing reference is left out of the
    // sums.
    q.ParamByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))->SetAsFloat(0);
}

// Set by PesquisaNotaEntrada for the bare run to compare with. It stays 0 when that benchmark has
// not run, and the comparison is then skipped.
int RowsOfTheSearch = 0;

void PesquisaNotaEntrada(benchmark::State &state)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(itempedido::SqlNotaEntradaExportavel(false));
    int linhas = 0;
    for (auto _ : state) {
        // Closed first, so that Open runs the statement again in each pass instead of finding the
        // query already open.
        q.Close();
        ParametrosBusca(q);
        q.Open();
        linhas = 0;
        // Reads each field of each row, the counterpart of the column texts taken in the bare run.
        for (; !q.Eof(); q.Next(), ++linhas)
            for (int c = 0; c < q.FieldCount(); ++c)
                benchmark::DoNotOptimize(q.Fields(c)->Value());
    }
    state.counters["rows"] = linhas;
    RowsOfTheSearch = linhas;
    if (linhas == 0)
        state.SkipWithError("the search listed nothing");
}
BOLETIM_BENCHMARK("exportacao_item", PesquisaNotaEntrada)->Unit(benchmark::kMillisecond);

// Filled by the search window's benchmark and painted by PesquisaNotaEntradaPisoQt, which
// therefore has to run after it.
VisiblePage PaginaDaBusca;

// The search window as the dialog's "..." opens it, shown to its first
// page, then cancelled.
void PesquisaNotaEntradaJanela(benchmark::State &state)
{
    // The same values as ParametrosBusca, passed as a list because the search window takes its
    // parameters that way.
    const ParametrosPesquisa parametros{{QStringLiteral("CODIGO_PRODUTO"), Variant(QStringLiteral("0501"))},
                                        {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(1.0)},
                                        {QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"), Variant(0.0)}};
    // Its modal loop paints the first page before the hook runs, once, as
    // the floor paints it: the hook only closes it.
    PaintCounter pinturas;
    // The filter goes on the viewport because that is the widget that receives the list's paint
    // events in a Qt scroll area.
    F_PesquisaGlobal5->DBGrid1->viewport()->installEventFilter(&pinturas);
    // Captures the page only the first time, then cancels, which ends the modal loop and lets Open
    // return. Without the hook the benchmark would wait for someone to close the window.
    Application.SetModalHook([](TForm *f) {
        if (PaginaDaBusca.Rows.empty())
            PaginaDaBusca = CapturePage(*F_PesquisaGlobal5->DBGrid1);
        f->SetModalResult(mrCancel);
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(F_PesquisaGlobal5->Open(itempedido::SqlNotaEntradaExportavel(false),
                                                         parametros, 1, 1, 1, pgSingle, {}));
    // The hook is global: left in place, it would cancel other modal windows too.
    Application.SetModalHook(nullptr);
    F_PesquisaGlobal5->DBGrid1->viewport()->removeEventFilter(&pinturas);
    // An empty page would give the Qt run nothing to paint, and fewer paints than passes would
    // mean that some openings were timed without drawing the list.
    if (PaginaDaBusca.Rows.empty())
        state.SkipWithError("the search window showed nothing");
    else if (pinturas.Paints < int(state.iterations()))
        state.SkipWithError("the search window did not paint its list each time");
}
BOLETIM_BENCHMARK("exportacao_item", PesquisaNotaEntradaJanela)->Unit(benchmark::kMillisecond);

void PesquisaNotaEntradaPisoQt(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDaBusca));
}
BOLETIM_BENCHMARK("exportacao_item", PesquisaNotaEntradaPisoQt)->Unit(benchmark::kMillisecond);

void ChaveNotaEntrada(benchmark::State &state)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    // True adds the invoice key to the statement, so each run looks at a single invoice.
    q.SQL->SetText(itempedido::SqlNotaEntradaExportavel(true));
    int achadas = 0;
    for (auto _ : state) {
        achadas = 0;
        // Keys 1, 11, 21 and so on to 991 are all invoices with M0, so an empty answer comes from
        // the item's nature, its balance or an existing reference, not from a missing material.
        for (int n = 0; n < Chaves; ++n) {
            q.Close();
            ParametrosBusca(q);
            q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->SetAsFloat(n * 10 + 1);
            q.Open();
            // Only whether a row exists matters for a typed key; its fields are not read.
            achadas += q.IsEmpty() ? 0 : 1;
        }
    }
    state.counters["found"] = achadas;
}
BOLETIM_BENCHMARK("exportacao_item", ChaveNotaEntrada)->Unit(benchmark::kMillisecond);

// The same statement for SQLite, the key condition given by `porChave`.
std::string SaldoBare(bool porChave)
{
    // Balance is quantity minus issued exports minus references of orders not cancelled. Invoice
    // 61: 1000 - 5 * 50 - 5 * 100 = 250, so it is listed; invoice 21 gives 1000 - 1200 - 500 =
    // -700 and is dropped. IFNULL matters because SUM over no rows is null, which would make the
    // whole balance null. The quotes turn schema and table into one SQLite table name. The last
    // piece closes the inner SELECT, so both variants have to begin inside it; ?4 exists only with
    // the key.
    return std::string(R"(SELECT * FROM (
SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.DATA_ENTRADA, NE.ESPECIE, NE.SERIE, NE.NOTA_ENTRADA,
       F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR, IE.QUANTIDADE, IE.CODIGO_UNIDADE_MEDIDA,
       IE.QUANTIDADE
       - IFNULL((SELECT SUM(X.QUANTIDADE) FROM "TELVO_MAT.ITEM_NOTA_EXPORTACAO" X
                 JOIN "TELVO_MAT.ITEM_NOTA_SERVICO" S ON S.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO
                 JOIN "TELVO_MAT.NOTA_SAIDA" NS ON NS.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA
                WHERE X.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND X.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
                  AND NS.SITUACAO = 'I'), 0)
       - IFNULL((SELECT SUM(R.QUANTIDADE_EXPORTADA) FROM "TELVO_VEN.ITEM_PEDIDO_EXPORTACAO" R
                 JOIN "TELVO_VEN.ITEM_PEDIDO" IP ON IP.SEQUENCIAL_ITEM_PEDIDO = R.SEQUENCIAL_ITEM_PEDIDO
                 JOIN "TELVO_VEN.PEDIDO" PD ON PD.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO
                WHERE R.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND R.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
                  AND IFNULL(PD.SITUACAO, 'A') <> 'C' AND R.ID_ITEM_PEDIDO_EXPORTACAO <> ?3), 0) SALDO
  FROM "TELVO_MAT.NOTA_ENTRADA" NE
  JOIN "TELVO_NFE.NOTA_FISCAL" NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL
  JOIN "TELVO_MAT.ITEM_ENTRADA" IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
  JOIN "TELVO_MAT.FORNECEDOR" F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR
  JOIN "TELVO_VEN.PRODUTO" P ON P.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
 WHERE P.CODIGO_PRODUTO = ?1 AND CAST(IE.CODIGO_NATUREZA_OPERACAO AS INTEGER) IN (1501, 2501)
   AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO_EXPORTACAO" J
                    WHERE J.SEQUENCIAL_ITEM_PEDIDO = ?2 AND J.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
                      AND J.CODIGO_MATERIAL = IE.CODIGO_MATERIAL AND J.ID_ITEM_PEDIDO_EXPORTACAO <> ?3))") +
           (porChave ? " AND NE.SEQUENCIAL_NOTA_ENTRADA = ?4) N WHERE N.SALDO > 0"
                     : ") N WHERE N.SALDO > 0 ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA");
}

using Stmt = BareStmt;

Stmt Prepara(const std::string &sql)
{
    // Prepared on the data layer's own connection, so both sides read the same tables.
    return PreparaBare(data().db.session().handle(), sql.c_str());
}

void LigaBusca(sqlite3_stmt *s)
{
    // SQLITE_STATIC tells SQLite not to copy the text, which is right for a literal that lives as
    // long as the program. The positions follow ?1 to ?3 in SaldoBare.
    sqlite3_bind_text(s, 1, "0501", -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 2, 1);
    sqlite3_bind_int(s, 3, 0);
}

void PesquisaNotaEntradaBare(benchmark::State &state)
{
    // Prepared before the loop, so the measured time is binding, running and reading.
    Stmt busca = Prepara(SaldoBare(false));
    int linhas = 0;
    for (auto _ : state) {
        LigaBusca(busca.get());
        linhas = 0;
        while (sqlite3_step(busca.get()) == SQLITE_ROW) {
            ++linhas;
            // Asking for the text makes SQLite produce each column's value; stepping alone would
            // leave that work out of the comparison.
            for (int c = 0; c < sqlite3_column_count(busca.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(busca.get(), c));
        }
        // SQLite refuses new values on a statement that is still running, so it is reset before
        // the next pass binds again.
        sqlite3_reset(busca.get());
    }
    state.counters["rows"] = linhas;
    // The times can only be compared if both statements list the same number of rows.
    if (RowsOfTheSearch && linhas != RowsOfTheSearch)
        state.SkipWithError("the bare statement lists other rows");
}
BOLETIM_BENCHMARK("exportacao_item", PesquisaNotaEntradaBare)->Unit(benchmark::kMillisecond);

// Each typed key runs the statement again with its values bound; the
// session keeps the statement it prepared for the text, so it is prepared
// once here too.
void ChaveNotaEntradaBare(benchmark::State &state)
{
    Stmt chave = Prepara(SaldoBare(true));
    int achadas = 0;
    for (auto _ : state) {
        achadas = 0;
        for (int n = 0; n < Chaves; ++n) {
            LigaBusca(chave.get());
            // The same keys as ChaveNotaEntrada, bound to ?4, which LigaBusca leaves alone because
            // the search text lacks it.
            sqlite3_bind_int(chave.get(), 4, n * 10 + 1);
            // One step is enough: a first row means that the key was found, like the IsEmpty test
            // on the other side. The reset below then readies the statement for the next key.
            achadas += sqlite3_step(chave.get()) == SQLITE_ROW ? 1 : 0;
            sqlite3_reset(chave.get());
        }
    }
    state.counters["found"] = achadas;
}
BOLETIM_BENCHMARK("exportacao_item", ChaveNotaEntradaBare)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    // The window benchmark reaches the search form through this global pointer, so it has to be
    // set before the run.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    run.Run();
    std::printf(
        "%d inbound invoice items over %d invoices and %d materials, %d outbound exports, %d references; "
        "%d typed keys\n",
        ItensEntrada, Notas, Materiais, Exportados, Referencias, Chaves);
    // These strings are the benchmarks' function names and have to follow any renaming.
    run.PrintRatio("inbound-invoice search against its bare statement", "PesquisaNotaEntrada",
                   {"PesquisaNotaEntradaBare"});
    run.PrintRatio("typed invoice keys against the bare statement", "ChaveNotaEntrada",
                   {"ChaveNotaEntradaBare"});
    // The window is measured against two runs together, since it does both jobs: running the
    // statement and painting the page.
    run.PrintRatio("inbound-invoice search window's first page against its bare statement and Qt",
                   "PesquisaNotaEntradaJanela", {"PesquisaNotaEntradaBare", "PesquisaNotaEntradaPisoQt"},
                   1.5);
    return 0;
}
// The constructor runs at program start and registers Principal under the name used in this file's
// BOLETIM_BENCHMARK lines.
static const RegistroDeParte registro("exportacao_item", Principal);
