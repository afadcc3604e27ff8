// A load manifest's trip for the monitoring partner: BOLETIM_BENCH_ENTREGAS
// deliveries (300 by default), each of two invoices of four product lines
// with their batches, built from the database into the trip tree and
// written as its envelope document, against the same four statements
// prepared once on SQLite and their rows written straight into the same
// elements with QXmlStreamWriter.

#include "U_IntegracaoMonitoramento.h"
#include "U_IntegracaoMonitoramentoSQL.h"
#include "WSIntegracaoRavexViagem.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "TestDatabase.h"

#include <QByteArray>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// Named, as the integration benches share one unit.
namespace viagem_monitoramento_bench {

// Loads one manifest's rows into the test database and times two ways of turning them into XML.
// PreparaViagemMonitoramento has to run before the benches, as it sets the database pointer and
// the delivery count they depend on. One bench goes through GerarDadosViagem and GerarEnvelopeXML;
// the other steps four nested SQLite statements and writes their columns as they come. Both
// compare the deliveries found with the number inserted and stop with an error if they differ, so
// a trip that lost rows does not pass as a fast one. The ratio is printed after the run, from the
// measured times.
constexpr double RomaneioDoBench = 829;
constexpr double EmpresaDoBench = 2;
constexpr int NotasPorEntrega = 2;
constexpr int ItensPorNota = 4;
const QString NsDoBench = QStringLiteral("http://monitoramento.bench/sivirafull/Service.asmx");

// Text that atoi cannot read counts as 0, and the maximum lifts 0 and negatives to 1, so "abc" and
// "-5" both give one delivery. Only an unset variable gives 300.
int EntregasDoBench()
{
    const char *n = std::getenv("BOLETIM_BENCH_ENTREGAS");
    return n ? std::max(1, std::atoi(n)) : 300;
}

// Borrowed from the caller of PreparaViagemMonitoramento, and dereferenced without a check by
// ViagemMonitoramentoNua, so the database has to outlive the run.
testdb::TestDatabase *BaseDoBench = nullptr;
// Stays 0 until the preparation reads the environment once; the inserts, the checks in both
// benches and the printed totals then use the same number.
int Entregas = 0;

// Inserts the rows that the trip's own rows point to by key. InsereEntregas repeats 979901 for the
// representative and as the first product, so a key changed here has to change there too.
void InsereCadastros(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert(
        "TELVO_FIN.CIDADE",
        {{"ID_CIDADE", num(979901)}, {"CODIGO", num(979901)}, {"CODIGO_MUNICIPIO_IBGE", text("4106902")}});
    db.insert("TELVO_FIN.CEP", {{"CEP", text("80999-000")}, {"CODIGO_CIDADE", num(979901)}});
    // The CEP repeats the one inserted just above, which leads on to city 979901 and its
    // municipality code.
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(EmpresaDoBench)},
                                    {"RAZAO_SOCIAL", text("Frigorífico do Bench")},
                                    {"CGC", text("11222333000181")},
                                    {"CEP", text("80999-000")}});
    db.insert("TELVO_VEN.PARAMETROS",
              {{"CODIGO_EMPRESA", num(EmpresaDoBench)}, {"TIPO_MONITORAMENTO", text("F")}});
    db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(979901)}, {"NOME", text("Região")}});
    db.insert("TELVO_FIN.REPRESENTANTE",
              {{"CODIGO_REPRESENTANTE", num(979901)}, {"RAZAO_SOCIAL", text("Vendedor")}});
    db.insert("TELVO_MAT.UNIDADE_MEDIDA",
              {{"CODIGO_UNIDADE_MEDIDA", text("KG9")}, {"DESCRICAO", text("Quilo")}});
    // Carries the number both benches ask for, and ties it to the company and the sales region
    // inserted before it.
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(RomaneioDoBench)},
                                     {"CODIGO_EMPRESA", num(EmpresaDoBench)},
                                     {"SEQUENCIAL_REGIAO_VENDA", num(979901)},
                                     {"PLACA_VEICULO", text("BEN1C23")}});
    // With i counted from 0, the four products get keys 979901 to 979904 and codes BP0 to BP3. The
    // item rows choose among them with i % ItensPorNota, so there have to be at least that many.
    db.insertRows("TELVO_VEN.PRODUTO",
                  {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA"},
                  ItensPorNota, [](int i) {
                      return testdb::Row{num(979901 + i), text("BP" + std::to_string(i)),
                                         text("Corte número " + std::to_string(i)), text("KG9")};
                  });
}

// One customer and one place per delivery; per invoice an order with its
// items and one batch each.
void InsereEntregas(testdb::TestDatabase &db, int entregas)
{
    using testdb::date;
    using testdb::num;
    using testdb::text;
    // The keys of every table below start from this one number, so a child row finds its parent by
    // arithmetic on its own index, with no lookup.
    const int base = 9790000;
    db.insertRows("TELVO_FIN.CLIENTE",
                  {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CGC", "ENDERECO", "NUMERO", "CIDADE"}, entregas,
                  [&](int i) {
                      return testdb::Row{num(base + i),
                                         text("Cliente " + std::to_string(i)),
                                         text(std::to_string(10000000000000 + i)),
                                         text("Rua Longa"),
                                         text("12"),
                                         text("Curitiba")};
                  });
    db.insertRows(
        "TELVO_FIN.LOCAL_ENTREGA", {"SEQUENCIAL_LOCAL_ENTREGA", "CODIGO_CLIENTE", "CODIGO_LOCAL", "ENDERECO"},
        entregas, [&](int i) {
            return testdb::Row{num(base + i), num(base + i), text("L" + std::to_string(i)), text("Rua")};
        });
    // Each invoice has its own order, so this counts both: 300 deliveries give 600 orders and 600
    // invoices.
    const int notas = entregas * NotasPorEntrega;
    db.insertRows("TELVO_VEN.PEDIDO",
                  {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "CODIGO_CLIENTE",
                   "SEQUENCIAL_LOCAL_ENTREGA", "ORDEM_CARREGAMENTO", "CODIGO_REPRESENTANTE", "DATA_ENTREGA"},
                  notas, [&](int i) {
                      // Integer division puts consecutive orders on the same delivery: 0 and 1 on
                      // delivery 0, 2 and 3 on delivery 1. Order 3 thus gets customer and place
                      // 9790001 and loading position 2.
                      const int entrega = i / NotasPorEntrega;
                      return testdb::Row{num(base + i),       num(EmpresaDoBench),   num(RomaneioDoBench),
                                         num(base + entrega), num(base + entrega),   num(entrega + 1),
                                         num(979901),         date(2026, 12, 20, 10)};
                  });
    // Invoice i belongs to order i, with the same key in both tables, and the value grows by 1 per
    // invoice so that no two totals are equal.
    db.insertRows("TELVO_MAT.NOTA_SAIDA",
                  {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO",
                   "SITUACAO", "SERIE", "PESO_BRUTO", "PESO_LIQUIDO", "VALOR_TOTAL"},
                  notas, [&](int i) {
                      return testdb::Row{num(base + i),        num(i + 1), num(base + i),
                                         num(RomaneioDoBench), text("I"),  text("1"),
                                         num(100.5),           num(99.5),  num(1234.56 + i)};
                  });
    const int itens = notas * ItensPorNota;
    db.insertRows("TELVO_VEN.ITEM_SAIDA_PRODUTO",
                  {"SEQUENCIAL_ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO",
                   "QUANTIDADE", "VALOR_UNITARIO", "PESO"},
                  itens, [&](int i) {
                      return testdb::Row{num(base + i),
                                         num(base + i / ItensPorNota),
                                         num(979901 + i % ItensPorNota),
                                         num(5),
                                         num(10.25),
                                         num(25.125)};
                  });
    // Mirrors the invoice lines index by index, with the same product, quantity 5 and weight
    // 25.125, so that the ordered and the invoiced sides of a line agree.
    db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                  {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE_PESO",
                   "QUANTIDADE_EXPEDIDO"},
                  itens, [&](int i) {
                      return testdb::Row{num(base + i), num(base + i / ItensPorNota),
                                         num(979901 + i % ItensPorNota), num(25.125), num(5)};
                  });
    db.insertRows(
        "TELVO_VEN.ITEM_PEDIDO_LOTE",
        {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "PESO", "QUANTIDADE"}, itens,
        [&](int i) {
            return testdb::Row{num(base + i), num(base + i), num(979901 + i % ItensPorNota), num(25.125),
                               num(5)};
        });
    // Closes the chain from order item to batch: entry i points to item batch i, which points to
    // order item i. This row holds the production and expiry dates.
    db.insertRows(
        "TELVO_PCP.LOTE_ENTRADA",
        {"ID_LOTE_ENTRADA", "ID_ITEM_PEDIDO_LOTE", "DATA_PRODUCAO", "DATA_VALIDADE", "TARA_TOTAL"}, itens,
        [&](int i) {
            return testdb::Row{num(base + i), num(base + i), date(2026, 12, 1), date(2027, 1, 10), num(0.5)};
        });
}

// Each column of the current row as a child element named after it.
void EscreveLinha(QXmlStreamWriter &xml, sqlite3_stmt *s)
{
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        // The text is fetched before its length is asked for, since SQLite may convert a number to
        // text here and the byte count then refers to the converted form. A NULL column gives a
        // null pointer and length 0, which ends as an empty element.
        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        xml.writeTextElement(QLatin1String(sqlite3_column_name(s, c)),
                             QString::fromUtf8(texto, sqlite3_column_bytes(s, c)));
    }
}

// The trip is created inside the loop, so the queries, the building of the tree, the writing and
// the freeing are all part of the measured time.
void ViagemMonitoramento(benchmark::State &state)
{
    for (auto _ : state) {
        ravex::Viagem viagem;
        monitoramento::GerarDadosViagem(viagem, RomaneioDoBench);
        // SkipWithError only marks the run as failed and does not leave the loop, hence the break
        // after it.
        if (static_cast<int>(viagem.Entregas().size()) != Entregas) {
            state.SkipWithError("the trip's deliveries are missing");
            break;
        }
        benchmark::DoNotOptimize(monitoramento::GerarEnvelopeXML(viagem, QStringLiteral("usuario"), {},
                                                                 monitoramento::TServico::ImportarViagem,
                                                                 false, NsDoBench));
    }
}
BOLETIM_BENCHMARK("integrations", ViagemMonitoramento)->Unit(benchmark::kMillisecond);

void ViagemMonitoramentoNua(benchmark::State &state)
{
    // The four statements are prepared outside the loop, so an iteration pays for binding,
    // stepping and resetting them, but not for parsing SQL.
    BareStatements nuas(BaseDoBench->session());
    const BareQuery &cabecalho = nuas(monitoramento::SqlCabecalhoViagem());
    const BareQuery &entregas = nuas(monitoramento::SqlEntregasViagem());
    const BareQuery &notas = nuas(monitoramento::SqlNotasEntrega());
    const BareQuery &itens = nuas(monitoramento::SqlItensNota());
    for (auto _ : state) {
        QByteArray documento;
        QXmlStreamWriter xml(&documento);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("Viagem"));
        cabecalho.Bind("SEQUENCIAL_ROMANEIO", RomaneioDoBench);
        // Takes the first row only; without one, the trip element simply gets no header columns.
        if (sqlite3_step(cabecalho.Get()) == SQLITE_ROW)
            EscreveLinha(xml, cabecalho.Get());
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next iteration's Bind depends on this.
        sqlite3_reset(cabecalho.Get());
        entregas.Bind("SEQUENCIAL_ROMANEIO", RomaneioDoBench);
        xml.writeStartElement(QStringLiteral("Entregas"));
        int lidas = 0;
        while (sqlite3_step(entregas.Get()) == SQLITE_ROW) {
            ++lidas;
            xml.writeStartElement(QStringLiteral("Entrega"));
            EscreveLinha(xml, entregas.Get());
            notas.Bind("SEQUENCIAL_ROMANEIO", RomaneioDoBench);
            // Columns 10 and 9, counted from 0, are the place and the customer of the current
            // delivery. They are taken by position, so a change to the column order of
            // SqlEntregasViagem has to be followed here.
            notas.Bind("SEQUENCIAL_LOCAL_ENTREGA", sqlite3_column_double(entregas.Get(), 10));
            notas.Bind("CODIGO_CLIENTE", sqlite3_column_double(entregas.Get(), 9));
            xml.writeStartElement(QStringLiteral("NotasFiscais"));
            while (sqlite3_step(notas.Get()) == SQLITE_ROW) {
                xml.writeStartElement(QStringLiteral("NotaFiscal"));
                EscreveLinha(xml, notas.Get());
                // Also by position: column 14 of SqlNotasEntrega is the invoice's key.
                itens.Bind("SEQUENCIAL_NOTA_SAIDA", sqlite3_column_double(notas.Get(), 14));
                xml.writeStartElement(QStringLiteral("Itens"));
                while (sqlite3_step(itens.Get()) == SQLITE_ROW) {
                    xml.writeStartElement(QStringLiteral("Item"));
                    EscreveLinha(xml, itens.Get());
                    xml.writeEndElement();
                }
                // The same statement serves the next invoice, so it is reset as soon as its rows
                // end; the invoice statement is reset likewise after each delivery.
                sqlite3_reset(itens.Get());
                xml.writeEndElement();
                xml.writeEndElement();
            }
            sqlite3_reset(notas.Get());
            xml.writeEndElement();
            xml.writeEndElement();
        }
        sqlite3_reset(entregas.Get());
        // Also closes the two elements still open at this point, Entregas and Viagem, which have
        // no end call of their own.
        xml.writeEndDocument();
        if (lidas != Entregas) {
            state.SkipWithError("the trip's deliveries are missing");
            break;
        }
        // The conversion from UTF-8 to QString is part of the measured work.
        benchmark::DoNotOptimize(QString::fromUtf8(documento));
    }
}
BOLETIM_BENCHMARK("integrations", ViagemMonitoramentoNua)->Unit(benchmark::kMillisecond);

} // namespace viagem_monitoramento_bench

// The trip's rows go into the integration benches' database (its company 2).
void PreparaViagemMonitoramento(testdb::TestDatabase &db)
{
    namespace vm = viagem_monitoramento_bench;
    vm::BaseDoBench = &db;
    vm::Entregas = vm::EntregasDoBench();
    vm::InsereCadastros(db);
    vm::InsereEntregas(db, vm::Entregas);
    // Runs after the inserts, so that the statistics describe the filled tables.
    db.session().gatherStatistics();
    // Once untimed, as the floor prepares its statements before its loop:
    // the server translates each statement on its first run.
    ravex::Viagem viagem;
    monitoramento::GerarDadosViagem(viagem, vm::RomaneioDoBench);
}

// With the default 300 deliveries the line reads 600 invoices and 2400 items.
void ImprimeViagemMonitoramento(const BenchRun<> &run)
{
    namespace vm = viagem_monitoramento_bench;
    std::printf("a trip of %d deliveries, %d invoices, %d items\n", vm::Entregas,
                vm::Entregas * vm::NotasPorEntrega, vm::Entregas * vm::NotasPorEntrega * vm::ItensPorNota);
    // The strings repeat the names of the bench functions, so renaming a function means changing
    // its string here.
    run.PrintRatio(
        "a trip built and written as its envelope against its statements bare and the stream writer",
        "ViagemMonitoramento", {"ViagemMonitoramentoNua"}, 1.5);
}
