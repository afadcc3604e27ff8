// Saving a changed order header through the list's save checks: the order of
// 500 items whose category changes (so the tax-group check walks every item),
// on BOLETIM_BENCH_ORDERS orders (200,000 unless set) and half as many
// block-history rows, from Post through the checks to the header written,
// against the checks' statements and the header's write (the category set
// if no column the save sends changed since it was read, in one
// transaction) written for SQLite, each prepared once, in the same run.
// Duplicate-order checking is on, so the duplicate and latest-block lookups
// run on the large tables.

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "PedidoValidacaoSQL.h"
#include "U_DigitacaoPedido.h"

#include "ExtCtrls.h"
#include "ServerConnection.h"
#include "StdCtrls.h"
#include "TDateTime.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PedidoBench.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace {

const int Orders = BenchSize("BOLETIM_BENCH_ORDERS", 200000);
// Half the orders in integer division. The bulk insert makes one row fewer, and the last is added
// by hand with this number as its id.
const int BlockRows = Orders / 2; // 100,000 at full size
// More items than the 200 products, so products repeat: 1 to 100 occur three times on the order
// and 101 to 200 twice.
constexpr int Items = 500;
// Spreads the orders and block rows that are not customer 100's. As every tenth row goes to
// customer 100, the others use ids from 102 to 2100.
constexpr int Customers = 2000;

// Seeds the database so that saving order 1 passes the checks under either category, while the
// tables searched by the duplicate and block lookups are large.
struct ValidacaoData : BenchDatabase
{
    ValidacaoData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        // Turns the duplicate-order check on; with it off, the save would skip a lookup that the
        // bare statements still run.
        InsereEmpresaEUsuario(db, {"VALIDAR_DUPLICIDADE_PEDIDO", num(1)},
                              testdb::Column{"VERSAO_CONTROLE_ESTOQUE", num(2)});
        InsereClienteERepresentante(db);
        InsereCadastrosValidacao(db);
        db.setCompany(1);
        // The category the order moves to, open to the agent, and both
        // categories taking the products' tax group to the customer's region.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"DESCRICAO", text("Troca")}});
        // Opens category 2 to agent 20, the agent on all the orders, so the category check lets
        // the change through.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
        for (int categoria : {1, 2})
            db.insert("TELVO_VEN.ITEM_GRUPO_ICMS", {{"GRUPO_ICMS", num(40)},
                                                    {"DESTINO", num(5)},
                                                    {"SEQUENCIAL_CATEGORIA_PEDIDO", num(categoria)}});
        // All products share tax group 40, the group both categories accept for destination 5. The
        // check therefore finds a match for each item and walks the whole order instead of
        // stopping at a refusal.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO", "GRUPO_ICMS"},
                      200, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(500 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1.5), num(40)};
                      });
        // Order 1 is the one saved, delivered tomorrow; every tenth order is
        // customer 100's, delivered on earlier days, the rest other customers'.
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_REGIAO_VENDA",
                       "SITUACAO", "FECHADO", "USUARIO_DIGITACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO",
                       "DATA_ENTREGA"},
                      Orders, [](int i) {
                          // Row 0 and row 10 go to customer 100, row 7 to 108. At 200,000 orders
                          // that gives customer 100 a history of 20,000 orders for the duplicate
                          // lookup to search.
                          const int cliente = i % 10 == 0 ? 100 : 101 + i % Customers;
                          // Only row 0, order 1, is delivered on 23 May 2024. The others fall in
                          // January to April, for instance row 10 on 11 March, so no other order
                          // shares its delivery day. Days stop at 28, which keeps each date valid
                          // in February too.
                          return testdb::Row{num(i + 1),
                                             num(i + 1),
                                             num(1),
                                             num(cliente),
                                             num(20),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1),
                                             text("A"),
                                             num(1),
                                             text("TESTE"),
                                             text("H"),
                                             testdb::date(2024, 5, 22),
                                             i == 0 ? testdb::date(2024, 5, 23)
                                                    : testdb::date(2024, 1 + i % 4, 1 + i % 28)};
                      });
        // Nothing is shipped yet on these items: the shipped quantity and the shipped flag are
        // both 0.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "EXPEDIDO",
                       "VALOR_UNITARIO"},
                      Items, [](int i) {
                          return testdb::Row{num(i + 1), num(1), num(1 + i % 200), text("U"),
                                             num(10),    num(0), num(0),           num(10)};
                      });
        // Customer 100's history ends released; the rest is other customers'.
        db.insertRows("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                      {"ID_HISTORICO_BLOQUEIO", "CODIGO_CLIENTE", "DATA", "TIPO", "TIPO_MOTIVO"},
                      BlockRows - 1, [](int i) {
                          // Same split as for the orders: customer 100 gets every tenth row, so
                          // its latest block has to be found among thousands at full size.
                          const int cliente = i % 10 == 0 ? 100 : 101 + i % Customers;
                          // Within customer 100's rows the type alternates, "L" on row 0, "B" on
                          // row 10, "L" on row 20; all other customers get "B". The years run from
                          // 2020 to 2023.
                          return testdb::Row{num(i + 1), num(cliente),
                                             testdb::date(2020 + i % 4, 1 + i % 12, 1 + i % 28),
                                             text(i % 20 == 0 ? "L" : "B"), num(1)};
                      });
        // Newest by date as well as by id: 1 May 2024 is after all the bulk rows, and BlockRows is
        // the highest id. The latest-block lookup must end on this "L" row, since a "B" there
        // would change the outcome of the save.
        db.insert("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE", {{"ID_HISTORICO_BLOQUEIO", num(BlockRows)},
                                                           {"CODIGO_CLIENTE", num(100)},
                                                           {"DATA", testdb::date(2024, 5, 1)},
                                                           {"TIPO", text("L")},
                                                           {"TIPO_MOTIVO", num(1)}});
        Conecta();
    }
};

// Built on the first call and shared by both benchmarks, so the category one of them leaves on
// order 1 is what the next one finds.
ValidacaoData &validacaoData()
{
    static ValidacaoData d;
    return d;
}

// The list opened on order 1 with the save checks on.
struct ListaDoPedido
{
    // The initializer creates the form before the constructor body runs, so the body can already
    // use it. FormPtr owns it, and the window goes away with this object.
    FormPtr<TF_DigitacaoPedido> lista{CreateForm<TF_DigitacaoPedido>()};
    ListaDoPedido()
    {
        // The global is set before the search, so code that reaches the list through it finds this
        // form.
        F_DigitacaoPedido = lista.get();
        lista->B_Localiza->click();
        // Leaves MainTable on order 1, the row the benchmark then edits. A missing order throws,
        // as there would be nothing to save.
        if (!lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(1)))
            throw std::runtime_error("order 1 not listed");
    }
};

// Flips the category of order 1 on each pass and saves it through the real table, so the save
// checks hooked to the list take part in the time.
void SaveChangedCategory(benchmark::State &state)
{
    ListaDoPedido l;
    TQuery &cab = *l.lista->MainTable;
    int categoria = 1;
    const auto muda = [&] {
        // Swaps the two seeded categories: 3 - 1 = 2 and 3 - 2 = 1. Each pass therefore has a
        // changed category to save, without reading it back first.
        categoria = 3 - categoria;
        cab.Edit();
        cab.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->SetValue(Variant(categoria));
    };
    // Post alone leaves the change in the table's cache. ApplyUpdates sends it to the database,
    // and CommitUpdates then clears the cache, so the order of the two matters.
    const auto grava = [&] {
        cab.ApplyUpdates();
        cab.CommitUpdates();
    };
    // The edit is handed over apart from the save, because the figure is meant to start at Post
    // and not at the typing of the new category.
    MedeEntre(state, muda,
              [&] {
                  cab.Post();
                  grava();
              },
              {});
    // A save the checks let through writes the new category.
    const std::string gravada =
        "SEQUENCIAL_PEDIDO = 1 AND SEQUENCIAL_CATEGORIA_PEDIDO = " + std::to_string(categoria);
    // Key and category are tested in one condition: if a check refused the last save, order 1
    // still has the old category and the count is 0.
    if (validacaoData().db.count("TELVO_VEN.PEDIDO", gravada) != 1)
        state.SkipWithError("the category was not saved");
}
BOLETIM_BENCHMARK("pedido_validacao", SaveChangedCategory)->Unit(benchmark::kMillisecond);

// A statement with the values of the order's save, by parameter name, on
// SQLite prepared once, read to its end.
void Le(const QString &sql, const std::map<QString, Variant> &valores)
{
    // Static, so the prepared statements outlive the call and each SQL text is prepared on its
    // first use only. It is created on the first call, when the session is already open.
    static BareStatements preparadas(validacaoData().db.session());
    const BareQuery &q = preparadas(sql);
    // One map serves all the statements, so a statement is also offered names it has no parameter
    // for.
    for (const auto &[nome, valor] : valores) {
        // Holds the converted name in a variable because constData points into it and must stay
        // valid during the bind.
        const QByteArray n = nome.toLatin1();
        // Text is bound as text and everything else, dates included, as a number. SQLite tells the
        // two apart when comparing, so a string bound as a number would not find its row.
        if (valor.GetType() == Variant::Type::String)
            q.BindText(n.constData(), valor.ToString().toUtf8().constData());
        else
            q.Bind(n.constData(), valor.ToDouble());
    }
    // The limit of 1,073,741,824 rows is far above any table here, so the statement is stepped
    // until it has no more rows and its full cost is counted.
    q.Read(1 << 30);
}

// The columns the save compares with the values it read, so that a row
// another session changed meanwhile is not overwritten.
constexpr const char *ColunasConferidas[] = {"DATA_EMISSAO",
                                             "CODIGO_CLIENTE",
                                             "SEQUENCIAL_TABELA_PRECO",
                                             "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                             "CODIGO_REPRESENTANTE",
                                             "DATA_CHEGADA",
                                             "DESCONTO_PROMOCIONAL",
                                             "DESCONTO_CONCEDIDO",
                                             "DESCONTO_DUPLICATA",
                                             "DESCONTO_ESPECIAL",
                                             "PEDIDO_CLIENTE",
                                             "USUARIO_DIGITACAO",
                                             "FORMA_PEDIDO",
                                             "ID_ESPECIE_COBRANCA",
                                             "ORDEM_CARREGAMENTO",
                                             "SEQUENCIAL_REGIAO_VENDA",
                                             "DATA_CANCELAMENTO",
                                             "DATA_ENTREGA",
                                             "TIPO_FRETE",
                                             "SEQUENCIAL_LOCAL_ENTREGA",
                                             "ID_SECAO_COMERCIAL",
                                             "ID_EQUIPE_VENDA",
                                             "SITUACAO_SINTEGRA",
                                             "SEQUENCIAL_PORTO",
                                             "CODIGO_CLIENTE_REMESSA",
                                             "CONDICAO_DESCONTO_VALOR",
                                             "CONDICAO_DESCONTO_ACRESCER",
                                             "DATA_EMBARQUE",
                                             "NUMERO_RESERVADO_NOTA",
                                             "NOTA_DEVOLUCAO",
                                             "OBS_CONT",
                                             "SERIE_RESERVADO_NOTA",
                                             "QUANTIDADE_PREVISTA",
                                             "DISTRIBUICAO_REDE",
                                             "CODIGO_MODALIDADE_FRETE",
                                             "COBRAR_FRETE_VENDA",
                                             "REENTREGA",
                                             "SITUACAO_SEFAZ_REMESSA",
                                             "MERCADO",
                                             "PEDIDO_PLATAFORMA",
                                             "VALOR_FRETE",
                                             "COMISSAO",
                                             "SEQUENCIAL_COTA",
                                             "SEQUENCIAL_REDESPACHO",
                                             "PREFERENCIA_FATURAMENTO",
                                             "CODIGO_NATUREZA_OPERACAO",
                                             "CODIGO_NATUREZA_REMESSA"};

// The header's write on SQLite: order 1's category set from ?2 to ?1 while
// the compared columns hold what was read (bound from ?3 on), in one
// transaction.
class EscritaBare
{
public:
    // Builds the UPDATE and the SELECT from the same column list, so that position c in one is
    // parameter c + 3 in the other. The values are read once, here; a later change to a compared
    // column would make Grava write no row.
    EscritaBare()
    {
        std::string colunas, conferidas;
        // Numbers ?1 and ?2 are taken by the new and the old category, so the compared columns
        // start at 3.
        int n = 3;
        for (const char *c : ColunasConferidas) {
            colunas += std::string(colunas.empty() ? "" : ", ") + c;
            // IS and not =, because many of these columns can be null: null IS null is true, while
            // null = null would never match. The first two come out as DATA_EMISSAO IS ?3 and
            // CODIGO_CLIENTE IS ?4.
            conferidas += std::string("\n   AND ") + c + " IS ?" + std::to_string(n++);
        }
        // The quotes make the dotted name a single table name; unquoted, SQLite would look for a
        // table PEDIDO in a schema TELVO_VEN.
        Atualiza_ = Prepara(("UPDATE \"TELVO_VEN.PEDIDO\" SET SEQUENCIAL_CATEGORIA_PEDIDO = ?1\n"
                             " WHERE SEQUENCIAL_PEDIDO = 1 AND SEQUENCIAL_CATEGORIA_PEDIDO = ?2" +
                             conferidas)
                                .c_str());
        // What the list read: the row as it is now.
        BareStmt lida =
            Prepara(("SELECT " + colunas + " FROM \"TELVO_VEN.PEDIDO\" WHERE SEQUENCIAL_PEDIDO = 1").c_str());
        if (sqlite3_step(lida.get()) != SQLITE_ROW)
            throw std::runtime_error("order 1 not found");
        // Column 0 goes to ?3, column 1 to ?4 and so on. The bind copies the value with its type,
        // nulls included, so it stays valid after the SELECT is finalized at the end of the
        // constructor.
        for (int c = 0; c < sqlite3_column_count(lida.get()); ++c)
            sqlite3_bind_value(Atualiza_.get(), c + 3, sqlite3_column_value(lida.get(), c));
    }

    // Moves the category from `de` to `para`; answers the rows written.
    int Grava(int de, int para) const
    {
        sqlite3 *handle = validacaoData().db.session().handle();
        // Only the two categories are bound on each call. The compared values bound in the
        // constructor remain, since a reset does not clear bindings.
        Passo(Inicio_.get());
        sqlite3_bind_int(Atualiza_.get(), 1, para);
        sqlite3_bind_int(Atualiza_.get(), 2, de);
        Passo(Atualiza_.get());
        // Counts the rows of the UPDATE just run: 1 if the row still matched, 0 if the category or
        // a compared column differed.
        const int gravadas = sqlite3_changes(handle);
        Passo(Fim_.get());
        return gravadas;
    }

private:
    // Static, because the member initializers below call it before the object is complete.
    static BareStmt Prepara(const char *sql)
    {
        return PreparaBare(validacaoData().db.session().handle(), sql);
    }
    // Steps once, which is enough for statements that return no rows, and resets so that the same
    // statement can run again on the next call.
    static void Passo(sqlite3_stmt *s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // IMMEDIATE takes the write lock at the start of the transaction instead of at the UPDATE.
    BareStmt Inicio_ = Prepara("BEGIN IMMEDIATE");
    // Starts empty, as its SQL is put together in the constructor body; the other two are fixed
    // texts and are prepared right here.
    BareStmt Atualiza_{nullptr, &sqlite3_finalize};
    BareStmt Fim_ = Prepara("COMMIT");
};

// Reads the stored category, so the bare benchmark starts from what the database holds and can
// check that a write took effect.
int CategoriaDoPedido()
{
    return int(
        validacaoData()
            .db.value("SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")
            .number);
}

// Runs the statements behind the save checks and then the header's write, with neither form nor
// table component between them and SQLite.
void ChainStatements(benchmark::State &state)
{
    EscritaBare escrita;
    // Read from the database because an earlier run may have left the order on either category,
    // and Grava matches the old one.
    int categoria = CategoriaDoPedido();
    // The write must find the row and change it, as the save's does.
    if (escrita.Grava(categoria, 3 - categoria) != 1 || CategoriaDoPedido() != 3 - categoria) {
        state.SkipWithError("the bare write did not change the category");
        return;
    }
    // The trial write above has already moved the order, so the variable has to follow before the
    // loop starts.
    categoria = 3 - categoria;
    // These are the values seeded for order 1, such as customer 100, agent 20 and delivery on 23
    // May 2024. CATEGORIA stays at 2 although the write alternates, as the category is an input to
    // the lookups and both have matching tax-group rows.
    const std::map<QString, Variant> valores{
        {QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(1)},
        {QStringLiteral("DESTINO"), Variant(5)},
        {QStringLiteral("CATEGORIA"), Variant(2)},
        {QStringLiteral("CODIGO_CLIENTE"), Variant(100)},
        {QStringLiteral("REGIAO"), Variant(1)},
        {QStringLiteral("CODIGO_EMPRESA"), Variant(1)},
        {QStringLiteral("DATA_ENTREGA"), Variant(TDateTime::EncodeDate(2024, 5, 23))},
        {QStringLiteral("CODIGO_REPRESENTANTE"), Variant(20)},
        {QStringLiteral("CODIGO_ENTIDADE"), Variant(100)},
        {QStringLiteral("NUMERO_TABELA"), Variant(1)},
        {QStringLiteral("DESCENTRALIZADA"), Variant(0)},
        {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Variant(1)},
        {QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), Variant(1)},
        {QStringLiteral("CONDICAO"), Variant(1)},
        {QStringLiteral("ESPECIE"), Variant(1)},
        {QStringLiteral("FILTRO"), Variant(QStringLiteral("R"))},
        {QStringLiteral("ID_SECAO_COMERCIAL"), Variant(0)},
        {QStringLiteral("ID_ESPECIE_COBRANCA"), Variant(1)},
        {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), Variant(1)},
    };
    // The shell's lookups the checks call: the category's and an entity's
    // active flag, and the category filter among the company's parameters.
    const QString categoriaAtiva = QStringLiteral(
        "SELECT ATIVA FROM TELVO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
    // Takes an entity id under a name that is not in the shared map, so its calls below pass a map
    // of their own.
    const QString entidadeAtiva =
        QStringLiteral("SELECT ATIVA FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE");
    const QString filtroCategoria = QStringLiteral(
        "SELECT FILTRO_CATEGORIA_PEDIDO FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // No pause inside the loop: lookups and write are both part of the time, as they are in the
    // save they are compared with.
    for (auto _ : state) {
        // In the order the checks run them, each as often: the user sees every
        // region, the order names no shipping-note customer and none of the
        // columns the commercial agreement is found by changed.
        for (const QString &sql : {categoriaAtiva,
                                   pedido::SqlItensGrupoIcms(),
                                   pedido::SqlEnderecoEntidadeCliente(),
                                   pedido::SqlEnderecoCliente(),
                                   pedido::SqlRegiaoExiste(),
                                   pedido::SqlPedidoDuplicado(),
                                   pedido::SqlUltimoBloqueio(),
                                   pedido::SqlClienteDoRepresentante(),
                                   pedido::SqlChaveTabelaPreco(),
                                   pedido::SqlSituacaoTabelaPreco(),
                                   pedido::SqlChaveCondicaoPagamento(),
                                   pedido::SqlCondicaoDaSituacao(),
                                   pedido::SqlCondicaoTemParcelas(),
                                   pedido::SqlCondicaoDaTabela(),
                                   pedido::SqlEspecieDoRepresentante(),
                                   pedido::SqlEspeciesDaRegiao(),
                                   pedido::SqlRepresentanteDaRegiao(),
                                   filtroCategoria,
                                   pedido::SqlCategoriaPermitida(),
                                   pedido::SqlClienteAtivoDoRepresentante(),
                                   pedido::SqlFlagsCategoria(),
                                   pedido::SqlSecoesDoCliente(),
                                   pedido::SqlSetorDaRegiao(),
                                   pedido::SqlEntidadeCliente()})
            Le(sql, valores);
        // The active flag is read after each entity lookup: entity 1 follows the customer's
        // lookup, the last of the list above, and entity 2 follows the agent's.
        Le(entidadeAtiva, {{QStringLiteral("ID_ENTIDADE"), Variant(1)}});
        Le(pedido::SqlEntidadeRepresentante(), valores);
        Le(entidadeAtiva, {{QStringLiteral("ID_ENTIDADE"), Variant(2)}});
        // The old category passed here must be the stored one, or the UPDATE matches no row and
        // the write costs less than it should. Flipping the variable right afterwards keeps the
        // two in step.
        escrita.Grava(categoria, 3 - categoria);
        categoria = 3 - categoria;
    }
}
BOLETIM_BENCHMARK("pedido_validacao", ChainStatements)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    // Seeds the tables before the run, since at full size the inserts would otherwise fall into
    // the first benchmark.
    validacaoData();
    run.Run();
    std::printf("%d items on the order, %d orders, %d block-history rows\n", Items, Orders, BlockRows);
    // Refers to the benchmarks by function name; the save through the list is divided by the bare
    // chain of the same run, so both must have run.
    run.PrintRatio("save checks and write against their bare statements", "SaveChangedCategory",
                   {"ChainStatements"}, 1.5);
    return 0;
}
// The name is the one given to BOLETIM_BENCHMARK above, which ties this Principal to its two
// benchmarks.
static const RegistroDeParte registro("pedido_validacao", Principal);
