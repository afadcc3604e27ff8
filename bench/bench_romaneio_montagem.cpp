// The load assembly, in the manifests' bench executable, on a world of its
// own: BOLETIM_BENCH_ASSEMBLY_ORDERS free orders of the day (30,000 unless
// set) in ten delivery sectors and twenty sales regions, with three items
// each; the candidate list filtered by a sector, a region and the billing
// preference and painted; BOLETIM_BENCH_ASSEMBLY_ADD of them (300) with
// BOLETIM_BENCH_ASSEMBLY_ITEMS item rows (20,000) put on the manifest through
// "&Adiciona"; 100 of those taken off again through "&Remove", with the
// loading order closed up. The filter against its statement written for
// SQLite, prepared once, and plain Qt painting the same cells; the add and
// the removal against the statements each needs written for SQLite,
// prepared once and bound per run, each checked against the window's writes
// and the load it lists.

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

#include "AtribuicaoBench.h"
#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include "RomaneioCargaBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The order count has to be at least MontagemAdicionados, because the constructor of DadosMontagem
// gives three items to each order beyond the added ones and computes their number from the
// difference of the two.
const int MontagemPedidos = BenchSize("BOLETIM_BENCH_ASSEMBLY_ORDERS", 30000);
// These orders come first in the key range and belong to customers of the filtered sector and
// region, so this is also the number of rows the filter lists, provided each of them has an item.
const int MontagemAdicionados = BenchSize("BOLETIM_BENCH_ASSEMBLY_ADD", 300);
// The rows are dealt in turn over the added orders: with 20,000 rows on 300 orders, the first 200
// orders get 67 items and the other 100 get 66. With fewer rows than orders some would have no
// item, and the filter drops orders without items.
const int MontagemItens = BenchSize("BOLETIM_BENCH_ASSEMBLY_ITEMS", 20000);
constexpr int MontagemRemovidos = 100;
// Dates are day numbers whose fraction is the time of day, so adding 0.3 gives 07:12 of the same
// day and subtracting 1 gives the day before.
constexpr double MontagemHoje = 45432; // 2024-05-20
constexpr int MontagemRomaneio = 800001;
// Order keys run on from this one without gaps. Carrega relies on that to select the added orders
// by a key limit and to derive their loading numbers by subtraction.
constexpr int MontagemPrimeiro = 2000001;
// The sector and region the filter narrows to: one order in 200.
constexpr int SetorFiltrado = 3, RegiaoFiltrada = 13;

// All rows are derived from their index, with nothing random, so the window and the bare
// statements work on the same data in each execution and their results can be compared row by row.
struct DadosMontagem : BenchDatabase
{
    DadosMontagem()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa")}});
        // The bare lists join this table with an inner join, so without this row they would list
        // no orders at all. The 3 days are the span ahead of the day in which the lists count a
        // city's holidays.
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"FILTRO_DIGITACAO_PEDIDO", text("E")},
                                           {"DIAS_MAXIMO_ENTREGA", num(3)}});
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"FILTRO_PREFERENCIA_FAT_CARGA", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        // The time 0.3 in DATA is the value the bare filter binds as ?4, its billing limit. A
        // change here has to be made in MontagemFiltroNoSQLite and BindFiltro as well, or the two
        // filters may list different orders.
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
        // Sector and region both follow from the index, and as 20 is a multiple of 10 the region
        // settles the sector: customer 12 has sector 1 + 2 = 3 and region 1 + 12 = 13, the
        // filtered pair, and so do 32, 52 and on up to 1992.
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
        // The unit is CX, not KG, so the bare lists take their unit branches: an item of 10 units
        // weighs 1.2 * 10 = 12 gross when the packing quantity is null and read as 1, and its
        // value is 10 * 4.5 = 45.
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
                          // DATA_ENTREGA falls on the day or up to two days before it, so it stays
                          // below the billing limit of the day plus 0.3, and the date never
                          // excludes an order. DATA_CHEGADA spreads the orders over five days,
                          // which gives the filter's descending sort something to do.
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
        // With the default sizes this is 20,000 + 3 * (30,000 - 300) = 109,100 item rows.
        const int itens = MontagemItens + 3 * (MontagemPedidos - MontagemAdicionados);
        db.insertRows(
            "TELVO_VEN.ITEM_PEDIDO",
            {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
             "QUANTIDADE", "QUANTIDADE_FATURAR", "VALOR_UNITARIO", "EXPEDIDO"},
            itens, [](int i) {
                // The first MontagemItens rows go round the added orders, the rest fill the later
                // orders three at a time. With the defaults row 19,999 falls to order 199, rows
                // 20,000 to 20,002 to order 300, and the last row, 109,099, to order 300 + 89,099
                // / 3 = 29,999.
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
        // Company 1 is the one on the inserted orders, parameters and manifest, and the one the
        // bare statements bind as ?1.
        db.setCompany(1);
    }

    // Customer i is of sector 1 + i % 10 and region 1 + i % 20: those with
    // i % 20 == 12 are of the filtered pair, and only the added orders have
    // them.
    static int Cliente(int j)
    {
        // The added orders share 100 customers, 12 to 1992 in steps of 20, so 300 orders make
        // three per customer.
        if (j < MontagemAdicionados)
            return 12 + 20 * (j % 100);
        const int i = j % 2000;
        // A customer of the filtered pair is swapped for the next one: order 312 would get
        // customer 312, whose remainder by 20 is 12, and gets 313 in region 14 instead. The
        // highest such index is 1992, so the result stays within the 2000 customers.
        return i % 20 == 12 ? i + 1 : i;
    }
};

// The manifest list on the day, the record window on the manifest and the
// assembly shown (not modal) with the filter set.
struct MontagemAberta
{
    // The steps depend on each other: the global is set before the list is shown, the list stands
    // on the bench's manifest before its query becomes the record window's main table, and the
    // assembly window is read from its own global only after Detalhe() has been called. Of the
    // three windows this object owns just the list, while the other two are plain pointers.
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
        // Setting the index or the key from code is followed by a direct call of the handler that
        // a user's click or closing list would reach. The criterion has to be chosen before its
        // value, and the argument, 0 or 1, says which of the two criteria is meant.
        f.CriterioClick(0);
        f.LookupValor1->SetKeyValue(Variant(SetorFiltrado));
        f.LookupValorCloseUp(0);
        Escolhe(f.Criterio2, "Região Venda");
        f.CriterioClick(1);
        f.LookupValor2->SetKeyValue(Variant(RegiaoFiltrada));
        f.LookupValorCloseUp(1);
        // Painting the whole window once here keeps its first paint out of the timed calls, which
        // come after construction.
        janela->grab();
    }
    // The body of a destructor runs before the members are destroyed, so the assembly is hidden
    // while the list window still exists.
    ~MontagemAberta() { janela->hide(); }
    static void Escolhe(TComboBox *c, const char *titulo)
    {
        // The title has to match an entry exactly, accents included, which is why it is converted
        // from UTF-8. A title that is not in the list gives index -1 and so selects no criterion.
        c->SetItemIndex(c->Items().indexOf(QString::fromUtf8(titulo)));
    }
    void Filtra()
    {
        // The grab is part of what is measured: it makes the grid paint the rows just read, the
        // work that MontagemFiltroPisoQt repeats in plain Qt. DoNotOptimize keeps the picture from
        // being discarded as unused.
        janela->Filtro()->b_executaClick();
        benchmark::DoNotOptimize(janela->grdDisponivel->grab());
    }
    void Adiciona()
    {
        // Everything the grid lists is selected, so the number of orders added is the number the
        // last filter found. Filtra has to run first, after the orders have been freed.
        janela->grdDisponivelDBTableView->SelectAll();
        janela->b_adicionaClick(janela->b_adiciona);
    }
    void Remove()
    {
        // The rows are taken from the top of the load in its listed order, which after Carrega
        // means loading numbers 1 to 100. The load has to have been opened since it was last
        // written, because the selection works on the rows the grid holds. A shorter load is
        // removed whole.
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

// DATA_INCLUSAO_ROMANEIO is deliberately outside the list of cleared columns in effect: the date
// written by an add stays on the order through Libera and Carrega, and it shows up in the text
// that the removal's check compares. Clearing it here would change what both sides of that check
// have to agree on. Orders already taken off keep loading number 0, as they no longer match the
// condition.
void Libera(testdb::TestDatabase &db)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL, "
            "USUARIO_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO IS NOT NULL");
}

// Puts the added orders straight on the manifest with known numbers: key 2000001 gets 2000001 -
// 2000000 = 1 and key 2000300 gets 300. Freeing first leaves no other order on it. The tables are
// written behind the window's back, so an open window has to call AbreCarga before it shows this
// load.
void Carrega(testdb::TestDatabase &db)
{
    Libera(db);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = " + std::to_string(MontagemRomaneio) +
            ", ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - " + std::to_string(MontagemPrimeiro - 1) +
            " WHERE SEQUENCIAL_PEDIDO < " + std::to_string(MontagemPrimeiro + MontagemAdicionados));
}

// What the add or the removal leaves written: the orders on a manifest with
// their loading numbers and who added them.
std::string EscritosDaMontagem(sqlite3 *h)
{
    // Sorting by key makes the text independent of the order in which rows were written, so two
    // texts are equal exactly when the listed columns are. An order taken off shows by its
    // absence. The quotes are needed because the dot is part of the SQLite table name here.
    return LinhasComoTexto(h, R"(SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO,
       USUARIO_INCLUSAO_ROMANEIO, DATA_INCLUSAO_ROMANEIO
  FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY SEQUENCIAL_PEDIDO)");
}

// Runs the add and the removal once through the window and keeps what was listed and written as
// the reference for the bare statements. The database member is built before the constructor's
// body, so it is filled and connected by the time a window opens on it.
struct MundoMontagem : MundoDoBench
{
    DadosMontagem dados;
    std::string escritosDaAdicao, escritosDaRemocao;
    VisiblePage pagina;
    int listados = 0, naCarga = 0, naCargaAposRemocao = 0;

    MundoMontagem()
    {
        sqlite3 *handle = dados.db.session().handle();
        MontagemAberta j;
        j.Filtra();
        // The page has to be captured between the filter and the add, while the grid still shows
        // the candidates.
        pagina = CapturePage(*j.janela->grdDisponivelDBTableView);
        listados = j.janela->Q_Pedido_Disponivel->RecordCount();
        j.Adiciona();
        escritosDaAdicao = EscritosDaMontagem(handle);
        naCarga = j.janela->Q_Carga->RecordCount();
        // The removal starts from the fixed load of Carrega and not from what the add left, so
        // that the bare removal can start from the same numbers. AbreCarga then makes the window
        // read that load.
        Carrega(dados.db);
        j.janela->AbreCarga();
        j.Remove();
        escritosDaRemocao = EscritosDaMontagem(handle);
        // With the defaults 300 - 100 = 200 orders are left.
        naCargaAposRemocao = j.janela->Q_Carga->RecordCount();
        // The benchmarks expect to start with all orders free, so the load is undone before the
        // world is handed over.
        Libera(dados.db);
        ResumoDosMundos.push_back("the assembly: " + std::to_string(MontagemPedidos) + " free orders, " +
                                  std::to_string(listados) + " listed by the filter, " +
                                  std::to_string(naCarga) + " put on the load by the add");
    }
};

void MontagemFiltro(benchmark::State &state)
{
    // The result is not used here, but the call has to come before the window is opened, since the
    // window reads from the world's database.
    MundoDe<MundoMontagem>();
    MontagemAberta j;
    MedeEntre(state, {}, [&] { j.Filtra(); }, {});
    // The count is compared with the one taken when the world was built. A difference means that
    // orders were left on a manifest or otherwise changed in between.
    if (j.janela->Q_Pedido_Disponivel->RecordCount() != MundoDe<MundoMontagem>().listados)
        state.SkipWithError("the filtered candidates changed");
}
BOLETIM_BENCHMARK("manifests", MontagemFiltro)->Unit(benchmark::kMillisecond);

// The assembly's order lists written for SQLite: the company's (?1) orders
// with their sector, city, holidays ahead, minimum, value, weight, volume
// and item count (the holidays counted from day ?5), `colunas` more,
// `condicoes` on the orders and `externas` on the rows with their derived
// state.
std::string ListaDaMontagemBare(const char *colunas, const char *condicoes, const char *externas)
{
    // The query is nested because a select list cannot use its own aliases: B computes value,
    // minimum and item count per order, X derives SITUACAO_APROVADA from them, and `externas` can
    // then test both. `colunas` must start with a comma and `condicoes` with AND. Parameters ?1
    // and ?5 are taken, leaving ?2 to ?4 to the callers. SQLite reads a bare number as a Julian
    // day, so 2415018.5 is added to a day number: 45432 becomes 2460450.5, midnight of 2024-05-20.
    // Holidays are moved to the year of ?5 before the comparison.
    return std::string(R"(SELECT * FROM (SELECT B.*,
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
       (SELECT COUNT(*) FROM "TELVO_VEN.ITEM_PEDIDO" I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ITENS)") +
           colunas + R"(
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
 WHERE P.CODIGO_EMPRESA = ?1)" +
           condicoes + ") B) X\n WHERE " + externas;
}

// The filter's statement: the free orders (not of the platform, exchanges
// only where the company loads them) of sector ?2 and region ?3, approved,
// billable by ?4 (the manifest's time).
const std::string FiltroBare = ListaDaMontagemBare(
    ", NULL ID_BOLETIM_OCORRENCIA_DEV",
    R"( AND P.SEQUENCIAL_ROMANEIO IS NULL AND IFNULL(P.PEDIDO_PLATAFORMA, 0) <> 1
   AND (IFNULL(CP.OPERACAO, ' ') <> 'T' OR IFNULL(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1))",
    R"(X.ITENS > 0 AND X.SITUACAO_APROVADA = 'A' AND X.ID_SETOR_ENTREGA = ?2 AND X.SEQUENCIAL_REGIAO_VENDA = ?3
   AND (X.PREFERENCIA_FATURAMENTO <= ?4 OR X.PREFERENCIA_FATURAMENTO IS NULL)
 ORDER BY X.DATA_CHEGADA DESC NULLS FIRST)");

// The load's list: the manifest ?2's open and invoiced orders with the
// re-delivery's report of an invoiced one and the value to invoice after
// the order's discounts, in loading order (reversed where ?3 is not 0).
const std::string CargaDaMontagemBare = ListaDaMontagemBare(
    R"(, CASE WHEN P.SITUACAO = 'F' THEN (SELECT B.ID_BOLETIM_OCORRENCIA_DEV FROM "TELVO_VEN.BOLETIM_OCORRENCIA_DEV" B
         WHERE B.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND B.OPERACAO = 'R' AND B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS" CE
                        WHERE CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
                          AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                          AND CE.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR AND CE.SITUACAO = 'P')) END
       ID_BOLETIM_OCORRENCIA_DEV,
       (SELECT IFNULL(SUM(ROUND(IFNULL(VF.QUANTIDADE_FATURAR, 0) * IFNULL(VF.VALOR_UNITARIO, 0)
                                * (1 - IFNULL(VF.DESCONTO, 0) / 100.0), 2)), 0)
          FROM "TELVO_VEN.ITEM_PEDIDO" VF WHERE VF.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
       * (1 - IFNULL(P.DESCONTO_PROMOCIONAL, 0) / 100.0 - IFNULL(P.DESCONTO_CONCEDIDO, 0) / 100.0
            - IFNULL(P.DESCONTO_ESPECIAL, 0) / 100.0) VALOR_TOTAL_FATURAR)",
    " AND P.SEQUENCIAL_ROMANEIO = ?2 AND P.SITUACAO IN ('A', 'F')",
    R"((X.SITUACAO = 'A' OR X.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL
        OR (X.CALCULO_FATURAMENTO = 'METODO_D' AND X.ITENS = 0))
 ORDER BY CASE WHEN IFNULL(?3, 0) = 0 THEN X.ORDEM_CARREGAMENTO ELSE -X.ORDEM_CARREGAMENTO END, X.NUMERO_PEDIDO)");

void MontagemFiltroNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    // Prepared outside the loop, so that the time covers binding and reading but not the
    // compilation of this long statement.
    const BareStmt filtro = PreparaBare(m.dados.db.session().handle(), FiltroBare.c_str());
    sqlite3_stmt *s = filtro.get();
    int linhas = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, SetorFiltrado);
        sqlite3_bind_int(s, 3, RegiaoFiltrada);
        // This is the DATA of the manifest inserted by DadosMontagem, and the next value is the
        // bare day from which holidays are counted.
        sqlite3_bind_double(s, 4, MontagemHoje + 0.3);
        sqlite3_bind_double(s, 5, MontagemHoje);
        linhas = LeAteOFimBare(s);
    }
    // Just the count of the last iteration is compared, which is enough because the loop writes
    // nothing. It shows that both sides did the same amount of work.
    if (linhas != m.listados)
        state.SkipWithError("the bare filter lists other orders than the window");
}
BOLETIM_BENCHMARK("manifests", MontagemFiltroNoSQLite)->Unit(benchmark::kMillisecond);

void MontagemFiltroPisoQt(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    // Paints the page captured from the window's own grid, with no query, so it stands for the
    // painting share of MontagemFiltro.
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
}
BOLETIM_BENCHMARK("manifests", MontagemFiltroPisoQt)->Unit(benchmark::kMillisecond);

void MontagemAdiciona(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    MontagemAberta j;
    // An add uses up its candidates, so every run needs the orders freed after it and listed again
    // before it. Both happen in the outer steps, apart from the add itself.
    MedeEntre(
        state, [&] { j.Filtra(); }, [&] { j.Adiciona(); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemAdiciona)->Unit(benchmark::kMillisecond);

// The statements of "&Adiciona" written for SQLite, prepared once: the
// removal key cleared; per order the customer's overdue debts, then in its
// own transaction the order's manifest read again and the order put on the
// manifest ?2 with the next loading number and who added it (?3, ?4); after
// them the load's list and its weight.
const char *const MontagemLimpaChaveBare = R"(DELETE FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 99)";
const char *const MontagemRomaneioDoPedidoBare =
    R"(SELECT IFNULL(SEQUENCIAL_ROMANEIO, 0) FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_PEDIDO = ?1)";
// The next number is the highest on the manifest plus one, and 1 on an empty manifest, where MAX
// gives null. The order itself is left out of the maximum. Numbers therefore follow the sequence
// in which the orders are added, and a different sequence would write different rows.
const char *const MontagemAtribuiBare = R"(UPDATE "TELVO_VEN.PEDIDO"
   SET SEQUENCIAL_ROMANEIO = ?2, USUARIO_INCLUSAO_ROMANEIO = ?3, DATA_INCLUSAO_ROMANEIO = ?4,
       ORDEM_CARREGAMENTO = (SELECT IFNULL(MAX(O.ORDEM_CARREGAMENTO), 0) + 1 FROM "TELVO_VEN.PEDIDO" O
                              WHERE O.SEQUENCIAL_ROMANEIO = ?2 AND O.SEQUENCIAL_PEDIDO <> ?1)
 WHERE SEQUENCIAL_PEDIDO = ?1)";
// The removal's: the removed orders' loading numbers in key 99 (?1); per
// order whether it has boxes read, then in its own transaction its manifest
// read again and the order off it; the orders after the first removed
// number renumbered in one transaction.
const char *const MontagemInsereChaveBare =
    R"(INSERT INTO "TELVO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (99, ?1))";
// Gives a row only for an order that has item lots and is not a re-delivery. No row means that the
// order may be taken off.
const char *const MontagemExpedidoBare = R"(SELECT P.NUMERO_PEDIDO FROM "TELVO_VEN.PEDIDO" P
 WHERE P.SEQUENCIAL_PEDIDO = ?1 AND IFNULL(P.REENTREGA, 0) = 0
   AND EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO" I JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" L
                   ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
                WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))";
const char *const MontagemNoRomaneioBare =
    R"(SELECT SEQUENCIAL_ROMANEIO FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_PEDIDO = ?1)";
// The loading number becomes 0 here, while Libera sets it to null. Neither shows in
// EscritosDaMontagem, which reads just the orders on a manifest.
const char *const MontagemDesfazBare = R"(UPDATE "TELVO_VEN.PEDIDO" SET SEQUENCIAL_ROMANEIO = NULL,
       ORDEM_CARREGAMENTO = 0 WHERE SEQUENCIAL_PEDIDO = ?1)";
const char *const MontagemMenorOrdemBare = R"(SELECT MIN(NUMERO) FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 99)";
// The removed orders have already lost their manifest when this runs, so the comparison can
// include the smallest removed number itself. Only orders in situation A are renumbered, and the
// key settles equal loading numbers.
const char *const MontagemSeguintesBare = R"(SELECT SEQUENCIAL_PEDIDO FROM "TELVO_VEN.PEDIDO"
 WHERE SEQUENCIAL_ROMANEIO = ?1 AND SITUACAO = 'A' AND ORDEM_CARREGAMENTO >= ?2
 ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)";
const char *const MontagemNumeraBare =
    R"(UPDATE "TELVO_VEN.PEDIDO" SET ORDEM_CARREGAMENTO = ?1 WHERE SEQUENCIAL_PEDIDO = ?2)";

// The free orders of the sector summary: `de` the first table, `juncoes`
// more tables, `mais` more conditions.
std::string MontagemPedidosDoSetorBare(const char *de, const char *juncoes, const char *mais)
{
    // Gives a fragment that starts at FROM, to be placed after a select list. `de` has to
    // introduce the orders under the alias P, and the callers may also use PA, C and CP.
    // Conditions in `mais` have to start with AND.
    return std::string("FROM ") + de + R"(
  JOIN "TELVO_VEN.PARAMETROS" PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.CATEGORIA_PEDIDO" CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO)" +
           juncoes + R"(
 WHERE P.CODIGO_EMPRESA = ?1 AND P.SEQUENCIAL_ROMANEIO IS NULL AND P.SITUACAO IN ('A', 'F')
   AND IFNULL(P.PEDIDO_PLATAFORMA, 0) <> 1
   AND (IFNULL(CP.OPERACAO, ' ') <> 'T' OR IFNULL(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1))" +
           mais;
}

// The sector tab: the free orders by delivery sector and city with their
// count, deliveries, value and gross weight (a box product as whole boxes
// of its unit product plus the loose units).
std::string MontagemSetoresBare()
{
    // This fragment refers to G, the outer row of one sector and city, so it is valid only inside
    // a subquery of the statement below. It is used twice there, for the value and for the weight,
    // so that both sum the same items.
    const std::string itens = MontagemPedidosDoSetorBare(
        R"("TELVO_VEN.ITEM_PEDIDO" I
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO)",
        "", " AND C.ID_SETOR_ENTREGA = G.ID_SETOR_ENTREGA AND C.CODIGO_CIDADE = G.ID_CIDADE");
    // The value is rounded per item before it is summed. For the weight, quantities are first
    // summed per product and then split into boxes: 30 units in boxes of 12 make 2 whole boxes and
    // 6 loose units, that is 2 + 6 / 12 = 2.5 times the unit product's weight. A product with a
    // null or single box quantity, as in the bench's world, is simply quantity times its own gross
    // weight.
    return R"(SELECT G.*,
       (SELECT IFNULL(SUM(ROUND(IFNULL(I.QUANTIDADE, 0) * IFNULL(I.VALOR_UNITARIO, 0) * (1 - IFNULL(I.DESCONTO, 0) / 100.0)
              * (1 - IFNULL(P.DESCONTO_PROMOCIONAL, 0) / 100.0) * (1 - IFNULL(P.DESCONTO_CONCEDIDO, 0) / 100.0)
              * (1 - IFNULL(P.DESCONTO_ESPECIAL, 0) / 100.0), 2)), 0)
          )" +
           itens +
           R"() VALOR_TOTAL,
       (SELECT IFNULL(SUM(CASE WHEN IFNULL(PR.QUANTIDADE_CAIXA, 1) <= 1 THEN Q.QTD * IFNULL(PR.PESO_BRUTO, 0)
                   ELSE CAST(Q.QTD / PR.QUANTIDADE_CAIXA AS INTEGER) * IFNULL(U.PESO_BRUTO, 0)
                        + (Q.QTD - CAST(Q.QTD / PR.QUANTIDADE_CAIXA AS INTEGER) * PR.QUANTIDADE_CAIXA)
                          * IFNULL(U.PESO_BRUTO, 0) / PR.QUANTIDADE_CAIXA END), 0)
          FROM (SELECT I.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE) QTD )" +
           itens + R"( AND I.QUANTIDADE > 0
                 GROUP BY I.SEQUENCIAL_PRODUTO) Q
          JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO
          LEFT JOIN "TELVO_VEN.PRODUTO" U ON U.SEQUENCIAL_PRODUTO =
               (SELECT MIN(U1.SEQUENCIAL_PRODUTO) FROM "TELVO_VEN.PRODUTO" U1
                 WHERE U1.CODIGO_MATERIAL = PR.CODIGO_MATERIAL AND IFNULL(U1.QUANTIDADE_CAIXA, 1) = 1)) PESO
  FROM (SELECT C.ID_SETOR_ENTREGA || '-' || C.CODIGO_CIDADE CHAVE, C.ID_SETOR_ENTREGA,
               S.DESCRICAO NOME_SETOR, SEC.ORDEM, C.CODIGO_CIDADE ID_CIDADE, C.CODIGO_CIDADE,
               CC.DESCRICAO NOME_CIDADE, COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QUANTIDADE,
               COUNT(DISTINCT P.CODIGO_CLIENTE || '|' || IFNULL(P.SITUACAO_PRODUCAO, ' ')) TOTAL_ENTREGAS
          )" +
           MontagemPedidosDoSetorBare(R"("TELVO_VEN.PEDIDO" P)", R"(
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA_CIDADE" SEC ON SEC.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA AND SEC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.CIDADE" CC ON CC.ID_CIDADE = C.CODIGO_CIDADE)",
                                      "") +
           R"(
         GROUP BY C.ID_SETOR_ENTREGA, S.DESCRICAO, SEC.ORDEM, C.CODIGO_CIDADE, CC.DESCRICAO) G
 ORDER BY G.NOME_SETOR, G.ORDEM, G.NOME_CIDADE)";
}

// Has to equal the time given to setClock, 10:00, since the bare add writes it as the inclusion
// date and that column is compared with what the window wrote.
constexpr double MontagemAgora = MontagemHoje + 10.0 / 24; // the bench's clock

// Replays the database work of the two buttons with prepared statements. Candidatos and DaCarga
// choose the rows beforehand, Adiciona and Remove do the work to be timed, and both end in
// AbreCarga, whose count is checked against the window's.
struct MontagemNoSQLite
{
    explicit MontagemNoSQLite(sqlite3 *h) : h(h) {}

    // The first `n` filtered candidates in the grid's order: order and
    // customer.
    std::vector<std::pair<double, double>> Candidatos(int n)
    {
        // Goes through the same statement as the filter, because the sequence of the candidates
        // decides their loading numbers in Adiciona.
        BindFiltro();
        return Pares(filtro.get(), "CODIGO_CLIENTE", n);
    }

    // The load's first `n` orders in the grid's order: order and loading
    // number.
    std::vector<std::pair<double, double>> DaCarga(int n)
    {
        BindCarga();
        return Pares(carga.get(), "ORDEM_CARREGAMENTO", n);
    }

    // Takes the orders off the manifest and closes up the loading order, as
    // "&Remove" does when fewer than the load's all are removed; answers the
    // load's orders listed after.
    int Remove(const std::vector<std::pair<double, double>> &removidos)
    {
        // Key 99 still holds the numbers of the previous removal, as nothing deletes them at the
        // end. Left there, they would enter the minimum that decides where renumbering starts.
        EscreveBare(limpaChave.get());
        for (const auto &removido : removidos) {
            sqlite3_bind_double(insereChave.get(), 1, removido.second);
            EscreveBare(insereChave.get());
        }
        // All orders are checked before the first one is taken off, so a refusal here leaves the
        // load as it was.
        for (const auto &removido : removidos) {
            sqlite3_bind_double(expedido.get(), 1, removido.first);
            if (PrimeiroBare(expedido.get()) != 0)
                throw std::runtime_error("an expedited order in the bench's world");
        }
        for (const auto &removido : removidos) {
            // BEGIN IMMEDIATE takes the write lock at once, so the manifest read next cannot be
            // changed by another connection before the update relies on it. Each order is
            // committed on its own, which makes the commits part of the measured cost.
            EscreveBare(inicia.get());
            sqlite3_bind_double(noRomaneio.get(), 1, removido.first);
            if (PrimeiroBare(noRomaneio.get()) != MontagemRomaneio)
                throw std::runtime_error("an order no longer on the manifest");
            sqlite3_bind_double(desfaz.get(), 1, removido.first);
            EscreveBare(desfaz.get());
            EscreveBare(confirma.get());
        }
        EscreveBare(inicia.get());
        const double menor = PrimeiroBare(menorOrdem.get());
        sqlite3_stmt *s = seguintes.get();
        sqlite3_bind_int(s, 1, MontagemRomaneio);
        sqlite3_bind_double(s, 2, menor);
        // The keys are read to the end and the statement is reset before the first update. The
        // updates change the column this query filters and sorts by, so writing while stepping
        // through it could skip or repeat rows.
        std::vector<double> pedidos;
        while (sqlite3_step(s) == SQLITE_ROW)
            pedidos.push_back(sqlite3_column_double(s, 0));
        sqlite3_reset(s);
        // Starts one below the smallest removed number because the loop increments before binding.
        // After removing 1 to 100 the smallest is 1, so the order numbered 101 gets 1 and the one
        // numbered 300 gets 200. A smallest of 0 also starts the numbering at 1.
        double ordem = menor >= 1 ? menor - 1 : 0;
        for (double pedido : pedidos) {
            sqlite3_bind_double(numera.get(), 1, ++ordem);
            sqlite3_bind_double(numera.get(), 2, pedido);
            EscreveBare(numera.get());
        }
        EscreveBare(confirma.get());
        // The candidates and the sector summary are read to the end and their rows dropped: they
        // count as part of the removal's work, and just the load's count is answered.
        BindFiltro();
        LeAteOFimBare(filtro.get());
        sqlite3_bind_int(setores.get(), 1, 1);
        LeAteOFimBare(setores.get());
        return AbreCarga();
    }

    // Puts the candidates on the manifest; answers the load's orders listed.
    int Adiciona(const std::vector<std::pair<double, double>> &candidatos)
    {
        EscreveBare(limpaChave.get());
        for (const auto &[pedido, cliente] : candidatos) {
            sqlite3_bind_double(debitos.get(), 1, cliente);
            sqlite3_bind_int(debitos.get(), 2, 1);
            sqlite3_bind_double(debitos.get(), 3, MontagemHoje);
            // A customer with overdue debts would take the add down another path, so the bench
            // stops instead of timing it. The check is made once per order, even where orders
            // share a customer, and before the order's transaction opens.
            if (PrimeiroBare(debitos.get()) != 0)
                throw std::runtime_error("an overdue customer in the bench's world");
            EscreveBare(inicia.get());
            sqlite3_bind_double(romaneioDoPedido.get(), 1, pedido);
            // Zero stands for a free order, as the statement turns a null manifest into 0. Reading
            // it inside the transaction keeps the answer valid until the update.
            if (PrimeiroBare(romaneioDoPedido.get()) != 0)
                throw std::runtime_error("an order already loaded");
            sqlite3_stmt *a = atribui.get();
            sqlite3_bind_double(a, 1, pedido);
            sqlite3_bind_int(a, 2, MontagemRomaneio);
            // SQLITE_STATIC tells SQLite not to copy the text, which holds here because a literal
            // lives as long as the program. The name has to be the one the window writes, since it
            // is compared as well.
            sqlite3_bind_text(a, 3, "TESTE", -1, SQLITE_STATIC);
            sqlite3_bind_double(a, 4, MontagemAgora);
            EscreveBare(a);
            EscreveBare(confirma.get());
        }
        return AbreCarga();
    }

    // The load's list read whole and the load's weight (the manifest has no
    // vehicle or carrier).
    int AbreCarga()
    {
        BindCarga();
        const int linhas = LeAteOFimBare(carga.get());
        LeAteOFimBare(peso.get());
        return linhas;
    }

    // These are the same values as in MontagemFiltroNoSQLite and have to stay so, since both
    // statements must list what the window's filter lists.
    void BindFiltro()
    {
        sqlite3_stmt *s = filtro.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, SetorFiltrado);
        sqlite3_bind_int(s, 3, RegiaoFiltrada);
        sqlite3_bind_double(s, 4, MontagemHoje + 0.3);
        sqlite3_bind_double(s, 5, MontagemHoje);
    }
    // ?4 is skipped because the load's list does not use it, while ?5 is the day of the part it
    // shares with the filter. The 0 in ?3 asks for ascending loading order.
    void BindCarga()
    {
        sqlite3_stmt *s = carga.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, MontagemRomaneio);
        sqlite3_bind_int(s, 3, 0);
        sqlite3_bind_double(s, 5, MontagemHoje);
    }
    // The key and the column `segunda` of up to `n` rows of a bound list.
    static std::vector<std::pair<double, double>> Pares(sqlite3_stmt *s, const char *segunda, int n)
    {
        int c = 0;
        // The search ends only at a match, so `segunda` has to name a column of the statement.
        // Looking it up by name keeps this independent of the long select list, but the order's
        // key has to remain the first column.
        while (std::strcmp(sqlite3_column_name(s, c), segunda) != 0)
            ++c;
        std::vector<std::pair<double, double>> lidos;
        // The size is tested before the step, so no row beyond `n` is fetched, and an `n` of 0
        // reads nothing. A list with fewer rows gives a shorter result.
        while (int(lidos.size()) < n && sqlite3_step(s) == SQLITE_ROW)
            lidos.emplace_back(sqlite3_column_double(s, 0), sqlite3_column_double(s, c));
        // Needed because the loop may stop before the end, which would leave the read open. The
        // bound values survive a reset.
        sqlite3_reset(s);
        return lidos;
    }

    // Has to stay the first data member: members are initialised in the order of their
    // declaration, and the initialisers below all prepare their statements on this handle.
    sqlite3 *h;
    BareStmt inicia = PreparaBare(h, "BEGIN IMMEDIATE"), confirma = PreparaBare(h, "COMMIT");
    BareStmt filtro = PreparaBare(h, FiltroBare.c_str()), carga = PreparaBare(h, CargaDaMontagemBare.c_str()),
             peso = PreparaBare(h, PesoDaCargaNoSQLite());
    BareStmt limpaChave = PreparaBare(h, MontagemLimpaChaveBare),
             debitos = PreparaBare(h, DebitosVencidosBare),
             romaneioDoPedido = PreparaBare(h, MontagemRomaneioDoPedidoBare),
             atribui = PreparaBare(h, MontagemAtribuiBare);
    BareStmt insereChave = PreparaBare(h, MontagemInsereChaveBare),
             expedido = PreparaBare(h, MontagemExpedidoBare),
             noRomaneio = PreparaBare(h, MontagemNoRomaneioBare), desfaz = PreparaBare(h, MontagemDesfazBare),
             menorOrdem = PreparaBare(h, MontagemMenorOrdemBare),
             seguintes = PreparaBare(h, MontagemSeguintesBare), numera = PreparaBare(h, MontagemNumeraBare),
             setores = PreparaBare(h, MontagemSetoresBare().c_str());
};

void MontagemAdicionaNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    sqlite3 *h = m.dados.db.session().handle();
    MontagemNoSQLite bare(h);
    // The rows the window's selection put on the load (the load was empty).
    std::vector<std::pair<double, double>> candidatos;
    int naCarga = 0;
    bool confere = true;
    // The candidates are read again before each run, in the step before the add, so the add starts
    // from a chosen list just as the window starts from a filtered grid.
    MedeEntre(
        state, [&] { candidatos = bare.Candidatos(m.naCarga); }, [&] { naCarga = bare.Adiciona(candidatos); },
        [&] {
            // The comparison has to come before Libera, which wipes what it reads. Once a run
            // differs, `confere` stays false and later runs are no longer compared, so one bad run
            // is enough to reject the benchmark.
            confere = confere && naCarga == m.naCarga && EscritosDaMontagem(h) == m.escritosDaAdicao;
            Libera(m.dados.db);
        });
    if (!confere)
        state.SkipWithError("the bare add writes or lists other rows than the window");
}
BOLETIM_BENCHMARK("manifests", MontagemAdicionaNoSQLite)->Unit(benchmark::kMillisecond);

void MontagemRemove(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    MontagemAberta j;
    MedeEntre(
        state,
        [&] {
            // Carrega writes the tables directly, so the window reads the load again before the
            // removal, or its grid would still hold the rows of the run before.
            Carrega(m.dados.db);
            j.janela->AbreCarga();
        },
        [&] { j.Remove(); }, [&] { Libera(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", MontagemRemove)->Unit(benchmark::kMillisecond);

void MontagemRemoveNoSQLite(benchmark::State &state)
{
    MundoMontagem &m = MundoDe<MundoMontagem>();
    sqlite3 *h = m.dados.db.session().handle();
    MontagemNoSQLite bare(h);
    std::vector<std::pair<double, double>> removidos;
    int naCarga = 0;
    bool confere = true;
    MedeEntre(
        state,
        [&] {
            // The load is restored first and then its first orders are read, with their loading
            // numbers, which Remove needs to find the smallest one.
            Carrega(m.dados.db);
            removidos = bare.DaCarga(MontagemRemovidos);
        },
        [&] { naCarga = bare.Remove(removidos); },
        [&] {
            // The expected text was recorded after the same Carrega, so the remaining orders must
            // carry the same new numbers, and also the inclusion date left by the add that built
            // the world.
            confere =
                confere && naCarga == m.naCargaAposRemocao && EscritosDaMontagem(h) == m.escritosDaRemocao;
            Libera(m.dados.db);
        });
    if (!confere)
        state.SkipWithError("the bare removal writes or lists other rows than the window");
}
BOLETIM_BENCHMARK("manifests", MontagemRemoveNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace so that other files can link to it. The benchmarks are
// looked up by the text of their function names, so renaming one means changing its string here
// too.
void RazoesDaMontagem(const RatioReporter &r)
{
    // The filter is set against two benchmarks because its time includes painting the grid. The
    // add and the removal grab no picture and are set against their statements alone.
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
