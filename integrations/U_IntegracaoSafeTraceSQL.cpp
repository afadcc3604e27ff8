/*
 * Builds the Oracle SQL text for gathering, storing and sending traceability documents; each
 * function returns a statement and runs nothing. For an order's origin data, the production table
 * numbers first go into TELVO.CLAUSULA_IN under :CHAVE, because LinksOrigem and Entradas find
 * their rows through that work table. A link read by LinksOrigem can then become the argument of
 * Entradas. Finished XML is kept per manifest in SAFETRACE and per order in SAFETRACE_PEDIDO, and
 * later statements read it back, record its sending and queue a notification that points at the
 * manifest's row.
 */
#include "U_IntegracaoSafeTraceSQL.h"

namespace safetrace::sql {

namespace {

// Formats the date in the database, so the text does not depend on the session's date settings: 2
// March 2024 at 14:05 comes out as 2024-03-02 14:05:00. A NULL date stays NULL. The argument is
// pasted into the SQL, so it must be a column expression, not a value.
QString Data(const char *coluna)
{
    return QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(QLatin1String(coluna));
}

// Tests membership through the work table instead of a pasted number list, which keeps the
// statement text constant and free of Oracle's limit on the length of an IN list. With no rows
// under :CHAVE, nothing matches.
QString TabelasPcpDoPedido(const char *coluna)
{
    return QStringLiteral("%1 IN (SELECT W.NUMERO FROM TELVO.CLAUSULA_IN W WHERE W.CHAVE = :CHAVE)")
        .arg(QLatin1String(coluna));
}

// The columns of an entry; `em` follows each origin table of the
// sub-selections (the link, or nothing for a local read).
QString ColunasEntrada(const QString &em)
{
    // Relies on the aliases of the FROM clauses below, so renaming one there breaks this list. Any
    // BANDA other than '1', NULL included, takes PESO2. The registration number falls back from
    // the property to the entity ET. The sub-selections use MAX because a purchase order can have
    // several receipts and a scalar sub-selection may return only one row; without receipts they
    // give NULL. %3 occurs many times, and arg fills every occurrence with the same link.
    return QStringLiteral(
               "SELECT TP.ID_TABELA_PCP NUMERO_PEDIDO, %1 DATA_ABATE, LA.SEQUENCIA LOTE_ABATE, "
               "RA.SEQUENCIA_ABATE, RA.SEXO, Q.BANDA, RA.NUMERO_DENTES, QC.DESCRICAO ACABAMENTO, "
               "CASE WHEN Q.BANDA = '1' THEN CP.PESO1 ELSE CP.PESO2 END PESO_CARCACA, %2 DATA_DESOSSA, "
               "PD.ID_PESAGEM_DESOSSA, F.DESCRICAO NOME_QUARTO, E.SIF, E.RAZAO_SOCIAL, E.UF, E.CIDADE, "
               "TELVO.SO_NUMERO(E.CGC) CNPJ_FRIGORIFICO, PRR.DESCRICAO NOME_PROPRIEDADE, "
               "CASE WHEN PRR.CNPJ_PROPRIEDADE IS NULL THEN ET.NOME ELSE PRR.DESCRICAO END "
               "RAZAO_PROPRIEDADE, "
               "TELVO.SO_NUMERO(NVL(PRR.CNPJ_PROPRIEDADE, ET.CPF_CNPJ)) CNPJ_PROPRIEDADE, "
               "CI.UF UF_PROPRIEDADE, CI.DESCRICAO MUNICIPIO_PROPRIEDADE, CI.LATITUDE, CI.LONGITUDE, "
               "PRR.NIRF, "
               "PRR.NUMERO_CAR, PRR.ID_PROPRIEDADE_RURAL, "
               "(SELECT MAX(NFP.NUMERO) FROM TELVO_PEC.RECEBIMENTO_GADO%3 RG "
               "JOIN TELVO_PEC.NOTA_FISCAL_PRODUTOR%3 NFP ON NFP.ID_RECEBIMENTO_GADO = "
               "RG.ID_RECEBIMENTO_GADO "
               "WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE, "
               "(SELECT MAX(G.NUMERO) FROM TELVO_PEC.RECEBIMENTO_GADO%3 RG "
               "JOIN TELVO_PEC.GTA%3 G ON G.ID_RECEBIMENTO_GADO = RG.ID_RECEBIMENTO_GADO "
               "WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) GTA, "
               "LE.CODIGO_SIF SIF_DESOSSA, "
               "(SELECT MAX(GE.DESCRICAO) FROM TELVO_PEC.RECEBIMENTO_GADO%3 RG "
               "JOIN TELVO_PEC.ITEM_RECEBIMENTO_GADO%3 IRG ON IRG.ID_RECEBIMENTO_GADO = "
               "RG.ID_RECEBIMENTO_GADO "
               "JOIN TELVO_PEC.ESPECIE%3 ES ON ES.ID_ESPECIE = IRG.ID_ESPECIE "
               "JOIN TELVO_PEC.GRUPO_ESPECIE%3 GE ON GE.ID_GRUPO_ESPECIE = ES.ID_GRUPO_ESPECIE "
               "WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) TIPO_PROTEINA ")
        .arg(Data("LA.DATA"), Data("PD.DATA_MOVIMENTO"), em);
}

// From the slaughter record on: the animal, its carcass, batch, purchase,
// property and plant, read where `em` says.
QString DoRegistroAbate(const QString &em, const char *entidade, const char *juncaoCidade)
{
    // Continues a FROM clause that already has alias Q. `juncaoCidade` goes before both the CEP
    // and the CIDADE join: with "LEFT" a property without a known city keeps its entry with NULL
    // city columns, with an empty text the entry drops out. Both joins need the same word, since a
    // plain join on CI would discard the rows that a left join on CE had kept. A missing row in
    // any other table here also removes the entry.
    return QStringLiteral(
               "JOIN TELVO_PEC.REGISTRO_ABATE%1 RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE "
               "JOIN TELVO_PEC.CARCACA_PESAGEM%1 CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE "
               "JOIN TELVO_PEC.QUALIDADE_CARCACA%1 QC "
               "ON QC.ID_QUALIDADE_CARCACA = RA.ID_QUALIDADE_CARCACA "
               "JOIN TELVO_PEC.LOTE_ABATE%1 LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE "
               "JOIN TELVO_PEC.ORDEM_COMPRA_GADO%1 OC "
               "ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO "
               "JOIN TELVO_PEC.PROPRIEDADE_RURAL%1 PRR "
               "ON PRR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL "
               "JOIN TELVO_VEN.ENTIDADE%1 ET ON ET.ID_ENTIDADE = %2 "
               "%3 JOIN TELVO_FIN.CEP%1 CE ON CE.CEP = PRR.CEP "
               "%3 JOIN TELVO_FIN.CIDADE%1 CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
               "JOIN TELVO_FIS.EMPRESA%1 E ON E.CODIGO_EMPRESA = RA.CODIGO_EMPRESA ")
        .arg(em, QLatin1String(entidade), QLatin1String(juncaoCidade));
}

// Meat deboned once here: slaughtered here (`em` empty, the weighed batch
// not received) or received from the plant behind the link.
QString DesossaUnica(const QString &em)
{
    // The deboning tables are read locally in both cases; `em` moves just the slaughter side, so
    // "@X" gives TELVO_PEC.REGISTRO_ABATE@X. The closing test on ID_ITEM_RECEPCAO_PRODUTO splits
    // the weighed batches into own and received, so one batch cannot match both the local and the
    // linked form.
    return ColunasEntrada(em) +
           QStringLiteral("FROM TELVO_PCP.TABELA_PCP TP "
                          "JOIN TELVO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA "
                          "JOIN TELVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = TP.ID_TABELA_PCP "
                          "JOIN TELVO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO "
                          "JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
                          "JOIN TELVO_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO ") +
           DoRegistroAbate(em, "PRR.ID_ENTIDADE", "LEFT") + QStringLiteral("WHERE ") +
           TabelasPcpDoPedido("TP.ID_TABELA_PCP") +
           (em.isEmpty() ? QStringLiteral(" AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL")
                         : QStringLiteral(" AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL"));
}

// Meat deboned twice here: a deboning without slaughter record whose
// weighed batch an earlier production order made; the columns are the
// earlier deboning's (TP, PD and LE stand for the earlier table, weighing
// and weighed batch).
QString DesossaDupla()
{
    // Walks backwards from the later deboning (OPX, PDX, LEX) to the order that made its batch,
    // then down again to that order's own weighings. The filter is on the later table but
    // NUMERO_PEDIDO is the earlier one: if table 20 is in CLAUSULA_IN and used a batch made for
    // table 10, the rows say 10. Code that matches entries to tables by that column must allow for
    // this.
    return ColunasEntrada(QString()) +
           QStringLiteral(
               "FROM TELVO_PCP.ORDEM_PRODUCAO OPX "
               "JOIN TELVO_PEC.PESAGEM_DESOSSA PDX ON PDX.ID_ORDEM_PRODUCAO = OPX.ID_ORDEM_PRODUCAO "
               "JOIN TELVO_PCP.LOTE_ENTRADA LEX ON LEX.ID_LOTE_ENTRADA = PDX.ID_LOTE_ENTRADA "
               "JOIN TELVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = LEX.ID_ORDEM_PRODUCAO "
               "JOIN TELVO_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = OP.ID_TABELA_PCP "
               "JOIN TELVO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA "
               "JOIN TELVO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO "
               "JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
               "JOIN TELVO_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO ") +
           DoRegistroAbate(QString(), "OC.ID_ENTIDADE_PROPRIETARIO", "") + QStringLiteral("WHERE ") +
           TabelasPcpDoPedido("OPX.ID_TABELA_PCP") +
           QStringLiteral(" AND PDX.ID_REGISTRO_ABATE IS NULL AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL");
}

} // namespace

QString RegistrosAbate()
{
    // ROWNUM = 1 stops at the first row, so the count is 0 or 1 and tells whether the table has
    // rows without scanning it.
    return QStringLiteral("SELECT COUNT(*) FROM TELVO_PEC.REGISTRO_ABATE WHERE ROWNUM = 1");
}

QString Pedidos()
{
    // Passing 0 as :SEQUENCIAL_PEDIDO takes all orders of the manifest, another number just that
    // order. Participation is judged for the customer's group: NVL uses the head office's
    // registration, or the customer's own when there is none, and one active member is enough for
    // the whole group. Flags that are NULL count as off.
    return QStringLiteral("SELECT PD.SEQUENCIAL_PEDIDO, E.SIF, P.DESTINATARIO_SAFE_TRACE "
                          "FROM TELVO_VEN.PEDIDO PD "
                          "JOIN TELVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = PD.CODIGO_EMPRESA "
                          "JOIN TELVO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = PD.CODIGO_EMPRESA "
                          "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE "
                          "WHERE PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
                          "AND (:SEQUENCIAL_PEDIDO = 0 OR PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) "
                          "AND NVL(P.INTEGRA_SAFE_TRACE, 0) = 1 "
                          "AND EXISTS (SELECT 1 FROM TELVO_FIN.CLIENTE G WHERE NVL(G.CGC_MATRIZ, G.CGC) = "
                          "NVL(C.CGC_MATRIZ, C.CGC) "
                          "AND NVL(G.ATIVO_SAFE_TRACE, 0) = 1) "
                          "ORDER BY PD.SEQUENCIAL_PEDIDO");
}

QString Caixas()
{
    // The invoice join repeats a box for each NOTA_SAIDA of its order, and an order without an
    // invoice yields no boxes. Sorting by box and then by invoice key keeps the repeats together,
    // so a reader can detect them by comparing ID_LOTE_ENTRADA with the previous row. MAX keeps
    // several EAN rows of a product from failing the sub-selection.
    return QStringLiteral(
               "SELECT LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.CODIGO_SIF, %1 DATA_PRODUCAO, "
               "TO_CHAR(LE.DATA_ABATE, 'YYYY-MM-DD') DATA_ABATE, LE.ID_TABELA_PCP, LE.ID_PALLET_EXPEDICAO, "
               "IPL.PESO, PR.DESCRICAO, PR.CODIGO_BARRA, "
               "(SELECT MAX(EAN.EAN) FROM TELVO_VEN.PRODUTO_EAN EAN "
               "WHERE EAN.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND EAN.CODIGO_EMPRESA = "
               "PD.CODIGO_EMPRESA "
               "AND EAN.PADRAO = '13') EAN13, "
               "TELVO.SO_NUMERO(C.CGC) CNPJ_DESTINO, NS.NOTA_SAIDA "
               "FROM TELVO_VEN.PEDIDO PD "
               "JOIN TELVO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO "
               "JOIN TELVO_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = "
               "IP.SEQUENCIAL_ITEM_PEDIDO "
               "JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE "
               "JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO "
               "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE "
               "JOIN TELVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO "
               "WHERE PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
               "ORDER BY LE.ID_LOTE_ENTRADA, NS.SEQUENCIAL_NOTA_SAIDA")
        .arg(Data("LE.DATA_PRODUCAO"));
}

QString OrigemCaixa()
{
    // A box without a reception item takes its plant and date from the production order, a
    // received one from the reception item; the box's own DATA_ABATE wins over either date. Both
    // joins are outer because a box may have just one of these sources, and the WHERE then drops
    // boxes whose source is absent. Several orders of one table give several rows, lowest
    // ID_ORDEM_PRODUCAO first.
    return QStringLiteral(
        "SELECT CASE WHEN LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN OP.SIF ELSE IRP.SIF END SIF, "
        "TO_CHAR(NVL(LE.DATA_ABATE, CASE WHEN LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN OP.DATA_ABATE "
        "ELSE IRP.DATA_ABATE END), 'YYYY-MM-DD') DATA_ABATE "
        "FROM TELVO_PCP.LOTE_ENTRADA LE "
        "LEFT JOIN TELVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = LE.ID_TABELA_PCP "
        "LEFT JOIN TELVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = "
        "LE.ID_ITEM_RECEPCAO_PRODUTO "
        "WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA "
        "AND ((LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL AND OP.ID_ORDEM_PRODUCAO IS NOT NULL) "
        "OR IRP.ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL) "
        "ORDER BY OP.ID_ORDEM_PRODUCAO");
}

QString LimpaTabelasPcp()
{
    // Has to run before an order's tables are inserted, as numbers left under the same key would
    // pull another order's entries into Entradas.
    return QStringLiteral("DELETE FROM TELVO.CLAUSULA_IN WHERE CHAVE = :CHAVE");
}

QString InsereTabelaPcp()
{
    // Adds one table number per execution. The numbers are read through IN, so a repeated one
    // would not multiply the entries.
    return QStringLiteral("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :NUMERO)");
}

QString LinksOrigem()
{
    // Finds the plants whose received batches were deboned for the tables in CLAUSULA_IN. DISTINCT
    // reduces many batches from one plant to one link, and units without a DBLINK are left out. No
    // rows means there is no linked plant to read.
    return QStringLiteral(
               "SELECT DISTINCT U.DBLINK FROM TELVO.UNIDADE U "
               "JOIN TELVO_VEN.CONSISTENCIA_ITEM_RECEPCAO CIR ON CIR.CODIGO_EMPRESA_ORIGEM = "
               "U.CODIGO_EMPRESA "
               "JOIN TELVO_PCP.LOTE_ENTRADA LR ON LR.ID_ITEM_RECEPCAO_PRODUTO = CIR.ID_ITEM_RECEPCAO_PRODUTO "
               "JOIN TELVO_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = LR.ID_LOTE_ENTRADA "
               "JOIN TELVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO "
               "WHERE U.DBLINK IS NOT NULL AND %1 "
               "ORDER BY U.DBLINK")
        .arg(TabelasPcpDoPedido("OP.ID_TABELA_PCP"));
}

QString Entradas(const QString &link)
{
    // All parts take their columns from ColunasEntrada, which gives the UNION the matching number
    // and order of columns it requires. Two parts are joined without a link, three with one.
    QString partes = DesossaUnica(QString());
    // An empty link must skip this part: "@" with no name after it would make every linked table
    // name invalid. The name is pasted because Oracle cannot bind an identifier.
    if (!link.isEmpty())
        partes += QStringLiteral(" UNION ALL ") + DesossaUnica(QLatin1Char('@') + link);
    partes += QStringLiteral(" UNION ALL ") + DesossaDupla();
    // UNION ALL keeps duplicates, so the outer DISTINCT removes repeated rows within and across
    // the parts in one step. The sort keeps each table's entries together.
    return QStringLiteral("SELECT DISTINCT X.* FROM (%1) X ORDER BY X.NUMERO_PEDIDO, X.ID_PESAGEM_DESOSSA")
        .arg(partes);
}

QString ExisteSafeTrace()
{
    // A count of 0 calls for InsereSafeTrace, since AtualizaSafeTrace would then change no row.
    return QStringLiteral(
        "SELECT COUNT(*) FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

QString AtualizaSafeTrace()
{
    // Replaces the XML and the generation stamp but leaves SITUACAO and the sending columns as
    // they were.
    return QStringLiteral(
        "UPDATE TELVO_VEN.SAFETRACE SET XML_REMESSA = :XML_REMESSA, DATA_GERACAO = SYSDATE, "
        "USUARIO_GERACAO = USER WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

QString InsereSafeTrace()
{
    // The key comes from the sequence inside the statement, so the caller learns it afterwards
    // through ChaveSafeTrace.
    return QStringLiteral(
        "INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, XML_REMESSA, "
        "DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) VALUES "
        "(TELVO_VEN.SQ_SAFETRACE.NEXTVAL, :SEQUENCIAL_ROMANEIO, :XML_REMESSA, SYSDATE, USER, "
        "'E', 0)");
}

QString AtualizaSafeTracePedido()
{
    // An update that touches no row shows that the order has no stored row yet and needs
    // InsereSafeTracePedido.
    return QStringLiteral(
        "UPDATE TELVO_VEN.SAFETRACE_PEDIDO SET XML_REMESSA = :XML_REMESSA, DATA_GERACAO = SYSDATE, "
        "USUARIO_GERACAO = USER WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString InsereSafeTracePedido()
{
    // Uses a sequence of its own, so these keys are unrelated to those of SAFETRACE.
    return QStringLiteral(
        "INSERT INTO TELVO_VEN.SAFETRACE_PEDIDO (ID_SAFETRACE_PEDIDO, SEQUENCIAL_PEDIDO, "
        "XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) VALUES "
        "(TELVO_VEN.SQ_SAFETRACE_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :XML_REMESSA, SYSDATE, "
        "USER, 'E', 0)");
}

QString LeSafeTrace()
{
    // No row and a row with a NULL XML_REMESSA are different results, and the caller must tell
    // them apart.
    return QStringLiteral(
        "SELECT XML_REMESSA FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

QString ParametrosSafeTrace()
{
    // The columns come back raw: a NULL INTEGRA_SAFE_TRACE arrives as NULL, although Pedidos
    // counts it as 0. ID_AUTO_TEXTO_SAFE_TRACE is the key that TextoNotificacao looks up.
    return QStringLiteral("SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, "
                          "DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE, HOST_SAFE_TRACE "
                          "FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

QString RegistraEnvio()
{
    // Stamps date and user whatever :SITUACAO is, unlike AtualizaSituacao.
    return QStringLiteral("UPDATE TELVO_VEN.SAFETRACE SET DATA_ENVIO = SYSDATE, USUARIO_ENVIO = USER, "
                          "SITUACAO = :SITUACAO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

QString AtualizaSituacao()
{
    // The sending stamp changes just for 'E'; any other value writes the old date and user back.
    // The CASE tests the bind and not the column, because Oracle evaluates the right-hand sides
    // with the values from before the update.
    return QStringLiteral("UPDATE TELVO_VEN.SAFETRACE SET SITUACAO = :SITUACAO, "
                          "DATA_ENVIO = CASE WHEN :SITUACAO = 'E' THEN SYSDATE ELSE DATA_ENVIO END, "
                          "USUARIO_ENVIO = CASE WHEN :SITUACAO = 'E' THEN USER ELSE USUARIO_ENVIO END "
                          "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

namespace {

// The manifest's stored documents that `filtro` keeps.
QString DocumentosDoRomaneio(const char *filtro)
{
    // The next condition follows %1 directly, so `filtro` must begin with AND and end with a
    // blank. Orders with several stored rows return them in key order.
    return QStringLiteral("SELECT PD.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM TELVO_VEN.PEDIDO PD "
                          "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE "
                          "JOIN TELVO_VEN.SAFETRACE_PEDIDO SP ON SP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO "
                          "WHERE PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO %1"
                          "AND NVL(C.ATIVO_SAFE_TRACE, 0) = 1 AND SP.XML_REMESSA IS NOT NULL "
                          "ORDER BY PD.SEQUENCIAL_PEDIDO, SP.ID_SAFETRACE_PEDIDO")
        .arg(QLatin1String(filtro));
}

} // namespace

QString DocumentosPedidos()
{
    // With 0 the first half of the OR is true for every order; with 501 just order 501 passes.
    return DocumentosDoRomaneio("AND (:SEQUENCIAL_PEDIDO = 0 OR PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) ");
}

QString DocumentosDoPedido()
{
    // Here 0 has no special meaning, and :SEQUENCIAL_ROMANEIO must still be bound: an order of
    // another manifest gives no rows.
    return DocumentosDoRomaneio("AND PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
}

QString PedidoSemDocumento()
{
    // A stored row whose XML is NULL counts as lacking. The result is also 0 for an unknown order
    // or an inactive customer, so 0 alone does not prove that a document exists.
    return QStringLiteral(
        "SELECT COUNT(*) FROM TELVO_VEN.PEDIDO PD "
        "JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE "
        "WHERE PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(C.ATIVO_SAFE_TRACE, 0) = 1 "
        "AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.SAFETRACE_PEDIDO SP "
        "WHERE SP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND SP.XML_REMESSA IS NOT NULL)");
}

QString TextoNotificacao()
{
    // The inner join means that a text without its notification process returns no row.
    return QStringLiteral("SELECT P.REMETENTE_DEFAULT, P.ID_PROCESSO_NOTIFICACAO, A.ASSUNTO, A.MENSAGEM "
                          "FROM TELVO.AUTO_TEXTO A JOIN TELVO.PROCESSO_NOTIFICACAO P "
                          "ON P.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO "
                          "WHERE A.ID_AUTO_TEXTO = :ID_AUTO_TEXTO");
}

QString ChaveSafeTrace()
{
    // Gives the value for :CHAVE in InsereNotificacao, so the manifest's row must be stored first.
    return QStringLiteral(
        "SELECT ID_SAFETRACE FROM TELVO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

QString InsereNotificacao()
{
    // TABELA and CHAVE together tie the message to its SAFETRACE row. The caller supplies
    // ID_NOTIFICACAO, as no sequence is used here, and TRUNC leaves DATA_CRIACAO without a time of
    // day.
    return QStringLiteral(
        "INSERT INTO TELVO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
        "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
        "CODIGO_EMPRESA) VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, TRUNC(SYSDATE), TRIM(USER), "
        "'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'TELVO_VEN.SAFETRACE', :CHAVE, "
        ":CODIGO_EMPRESA)");
}

} // namespace safetrace::sql
