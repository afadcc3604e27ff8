-- The day's planning of company 1: manifest 770 planned for the server's day
-- and still empty, which the demo user may cancel (a permission in company
-- 1 only).

INSERT INTO TELVO_VEN.PERMISSAO_CANCELAR_ROMANEIO (CODIGO_EMPRESA, USUARIO) VALUES (1, 'DEMO');
INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MODALIDADE_FRETE, TIPO_TRANSPORTE, LIBERADO, LOCAL_EXPEDICAO, FRETE, OBSERVACOES) VALUES (770, 1, TRUNC(SYSDATE) + 7 / 24, 2, 0, 'PR', 1, 'L', 'E', 'Planejado - setor Centro');
