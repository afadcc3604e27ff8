/*
 * Builds the SQL text for the distribution table, which has one row per order item and fifty pairs
 * of store code and quantity side by side. Nothing is executed here: callers run the text and set
 * its named parameters. PorColuna repeats a fragment for each of the fifty columns, and
 * ItensDoPedido limits a statement to the rows of one order. Writes that go through EmBloco are
 * wrapped in a PL/SQL block; the others are plain statements.
 */
#include "DistribuicaoRedeSQL.h"

#include <QStringList>

namespace distribuicaorede {

namespace {

// "<prefix>1<suffix><separator>...<prefix>50<suffix>", %1 standing for k.
QString PorColuna(const QString &modelo, const QString &separador)
{
    // arg replaces each %1 in the model, so "QUANTIDADE_%1 = :QUANTIDADE_%1" gets the same k on
    // both sides.
    QStringList partes;
    for (int k = 1; k <= ColunasDistribuicaoRede; ++k)
        partes << modelo.arg(k);
    return partes.join(separador);
}

const char *const ItensDoPedido =
    "SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO "
    "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// The commit is the caller's: the stores dialog writes its whole choice as one unit.
QString EmBloco(const QString &sql)
{
    // The first semicolon ends the statement and the second the block, so sql must come without
    // one of its own.
    return QStringLiteral("BEGIN\n  ") + sql + QStringLiteral(";\nEND;");
}

} // namespace

// The left joins keep an item that has no distribution row, and a row whose store columns are
// partly empty. NVL is needed in the total because one Null would make the whole sum Null. For an
// item that is neither shipped (EXPEDIDO = 1) nor sold by unit, QUANTIDADE_ITEM is the quantity
// divided by the average weight, or by the net weight when there is no average, and at least 1: 12
// at 2.5 gives 4.8, while 2 at 2.5 gives 1.
QString SqlItemDistribuicaoRede()
{
    // An item sold by weight whose average and net weights are both missing
    // counts as 1 rather than dividing by zero.
    return QStringLiteral("SELECT /*PRG#270*/ D.ID_PEDIDO_DISTRIBUICAO_REDE,\n       ") +
           PorColuna(QStringLiteral("D.CODIGO_CLIENTE_%1"), QStringLiteral(", ")) +
           QStringLiteral(",\n       ") + PorColuna(QStringLiteral("D.QUANTIDADE_%1"), QStringLiteral(", ")) +
           QStringLiteral(",\n       ") +
           PorColuna(QStringLiteral("C%1.NOME_FANTAZIA NOME_FANTASIA_%1"), QStringLiteral(", ")) +
           QStringLiteral(",\n       ") +
           PorColuna(QStringLiteral("NVL(D.QUANTIDADE_%1, 0)"), QStringLiteral(" + ")) +
           QStringLiteral(R"( TOTAL_DISTRIBUIDO,
       P.CODIGO_PRODUTO, P.DESCRICAO, I.QUANTIDADE,
       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA,
       CASE WHEN I.EXPEDIDO = 1 THEN
              CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE I.QUANTIDADE END
            WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, NVL(P.PESO_LIQUIDO, 0))
            ELSE NVL(I.QUANTIDADE, 0) END PESO_ITEM,
       CASE WHEN I.EXPEDIDO = 1 THEN
              CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO ELSE I.QUANTIDADE END
            WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 1)
            WHEN NVL(I.PESO_MEDIO_ESTOQUE, NVL(P.PESO_LIQUIDO, 0)) = 0 THEN 1
            WHEN I.QUANTIDADE / NVL(I.PESO_MEDIO_ESTOQUE, NVL(P.PESO_LIQUIDO, 0)) >= 1
              THEN I.QUANTIDADE / NVL(I.PESO_MEDIO_ESTOQUE, NVL(P.PESO_LIQUIDO, 0))
            ELSE 1 END QUANTIDADE_ITEM
  FROM TELVO_VEN.ITEM_PEDIDO I
  JOIN TELVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
  )") +
           PorColuna(
               QStringLiteral("LEFT JOIN TELVO_FIN.CLIENTE C%1 ON C%1.CODIGO_CLIENTE = D.CODIGO_CLIENTE_%1"),
               QStringLiteral("\n  ")) +
           QStringLiteral("\n WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// OLD_ asks for the key as it was before the edit. An item without a distribution row has a Null
// key, which matches nothing, so SqlCompletaDistribuicao has to have run for its quantities to be
// saved.
QString SqlAlteraItemDistribuicaoRede()
{
    return QStringLiteral("UPDATE /*PRG#270*/ TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET ") +
           PorColuna(QStringLiteral("QUANTIDADE_%1 = :QUANTIDADE_%1"), QStringLiteral(", ")) +
           QStringLiteral(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE");
}

// Turns the fifty columns into rows, one SELECT per column. Stores 120 in column 1 and 340 in
// column 4 give (120, 1) and (340, 4); the empty columns yield Null and are dropped by the outer
// WHERE. ROWNUM = 1 is required because a subquery used as a value may return only one row, while
// the order has one per item.
QString SqlLocalizaColuna()
{
    const QString coluna =
        QStringLiteral("SELECT (SELECT D.CODIGO_CLIENTE_%1 FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE D "
                       "WHERE D.") +
        QLatin1String(ItensDoPedido) +
        QStringLiteral(" AND D.CODIGO_CLIENTE_%1 IS NOT NULL AND ROWNUM = 1) CODIGO_CLIENTE, "
                       "%1 COLUNA FROM DUAL");
    return QStringLiteral("SELECT /*PRG#270*/ CODIGO_CLIENTE, COLUNA FROM (\n") +
           PorColuna(coluna, QStringLiteral("\nUNION ALL\n")) +
           QStringLiteral("\n) WHERE CODIGO_CLIENTE IS NOT NULL ORDER BY COLUNA");
}

// Lists the customers that share the head office CGC of the order's customer, or that customer's
// own CGC when it names no head office. Stores already in a column come first, in column order;
// 9999 puts the rest after them, by name. A store without block history counts as 'D'.
// QTDE_ADICIONADA repeats on each row the number of stores that have a column.
QString SqlRedesLojas()
{
    // A store's situation is the type of its latest block entry: the latest
    // date, and of that date the greatest key.
    return QStringLiteral(
               R"(SELECT /*PRG#270*/ S.*, DECODE(S.SITUACAO_CLIENTE, 'B', 'Bloqueado', 'Desbloqueado') DESCRICAO_SIT_CLIENTE
  FROM (SELECT CASE WHEN L.COLUNA IS NULL THEN 0 ELSE 1 END SELECIONADO,
               CASE WHEN L.COLUNA IS NULL THEN 0 ELSE 1 END OLD_SELECAO,
               COUNT(L.COLUNA) OVER () QTDE_ADICIONADA,
               L.COLUNA, C.CODIGO_CLIENTE, C.CGC, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,
               NVL((SELECT H.TIPO FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE H
                     WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                       AND H.ID_HISTORICO_BLOQUEIO =
                           (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2
                             WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                               AND H2.DATA = (SELECT MAX(H3.DATA) FROM TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3
                                               WHERE H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))), 'D') SITUACAO_CLIENTE
          FROM TELVO_FIN.CLIENTE C
          LEFT JOIN ()") +
           SqlLocalizaColuna() + QStringLiteral(R"() L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE
         WHERE C.CGC_MATRIZ = (SELECT NVL(M.CGC_MATRIZ, M.CGC)
                                 FROM TELVO_VEN.PEDIDO P
                                 JOIN TELVO_FIN.CLIENTE M ON M.CODIGO_CLIENTE = P.CODIGO_CLIENTE
                                WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)) S
 ORDER BY NVL(S.COLUNA, 9999), S.RAZAO_SOCIAL, S.CODIGO_CLIENTE)");
}

// Only the unmatched branch exists, so rows already there keep their stores and quantities and the
// statement can be repeated.
QString SqlCompletaDistribuicao()
{
    return EmBloco(QStringLiteral(R"(MERGE /*PRG#270*/ INTO TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE D
  USING (SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) I
     ON (D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)
   WHEN NOT MATCHED THEN
 INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO)
 VALUES (TELVO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, I.SEQUENCIAL_ITEM_PEDIDO))"));
}

// A column name cannot be a bind parameter, so the number goes into the text; it is not checked
// here and must be 1 to 50. The store is set on all of the order's distribution rows.
QString SqlGravaLojaNaColuna(int coluna)
{
    return EmBloco(
        QStringLiteral(
            "UPDATE /*PRG#270*/ TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = :CODIGO_CLIENTE "
            "WHERE ")
            .arg(coluna) +
        QLatin1String(ItensDoPedido));
}

// The quantities go with the store; left behind, they would still count in the row's total and
// pass to the next store put in this column.
QString SqlLimpaColuna(int coluna)
{
    return EmBloco(QStringLiteral("UPDATE /*PRG#270*/ TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE SET "
                                  "CODIGO_CLIENTE_%1 = NULL, QUANTIDADE_%1 = NULL "
                                  "WHERE ")
                       .arg(coluna) +
                   QLatin1String(ItensDoPedido));
}

// The rows are found through ITEM_PEDIDO, so this has to run while the order's items still exist.
QString SqlExcluiDistribuicao()
{
    return EmBloco(QStringLiteral("DELETE /*PRG#270*/ FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE ") +
                   QLatin1String(ItensDoPedido));
}

// Gives an item its row with the stores of one existing row of the same order and no quantities.
// The left join from DUAL yields a row even when the order has no distribution yet, and the store
// codes are then Null. NOT EXISTS makes a second run for the same item insert nothing.
QString SqlDistribuicaoDoItem()
{
    return QStringLiteral(
               "INSERT /*PRG#270*/ INTO TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
               "SEQUENCIAL_ITEM_PEDIDO, ") +
           PorColuna(QStringLiteral("CODIGO_CLIENTE_%1"), QStringLiteral(", ")) +
           QStringLiteral(
               ")\nSELECT TELVO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :SEQUENCIAL_ITEM_PEDIDO, ") +
           PorColuna(QStringLiteral("F.CODIGO_CLIENTE_%1"), QStringLiteral(", ")) +
           QStringLiteral(
               "\n  FROM DUAL LEFT JOIN (SELECT * FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE ") +
           QLatin1String(ItensDoPedido) +
           QStringLiteral(" AND ROWNUM = 1) F ON 1 = 1\n WHERE NOT EXISTS (SELECT 1 FROM "
                          "TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE X WHERE X.SEQUENCIAL_ITEM_PEDIDO = "
                          ":SEQUENCIAL_ITEM_PEDIDO)");
}

// Goes by the item's key alone, so unlike SqlExcluiDistribuicao it does not depend on the
// ITEM_PEDIDO row.
QString SqlExcluiDistribuicaoDoItem()
{
    return QStringLiteral(
        "DELETE /*PRG#270*/ FROM TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = "
        ":SEQUENCIAL_ITEM_PEDIDO");
}

} // namespace distribuicaorede
