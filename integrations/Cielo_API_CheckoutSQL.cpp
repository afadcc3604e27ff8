#include "Cielo_API_CheckoutSQL.h"

namespace checkoutcartao {

namespace {

// "X, else Y": X when it is neither NULL nor 0.
QString Senao(const QString &x, const QString &y)
{
    // Both texts go in through one arg call, so a percent mark inside them is not taken for a
    // placeholder. NVL is needed because NULL <> 0 is not true in SQL. With a QUANTIDADE_PESO of 0
    // and a QUANTIDADE of 5 the result is 5.
    return QStringLiteral("CASE WHEN NVL(%1, 0) <> 0 THEN %1 ELSE %2 END").arg(x, y);
}

// An amount as whole cents (or a weight as thousandths): the mask's text
// without its separators.
QString SemSeparadores(const QString &valor, const QString &mascara)
{
    // Removing both the dot and the comma makes the result the same whichever of them the session
    // uses for decimals: 1234.5 with two decimals is "1,234.50" or "1.234,50", and both give
    // "123450". The mask must have a fixed number of decimals, or the scale would be lost.
    return QStringLiteral("REPLACE(REPLACE(TO_CHAR(%1, '%2'), '.', ''), ',', '')").arg(valor, mascara);
}

QString PesoMedio()
{
    // The final 0 keeps a product without a weight from turning the multiplication into NULL.
    return QStringLiteral("NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))");
}

// The weight of an item not yet expedited.
QString PesoNaoExpedido()
{
    // For kind 'U' the quantity is a count: 3 units of 2.5 weigh 7.5. For other kinds the quantity
    // itself is taken as the weight.
    return QStringLiteral("CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * %1 "
                          "ELSE NVL(I.QUANTIDADE, 0) END")
        .arg(PesoMedio());
}

QString PesoItem()
{
    // The outer NVL matters for the sum and for the text: a NULL quantity counts as 0.
    return QStringLiteral("NVL(CASE WHEN I.EXPEDIDO = 1 THEN %1 ELSE %2 END, 0)")
        .arg(Senao(QStringLiteral("I.QUANTIDADE_PESO"), QStringLiteral("I.QUANTIDADE")), PesoNaoExpedido());
}

// Differs from PesoItem in the EMBALAGEM test: an expedited item that is not 'L' is printed with
// its unexpedited weight, although the total uses the expedited one. The printed weights therefore
// need not add up to the total.
QString PesoLinha()
{
    return QStringLiteral("NVL(CASE WHEN I.EXPEDIDO = 1 AND I.EMBALAGEM = 'L' THEN %1 ELSE %2 END, 0)")
        .arg(Senao(QStringLiteral("I.QUANTIDADE_PESO"), QStringLiteral("I.QUANTIDADE")), PesoNaoExpedido());
}

// Picks the quantity the unit price applies to. An unexpedited 'U' item of 3 units, average weight
// 2.5 and price 10 is worth 75 when its weight unit is KG, and 30 otherwise.
QString ValorLinha()
{
    const QString unidadePeso = QStringLiteral("NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)");
    const QString peso =
        Senao(QStringLiteral("I.QUANTIDADE_PESO"), QStringLiteral("I.QUANTIDADE * ") + PesoMedio());
    const QString expedidoOutra =
        Senao(QStringLiteral("I.QUANTIDADE_EXPEDIDO"), QStringLiteral("I.QUANTIDADE"));
    const QString expedidoOutroTipo =
        Senao(QStringLiteral("I.QUANTIDADE_PESO"), QStringLiteral("I.QUANTIDADE"));
    return QStringLiteral("NVL(CASE WHEN I.EXPEDIDO = 1 THEN "
                          "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND %1 = 'KG' THEN %2 "
                          "WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN %3 ELSE %4 END "
                          "ELSE CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND %1 = 'KG' THEN I.QUANTIDADE * %5 "
                          "WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE ELSE NVL(I.QUANTIDADE, 0) END "
                          "END * I.VALOR_UNITARIO, 0)")
        .arg(unidadePeso, peso, expedidoOutra, expedidoOutroTipo, PesoMedio());
}

// The order's items, one line each, in item order (the aggregation joins
// them in the order it reads them).
QString ItensDoPedido()
{
    // Each line ends in '|' and the aggregation puts a comma between lines, so "A|,B|" becomes
    // "A|B|". The cut to 512 characters comes before that replacement, so the final text may be
    // shorter. With no GROUP BY the query gives one row even for an order without items.
    return QStringLiteral(
               "SELECT SUM(L.PESO) PESO, "
               "REPLACE(SUBSTR(LISTAGG(L.LINHA, ',') WITHIN GROUP (ORDER BY L.ITEM), 1, 512), '|,', '|') "
               "DESCRICAO_PRODUTOS "
               "FROM (SELECT I.SEQUENCIAL_ITEM_PEDIDO ITEM, %1 PESO, "
               "RPAD(SUBSTR(PR.DESCRICAO, 1, 20), 20, ' ') || ' - ' || TO_CHAR(%2, '9G999D000') || "
               "'(KG) - ' || TO_CHAR(ROUND(%3, 2), 'L999G999D00') || '|' LINHA "
               "FROM TELVO_VEN.ITEM_PEDIDO I "
               "JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
               "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
               "ORDER BY I.SEQUENCIAL_ITEM_PEDIDO) L")
        .arg(PesoItem(), PesoLinha(), ValorLinha());
}

} // namespace

QString SqlDadosApi()
{
    return QStringLiteral("SELECT ID_INTEGRACAO_API, NOME, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA, "
                          "TRIM(TOKEN) TOKEN, VALIDADE_TOKEN "
                          "FROM TELVO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :id_integracao_api");
}

QString SqlGravaToken()
{
    return QStringLiteral(
        "UPDATE TELVO_MAT.INTEGRACAO_API SET TOKEN = :TOKEN, VALIDADE_TOKEN = :VALIDADE_TOKEN "
        "WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
}

QString SqlPedido()
{
    // The order's latest history row is the one with the highest id; an order without history
    // counts as 0.
    const QString enviado = QStringLiteral(
        "NVL((SELECT H.VALOR FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO H "
        "WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO) "
        "FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)), "
        "0)");
    // Stays NULL when the order has no receivables, so that VALOR_TOTAL_NOTA can fall back to the
    // amount sent. With 100 sent, receivables of 95 give "9500" and none give "10000".
    const QString titulos = QStringLiteral(
        "(SELECT SUM(T.VALOR) FROM TELVO_FIN.TITULO_RECEBER T "
        "JOIN TELVO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.ID_TITULO_RECEBER = T.ID_TITULO_RECEBER "
        "WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)");
    // The fm prefix drops the padding blanks. Nine whole digits fit; TO_CHAR fills a larger amount
    // with "#".
    const QString centavos = QStringLiteral("fm999G999G999D00");
    // The inner view V computes the raw amounts under short names and the outer select formats
    // them. The CROSS JOIN loses no order because the items view has exactly one row.
    // :SEQUENCIAL_PEDIDO occurs twice, in the items view and in the last WHERE.
    return QStringLiteral(
               "SELECT V.NUMERO_PEDIDO, V.SEQUENCIAL_PEDIDO, V.ID_LINK, V.ORDER_NUMBER_LINK, "
               "V.CARTAO_SITUACAO, "
               "V.SITUACAO, V.TIPO_INTEGRACAO_API, V.ID_INTEGRACAO_API, V.DESCRICAO_ESPECIE, "
               "%1 VALOR_ENVIADO, %2 VALOR_TOTAL_NOTA, %3 VALOR_TOTAL, %4 PESO, V.DESCRICAO_PRODUTOS "
               "FROM (SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, "
               "P.CARTAO_SITUACAO, P.SITUACAO, E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API, "
               "E.DESCRICAO DESCRICAO_ESPECIE, %5 ENVIADO, %6 TITULOS, "
               "NVL(TELVO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), 0) "
               "PRE_AUTORIZADO, "
               "IT.PESO, IT.DESCRICAO_PRODUTOS "
               "FROM TELVO_VEN.PEDIDO P "
               "JOIN TELVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
               "CROSS JOIN (%7) IT "
               "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) V")
        .arg(SemSeparadores(QStringLiteral("V.ENVIADO"), centavos),
             SemSeparadores(QStringLiteral("NVL(V.TITULOS, V.ENVIADO)"), centavos),
             SemSeparadores(QStringLiteral("V.PRE_AUTORIZADO"), centavos),
             SemSeparadores(QStringLiteral("NVL(V.PESO, 0)"), QStringLiteral("fm999G999G999D000")), enviado,
             titulos, ItensDoPedido());
}

QString SqlLinkVigente()
{
    // MAX skips NULLs, so the delivery date counts only when no 'A' row has a validity. Without
    // 'A' rows there is no group and so no row.
    return QStringLiteral("SELECT P.DATA_ENTREGA FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO H "
                          "JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO "
                          "WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND H.OPERACAO = 'A' "
                          "GROUP BY P.DATA_ENTREGA "
                          "HAVING NVL(MAX(H.VIGENCIA_AUTORIZACAO), P.DATA_ENTREGA) >= SYSDATE");
}

QString SqlAtualizaPercentual()
{
    // The block commits by itself, so unsaved writes of the same transaction are committed too and
    // its row locks end.
    return QStringLiteral("BEGIN TELVO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO("
                          "p_sequencial_pedido => :p_sequencial_pedido); COMMIT; END;");
}

QString SqlTravaPedido()
{
    return QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                          ":SEQUENCIAL_PEDIDO FOR UPDATE");
}

QString SqlAtualizaPedidoLink()
{
    // A NULL :SITUACAO keeps the current one, but the link's id, its URL and the card state are
    // overwritten even by NULL.
    return QStringLiteral("UPDATE TELVO_VEN.PEDIDO SET ID_LINK = :ID_LINK, URL_LINK = :URL_LINK, "
                          "SITUACAO = NVL(:SITUACAO, SITUACAO), CARTAO_SITUACAO = :CARTAO_SITUACAO "
                          "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString SqlAtualizaPedidoPagamentoLink()
{
    // Only the order number is kept when its bind is NULL; SITUACAO and CARTAO_SITUACAO take
    // whatever is bound.
    return QStringLiteral("UPDATE TELVO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:ORDER_NUMBER_LINK, "
                          "ORDER_NUMBER_LINK), SITUACAO = :SITUACAO, CARTAO_SITUACAO = :CARTAO_SITUACAO, "
                          "DATA_ALTERACAO = :DATA_ALTERACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString SqlAtualizaCartaoSeDifere()
{
    // A card state that is already equal matches no row, so repeating the update rewrites nothing.
    return QStringLiteral(
        "UPDATE TELVO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO "
        "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CARTAO_SITUACAO <> :CARTAO_SITUACAO");
}

QString SqlAtualizaCartao()
{
    return QStringLiteral("UPDATE TELVO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO "
                          "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString SqlInsereHistorico()
{
    // SqlPedido takes the highest id as the latest row, so the ids must keep growing with each
    // insert.
    return QStringLiteral(
        "INSERT INTO TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, BANDEIRA, CODIGO_AUTORIZACAO, "
        "LINK_PREAUTORIZACAO) VALUES (TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, "
        ":OPERACAO, :DATA, :DATA_EVENTO, :VIGENCIA_AUTORIZACAO, :VALOR, :STATUS, :BANDEIRA, "
        ":CODIGO_AUTORIZACAO, :LINK_PREAUTORIZACAO)");
}

QString SqlNotificaLink()
{
    // Unlike SqlAtualizaPercentual, this block holds no COMMIT of its own.
    return QStringLiteral("BEGIN TELVO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO("
                          "p_sequencial_pedido => :p_sequencial_pedido); END;");
}

QString SqlLigaReplicacao()
{
    return QStringLiteral("BEGIN TELVO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
}

QString SqlDesligaReplicacao()
{
    return QStringLiteral("BEGIN TELVO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
}

} // namespace checkoutcartao
