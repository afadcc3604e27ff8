// The add-orders window of a company that sequences its loading, in the
// manifests' bench executable, on the add-orders world (AtribuicaoBench.h):
// ">>" of BOLETIM_BENCH_ASSIGN_ADD orders of the day (300) with
// BOLETIM_BENCH_ASSIGN_BOXES boxes read (20,000) onto a new manifest, every
// order on one loading number after the cost objects are checked, against
// the statements it needs written for SQLite, prepared once and bound per
// run, whose writes are checked against the window's first.

#include "AtribuicaoBench.h"
#include "BenchManifestos.h"

#include "U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using JanelaCarregamento = JanelaAtribuicao<TF_AdicionaPedidoRomaneioCarregamento>;

// This window's statements written for SQLite: its candidates (orders not
// cancelled, the period always applied, the customer's situation required,
// pass-on orders counted over the region's day whatever the delivery date,
// listed by number inside), the order put on the manifest with its number,
// the manifest's orders in their stored order, and their weight.
const AtribuicaoNoSQLite::Textos AdicaoCarregamentoBare{
    CandidatosBareDe(
        ValorBare("PR.CODIGO_UNIDADE_MEDIDA",
                  "CASE WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END",
                  "NULL"),
        "", "M.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA", "JOIN",
        "P.SITUACAO <> 'C' AND P.DATA_EMISSAO BETWEEN ?4 AND ?4", "\n         ORDER BY P.NUMERO_PEDIDO"),
    R"(UPDATE "TELVO_VEN.PEDIDO" SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = 'TESTE',
       DATA_INCLUSAO_ROMANEIO = ?2, ORDEM_CARREGAMENTO = ?4
 WHERE SEQUENCIAL_PEDIDO = ?3)",
    PedidosDoRomaneioBareDe(
        ValorBare("PR.CODIGO_UNIDADE_MEDIDA",
                  "CASE WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END",
                  "NULL"),
        "X.ITEM_EXPEDIDO",
        "X.ORDEM_CARREGAMENTO, X.NUMERO_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE, X.FANTASIA, "
        "X.LOCAL_ENTREGA"),
    R"(SELECT SUM(IFNULL(CASE I.TIPO_UNIDADE_MEDIDA WHEN 'P' THEN I.QUANTIDADE ELSE PR.PESO_BRUTO * I.QUANTIDADE END, 0))
  FROM "TELVO_VEN.PEDIDO" P
  JOIN "TELVO_VEN.ITEM_PEDIDO" I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
 WHERE P.SEQUENCIAL_PEDIDO > 0 AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0))"};

// In one unit, the orders' keys in the key table checked for a category of
// another cost object than the manifest's and for an order taken or
// cancelled meanwhile.
class ConferenciaNoSQLite
{
public:
    explicit ConferenciaNoSQLite(sqlite3 *h)
        : Limpa_(PreparaBare(h, R"(DELETE FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0)")),
          Insere_(PreparaBare(h, R"(INSERT INTO "TELVO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (0, ?1))")),
          ObjetoCusto_(PreparaBare(h, R"(SELECT P.SEQUENCIAL_PEDIDO
  FROM "TELVO_VEN.CATEGORIA_PEDIDO" C
  JOIN "TELVO_VEN.PEDIDO" P ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0)
   AND IFNULL(C.CODIGO_OBJETO_CUSTO, 0) <> (SELECT IFNULL(CODIGO_OBJETO_CUSTO, 0) FROM "TELVO_VEN.ROMANEIO"
                                             WHERE SEQUENCIAL_ROMANEIO = ?1))")),
          Tomado_(PreparaBare(h, R"(SELECT MIN(P.SEQUENCIAL_PEDIDO) FROM "TELVO_VEN.PEDIDO" P
 WHERE P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0)
   AND (P.SITUACAO = 'C' OR (P.SEQUENCIAL_ROMANEIO IS NOT NULL AND P.SEQUENCIAL_ROMANEIO <> ?1)))"))
    {}

    // Answers whether every order may go on the manifest.
    bool Livres(const std::vector<CandidatoBare> &pedidos, double romaneio)
    {
        EscreveBare(Limpa_.get());
        for (const CandidatoBare &c : pedidos) {
            sqlite3_bind_double(Insere_.get(), 1, c.pedido);
            EscreveBare(Insere_.get());
        }
        sqlite3_bind_double(ObjetoCusto_.get(), 1, romaneio);
        const bool outroObjeto = sqlite3_step(ObjetoCusto_.get()) == SQLITE_ROW;
        sqlite3_reset(ObjetoCusto_.get());
        sqlite3_bind_double(Tomado_.get(), 1, romaneio);
        const bool tomado =
            sqlite3_step(Tomado_.get()) == SQLITE_ROW && sqlite3_column_type(Tomado_.get(), 0) != SQLITE_NULL;
        sqlite3_reset(Tomado_.get());
        EscreveBare(Limpa_.get());
        return !outroObjeto && !tomado;
    }

private:
    BareStmt Limpa_, Insere_, ObjetoCusto_, Tomado_;
};

// ">>" onto a new manifest on this window: the candidates read again, a
// manifest for the first, then in one unit the orders checked and each one,
// free of overdue debts, put on it under the highest number plus their
// count; the candidates and the manifest read again, its orders numbered 1
// to n, read again, and its weight.
void AdicionaTodosNoSQLite(AtribuicaoNoSQLite &f, ConferenciaNoSQLite &conferencia)
{
    const std::vector<CandidatoBare> pedidos = f.Candidatos();
    if (pedidos.empty())
        return;
    const double romaneio = f.CriaRomaneio(pedidos.front());
    const double ordem = f.UltimaOrdem(romaneio) + double(pedidos.size());
    f.Inicia();
    if (conferencia.Livres(pedidos, romaneio))
        for (const CandidatoBare &c : pedidos)
            if (!f.Inadimplente(c))
                f.Inclui(c.pedido, romaneio, ordem);
    f.Confirma();
    f.Candidatos();
    f.Renumera(romaneio, f.AbreRomaneio(romaneio));
    f.FimDaAdicao(f.AbreRomaneio(romaneio));
}

struct MundoAdicaoCarregamento : MundoDoBench
{
    DadosAtribuicao dados{AtribuicaoAdicionados, true};
    int adicionados = 0;
    bool igual = false;

    MundoAdicaoCarregamento()
    {
        sqlite3 *handle = dados.db.session().handle();
        std::string janela;
        {
            JanelaCarregamento j;
            j.Candidatos();
            j.AdicionaTodos();
            adicionados = j.janela->Q_Pedido_Romaneio->RecordCount();
            janela = EscritosDaAtribuicao(handle);
            DesfazAtribuicao(dados.db);
        }
        AtribuicaoNoSQLite floor(handle, AdicaoCarregamentoBare);
        ConferenciaNoSQLite conferencia(handle);
        AdicionaTodosNoSQLite(floor, conferencia);
        const std::string bare = EscritosDaAtribuicao(handle);
        DesfazAtribuicao(dados.db);
        igual = !janela.empty() && bare == janela;
        ResumoDosMundos.push_back(
            "the loading-sequence add-orders window: " + std::to_string(adicionados) + " orders with " +
            std::to_string(AtribuicaoCaixas) + " boxes added by \">>\"; the floor writes " +
            (igual ? "the same rows" : "other rows:\n" + janela + "\n--- floor ---\n" + bare));
    }
};

void CarregamentoAdicionaTodos(benchmark::State &state)
{
    MundoAdicaoCarregamento &m = MundoDe<MundoAdicaoCarregamento>();
    JanelaCarregamento j;
    // ">>" queries the candidates again itself.
    MedeEntre(
        state, [&] { j.Candidatos(); }, [&] { j.AdicionaTodos(); }, [&] { DesfazAtribuicao(m.dados.db); });
    if (j.janela->Q_Pedido_Romaneio->Active() && j.janela->Q_Pedido_Romaneio->RecordCount() != m.adicionados)
        state.SkipWithError("\">>\" put another count of orders on the manifest");
}
BOLETIM_BENCHMARK("manifests", CarregamentoAdicionaTodos)->Unit(benchmark::kMillisecond);

void CarregamentoAdicionaTodosNoSQLite(benchmark::State &state)
{
    MundoAdicaoCarregamento &m = MundoDe<MundoAdicaoCarregamento>();
    if (!m.igual) {
        state.SkipWithError("the floor's \">>\" writes other rows than the window's");
        return;
    }
    sqlite3 *handle = m.dados.db.session().handle();
    AtribuicaoNoSQLite floor(handle, AdicaoCarregamentoBare);
    ConferenciaNoSQLite conferencia(handle);
    MedeEntre(
        state, {}, [&] { AdicionaTodosNoSQLite(floor, conferencia); }, [&] { DesfazAtribuicao(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", CarregamentoAdicionaTodosNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDaAtribuicaoCarregamento(const RatioReporter &r)
{
    r.PrintRatio("\">>\" with a loading sequence against its statements", "CarregamentoAdicionaTodos",
                 {"CarregamentoAdicionaTodosNoSQLite"}, 1.5);
    r.PrintTime("\">>\" with a loading sequence", "CarregamentoAdicionaTodos", 1000);
}
