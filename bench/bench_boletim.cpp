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
        auto &s = db.session();
        s.executeNative(
            "INSERT INTO \"TELVO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A'), (2, 'B')");
        s.executeNative("INSERT INTO \"TELVO_VEN.PARAMETROS\" (CODIGO_EMPRESA) VALUES (1), (2)");
        s.executeNative(
            "INSERT INTO \"TELVO.CONFIG_TELVO\" (ID_CONFIG_TELVO, VERSAO_CONTROLE_ESTOQUE) VALUES (1, 2)");
        s.executeNative(
            "INSERT INTO \"TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA\" (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO) "
            "VALUES (1, 'Avaria')");
        s.executeNative("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO \"TELVO_FIN.CLIENTE\" (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, "
                        "CGC, TIPO_PESSOA) "
                        "SELECT i, 'Cliente ' || i, 'Fantasia ' || i, printf('%014d', i), 'J' FROM n");
        s.executeNative("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                        "INSERT INTO \"TELVO_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, "
                        "CODIGO_CLIENTE, SITUACAO) SELECT i, 1 + i % 2, i, 1 + i % 2000, 'F' FROM n");
        s.executeNative(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO \"TELVO_MAT.NOTA_SAIDA\" (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
            "SELECT i, 100000 + i, i FROM n");
        // Company 1 holds every fourth report; its reports span 240 days.
        s.executeNative(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO \"TELVO_VEN.BOLETIM_OCORRENCIA_DEV\" (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
            "CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, OPERACAO, CODIGO_MOTIVO_DEVOLUCAO_VENDA, CODIGO_EMPRESA, "
            "GERA_RECEPCAO_FISICA, OPCAO_DEVOLUCAO, FINANCEIRO, NOTA_ENTRADA, RECEPCAO_FISICA, "
            "REFATURAMENTO, PENDENTE_REFATURAMENTO) "
            "SELECT i, 45432 - (i % 240), 1 + i % 2000, 1 + i % 20000, 'P', 1, CASE WHEN i % 4 = 0 THEN 1 "
            "ELSE 2 END, 1, 'P', i % 2, 0, 0, 0, 0 FROM n");
        s.executeNative("ANALYZE");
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
