// The incident-report list opened on 200,000 reports (those of the current
// company spread over a year, 60 days of them in the period) to its first
// painted page, against the list query run directly reading the same rows.
// Prints the window/query ratio at the end.

#include "BoletimSQL.h"
#include "U_BoletimOcorrencia.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QApplication>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

struct Data
{
    testdb::TestDatabase db;
    TDatabase database;
    Data()
    {
        db.setClock(2024, 5, 20, 10, 0);
        using testdb::num;
        using testdb::text;
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text(e == 1 ? "A" : "B")}});
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(e)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                  {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)}, {"DESCRICAO", text("Avaria")}});
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "TIPO_PESSOA"}, 2000,
                      [](int i) {
                          const std::string n = std::to_string(i + 1);
                          return testdb::Row{num(i + 1), text("Cliente " + n), text("Fantasia " + n),
                                             text(std::string(14 - n.size(), '0') + n), text("J")};
                      });
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "CODIGO_CLIENTE", "SITUACAO"},
                      20000, [](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n), num(1 + n % 2), num(n), num(1 + n % 2000), text("F")};
                      });
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_PEDIDO"},
                      20000, [](int i) {
                          return testdb::Row{num(i + 1), num(100001 + i), num(i + 1)};
                      });
        // Company 1 holds every fourth report; its reports span 240 days.
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                      {"ID_BOLETIM_OCORRENCIA_DEV", "DATA", "CODIGO_CLIENTE", "SEQUENCIAL_PEDIDO", "OPERACAO",
                       "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "CODIGO_EMPRESA", "GERA_RECEPCAO_FISICA",
                       "OPCAO_DEVOLUCAO", "FINANCEIRO", "NOTA_ENTRADA", "RECEPCAO_FISICA", "REFATURAMENTO",
                       "PENDENTE_REFATURAMENTO"},
                      200000, [](int i) {
                          const int n = i + 1;
                          return testdb::Row{num(n),
                                             dbserver::Value::fromDate(45432 - n % 240),
                                             num(1 + n % 2000),
                                             num(1 + n % 20000),
                                             text("P"),
                                             num(1),
                                             num(n % 4 == 0 ? 1 : 2),
                                             num(1),
                                             text("P"),
                                             num(n % 2),
                                             num(0),
                                             num(0),
                                             num(0),
                                             num(0)};
                      });
        db.session().executeNative("ANALYZE");
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
        db.setCompany(1);
    }
};

Data &data()
{
    static Data d;
    return d;
}

int firstPageRecords = 0;

void ListFirstPage(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        {
            TF_BoletimOcorrencia lista;
            lista.resize(1280, 800);
            lista.Show();
            benchmark::DoNotOptimize(lista.grab());
            firstPageRecords = lista.MainTable->RecordsRead();
        }
    }
}
BENCHMARK(ListFirstPage)->Unit(benchmark::kMillisecond);

void QueryFirstPage(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SQL->SetText(boletim::SqlListaBoletins());
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(1));
        q.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(0));
        q.ParamByName(QStringLiteral("SITUACAO"))->SetValue(Variant(1));
        q.ParamByName(QStringLiteral("PERIODO"))->SetValue(Variant(0));
        q.Open();
        for (int i = 0; i < firstPageRecords && !q.Eof(); ++i, q.Next())
            for (int f = 0; f < q.FieldCount(); ++f)
                benchmark::DoNotOptimize(q.Fields(f)->DisplayText());
    }
}
BENCHMARK(QueryFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const double ratio = reporter.Ratio("ListFirstPage", "QueryFirstPage"))
        std::printf("first page: window %.2f ms, list query %.2f ms, ratio %.2f (records read %d)\n",
                    reporter.Times["ListFirstPage"], reporter.Times["QueryFirstPage"], ratio, firstPageRecords);
    return 0;
}
