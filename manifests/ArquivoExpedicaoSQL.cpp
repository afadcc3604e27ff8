/*
 * Builds the statements of the shipping-file job and runs none of them: each function returns a
 * text whose named parameters the caller binds. The texts are fixed, except the one of
 * SqlDadosExpedicao, which is put together from a layout's fields. Column names and aliases cannot
 * be bound, so that function matches each field against the data view's columns and quotes each
 * description before joining them in, while masks stay parameters.
 */
#include "ArquivoExpedicaoSQL.h"

#include "ArquivoExpedicao.h"

namespace romaneio {
namespace {

// A name in double quotes, its own quotes doubled, so a description is
// only ever a column name.
QString NomeEntreAspas(const QString &nome)
{
    QString dobrado = nome;
    // Peso "kg" becomes "Peso ""kg""": a lone quote would end the alias early and the rest would
    // be read as SQL.
    dobrado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

// The field's column as the data view spells it; a field that names
// anything else is refused before it reaches the statement.
QString ColunaDoCampo(const CampoLayoutExpedicao &campo, int posicao, const QStringList &colunas)
{
    // The comparison is case-sensitive after this, so `colunas` must hold upper-case names; " peso
    // " in a layout then matches PESO.
    const QString coluna = campo.campo.trimmed().toUpper();
    if (!colunas.contains(coluna))
        throw ECampoExpedicao(
            PosicaoCampoExpedicao(posicao, campo.descricao),
            QStringLiteral("O campo \"%1\" não existe nos dados da expedição.").arg(campo.campo));
    return coluna;
}

} // namespace

QString SqlPedidosArquivoExpedicao()
{
    // The left join keeps an order whose customer has no row, with null name, entity and e-mail
    // flag.
    return QStringLiteral(R"(SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.NUMERO_PEDIDO,
       P.NUMERO_PEDIDO AS NUMERO_DOCUMENTO, P.CODIGO_CLIENTE, P.DATA_EMISSAO,
       C.ID_ENTIDADE AS ID_ENTIDADE_DEST, C.RAZAO_SOCIAL AS NOME_DEST,
       C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
 ORDER BY P.SEQUENCIAL_PEDIDO)");
}

QString SqlPreferenciasClienteExpedicao()
{
    return QStringLiteral(R"(SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.ID_LAYOUT_ARQUIVO_EXP_REC,
       C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL
  FROM TELVO_FIN.CLIENTE C
  JOIN TELVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE C.ID_ENTIDADE = :ID_ENTIDADE)");
}

QString SqlLayoutExpedicao()
{
    return QStringLiteral(R"(SELECT ATIVO, EXPEDICAO, FORMATO
  FROM TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC
 WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT_ARQUIVO_EXP_REC)");
}

QString SqlCamposLayoutExpedicao()
{
    return QStringLiteral(R"(SELECT A.CAMPO, D.DESCRICAO, A.FORMATO
  FROM TELVO_VEN.V_ARQUIVO_EXPEDICAO A
  JOIN TELVO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP D ON D.CAMPO = A.CAMPO
 WHERE A.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT_ARQUIVO_EXP_REC
 ORDER BY A.ORDEM)");
}

QString SqlEmailsFaturamento()
{
    return QStringLiteral(R"(SELECT DISTINCT EMAIL
  FROM TELVO_VEN.ENTIDADE_EMAIL
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND TIPO_MAIL = 'FA'
 ORDER BY EMAIL)");
}

QString SqlColunasDadosExpedicao()
{
    return QStringLiteral("SELECT * FROM TELVO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_ROM WHERE 1 = 0");
}

// The fields come first and in their own order, so column i of the result is field i and the
// number texts can only follow them. With two fields and `numeros` {1}, the columns are the two
// descriptions and then "#2", whose mask is bound as MASCARA_2. `campos` needs at least one field,
// and each position in `numeros` must lie within it.
QString SqlDadosExpedicao(const QList<CampoLayoutExpedicao> &campos, const QStringList &colunas,
                          const QList<int> &numeros)
{
    QString sql = QStringLiteral("SELECT\n");
    for (int i = 0; i < campos.size(); ++i)
        sql += (i == 0 ? QStringLiteral("  TMP.") : QStringLiteral(" ,TMP.")) +
               ColunaDoCampo(campos[i], i + 1, colunas) + QStringLiteral(" AS ") +
               NomeEntreAspas(campos[i].descricao) + QLatin1Char('\n');
    // The second arg fills all three %2 marks with the same number. NVL makes a null count as 0,
    // so under the mask 000 a null gives 000 and 7 gives 007; under 999 the padding is trimmed
    // away again and 7 stays 7.
    for (const int i : numeros)
        sql += QStringLiteral(
                   " ,TRIM(LPAD(TO_CHAR(NVL(TMP.%1,0),'FM'||:MASCARA_%2),LENGTH(TO_CHAR(:MASCARA_%2)))) "
                   "AS \"#%2\"\n")
                   .arg(ColunaDoCampo(campos[i], i + 1, colunas))
                   .arg(i + 1);
    return sql + QStringLiteral(R"(FROM (SELECT *
        FROM TELVO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_ROM
       WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) TMP)");
}

QString SqlTextoNumero()
{
    // The same expression as the "#n" columns of SqlDadosExpedicao, but without NVL: a null VALOR
    // gives a null text here. A change to the padding or trimming belongs in both.
    return QStringLiteral("SELECT TRIM(LPAD(TO_CHAR(:VALOR,'FM'||:MASCARA),LENGTH(TO_CHAR(:MASCARA)))) "
                          "AS TEXTO FROM DUAL");
}

QString SqlTextoHora()
{
    // VALOR is bound as text in exactly this layout; a value ending in 14:05:00 with the mask
    // HH24MI gives 1405.
    return QStringLiteral(
        "SELECT TO_CHAR(TO_DATE(:VALOR,'DD/MM/YYYY HH24:MI:SS'),:MASCARA) AS TEXTO FROM DUAL");
}

QString SqlTextoPreenchido()
{
    // ABC gives two trailing blanks at length 5 and AB at length 2. Oracle treats an empty text as
    // null and RPAD of null is null, so an empty VALOR comes back unfilled.
    return QStringLiteral("SELECT RPAD(:VALOR, :TAMANHO) AS TEXTO FROM DUAL");
}

QString SqlTextoAutomaticoExpedicao()
{
    // Inner joins throughout: a company without a text, or with one of a process other than 7,
    // gives no row. SqlInsereNotificacao writes the same 7, so the two must change together.
    return QStringLiteral(R"(SELECT A.ASSUNTO, A.MENSAGEM, PN.REMETENTE_DEFAULT
  FROM TELVO_VEN.PARAMETROS PA
  JOIN TELVO.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = PA.ID_AUTO_TEXTO_EXPED_FAT_EMAIL
  JOIN TELVO.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO
 WHERE PA.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.ID_PROCESSO_NOTIFICACAO = 7)");
}

QString SqlInsereNotificacao()
{
    // The key is a parameter because the attachment row must carry it too; the attachment's own
    // key is drawn inside its insert. TABELA and CHAVE together point back to the order.
    return QStringLiteral(R"(INSERT INTO TELVO.NOTIFICACAO
  (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, REMETENTE,
   DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)
VALUES
  (:ID_NOTIFICACAO, 7, SYSDATE, TRIM(USER), 'E', :REMETENTE,
   :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'TELVO_VEN.PEDIDO', :CHAVE, :CODIGO_EMPRESA))");
}

QString SqlInsereNotificacaoAnexo()
{
    return QStringLiteral(R"(INSERT INTO TELVO.NOTIFICACAO_ANEXO
  (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)
VALUES
  (TELVO.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO))");
}

} // namespace romaneio
