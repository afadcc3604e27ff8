// Price releases of one company (BOLETIM_BENCH_ROWS, 300,000 by default):
// the release list opened on the company and its first page painted,
// against the bare list statement read as deep plus a plain Qt table painting
// the same cells (QtFloor.h); and the hand-over of an order item to the
// release window (the item's release looked up, the list opened for the
// company, the release located and the record window shown on it), against
// the bare list statement read to the located row plus the lookup on the
// SQLite handle in the same run. The hand-over runs five times: the first
// run of a process also pays for the memory the list's 300,000 records take
// (the bare read keeps none), the others read into that memory again.

#include "LiberacaoPrecoSQL.h"
#include "U_LiberacaoPreco.h"
#include "U_LiberacaoPrecoDetalhe.h"

#include "ModuleQuery.h"
#include "ServerConnection.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "ExtCtrls.h"

#include "BareSqlite.h"
#include "PaginaLista.h"
#include "BenchParte.h"
#include "RatioReporter.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Text that is not a number becomes 0 in atoi, and std::max lifts that, like any negative number,
// to 1. Release 1 therefore exists whatever is set, and the hand-over depends on it.
int Liberacoes()
{
    const char *n = std::getenv("BOLETIM_BENCH_ROWS");
    return n ? std::max(1, std::atoi(n)) : 300000;
}

// Releases go round these products, so with the default 300,000 each product has 600, and product
// 1 has releases 1, 501, 1001 and so on.
constexpr int ProdutosLiberados = 500;

// Client 100 (entity code 900) of agent 20 (entity 700), table 1 and
// product 1 to 500; release 1 is the oldest, bound to order item 55.
struct LiberacoesData
{
    // `db` is declared before `database`, so it is built first and destroyed last, after the
    // connection object it adopts.
    testdb::TestDatabase db;
    TDatabase database;
    int total = Liberacoes();
    LiberacoesData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        db.setCompany(1);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Alfa")}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        // Two entities, one for the customer (id 500, code 900) and one for the agent (id 501,
        // code 700). The list joins the entity table once for each of them.
        for (auto [id, codigo] : {std::pair{500, 900}, std::pair{501, 700}})
            db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)},
                                             {"CODIGO_ENTIDADE", num(codigo)},
                                             {"FANTASIA", text("Entidade")},
                                             {"ATIVA", num(1)}});
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)}, {"ID_ENTIDADE", num(500)}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(501)}});
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"DESCRICAO", text("Tabela")},
                                             {"TIPO_PRECO", text("UN")}});
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO"},
                      ProdutosLiberados, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                             text("Produto " + std::to_string(i + 1))};
                      });
        // Each thousand releases share a due date, starting at 1 January 2023, so the default
        // 300,000 cover 300 days. The list sorts by date and then key, both descending, which puts
        // release 1 on the last row. Only release 1 is tied to an order item; the others are open
        // to any.
        db.insertRows("TELVO_VEN.LIBERACAO_PRECO",
                      {"ID_LIBERACAO_PRECO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                       "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO_ANTERIOR", "PRECO_LIBERADO",
                       "DATA_VENCIMENTO", "SEQUENCIAL_ITEM_PEDIDO"},
                      total, [](int i) {
                          return testdb::Row{
                              num(i + 1),
                              num(1),
                              num(100),
                              num(20),
                              num(1),
                              num(i % ProdutosLiberados + 1),
                              num(10),
                              num(9.5),
                              dbserver::Value::fromDate(TDateTime::EncodeDate(2023, 1, 1).Days() + i / 1000),
                              i == 0 ? num(55) : dbserver::Value::null()};
                      });
        // Done after the inserts, so that the statistics describe the full tables and the query
        // planner does not choose its joins for empty ones.
        db.session().gatherStatistics();
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }
};

// Built on the first call, made by Principal before the list is shown.
LiberacoesData &data()
{
    static LiberacoesData d;
    return d;
}

// Returns the pointer itself, not the form, so that Principal can destroy the form while the
// QApplication still exists. Left to the static's own destructor, the form would outlive it.
FormPtr<TF_LiberacaoPreco> &lista()
{
    static FormPtr<TF_LiberacaoPreco> l(CreateForm<TF_LiberacaoPreco>(nullptr));
    return l;
}

// What the list reads and shows of its first page, taken in main from the
// list shown.
ListPage pagina;

// Runs once before the benchmarks and leaves in `pagina` what the bare read and the Qt floor are
// measured by. The size comes first because it decides how many rows fit; the paint comes before
// the page is taken, so that the list has read what it needs to show.
void MostraLista()
{
    TF_LiberacaoPreco &l = *lista();
    l.resize(1280, 800);
    l.Show();
    l.grab();
    pagina = TakeListPage(*l.MainTable, *l.DBGrid1);
}

void PrimeiraPagina(benchmark::State &state)
{
    TF_LiberacaoPreco &l = *lista();
    for (auto _ : state) {
        // Chooses company 1 as a user would in the combo box; the click on the button then opens
        // the list again on each turn.
        l.DBLookupComboBox1->SetKeyValue(1.0);
        l.B_LocalizaClick(l.B_Localiza);
        benchmark::DoNotOptimize(l.grab());
    }
}
BOLETIM_BENCHMARK("liberacao_preco", PrimeiraPagina)->Unit(benchmark::kMillisecond);

// Paints the cells saved by MostraLista, with no dataset behind them.
void QtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(pagina.Cells));
}
BOLETIM_BENCHMARK("liberacao_preco", QtFloor)->Unit(benchmark::kMillisecond);

// The hand-over of item 55 of product 1 sold on 2023-01-01: its release is
// the company's oldest, the list's last row.
void EntregaDoItem(benchmark::State &state)
{
    TF_LiberacaoPreco &l = *lista();
    TF_LiberacaoPrecoDetalhe &w = *l.Detalhe();
    bool mostrada = false;
    // The hook stands in for the user at the modal record window. It holds references to locals of
    // this function, so it has to be removed before the function returns.
    Application.SetModalHook([&](TForm *form) {
        // Shown on the release: leave it unchanged, so no question is asked.
        mostrada = form == &w;
        l.MainTable->Cancel();
        form->SetModalResult(mrCancel);
    });
    for (auto _ : state) {
        // The lookup is built and opened anew on each turn, so its cost is part of the hand-over.
        auto q = ModuleQuery(liberacaopreco::SqlLiberacaoDoItem());
        for (auto [nome, valor] :
             {std::pair{"CODIGO_CLIENTE", 100.0}, std::pair{"CODIGO_REPRESENTANTE", 20.0},
              std::pair{"SEQUENCIAL_TABELA_PRECO", 1.0}, std::pair{"CODIGO_EMPRESA", 1.0},
              std::pair{"SEQUENCIAL_PRODUTO", 1.0}, std::pair{"SEQUENCIAL_ITEM_PEDIDO", 55.0}})
            q->ParamByName(QString::fromLatin1(nome))->SetAsFloat(valor);
        q->ParamByName(QStringLiteral("DATA_VENCIMENTO"))->SetAsDateTime(TDateTime::EncodeDate(2023, 1, 1));
        // Sent as null: this hand-over gives no quantity.
        q->ParamByName(QStringLiteral("QUANTIDADE"))->Clear();
        q->Open();
        l.DBLookupComboBox1->SetKeyValue(1.0);
        // A single entry stands for the item handed over by the order window. It has to be in
        // place before the record window is shown, and it is cleared at the end of the turn so
        // that the next one starts without it.
        w.vLiberacaoTelaPedido.assign(1, TLiberacaoTelaPedido{});
        w.vLiberacaoTelaPedido.front().PRECO_LIBERADO = 10; // no discount: no warning box
        l.B_LocalizaClick(l.B_Localiza);
        // Takes the key from the first column of the lookup. The release sits on the list's last
        // row, so the list has to be read to its end to reach it.
        l.MainTable->Locate(QStringLiteral("ID_LIBERACAO_PRECO"), q->Fields(0)->Value());
        // The handler receives B_Altera as its sender. The check after the loop expects the list
        // to stand on release 1, not on a new record.
        l.B_NovoClick(l.B_Altera);
        w.vLiberacaoTelaPedido.clear();
    }
    Application.SetModalHook(nullptr);
    // Two things must hold for the time to mean anything: the last modal window was the record
    // window, and the list still stands on release 1.
    if (!mostrada || l.MainTable->FieldByName(QStringLiteral("ID_LIBERACAO_PRECO"))->AsFloat() != 1)
        state.SkipWithError("the record window was not shown on the item's release");
}
// A fixed count of iterations becomes part of the benchmark's name, which is why Principal asks
// for "EntregaDoItem/iterations:5".
BOLETIM_BENCHMARK("liberacao_preco", EntregaDoItem)->Unit(benchmark::kMillisecond)->Iterations(5);

using Stmt = BareStmt;

// Prepares on the raw handle of the same database the windows use, so both sides read the same
// rows. Callers prepare once, before their timed loop.
Stmt Prepara(const char *sql)
{
    return PreparaBare(data().db.session().handle(), sql);
}

// The table names hold a dot and are therefore quoted whole. LeListaBare finds the release key by
// its place in this select, number 15 counting from 0, so a column added before it moves that
// index. The payment condition is a LEFT JOIN because the releases loaded here have none, and an
// inner join would return no rows.
const char *const ListaBare =
    R"(SELECT L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE, EC.CPF_CNPJ, EC.NOME, EC.FANTASIA,
       L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE, ER.NOME,
       ER.FANTASIA, L.DATA_VENCIMENTO, L.PRECO_ANTERIOR, L.PRECO_LIBERADO, L.ID_LIBERACAO_PRECO, L.CODIGO_EMPRESA,
       L.SEQUENCIAL_TABELA_PRECO, L.ALTERA_COMISSAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO, L.COMISSAO, T.NUMERO_TABELA,
       T.DESCRICAO, CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO, L.USUARIO, L.PRECO_CUSTO_ANTERIOR,
       L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO, IFNULL(L.VENDA_LIBERADA, 1), L.LIBERADO_PRECO_FORA_ALCADA,
       L.PESO_MINIMO_LIBERACAO, L.REDE, L.SEQUENCIAL_ITEM_PEDIDO, IFNULL(T.VARIACAO_UNIDADE_VENDIDA, 0)
  FROM "TELVO_VEN.LIBERACAO_PRECO" L
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE
  JOIN "TELVO_VEN.ENTIDADE" EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN "TELVO_FIN.REPRESENTANTE" R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE
  JOIN "TELVO_VEN.ENTIDADE" ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE
  JOIN "TELVO_VEN.TABELA_PRECO" T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO
  JOIN "TELVO_VEN.PRODUTO" P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
  LEFT JOIN "TELVO_VEN.CONDICAO_PAGAMENTO" CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = L.SEQUENCIAL_CONDICAO_PAGAMENTO
 WHERE L.CODIGO_EMPRESA = ?1
 ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC)";

// Two releases match on 1 January 2023: 1, tied to item 55, and 501, tied to none. The first sort
// key puts the item's own release ahead of the open one (55 before 0), so the first row is release
// 1.
const char *const BuscaBare = R"(SELECT L.ID_LIBERACAO_PRECO FROM "TELVO_VEN.LIBERACAO_PRECO" L
 WHERE L.CODIGO_CLIENTE = 100 AND L.CODIGO_REPRESENTANTE = 20 AND L.SEQUENCIAL_TABELA_PRECO = 1
   AND L.CODIGO_EMPRESA = 1 AND L.SEQUENCIAL_PRODUTO = 1 AND L.DATA_VENCIMENTO = ?1
   AND IFNULL(L.PESO_MINIMO_LIBERACAO, 0) = 0
   AND (L.SEQUENCIAL_ITEM_PEDIDO IS NULL OR L.SEQUENCIAL_ITEM_PEDIDO = 55)
 ORDER BY IFNULL(L.SEQUENCIAL_ITEM_PEDIDO, 0) DESC, L.ID_LIBERACAO_PRECO DESC)";

// Reads the list's rows until `ate` (a key) or `linhas` rows.
int LeListaBare(sqlite3_stmt *lista, int ate, int linhas)
{
    // Company 1, the only one loaded.
    sqlite3_bind_int(lista, 1, 1);
    int n = 0;
    // The count is tested before the step, so no row beyond `linhas` is fetched.
    while (n < linhas && sqlite3_step(lista) == SQLITE_ROW) {
        ++n;
        // Each column is read as text, because a list has to turn its values into text to show
        // them.
        for (int c = 0; c < sqlite3_column_count(lista); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(lista, c));
        // The row that matches has already been counted, so the result includes it. Passing -1
        // turns this stop off, as keys start at 1.
        if (sqlite3_column_int(lista, 15) == ate)
            break;
    }
    // Rewinds the statement for the next turn; without it the next call would go on from the row
    // where this one stopped.
    sqlite3_reset(lista);
    return n;
}

void PrimeiraPaginaBare(benchmark::State &state)
{
    Stmt lista = Prepara(ListaBare);
    // Reads as many rows as the window's list had read for its first page, so both sides go
    // equally deep.
    for (auto _ : state)
        LeListaBare(lista.get(), -1, pagina.RecordsRead);
}
BOLETIM_BENCHMARK("liberacao_preco", PrimeiraPaginaBare)->Unit(benchmark::kMillisecond);

void EntregaDoItemBare(benchmark::State &state)
{
    Stmt lista = Prepara(ListaBare);
    Stmt busca = Prepara(BuscaBare);
    int lidas = 0;
    for (auto _ : state) {
        // Dates are stored as a count of days, so the day number is bound and not a date text.
        sqlite3_bind_double(busca.get(), 1, TDateTime::EncodeDate(2023, 1, 1).Days());
        // Stays 0 when the lookup finds nothing, a key that no release has.
        int id = 0;
        if (sqlite3_step(busca.get()) == SQLITE_ROW)
            id = sqlite3_column_int(busca.get(), 0);
        // The key is copied out before the reset, after which the row's columns can no longer be
        // read.
        sqlite3_reset(busca.get());
        lidas = LeListaBare(lista.get(), id, data().total);
    }
    // Release 1 is last in the list's order, so reaching it takes all the rows, 300,000 by
    // default. A smaller count would mean the read stopped early and did less work than the
    // window.
    if (lidas != data().total)
        state.SkipWithError("the located row is not the last");
}
BOLETIM_BENCHMARK("liberacao_preco", EntregaDoItemBare)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

static int Principal(int argc, char **argv)
{
    // Must be set before the QApplication is built, which picks its platform then; "offscreen"
    // lets the windows paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data();
    // Has to come after the data and before the benchmarks: PrimeiraPaginaBare takes its row count
    // from the page saved here, and QtFloor its cells.
    MostraLista();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Destroys the list while the application and the database are both still there. `pagina` is a
    // copy and can still be printed below.
    lista().reset();
    std::printf("%d releases of one company\n", data().total);
    std::printf("first page: %d records read, %d rows shown\n", pagina.RecordsRead,
                int(pagina.Cells.Rows.size()));
    reporter.PrintRatio("release list's first page against the bare statement and Qt", "PrimeiraPagina",
                        {"PrimeiraPaginaBare", "QtFloor"});
    // Both names carry the "/iterations:5" suffix that the fixed count gives them; changing the
    // count means changing it here as well.
    reporter.PrintRatio("hand-over to the release window against the bare list to the row and the lookup",
                        "EntregaDoItem/iterations:5", {"EntregaDoItemBare/iterations:5"});
    return 0;
}
// Registers the part before main starts, under the group name of the benchmarks above.
static const RegistroDeParte registro("liberacao_preco", Principal);
