// The release for invoicing of one re-invoicing order of BOLETIM_BENCH_ROWS
// received tags (5,000 unless set) in three products, and its undo: the
// record window's button (checks, question, release, the grid and header
// read again) and the unit of work alone through the data layer, each
// against the same writes run bare on the engine in the same run.

#include "BoletimLiberacao.h"

#include "TDatabase.h"

#include "BenchParte.h"
#include "BenchRun.h"
#include "RefaturamentoBench.h"
#include "RefaturamentoJanela.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// Sizes both the fixture and the work of every release and undo timed here. It is read once,
// before main, so changing the environment variable later in the run has no effect.
const int Tags = BenchSize("BOLETIM_BENCH_ROWS", 5000);

// Report 1 returns every tag to customer 2, received in batch 1 under the
// closed entry invoice 9; re-invoicing order 2 has items 11 to 13, one per
// product.
struct ReleaseData : BenchDatabase
{
    // The rows build a chain that the release statement walks: report item, reception line, stock
    // box, and then the item of order 2 with the box's product. A link left out makes its joins
    // select fewer tags or none, and the bare figures would then time almost nothing.
    ReleaseData()
    {
        using testdb::num;
        using testdb::text;
        refatbench::Mestres(db);
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        // The record window lists the report's orders by region.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
        // One number serves as order key, order number and customer, so order 2 belongs to
        // customer 2, the customer the report items name as CLIENTE_DESTINO_REFATURAMENTO.
        for (int pedido : {1, 2})
            db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"NUMERO_PEDIDO", num(pedido)},
                                           {"CODIGO_CLIENTE", num(pedido)},
                                           {"SITUACAO", text(pedido == 1 ? "F" : "E")}});
        refatbench::Boletim(db, true);
        // Product p is sold by item p of order 1, returned by report item p and invoiced again by
        // item 10 + p of order 2. A returned tag of product 3 therefore ends on order item 13,
        // found through the product alone.
        for (int p = 1; p <= 3; ++p) {
            db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(p)},
                                                {"SEQUENCIAL_PEDIDO", num(1)},
                                                {"SEQUENCIAL_PRODUTO", num(p)}});
            // The quantity matches the weight received. Tags weigh 18 to 24, 21 on average, and a
            // third of them fall to each product, so 5,000 tags give about 5,000 / 3 * 21 = 35,000
            // for each item, which is Tags * 7.
            db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(10 + p)},
                                                {"SEQUENCIAL_PEDIDO", num(2)},
                                                {"SEQUENCIAL_PRODUTO", num(p)},
                                                {"TIPO_UNIDADE_MEDIDA", text("P")},
                                                {"QUANTIDADE", num(Tags * 7)}});
            db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(p)},
                                                                {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                                {"SEQUENCIAL_PEDIDO", num(1)},
                                                                {"SEQUENCIAL_ITEM_PEDIDO", num(p)},
                                                                {"SEQUENCIAL_PRODUTO", num(p)},
                                                                {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)},
                                                                {"TIPO_DEVOLUCAO", num(2)},
                                                                {"CLIENTE_DESTINO_REFATURAMENTO", num(2)}});
        }
        db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", num(9)}, {"SITUACAO", text("F")}});
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", num(1)},
                                               {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                               {"SEQUENCIAL_NOTA_ENTRADA", num(9)}});
        // Each reception line enters its box into stock (the database's trigger).
        db.insertRows("TELVO_VEN.ITEM_LOTE_DEVOLUCAO",
                      {"ID_ITEM_LOTE_DEVOLUCAO", "ID_LOTE_DEVOLUCAO", "ID_BOLETIM_OCORRENCIA_DEV_ITEM",
                       "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA", "PESO", "QUANTIDADE", "DATA_PRODUCAO",
                       "CODIGO_ALMOXARIFADO"},
                      Tags, [](int i) {
                          // Report item and product come from the same i % 3, because report item
                          // p holds product p. Tag i = 4 gets key 5, report item 2, product 2, box
                          // 4100004 and weight 22, and its release goes to order item 12.
                          return testdb::Row{
                              num(i + 1),       num(1),          num(1 + i % 3), num(1 + i % 3),
                              num(4100000 + i), num(18 + i % 7), num(1),         testdb::date(2024, 5, 2),
                              num(10)};
                      });
        // Ties order 2 to report 1. The bare release selects nothing without this row, and the
        // bare undo finds the tags to delete through it, so neither statement removes it.
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(1)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                          {"SEQUENCIAL_PEDIDO", num(2)}});
        Conecta();
        // Both orders were inserted with this company.
        db.setCompany(1);
    }
};

// Built on the first call and then shared by all the benchmarks of this part, so each of them has
// to leave the report unreleased for the next. Principal calls it first to keep the loading out of
// the timings.
ReleaseData &data()
{
    static ReleaseData d;
    return d;
}

// What the release writes, on the engine: the tags with their keys numbered
// by the statement, each item's figures, the flags.
const char *const ReleaseBareSql = R"(
BEGIN IMMEDIATE;
INSERT INTO "TELVO_VEN.ITEM_PEDIDO_LOTE" (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO, NUMERO_CAIXA,
  DATA_PRODUCAO, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, QUANTIDADE, DATA_MOVIMENTACAO, IMPORTADO,
  ID_REGISTRO_ABATE_CAPOTE, ID_ITEM_PEDIDO_LOTE_CAPOTE, NOME_TERMINAL)
SELECT 900000 + ROW_NUMBER() OVER (), X.SEQUENCIAL_ITEM_PEDIDO, X.NUMERO_CAIXA, X.PESO, X.NUMERO_CAIXA,
       X.DATA_PRODUCAO, X.SEQUENCIAL_PRODUTO, X.CODIGO_ALMOXARIFADO, 1, 45432, 0, NULL, NULL, 'BENCH'
  FROM (SELECT LE.NUMERO_CAIXA, LE.PESO, LE.DATA_PRODUCAO, LE.SEQUENCIAL_PRODUTO, LE.CODIGO_ALMOXARIFADO,
               (SELECT MIN(IP.SEQUENCIAL_ITEM_PEDIDO) FROM "TELVO_VEN.ITEM_PEDIDO" IP
                 WHERE IP.SEQUENCIAL_PEDIDO = 2 AND IP.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO) SEQUENCIAL_ITEM_PEDIDO
          FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" I
          JOIN "TELVO_VEN.ITEM_LOTE_DEVOLUCAO" IL ON IL.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM
          JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_LOTE_DEVOLUCAO = IL.ID_ITEM_LOTE_DEVOLUCAO
         WHERE I.ID_BOLETIM_OCORRENCIA_DEV = 1 AND I.CLIENTE_DESTINO_REFATURAMENTO = 2
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.BOLETIM_PEDIDO_REFATURADO" B
                        WHERE B.ID_BOLETIM_OCORRENCIA_DEV = 1 AND B.SEQUENCIAL_PEDIDO = 2)) X
 WHERE X.SEQUENCIAL_ITEM_PEDIDO IS NOT NULL;
UPDATE "TELVO_VEN.ITEM_PEDIDO" SET
  QUANTIDADE_EXPEDIDO = (SELECT COUNT(*) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" T
                          WHERE T.SEQUENCIAL_ITEM_PEDIDO = "TELVO_VEN.ITEM_PEDIDO".SEQUENCIAL_ITEM_PEDIDO),
  QUANTIDADE_PESO = (SELECT IFNULL(SUM(T.PESO), 0) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" T
                      WHERE T.SEQUENCIAL_ITEM_PEDIDO = "TELVO_VEN.ITEM_PEDIDO".SEQUENCIAL_ITEM_PEDIDO),
  EXPEDIDO = 1
 WHERE SEQUENCIAL_PEDIDO = 2;
UPDATE "TELVO_VEN.PEDIDO" SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 2;
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" SET PENDENTE_REFATURAMENTO = 1
 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1 AND IFNULL(TIPO_REFATURAMENTO, ' ') <> 'A';
COMMIT;)";

// Picks the tags by order item and not by key, so it clears those numbered from 900001 by
// ReleaseBareSql as well as those GeraLiberacao writes. The deletion also frees these keys for the
// next bare release.
const char *const UndoBareSql = R"(
BEGIN IMMEDIATE;
DELETE FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM_PEDIDO
  FROM "TELVO_VEN.ITEM_PEDIDO" WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO
  FROM "TELVO_VEN.BOLETIM_PEDIDO_REFATURADO" WHERE ID_BOLETIM_OCORRENCIA_DEV = 1));
UPDATE "TELVO_VEN.ITEM_PEDIDO" SET QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0, EXPEDIDO = 0
 WHERE SEQUENCIAL_PEDIDO = 2;
UPDATE "TELVO_VEN.PEDIDO" SET EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 2;
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" SET PENDENTE_REFATURAMENTO = 0 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1;
COMMIT;)";

// Takes the steps around the measured one as SQL run on the engine, null where none is needed.
// Between them they must bring the database back to where the iteration began. The counter shows
// the fixture's size, not a count of rows written.
void Cada(benchmark::State &state, const char *antes, const std::function<void()> &medido, const char *depois)
{
    refatbench::Entre(state, data().db, antes, medido, depois);
    state.counters["tags"] = Tags;
}

// Null until Principal hands it to NaJanelaDoBoletim. ClicaLiberacao and the steps made by
// ComGrade use it unchecked, so they can run only once the window exists.
TF_BoletimOcorrenciaDetalhe *janela = nullptr;

// One handler both releases and undoes, depending on the state of the report. What a benchmark
// measures is therefore decided by the step that runs before the click.
void ClicaLiberacao()
{
    janela->b_Liberar_ExpedicaoClick(nullptr);
}

// Bare SQL, then the orders grid read again, as the window would show it.
std::function<void()> ComGrade(const char *sql)
{
    // Captures the pointer, not the text, so the SQL must outlive the returned function, as the
    // constants above do. The writes go past the window's query, which has to be closed and opened
    // to read them.
    return [sql] {
        refatbench::Nativo(data().db, sql);
        janela->Q_Pedido->Close();
        janela->Q_Pedido->Open();
    };
}

// The release button on the report, its question answered Yes.
void ReleaseButton(benchmark::State &state)
{
    // Needs no step before the click: the fixture starts unreleased, and the undo after each click
    // restores that state and the grid with it.
    MedeEntre(
        state, [] {}, ClicaLiberacao, ComGrade(UndoBareSql));
    state.counters["tags"] = Tags;
}
BOLETIM_BENCHMARK("boletim_liberacao", ReleaseButton)->Unit(benchmark::kMillisecond);

void Release(benchmark::State &state)
{
    Cada(
        state, nullptr,
        [] {
            // BENCH is also the terminal name ReleaseBareSql stores, so both ways write the same
            // text.
            boletim::GeraLiberacao({1, 2, 2, QStringLiteral("BENCH")});
        },
        UndoBareSql);
}
BOLETIM_BENCHMARK("boletim_liberacao", Release)->Unit(benchmark::kMillisecond);

void ReleaseBare(benchmark::State &state)
{
    // The floor for both ReleaseButton and Release, with the same undo after it, so all three
    // start from the same rows.
    Cada(
        state, nullptr, [] { refatbench::Nativo(data().db, ReleaseBareSql); }, UndoBareSql);
}
BOLETIM_BENCHMARK("boletim_liberacao", ReleaseBare)->Unit(benchmark::kMillisecond);

// The same button on the released report: its question, check and undo.
void UndoButton(benchmark::State &state)
{
    // The mirror of ReleaseButton: the bare release and the reread grid come first, so the click
    // meets a released report. The click is itself the undo and leaves nothing to restore.
    MedeEntre(state, ComGrade(ReleaseBareSql), ClicaLiberacao, [] {});
    state.counters["tags"] = Tags;
}
BOLETIM_BENCHMARK("boletim_liberacao", UndoButton)->Unit(benchmark::kMillisecond);

void Undo(benchmark::State &state)
{
    // Takes the report, not the order. The next iteration's bare release relies on this call
    // having removed the tags.
    Cada(
        state, ReleaseBareSql, [] { boletim::DesfazLiberacao(1); }, nullptr);
}
BOLETIM_BENCHMARK("boletim_liberacao", Undo)->Unit(benchmark::kMillisecond);

void UndoBare(benchmark::State &state)
{
    Cada(
        state, ReleaseBareSql, [] { refatbench::Nativo(data().db, UndoBareSql); }, nullptr);
}
BOLETIM_BENCHMARK("boletim_liberacao", UndoBare)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    // Runs the benchmarks with the record window open, in place of run.Run(), and gathers their
    // times in the reporter that the ratios below read.
    refatbench::NaJanelaDoBoletim(run.Reporter, janela, {});
    benchmark::Shutdown();
    std::printf("%d received tags in three products on one order\n", Tags);
    // The names are plain strings that must match the benchmark functions above, and the compiler
    // won't notice a renamed one. Button and unit of work share one floor, so the gap between
    // their ratios is the cost of the window: checks, question and rereading.
    run.PrintRatio("release button against the bare writes", "ReleaseButton", {"ReleaseBare"});
    run.PrintRatio("release of the order against the bare writes", "Release", {"ReleaseBare"});
    run.PrintRatio("undo button against the bare writes", "UndoButton", {"UndoBare"});
    run.PrintRatio("undo against the bare writes", "Undo", {"UndoBare"});
    return 0;
}
static const RegistroDeParte registro("boletim_liberacao", Principal);
