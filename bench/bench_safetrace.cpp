// The traceability document of one order of BOLETIM_BENCH_CAIXAS boxes
// (2,000 by default) at a plant that does not slaughter, so every box's
// origin is looked up: gathered, written and stored by the module's
// routines, against the same statements translated once and run bare on
// SQLite, prepared once, and the document written straight from their rows
// with QXmlStreamWriter.

#include "U_IntegracaoSafeTrace.h"
#include "U_IntegracaoSafeTraceSQL.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include "TDatabase.h"
#include "TestDatabase.h"

#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The count comes from the environment, with 2000 when the variable is unset. Text that atoi
// cannot read gives 0, which the clamp lifts to 1, so "abc", "-5" and an empty value all mean one
// box, and "500" means 500.
int CaixasSafeTrace()
{
    const char *n = std::getenv("BOLETIM_BENCH_CAIXAS");
    return n ? std::max(1, std::atoi(n)) : 2000;
}

// The set-up SQL below repeats 98001 and 95980 as literals, so a change here must be made there
// too, or the routines will ask for an order that was not inserted.
constexpr double RomaneioSafeTrace = 98001;
constexpr double PedidoSafeTrace = 95980;
// Boxes are spread over this many table numbers by remainder. The bare run inserts exactly this
// many numbers, which equals the distinct set in the boxes only when there are at least 50 of
// them.
constexpr int TabelasSafeTrace = 50;

// Member order matters: the box count is set before the constructor body uses it, and the adopted
// base is destroyed before the db that adopted it.
struct DadosSafeTrace
{
    // Read once and kept, so the rows inserted, the check in the module's run and the buffer size
    // in the bare run all use the same number.
    const int caixas = CaixasSafeTrace();
    testdb::TestDatabase db;
    TDatabase base;

    DadosSafeTrace()
    {
        using testdb::num;
        using testdb::text;
        db.exec(
            "INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'Planta', 1234)");
        db.exec(
            "INSERT INTO TELVO_VEN.PARAMETROS (CODIGO_EMPRESA, INTEGRA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE) "
            "VALUES (1, 1, 'rastro@planta')");
        db.exec("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, ATIVO_SAFE_TRACE) "
                "VALUES (1140, '12.345.678/0001-90', 1)");
        db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (98001)");
        // This row ties the set-up together: it names company 1, customer 1140 and manifest 98001,
        // and both the item and the invoice below point back to order 95980.
        db.exec("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                "SEQUENCIAL_ROMANEIO) VALUES (95980, 1, 1140, 98001)");
        db.exec("INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES "
                "(95980, 95980)");
        db.exec("INSERT INTO TELVO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
                "VALUES (95980, 5980, 95980)");
        db.exec("INSERT INTO TELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_BARRA) "
                "VALUES (98001, '98001', 'Picanha Bovina Resfriada Embalada', '7891234567895')");
        // Table numbers run from 98001 to 98050, the values the boxes refer to. Their SIF, 2222,
        // differs from the plant's own 1234.
        db.insertRows(
            "TELVO_PCP.ORDEM_PRODUCAO", {"ID_ORDEM_PRODUCAO", "ID_TABELA_PCP", "SIF", "DATA_ABATE"},
            TabelasSafeTrace, [](int i) {
                return testdb::Row{num(98001 + i), num(98001 + i), num(2222), testdb::date(2026, 2, 27)};
            });
        // Every box hangs on the single order item. Weights cycle through nine values, 12.5 to
        // 20.5, so box 10 weighs 13.5.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE", {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "PESO"},
                      caixas, [](int i) {
                          return testdb::Row{num(100000 + i), num(PedidoSafeTrace), num(12.5 + i % 9)};
                      });
        // Row i must carry the same 100000 + i as the item lot above, since that is the link
        // between them. Box 51, for example, has entry and lot 100051, number 123456700051 and
        // table 98002 (51 % 50 = 1).
        db.insertRows("TELVO_PCP.LOTE_ENTRADA",
                      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "CODIGO_SIF", "DATA_PRODUCAO", "SEQUENCIAL_PRODUTO",
                       "ID_ITEM_PEDIDO_LOTE", "ID_TABELA_PCP", "ID_PALLET_EXPEDICAO"},
                      caixas, [](int i) {
                          return testdb::Row{num(100000 + i),
                                             num(123456700000.0 + i),
                                             num(1234),
                                             testdb::date(2026, 3, 3, 10, 11, 12),
                                             num(98001),
                                             num(100000 + i),
                                             num(98001 + i % TabelasSafeTrace),
                                             num(98077)};
                      });
        // Statistics come after the last insert, so that they can reflect the loaded rows.
        db.session().gatherStatistics();
        // The module's routines receive no connection as an argument, so naming and adopting the
        // base must be finished before either of them runs.
        base.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(base);
    }
};

// The set-up is built on the first call and shared from then on. The part's entry function makes
// that call before the benchmarks start, which keeps the inserts out of the timings.
DadosSafeTrace &dadosSafeTrace()
{
    static DadosSafeTrace d;
    return d;
}

void SafeTraceDoModulo(benchmark::State &state)
{
    for (auto _ : state) {
        const auto dados = safetrace::GerarDadosSafeTrace(PedidoSafeTrace, RomaneioSafeTrace);
        // The size test comes first because front() on an empty list is undefined; the short
        // circuit protects it. The box count then proves that the whole order was gathered, as a
        // partial one would time less work.
        if (dados->pedidos.size() != 1 ||
            int(dados->pedidos.front().caixas.size()) != dadosSafeTrace().caixas) {
            state.SkipWithError("the order's boxes are missing");
            // SkipWithError does not leave the loop by itself, so the break is required.
            break;
        }
        safetrace::GravarXMLSafeTrace(*dados, RomaneioSafeTrace);
    }
}
BOLETIM_BENCHMARK("safetrace", SafeTraceDoModulo)->Unit(benchmark::kMillisecond);

// SQLite converts numeric columns to text here. The byte count is passed along, so no terminator
// is searched for, and a NULL column arrives as a null pointer with length 0 and becomes an empty
// string.
QString ColunaTexto(sqlite3_stmt *s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                             sqlite3_column_bytes(s, c));
}

// The same work bare: the statements translated once and prepared once, the
// box rows written as the document's elements, the two rows stored.
void SafeTraceNu(benchmark::State &state)
{
    dbserver::ServerConnection &sessao = dadosSafeTrace().db.session();
    const BareQuery abate(sessao, safetrace::sql::RegistrosAbate());
    const BareQuery pedidos(sessao, safetrace::sql::Pedidos());
    const BareQuery caixas(sessao, safetrace::sql::Caixas());
    const BareQuery origem(sessao, safetrace::sql::OrigemCaixa());
    const BareQuery limpa(sessao, safetrace::sql::LimpaTabelasPcp());
    const BareQuery insere(sessao, safetrace::sql::InsereTabelaPcp());
    const BareQuery entradas(sessao, safetrace::sql::Entradas(QString()));
    const BareQuery manifesto(sessao, safetrace::sql::AtualizaSafeTrace());
    const BareQuery doPedido(sessao, safetrace::sql::AtualizaSafeTracePedido());
    // Names pair with result columns by position alone, and nothing checks one against the other.
    // The loop bound of 11 is the length of this array, so both must change together.
    const char *elementos[] = {"idCaixa",       "codigoArquivo", "dataDesossa",        "loteDesossa",
                               "numeroPedido",  "palete",        "pesoLiquidoProduto", "nomeProduto",
                               "codigoProduto", "cnpjDestino",   "numeroNota"};
    for (auto _ : state) {
        abate.Run();
        pedidos.Bind("SEQUENCIAL_ROMANEIO", RomaneioSafeTrace);
        pedidos.Bind("SEQUENCIAL_PEDIDO", PedidoSafeTrace);
        pedidos.Read(1);
        // The declaration is put in by hand, as writeStartDocument is not called; the writer
        // appends after it.
        QString texto = QStringLiteral("<?xml version=\"1.0\"?>\n");
        // Reserving up front avoids repeated regrowth: 2,000 boxes give 512 + 2,000 * 640 =
        // 1,280,512 characters. The cast widens the product, which would overflow a 32-bit int
        // above about 3.3 million boxes.
        texto.reserve(512 + qsizetype(dadosSafeTrace().caixas) * 640);
        QXmlStreamWriter w(&texto);
        w.writeStartElement(QStringLiteral("pedido"));
        w.writeStartElement(QStringLiteral("caixas"));
        caixas.Bind("SEQUENCIAL_PEDIDO", PedidoSafeTrace);
        sqlite3_stmt *s = caixas.Get();
        std::vector<double> tabelas;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The origin lookup is a separate statement, so running it for each box leaves the
            // open box cursor where it is.
            origem.Bind("ID_LOTE_ENTRADA", sqlite3_column_double(s, 0));
            origem.Read(1);
            w.writeStartElement(QStringLiteral("caixa"));
            for (int c = 0; c < 11; ++c)
                w.writeTextElement(QLatin1String(elementos[c]), ColunaTexto(s, c));
            w.writeEndElement();
            tabelas.push_back(sqlite3_column_double(s, 5));
        }
        // Without this reset, the next iteration's bind would be refused, since SQLite does not
        // accept bindings on a statement that has been stepped and not reset.
        sqlite3_reset(s);
        w.writeEndElement();
        w.writeEndElement();
        // One transaction covers the delete and the 50 inserts, so they cost a single commit.
        ExecutaBare(sessao.handle(), "BEGIN");
        limpa.Bind("CHAVE", safetrace::sql::ChaveTabelasPcp);
        limpa.Run();
        // The numbers are generated, matching the set-up's 98001 to 98050, and not taken from the
        // collected vector, which holds one entry per box, repeats included.
        for (int t = 0; t < TabelasSafeTrace; ++t) {
            insere.Bind("CHAVE", safetrace::sql::ChaveTabelasPcp);
            insere.Bind("NUMERO", 98001 + t);
            insere.Run();
        }
        ExecutaBare(sessao.handle(), "COMMIT");
        entradas.Bind("CHAVE", safetrace::sql::ChaveTabelasPcp);
        entradas.Read(1 << 30);
        // A named string keeps the UTF-8 bytes alive while both updates use the pointer to them.
        const std::string documento = texto.toStdString();
        ExecutaBare(sessao.handle(), "BEGIN");
        manifesto.BindText("XML_REMESSA", documento.c_str());
        manifesto.Bind("SEQUENCIAL_ROMANEIO", RomaneioSafeTrace);
        manifesto.Run();
        doPedido.BindText("XML_REMESSA", documento.c_str());
        doPedido.Bind("SEQUENCIAL_PEDIDO", PedidoSafeTrace);
        doPedido.Run();
        ExecutaBare(sessao.handle(), "COMMIT");
        benchmark::DoNotOptimize(tabelas);
    }
}
BOLETIM_BENCHMARK("safetrace", SafeTraceNu)->Unit(benchmark::kMillisecond);

// One order of 20,000 filled boxes written as its document, against the
// same elements written straight with QXmlStreamWriter.
safetrace::pedido PedidoCheio()
{
    safetrace::pedido p;
    p.numeroPedido = QStringLiteral("95980");
    p.siglaWebService = QStringLiteral("SAFETRACE");
    for (int i = 0; i < 20000; ++i) {
        safetrace::caixa c;
        c.codigoArquivo = 2;
        c.numeroPedido = p.numeroPedido;
        c.codigoProduto = 7891234567895;
        c.nomeProduto = QStringLiteral("Picanha Bovina Resfriada ");
        c.pesoLiquidoProduto = safetrace::PesoTexto(12.5 + i % 9);
        c.idCaixa = QString::number(123456700000LL + i);
        c.dataDesossa = QStringLiteral("2026-03-03 10:11:12 UTC");
        // The lot must be created before its field is set, and the bare writer dereferences it
        // unchecked, so every box needs one.
        c.loteDesossa.emplace();
        c.loteDesossa->inter = QStringLiteral("2026-02-27 UTC");
        c.sifFrigorifico = QStringLiteral("2222");
        c.numeroNota = QStringLiteral("5980");
        c.palete = QStringLiteral("98077");
        c.cnpjDestino = 12345678000190;
        p.caixas.push_back(std::move(c));
    }
    return p;
}

// Both writing benchmarks serialise this one shared, constant order, so their input is identical.
const safetrace::pedido &pedidoCheio()
{
    static const safetrace::pedido p = PedidoCheio();
    return p;
}

void SafeTraceEscrita(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(safetrace::GerarXMLSafeTrace(pedidoCheio()));
}
BOLETIM_BENCHMARK("safetrace", SafeTraceEscrita)->Unit(benchmark::kMillisecond);

void SafeTraceEscritaNua(benchmark::State &state)
{
    const safetrace::pedido &p = pedidoCheio();
    for (auto _ : state) {
        QString texto = QStringLiteral("<?xml version=\"1.0\"?>\n");
        texto.reserve(512 + qsizetype(p.caixas.size()) * 640);
        QXmlStreamWriter w(&texto);
        w.writeStartElement(QStringLiteral("pedido"));
        // Pointers avoid copying the five strings. All go out under one element name, so this text
        // matches the module's in kind of work, not byte for byte.
        for (const QString *v :
             {&p.tipoProteina, &p.numeroPedido, &p.emailRetorno, &p.sifFrigorifico, &p.siglaWebService})
            w.writeTextElement(QStringLiteral("campo"), *v);
        w.writeEmptyElement(QStringLiteral("entradas"));
        w.writeStartElement(QStringLiteral("caixas"));
        for (const safetrace::caixa &c : p.caixas) {
            w.writeStartElement(QStringLiteral("caixa"));
            w.writeTextElement(QStringLiteral("codigoArquivo"), QString::number(c.codigoArquivo));
            w.writeTextElement(QStringLiteral("numeroPedido"), c.numeroPedido);
            w.writeTextElement(QStringLiteral("codigoProduto"), QString::number(c.codigoProduto));
            w.writeTextElement(QStringLiteral("nomeProduto"), c.nomeProduto);
            w.writeTextElement(QStringLiteral("pesoLiquidoProduto"), c.pesoLiquidoProduto);
            w.writeTextElement(QStringLiteral("idCaixa"), c.idCaixa);
            w.writeTextElement(QStringLiteral("dataDesossa"), c.dataDesossa);
            w.writeStartElement(QStringLiteral("loteDesossa"));
            w.writeTextElement(QStringLiteral("inter"), c.loteDesossa->inter);
            // Closes only the nested lot; the box itself stays open until after its last four
            // fields.
            w.writeEndElement();
            w.writeTextElement(QStringLiteral("sifFrigorifico"), c.sifFrigorifico);
            w.writeTextElement(QStringLiteral("numeroNota"), c.numeroNota);
            w.writeTextElement(QStringLiteral("palete"), c.palete);
            w.writeTextElement(QStringLiteral("cnpjDestino"), QString::number(c.cnpjDestino));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        benchmark::DoNotOptimize(texto);
    }
}
BOLETIM_BENCHMARK("safetrace", SafeTraceEscritaNua)->Unit(benchmark::kMillisecond);

int PrincipalSafeTrace(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    dadosSafeTrace();
    run.Run();
    std::printf("one order of %d boxes, each box's origin looked up\n", dadosSafeTrace().caixas);
    // Results are looked up by the benchmark functions' names, so renaming a function means
    // changing these strings. The ratios need finished runs, hence their place after Run.
    run.PrintRatio("an order's traceability data gathered, written and stored, against its statements bare "
                   "and QXmlStreamWriter",
                   "SafeTraceDoModulo", {"SafeTraceNu"}, 1.5);
    run.PrintRatio("the document of one order of 20,000 filled boxes, against QXmlStreamWriter straight",
                   "SafeTraceEscrita", {"SafeTraceEscritaNua"}, 1.5);
    return 0;
}

// Constructed during static initialisation, this hands over the part's name, the same one used in
// the registrations above, with its entry function.
const RegistroDeParte registroSafeTrace("safetrace", PrincipalSafeTrace);

} // namespace
