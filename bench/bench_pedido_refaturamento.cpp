// Filling a re-invoicing order from its incident report through the record
// window's "Inclui Produto do Boletim de Ocorrência": a report of 300
// returned products, each looked up, its quantity to re-invoice asked of the
// stand-in procedure and posted as an item with the credit and order-limit
// tests; against the statements the fill needs, on SQLite prepared once, in
// the same run (the grouped returned products, the customer and category
// once; per product the two lookups, the procedure's statements, the credit
// figures and the insert; the credit panel once after the last item, and the
// items read again with each one's minimum price and the order's weight).

#include "ItemPedidoSQL.h"
#include "PedidoCadastros.h"
#include "PedidoDetalheSQL.h"
#include "PedidoFechamentoSQL.h"
#include "PedidoValidacaoCadastros.h"
#include "RefaturamentoBoletim.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ServerConnection.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TestDatabase.h"
#include "U_RotinasBanco.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PedidoBench.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Sets the size of three seeded tables at once (products, items of order 9, report rows), and
// VerificaItens expects the same number of items on order 10.
constexpr int Produtos = 300;

// Seeds one database for both benchmarks. The rows are tied by fixed ids: report 501 belongs to
// order 9, its rows point at that order's items, and their destination customer 100 is also the
// customer of order 10, the one being filled.
struct RefaturamentoData : BenchDatabase
{
    RefaturamentoData()
    {
        using testdb::num;
        using testdb::text;
        // The clock stands on 22 May 2024, the issue date of both orders and the date
        // FillFromReport types into the list.
        db.setClock(2024, 5, 22, 10, 30);
        InsereEmpresaEUsuario(db, {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                              testdb::Column{"VERSAO_CONTROLE_ESTOQUE", num(2)});
        InsereClienteERepresentante(db);
        InsereCadastrosValidacao(db);
        db.setCompany(1);
        // Gross weight is above net weight on purpose: with 1.1 against 1, the PesoBruto statement
        // takes its CASE branch and adds 0.1 per unit instead of 0.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO", "PESO_BRUTO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1), num(1.1)};
                      });
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(700)}, {"CODIGO_EMPRESA", num(1)}});
        // Sales order 9 the report returns, re-invoicing order 10 filled from it.
        for (double pedido : {9, 10})
            db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"NUMERO_PEDIDO", num(pedido)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"CODIGO_CLIENTE", num(100)},
                                           {"CODIGO_REPRESENTANTE", num(20)},
                                           {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                           {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                           {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                                           {"ID_ESPECIE_COBRANCA", num(1)},
                                           {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                           {"SITUACAO", text(pedido == 9 ? "F" : "A")},
                                           {"FECHADO", num(pedido == 9 ? 1 : 0)},
                                           {"USUARIO_DIGITACAO", text("TESTE")},
                                           {"SITUACAO_SINTEGRA", text("H")},
                                           {"DATA_EMISSAO", testdb::date(2024, 5, 22)}});
        // Item ids are 100000 + i, so the report rows can compute the item they return without
        // looking it up. Product 1 is item 100000, sold by "P"; product 2 is item 100001, sold by
        // "U".
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "VALOR_UNITARIO", "MODO_EMBARQUE"},
                      Produtos, [](int i) {
                          return testdb::Row{num(100000 + i), num(9), num(i + 1), text(i % 2 ? "U" : "P"),
                                             num(10),         num(2), text("B")};
                      });
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(501)},
                                                       {"CODIGO_EMPRESA", num(1)},
                                                       {"SEQUENCIAL_PEDIDO", num(9)}});
        // Each row returns 2 of the 10 units sold, with a weight of 2.5. These same figures are
        // bound by hand in BareStatements, so a change here has to be made there too.
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                      {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PRODUTO",
                       "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE", "PESO", "CODIGO_UNIDADE_MEDIDA",
                       "CLIENTE_DESTINO_REFATURAMENTO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(i + 1), num(501), num(i + 1), num(100000 + i),
                                             num(2),     num(2.5), text("KG"), num(100)};
                      });
        // Comes last, when the rows above are already in place.
        Conecta();
    }
};

// The data is built on the first call and then shared, so items written by one benchmark are still
// there when the next one starts. That is why both clear order 10 before each pass.
RefaturamentoData &refaturamentoData()
{
    static RefaturamentoData d;
    return d;
}

// Gives the list a report to work from without opening a report window. The three notifications do
// nothing, so the fill is timed without any work the report side would add.
class BoletimDoBench : public pedido::RefaturamentoBoletim
{
public:
    // Must be the id of the report seeded in RefaturamentoData, otherwise no returned products are
    // found.
    double IdBoletim() const override { return 501; }
    void ApontaPedido(TDataSet *) override {}
    void romaneioRefaturamentoGerarRomaneio(double, double) override {}
    void romaneioRefaturamentoExcluiPedidoRefaturamento(double) override {}
};

// Removes the items of order 10 only. Those of order 9 must stay, because the report rows refer to
// them by id.
void LimpaItens()
{
    refaturamentoData().db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10");
}

// Compares the item count with Produtos after each pass, so a fill that stopped early or added an
// item twice is reported as an error and not as a good time.
void VerificaItens(benchmark::State &state)
{
    if (refaturamentoData().db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10") != Produtos)
        state.SkipWithError("the order did not get one item per product");
}

// Drives the real windows: the list is opened on order 10, the record window is opened from it,
// and the measured loop runs inside that window's modal script.
void FillFromReport(benchmark::State &state)
{
    // Called for its effect: the database has to exist before the form is created.
    refaturamentoData();
    ScriptedDialogs dialogs;
    BoletimDoBench boletim;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("BO");
    lista->Boletim = &boletim;
    lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 22));
    lista->B_Localiza->click();
    // Besides checking that the order is listed, Locate leaves MainTable on it, and B_Altera acts
    // on the current row.
    if (!lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10))) {
        state.SkipWithError("order 10 not listed");
        return;
    }
    ModalScript script;
    // The step is queued here but needs the record window, which exists once B_Altera is clicked
    // at the end of the function. Queued after that click, it would come too late to drive the
    // window.
    script.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        // The loop sits inside the open window so that opening and closing it stay out of the
        // time. Clearing the items and counting them are paused as well, which leaves the button's
        // click alone in the measure.
        for (auto _ : state) {
            state.PauseTiming();
            LimpaItens();
            state.ResumeTiming();
            j.B_AdicionaItensClick(j.B_AdicionaItens);
            state.PauseTiming();
            VerificaItens(state);
            state.ResumeTiming();
        }
        // Drops the pending edit of the header and closes the items before leaving, so the window
        // has no unsaved change when B_Sair is clicked.
        lista->MainTable->Cancel();
        j.Q_Item_Pedido->Close();
        j.B_Sair->Click();
    });
    lista->B_Altera->Click();
}
BOLETIM_BENCHMARK("pedido_refaturamento", FillFromReport)->Unit(benchmark::kMillisecond);

// The re-invoicing procedure's own statements (the stand-in's stored code).
const char *const DevolvidoDoProduto =
    "SELECT NVL(SUM(QUANTIDADE), 0), NVL(SUM(PESO), 0) FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
    "WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND SEQUENCIAL_PRODUTO = :PR "
    "AND NVL(CLIENTE_DESTINO_REFATURAMENTO, -1) = NVL(:D, -1)";
// Counts what other orders linked to the report already took of the product. Cancelled orders are
// left out, order :O is left out, and a null :D lifts the customer condition. NVL around each SUM
// gives 0 when no row matches.
const char *const JaRefaturado =
    "SELECT NVL(SUM(IT.QUANTIDADE_EXPEDIDO), 0), NVL(SUM(IT.QUANTIDADE_PESO), 0) "
    "FROM TELVO_VEN.ITEM_PEDIDO IT JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO "
    "WHERE IT.SEQUENCIAL_PRODUTO = :PR AND NVL(P.SITUACAO, 'A') <> 'C' AND P.SEQUENCIAL_PEDIDO <> NVL(:O, 0) "
    "AND (:D IS NULL OR P.CODIGO_CLIENTE = :D) AND P.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM "
    "TELVO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE ID_BOLETIM_OCORRENCIA_DEV = :B)";
const char *const PesoBruto =
    "SELECT NVL(:PESO, 0) + NVL(:QUANTIDADE, 0) * CASE WHEN NVL(PESO_BRUTO, 0) > NVL(PESO_LIQUIDO, 0) AND "
    "PESO_LIQUIDO IS NOT NULL THEN PESO_BRUTO - PESO_LIQUIDO ELSE 0 END FROM TELVO_VEN.PRODUTO "
    "WHERE SEQUENCIAL_PRODUTO = :PRODUTO";

// What the fill needs, on SQLite, each statement prepared once: the report's
// products and the customer and category once; per product the two lookups,
// the procedure's statements, the credit figures of the limit test and the
// insert with its key; the credit panel (figures and request switch) once
// after the last item.
void BareStatements(benchmark::State &state)
{
    dbserver::ServerConnection &s = refaturamentoData().db.session();
    const auto bare = [&s](const QString &sql) { return std::make_unique<BareQuery>(s, sql); };
    const auto produtos = bare(pedido::SqlBoletimItensRefaturar()),
               permite = bare(pedido::SqlPermiteProducaoDia()), existente = bare(pedido::SqlItemDoProduto()),
               cliente = bare(pedido::SqlClienteDaEntidade()), credito = bare(pedido::SqlCreditoCliente()),
               categoria = bare(pedido::SqlCategoria()),
               botaoCredito = bare(pedido::SqlValidaBotaoSolicitaCredito()),
               insere = bare(pedido::SqlInsereItemRefaturado()),
               chave = bare(QStringLiteral("SELECT TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL")),
               devolvido = bare(QString::fromLatin1(DevolvidoDoProduto)),
               refaturado = bare(QString::fromLatin1(JaRefaturado)),
               pesoBruto = bare(QString::fromLatin1(PesoBruto));
    // Every parameter first gets 1 as a filler; the customer is then bound again with its real id,
    // so that bind has to come after this loop.
    for (const char *p : {"CODIGO_CLIENTE", "SEQUENCIAL_PEDIDO", "DATA_ENTREGA",
                          "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_EMPRESA", "SEQUENCIAL_CATEGORIA_PEDIDO"})
        credito->Bind(p, 1);
    credito->Bind("CODIGO_CLIENTE", 100);
    produtos->Bind("ID_BOLETIM_OCORRENCIA_DEV", 501);
    produtos->Bind("CLIENTE_REFATURAMENTO", 100);
    cliente->Bind("CODIGO_ENTIDADE", 100);
    cliente->Bind("CODIGO_EMPRESA", 1);
    categoria->Bind("SEQUENCIAL_CATEGORIA_PEDIDO", 1);
    botaoCredito->Bind("CODIGO_EMPRESA", 1);
    // Column positions are resolved by name once, outside the timed loop, so reading a row costs
    // an index only.
    const std::vector<int> colunas =
        produtos->Columns({QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("VALOR_UNITARIO")});
    const int produto = colunas.at(0), valor = colunas.at(1);
    const ItensReabertos reabertos(s, 10);
    for (auto _ : state) {
        state.PauseTiming();
        LimpaItens();
        state.ResumeTiming();
        cliente->Read(1);
        categoria->Read(1);
        // Stepped by hand, since this cursor stays open on the current product while the other
        // statements run for it.
        sqlite3_stmt *p = produtos->Get();
        while (sqlite3_step(p) == SQLITE_ROW) {
            const double seq = sqlite3_column_double(p, produto);
            permite->Bind("sequencial_produto", seq);
            permite->Read(1);
            existente->Bind("SEQUENCIAL_PRODUTO", seq);
            existente->Bind("SEQUENCIAL_PEDIDO", 10);
            existente->Read(1);
            // Both statements take the same report, product and customer; :O occurs in the second
            // one only. Its value 0 leaves out no order, as the seeded ones are 9 and 10.
            for (const auto &q : {devolvido.get(), refaturado.get()}) {
                q->Bind("B", 501);
                q->Bind("PR", seq);
                q->Bind("D", 100);
                q->Bind("O", 0);
                q->Read(1);
            }
            pesoBruto->Bind("PRODUTO", seq);
            pesoBruto->Bind("QUANTIDADE", 2);
            pesoBruto->Bind("PESO", 2.5);
            pesoBruto->Run();
            credito->Read(1);
            // The sequence is read first because its value becomes the key of the inserted row.
            insere->Bind("SEQUENCIAL_ITEM_PEDIDO", chave->Run());
            insere->Bind("SEQUENCIAL_PEDIDO", 10);
            insere->Bind("SEQUENCIAL_PRODUTO", seq);
            insere->Bind("QUANTIDADE", 2);
            // Still reads the current report row: the cursor is not stepped again until the insert
            // is done.
            insere->Bind("VALOR_UNITARIO", sqlite3_column_double(p, valor));
            insere->BindText("MODO_EMBARQUE", "B");
            insere->Run();
        }
        // Without the reset the next pass would not start cleanly from the first product.
        sqlite3_reset(p);
        // One more credit read after the last item, for the panel; the reads inside the loop
        // belong to the limit test of each item.
        credito->Read(1);
        botaoCredito->Read(1);
        reabertos.Le();
        state.PauseTiming();
        VerificaItens(state);
        state.ResumeTiming();
    }
}
BOLETIM_BENCHMARK("pedido_refaturamento", BareStatements)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    // Builds the data before the run, so that seeding is not charged to whichever benchmark comes
    // first.
    refaturamentoData();
    run.Run();
    std::printf("%d returned products on the report\n", Produtos);
    // The two names are those of the benchmark functions, so renaming a function means changing
    // them here as well.
    run.PrintRatio("filling against its bare statements", "FillFromReport", {"BareStatements"}, 1.5);
    return 0;
}
// Constructed at program start, which registers Principal under the name used in the
// BOLETIM_BENCHMARK lines above.
static const RegistroDeParte registro("pedido_refaturamento", Principal);
