// The manifest record window opened on a load of 300 orders carrying 20,000
// item rows (half of box-packed products), on a day of 200 manifests and
// 3,000 orders, among BOLETIM_BENCH_DAYS days (20 unless set) of the same:
// the show with its reads (certificates, the load's keys, orders and gross
// weight, the weighing, the lists) to the first paint, and the master field's
// exit (the candidate rule over the day's groups). Against two floors in the
// same run: the statements the opening needs written for SQLite by hand,
// prepared once and bound per run (the orders, weight, certificates,
// weighing and master candidate checked against the window's first; the
// order-value and vehicle functions written as subqueries), and plain Qt
// painting the same texts in plain widgets of the same places.
// Part of bench_manifests (bench_manifests.cpp), on a world of its own.

#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchManifestos.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "RomaneioCargaBench.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Every table that grows with the days takes its row count from this: the default of 20 gives
// 4,000 manifests and 60,000 orders. The load stays the same size whatever its value, so more days
// add only rows the window's reads must pass over.
const int Dias = BenchSize("BOLETIM_BENCH_DAYS", 20);
constexpr int RomaneiosPorDia = 200;
constexpr int PedidosPorDia = 3000;
constexpr int PedidosDaCarga = 300;
constexpr int ItensDaCarga = 20000;
// Day number of the load, with the time of day as a fraction when a row needs one. It has to name
// the same day as the clock set in DadosRomaneioDetalhe, and the floor's date ranges are built on
// it.
constexpr double HojeDaCarga = 45432; // 2024-05-20

// The rows are made from formulas on the row index, not from lookups, so the tables agree only as
// long as their formulas do: driver codes, plates, and the order and manifest numbers are each
// computed in more than one place. Change one and the others that refer to it must follow.
struct DadosRomaneioDetalhe : BenchDatabase
{
    DadosRomaneioDetalhe()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        // Ten in the morning of HojeDaCarga, so that code asking for the current day lands on the
        // load's day.
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"UTILIZA_LIBERACAO_ROMANEIO", num(1)}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Frigorífico")},
                                        {"RAMO_ATIVIDADE", text("FRIG")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"UTILIZA_CONTROLE_CSN", num(1)},
                                           {"UTILIZA_SELO_FISCAL", num(1)},
                                           {"HORA_SAIDA_FATURAMENTO", num(1)},
                                           {"UTILIZA_MONITORAMENTO_VIAGEM", num(1)},
                                           {"SEQUENCIAL_TRANSPORTADORA", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(1)}, {"NOME", text("Transportes")}, {"ATIVA", num(1)}});
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(1)},
                                               {"RAZAO_SOCIAL", text("Transportes")},
                                               {"ID_ENTIDADE", num(1)}});
        // Driver codes run from 44 to 63, the same range the manifests draw from with 44 + i % 20,
        // so each manifest finds its driver. The load, at i = 0, gets code 44, "Motorista 0".
        db.insertRows("TELVO_RH.FUNCIONARIO", {"USERNAME", "NOME", "CODIGO_FUNCIONARIO", "ID_ENTIDADE"}, 20,
                      [](int i) {
                          return testdb::Row{text("M" + std::to_string(i)),
                                             text("Motorista " + std::to_string(i)), num(44 + i), num(1)};
                      });
        db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(31)},
                                            {"DESCRICAO", text("Truck")},
                                            {"NUMERO_PLACA", text("ABC-1234")},
                                            {"UF_PLACA", text("SP")}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Venda")}});
        // Products 1..100 sold by the unit, 101..200 in boxes of 10 of them.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                       "PESO_BRUTO", "PESO_LIQUIDO"},
                      200, [](int i) {
                          // The material repeats after a hundred products, so products 1 and 101
                          // share "M0" while one has a box quantity of 1 and the other of 10.
                          return testdb::Row{num(i + 1),
                                             text(std::to_string(i + 1)),
                                             text("M" + std::to_string(i % 100)),
                                             num(i < 100 ? 1 : 10),
                                             num(1.2),
                                             num(1.0)};
                      });
        // Manifest d * 200 + m + 1 on day HojeDaCarga - d; manifest 1 is the load.
        const int romaneios = Dias * RomaneiosPorDia;
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA",
                       "SEQUENCIAL_TRANSPORTADORA", "CODIGO_VEICULO", "PLACA_VEICULO", "UF_PLACA",
                       "CODIGO_MOTORISTA", "LIBERADO", "EXPEDIDO", "CODIGO_MODALIDADE_FRETE",
                       "LOCAL_EXPEDICAO", "OBSERVACOES"},
                      romaneios, [](int i) {
                          // Integer division, so rows 0 to 199 fall on 45432, rows 200 to 399 on
                          // 45431, and so on backwards.
                          const double dia = HojeDaCarga - i / RomaneiosPorDia;
                          // DATA carries a time from 0.25 up to 0.449 of the day, which keeps each
                          // manifest inside its own day for range tests such as DATA >= day AND
                          // DATA < day + 1. DATA_SAIDA is the bare day. The plate number restarts
                          // after 9,000 manifests, which the default 4,000 don't reach.
                          return testdb::Row{num(i + 1),
                                             num(1),
                                             Value::fromDate(dia + 0.25 + (i % RomaneiosPorDia) / 1000.0),
                                             Value::fromDate(dia),
                                             num(1),
                                             num(31),
                                             text("ABC " + std::to_string(1000 + i % 9000)),
                                             text("SP"),
                                             num(44 + i % 20),
                                             num(0),
                                             num(0),
                                             num(0),
                                             text("L"),
                                             text("Rota " + std::to_string(i % 40))};
                      });
        // Each day's orders: the load takes its 300, the other 199 the rest.
        const int pedidos = Dias * PedidosPorDia;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO", "REENTREGA",
                       "ID_ESPECIE_COBRANCA", "SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_CLIENTE", "EXPEDIDO"},
                      pedidos, [](int j) {
                          const int dia = j / PedidosPorDia, k = j % PedidosPorDia;
                          // Orders k = 0 to 299 of a day go to its first manifest. The rest go
                          // round the other 199: k = 300 gives the second manifest, k = 498 the
                          // 200th, k = 499 the second again, so each of them has 13 or 14 orders.
                          const int romaneio =
                              dia * RomaneiosPorDia + 1 +
                              (k < PedidosDaCarga ? 0 : 1 + (k - PedidosDaCarga) % (RomaneiosPorDia - 1));
                          // One order in three is "A" and the others "F", which leaves the load
                          // with 200 of 300 orders in "F". The master rule depends on that gap: a
                          // group whose orders were all "F" could fall in the states it rejects.
                          return testdb::Row{num(j + 1), num(1), num(romaneio), text(k % 3 ? "F" : "A"),
                                             num(0),     num(1), num(1),        num(100 + k % 50),
                                             num(1)};
                      });
        // The load's item rows, then one on every other order.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_PESO",
                       "EXPEDIDO"},
                      ItensDaCarga + pedidos - PedidosDaCarga, [](int i) {
                          // The load's rows are dealt round its 300 orders: 20,000 is 66 full
                          // rounds and 200 more, so orders 1 to 200 have 67 rows and the others
                          // 66. From i = 20000 each row goes to the next order, starting at 301,
                          // and the last row reaches the last order.
                          const int pedido = i < ItensDaCarga ? 1 + i % PedidosDaCarga
                                                              : PedidosDaCarga + 1 + (i - ItensDaCarga);
                          // Rows alternate between a weight of 0 and of 30.5, so both cases occur
                          // in the load. The quantity of 25 is not a whole number of boxes for the
                          // products packed in tens. It is also above zero in QUANTIDADE_FATURAR,
                          // which the master statement requires of at least one row in each order
                          // it counts.
                          return testdb::Row{num(i + 1), num(pedido), num(1 + i % 200),      text("U"),
                                             num(25),    num(25),     num(i % 2 ? 30.5 : 0), num(1)};
                      });
        // Invoices for two orders in three of the earlier days.
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "SITUACAO"},
                      (pedidos - PedidosDaCarga) * 2 / 3, [](int k) {
                          // k / 2 * 3 steps three orders for each pair of invoices: k = 0 to 3
                          // give orders 301, 302, 304 and 305, and 303 is passed over. Numbering
                          // starts after the load's orders, so the load itself has no invoice.
                          return testdb::Row{num(k + 1), num(PedidosDaCarga + 1 + k / 2 * 3 + k % 2),
                                             text(k % 5 == 0 ? "A" : "I")};
                      });
        db.insert("TELVO_PEC.CATEGORIA_PESAGEM",
                  {{"ID_CATEGORIA_PESAGEM", num(1)}, {"CONFERE_FATURAMENTO", num(1)}});
        // One weighing per manifest, with the same index, day and plate number.
        db.insertRows("TELVO_PEC.PESAGEM",
                      {"ID_PESAGEM", "TARA", "CANCELADO", "PESO_BRUTO", "PESO_LIQUIDO",
                       "ID_CATEGORIA_PESAGEM", "CODIGO_EMPRESA", "DATA_CRIACAO", "DATA_PESO_BRUTO", "PLACA",
                       "UF_PLACA"},
                      romaneios, [](int i) {
                          const double dia = HojeDaCarga - i / RomaneiosPorDia;
                          // The plate is written with a dash here and with a space in the
                          // manifest, "ABC-1000" against "ABC 1000", so the two match only once
                          // both characters are stripped. The net weight is the gross less the
                          // tare: 20000 - 8000 = 12000.
                          return testdb::Row{num(i + 1),
                                             num(8000),
                                             num(0),
                                             num(20000),
                                             num(12000),
                                             num(1),
                                             num(1),
                                             Value::fromDate(dia),
                                             Value::fromDate(dia + 0.3),
                                             text("ABC-" + std::to_string(1000 + i % 9000)),
                                             text("SP")};
                      });
        db.insertRows(
            "TELVO_VEN.ROMANEIO_CERTIFICADO",
            {"ID_ROMANEIO_CERTIFICADO", "SEQUENCIAL_ROMANEIO", "CERTIFICADO_SANITARIO_NACIONAL"},
            romaneios * 2, [](int i) {
                // Two certificates per manifest: rows 0 and 1 belong to manifest 1, rows 2 and 3
                // to manifest 2.
                return testdb::Row{num(i + 1), num(1 + i / 2), text("CSN-" + std::to_string(i + 1))};
            });
        Conecta();
        db.setCompany(1);
    }
};

// The list of the day with the load current, and its record window, made
// before, as the list makes it; each opening puts the load in edit, shows
// the window to its first paint and runs the master field's exit on the
// load's own number.
struct JanelaDaCarga
{
    // The global form pointer is set before FormShow, so code that reaches the list through
    // F_Romaneio finds this one. The load is made current before the record window is asked for.
    // The list is owned here, while the record window is held as a plain pointer and is not
    // deleted by this struct.
    JanelaDaCarga() : lista(CreateForm<TF_Romaneio>())
    {
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(1));
        detalhe = lista->Detalhe();
    }
    // Can be repeated as long as Fecha runs between two calls. The data set goes into edit before
    // the window shows, and so before the master field is written, since a data set takes field
    // values only while editing or inserting.
    void Abre()
    {
        lista->flag = 2;
        detalhe->MainTable = lista->Q_Romaneio;
        lista->Q_Romaneio->Edit();
        detalhe->show();
        detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"))->SetAsFloat(1);
        // The exit handler is called directly, because setting the field from code moves no focus
        // and would not raise it.
        detalhe->DBEdit8Exit(detalhe->DBEdit8);
        // Grabbing renders the whole window into a pixmap at once, so the paint happens inside
        // this call and not later in an event loop.
        benchmark::DoNotOptimize(detalhe->grab());
    }
    // Cancelling drops the master number written by Abre, so that the next opening starts from the
    // stored record again.
    void Fecha()
    {
        detalhe->hide();
        lista->Q_Romaneio->Cancel();
    }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe *detalhe = nullptr;
};

// What the opening showed, taken once from a first opening: its orders,
// gross weight, certificates, weighbridge weight and master's description,
// and its texts where it showed them.
struct AberturaVista
{
    int pedidos = 0, certificados = 0;
    double bruto = 0, pesagem = 0;
    QString mestre;
    // Compares member by member, and the two weights exactly, with no tolerance. A floor that
    // added the same gross weights in another order could differ in the last bits and be refused.
    bool operator==(const AberturaVista &) const = default;
};
// This, Textos and Tamanho are filled by TomaAbertura while the world is being built. A benchmark
// that reads them must ask for MundoRegistroRomaneio first, or it finds them empty.
AberturaVista Vista;
// The place is in the record window's own coordinates, whatever the widget's nesting. The flag
// tells a line edit from a label when the Qt floor rebuilds it.
struct TextoNoLugar
{
    QRect lugar;
    QString texto;
    bool edicao;
};
std::vector<TextoNoLugar> Textos;
QSize Tamanho;

// Taken once the world's rows are in (the data is its argument).
void TomaAbertura(DadosRomaneioDetalhe &)
{
    JanelaDaCarga j;
    j.Abre();
    TF_Romaneio_Detalhe &d = *j.detalhe;
    auto campo = [](TQuery *q, const char *nome) { return q->FieldByName(QString::fromLatin1(nome)); };
    // Read while the window is still open and the record still in edit, since the master's
    // description belongs to the edit that Fecha cancels.
    Vista = {d.Q_Pedido->RecordCount(), d.Q_Certificado->RecordCount(),
             campo(d.Q_Peso, "PESO_BRUTO")->AsFloat(), campo(d.Q_Pesagem, "PESO_LIQUIDO")->AsFloat(),
             d.MainTable->FieldByName(QStringLiteral("DESCRICAO_ROMANEIO_MESTRE"))->AsString()};
    Tamanho = j.detalhe->size();
    // The search goes through all levels of children. isVisibleTo also checks the parents in
    // between, so a widget on a hidden page is left out even if it is not hidden itself.
    for (QWidget *w : j.detalhe->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(j.detalhe))
            continue;
        // Turns the widget's corner into window coordinates, so the floor can put all the texts
        // directly on one parent without rebuilding the panels between.
        const QRect lugar(w->mapTo(j.detalhe, QPoint(0, 0)), w->size());
        // Only line edits and labels are taken, their subclasses included. Other widgets, such as
        // grids and buttons, add nothing to the Qt floor.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            Textos.push_back({lugar, e->text(), true});
        else if (auto *l = qobject_cast<QLabel *>(w))
            Textos.push_back({lugar, l->text(), false});
    }
    j.Fecha();
}

// The member dados is built before the constructor's body runs, so all rows are in and the
// connection made when the first opening is taken.
struct MundoRegistroRomaneio : MundoDoBench
{
    DadosRomaneioDetalhe dados;
    MundoRegistroRomaneio()
    {
        TomaAbertura(dados);
        // Has to come after TomaAbertura, as the line quotes the orders and texts counted there.
        ResumoDosMundos.push_back(
            std::to_string(Dias) + " days of " + std::to_string(RomaneiosPorDia) + " manifests and " +
            std::to_string(PedidosPorDia) + " orders; the load: " + std::to_string(PedidosDaCarga) +
            " orders, " + std::to_string(ItensDaCarga) + " item rows; the opening lists " +
            std::to_string(Vista.pedidos) + " orders and shows " + std::to_string(Textos.size()) + " texts");
    }
};

// The world is asked for before the list form is created, because the form reads from its
// database. The form and its record window are made once, outside Abre, so creating them is not
// part of an opening.
void AbreAtePintar(benchmark::State &state)
{
    MundoDe<MundoRegistroRomaneio>();
    JanelaDaCarga j;
    MedeEntre(
        state, {}, [&] { j.Abre(); }, [&] { j.Fecha(); });
    // Without this check a window that listed nothing would still report a time, and a short one.
    if (j.detalhe->Q_Pedido->RecordCount() != PedidosDaCarga)
        state.SkipWithError("the load's orders were not listed");
}
BOLETIM_BENCHMARK("manifests", AbreAtePintar)->Unit(benchmark::kMillisecond);

// ---- the floor: the opening's statements written for SQLite by hand.

const char *const RegistroParametrosBare = R"(SELECT SEQUENCIAL_TRANSPORTADORA, FRETE_PADRAO,
       IFNULL(UTILIZA_CONTROLE_CSN, 0), IFNULL(OBRIGA_INF_HORARIO_RECEBIMENTO, 0),
       IFNULL(HORA_SAIDA_FATURAMENTO, 0), IFNULL(UTILIZA_SELO_FISCAL, 0)
  FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = ?1)";
// SQLite puts nulls first in an ascending sort, hence the explicit NULLS LAST, here and in the
// list of states.
const char *const RegistroCertificadosBare = R"(SELECT * FROM "TELVO_VEN.ROMANEIO_CERTIFICADO"
 WHERE SEQUENCIAL_ROMANEIO = ?1 ORDER BY ID_ROMANEIO_CERTIFICADO NULLS LAST)";
const char *const RegistroOrdemConfigBare = R"(SELECT ORDEM_CARREGAMENTO_ROMANEIO FROM "TELVO.CONFIG_TELVO")";
const char *const RegistroLiberacaoConfigBare =
    R"(SELECT UTILIZA_LIBERACAO_ROMANEIO FROM "TELVO.CONFIG_TELVO")";
// The carrier (?1) and whether its entity (?1) is active.
const char *const RegistroTransportadoraBare = R"(SELECT RAZAO_SOCIAL, GERAR_CONHECIMENTO_TRANSPORTE,
       UTILIZA_SISTEMA_MONITORAMENTO, ID_ENTIDADE, PLACA_VEICULO, UF_PLACA
  FROM "TELVO_VEN.TRANSPORTADORA" WHERE SEQUENCIAL_TRANSPORTADORA = ?1)";
const char *const RegistroEntidadeBare = R"(SELECT ATIVA FROM "TELVO_VEN.ENTIDADE" WHERE ID_ENTIDADE = ?1)";
// The weighbridge's last weighing of the plate ?1 (without dashes or
// spaces) in company ?2 weighed between the days ?3 and ?4.
const char *const RegistroPesagemBare = R"(SELECT P1.PESO_LIQUIDO FROM "TELVO_PEC.PESAGEM" P1
 WHERE P1.ID_PESAGEM = (SELECT MAX(P2.ID_PESAGEM) FROM "TELVO_PEC.PESAGEM" P2
         WHERE REPLACE(REPLACE(TRIM(P2.PLACA), '-', ''), ' ', '') = REPLACE(REPLACE(TRIM(?1), '-', ''), ' ', '')
           AND P2.CODIGO_EMPRESA = ?2 AND P2.PESO_BRUTO > 0
           AND CAST(P2.DATA_PESO_BRUTO AS INTEGER) BETWEEN ?3 AND ?4))";
// The ORDEM column keeps the empty choice first: the null row has 0 and the states 1. Sorting by
// UF alone with nulls last would send it to the end.
const char *const RegistroUFBare = R"(SELECT UF FROM (SELECT NULL UF, 0 ORDEM
        UNION ALL SELECT UF, 1 FROM "TELVO_MAT.ESTADO" WHERE UF <> '.')
 ORDER BY ORDEM, UF NULLS LAST)";
// The freight modes: all (?1 = 1) or the four first.
const char *const RegistroModalidadesBare = R"(SELECT CODIGO_MODALIDADE_FRETE,
       SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || IFNULL(DESCRICAO, ''), 1, 120)
  FROM "TELVO_FIS.MODALIDADE_FRETE_NFE" WHERE ?1 = 1 OR CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 9)
 ORDER BY CODIGO_MODALIDADE_FRETE)";
const char *const RegistroLocaisBare = R"(SELECT 'L', 'Local' UNION ALL SELECT 'A', 'Armazem')";
// A notice's count of the order P's re-delivery invoices of manifest P's.
#define REGISTRO_REENTREGAS                                                                                  \
    "(SELECT COUNT(1) FROM \"TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS\" CE WHERE CE.SEQUENCIAL_PEDIDO = "          \
    "P.SEQUENCIAL_PEDIDO AND CE.SITUACAO = 'F' AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = "                      \
    "P.SEQUENCIAL_ROMANEIO)"
// The argument is SQL text pasted before the closing bracket, so it must be a string literal,
// either empty or starting with " AND ". It may use the aliases P and CP of the query around it.
// An invoice with SQ_PEDIDO_REMESSA_CONTA_ORDEM set counts for that order only, otherwise for its
// SEQUENCIAL_PEDIDO. IFNULL keeps rows with a null ORIGEM, which a bare <> would drop.
#define REGISTRO_NOTAS(mais)                                                                                 \
    "(SELECT COUNT(1) FROM \"TELVO_MAT.NOTA_SAIDA\" NS WHERE ((NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM IS NULL "    \
    "AND "                                                                                                   \
    "NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) OR NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM = P.SEQUENCIAL_PEDIDO)" \
    " AND IFNULL(NS.ORIGEM, 'X') <> 'M'" mais ")"
// The master manifests of day ?1 in company ?2 (manifest ?3, not ?4)
// whose group still has orders to invoice: number, plate and driver.
const char *const RegistroMestreBare = R"(SELECT R.SEQUENCIAL_ROMANEIO, R.PLACA_VEICULO, F.NOME
  FROM "TELVO_VEN.ROMANEIO" R
  JOIN (SELECT IFNULL(RP.SEQUENCIAL_ROMANEIO_MESTRE, RP.SEQUENCIAL_ROMANEIO) GRUPO,
               SUM(CASE WHEN P.SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,
               SUM(CASE WHEN P.SITUACAO = 'F' THEN CASE WHEN P.REENTREGA = 0 THEN 1 ELSE )" REGISTRO_REENTREGAS
                                       R"( END
                        ELSE 0 END) FATURADOS,
               SUM(CASE WHEN IFNULL(P.REENTREGA, 0) = 0 THEN )" REGISTRO_NOTAS("") R"(
                        ELSE )" REGISTRO_REENTREGAS R"( END) NOTAS,
               SUM(CASE WHEN IFNULL(P.REENTREGA, 0) = 0 THEN )" REGISTRO_NOTAS(
                                           " AND (NS.SITUACAO IN ('C', 'R', 'I') OR (NS.SITUACAO = 'G' AND "
                                           "IFNULL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0))") R"(
                        ELSE )" REGISTRO_REENTREGAS R"( END) IMPRESSAS
          FROM "TELVO_VEN.PEDIDO" P
          JOIN "TELVO_VEN.ROMANEIO" RP ON RP.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
          JOIN "TELVO_FIN.ESPECIE_COBRANCA" EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          JOIN "TELVO_VEN.CATEGORIA_PEDIDO" CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
         WHERE RP.DATA >= ?1 AND RP.DATA < ?1 + 1
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO" I
                        WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.QUANTIDADE_FATURAR > 0)
         GROUP BY IFNULL(RP.SEQUENCIAL_ROMANEIO_MESTRE, RP.SEQUENCIAL_ROMANEIO)) G ON G.GRUPO = R.SEQUENCIAL_ROMANEIO
  LEFT JOIN "TELVO_RH.FUNCIONARIO" F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
 WHERE IFNULL(R.TRANSBORDO_CARGA, 0) = 0 AND R.SITUACAO <> 'C' AND R.DATA >= ?1 AND R.DATA < ?1 + 1
   AND R.CODIGO_EMPRESA = ?2 AND R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL
   AND (?3 = 0 OR R.SEQUENCIAL_ROMANEIO = ?3) AND R.SEQUENCIAL_ROMANEIO <> ?4 AND G.PEDIDOS > 0
   AND CASE WHEN G.FATURADOS < G.PEDIDOS AND R.PLACA_VEICULO IS NOT NULL AND R.UF_PLACA IS NOT NULL
                 AND R.NUMERO_LACRE IS NOT NULL THEN 'A'
            WHEN G.FATURADOS < G.PEDIDOS AND R.CODIGO_MODALIDADE_FRETE = 9 AND R.NUMERO_LACRE IS NOT NULL THEN 'A'
            WHEN G.FATURADOS < G.PEDIDOS THEN 'P'
            WHEN G.IMPRESSAS < G.NOTAS THEN 'F'
            WHEN G.IMPRESSAS > 0 THEN 'I'
            WHEN G.FATURADOS >= G.PEDIDOS THEN 'F'
            ELSE 'P' END NOT IN ('F', 'I')
 ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO DESC)";
#undef REGISTRO_NOTAS
#undef REGISTRO_REENTREGAS

// The opening as the floor runs it: the load (manifest 1 of carrier 1,
// vehicle 31, plate "ABC 1000", no transport kind) in company 1 on the
// bench's day, with itself as its master. The load's summary is read once,
// after its key is rebuilt (the window reads it at the carrier's exit too).
struct RegistroNoSQLite
{
    // Must stay the first member: members are initialized in the order they are declared, and the
    // statements and aba below are prepared on this handle. Asking for the world here also builds
    // it if no benchmark has done so yet.
    sqlite3 *h = MundoDe<MundoRegistroRomaneio>().dados.db.session().handle();
    BareStmt parametros = PreparaBare(h, RegistroParametrosBare),
             certificados = PreparaBare(h, RegistroCertificadosBare),
             ordemConfig = PreparaBare(h, RegistroOrdemConfigBare),
             transportadora = PreparaBare(h, RegistroTransportadoraBare),
             entidade = PreparaBare(h, RegistroEntidadeBare), pesagem = PreparaBare(h, RegistroPesagemBare),
             liberacaoConfig = PreparaBare(h, RegistroLiberacaoConfigBare),
             ufs = PreparaBare(h, RegistroUFBare), modalidades = PreparaBare(h, RegistroModalidadesBare),
             locais = PreparaBare(h, RegistroLocaisBare), mestre = PreparaBare(h, RegistroMestreBare);
    // Reads the load's orders and gross weight for Abre, with statements of its own on the same
    // connection.
    AbaDaCargaNoSQLite aba{h};

    // Binds the values to ?1, ?2 and so on, in list order; SQLite counts parameters from 1, hence
    // ++i. Numbers go in as doubles, which SQLite compares by value, so 1.0 finds the integer key
    // 1. The statement must have been reset since it last ran, because SQLite refuses to bind on
    // one that is still stepping.
    static sqlite3_stmt *Com(const BareStmt &s, std::initializer_list<double> valores)
    {
        int i = 0;
        for (double v : valores)
            sqlite3_bind_double(s.get(), ++i, v);
        return s.get();
    }
    // The first row's column `c` of a bound statement, every column read.
    static double Primeiro(sqlite3_stmt *s, int c = 0)
    {
        // Stays 0 when there is no row, so a missing weighing shows up as a weight of 0 in the
        // comparison with the window.
        double v = 0;
        if (sqlite3_step(s) == SQLITE_ROW) {
            v = sqlite3_column_double(s, c);
            // The other columns are read only for their cost, as a window would fetch the whole
            // row.
            for (int k = 0; k < sqlite3_column_count(s); ++k)
                BareQuery::ReadColumn(s, k);
        }
        // Frees the statement for the next run's binds; only one row was stepped, so it has not
        // finished by itself.
        sqlite3_reset(s);
        return v;
    }

    // Only the values held in AberturaVista are kept. The other statements are read to count their
    // cost, and nothing checks their rows.
    AberturaVista Abre()
    {
        AberturaVista vista;
        LeAteOFimBare(Com(parametros, {1}));
        vista.certificados = LeAteOFimBare(Com(certificados, {1}));
        LeAteOFimBare(ordemConfig.get());
        // Column 3, counted from 0, is ID_ENTIDADE. The next statement needs it, so these two
        // can't change places.
        const double entidadeDaTransportadora = Primeiro(Com(transportadora, {1}), 3);
        LeAteOFimBare(Com(entidade, {entidadeDaTransportadora}));
        vista.pedidos = aba.Le(1, nullptr, 31, 1, vista.bruto);
        // The literal outlives the statement, so SQLITE_STATIC spares a copy. Stripped in the
        // statement, "ABC 1000" becomes "ABC1000", as does the stored "ABC-1000".
        sqlite3_bind_text(pesagem.get(), 1, "ABC 1000", -1, SQLITE_STATIC);
        sqlite3_bind_int(pesagem.get(), 2, 1);
        // The range takes the load's day and the one before. The weighing at 45432.3 is cut to
        // 45432 and falls inside, giving the net weight of 12000.
        sqlite3_bind_double(pesagem.get(), 3, HojeDaCarga - 1);
        sqlite3_bind_double(pesagem.get(), 4, HojeDaCarga);
        vista.pesagem = Primeiro(pesagem.get());
        LeAteOFimBare(liberacaoConfig.get());
        LeAteOFimBare(ufs.get());
        // With 0 the statement returns only modes 0, 1, 2 and 9.
        LeAteOFimBare(Com(modalidades, {0}));
        LeAteOFimBare(locais.get());
        // Asks for manifest 1 itself, and the 0 in ?4 excludes no manifest. Its group has 300
        // orders, 200 of them invoiced, so the CASE stops at "A" or "P", both of which pass the
        // final NOT IN.
        sqlite3_stmt *m = Com(mestre, {HojeDaCarga, 1, 1, 0});
        // The description is plate and driver, "ABC 1000 - Motorista 0" for the load. With no row
        // it stays empty, and the comparison with the window's description then fails.
        if (sqlite3_step(m) == SQLITE_ROW)
            vista.mestre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m, 1))) +
                           QStringLiteral(" - ") +
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m, 2)));
        sqlite3_reset(m);
        return vista;
    }
};

void AbreNoSQLite(benchmark::State &state)
{
    RegistroNoSQLite bare;
    // This first run is outside the timed loop and also leaves the pages it read in SQLite's
    // cache. After SkipWithError the loop below does not run, so a floor that reads something else
    // gives no time.
    if (!(bare.Abre() == Vista))
        state.SkipWithError(
            "the bare opening reads other orders, weights, certificates or master than the window");
    for (auto _ : state)
        bare.Abre();
}
BOLETIM_BENCHMARK("manifests", AbreNoSQLite)->Unit(benchmark::kMillisecond);

// The same texts in plain labels and line edits of the same places.
void PisoQtDoRegistro(benchmark::State &state)
{
    // Called for its effect: building the world fills Textos and Tamanho.
    MundoDe<MundoRegistroRomaneio>();
    for (auto _ : state) {
        // Made anew in each pass, so the time covers creating, painting and destroying the
        // widgets. The children belong to janela and are deleted with it.
        QWidget janela;
        janela.resize(Tamanho);
        for (const TextoNoLugar &t : Textos) {
            // The casts give both branches of the conditional one type; a QLineEdit pointer and a
            // QLabel pointer have no common type of their own.
            QWidget *w = t.edicao ? static_cast<QWidget *>(new QLineEdit(t.texto, &janela))
                                  : static_cast<QWidget *>(new QLabel(t.texto, &janela));
            w->setGeometry(t.lugar);
        }
        // The window is never shown; grab lays it out and paints it with its children all the
        // same.
        benchmark::DoNotOptimize(janela.grab());
    }
}
BOLETIM_BENCHMARK("manifests", PisoQtDoRegistro)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace so that other source files can call it. The benchmarks are
// named by strings here, so renaming one of the functions above means changing its string too.
void RazoesDoRegistroDeRomaneio(const RatioReporter &r)
{
    r.PrintRatio("record window opened on the load against its statements and Qt", "AbreAtePintar",
                 {"AbreNoSQLite", "PisoQtDoRegistro"}, 1.5);
    r.PrintTime("record window opened on the load", "AbreAtePintar", 500);
}
