// The files of a load, in the manifests' bench executable. The warehouse
// file of a manifest of BOLETIM_BENCH_FILE_ORDERS warehouse orders (300
// unless set) and BOLETIM_BENCH_FILE_ITEMS item rows (20,000) read, laid out,
// written to disk and kept with the manifest, against the same save written
// for SQLite (its statements prepared once, its file checked against ours
// first); the customers' shipping files of its orders (below), against the
// same run written for SQLite (its statements prepared once, each value
// written in its layout's kind by the floor's code, its files checked against
// ours first).

#include "BenchManifestos.h"

#include "RomaneioArquivoArmazem.h"
#include "U_RomaneioArquivoExpedicao.h"

#include "ConsultaModulo.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QDir>
#include <QRadioButton>
#include <QSaveFile>

#include <QDate>
#include <QTime>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Times two exports of one manifest, the warehouse file and the customers' shipping files, each
// beside a hand-written version that talks to SQLite directly. For each export a world fills a
// database, runs the application's code and then the floor once, compares the two outputs and
// keeps the answer in PisoIgual. The floor's benchmark reads that flag first and gives up with an
// error when it is false, so a ratio is not taken against different work. Inside the timed loops
// both sides write to their own temporary paths, which the world's destructor removes. Sizes are
// checked after the loops, outside the measured time.
const int ArquivoPedidos = BenchSize("BOLETIM_BENCH_FILE_ORDERS", 300);
const int ArquivoItens = BenchSize("BOLETIM_BENCH_FILE_ITEMS", 20000);
// The manifest and the first product share the number 910001 without clashing, since they are keys
// of different tables. The shipping half below uses other numbers: manifest 910002, orders from
// 1200001, products from 920001.
constexpr int ArquivoRomaneio = 910001;
constexpr int ArquivoPrimeiroPedido = 1100001;
constexpr int ArquivoPrimeiroProduto = 910001;

// One manifest with its orders, 200 products, item rows and reservations. The values are picked so
// that the floor's quantity and weight rules take several of their branches; Arquivo() below shows
// which.
struct DadosArquivoArmazem : BenchDatabase
{
    DadosArquivoArmazem()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_VEN.SETOR_ENTREGA",
                  {{"ID_SETOR_ENTREGA", num(1)}, {"CODIGO_SETOR_ENTREGA", text("7")}});
        // ID_SETOR_ENTREGA points at the sector inserted just above, whose code "7" ends up
        // zero-filled in the file. The plate holds a space on purpose of the layout: the line
        // carries it without one, as ABC1234.
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(ArquivoRomaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"DATA", Value::fromDate(45432.3)},
                                         {"PLACA_VEICULO", text("ABC 1234")},
                                         {"ID_SETOR_ENTREGA", num(1)},
                                         {"LOCAL_EXPEDICAO", text("A")}});
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_UNIDADE_MEDIDA", "TIPO_CLASSIFICACAO"},
                      200, [](int i) {
                          // Products 0, 10, 20 and so on get "CCO", which turns the last column of
                          // their lines into S; the other nine in ten give N.
                          return testdb::Row{num(ArquivoPrimeiroProduto + i),
                                             text("P" + std::to_string(i + 1)), text("CX"),
                                             text(i % 10 ? "" : "CCO")};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO", "LOCAL_EXPEDICAO",
             "DATA_EMISSAO"},
            ArquivoPedidos, [](int j) {
                // LOCAL_EXPEDICAO must be 'A' here: the floor's statement filters on it, and an
                // order with another value would drop its items and break the line count checked
                // after timing.
                return testdb::Row{
                    num(ArquivoPrimeiroPedido + j), num(1), num(ArquivoRomaneio), text("A"), text("A"),
                    Value::fromDate(45432)};
            });
        // A third by weight, the rest by the unit, half of those with nothing
        // shipped yet; every other item with stock reserved.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO"},
                      ArquivoItens, [](int i) {
                          // Items go round the orders in turn: with 20,000 items and 300 orders
                          // the first 200 orders get 67 and the rest 66. The order count is a
                          // divisor here, so it has to be above zero whenever there are items.
                          return testdb::Row{num(910000001 + i),
                                             num(ArquivoPrimeiroPedido + i % ArquivoPedidos),
                                             num(ArquivoPrimeiroProduto + i % 200),
                                             text(i % 3 ? "U" : "P"),
                                             num(25),
                                             num(i % 2 ? 25 : 0),
                                             num(i % 2 ? 30.5 : 0)};
                      });
        db.insertRows("TELVO_VEN.ESTOQUE_RESERVADO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_RESERVADA", "QUANTIDADE_RESERVADA_PESO"},
                      ArquivoItens / 2, [](int i) {
                          // The step of two gives reservations to items 0, 2, 4 and so on, the
                          // same ones that have nothing shipped. Their average weight is 12.5 / 10
                          // = 1.25, which the floor then needs to turn weight into units and back.
                          return testdb::Row{num(910000001 + 2 * i), num(10), num(12.5)};
                      });
        Conecta();
    }
};

const QString ArquivoDestino = TemporarioDoProcesso(QStringLiteral("bench_romaneio_arquivo.txt"));

// What "&Salvar Arquivo" does once the user chose the file.
QByteArray GeraEGuardaArquivo()
{
    // Reading and laying out are part of the timed work, so the query is opened anew on each call.
    const auto linhas = consulta::ConsultaAberta(romaneio::SqlArquivoArmazem(),
                                                 {{"SEQUENCIAL_ROMANEIO", Variant(ArquivoRomaneio)}});
    const QByteArray arquivo = romaneio::ArquivoArmazem(*linhas);
    QSaveFile saida(ArquivoDestino);
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(). A
    // failed open, a short write or a failed commit throws here, before the UPDATE below, so the
    // manifest does not receive bytes that did not reach the disk.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(arquivo) != arquivo.size() || !saida.commit())
        throw Exception(saida.errorString());
    consulta::Executa(
        romaneio::SqlGuardaArquivoArmazem(),
        {{"ARQUIVO_GERADO", Variant::FromBlob(arquivo)}, {"SEQUENCIAL_ROMANEIO", Variant(ArquivoRomaneio)}});
    // The bytes go back to the callers: the world compares them with the floor's, the benchmark
    // checks their length.
    return arquivo;
}

// A path apart from ArquivoDestino, so that the floor's save replaces its own earlier file and not
// ours.
const QString ArquivoDestinoBare = TemporarioDoProcesso(QStringLiteral("bench_romaneio_arquivo_bare.txt"));

// The same save written for SQLite, its two statements prepared once: the
// manifest's warehouse items read, each line laid out here (the quantities
// from weight and back, the numbers' formats), the file replaced whole as
// ours replaces it, the bytes kept with the manifest.
class ArquivoArmazemBare
{
public:
    // Arquivo() reads the SELECT's columns by position, 0 to 12, so a column added or moved here
    // must be followed there. The outer joins keep items whose manifest has no sector or which
    // have no reservation. The CASE answers 0 as the average weight when either reserved amount is
    // missing or zero, which also keeps the division from running on zero.
    explicit ArquivoArmazemBare(sqlite3 *h)
        : Itens_(PreparaBare(h, R"(SELECT PR.CODIGO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE,
       I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, I.TIPO_UNIDADE_MEDIDA,
       CASE WHEN IFNULL(E.QUANTIDADE_RESERVADA_PESO, 0) = 0 OR IFNULL(E.QUANTIDADE_RESERVADA, 0) = 0 THEN 0
            ELSE IFNULL(I.PESO_MEDIO_ESTOQUE, ROUND(E.QUANTIDADE_RESERVADA_PESO / E.QUANTIDADE_RESERVADA, 3)) END,
       R.PLACA_VEICULO, R.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO, S.CODIGO_SETOR_ENTREGA, P.DATA_EMISSAO,
       PR.TIPO_CLASSIFICACAO
  FROM "TELVO_VEN.ROMANEIO" R
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
  JOIN "TELVO_VEN.ITEM_PEDIDO" I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_VEN.ESTOQUE_RESERVADO" E ON E.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
 WHERE R.SEQUENCIAL_ROMANEIO = ?1 AND P.LOCAL_EXPEDICAO = 'A')")),
          Guarda_(PreparaBare(
              h, R"(UPDATE "TELVO_VEN.ROMANEIO" SET ARQUIVO_GERADO = ?2 WHERE SEQUENCIAL_ROMANEIO = ?1)"))
    {
        // The manifest number is bound once: sqlite3_reset rewinds a statement but leaves its
        // bindings, so it holds for each later run.
        sqlite3_bind_double(Itens_.get(), 1, ArquivoRomaneio);
        sqlite3_bind_double(Guarda_.get(), 1, ArquivoRomaneio);
    }

    // The file's bytes.
    std::string Run() const
    {
        // The order follows GeraEGuardaArquivo: lay out, replace the file on disk, then store the
        // bytes with the manifest.
        const std::string arquivo = Arquivo();
        SubstituiArquivoBare(ArquivoDestinoBare.toLocal8Bit().toStdString(), arquivo);
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so arquivo must stay
        // alive and unchanged until the step below is done. Each run binds its own bytes again
        // before stepping.
        sqlite3_bind_blob(Guarda_.get(), 2, arquivo.data(), int(arquivo.size()), SQLITE_STATIC);
        if (sqlite3_step(Guarda_.get()) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(Guarda_.get())));
        // Without the reset the next run's bind would be refused, since SQLite takes no new
        // bindings on a statement that has been stepped and not reset.
        sqlite3_reset(Guarda_.get());
        return arquivo;
    }

private:
    static std::string Texto(sqlite3_stmt *s, int c)
    {
        // The text is asked for before its byte count, because column_text may convert the value
        // and column_bytes then tells the length of the converted form. NULL comes back as an
        // empty string.
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, c))) : std::string();
    }

    // Oracle's ROUND: halves away from zero.
    static double Arredonda(double n, int casas)
    {
        const double escala = std::pow(10.0, casas);
        return std::round(n * escala) / escala;
    }

    // Steps through the items and appends one line for each. Where a quantity or a weight was
    // recorded it is used as it is; otherwise it is worked out from the ordered amount, the item's
    // kind (U by unit, P by weight) and the average weight.
    std::string Arquivo() const
    {
        sqlite3_stmt *s = Itens_.get();
        std::string arquivo;
        char linha[512];
        while (sqlite3_step(s) == SQLITE_ROW) {
            // sqlite3_column_double gives 0 for NULL, so an amount never filled in is treated like
            // a recorded zero and takes the computed branches below.
            const double q = sqlite3_column_double(s, 2), expedido = sqlite3_column_double(s, 3),
                         pesado = sqlite3_column_double(s, 4), media = sqlite3_column_double(s, 6);
            const std::string tipo = Texto(s, 5), setor = Texto(s, 10);
            // With no known average, one unit counts as one unit of weight. This also keeps q / m
            // from dividing by zero.
            const double m = media == 0 ? 1 : media;
            // An item by weight with nothing shipped has its units estimated, and adding 0.499
            // before rounding takes a part of a unit up to the next whole one: 25 / 1.25 = 20
            // gives 20.499 and stays 20, while 25 / 1.2 = 20.83 gives 21.33 and becomes 21. A
            // fraction under about 0.001 is dropped. A negative shipped amount falls through to
            // the ordered quantity.
            const double quantidade = expedido > 0                   ? expedido
                                      : expedido == 0 && tipo == "U" ? q
                                      : expedido == 0 && tipo == "P" ? Arredonda(q / m + 0.499, 0)
                                                                     : q;
            // The mirror of the rule above: for an item by weight the ordered amount already is
            // the weight, while one by the unit is multiplied by the average. In this data an even
            // item of kind U gives 25 * 1.25 = 31.25, and an odd item uses its recorded 30.5.
            const double peso = pesado > 0                   ? pesado
                                : pesado == 0 && tipo == "P" ? q
                                : pesado == 0 && tipo == "U" ? Arredonda(q * m, 3)
                                                             : q;
            char pesoTexto[32];
            std::snprintf(pesoTexto, sizeof pesoTexto, "%015.4f", peso);
            // The weight takes 15 characters with its point and 14 digits once the point is
            // removed, the last four being decimals: 31.25 is written 0000000031.2500 and ends as
            // 00000000312500.
            std::string pesoSemPonto(pesoTexto);
            pesoSemPonto.erase(pesoSemPonto.find('.'), 1);
            std::string placa;
            // Spaces are skipped before the limit of seven is counted, so "ABC 1234" gives the
            // whole ABC1234.
            for (char c : Texto(s, 7))
                if (c != ' ' && placa.size() < 7)
                    placa += c;
            // The code is cut to 20 characters before it is filled up with zeros on the left. The
            // cut comes first because 20 minus a longer size would wrap round to a huge unsigned
            // count. "7" becomes 19 zeros and a 7; a missing sector becomes 20 zeros.
            std::string linhaEntrega = setor.empty() ? std::string("0") : setor.substr(0, 20);
            linhaEntrega.insert(0, 20 - linhaEntrega.size(), '0');
            // Dates are stored as days counted from 1899-12-30, so 45432 is 20/05/2024. The
            // conversion to an integer drops the time of day. The line carries this date twice.
            const QString dia = QDate(1899, 12, 30)
                                    .addDays(qint64(sqlite3_column_double(s, 11)))
                                    .toString(QStringLiteral("dd/MM/yyyy"));
            const std::string data = dia.toStdString();
            // The fields, the gaps and the closing CRLF add up to 167 bytes, the number both
            // benchmarks multiply by the item count. The widths are minimums, not limits: a
            // product code over 20 characters or a unit over 5 would lengthen the line and fail
            // that check.
            std::snprintf(linha, sizeof linha,
                          "%-20s%05.0f  %-5s  %s  %-7s  %-20.0f  %-20.0f  %s  %s  %s  00      N      %s\r\n",
                          Texto(s, 0).c_str(), quantidade, Texto(s, 1).c_str(), pesoSemPonto.c_str(),
                          placa.c_str(), sqlite3_column_double(s, 8), sqlite3_column_double(s, 9),
                          linhaEntrega.c_str(), data.c_str(), data.c_str(),
                          Texto(s, 12) == "CCO" ? "S" : "N");
            arquivo += linha;
        }
        // Rewinds the statement so that the next run reads the items from the first row again.
        sqlite3_reset(s);
        return arquivo;
    }

    // The statements are stepped through the raw pointer from get(), which is why Run() and
    // Arquivo() can be const although they move the statements on.
    BareStmt Itens_, Guarda_;
};

// The file's lines in order, for a comparison that a plan's row order
// does not decide.
std::vector<std::string> LinhasOrdenadas(const std::string &arquivo)
{
    // Splits at CRLF and leaves out whatever follows the last one. Repeated lines stay in the
    // list, so a line written twice on one side only still shows up as a difference.
    std::vector<std::string> linhas;
    for (std::size_t i = 0, fim; (fim = arquivo.find("\r\n", i)) != std::string::npos; i = fim + 2)
        linhas.push_back(arquivo.substr(i, fim - i));
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The member dados is constructed before the constructor's body runs, so the tables are filled and
// connected by the time the first file is made.
struct MundoArquivoArmazem : MundoDoBench
{
    DadosArquivoArmazem dados;
    // Whether the floor, run once before any timing, writes ours.
    bool PisoIgual = false;
    MundoArquivoArmazem()
    {
        const QByteArray nosso = GeraEGuardaArquivo();
        const std::string doPiso = ArquivoArmazemBare(dados.db.session().handle()).Run();
        // The test for an empty file is needed because two empty files would give two equal, empty
        // lists.
        PisoIgual = !nosso.isEmpty() && LinhasOrdenadas(nosso.toStdString()) == LinhasOrdenadas(doPiso);
        // A difference is printed, with the first 400 bytes of each side, but does not stop the
        // program: our own benchmark still runs, and only the floor's refuses to.
        if (!PisoIgual)
            std::fprintf(stderr, "warehouse file: ours and the floor's differ\n%.400s\n---\n%.400s\n",
                         nosso.constData(), doPiso.c_str());
        ResumoDosMundos.push_back("the warehouse file: " + std::to_string(ArquivoPedidos) + " orders, " +
                                  std::to_string(ArquivoItens) + " item rows");
    }
    ~MundoArquivoArmazem() override
    {
        QFile::remove(ArquivoDestino);
        QFile::remove(ArquivoDestinoBare);
    }
};

// The world is asked for before the loop so that filling the tables and the first comparison stay
// out of the measured time.
void ArquivoArmazemGravado(benchmark::State &state)
{
    MundoDe<MundoArquivoArmazem>();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = GeraEGuardaArquivo().size();
    // For the usual 20,000 items this expects 20,000 * 167 = 3,340,000 bytes. Only the last
    // iteration's length is kept and checked.
    if (bytes != qsizetype(ArquivoItens) * 167)
        state.SkipWithError("the file does not hold a line per item");
}
BOLETIM_BENCHMARK("manifests", ArquivoArmazemGravado)->Unit(benchmark::kMillisecond);

void ArquivoArmazemNoSQLite(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoArquivoArmazem>();
    // Leaves before the timed loop starts, so no time is reported for a floor that does different
    // work.
    if (!mundo.PisoIgual) {
        state.SkipWithError("the floor's file differs from ours");
        return;
    }
    // Built outside the loop, so the preparing of its two statements is not timed.
    const ArquivoArmazemBare piso(mundo.dados.db.session().handle());
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = piso.Run().size();
    if (bytes != std::size_t(ArquivoItens) * 167)
        state.SkipWithError("the floor's file does not hold a line per item");
}
BOLETIM_BENCHMARK("manifests", ArquivoArmazemNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDosArquivosDoRomaneio(const RatioReporter &r)
{
    // The strings repeat the names of the benchmark functions above, so a renamed function has to
    // be renamed here too.
    r.PrintRatio("warehouse file written and kept against its statements", "ArquivoArmazemGravado",
                 {"ArquivoArmazemNoSQLite"}, 1.5);
    r.PrintTime("warehouse file written and kept", "ArquivoArmazemGravado", 1000);
}

// ---- the customers' shipping files: "&Gerar" in disk mode over a manifest
// of BOLETIM_BENCH_SHIPPING_ORDERS orders (300) and
// BOLETIM_BENCH_SHIPPING_BOXES boxes (20,000), each customer's layout one
// of the six kinds with 15 fields.

namespace {

const int ExpedicaoPedidos = BenchSize("BOLETIM_BENCH_SHIPPING_ORDERS", 300);
const int ExpedicaoCaixas = BenchSize("BOLETIM_BENCH_SHIPPING_BOXES", 20000);
constexpr int ExpedicaoRomaneio = 910002;
constexpr int ExpedicaoPrimeiroPedido = 1200001;
constexpr int ExpedicaoClientes = 30;

// Each row is a field's column name, its description and its format. The description is more than
// a label: CampoBare looks for "Texto Fixo", "Data" and "Hora" in it to decide how the value is
// written. Layouts() inserts the first 15 rows by a fixed count, so a new row also needs that
// count changed.
const char *const ExpedicaoCampos[][3] = {
    {"NUMERO_PEDIDO", "Pedido", "00000000"},
    {"CODIGO_EMPRESA", "Empresa", "000"},
    {"SEQUENCIAL_ROMANEIO", "Romaneio", "0000000"},
    {"CODIGO_CLIENTE", "Cliente", "000000"},
    {"CNPJ_CLIENTE", "CNPJ Cliente", "XXXXXXXXXXXXXX"},
    {"RAZAO_SOCIAL_CLIENTE", "Razão Social", "XXXXXXXXXXXXXXXXXXXX"},
    {"PLACA_VEICULO", "Placa", "LLL-9999"},
    {"CODIGO_PRODUTO", "Produto", "XXXXXXXXXX"},
    {"DESCRICAO_PRODUTO", "Descrição do Produto", "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {"NUMERO_CAIXA", "Caixa", "000000000000"},
    {"PESO", "Peso", "0000,000"},
    {"QUANTIDADE", "Quantidade", "0000"},
    {"DATA_EMISSAO", "Data Emissão", "dd/mm/yyyy"},
    {"DATA_HORA_SAIDA", "Hora Saída", "HH24:MI"},
    {"TEXTO_FIXO", "Texto Fixo", "SUL"}};
const char ExpedicaoTipos[] = "TPIFEJ";

// Orders, customers and layouts are dealt out in turn, so that the kinds of file are mixed evenly:
// with 300 orders each of the six kinds gets 50.
struct DadosArquivoExpedicao : BenchDatabase
{
    DadosArquivoExpedicao()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(ExpedicaoRomaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"DATA", Value::fromDate(45432.3)},
                                         {"PLACA_VEICULO", text("ABC1234")}});
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO"}, 200,
                      [](int i) {
                          return testdb::Row{num(920001 + i), text("E" + std::to_string(i + 1)),
                                             text("Produto de expedição " + std::to_string(i + 1))};
                      });
        for (const auto &campo : ExpedicaoCampos)
            db.insert("TELVO_VEN.EXP_EXPEDICAO_CAMPO",
                      {{"CAMPO", text(campo[0])}, {"DESCRICAO", text(campo[1])}});
        Layouts();
        Clientes();
        Pedidos();
        Conecta();
    }

    void Layouts()
    {
        using testdb::num;
        using testdb::text;
        for (int k = 0; k < 6; ++k) {
            // ATIVO and EXPEDICAO are not given here, yet the floor writes a file only when both
            // read as non-zero, so the data relies on the values the table gives them.
            db.insert("TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC",
                      {{"ID_LAYOUT_ARQUIVO_EXP_REC", num(9201 + k)},
                       {"FORMATO", text(std::string(1, ExpedicaoTipos[k]))}});
            db.insertRows(
                "TELVO_VEN.LAYOUT_EXP_REC_CAMPOS",
                {"ID_LAYOUT_EXP_REC_CAMPOS", "ID_LAYOUT_ARQUIVO_EXP_REC", "CAMPO", "FORMATO", "ORDEM"}, 15,
                [k](int i) {
                    // The step of 20 between layouts leaves room for their 15 fields, so the keys
                    // do not meet: layout 0 ends at 920114 and layout 1 starts at 920120. ORDEM
                    // starts at 1 and sets the order of the fields in the file.
                    return testdb::Row{num(920100 + k * 20 + i), num(9201 + k), text(ExpedicaoCampos[i][0]),
                                       text(ExpedicaoCampos[i][2]), num(i + 1)};
                });
        }
    }
    void Clientes()
    {
        using testdb::num;
        using testdb::text;
        db.insertRows("TELVO_VEN.ENTIDADE", {"ID_ENTIDADE", "NOME"}, ExpedicaoClientes, [](int i) {
            return testdb::Row{num(920001 + i), text("Cliente " + std::to_string(i))};
        });
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CGC", "ID_ENTIDADE", "ID_LAYOUT_ARQUIVO_EXP_REC"},
                      ExpedicaoClientes, [](int i) {
                          // Customer and entity share one number. The floor finds the customer's
                          // layout through the entity and takes the first row, so each entity must
                          // belong to one customer. With i % 6 the 30 customers fall five to a
                          // layout.
                          return testdb::Row{num(920001 + i),
                                             text("Cliente de expedição " + std::to_string(i)),
                                             text("12345678000195"), num(920001 + i), num(9201 + i % 6)};
                      });
    }
    void Pedidos()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO",
                       "CODIGO_CLIENTE", "SITUACAO", "DATA_EMISSAO"},
                      ExpedicaoPedidos, [](int j) {
                          // Customers repeat every 30 orders and layouts every 6, so order j uses
                          // layout 9201 + j % 6: order 1200001 is of kind T and 1200005 of kind E.
                          return testdb::Row{num(ExpedicaoPrimeiroPedido + j),
                                             num(50001 + j),
                                             num(1),
                                             num(ExpedicaoRomaneio),
                                             num(920001 + j % ExpedicaoClientes),
                                             text("F"),
                                             Value::fromDate(45432)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO"}, ExpedicaoPedidos,
                      [](int j) {
                          // One item per order, under the same number as the order, which lets the
                          // boxes below name their item from the order's number alone.
                          return testdb::Row{num(ExpedicaoPrimeiroPedido + j),
                                             num(ExpedicaoPrimeiroPedido + j), num(920001 + j % 200)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE"},
                      ExpedicaoCaixas, [](int i) {
                          const int pedido = i % ExpedicaoPedidos;
                          // The product repeats the one of the item, pedido % 200. Box numbers
                          // start at 9,200,000,000, beyond a 32-bit int, hence the double literal.
                          // Weights run from 10.00 to 19.99 and quantities from 1 to 3.
                          return testdb::Row{
                              num(920000001 + i),           num(ExpedicaoPrimeiroPedido + pedido),
                              num(920001 + pedido % 200),   num(9200000000.0 + i),
                              num(10 + (i % 1000) / 100.0), num(1 + i % 3)};
                      });
    }
};

// The user's answers: the folder the browser picks, OK to every box.
class DialogosDaExpedicao : public IDialogs
{
public:
    // The answers do not depend on the question: any file request gets the folder, any message
    // gets OK, so a run needs nobody at the screen.
    explicit DialogosDaExpedicao(QString pasta) : pasta_(std::move(pasta)) {}
    int Message(const MessageRequest &) override { return mrOk; }
    std::optional<QString> Input(const InputRequest &) override { return std::nullopt; }
    std::optional<QString> ChooseFile(const FileRequest &) override { return pasta_; }
    bool Print(const PrintRequest &) override { return false; }

private:
    QString pasta_;
};

const QString ExpedicaoPasta = TemporarioDoProcesso(QStringLiteral("bench_arquivos_expedicao"));

// What the user does: opens the window, picks "Salvar em disco" and the
// folder, clicks "&Gerar" and leaves.
void GeraArquivosExpedicao()
{
    // The window is given the address of this local object, so it is registered before the window
    // is made and taken out again before the function ends.
    DialogosDaExpedicao dialogos(ExpedicaoPasta);
    SetDialogs(&dialogos);
    FormPtr<TF_RomaneioArquivoExpedicao> janela(new TF_RomaneioArquivoExpedicao(nullptr, ExpedicaoRomaneio));
    // Picks the second radio button by position, so a change in the order of the options would
    // choose another mode.
    janela->rgOpcoes->findChildren<QRadioButton *>().at(1)->click();
    janela->b_Gerar->Click();
    SetDialogs(nullptr);
}

const QString ExpedicaoPastaBare = TemporarioDoProcesso(QStringLiteral("bench_arquivos_expedicao_bare"));

// The shipping data's columns as the floor reads them, in the order of its
// statement: the view's column a layout names, whether it holds a number.
struct ColunaExpedicaoBare
{
    const char *nome;
    bool numero;
};
// The position in this table is used directly as the column number in the results of Dados_, so
// the two lists must be changed together. That statement selects NULL for the last two; a fixed
// text is written from its format instead.
const ColunaExpedicaoBare ColunasExpedicaoBare[] = {{"NUMERO_PEDIDO", true},
                                                    {"CODIGO_EMPRESA", true},
                                                    {"SEQUENCIAL_ROMANEIO", true},
                                                    {"CODIGO_CLIENTE", true},
                                                    {"CNPJ_CLIENTE", false},
                                                    {"RAZAO_SOCIAL_CLIENTE", false},
                                                    {"PLACA_VEICULO", false},
                                                    {"CODIGO_PRODUTO", false},
                                                    {"DESCRICAO_PRODUTO", false},
                                                    {"NUMERO_CAIXA", true},
                                                    {"PESO", true},
                                                    {"QUANTIDADE", true},
                                                    {"DATA_EMISSAO", false},
                                                    {"DATA_HORA_SAIDA", false},
                                                    {"TEXTO_FIXO", false},
                                                    {"ZEROS", false}};

// A layout's field as the floor writes it: its column, what the description
// and format make of it.
struct CampoExpedicaoBare
{
    // The index into ColunasExpedicaoBare, and by the same number into the row of Dados_.
    int coluna;
    bool numero, fixo, data, hora, horaNoNome;
    QString descricao, formato;
    // largura is also the length to which Padrao cuts and fills texts.
    int casas = 0, largura = 0; // a number's decimals and its mask's length
};

// "1,234.5" masks: the digits before and after the decimal sign.
CampoExpedicaoBare CampoBare(const QString &campo, const QString &descricao, const QString &formato)
{
    CampoExpedicaoBare c{};
    const auto coluna =
        std::find_if(std::begin(ColunasExpedicaoBare), std::end(ColunasExpedicaoBare),
                     [&](const ColunaExpedicaoBare &k) { return campo == QLatin1String(k.nome); });
    // An unknown column stops the run with an error, since there would be no value to read for it.
    if (coluna == std::end(ColunasExpedicaoBare))
        throw std::runtime_error("the floor reads no column " + campo.toStdString());
    c.coluna = int(coluna - std::begin(ColunasExpedicaoBare));
    c.numero = coluna->numero;
    c.descricao = descricao;
    c.formato = formato;
    c.fixo = descricao.startsWith(QLatin1String("Texto Fixo"));
    c.data = descricao.startsWith(QLatin1String("Data"));
    // Compared in upper case, so "Hora Saída" counts as an hour, while the two tests above are
    // case-sensitive and look at the start only.
    c.hora = descricao.toUpper().contains(QLatin1String("HORA"));
    c.horaNoNome = descricao.contains(QLatin1String("HORA"));
    // For "0000,000" the comma is at 4 of 8 characters, which gives 3 decimals and a width of 8
    // with the comma counted in. A format without a comma gives no decimals.
    const qsizetype sinal = formato.indexOf(QLatin1Char(','));
    c.casas = sinal < 0 ? 0 : int(formato.size() - sinal - 1);
    c.largura = int(formato.size());
    if (c.hora && formato != QLatin1String("HH24:MI"))
        throw std::runtime_error("the floor writes hours as HH24:MI only");
    return c;
}

// An edit mask's places (its letters and digits) filled from the text in
// turn, its other characters written as they are.
QString ComMascara(const QString &mascara, const QString &texto)
{
    // "ABC1234" through "LLL-9999" gives ABC-1234. When the text runs out the remaining places
    // become spaces, and text left over after the last place is dropped.
    QString saida;
    qsizetype proximo = 0;
    for (const QChar m : mascara) {
        if (QStringLiteral("09#LlAaCc").contains(m))
            saida += proximo < texto.size() ? texto[proximo++] : QLatin1Char(' ');
        else {
            // A text that already carries the mask's own character has it skipped, so "ABC-1234"
            // also gives ABC-1234 and not a doubled dash.
            if (proximo < texto.size() && texto[proximo] == m)
                ++proximo;
            saida += m;
        }
    }
    return saida;
}

// JSON's string of a text: quotes, backslash, controls and beyond ASCII escaped.
QString EmJson(const QString &texto)
{
    QString saida;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\')
            saida += QLatin1Char('\\') + c;
        else if (u == '\n' || u == '\r' || u == '\t')
            saida += QString(QLatin1Char('\\')) + QLatin1Char(u == '\n' ? 'n' : u == '\r' ? 'r' : 't');
        else if (u < 0x20 || u > 0x7e)
            saida += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            saida += c;
    }
    return saida;
}

// The customers' shipping files written for SQLite: the manifest's orders,
// each order's customer, layout and fields, its boxes read with every
// column a layout may name (its statements prepared once, bound per order),
// each value written in its kind by the floor's code, the file written.
class ArquivosExpedicaoBare
{
public:
    // The order statement is the outer loop, and the other four are run inside it for each order.
    // The last column list must keep the order of ColunasExpedicaoBare. The inner joins of the box
    // statement leave out boxes without an item, order or product.
    explicit ArquivosExpedicaoBare(sqlite3 *h)
        : Pedidos_(PreparaBare(h, R"(SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.NUMERO_PEDIDO,
       P.CODIGO_CLIENTE, P.DATA_EMISSAO, C.ID_ENTIDADE, C.RAZAO_SOCIAL, C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL
  FROM "TELVO_VEN.PEDIDO" P
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
 WHERE P.SEQUENCIAL_ROMANEIO = ?1
 ORDER BY P.SEQUENCIAL_PEDIDO)")),
          Preferencias_(
              PreparaBare(h, R"(SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.ID_LAYOUT_ARQUIVO_EXP_REC,
       C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL
  FROM "TELVO_FIN.CLIENTE" C
  JOIN "TELVO_VEN.ENTIDADE" E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE C.ID_ENTIDADE = ?1)")),
          Layout_(PreparaBare(h, R"(SELECT ATIVO, EXPEDICAO, FORMATO FROM "TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC"
 WHERE ID_LAYOUT_ARQUIVO_EXP_REC = ?1)")),
          Campos_(PreparaBare(h, R"(SELECT A.CAMPO, D.DESCRICAO, A.FORMATO
  FROM "TELVO_VEN.LAYOUT_EXP_REC_CAMPOS" A
  JOIN "TELVO_VEN.EXP_EXPEDICAO_CAMPO" D ON D.CAMPO = A.CAMPO
 WHERE A.ID_LAYOUT_ARQUIVO_EXP_REC = ?1
 ORDER BY A.ORDEM)")),
          Dados_(PreparaBare(
              h, R"(SELECT P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.SEQUENCIAL_ROMANEIO, C.CODIGO_CLIENTE,
       C.CGC, C.RAZAO_SOCIAL, R.PLACA_VEICULO, PR.CODIGO_PRODUTO, PR.DESCRICAO, IPL.NUMERO_CAIXA, IPL.PESO,
       IPL.QUANTIDADE, P.DATA_EMISSAO, R.DATA, NULL, NULL
  FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" IPL
  JOIN "TELVO_VEN.ITEM_PEDIDO" IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IPL.SEQUENCIAL_PRODUTO
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.ROMANEIO" R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
 WHERE P.SEQUENCIAL_PEDIDO = ?1)"))
    {
        sqlite3_bind_double(Pedidos_.get(), 1, ExpedicaoRomaneio);
    }

    // Answers the files written.
    int Run() const
    {
        // The floor makes its own folder, on every run; an existing one is no error.
        QDir().mkpath(ExpedicaoPastaBare);
        sqlite3_stmt *p = Pedidos_.get();
        int arquivos = 0;
        while (sqlite3_step(p) == SQLITE_ROW) {
            // Reads the whole row although only the order (0) and the customer's entity (5) are
            // used below, so the cost of fetching the other columns is in the floor's time.
            for (int c = 0; c < sqlite3_column_count(p); ++c)
                BareQuery::ReadColumn(p, c);
            // DoPedido answers whether it wrote a file, and true adds 1 to the count.
            arquivos += DoPedido(sqlite3_column_double(p, 0), sqlite3_column_double(p, 5));
        }
        sqlite3_reset(p);
        return arquivos;
    }

private:
    static QString Texto(sqlite3_stmt *s, int c)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                 sqlite3_column_bytes(s, c));
    }

    // The order's file, when its customer has a shipping layout with fields.
    bool DoPedido(double pedido, double entidade) const
    {
        sqlite3_stmt *pr = Preferencias_.get();
        sqlite3_bind_double(pr, 1, entidade);
        // The layout number is looked at only when there is a row, and is copied out before the
        // reset, after which the row's values can no longer be read.
        const bool temLayout = sqlite3_step(pr) == SQLITE_ROW && sqlite3_column_type(pr, 2) != SQLITE_NULL;
        const double layout = temLayout ? sqlite3_column_double(pr, 2) : 0;
        sqlite3_reset(pr);
        if (!temLayout)
            return false;
        sqlite3_stmt *l = Layout_.get();
        sqlite3_bind_double(l, 1, layout);
        // A missing layout, or ATIVO or EXPEDICAO at zero or NULL, means no file for the order.
        // The format is likewise copied before the reset.
        const bool expedicao = sqlite3_step(l) == SQLITE_ROW && sqlite3_column_double(l, 0) != 0 &&
                               sqlite3_column_double(l, 1) != 0;
        const QString formato = expedicao ? Texto(l, 2).trimmed() : QString();
        sqlite3_reset(l);
        const std::vector<CampoExpedicaoBare> campos = CamposDe(layout);
        if (!expedicao || campos.empty() || formato.isEmpty())
            return false;
        // Only the first letter of the format decides the kind.
        const QChar tipo = formato[0];
        const QByteArray arquivo = Arquivo(tipo, campos, pedido);
        // The name has to equal the application's, since the world matches files by name: order
        // 1200005, of kind E, gives EXPEDICAO_PEDIDO_1200005.csv.
        const QString caminho = ExpedicaoPastaBare + QStringLiteral("/EXPEDICAO_PEDIDO_") +
                                QString::number(qint64(pedido)) +
                                (tipo == QLatin1Char('E')   ? QStringLiteral(".csv")
                                 : tipo == QLatin1Char('J') ? QStringLiteral(".json")
                                                            : QStringLiteral(".txt"));
        // Removed first, as ours does: a file cut short in place is flushed on close.
        const QByteArray nome = caminho.toLocal8Bit();
        std::remove(nome.constData());
        std::FILE *f = std::fopen(nome.constData(), "wb");
        // The result of fclose is checked too, because buffered bytes may only be written, and
        // fail, at that point.
        if (!f ||
            std::fwrite(arquivo.constData(), 1, std::size_t(arquivo.size()), f) !=
                std::size_t(arquivo.size()) ||
            std::fclose(f) != 0)
            throw std::runtime_error("the floor's shipping file was not written");
        return true;
    }

    std::vector<CampoExpedicaoBare> CamposDe(double layout) const
    {
        sqlite3_stmt *c = Campos_.get();
        sqlite3_bind_double(c, 1, layout);
        std::vector<CampoExpedicaoBare> campos;
        // The column name is trimmed and put in upper case because CampoBare compares it exactly;
        // the description and format are passed on as stored.
        while (sqlite3_step(c) == SQLITE_ROW)
            campos.push_back(CampoBare(Texto(c, 0).trimmed().toUpper(), Texto(c, 1), Texto(c, 2)));
        sqlite3_reset(c);
        return campos;
    }

    // The number in its format's mask: zeros to its length, its decimals,
    // a decimal comma where the format has one.
    static QString Numero(const CampoExpedicaoBare &c, double valor)
    {
        // The mask's length is the whole width, decimal sign included: 50001 in "00000000" gives
        // 00050001, and 10.07 in "0000,000" gives 0010,070. A number too long for its mask is
        // written in full, not cut.
        QString texto = QString::asprintf("%0*.*f", c.largura, c.casas, valor);
        if (c.casas)
            texto.replace(QLatin1Char('.'), QLatin1Char(','));
        return texto;
    }

    // "dd/mm/yyyy" of a day, and "hh:mi:ss" of its time.
    static QString Dia(double dia)
    {
        return QDate(1899, 12, 30).addDays(qint64(std::floor(dia))).toString(QStringLiteral("dd/MM/yyyy"));
    }
    static QString Hora(double dia, bool segundos)
    {
        // Rounded to the nearest second, as a fraction such as the .3 of 45432.3 is not exact in a
        // double and cutting it could lose a second. 0.3 of a day is 25,920 seconds, 07:12:00.
        const QTime hora = QTime(0, 0).addSecs(int(std::lround((dia - std::floor(dia)) * 86400)));
        return hora.toString(segundos ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    }

    // A text column's value as the data view shows it.
    static QString TextoDaColuna(const CampoExpedicaoBare &c, sqlite3_stmt *s)
    {
        if (sqlite3_column_type(s, c.coluna) == SQLITE_NULL)
            return {};
        // The string_view makes this a comparison of the characters and not of two pointers.
        if (ColunasExpedicaoBare[c.coluna].nome == std::string_view("DATA_EMISSAO"))
            return Dia(sqlite3_column_double(s, c.coluna));
        if (ColunasExpedicaoBare[c.coluna].nome == std::string_view("DATA_HORA_SAIDA"))
            return Dia(sqlite3_column_double(s, c.coluna)) + QLatin1Char(' ') +
                   Hora(sqlite3_column_double(s, c.coluna), true);
        return Texto(s, c.coluna);
    }

    // A text field of the fixed-width and CSV kinds (and a text kind's first).
    static QString Padrao(const CampoExpedicaoBare &c, sqlite3_stmt *s)
    {
        // The order of the tests matters: a fixed text is its format ("SUL"), then a date is
        // written whole, then an hour as HH:mm. Only what is left is cut, filled and masked.
        if (c.fixo)
            return c.formato;
        if (c.data)
            return TextoDaColuna(c, s);
        if (c.hora)
            return Hora(sqlite3_column_double(s, c.coluna), false);
        QString texto = TextoDaColuna(c, s);
        if (texto.isEmpty())
            texto = QStringLiteral(" ");
        // Brought to exactly the format's length: "Cliente de expedição 0" in 20 places loses its
        // number, and "E1" in 10 gets eight spaces. The fixed-width kind depends on this to keep
        // its columns in line.
        texto = texto.left(c.largura).leftJustified(c.largura);
        return c.formato.contains(QLatin1Char('9')) ? ComMascara(c.formato, texto) : texto;
    }

    // A text field after the first of the separated kinds.
    static QString Delimitado(const CampoExpedicaoBare &c, sqlite3_stmt *s, QChar tipo)
    {
        // Kind T neither cuts nor masks: a plate stays ABC1234 and the hour field comes out as
        // 20/05/2024 07:12:00. Commas inside a text become points, since the comma separates the
        // fields.
        if (tipo == QLatin1Char('T'))
            return c.fixo ? c.formato : TextoDaColuna(c, s).replace(QLatin1Char(','), QLatin1Char('.'));
        // A fixed text gives up the character that separates the fields of its kind, which would
        // otherwise read as one field more.
        if (c.fixo)
            return QString(c.formato).replace(tipo == QLatin1Char('P') ? QLatin1Char(';') : QLatin1Char('|'),
                                              QLatin1Char(' '));
        if (c.hora)
            return Hora(sqlite3_column_double(s, c.coluna), false);
        const QString texto = TextoDaColuna(c, s).replace(QLatin1Char(','), QLatin1Char('.'));
        return c.formato.contains(QLatin1Char('9')) ? ComMascara(c.formato, texto) : texto;
    }

    // Writes one field with its separator in front. The first field has none and, in kinds P and
    // I, follows Padrao's rules instead of Delimitado's.
    static QString Peca(const CampoExpedicaoBare &c, sqlite3_stmt *s, QChar tipo, bool primeiro)
    {
        const QString numero = c.numero ? Numero(c, sqlite3_column_double(s, c.coluna)) : QString();
        switch (tipo.unicode()) {
        case 'P':
        case 'I': {
            const QString valor =
                c.numero ? numero : (primeiro ? Padrao(c, s) : Delimitado(c, s, tipo)).trimmed();
            // The trimming takes place with the separator already in front, so it removes spaces
            // at the end only, and an empty value still leaves its separator in the line.
            return primeiro ? valor : (QLatin1Char(tipo == QLatin1Char('P') ? ';' : '|') + valor).trimmed();
        }
        case 'T': {
            const QString valor = c.numero ? numero : Delimitado(c, s, tipo);
            return primeiro ? valor.trimmed()
                            : (QLatin1Char(',') + QString(valor).replace(QLatin1Char(','), QLatin1Char('.')))
                                  .trimmed();
        }
        case 'F':
            // Not trimmed, as the spaces are what holds the fixed-width columns in place.
            return c.numero ? numero : Padrao(c, s);
        default: // 'E'
            const QString valor = c.numero ? numero : Padrao(c, s).trimmed();
            return primeiro ? valor : QLatin1Char(';') + valor;
        }
    }

    static QString Membro(const CampoExpedicaoBare &c, sqlite3_stmt *s)
    {
        // Numbers take no mask here: 10.07 stays 10.07, and with 15 significant digits a box
        // number such as 9200000000 is written in full without an exponent. The key is the field's
        // description, not its column. A NULL text becomes an empty string.
        const QString valor =
            c.numero ? QString::number(sqlite3_column_double(s, c.coluna), 'g', 15)
                     : QLatin1Char('"') + EmJson(c.fixo ? c.formato : TextoDaColuna(c, s)) + QLatin1Char('"');
        return QLatin1Char('"') + EmJson(c.descricao) + QStringLiteral("\":") + valor;
    }

    QByteArray Arquivo(QChar tipo, const std::vector<CampoExpedicaoBare> &campos, double pedido) const
    {
        sqlite3_stmt *s = Dados_.get();
        sqlite3_bind_double(s, 1, pedido);
        const bool json = tipo == QLatin1Char('J');
        QString arquivo = json ? QStringLiteral("[") : QString();
        // Only the CSV kind gets a heading, made of the descriptions; it is written even when the
        // order has no boxes.
        if (tipo == QLatin1Char('E')) {
            for (const CampoExpedicaoBare &c : campos)
                arquivo += (&c == &campos.front() ? QString() : QStringLiteral(";")) + c.descricao;
            arquivo += QStringLiteral("\r\n");
        }
        // JSON objects after the first begin with a comma, and an order without boxes gives "[]".
        for (bool primeiraLinha = true; sqlite3_step(s) == SQLITE_ROW; primeiraLinha = false) {
            if (json)
                arquivo += QLatin1String(primeiraLinha ? "{" : ",{");
            for (std::size_t i = 0; i < campos.size(); ++i)
                arquivo += json ? (i ? QStringLiteral(",") : QString()) + Membro(campos[i], s)
                                : Peca(campos[i], s, tipo, i == 0);
            arquivo += json ? QStringLiteral("}") : QStringLiteral("\r\n");
        }
        sqlite3_reset(s);
        if (json)
            arquivo += QStringLiteral("]\r\n");
        // One byte a character, so "ç" takes one byte and not the two of UTF-8. The JSON kind is
        // ASCII by now and is not changed by this.
        return arquivo.toLatin1();
    }

    BareStmt Pedidos_, Preferencias_, Layout_, Campos_, Dados_;
};

// Each file of `pasta` by its name, with its bytes.
std::map<QString, QByteArray> ArquivosDe(const QString &pasta)
{
    // Keyed by name, so the order in which the folder lists its files plays no part in the
    // comparison. A file that cannot be opened is left out.
    std::map<QString, QByteArray> arquivos;
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            arquivos[nome] = f.readAll();
    }
    return arquivos;
}

// As in the warehouse world, the data is built first, then ours and the floor's run once each
// before any timing.
struct MundoArquivoExpedicao : MundoDoBench
{
    DadosArquivoExpedicao dados;
    // Whether the floor, run once before any timing, writes ours.
    bool PisoIgual = false;
    MundoArquivoExpedicao()
    {
        // Made before the window is used, as the folder is what the dialog answers with.
        QDir().mkpath(ExpedicaoPasta);
        GeraArquivosExpedicao();
        ArquivosExpedicaoBare(dados.db.session().handle()).Run();
        const auto nossos = ArquivosDe(ExpedicaoPasta), doPiso = ArquivosDe(ExpedicaoPastaBare);
        // Asking for one file per order keeps two empty folders from passing as equal. Unlike the
        // warehouse file these are compared byte for byte, so the boxes must also come in the same
        // order on both sides.
        PisoIgual = int(nossos.size()) == ExpedicaoPedidos && nossos == doPiso;
        // Both maps must hold something before their first entries are printed, as begin() of an
        // empty one must not be dereferenced.
        if (!PisoIgual && !nossos.empty() && !doPiso.empty())
            std::fprintf(stderr, "shipping files: ours and the floor's differ\n%.600s\n---\n%.600s\n",
                         nossos.begin()->second.constData(), doPiso.begin()->second.constData());
        ResumoDosMundos.push_back("the shipping files: " + std::to_string(ExpedicaoPedidos) + " orders, " +
                                  std::to_string(ExpedicaoCaixas) + " boxes of 15 fields");
    }
    ~MundoArquivoExpedicao() override
    {
        QDir(ExpedicaoPasta).removeRecursively();
        QDir(ExpedicaoPastaBare).removeRecursively();
    }
};

// Each iteration opens and closes the window as well, so that cost is part of the measured time.
// The same names are written again, so the folder does not grow from one iteration to the next.
void ArquivosExpedicaoGerados(benchmark::State &state)
{
    MundoDe<MundoArquivoExpedicao>();
    for (auto _ : state)
        GeraArquivosExpedicao();
    if (QDir(ExpedicaoPasta).entryList(QDir::Files).size() != ExpedicaoPedidos)
        state.SkipWithError("not every order has its file");
}
BOLETIM_BENCHMARK("manifests", ArquivosExpedicaoGerados)->Unit(benchmark::kMillisecond);

void ArquivosExpedicaoNoSQLite(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoArquivoExpedicao>();
    // The same gate as for the warehouse floor: without equal files there is no timing.
    if (!mundo.PisoIgual) {
        state.SkipWithError("the floor's files differ from ours");
        return;
    }
    // Its five statements are prepared here, before the loop, and reused by every iteration.
    const ArquivosExpedicaoBare piso(mundo.dados.db.session().handle());
    int arquivos = 0;
    for (auto _ : state)
        arquivos = piso.Run();
    if (arquivos != ExpedicaoPedidos)
        state.SkipWithError("the floor did not write every order's file");
}
BOLETIM_BENCHMARK("manifests", ArquivosExpedicaoNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDosArquivosDeExpedicao(const RatioReporter &r)
{
    // Named after the benchmark functions above, as in RazoesDosArquivosDoRomaneio, and to be kept
    // in step with them.
    r.PrintRatio("shipping files of the orders against the same written for SQLite",
                 "ArquivosExpedicaoGerados", {"ArquivosExpedicaoNoSQLite"}, 1.5);
    r.PrintTime("shipping files of the orders written", "ArquivosExpedicaoGerados", 1000);
}
