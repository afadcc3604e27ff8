-- The demo company sends its trips to the monitoring partner (switched on in
-- 51_romaneio_registro_demo.sql) at a loopback address where nothing
-- listens, with the partner's login but no password: a send from a
-- manifest stops at the missing password, and nothing is sent or stored.

UPDATE TELVO_VEN.PARAMETROS SET WEB_SERVICE_URL = 'http://127.0.0.1:9/sivirafull/Service.asmx', WEB_SERVICE_USUARIO = 'demo.viagem', WEB_SERVICE_SENHA = NULL, CODIGO_CANCELAMENTO = 'CANCELADA', TIPO_MONITORAMENTO = 'F', TEMPERATURA_MINIMA = -18, TEMPERATURA_MAXIMA = -12 WHERE CODIGO_EMPRESA = 1;
