// The add-orders window of the order list, in the manifests' bench
// executable, on two worlds of BOLETIM_BENCH_ASSIGN_ORDERS closed orders
// (100,000 unless set) over many days: the window's candidates of a company
// day of BOLETIM_BENCH_ASSIGN_DAY orders (3,000) listed and painted, and ">>"
// of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, then
// its release. Each against the statements it sent, run on SQLite prepared
// once, and for the list plain Qt painting the same cells.

#include "BenchManifestos.h"

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedido.h"

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int AtribuicaoPedidos = BenchSize("BOLETIM_BENCH_ASSIGN_ORDERS", 100000);
const int AtribuicaoDoDia = BenchSize("BOLETIM_BENCH_ASSIGN_DAY", 3000);
const int AtribuicaoAdicionados = BenchSize("BOLETIM_BENCH_ASSIGN_ADD", 300);
const int AtribuicaoCaixas = BenchSize("BOLETIM_BENCH_ASSIGN_BOXES", 20000);
constexpr double AtribuicaoHoje = 45434; // 2024-05-22

// `doDia` closed orders of today among AtribuicaoPedidos, the others on the
// days before; one item each, the boxes read spread over today's.
struct DadosAtribuicao : BenchDatabase
{
    explicit DadosAtribuicao(int doDia)
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                                           {"UTILIZA_ORDEM_CARREGAMENTO", num(0)},
                                           {"UTILIZA_ORDEM_ENTREGA", num(1)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)},
                                         {"VERSAO_CONTROLE_ESTOQUE", num(2)},
                                         {"GERAR_ROMANEIO_PEDIDO", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")},
                                           {"VISUALIZAR_PEDIDOS", num(1)},
                                           {"PERMITE_GERAR_ROM_TELA_PEDIDO", num(1)}});
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        InsereClienteERepresentante(db);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha")},
                                        {"PESO_LIQUIDO", num(1.5)}});
        InsereCadastrosValidacao(db);
        const int dias = std::max(1, AtribuicaoPedidos / std::max(1, doDia));
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_REGIAO_VENDA",
                       "SITUACAO", "FECHADO", "USUARIO_DIGITACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO"},
                      AtribuicaoPedidos, [doDia, dias](int i) {
                          const double dia = i < doDia ? 0 : 1 + (i - doDia) % dias;
                          return testdb::Row{
                              num(i + 1),    num(i + 1), num(1),
                              num(100),      num(20),    num(1),
                              num(1),        num(1),     num(1),
                              num(1),        text("A"),  num(1),
                              text("TESTE"), text("H"),  dbserver::Value::fromDate(AtribuicaoHoje - dia)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "EXPEDIDO",
                       "VALOR_UNITARIO"},
                      AtribuicaoPedidos, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1), num(7), text("U"),
                                             num(10),    num(0),     num(0), num(10)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA"},
                      AtribuicaoCaixas, [doDia](int i) {
                          return testdb::Row{num(i + 1), num(1 + i % doDia), num(7), num(9000000 + i)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// The order list searched on today, without listed keys, and the add-orders
// window shown over it with the day's candidates.
struct JanelaAtribuicao
{
    JanelaAtribuicao() : lista(CreateForm<TF_DigitacaoPedido>())
    {
        F_DigitacaoPedido = lista.get();
        lista->B_Localiza->click();
        LimpaClausulaIn(2);
        janela.reset(CreateForm<TF_AdicionaPedidoRomaneio>());
        janela->vFiltro_digitacao_pedido = QStringLiteral("R");
        janela->show();
    }
    ~JanelaAtribuicao() { janela->hide(); }
    void Candidatos()
    {
        janela->FormShow(janela.get());
        benchmark::DoNotOptimize(janela->grdPedidos->grab());
    }
    void AdicionaTodos() { janela->b_Adiciona_Todos->click(); }
    void Libera() { janela->b_enviar->click(); }

    FormPtr<TF_DigitacaoPedido> lista;
    FormPtr<TF_AdicionaPedidoRomaneio> janela;
};

// Today's orders free again, without manifests.
void Desfaz(testdb::TestDatabase &db)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL "
            "WHERE SEQUENCIAL_ROMANEIO IS NOT NULL");
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO");
}

// The candidates of one company day.
struct MundoCandidatos : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoDoDia};
    std::vector<std::string> candidatos;
    VisiblePage pagina;
    int listados = 0;

    MundoCandidatos()
    {
        JanelaAtribuicao j;
        candidatos = CapturedStatements(dados.db.session().handle(), [&] { j.Candidatos(); });
        pagina = CapturePage(*j.janela->grdPedidosDBTableView);
        listados = j.janela->Q_Pedidos->RecordCount();
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(AtribuicaoPedidos) +
                                  " orders, " + std::to_string(listados) + " candidates of the day; " +
                                  std::to_string(candidatos.size()) + " statements");
    }
};

// ">>" of the day's few hundred orders onto a new manifest, and its release.
struct MundoAdicao : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoAdicionados};
    std::vector<std::string> adicao, liberacao;
    int adicionados = 0;

    MundoAdicao()
    {
        sqlite3 *handle = dados.db.session().handle();
        JanelaAtribuicao j;
        adicao = CapturedStatements(handle, [&] { j.AdicionaTodos(); });
        adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
        liberacao = CapturedStatements(handle, [&] { j.Libera(); });
        Desfaz(dados.db);
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(adicionados) + " orders with " +
                                  std::to_string(AtribuicaoCaixas) + " boxes added by \">>\" in " +
                                  std::to_string(adicao.size()) + " statements, released in " +
                                  std::to_string(liberacao.size()));
    }
};

void AtribuicaoCandidatos(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    JanelaAtribuicao j;
    MedeEntre(state, {}, [&] { j.Candidatos(); }, {});
    if (j.janela->Q_Pedidos->RecordCount() != m.listados)
        state.SkipWithError("the candidates changed");
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatos)->Unit(benchmark::kMillisecond);

void AtribuicaoCandidatosNoSQLite(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    CapturedRun execucao(m.dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(m.candidatos);
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatosNoSQLite)->Unit(benchmark::kMillisecond);

void AtribuicaoCandidatosPisoQt(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatosPisoQt)->Unit(benchmark::kMillisecond);

void AtribuicaoAdicionaTodos(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    JanelaAtribuicao j;
    // ">>" queries the candidates again itself.
    MedeEntre(
        state, [&] { j.Candidatos(); }, [&] { j.AdicionaTodos(); }, [&] { Desfaz(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodos)->Unit(benchmark::kMillisecond);

void AtribuicaoAdicionaTodosNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { Desfaz(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodosNoSQLite)->Unit(benchmark::kMillisecond);

void AtribuicaoLibera(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    JanelaAtribuicao j;
    MedeEntre(
        state,
        [&] {
            j.Candidatos();
            j.AdicionaTodos();
        },
        [&] { j.Libera(); }, [&] { Desfaz(m.dados.db); });
}
// Each iteration needs a fresh ">>" first, untimed: a few are enough.
BOLETIM_BENCHMARK("manifests", AtribuicaoLibera)->Unit(benchmark::kMillisecond)->Iterations(20);

void AtribuicaoLiberaNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, [&] { execucao.Run(m.adicao); }, [&] { execucao.Run(m.liberacao); },
        [&] { Desfaz(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoLiberaNoSQLite)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

void RazoesDaAtribuicao(const RatioReporter &r)
{
    r.PrintRatio("add-orders candidates against their statements and Qt", "AtribuicaoCandidatos",
                 {"AtribuicaoCandidatosNoSQLite", "AtribuicaoCandidatosPisoQt"}, 1.5);
    r.PrintTime("add-orders candidates of a company day", "AtribuicaoCandidatos", 500);
    r.PrintRatio("\">>\" onto a new manifest against its statements", "AtribuicaoAdicionaTodos",
                 {"AtribuicaoAdicionaTodosNoSQLite"}, 1.5);
    r.PrintTime("\">>\" onto a new manifest", "AtribuicaoAdicionaTodos", 1000);
    r.PrintRatio("the manifest's release against its statements", "AtribuicaoLibera/iterations:20",
                 {"AtribuicaoLiberaNoSQLite/iterations:20"}, 1.5);
    r.PrintTime("the manifest's release", "AtribuicaoLibera/iterations:20", 1000);
}
