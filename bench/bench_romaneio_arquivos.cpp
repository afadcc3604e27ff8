// The warehouse file of a load, in the manifests' bench executable: the
// file of a manifest of BOLETIM_BENCH_FILE_ORDERS warehouse orders (300
// unless set) and BOLETIM_BENCH_FILE_ITEMS item rows (20,000) read, laid out,
// written to disk and kept with the manifest, against the statements it
// sent, run on SQLite prepared once.

#include "BenchManifestos.h"

#include "RomaneioArquivoArmazem.h"

#include "ConsultaModulo.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QDir>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int ArquivoPedidos = BenchSize("BOLETIM_BENCH_FILE_ORDERS", 300);
const int ArquivoItens = BenchSize("BOLETIM_BENCH_FILE_ITEMS", 20000);
constexpr int ArquivoRomaneio = 910001;
constexpr int ArquivoPrimeiroPedido = 1100001;
constexpr int ArquivoPrimeiroProduto = 910001;

struct DadosArquivoArmazem : BenchDatabase
{
    DadosArquivoArmazem()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_VEN.SETOR_ENTREGA",
                  {{"ID_SETOR_ENTREGA", num(1)}, {"CODIGO_SETOR_ENTREGA", text("7")}});
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(ArquivoRomaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"DATA", Value::fromDate(45432.3)},
                                         {"PLACA_VEICULO", text("ABC 1234")},
                                         {"ID_SETOR_ENTREGA", num(1)},
                                         {"LOCAL_EXPEDICAO", text("A")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_UNIDADE_MEDIDA", "TIPO_CLASSIFICACAO"},
                      200, [](int i) {
                          return testdb::Row{num(ArquivoPrimeiroProduto + i),
                                             text("P" + std::to_string(i + 1)), text("CX"),
                                             text(i % 10 ? "" : "CCO")};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO", "LOCAL_EXPEDICAO",
             "DATA_EMISSAO"},
            ArquivoPedidos, [](int j) {
                return testdb::Row{
                    num(ArquivoPrimeiroPedido + j), num(1), num(ArquivoRomaneio), text("A"), text("A"),
                    Value::fromDate(45432)};
            });
        // A third by weight, the rest by the unit, half of those with nothing
        // shipped yet; every other item with stock reserved.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO"},
                      ArquivoItens, [](int i) {
                          return testdb::Row{num(910000001 + i),
                                             num(ArquivoPrimeiroPedido + i % ArquivoPedidos),
                                             num(ArquivoPrimeiroProduto + i % 200),
                                             text(i % 3 ? "U" : "P"),
                                             num(25),
                                             num(i % 2 ? 25 : 0),
                                             num(i % 2 ? 30.5 : 0)};
                      });
        db.insertRows("TELVO_VEN.ESTOQUE_RESERVADO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_RESERVADA", "QUANTIDADE_RESERVADA_PESO"},
                      ArquivoItens / 2, [](int i) {
                          return testdb::Row{num(910000001 + 2 * i), num(10), num(12.5)};
                      });
        Conecta();
    }
};

const QString ArquivoDestino = QDir::temp().filePath(QStringLiteral("bench_romaneio_arquivo.txt"));

// What "&Salvar Arquivo" does once the user chose the file.
QByteArray GeraEGuardaArquivo()
{
    const auto linhas = consulta::ConsultaAberta(romaneio::SqlArquivoArmazem(),
                                                 {{"SEQUENCIAL_ROMANEIO", Variant(ArquivoRomaneio)}});
    const QByteArray arquivo = romaneio::ArquivoArmazem(*linhas);
    QSaveFile saida(ArquivoDestino);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(arquivo) != arquivo.size() || !saida.commit())
        throw Exception(saida.errorString());
    consulta::Executa(
        romaneio::SqlGuardaArquivoArmazem(),
        {{"ARQUIVO_GERADO", Variant::FromBlob(arquivo)}, {"SEQUENCIAL_ROMANEIO", Variant(ArquivoRomaneio)}});
    return arquivo;
}

std::vector<std::string> ArquivoEnviadas;

struct MundoArquivoArmazem : MundoDoBench
{
    DadosArquivoArmazem dados;
    MundoArquivoArmazem()
    {
        ArquivoEnviadas = CapturedStatements(dados.db.session().handle(), [] { GeraEGuardaArquivo(); });
        ResumoDosMundos.push_back("the warehouse file: " + std::to_string(ArquivoPedidos) + " orders, " +
                                  std::to_string(ArquivoItens) + " item rows; the save sent " +
                                  std::to_string(ArquivoEnviadas.size()) + " statements");
    }
    ~MundoArquivoArmazem() override { QFile::remove(ArquivoDestino); }
};

void ArquivoArmazemGravado(benchmark::State &state)
{
    MundoDe<MundoArquivoArmazem>();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = GeraEGuardaArquivo().size();
    if (bytes != qsizetype(ArquivoItens) * 167)
        state.SkipWithError("the file does not hold a line per item");
}
BOLETIM_BENCHMARK("manifests", ArquivoArmazemGravado)->Unit(benchmark::kMillisecond);

void ArquivoArmazemNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoArquivoArmazem>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(ArquivoEnviadas);
}
BOLETIM_BENCHMARK("manifests", ArquivoArmazemNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDosArquivosDoRomaneio(const RatioReporter &r)
{
    r.PrintRatio("warehouse file written and kept against its statements", "ArquivoArmazemGravado",
                 {"ArquivoArmazemNoSQLite"}, 1.5);
    r.PrintTime("warehouse file written and kept", "ArquivoArmazemGravado", 1000);
}
