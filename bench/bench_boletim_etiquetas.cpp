// Tags picked for re-invoicing and their reception on an order of
// BOLETIM_BENCH_ROWS shipped boxes (5,000 unless set) in three products,
// driven through the record window as the user does, each step against its
// bare statements run straight on the engine in the same run:
// - the fill with the tag dialog opened, expanded and painted;
// - "Inverter Seleção" on every box, the save and the item creation;
// - the reception of every box and its undo.

#include "BoletimRecepcaoSQL.h"
#include "U_BoletimOcorrencia.h"
#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_BoletimOcorrenciaDetalheProdutoRefaturamento.h"
#include "U_BoletimOcorrenciaDetalheRecepcao.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ServerConnection.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "U_PesquisaGlobal5.h"
#include "cxGrid.h"

#include "BenchParte.h"
#include "BenchRun.h"
#include "RefaturamentoBench.h"
#include "RefaturamentoJanela.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// This one number sizes the order, the bare tick loop and the counters. With 5,000 boxes, ids run
// from 1 to 5000 and i % 3 shares them out as 1,667, 1,667 and 1,666 boxes for products 1, 2 and
// 3.
const int Boxes = BenchSize("BOLETIM_BENCH_ROWS", 5000);

using Clock = std::chrono::steady_clock;

// One database serves the whole run, so the benches depend on the state that they set themselves:
// Zera frees the boxes, and TudoNosItens then ties them to items for the reception benches. The
// ids chosen here (report 1, order 1, items 1 to 3, destination 1, stockroom 10) are repeated as
// literals in the bare statements and in the dialog handlers, so a change here has to be made
// there too.
struct TagData : BenchDatabase
{
    TagData()
    {
        using testdb::num;
        using testdb::text;
        refatbench::Mestres(db);
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.insert("TELVO_VEN.DESTINO_RECEPCAO_PRODUTO", {{"ID_DESTINO_RECEPCAO_PRODUTO", num(1)},
                                                         {"DESCRICAO", text("Câmara")},
                                                         {"ID_CAMARA", num(5)},
                                                         {"ATIVO", num(1)}});
        // Code 10 is what the Reception handler types, what Bloco passes and what ReceptionSql
        // writes as CODIGO_ALMOXARIFADO.
        db.insert("TELVO_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", num(10)},
                                             {"NOME", text("Devoluções")},
                                             {"CODIGO_EMPRESA", num(1)},
                                             {"ATIVO", num(1)}});
        refatbench::PedidoFaturado(db);
        // Order item p holds product p, and the bare statements reuse the order item's id as the
        // id of the report's item. Box weights run from 18 to 24, 21 on average, so a third of the
        // boxes weighs about Boxes * 7, or 35,000 for 5,000 boxes.
        for (int p = 1; p <= 3; ++p) {
            db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(p)},
                                                {"SEQUENCIAL_PEDIDO", num(1)},
                                                {"SEQUENCIAL_PRODUTO", num(p)},
                                                {"QUANTIDADE_EXPEDIDO", num(Boxes / 3)},
                                                {"QUANTIDADE_PESO", num(Boxes * 7)},
                                                {"VALOR_UNITARIO", num(18.9)}});
        }
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      Boxes, [](int i) {
                          // For i = 4 this makes box id 5 on order item 2, product 2, number
                          // 4100004, weight 22.
                          return testdb::Row{num(i + 1),       num(1 + i % 3),  num(1 + i % 3),
                                             num(4100000 + i), num(18 + i % 7), num(1)};
                      });
        db.insertRows("TELVO_PCP.LOTE_ENTRADA",
                      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "CODIGO_SIF", "PESO", "QUANTIDADE",
                       "SEQUENCIAL_PRODUTO", "ID_ITEM_PEDIDO_LOTE"},
                      Boxes, [](int i) {
                          // Entry i + 1 repeats the number, weight and product of shipped box i +
                          // 1 and points to it, one entry to a box. The joins through
                          // ID_ITEM_PEDIDO_LOTE therefore neither drop nor multiply boxes.
                          return testdb::Row{num(i + 1), num(4100000 + i), num(1234), num(18 + i % 7),
                                             num(1),     num(1 + i % 3),   num(i + 1)};
                      });
        refatbench::Boletim(db, false);
        Conecta();
        db.setCompany(1);
    }

    // The text goes to SQLite as it stands, which is why the statements quote a name such as
    // "TELVO_VEN.ITEM_PEDIDO" whole: there it is a single table name with a dot in it, not a
    // schema and a table. One text may hold several statements separated by semicolons.
    void native(const char *sql) { refatbench::Nativo(db, sql); }
};

// Built on the first call, which Principal makes before the benches run, so the fixture's inserts
// stay out of the timings.
TagData &data()
{
    static TagData d;
    return d;
}

// Null until Principal hands it to NaJanelaDoBoletim; the benches use it from inside that call.
// Nothing here deletes it.
TF_BoletimOcorrenciaDetalhe *janela = nullptr;
// What the next modal window (a dialog of the record window) does.
std::function<void(TForm &)> noDialogo;

// Every box free, no item, no reception.
const char *const Zera = R"(
DELETE FROM "TELVO_VEN.ITEM_LOTE_DEVOLUCAO";
DELETE FROM "TELVO_VEN.LOTE_DEVOLUCAO";
UPDATE "TELVO_VEN.ITEM_PEDIDO_LOTE" SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = NULL;
DELETE FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM";
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" SET RECEPCAO_FISICA = 0;)";

// Every box in one item per product, as a save of all of them leaves them.
const char *const TudoNosItens = R"(
INSERT INTO "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV,
  SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_MOTIVO_DEVOLUCAO_VENDA, TIPO_DEVOLUCAO,
  CLIENTE_DESTINO_REFATURAMENTO, PESO, QUANTIDADE)
SELECT SEQUENCIAL_ITEM_PEDIDO, 1, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, 1, 1, 2, 2, 0, 0
  FROM "TELVO_VEN.ITEM_PEDIDO";
UPDATE "TELVO_VEN.ITEM_PEDIDO_LOTE" SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = SEQUENCIAL_ITEM_PEDIDO;)";

// The bare statements of each step (the same statements, keys numbered by
// the statement where the module's take a sequence's next value per row).
const char *const FillBare = R"(
DELETE FROM "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO";
INSERT INTO "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO" (ID_BOLETIM_OCORRENCIA_DEV, ID_BOLETIM_OCORRENCIA_DEV_ITEM,
  SEQUENCIAL_PRODUTO, ID_LOTE_ENTRADA, CODIGO_MOTIVO_DEVOLUCAO, CODIGO_CLIENTE_DESTINO, SELECIONADO)
SELECT 1, NULL, T.SEQUENCIAL_PRODUTO, LE.ID_LOTE_ENTRADA, 1, NULL, 0
  FROM "TELVO_VEN.ITEM_PEDIDO" IP
  JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" T ON T.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
  JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE
 WHERE IP.SEQUENCIAL_PEDIDO = 1 AND T.ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NULL
   AND NOT EXISTS (SELECT 1 FROM "TELVO_PCP.LOTE_ENTRADA" R
     JOIN "TELVO_VEN.ITEM_LOTE_DEVOLUCAO" IL ON IL.ID_ITEM_LOTE_DEVOLUCAO = R.ID_ITEM_LOTE_DEVOLUCAO
     JOIN "TELVO_VEN.LOTE_DEVOLUCAO" L ON L.ID_LOTE_DEVOLUCAO = IL.ID_LOTE_DEVOLUCAO
     JOIN "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" B ON B.ID_BOLETIM_OCORRENCIA_DEV = L.ID_BOLETIM_OCORRENCIA_DEV
    WHERE R.NUMERO_CAIXA = LE.NUMERO_CAIXA AND B.SEQUENCIAL_PEDIDO = 1);)";

// The fill leaves the destination customer null, so an inner join to CLIENTE would drop those
// rows; hence the left join. A row without a reason counts as 99 and stays out of the list for
// reason 1, which is the reason FillBare writes. NVL is not one of SQLite's built-in functions, so
// this needs a connection on which it is registered.
const char *const ListBare = R"(SELECT W.ID_BOLETIM_OCORRENCIA_DEV, W.ID_BOLETIM_OCORRENCIA_DEV_ITEM,
  W.SEQUENCIAL_PRODUTO, W.CODIGO_MOTIVO_DEVOLUCAO, W.CODIGO_CLIENTE_DESTINO, W.SELECIONADO, P.CODIGO_PRODUTO,
  P.DESCRICAO, LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.DATA_PRODUCAO, LE.DATA_VALIDADE, LE.PESO, LE.CODIGO_SIF,
  M.DESCRICAO, C.RAZAO_SOCIAL
  FROM "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO" W
  JOIN "TELVO_VEN.PRODUTO" P ON P.SEQUENCIAL_PRODUTO = W.SEQUENCIAL_PRODUTO
  JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA
  LEFT JOIN "TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA" M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = W.CODIGO_MOTIVO_DEVOLUCAO
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = W.CODIGO_CLIENTE_DESTINO
 WHERE W.ID_BOLETIM_OCORRENCIA_DEV = 1 AND W.ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NULL
   AND NVL(W.CODIGO_MOTIVO_DEVOLUCAO, 99) = 1
 ORDER BY P.CODIGO_PRODUTO, LE.NUMERO_CAIXA)";

// The save's writes: the ticks one by one, reason and customer, the items
// made, the boxes linked and the items' sums.
const char *const ItemsBare = R"(
UPDATE "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO" SET CODIGO_MOTIVO_DEVOLUCAO = 1, CODIGO_CLIENTE_DESTINO = 2
 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1 AND SELECIONADO = 1;
INSERT INTO "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV,
  SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, VALOR_UNITARIO, SEQUENCIAL_PEDIDO, CODIGO_MOTIVO_DEVOLUCAO_VENDA,
  SEQUENCIAL_ITEM_PEDIDO, TIPO_DEVOLUCAO, CLIENTE_DESTINO_REFATURAMENTO)
SELECT DISTINCT IP.SEQUENCIAL_ITEM_PEDIDO, 1, IP.SEQUENCIAL_PRODUTO, 0, 0, IP.VALOR_UNITARIO, 1, 1,
  IP.SEQUENCIAL_ITEM_PEDIDO, 2, 2
  FROM "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO" W
  JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA
  JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" T ON T.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE
  JOIN "TELVO_VEN.ITEM_PEDIDO" IP ON IP.SEQUENCIAL_ITEM_PEDIDO = T.SEQUENCIAL_ITEM_PEDIDO
 WHERE W.SELECIONADO = 1;
UPDATE "TELVO_VEN.ITEM_PEDIDO_LOTE" SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = SEQUENCIAL_ITEM_PEDIDO
 WHERE ID_ITEM_PEDIDO_LOTE IN (SELECT LE.ID_ITEM_PEDIDO_LOTE FROM "TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO" W
   JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA WHERE W.SELECIONADO = 1);
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" SET
  PESO = (SELECT SUM(T.PESO) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" T
           WHERE T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM".ID_BOLETIM_OCORRENCIA_DEV_ITEM),
  QUANTIDADE = (SELECT SUM(T.QUANTIDADE) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" T
           WHERE T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM".ID_BOLETIM_OCORRENCIA_DEV_ITEM);)";

// The first and third branches test the same GRUPO_PRODUTO condition in opposite senses, so a
// linked box falls into just one of them: the first keeps the shipped product, the third takes the
// lot entry's. The second adds boxes that point to a linked box through ID_ITEM_PEDIDO_LOTE_CAPOTE
// and share its number. UNION removes duplicates before ROW_NUMBER numbers the lines, from 900001
// to 905000 for 5,000 lines. The keys are fixed, so an earlier reception has to be undone before
// this runs again.
const char *const ReceptionSql = R"(
BEGIN IMMEDIATE;
INSERT INTO "TELVO_VEN.LOTE_DEVOLUCAO" (ID_LOTE_DEVOLUCAO, DATA, ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE,
  DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO, GERADO_AUTOMATICAMENTE) VALUES (900000, 45432, 1, 1, 45432, 'TESTE', 1);
INSERT INTO "TELVO_VEN.ITEM_LOTE_DEVOLUCAO" (ID_ITEM_LOTE_DEVOLUCAO, ID_LOTE_DEVOLUCAO,
  ID_BOLETIM_OCORRENCIA_DEV_ITEM, SEQUENCIAL_PRODUTO, PESO, NUMERO_CAIXA, CODIGO_SIF, DATA_PRODUCAO, QUANTIDADE,
  TARA_TOTAL, TARA_EMBALAGEM, TARA_CAIXA, CODIGO_MOTIVO_DEVOLUCAO_VENDA, FORMA_ENTRADA, ID_DESTINO_DEVOLUCAO,
  CODIGO_ALMOXARIFADO)
SELECT 900000 + ROW_NUMBER() OVER (), 900000, X.* FROM (
  SELECT I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, T.SEQUENCIAL_PRODUTO, T.PESO, LE.NUMERO_CAIXA, LE.CODIGO_SIF,
         LE.DATA_PRODUCAO, LE.QUANTIDADE, LE.TARA_TOTAL, LE.TARA_EMBALAGEM, LE.TARA_CAIXA,
         I.CODIGO_MOTIVO_DEVOLUCAO_VENDA, 'L', 1, 10
    FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" I
    JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" T ON T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM
    JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE
   WHERE I.ID_BOLETIM_OCORRENCIA_DEV = 1
     AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.GRUPO_PRODUTO" G
                      WHERE G.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO AND G.PRODUTO_SUBSTITUIDO = LE.SEQUENCIAL_PRODUTO)
  UNION
  SELECT I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, A.SEQUENCIAL_PRODUTO, A.PESO, LE.NUMERO_CAIXA, LE.CODIGO_SIF,
         LE.DATA_PRODUCAO, LE.QUANTIDADE, LE.TARA_TOTAL, LE.TARA_EMBALAGEM, LE.TARA_CAIXA,
         I.CODIGO_MOTIVO_DEVOLUCAO_VENDA, 'L', 1, 10
    FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" I
    JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" T ON T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM
    JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE
    JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" A ON A.ID_ITEM_PEDIDO_LOTE_CAPOTE = T.ID_ITEM_PEDIDO_LOTE
         AND A.NUMERO_CAIXA = T.NUMERO_CAIXA
   WHERE I.ID_BOLETIM_OCORRENCIA_DEV = 1
     AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.GRUPO_PRODUTO" G
                      WHERE G.SEQUENCIAL_PRODUTO = A.SEQUENCIAL_PRODUTO AND G.PRODUTO_SUBSTITUIDO = LE.SEQUENCIAL_PRODUTO)
  UNION
  SELECT I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, LE.SEQUENCIAL_PRODUTO, T.PESO, LE.NUMERO_CAIXA, LE.CODIGO_SIF,
         LE.DATA_PRODUCAO, LE.QUANTIDADE, LE.TARA_TOTAL, LE.TARA_EMBALAGEM, LE.TARA_CAIXA,
         I.CODIGO_MOTIVO_DEVOLUCAO_VENDA, 'L', 1, 10
    FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM" I
    JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" T ON T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = I.ID_BOLETIM_OCORRENCIA_DEV_ITEM
    JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE
   WHERE I.ID_BOLETIM_OCORRENCIA_DEV = 1
     AND EXISTS (SELECT 1 FROM "TELVO_VEN.GRUPO_PRODUTO" G
                  WHERE G.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO AND G.PRODUTO_SUBSTITUIDO = LE.SEQUENCIAL_PRODUTO)) X;
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" SET RECEPCAO_FISICA = 1 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1;
COMMIT;)";

// The lines are found through their lot, so they go first; with the lot already deleted, the
// subquery would find nothing and the lines would stay behind. Items and box links are left alone,
// which brings the report back to the state TudoNosItens made, ready for another reception.
const char *const UndoBare = R"(
BEGIN IMMEDIATE;
DELETE FROM "TELVO_VEN.ITEM_LOTE_DEVOLUCAO" WHERE ID_LOTE_DEVOLUCAO IN
  (SELECT ID_LOTE_DEVOLUCAO FROM "TELVO_VEN.LOTE_DEVOLUCAO" WHERE ID_BOLETIM_OCORRENCIA_DEV = 1);
DELETE FROM "TELVO_VEN.LOTE_DEVOLUCAO" WHERE ID_BOLETIM_OCORRENCIA_DEV = 1;
UPDATE "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" SET RECEPCAO_FISICA = 0 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1;
COMMIT;)";

// Gives fractional seconds, the unit SetIterationTime expects. The steady clock does not jump when
// the system time is adjusted.
double Segundos(Clock::time_point inicio)
{
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

// The add button: the fill, the work list and the tag dialog shown,
// expanded and painted.
void FillAndOpen(benchmark::State &state)
{
    // Once is enough here: the loop opens the dialog and leaves it without saving, so the boxes
    // stay free for the next fill.
    data().native(Zera);
    int linhas = 0;
    for (auto _ : state) {
        Clock::time_point inicio = Clock::now();
        // The handler runs while b_adicionaClick is still waiting on the modal dialog, so the time
        // has to be taken in here. It holds references to locals of this iteration, so a bench
        // that opens a dialog must set its own handler first and not rely on one left by another
        // bench.
        noDialogo = [&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProdutoRefaturamento &>(f);
            // grab() renders the dialog into a pixmap before it returns, so layout and painting
            // fall inside the measured time and do not wait for a later paint event.
            benchmark::DoNotOptimize(d.grab());
            linhas = d.cxGrid1DBTableEtiqueta->RowCount();
            state.SetIterationTime(Segundos(inicio));
            // Pressed after the time is set, so closing the dialog and the return to the record
            // window are not counted.
            d.B_Sair->Click();
        };
        janela->b_adicionaClick(janela->b_adiciona);
    }
    state.counters["rows"] = linhas;
}
// UseManualTime makes the library report the time given to SetIterationTime and adds
// "/manual_time" to the bench's name. Principal looks the result up under that longer name.
BOLETIM_BENCHMARK("boletim_etiquetas", FillAndOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void FillAndOpenBare(benchmark::State &state)
{
    // No reset is needed inside the loop: FillBare empties the work table before filling it and
    // does not touch the boxes.
    data().native(Zera);
    sqlite3 *h = data().db.session().handle();
    for (auto _ : state) {
        data().native(FillBare);
        sqlite3_stmt *s = nullptr;
        // Prepared and finalized inside the loop, so compiling the list statement is part of the
        // bare time.
        sqlite3_prepare_v2(h, ListBare, -1, &s, nullptr);
        // Reading the 16 columns as text makes the engine fetch and convert each value, as a
        // reader of the list would need, instead of only stepping over the rows.
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BOLETIM_BENCHMARK("boletim_etiquetas", FillAndOpenBare)->Unit(benchmark::kMillisecond);

// "Inverter Seleção" on every box, the customer typed, "Grava": the ticks
// written, reason and customer set, the items made. `comInversao` times the
// inversion too; without it only the save's writes are timed.
void InverteEGrava(benchmark::State &state, bool comInversao)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Needed in each iteration, because the save ties the boxes to items and a fill takes only
        // boxes that have none.
        data().native(Zera);
        state.ResumeTiming();
        noDialogo = [&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProdutoRefaturamento &>(f);
            // The clock starts with the dialog already open, so the fill and the opening, which
            // FillAndOpen measures, are left out.
            Clock::time_point inicio = Clock::now();
            d.b_InverterSelecao->Click();
            d.Edt_Cliente->SetText(QStringLiteral("2"));
            // Restarting the clock here drops the inversion and the typing of the customer, though
            // both still have to happen: the save needs ticked boxes and customer 2, the one
            // ItemsBare writes.
            if (!comInversao)
                inicio = Clock::now();
            d.B_GravaClick(d.B_Grava);
            state.SetIterationTime(Segundos(inicio));
        };
        janela->b_adicionaClick(janela->b_adiciona);
    }
    // Zera runs at the start of an iteration and not at its end, so the last save's items are
    // still there to count: 3 when boxes of all three products were saved.
    state.counters["items"] = double(data().db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"));
}

void InvertAndSave(benchmark::State &state)
{
    InverteEGrava(state, true);
}
BOLETIM_BENCHMARK("boletim_etiquetas", InvertAndSave)->UseManualTime()->Unit(benchmark::kMillisecond);

void SaveWrites(benchmark::State &state)
{
    InverteEGrava(state, false);
}
BOLETIM_BENCHMARK("boletim_etiquetas", SaveWrites)->UseManualTime()->Unit(benchmark::kMillisecond);

void InvertAndSaveBare(benchmark::State &state)
{
    sqlite3 *h = data().db.session().handle();
    for (auto _ : state) {
        state.PauseTiming();
        data().native(Zera);
        // Zera does not clear the work table; FillBare does, then adds one unticked row per free
        // box for the loop below to tick.
        data().native(FillBare);
        state.ResumeTiming();
        // One transaction holds the ticks; in autocommit, each of the 5,000 updates would be
        // committed separately.
        data().native("BEGIN IMMEDIATE");
        sqlite3_stmt *s = nullptr;
        // Compiled once and run with new values for each box, so the loop measures the updates and
        // not the parsing.
        sqlite3_prepare_v2(h,
                           "UPDATE \"TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO\" SET SELECIONADO = ?1 "
                           "WHERE ID_LOTE_ENTRADA = ?2",
                           -1, &s, nullptr);
        // The fixture numbers its lot entries from 1 to Boxes, so counting through the ids ticks
        // the whole list. The entry id is condition enough, since FillBare leaves only report 1's
        // rows in the table.
        for (int i = 1; i <= Boxes; ++i) {
            sqlite3_bind_int(s, 1, 1);
            sqlite3_bind_int(s, 2, i);
            sqlite3_step(s);
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        data().native("COMMIT");
        // The order inside ItemsBare matters: DISTINCT reduces the ticked boxes to one item per
        // order item, then the boxes are linked, and only then can the sums follow the links. With
        // 5,000 boxes of quantity 1, the three items end with quantities 1,667, 1,667 and 1,666.
        data().native(ItemsBare);
    }
}
BOLETIM_BENCHMARK("boletim_etiquetas", InvertAndSaveBare)->Unit(benchmark::kMillisecond);

// Each iteration times `medido` on the report whose boxes are all in its
// items; `antes` and `depois` (native, untimed) receive it or undo it.
void CadaRecepcao(benchmark::State &state, const char *antes, const std::function<void()> &medido,
                  const char *depois)
{
    // Has to come before TudoNosItens, which inserts items under the fixed ids 1 to 3 and needs
    // them free.
    data().native(Zera);
    data().native(TudoNosItens);
    // Whatever pair a caller passes must cancel out, because the setup above runs only once: a
    // measured reception is followed by UndoBare, and a measured undo is preceded by ReceptionSql.
    // A null stands for the side with nothing to do.
    refatbench::Entre(state, data().db, antes, medido, depois);
}

// A reception block as the window sends it, through the data layer.
void Bloco(const QString &sql, bool gera)
{
    // Made anew on each call, so setting up the query and its parameters counts in the block's
    // time.
    TQuery bloco;
    bloco.DatabaseName = QStringLiteral("Data_Base");
    bloco.SQL->SetText(sql);
    bloco.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
    // Only the generating block takes these parameters; for the undo the report's id is enough.
    // The values match the literals in ReceptionSql, so both write the same customer, destination
    // and stockroom.
    if (gera) {
        for (const char *n : {"CODIGO_CLIENTE", "ID_DESTINO_DEVOLUCAO"})
            bloco.ParamByName(QString::fromLatin1(n))->SetAsFloat(1);
        bloco.ParamByName(QStringLiteral("CODIGO_ALMOXARIFADO"))->SetAsFloat(10);
        // Passed as null: this reception has no entry invoice, and ReceptionSql names none either.
        bloco.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->Clear();
    }
    bloco.ExecSQL();
}

// Reception and Undo share this click. Which of the two it performs depends on whether the report
// is already received, so the state prepared by CadaRecepcao decides what is measured.
void ClicaRecepcao()
{
    janela->b_RecepcaoFisicaClick(janela->b_RecepcaoFisica);
}

// The reception button with its question and dialog, every box received.
void Reception(benchmark::State &state)
{
    // Set once for all iterations, which works because it captures nothing. Destination 1 and
    // stockroom 10 are the rows the fixture made.
    noDialogo = [](TForm &f) {
        auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
        d.EdtDestino->SetText(QStringLiteral("1"));
        d.edtAlmoxarifado->SetText(QStringLiteral("10"));
        d.SpeedButton2Click(d.SpeedButton2);
    };
    CadaRecepcao(state, nullptr, ClicaRecepcao, UndoBare);
    // The configured number of boxes, not a count read back from the reception lines.
    state.counters["lines"] = Boxes;
}
BOLETIM_BENCHMARK("boletim_etiquetas", Reception)->Unit(benchmark::kMillisecond);

// Stands between the other two reception benches: it skips the window's question and dialog but
// still goes through TQuery. Against Reception it shows the cost of the window, against
// ReceptionBare that of the data layer.
void ReceptionBlock(benchmark::State &state)
{
    CadaRecepcao(
        state, nullptr, [] { Bloco(boletim::SqlGeraRecepcao(), true); }, UndoBare);
}
BOLETIM_BENCHMARK("boletim_etiquetas", ReceptionBlock)->Unit(benchmark::kMillisecond);

void ReceptionBare(benchmark::State &state)
{
    CadaRecepcao(
        state, nullptr, [] { data().native(ReceptionSql); }, UndoBare);
}
BOLETIM_BENCHMARK("boletim_etiquetas", ReceptionBare)->Unit(benchmark::kMillisecond);

// The same button on a received report: its question, checks and undo.
void Undo(benchmark::State &state)
{
    // ReceptionSql runs natively before each click, so the button finds a received report; the
    // click itself restores the starting state, and nothing has to follow.
    CadaRecepcao(state, ReceptionSql, ClicaRecepcao, nullptr);
}
BOLETIM_BENCHMARK("boletim_etiquetas", Undo)->Unit(benchmark::kMillisecond);

void UndoBlock(benchmark::State &state)
{
    CadaRecepcao(
        state, ReceptionSql, [] { Bloco(boletim::SqlDesfazRecepcao(), false); }, nullptr);
}
BOLETIM_BENCHMARK("boletim_etiquetas", UndoBlock)->Unit(benchmark::kMillisecond);

// Measures the same text that the reception benches use as their untimed reset, so a change to
// UndoBare affects both.
void UndoBareRun(benchmark::State &state)
{
    CadaRecepcao(
        state, ReceptionSql, [] { data().native(UndoBare); }, nullptr);
}
BOLETIM_BENCHMARK("boletim_etiquetas", UndoBareRun)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    // The benches run inside the record window of report 1; its dialogs do
    // what each bench sets.
    refatbench::NaJanelaDoBoletim(run.Reporter, janela, [](TForm &f) {
        // The handler is looked up as each dialog opens, so a bench can replace it during the run.
        // The test is needed because calling an empty std::function throws.
        if (noDialogo)
            noDialogo(f);
    });
    benchmark::Shutdown();
    std::printf("%d shipped boxes in three products\n", Boxes);
    // The names must match the registered ones, with "/manual_time" only for the benches that use
    // manual time. No ratio here is given an aim, so they are printed for information.
    run.PrintRatio("fill, open and expand against the bare fill and list", "FillAndOpen/manual_time",
                   {"FillAndOpenBare"});
    run.PrintRatio("invert, save and items against the bare writes", "InvertAndSave/manual_time",
                   {"InvertAndSaveBare"});
    // Uses the same bare run as the line above, whose time includes the single ticks, because the
    // save writes the ticks too.
    run.PrintRatio("save's writes against the bare writes", "SaveWrites/manual_time", {"InvertAndSaveBare"});
    run.PrintRatio("reception button against the bare statements", "Reception", {"ReceptionBare"});
    run.PrintRatio("reception block against the bare statements", "ReceptionBlock", {"ReceptionBare"});
    run.PrintRatio("undo button against the bare statements", "Undo", {"UndoBareRun"});
    run.PrintRatio("undo block against the bare statements", "UndoBlock", {"UndoBareRun"});
    return 0;
}
// Registers Principal during static initialization, under the same part name that the
// BOLETIM_BENCHMARK lines above give.
static const RegistroDeParte registro("boletim_etiquetas", Principal);
