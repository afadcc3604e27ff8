// The add-orders window of the order list, in the manifests' bench
// executable, on two worlds of BOLETIM_BENCH_ASSIGN_ORDERS closed orders
// (100,000 unless set) over many days: the window's candidates of a company
// day of BOLETIM_BENCH_ASSIGN_DAY orders (3,000) listed and painted, and ">>"
// of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, then
// its release. The list against its statements written for SQLite,
// prepared once, and plain Qt painting the same cells; ">>" and the release
// against the statements they sent, run on SQLite prepared once.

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
// of pass-on orders of its group and day.
const char *const FiltroPorPedidoBare = R"(SELECT MAX(1) FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 2)";

const char *const CandidatosBare = R"(SELECT X.*
  FROM (SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_ENTREGA,
               P.CODIGO_CLIENTE, P.CODIGO_MODALIDADE_FRETE, P.SEQUENCIAL_REGIAO_VENDA, P.SITUACAO,
               P.SITUACAO_PRODUCAO, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_CATEGORIA_PEDIDO,
               CASE P.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,
               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL
                    THEN LE.ENDERECO || ' - ' || LE.NUMERO || ' ,' || LE.CIDADE
                    ELSE C.ENDERECO || ' - ' || C.NUMERO || ' ,' || C.CIDADE END LOCAL_ENTREGA,
               (SELECT IFNULL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(I.QUANTIDADE_FATURAR, 0)
                                       WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                                       THEN IFNULL(PR.PESO_BRUTO, 0) * IFNULL(I.QUANTIDADE_FATURAR, 0)
                                       ELSE IFNULL(PR.PESO_BRUTO, 0) / IFNULL(PR.QUANTIDADE_EMBALAGEM, 1)
                                            * IFNULL(I.QUANTIDADE_FATURAR, 0) END), 0)
                  FROM "TELVO_VEN.ITEM_PEDIDO" I
                  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO,
               EN.CPF_CNPJ CGC_CLIENTE, EN.NOME RAZAO_SOCIAL_CLIENTE, EN.FANTASIA, CP.CEP, CI.DESCRICAO CIDADE,
               CI.UF, C.BAIRRO, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE, TP.DESCRICAO DESCRICAO_TABELA_PRECO,
               CPG.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, R.RAZAO_SOCIAL DESCRICAO_REPRESENTANTE,
               EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CAT.DESCRICAO DESCRICAO_CATEGORIA,
               (SELECT SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                       AND IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                                      THEN I.QUANTIDADE * I.PESO_BRUTO * I.VALOR_UNITARIO
                                      WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                      THEN CASE WHEN IFNULL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE
                                                ELSE I.QUANTIDADE_EXPEDIDO END * I.VALOR_UNITARIO
                                      ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2))
                  FROM "TELVO_VEN.ITEM_PEDIDO" I
                  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_TOTAL,
               IFNULL((SELECT ECR.PEDIDO_MINIMO FROM "TELVO_FIN.ESPECIE_COBRANCA_REPRES" ECR
                        WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
                          AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
               TC.COMPOSICAO,
               CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço' WHEN 'R' THEN 'Repasse'
                                  WHEN 'M' THEN 'Margem' END DESCRICAO_COMPOSICAO,
               (SELECT COUNT(*) FROM "TELVO_VEN.PEDIDO" M
                 WHERE M.CODIGO_EMPRESA = P.CODIGO_EMPRESA
                   AND M.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA AND M.DATA_ENTREGA = P.DATA_ENTREGA
                   AND M.DATA_EMISSAO = P.DATA_EMISSAO AND M.SITUACAO <> 'C' AND M.SEQUENCIAL_ROMANEIO IS NULL
                   AND EXISTS (SELECT 1 FROM "TELVO_FIN.REPRESENTANTE" MR
                                 JOIN "TELVO_FIN.TIPO_COMISSAO" MT ON MT.ID_TIPO_COMISSAO = MR.ID_TIPO_COMISSAO
                                 JOIN "TELVO_FIN.CLIENTE" MC ON MC.ID_ENTIDADE = MR.ID_ENTIDADE
                                WHERE MR.CODIGO_REPRESENTANTE = M.CODIGO_REPRESENTANTE
                                  AND MC.CODIGO_CLIENTE = M.CODIGO_CLIENTE AND MT.COMPOSICAO = 'R')) QTDE_MARCHANT
          FROM "TELVO_VEN.PEDIDO" P
          JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          JOIN "TELVO_VEN.ENTIDADE" EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE
          JOIN "TELVO_FIN.ESPECIE_COBRANCA" EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          JOIN "TELVO_FIN.REPRESENTANTE" R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
          JOIN "TELVO_VEN.TABELA_PRECO" TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
          JOIN "TELVO_VEN.CONDICAO_PAGAMENTO" CPG ON CPG.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
          JOIN "TELVO_VEN.CATEGORIA_PEDIDO" CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
          LEFT JOIN "TELVO_FIN.SITUACAO_CLIENTE" SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
          LEFT JOIN "TELVO_FIN.CEP" CP ON CP.CEP = EN.CEP
          LEFT JOIN "TELVO_FIN.CIDADE" CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE
          LEFT JOIN "TELVO_FIN.TIPO_COMISSAO" TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO
          LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
         WHERE P.SEQUENCIAL_PEDIDO > 0 AND P.SEQUENCIAL_ROMANEIO IS NULL
           AND P.SITUACAO NOT IN ('C', 'R', 'E') AND P.FECHADO = 1
           AND P.CODIGO_EMPRESA = ?1
           AND (?2 = 0 OR P.SEQUENCIAL_REGIAO_VENDA = ?2)
           AND (?3 = 0 OR P.DATA_EMISSAO BETWEEN ?4 AND ?4)
           AND (?5 = 0 OR P.USUARIO_DIGITACAO = ?6)
           AND IFNULL(P.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO" IP WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) X
 WHERE IFNULL(X.VALOR_TOTAL, X.PEDIDO_MINIMO) >= X.PEDIDO_MINIMO
    OR (SELECT COUNT(*) FROM "TELVO_FIN.ESPECIE_COBRANCA_CLIENTE" E WHERE E.CODIGO_CLIENTE = X.CODIGO_CLIENTE) = 1
 ORDER BY X.SEQUENCIAL_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE, X.FANTASIA, X.LOCAL_ENTREGA)";

// The bare show: both statements prepared once, bound as the window binds
// them, every column of every candidate read.
struct CandidatosNoSQLite
{
    explicit CandidatosNoSQLite(sqlite3 *handle)
        : filtro(PreparaBare(handle, FiltroPorPedidoBare)), candidatos(PreparaBare(handle, CandidatosBare))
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
        int linhas = 0;
        for (; sqlite3_step(s) == SQLITE_ROW; ++linhas)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
        sqlite3_reset(s);
        return linhas;
    }

    BareStmt filtro, candidatos;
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
        JanelaAtribuicao<> j;
        adicao = CapturedStatements(handle, [&] { j.AdicionaTodos(); });
        adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
        liberacao = CapturedStatements(handle, [&] { j.Libera(); });
        DesfazAtribuicao(dados.db);
        ResumoDosMundos.push_back("the add-orders window: " + std::to_string(adicionados) + " orders with " +
                                  std::to_string(AtribuicaoCaixas) + " boxes added by \">>\" in " +
                                  std::to_string(adicao.size()) + " statements, released in " +
                                  std::to_string(liberacao.size()));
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
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { DesfazAtribuicao(m.dados.db); });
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
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, [&] { execucao.Run(m.adicao); }, [&] { execucao.Run(m.liberacao); },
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
