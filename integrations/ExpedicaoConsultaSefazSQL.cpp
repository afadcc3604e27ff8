/*
 * Builds the Oracle statements that find which customers of a manifest need a registry check,
 * record each answer and read a user's release permission. The functions only return text; callers
 * bind the named parameters and run it. The order query joins two copies of one template, and its
 * TIPO_CONSULTA column uses the same 1 and 2 that the situation update expects in TIPO.
 */
#include "ExpedicaoConsultaSefazSQL.h"

namespace expedicao {

namespace {

// One part of the order query: `tipo` says which customer of the order
// (`coluna`) is checked and `categoria` which category flag asks for it.
QString PartePedidos(const char *tipo, const char *coluna, const char *categoria)
{
    // The arguments go into the SQL as text, not as bound values, so they must stay constants of
    // this file. COUNT(1) OVER() counts the rows of one part, before the UNION joins the two.
    return QStringLiteral(R"(SELECT /*PRG #9001*/ P.SEQUENCIAL_PEDIDO, %1 TIPO_CONSULTA, P.CODIGO_EMPRESA,
       C.CODIGO_CLIENTE, C.CGC, C.UF, RPAD(NVL(C.NOME_FANTAZIA, ' '), 22) NOME_FANTASIA, C.TIPO_PESSOA,
       COUNT(1) OVER() TOTAL
  FROM TELVO_VEN.PEDIDO P
  JOIN TELVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
  LEFT JOIN TELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.%2
  LEFT JOIN TELVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
   AND %3
   AND ((R.LOCAL_EXPEDICAO = 'M' AND P.LOCAL_EXPEDICAO = 'L') OR R.LOCAL_EXPEDICAO <> 'M')
   AND NVL(E.IGNORAR_CONSULTA_SEFAZ, 0) = 0)")
        .arg(QLatin1String(tipo), QLatin1String(coluna), QLatin1String(categoria));
}

} // namespace

QString SqlRomaneioExigeConsulta()
{
    // Orders whose flags are 1 and 0 plus one without a category give 1 + 0 + 1 = 2. A manifest
    // without orders sums to null, which the outer NVL turns into 0.
    return QStringLiteral(R"(SELECT NVL(SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)), 0)
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)");
}

QString SqlPedidosConsultaSefaz()
{
    // The statement leaves the order open; orders, then customer before
    // consignee, keep the report readable.
    return PartePedidos("1", "CODIGO_CLIENTE", "NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1") +
           QStringLiteral("\nUNION\n") +
           PartePedidos("2", "CODIGO_CLIENTE_REMESSA", "NVL(CP.GERAR_NOTA_REMESSA, 0) = 1") +
           QStringLiteral("\n ORDER BY 1, 2");
}

QString SqlInsereOcorrenciaExpedicao()
{
    return QStringLiteral(R"(INSERT /*PRG #9001*/ INTO TELVO_FIN.OCORRENCIA_CLIENTE
  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO,
   DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)
VALUES (TELVO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0, :HISTORICO, SYSDATE, USER,
        :NOME_ARQUIVO, :ARQUIVO))");
}

QString SqlAtualizaSituacaoSefazPedido()
{
    // TIPO 1 writes SITUACAO to the first column and puts the second back unchanged; TIPO 2 does
    // the reverse. With another TIPO both columns keep their values.
    return QStringLiteral(R"(UPDATE /*PRG #9001*/ TELVO_VEN.PEDIDO
   SET SITUACAO_SEFAZ_EXPEDICAO = DECODE(:TIPO, 1, :SITUACAO, SITUACAO_SEFAZ_EXPEDICAO),
       SITUACAO_SEFAZ_REMESSA = DECODE(:TIPO, 2, :SITUACAO, SITUACAO_SEFAZ_REMESSA)
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
}

QString SqlLiberaPedidoSemSintegra()
{
    return QStringLiteral("SELECT /*PRG #9001*/ LIBERA_PEDIDO_SEM_SINTEGRA FROM TELVO_RH.FUNCIONARIO WHERE "
                          "USERNAME = :USUARIO");
}

} // namespace expedicao
