/*
 * Holds the Oracle statements that receive a report's returned goods, undo that reception and
 * answer the questions asked around both. The two PL/SQL blocks are constants, the larger one
 * pasted together from macros because its three SELECT branches share the same joins and box
 * columns; the rest are single statements. The functions hand out text and touch no database, so
 * binding, execution and commit stay with the caller. The reception block, its undo and the claim
 * all write RECEPCAO_FISICA, while the claim and SqlExisteRecepcao go by the rows of
 * LOTE_DEVOLUCAO.
 */
#include "BoletimRecepcaoSQL.h"

namespace boletim {

namespace {

// The report's returned items, the tags linked to them and each tag's
// production box.
#define TAGS_DO_BOLETIM                                                                                      \
    "  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I\n"                                                       \
    "  JOIN TELVO_VEN.ITEM_PEDIDO_LOTE T ON T.ID_BOLETIM_OCORRENCIA_DEV_ITEM = "                             \
    "I.ID_BOLETIM_OCORRENCIA_DEV_ITEM\n"                                                                     \
    "  JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = T.ID_ITEM_PEDIDO_LOTE\n"

#define SUBSTITUTO(PRODUTO_TAG)                                                                              \
    "EXISTS (SELECT 1 FROM TELVO_VEN.GRUPO_PRODUTO G WHERE G.SEQUENCIAL_PRODUTO = " PRODUTO_TAG              \
    " AND G.PRODUTO_SUBSTITUIDO = LE.SEQUENCIAL_PRODUTO)"

// Spliced into the three branches of the UNION so that they keep the same number and order of
// columns. A column added here must also be read from X and named in the INSERT.
#define CAMPOS_DA_CAIXA                                                                                      \
    "LE.NUMERO_CAIXA, LE.CODIGO_SIF, LE.DATA_PRODUCAO, LE.QUANTIDADE, LE.TARA_TOTAL, LE.TARA_EMBALAGEM, "    \
    "LE.TARA_CAIXA, I.CODIGO_MOTIVO_DEVOLUCAO_VENDA"

// The batch goes in first because its lines read the key back with CURRVAL, the number NEXTVAL
// just took in this session. The UNION sits in the inline view X, as Oracle refuses NEXTVAL in a
// SELECT combined by a set operator. Take a tag of product 10 in a box of product 7: with no
// GRUPO_PRODUTO row pairing them the first branch writes product 10, with one the third writes
// product 7 at the tag's weight. The second adds attached tags with the same box number. UNION
// folds fully equal rows into one.
const char *const GeraRecepcao =
    "BEGIN\n"
    "  INSERT INTO TELVO_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, DATA, ID_BOLETIM_OCORRENCIA_DEV, "
    "CODIGO_CLIENTE,\n"
    "         SEQUENCIAL_NOTA_ENTRADA, CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, "
    "PLACA_VEICULO,\n"
    "         DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO, DATA_DESFAZ_ENCERRAMENTO, "
    "USUARIO_DESFAZ_ENCERRAMENTO,\n"
    "         GERADO_AUTOMATICAMENTE)\n"
    "  VALUES (TELVO_VEN.SQ_LOTE_DEVOLUCAO.NEXTVAL, TRUNC(SYSDATE), :ID_BOLETIM_OCORRENCIA_DEV, "
    ":CODIGO_CLIENTE,\n"
    "         :SEQUENCIAL_NOTA_ENTRADA, NULL, NULL, NULL, NULL, TRUNC(SYSDATE), USER, NULL, NULL, 1);\n"
    "  INSERT INTO TELVO_VEN.ITEM_LOTE_DEVOLUCAO (ID_ITEM_LOTE_DEVOLUCAO, ID_LOTE_DEVOLUCAO,\n"
    "         ID_BOLETIM_OCORRENCIA_DEV_ITEM, SEQUENCIAL_PRODUTO, PESO, NUMERO_CAIXA, CODIGO_SIF, "
    "DATA_PRODUCAO,\n"
    "         QUANTIDADE, TARA_TOTAL, TARA_EMBALAGEM, TARA_CAIXA, CODIGO_MOTIVO_DEVOLUCAO_VENDA, "
    "FORMA_ENTRADA,\n"
    "         ID_DESTINO_DEVOLUCAO, CODIGO_ALMOXARIFADO, ID_IDIOMA, DATA_ABATE, DATA_VALIDADE)\n"
    "  SELECT TELVO_VEN.SQ_ITEM_LOTE_DEVOLUCAO.NEXTVAL, TELVO_VEN.SQ_LOTE_DEVOLUCAO.CURRVAL,\n"
    "         X.ID_BOLETIM_OCORRENCIA_DEV_ITEM, X.SEQUENCIAL_PRODUTO, X.PESO, X.NUMERO_CAIXA, X.CODIGO_SIF,\n"
    "         X.DATA_PRODUCAO, X.QUANTIDADE, X.TARA_TOTAL, X.TARA_EMBALAGEM, X.TARA_CAIXA,\n"
    "         X.CODIGO_MOTIVO_DEVOLUCAO_VENDA, 'L', :ID_DESTINO_DEVOLUCAO, :CODIGO_ALMOXARIFADO, NULL, NULL, "
    "NULL\n"
    "    FROM (SELECT I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, T.SEQUENCIAL_PRODUTO, T.PESO, " CAMPOS_DA_CAIXA "\n"
    "          " TAGS_DO_BOLETIM "           WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV\n"
    "             AND NOT " SUBSTITUTO(
        "T.SEQUENCIAL_PRODUTO") "\n"
                                "          UNION\n"
                                "          SELECT I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, A.SEQUENCIAL_PRODUTO, "
                                "A.PESO, " CAMPOS_DA_CAIXA "\n"
                                "          " TAGS_DO_BOLETIM
                                "            JOIN TELVO_VEN.ITEM_PEDIDO_LOTE A ON "
                                "A.ID_ITEM_PEDIDO_LOTE_CAPOTE = T.ID_ITEM_PEDIDO_LOTE\n"
                                "                 AND A.NUMERO_CAIXA = T.NUMERO_CAIXA\n"
                                "           WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV\n"
                                "             AND NOT " SUBSTITUTO(
                                    "A.SEQUENCIAL_PRODUTO") "\n"
                                                            "          UNION\n"
                                                            "          SELECT "
                                                            "I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                                                            "LE.SEQUENCIAL_PRODUTO, T.PESO, " CAMPOS_DA_CAIXA
                                                            "\n"
                                                            "          " TAGS_DO_BOLETIM
                                                            "           WHERE I.ID_BOLETIM_OCORRENCIA_DEV = "
                                                            ":ID_BOLETIM_OCORRENCIA_DEV\n"
                                                            "             AND " SUBSTITUTO(
                                                                "T.SEQUENCIAL_PRODUTO") ") X;\n"
                                                                                        "  UPDATE "
                                                                                        "TELVO_VEN.BOLETIM_"
                                                                                        "OCORRENCIA_DEV SET "
                                                                                        "RECEPCAO_FISICA = "
                                                                                        "1\n"
                                                                                        "   WHERE "
                                                                                        "ID_BOLETIM_"
                                                                                        "OCORRENCIA_DEV = "
                                                                                        ":ID_BOLETIM_"
                                                                                        "OCORRENCIA_DEV;\n"

                                                                                        "END;";

// The lines are deleted first, since they are found through their batches and would be out of
// reach once those are gone. A report without a batch raises no error: the deletes match no row
// and the flag still goes to 0.
const char *const DesfazRecepcao = R"(BEGIN
  DELETE FROM TELVO_VEN.ITEM_LOTE_DEVOLUCAO
   WHERE ID_LOTE_DEVOLUCAO IN (SELECT L.ID_LOTE_DEVOLUCAO FROM TELVO_VEN.LOTE_DEVOLUCAO L
                                WHERE L.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV);
  DELETE FROM TELVO_VEN.LOTE_DEVOLUCAO WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV;
  UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET RECEPCAO_FISICA = 0
   WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV;
END;)";

} // namespace

// The report's number stands in five places of the block: the batch, the three branches and the
// final update. All must receive the same value.
QString SqlGeraRecepcao()
{
    return QString::fromLatin1(GeraRecepcao);
}

QString SqlDesfazRecepcao()
{
    return QString::fromLatin1(DesfazRecepcao);
}

// The number of rows updated is the answer. Zero means the report already has a batch or does not
// exist. The test looks at batches and not at the flag, so a report flagged received without a
// batch can still be claimed.
QString SqlReservaRecepcao()
{
    return QStringLiteral(R"(UPDATE /*PRG# 8321*/ TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET RECEPCAO_FISICA = 1
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.LOTE_DEVOLUCAO L
                    WHERE L.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV))");
}

// NVL keeps two cases apart: a row with 0 is a report without an invoice, no row at all is a
// report that no longer exists.
QString SqlNotaEntradaDoBoletim()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ NVL(SEQUENCIAL_NOTA_ENTRADA, 0) NOTA
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// One row comes back per batch, so the caller should test for emptiness and not expect a single
// row.
QString SqlExisteRecepcao()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ 1 FROM TELVO_VEN.LOTE_DEVOLUCAO
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// RECEPCAO tells whether the reception is still pending, not whether it was done. With
// GERA_RECEPCAO_FISICA 1 and RECEPCAO_FISICA 0 or Null it is SIM; once received, or when no
// physical return was asked for, it is NÃO.
QString SqlSituacaoRecepcao()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ B.RECEPCAO_FISICA,
       DECODE(NVL(B.GERA_RECEPCAO_FISICA, 0), 1, DECODE(NVL(B.RECEPCAO_FISICA, 0), 0, 'SIM', 'NÃO'), 'NÃO') RECEPCAO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// The inner join drops batches without an entry invoice. The order by batch key makes the first
// row that of the lowest numbered batch, so reading one row gives a stable answer.
QString SqlNotaEntradaDaRecepcao()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ NE.NOTA_ENTRADA, NE.DATA_ENTRADA
  FROM TELVO_VEN.LOTE_DEVOLUCAO L
  JOIN TELVO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = L.SEQUENCIAL_NOTA_ENTRADA
 WHERE L.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND NE.SITUACAO IN ('F', 'C', 'R')
 ORDER BY L.ID_LOTE_DEVOLUCAO)");
}

// An aggregate without GROUP BY yields one row even when nothing matches, and NVL turns the Null
// sum of that case into 0. Three links with one released order give 3 and 1; no links give 0 and
// 0. The outer join still counts a link whose order is not found, as not released.
QString SqlExpedicao()
{
    return QStringLiteral(
        R"(SELECT /*PRG# 8321*/ COUNT(*) QTDE, NVL(SUM(CASE WHEN P.EXPEDIDO = 1 THEN 1 ELSE 0 END), 0) LIBERADOS
  FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO BP
  LEFT JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = BP.SEQUENCIAL_PEDIDO
 WHERE BP.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// A tag linked to an item of another report also counts as linked. The final EXISTS keeps a report
// without items from matching, where otherwise any unlinked tag of the order would be reported.
QString SqlEtiquetaNaoSelecionada()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ 1
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN TELVO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
  JOIN TELVO_VEN.ITEM_PEDIDO_LOTE T ON T.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND T.ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NULL
   AND EXISTS (SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
                WHERE I.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV))");
}

// The lines are reached through the report's items and not through its batch, so a line is found
// whichever batch it sits in.
QString SqlItemRecepcionado()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ 1
  FROM TELVO_VEN.ITEM_LOTE_DEVOLUCAO IL
  JOIN TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA_DEV_ITEM = IL.ID_BOLETIM_OCORRENCIA_DEV_ITEM
 WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV)");
}

// The company is part of the key: a warehouse code of another company finds no row.
QString SqlAlmoxarifado()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ NOME FROM TELVO_MAT.V_ALMOXARIFADO
 WHERE Codigo_Almoxarifado = :CODIGO_ALMOXARIFADO AND CODIGO_EMPRESA = :CODIGO_EMPRESA)");
}

// The filter is the same as in SqlPesquisaDestino, so a typed code is accepted exactly when the
// search would list it. Change both together.
QString SqlDestino()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ DESCRICAO FROM TELVO_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT
 WHERE ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO AND ID_CAMARA IS NOT NULL AND ATIVO = 1)");
}

// EXISTS is used instead of a join so that a warehouse named in several PARAMETROS rows is listed
// once. The CASE sorts those warehouses as 0 and the others as 1, then each group goes by name.
QString SqlPesquisaAlmoxarifado()
{
    return QStringLiteral(R"(SELECT /*PRG# 8321*/ A.NOME "Nome",
       CASE WHEN EXISTS (SELECT 1 FROM TELVO_VEN.PARAMETROS PA WHERE PA.ALMOXARIFADO_DEVOLUCAO = A.CODIGO_ALMOXARIFADO)
            THEN 'Sim' ELSE 'Não' END "Almoxarifado Padrão",
       A.CODIGO_ALMOXARIFADO "Código"
  FROM TELVO_MAT.V_ALMOXARIFADO A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY CASE WHEN EXISTS (SELECT 1 FROM TELVO_VEN.PARAMETROS PA
                             WHERE PA.ALMOXARIFADO_DEVOLUCAO = A.CODIGO_ALMOXARIFADO) THEN 0 ELSE 1 END, A.NOME)");
}

QString SqlPesquisaDestino()
{
    return QStringLiteral(
        R"(SELECT /*PRG# 8321*/ D.DESCRICAO "Descrição", D.ID_DESTINO_RECEPCAO_PRODUTO "Código"
  FROM TELVO_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT D
 WHERE D.ID_CAMARA IS NOT NULL AND D.ATIVO = 1)");
}

} // namespace boletim
