// The transshipment assembly's invoice mode, in the manifests' bench
// executable, on a world of its own: a master manifest of
// BOLETIM_BENCH_TRANSSHIPMENT_INVOICES authorised invoices (1,000 unless
// set), each of its own order, and its transshipment manifest. Opening both
// invoice lists with "Selecionar Todos" and painting them; moving
// BOLETIM_BENCH_TRANSSHIPMENT_MOVED (300) ticked invoices with their orders
// through "&Adiciona". And on a world of BOLETIM_BENCH_HOLIDAY_ORDERS free
// orders (30,000) the assembly's holiday lists embedding the candidate
// text. The invoice lists' opening and the move against their statements
// written for SQLite, prepared once (each checked against the window's rows
// listed or written first); the holiday lists against the statements they
// sent, run on SQLite prepared once; the lists plus plain Qt painting the
// same cells.

#include "BenchManifestos.h"

#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "U_Romaneio_Detalhe_Pedido_Transbordo.h"

#include "ModuleQuery.h"
#include "RomaneioMontagemSQL.h"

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

// The environment can override this size, as it can the number moved on the next line. The moved
// count must not exceed this one: with 200 invoices and 300 to move, just 200 could be ticked and
// TransbordoMove would stop with its error.
const int TransbordoNotas = BenchSize("BOLETIM_BENCH_TRANSSHIPMENT_INVOICES", 1000);
const int TransbordoMovidas = BenchSize("BOLETIM_BENCH_TRANSSHIPMENT_MOVED", 300);
// A day number whose fraction is the time of day, so the manifests' DATA of + 0.3 is 07:12 that
// morning. It has to stay the same day as the setClock call in both worlds and the EncodeDate
// calls in FeriadosAbertos.
constexpr double TransbordoHoje = 45432; // 2024-05-20
constexpr int TransbordoMestre = 810001, TransbordoNovo = 810002;
// Order and invoice j both take this key plus j, so order 3000005 belongs to invoice 3000005. The
// keys coincide by construction; the statements still join through SEQUENCIAL_PEDIDO.
constexpr int TransbordoPrimeiro = 3000001;

// Seeds the invoice world in the order the rows refer to each other: manifests, sectors,
// customers, orders, invoices. All orders and invoices start on the master, and the new manifest
// starts empty; Devolve relies on that to restore the state.
struct DadosTransbordo : BenchDatabase
{
    DadosTransbordo()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        // One loop writes both manifests. The new one is flagged as a transshipment and names the
        // master as its parent; the master has a null parent and the flag saying that it has a
        // transshipment.
        for (const int romaneio : {TransbordoMestre, TransbordoNovo})
            db.insert("TELVO_VEN.ROMANEIO",
                      {{"SEQUENCIAL_ROMANEIO", num(romaneio)},
                       {"CODIGO_EMPRESA", num(1)},
                       {"DATA", Value::fromDate(TransbordoHoje + 0.3)},
                       {"DATA_SAIDA", Value::fromDate(TransbordoHoje)},
                       {"SITUACAO", text("A")},
                       {"LIBERADO", num(1)},
                       {"TRANSBORDO_CARGA", num(romaneio == TransbordoNovo ? 1 : 0)},
                       {"SEQUENCIAL_ROMANEIO_MESTRE",
                        romaneio == TransbordoNovo ? num(TransbordoMestre) : Value::null()},
                       {"POSSUI_ROMANEIO_TRANSBORDO", num(romaneio == TransbordoMestre ? 1 : 0)}});
        db.insertRows("TELVO_VEN.SETOR_ENTREGA", {"ID_SETOR_ENTREGA", "DESCRICAO"}, 10, [](int i) {
            return testdb::Row{num(i + 1), text("Setor " + std::to_string(i + 1))};
        });
        // Customers cycle through 40 city codes and the 10 sectors: i = 57 is customer 810058,
        // city 18, sector 8. The first two customer codes equal the two manifests' numbers, which
        // is harmless because they are keys of different tables.
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CODIGO_CIDADE", "ID_SETOR_ENTREGA",
                       "CEP", "ENDERECO", "NUMERO", "BAIRRO", "UF"},
                      200, [](int i) {
                          const std::string n = std::to_string(i + 1);
                          return testdb::Row{num(810001 + i),     text("Cliente " + n + " Ltda"),
                                             text("Loja " + n),   num(1 + i % 40),
                                             num(1 + i % 10),     text("88000-" + n),
                                             text("Rua " + n),    text(n),
                                             text("Bairro " + n), text("SC")};
                      });
        // With 1,000 orders, the remainder by 200 gives each customer five. No delivery place and
        // no redelivery flag is written here, so the bare opening's CASE expressions fall back to
        // the customer's own address.
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SITUACAO", "CODIGO_CLIENTE",
                       "SEQUENCIAL_ROMANEIO", "ID_ESPECIE_COBRANCA", "DATA_EMISSAO"},
                      TransbordoNotas, [](int j) {
                          return testdb::Row{num(TransbordoPrimeiro + j),
                                             num(TransbordoPrimeiro + j),
                                             num(1),
                                             text("A"),
                                             num(810001 + j % 200),
                                             num(TransbordoMestre),
                                             num(1),
                                             Value::fromDate(TransbordoHoje)};
                      });
        // The manifest number is held on the invoice as well as on its order, so a move has to
        // change both rows. SITUACAO 'I' is what the bare opening and the bare move's check filter
        // on; any other value would leave their lists empty.
        db.insertRows("TELVO_MAT.NOTA_SAIDA",
                      {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                       "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO", "SITUACAO", "ESPECIE", "DATA_EMISSAO",
                       "VALOR_TOTAL"},
                      TransbordoNotas, [](int j) {
                          return testdb::Row{num(TransbordoPrimeiro + j),
                                             num(1 + j),
                                             num(1),
                                             num(810001 + j % 200),
                                             num(TransbordoPrimeiro + j),
                                             num(TransbordoMestre),
                                             text("I"),
                                             text("NFE"),
                                             Value::fromDate(TransbordoHoje),
                                             num(100 + j % 50)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// The manifest list on the master, its record window on the transshipment
// manifest and the assembly window (not modal).
struct TransbordoAberto
{
    TransbordoAberto() : lista(CreateForm<TF_Romaneio>())
    {
        // The list form is published through its global before its events run. The assembly window
        // is later picked up the same way, from a global of its own, after Detalhe() has been
        // called.
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        // The cursor has to be on the master before the list's query is handed to the record
        // window as its MainTable, since that window then works from the shared query.
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(TransbordoMestre));
        TF_Romaneio_Detalhe *detalhe = lista->Detalhe();
        detalhe->MainTable = lista->Q_Romaneio;
        TQuery &transbordos = *detalhe->Q_RomaneioTransbordo;
        // The transshipment query is opened with the master's number, not with the number of the
        // new manifest.
        transbordos.ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(TransbordoMestre));
        transbordos.Open();
        // A borrowed pointer: this struct neither creates nor deletes the window, and its
        // destructor just hides it. What it owns is the list form in lista.
        janela = F_Romaneio_Detalhe_Pedido_Transbordo;
        janela->show();
    }
    ~TransbordoAberto() { janela->hide(); }
    // The body that TransbordoAbre times: the show handler is called directly, the button ticks
    // the available rows, and both grids are rendered to pixmaps by grab(). Without the grabs,
    // painting could be put off to an event loop and fall outside the measurement.
    void AbreComTodas()
    {
        janela->FormShow(janela);
        janela->btnMarcarDisponiveis->Click();
        benchmark::DoNotOptimize(janela->grdNotasDisponiveis->grab());
        benchmark::DoNotOptimize(janela->grdNotasTransferidas->grab());
    }
    // Reopens the lists, so the ticks start from what the database holds now, then ticks the
    // leading rows. The lambda ignores its argument and counts its own calls: with 300 to move,
    // calls 1 to 300 answer 1 and call 301 onwards answers 0.
    void MarcaAsMovidas()
    {
        janela->AbreNotas();
        int marcadas = 0;
        romaneio::AlteraMarcas(*janela->Q_NotasFiscaisAutorizadas, "SELECIONA",
                               [&](int) { return marcadas++ < TransbordoMovidas ? 1 : 0; });
    }
    // Calls the button's handler directly, with the button as sender. It moves whatever is ticked,
    // so MarcaAsMovidas has to run before it.
    void Move() { janela->B_AdicionaNovoRomaneioClick(janela->B_AdicionaNovoRomaneio); }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe_Pedido_Transbordo *janela = nullptr;
};

// Undoes a move by sending whatever is on the new manifest back to the master, orders and invoices
// alike. It needs no list of what was moved, because the new manifest is empty in the seeded
// state. The window's move and the bare one are both undone with it.
void Devolve(testdb::TestDatabase &db)
{
    const std::string mestre = std::to_string(TransbordoMestre);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = " + mestre +
            " WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(TransbordoNovo));
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = " + mestre +
            " WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(TransbordoNovo));
}

// Holds the reference values that the benchmarks compare against or repaint, taken from one
// opening and one move in the real window. The database member comes first, so it is seeded and
// connected before the constructor body opens any form.
struct MundoTransbordo : MundoDoBench
{
    DadosTransbordo dados;
    VisiblePage disponiveis, transferidas;
    int listadas = 0, movidas = 0, escritasDoMovimento = 0;

    MundoTransbordo()
    {
        sqlite3 *handle = dados.db.session().handle();
        TransbordoAberto j;
        // The pages and the listed count are taken before the trial move, while the master still
        // has every invoice and the new manifest none. Taken later, they would describe other
        // lists than the ones TransbordoAbre opens.
        j.AbreComTodas();
        disponiveis = CapturePage(*j.janela->grdNotasDisponiveisDBTableView);
        transferidas = CapturePage(*j.janela->grdNotasTransferidasDBTableView);
        listadas = j.janela->Q_NotasFiscaisAutorizadas->RecordCount();
        j.MarcaAsMovidas();
        // SQLite's counter runs for the life of the connection, so the difference is what the move
        // alone wrote. It is read after the ticking and before Devolve, to keep both out. One
        // order and one invoice row for each of 300 ticks makes 600.
        const long long antes = sqlite3_total_changes64(handle);
        j.Move();
        escritasDoMovimento = int(sqlite3_total_changes64(handle) - antes);
        movidas = j.janela->Q_NovoRomaneio->RecordCount();
        Devolve(dados.db);
        ResumoDosMundos.push_back("the transshipment invoices: " + std::to_string(listadas) +
                                  " listed; moving " + std::to_string(movidas) + " wrote " +
                                  std::to_string(escritasDoMovimento) + " rows");
    }
};

void TransbordoAbre(benchmark::State &state)
{
    // The world is asked for before the windows are built, because its constructor is what seeds
    // and connects the database they read. The result is not needed until the check below.
    MundoDe<MundoTransbordo>();
    TransbordoAberto j;
    // MedeEntre takes the preparation, the measured step and the clean-up, in that order. Opening
    // and ticking leaves the manifests as they were, so both outer steps are empty.
    MedeEntre(state, {}, [&] { j.AbreComTodas(); }, {});
    if (j.janela->Q_NotasFiscaisAutorizadas->RecordCount() != MundoDe<MundoTransbordo>().listadas)
        state.SkipWithError("the listed invoices changed");
}
BOLETIM_BENCHMARK("manifests", TransbordoAbre)->Unit(benchmark::kMillisecond);

// The opening's statement written for SQLite: the issued invoices of manifest
// ?2's orders, less those of orders delivered again on it.
const char *const NotasDoRomaneioBare =
    R"(SELECT 0 SELECIONA, P.SEQUENCIAL_PEDIDO, NS.NOTA_SAIDA DOCUMENTO, NS.ESPECIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL,
       P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.ID_SETOR_ENTREGA, SE.DESCRICAO SETOR_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CEP ELSE C.CEP END CEP_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO || ', ' || LE.NUMERO
            ELSE C.ENDERECO || ', ' || C.NUMERO END ENDERECO_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END
         CIDADE_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.UF ELSE C.UF END UF_LOCAL_ENTREGA,
       P.ID_ESPECIE_COBRANCA, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, C.CODIGO_CIDADE, NS.SEQUENCIAL_NOTA_SAIDA
  FROM "TELVO_MAT.NOTA_SAIDA" NS
  JOIN "TELVO_VEN.ROMANEIO" R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN "TELVO_FIN.ESPECIE_COBRANCA" EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
 WHERE NS.SITUACAO = 'I' AND R.CODIGO_EMPRESA = ?1 AND P.SEQUENCIAL_ROMANEIO = ?2
   AND NOT (IFNULL(P.REENTREGA, 0) = 1
            AND EXISTS (SELECT 1 FROM "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS" CE
                         WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = ?2))
 ORDER BY P.SEQUENCIAL_PEDIDO, NS.SEQUENCIAL_NOTA_SAIDA)";

// Manifest `romaneio`'s invoices read, every column; answers how many.
int LeNotasBare(sqlite3_stmt *s, int romaneio)
{
    // Parameter 1 is the company, which is 1 throughout this world, and parameter 2 the manifest.
    // SQLite refuses to bind on a statement that is still being stepped, so reusing this one
    // relies on LeAteOFimBare leaving it reset.
    sqlite3_bind_int(s, 1, 1);
    sqlite3_bind_int(s, 2, romaneio);
    return LeAteOFimBare(s);
}

// Both lists, the master manifest's and the new one's, from one statement
// prepared once.
void TransbordoAbreNoSQLite(benchmark::State &state)
{
    MundoTransbordo &m = MundoDe<MundoTransbordo>();
    const BareStmt notas = PreparaBare(m.dados.db.session().handle(), NotasDoRomaneioBare);
    int listadas = 0;
    for (auto _ : state) {
        // Only the master's count is kept, since that is the list whose size the world recorded.
        // The second read has no rows to return here, but the window opens that list too, so its
        // cost belongs in the comparison.
        listadas = LeNotasBare(notas.get(), TransbordoMestre);
        benchmark::DoNotOptimize(LeNotasBare(notas.get(), TransbordoNovo));
    }
    if (listadas != m.listadas)
        state.SkipWithError("the bare opening lists other invoices than the window");
}
BOLETIM_BENCHMARK("manifests", TransbordoAbreNoSQLite)->Unit(benchmark::kMillisecond);

void TransbordoAbrePisoQt(benchmark::State &state)
{
    // Repaints the two pages captured when the world was built, with no query and no form
    // involved. The second page was captured with nothing transferred yet, as in the window being
    // measured.
    MundoTransbordo &m = MundoDe<MundoTransbordo>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintFloor(m.disponiveis));
        benchmark::DoNotOptimize(PaintFloor(m.transferidas));
    }
}
BOLETIM_BENCHMARK("manifests", TransbordoAbrePisoQt)->Unit(benchmark::kMillisecond);

void TransbordoMove(benchmark::State &state)
{
    MundoTransbordo &m = MundoDe<MundoTransbordo>();
    TransbordoAberto j;
    // Ticking is the preparation and stays out of the time; returning the invoices is the
    // clean-up. Without Devolve the master would run dry: from 1,000 invoices at 300 a time, the
    // fourth move would find just 100.
    MedeEntre(
        state, [&] { j.MarcaAsMovidas(); }, [&] { j.Move(); }, [&] { Devolve(m.dados.db); });
    // This count comes from the trial move made when the world was built. It fails when the
    // invoices seeded are fewer than the number to move.
    if (m.movidas != TransbordoMovidas)
        state.SkipWithError("not every ticked invoice moved");
}
BOLETIM_BENCHMARK("manifests", TransbordoMove)->Unit(benchmark::kMillisecond);

// The move written for SQLite: each ticked invoice in a transaction of its
// own, its order checked still on the master with the invoice issued, both
// put on the new manifest; then both lists read again.
const char *const AindaNoMestreBare = R"(SELECT COUNT(1) FROM "TELVO_VEN.PEDIDO" P
  JOIN "TELVO_MAT.NOTA_SAIDA" NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
 WHERE P.SEQUENCIAL_PEDIDO = ?1 AND P.SEQUENCIAL_ROMANEIO = ?3 AND NS.SEQUENCIAL_NOTA_SAIDA = ?2
   AND NS.SITUACAO = 'I')";
// In both updates ?1 is the row's key and ?2 the manifest to put it on. The check above numbers
// its parameters differently: order, invoice, then master manifest.
const char *const MovePedidoBare =
    R"(UPDATE "TELVO_VEN.PEDIDO" SET SEQUENCIAL_ROMANEIO = ?2 WHERE SEQUENCIAL_PEDIDO = ?1)";
const char *const MoveNotaBare =
    R"(UPDATE "TELVO_MAT.NOTA_SAIDA" SET SEQUENCIAL_ROMANEIO = ?2 WHERE SEQUENCIAL_NOTA_SAIDA = ?1)";

// Keeps its six statements prepared and the list of ticked invoices fixed, so Move can be repeated
// without preparing or choosing again. Between two calls the invoices must be sent back to the
// master; otherwise the check fails for each of them and the second call commits empty
// transactions.
struct MovimentoNoSQLite
{
    explicit MovimentoNoSQLite(sqlite3 *h)
        : inicia(PreparaBare(h, "BEGIN IMMEDIATE")), confirma(PreparaBare(h, "COMMIT")),
          confere(PreparaBare(h, AindaNoMestreBare)), pedido(PreparaBare(h, MovePedidoBare)),
          nota(PreparaBare(h, MoveNotaBare)), notas(PreparaBare(h, NotasDoRomaneioBare))
    {
        // The ticked invoices: the first of the master's list, as the window ticks them.
        sqlite3_stmt *s = notas.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, TransbordoMestre);
        // The size is tested first, so no row is stepped to once the quota is full. Columns count
        // from 0: column 1 is SEQUENCIAL_PEDIDO and column 19, the last, SEQUENCIAL_NOTA_SAIDA.
        // Adding a column to the opening's SELECT before either of them would shift these indexes.
        while (int(marcadas.size()) < TransbordoMovidas && sqlite3_step(s) == SQLITE_ROW)
            marcadas.emplace_back(sqlite3_column_double(s, 1), sqlite3_column_double(s, 19));
        // The loop usually stops in the middle of the result. The reset ends that read, which
        // would otherwise stay open on the connection, and lets Move bind the statement again.
        sqlite3_reset(s);
    }

    // Answers the invoices the new manifest lists after the move.
    int Move()
    {
        for (const auto &[p, n] : marcadas) {
            // BEGIN IMMEDIATE takes the write lock before the check, so the order cannot leave the
            // master between the check and the updates. SQLite does not nest BEGIN, so the
            // connection must have no transaction open on entry.
            LeAteOFimBare(inicia.get());
            // Keys are carried as doubles, which hold whole numbers of this size exactly, so
            // 3000001 still compares equal to the stored key.
            sqlite3_bind_double(confere.get(), 1, p);
            sqlite3_bind_double(confere.get(), 2, n);
            sqlite3_bind_int(confere.get(), 3, TransbordoMestre);
            // COUNT returns one row even when nothing matches, so the value decides and not the
            // presence of a row. It has to be read before the reset below, which discards the
            // current row.
            const bool noMestre =
                sqlite3_step(confere.get()) == SQLITE_ROW && sqlite3_column_int(confere.get(), 0) > 0;
            sqlite3_reset(confere.get());
            if (noMestre) {
                sqlite3_bind_double(pedido.get(), 1, p);
                sqlite3_bind_int(pedido.get(), 2, TransbordoNovo);
                LeAteOFimBare(pedido.get());
                sqlite3_bind_double(nota.get(), 1, n);
                sqlite3_bind_int(nota.get(), 2, TransbordoNovo);
                LeAteOFimBare(nota.get());
            }
            // Commits even when the check failed and nothing was written, because the next
            // invoice's BEGIN needs this transaction closed.
            LeAteOFimBare(confirma.get());
        }
        // The master's list is read again for its cost alone. The new manifest's count is the
        // answer, and starting from an empty manifest it equals the number of invoices moved.
        LeNotasBare(notas.get(), TransbordoMestre);
        return LeNotasBare(notas.get(), TransbordoNovo);
    }

    BareStmt inicia, confirma, confere, pedido, nota, notas;
    // Pairs of order key and invoice key, in the order the master's list gives them.
    std::vector<std::pair<double, double>> marcadas;
};

void TransbordoMoveNoSQLite(benchmark::State &state)
{
    MundoTransbordo &m = MundoDe<MundoTransbordo>();
    sqlite3 *handle = m.dados.db.session().handle();
    MovimentoNoSQLite bare(handle);
    const long long antes = sqlite3_total_changes64(handle);
    // One untimed move proves the statements equivalent before they are measured: same invoices
    // listed on the new manifest and same number of rows written as by the window. Devolve then
    // restores the master, so the first timed move finds its invoices there.
    const int movidas = bare.Move();
    const int escritas = int(sqlite3_total_changes64(handle) - antes);
    Devolve(m.dados.db);
    if (movidas != m.movidas || escritas != m.escritasDoMovimento)
        state.SkipWithError("the bare move moves or writes other rows than the window");
    // There is nothing to prepare, since the ticked list was fixed in the constructor; only the
    // return to the master is needed after each move.
    MedeEntre(
        state, {}, [&] { bare.Move(); }, [&] { Devolve(m.dados.db); });
}
BOLETIM_BENCHMARK("manifests", TransbordoMoveNoSQLite)->Unit(benchmark::kMillisecond);

// ---- the holidays of 30,000 candidates

const int FeriadosPedidos = BenchSize("BOLETIM_BENCH_HOLIDAY_ORDERS", 30000);
constexpr int FeriadosPrimeiro = 4000001;

// Builds the chain from a candidate order to a holiday: order to customer, customer to city, city
// to holiday. Each order also gets one item of the single product. A break in any of these keys
// would leave orders without a holiday to find.
struct DadosFeriados : BenchDatabase
{
    DadosFeriados()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"DIAS_MAXIMO_ENTREGA", num(3)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        db.insertRows("TELVO_FIN.CIDADE", {"ID_CIDADE", "DESCRICAO", "UF"}, 40, [](int i) {
            return testdb::Row{num(i + 1), text("Cidade " + std::to_string(i + 1)), text("SC")};
        });
        // Every fourth city has a holiday in the window, every eighth one after it.
        db.insertRows("TELVO_VEN.FERIADO_CIDADE", {"ID_FERIADO_CIDADE", "ID_CIDADE", "DATA", "DESCRICAO"}, 20,
                      [](int i) {
                          // The holidays fall on the odd city codes 1 to 39, one each, on dates
                          // cycling through five days from the 20th: i = 7 is city 15 on the 22nd.
                          return testdb::Row{num(i + 1), num(1 + 2 * i),
                                             Value::fromDate(TransbordoHoje + i % 5),
                                             text("Feriado " + std::to_string(i + 1))};
                      });
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CODIGO_CIDADE"}, 2000,
                      [](int i) {
                          // Each of the 40 cities gets 50 of the 2,000 customers. Half of the
                          // customers therefore live in an odd-numbered city, one with a holiday.
                          return testdb::Row{num(820001 + i), text("Cliente " + std::to_string(i + 1)),
                                             num(1 + i % 40)};
                      });
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(820001)}, {"CODIGO_PRODUTO", text("P1")}});
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SITUACAO", "CODIGO_CLIENTE",
                       "DATA_EMISSAO", "DATA_CHEGADA"},
                      FeriadosPedidos, [](int j) {
                          // The orders are inserted with no manifest number, which is what leaves
                          // them free for the assembly. At 30,000 orders each customer has 15.
                          return testdb::Row{num(FeriadosPrimeiro + j),
                                             num(FeriadosPrimeiro + j),
                                             num(1),
                                             text("A"),
                                             num(820001 + j % 2000),
                                             Value::fromDate(TransbordoHoje),
                                             Value::fromDate(TransbordoHoje)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_FATURAR", "VALOR_UNITARIO"},
                      FeriadosPedidos, [](int j) {
                          return testdb::Row{num(FeriadosPrimeiro + j),
                                             num(FeriadosPrimeiro + j),
                                             num(820001),
                                             text("U"),
                                             num(1),
                                             num(1),
                                             num(10)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// The candidate list as the assembly binds it, and the holidays window.
struct FeriadosAbertos
{
    FeriadosAbertos()
        : candidatos(ModuleQuery(romaneio::SqlPedidoDisponivelA())),
          janela(CreateForm<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>())
    {
        // The candidate query is bound here but not opened: AbreFeriados receives it as the source
        // of the text it embeds. The departure date and company must match the ones Abre passes
        // beside it.
        candidatos->ParamByName(QStringLiteral("DATA_SAIDA"))
            ->SetValue(Variant(TDateTime::EncodeDate(2024, 5, 20)));
        candidatos->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(1));
        janela->show();
    }
    ~FeriadosAbertos() { janela->hide(); }
    // Opens both holiday lists from the same candidate query, date and company, so the embedded
    // candidate text is sent for each of them. Grabbing the whole window then paints both grids
    // within the measured time.
    void Abre()
    {
        const Variant saida(TDateTime::EncodeDate(2024, 5, 20));
        romaneio::AbreFeriados(*janela->Q_FeriadosDisponiveis, *candidatos, saida, Variant(1));
        romaneio::AbreFeriados(*janela->Q_FeriadosCarga, *candidatos, saida, Variant(1));
        benchmark::DoNotOptimize(janela->grab());
    }

    std::unique_ptr<TQuery> candidatos;
    FormPtr<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado> janela;
};

struct MundoFeriados : MundoDoBench
{
    DadosFeriados dados;
    std::vector<std::string> abertura;
    VisiblePage pagina;
    int listados = 0;

    MundoFeriados()
    {
        FeriadosAbertos j;
        // Runs one opening while recording the SQL it sends on this connection;
        // FeriadosAbreNoSQLite replays that text. It must come first, as the page and the count
        // below read the lists this opening filled.
        abertura = CapturedStatements(dados.db.session().handle(), [&] { j.Abre(); });
        pagina = CapturePage(*j.janela->grdDisponiveis->ActiveView());
        listados = j.janela->Q_FeriadosDisponiveis->RecordCount();
        ResumoDosMundos.push_back("the holidays: " + std::to_string(FeriadosPedidos) + " candidates, " +
                                  std::to_string(listados) + " holidays listed, " +
                                  std::to_string(abertura.size()) + " statements");
    }
};

void FeriadosAbre(benchmark::State &state)
{
    MundoDe<MundoFeriados>();
    FeriadosAbertos j;
    MedeEntre(state, {}, [&] { j.Abre(); }, {});
    if (j.janela->Q_FeriadosDisponiveis->RecordCount() != MundoDe<MundoFeriados>().listados)
        state.SkipWithError("the holidays changed");
}
BOLETIM_BENCHMARK("manifests", FeriadosAbre)->Unit(benchmark::kMillisecond);

void FeriadosAbreNoSQLite(benchmark::State &state)
{
    MundoFeriados &m = MundoDe<MundoFeriados>();
    // Created outside the loop, so what it prepares is kept from one iteration to the next. No row
    // count is compared here, because the statements are the window's own and not rewritten ones.
    CapturedRun execucao(m.dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(m.abertura);
}
BOLETIM_BENCHMARK("manifests", FeriadosAbreNoSQLite)->Unit(benchmark::kMillisecond);

void FeriadosAbrePisoQt(benchmark::State &state)
{
    MundoFeriados &m = MundoDe<MundoFeriados>();
    for (auto _ : state) {
        // One captured page is painted twice, once for each of the window's two lists, as both are
        // opened with the same arguments.
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
        benchmark::DoNotOptimize(PaintFloor(m.pagina));
    }
}
BOLETIM_BENCHMARK("manifests", FeriadosAbrePisoQt)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace so that the rest of the bench executable can call it.
// Benchmarks are looked up by name as plain strings, so renaming one of the functions above means
// changing it here too. The move's ratio has no Qt part, since TransbordoMove grabs no grid.
void RazoesDoTransbordo(const RatioReporter &r)
{
    r.PrintRatio("transshipment invoices opened and all ticked against their statements and Qt",
                 "TransbordoAbre", {"TransbordoAbreNoSQLite", "TransbordoAbrePisoQt"}, 1.5);
    r.PrintTime("transshipment invoices opened and all ticked", "TransbordoAbre", 500);
    r.PrintRatio("invoices moved with their orders against their statements", "TransbordoMove",
                 {"TransbordoMoveNoSQLite"}, 1.5);
    r.PrintTime("invoices moved with their orders", "TransbordoMove", 1000);
    r.PrintRatio("assembly holidays over 30,000 candidates against their statements and Qt", "FeriadosAbre",
                 {"FeriadosAbreNoSQLite", "FeriadosAbrePisoQt"}, 1.5);
    r.PrintTime("assembly holidays over 30,000 candidates", "FeriadosAbre", 500);
}
