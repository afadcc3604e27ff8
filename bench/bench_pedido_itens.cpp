// The order record window on an order of PEDIDO_BENCH_ITEMS - 1 items (499
// unless set), among 5,000 orders of its customer: the last item added as
// the user adds it, through "Adiciona" and the item window (the product, its
// quantity and price typed; its defaults, checks and write at once with the
// weight, payment-condition
// and credit refreshes, the items reopened with every row's minimum price,
// the weight reopened and the grid painted) and one item deleted the same
// way, each against the statements they send, run bare in the same run
// (captured from the engine as the action ran them, values in place, each
// prepared and read to its end), and the Qt floor of the grid's page. The
// header stays in browse between the actions: saving it before an action
// is the header's own cost.

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TApplication.h"
#include "TForm.h"

#include "BareSqlite.h"
#include "PedidoBench.h"
#include "QtFloor.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include <QApplication>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Items = BenchSize("PEDIDO_BENCH_ITEMS", 500);
constexpr int Orders = 5000;
constexpr int Products = 200;

struct ItensData : BenchDatabase
{
    ItensData()
    {
        using testdb::num;
        using testdb::text;
        InsereCadastrosPedido(db, Products);
        db.insert(
            "TELVO_VEN.TABELA_PRECO",
            {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"NUMERO_TABELA", num(1)}, {"DESCRICAO", text("Tabela")}});
        // The order's category open to its agent, as the header's check on
        // the add requires.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
        // The order's items but the last.
        InserePedidosDoCliente(db, Orders, dbserver::Value::null(), Items - 1, Products, 20);
        // The item window's keys come from the sequence, above every item here.
        db.exec("DROP SEQUENCE TELVO_VEN.SQ_ITEM_PEDIDO");
        db.exec("CREATE SEQUENCE TELVO_VEN.SQ_ITEM_PEDIDO START WITH 900000");
        Conecta();
    }
};

ItensData &itensData()
{
    static ItensData d;
    return d;
}

// The record window shown on order 1, as the list's change button leaves
// it, with its header back in browse.
struct JanelaDoPedido : JanelaNoPedido
{
    JanelaDoPedido() : JanelaNoPedido(QStringLiteral("CA"), QSize(1280, 720))
    {
        l.lista->MainTable->Cancel();
        ExigeItens(Items - 1);
    }
    // What the add and delete buttons do after the item window closed.
    void Reabre() const
    {
        janela->Q_Peso->Close();
        janela->Q_Peso->Open();
        Itens().Close();
        Itens().Open();
        benchmark::DoNotOptimize(janela->cxGridItens->grab());
    }
};

std::vector<std::string> Captura(const std::function<void()> &acao)
{
    return CapturedStatements(itensData().db.session().handle(), acao);
}

void ExecutaCru(const std::vector<std::string> &textos)
{
    static CapturedRun cru(itensData().db.session().handle());
    cru.Run(textos);
}

// The item added as the user adds it: the record window's "Adiciona" opens
// the item window, the product, quantity and price typed and left (leaving
// the price saves the item), the item window left; the record window then
// reopens its items, and its grid paints before the next action. A run that
// did not paint the grid, or met a refusal, counts in `falhas`.
void Adiciona(JanelaDoPedido &j, PaintCounter &pinturas, int &falhas)
{
    // Leaving the item window with its next, empty item asks whether to save
    // it: No, as the user answers. Any other box is a refusal the add did
    // not expect: counted as a run that failed.
    ScriptedDialogs dialogos;
    dialogos.AnswerUnscripted([&](const MessageRequest &m) {
        falhas += !m.text.startsWith(QStringLiteral("Dados alterados"));
        return int(mrNo);
    });
    Application.SetModalHook([](TForm *) {
        TF_DigitacaoPedidoDetalheProduto &item = *F_DigitacaoPedidoDetalheProduto;
        TypeOver(item.Codigo_Produto, QStringLiteral("500"));
        TypeOver(item.DBEdit2, QStringLiteral("10"));
        TypeOver(item.DBEdit3, QStringLiteral("20,00"));
        item.B_Sair->Click();
    });
    const int antes = pinturas.Paints;
    j.janela->B_Adiciona->Click();
    ProcessPending();
    Application.SetModalHook(nullptr);
    falhas += pinturas.Paints == antes;
}

// The order's last item, deleted as the item window deletes it.
void Exclui(JanelaDoPedido &j)
{
    TQuery &itens = j.Itens();
    itens.Last();
    itens.Delete();
    j.Reabre();
}

// Back to the order as the benches start from it.
void SemONovoItem(JanelaDoPedido &j)
{
    itensData().db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO >= 900000");
    j.l.lista->MainTable->Cancel();
    j.Itens().Close();
    j.Itens().Open();
}

void InsereUltimoItem()
{
    using testdb::num;
    using testdb::text;
    itensData().db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(Items - 1)},
                                                    {"SEQUENCIAL_PEDIDO", num(1)},
                                                    {"SEQUENCIAL_PRODUTO", num(1 + (Items - 2) % Products)},
                                                    {"TIPO_UNIDADE_MEDIDA", text("U")},
                                                    {"QUANTIDADE", num(10)},
                                                    {"QUANTIDADE_ORIGINAL", num(10)},
                                                    {"VALOR_UNITARIO", num(20)},
                                                    {"EXPEDIDO", num(0)},
                                                    {"MODO_EMBARQUE", text("L")}});
}

void ComOUltimoItem(JanelaDoPedido &j)
{
    InsereUltimoItem();
    j.l.lista->MainTable->Cancel();
    j.Itens().Close();
    j.Itens().Open();
}

void AddLastItem(benchmark::State &state)
{
    JanelaDoPedido j;
    PaintCounter pinturas;
    j.janela->cxGridItensDBTV->viewport()->installEventFilter(&pinturas);
    int falhas = 0;
    MedeEntre(
        state, {}, [&] { Adiciona(j, pinturas, falhas); },
        [&] {
            if (j.Itens().RecordCount() != Items)
                state.SkipWithError("the item was not added");
            SemONovoItem(j);
        });
    if (falhas > 0)
        state.SkipWithError("the add met a refusal or did not paint the items each time");
}
BOLETIM_BENCHMARK("pedido_itens", AddLastItem)->Unit(benchmark::kMillisecond);

void AddStatements(benchmark::State &state)
{
    std::vector<std::string> textos;
    {
        JanelaDoPedido j;
        PaintCounter pinturas;
        int falhas = 0;
        textos = Captura([&] { Adiciona(j, pinturas, falhas); });
        SemONovoItem(j);
    }
    state.counters["statements"] = double(textos.size());
    MedeEntre(
        state, {}, [&] { ExecutaCru(textos); },
        [] {
            itensData().db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO >= 900000");
        });
}
BOLETIM_BENCHMARK("pedido_itens", AddStatements)->Unit(benchmark::kMillisecond);

void DeleteOneItem(benchmark::State &state)
{
    JanelaDoPedido j;
    MedeEntre(
        state, {}, [&] { Exclui(j); },
        [&] {
            if (j.Itens().RecordCount() != Items - 2)
                state.SkipWithError("the item was not deleted");
            ComOUltimoItem(j);
        });
}
BOLETIM_BENCHMARK("pedido_itens", DeleteOneItem)->Unit(benchmark::kMillisecond);

void DeleteStatements(benchmark::State &state)
{
    std::vector<std::string> textos;
    {
        JanelaDoPedido j;
        textos = Captura([&] { Exclui(j); });
        ComOUltimoItem(j);
    }
    state.counters["statements"] = double(textos.size());
    MedeEntre(
        state, {}, [&] { ExecutaCru(textos); }, InsereUltimoItem);
}
BOLETIM_BENCHMARK("pedido_itens", DeleteStatements)->Unit(benchmark::kMillisecond);

// The grid's page painted by plain Qt.
void GridPageQtFloor(benchmark::State &state)
{
    VisiblePage pagina;
    {
        JanelaDoPedido j;
        pagina = CapturePage(*j.janela->cxGridItensDBTV);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(pagina));
}
BOLETIM_BENCHMARK("pedido_itens", GridPageQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    itensData();
    run.Run();
    std::printf("%d items on the order after the add, %d orders of the customer\n", Items, Orders);
    run.PrintRatio("last item added against its bare statements and Qt", "AddLastItem",
                   {"AddStatements", "GridPageQtFloor"}, 1.5);
    run.PrintRatio("one item deleted against its bare statements and Qt", "DeleteOneItem",
                   {"DeleteStatements", "GridPageQtFloor"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("pedido_itens", Principal);
