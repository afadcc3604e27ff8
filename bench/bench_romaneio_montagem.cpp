// The load assembly, in the manifests' bench executable, on a world of its
// own: BOLETIM_BENCH_ASSEMBLY_ORDERS free orders of the day (30,000 unless
// set) in ten delivery sectors and twenty sales regions, with three items
// each; the candidate list filtered by a sector, a region and the billing
// preference and painted; BOLETIM_BENCH_ASSEMBLY_ADD of them (300) with
// BOLETIM_BENCH_ASSEMBLY_ITEMS item rows (20,000) put on the manifest through
// "&Adiciona"; 100 of those taken off again through "&Remove", with the
// loading order closed up. The filter against its statement written for
// SQLite, prepared once, and plain Qt painting the same cells; the add and
// the removal against the statements they sent, run on SQLite prepared once.

#include "BenchManifestos.h"

#include "FiltroCriteriosMontagem.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int MontagemPedidos = BenchSize("BOLETIM_BENCH_ASSEMBLY_ORDERS", 30000);
const int MontagemAdicionados = BenchSize("BOLETIM_BENCH_ASSEMBLY_ADD", 300);
const int MontagemItens = BenchSize("BOLETIM_BENCH_ASSEMBLY_ITEMS", 20000);
constexpr int MontagemRemovidos = 100;
constexpr double MontagemHoje = 45432; // 2024-05-20
constexpr int MontagemRomaneio = 800001;
constexpr int MontagemPrimeiro = 2000001;
// The sector and region the filter narrows to: one order in 200.
constexpr int SetorFiltrado = 3, RegiaoFiltrada = 13;

struct DadosMontagem : BenchDatabase
{
    DadosMontagem()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"FILTRO_DIGITACAO_PEDIDO", text("E")},
                                           {"DIAS_MAXIMO_ENTREGA", num(3)}});
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"FILTRO_PREFERENCIA_FAT_CARGA", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(MontagemRomaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"DATA", Value::fromDate(MontagemHoje + 0.3)},
                                         {"DATA_SAIDA", Value::fromDate(MontagemHoje)},
                                         {"SITUACAO", text("A")},
                                         {"LIBERADO", num(0)}});
        db.insertRows("TELVO_FIN.CIDADE", {"ID_CIDADE", "DESCRICAO", "UF"}, 40, [](int i) {
            return testdb::Row{num(i + 1), text("Cidade " + std::to_string(i + 1)), text("SC")};
        });
        db.insertRows("TELVO_VEN.SETOR_ENTREGA", {"ID_SETOR_ENTREGA", "DESCRICAO"}, 10, [](int i) {
            return testdb::Row{num(i + 1), text("Setor " + std::to_string(i + 1))};
        });
        db.insertRows("TELVO_FIN.REGIAO_VENDA", {"SEQUENCIAL_REGIAO_VENDA", "NOME"}, 20, [](int i) {
            return testdb::Row{num(i + 1), text("Região " + std::to_string(i + 1))};
        });
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "CODIGO_CIDADE",
                       "ID_SETOR_ENTREGA", "SEQUENCIAL_REGIAO_VENDA", "BAIRRO", "ENDERECO"},
                      2000, [](int i) {
                          const std::string n = std::to_string(i + 1);
                          return testdb::Row{num(800001 + i),   text("Cliente " + n + " Ltda"),
                                             text("Loja " + n), text("12.345.678/0001-" + n),
                                             num(1 + i % 40),   num(1 + i % 10),
                                             num(1 + i % 20),   text("Bairro " + n),
                                             text("Rua " + n)};
                      });
        db.insertRows(
            "TELVO_VEN.PRODUTO",
            {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "PESO_BRUTO", "PESO_LIQUIDO", "CODIGO_UNIDADE_MEDIDA"},
            100, [](int i) {
                return testdb::Row{num(800001 + i), text("P" + std::to_string(i + 1)), num(1.2), num(1.0),
                                   text("CX")};
            });
        // The first MontagemAdicionados orders are those the filter shows and
        // the add puts on: customers of the filtered sector and region.
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SITUACAO", "CODIGO_CLIENTE",
                       "CODIGO_REPRESENTANTE", "DATA_EMISSAO", "DATA_CHEGADA", "DATA_ENTREGA"},
                      MontagemPedidos, [](int j) {
                          return testdb::Row{num(MontagemPrimeiro + j),
                                             num(MontagemPrimeiro + j),
                                             num(1),
                                             text("A"),
                                             num(800001 + Cliente(j)),
                                             num(21),
                                             Value::fromDate(MontagemHoje),
                                             Value::fromDate(MontagemHoje - j % 5),
                                             Value::fromDate(MontagemHoje - j % 3)};
                      });
        const int itens = MontagemItens + 3 * (MontagemPedidos - MontagemAdicionados);
        db.insertRows(
            "TELVO_VEN.ITEM_PEDIDO",
            {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
             "QUANTIDADE", "QUANTIDADE_FATURAR", "VALOR_UNITARIO", "EXPEDIDO"},
            itens, [](int i) {
                const int pedido = i < MontagemItens ? i % MontagemAdicionados
                                                     : MontagemAdicionados + (i - MontagemItens) / 3;
                return testdb::Row{num(800000001 + i),
                                   num(MontagemPrimeiro + pedido),
                                   num(800001 + i % 100),
                                   text("U"),
                                   num(10),
                                   num(10),
                                   num(4.5),
                                   num(0)};
            });
        Conecta();
        db.setCompany(1);
    }

    // Customer i is of sector 1 + i % 10 and region 1 + i % 20: those with
    // i % 20 == 12 are of the filtered pair, and only the added orders have
    // them.
    static int Cliente(int j)
    {
        if (j < MontagemAdicionados)
            return 12 + 20 * (j % 100);
        const int i = j % 2000;
        return i % 20 == 12 ? i + 1 : i;
    }
};

// The manifest list on the day, the record window on the manifest and the
// assembly shown (not modal) with the filter set.
struct MontagemAberta
{
    MontagemAberta() : lista(CreateForm<TF_Romaneio>())
    {
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(MontagemRomaneio));
        detalhe = lista->Detalhe();
        detalhe->MainTable = lista->Q_Romaneio;
        janela = F_Romaneio_Detalhe_Pedido_Romaneio;
        janela->show();
        romaneio::FiltroCriteriosMontagem &f = *janela->Filtro();
        Escolhe(f.Criterio1, "Setor de Entrega");
        f.CriterioClick(0);
        f.LookupValor1->SetKeyValue(Variant(SetorFiltrado));
        f.LookupValorCloseUp(0);
        Escolhe(f.Criterio2, "Região Venda");
        f.CriterioClick(1);
        f.LookupValor2->SetKeyValue(Variant(RegiaoFiltrada));
        f.LookupValorCloseUp(1);
        janela->grab();
    }
    ~MontagemAberta() { janela->hide(); }
    static void Escolhe(TComboBox *c, const char *titulo)
    {
        c->SetItemIndex(c->Items().indexOf(QString::fromUtf8(titulo)));
    }
    void Filtra()
    {
        janela->Filtro()->b_executaClick();
        benchmark::DoNotOptimize(janela->grdDisponivel->grab());
    }
    void Adiciona()
    {
        janela->grdDisponivelDBTableView->SelectAll();
        janela->b_adicionaClick(janela->b_adiciona);
    }
    void Remove()
    {
        TcxGridDBTableView &v = *janela->grdCargaDBTableView;
        v.ClearSelection();
        for (int r = 0; r < MontagemRemovidos && r < v.RowCount(); ++r)
            v.SetRowSelected(r, true);
        janela->b_removeClick(janela->b_remove);
    }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe *detalhe = nullptr;
    TF_Romaneio_Detalhe_Pedido_Romaneio *janela = nullptr;
};

void Libera(testdb::TestDatabase &db)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL, "
            "USUARIO_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO IS NOT NULL");
}

void Carrega(testdb::TestDatabase &db)
{
    Libera(db);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = " + std::to_string(MontagemRomaneio) +
            ", ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - " + std::to_string(MontagemPrimeiro - 1) +
            " WHERE SEQUENCIAL_PEDIDO < " + std::to_string(MontagemPrimeiro + MontagemAdicionados));
}

struct MundoMontagem : MundoDoBench
{
    DadosMontagem dados;
    std::vector<std::string> adicao, remocao;
    VisiblePage pagina;
    int listados = 0;

    MundoMontagem()
    {
        sqlite3 *handle = dados.db.session().handle();
        MontagemAberta j;
        j.Filtra();
        pagina = CapturePage(*j.janela->grdDisponivelDBTableView);
        listados = j.janela->Q_Pedido_Disponivel->RecordCount();
        adicao = CapturedStatements(handle, [&] { j.Adiciona(); });
        Carrega(dados.db);
        j.janela->AbreCarga();
        remocao = CapturedStatements(handle, [&] { j.Remove(); });
        Libera(dados.db);
        ResumoDosMundos.push_back("the assembly: " + std::to_string(MontagemPedidos) + " free orders, " +
                                  std::to_string(listados) + " listed by the filter; the add sent " +
                                  std::to_string(adicao.size()) + ", the removal " +
                                  std::to_string(remocao.size()));
    }
};

void MontagemFiltro(benchmark::State &state)
{
    MundoDe<MundoMontagem>();
    MontagemAberta j;
    MedeEntre(state, {}, [&] { j.Filtra(); }, {});
    if (j.janela->Q_Pedido_Disponivel->RecordCount() != MundoDe<MundoMontagem>().listados)
        state.SkipWithError("the filtered candidates changed");
}
BOLETIM_BENCHMARK("manifests", MontagemFiltro)->Unit(benchmark::kMillisecond);

// The filter's statement written for SQLite: the company's free orders with
// their sector, city, holidays ahead, minimum, value, weight, volume and
// item count, of sector ?2 and region ?3, approved, billable by ?4 (the
// manifest's time), the holidays counted from day ?5.
const char *const FiltroBare = R"(SELECT * FROM (SELECT B.*,
       CASE WHEN B.SITUACAO <> 'C' AND (B.ITENS = 0 OR B.VALOR_TOTAL < B.PEDIDO_MINIMO
                 OR B.SITUACAO_SINTEGRA = 'N') THEN 'P' ELSE B.SITUACAO END SITUACAO_APROVADA
  FROM (SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.SITUACAO, P.SITUACAO_SINTEGRA,
       P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_ROMANEIO ROMANEIO, P.SEQUENCIAL_ROMANEIO_ANTECIPADO, P.ORDEM_CARREGAMENTO,
       IFNULL(P.REENTREGA, 0) REENTREGA, CASE WHEN IFNULL(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,
       S.DESCRICAO DESCRICAO_SETOR_ENTREGA, S.DESCRICAO SETOR_ENTREGA, S.CODIGO_SETOR_ENTREGA, C.ID_SETOR_ENTREGA,
       P.DATA_CHEGADA, CASE WHEN P.PREFERENCIA_FATURAMENTO IS NULL THEN P.DATA_ENTREGA END PREFERENCIA_FATURAMENTO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CL.DESCRICAO || ' (' || CL.UF || ')'
            ELSE CC.DESCRICAO || ' (' || CC.UF || ')' END CIDADE,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END CIDADE_ENTREGA,
       C.CODIGO_CIDADE, IFNULL(P.SEQUENCIAL_LOCAL_ENTREGA, 0) LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO ELSE C.ENDERECO END ENDERECO,
       C.NOME_FANTAZIA, C.RAZAO_SOCIAL, C.CGC, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE, P.ID_ESPECIE_COBRANCA,
       SEC.ORDEM, SV.DESCRICAO SETOR_VENDA, RS.RAZAO_SOCIAL REPRESENTANTE, C.HORARIO_RECEBIMENTO,
       C.SEQUENCIAL_REGIAO_VENDA, RV.SEQUENCIAL_SETOR_VENDA, P.SEQUENCIAL_CATEGORIA_PEDIDO,
       IFNULL(CP.FATURAMENTO_ANTECIPADO, 0) FATURAMENTO_ANTECIPADO, P.SITUACAO_PRODUCAO, P.OBSERVACAO, P.OBSERVACAO_NOTA,
       P.DESCONTO_PROMOCIONAL, P.DESCONTO_CONCEDIDO, P.DESCONTO_ESPECIAL,
       (SELECT COUNT(*) FROM "TELVO_VEN.FERIADO_CIDADE" F
         WHERE F.ID_CIDADE = CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END
           AND julianday(strftime('%Y', ?5 + 2415018.5) || strftime('-%m-%d', F.DATA + 2415018.5)) - 2415018.5
               BETWEEN ?5 AND ?5 + IFNULL(PA.DIAS_MAXIMO_ENTREGA, 0)) FERIADO_CIDADE,
       (SELECT ECR.PEDIDO_MINIMO FROM "TELVO_FIN.ESPECIE_COBRANCA_REPRES" ECR
         WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA) PEDIDO_MINIMO,
       IFNULL((SELECT MAX(CT.CALCULO_FATURAMENTO) FROM "TELVO.CONFIG_TELVO" CT), ' ') CALCULO_FATURAMENTO,
       (SELECT IFNULL(SUM(CASE WHEN IFNULL(I.EXPEDIDO, 0) = 1 THEN
         CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN
           CASE WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                THEN CASE WHEN IFNULL(I.QUANTIDADE_PESO, 0) = 0 THEN IFNULL(I.QUANTIDADE, 0) * IFNULL(PR.PESO_LIQUIDO, 0)
                          ELSE I.QUANTIDADE_PESO END
                ELSE CASE WHEN IFNULL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN IFNULL(I.QUANTIDADE, 0)
                          ELSE I.QUANTIDADE_EXPEDIDO END END
         ELSE CASE WHEN IFNULL(I.QUANTIDADE_PESO, 0) = 0 THEN IFNULL(I.QUANTIDADE, 0) ELSE I.QUANTIDADE_PESO END END
       ELSE CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                 THEN IFNULL(I.QUANTIDADE, 0) * IFNULL(PR.PESO_LIQUIDO, 0) ELSE IFNULL(I.QUANTIDADE, 0) END
  END * IFNULL(I.VALOR_UNITARIO, 0)), 0) FROM "TELVO_VEN.ITEM_PEDIDO" I, "TELVO_VEN.PRODUTO" PR
          WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) VALOR_TOTAL,
       (SELECT IFNULL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(I.QUANTIDADE_FATURAR, 0)
                     WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                     THEN IFNULL(PR.PESO_BRUTO, 0) * IFNULL(I.QUANTIDADE_FATURAR, 0)
                     ELSE IFNULL(PR.PESO_BRUTO, 0) / IFNULL(PR.QUANTIDADE_EMBALAGEM, 1) * IFNULL(I.QUANTIDADE_FATURAR, 0) END), 0)
          FROM "TELVO_VEN.ITEM_PEDIDO" I, "TELVO_VEN.PRODUTO" PR
         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) PESO_BRUTO,
       (SELECT IFNULL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P'
                          THEN CASE WHEN IFNULL(PR.PESO_BRUTO, 0) = 0 THEN 0
                                    ELSE ROUND(IFNULL(I.QUANTIDADE_FATURAR, 0) / PR.PESO_BRUTO) END
                          WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                          THEN IFNULL(I.QUANTIDADE_FATURAR, 0)
                          WHEN IFNULL(PR.QUANTIDADE_EMBALAGEM, 1) = 0 THEN 0
                          ELSE IFNULL(I.QUANTIDADE_FATURAR, 0) / IFNULL(PR.QUANTIDADE_EMBALAGEM, 1) END), 0)
          FROM "TELVO_VEN.ITEM_PEDIDO" I, "TELVO_VEN.PRODUTO" PR
         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) TOTAL_VOLUME,
       (SELECT COUNT(*) FROM "TELVO_VEN.ITEM_PEDIDO" I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ITENS, NULL ID_BOLETIM_OCORRENCIA_DEV
  FROM "TELVO_VEN.PEDIDO" P
  JOIN "TELVO_VEN.PARAMETROS" PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA_CIDADE" SEC ON SEC.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA AND SEC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.CIDADE" CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN "TELVO_FIN.CIDADE" CL ON CL.ID_CIDADE = LE.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.REGIAO_VENDA" RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN "TELVO_FIN.SETOR_VENDA" SV ON SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA
  LEFT JOIN "TELVO_FIN.REPRESENTANTE" RS ON RS.CODIGO_REPRESENTANTE = SV.CODIGO_REPRESENTANTE
  LEFT JOIN "TELVO_VEN.CATEGORIA_PEDIDO" CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE P.CODIGO_EMPRESA = ?1 AND P.SEQUENCIAL_ROMANEIO IS NULL AND IFNULL(P.PEDIDO_PLATAFORMA, 0) <> 1 AND (IFNULL(CP.OPERACAO, ' ') <> 'T' OR IFNULL(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1)) B) X
 WHERE X.ITENS > 0 AND X.SITUACAO_APROVADA = 'A' AND X.ID_SETOR_ENTREGA = ?2 AND X.SEQUENCIAL_REGIAO_VENDA = ?3
   AND (X.PREFERENCIA_FATURAMENTO <= ?4 OR X.PREFERENCIA_FATURAMENTO IS NULL)
 ORDER BY X.DATA_CHEGADA DESC NULLS FIRST)";

void MontagemFiltroNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    const BareStmt filtro = PreparaBare(m.dados.db.session().handle(), FiltroBare);
    sqlite3_stmt *s = filtro.get();
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, SetorFiltrado);
        sqlite3_bind_int(s, 3, RegiaoFiltrada);
        sqlite3_bind_double(s, 4, MontagemHoje + 0.3);
        sqlite3_bind_double(s, 5, MontagemHoje);
        for (linhas = 0; sqlite3_step(s) == SQLITE_ROW; ++linhas)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
        sqlite3_reset(s);
    }
    if (linhas != m.listados)
        state.SkipWithError("the bare filter lists other orders than the window");
}
BOLETIM_BENCHMARK("manifests", MontagemFiltroNoSQLite)->Unit(benchmark::kMillisecond);

void MontagemFiltroPisoQt(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
}
BOLETIM_BENCHMARK("manifests", MontagemFiltroPisoQt)->Unit(benchmark::kMillisecond);

void MontagemAdiciona(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    MontagemAberta j;
    MedeEntre(
        state, [&] { j.Filtra(); }, [&] { j.Adiciona(); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemAdiciona)->Unit(benchmark::kMillisecond);

void MontagemAdicionaNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, {}, [&] { execucao.Run(m.adicao); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemAdicionaNoSQLite)->Unit(benchmark::kMillisecond);

void MontagemRemove(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    MontagemAberta j;
    MedeEntre(
        state,
        [&] {
            Carrega(m.dados.db);
            j.janela->AbreCarga();
        },
        [&] { j.Remove(); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemRemove)->Unit(benchmark::kMillisecond);

void MontagemRemoveNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    CapturedRun execucao(m.dados.db.session().handle());
    MedeEntre(
        state, [&] { Carrega(m.dados.db); }, [&] { execucao.Run(m.remocao); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemRemoveNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDaMontagem(const RatioReporter &r)
{
    r.PrintRatio("assembly candidates filtered against their statements and Qt", "MontagemFiltro",
                 {"MontagemFiltroNoSQLite", "MontagemFiltroPisoQt"}, 1.5);
    r.PrintTime("assembly candidates filtered", "MontagemFiltro", 500);
    r.PrintRatio("orders added to the load against their statements", "MontagemAdiciona",
                 {"MontagemAdicionaNoSQLite"}, 1.5);
    r.PrintTime("orders added to the load", "MontagemAdiciona", 1000);
    r.PrintRatio("orders removed and renumbered against their statements", "MontagemRemove",
                 {"MontagemRemoveNoSQLite"}, 1.5);
    r.PrintTime("orders removed and renumbered", "MontagemRemove", 1000);
}
