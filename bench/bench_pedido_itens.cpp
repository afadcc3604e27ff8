// The order record window on an order of PEDIDO_BENCH_ITEMS - 1 items (499
// unless set), among 5,000 orders of its customer: the last item added as
// the user adds it, through "Adiciona" and the item window (the product, its
// quantity and price typed; its defaults, checks and write at once with the
// weight, payment-condition and credit refreshes, the items reopened with
// every row's minimum price, the weight reopened and the grid painted),
// against the statements the add needs written for SQLite, each prepared
// once and bound per run (the key, the typed product, its price row and the
// customer's credit, the item written in one transaction that checks the
// order is still open, the items read again with every row's minimum price,
// the weight and the credit panel; the customer's credit read as often as
// ours must read it: twice as the new item starts, once for the limit check,
// once after the write and once after the item window closes; the server's
// stored code called through the stand-in, as ours calls it), checked first to write the same item row
// and read as many items as ours; and one item deleted the same way, against
// the delete written the same way (the item and what hangs on it deleted in
// one transaction, then the window's reads after it: the item count, the
// customer and its credit, the items with their minimum prices and the
// weight), checked first to leave the same items and read as many. Both also
// against the Qt floor of the grid's page, and the add against its item window
// copied in plain Qt widgets (JanelaQtPlana.h), made, shown and painted, as
// every add makes, shows and paints ours. The header stays in browse between
// the actions: saving it before an action is the header's own cost.

#include "ItemPedidoSQL.h"
#include "PedidoDetalheSQL.h"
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
#include "JanelaQtPlana.h"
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

// The item's columns the add writes, the key apart.
constexpr const char *ColunasDoItem =
    "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, "
    "VALOR_UNITARIO_TABELA, ACRESCIMO_FINANCEIRO, DESCONTO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PRECO_CUSTO, "
    "EXPEDIDO, PESO_MINIMO_EXPEDICAO, COMISSAO, PERMITE_CARREGAR_PRODUCAO_DIA, PESO_BRUTO, "
    "SEQUENCIAL_PRODUTO_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO, "
    "VALOR_UNITARIO_FATURAMENTO, DESATIVAR_CONTRATO, ID_ORDEM_VENDA, LIMITE_CREDITO_CLIENTE, "
    "ID_DESTINO_ABATE, "
    "PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO, CODIGO_ITEM_PEDIDO_CLIENTE, CODIGO_PRODUTO_CLIENTE, "
    "QUANTIDADE_AUXILIAR, OBSERVACAO, PESO_MEDIO_ESTOQUE, NUMERO_DRAWNBACK, ID_CAMPANHA_FIFO, "
    "SEQUENCIAL_TABELA_PRECO, PRODUTO_ENCOMENDA";

sqlite3 *Handle()
{
    return itensData().db.session().handle();
}

// The added items' written columns, one text per item.
std::vector<std::string> ItensAdicionados()
{
    BareStmt q =
        PreparaBare(Handle(), (std::string("SELECT ") + ColunasDoItem +
                               " FROM \"TELVO_VEN.ITEM_PEDIDO\" WHERE SEQUENCIAL_ITEM_PEDIDO >= 900000")
                                  .c_str());
    std::vector<std::string> itens;
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
        std::string linha;
        for (int c = 0; c < sqlite3_column_count(q.get()); ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(q.get(), c));
            linha += (t ? t : "null") + std::string("|");
        }
        itens.push_back(linha);
    }
    return itens;
}

void SemItensAdicionados()
{
    itensData().db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO >= 900000");
}

// Index of the result column `nome` of `q`.
int Coluna(const BareQuery &q, const char *nome)
{
    const std::vector<int> c = q.Columns({QString::fromLatin1(nome)});
    if (c.empty())
        throw std::runtime_error(std::string("no column ") + nome);
    return c.front();
}

// Steps `s` to its end, every column of every row read; column `coluna` of
// its first row (0 without one).
double PrimeiraLinha(sqlite3_stmt *s, int coluna = 0)
{
    double primeira = 0;
    for (bool inicio = true; sqlite3_step(s) == SQLITE_ROW; inicio = false) {
        if (inicio)
            primeira = sqlite3_column_double(s, coluna);
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            BareQuery::ReadColumn(s, c);
    }
    sqlite3_reset(s);
    return primeira;
}

// The add's statements on SQLite, each prepared once: the module's reads
// that call the server's stored code (price row, credit, items, weight) as
// the engine translates them, the rest written for SQLite.
class AdicaoBare
{
public:
    AdicaoBare()
    {
        Credito_.Bind("CODIGO_CLIENTE", 100);
        Credito_.BindNull("DATA_ENTREGA");
        for (const char *nome :
             {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_EMPRESA", "SEQUENCIAL_CATEGORIA_PEDIDO"})
            Credito_.Bind(nome, 1);
        sqlite3_bind_text(Produto_.get(), 1, "500", -1, SQLITE_STATIC);
    }

    // One add of product "500", 10 units at 20.00; answers the items read
    // after it.
    int Adiciona() const
    {
        // The new item's start reads the customer's credit twice.
        PrimeiraLinha(Credito_.Get());
        PrimeiraLinha(Credito_.Get());
        const double chave = PrimeiraLinha(Sequencia_.get());
        sqlite3_stmt *p = Produto_.get();
        sqlite3_step(p);
        const double produto = sqlite3_column_double(p, 0), linha = sqlite3_column_double(p, 2);
        for (int c = 0; c < sqlite3_column_count(p); ++c)
            BareQuery::ReadColumn(p, c);
        sqlite3_reset(p);
        const double minimo = PrimeiraLinha(Itens_.Preco(produto, chave, 10, linha).Get(), ColunaMinimo_);
        const double disponivel = PrimeiraLinha(Credito_.Get(), ColunaDisponivel_);
        PrimeiraLinha(Inicio_.get());
        PrimeiraLinha(Situacao_.get());
        sqlite3_bind_double(Insere_.get(), 1, chave);
        sqlite3_bind_double(Insere_.get(), 2, produto);
        sqlite3_bind_double(Insere_.get(), 3, minimo);
        sqlite3_bind_double(Insere_.get(), 4, disponivel);
        PrimeiraLinha(Insere_.get());
        PrimeiraLinha(Fim_.get());
        // Read again after the write, and after the item window closes.
        PrimeiraLinha(Credito_.Get());
        const int lidos = Itens_.Le();
        PrimeiraLinha(Credito_.Get());
        return lidos;
    }

private:
    static BareStmt Prepara(const std::string &sql) { return PreparaBare(Handle(), sql.c_str()); }
    // The key from a counter row, as the server keeps its sequence: a write
    // of its own, as NEXTVAL's is.
    static BareStmt Contador()
    {
        ExecutaBare(Handle(),
                    "CREATE TABLE IF NOT EXISTS ITEM_BENCH_SEQ (N INTEGER); DELETE FROM ITEM_BENCH_SEQ; "
                    "INSERT INTO ITEM_BENCH_SEQ VALUES (899999)");
        return Prepara("UPDATE ITEM_BENCH_SEQ SET N = N + 1 RETURNING N");
    }

    BareStmt Sequencia_ = Contador();
    BareStmt Produto_ = Prepara(R"(SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_LINHA,
       P.CODIGO_MATERIAL, P.TIPO_UNIDADE_EXPEDICAO, U.DESCRICAO, P.FORMA_EXPEDICAO_PADRAO,
       IFNULL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA), M.TIPO_MATERIAL,
       IFNULL(M.PERMITE_PRODUCAO_ENCOMENDA, 0), P.PERMITE_CARREGAR_PRODUCAO_DIA, P.TIPO_CLASSIFICACAO,
       P.PESO_LIQUIDO
  FROM "TELVO_VEN.PRODUTO" P
  LEFT JOIN "TELVO_MAT.UNIDADE_MEDIDA" U
    ON U.CODIGO_UNIDADE_MEDIDA = IFNULL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA)
  LEFT JOIN "TELVO_MAT.MATERIAL" M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
 WHERE P.CODIGO_PRODUTO = ?1)");
    BareStmt Inicio_ = Prepara("BEGIN IMMEDIATE");
    // The order still open, checked inside the write.
    BareStmt Situacao_ = Prepara(R"(SELECT SITUACAO FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_PEDIDO = 1)");
    BareStmt Insere_ =
        Prepara(std::string("INSERT INTO \"TELVO_VEN.ITEM_PEDIDO\" (SEQUENCIAL_ITEM_PEDIDO, ") +
                ColunasDoItem + R"() VALUES (?1, 1, ?2, 10, 10, 20,
  ?3, 0, 0, NULL, 'B', 0, 1, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL,
  ?4, NULL, 0, ?3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0))");
    BareStmt Fim_ = Prepara("COMMIT");
    BareQuery Credito_{itensData().db.session(), pedido::SqlCreditoCliente()};
    ItensReabertos Itens_{itensData().db.session(), 1};
    int ColunaMinimo_ = Coluna(Itens_.Preco(0, 0, 0, std::nullopt), "PRECO_MINIMO");
    int ColunaDisponivel_ = Coluna(Credito_, "VALOR_DISPONIVEL");
};

void AddStatements(benchmark::State &state)
{
    // Ours once, untimed: the item it writes.
    std::vector<std::string> nosso;
    {
        JanelaDoPedido j;
        PaintCounter pinturas;
        int falhas = 0;
        Adiciona(j, pinturas, falhas);
        nosso = ItensAdicionados();
        SemONovoItem(j);
    }
    AdicaoBare bare;
    const int lidos = bare.Adiciona();
    const std::vector<std::string> escrito = ItensAdicionados();
    SemItensAdicionados();
    if (lidos != Items || nosso.size() != 1 || escrito != nosso) {
        state.SkipWithError("the bare add did not write the same item or read as many items as ours");
        return;
    }
    MedeEntre(
        state, {}, [&] { bare.Adiciona(); }, SemItensAdicionados);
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

// The order's items' keys, in order.
std::string ChavesDosItens()
{
    return LinhasComoTexto(Handle(), R"(SELECT SEQUENCIAL_ITEM_PEDIDO FROM "TELVO_VEN.ITEM_PEDIDO"
 WHERE SEQUENCIAL_PEDIDO = 1 ORDER BY SEQUENCIAL_ITEM_PEDIDO)");
}

// The delete's statements on SQLite, each prepared once: the last item and
// what hangs on it (network distribution, expedition criteria, export
// references, reserved boxes and pallets) deleted in one transaction,
// written for SQLite; then what the window reads after it: the item count,
// the customer and its credit (the module's reads that call the server's
// stored code, as the engine translates them), the company and the credit
// button's permission, and the items again with every row's minimum price
// and the weight.
class DelecaoBare
{
public:
    DelecaoBare()
    {
        for (const BareStmt *s : {&Distribuicao_, &Criterios_, &Exportacao_, &Caixas_, &Pallets_, &Item_})
            sqlite3_bind_double(s->get(), 1, Items - 1);
        Cliente_.Bind("CODIGO_EMPRESA", 1);
        Cliente_.Bind("CODIGO_ENTIDADE", 100);
        Credito_.Bind("CODIGO_CLIENTE", 100);
        Credito_.BindNull("DATA_ENTREGA");
        for (const char *nome :
             {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_EMPRESA", "SEQUENCIAL_CATEGORIA_PEDIDO"})
            Credito_.Bind(nome, 1);
        Permissao_.Bind("CODIGO_EMPRESA", 0);
    }

    // Answers the items read after the delete.
    int Exclui() const
    {
        EscreveBare(Inicio_.get());
        for (const BareStmt *s : {&Distribuicao_, &Criterios_, &Exportacao_, &Caixas_, &Pallets_, &Item_})
            EscreveBare(s->get());
        EscreveBare(Fim_.get());
        for (sqlite3_stmt *s :
             {Quantidade_.get(), Cliente_.Get(), Credito_.Get(), Empresa_.Get(), Permissao_.Get()})
            LeAteOFimBare(s);
        return Itens_.Le();
    }

private:
    static BareStmt Exclusao(const char *tabela)
    {
        return PreparaBare(
            Handle(),
            (std::string("DELETE FROM \"") + tabela + "\" WHERE SEQUENCIAL_ITEM_PEDIDO = ?1").c_str());
    }

    BareStmt Inicio_ = PreparaBare(Handle(), "BEGIN IMMEDIATE");
    BareStmt Distribuicao_ = Exclusao("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    BareStmt Criterios_ = Exclusao("TELVO_VEN.CRITERIO_EXPEDICAO");
    BareStmt Exportacao_ = Exclusao("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO");
    BareStmt Caixas_ = Exclusao("TELVO_VEN.ITEM_RESERVA_CAIXA");
    BareStmt Pallets_ = Exclusao("TELVO_VEN.ITEM_RESERVA_PALLET");
    BareStmt Item_ = Exclusao("TELVO_VEN.ITEM_PEDIDO");
    BareStmt Fim_ = PreparaBare(Handle(), "COMMIT");
    BareStmt Quantidade_ =
        PreparaBare(Handle(), R"(SELECT COUNT(1) FROM "TELVO_VEN.ITEM_PEDIDO" WHERE SEQUENCIAL_PEDIDO = 1)");
    BareQuery Cliente_{itensData().db.session(), pedido::SqlClienteDaEntidade()};
    BareQuery Credito_{itensData().db.session(), pedido::SqlCreditoCliente()};
    BareQuery Empresa_{itensData().db.session(),
                       QStringLiteral("SELECT TELVO.PKG_TELVO.GET_EMPRESA FROM DUAL")};
    BareQuery Permissao_{itensData().db.session(), pedido::SqlValidaBotaoSolicitaCredito()};
    ItensReabertos Itens_{itensData().db.session(), 1};
};

void DeleteStatements(benchmark::State &state)
{
    // Ours once, untimed: the items it leaves.
    std::string nosso;
    {
        JanelaDoPedido j;
        Exclui(j);
        nosso = ChavesDosItens();
        ComOUltimoItem(j);
    }
    DelecaoBare bare;
    const int lidos = bare.Exclui();
    const std::string deixado = ChavesDosItens();
    InsereUltimoItem();
    if (lidos != Items - 2 || deixado != nosso) {
        state.SkipWithError("the bare delete did not leave the same items or read as many items as ours");
        return;
    }
    MedeEntre(
        state, {}, [&] { bare.Exclui(); }, InsereUltimoItem);
}
BOLETIM_BENCHMARK("pedido_itens", DeleteStatements)->Unit(benchmark::kMillisecond);

// The plain-Qt copy of `janela` made, shown and painted; a function of its
// own, so that a profile can collect it alone.
[[gnu::noinline]] void PintaCopiaPlana(const QWidget &janela)
{
    JanelaQtPlana copia(janela);
    copia.Janela().show();
    benchmark::DoNotOptimize(copia.Janela().grab());
}

// The item window the add opens, copied in plain Qt widgets, made, shown and
// painted, as ours is made, shown and painted for every add. The copies are
// made while the add's item window is open, as it is before the typing.
void ItemWindowQtFloor(benchmark::State &state)
{
    JanelaDoPedido j;
    ScriptedDialogs dialogos;
    dialogos.AnswerUnscripted([](const MessageRequest &) { return int(mrNo); });
    bool medido = false;
    Application.SetModalHook([&](TForm *) {
        TF_DigitacaoPedidoDetalheProduto &item = *F_DigitacaoPedidoDetalheProduto;
        for (auto _ : state)
            PintaCopiaPlana(item);
        medido = true;
        item.B_Sair->Click();
    });
    j.janela->B_Adiciona->Click();
    ProcessPending();
    Application.SetModalHook(nullptr);
    SemONovoItem(j);
    if (!medido)
        state.SkipWithError("the item window did not open");
}
BOLETIM_BENCHMARK("pedido_itens", ItemWindowQtFloor)->Unit(benchmark::kMillisecond);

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
    // Against the statements and the grid's page alone, without the item
    // window every add opens: kept beside earlier runs' figures, with no aim.
    run.PrintRatio("last item added against its bare statements and Qt", "AddLastItem",
                   {"AddStatements", "GridPageQtFloor"});
    run.PrintRatio("last item added against its bare statements, its item window and the grid in plain Qt",
                   "AddLastItem", {"AddStatements", "ItemWindowQtFloor", "GridPageQtFloor"}, 1.5);
    run.PrintRatio("one item deleted against its bare statements and Qt", "DeleteOneItem",
                   {"DeleteStatements", "GridPageQtFloor"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("pedido_itens", Principal);
