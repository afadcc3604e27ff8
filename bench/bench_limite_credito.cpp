// The credit-limit request windows over BOLETIM_BENCH_REQUESTS requests
// (200,000 unless set) of 2,000 customers over 400 days:
// - the list opened on one month, to its first painted page, against the
//   list statement on SQLite read as the window reads it, and plain Qt
//   painting the same cells (QtFloor.h);
// - the record window shown from the list on a request of a customer with
//   BOLETIM_BENCH_RECEIVABLES open receivables (20,000) and
//   BOLETIM_BENCH_PENDING pending orders (5,000), its situation read and
//   painted, against the situation's row and the stand-ins' sums run bare on
//   the engine plus Qt painting the same window again as each opening paints
//   it (once as it shows, once grabbed); and against the same sums with that
//   window painted between them.

#include "LimiteCreditoSQL.h"
#include "U_Solicita_Alteracao_Limite_Credito.h"
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "ExtCtrls.h"
#include "ComCtrls.h"
#include "ServerConnection.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <QApplication>
#include <QImage>
#include "PaginaLista.h"
#include "BareSqlite.h"
#include "JanelaQtPlana.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int Requests = BenchSize("BOLETIM_BENCH_REQUESTS", 200000);
const int Receivables = BenchSize("BOLETIM_BENCH_RECEIVABLES", 20000);
const int Pending = BenchSize("BOLETIM_BENCH_PENDING", 5000);
constexpr int Customers = 2000;
constexpr double Today = 45432; // 20/05/2024

struct Data : BenchDatabase
{
    Data()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
        db.insert("TELVO_VEN.PARAMETROS",
                  {{"CODIGO_EMPRESA", num(1)}, {"ATIVAR_CONTROLE_ANALI_CREDITO", num(1)}});
        db.insert("TELVO_VEN.PERMISSAO_ANALISE_CREDITO",
                  {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("TESTE")}, {"SOLICITAR_CREDITO", num(1)}});
        db.insert("TELVO_FIN.SITUACAO_CLIENTE",
                  {{"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}, {"DESCRICAO", text("Normal")}});
        // Every tenth customer is a store of customer 1's network.
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "CGC_MATRIZ", "TIPO_PESSOA",
                       "SEQUENCIAL_SITUACAO_CLIENTE", "LIMITE_CREDITO", "LIMITE_PEDIDO"},
                      Customers, [](int i) {
                          const std::string n = std::to_string(i + 1);
                          return testdb::Row{num(i + 1),
                                             text("Cliente " + n),
                                             text("Fantasia " + n),
                                             text(std::string(14 - n.size(), '0') + n),
                                             i % 10 == 0 ? text("00000000000001") : dbserver::Value::null(),
                                             text(i % 3 ? "J" : "F"),
                                             num(1),
                                             num(100000),
                                             num(20000)};
                      });
        const char *situacoes[] = {"P", "E", "A", "C"};
        const char *origens[] = {"MA", "PD", "TE", "PW", "FC"};
        db.insertRows("TELVO_FIN.LIMITE_SOLICITACAO",
                      {"ID_LIMITE_SOLICITACAO", "CODIGO_CLIENTE", "DATA", "USUARIO", "VALOR_SOLICITADO",
                       "MOTIVO", "SITUACAO", "ORIGEM"},
                      Requests, [&](int i) {
                          return testdb::Row{num(i + 1),
                                             num(1 + i % Customers),
                                             dbserver::Value::fromDate(Today - 400 + 400.0 * i / Requests),
                                             text("VENDEDOR"),
                                             num(1000 + i % 50000),
                                             text("Aumento de compras"),
                                             text(situacoes[i % 4]),
                                             text(origens[i % 5])};
                      });
        db.insertRows(
            "TELVO_FIN.TITULO_RECEBER",
            {"ID_TITULO_RECEBER", "CODIGO_CLIENTE", "CODIGO_EMPRESA_LOCAL", "VALOR", "DATA_VENCIMENTO"},
            Receivables, [](int i) {
                return testdb::Row{num(i + 1), num(1), num(1), num(10 + i % 90),
                                   dbserver::Value::fromDate(Today + i % 60)};
            });
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO"}, Pending,
                      [](int i) {
                          return testdb::Row{num(i + 1), num(1), num(1), text("A")};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "QUANTIDADE", "VALOR_UNITARIO"},
                      Pending, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1), num(10), num(5)};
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

TDateTime Dia(double d)
{
    return TDateTime(d);
}

// The list on the last month, shown.
FormPtr<TF_Solicita_Alteracao_Limite_Credito> AbreLista()
{
    FormPtr<TF_Solicita_Alteracao_Limite_Credito> lista(CreateForm<TF_Solicita_Alteracao_Limite_Credito>());
    lista->edtDataInicial->SetDate(Dia(Today - 30));
    lista->edtDataFinal->SetDate(Dia(Today));
    lista->resize(1280, 800);
    lista->Show();
    return lista;
}

// What the list reads and shows, taken once in main from a first opening.
ListPage page;

void TakePage()
{
    auto lista = AbreLista();
    lista->grab();
    page = TakeListPage(*lista->MainTable, *lista->cxGridBandTV);
}

void ListFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        auto lista = AbreLista();
        benchmark::DoNotOptimize(lista->grab());
    }
}
BOLETIM_BENCHMARK("limite_credito", ListFirstPage)->Unit(benchmark::kMillisecond);

// The list's statement on SQLite, prepared once, read as the window reads it.
void QueryFirstPage(benchmark::State &state)
{
    const BareQuery query(data().db.session(), limitecredito::SqlListaSolicitacoes());
    query.Bind("codigo_cliente", 0);
    query.Bind("DATA_INICIO", Today - 30);
    query.Bind("DATA_FINAL", Today);
    const std::vector<int> shown = query.Columns(page.Fields);
    for (auto _ : state)
        query.Read(page.RecordsRead, int(page.Cells.Rows.size()), shown);
}
BOLETIM_BENCHMARK("limite_credito", QueryFirstPage)->Unit(benchmark::kMillisecond);

void QtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(page.Cells));
}
BOLETIM_BENCHMARK("limite_credito", QtFloor)->Unit(benchmark::kMillisecond);

// The record window shown from the list on a request of customer 1: its
// situation read and painted; closed unchanged.
TF_Solicita_Alteracao_Limite_Credito *lista = nullptr;

void MostraRegistro(const std::function<void(TForm &)> &mostrada)
{
    if (!lista->MainTable->Locate(QStringLiteral("CODIGO_CLIENTE"), Variant(1)))
        throw std::runtime_error("no request of customer 1 listed");
    Application.SetModalHook([&](TForm *form) {
        mostrada(*form);
        form->SetModalResult(mrCancel);
    });
    lista->B_Altera->Click();
    Application.SetModalHook(nullptr);
}

void SituacaoNaJanela(benchmark::State &state)
{
    for (auto _ : state)
        MostraRegistro([](TForm &janela) { benchmark::DoNotOptimize(janela.grab()); });
    state.counters["receivables"] = Receivables;
    state.counters["pending"] = Pending;
}
BOLETIM_BENCHMARK("limite_credito", SituacaoNaJanela)->Unit(benchmark::kMillisecond);

// The record window painted as each opening paints it: once as it shows
// (the whole window into an image kept from one opening to the next, as the
// screen's backing store is; a repaint() here would paint nothing, the
// platform not having exposed the window yet) and once grabbed.
void PintaComoAbertura(QWidget &janela, QImage &tela)
{
    janela.render(&tela);
    benchmark::DoNotOptimize(janela.grab());
}

// The shown record window copied once in plain Qt widgets (JanelaQtPlana.h),
// `pinta` then painting the copy as often as it likes.
void NaCopiaPlana(const std::function<void(QWidget &, QImage &)> &pinta)
{
    MostraRegistro([&pinta](TForm &janela) {
        JanelaQtPlana copia(janela);
        copia.Janela().show();
        QImage tela(copia.Janela().size(), QImage::Format_RGB32);
        pinta(copia.Janela(), tela);
    });
}

// Qt painting the same record window, with no data read.
void JanelaPintada(benchmark::State &state)
{
    NaCopiaPlana([&state](QWidget &janela, QImage &tela) {
        for (auto _ : state)
            PintaComoAbertura(janela, tela);
    });
}
BOLETIM_BENCHMARK("limite_credito", JanelaPintada)->Unit(benchmark::kMillisecond);

// The customer's row and the stand-ins' sums as the engine runs them.
const char *const SituacaoBareSql = R"(
SELECT C.CGC_MATRIZ, S.DESCRICAO, IFNULL(C.LIMITE_PEDIDO, 0),
       IFNULL((SELECT M.LIMITE_PEDIDO FROM "TELVO_FIN.CLIENTE" M WHERE M.CGC = C.CGC_MATRIZ LIMIT 1), 0),
       C.LIMITE_CREDITO,
       (SELECT IFNULL(SUM(VALOR), 0) FROM "TELVO_FIN.TITULO_RECEBER"
         WHERE CODIGO_CLIENTE = C.CODIGO_CLIENTE AND DATA_BAIXA IS NULL),
       (SELECT IFNULL(SUM(IFNULL(IT.QUANTIDADE, 0) * IFNULL(IT.VALOR_UNITARIO, 0)), 0)
          FROM "TELVO_VEN.PEDIDO" P JOIN "TELVO_VEN.ITEM_PEDIDO" IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
         WHERE P.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND IFNULL(P.SITUACAO, 'A') NOT IN ('C', 'F'))
  FROM "TELVO_FIN.CLIENTE" C
  LEFT JOIN "TELVO_FIN.SITUACAO_CLIENTE" S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
 WHERE C.CODIGO_CLIENTE = 1)";

void LeSituacaoBare(sqlite3_stmt *situacao)
{
    while (sqlite3_step(situacao) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(situacao); ++c)
            BareQuery::ReadColumn(situacao, c);
    sqlite3_reset(situacao);
}

void SituacaoBare(benchmark::State &state)
{
    const BareStmt situacao = PreparaBare(data().db.session().handle(), SituacaoBareSql);
    for (auto _ : state)
        LeSituacaoBare(situacao.get());
}
BOLETIM_BENCHMARK("limite_credito", SituacaoBare)->Unit(benchmark::kMillisecond);

// The bare sums with the window painted between them as each opening paints
// it, so that the reads meet the caches the paints leave, as ours do.
void SituacaoBarePintada(benchmark::State &state)
{
    const BareStmt situacao = PreparaBare(data().db.session().handle(), SituacaoBareSql);
    NaCopiaPlana([&](QWidget &janela, QImage &tela) {
        for (auto _ : state) {
            LeSituacaoBare(situacao.get());
            PintaComoAbertura(janela, tela);
        }
    });
}
BOLETIM_BENCHMARK("limite_credito", SituacaoBarePintada)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    TakePage();
    auto aberta = AbreLista();
    lista = aberta.get();
    run.Run();
    std::printf("%d requests: the list reads %d records of a month and shows %d rows of %d columns\n",
                Requests, page.RecordsRead, int(page.Cells.Rows.size()), int(page.Fields.size()));
    std::printf("customer situation over %d open receivables and %d pending orders\n", Receivables, Pending);
    run.PrintRatio("first page against the bare query and Qt", "ListFirstPage", {"QueryFirstPage", "QtFloor"},
                   1.5);
    run.PrintRatio("record window's situation against the bare sums and Qt", "SituacaoNaJanela",
                   {"SituacaoBare", "JanelaPintada"}, 1.5);
    run.PrintRatio("record window's situation against the bare sums with the window painted between them",
                   "SituacaoNaJanela", {"SituacaoBarePintada"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("limite_credito", Principal);
