// The files of a warehouse storage shipment, in the manifests' bench
// executable: the export of a shipment of BOLETIM_BENCH_SHIPMENT_BOXES boxes
// (20,000 unless set) on 200 items — in one unit, its rows inserted one by
// one and its default-layout file written and kept; the floor's rows and
// file checked against ours first — and the import of the return file
// of those boxes (one line of an unknown box more, so the shipment stays
// divergent and every run imports anew), each against the same work on
// SQLite with its statements prepared once (keys counted on from the
// table's highest instead of the sequences, the product-code order sorted
// in the floor's own code).

#include "BenchManifestos.h"

#include "RemessaExportacao.h"
#include "RemessaRetorno.h"

#include "TField.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Best a multiple of the 200 items. The boxes are dealt round the items, but each item's shipped
// quantity is the whole quotient. With 20,100 boxes the items would declare 200 * 100 = 20,000
// while 20,100 come back, and both totals would diverge.
const int RemessaCaixas = BenchSize("BOLETIM_BENCH_SHIPMENT_BOXES", 20000);
constexpr int RemessaItens = 200;
constexpr double RemessaBench = 972900;
constexpr int RemessaPrimeiroProduto = 972001;
// Item keys are this number times ten plus the index, so they run from 97280010 to 97280209.
constexpr int RemessaPedido = 9728001;

// The one shipment the benches work on, with everything both sides read: the warehouse and its
// return layout, products, an order with one item per product, and the boxes of those items. Keys
// are set by hand so the floor's SQL and the checks can rely on them.
struct DadosRemessaExportacao : BenchDatabase
{
    DadosRemessaExportacao()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        // Only the return layout is given. With no ID_LAYOUT_INTEGRACAO_REMESSA, the floor's join
        // on that column finds no field, which is why its export writes the default line.
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(972)},
                                                   {"NOME", text("Armazém do bench")},
                                                   {"FORMA_INTEGRACAO", text("A")},
                                                   {"ID_LAYOUT_INTEGRACAO_RETORNO", num(972)}});
        // The query behind the return layout renames PESO to PESO_LIQUIDO, the name of the
        // layout's weight field. The floor's own reference query reads the same four values.
        db.insert("TELVO_VEN.LAYOUT_IMP_REGISTRO",
                  {{"ID_LAYOUT_IMP_REGISTRO", num(972)},
                   {"ID_LAYOUT_IMP", num(972)},
                   {"SQL_ATUALIZACAO", text("SELECT E.ID_REMESSA_ARMAZENAGEM_EXP, "
                                            "E.ID_REMESSA_ARMAZENAGEM_ITEM, E.CODIGO_BARRA, E.PESO "
                                            "PESO_LIQUIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E "
                                            "WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM")}});
        // Positions count from 1: the bar code takes characters 1 to 20 and the weight 21 to 30.
        // RetornoDasCaixas must write lines of exactly these 30 characters.
        db.insert("TELVO_VEN.LAYOUT_IMP_CAMPO", {{"ID_LAYOUT_IMP_CAMPO", num(9721)},
                                                 {"ID_LAYOUT_IMP_REGISTRO", num(972)},
                                                 {"NOME", text("CODIGO_BARRA")},
                                                 {"TIPO", text("T")},
                                                 {"TAMANHO", num(20)},
                                                 {"POSICAO_INICIAL", num(1)}});
        db.insert("TELVO_VEN.LAYOUT_IMP_CAMPO", {{"ID_LAYOUT_IMP_CAMPO", num(9722)},
                                                 {"ID_LAYOUT_IMP_REGISTRO", num(972)},
                                                 {"NOME", text("PESO_LIQUIDO")},
                                                 {"TIPO", text("N")},
                                                 {"TAMANHO", num(10)},
                                                 {"POSICAO_INICIAL", num(21)}});
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO"},
                      RemessaItens, [](int i) {
                          // Codes fall while the product keys rise, from P900 down to P701, so the
                          // order by code digits is the reverse of the insertion order and the
                          // sort has real work to do.
                          return testdb::Row{num(RemessaPrimeiroProduto + i),
                                             text("P" + std::to_string(900 - i)),
                                             text("Corte " + std::to_string(i))};
                      });
        db.insert(
            "TELVO_VEN.PEDIDO",
            {{"SEQUENCIAL_PEDIDO", num(RemessaPedido)}, {"CODIGO_EMPRESA", num(1)}, {"SITUACAO", text("F")}});
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO"}, RemessaItens,
                      [](int i) {
                          return testdb::Row{num(RemessaPedido * 10.0 + i), num(RemessaPedido),
                                             num(RemessaPrimeiroProduto + i)};
                      });
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(RemessaBench)},
                                                    {"ID_ARMAZEM_EXPORTACAO", num(972)},
                                                    {"CODIGO_EMPRESA_ARMAZENAGEM", num(1)},
                                                    {"SEQUENCIAL_PEDIDO", num(RemessaPedido)},
                                                    {"TIPO_REMESSA", num(0)},
                                                    {"SITUACAO", text("E")}});
        // With the default sizes each item declares 20,000 / 200 = 100 boxes weighing 100 * 12.5 =
        // 1,250, so a complete return matches both totals.
        const int porItem = RemessaCaixas / RemessaItens;
        db.insertRows("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM",
                      {"ID_REMESSA_ARMAZENAGEM_ITEM", "ID_REMESSA_ARMAZENAGEM", "SEQUENCIAL_PRODUTO",
                       "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_EXPEDIDO", "PESO_EXPEDIDO"},
                      RemessaItens, [porItem](int i) {
                          return testdb::Row{num(972000 + i),
                                             num(RemessaBench),
                                             num(RemessaPrimeiroProduto + i),
                                             num(RemessaPedido * 10.0 + i),
                                             num(porItem),
                                             num(porItem * 12.5)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA",
                       "PESO", "QUANTIDADE", "DATA_PRODUCAO", "DATA_VALIDADE"},
                      RemessaCaixas, [](int j) {
                          // Round robin: item 0 gets boxes 0, 200, 400 and so on. This matches the
                          // order item and the product of the same index, which the export joins
                          // on.
                          const int item = j % RemessaItens;
                          // Box numbers start at 7200000000, beyond a 32-bit int, hence the sum in
                          // double. Written without decimals, the number is also the bar code that
                          // the return file carries.
                          return testdb::Row{num(97200000 + j),
                                             num(RemessaPedido * 10.0 + item),
                                             num(RemessaPrimeiroProduto + item),
                                             num(7200000000.0 + j),
                                             num(12.5),
                                             num(1),
                                             dbserver::Value::fromDate(45410),
                                             dbserver::Value::fromDate(45500)};
                      });
        // Exactly one entry lot per box. The floor's export joins through ID_ITEM_PEDIDO_LOTE, so
        // a second one would export the box twice and a missing one would drop it.
        db.insertRows(
            "TELVO_PCP.LOTE_ENTRADA",
            {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "ID_ITEM_PEDIDO_LOTE", "PESO", "TARA_CAIXA", "QUANTIDADE"},
            RemessaCaixas, [](int j) {
                return testdb::Row{
                    num(97200000 + j), num(7200000000.0 + j), num(97200000 + j), num(12.5), num(0.5), num(4)};
            });
        Conecta();
    }
};

// Callbacks that do nothing, so neither the export nor the import spends measured time on showing
// progress.
const remessa::Acompanhamento SemAcompanhamento{[](const QString &) {}, [](int) {}, [] {}};

// What OK of the export dialog does when the data is due.
void Exporta()
{
    remessa::GeraDadosRemessa(RemessaBench, SemAcompanhamento);
}

// The return of every exported box, and one box the shipment never had.
QStringList RetornoDasCaixas()
{
    // Lines follow the box numbers, not the order of the export, so every match has to be made by
    // bar code.
    QStringList linhas;
    for (int j = 0; j < RemessaCaixas; ++j)
        linhas << QString::number(7200000000LL + j).leftJustified(20) +
                      QStringLiteral("12.5").rightJustified(10);
    // The line has the right width and a number outside the exported range, so it yields exactly
    // one divergence: the unknown bar code. It is never added to an item, so the totals still
    // agree.
    linhas << QStringLiteral("9999999999").leftJustified(20) + QStringLiteral("1").rightJustified(10);
    return linhas;
}

// What OK of the import dialog does once the file is read.
int Importa(const QStringList &linhas)
{
    // Results of the previous run are cleared as part of the measured work, as the floor does in
    // its first unit.
    remessa::LimpaConferencia(RemessaBench);
    return remessa::ImportaRetorno(RemessaBench, linhas, SemAcompanhamento).divergencias;
}

// The data and the return lines are built once, outside any timed loop, and used by both sides.
// The export must run before the import, as the import looks its lines up among the exported rows.
struct MundoRemessaExportacao : MundoDoBench
{
    DadosRemessaExportacao dados;
    QStringList retorno = RetornoDasCaixas();
    MundoRemessaExportacao()
    {
        // In transit, for the export benches to run first.
        dados.db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'T'");
        ResumoDosMundos.push_back("the warehouse shipment files: " + std::to_string(RemessaCaixas) +
                                  " boxes");
    }
    // The connection of the same session the data was written through, so the floor works on the
    // very rows ours does. It is borrowed: the session keeps it.
    sqlite3 *Handle() { return dados.db.session().handle(); }
};

// ---- the same work on SQLite, each statement prepared once

// A statement run to its end with its rows ignored; answers the first
// column of its first row as a number.
double Passo(sqlite3_stmt *s)
{
    // Stays 0 when the statement gives no row, as with BEGIN, an update or an insert.
    double primeiro = 0;
    int passo = sqlite3_step(s);
    // The value is taken before stepping on, since the next step invalidates the current row.
    if (passo == SQLITE_ROW)
        primeiro = sqlite3_column_double(s, 0);
    while (passo == SQLITE_ROW)
        passo = sqlite3_step(s);
    // The reset makes the statement ready to run again but keeps its bindings, so a shipment id
    // bound once in a constructor serves every run.
    sqlite3_reset(s);
    if (passo != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    return primeiro;
}

std::string TextoDaColuna(sqlite3_stmt *s, int c)
{
    // The text is asked for before its length: the call may convert the value, and
    // sqlite3_column_bytes then counts the converted bytes. NULL becomes an empty string.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, c))) : std::string();
}

// A whole number appended as "%0*.0f" writes it: zeros after the sign up to
// `largura` characters.
void AcrescentaInteiro(std::string &destino, double n, std::size_t largura = 0)
{
    // Room for any finite double: the largest has 309 digits, and one more character is needed for
    // the sign.
    char s[320];
    const char *fim = std::to_chars(s, s + sizeof s, n, std::chars_format::fixed, 0).ptr;
    // The sign counts towards the width but is written first, so the zeros fall between it and the
    // digits: -5 to a width of 4 gives -005, and 125000 to a width of 14 gives 00000000125000.
    const std::size_t tamanho = std::size_t(fim - s), sinal = s[0] == '-' ? 1 : 0;
    destino.append(s, sinal);
    if (tamanho < largura)
        destino.append(largura - tamanho, '0');
    destino.append(s + sinal, tamanho - sinal);
}

// A whole number as the file and the bar code write it.
std::string Inteiro(double n)
{
    std::string texto;
    AcrescentaInteiro(texto, n);
    return texto;
}

// A text appended cut to `corte` bytes (none when 0) and padded with
// blanks to `largura`.
void AcrescentaTexto(std::string &destino, sqlite3_stmt *s, int c, std::size_t largura, std::size_t corte = 0)
{
    // The view points into SQLite's own buffer, good only until the statement moves on, so it is
    // copied into the line before returning. Sizes are in bytes, so an accented UTF-8 letter
    // counts for more than one.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    std::string_view texto =
        t ? std::string_view(t, std::size_t(sqlite3_column_bytes(s, c))) : std::string_view();
    if (corte && texto.size() > corte)
        texto = texto.substr(0, corte);
    destino += texto;
    // A text already longer than the width is left whole; only `corte` shortens it.
    if (texto.size() < largura)
        destino.append(largura - texto.size(), ' ');
}

// A day number of the database appended as DD/MM/YYYY; nothing for NULL.
void AcrescentaDia(std::string &destino, sqlite3_stmt *s, int c)
{
    if (sqlite3_column_type(s, c) == SQLITE_NULL)
        return;
    // The database counts days from 1899-12-30, 25,569 days before 1970.
    const std::chrono::year_month_day dia{
        std::chrono::sys_days{std::chrono::days{std::int64_t(sqlite3_column_double(s, c)) - 25569}}};
    // For example, day 45410 less 25569 is day 19841 of the Unix count, written as 28/04/2024. The
    // remainder keeps the year to four digits.
    const unsigned d = unsigned(dia.day()), m = unsigned(dia.month()), a = unsigned(int(dia.year())) % 10000;
    const char texto[] = {char('0' + d / 10),   char('0' + d % 10),       '/',
                          char('0' + m / 10),   char('0' + m % 10),       '/',
                          char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10),
                          char('0' + a % 10)};
    // The array has no terminator, so its size is exactly the ten characters of the date.
    destino.append(texto, sizeof texto);
}

// The shipment's state, re-checked at the start of each unit.
const char *const SituacaoSql =
    R"(SELECT SITUACAO FROM "TELVO_VEN.REMESSA_ARMAZENAGEM" WHERE ID_REMESSA_ARMAZENAGEM = ?1)";

// The layout's fields of the warehouse behind the shipment; `coluna` names
// the shipment's or the return's layout.
std::string CamposSql(const char *coluna)
{
    // A column name cannot be a bound parameter, so it is joined into the text; callers pass
    // literals only. The inner joins give no row when the warehouse has no layout in that column.
    return std::string(R"(SELECT C.NOME, C.TIPO, C.FORMATO, C.TAMANHO, C.POSICAO_INICIAL, G.SQL_ATUALIZACAO
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM" R
  JOIN "TELVO_VEN.ARMAZEM_EXPORTACAO" A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
  JOIN "TELVO_VEN.LAYOUT_IMP_REGISTRO" G ON G.ID_LAYOUT_IMP = A.)") +
           coluna + R"(
  JOIN "TELVO_VEN.LAYOUT_IMP_CAMPO" C ON C.ID_LAYOUT_IMP_REGISTRO = G.ID_LAYOUT_IMP_REGISTRO
 WHERE R.ID_REMESSA_ARMAZENAGEM = ?1
 ORDER BY C.POSICAO_INICIAL, C.ID_LAYOUT_IMP_CAMPO)";
}

// The export, in one unit as ours: the state checked, the rows deleted,
// the boxes read and inserted one by one, the default line of each row
// written to a file read back and kept with the shipment.
class ExportacaoBare
{
public:
    // Everything is prepared here, outside the timed loop. BEGIN IMMEDIATE takes the write lock at
    // once instead of at the first write.
    explicit ExportacaoBare(sqlite3 *h)
        : Inicia_(PreparaBare(h, "BEGIN IMMEDIATE")), Confirma_(PreparaBare(h, "COMMIT")),
          Situacao_(PreparaBare(h, SituacaoSql)),
          Exclui_(PreparaBare(h, R"(DELETE FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA"
 WHERE ID_REMESSA_ARMAZENAGEM = ?1)")),
          Campos_(PreparaBare(h, CamposSql("ID_LAYOUT_INTEGRACAO_REMESSA").c_str())),
          Caixas_(PreparaBare(
              h, R"(SELECT I.ID_REMESSA_ARMAZENAGEM_ITEM, L.ID_ITEM_PEDIDO_LOTE, PR.CODIGO_PRODUTO,
       L.NUMERO_CAIXA, L.DATA_PRODUCAO, L.DATA_VALIDADE, LE.PESO, L.QUANTIDADE
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM" I
  JOIN "TELVO_VEN.ITEM_PEDIDO_LOTE" L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
  JOIN "TELVO_PCP.LOTE_ENTRADA" LE ON LE.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE
  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
 WHERE I.ID_REMESSA_ARMAZENAGEM = ?1)")),
          UltimaChave_(PreparaBare(
              h,
              R"(SELECT IFNULL(MAX(ID_REMESSA_ARMAZENAGEM_EXP), 0) FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA")")),
          Insere_(PreparaBare(h, R"(INSERT INTO "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA"
  (ID_REMESSA_ARMAZENAGEM_EXP, ID_REMESSA_ARMAZENAGEM_ITEM, ID_REMESSA_ARMAZENAGEM, ID_ITEM_PEDIDO_LOTE_ORIGEM,
   CODIGO_PRODUTO, CODIGO_BARRA, DATA_PRODUCAO, DATA_VENCIMENTO, PESO, QUANTIDADE, PALETE, LOTE_ENVIADO,
   CONFERIDO)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0, '0', 0))")),
          Linhas_(PreparaBare(h, R"(SELECT ID_REMESSA_ARMAZENAGEM_EXP, ID_REMESSA_ARMAZENAGEM_ITEM,
       ID_REMESSA_ARMAZENAGEM, ID_ITEM_PEDIDO_LOTE_VENDA, CODIGO_PRODUTO, CODIGO_BARRA, DATA_PRODUCAO,
       DATA_VENCIMENTO, PESO, PALETE, LOTE_ENVIADO
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA"
 WHERE ID_REMESSA_ARMAZENAGEM = ?1
 ORDER BY ID_REMESSA_ARMAZENAGEM_EXP)")),
          Guarda_(
              PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM" SET ARQUIVO_GERADO = ?2, SITUACAO = 'T'
 WHERE ID_REMESSA_ARMAZENAGEM = ?1)"))
    {
        // The statements whose first parameter is the shipment are bound once for good. Insere_ is
        // left out because its first parameter is the new row's key, and UltimaChave_ takes none.
        for (sqlite3_stmt *s :
             {Situacao_.get(), Exclui_.get(), Campos_.get(), Caixas_.get(), Linhas_.get(), Guarda_.get()})
            sqlite3_bind_double(s, 1, RemessaBench);
    }

    // The order matters: old rows go before the new ones are inserted, and the file is made from
    // the rows just inserted. All of it lies between BEGIN and COMMIT, so the rows, the stored
    // file and the state 'T' appear together.
    void Run() const
    {
        Passo(Inicia_.get());
        const std::string situacao = Situacao();
        // 'T' is accepted besides 'E' because each run leaves the shipment in 'T' and the next one
        // has to start from there. A shipment not found answers an empty state and also stops
        // here.
        if (situacao != "E" && situacao != "T")
            throw std::runtime_error("the floor's shipment is neither expedited nor in transit");
        Passo(Exclui_.get());
        // The fields are read only for the cost of the query; with no shipment layout on this
        // warehouse there are none, and the default line is used.
        Passo(Campos_.get());
        InsereCaixas();
        const std::string caminho = TemporarioDoProcesso(QStringLiteral("RemessaBare.TXT")).toStdString();
        SubstituiArquivoBare(caminho, Arquivo());
        // The stored bytes are those read back from the file, not the string in memory, so the
        // reading is part of the cost.
        const std::string lido = Le(caminho);
        // SQLITE_STATIC makes no copy: `lido` has to stay alive and unchanged until the update
        // below has run.
        sqlite3_bind_text(Guarda_.get(), 2, lido.data(), int(lido.size()), SQLITE_STATIC);
        Passo(Guarda_.get());
        Passo(Confirma_.get());
    }

private:
    // `valores` holds copies made by sqlite3_value_dup, which nothing here frees by itself:
    // whoever takes the boxes from LeCaixas must free them, as InsereCaixas does.
    struct Caixa
    {
        double ordem, lote;
        std::vector<sqlite3_value *> valores;
    };

    std::string Situacao() const
    {
        sqlite3_stmt *s = Situacao_.get();
        const std::string situacao = sqlite3_step(s) == SQLITE_ROW ? TextoDaColuna(s, 0) : std::string();
        sqlite3_reset(s);
        return situacao;
    }

    // The boxes by the digits of the product code as a number, then by lot.
    std::vector<Caixa> LeCaixas() const
    {
        sqlite3_stmt *s = Caixas_.get();
        std::vector<Caixa> caixas;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Only the digits count: P900 sorts as 900. A code with no digit at all becomes 0 and
            // sorts first.
            std::string digitos;
            for (char c : TextoDaColuna(s, 2))
                if (c >= '0' && c <= '9')
                    digitos += c;
            Caixa c{std::strtod(digitos.c_str(), nullptr), sqlite3_column_double(s, 1), {}};
            // A column's value is valid only until the next step, so each one is duplicated to
            // outlive the read. The indexes follow the SELECT: 0 item, 1 lot, 2 code, 3 box
            // number, 4 and 5 dates, 6 weight, 7 quantity.
            for (int i = 0; i < 8; ++i)
                c.valores.push_back(sqlite3_value_dup(sqlite3_column_value(s, i)));
            caixas.push_back(std::move(c));
        }
        sqlite3_reset(s);
        // Lot keys are unique, so ties on the code are always settled and the order is the same on
        // every run. The comparison with ours depends on this, since rows are matched by position.
        std::sort(caixas.begin(), caixas.end(), [](const Caixa &a, const Caixa &b) {
            return a.ordem != b.ordem ? a.ordem < b.ordem : a.lote < b.lote;
        });
        return caixas;
    }

    void InsereCaixas() const
    {
        // Read after the shipment's rows were deleted, so numbering goes on from what is left, or
        // from 1 in an empty table. These keys may differ from ours, which is why
        // ExportacaoGuardada leaves them out.
        double chave = Passo(UltimaChave_.get());
        sqlite3_stmt *s = Insere_.get();
        for (Caixa &c : LeCaixas()) {
            sqlite3_bind_double(s, 1, ++chave);
            sqlite3_bind_value(s, 2, c.valores[0]);
            sqlite3_bind_double(s, 3, RemessaBench);
            sqlite3_bind_value(s, 4, c.valores[1]);
            sqlite3_bind_value(s, 5, c.valores[2]);
            // The box number is stored as text without decimals, 7200000000 for the first box, the
            // form in which the return file is looked up.
            const std::string barra = Inteiro(sqlite3_value_double(c.valores[3]));
            sqlite3_bind_text(s, 6, barra.data(), int(barra.size()), SQLITE_TRANSIENT);
            // Columns 4 to 7 go to parameters 7 to 10: production date, expiry date, weight and
            // quantity.
            for (int i = 4; i < 8; ++i)
                sqlite3_bind_value(s, i + 3, c.valores[std::size_t(i)]);
            if (sqlite3_step(s) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
            sqlite3_reset(s);
            // Ends the ownership begun in LeCaixas, one box at a time, once its row is in.
            for (sqlite3_value *v : c.valores)
                sqlite3_value_free(v);
        }
    }

    // The default line of each row: numbers as text, code and bar code
    // padded, dates, weight in ten-thousandths, pallet and lot padded.
    std::string Arquivo() const
    {
        sqlite3_stmt *s = Linhas_.get();
        std::string arquivo;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // These four have no fixed width, and a NULL leaves nothing in the line, not even
            // blanks. The sale lot is such a case, as the insert above does not fill it.
            for (int c = 0; c < 4; ++c)
                if (sqlite3_column_type(s, c) != SQLITE_NULL)
                    AcrescentaInteiro(arquivo, sqlite3_column_double(s, c));
            // The code is cut and padded to 20 bytes; the bar code below is only padded to 50, so
            // a longer one would widen the line.
            AcrescentaTexto(arquivo, s, 4, 20, 20);
            AcrescentaTexto(arquivo, s, 5, 50);
            AcrescentaDia(arquivo, s, 6);
            AcrescentaDia(arquivo, s, 7);
            // 12.5 becomes 125000, written in 14 characters as 00000000125000. Pallet 0 becomes
            // fifteen zeros.
            AcrescentaInteiro(arquivo, sqlite3_column_double(s, 8) * 10000, 14);
            AcrescentaInteiro(arquivo, sqlite3_column_double(s, 9), 15);
            // The lot is padded on the right with zeros, not blanks.
            const std::size_t inicio = arquivo.size();
            // The cut to 20 bytes also guards the next line: the subtraction is unsigned and would
            // wrap round if more had been appended. The inserted lot '0' ends as twenty zeros.
            AcrescentaTexto(arquivo, s, 10, 0, 20);
            arquivo.append(20 - (arquivo.size() - inicio), '0');
            arquivo += "\r\n";
        }
        sqlite3_reset(s);
        return arquivo;
    }

    // Opened in binary so the line ends are kept as written. A file that cannot be opened gives an
    // empty text.
    static std::string Le(const std::string &caminho)
    {
        std::string bytes;
        if (std::FILE *f = std::fopen(caminho.c_str(), "rb")) {
            char bloco[1 << 16];
            for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, f)) > 0;)
                bytes.append(bloco, n);
            std::fclose(f);
        }
        return bytes;
    }

    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says; keep the two in step.
    BareStmt Inicia_, Confirma_, Situacao_, Exclui_, Campos_, Caixas_, UltimaChave_, Insere_, Linhas_,
        Guarda_;
};

// The import: the layout and the exported boxes read, the shipment's
// results cleared in their own unit; then in one unit every line checked
// against its box by bar code, its item and box marked, the unknown box
// recorded, the totals compared and the file kept with the new state.
class ImportacaoBare
{
public:
    // In the statement that inserts a divergence the shipment is ?1 although the key comes first
    // in the row, so the loop in the body can bind it like the others.
    explicit ImportacaoBare(sqlite3 *h)
        : Inicia_(PreparaBare(h, "BEGIN")), Confirma_(PreparaBare(h, "COMMIT")),
          Situacao_(PreparaBare(h, SituacaoSql)),
          Campos_(PreparaBare(h, CamposSql("ID_LAYOUT_INTEGRACAO_RETORNO").c_str())),
          Referencias_(PreparaBare(h, R"(SELECT E.ID_REMESSA_ARMAZENAGEM_EXP, E.ID_REMESSA_ARMAZENAGEM_ITEM,
       E.CODIGO_BARRA, E.PESO
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA" E WHERE E.ID_REMESSA_ARMAZENAGEM = ?1)")),
          LimpaDivergencias_(PreparaBare(
              h, R"(DELETE FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_DIV" WHERE ID_REMESSA_ARMAZENAGEM = ?1)")),
          LimpaItens_(PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"
   SET PESO_CONFERIDO = 0, CAIXA_CONFERIDO = 0 WHERE ID_REMESSA_ARMAZENAGEM = ?1)")),
          LimpaCaixas_(PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA" SET CONFERIDO = 0
 WHERE ID_REMESSA_ARMAZENAGEM = ?1)")),
          UltimaDivergencia_(PreparaBare(
              h,
              R"(SELECT IFNULL(MAX(ID_REMESSA_ARMAZENAGEM_DIV), 0) FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_DIV")")),
          Divergencia_(PreparaBare(h, R"(INSERT INTO "TELVO_VEN.REMESSA_ARMAZENAGEM_DIV"
  (ID_REMESSA_ARMAZENAGEM_DIV, ID_REMESSA_ARMAZENAGEM, TIPO, DIVERGENCIA) VALUES (?2, ?1, ?3, ?4))")),
          Soma_(PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"
   SET PESO_CONFERIDO = IFNULL(PESO_CONFERIDO, 0) + ?1, CAIXA_CONFERIDO = IFNULL(CAIXA_CONFERIDO, 0) + 1
 WHERE ID_REMESSA_ARMAZENAGEM_ITEM = ?2)")),
          Caixa_(PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA" SET CONFERIDO = ?1
 WHERE ID_REMESSA_ARMAZENAGEM_EXP = ?2)")),
          Totais_(
              PreparaBare(h, R"(SELECT IFNULL(SUM(CAIXA_CONFERIDO), 0), IFNULL(SUM(QUANTIDADE_EXPEDIDO), 0),
       IFNULL(SUM(PESO_CONFERIDO), 0), IFNULL(SUM(PESO_EXPEDIDO), 0),
       (SELECT COUNT(*) FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_DIV" D WHERE D.ID_REMESSA_ARMAZENAGEM = ?1)
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM" WHERE ID_REMESSA_ARMAZENAGEM = ?1)")),
          Guarda_(PreparaBare(h, R"(UPDATE "TELVO_VEN.REMESSA_ARMAZENAGEM"
   SET ARQUIVO_CONFERENCIA = ?2, SITUACAO = ?3 WHERE ID_REMESSA_ARMAZENAGEM = ?1)"))
    {
        // Soma_ and Caixa_ are left out, as their first parameter is a weight or a flag that
        // changes with each line.
        for (sqlite3_stmt *s :
             {Situacao_.get(), Campos_.get(), Referencias_.get(), LimpaDivergencias_.get(), LimpaItens_.get(),
              LimpaCaixas_.get(), Divergencia_.get(), Totais_.get(), Guarda_.get()})
            sqlite3_bind_double(s, 1, RemessaBench);
    }

    // Answers the divergences found.
    int Run(const QStringList &linhas)
    {
        // The old divergences must be gone before the second unit: ConfereTotais counts every one
        // on the shipment, so leftovers would be counted again.
        Unidade([&] {
            for (sqlite3_stmt *s : {LimpaDivergencias_.get(), LimpaItens_.get(), LimpaCaixas_.get()})
                Passo(s);
        });
        LeLayout();
        LeReferencias();
        int divergencias = 0;
        Unidade([&] {
            // The highest key is read once, after the clearing, and Registra counts on from it.
            Chave_ = Passo(UltimaDivergencia_.get());
            // A separate pass, so divergences of width get lower keys than those found line by
            // line. A line of the wrong width is not dropped: it still goes through ConfereLinha.
            for (const QString &l : linhas)
                if (l.size() != Largura_)
                    Registra("O", "A Linha não possui os caracteres do layout.");
            for (const QString &l : linhas)
                ConfereLinha(l);
            divergencias = ConfereTotais();
            // Each line ends in CR LF, the last one too, as the stored file is compared with ours
            // byte by byte.
            const std::string texto = linhas.join(QStringLiteral("\r\n")).toStdString() + "\r\n";
            sqlite3_bind_text(Guarda_.get(), 2, texto.data(), int(texto.size()), SQLITE_STATIC);
            // One divergence of any kind is enough for 'D'. The unknown box makes this the outcome
            // of every run here.
            sqlite3_bind_text(Guarda_.get(), 3, divergencias ? "D" : "F", 1, SQLITE_STATIC);
            Passo(Guarda_.get());
        });
        return divergencias;
    }

private:
    // The weight stays as the text the database gave and becomes a number only when a line is
    // checked against it.
    struct Referencia
    {
        std::string peso;
        double caixa, item;
    };

    void Unidade(const std::function<void()> &passos)
    {
        Passo(Inicia_.get());
        // The state is read for its cost only; unlike the export, the answer is not checked.
        Passo(Situacao_.get());
        passos();
        Passo(Confirma_.get());
    }

    void LeLayout()
    {
        sqlite3_stmt *s = Campos_.get();
        // Run reads the layout anew each time, so the width is summed again from zero; otherwise a
        // second run would expect 60 characters instead of 30.
        Largura_ = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Any field other than CODIGO_BARRA is taken for the weight, which holds because the
            // seeded layout has just these two.
            const std::string nome = TextoDaColuna(s, 0);
            // The start is turned from 1-based to the 0-based index QString::mid wants: 1 becomes
            // 0 and 21 becomes 20.
            const int tamanho = sqlite3_column_int(s, 3), inicio = sqlite3_column_int(s, 4);
            Largura_ += tamanho;
            (nome == "CODIGO_BARRA" ? Barra_ : Peso_) = {inicio - 1, tamanho};
        }
        sqlite3_reset(s);
    }

    void LeReferencias()
    {
        sqlite3_stmt *s = Referencias_.get();
        // Needed before refilling: emplace keeps the entry already there, so boxes of an earlier
        // run would stay with their old keys. For the same reason, the first of two rows with one
        // bar code wins.
        Indice_.clear();
        while (sqlite3_step(s) == SQLITE_ROW)
            Indice_.emplace(TextoDaColuna(s, 2), Referencia{TextoDaColuna(s, 3), sqlite3_column_double(s, 0),
                                                            sqlite3_column_double(s, 1)});
        sqlite3_reset(s);
    }

    void ConfereLinha(const QString &linha)
    {
        // The padding has to go, since the index holds the bare bar code.
        const std::string barra = linha.mid(Barra_.first, Barra_.second).trimmed().toStdString();
        const auto ref = Indice_.find(barra);
        // An unknown box touches no item and no exported row; only its divergence is left.
        if (ref == Indice_.end()) {
            Registra("A", "Código de Barra não localizado no Arquivo de Exportação.");
            return;
        }
        bool lido = false;
        const double peso = linha.mid(Peso_.first, Peso_.second).trimmed().toDouble(&lido);
        // Compared exactly, without tolerance: both sides are parsed from decimal text, and 12.5
        // has an exact double. A weight that cannot be read never agrees.
        const bool confere = lido && peso == std::strtod(ref->second.peso.c_str(), nullptr);
        if (!confere)
            Registra("O", "Campo Peso Líquido diferente do Peso do arquivo de Exportação.");
        // The box counts for its item even when the weight disagrees, with the weight that was
        // read, or 0 if unreadable. The difference then shows in the weight total as well.
        sqlite3_bind_double(Soma_.get(), 1, lido ? peso : 0);
        sqlite3_bind_double(Soma_.get(), 2, ref->second.item);
        Passo(Soma_.get());
        // The exported box is marked as checked only when its weight agreed.
        sqlite3_bind_int(Caixa_.get(), 1, confere ? 1 : 0);
        sqlite3_bind_double(Caixa_.get(), 2, ref->second.caixa);
        Passo(Caixa_.get());
    }

    void Registra(const char *tipo, const char *texto)
    {
        // The key grows before use, so the first divergence takes the one after the highest found.
        sqlite3_bind_double(Divergencia_.get(), 2, ++Chave_);
        // SQLITE_STATIC suits these because the callers pass string literals, which live as long
        // as the program.
        sqlite3_bind_text(Divergencia_.get(), 3, tipo, -1, SQLITE_STATIC);
        sqlite3_bind_text(Divergencia_.get(), 4, texto, -1, SQLITE_STATIC);
        Passo(Divergencia_.get());
    }

    int ConfereTotais()
    {
        sqlite3_stmt *t = Totais_.get();
        if (sqlite3_step(t) != SQLITE_ROW)
            throw std::runtime_error("no totals");
        // Includes the divergences this same unit has already inserted for single lines.
        int divergencias = sqlite3_column_int(t, 4);
        const bool caixas = sqlite3_column_double(t, 0) == sqlite3_column_double(t, 1);
        // Weights are compared as whole thousandths, so that rounding left by adding thousands of
        // doubles does not count as a difference.
        const bool pesos = std::llround(sqlite3_column_double(t, 2) * 1000) ==
                           std::llround(sqlite3_column_double(t, 3) * 1000);
        // All values were taken above, so the read is closed before Registra writes to the table
        // it counted.
        sqlite3_reset(t);
        for (bool confere : {caixas, pesos})
            if (!confere) {
                // Boxes and weights each add their own divergence with the same text. The count
                // was read before these inserts, so it is raised by hand.
                Registra("A", "Os totais expedidos não conferem com os conferidos.");
                ++divergencias;
            }
        return divergencias;
    }

    BareStmt Inicia_, Confirma_, Situacao_, Campos_, Referencias_, LimpaDivergencias_, LimpaItens_,
        LimpaCaixas_, UltimaDivergencia_, Divergencia_, Soma_, Caixa_, Totais_, Guarda_;
    std::unordered_map<std::string, Referencia> Indice_;
    // Start, counted from 0, and length of each field in the line.
    std::pair<int, int> Barra_{0, 0}, Peso_{0, 0};
    int Largura_ = 0;
    double Chave_ = 0;
};

// The shipment's exported rows (their key aside, each value as the engine
// quotes it, so a type counts) and its stored file with each line's key
// taken off its start; an empty text when a line does not start with its
// row's key.
std::string ExportacaoGuardada(sqlite3 *h)
{
    // quote() writes text in quotes and numbers bare, so '12' and 12 differ. It also turns NULL
    // into the word NULL; a bare NULL would make the whole concatenation NULL.
    const BareStmt linhas =
        PreparaBare(h, R"(SELECT ID_REMESSA_ARMAZENAGEM_EXP, quote(ID_REMESSA_ARMAZENAGEM_ITEM)
       || quote(ID_REMESSA_ARMAZENAGEM) || quote(ID_ITEM_PEDIDO_LOTE_ORIGEM) || quote(ID_ITEM_PEDIDO_LOTE_VENDA)
       || quote(CODIGO_PRODUTO) || quote(CODIGO_BARRA) || quote(DATA_PRODUCAO) || quote(DATA_VENCIMENTO)
       || quote(PESO) || quote(QUANTIDADE) || quote(PALETE) || quote(LOTE_ENVIADO) || quote(CONFERIDO)
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA" WHERE ID_REMESSA_ARMAZENAGEM = ?1
 ORDER BY ID_REMESSA_ARMAZENAGEM_EXP)");
    const BareStmt remessa = PreparaBare(
        h,
        R"(SELECT SITUACAO, ARQUIVO_GERADO FROM "TELVO_VEN.REMESSA_ARMAZENAGEM" WHERE ID_REMESSA_ARMAZENAGEM = ?1)");
    sqlite3_bind_double(linhas.get(), 1, RemessaBench);
    sqlite3_bind_double(remessa.get(), 1, RemessaBench);
    // No such shipment: the empty answer makes the comparison fail.
    if (sqlite3_step(remessa.get()) != SQLITE_ROW)
        return {};
    std::string guardada = TextoDaColuna(remessa.get(), 0) + "\n";
    const std::string arquivo = TextoDaColuna(remessa.get(), 1);
    std::size_t inicio = 0;
    while (sqlite3_step(linhas.get()) == SQLITE_ROW) {
        // The keys of the two sides differ, so each line has to begin with its own row's key,
        // which is cut off before comparing. This also proves that the lines stand in the order of
        // the rows.
        const std::string chave = Inteiro(sqlite3_column_double(linhas.get(), 0));
        const std::size_t fim = arquivo.find("\r\n", inicio);
        if (fim == std::string::npos || arquivo.compare(inicio, chave.size(), chave) != 0)
            return {};
        guardada += TextoDaColuna(linhas.get(), 1) + " " +
                    arquivo.substr(inicio + chave.size(), fim - inicio - chave.size()) + "\n";
        // Past the CR and LF, to the start of the next line.
        inicio = fim + 2;
    }
    // The file must end where the rows do; anything after the last row's line gives an empty
    // answer.
    return inicio == arquivo.size() ? guardada : std::string();
}

// Ours and the floor, run once each before any timing, leave the same rows
// and the same file.
bool ExportacoesIguais(MundoRemessaExportacao &mundo)
{
    // A static local runs the check once; both export benches then share the answer, whichever is
    // called first.
    static const bool iguais = [&] {
        Exporta();
        // Taken before the floor runs, since its export replaces these rows and this file.
        const std::string nossa = ExportacaoGuardada(mundo.Handle());
        ExportacaoBare(mundo.Handle()).Run();
        const std::string doPiso = ExportacaoGuardada(mundo.Handle());
        if (nossa.empty() || nossa != doPiso)
            std::fprintf(stderr, "export: ours and the floor's differ\n--- ours\n%.600s\n--- floor\n%.600s\n",
                         nossa.c_str(), doPiso.c_str());
        // Two empty answers would be equal, so an empty one is refused: it means the export could
        // not be read back.
        return !nossa.empty() && nossa == doPiso;
    }();
    return iguais;
}

void RemessaExportada(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    // Done before the timed loop. A floor that leaves other rows or another file would make the
    // ratio meaningless, so nothing is measured then.
    if (!ExportacoesIguais(mundo)) {
        state.SkipWithError("the floor's export differs from ours");
        return;
    }
    for (auto _ : state)
        Exporta();
    // The count covers the whole table, which holds this shipment only. It also shows that
    // repeated runs replace the rows instead of adding to them.
    if (mundo.dados.db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA") != RemessaCaixas)
        state.SkipWithError("the export does not hold a row per box");
}
// Both export benches are registered ahead of the import ones: an import leaves the shipment in
// 'D', which the floor's export refuses.
BOLETIM_BENCHMARK("manifests", RemessaExportada)->Unit(benchmark::kMillisecond);

void RemessaExportadaNoSQLite(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    if (!ExportacoesIguais(mundo)) {
        state.SkipWithError("the floor's export differs from ours");
        return;
    }
    // Built before the loop, so preparing the statements is not timed.
    const ExportacaoBare exportacao(mundo.Handle());
    for (auto _ : state)
        exportacao.Run();
    if (mundo.dados.db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA") != RemessaCaixas)
        state.SkipWithError("the floor does not hold a row per box");
}
BOLETIM_BENCHMARK("manifests", RemessaExportadaNoSQLite)->Unit(benchmark::kMillisecond);

// What an import leaves on the shipment: its state and stored file, the
// divergences' count and types (their texts aside: the floor's name no
// line), the boxes and weights checked.
std::string ConferenciaGuardada(sqlite3 *h)
{
    // With no divergence GROUP_CONCAT is NULL and so is the whole text, which reads as empty and
    // fails the comparison. With the default boxes the end tells of 1 divergence of type A, 20,000
    // boxes marked, and 20,000 boxes weighing 250,000 on the items.
    const BareStmt s = PreparaBare(h, R"(SELECT R.SITUACAO || ' ' || quote(R.ARQUIVO_CONFERENCIA)
       || (SELECT ' ' || COUNT(*) || ' ' || GROUP_CONCAT(TIPO, '') FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_DIV" D
            WHERE D.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM)
       || (SELECT ' ' || SUM(CONFERIDO) FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA" E
            WHERE E.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM)
       || (SELECT ' ' || SUM(CAIXA_CONFERIDO) || ' ' || SUM(PESO_CONFERIDO)
             FROM "TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM" I WHERE I.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM)
  FROM "TELVO_VEN.REMESSA_ARMAZENAGEM" R WHERE R.ID_REMESSA_ARMAZENAGEM = ?1)");
    sqlite3_bind_double(s.get(), 1, RemessaBench);
    return sqlite3_step(s.get()) == SQLITE_ROW ? TextoDaColuna(s.get(), 0) : std::string();
}

// Ours and the floor, run once each before any timing, leave the same
// reconciliation.
bool ImportacoesIguais(MundoRemessaExportacao &mundo, ImportacaoBare &piso)
{
    static const bool iguais = [&] {
        // Each side clears the results of the one before, so both start from the same exported
        // rows and ours must be read before the floor runs.
        Importa(mundo.retorno);
        const std::string nossa = ConferenciaGuardada(mundo.Handle());
        piso.Run(mundo.retorno);
        const std::string doPiso = ConferenciaGuardada(mundo.Handle());
        // The stored file fills most of these texts, so the message shows their last 300 bytes,
        // where the counts and sums are.
        if (nossa.empty() || nossa != doPiso)
            std::fprintf(stderr, "import: ours and the floor's differ\n--- ours\n%.300s\n--- floor\n%.300s\n",
                         nossa.substr(nossa.size() > 300 ? nossa.size() - 300 : 0).c_str(),
                         doPiso.substr(doPiso.size() > 300 ? doPiso.size() - 300 : 0).c_str());
        return !nossa.empty() && nossa == doPiso;
    }();
    return iguais;
}

void RetornoImportado(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    // The floor lives only as long as this if, so it is gone before the timing of ours starts. It
    // is run only if the comparison has not been made yet.
    if (ImportacaoBare piso(mundo.Handle()); !ImportacoesIguais(mundo, piso)) {
        state.SkipWithError("the floor's import differs from ours");
        return;
    }
    int divergencias = 0;
    for (auto _ : state)
        divergencias = Importa(mundo.retorno);
    // The unknown box only: every exported box came back.
    if (divergencias != 1)
        state.SkipWithError("the return does not match the exported boxes");
}
BOLETIM_BENCHMARK("manifests", RetornoImportado)->Unit(benchmark::kMillisecond);

void RetornoImportadoNoSQLite(benchmark::State &state)
{
    auto &mundo = MundoDe<MundoRemessaExportacao>();
    // The same object makes the comparison and the timed runs; Run reloads the layout, the index
    // and the last key, so nothing carries over.
    ImportacaoBare importacao(mundo.Handle());
    if (!ImportacoesIguais(mundo, importacao)) {
        state.SkipWithError("the floor's import differs from ours");
        return;
    }
    int divergencias = 0;
    for (auto _ : state)
        divergencias = importacao.Run(mundo.retorno);
    // Looks at the last run's answer: 1 for the unknown box. More would mean that boxes, weights
    // or totals failed to match.
    if (divergencias != 1)
        state.SkipWithError("the floor does not match the exported boxes");
}
BOLETIM_BENCHMARK("manifests", RetornoImportadoNoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

// Sets each bench beside its floor. The names are those of the bench functions registered above,
// so renaming one means changing it here too.
void RazoesDosArquivosDaRemessa(const RatioReporter &r)
{
    r.PrintRatio("warehouse shipment exported (rows and file) against its statements", "RemessaExportada",
                 {"RemessaExportadaNoSQLite"}, 1.5);
    r.PrintTime("warehouse shipment exported", "RemessaExportada", 1000);
    r.PrintRatio("warehouse return imported against its statements", "RetornoImportado",
                 {"RetornoImportadoNoSQLite"}, 1.5);
    r.PrintTime("warehouse return imported", "RetornoImportado", 1000);
}
