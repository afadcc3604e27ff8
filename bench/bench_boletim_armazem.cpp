// The warehouse storage shipment of a warehouse report over a sales order of
// BOLETIM_BENCH_ROWS boxes (5,000 unless set) in three products, among nine
// times as many boxes of another order: the record
// window's generate button (question, items, reception, shipment, its
// release and the release of its order, the grids read again), against the
// statements that one press makes the engine run, recorded from a first
// press and run bare on the engine in the same run. Each press is undone,
// untimed, by the same button (or the undo's recorded statements), so every
// iteration starts from the same report.

#include "TDatabase.h"

#include "BenchParte.h"
#include "BenchRun.h"
#include "RefaturamentoBench.h"
#include "RefaturamentoJanela.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int Boxes = BenchSize("BOLETIM_BENCH_ROWS", 5000);

// Report 1, an integral return of customer 1's invoiced sales order 1 re-invoiced as
// "Remessa Armazenagem" to warehouse 2 (customer 400); the order ships
// every box on items 1 to 3, one per product.
struct ArmazemData : BenchDatabase
{
    ArmazemData()
    {
        using testdb::num;
        using testdb::text;
        refatbench::Mestres(db);
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R', ALMOXARIFADO_DEVOLUCAO = 10");
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(2)}, {"NOME", text("armazém")}, {"ATIVA", num(1)}});
        db.insert(
            "TELVO_FIN.CLIENTE",
            {{"CODIGO_CLIENTE", num(400)}, {"RAZAO_SOCIAL", text("Armazém Frio")}, {"ID_ENTIDADE", num(2)}});
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                   {"NOME", text("Armazém Frio Norte")},
                                                   {"ID_ENTIDADE", num(2)}});
        db.insert("TELVO_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", num(10)},
                                             {"NOME", text("Devolução")},
                                             {"CODIGO_EMPRESA", num(1)},
                                             {"ATIVO", num(1)}});
        db.insert("TELVO_MAT.ENDERECO_ALMOXARIFADO",
                  {{"ID_ENDERECO_ALMOXARIFADO", num(1)}, {"CODIGO_ALMOXARIFADO", num(10)}});
        db.insert("TELVO_VEN.DESTINO_RECEPCAO_PRODUTO", {{"ID_DESTINO_RECEPCAO_PRODUTO", num(1)},
                                                         {"DESCRICAO", text("Câmara de devolução")},
                                                         {"ATIVO", num(1)},
                                                         {"PADRAO", num(1)},
                                                         {"ID_ENDERECO_ALMOXARIFADO", num(1)}});
        refatbench::PedidoFaturado(db);
        for (int p = 1; p <= 3; ++p)
            db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(p)},
                                                {"SEQUENCIAL_PEDIDO", num(1)},
                                                {"SEQUENCIAL_PRODUTO", num(p)},
                                                {"UNIDADE_MEDIDA_FATURAMENTO", text("KG")},
                                                {"VALOR_UNITARIO", num(10 + p)},
                                                {"QUANTIDADE_PESO", num(Boxes * 6)}});
        refatbench::Boletim(db, false);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I', TIPO_REFATURAMENTO = 'A', "
                "OPERACAO_FINANCEIRA = 'F', GERA_RECEPCAO_FISICA = 0, ID_ARMAZEM_EXPORTACAO = 2");
        // Order 2 of another customer ships nine times as many boxes, so that
        // the tables hold more than the report's order, as they do in use.
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(2)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"NUMERO_PEDIDO", num(2)},
                                       {"CODIGO_CLIENTE", num(2)},
                                       {"SITUACAO", text("F")}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(4)},
                                            {"SEQUENCIAL_PEDIDO", num(2)},
                                            {"SEQUENCIAL_PRODUTO", num(1)}});
        const int caixas = Boxes * 10;
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      caixas, [](int i) {
                          const bool doBoletim = i < Boxes;
                          return testdb::Row{num(i + 1),
                                             num(doBoletim ? 1 + i % 3 : 4),
                                             num(doBoletim ? 1 + i % 3 : 1),
                                             num(4100000 + i),
                                             num(18 + i % 7),
                                             num(1)};
                      });
        db.insertRows("TELVO_PCP.LOTE_ENTRADA",
                      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "DATA_PRODUCAO", "PESO", "QUANTIDADE",
                       "SEQUENCIAL_PRODUTO", "ID_ITEM_PEDIDO_LOTE"},
                      caixas, [](int i) {
                          return testdb::Row{
                              num(i + 1),      num(4100000 + i), testdb::date(2024, 5, 2),
                              num(18 + i % 7), num(1),           num(i < Boxes ? 1 + i % 3 : 1),
                              num(i + 1)};
                      });
        // The keys the runs take start past the rows made here.
        for (const char *sequencia : {"TELVO_VEN.SQ_PEDIDO", "TELVO_VEN.SQ_ITEM_PEDIDO",
                                      "TELVO_VEN.SQ_ITEM_PEDIDO_LOTE", "TELVO_PCP.SQ_LOTE_ENTRADA"}) {
            db.exec(std::string("DROP SEQUENCE ") + sequencia);
            db.exec(std::string("CREATE SEQUENCE ") + sequencia + " START WITH 1000000 INCREMENT BY 1");
        }
        Conecta();
        db.setCompany(1);
    }
};

ArmazemData &data()
{
    static ArmazemData d;
    return d;
}

// The statements the engine runs while it is on, with their values in
// place; the statements of the database's own triggers are left to the
// trigger.
struct Gravacao
{
    std::vector<std::string> Sql;
    bool Ligada = false;

    static int Traco(unsigned tipo, void *contexto, void *p, void *x)
    {
        auto &g = *static_cast<Gravacao *>(contexto);
        const char *texto = static_cast<const char *>(x);
        if (tipo != SQLITE_TRACE_STMT || !g.Ligada || (texto && std::strncmp(texto, "--", 2) == 0))
            return 0;
        if (char *expandido = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p))) {
            // The stand-in's own look at the schema (column types, its
            // version) is part of what is measured, not of the work.
            if (std::strncmp(expandido, "PRAGMA ", 7) != 0 && !std::strstr(expandido, "pragma_table_info("))
                g.Sql.emplace_back(expandido);
            sqlite3_free(expandido);
        }
        return 0;
    }

    void Grava(const std::function<void()> &acao)
    {
        sqlite3 *handle = data().db.session().handle();
        Sql.clear();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &Traco, this);
        Ligada = true;
        acao();
        Ligada = false;
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }

    void Roda() const
    {
        for (const std::string &sql : Sql)
            refatbench::Nativo(data().db, sql.c_str());
    }
};

Gravacao geracao, desfazer;
TF_BoletimOcorrenciaDetalhe *janela = nullptr;

void Pressiona()
{
    janela->btnGerarRemessaArmazenagemClick(nullptr);
}

// The generate button on the report, its question answered Yes.
void GenerateButton(benchmark::State &state)
{
    MedeEntre(
        state, [] {}, Pressiona, Pressiona);
    state.counters["boxes"] = Boxes;
}
BOLETIM_BENCHMARK("boletim_armazem", GenerateButton)->Unit(benchmark::kMillisecond)->MinTime(3);

void GenerateBare(benchmark::State &state)
{
    MedeEntre(
        state, [] {}, [] { geracao.Roda(); }, [] { desfazer.Roda(); });
    state.counters["boxes"] = Boxes;
    state.counters["statements"] = double(geracao.Sql.size());
}
BOLETIM_BENCHMARK("boletim_armazem", GenerateBare)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    refatbench::NaJanelaDoBoletim(run.Reporter, janela, {}, [] {
        // One press recorded, and its undo: what the bare run replays.
        geracao.Grava(Pressiona);
        if (data().db.count("TELVO_VEN.REMESSA_ARMAZENAGEM", "SITUACAO = 'L'") != 1) {
            std::fprintf(stderr, "the press made no released shipment\n");
            std::abort();
        }
        desfazer.Grava(Pressiona);
    });
    benchmark::Shutdown();
    std::printf("%d boxes in three products on one order; one press runs %zu statements, its undo %zu\n",
                Boxes, geracao.Sql.size(), desfazer.Sql.size());
    run.PrintRatio("generate button against its statements bare", "GenerateButton/min_time:3.000",
                   {"GenerateBare/min_time:3.000"});
    return 0;
}
static const RegistroDeParte registro("boletim_armazem", Principal);
