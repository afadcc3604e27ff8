/*
 * Builds the Oracle statement texts for a manifest's load and runs none of them. Shared fragments
 * hold numbered places that QString's arg fills, so the two weight summaries come from one
 * template and the loading-order window and its checklist from one select. The load's statements
 * find their manifests under key 1 of TELVO.CLAUSULA_IN and the bulk removal finds its orders
 * under key 55, so those rows must be there before the statement runs. Only the two loading-order
 * moves carry a COMMIT; the other writes leave the transaction to whoever runs them.
 */
#include "RomaneioCargaSQL.h"

namespace romaneio {

namespace {

// One half of the load's order list: the order's and its customer's columns
// (%1 the manifest shown, %2 REENTREGA_PEDIDO, %3 the incident report, %4
// the rows it takes, %5 their manifest, one of the load's: each row once
// however often a post named its manifest, looked up in the orders' index
// rather than joined, which would sift the whole order table first).
const char *const TextoPedidoDaCarga =
    R"(SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.ORDEM_CARREGAMENTO,
       P.CODIGO_REPRESENTANTE, P.SITUACAO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.DATA_CHEGADA,
       P.PREFERENCIA_FATURAMENTO, P.SEQUENCIAL_LOCAL_ENTREGA, %1 SEQUENCIAL_ROMANEIO,
       P.SEQUENCIAL_REGIAO_VENDA SQ_REGIAO_VENDA_PEDIDO,
       TELVO_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO) VALOR_PEDIDO,
       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CGC, C.HORARIO_RECEBIMENTO,
       C.ID_SETOR_ENTREGA, S.DESCRICAO DESCRICAO_SETOR_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CC.DESCRICAO END CIDADE,
       NVL(P.LOCAL_EXPEDICAO, 'L') LOCAL_EXPEDICAO,
       CASE WHEN NVL(P.LOCAL_EXPEDICAO, 'L') = 'L' THEN 'Local' ELSE 'Armazem' END DESCRICAO_LOCAL,
       0 MARCAR, NVL(P.REENTREGA, 0) REENTREGA,
       CASE WHEN NVL(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,
       %2 REENTREGA_PEDIDO, %3 ID_BOLETIM_OCORRENCIA_DEV,
       NVL((SELECT MAX(CT.ORDEM_CARREGAMENTO_ROMANEIO) FROM TELVO.CONFIG_TELVO CT), 0) ORDEM_CARREGAMENTO_ROMANEIO
  %4
  LEFT JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN TELVO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN TELVO_FIN.CIDADE CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN TELVO_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
 WHERE P.SEQUENCIAL_PEDIDO > 0
   AND %5 IN (SELECT K.NUMERO FROM TELVO.CLAUSULA_IN K WHERE K.CHAVE = 1))";

// The items of the load's orders that count: cancelled orders never do.
// `juncao` joins more tables to them.
QString ItensDaCarga(const char *juncao = "")
{
    // The text stops inside its WHERE clause, because PesoDosItens appends further AND conditions
    // to it; a GROUP BY or ORDER BY added here would break those. NVL on SITUACAO keeps orders
    // with a null status, since a null compared with 'C' is neither equal nor different and the
    // row would drop out. The IN test counts an item once even when its manifest is listed twice
    // under key 1.
    return QStringLiteral(R"(FROM TELVO_VEN.ITEM_PEDIDO I
          JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO%1
         WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT K.NUMERO FROM TELVO.CLAUSULA_IN K WHERE K.CHAVE = 1)
           AND NVL(P.SITUACAO, ' ') <> 'C')")
        .arg(QLatin1String(juncao));
}

// The same for one manifest alone, the parameter ROMANEIO.
QString ItensDoRomaneio(const char *juncao = "")
{
    // It must keep the aliases I, P and PR and the open WHERE of ItensDaCarga, as both feed the
    // same template. PesoDosItens inserts this text four times in all, so :ROMANEIO occurs four
    // times in the finished statement and each occurrence needs the value.
    return QStringLiteral(R"(FROM TELVO_VEN.ITEM_PEDIDO I
          JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO%1
         WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO
           AND NVL(P.SITUACAO, ' ') <> 'C')")
        .arg(QLatin1String(juncao));
}

// The gross weight of one order by its items (%1 the order).
const char *const PesoBrutoDoPedido =
    R"((SELECT NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE_FATURAR, 0)
                     WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                     THEN NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0)
                     ELSE NVL(PR.PESO_BRUTO, 0) / NVL(PR.QUANTIDADE_EMBALAGEM, 1) * NVL(I.QUANTIDADE_FATURAR, 0) END), 0)
          FROM TELVO_VEN.ITEM_PEDIDO I
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE I.SEQUENCIAL_PEDIDO = %1))";

// The loading order's list: the manifest's active orders, the number each
// shows, the address of the delivery place or else of the customer. The
// order's values less its discounts are worked out over a view of their own
// (VP) that names each value several times: read whole, each value is asked
// of the server once an order, not once each time the sums name it.
const char *const PedidosDaOrdem =
    R"(SELECT CASE WHEN NVL(P.ORDEM_CARREGAMENTO, 0) = 0 THEN C.SEQUENCIA_ENTREGA
            ELSE P.ORDEM_CARREGAMENTO END ORDEM_CARREGAMENTO,
       RA.SEQUENCIAL_ROMANEIO ROMANEIO, P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.CODIGO_CLIENTE, C.CGC,
       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, P.SEQUENCIAL_REGIAO_VENDA, C.ID_SETOR_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END CODIGO_CIDADE,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO || ' ' || LE.NUMERO
            ELSE C.ENDERECO || ' ' || C.NUMERO END ENDERECO,
       P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO,
       V.VALOR_TOTAL, V.VALOR_TOTAL_FATURAR,
       P.SEQUENCIAL_PEDIDO, P.PREFERENCIA_FATURAMENTO, CC.DESCRICAO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE || ' (' || LE.UF || ')'
            WHEN CC.DESCRICAO IS NOT NULL THEN CC.DESCRICAO || ' (' || NVL(CC.UF, C.UF) || ')' END CIDADE,
       S.DESCRICAO DESCRICAO_SETOR_ENTREGA, %1 PESO_BRUTO,%2 P.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO
  FROM (SELECT VP.SEQUENCIAL_PEDIDO,
               VP.VALOR - VP.VALOR * NVL(VP.DESCONTO_PROMOCIONAL, 0) / 100
                 - VP.VALOR * NVL(VP.DESCONTO_CONCEDIDO, 0) / 100
                 - VP.VALOR * NVL(VP.DESCONTO_ESPECIAL, 0) / 100 VALOR_TOTAL,
               VP.FATURAR - VP.FATURAR * NVL(VP.DESCONTO_PROMOCIONAL, 0) / 100
                 - VP.FATURAR * NVL(VP.DESCONTO_CONCEDIDO, 0) / 100
                 - VP.FATURAR * NVL(VP.DESCONTO_ESPECIAL, 0) / 100 VALOR_TOTAL_FATURAR
          FROM (SELECT P0.SEQUENCIAL_PEDIDO, P0.DESCONTO_PROMOCIONAL, P0.DESCONTO_CONCEDIDO,
                       P0.DESCONTO_ESPECIAL, TELVO_VEN.VALOR_PEDIDO(P0.SEQUENCIAL_PEDIDO) VALOR,
                       TELVO_VEN.VALOR_PEDIDO_FATURAR(P0.SEQUENCIAL_PEDIDO) FATURAR
                  FROM TELVO_VEN.PEDIDO P0
                 WHERE P0.SEQUENCIAL_ROMANEIO = :NUMERO_ROMANEIO AND P0.SITUACAO = 'A') VP) V
  JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO
  LEFT JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN TELVO_FIN.CIDADE CC ON CC.ID_CIDADE = C.CODIGO_CIDADE
  LEFT JOIN TELVO_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN TELVO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA
  LEFT JOIN TELVO_VEN.ROMANEIO RA ON RA.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR)";

// Sorts up or down with one bound switch: at 0 or null the position is used as it is, otherwise it
// is negated. Positions 1, 2, 3 become -1, -2, -3, so 3 comes first. `ordem` must therefore be a
// numeric expression. The tie-breaker `numero` is not negated and ascends in both directions.
QString OrdemDaLista(const char *ordem, const char *numero)
{
    return QStringLiteral(
               " ORDER BY CASE WHEN NVL(:ORDEM_CARREGAMENTO_ROMANEIO, 0) = 0 THEN %1 ELSE -%1 END, %2")
        .arg(QLatin1String(ordem), QLatin1String(numero));
}

// The checklist's sections and the column each sorts by.
const char *const SecoesRelatorio[][2] = {
    {"P_ORDER_CARREGAMENTO", "ORDEM_CARREGAMENTO"},
    {"P_ORDER_PEDIDO", "NUMERO_PEDIDO"},
    {"P_ORDER_CLIENTE", "CODIGO_CLIENTE"},
    {"P_ORDER_FANTAZIA", "NOME_FANTAZIA"},
    {"P_ORDER_RAZAO", "RAZAO_SOCIAL"},
    {"P_ORDER_ENTREGA", "DESCRICAO_SETOR_ENTREGA"},
    {"P_ORDER_ENDERECO", "ENDERECO"},
    {"P_ORDER_BAIRRO", "BAIRRO"},
    {"P_ORDER_PESO", "PESO_BRUTO"},
    {"P_ORDER_CIDADE", "CIDADE"},
    {"P_ORDER_VALOR_TOTAL", "VALOR_TOTAL"},
    {"P_ORDER_VALOR_FATURAR", "VALOR_TOTAL_FATURAR"},
};

} // namespace

// Both halves are filled from one template, which keeps their columns in the same order and
// number, as UNION ALL requires. An order can appear in both, once for the manifest it is on now
// and once for the one it left; REENTREGA_PEDIDO tells the two rows apart.
QString SqlPedidoCarga()
{
    // The half for orders now on the load's manifests. MAX makes the incident report a single
    // value even if several control rows match, and null if none does. The template is read as
    // UTF-8 because it holds an accented word that Latin-1 would garble.
    const QString naCarga =
        QString::fromUtf8(TextoPedidoDaCarga)
            .arg(QStringLiteral("P.SEQUENCIAL_ROMANEIO"), QStringLiteral("0"),
                 QStringLiteral(
                     "(SELECT MAX(CE.ID_BOLETIM_OCORRENCIA_DEV) FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS "
                     "CE\n         WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n           AND "
                     "CE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO)"),
                 QStringLiteral("FROM TELVO_VEN.PEDIDO P"), QStringLiteral("P.SEQUENCIAL_ROMANEIO"));
    // The half for orders that left: it starts from the control rows and filters on the manifest
    // left, while showing the re-delivery one. It gives one row for each control row, so an order
    // that left the load's manifests twice is listed twice.
    const QString paraReentrega =
        QString::fromUtf8(TextoPedidoDaCarga)
            .arg(QStringLiteral("CE.SEQUENCIAL_ROMANEIO_REENTREGA"), QStringLiteral("1"),
                 QStringLiteral("CE.ID_BOLETIM_OCORRENCIA_DEV"),
                 QStringLiteral("FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS CE\n  JOIN TELVO_VEN.PEDIDO P ON "
                                "P.SEQUENCIAL_PEDIDO = CE.SEQUENCIAL_PEDIDO"),
                 QStringLiteral("CE.SEQUENCIAL_ROMANEIO"));
    // The outer select lets the sort use column names common to both halves. The direction comes
    // from the configuration value carried in each row, so no parameter is needed. Oracle puts
    // nulls last in an ascending sort and a negated null is still null, so orders without a
    // position come last in either direction. The last two keys fix the order of ties, with an
    // order's own row before its re-delivery row.
    return QStringLiteral("SELECT /*PRG # 4233*/ X.*\n  FROM (") + naCarga +
           QStringLiteral("\n UNION ALL\n") + paraReentrega +
           QStringLiteral(
               ") X\n ORDER BY CASE WHEN X.ORDEM_CARREGAMENTO_ROMANEIO = 0 THEN X.ORDEM_CARREGAMENTO "
               "ELSE -X.ORDEM_CARREGAMENTO END, X.NUMERO_PEDIDO, X.SEQUENCIAL_PEDIDO, "
               "X.REENTREGA_PEDIDO");
}

QString SqlAlteraLocalExpedicao()
{
    // Only this column of PEDIDO is written, though the list it belongs to joins several tables.
    // The list shows a null place as 'L', so a row displayed as 'L' may still be null in the table
    // until this runs.
    return QStringLiteral(
        "UPDATE /*PRG # 6076*/ TELVO_VEN.PEDIDO\n   SET LOCAL_EXPEDICAO = :LOCAL_EXPEDICAO\n "
        "WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
}

// The unit-packed items' gross and net weight of the load's summary.
extern const char *const BrutoUnidadeCarga = R"(CASE WHEN I.QUANTIDADE_PESO <> 0 THEN I.QUANTIDADE_PESO
                            WHEN I.QUANTIDADE_PESO IS NULL THEN NULL
                            WHEN NVL(I.EXPEDIDO, 0) = 1 AND I.MODO_EMBARQUE = 'L' THEN 0
                            WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE
                            ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END)";
// The order of the cases matters: an expedited item uses its weighed quantity when above 0, and
// only then an estimate. Before expedition, 'P' means the quantity is already a weight, a 'KG'
// product multiplies by its net weight, and for others the net weight belongs to a whole package.
// So 24 units at 6 net per package of 12 give 24 * 6 / 12 = 12. QUANTIDADE_EMBALAGEM must not be
// 0; a null one makes the item's weight null, which the sum skips.
extern const char *const LiquidoUnidadeCarga = R"(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN
                              CASE WHEN I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO
                                   WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                   THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))
                                   ELSE I.QUANTIDADE END
                            WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE
                            WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                            THEN I.QUANTIDADE * PR.PESO_LIQUIDO
                            ELSE I.QUANTIDADE * PR.PESO_LIQUIDO / PR.QUANTIDADE_EMBALAGEM END)";
// An item's value: what was weighed or shipped once expedited, else what
// was ordered (a unit of a product weighed in kilograms at its gross weight).
extern const char *const ValorItemCarga = R"(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN
                 CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                      THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO
                                ELSE I.QUANTIDADE * PR.PESO_BRUTO END * I.VALOR_UNITARIO
                      WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                      THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO
                                ELSE I.QUANTIDADE END * I.VALOR_UNITARIO
                      ELSE CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO
                                ELSE I.QUANTIDADE END * I.VALOR_UNITARIO END
               ELSE
                 CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                      THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO
                      ELSE I.QUANTIDADE * I.VALOR_UNITARIO END END)";

// A transshipment manifest's: what the expedition weighed, else the
// product's gross weight per unit.
extern const char *const BrutoUnidadeTransbordo =
    R"(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN I.QUANTIDADE_PESO_BRUTO
                            WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE
                            WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                            THEN I.QUANTIDADE * PR.PESO_BRUTO
                            ELSE I.QUANTIDADE * PR.PESO_BRUTO / PR.QUANTIDADE_EMBALAGEM END)";
namespace {

// Unlike the load's net weight, an expedited item takes QUANTIDADE_PESO as it stands, with no
// estimate behind it: a null there adds nothing to the total. Otherwise 24 units at 10 net per
// package of 12 give 20.
const char *const LiquidoUnidadeTransbordo = R"(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN I.QUANTIDADE_PESO
                            WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE
                            WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                            THEN I.QUANTIDADE * PR.PESO_LIQUIDO
                            ELSE I.QUANTIDADE * PR.PESO_LIQUIDO / PR.QUANTIDADE_EMBALAGEM END)";

// The weight summary over the items `itens` selects (`itensCaixa` the same
// with the box's unit product joined), with the unit-packed items' weights.
QString PesoDosItens(const QString &itens, const QString &itensCaixa, const char *bruto, const char *liquido)
{
    // Unit-packed products weigh by item; box-packed ones count whole boxes
    // and the remainder's share of one at the weights of their unit product.
    return QStringLiteral(R"(SELECT /*PRG # 4233*/ Q.QUANTIDADE_TOTAL, V.VALOR_TOTAL,
       NVL(W.PESO_BRUTO, 0) PESO_BRUTO, NVL(W.PESO_LIQUIDO, 0) PESO_LIQUIDO, NVL(W.VOLUME, 0) VOLUME,
       CAP.CAPACIDADE_CARGA, CAP.CAPACIDADE_M3,
       CAP.CAPACIDADE_CARGA - NVL(W.PESO_BRUTO, 0) CAPACIDADE_DISPONIVEL,
       CAP.CAPACIDADE_M3 - NVL(W.VOLUME, 0) CAPACIDADE_DISPONIVEL_M3
  FROM (SELECT COUNT(DISTINCT I.SEQUENCIAL_PEDIDO) QUANTIDADE_TOTAL
        %1) Q,
       (SELECT NVL(SUM(%5), 0) VALOR_TOTAL
        %1) V,
       (SELECT SUM(B.PESO_BRUTO) PESO_BRUTO, SUM(B.PESO_LIQUIDO) PESO_LIQUIDO, SUM(B.VOLUME) VOLUME
          FROM (SELECT %3 PESO_BRUTO,
                       %4 PESO_LIQUIDO,
                       CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN I.QUANTIDADE_PESO_BRUTO
                            WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE
                            WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                            THEN I.QUANTIDADE * PR.PESO_BRUTO
                            ELSE I.QUANTIDADE * PR.PESO_BRUTO / PR.QUANTIDADE_EMBALAGEM END * PR.VOLUME VOLUME
                %1
                   AND NVL(PR.QUANTIDADE_CAIXA, 1) = 1
                   AND I.QUANTIDADE_FATURAR > 0
                UNION ALL
                SELECT CX.INTEIRAS * CX.BRUTO + CX.RESTO * CX.BRUTO / CX.CAIXA,
                       CX.INTEIRAS * CX.LIQUIDO + CX.RESTO * CX.LIQUIDO / CX.CAIXA,
                       CX.INTEIRAS * CX.VOLUME + CX.RESTO * CX.VOLUME / CX.CAIXA
                  FROM (SELECT PR.QUANTIDADE_CAIXA CAIXA, U.PESO_BRUTO BRUTO, U.PESO_LIQUIDO LIQUIDO, U.VOLUME,
                               TRUNC(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA) INTEIRAS,
                               (SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA
                                 - TRUNC(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA)) * PR.QUANTIDADE_CAIXA RESTO
                        %2
                           AND NVL(PR.QUANTIDADE_CAIXA, 1) <> 1
                           AND I.QUANTIDADE_FATURAR > 0
                         GROUP BY PR.QUANTIDADE_CAIXA, U.PESO_BRUTO, U.PESO_LIQUIDO, U.VOLUME) CX) B) W,
       (SELECT NVL(CASE WHEN :TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_CARGA
                        ELSE T.CAPACIDADE_CARGA END, 0) CAPACIDADE_CARGA,
               NVL(CASE WHEN :TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_M3
                        ELSE T.CAPACIDADE_M3 END, 0) CAPACIDADE_M3
          FROM DUAL
          LEFT JOIN TELVO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = :CODIGO_VEICULO
          LEFT JOIN TELVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA) CAP)")
        .arg(itens, itensCaixa, QLatin1String(bruto), QLatin1String(liquido), QLatin1String(ValorItemCarga));
}

// Supplies the alias U that the box-packed branch of PesoDosItens reads. It is an inner join: an
// item whose material has no unit product drops out of that branch, and two unit products for one
// material would count the item twice. With 30 units in boxes of 12 and a unit product of 5 gross,
// the branch finds 2 whole boxes and a remainder of 6, so 2 * 5 + 6 * 5 / 12 = 12.5. Quantities
// are summed before the split, so two items of 6 in the same group make one whole box.
const char *const ProdutoDaCaixa = "\n          JOIN TELVO_VEN.PRODUTO U ON U.CODIGO_MATERIAL = "
                                   "PR.CODIGO_MATERIAL AND U.QUANTIDADE_CAIXA = 1";

} // namespace

// The count, value and weight subqueries are aggregates without GROUP BY, so each yields a row
// even for a load without items, and the totals then read 0. The capacity starts from DUAL with
// outer joins for the same reason: an unknown vehicle falls back to the carrier, and an unknown
// carrier to 0. Available capacity may be negative: 12000 less 9500 leaves 2500, but 0 less 9500
// gives -9500.
QString SqlPesoDaCarga()
{
    // The items go in twice because only the box-packed branch may see the unit product's join; in
    // the count and the value that join could drop or repeat items.
    return PesoDosItens(ItensDaCarga(), ItensDaCarga(ProdutoDaCaixa), BrutoUnidadeCarga, LiquidoUnidadeCarga);
}

// It needs the vehicle and carrier parameters of SqlPesoDaCarga as well as ROMANEIO, but no rows
// in the key work table. Value, volume and box-packed weights follow the same formulas as the
// load's; only the manifest filter and the unit-packed weights differ.
QString SqlPesoDoTransbordo()
{
    return PesoDosItens(ItensDoRomaneio(), ItensDoRomaneio(ProdutoDaCaixa), BrutoUnidadeTransbordo,
                        LiquidoUnidadeTransbordo);
}

QString SqlDescricaoLocal()
{
    // These codes and words must stay the same as those in the CASE of the load's order list,
    // which spells out the place by itself. A third code added only here would be shown there as
    // 'Armazem'.
    return QStringLiteral(
        "SELECT /*PRG # 4233*/ 'L' LOCAL_EXPEDICAO, 'Local' DESCRICAO FROM DUAL\nUNION ALL\n"
        "SELECT 'A' LOCAL_EXPEDICAO, 'Armazem' DESCRICAO FROM DUAL");
}

// The COMMIT inside the block ends the session's whole transaction, including earlier writes still
// pending, so this must not run within a unit that may have to roll back. If the procedure raises
// an error, the COMMIT is not reached.
QString SqlAdiantaOrdem()
{
    return QStringLiteral("BEGIN\nTELVO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
                          ":SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;");
}

// The counterpart of SqlAdiantaOrdem, with the same parameters and the same effect on a pending
// transaction. The new position is worked out by the database package, so a displayed list has to
// be read again afterwards.
QString SqlRetardaOrdem()
{
    return QStringLiteral("BEGIN\nTELVO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
                          ":SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;");
}

QString SqlPermissaoRemover()
{
    // USER is the login of the database session, so the permission follows the connection and no
    // user name is bound. The answer is whether a row comes back: without permission there is
    // none, rather than a 0.
    return QStringLiteral("SELECT 1 FROM TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM PR WHERE PR.CODIGO_EMPRESA = "
                          ":CODIGO_EMPRESA AND PR.USUARIO = USER");
}

QString SqlRomaneioRoteirizado()
{
    // There is a row for each returned record, possibly several, so only the presence of one
    // matters. A manifest without orders gives none.
    return QStringLiteral(
        "SELECT 1 FROM TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (SELECT "
        "SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO)");
}

QString SqlItensExpedidos()
{
    // COUNT always returns one row, so the caller must look at EXPEDIDOS and not at whether a row
    // came. Cancelled orders are counted too, as SITUACAO is not tested. The text ends in an open
    // WHERE because SqlItemSelecionadoExpedido adds conditions to it.
    return QStringLiteral(R"(SELECT /*PRG # 4233*/ COUNT(*) EXPEDIDOS
  FROM TELVO_VEN.ITEM_PEDIDO_LOTE L
  JOIN TELVO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO
  JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)");
}

QString SqlItemSelecionadoExpedido()
{
    // Both the manifest and the order must be bound, so an order that has moved to another
    // manifest counts 0. A re-delivery order also counts 0, however many lot rows its items have,
    // because the last condition removes it.
    return SqlItensExpedidos() +
           QStringLiteral(
               "\n   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n   AND NVL(P.REENTREGA, 0) = 0");
}

// Must be read before the orders are taken off: both the filter and the incident report's lookup
// go through the order's present manifest, and once that column is null the rows are no longer
// found. Cancelled orders are listed too. The incident report is null for an order without a
// matching re-delivery.
QString SqlRemocaoPedidos()
{
    return QStringLiteral(
        R"(SELECT /*PRG # 4233*/ P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, NVL(P.REENTREGA, 0) REENTREGA,
       (SELECT MAX(CE.ID_BOLETIM_OCORRENCIA_DEV) FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS CE
         WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
           AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO) ID_BOLETIM_OCORRENCIA_DEV
  FROM TELVO_VEN.PEDIDO P
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
 ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO)");
}

QString SqlPedidoCancelamento()
{
    // The outer joins keep an order in the list when its region, customer or representative is
    // missing, with those names null. So an empty result does mean that no order points to the
    // manifest any more.
    return QStringLiteral(R"(SELECT /*PRG # 4233*/ P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, R.NOME NOME_REGIAO,
       C.RAZAO_SOCIAL, RP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN TELVO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
 ORDER BY P.ORDEM_CARREGAMENTO)");
}

QString SqlRomaneioDoPedido()
{
    // An order on no manifest gives a row with null, while an order that does not exist gives no
    // row; the reader has to tell the two apart.
    return QStringLiteral(
        "SELECT /*PRG # 4233*/ SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
        ":SEQUENCIAL_PEDIDO");
}

// The update tests only the order, not the manifest it is on. Whether it is still on the manifest
// the user saw has to be checked first with SqlRomaneioDoPedido, in the same unit, or an order
// moved in the meantime would be taken off its new manifest.
QString SqlDesfazRomaneio()
{
    return QStringLiteral(" UPDATE TELVO_VEN.PEDIDO \n    SET SEQUENCIAL_ROMANEIO = NULL \n  WHERE "
                          "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
}

// Takes off whatever stands under key 55, so that key must hold exactly the intended orders; a row
// left from earlier use would take off another order as well. Repeated numbers do no harm, and an
// empty key updates nothing. Using a key other than 1 leaves the load's own manifests in place.
QString SqlDesfazRomaneioDaChave55()
{
    return QStringLiteral(
        " UPDATE TELVO_VEN.PEDIDO \n    SET SEQUENCIAL_ROMANEIO = NULL \n  WHERE SEQUENCIAL_PEDIDO "
        "IN(SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = 55) ");
}

QString SqlDesfazReentrega()
{
    // The block has no COMMIT of its own, unlike the loading-order moves, so it can stand in one
    // unit with the history row. Arguments are passed by name, which makes them independent of the
    // procedure's parameter order but tied to its parameter names.
    return QStringLiteral("BEGIN\n  TELVO_VEN.PKG_PEDIDO.DESFAZ_ROMANEIO_REENTREGA(P_SEQUENCIAL_PEDIDO => "
                          ":P_SEQUENCIAL_PEDIDO,\n    P_SEQUENCIAL_ROMANEIO => :P_SEQUENCIAL_ROMANEIO,\n    "
                          "P_ID_BOLETIM_OCORRENCIA_DEV => :P_ID_BOLETIM_OCORRENCIA_DEV);\nEND;");
}

QString SqlHistoricoRemocao()
{
    // The manifest is bound rather than read from the order, whose column may already be null when
    // the row is written; the caller has to keep the number. The key, user and time come from the
    // server.
    return QStringLiteral(
        "INSERT INTO TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS (ID_HISTORICO_REMOCAO_PEDIDOS, "
        "SEQUENCIAL_PEDIDO, ROMANEIO,\n  ID_MOTIVO_REMOCAO_ROM, USUARIO, DATA)\nVALUES "
        "(TELVO_VEN.SQ_HISTORICO_REMOCAO_PED.NEXTVAL, :SEQUENCIAL_PEDIDO, :ROMANEIO, :ID_MOTIVO, USER, "
        "SYSDATE)");
}

// Removes the manifest's whole item list, whichever orders the items came from, so it suits only a
// manifest left without orders. Finding nothing to delete is no error.
QString SqlExcluiItensRomaneio()
{
    return QStringLiteral(
        " DELETE FROM TELVO_VEN.ITEM_ROMANEIO \n  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ");
}

QString SqlMotivosRemocao()
{
    // The columns are those of the table and no order is given, so readers should go by column
    // name and not rely on position or sequence.
    return QStringLiteral("SELECT * FROM TELVO_VEN.MOTIVO_REMOCAO_ROM_PEDIDO");
}

// The number shown is the order's own, or the customer's delivery sequence when that is null or 0.
// If both are missing, NVL sorts the order as 0: first when ascending, last when descending. The
// three discounts are each taken off the full value, not one after another: 1000 with 5, 3 and 2
// percent gives 1000 - 50 - 30 - 20 = 900.
QString SqlPedidosDaOrdem()
{
    // The weight text has a place %1 of its own and must be filled before it goes into the larger
    // text. The optional column brings its own comma, so leaving it out still gives a valid select
    // list.
    return QStringLiteral("SELECT /*PRG # 6076*/ X.*\n  FROM (") +
           QString::fromUtf8(PedidosDaOrdem)
               .arg(QString::fromUtf8(PesoBrutoDoPedido).arg(QStringLiteral("P.SEQUENCIAL_PEDIDO")),
                    QStringLiteral(" C.HORARIO_RECEBIMENTO,")) +
           QStringLiteral(") X\n") + OrdemDaLista("NVL(X.ORDEM_CARREGAMENTO, 0)", "X.NUMERO_PEDIDO");
}

// Writes the order's own number, even if the list was showing the customer's delivery sequence.
// After a number other than 0 is saved, the list shows that one; 0 or null brings the customer's
// sequence back.
QString SqlAlteraOrdemCarregamento()
{
    return QStringLiteral(
        "update /*PRG # 6076*/ TELVO_VEN.PEDIDO\n   set ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO\n "
        "where SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
}

QString SqlOrdemRepetida()
{
    // Compares stored numbers only: an order that merely shows 5 through its customer's delivery
    // sequence does not clash with 5. A null number matches nothing. Several orders may share the
    // number, and the sort puts the lowest order number first.
    return QStringLiteral(R"(select /*PRG # 6076*/ numero_pedido from telvo_ven.pedido
 where sequencial_romaneio = :SEQUENCIAL_ROMANEIO
   and sequencial_pedido <> :SEQUENCIAL_PEDIDO
   and ordem_carregamento = :ORDEM_CARREGAMENTO
   and situacao = 'A'
 order by numero_pedido)");
}

// Gives the orders to move in the sequence they will be renumbered. If the edited order takes 3
// and the others stand at 2, 3, 3 and 5, the last three are returned and get 4, 5 and 6, while 2
// stays. Orders with a null number fail the comparison and are left alone.
QString SqlPedidosAReorganizar()
{
    return QStringLiteral(R"(SELECT /*PRG # 6076*/ SEQUENCIAL_PEDIDO
  FROM TELVO_VEN.PEDIDO
 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
   AND SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO
   AND SITUACAO = 'A'
   AND ORDEM_CARREGAMENTO >= :ORDEM_CARREGAMENTO
 ORDER BY ORDEM_CARREGAMENTO, NUMERO_PEDIDO)");
}

// Shares the window's select, so a column changed there changes in the checklist too. OrdemDaLista
// is not added, so NUMERO_ROMANEIO is the only parameter, and the rows have no set order until a
// section is turned on.
QString SqlRelatorioOrdem()
{
    QString sql =
        QStringLiteral("SELECT /*PRG # 6076*/ X.*\n  FROM (") +
        QString::fromUtf8(PedidosDaOrdem)
            .arg(QString::fromUtf8(PesoBrutoDoPedido).arg(QStringLiteral("P.SEQUENCIAL_PEDIDO")), QString()) +
        QStringLiteral(") X");
    for (const auto &[secao, coluna] : SecoesRelatorio)
        sql += QStringLiteral("\n/*%1(R) ORDER BY X.%2 %1(R)*/")
                   .arg(QLatin1String(secao), QLatin1String(coluna));
    return sql;
}

QStringList SecoesOrdenacaoRelatorio()
{
    // Reads the same table that writes the sections into the query, so names and order agree, and
    // a sortable column added to the table reaches both.
    QStringList secoes;
    for (const auto &[secao, coluna] : SecoesRelatorio)
        secoes << QLatin1String(secao);
    return secoes;
}

} // namespace romaneio
