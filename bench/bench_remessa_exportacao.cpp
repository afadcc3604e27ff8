// The files of a warehouse storage shipment, in the manifests' bench
// executable: the export of a shipment of BOLETIM_BENCH_SHIPMENT_BOXES boxes
// (20,000 unless set) on 200 items — its rows inserted one by one and its
// default-layout file written and kept — and the import of the return file
// of those boxes (one line of an unknown box more, so the shipment stays
// divergent and every run imports anew), each against the statements it
// sent, run on SQLite prepared once.

#include "BenchManifestos.h"

#include "RemessaExportacao.h"
#include "RemessaRetorno.h"

#include "TField.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int RemessaCaixas = BenchSize("BOLETIM_BENCH_SHIPMENT_BOXES", 20000);
constexpr int RemessaItens = 200;
constexpr double RemessaBench = 972900;
constexpr int RemessaPrimeiroProduto = 972001;
constexpr int RemessaPedido = 9728001;

struct DadosRemessaExportacao : BenchDatabase
{
    DadosRemessaExportacao()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(972)},
                                                   {"NOME", text("Armazém do bench")},
                                                   {"FORMA_INTEGRACAO", text("A")},
                                                   {"ID_LAYOUT_INTEGRACAO_RETORNO", num(972)}});
        db.insert("TELVO_VEN.LAYOUT_IMP_REGISTRO",
                  {{"ID_LAYOUT_IMP_REGISTRO", num(972)},
                   {"ID_LAYOUT_IMP", num(972)},
                   {"SQL_ATUALIZACAO", text("SELECT E.ID_REMESSA_ARMAZENAGEM_EXP, "
                                            "E.ID_REMESSA_ARMAZENAGEM_ITEM, E.CODIGO_BARRA, E.PESO "
                                            "PESO_LIQUIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E "
                                            "WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM")}});
        db.insert("TELVO_VEN.LAYOUT_IMP_CAMPO", {{"ID_LAYOUT_IMP_CAMPO", num(9721)},
                                                 {"ID_LAYOUT_IMP_REGISTRO", num(972)},
                                                 {"NOME", text("CODIGO_BARRA")},
                                                 {"TIPO", text("T")},
                                                 {"TAMANHO", num(20)},
                                                 {"POSICAO_INICIAL", num(1)}});
        db.insert("TELVO_VEN.LAYOUT_IMP_CAMPO", {{"ID_LAYOUT_IMP_CAMPO", num(9722)},
                                                 {"ID_LAYOUT_IMP_REGISTRO", num(972)},
                                                 {"NOME", text("PESO_LIQUIDO")},
                                                 {"TIPO", text("N")},
                                                 {"TAMANHO", num(10)},
                                                 {"POSICAO_INICIAL", num(21)}});
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO"},
                      RemessaItens, [](int i) {
                          return testdb::Row{num(RemessaPrimeiroProduto + i),
                                             text("P" + std::to_string(900 - i)),
                                             text("Corte " + std::to_string(i))};
                      });
        db.insert(
            "TELVO_VEN.PEDIDO",
            {{"SEQUENCIAL_PEDIDO", num(RemessaPedido)}, {"CODIGO_EMPRESA", num(1)}, {"SITUACAO", text("F")}});
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO"}, RemessaItens,
                      [](int i) {
                          return testdb::Row{num(RemessaPedido * 10.0 + i), num(RemessaPedido),
                                             num(RemessaPrimeiroProduto + i)};
                      });
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(RemessaBench)},
                                                    {"ID_ARMAZEM_EXPORTACAO", num(972)},
                                                    {"CODIGO_EMPRESA_ARMAZENAGEM", num(1)},
                                                    {"SEQUENCIAL_PEDIDO", num(RemessaPedido)},
                                                    {"TIPO_REMESSA", num(0)},
                                                    {"SITUACAO", text("E")}});
        const int porItem = RemessaCaixas / RemessaItens;
        db.insertRows("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM",
                      {"ID_REMESSA_ARMAZENAGEM_ITEM", "ID_REMESSA_ARMAZENAGEM", "SEQUENCIAL_PRODUTO",
                       "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_EXPEDIDO", "PESO_EXPEDIDO"},
                      RemessaItens, [porItem](int i) {
                          return testdb::Row{num(972000 + i),
                                             num(RemessaBench),
                                             num(RemessaPrimeiroProduto + i),
                                             num(RemessaPedido * 10.0 + i),
                                             num(porItem),
                                             num(porItem * 12.5)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE", "DATA_PRODUCAO", "DATA_VALIDADE"},
                      RemessaCaixas, [](int j) {
                          const int item = j % RemessaItens;
                          return testdb::Row{num(97200000 + j),
                                             num(RemessaPedido * 10.0 + item),
                                             num(RemessaPrimeiroProduto + item),
                                             num(7200000000.0 + j),
                                             num(12.5),
                                             num(1),
                                             dbserver::Value::fromDate(45410),
                                             dbserver::Value::fromDate(45500)};
                      });
        db.insertRows(
            "TELVO_PCP.LOTE_ENTRADA",
            {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "ID_ITEM_PEDIDO_LOTE", "PESO", "TARA_CAIXA", "QUANTIDADE"},
            RemessaCaixas, [](int j) {
                return testdb::Row{
                    num(97200000 + j), num(7200000000.0 + j), num(97200000 + j), num(12.5), num(0.5), num(4)};
            });
        Conecta();
    }
};

const remessa::Acompanhamento SemAcompanhamento{[](const QString &) {}, [](int) {}, [] {}};

// What OK of the export dialog does when the data is due.
void Exporta()
{
    remessa::GeraDadosRemessa(RemessaBench, SemAcompanhamento);
}

// The return of every exported box, and one box the shipment never had.
QStringList RetornoDasCaixas()
{
    QStringList linhas;
    for (int j = 0; j < RemessaCaixas; ++j)
        linhas << QString::number(7200000000LL + j).leftJustified(20) +
                      QStringLiteral("12.5").rightJustified(10);
    linhas << QStringLiteral("9999999999").leftJustified(20) + QStringLiteral("1").rightJustified(10);
    return linhas;
}

// What OK of the import dialog does once the file is read.
int Importa(const QStringList &linhas)
{
    remessa::LimpaConferencia(RemessaBench);
    return remessa::ImportaRetorno(RemessaBench, linhas, SemAcompanhamento).divergencias;
}

std::vector<std::string> ExportacaoEnviadas, ImportacaoEnviadas;

struct MundoRemessaExportacao : MundoDoBench
{
    DadosRemessaExportacao dados;
    QStringList retorno = RetornoDasCaixas();
    MundoRemessaExportacao()
    {
        ExportacaoEnviadas = CapturedStatements(dados.db.session().handle(), [] { Exporta(); });
        ImportacaoEnviadas = CapturedStatements(dados.db.session().handle(), [this] { Importa(retorno); });
        // In transit again, for the export benches to run first.
        dados.db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'T'");
        ResumoDosMundos.push_back("the warehouse shipment files: " + std::to_string(RemessaCaixas) +
                                  " boxes; the export sent " + std::to_string(ExportacaoEnviadas.size()) +
                                  " statements, the import " + std::to_string(ImportacaoEnviadas.size()));
    }
};

void RemessaExportada(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    for (auto _ : state)
        Exporta();
    if (mundo.dados.db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA") != RemessaCaixas)
        state.SkipWithError("the export does not hold a row per box");
}
BOLETIM_BENCHMARK("manifests", RemessaExportada)->Unit(benchmark::kMillisecond);

void RemessaExportadaNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoRemessaExportacao>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(ExportacaoEnviadas);
}
BOLETIM_BENCHMARK("manifests", RemessaExportadaNoSQLite)->Unit(benchmark::kMillisecond);

void RetornoImportado(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    int divergencias = 0;
    for (auto _ : state)
        divergencias = Importa(mundo.retorno);
    // The unknown box only: every exported box came back.
    if (divergencias != 1)
        state.SkipWithError("the return does not match the exported boxes");
}
BOLETIM_BENCHMARK("manifests", RetornoImportado)->Unit(benchmark::kMillisecond);

void RetornoImportadoNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoRemessaExportacao>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(ImportacaoEnviadas);
}
BOLETIM_BENCHMARK("manifests", RetornoImportadoNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDosArquivosDaRemessa(const RatioReporter &r)
{
    r.PrintRatio("warehouse shipment exported (rows and file) against its statements", "RemessaExportada",
                 {"RemessaExportadaNoSQLite"}, 1.5);
    r.PrintTime("warehouse shipment exported", "RemessaExportada", 1000);
    r.PrintRatio("warehouse return imported against its statements", "RetornoImportado",
                 {"RetornoImportadoNoSQLite"}, 1.5);
    r.PrintTime("warehouse return imported", "RetornoImportado", 1000);
}
