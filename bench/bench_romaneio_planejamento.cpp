// The manifest list's day planning, in the manifests' bench executable: the
// delivery-sector counts of BOLETIM_BENCH_PLAN_ORDERS closed orders on no
// manifest (30,000 unless set), two items each, over 40 sectors and 2,000
// customers (one in ten without a sector), with the first sector's available
// orders (none qualify: the orders carry no charge kind, so that statement
// scans without rows), reloaded as the list's refresh reloads the open tab;
// and on a day of 50 planned manifests with 2,000 orders on them, the planned
// manifests reloaded and ">" of 300 available orders onto one of them. Each
// against the statements it needs written for SQLite by hand, prepared once
// and bound per run (the rows each lists, and the orders ">" writes, checked
// against the window's first; the stored functions written as subqueries),
// plus a plain Qt view painting the cells its grids show.

#include "BenchManifestos.h"

#include "U_Romaneio.h"

#include "ComCtrls.h"
#include "TField.h"
#include "cxGrid.h"
#include "TQuery.h"

#include "AtribuicaoBench.h"

#include "BareSqlite.h"
#include "PesosDoItemBare.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A call sets this when the program starts, so it is const rather than constexpr. The item rows
// follow it at two per order, while customers and sectors stay fixed. The data needs at least 392
// orders: the first customer of sector 40 is number 391, and the hand-written sector statement, as
// bound here, lists a sector only when a free order belongs to it.
const int PlanoPedidos = BenchSize("BOLETIM_BENCH_PLAN_ORDERS", 30000);
// Both data sets use this count and hand orders out with j % PlanoClientes. At 30,000 orders a
// customer gets 15; on the planned day the 2,000 orders on manifests fall on 2,000 different
// customers, so a manifest's 40 orders count as 40 deliveries.
constexpr int PlanoClientes = 2000;
constexpr int PlanoSetores = 40;
// The key ranges of the two data sets overlap: 30,000 orders from here run to 9800000, past the
// 9780001 where the planned day's orders start, and customers and products use the same keys in
// both. The two sets therefore could not be loaded into one database.
constexpr int PlanoPrimeiroPedido = 9770001;
constexpr int PlanoPrimeiroCliente = 977001;
// Day number in the TDateTime manner, whole days counted from 1899-12-30 with the time of day as
// the fraction, so 45432.5 would be noon. The list statement adds 2415018.5 to such a value to get
// the Julian day strftime expects. The literal has to stay the same day as the one given to
// setClock.
constexpr double PlanoHoje = 45432; // 2024-05-20

// Company 1 on the bench's day, which the test user sees.
void EmpresaDoDia(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    // The clock must agree with PlanoHoje, because the hand-written statements bind that constant
    // as their day. The hour matters too: Adiciona writes PlanoHoje + 10.0 / 24 as the moment of
    // inclusion, and that column is part of the text compared with what the window wrote. Moving
    // the clock means changing all three.
    db.setClock(2024, 5, 20, 10, 0);
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    // Only the key is given, so the other parameters are left to their defaults. The statements
    // join this table with LEFT JOIN and wrap PEDIDO_TROCA_ROMANEIO in IFNULL(..., 0), so a null
    // there counts as switched off.
    db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
    db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
}

// Fills the database for the sector counts. The constructor loads the rows first, sectors before
// the customers that refer to them and orders before their items, then connects and sets the
// company; DadosPlanejados keeps the same order. No manifest is inserted, so the day's list and
// the planned manifests come back empty here and the work lies in the sector statement.
struct DadosPlanejamento : BenchDatabase
{
    DadosPlanejamento()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        EmpresaDoDia(db);
        db.insertRows("TELVO_VEN.SETOR_ENTREGA",
                      {"ID_SETOR_ENTREGA", "CODIGO_SETOR_ENTREGA", "DESCRICAO", "ATIVO"}, PlanoSetores,
                      [](int i) {
                          // Keys run from 1, leaving 0 free: the statements use 0 for customers
                          // without a sector, through IFNULL(ID_SETOR_ENTREGA, 0). A sector stored
                          // with key 0 would be merged into that group's key.
                          return testdb::Row{num(i + 1), text("S" + std::to_string(i + 1)),
                                             text("Setor " + std::to_string(i + 1)), num(1)};
                      });
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "ID_SETOR_ENTREGA"},
                      PlanoClientes, [](int i) {
                          // Ten customers in a row share a sector, except the first of the ten,
                          // which gets null. Customer 395 has 395 % 10 = 5 and 1 + 39 % 40 = 40,
                          // so sector 40; customer 390 has none. The 200 blocks go five times
                          // round the 40 sectors, giving 45 customers to a sector and 200 without
                          // one.
                          return testdb::Row{num(PlanoPrimeiroCliente + i),
                                             text("Cliente " + std::to_string(i)),
                                             i % 10 ? num(1 + (i / 10) % PlanoSetores) : Value()};
                      });
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "PESO_LIQUIDO"}, 100,
                      [](int i) {
                          // The net weight is what the sector statement multiplies for items sold
                          // by the unit, since PESO_MEDIO_ESTOQUE is not filled on the items: 10
                          // units at 2.5 count as 25.
                          return testdb::Row{num(977001 + i), text("P" + std::to_string(i)), num(2.5)};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO", "FECHADO", "DATA_ENTREGA"},
            PlanoPedidos, [](int j) {
                // Closed, with situation 'A' and no manifest key, which is what the sector
                // statement asks of a free order. Delivery dates cycle over three days, but the
                // sector counts are run with the day filter off, so all three days are counted: 15
                // orders for each of 45 customers make 675 orders in a sector, and the 200
                // customers without one make 3,000.
                return testdb::Row{num(PlanoPrimeiroPedido + j),
                                   num(1),
                                   num(PlanoPrimeiroCliente + j % PlanoClientes),
                                   text("A"),
                                   num(1),
                                   Value::fromDate(PlanoHoje + j % 3)};
            });
        // Half by the unit, half by weight; one item in four weighed when expedited.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "EXPEDIDO", "QUANTIDADE_PESO"},
                      PlanoPedidos * 2, [](int i) {
                          // i / 2 gives two consecutive items to one order. Even items are 'P' and
                          // weigh their quantity, odd ones are 'U' and weigh quantity times net
                          // weight, and those with i % 4 == 0 are expedited and weigh
                          // QUANTIDADE_PESO. The first order therefore weighs 11.5 + 25 = 36.5 and
                          // the second 10 + 25 = 35, so three branches of the weight CASE are
                          // exercised.
                          return testdb::Row{num(977000001 + i),
                                             num(PlanoPrimeiroPedido + i / 2),
                                             num(977001 + i % 100),
                                             text(i % 2 ? "U" : "P"),
                                             num(10),
                                             num(i % 4 == 0 ? 1 : 0),
                                             num(i % 4 == 0 ? 11.5 : 0)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// ---- the floors: the day planning's statements written for SQLite by hand,
// prepared once and bound per run; the stored functions written as
// subqueries.

// The item weights of the planning: each item's gross weight as the
// load's summary takes it (by item, boxes whole at their unit product's).
#define PLANO_PESOS_DE(juncao)                                                                               \
    " FROM \"TELVO_VEN.ROMANEIO\" D JOIN \"TELVO_VEN.PEDIDO\" P ON P.SEQUENCIAL_ROMANEIO = "                 \
    "D.SEQUENCIAL_ROMANEIO JOIN \"TELVO_VEN.ITEM_PEDIDO\" I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"    \
    " JOIN \"TELVO_VEN.PRODUTO\" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO" juncao                  \
    " LEFT JOIN \"TELVO_FIN.CLIENTE\" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"                              \
    " WHERE D.CODIGO_EMPRESA = ?1 AND CAST(D.DATA AS INTEGER) = ?2 AND IFNULL(P.SITUACAO, ' ') <> 'C'"       \
    " AND (?3 <= 0 OR C.ID_JANELA_ENTREGA = ?3)"

// The planned manifests of company ?1 on day ?2 (delivery window ?3, none
// at 0) with no invoiced order: their last loading number, capacity,
// orders, deliveries, value, weights and volume.
const char *const PlanoRomaneiosBare =
    R"(SELECT R.SEQUENCIAL_ROMANEIO, CAST(R.DATA AS INTEGER), R.OBSERVACOES,
       SUBSTR(R.OBSERVACOES, 1, 120), R.DATA_SAIDA,
       (SELECT IFNULL(MAX(O.ORDEM_CARREGAMENTO), 0) FROM "TELVO_VEN.PEDIDO" O
         WHERE O.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) ORDEM_CARREGAMENTO,
       CAP.CARGA, IFNULL(W.BRUTO, 0), CAP.CARGA - IFNULL(W.BRUTO, 0), IFNULL(Q.PEDIDOS, 0) QUANTIDADE_TOTAL,
       IFNULL(Q.ENTREGAS, 0), IFNULL(W.LIQUIDO, 0), IFNULL(Q.VALOR, 0), CAP.M3, IFNULL(W.VOLUME, 0),
       CAP.M3 - IFNULL(W.VOLUME, 0)
  FROM "TELVO_VEN.ROMANEIO" R
  JOIN (SELECT R0.SEQUENCIAL_ROMANEIO,
               CASE WHEN R0.TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_CARGA
                    WHEN R0.TIPO_TRANSPORTE IN ('PR', 'TE') THEN T.CAPACIDADE_CARGA END CARGA,
               CASE WHEN R0.TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_M3
                    WHEN R0.TIPO_TRANSPORTE IN ('PR', 'TE') THEN T.CAPACIDADE_M3 END M3
          FROM "TELVO_VEN.ROMANEIO" R0
          LEFT JOIN "TELVO_FRO.EQUIPAMENTO" E ON E.CODIGO_EQUIPAMENTO = R0.CODIGO_VEICULO
          LEFT JOIN "TELVO_VEN.TRANSPORTADORA" T ON T.SEQUENCIAL_TRANSPORTADORA = R0.SEQUENCIAL_TRANSPORTADORA
         WHERE R0.CODIGO_EMPRESA = ?1 AND CAST(R0.DATA AS INTEGER) = ?2) CAP
    ON CAP.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
  LEFT JOIN (SELECT D.SEQUENCIAL_ROMANEIO, COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) PEDIDOS,
                    COUNT(DISTINCT P.CODIGO_CLIENTE) ENTREGAS,
                    SUM()" VALOR_DO_ITEM_BARE R"() VALOR
               FROM "TELVO_VEN.ROMANEIO" D
               JOIN "TELVO_VEN.PEDIDO" P ON P.SEQUENCIAL_ROMANEIO = D.SEQUENCIAL_ROMANEIO
               LEFT JOIN "TELVO_VEN.ITEM_PEDIDO" I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
               LEFT JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
               LEFT JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
              WHERE D.CODIGO_EMPRESA = ?1 AND CAST(D.DATA AS INTEGER) = ?2 AND IFNULL(P.SITUACAO, ' ') <> 'C'
                AND (?3 <= 0 OR C.ID_JANELA_ENTREGA = ?3)
              GROUP BY D.SEQUENCIAL_ROMANEIO) Q ON Q.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
  LEFT JOIN (SELECT B.SEQUENCIAL_ROMANEIO, SUM(B.BRUTO) BRUTO, SUM(B.LIQUIDO) LIQUIDO, SUM(B.VOLUME) VOLUME
               FROM (SELECT D.SEQUENCIAL_ROMANEIO,
                            )" PESOS_DO_ITEM_BARE("I.QUANTIDADE_PESO") R"(
                     )" PLANO_PESOS_DE(
        "") R"( AND IFNULL(PR.QUANTIDADE_CAIXA, 1) = 1 AND I.QUANTIDADE_FATURAR > 0
                     UNION ALL
                     SELECT CX.SEQUENCIAL_ROMANEIO, CX.INTEIRAS * CX.BRUTO + CX.RESTO * CX.BRUTO / CX.CAIXA,
                            CX.INTEIRAS * CX.LIQUIDO + CX.RESTO * CX.LIQUIDO / CX.CAIXA,
                            CX.INTEIRAS * CX.VOLUME + CX.RESTO * CX.VOLUME / CX.CAIXA
                       FROM (SELECT D.SEQUENCIAL_ROMANEIO, PR.QUANTIDADE_CAIXA CAIXA, U.PESO_BRUTO BRUTO,
                                    U.PESO_LIQUIDO LIQUIDO, U.VOLUME,
                                    CAST(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA AS INTEGER) INTEIRAS,
                                    (SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA
                                     - CAST(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA AS INTEGER)) * PR.QUANTIDADE_CAIXA RESTO
                             )" PLANO_PESOS_DE(" JOIN \"TELVO_VEN.PRODUTO\" U ON U.CODIGO_MATERIAL = "
                                               "PR.CODIGO_MATERIAL AND U.QUANTIDADE_CAIXA = 1") R"(
                                AND IFNULL(PR.QUANTIDADE_CAIXA, 1) <> 1 AND I.QUANTIDADE_FATURAR > 0
                              GROUP BY D.SEQUENCIAL_ROMANEIO, PR.QUANTIDADE_CAIXA, U.SEQUENCIAL_PRODUTO,
                                       U.PESO_BRUTO, U.PESO_LIQUIDO, U.VOLUME) CX) B
              GROUP BY B.SEQUENCIAL_ROMANEIO) W ON W.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
 WHERE IFNULL(R.SITUACAO, 'A') <> 'C'
   AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.PEDIDO" F
                    WHERE F.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND F.SITUACAO = 'F')
 ORDER BY R.SEQUENCIAL_ROMANEIO)";
#undef PLANO_PESOS_DE

// The free closed orders of company ?1 by delivery sector (delivering on
// day ?2 only where ?3 is set; window ?4, none at 0; every active sector
// listed where ?5 is 1): orders, deliveries and weight.
const char *const PlanoSetoresBare = R"(SELECT 0, ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO_SETOR,
       SUM(QTDE_PEDIDO), SUM(TOTAL_ENTREGAS), SUM(PESO_BRUTO)
  FROM (SELECT IFNULL(S.ID_SETOR_ENTREGA, 0) ID_SETOR_ENTREGA, S.CODIGO_SETOR_ENTREGA,
               IFNULL(S.DESCRICAO, 'Sem Setor Definido') DESCRICAO_SETOR,
               COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QTDE_PEDIDO, COUNT(DISTINCT P.CODIGO_CLIENTE) TOTAL_ENTREGAS,
               SUM(CASE WHEN I.SEQUENCIAL_ITEM_PEDIDO IS NULL THEN 0
                        WHEN I.EXPEDIDO = 1 AND S.ID_SETOR_ENTREGA IS NULL THEN
                             CASE WHEN IFNULL(I.QUANTIDADE_PESO, 0) = 0 THEN IFNULL(I.PESO_BRUTO, 0)
                                  ELSE I.QUANTIDADE_PESO END
                        WHEN I.EXPEDIDO = 1 AND I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO
                        WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN
                             IFNULL(I.QUANTIDADE, 0) * IFNULL(I.PESO_MEDIO_ESTOQUE, IFNULL(PR.PESO_LIQUIDO, 0))
                        ELSE IFNULL(I.QUANTIDADE, 0) END) PESO_BRUTO
          FROM "TELVO_VEN.PEDIDO" P
          JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
          LEFT JOIN "TELVO_VEN.CATEGORIA_PEDIDO" CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
          LEFT JOIN "TELVO_VEN.PARAMETROS" PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
          LEFT JOIN "TELVO_VEN.ITEM_PEDIDO" I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
          LEFT JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE P.CODIGO_EMPRESA = ?1 AND IFNULL(P.SEQUENCIAL_ROMANEIO, 0) = 0
           AND IFNULL(P.SITUACAO, 'A') NOT IN ('C', 'R', 'E') AND P.FECHADO = 1
           AND IFNULL(P.PEDIDO_PLATAFORMA, 0) <> 1
           AND (IFNULL(CP.OPERACAO, ' ') <> 'T' OR IFNULL(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1)
           AND (?3 = 0 OR CAST(P.DATA_ENTREGA AS INTEGER) = ?2)
           AND (?4 <= 0 OR C.ID_JANELA_ENTREGA = ?4)
           AND (C.ID_SETOR_ENTREGA IS NULL OR S.ID_SETOR_ENTREGA IS NOT NULL)
         GROUP BY IFNULL(S.ID_SETOR_ENTREGA, 0), S.CODIGO_SETOR_ENTREGA, IFNULL(S.DESCRICAO, 'Sem Setor Definido')
        UNION ALL
        SELECT ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO, 0, 0, 0
          FROM "TELVO_VEN.SETOR_ENTREGA" WHERE ?5 = 1 AND ATIVO = 1)
 GROUP BY ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO_SETOR
 ORDER BY DESCRICAO_SETOR NULLS LAST, CODIGO_SETOR_ENTREGA NULLS LAST)";

// The free closed orders of company ?1 in sector ?2 (0 none) that may be
// loaded (day and window as above; the user ?5 sees only those it typed
// where told so): values, the delivery place's text (its address, district
// and city or the customer's, " - " between, "/" before the state), weight.
const char *const PlanoDisponiveisBare = R"(SELECT 0, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO,
       P.DATA_ENTREGA, T.VALOR_TOTAL, P.CODIGO_CLIENTE, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,
       SUBSTR((SELECT NULLIF(SUBSTR(IFNULL(' - ' || L.A, '') || IFNULL(' - ' || L.B, '') || IFNULL(' - ' || L.C, ''), 4)
                             || IFNULL('/' || L.UF, ''), '')
                 FROM (SELECT LE2.ENDERECO A, LE2.BAIRRO B, LE2.CIDADE C, LE2.UF FROM "TELVO_FIN.LOCAL_ENTREGA" LE2
                        WHERE IFNULL(P.SEQUENCIAL_LOCAL_ENTREGA, 0) <> 0 AND LE2.CODIGO_CLIENTE = P.CODIGO_CLIENTE
                          AND LE2.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
                       UNION ALL
                       SELECT CASE WHEN C2.NUMERO IS NULL THEN C2.ENDERECO ELSE C2.ENDERECO || ', ' || C2.NUMERO END,
                              C2.BAIRRO, NULL, C2.UF FROM "TELVO_FIN.CLIENTE" C2
                        WHERE IFNULL(P.SEQUENCIAL_LOCAL_ENTREGA, 0) = 0 AND C2.CODIGO_CLIENTE = P.CODIGO_CLIENTE) L),
              1, 200) LOCAL_ENTREGA,
       SUBSTR(MF.DESCRICAO, 1, 120), CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CEP ELSE C.CEP END,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE C.CIDADE END,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END,
       CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço' WHEN 'R' THEN 'Repasse'
                          WHEN 'M' THEN 'Margem' END,
       (SELECT IFNULL(SUM(CASE WHEN IP.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(IP.QUANTIDADE_FATURAR, 0)
                               WHEN IFNULL(PP.CODIGO_UNIDADE_PESO, PP.CODIGO_UNIDADE_MEDIDA) = 'KG'
                               THEN IFNULL(PP.PESO_BRUTO, 0) * IFNULL(IP.QUANTIDADE_FATURAR, 0)
                               ELSE IFNULL(PP.PESO_BRUTO, 0) / IFNULL(PP.QUANTIDADE_EMBALAGEM, 1)
                                    * IFNULL(IP.QUANTIDADE_FATURAR, 0) END), 0)
          FROM "TELVO_VEN.ITEM_PEDIDO" IP JOIN "TELVO_VEN.PRODUTO" PP ON PP.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
         WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO),
       P.DATA_EMBARQUE, IFNULL(S.DESCRICAO, 'NÃO DEFINDO'), C.HORARIO_ENTREGA,
       P.ID_ESPECIE_COBRANCA || ' - ' || IFNULL(EC.DESCRICAO, ''), P.SITUACAO_PRODUCAO
  FROM "TELVO_VEN.PEDIDO" P
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  JOIN "TELVO_FIN.ESPECIE_COBRANCA" EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
  LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN "TELVO_FIS.MODALIDADE_FRETE_NFE" MF ON MF.CODIGO_MODALIDADE_FRETE = P.CODIGO_MODALIDADE_FRETE
  LEFT JOIN "TELVO_FIN.REPRESENTANTE" RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  LEFT JOIN "TELVO_FIN.TIPO_COMISSAO" TC ON TC.ID_TIPO_COMISSAO = RP.ID_TIPO_COMISSAO
  LEFT JOIN "TELVO_FIN.ESPECIE_COBRANCA_REPRES" ECR
         ON ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
  JOIN (SELECT I.SEQUENCIAL_PEDIDO,
               SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                   AND IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                              THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                              THEN CASE WHEN IFNULL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO
                                        ELSE I.QUANTIDADE END * I.VALOR_UNITARIO
                              ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2)) VALOR_TOTAL
          FROM "TELVO_VEN.ITEM_PEDIDO" I
          LEFT JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         GROUP BY I.SEQUENCIAL_PEDIDO) T ON T.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
 WHERE P.CODIGO_EMPRESA = ?1 AND IFNULL(C.ID_SETOR_ENTREGA, 0) = ?2 AND IFNULL(P.SEQUENCIAL_ROMANEIO, 0) = 0
   AND IFNULL(P.SITUACAO, 'A') NOT IN ('C', 'R', 'E') AND P.FECHADO = 1
   AND (?3 = 0 OR CAST(P.DATA_ENTREGA AS INTEGER) = ?6)
   AND (IFNULL((SELECT MAX(F.VISUALIZA_PEDIDOS_USUARIO) FROM "TELVO_RH.FUNCIONARIO" F WHERE F.USERNAME = ?5), 0) <> 1
        OR P.USUARIO_DIGITACAO = ?5)
   AND IFNULL(P.SITUACAO_SINTEGRA, ' ') NOT IN ('N', 'B')
   AND (?4 <= 0 OR C.ID_JANELA_ENTREGA = ?4)
   AND P.CODIGO_REPRESENTANTE IS NOT NULL AND P.SEQUENCIAL_TABELA_PRECO IS NOT NULL
   AND P.SEQUENCIAL_CONDICAO_PAGAMENTO IS NOT NULL AND P.SEQUENCIAL_CATEGORIA_PEDIDO IS NOT NULL
   AND (T.VALOR_TOTAL IS NULL OR T.VALOR_TOTAL >= IFNULL(ECR.PEDIDO_MINIMO, 0)
        OR (SELECT COUNT(*) FROM "TELVO_FIN.ESPECIE_COBRANCA_CLIENTE" E WHERE E.CODIGO_CLIENTE = P.CODIGO_CLIENTE) = 1)
 ORDER BY IFNULL(C.ID_SETOR_ENTREGA, 0), P.SEQUENCIAL_PEDIDO, P.DATA_EMISSAO, T.VALOR_TOTAL, P.CODIGO_CLIENTE,
          C.NOME_FANTAZIA, LOCAL_ENTREGA)";

// ">": whether manifest ?1 still takes orders, then order ?2 put on it
// with loading number ?3, by ?4 at ?5, if it is still free.
const char *const PlanoAbertoBare = R"(SELECT 1 FROM "TELVO_VEN.ROMANEIO" R
 WHERE R.SEQUENCIAL_ROMANEIO = ?1 AND IFNULL(R.SITUACAO, 'A') <> 'C'
   AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.PEDIDO" F
                    WHERE F.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND F.SITUACAO = 'F'))";
// The conditions on the free order are repeated inside the UPDATE, so an order that has meanwhile
// gone to a manifest, been cancelled or been reopened matches no row and keeps what it has. A
// manifest key of 0 counts as free, like null. The parameters are numbered, not positional: ?2 is
// the order's key although it appears last, and the binds in Adiciona follow the numbers.
const char *const PlanoAtribuiBare = R"(UPDATE "TELVO_VEN.PEDIDO"
   SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = ?4, ORDEM_CARREGAMENTO = ?3,
       DATA_INCLUSAO_ROMANEIO = ?5
 WHERE SEQUENCIAL_PEDIDO = ?2 AND IFNULL(SEQUENCIAL_ROMANEIO, 0) = 0
   AND IFNULL(SITUACAO, 'A') NOT IN ('C', 'R', 'E') AND FECHADO = 1)";

// Whether manifest R's group (it and those it is master of) has an invoiced
// order (`mais` on the invoice) that is not a re-delivery already noted,
// and whether R has a re-delivered invoice.
#define PLANO_NOTAS_DO_GRUPO(mais)                                                                           \
    "EXISTS (SELECT 1 FROM \"TELVO_VEN.PEDIDO\" P JOIN \"TELVO_MAT.NOTA_SAIDA\" NS ON NS.SEQUENCIAL_PEDIDO " \
    "= "                                                                                                     \
    "P.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT M.SEQUENCIAL_ROMANEIO FROM "                 \
    "\"TELVO_VEN.ROMANEIO\" M WHERE M.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO OR "                \
    "(M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND M.SEQUENCIAL_ROMANEIO_MESTRE IS NULL)) AND NOT "     \
    "(IFNULL(P.REENTREGA, 0) = 1 AND EXISTS (SELECT 1 FROM \"TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS\" CE WHERE " \
    "CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = "                     \
    "P.SEQUENCIAL_ROMANEIO))" mais ")"
// Looks both ways through CONTROLE_PEDIDO_ENTREGAS: R may be the manifest that re-delivers or the
// one the order first went out on, and only records with situation 'F' count. The text refers to
// an outer alias R, so it can be pasted only into a statement that names the manifest so. The list
// uses it for two of its flags, alone and joined by OR with the group's invoices.
#define PLANO_NOTAS_DE_REENTREGA                                                                             \
    "EXISTS (SELECT 1 FROM \"TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS\" CE JOIN \"TELVO_MAT.NOTA_SAIDA\" NS ON "   \
    "NS.SEQUENCIAL_PEDIDO = CE.SEQUENCIAL_PEDIDO WHERE CE.SITUACAO = 'F' AND "                               \
    "(CE.SEQUENCIAL_ROMANEIO_REENTREGA = R.SEQUENCIAL_ROMANEIO OR CE.SEQUENCIAL_ROMANEIO = "                 \
    "R.SEQUENCIAL_ROMANEIO))"

// The list of the day: company ?1's approved manifests of day ?2 (only
// manifest ?3 where set), no transshipment ones, with their invoice states,
// counts and the names and descriptions it shows.
const char *const PlanoListaBare =
    R"(SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.DATA, R.DATA_SAIDA, R.HORARIO_SAIDA,
       R.DATA_REMESSA, R.HORARIO_SAIDA_REMESSA, R.OBSERVACOES, R.OBSERVACAO_NOTA_GERAL, R.EXPORTACAO,
       R.TIPO_TRANSPORTE, R.SEQUENCIAL_TRANSPORTADORA, R.CODIGO_VEICULO, R.PLACA_VEICULO, R.UF_PLACA,
       R.PLACA_CARRETA, R.PLACA_CARRETA2, R.CODIGO_MOTORISTA, R.CODIGO_ENTREGADOR, R.CODIGO_ENTREGADOR2,
       R.SEQUENCIAL_REGIAO_VENDA, R.NUMERO_LACRE, R.SELO_FISCAL_NUMERO, R.SELO_FISCAL_DIGITO,
       R.SELO_FISCAL_SERIE, R.EMBARCACAO, R.FRETE, R.VALOR_FRETE, R.CODIGO_MODALIDADE_FRETE, R.CARREGAMENTO,
       R.LIBERADO, R.EXPEDIDO, R.SITUACAO, R.DATA_CANCELAMENTO, R.USUARIO_CANCELAMENTO,
       R.ID_MOTIVO_CANCELAMENTO, R.TRANSBORDO_CARGA, R.SEQUENCIAL_ROMANEIO_MESTRE,
       R.POSSUI_ROMANEIO_TRANSBORDO, R.LOCAL_EXPEDICAO, R.ID_ARMAZEM_EXPORTACAO, R.ID_SETOR_ENTREGA,
       R.ID_PESAGEM, R.ID_CTE_PEDIDO, R.ID_TIPO_OPERACAO_TRANSP, R.NUMERO_CONTAINER, R.NUMERO_LACRE_AGENCIA,
       R.STATUS_MONITORAMENTO, R.DATA_ENVIO_MONITORAMENTO, R.USUARIO_ENVIO_MONITORAMENTO,
       R.PROTOCOLO_ENVIO_MONI, R.DATA_CANCELAMENTO_MONI, R.USUARIO_CANCELAMENTO_MONI, R.USUARIO_VISTO,
       R.KM_INICIAL, R.KM_FINAL, R.DATA_BAIXA, R.USUARIO_BAIXA, R.DATA_VISTO, R.VALE, R.DATA_RETORNO,
       R.DATA_FINANCEIRO,
       CASE WHEN )" PLANO_NOTAS_DO_GRUPO("") R"(
       THEN 1 ELSE 0 END SEQUENCIAL_NOTASAIDA,
       CASE WHEN )" PLANO_NOTAS_DO_GRUPO(" AND NS.SITUACAO = 'I'") R"(
       THEN 1 ELSE 0 END ALTERA_TRANSBORDO,
       CASE WHEN )" PLANO_NOTAS_DE_REENTREGA R"(
       THEN 1 ELSE 0 END SEQUENCIAL_NOTA_REENTREGA,
       CASE WHEN )" PLANO_NOTAS_DE_REENTREGA R"( OR )" PLANO_NOTAS_DO_GRUPO("") R"(
       THEN 1 ELSE 0 END SEQUENCIAL_NOTA_SAIDA,
       (SELECT COUNT(1) FROM "TELVO_VEN.PEDIDO" P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) CONSULTA_SEFAZ,
       (SELECT COUNT(1)
          FROM "TELVO_VEN.PEDIDO" P
         WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO" I
                        WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IFNULL(I.ROTULO, ' ') <> 'CANCELADO')
           AND NOT EXISTS (SELECT 1 FROM "TELVO_MAT.NOTA_SAIDA" NS
                            WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) POSSUI_PEDIDO_SEM_FATURAR,
       SUBSTR(R.OBSERVACOES, 1, 100) OBS_CARGA,
       RV.NOME NOME_REGIAO,
       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,
       T.UTILIZA_SISTEMA_MONITORAMENTO,
       FM.NOME MOTORISTA_NOME,
       FE.NOME ENTREGADOR_NOME,
       FE2.NOME ENTREGADOR_NOME2,
       A.NOME NOME_ARMAZEM,
       SE.CODIGO_SETOR_ENTREGA,
       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,
       MC.DESCRICAO MOTIVO_CANCELAMENTO,
       (SELECT SUBSTR(E.DESCRICAO || IFNULL(' - ' || E.NUMERO_PLACA, ''), 1, 100)
          FROM "TELVO_FRO.EQUIPAMENTO" E WHERE E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO) VEICULO_DESCRICAO,
       CASE WHEN PG.ID_PESAGEM IS NOT NULL
            THEN PG.PLACA || ' - ' || strftime('%d/%m/%Y %H:%M:%S', PG.DATA_TARA + 2415018.5) END DESCRICAO_PESAGEM,
       CASE WHEN RM.SEQUENCIAL_ROMANEIO IS NOT NULL
            THEN IFNULL(RM.PLACA_VEICULO, ' ') || ' - ' || IFNULL(FMM.NOME, ' ') END DESCRICAO_ROMANEIO_MESTRE,
       CASE WHEN IFNULL(R.EXPORTACAO, 0) = 0 THEN 'N' ELSE 'S' END DESCRICAO_EXPORTACAO,
       CASE WHEN R.SEQUENCIAL_TRANSPORTADORA IS NULL THEN NULL
            WHEN R.STATUS_MONITORAMENTO = 'A' THEN 'Enviado'
            WHEN R.STATUS_MONITORAMENTO = 'M' THEN 'Enviado Manualmente'
            WHEN R.STATUS_MONITORAMENTO = 'C' THEN 'Cancelado'
            WHEN IFNULL(T.UTILIZA_SISTEMA_MONITORAMENTO, 0) <> 1 THEN NULL
            ELSE 'Pendente' END SITUACAO_INTEGRACAO,
       IFNULL((SELECT MAX(CASE S.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'E' THEN 'Enviado' END)
              FROM "TELVO_VEN.SAFETRACE" S
             WHERE S.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO), 'N/A') SITUACAO_SAFETRACE,
       CASE R.SITUACAO WHEN 'A' THEN 'APROVADO' WHEN 'C' THEN 'CANCELADO' END DESC_SITUACAO_ROMANEIO,
       PA.ATIVAR_CONTROLE_PALLET
  FROM "TELVO_VEN.ROMANEIO" R
  LEFT JOIN "TELVO_FIN.REGIAO_VENDA" RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN "TELVO_VEN.TRANSPORTADORA" T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FE2 ON FE2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2
  LEFT JOIN "TELVO_VEN.ARMAZEM_EXPORTACAO" A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
  LEFT JOIN "TELVO_VEN.SETOR_ENTREGA" SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA
  LEFT JOIN "TELVO_VEN.MOTIVO_CANCELAMENTO_ROMANEIO" MC ON MC.ID_MOTIVO_CANCELAMENTO = R.ID_MOTIVO_CANCELAMENTO
  LEFT JOIN "TELVO_PEC.PESAGEM" PG ON PG.ID_PESAGEM = R.ID_PESAGEM
  LEFT JOIN "TELVO_VEN.ROMANEIO" RM ON RM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE
  LEFT JOIN "TELVO_RH.FUNCIONARIO" FMM ON FMM.CODIGO_FUNCIONARIO = RM.CODIGO_MOTORISTA
  LEFT JOIN "TELVO_VEN.PARAMETROS" PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA
 WHERE R.SEQUENCIAL_ROMANEIO > 0
   AND R.CODIGO_EMPRESA = ?1
   AND R.DATA >= ?2
   AND R.DATA < ?2 + 1
   AND (?3 = 0 OR R.SEQUENCIAL_ROMANEIO = ?3)
   AND IFNULL(R.TRANSBORDO_CARGA, 0) <> 1
   AND R.SITUACAO = 'A'
 ORDER BY R.SEQUENCIAL_ROMANEIO DESC)";
#undef PLANO_NOTAS_DE_REENTREGA
#undef PLANO_NOTAS_DO_GRUPO

// The planning's statements, prepared once on `h`, run as the tab runs
// them for company 1 on the bench's day with no delivery window.
struct PlanoNoSQLite
{
    // The parameter and the member share a name; the statements further down are prepared by
    // default member initialisers, where h means the member. They are prepared as the object is
    // built, which the benchmarks do ahead of their timed loops.
    explicit PlanoNoSQLite(sqlite3 *h) : h(h) {}

    // Reads the planned manifests to the end and answers how many there are. The statement joins
    // three subqueries to the manifest: capacity, counts with value, and weights. Orders are
    // counted with DISTINCT because the join to items repeats them: 40 orders of two items give 80
    // rows but count 40. A manifest without orders still appears, with zeros, as counts and
    // weights come by LEFT JOIN.
    int Romaneios()
    {
        // Boxed products are weighed as whole boxes plus a remainder. For 25 units at 10 to a box
        // the quotient 2.5 gives 2 whole boxes and 0.5 * 10 = 5 loose units, so the weight is 2 *
        // B + 5 * B / 10 for a unit product's gross weight B. The quantities are summed per
        // manifest before the split, so loose units from several orders can fill a box together.
        sqlite3_stmt *s = romaneios.get();
        sqlite3_bind_int(s, 1, 1);
        // Bound as a double and compared with CAST(DATA AS INTEGER), which SQLite does by value,
        // so 45432.0 equals 45432. The cast drops the time of day: a manifest dated 45432.3 still
        // belongs to the day.
        sqlite3_bind_double(s, 2, PlanoHoje);
        sqlite3_bind_int(s, 3, 0);
        return LeAteOFimBare(s);
    }
    // Counts the free orders by sector and answers the number of rows. With the data of
    // DadosPlanejamento that is 41: the 40 sectors and the group without one. An order whose
    // customer names a sector missing from the sector table is left out, while a customer with no
    // sector falls into group 0.
    int Setores()
    {
        sqlite3_stmt *s = setores.get();
        // Zero turns the optional filters off: ?3 the delivery day, ?4 the window, and ?5 the
        // second half of the UNION that would list active sectors without orders. The loop has to
        // come before the two binds below it, or it would overwrite the company and the day.
        for (int i = 1; i <= 5; ++i)
            sqlite3_bind_int(s, i, 0);
        sqlite3_bind_int(s, 1, 1);
        // Has no effect on the rows while ?3 is 0, since the day is then not compared; it is bound
        // so that the statement runs with the same values as it would with the filter on.
        sqlite3_bind_double(s, 2, PlanoHoje);
        return LeAteOFimBare(s);
    }
    // The available orders of sector `setor`; answers their keys.
    std::vector<double> Disponiveis(int setor)
    {
        // The sector is matched as IFNULL(C.ID_SETOR_ENTREGA, 0) = ?2, so 0 asks for customers
        // without a sector and -1 matches nobody. With the sector fixed, the ORDER BY comes down
        // to the order's key, so the keys are answered in ascending order, and Adiciona gives out
        // loading numbers in that order.
        sqlite3_stmt *s = disponiveis.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, setor);
        sqlite3_bind_int(s, 3, 0);
        sqlite3_bind_int(s, 4, 0);
        // SQLITE_STATIC tells SQLite not to copy the text, which suits a literal because it
        // outlives the statement. ?5 is used twice: to look up whether the user is limited to its
        // own orders, and to compare with who typed the order.
        sqlite3_bind_text(s, 5, "TESTE", -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 6, PlanoHoje);
        std::vector<double> pedidos;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Column 1 is the order's key; column 0 is the constant 0 the statement selects first.
            // Adding or moving columns in the SELECT changes this index.
            pedidos.push_back(sqlite3_column_double(s, 1));
            // Every column is read although only the key is kept, so that fetching the values is
            // part of the time measured, not just stepping over the rows.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
        }
        // Without the reset the statement could not be bound again for the next call. A reset
        // leaves the bound values in place, which UltimaOrdem makes use of with the planned
        // manifests' statement.
        sqlite3_reset(s);
        return pedidos;
    }
    // The planned manifest's last loading number.
    double UltimaOrdem(double romaneio)
    {
        // Binds nothing itself: it runs the statement with the values Romaneios() left on it, so
        // that must have been called on this object before. Parameters never bound are null in
        // SQLite, no company equals null, and the answer would be 0.
        sqlite3_stmt *s = romaneios.get();
        double ultima = 0;
        // Column 0 is the manifest's key and column 5 its highest loading number. The loop runs to
        // the last row even after a match. A manifest that is not listed, for instance because one
        // of its orders is invoiced, gives 0. The keys are whole numbers small enough for a double
        // to hold exactly, so comparing with == works.
        while (sqlite3_step(s) == SQLITE_ROW)
            if (sqlite3_column_double(s, 0) == romaneio)
                ultima = sqlite3_column_double(s, 5);
        sqlite3_reset(s);
        return ultima;
    }
    // ">" of `pedidos` onto manifest `romaneio`, after its last loading
    // number `ultima`: each in its own transaction, then the tab reloaded
    // (the sectors, no sector's orders, the planned manifests).
    void Adiciona(const std::vector<double> &pedidos, double romaneio, double ultima)
    {
        // The transaction opens before the manifest is checked, so the check and the UPDATE see
        // the same state: BEGIN IMMEDIATE takes the write lock at once, and no other connection
        // can invoice or cancel in between. Committing per order is part of the cost being
        // compared; one transaction round the whole loop would measure something else.
        for (double pedido : pedidos) {
            EscreveBare(inicia.get());
            sqlite3_bind_double(aberto.get(), 1, romaneio);
            // The statement yields its single 1 only when the manifest exists, is not cancelled
            // and has no order with situation 'F'. It is asked again for each order, not once for
            // the batch.
            if (PrimeiroBare(aberto.get()) != 1)
                throw std::runtime_error("the planned manifest takes no orders");
            sqlite3_stmt *a = atribui.get();
            sqlite3_bind_double(a, 1, romaneio);
            sqlite3_bind_double(a, 2, pedido);
            // Raised before it is bound, so numbering goes on from the last one: with 40 orders
            // already on the manifest the first gets 41 and the 300th gets 340. The parameter is a
            // copy, and the caller's value does not change.
            sqlite3_bind_double(a, 3, ++ultima);
            sqlite3_bind_text(a, 4, "TESTE", -1, SQLITE_STATIC);
            // Ten in the morning of the bench's day, the time the test clock is set to.
            // EscritosDoPlano reads this column back, so another value here would make the
            // comparison with the window fail.
            sqlite3_bind_double(a, 5, PlanoHoje + 10.0 / 24);
            EscreveBare(a);
            EscreveBare(confirma.get());
        }
        Setores();
        // No sector has key -1, so this runs the statement for an empty grid: its cost without any
        // rows to read.
        Disponiveis(-1);
        Romaneios();
    }

    // The list's refresh with the tab open: the day's list, the sectors,
    // the planned manifests and the first sector's (none's) orders; answers
    // each one's rows.
    std::vector<int> Atualiza()
    {
        // The day is a half-open range here, DATA >= ?2 and DATA < ?2 + 1, so manifests with a
        // time of day are found without a cast. The 0 bound to ?3 below stands for any manifest.
        sqlite3_stmt *l = lista.get();
        sqlite3_bind_int(l, 1, 1);
        sqlite3_bind_double(l, 2, PlanoHoje);
        sqlite3_bind_int(l, 3, 0);
        const int dia = LeAteOFimBare(l);
        const int setoresLidos = Setores(), planejados = Romaneios();
        // The order of these four counts must be that of ListadosDe, because the two vectors are
        // compared element by element. For the data of DadosPlanejamento at its usual size they
        // are 0, 41, 0 and 0.
        return {dia, setoresLidos, planejados, int(Disponiveis(0).size())};
    }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // initialisers below pass h to PreparaBare. The connection belongs to the caller and is not
    // closed here, so it has to outlive this object.
    sqlite3 *h;
    BareStmt lista = PreparaBare(h, PlanoListaBare);
    // The transaction is also driven by prepared statements, so no SQL is parsed while ">" is
    // being timed.
    BareStmt inicia = PreparaBare(h, "BEGIN IMMEDIATE"), confirma = PreparaBare(h, "COMMIT");
    BareStmt romaneios = PreparaBare(h, PlanoRomaneiosBare), setores = PreparaBare(h, PlanoSetoresBare),
             disponiveis = PreparaBare(h, PlanoDisponiveisBare), aberto = PreparaBare(h, PlanoAbertoBare),
             atribui = PreparaBare(h, PlanoAtribuiBare);
};

// The list shown on the planning tab, as the user leaves it.
FormPtr<TF_Romaneio> ListaNoPlanejamento()
{
    // Builds a new list form and hands it to the caller, who owns it through the FormPtr; the
    // benchmarks keep theirs for the whole run, so creating the form is not timed.
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    // Set before Show() so that code reaching the form through this variable while it opens finds
    // this one. It does not own the form, and the next call replaces it.
    F_Romaneio = lista.get();
    lista->Show();
    lista->PageControl1->SetActivePage(lista->tbsPlanejamento);
    // The handler is called by hand after the page is set, so that what the tab does on being
    // opened has been done by the time the form is returned, whether or not setting the page fires
    // it.
    lista->PageControl1->OnChange(lista->PageControl1);
    return lista;
}

// The rows the refresh listed: the day's manifests, the sectors, the
// planned manifests and the first sector's available orders.
std::vector<int> PlanoListados;
// Filled, like PlanoListados, by the constructor of MundoPlanejamento and empty until then. A
// benchmark that reads either has to ask for that world first.
VisiblePage PaginaDosSetores;

// Takes row counts, not contents, in the order list, sectors, planned manifests, available orders.
// Atualiza answers in the same order, and a change to one needs the same change in the other.
std::vector<int> ListadosDe(TF_Romaneio &lista)
{
    return {lista.Q_Romaneio->RecordCount(), lista.Q_SetorEntrega->RecordCount(),
            lista.Q_RomaneioPlanejado->RecordCount(), lista.Q_PedidoDisponivel->RecordCount()};
}

// The world behind the sector benchmarks. Its constructor runs the window's refresh once and keeps
// what the other two measurements need from it: the row counts the hand-written statements must
// reproduce and the page of cells the plain view paints.
struct MundoPlanejamento : MundoDoBench
{
    // As a member it is constructed before the constructor's body runs, so the database is filled
    // and connected by the time the form opens on it.
    DadosPlanejamento dados;
    MundoPlanejamento()
    {
        auto lista = ListaNoPlanejamento();
        lista->B_Localiza->Click();
        PlanoListados = ListadosDe(*lista);
        // Taken after the refresh, so that the page holds the sector rows. The form goes away at
        // the end of the constructor; the captured page stays in the variable for later.
        PaginaDosSetores = CapturePage(*lista->grdSetorEntregaDBTableView);
        ResumoDosMundos.push_back("the day planning: " + std::to_string(PlanoPedidos) + " closed orders, " +
                                  std::to_string(lista->Q_SetorEntrega->RecordCount()) + " sector rows");
    }
};

// The list's refresh with the planning tab open: the list and the sector
// counts reloaded and painted.
void PlanejamentoSetores(benchmark::State &state)
{
    // The result is not used; the call is there for the world to exist before a form is opened on
    // its database.
    MundoDe<MundoPlanejamento>();
    auto lista = ListaNoPlanejamento();
    for (auto _ : state) {
        lista->B_Localiza->Click();
        // grab() renders the form into a pixmap before it returns, so painting is inside the
        // measured time instead of waiting for the event loop. DoNotOptimize keeps the otherwise
        // unused pixmap from being optimised away.
        benchmark::DoNotOptimize(lista->grab());
    }
    // Checked after the loop, outside the timing, against the rows of the last refresh: 40 sectors
    // plus the group without one, 41 in all. A refresh that listed less would look fast for the
    // wrong reason.
    if (lista->Q_SetorEntrega->RecordCount() != PlanoSetores + 1)
        state.SkipWithError("not every sector and the one without a sector");
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetores)->Unit(benchmark::kMillisecond);

void PlanejamentoSetoresNoSQLite(benchmark::State &state)
{
    // Runs on the same connection handle as the window, so both sides read the same rows under the
    // same database settings. The statements are prepared here, ahead of the loop.
    PlanoNoSQLite bare(MundoDe<MundoPlanejamento>().dados.db.session().handle());
    // One refresh is run and compared before the timing starts. It compares the numbers of rows in
    // the four results; the values in them are not looked at.
    if (bare.Atualiza() != PlanoListados)
        state.SkipWithError("the bare refresh lists other rows than the window");
    for (auto _ : state)
        bare.Atualiza();
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetoresNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoSetoresPisoQt(benchmark::State &state)
{
    // PaginaDosSetores is captured while this world is built, so without this call the floor could
    // paint an empty page when the benchmark is run on its own.
    MundoDe<MundoPlanejamento>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(PaginaDosSetores));
}
BOLETIM_BENCHMARK("manifests", PlanejamentoSetoresPisoQt)->Unit(benchmark::kMillisecond);

// ---- a planned day: 50 manifests of the day with 40 orders each, and 300
// available orders of sector 1 that ">" puts on the first manifest.
constexpr int PlanejadosRomaneios = 50;
// 50 manifests of 40 orders make 2,000 orders, keys 9780001 to 9782000. The product is worked out
// again wherever the border between planned and free orders is needed: in loading the rows, in
// Desfaz and in the summary.
constexpr int PlanejadosPorRomaneio = 40;
// The free orders follow the planned ones directly, with keys 9782001 to 9782300.
constexpr int PlanejadosLivres = 300;
constexpr int PlanejadoPrimeiroRomaneio = 977001;
constexpr int PlanejadoPrimeiroPedido = 9780001;

// Fills the planned day. Unlike the first data set, it gives the orders everything the
// available-orders statement demands, so that there are rows for ">" to move, and it can put them
// back afterwards with Desfaz.
struct DadosPlanejados : BenchDatabase
{
    DadosPlanejados()
    {
        using testdb::num;
        using testdb::text;
        EmpresaDoDia(db);
        db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(1)},
                                              {"CODIGO_SETOR_ENTREGA", text("S1")},
                                              {"DESCRICAO", text("Setor 1")},
                                              {"ATIVO", num(1)}});
        // The available-orders statement reaches this table by an inner join, so without this row,
        // and the key 1 on the orders, it would list nothing.
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        // The manifests have transport type 'TE', for which the planned-manifests statement takes
        // load and volume capacity from the carrier. Without this row both capacities, and what is
        // left of them, would be null.
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(1)},
                                               {"RAZAO_SOCIAL", text("T")},
                                               {"CAPACIDADE_CARGA", num(12000)},
                                               {"CAPACIDADE_M3", num(40)}});
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "ID_SETOR_ENTREGA"},
                      PlanoClientes, [](int i) {
                          // With one sector for all customers, the 300 free orders appear together
                          // under sector 1, which is the sector the hand-written ">" asks for.
                          return testdb::Row{num(PlanoPrimeiroCliente + i),
                                             text("Cliente " + std::to_string(i)), num(1)};
                      });
        // Unit products, and one in ten packed ten to a box of its material's unit product.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                       "PESO_BRUTO", "PESO_LIQUIDO", "VOLUME", "QUANTIDADE_EMBALAGEM"},
                      100, [](int i) {
                          // Products 90 to 99 come ten to a box and share materials M0 to M9 with
                          // products 0 to 89, which are single units. The statement finds a box's
                          // unit product by that material, so both halves of its UNION ALL get
                          // rows.
                          return testdb::Row{num(977001 + i),
                                             text("P" + std::to_string(i)),
                                             text("M" + std::to_string(i % 10)),
                                             num(i >= 90 ? 10 : 1),
                                             num(2.6),
                                             num(2.5),
                                             num(0.01),
                                             num(1)};
                      });
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "SITUACAO", "TIPO_TRANSPORTE",
                       "SEQUENCIAL_TRANSPORTADORA", "OBSERVACOES"},
                      PlanejadosRomaneios, [](int i) {
                          // The 0.3 puts the manifests at 07:12, not midnight, so a statement
                          // comparing DATA directly with the whole day number would miss them.
                          return testdb::Row{num(PlanejadoPrimeiroRomaneio + i),
                                             num(1),
                                             dbserver::Value::fromDate(PlanoHoje + 0.3),
                                             text("A"),
                                             text("TE"),
                                             num(1),
                                             text("Rota " + std::to_string(i + 1))};
                      });
        const int pedidos = PlanejadosRomaneios * PlanejadosPorRomaneio + PlanejadosLivres;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SITUACAO",
                       "FECHADO", "DATA_ENTREGA", "SEQUENCIAL_ROMANEIO", "ORDEM_CARREGAMENTO",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA"},
                      pedidos, [](int j) {
                          // The first 2,000 orders go to manifests and the rest stay free. Order j
                          // = 85 goes to manifest 977001 + 85 / 40 = 977003 with loading number 1
                          // + 85 % 40 = 6. The last number on each manifest is therefore 40, and
                          // ">" continues at 41.
                          const bool noRomaneio = j < PlanejadosRomaneios * PlanejadosPorRomaneio;
                          // The last five columns must not be null: the available-orders statement
                          // drops an order without representative, price table, payment condition
                          // or category, and joins on the charge kind. No representative 21 is
                          // inserted here; that table is joined with LEFT JOIN, so the order is
                          // kept and its commission text is null.
                          return testdb::Row{num(PlanejadoPrimeiroPedido + j),
                                             num(PlanejadoPrimeiroPedido + j),
                                             num(1),
                                             num(PlanoPrimeiroCliente + j % PlanoClientes),
                                             text("A"),
                                             num(1),
                                             dbserver::Value::fromDate(PlanoHoje),
                                             noRomaneio
                                                 ? num(PlanejadoPrimeiroRomaneio + j / PlanejadosPorRomaneio)
                                                 : dbserver::Value(),
                                             num(noRomaneio ? 1 + j % PlanejadosPorRomaneio : 0),
                                             num(21),
                                             num(1),
                                             num(1),
                                             num(1),
                                             num(1)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_FATURAR", "VALOR_UNITARIO",
                       "EXPEDIDO", "QUANTIDADE_PESO"},
                      pedidos * 2, [](int i) {
                          // QUANTIDADE_FATURAR has to be above 0, or the planned manifests'
                          // weights would leave the item out. At 25 times 3.5 an item is worth
                          // 87.50 and an order 175.00, which passes the minimum-value test, as no
                          // minimum per representative is inserted here and it counts as 0.
                          return testdb::Row{num(978000001 + i),
                                             num(PlanejadoPrimeiroPedido + i / 2),
                                             num(977001 + i % 100),
                                             text(i % 2 ? "U" : "P"),
                                             num(25),
                                             num(25),
                                             num(3.5),
                                             num(i % 4 == 0 ? 1 : 0),
                                             num(i % 4 == 0 ? 24.5 : 0)};
                      });
        Conecta();
        db.setCompany(1);
    }

    // The orders ">" moved are free again.
    void Desfaz()
    {
        // The key border is 9780001 + 2000 = 9782001, so the 2,000 orders loaded on manifests are
        // not touched. The values written are those the free orders were inserted with, null for
        // the manifest and 0 for the loading number. It has to run after each ">": otherwise the
        // next one would find no free orders and numbering would not start at 41 again.
        db.exec(
            "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0, "
            "USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO >= " +
            std::to_string(PlanejadoPrimeiroPedido + PlanejadosRomaneios * PlanejadosPorRomaneio));
    }
};

// The list on the planning tab with every available order ticked, ready for ">".
void MarcaDisponiveis(TF_Romaneio &lista)
{
    // The refresh comes first because Desfaz changes the orders directly in the database, behind
    // the form's back; the grid needs the freed orders again before they can be ticked.
    lista.B_Localiza->Click();
    lista.btnPedidoDisponivelSelecionarTodos->Click();
}

// What ">" leaves written: the orders on a manifest with their loading
// numbers and who put them there when.
std::string EscritosDoPlano(sqlite3 *h)
{
    // Takes in the orders that were on manifests from the start as well as the moved ones, so a
    // ">" that altered one of those would also show up as a difference. The fixed order by key
    // makes two results comparable as plain text.
    return LinhasComoTexto(h, R"(SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO,
       USUARIO_INCLUSAO_ROMANEIO, DATA_INCLUSAO_ROMANEIO
  FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY SEQUENCIAL_PEDIDO)");
}

// The world of the planned day. Its constructor performs ">" once through the window, keeps the
// written rows as the reference for the hand-written version, and then undoes them, so that the
// benchmarks start from the rows as loaded.
struct MundoPlanejados : MundoDoBench
{
    DadosPlanejados dados;
    VisiblePage paginaRomaneios, paginaDisponiveis;
    int planejados = 0, adicionados = 0;
    std::string escritosDaAdicao; // the orders on a manifest after ">"

    MundoPlanejados()
    {
        sqlite3 *handle = dados.db.session().handle();
        auto lista = ListaNoPlanejamento();
        // Called directly, since this benchmark measures reloading the planned manifests alone and
        // not the whole refresh.
        lista->CarregaRomaneiosPlanejados();
        planejados = lista->Q_RomaneioPlanejado->RecordCount();
        // Both pages are captured before ">" is pressed, so they show the day as loaded.
        paginaRomaneios = CapturePage(*lista->grdRomaneioPlanejadoDBTableView);
        paginaDisponiveis = CapturePage(*lista->grdPedidoDisponivelDBTableView);
        MarcaDisponiveis(*lista);
        lista->btnAdicionaPedido->Click();
        // Has to be read before Desfaz, which clears these very columns.
        escritosDaAdicao = EscritosDoPlano(handle);
        // Reads the order total of the row the dataset stands on after the reload and takes off
        // the 40 it was loaded with: 340 - 40 = 300 when that row is the manifest that took the
        // orders. The figure goes into the summary line and is not used as a check.
        adicionados =
            lista->Q_RomaneioPlanejado->FieldByName(QStringLiteral("QUANTIDADE_TOTAL"))->AsInteger() -
            PlanejadosPorRomaneio;
        dados.Desfaz();
        ResumoDosMundos.push_back("the planned day: " + std::to_string(PlanejadosRomaneios) + " manifests, " +
                                  std::to_string(PlanejadosRomaneios * PlanejadosPorRomaneio) +
                                  " orders on them; \">\" put " + std::to_string(adicionados) + " orders on");
    }
};

// The planned manifests reloaded and painted.
void PlanejamentoRomaneios(benchmark::State &state)
{
    MundoDe<MundoPlanejados>();
    auto lista = ListaNoPlanejamento();
    for (auto _ : state) {
        lista->CarregaRomaneiosPlanejados();
        // Only the planned manifests' grid is painted, matching the single page its Qt floor
        // draws; the sector benchmark grabs the whole form.
        benchmark::DoNotOptimize(lista->grdRomaneioPlanejado->grab());
    }
    if (lista->Q_RomaneioPlanejado->RecordCount() != PlanejadosRomaneios)
        state.SkipWithError("not every planned manifest");
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneios)->Unit(benchmark::kMillisecond);

void PlanejamentoRomaneiosNoSQLite(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    PlanoNoSQLite bare(m.dados.db.session().handle());
    // A check on the number of manifests, made once before the loop; the values in the rows are
    // not compared.
    if (bare.Romaneios() != m.planejados)
        state.SkipWithError("the bare reload lists other manifests than the window");
    for (auto _ : state)
        bare.Romaneios();
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneiosNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoRomaneiosPisoQt(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(m.paginaRomaneios));
}
BOLETIM_BENCHMARK("manifests", PlanejamentoRomaneiosPisoQt)->Unit(benchmark::kMillisecond);

// ">" of the ticked orders, each its own unit, and the tab reloaded and painted.
void PlanejamentoAdiciona(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    auto lista = ListaNoPlanejamento();
    // Ticking, ">" with its repaint, and the undo are handed over as three separate steps, so that
    // only the middle one holds the work this benchmark is about. The undo gives each round the
    // same 300 free orders.
    MedeEntre(
        state, [&] { MarcaDisponiveis(*lista); },
        [&] {
            lista->btnAdicionaPedido->Click();
            benchmark::DoNotOptimize(lista->tbsPlanejamento->grab());
        },
        [&] { m.dados.Desfaz(); });
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdiciona)->Unit(benchmark::kMillisecond);

void PlanejamentoAdicionaNoSQLite(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    sqlite3 *h = m.dados.db.session().handle();
    // Made once, outside the steps, so its statements are reused by every round.
    PlanoNoSQLite bare(h);
    // The ticked orders: sector 1's available ones, as the window lists them.
    std::vector<double> pedidos;
    // These variables carry results from one step to the next: the first step fills the keys and
    // the last loading number, the second uses them, and the third records whether the rows agree.
    double ultima = 0;
    bool confere = true;
    MedeEntre(
        state,
        [&] {
            pedidos = bare.Disponiveis(1);
            // Needed before the next line, as it binds the values UltimaOrdem runs the statement
            // with.
            bare.Romaneios();
            // Read anew in each round; after the undo it is 40 again.
            ultima = bare.UltimaOrdem(PlanejadoPrimeiroRomaneio);
        },
        [&] { bare.Adiciona(pedidos, PlanejadoPrimeiroRomaneio, ultima); },
        [&] {
            // The comparison comes before the undo, which would wipe the rows it looks at. Once a
            // round has differed, confere stays false and later rounds skip reading the text, so
            // one mismatch is enough to reject the whole run.
            confere = confere && EscritosDoPlano(h) == m.escritosDaAdicao;
            m.dados.Desfaz();
        });
    if (!confere)
        state.SkipWithError("the bare \">\" writes other rows than the window");
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdicionaNoSQLite)->Unit(benchmark::kMillisecond);

void PlanejamentoAdicionaPisoQt(benchmark::State &state)
{
    MundoPlanejados &m = MundoDe<MundoPlanejados>();
    for (auto _ : state) {
        // Two pages, because ">" changes two grids: the planned manifests with their new totals
        // and the available orders that have left.
        benchmark::DoNotOptimize(PaintFloor(m.paginaRomaneios));
        benchmark::DoNotOptimize(PaintFloor(m.paginaDisponiveis));
    }
}
BOLETIM_BENCHMARK("manifests", PlanejamentoAdicionaPisoQt)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace, so that other sources of the executable can call it. The
// benchmarks are named here by plain strings, which the compiler does not tie to the functions:
// renaming a benchmark above means changing its name here as well.
void RazoesDoPlanejamento(const RatioReporter &r)
{
    r.PrintRatio("day planning's sector counts against their statements and a plain view",
                 "PlanejamentoSetores", {"PlanejamentoSetoresNoSQLite", "PlanejamentoSetoresPisoQt"}, 1.5);
    r.PrintTime("day planning's sector counts", "PlanejamentoSetores", 500);
    r.PrintRatio("day planning's planned manifests against their statements and a plain view",
                 "PlanejamentoRomaneios", {"PlanejamentoRomaneiosNoSQLite", "PlanejamentoRomaneiosPisoQt"},
                 1.5);
    r.PrintTime("day planning's planned manifests", "PlanejamentoRomaneios", 500);
    r.PrintRatio("day planning's \">\" of 300 orders against its statements and plain views",
                 "PlanejamentoAdiciona", {"PlanejamentoAdicionaNoSQLite", "PlanejamentoAdicionaPisoQt"}, 1.5);
    r.PrintTime("day planning's \">\" of 300 orders", "PlanejamentoAdiciona", 1000);
}
