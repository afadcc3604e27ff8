// The hidden order list searching one company day, to its open dataset with
// the listed orders' keys in key 2 of the key table and the item level
// reopened over them, against the same statements run bare on the driver in
// the same run: the list statement read to its end, key 2 cleared and
// refilled, the item statement read as far as the list reads it. Then the
// grid's "Selecionar Todos" against plain Qt, and "Expandir Ítens" against
// the item statement read to its end.
//
// BOLETIM_BENCH_ORDERS orders (200,000 unless set) in two companies over
// orders / 4,000 days, so that one company day holds 2,000 orders; three
// items per order and one invoice for every fourth order.

#include "PedidoBusca.h"
#include "PedidoCadastros.h"
#include "U_DigitacaoPedido.h"

#include "ServerConnection.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "cxGrid.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QStandardItemModel>
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const int Orders = BenchSize("BOLETIM_BENCH_ORDERS", 200000);
constexpr int OrdersPerCompanyDay = 2000;
constexpr int ItemsPerOrder = 3;
constexpr int Customers = 2000;
constexpr int Products = 50;
constexpr double Today = 45432; // 20/05/2024, the server's clock

struct OrderData : BenchDatabase
{
    int days = 1;

    OrderData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        days = std::max(1, Orders / (2 * OrdersPerCompanyDay));
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(e)},
                                            {"RAZAO_SOCIAL", text(e == 1 ? "Empresa A" : "Empresa B")}});
            db.insert("TELVO_VEN.PARAMETROS",
                      {{"CODIGO_EMPRESA", num(e)}, {"FILTRO_DIGITACAO_PEDIDO", text("R")}});
            db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}, {"VISUALIZAR_PEDIDOS", num(1)}});
        InsereCadastrosComerciais(db);
        // Entities 1..Customers are the customers', the next one the agent's.
        db.insertRows(
            "TELVO_VEN.ENTIDADE", {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "FANTASIA"}, Customers + 1,
            [](int i) {
                const std::string n = std::to_string(i + 1);
                return testdb::Row{num(i + 1), num(i + 1), text("Cliente " + n), text("Fantasia " + n)};
            });
        db.insertRows(
            "TELVO_FIN.CLIENTE",
            {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "ID_ENTIDADE", "SEQUENCIAL_SITUACAO_CLIENTE"},
            Customers, [](int i) {
                const std::string n = std::to_string(i + 1);
                return testdb::Row{num(i + 1), text("Cliente " + n), text("Fantasia " + n), num(i + 1),
                                   num(1)};
            });
        db.insertRows("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE", {"CODIGO_CLIENTE", "ID_ESPECIE_COBRANCA"},
                      Customers, [](int i) {
                          return testdb::Row{num(i + 1), num(1)};
                      });
        db.insert("TELVO_FIN.REPRESENTANTE",
                  {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(Customers + 1)}});
        db.insert(
            "TELVO_FIN.ESPECIE_COBRANCA_REPRES",
            {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ESPECIE_COBRANCA", num(1)}, {"PEDIDO_MINIMO", num(50)}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO"}, Products,
                      [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(500 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1.5)};
                      });
        // Order n: company 1 + n % 2, issued (n - 1) / 2 % days days before today.
        const int d = days;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_REGIAO_VENDA",
                       "SITUACAO", "FECHADO", "USUARIO_DIGITACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO"},
                      Orders, [d](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n),
                                             num(n),
                                             num(1 + n % 2),
                                             num(1 + n % Customers),
                                             num(20),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1),
                                             text(n % 4 == 0 ? "F" : "A"),
                                             num(1),
                                             text("TESTE"),
                                             text("H"),
                                             dbserver::Value::fromDate(Today - (i / 2) % d)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "EXPEDIDO",
                       "VALOR_UNITARIO", "MODO_EMBARQUE"},
                      Orders * ItemsPerOrder, [](int i) {
                          const int pedido = i / ItemsPerOrder + 1;
                          const bool expedido = pedido % 4 == 0;
                          return testdb::Row{num(i + 1),
                                             num(pedido),
                                             num(1 + i % Products),
                                             text(i % 2 ? "U" : "P"),
                                             num(10),
                                             num(expedido ? 10 : 0),
                                             num(expedido ? 1 : 0),
                                             num(12.5),
                                             text("L")};
                      });
        db.insertRows("TELVO_MAT.NOTA_SAIDA",
                      {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "CODIGO_EMPRESA", "SEQUENCIAL_PEDIDO"},
                      Orders / 4, [](int i) {
                          const int pedido = 4 * (i + 1);
                          return testdb::Row{num(i + 1), num(100000 + i), num(1 + pedido % 2), num(pedido)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

OrderData &data()
{
    static OrderData d;
    return d;
}

// The list as the incident and manifest windows hold it: created hidden,
// searching today's orders of its company.
FormPtr<TF_DigitacaoPedido> lista;

// What the list ran and read, taken once in main from a first search.
struct Search
{
    std::string listSql;
    std::string itemSql;
    int orders = 0;
    int itemsRead = 0;
};
Search search;

void Localiza()
{
    lista->ComboPeriodo->SetItemIndex(pedido::Hoje);
    lista->B_Localiza->click();
}

void TakeSearch()
{
    lista.reset(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    Localiza();
    search.listSql = lista->MainTable->SQL->Text().toStdString();
    search.itemSql = lista->Q_ItemPedido->SQL->Text().toStdString();
    search.orders = lista->MainTable->RecordCount();
    search.itemsRead = lista->Q_ItemPedido->RecordsRead();
}

void ListSearch(benchmark::State &state)
{
    for (auto _ : state) {
        Localiza();
        benchmark::DoNotOptimize(lista->Q_ItemPedido->RecordsRead());
    }
}
// At least two seconds each: a run of a few iterations is noise.
BOLETIM_BENCHMARK("pedido", ListSearch)->Unit(benchmark::kMillisecond)->MinTime(2);

void BindAll(const BareQuery &query, const std::map<std::string, dbserver::Value> &values)
{
    for (const auto &[name, value] : values)
        query.Bind(name, value);
}

// The search's statements on SQLite, each prepared once: the list read
// whole, its keys written into the key table, the item level read as deep
// as the window reads it.
void BareSearch(benchmark::State &state)
{
    using dbserver::Value;
    dbserver::ServerConnection &session = data().db.session();
    const BareQuery list(session, QString::fromStdString(search.listSql));
    BindAll(list, {{"CODIGO_EMPRESA", Value::fromNumber(1)},
                   {"CONSULTA", Value::fromNumber(0)},
                   {"SOMENTE_AGUARDANDO_LIBERACAO", Value::fromNumber(0)},
                   {"TIPO_DATA", Value::fromNumber(0)},
                   {"DATA", Value::fromDate(Today)},
                   {"DATA_FINAL", Value::fromDate(Today)},
                   {"REGIAO_VENDA", Value::fromNumber(0)},
                   {"CODIGO_EQUIPE_VENDA", Value::fromNumber(0)}});
    const BareQuery items(session, QString::fromStdString(search.itemSql));
    BindAll(items, {{"CODIGO_EMPRESA", Value::fromNumber(1)}, {"CODIGO_INDICE", Value::null()}});
    const BareQuery clear(session, QStringLiteral("DELETE TELVO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    clear.Bind("Chave", 2);
    const BareQuery insert(
        session,
        QStringLiteral("INSERT INTO TELVO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"));
    insert.Bind("CHAVE", 2);
    const int key = list.Columns({QStringLiteral("SEQUENCIAL_PEDIDO")}).at(0);
    std::vector<double> keys;
    for (auto _ : state) {
        sqlite3_stmt *l = list.Get();
        keys.clear();
        while (sqlite3_step(l) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(l); ++c)
                BareQuery::ReadColumn(l, c);
            keys.push_back(sqlite3_column_double(l, key));
        }
        sqlite3_reset(l);
        clear.Run();
        for (double k : keys) {
            insert.Bind("DADOS", k);
            insert.Run();
        }
        items.Read(search.itemsRead);
    }
}
BOLETIM_BENCHMARK("pedido", BareSearch)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Selecionar Todos" and "Desmarcar Todos" in turn over the listed orders:
// every row the grid shows edited and posted, kept in the list. No
// statement runs, so the floor is plain Qt: a plain model's check column
// set row by row.
void SelectAll(benchmark::State &state)
{
    Localiza();
    bool marca = true;
    for (auto _ : state) {
        (marca ? lista->b_SelecionarTodos : lista->b_DesmarcarTodos)->Click();
        marca = !marca;
    }
    lista->b_DesmarcarTodos->Click();
}
BOLETIM_BENCHMARK("pedido", SelectAll)->Unit(benchmark::kMillisecond)->MinTime(2);

void QtSelectAll(benchmark::State &state)
{
    QStandardItemModel model(search.orders, 1);
    for (int r = 0; r < search.orders; ++r) {
        auto *item = new QStandardItem;
        item->setCheckable(true);
        model.setItem(r, 0, item);
    }
    bool marca = true;
    for (auto _ : state) {
        for (int r = 0; r < search.orders; ++r)
            model.setData(model.index(r, 0), marca ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        marca = !marca;
    }
}
BOLETIM_BENCHMARK("pedido", QtSelectAll)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Expandir Ítens" after "Retrair Ítens": every listed order's items shown
// at the item level, against the item statement read to its end.
void ExpandAll(benchmark::State &state)
{
    Localiza();
    MedeEntre(
        state, [] { lista->b_Retrair->Click(); },
        [] {
            lista->b_Expandir->Click();
            benchmark::DoNotOptimize(lista->view_ItemPedido->RowCount());
        },
        {});
    lista->b_Retrair->Click();
}
BOLETIM_BENCHMARK("pedido", ExpandAll)->Unit(benchmark::kMillisecond)->MinTime(2);

void BareItems(benchmark::State &state)
{
    const BareQuery items(data().db.session(), QString::fromStdString(search.itemSql));
    BindAll(items,
            {{"CODIGO_EMPRESA", dbserver::Value::fromNumber(1)}, {"CODIGO_INDICE", dbserver::Value::null()}});
    for (auto _ : state)
        items.Read(1 << 30);
}
BOLETIM_BENCHMARK("pedido", BareItems)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    TakeSearch();
    run.Run();
    std::printf(
        "%d orders, %d items, %d invoices: the search lists %d orders, the item level reads %d items\n",
        Orders, Orders * ItemsPerOrder, Orders / 4, search.orders, search.itemsRead);
    run.PrintRatio("order search against the bare statements", "ListSearch/min_time:2.000",
                   {"BareSearch/min_time:2.000"}, 1.5);
    run.PrintRatio("select all against plain Qt", "SelectAll/min_time:2.000", {"QtSelectAll/min_time:2.000"},
                   1.5);
    run.PrintRatio("expand all items against the bare item statement", "ExpandAll/min_time:2.000",
                   {"BareItems/min_time:2.000"}, 1.5);
    lista.reset();
    return 0;
}
static const RegistroDeParte registro("pedido", Principal);
