// The record window's re-invoicing order grid (Q_Pedido's statement) for a
// report with BOLETIM_BENCH_ORDERS destination customers (50 unless set),
// each with an order of 200 items, against the bare union of the same
// linked orders and placeholder rows, both opened and read to the end
// through the data layer. Prints the grid/union ratio.
#include "BoletimPedidosSQL.h"

#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

namespace {

const int Clientes = BenchSize("BOLETIM_BENCH_ORDERS", 50);
constexpr int ItensPorPedido = 200;

const char *const UniaoSimples = R"(SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE
  FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO B
  JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
UNION ALL
SELECT DISTINCT NULL, I.CLIENTE_DESTINO_REFATURAMENTO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
 WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO B
                     JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
                    WHERE B.ID_BOLETIM_OCORRENCIA_DEV = I.ID_BOLETIM_OCORRENCIA_DEV
                      AND P.CODIGO_CLIENTE = I.CLIENTE_DESTINO_REFATURAMENTO))";

struct Fixture
{
    Fixture()
    {
        auto &conn = *db.connection();
        auto run = [&conn](const std::string &sql) { conn.prepare(sql)->execute(); };
        conn.begin();
        run("INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa')");
        run("INSERT INTO TELVO_VEN.PARAMETROS (CODIGO_EMPRESA, RASTREABILIDADE_REFATURAMENTO, "
            "FILTRO_DIGITACAO_PEDIDO) VALUES (1, 1, 'R')");
        run("INSERT INTO TELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO) VALUES (1, '1', 'KG', 2)");
        run("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (1, 'Origem')");
        run("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, OPERACAO) VALUES (1, 1, 1, 'P')");
        auto item =
            conn.prepare("INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                         "SEQUENCIAL_PRODUTO, "
                         "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_PESO) "
                         "VALUES (:I, :P, 1, :T, 3, 1.115, :E, 7.005)");
        for (int c = 1; c <= Clientes; ++c) {
            const std::string cliente = std::to_string(100 + c), pedido = std::to_string(1000 + c);
            run("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (" + cliente + ", 'C" +
                cliente + "')");
            run("INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                "ID_BOLETIM_OCORRENCIA_DEV, CLIENTE_DESTINO_REFATURAMENTO) VALUES (" +
                std::to_string(c) + ", 1, " + cliente + ")");
            run("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO) "
                "VALUES (" +
                pedido + ", 1, " + cliente + ", 'E')");
            run("INSERT INTO TELVO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, "
                "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO) VALUES (" +
                std::to_string(c) + ", 1, " + pedido + ")");
            for (int i = 0; i < ItensPorPedido; ++i) {
                item->bind("I", dbserver::Value::fromNumber(c * 1000 + i));
                item->bind("P", dbserver::Value::fromNumber(1000 + c));
                item->bind("T", dbserver::Value::fromText(i % 2 ? "U" : "P"));
                item->bind("E", dbserver::Value::fromNumber(i % 3 == 0));
                item->execute();
            }
        }
        conn.commit();
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
    }

    testdb::TestDatabase db;
    TDatabase database;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

int ReadAll(const QString &sql)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(sql);
    q.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
    q.Open();
    int rows = 0;
    for (; !q.Eof(); q.Next())
        ++rows;
    return rows;
}

void BM_Pedidos_Grade(benchmark::State &state)
{
    const QString sql = boletim::SqlPedidosRefaturamento();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(sql));
}

void BM_Pedidos_Uniao(benchmark::State &state)
{
    const QString sql = QString::fromLatin1(UniaoSimples);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(sql));
}

BENCHMARK(BM_Pedidos_Grade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pedidos_Uniao)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Pedidos", "BM_Pedidos_Grade", {"BM_Pedidos_Uniao"});
    benchmark::Shutdown();
    return 0;
}
