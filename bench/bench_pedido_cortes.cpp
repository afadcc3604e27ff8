// Product cuts of one customer: the pending cuts list of a customer with
// 2,000 pending cuts over 500 orders (the stock availability function read
// for every row), and bringing 200 of them back into an order, each against
// the bare statements on the SQLite handle in the same run (the join with
// the stock counted per row by one prepared statement; the recovery's
// reads and writes row by row in one transaction); and the cuts list window
// as the order record window's button opens it (made, both lists read, its
// first page painted, closed) against those bare statements with plain Qt
// painting the same cells.

#include "PedidoCadastros.h"
#include "PedidoCortes.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_DigitacaoPedidoListaCortesProdutos.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "U_RotinasBanco.h"

#include "TApplication.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The cuts are laid out by integer division: cut index i belongs to order i / 4 + 1, so indexes 0
// to 3 fall in order 1 and index 1999 in order 500. ListaPendentes and ListaCortesJanela check
// their row counts against the product of these two constants.
constexpr int Pedidos = 500;
constexpr int CortesPorPedido = 4;
constexpr int Cortes = Pedidos * CortesPorPedido;
// Must not exceed Produtos. The chosen cuts are the first ones by key, and cut index i holds
// product i % 200 + 1, so 200 of them cover products 1 to 200 once each. A 201st would repeat
// product 1 and be added to a row already in the order, and the row count checked after
// Recupera200 would no longer equal this number.
constexpr int Recuperados = 200;
constexpr int Produtos = 200;
constexpr int Materiais = 20;
// Order 501, the one after the last order with cuts. The statements of the recovery spell it out
// as 501 in their text, so a change to Pedidos has to be carried into them by hand.
constexpr int PedidoEditado = Pedidos + 1;
// Cut items are keyed above what the item sequence gives the recovered ones.
constexpr int PrimeiroItem = 1000000;

// The data all the benchmarks here share: one company, customer 100 owning every order, 200
// products with stock and 2,000 cuts waiting to be recovered. It is filled once, and the
// recoveries write into it.
struct CortesData : BenchDatabase
{
    CortesData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        InsereClienteERepresentante(db);
        db.setCompany(1);
        db.insertRows(
            "TELVO_VEN.PRODUTO",
            {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA"},
            Produtos, [](int i) {
                // Product index 0 gets key 1, code 1000 and material M0; index 20 gets material M0
                // again, so each material has ten products. The stock statement therefore needs
                // the product key as well as the material.
                return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                   text("Produto " + std::to_string(i + 1)),
                                   text("M" + std::to_string(i % Materiais)), text("UN")};
            });
        // Five boxes of every product in stock.
        db.insertRows("TELVO_PCP.CAIXA_ESTOQUE",
                      {"NUMERO_CAIXA", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_PRODUTO",
                       "PESO_LIQUIDO", "DATA_PRODUCAO", "SITUACAO"},
                      Produtos * 5, [](int i) {
                          // Boxes are dealt round the products: product 1 gets boxes 1, 201, 401,
                          // 601 and 801. Each weighs 2, so every product has a count of 5 and a
                          // weight of 10, and five boxes are enough to cover a cut of 3.
                          return testdb::Row{num(i + 1), num(1),
                                             num(1),     num(i % Produtos + 1),
                                             num(2),     testdb::date(2024, 5, 1),
                                             text("E")};
                      });
        // One order more than those holding cuts: the last row is the edited order, which gets no
        // items here and is filled by the recoveries.
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO"},
                      Pedidos + 1, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1), num(1), num(100), text("A")};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_ORIGINAL", "QUANTIDADE_CORTE",
                       "QUANTIDADE_RESGATADA", "PESO_MEDIO_ESTOQUE", "VALOR_UNITARIO", "EXPEDIDO",
                       "DATA_CORTE", "USUARIO_CORTE"},
                      Cortes, [](int i) {
                          // Each item is cut completely: ordered 3, cut 3, nothing left and
                          // nothing recovered, so 3 are pending. With a mean weight of 2 the list
                          // shows 6 as the pending weight. No discard date or user is given, since
                          // the pending statement leaves out items that have them.
                          return testdb::Row{num(PrimeiroItem + i + 1),
                                             num(i / CortesPorPedido + 1),
                                             num(i % Produtos + 1),
                                             text("U"),
                                             num(0),
                                             num(3),
                                             num(3),
                                             num(0),
                                             num(2),
                                             num(10),
                                             num(1),
                                             testdb::date(2024, 5, 20),
                                             text("TESTE")};
                      });
        Conecta();
    }

    // Runs a statement straight on the SQLite handle, past the query classes. Table names must be
    // in double quotes there, because prefix and table are one identifier with a dot in it;
    // unquoted, SQLite would take the prefix for the name of an attached database.
    void native(const char *sql) { ExecutaBare(db.session().handle(), sql); }
};

CortesData &data()
{
    // Built at the first call and kept to the end of the program. A recovery leaves its 200 cuts
    // with nothing pending, so a list read after it without a reset would find 1,800 rows; the
    // list benchmarks are registered ahead of the recoveries.
    static CortesData d;
    return d;
}

// Times the application's own statement through TQuery, reopened in every iteration and read to
// its end, field by field, so that the cost of fetching each value counts as it does in the bare
// version.
void ListaPendentes(benchmark::State &state)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(pedido::SqlCortesPendentes());
    int linhas = 0;
    for (auto _ : state) {
        q.Close();
        q.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(100));
        q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(PedidoEditado));
        q.ParamByName(QStringLiteral("LISTA_PEDIDOS"))->SetValue(Variant(0));
        q.Open();
        linhas = 0;
        for (; !q.Eof(); q.Next(), ++linhas)
            for (int c = 0; c < q.FieldCount(); ++c)
                benchmark::DoNotOptimize(q.Fields(c)->Value());
    }
    state.counters["rows"] = linhas;
    // The count is that of the last iteration, as it starts from zero each time. A list that came
    // back short would otherwise look fast.
    if (linhas != Cortes)
        state.SkipWithError("not every pending cut was listed");
}
BOLETIM_BENCHMARK("pedido_cortes", ListaPendentes)->Unit(benchmark::kMillisecond);

// ListaPendentesBare reads this by position: column 12 is the material and column 13 the product
// key, so a column added before them shifts both. Items in unit 'P' show the pending quantity
// itself as weight, others the quantity times the mean weight, rounded to three decimals. The cast
// sorts the text codes as numbers, which puts 999 before 1000.
const char *const PendentesBare =
    R"(SELECT 0, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA, PE.NUMERO_PEDIDO,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(IT.QUANTIDADE_CORTE, 0) - IFNULL(IT.QUANTIDADE_RESGATADA, 0)
            ELSE ROUND((IFNULL(IT.QUANTIDADE_CORTE, 0) - IFNULL(IT.QUANTIDADE_RESGATADA, 0)) * IT.PESO_MEDIO_ESTOQUE, 3) END,
       IFNULL(IT.QUANTIDADE_CORTE, 0) - IFNULL(IT.QUANTIDADE_RESGATADA, 0),
       IT.VALOR_UNITARIO, IT.DATA_CORTE, IT.USUARIO_CORTE, IT.JUSTIFICATIVA_CORTE, IT.SEQUENCIAL_ITEM_PEDIDO,
       PR.CODIGO_MATERIAL, PR.SEQUENCIAL_PRODUTO
  FROM "TELVO_VEN.ITEM_PEDIDO" IT
  JOIN "TELVO_VEN.PEDIDO" PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE PE.CODIGO_CLIENTE = ?1
   AND IT.DATA_DESCARTE IS NULL AND IT.USUARIO_DESCARTE IS NULL
   AND IFNULL(IT.QUANTIDADE_CORTE, 0) > 0
   AND IFNULL(IT.QUANTIDADE_CORTE, 0) - IFNULL(IT.QUANTIDADE_RESGATADA, 0) <> 0
 ORDER BY CAST(PR.CODIGO_PRODUTO AS REAL), IT.DATA_CORTE)";

// The stock of one product of a material in the company.
const char *const SaldoBare = R"(SELECT COUNT(C.NUMERO_CAIXA), IFNULL(SUM(C.PESO_LIQUIDO), 0)
  FROM "TELVO_VEN.PRODUTO" P JOIN "TELVO_PCP.CAIXA_ESTOQUE" C ON C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
 WHERE P.CODIGO_MATERIAL = ?1 AND P.SEQUENCIAL_PRODUTO = ?2 AND C.SITUACAO = 'E' AND C.CODIGO_EMPRESA = 1)";

using Stmt = BareStmt;

Stmt Prepara(const char *sql)
{
    // Prepares on the connection the query classes use too, so both sides of a comparison read the
    // same tables.
    return PreparaBare(data().db.session().handle(), sql);
}

// Runs the list once per iteration and the stock statement once for each of its rows, 2,000 times
// in all. Both are prepared outside the timed loop, so only binding, stepping and reading are
// measured.
void ListaPendentesBare(benchmark::State &state)
{
    Stmt lista = Prepara(PendentesBare);
    Stmt saldo = Prepara(SaldoBare);
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_bind_int(lista.get(), 1, 100);
        linhas = 0;
        while (sqlite3_step(lista.get()) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < sqlite3_column_count(lista.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(lista.get(), c));
            // The text belongs to the current row of the list and is gone at its next step or
            // reset. SQLITE_TRANSIENT makes SQLite take its own copy, so the stock statement does
            // not depend on that row.
            sqlite3_bind_text(saldo.get(), 1,
                              reinterpret_cast<const char *>(sqlite3_column_text(lista.get(), 12)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(saldo.get(), 2, sqlite3_column_int(lista.get(), 13));
            // Column 1 is the summed weight, 10 for every product here. An aggregate without GROUP
            // BY gives exactly one row, even for a product without boxes, where IFNULL turns the
            // missing sum into 0.
            while (sqlite3_step(saldo.get()) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_double(saldo.get(), 1));
            // A statement must be reset before it can be bound again, and the next row binds
            // another product.
            sqlite3_reset(saldo.get());
        }
        sqlite3_reset(lista.get());
    }
    state.counters["rows"] = linhas;
}
BOLETIM_BENCHMARK("pedido_cortes", ListaPendentesBare)->Unit(benchmark::kMillisecond);

// The discarded cuts of the customer, the window's second list.
const char *const DescartadosBare = R"(SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, PE.NUMERO_PEDIDO,
       IT.VALOR_UNITARIO, IT.DATA_DESCARTE, IT.USUARIO_DESCARTE, IT.SEQUENCIAL_ITEM_PEDIDO
  FROM "TELVO_VEN.ITEM_PEDIDO" IT
  JOIN "TELVO_VEN.PEDIDO" PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE PE.CODIGO_CLIENTE = ?1 AND IT.DATA_DESCARTE IS NOT NULL AND IT.USUARIO_DESCARTE IS NOT NULL
 ORDER BY CAST(PR.CODIGO_PRODUTO AS REAL), IT.DATA_DESCARTE DESC)";

// The record window the cuts list reads its order from, on the edited
// order; made once, never shown.
struct PedidoEditadoAberto
{
    // Declared before the window because members are destroyed in reverse order: the window's
    // MainTable points at this query, which must outlive it.
    std::unique_ptr<TQuery> cabecalho = std::make_unique<TQuery>();
    FormPtr<TF_DigitacaoPedidoDetalhe> janela{CreateForm<TF_DigitacaoPedidoDetalhe>(nullptr)};
    PedidoEditadoAberto()
    {
        cabecalho->DatabaseName = QStringLiteral("Data_Base");
        cabecalho->SQL->SetText(
            QStringLiteral("SELECT SEQUENCIAL_PEDIDO, CODIGO_CLIENTE FROM TELVO_VEN.PEDIDO "
                           "WHERE SEQUENCIAL_PEDIDO = %1")
                .arg(PedidoEditado));
        cabecalho->Open();
        janela->MainTable = cabecalho.get();
        // The global only borrows the window; janela keeps the ownership.
        F_DigitacaoPedidoDetalhe = janela.get();
    }
};

// Filled by the first window ListaCortesJanela opens and painted again by ListaCortesPisoQt, which
// has real cells to paint only if the window benchmark ran before it.
VisiblePage PaginaDosCortes;

// The cuts list as the record window's button shows it: made, both lists
// read as its show opens them, its first page painted by its own modal loop
// (before the hook runs; counted, so a run that painted nothing fails), then
// closed.
void ListaCortesJanela(benchmark::State &state)
{
    // Static because the library may call this function several times while it settles the number
    // of iterations; the record window is then made once, outside the timed loop.
    static PedidoEditadoAberto pedido;
    int linhas = 0;
    PaintCounter pinturas;
    // The hook holds references to linhas and pinturas, locals of this function, so it has to be
    // removed before the function returns. The cast inside is valid because the cuts list is the
    // only window shown modally while it is set.
    Application.SetModalHook([&](TForm *f) {
        auto &cortes = static_cast<TF_DigitacaoPedidoListaCortesProdutos &>(*f);
        linhas = cortes.Q_Pendentes->RecordCount();
        if (PaginaDosCortes.Rows.empty())
            PaginaDosCortes = CapturePage(*cortes.viewPendentes);
        // Ends the modal loop; without a result ShowModal would keep waiting for a user.
        f->SetModalResult(mrCancel);
    });
    for (auto _ : state) {
        FormPtr<TF_DigitacaoPedidoListaCortesProdutos> janela(
            CreateForm<TF_DigitacaoPedidoListaCortesProdutos>(pedido.janela.get()));
        F_DigitacaoPedidoListaCortesProdutos = janela.get();
        // Installed before the window is shown, or its first paint would go uncounted. The counter
        // is declared outside the loop and so outlives every window it watches.
        janela->viewPendentes->viewport()->installEventFilter(&pinturas);
        janela->ShowModal();
        // Cleared while the window still exists, as janela destroys it at the end of the iteration
        // and the global would be left dangling.
        F_DigitacaoPedidoListaCortesProdutos = nullptr;
    }
    Application.SetModalHook(nullptr);
    state.counters["rows"] = linhas;
    if (linhas != Cortes || PaginaDosCortes.Rows.empty())
        state.SkipWithError("the window did not list every pending cut");
    else if (pinturas.Paints < int(state.iterations()))
        state.SkipWithError("the window did not paint its list each time");
}
BOLETIM_BENCHMARK("pedido_cortes", ListaCortesJanela)->Unit(benchmark::kMillisecond);

void ListaDescartadosBare(benchmark::State &state)
{
    Stmt descartados = Prepara(DescartadosBare);
    for (auto _ : state) {
        sqlite3_bind_int(descartados.get(), 1, 100);
        while (sqlite3_step(descartados.get()) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(descartados.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(descartados.get(), c));
        sqlite3_reset(descartados.get());
    }
}
BOLETIM_BENCHMARK("pedido_cortes", ListaDescartadosBare)->Unit(benchmark::kMillisecond);

void ListaCortesPisoQt(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDosCortes));
}
BOLETIM_BENCHMARK("pedido_cortes", ListaCortesPisoQt)->Unit(benchmark::kMillisecond);

// Every cut pending again, the edited order empty, and the first 200 cuts
// (200 products, every one of them with stock) chosen under key 19.
void PreparaRecuperacao()
{
    // Without this the second iteration would find the chosen cuts already recovered, 3 of 3, and
    // nothing to bring back.
    data().native("UPDATE \"TELVO_VEN.ITEM_PEDIDO\" SET QUANTIDADE_RESGATADA = 0");
    data().native("DELETE FROM \"TELVO_VEN.ITEM_PEDIDO\" WHERE SEQUENCIAL_PEDIDO = 501");
    // Emptied before it is filled, so the keys of earlier iterations do not pile up under the same
    // key.
    LimpaClausulaIn(pedido::ChaveCortes);
    QList<Variant> chaves;
    // Keys 1000001 to 1000200: the cuts of orders 1 to 50, four from each.
    for (int i = 1; i <= Recuperados; ++i)
        chaves << Variant(PrimeiroItem + i);
    InsereClausulaIn(pedido::ChaveCortes, chaves);
}

void Recupera200(benchmark::State &state)
{
    MedeEntre(state, PreparaRecuperacao, [] { pedido::RecuperaCortes(data().database, PedidoEditado); }, {});
    // Looks at what the last recovery left, as the reset runs before a recovery and not after it.
    // Each cut has a product of its own, so 200 cuts make 200 new rows in the order.
    if (data().db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 501") != Recuperados)
        state.SkipWithError("the cuts were not brought back");
}
BOLETIM_BENCHMARK("pedido_cortes", Recupera200)->Unit(benchmark::kMillisecond);

void Recupera200Bare(benchmark::State &state)
{
    Stmt cortes = Prepara(
        R"(SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.QUANTIDADE_CORTE - IFNULL(IT.QUANTIDADE_RESGATADA, 0),
       IT.VALOR_UNITARIO, IT.TIPO_UNIDADE_MEDIDA, PR.CODIGO_MATERIAL
  FROM "TELVO.CLAUSULA_IN" C JOIN "TELVO_VEN.ITEM_PEDIDO" IT ON IT.SEQUENCIAL_ITEM_PEDIDO = C.NUMERO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE C.CHAVE = 19 ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO)");
    Stmt saldo = Prepara(SaldoBare);
    Stmt doPedido = Prepara(R"(SELECT SEQUENCIAL_ITEM_PEDIDO FROM "TELVO_VEN.ITEM_PEDIDO"
 WHERE SEQUENCIAL_PEDIDO = 501 AND SEQUENCIAL_PRODUTO = ?1 ORDER BY SEQUENCIAL_ITEM_PEDIDO)");
    Stmt aumenta = Prepara(R"(UPDATE "TELVO_VEN.ITEM_PEDIDO" SET QUANTIDADE = IFNULL(QUANTIDADE, 0) + ?1
 WHERE SEQUENCIAL_ITEM_PEDIDO = ?2)");
    Stmt insere = Prepara(
        R"(INSERT INTO "TELVO_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PEDIDO,
 QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (?1, ?2, 501, ?3, ?3, ?4, ?5))");
    Stmt resgate = Prepara(
        R"(UPDATE "TELVO_VEN.ITEM_PEDIDO" SET QUANTIDADE_RESGATADA = IFNULL(QUANTIDADE_RESGATADA, 0) + ?1
 WHERE SEQUENCIAL_ITEM_PEDIDO = ?2)");
    // New items count up from 100001, 200 per iteration, and must stay below 1000001, where the
    // keys of the cuts begin.
    int chave = 100000;
    for (auto _ : state) {
        // The reset rewrites every item and is no part of a recovery, so it stays off the clock.
        state.PauseTiming();
        PreparaRecuperacao();
        state.ResumeTiming();
        // One transaction for all 200 cuts; otherwise SQLite would commit each insert and update
        // by itself and the commits would swamp the rest.
        data().native("BEGIN");
        while (sqlite3_step(cortes.get()) == SQLITE_ROW) {
            const int item = sqlite3_column_int(cortes.get(), 0);
            const int produto = sqlite3_column_int(cortes.get(), 1);
            const double pendente = sqlite3_column_double(cortes.get(), 2);
            sqlite3_bind_text(saldo.get(), 1,
                              reinterpret_cast<const char *>(sqlite3_column_text(cortes.get(), 5)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(saldo.get(), 2, produto);
            sqlite3_step(saldo.get());
            // Column 0 is the number of boxes, not the weight the list reads from the same
            // statement.
            const double caixas = sqlite3_column_double(saldo.get(), 0);
            sqlite3_reset(saldo.get());
            // No more comes back than there are boxes: a pending 3 against 5 boxes brings 3, while
            // against 2 boxes it would bring 2 and leave 1 pending.
            const double trazido = std::min(pendente, caixas);
            sqlite3_bind_int(doPedido.get(), 1, produto);
            // A product already in the order has its quantity raised instead of getting a second
            // row. With this data the order starts empty and no product repeats, so every cut
            // takes the insert; the lookup is still paid for each one.
            if (sqlite3_step(doPedido.get()) == SQLITE_ROW) {
                sqlite3_bind_double(aumenta.get(), 1, trazido);
                sqlite3_bind_int(aumenta.get(), 2, sqlite3_column_int(doPedido.get(), 0));
                sqlite3_step(aumenta.get());
                sqlite3_reset(aumenta.get());
            } else {
                sqlite3_bind_int(insere.get(), 1, ++chave);
                sqlite3_bind_int(insere.get(), 2, produto);
                sqlite3_bind_double(insere.get(), 3, trazido);
                sqlite3_bind_double(insere.get(), 4, sqlite3_column_double(cortes.get(), 3));
                sqlite3_bind_text(insere.get(), 5, "U", -1, SQLITE_STATIC);
                sqlite3_step(insere.get());
                sqlite3_reset(insere.get());
            }
            // Not reset until here because the update above still reads the item's key from its
            // current row.
            sqlite3_reset(doPedido.get());
            // Recorded on the cut item, not on the row in the edited order: 0 + 3 recovered equals
            // the 3 cut, so the item drops out of the pending list.
            sqlite3_bind_double(resgate.get(), 1, trazido);
            sqlite3_bind_int(resgate.get(), 2, item);
            sqlite3_step(resgate.get());
            sqlite3_reset(resgate.get());
        }
        sqlite3_reset(cortes.get());
        data().native("COMMIT");
    }
}
BOLETIM_BENCHMARK("pedido_cortes", Recupera200Bare)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    // Builds the data before any benchmark starts, so that the first one does not pay for it.
    data();
    run.Run();
    std::printf(
        "%d pending cuts over %d orders of one customer, %d products with stock; %d cuts brought back\n",
        Cortes, Pedidos, Produtos, Recuperados);
    // The names must match the benchmark functions as registered. They carry no time suffix
    // because none of these benchmarks sets a minimum time.
    run.PrintRatio("pending cuts list against its bare statements", "ListaPendentes", {"ListaPendentesBare"});
    run.PrintRatio("recovery of 200 cuts against its bare statements", "Recupera200", {"Recupera200Bare"});
    run.PrintRatio("cuts list window against its bare statements and Qt", "ListaCortesJanela",
                   {"ListaPendentesBare", "ListaDescartadosBare", "ListaCortesPisoQt"}, 1.5);
    return 0;
}
// Made during static initialisation, so the part is registered before main runs. Principal is
// static, which lets other bench files define a function of the same name.
static const RegistroDeParte registro("pedido_cortes", Principal);
