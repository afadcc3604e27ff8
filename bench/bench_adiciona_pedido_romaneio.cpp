// The add-orders window of the order list, in the manifests' bench
// executable, on two worlds of BOLETIM_BENCH_ASSIGN_ORDERS closed orders
// (300,000 unless set) over many days: the window's candidates of a company
// day of BOLETIM_BENCH_ASSIGN_DAY orders (3,000) listed and painted, and ">>"
// of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, then
// its release. The list against its statements written for SQLite,
// prepared once, and plain Qt painting the same cells; ">>" and the release
// against the statements they need written for SQLite, prepared once and
// bound per run, whose writes are checked against the window's first.

#include "AtribuicaoBench.h"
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

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The candidates of one company day.
struct MundoCandidatos : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoDoDia};
    VisiblePage pagina;
    int listados = 0;

    MundoCandidatos()
    {
        JanelaAtribuicao<> j;
        j.Candidatos();
        pagina = CapturePage(*j.janela->grdPedidosDBTableView);
        listados = j.janela->Q_Pedidos->RecordCount();
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(AtribuicaoPedidos) +
                                  " orders, " + std::to_string(listados) + " candidates of the day");
    }
};

// The window's show written for SQLite: whether the order list narrows by
// listed keys (then the period is not applied), and the candidates of the
// company's day in any region, every order's weight and value summed from
// its items, its minimum, its representative's composition and the count
// of pass-on orders of its region's day.
const char *const FiltroPorPedidoBare = R"(SELECT MAX(1) FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 2)";

const std::string CandidatosBare = CandidatosBareDe(
    ValorBare(
        "IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)",
        "CASE WHEN IFNULL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END",
        "NULL"),
    R"(
               CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço' WHEN 'R' THEN 'Repasse'
                                  WHEN 'M' THEN 'Margem' END DESCRICAO_COMPOSICAO,)",
    "M.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA AND M.DATA_ENTREGA = P.DATA_ENTREGA", "LEFT JOIN",
    R"(P.SITUACAO NOT IN ('C', 'R', 'E') AND P.FECHADO = 1
           AND (?3 = 0 OR P.DATA_EMISSAO BETWEEN ?4 AND ?4)
           AND (?5 = 0 OR P.USUARIO_DIGITACAO = ?6))",
    "");

// ">>"'s own statements on this window: the order put on the manifest with
// who and when, the manifest's orders (0 last), and its weight over the
// orders in the key table.
const AtribuicaoNoSQLite::Textos AdicaoBare{
    CandidatosBare,
    R"(UPDATE "TELVO_VEN.PEDIDO" SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = 'TESTE',
       DATA_INCLUSAO_ROMANEIO = ?2
 WHERE SEQUENCIAL_PEDIDO = ?3)",
    PedidosDoRomaneioBareDe(
        ValorBare("IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)",
                  "CASE WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END",
                  "0"),
        "SUM(X.ITEM_EXPEDIDO) OVER ()",
        "CASE WHEN IFNULL(X.ORDEM_CARREGAMENTO, 0) = 0 THEN 9999 ELSE X.ORDEM_CARREGAMENTO END, "
        "X.NUMERO_PEDIDO, "
        "X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE, X.LOCAL_ENTREGA"),
    "SELECT SUM(" + PesoDoPedidoBare + R"() FROM "TELVO_VEN.PEDIDO" P
 WHERE P.SEQUENCIAL_PEDIDO > 0 AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0))"};

// The bare show: both statements prepared once, bound as the window binds
// them, every column of every candidate read.
struct CandidatosNoSQLite
{
    explicit CandidatosNoSQLite(sqlite3 *handle)
        : filtro(PreparaBare(handle, FiltroPorPedidoBare)),
          candidatos(PreparaBare(handle, CandidatosBare.c_str()))
    {}

    int Le()
    {
        const bool porPedido =
            sqlite3_step(filtro.get()) == SQLITE_ROW && sqlite3_column_int(filtro.get(), 0) == 1;
        sqlite3_reset(filtro.get());
        sqlite3_stmt *s = candidatos.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, 0);
        sqlite3_bind_int(s, 3, porPedido ? 0 : 1);
        sqlite3_bind_double(s, 4, AtribuicaoHoje);
        sqlite3_bind_int(s, 5, 0);
        sqlite3_bind_text(s, 6, "TESTE", -1, SQLITE_STATIC);
        return LeAteOFimBare(s);
    }

    BareStmt filtro, candidatos;
};

// ">>" onto a new manifest as the window runs it: the candidates read
// again, a manifest for the first, every order numbered by its place, each
// one checked for overdue debts and put on the manifest; the candidates and
// the manifest read again, its orders numbered 1 to n, read again, and its
// weight. Pass-on orders go alone when there is no other. Answers the
// manifest's key.
double AdicionaTodosNoSQLite(AtribuicaoNoSQLite &f)
{
    const std::vector<CandidatoBare> candidatos = f.Candidatos();
    if (candidatos.empty())
        return 0;
    std::vector<CandidatoBare> normais;
    std::copy_if(candidatos.begin(), candidatos.end(), std::back_inserter(normais),
                 [](const CandidatoBare &c) { return !c.marchant; });
    const std::vector<CandidatoBare> &pedidos = normais.empty() ? candidatos : normais;
    const double romaneio = f.CriaRomaneio(candidatos.front());
    f.UltimaOrdem(romaneio);
    double ordem = 1;
    for (const CandidatoBare &c : pedidos)
        f.GravaOrdem(c.pedido, ordem++);
    for (const CandidatoBare &c : pedidos)
        if (!f.Inadimplente(c))
            f.Inclui(c.pedido, romaneio);
    f.Candidatos();
    f.Renumera(romaneio, f.AbreRomaneio(romaneio));
    f.FimDaAdicao(f.AbreRomaneio(romaneio));
    return romaneio;
}

// The release written for SQLite: the company's registry-check settings,
// then in one unit the manifest still pending, the company's delivery
// order, its orders renumbered from the last loaded, and the manifest
// released with its notes; and whether the user keeps one open.
class LiberacaoNoSQLite
{
public:
    LiberacaoNoSQLite(sqlite3 *h, AtribuicaoNoSQLite &adicao)
        : Adicao_(adicao),
          Sefaz_(PreparaBare(
              h, R"(SELECT CONSULTAR_SEFAZ_CADASTRO, CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_ROMANEIO,
       CONSULTAR_SEFAZ_EXPEDICAO, CONSULTAR_SEFAZ_FAT_SAIDA, CONSULTAR_SEFAZ_OC_ORIGINACAO,
       CONSULTAR_SEFAZ_FAT_ORIGINACAO
  FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = 1)")),
          Expedido_(
              PreparaBare(h, R"(SELECT EXPEDIDO FROM "TELVO_VEN.ROMANEIO" WHERE SEQUENCIAL_ROMANEIO = ?1)")),
          OrdemEntrega_(PreparaBare(
              h, R"(SELECT UTILIZA_ORDEM_ENTREGA FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = 1)")),
          Descendo_(PreparaBare(
              h, R"(SELECT SEQUENCIAL_PEDIDO FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO = ?1
 ORDER BY ORDEM_CARREGAMENTO DESC NULLS FIRST, SEQUENCIAL_PEDIDO)")),
          Libera_(PreparaBare(
              h,
              R"(UPDATE "TELVO_VEN.ROMANEIO" SET EXPEDIDO = 1, OBSERVACOES = NULL WHERE SEQUENCIAL_ROMANEIO = ?1)"))
    {
        for (sqlite3_stmt *s : {Expedido_.get(), Descendo_.get(), Libera_.get()})
            Romaneio_.push_back(s);
    }

    void Run(double romaneio)
    {
        for (sqlite3_stmt *s : Romaneio_)
            sqlite3_bind_double(s, 1, romaneio);
        PrimeiroBare(Sefaz_.get());
        Adicao_.Inicia();
        if (PrimeiroBare(Expedido_.get()) != 0)
            throw std::runtime_error("the floor's manifest was released already");
        if (PrimeiroBare(OrdemEntrega_.get()) == 1) {
            std::vector<double> pedidos;
            while (sqlite3_step(Descendo_.get()) == SQLITE_ROW)
                pedidos.push_back(sqlite3_column_double(Descendo_.get(), 0));
            sqlite3_reset(Descendo_.get());
            double ordem = 1;
            for (double pedido : pedidos)
                Adicao_.GravaOrdem(pedido, ordem++);
        }
        EscreveBare(Libera_.get());
        Adicao_.Confirma();
        Adicao_.RomaneioDoUsuario();
    }

private:
    AtribuicaoNoSQLite &Adicao_;
    BareStmt Sefaz_, Expedido_, OrdemEntrega_, Descendo_, Libera_;
    std::vector<sqlite3_stmt *> Romaneio_;
};

// ">>" of the day's few hundred orders onto a new manifest, and its release;
// the floor's writes checked against the window's before any is timed.
struct MundoAdicao : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoAdicionados};
    int adicionados = 0;
    bool adicaoIgual = false, liberacaoIgual = false;

    MundoAdicao()
    {
        sqlite3 *handle = dados.db.session().handle();
        std::string adicao, liberacao;
        {
            JanelaAtribuicao<> j;
            j.AdicionaTodos();
            adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
            adicao = EscritosDaAtribuicao(handle);
            j.Libera();
            liberacao = EscritosDaAtribuicao(handle);
            DesfazAtribuicao(dados.db);
        }
        AtribuicaoNoSQLite floor(handle, AdicaoBare);
        const double romaneio = AdicionaTodosNoSQLite(floor);
        const std::string adicaoBare = EscritosDaAtribuicao(handle);
        LiberacaoNoSQLite(handle, floor).Run(romaneio);
        const std::string liberacaoBare = EscritosDaAtribuicao(handle);
        DesfazAtribuicao(dados.db);
        adicaoIgual = !adicao.empty() && adicaoBare == adicao;
        liberacaoIgual = liberacaoBare == liberacao;
        ResumoDosMundos.push_back(
            "the add-orders window: " + std::to_string(adicionados) + " orders with " +
            std::to_string(AtribuicaoCaixas) + " boxes added by \">>\"; the floor writes " +
            (adicaoIgual && liberacaoIgual
                 ? "the same rows"
                 : "other rows:\n" + adicao + "\n--- floor ---\n" + adicaoBare + "\n--- released ---\n" +
                       liberacao + "\n--- floor ---\n" + liberacaoBare));
    }
};

void AtribuicaoCandidatos(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    JanelaAtribuicao<> j;
    MedeEntre(state, {}, [&] { j.Candidatos(); }, {});
    if (j.janela->Q_Pedidos->RecordCount() != m.listados)
        state.SkipWithError("the candidates changed");
}
BOLETIM_BENCHMARK("manifests", AtribuicaoCandidatos)->Unit(benchmark::kMillisecond);

void AtribuicaoCandidatosNoSQLite(benchmark::State &state)
{
    MundoCandidatos &m = MundoDe<MundoCandidatos>();
    CandidatosNoSQLite bare(m.dados.db.session().handle());
    int linhas = 0;
    for (auto _ : state)
        linhas = bare.Le();
    if (linhas != m.listados)
        state.SkipWithError("the bare candidates differ from the window's");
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
    JanelaAtribuicao<> j;
    // ">>" queries the candidates again itself.
    MedeEntre(
        state, [&] { j.Candidatos(); }, [&] { j.AdicionaTodos(); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodos)->Unit(benchmark::kMillisecond);

void AtribuicaoAdicionaTodosNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    if (!m.adicaoIgual) {
        state.SkipWithError("the floor's \">>\" writes other rows than the window's");
        return;
    }
    AtribuicaoNoSQLite floor(m.dados.db.session().handle(), AdicaoBare);
    MedeEntre(
        state, {}, [&] { AdicionaTodosNoSQLite(floor); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", AtribuicaoAdicionaTodosNoSQLite)->Unit(benchmark::kMillisecond);

void AtribuicaoLibera(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    JanelaAtribuicao<> j;
    MedeEntre(
        state,
        [&] {
            j.Candidatos();
            j.AdicionaTodos();
        },
        [&] { j.Libera(); }, [&] { DesfazAtribuicao(m.dados.db); });
}
// Each iteration needs a fresh ">>" first, untimed: a few are enough.
BOLETIM_BENCHMARK("manifests", AtribuicaoLibera)->Unit(benchmark::kMillisecond)->Iterations(20);

void AtribuicaoLiberaNoSQLite(benchmark::State &state)
{
    MundoAdicao &m = MundoDe<MundoAdicao>();
    if (!m.liberacaoIgual) {
        state.SkipWithError("the floor's release writes other rows than the window's");
        return;
    }
    sqlite3 *handle = m.dados.db.session().handle();
    AtribuicaoNoSQLite floor(handle, AdicaoBare);
    LiberacaoNoSQLite liberacao(handle, floor);
    double romaneio = 0;
    MedeEntre(
        state, [&] { romaneio = AdicionaTodosNoSQLite(floor); }, [&] { liberacao.Run(romaneio); },
        [&] { DesfazAtribuicao(m.dados.db); });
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
