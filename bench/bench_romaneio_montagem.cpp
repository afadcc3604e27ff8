// The load assembly, in the manifests' bench executable, on a world of its
// own: BOLETIM_BENCH_ASSEMBLY_ORDERS free orders of the day (30,000 unless
// set) in ten delivery sectors and twenty sales regions, with three items
// each; the candidate list filtered by a sector, a region and the billing
// preference and painted; BOLETIM_BENCH_ASSEMBLY_ADD of them (300) with
// BOLETIM_BENCH_ASSEMBLY_ITEMS item rows (20,000) put on the manifest through
// "&Adiciona"; 100 of those taken off again through "&Remove", with the
// loading order closed up. Each against the statements it sent, run on
// SQLite prepared once, and for the list plain Qt painting the same cells.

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
    std::vector<std::string> filtro, adicao, remocao;
    VisiblePage pagina;
    int listados = 0;

    MundoMontagem()
    {
        sqlite3 *handle = dados.db.session().handle();
        MontagemAberta j;
        filtro = CapturedStatements(handle, [&] { j.Filtra(); });
        pagina = CapturePage(*j.janela->grdDisponivelDBTableView);
        listados = j.janela->Q_Pedido_Disponivel->RecordCount();
        adicao = CapturedStatements(handle, [&] { j.Adiciona(); });
        Carrega(dados.db);
        j.janela->AbreCarga();
        remocao = CapturedStatements(handle, [&] { j.Remove(); });
        Libera(dados.db);
        ResumoDosMundos.push_back("the assembly: " + std::to_string(MontagemPedidos) + " free orders, " +
                                  std::to_string(listados) + " listed by the filter; the filter sent " +
                                  std::to_string(filtro.size()) + " statements, the add " +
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

void MontagemFiltroNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    CapturedRun execucao(m.dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(m.filtro);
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
