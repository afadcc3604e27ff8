// The warehouse storage shipment windows over BOLETIM_BENCH_SHIPMENTS
// shipments (20,000 unless set), of which a tenth are company 1's of the
// year, every one of those released on an order of two items holding
// BOLETIM_BENCH_BOXES boxes among them (1,000,000):
// - the shown list searched on every state of the year and painted, against its
//   statement on SQLite read as deep as the window read it and Qt painting
//   the same window again;
// - the record window opened from the list on a pending shipment of
//   REMESSA_BENCH_ITEMS items (500), its grid and footers painted, against
//   the window's statements read bare and Qt painting the same window again;
// - that shipment's release for shipping through the stand-in, undone
//   untimed after each, against its state read on SQLite prepared once and
//   the package called through the stand-in in the same unit.

#include "RemessaArmazem.h"
#include "RemessaArmazemSQL.h"
#include "U_RemessaArmazem.h"
#include "U_RemessaArmazemDetalhe.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PaginaLista.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Shipments = BenchSize("BOLETIM_BENCH_SHIPMENTS", 20000);
const int Boxes = BenchSize("BOLETIM_BENCH_BOXES", 1000000);
const int Items = BenchSize("REMESSA_BENCH_ITEMS", 500);
const int Listed = Shipments / 10;
constexpr double Jan1 = 45292;        // 01/01/2024
const double Pending = Shipments + 1; // the shipment of `Items` items

struct RemessaData : BenchDatabase
{
    RemessaData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 12, 20, 10, 0);
        for (double e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text("Empresa")}});
            db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(5)}, {"NOME", text("Armazém")}});
        db.insert("TELVO_FIN.CLIENTE",
                  {{"CODIGO_CLIENTE", num(5)}, {"RAZAO_SOCIAL", text("Armazém")}, {"ID_ENTIDADE", num(5)}});
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(1)},
                                                   {"NOME", text("Armazém Frio Norte")},
                                                   {"ID_ENTIDADE", num(5)}});
        for (double p : {1, 2})
            db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(p)},
                                            {"CODIGO_PRODUTO", text("050" + std::to_string(int(p)))},
                                            {"DESCRICAO", text("Corte bovino")},
                                            {"PESO_LIQUIDO", num(1.2)},
                                            {"CODIGO_UNIDADE_MEDIDA", text("CX")},
                                            {"CODIGO_UNIDADE_PESO", text("KG")}});
        const char *situacoes[] = {"P", "L", "E", "T", "R", "F", "C", "D"};
        // The listed ones first: company 1 over the year; the others of
        // company 2, or of company 1 the year before.
        db.insertRows(
            "TELVO_VEN.REMESSA_ARMAZENAGEM",
            {"ID_REMESSA_ARMAZENAGEM", "ID_ARMAZEM_EXPORTACAO", "CODIGO_EMPRESA_ARMAZENAGEM",
             "DATA_EXPEDICAO", "SITUACAO", "SEQUENCIAL_PEDIDO", "TIPO_REMESSA", "VALOR_TAXA_CAMBIO"},
            Shipments, [&](int i) {
                const bool listada = i < Listed;
                return testdb::Row{num(i + 1),
                                   num(1),
                                   num(listada || i % 2 ? 1 : 2),
                                   dbserver::Value::fromDate(listada ? Jan1 + i % 350 : Jan1 - 1 - i % 300),
                                   text(situacoes[i % 8]),
                                   listada ? num(i + 1) : dbserver::Value::null(),
                                   num(0),
                                   num(0)};
            });
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO"}, Listed,
                      [](int i) {
                          return testdb::Row{num(i + 1), num(1), num(5), text("F")};
                      });
        db.insertRows(
            "TELVO_VEN.ITEM_PEDIDO",
            {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
             "QUANTIDADE", "QUANTIDADE_PESO", "QUANTIDADE_EXPEDIDO", "VALOR_UNITARIO", "EXPEDIDO"},
            Listed * 2, [](int i) {
                return testdb::Row{num(i + 1), num(i / 2 + 1), num(1 + i % 2), text(i % 2 ? "U" : "P"),
                                   num(300),   num(290),       num(250),       num(12.5),
                                   num(1)};
            });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      Boxes, [](int i) {
                          const int item = i % (Listed * 2);
                          return testdb::Row{num(i + 1),       num(item + 1),   num(1 + item % 2),
                                             num(9000000 + i), num(18 + i % 7), num(1)};
                      });
        db.insertRows("TELVO_MAT.NOTA_SAIDA",
                      {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "SITUACAO"}, Listed,
                      [](int i) {
                          return testdb::Row{num(i + 1), num(50000 + i), num(i + 1), text("A")};
                      });
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                      {"ID_BOLETIM_OCORRENCIA_DEV", "ID_REMESSA_ARMAZENAGEM"}, Listed / 4, [](int i) {
                          return testdb::Row{num(i + 1), num(i * 4 + 1)};
                      });
        // The pending shipment of the record window and the release.
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(Pending)},
                                                    {"ID_ARMAZEM_EXPORTACAO", num(1)},
                                                    {"CODIGO_EMPRESA_ARMAZENAGEM", num(1)},
                                                    {"DATA_EXPEDICAO", dbserver::Value::fromDate(Jan1 + 352)},
                                                    {"SITUACAO", text("P")}});
        db.insertRows("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM",
                      {"ID_REMESSA_ARMAZENAGEM_ITEM", "ID_REMESSA_ARMAZENAGEM", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE", "QUANTIDADE", "VALOR"},
                      Items, [](int i) {
                          return testdb::Row{num(i + 1),       num(Pending),
                                             num(1 + i % 2),   text(i % 2 ? "U" : "P"),
                                             num(10 + i % 40), num(12.5)};
                      });
        for (const char *sequencia : {"TELVO_VEN.SQ_PEDIDO", "TELVO_VEN.SQ_ITEM_PEDIDO"}) {
            db.exec(std::string("DROP SEQUENCE ") + sequencia);
            db.exec(std::string("CREATE SEQUENCE ") + sequencia + " START WITH 10000000 INCREMENT BY 1");
        }
        Conecta();
        db.setCompany(1);
    }
};

RemessaData &data()
{
    static RemessaData d;
    return d;
}

// The list, every state ticked, the year's period searched; shown or, as an
// incident report makes it, hidden.
FormPtr<TF_RemessaArmazem> AbreLista(bool mostra = true)
{
    FormPtr<TF_RemessaArmazem> lista(CreateForm<TF_RemessaArmazem>());
    if (mostra)
        lista->Show();
    else
        lista->FormShow(lista.get());
    for (TCheckBox *c : lista->CaixasSituacao())
        c->SetChecked(true);
    lista->chkPeriodo->SetChecked(true);
    lista->edtDataInicial->SetDate(TDateTime(Jan1));
    lista->edtDataFinal->SetDate(TDateTime(Jan1 + 365));
    lista->B_Localiza->Click();
    return lista;
}

ListPage listPage;

// "Localiza" on the shown list, to its painted first page.
void ListaDoAno(benchmark::State &state)
{
    auto lista = AbreLista();
    for (auto _ : state) {
        lista->B_Localiza->Click();
        benchmark::DoNotOptimize(lista->grab());
    }
    state.counters["listed"] = Listed;
}
BOLETIM_BENCHMARK("remessa_armazem", ListaDoAno)->Unit(benchmark::kMillisecond);

void ListaBare(benchmark::State &state)
{
    const BareQuery query(data().db.session(), remessa::SqlListaRemessas());
    query.Bind("CODIGO_EMPRESA", 1);
    query.Bind("PERIODO", 1);
    query.Bind("DATA_INICIAL", Jan1);
    query.Bind("DATA_FINAL", Jan1 + 365);
    for (const char *flag : {"PENDENTE", "LIBERADO_EXPEDICAO", "EXPEDIDO", "EM_TRANSITO", "RECEPCIONADO",
                             "FECHADO", "CANCELADO", "DIVERGENTE"})
        query.Bind(flag, 1);
    const std::vector<int> shown = query.Columns(listPage.Fields);
    for (auto _ : state)
        query.Read(listPage.RecordsRead, int(listPage.Cells.Rows.size()), shown);
}
BOLETIM_BENCHMARK("remessa_armazem", ListaBare)->Unit(benchmark::kMillisecond);

// Qt painting the same list window again, shown and searched, no data read.
void ListaPintada(benchmark::State &state)
{
    auto lista = AbreLista();
    for (auto _ : state)
        benchmark::DoNotOptimize(lista->grab());
}
BOLETIM_BENCHMARK("remessa_armazem", ListaPintada)->Unit(benchmark::kMillisecond);

// The record window on the pending shipment, shown from the hidden list and
// closed: what the window costs, not the list's repaint behind it.
TF_RemessaArmazem *lista = nullptr;

void MostraRemessa(const std::function<void(TF_RemessaArmazemDetalhe &)> &mostrada)
{
    if (!lista->MainTable->Locate(QStringLiteral("ID_REMESSA_ARMAZENAGEM"), Variant(Pending)))
        throw std::runtime_error("the pending shipment is not listed");
    Application.SetModalHook([&](TForm *form) {
        mostrada(dynamic_cast<TF_RemessaArmazemDetalhe &>(*form));
        form->SetModalResult(mrCancel);
    });
    lista->B_Altera->Click();
    Application.SetModalHook(nullptr);
}

void RemessaAberta(benchmark::State &state)
{
    // The window paints itself once shown, as the events queued by the
    // showing run.
    for (auto _ : state)
        MostraRemessa([](TF_RemessaArmazemDetalhe &) { QCoreApplication::processEvents(); });
    state.counters["items"] = Items;
}
BOLETIM_BENCHMARK("remessa_armazem", RemessaAberta)->Unit(benchmark::kMillisecond);

// The window's reads: every item (the footers sum them all), the
// divergences, the warehouse and the companies.
void RemessaBare(benchmark::State &state)
{
    BareStatements bare(data().db.session());
    const dbserver::Value id = dbserver::Value::fromNumber(Pending);
    for (auto _ : state) {
        bare.Read(remessa::SqlItensRemessa(), {{"ID_REMESSA_ARMAZENAGEM", id}});
        bare.Read(remessa::SqlDivergenciasRemessa(), {{"ID_REMESSA_ARMAZENAGEM", id}});
        bare.Read(remessa::SqlArmazemRemessa(), {{"ID_ARMAZEM_EXPORTACAO", dbserver::Value::fromNumber(1)}});
        bare.Read(remessa::SqlEmpresasRemessa(), {});
    }
}
BOLETIM_BENCHMARK("remessa_armazem", RemessaBare)->Unit(benchmark::kMillisecond);

// Qt painting the same window again, shown, with no data read.
void RemessaPintada(benchmark::State &state)
{
    MostraRemessa([&state](TF_RemessaArmazemDetalhe &d) {
        for (auto _ : state)
            benchmark::DoNotOptimize(d.grab());
    });
}
BOLETIM_BENCHMARK("remessa_armazem", RemessaPintada)->Unit(benchmark::kMillisecond);

// The release of the pending shipment, through the stand-in; its undo untimed.
void Libera()
{
    remessa::LiberaExpedicao(Pending);
}

double PedidoDaRemessa()
{
    return data()
        .db
        .value(
            "SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE ID_REMESSA_ARMAZENAGEM = :ID",
            {{"ID", testdb::num(Pending)}})
        .number;
}

void Desfaz()
{
    remessa::DesfazLiberacao(Pending, PedidoDaRemessa());
}

void Liberacao(benchmark::State &state)
{
    MedeEntre(state, {}, Libera, Desfaz);
    state.counters["items"] = Items;
}
BOLETIM_BENCHMARK("remessa_armazem", Liberacao)->Unit(benchmark::kMillisecond)->MinTime(2);

// The release's own reads on SQLite, prepared once: the shipment's state,
// order and item count re-checked inside the unit.
const char *const SituacaoBareSql = R"(
SELECT R.SITUACAO, IFNULL(R.SEQUENCIAL_PEDIDO, 0),
       (SELECT COUNT(*) FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM" I
         WHERE I.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM)
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM" R
 WHERE R.ID_REMESSA_ARMAZENAGEM = ?1)";

// One package call of the shipment in its unit: the state read bare, the
// package (the server's stored code, which raw SQLite cannot run) called
// through the stand-in, prepared once.
class PacoteBare
{
public:
    explicit PacoteBare(const QString &bloco)
        : Situacao_(PreparaBare(data().db.session().handle(), SituacaoBareSql)),
          Pacote_(data().db.connection()->prepare(bloco.toStdString()))
    {}

    void Run() const
    {
        dbserver::ServerConnection &sessao = data().db.session();
        sessao.begin();
        sqlite3_bind_double(Situacao_.get(), 1, Pending);
        while (sqlite3_step(Situacao_.get()) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c)
                BareQuery::ReadColumn(Situacao_.get(), c);
        sqlite3_reset(Situacao_.get());
        Pacote_->bind("ID_REMESSA_ARMAZENAGEM", dbserver::Value::fromNumber(Pending));
        Pacote_->execute();
        sessao.commit();
    }

private:
    BareStmt Situacao_;
    std::unique_ptr<dbserver::Statement> Pacote_;
};

void LiberacaoBare(benchmark::State &state)
{
    const PacoteBare libera(remessa::SqlLiberaExpedicao()), desfaz(remessa::SqlDesfazLiberacao());
    MedeEntre(
        state, {}, [&] { libera.Run(); }, [&] { desfaz.Run(); });
}
BOLETIM_BENCHMARK("remessa_armazem", LiberacaoBare)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    {
        auto primeira = AbreLista();
        primeira->grab();
        listPage = TakeListPage(*primeira->MainTable, *primeira->cxGridPrincipalDBTableView);
    }
    auto aberta = AbreLista(false);
    lista = aberta.get();
    run.Run();
    std::printf("%d shipments, %d of them listed on %d boxes; a shipment of %d items\n", Shipments, Listed,
                Boxes, Items);
    run.PrintRatio("the year's list against its bare query and Qt", "ListaDoAno",
                   {"ListaBare", "ListaPintada"}, 1.5);
    run.PrintTime("the year's list", "ListaDoAno", 500);
    run.PrintRatio("a shipment opened against its bare reads and Qt", "RemessaAberta",
                   {"RemessaBare", "RemessaPintada"}, 1.5);
    run.PrintTime("a shipment opened", "RemessaAberta", 500);
    run.PrintRatio("its release against its statements bare", "Liberacao/min_time:2.000",
                   {"LiberacaoBare/min_time:2.000"}, 1.5);
    run.PrintTime("its release", "Liberacao/min_time:2.000", 1000);
    return 0;
}
static const RegistroDeParte registro("remessa_armazem", Principal);
