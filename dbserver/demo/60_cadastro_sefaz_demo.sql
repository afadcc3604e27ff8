-- The taxpayer-registry query of the demo companies. The e-document manager
-- is a loopback port where nothing listens, so the demo never leaves the
-- machine; the cache holds an answer of the day the demo was made for each
-- company customer: 1002 is not an enabled taxpayer, the others are.
-- Company 1 checks the registry when an order is saved.

UPDATE TELVO_FIS.EMPRESA SET CGC = '11222333000181', UF = 'SP' WHERE CODIGO_EMPRESA = 1;
UPDATE TELVO_FIS.EMPRESA SET CGC = '22333444000102', UF = 'SP' WHERE CODIGO_EMPRESA = 2;
UPDATE TELVO_FIS.EMPRESA SET CGC = '33444555000163', UF = 'RS' WHERE CODIGO_EMPRESA = 3;

INSERT INTO TELVO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, MENSAGEIRO)
SELECT CODIGO_EMPRESA, '127.0.0.1', 1, 'DEMO', 'demo', 'M' FROM TELVO_FIS.EMPRESA;

UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;

INSERT INTO TELVO.CACHE_CADASTRO (CNPJ, UF, XML)
SELECT C.CGC, C.UF,
       '<retConsCad versao="2.00"><infCons><verAplic>DEMO</verAplic><cStat>111</cStat>' ||
       '<xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>' || C.UF || '</UF><CNPJ>' || C.CGC ||
       '</CNPJ><infCad><IE>' || TELVO.SO_NUMERO(C.INSCRICAO_ESTADUAL) || '</IE><CNPJ>' || C.CGC ||
       '</CNPJ><UF>' || C.UF || '</UF><cSit>' || DECODE(C.CODIGO_CLIENTE, 1002, '0', '1') ||
       '</cSit><xNome>' || REPLACE(C.RAZAO_SOCIAL, '&', '&amp;') || '</xNome><xFant>' ||
       REPLACE(C.NOME_FANTAZIA, '&', '&amp;') || '</xFant><xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO' ||
       '</xRegApur><CNAE>4711302</CNAE><ender><xLgr>' || C.ENDERECO || '</xLgr><nro>' || C.NUMERO ||
       '</nro><xBairro>' || C.BAIRRO || '</xBairro><cMun>3550308</cMun><xMun>' || C.CIDADE ||
       '</xMun><CEP>' || TELVO.SO_NUMERO(C.CEP) || '</CEP></ender></infCad></infCons></retConsCad>'
  FROM TELVO_FIN.CLIENTE C
 WHERE C.TIPO_PESSOA = 'J' AND C.CGC IS NOT NULL AND C.UF IS NOT NULL;
