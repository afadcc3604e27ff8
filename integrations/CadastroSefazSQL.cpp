#include "CadastroSefazSQL.h"

namespace cadastro {

QString SqlParametrosEmpresa()
{
    return QStringLiteral(R"(SELECT E.CGC, E.UF, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO,
       P.EDOC_SENHA, P.MENSAGEIRO, P.CAMINHO_CERTIFICADO, P.SENHA_CERTIFICADO
  FROM TELVO_NFE.PARAMETROS P
  JOIN TELVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.CODIGO_EMPRESA = TELVO.PKG_TELVO.GET_EMPRESA)");
}

QString SqlLeCache()
{
    return QStringLiteral(R"(SELECT XML
  FROM TELVO.CACHE_CADASTRO
 WHERE CNPJ = :CNPJ
   AND UF = :UF
   AND DATA >= SYSDATE - 1)");
}

QString SqlGravaCache()
{
    // No COMMIT: a query made inside a caller's unit of work (an order's
    // save) stays in it; outside one each statement commits by itself.
    return QStringLiteral(R"(BEGIN
  DELETE FROM TELVO.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2);
  DELETE FROM TELVO.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF;
  INSERT INTO TELVO.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:CNPJ, :UF, :XML);
END;)");
}

QString SqlInscricaoCliente()
{
    return QStringLiteral(R"(SELECT TELVO.SO_NUMERO(INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL
  FROM TELVO_FIN.CLIENTE
 WHERE TELVO.SO_NUMERO(CGC) = TELVO.SO_NUMERO(:CNPJ)
   AND ROWNUM = 1)");
}

QString SqlCidadePorCodigo()
{
    return QStringLiteral(R"(SELECT DESCRICAO
  FROM TELVO_FIN.CIDADE
 WHERE CODIGO_MUNICIPIO_IBGE = :CODIGO_MUNICIPIO_IBGE
   AND UF = :UF)");
}

} // namespace cadastro
