// The load of a manifest, in the manifests' bench executable: the record
// window's orders tab read again (key 1, the orders with their values, the
// weight summary) and painted; every order of the manifest taken off
// together; the loading-order window opened (its list, the numbers it
// stores) to its first paint. Three manifests of the day with
// BOLETIM_BENCH_LOAD_ORDERS orders each (300 unless set) and
// BOLETIM_BENCH_LOAD_ITEMS item rows over them (20,000), half of products
// packed in boxes; the first is the load. Each against what it needs
// written for SQLite by hand, prepared once and bound per run (each floor's
// rows read, weight or rows written checked against the window's first),
// and for a window plain Qt painting the same cells. The order-value
// function is written as a subquery; the history's sequence is the
// stand-in's, which raw SQLite lacks.

#include "RomaneioCargaBench.h"

#include "RomaneioCarga.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "ComCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "PesosDoItemBare.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Orders per manifest, not in total: InsereCarga creates three times as many, DevolveCarga builds
// its key range from it, and CargaAba expects exactly this number in the tab.
const int CargaPedidos = BenchSize("BOLETIM_BENCH_LOAD_ORDERS", 300);
// Item rows over the three manifests together. With the defaults 20000 items fall on 900 orders,
// so the first 200 orders get 23 items and the others 22.
const int CargaItens = BenchSize("BOLETIM_BENCH_LOAD_ITEMS", 20000);
// Whole days as a date number; a fraction added to it is the time of day, so + 0.3 is 07:12 and +
// 0.4 is 09:36.
constexpr double CargaHoje = 45432; // 2024-05-20
constexpr int CargaRomaneio = 900001;
// Orders are numbered without gaps from here, manifest after manifest: with 300 each, the load
// holds 1000001 to 1000300 and the second manifest starts at 1000301. DevolveCarga relies on this
// to find the load's orders by key alone.
constexpr int CargaPrimeiroPedido = 1000001;
constexpr int CargaPrimeiroProduto = 900001;

// Borrowed, not owned. PreparaCarga sets it before anything else here uses it; DevolveCarga,
// EscritasDe and CargaNoSQLite reach the database through it without checking for null, so the
// BenchDatabase must outlive the benchmarks.
BenchDatabase *CargaDados = nullptr;

// Fills the tables from the referenced rows down to the referencing ones: vehicle, carrier,
// manifests, customers, products, orders, items. The row lambdas compute keys from the row index,
// so the key arithmetic has to agree between them.
void InsereCarga(testdb::TestDatabase &db)
{
    using dbserver::Value;
    using testdb::num;
    using testdb::text;
    // The capacities the weight summary compares against. The floor asks with kind 'PR' and
    // vehicle 900031, which exists, so 12000 and 40 come from this row and the carrier's capacity
    // is not consulted.
    db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(900031)},
                                        {"DESCRICAO", text("Truck")},
                                        {"CAPACIDADE_CARGA", num(12000)},
                                        {"CAPACIDADE_M3", num(40)}});
    db.insert("TELVO_VEN.ENTIDADE",
              {{"ID_ENTIDADE", num(900001)}, {"NOME", text("Transportes")}, {"ATIVA", num(1)}});
    db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(900001)},
                                           {"RAZAO_SOCIAL", text("Transportes da carga")},
                                           {"ID_ENTIDADE", num(900001)}});
    // The same user name, TESTE, is what the floors bind for the permission read and the history
    // rows.
    db.insert("TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
              {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("TESTE")}});
    // The three manifests differ in their number alone: 900001, the load, then 900002 and 900003.
    // The other two give the statements rows to pass over.
    db.insertRows("TELVO_VEN.ROMANEIO",
                  {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA", "SEQUENCIAL_TRANSPORTADORA",
                   "CODIGO_VEICULO", "TIPO_TRANSPORTE", "LOCAL_EXPEDICAO", "CODIGO_MODALIDADE_FRETE"},
                  3, [](int i) {
                      return testdb::Row{num(CargaRomaneio + i),
                                         num(1),
                                         Value::fromDate(CargaHoje + 0.3),
                                         Value::fromDate(CargaHoje),
                                         num(900001),
                                         num(900031),
                                         text("PR"),
                                         text("M"),
                                         num(0)};
                  });
    db.insertRows("TELVO_FIN.CLIENTE",
                  {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "ENDERECO", "NUMERO", "BAIRRO",
                   "SEQUENCIA_ENTREGA", "HORARIO_RECEBIMENTO"},
                  50, [](int i) {
                      const std::string n = std::to_string(i + 1);
                      // The delivery sequence runs from 1 to 50 and is never 0, because the
                      // loading order falls back on it for an order that has no number of its own.
                      return testdb::Row{num(900001 + i),       text("Cliente " + n + " Ltda"),
                                         text("Loja " + n),     text("12.345.678/0001-" + n),
                                         text("Rua " + n),      text(n),
                                         text("Bairro " + n),   num(i + 1),
                                         text("07:00 às 11:00")};
                  });
    // Products 1..100 sold by the unit, 101..200 in boxes of 10 of them.
    db.insertRows("TELVO_VEN.PRODUTO",
                  {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                   "PESO_BRUTO", "PESO_LIQUIDO", "VOLUME", "CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_PESO"},
                  200, [](int i) {
                      // The material code repeats after 100 products, which pairs each boxed
                      // product with a unit product: 900001 and 900101 both carry CM0. The summary
                      // weighs boxed items through that pair, joining on the material code with a
                      // box quantity of 1; without a partner a boxed item would drop out of the
                      // weight.
                      return testdb::Row{num(CargaPrimeiroProduto + i),
                                         text("C" + std::to_string(i + 1)),
                                         text("CM" + std::to_string(i % 100)),
                                         num(i < 100 ? 1 : 10),
                                         num(1.2),
                                         num(1.0),
                                         num(0.002),
                                         text("CX"),
                                         text("KG")};
                  });
    // Kept in a local because the item lambda captures it to spread the items over the orders of
    // the three manifests.
    const int pedidos = 3 * CargaPedidos;
    db.insertRows("TELVO_VEN.PEDIDO",
                  {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO",
                   "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ORDEM_CARREGAMENTO", "DATA_EMISSAO",
                   "REENTREGA"},
                  pedidos, [](int j) {
                      // Integer division picks the manifest: with 300 orders each, j = 299 still
                      // gives 900001 and j = 300 gives 900002. Each seventh order gets loading
                      // number 0, which the loading order replaces by the customer's delivery
                      // sequence; the others are numbered by their place in the manifest, so j =
                      // 301 gets 2.
                      return testdb::Row{num(CargaPrimeiroPedido + j),
                                         num(CargaPrimeiroPedido + j),
                                         num(1),
                                         num(CargaRomaneio + j / CargaPedidos),
                                         text("A"),
                                         num(900001 + j % 50),
                                         num(21),
                                         num(j % 7 == 0 ? 0 : j % CargaPedidos + 1),
                                         Value::fromDate(CargaHoje),
                                         num(0)};
                  });
    db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                  {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
                   "QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_PESO", "VALOR_UNITARIO", "EXPEDIDO"},
                  CargaItens, [pedidos](int i) {
                      // Items go round the orders and the products at once. With 900 orders, order
                      // 1000001 takes items 0, 900, 1800 and so on, whose products alternate
                      // between 900001 and 900101, so unit and boxed products mix within an order.
                      // The unit kind does not mix: the number of orders is a multiple of three,
                      // so i % 3 is the same for all items of one order.
                      return testdb::Row{num(900000001 + i),
                                         num(CargaPrimeiroPedido + i % pedidos),
                                         num(CargaPrimeiroProduto + i % 200),
                                         text(i % 3 ? "U" : "P"),
                                         num(25),
                                         num(25),
                                         num(i % 2 ? 30.5 : 0),
                                         num(4.5),
                                         num(0)};
                  });
    // Last on purpose: statistics describe the rows present when they are gathered, so taken
    // earlier they would miss the rows inserted after them.
    db.session().gatherStatistics();
}

// The day's list with the load current and its record window open on it,
// on the orders tab, as the list opens it.
struct CargaAberta
{
    // The order of steps matters. The global is set before FormShow runs, the load is made the
    // current record before Edit, which acts on the current record, and the record window gets its
    // table before it is shown. The closing grab paints the window once, so that first paint stays
    // out of the measured runs.
    CargaAberta() : lista(CreateForm<TF_Romaneio>())
    {
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(CargaRomaneio));
        detalhe = lista->Detalhe();
        lista->flag = 2;
        detalhe->MainTable = lista->Q_Romaneio;
        lista->Q_Romaneio->Edit();
        detalhe->show();
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        detalhe->grab();
    }
    // Hides the record window while its list still exists, then drops the edit the constructor
    // began, so nothing is posted to the manifest. The list itself goes afterwards, when the
    // member is destroyed.
    ~CargaAberta()
    {
        detalhe->hide();
        lista->Q_Romaneio->Cancel();
    }
    // One run of the tab: the load read again, the weights computed again, and the page painted to
    // an image. Handing the image to DoNotOptimize keeps the compiler from treating the paint as
    // unused.
    void AtualizaAba()
    {
        detalhe->AtualizaCarga();
        detalhe->RecalculaPeso();
        benchmark::DoNotOptimize(detalhe->TabSheet2->grab());
    }
    // One whole opening, with the window's creation and its destruction at the end of the scope
    // inside the measured time.
    void AbreOrdem()
    {
        // The manifest reaches the loading-order window through this field of the record window,
        // so it is set before the window is created.
        detalhe->numero_romaneio = CargaRomaneio;
        FormPtr<TF_Romaneio_Detalhe_Ordem_Carregamento> ordem(
            CreateForm<TF_Romaneio_Detalhe_Ordem_Carregamento>());
        // The global has to point at the new window before show, for code that reaches the window
        // through it while it opens.
        F_Romaneio_Detalhe_Ordem_Carregamento = ordem.get();
        ordem->show();
        benchmark::DoNotOptimize(ordem->grab());
        ordem->hide();
    }

    FormPtr<TF_Romaneio> lista;
    // A plain pointer obtained from the list; this struct shows and hides the window but does not
    // free it.
    TF_Romaneio_Detalhe *detalhe = nullptr;
};

// Every order back on the load, no history, no key of the removal left.
void DevolveCarga()
{
    // Runs after each removal so that the next one finds a full load. Orders taken off have no
    // manifest number left to search by, so they are found by key range, 1000001 to 1000300 with
    // 300 orders. The history table is emptied whole, not just of the load's rows.
    testdb::TestDatabase &db = CargaDados->db;
    db.exec("DELETE FROM TELVO.CLAUSULA_IN WHERE CHAVE = 55");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = " + std::to_string(CargaRomaneio) +
            " WHERE SEQUENCIAL_PEDIDO BETWEEN " + std::to_string(CargaPrimeiroPedido) + " AND " +
            std::to_string(CargaPrimeiroPedido + CargaPedidos - 1));
    db.exec("DELETE FROM TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS");
}

// ---- the floors: what each action needs written for SQLite by hand,
// prepared once, bound per run.

// The tab's key of the load's manifests: the load and its transshipment
// manifests (?1), rebuilt in one transaction.
const char *const ChaveLimpaBare = R"(DELETE FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 1)";
// Column 0 has to stay the manifest's number, since Le adds it to the key. The manifests
// InsereCarga creates name no master manifest, so among them the load has no transshipments.
const char *const TransbordosBare =
    R"(SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.SEQUENCIAL_REGIAO_VENDA,
       R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_TRANSPORTADORA, R.DATA, R.DATA_SAIDA, R.PLACA_VEICULO,
       R.UF_PLACA, R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, R.CODIGO_ENTREGADOR, R.CODIGO_ENTREGADOR2,
       T.RAZAO_SOCIAL, FM.NOME, FE.NOME, FE2.NOME,
       (SELECT SUBSTR(E.DESCRICAO || IFNULL(' - ' || E.NUMERO_PLACA, ''), 1, 100)
          FROM "TELVO_FRO.EQUIPAMENTO" E WHERE E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO),
       IFNULL(R.TRANSBORDO_CARGA, 0), R.FRETE, R.TIPO_TRANSPORTE, R.EXPEDIDO, R.LIBERADO,
       R.OBSERVACOES, R.OBSERVACAO_NOTA_GERAL
  FROM "TELVO_VEN.ROMANEIO" R
  LEFT JOIN "TELVO_VEN.TRANSPORTADORA" T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FE2 ON FE2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2
 WHERE R.SEQUENCIAL_ROMANEIO_MESTRE = ?1 AND IFNULL(R.TRANSBORDO_CARGA, 0) = 1
 ORDER BY R.SEQUENCIAL_ROMANEIO DESC)";
// Shared by two keys: Le fills key 1 with manifests, Remove fills key 55 with orders.
const char *const ChaveInsereBare = R"(INSERT INTO "TELVO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (?1, ?2))";

// An order's value as ordered, from its items.
#define VALOR_DO_PEDIDO(pedido)                                                                              \
    "(SELECT IFNULL(SUM(ROUND(IFNULL(VI.QUANTIDADE, 0) * IFNULL(VI.VALOR_UNITARIO, 0)"                       \
    " * (1 - IFNULL(VI.DESCONTO, 0) / 100.0), 2)), 0) FROM \"TELVO_VEN.ITEM_PEDIDO\" VI"                     \
    " WHERE VI.SEQUENCIAL_PEDIDO = " pedido ")"

// The orders of the key's manifests with their customers' columns, and those
// delivered again on them.
const char *const PedidosDaCargaBare = R"(SELECT X.* FROM (
SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.ORDEM_CARREGAMENTO, P.CODIGO_REPRESENTANTE,
       P.SITUACAO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.DATA_CHEGADA, P.PREFERENCIA_FATURAMENTO,
       P.SEQUENCIAL_LOCAL_ENTREGA, P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_REGIAO_VENDA,
       )" VALOR_DO_PEDIDO("P.SEQUENCIAL_PEDIDO") R"( VALOR_PEDIDO,
       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CGC, C.HORARIO_RECEBIMENTO,
       C.ID_SETOR_ENTREGA, S.DESCRICAO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CC.DESCRICAO END CIDADE,
       IFNULL(P.LOCAL_EXPEDICAO, 'L'), CASE WHEN IFNULL(P.LOCAL_EXPEDICAO, 'L') = 'L' THEN 'Local' ELSE 'Armazem' END,
       0 MARCAR, IFNULL(P.REENTREGA, 0), CASE WHEN IFNULL(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END,
       0 REENTREGA_PEDIDO,
       (SELECT MAX(CE.ID_BOLETIM_OCORRENCIA_DEV) FROM "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS" CE
         WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO),
       IFNULL((SELECT MAX(CT.ORDEM_CARREGAMENTO_ROMANEIO) FROM "TELVO.CONFIG_TELVO" CT), 0) ORDEM_CONFIG
  FROM "TELVO_VEN.PEDIDO" P
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_FIN.CIDADE" CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
 WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 1)
 UNION ALL
SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.ORDEM_CARREGAMENTO, P.CODIGO_REPRESENTANTE,
       P.SITUACAO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.DATA_CHEGADA, P.PREFERENCIA_FATURAMENTO,
       P.SEQUENCIAL_LOCAL_ENTREGA, CE.SEQUENCIAL_ROMANEIO_REENTREGA, P.SEQUENCIAL_REGIAO_VENDA,
       )" VALOR_DO_PEDIDO("P.SEQUENCIAL_PEDIDO") R"(,
       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CGC, C.HORARIO_RECEBIMENTO,
       C.ID_SETOR_ENTREGA, S.DESCRICAO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CC.DESCRICAO END,
       IFNULL(P.LOCAL_EXPEDICAO, 'L'), CASE WHEN IFNULL(P.LOCAL_EXPEDICAO, 'L') = 'L' THEN 'Local' ELSE 'Armazem' END,
       0, IFNULL(P.REENTREGA, 0), CASE WHEN IFNULL(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END,
       1, CE.ID_BOLETIM_OCORRENCIA_DEV,
       IFNULL((SELECT MAX(CT.ORDEM_CARREGAMENTO_ROMANEIO) FROM "TELVO.CONFIG_TELVO" CT), 0)
  FROM "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS" CE
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = CE.SEQUENCIAL_PEDIDO
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_FIN.CIDADE" CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
 WHERE CE.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 1)) X
 ORDER BY CASE WHEN X.ORDEM_CONFIG = 0 THEN X.ORDEM_CARREGAMENTO ELSE -X.ORDEM_CARREGAMENTO END NULLS LAST,
          X.NUMERO_PEDIDO, X.SEQUENCIAL_PEDIDO, X.REENTREGA_PEDIDO)";

// The items of the key's manifests that count (cancelled orders never do).
#define ITENS_DA_CARGA(juncao)                                                                               \
    " FROM \"TELVO_VEN.ITEM_PEDIDO\" I JOIN \"TELVO_VEN.PEDIDO\" P ON P.SEQUENCIAL_PEDIDO = "                \
    "I.SEQUENCIAL_PEDIDO"                                                                                    \
    " JOIN \"TELVO_VEN.PRODUTO\" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO" juncao                  \
    " WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM \"TELVO.CLAUSULA_IN\" WHERE CHAVE = 1)"             \
    " AND IFNULL(P.SITUACAO, ' ') <> 'C'"

// The load's summary: orders, value, weights and volume (unit-packed items
// by item, boxes whole and the remainder's share at their unit product's
// weights), against the vehicle's (?1 the transport kind, ?2 the vehicle)
// or else the carrier's (?3) capacity.
const char *const PesoDaCargaBare =
    R"(SELECT Q.N, V.VALOR, IFNULL(W.BRUTO, 0), IFNULL(W.LIQUIDO, 0), IFNULL(W.VOLUME, 0),
       CAP.CARGA, CAP.M3, CAP.CARGA - IFNULL(W.BRUTO, 0), CAP.M3 - IFNULL(W.VOLUME, 0)
  FROM (SELECT COUNT(DISTINCT I.SEQUENCIAL_PEDIDO) N)" ITENS_DA_CARGA("") R"() Q,
       (SELECT IFNULL(SUM()" VALOR_DO_ITEM_BARE R"(), 0) VALOR)" ITENS_DA_CARGA("") R"() V,
       (SELECT SUM(B.BRUTO) BRUTO, SUM(B.LIQUIDO) LIQUIDO, SUM(B.VOLUME) VOLUME
          FROM (SELECT )" PESOS_DO_ITEM_BARE("I.QUANTIDADE_PESO_BRUTO") R"(
               )" ITENS_DA_CARGA("") R"( AND IFNULL(PR.QUANTIDADE_CAIXA, 1) = 1 AND I.QUANTIDADE_FATURAR > 0
                UNION ALL
                SELECT CX.INTEIRAS * CX.BRUTO + CX.RESTO * CX.BRUTO / CX.CAIXA,
                       CX.INTEIRAS * CX.LIQUIDO + CX.RESTO * CX.LIQUIDO / CX.CAIXA,
                       CX.INTEIRAS * CX.VOLUME + CX.RESTO * CX.VOLUME / CX.CAIXA
                  FROM (SELECT PR.QUANTIDADE_CAIXA CAIXA, U.PESO_BRUTO BRUTO, U.PESO_LIQUIDO LIQUIDO, U.VOLUME,
                               CAST(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA AS INTEGER) INTEIRAS,
                               (SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA
                                - CAST(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA AS INTEGER)) * PR.QUANTIDADE_CAIXA RESTO
                       )" ITENS_DA_CARGA(" JOIN \"TELVO_VEN.PRODUTO\" U ON U.CODIGO_MATERIAL = "
                                         "PR.CODIGO_MATERIAL AND U.QUANTIDADE_CAIXA = 1") R"(
                           AND IFNULL(PR.QUANTIDADE_CAIXA, 1) <> 1 AND I.QUANTIDADE_FATURAR > 0
                         GROUP BY PR.QUANTIDADE_CAIXA, U.PESO_BRUTO, U.PESO_LIQUIDO, U.VOLUME) CX) B) W,
       (SELECT IFNULL(CASE WHEN ?1 = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_CARGA
                           ELSE T.CAPACIDADE_CARGA END, 0) CARGA,
               IFNULL(CASE WHEN ?1 = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_M3
                           ELSE T.CAPACIDADE_M3 END, 0) M3
          FROM (SELECT 1) D
          LEFT JOIN "TELVO_FRO.EQUIPAMENTO" E ON E.CODIGO_EQUIPAMENTO = ?2
          LEFT JOIN "TELVO_VEN.TRANSPORTADORA" T ON T.SEQUENCIAL_TRANSPORTADORA = ?3) CAP)";
#undef ITENS_DA_CARGA

// The loading order's list of manifest ?1 (numbered by the configuration
// ?2): its active orders' numbers, addresses, values as ordered and to be
// invoiced less the discounts, and gross weights.
const char *const PedidosDaOrdemBare = R"(SELECT X.* FROM (
SELECT CASE WHEN IFNULL(P.ORDEM_CARREGAMENTO, 0) = 0 THEN C.SEQUENCIA_ENTREGA ELSE P.ORDEM_CARREGAMENTO END ORDEM,
       RA.SEQUENCIAL_ROMANEIO ROMANEIO, P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.CODIGO_CLIENTE, C.CGC,
       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, P.SEQUENCIAL_REGIAO_VENDA, C.ID_SETOR_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN IFNULL(LE.ENDERECO, '') || ' ' || IFNULL(LE.NUMERO, '')
            ELSE IFNULL(C.ENDERECO, '') || ' ' || IFNULL(C.NUMERO, '') END,
       P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO,
       V.VALOR * (1 - (IFNULL(P.DESCONTO_PROMOCIONAL, 0) + IFNULL(P.DESCONTO_CONCEDIDO, 0)
                       + IFNULL(P.DESCONTO_ESPECIAL, 0)) / 100.0),
       V.FATURAR * (1 - (IFNULL(P.DESCONTO_PROMOCIONAL, 0) + IFNULL(P.DESCONTO_CONCEDIDO, 0)
                         + IFNULL(P.DESCONTO_ESPECIAL, 0)) / 100.0),
       P.SEQUENCIAL_PEDIDO, P.PREFERENCIA_FATURAMENTO, CC.DESCRICAO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE || ' (' || IFNULL(LE.UF, '') || ')'
            WHEN CC.DESCRICAO IS NOT NULL THEN CC.DESCRICAO || ' (' || IFNULL(IFNULL(CC.UF, C.UF), '') || ')' END,
       S.DESCRICAO,
       (SELECT IFNULL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(I.QUANTIDADE_FATURAR, 0)
                               WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                               THEN IFNULL(PR.PESO_BRUTO, 0) * IFNULL(I.QUANTIDADE_FATURAR, 0)
                               ELSE IFNULL(PR.PESO_BRUTO, 0) / IFNULL(PR.QUANTIDADE_EMBALAGEM, 1)
                                    * IFNULL(I.QUANTIDADE_FATURAR, 0) END), 0)
          FROM "TELVO_VEN.ITEM_PEDIDO" I
          JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_BRUTO,
       C.HORARIO_RECEBIMENTO, P.SEQUENCIAL_ROMANEIO
  FROM (SELECT P0.SEQUENCIAL_PEDIDO,
               )" VALOR_DO_PEDIDO("P0.SEQUENCIAL_PEDIDO") R"( VALOR,
               (SELECT IFNULL(SUM(ROUND(IFNULL(VI.QUANTIDADE_FATURAR, 0) * IFNULL(VI.VALOR_UNITARIO, 0)
                                        * (1 - IFNULL(VI.DESCONTO, 0) / 100.0), 2)), 0)
                  FROM "TELVO_VEN.ITEM_PEDIDO" VI WHERE VI.SEQUENCIAL_PEDIDO = P0.SEQUENCIAL_PEDIDO) FATURAR
          FROM "TELVO_VEN.PEDIDO" P0 WHERE P0.SEQUENCIAL_ROMANEIO = ?1 AND P0.SITUACAO = 'A') V
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_FIN.CIDADE" CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_VEN.ROMANEIO" RA ON RA.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR) X
 ORDER BY CASE WHEN ?2 = 0 THEN IFNULL(X.ORDEM, 0) ELSE -IFNULL(X.ORDEM, 0) END, X.NUMERO_PEDIDO)";
#undef VALOR_DO_PEDIDO
// The number shown stored for an order (?2) at once.
const char *const GravaOrdemBare =
    R"(UPDATE "TELVO_VEN.PEDIDO" SET ORDEM_CARREGAMENTO = ?1 WHERE SEQUENCIAL_PEDIDO = ?2)";
// Whether the user (?1) may change an integrated manifest, and whether
// manifest ?1 went through the router.
const char *const PermiteAlterarBare =
    R"(SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM "TELVO_RH.FUNCIONARIO" WHERE USERNAME = ?1)";
// Returns one row per matching order, so no rows means that none of the manifest's orders is in
// the table.
const char *const RoteirizadoBare = R"(SELECT 1 FROM "TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"
 WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO = ?1))";

// Every order of manifest ?1 taken off in one transaction: its orders, none
// with boxes shipped, the common ones off through key 55, a history row
// each (?2 the motive, ?3 the user, ?4 the time), and the item list of a
// manifest left empty.
const char *const RemocaoPedidosBare =
    R"(SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, IFNULL(P.REENTREGA, 0),
       (SELECT MAX(CE.ID_BOLETIM_OCORRENCIA_DEV) FROM "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS" CE
         WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO)
  FROM "TELVO_VEN.PEDIDO" P WHERE P.SEQUENCIAL_ROMANEIO = ?1
 ORDER BY P.ORDEM_CARREGAMENTO NULLS LAST, P.SEQUENCIAL_PEDIDO)";
const char *const LimpaChave55Bare = R"(DELETE FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 55)";
// Finds the orders by their manifest number, so it can give an answer only while the orders are
// still on the manifest.
const char *const ExpedidosBare = R"(SELECT COUNT(*) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" L
  JOIN "TELVO_VEN.ITEM_PEDIDO" I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO
  JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
 WHERE P.SEQUENCIAL_ROMANEIO = ?1)";
// Touches just the orders listed under key 55, which therefore has to be cleared and filled in the
// same transaction first.
const char *const DesfazDaChave55Bare = R"(UPDATE "TELVO_VEN.PEDIDO" SET SEQUENCIAL_ROMANEIO = NULL
 WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 55))";
// The history row's key is the next of the server's sequence, which raw
// SQLite lacks: the stand-in's, as for stored code.
const char *const HistoricoBare = R"(INSERT INTO "TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"
  (ID_HISTORICO_REMOCAO_PEDIDOS, SEQUENCIAL_PEDIDO, ROMANEIO, ID_MOTIVO_REMOCAO_ROM, USUARIO, DATA)
VALUES (ora_nextval('TELVO_VEN.SQ_HISTORICO_REMOCAO_PED'), ?1, ?2, ?3, ?4, ?5))";
// Meant to run after the orders were taken off: the rows it gives are those still on the manifest,
// and none at all is the sign to delete the item list.
const char *const RestantesBare =
    R"(SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, R.NOME, C.RAZAO_SOCIAL, RP.RAZAO_SOCIAL
  FROM "TELVO_VEN.PEDIDO" P
  LEFT JOIN "TELVO_FIN.REGIAO_VENDA" R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_FIN.REPRESENTANTE" RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
 WHERE P.SEQUENCIAL_ROMANEIO = ?1
 ORDER BY P.ORDEM_CARREGAMENTO NULLS LAST)";
const char *const ExcluiItensBare = R"(DELETE FROM "TELVO_VEN.ITEM_ROMANEIO" WHERE SEQUENCIAL_ROMANEIO = ?1)";

} // namespace

// Prepares the statements on the caller's connection, which has to stay open as long as this
// object lives. A run afterwards binds and steps but parses no SQL.
AbaDaCargaNoSQLite::AbaDaCargaNoSQLite(sqlite3 *h)
    : inicia(PreparaBare(h, "BEGIN IMMEDIATE")), confirma(PreparaBare(h, "COMMIT")),
      limpaChave(PreparaBare(h, ChaveLimpaBare)), transbordos(PreparaBare(h, TransbordosBare)),
      insereChave(PreparaBare(h, ChaveInsereBare)), pedidos(PreparaBare(h, PedidosDaCargaBare)),
      peso(PreparaBare(h, PesoDaCargaBare))
{}

// Rebuilds key 1 in a transaction, commits, then reads the orders and the summary, which both find
// their manifests through that key. Returns the number of orders listed and gives the gross weight
// in `bruto`.
int AbaDaCargaNoSQLite::Le(double romaneio, const char *tipo, double veiculo, double transportadora,
                           double &bruto)
{
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first DELETE.
    LeAteOFimBare(inicia.get());
    LeAteOFimBare(limpaChave.get());
    // The load's own number goes in first, so the key holds at least one manifest even when there
    // are no transshipments.
    std::vector<double> chaves{romaneio};
    sqlite3_bind_double(transbordos.get(), 1, romaneio);
    while (sqlite3_step(transbordos.get()) == SQLITE_ROW)
        chaves.push_back(sqlite3_column_double(transbordos.get(), 0));
    // SQLite refuses to bind to a statement that was stepped and not reset, so without this the
    // next call could not set its manifest.
    sqlite3_reset(transbordos.get());
    for (double chave : chaves) {
        sqlite3_bind_int(insereChave.get(), 1, 1);
        sqlite3_bind_double(insereChave.get(), 2, chave);
        LeAteOFimBare(insereChave.get());
    }
    LeAteOFimBare(confirma.get());
    const int linhas = LeAteOFimBare(pedidos.get());
    bruto = Peso(tipo, veiculo, transportadora);
    return linhas;
}

// Reads the summary for the manifests now under key 1 and returns the gross weight. It does not
// fill the key itself: called before the key is built, it weighs whatever the key holds, and 0 for
// an empty one.
double AbaDaCargaNoSQLite::Peso(const char *tipo, double veiculo, double transportadora)
{
    sqlite3_stmt *p = peso.get();
    // A null kind is bound as NULL, which never equals 'PR', so the carrier's capacity is used.
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text; that holds because
    // the step comes within this call and the next call binds again before stepping.
    if (tipo)
        sqlite3_bind_text(p, 1, tipo, -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(p, 1);
    sqlite3_bind_double(p, 2, veiculo);
    sqlite3_bind_double(p, 3, transportadora);
    double bruto = 0;
    // One row is enough: the counts and sums are aggregates without grouping at the outer level,
    // which give a row even for an empty load, where IFNULL turns the missing weight into 0.
    if (sqlite3_step(p) == SQLITE_ROW) {
        // Column 2 is the gross weight, after the number of orders and the value.
        bruto = sqlite3_column_double(p, 2);
        // The caller needs one column, but the others are read too, so the floor pays for fetching
        // the full row as a window showing it would.
        for (int c = 0; c < sqlite3_column_count(p); ++c)
            BareQuery::ReadColumn(p, c);
    }
    sqlite3_reset(p);
    return bruto;
}

namespace {

// Taken once from a first run of each: the rows and the weight the tab
// showed, the rows the loading order listed, the rows each action wrote
// (SQLite's count of changes), and the cells of the pages painted.
int CargaLinhasAba = 0, CargaLinhasOrdem = 0, CargaEscritasOrdem = 0, CargaEscritasRemocao = 0;
// Reference for CargaAbaNoSQLite, taken from the window's own summary. Like the counts above it
// stays 0 until TomaCarga has run.
double CargaPesoBruto = 0;
// The cells the two Qt floors paint, captured from the grids once so that those floors need no
// query.
VisiblePage CargaPaginaAba, CargaPaginaOrdem;

// The rows `action` wrote on the bench database.
int EscritasDe(const std::function<void()> &acao)
{
    // The counter covers rows inserted, updated and deleted on this one connection, triggers
    // included, so the action has to work through the same session. An UPDATE that stores the
    // value already there counts as well, which makes a repeated run comparable with the first.
    sqlite3 *handle = CargaDados->db.session().handle();
    const long long antes = sqlite3_total_changes64(handle);
    acao();
    return int(sqlite3_total_changes64(handle) - antes);
}

// Takes the reference figures in an order that keeps the load whole for as long as it is needed:
// the tab first, the loading order next, the removal last because it empties the manifest.
// DevolveCarga then puts the orders back for the benchmarks.
void TomaCarga()
{
    CargaAberta j;
    j.AtualizaAba();
    CargaPaginaAba = CapturePage(*j.detalhe->grdCargaDBTableView);
    CargaLinhasAba = j.detalhe->Q_Pedido->RecordCount();
    CargaPesoBruto = j.detalhe->Q_Peso->FieldByName(QStringLiteral("PESO_BRUTO"))->AsFloat();
    // Set by hand here because this opening does not go through AbreOrdem, which would hide the
    // window before its rows and cells could be taken.
    j.detalhe->numero_romaneio = CargaRomaneio;
    {
        FormPtr<TF_Romaneio_Detalhe_Ordem_Carregamento> ordem(
            CreateForm<TF_Romaneio_Detalhe_Ordem_Carregamento>());
        F_Romaneio_Detalhe_Ordem_Carregamento = ordem.get();
        // Only show is counted, as the numbers are stored while the window opens; the paint and
        // the capture below stay outside the count.
        CargaEscritasOrdem = EscritasDe([&] { ordem->show(); });
        ordem->grab();
        CargaPaginaOrdem = CapturePage(*ordem->grdOrdemDBTableView);
        CargaLinhasOrdem = ordem->Q_Pedido_Romaneio->RecordCount();
        ordem->hide();
    }
    // The same 1 that the floor binds as the motive in its history rows.
    CargaEscritasRemocao = EscritasDe([] { romaneio::RemoveTodos(CargaRomaneio, 1); });
    DevolveCarga();
}

// The floors' statements, each prepared once on the bench database.
struct CargaNoSQLite
{
    // Has to remain the first member: members are initialised in the order they are declared, and
    // each statement below is prepared on this handle.
    sqlite3 *h = CargaDados->db.session().handle();
    AbaDaCargaNoSQLite aba{h};
    BareStmt inicia = PreparaBare(h, "BEGIN IMMEDIATE"), confirma = PreparaBare(h, "COMMIT");
    BareStmt insereChave = PreparaBare(h, ChaveInsereBare);
    BareStmt ordem = PreparaBare(h, PedidosDaOrdemBare), gravaOrdem = PreparaBare(h, GravaOrdemBare),
             permite = PreparaBare(h, PermiteAlterarBare), roteirizado = PreparaBare(h, RoteirizadoBare);
    BareStmt remocao = PreparaBare(h, RemocaoPedidosBare), limpa55 = PreparaBare(h, LimpaChave55Bare),
             expedidos = PreparaBare(h, ExpedidosBare), desfaz = PreparaBare(h, DesfazDaChave55Bare),
             historico = PreparaBare(h, HistoricoBare), restantes = PreparaBare(h, RestantesBare),
             excluiItens = PreparaBare(h, ExcluiItensBare);

    // For statements run for their effect, where the number of rows does not matter.
    static void Executa(const BareStmt &s) { LeAteOFimBare(s.get()); }
    // Binds the numbers to ?1, ?2 and so on in the order given and returns the statement without
    // running it, so text parameters can still be bound after it. The statement must have been
    // reset since its last step. Keys travel as doubles, which SQLite compares equal to the
    // integers stored: 900001.0 matches 900001.
    static sqlite3_stmt *Com(const BareStmt &s, std::initializer_list<double> valores)
    {
        int i = 0;
        for (double v : valores)
            sqlite3_bind_double(s.get(), ++i, v);
        return s.get();
    }

    // The tab: the key rebuilt, the orders read, the summary read; answers
    // the orders listed and the gross weight in `bruto`.
    int Aba(double &bruto) { return aba.Le(CargaRomaneio, "PR", 900031, 900001, bruto); }

    // The loading order: the list read, each number shown stored, the
    // user's right and the routing read; answers the rows listed.
    int Ordem()
    {
        // The 0 is the numbering configuration and sorts the list by rising loading number; any
        // other number would turn the order round.
        sqlite3_stmt *s = Com(ordem, {double(CargaRomaneio), 0});
        int linhas = 0;
        // The loop updates the orders table while this query is still open on it. The list is
        // sorted by a computed expression, so SQLite has gathered and ordered the rows before it
        // returns the first one, and the updates do not move rows within the list.
        for (; sqlite3_step(s) == SQLITE_ROW; ++linhas) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
            // An order from another manifest keeps its number.
            if (sqlite3_column_type(s, 1) != SQLITE_NULL)
                continue;
            // Column 0 is the number shown and column 17 the order's key, so a change to the
            // query's column list must be followed here. Order 1000008 was created with number 0
            // and customer 900008, whose delivery sequence is 8: the list shows 8 and 8 is stored.
            // Binding the value itself keeps its type, and a NULL stays NULL.
            sqlite3_bind_value(gravaOrdem.get(), 1, sqlite3_column_value(s, 0));
            sqlite3_bind_value(gravaOrdem.get(), 2, sqlite3_column_value(s, 17));
            Executa(gravaOrdem);
        }
        // Closes the read and makes the statement ready for the binds of the next run.
        sqlite3_reset(s);
        sqlite3_bind_text(permite.get(), 1, "TESTE", -1, SQLITE_STATIC);
        Executa(permite);
        LeAteOFimBare(Com(roteirizado, {double(CargaRomaneio)}));
        return linhas;
    }

    // Every order taken off together.
    void Remove()
    {
        // The whole removal lies between this and the commit at the end, so the filled key, the
        // emptied manifest and the history become visible to other connections together.
        Executa(inicia);
        std::vector<double> pedidosLidos;
        // The orders are collected before anything is written, because the later steps go through
        // them twice after their manifest number is gone. Those marked for redelivery (column 2
        // not 0) are left out; InsereCarga marks none, so here the full load is collected.
        for (sqlite3_stmt *s = Com(remocao, {double(CargaRomaneio)}); sqlite3_step(s) == SQLITE_ROW;)
            if (sqlite3_column_int(s, 2) == 0)
                pedidosLidos.push_back(sqlite3_column_double(s, 0));
        sqlite3_reset(remocao.get());
        // Orders left under key 55 by an earlier use would otherwise be taken off along with
        // these.
        Executa(limpa55);
        for (double pedido : pedidosLidos)
            LeAteOFimBare(Com(insereChave, {55, pedido}));
        // Has to come before the orders lose their manifest number, as it joins on that number and
        // would find nothing afterwards.
        LeAteOFimBare(Com(expedidos, {double(CargaRomaneio)}));
        Executa(desfaz);
        for (double pedido : pedidosLidos) {
            // Binds the order, the manifest and the motive to ?1 to ?3; the user and the time
            // follow as ?4 and ?5. The row's own key comes from the sequence inside the statement.
            sqlite3_stmt *h = Com(historico, {pedido, double(CargaRomaneio), 1});
            sqlite3_bind_text(h, 4, "TESTE", -1, SQLITE_STATIC);
            sqlite3_bind_double(h, 5, CargaHoje + 0.4);
            LeAteOFimBare(h);
        }
        // Counts what is left once the orders are off. Here nothing remains, so the item list is
        // deleted in each run; one order still on the manifest would keep it.
        if (LeAteOFimBare(Com(restantes, {double(CargaRomaneio)})) == 0)
            LeAteOFimBare(Com(excluiItens, {double(CargaRomaneio)}));
        Executa(confirma);
    }
};

void CargaAba(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaAberta j;
    // Nothing to prepare or undo between runs: reading and painting leave the orders as they were.
    MedeEntre(state, {}, [&] { j.AtualizaAba(); }, {});
    // Checked once, after the measured runs, so the check costs no measured time.
    if (j.detalhe->Q_Pedido->RecordCount() != CargaPedidos)
        state.SkipWithError("the load's orders were not listed");
}
BOLETIM_BENCHMARK("manifests", CargaAba)->Unit(benchmark::kMillisecond);

void CargaAbaNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaNoSQLite bare;
    double bruto = 0;
    // The rows must match exactly, while the weight may differ by one part in a million, since
    // sums of fractions added in another order need not agree to the last digit: at 100000 the
    // margin is 0.1. This first run lies outside the timed loop, and after SkipWithError the loop
    // does not run.
    if (bare.Aba(bruto) != CargaLinhasAba ||
        std::abs(bruto - CargaPesoBruto) > 1e-6 * std::abs(CargaPesoBruto))
        state.SkipWithError("the bare tab lists other orders or weighs otherwise than the window");
    for (auto _ : state)
        bare.Aba(bruto);
}
BOLETIM_BENCHMARK("manifests", CargaAbaNoSQLite)->Unit(benchmark::kMillisecond);

void CargaAbaPisoQt(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    // Paints the captured cells with no form and no query, which leaves the cost of painting
    // alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(CargaPaginaAba));
}
BOLETIM_BENCHMARK("manifests", CargaAbaPisoQt)->Unit(benchmark::kMillisecond);

void CargaRemoveTodos(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    // DevolveCarga follows each removal; without it the second run would time the removal of an
    // empty manifest.
    MedeEntre(
        state, {}, [] { romaneio::RemoveTodos(CargaRomaneio, 1); }, DevolveCarga);
}
BOLETIM_BENCHMARK("manifests", CargaRemoveTodos)->Unit(benchmark::kMillisecond);

void CargaRemoveTodosNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaNoSQLite bare;
    // One removal is counted before the timing, and the load is given back outside the count. With
    // 300 orders the floor inserts 300 key rows, updates 300 orders and inserts 300 history rows:
    // 900, if nothing was left under key 55, the item list is empty and no trigger writes more.
    const int escritas = EscritasDe([&] { bare.Remove(); });
    DevolveCarga();
    if (escritas != CargaEscritasRemocao) {
        const std::string erro = "the bare removal writes " + std::to_string(escritas) +
                                 " rows, the window " + std::to_string(CargaEscritasRemocao);
        state.SkipWithError(erro.c_str());
    }
    MedeEntre(
        state, {}, [&] { bare.Remove(); }, DevolveCarga);
}
BOLETIM_BENCHMARK("manifests", CargaRemoveTodosNoSQLite)->Unit(benchmark::kMillisecond);

void CargaOrdem(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaAberta j;
    // The window is created anew in each run, while the list and record window behind it are
    // opened once, outside the measurement.
    MedeEntre(state, {}, [&] { j.AbreOrdem(); }, {});
}
BOLETIM_BENCHMARK("manifests", CargaOrdem)->Unit(benchmark::kMillisecond);

void CargaOrdemNoSQLite(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    CargaNoSQLite bare;
    int linhas = 0;
    // The left side of || is finished before the right side is looked at, so `linhas` already
    // holds the count from the run being measured for writes.
    if (EscritasDe([&] { linhas = bare.Ordem(); }) != CargaEscritasOrdem || linhas != CargaLinhasOrdem)
        state.SkipWithError("the bare loading order lists or stores other rows than the window");
    // Repeats without undoing anything: a run stores the number it has just read, so the next one
    // finds the same list and writes the same number of rows.
    for (auto _ : state)
        bare.Ordem();
}
BOLETIM_BENCHMARK("manifests", CargaOrdemNoSQLite)->Unit(benchmark::kMillisecond);

void CargaOrdemPisoQt(benchmark::State &state)
{
    DadosDaListaDeRomaneios();
    // The same measure as CargaAbaPisoQt, on the cells of the loading-order grid.
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(CargaPaginaOrdem));
}
BOLETIM_BENCHMARK("manifests", CargaOrdemPisoQt)->Unit(benchmark::kMillisecond);

} // namespace

// Hands out the summary's text for use outside this unit. Whoever prepares it has to fill key 1
// with the manifests first and bind the transport kind, the vehicle and the carrier to ?1, ?2 and
// ?3.
const char *PesoDaCargaNoSQLite()
{
    return PesoDaCargaBare;
}

// Must run once before the benchmarks of the load. The pointer is set first because TomaCarga
// reaches the database through it, and the rows are inserted before the windows open on them.
// Without the figures TomaCarga takes, the floors would be compared with zeros and the Qt floors
// would have no captured cells.
void PreparaCarga(BenchDatabase &dados)
{
    CargaDados = &dados;
    InsereCarga(dados.db);
    TomaCarga();
}

// Prints the sizes and figures taken at preparation, then the results. The benchmarks are looked
// up by name, so a function renamed above has to be renamed in these strings too.
void RelataCarga(const RatioReporter &reporter)
{
    // The 3 repeats the number of manifests InsereCarga creates and does not follow a change
    // there.
    std::printf("the load: %d manifests of %d orders, %d item rows; the tab lists %d, the loading order %d "
                "and stores %d numbers; the removal writes %d rows\n",
                3, CargaPedidos, CargaItens, CargaLinhasAba, CargaLinhasOrdem, CargaEscritasOrdem,
                CargaEscritasRemocao);
    // A window is set against two floors, its statements and its painting, since it does both; the
    // removal below paints nothing and has its statements alone.
    reporter.PrintRatio("orders tab and weights against their statements and Qt", "CargaAba",
                        {"CargaAbaNoSQLite", "CargaAbaPisoQt"}, 1.5);
    reporter.PrintTime("orders tab and weights", "CargaAba", 500);
    reporter.PrintRatio("every order taken off together against its statements", "CargaRemoveTodos",
                        {"CargaRemoveTodosNoSQLite"}, 1.5);
    reporter.PrintTime("every order taken off together", "CargaRemoveTodos", 1000);
    reporter.PrintRatio("loading-order window opened against its statements and Qt", "CargaOrdem",
                        {"CargaOrdemNoSQLite", "CargaOrdemPisoQt"}, 1.5);
    reporter.PrintTime("loading-order window opened", "CargaOrdem", 500);
}
