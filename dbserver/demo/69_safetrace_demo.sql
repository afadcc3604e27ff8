-- The demo plant's traceability partner: an address on the loopback where
-- nothing listens, so a demo send fails at once, leaves the manifest pending
-- and queues one failure e-mail with the text below.
INSERT INTO TELVO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) VALUES (98101, 'Falha de envio da rastreabilidade', 'rastreabilidade@distribuidorasul.com.br');
INSERT INTO TELVO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) VALUES (98110, 98101, 'Falha no envio da rastreabilidade', 'O XML de rastreabilidade do romaneio <sequencial_romaneio> não foi aceito. Resposta: ');
UPDATE TELVO_VEN.PARAMETROS SET URL_SAFE_TRACE = 'http://127.0.0.1:9/LeitorCarnesWS', USUARIO_SAFE_TRACE = 'distribuidorasul', SENHA_SAFE_TRACE = 'demo-rastreio', DESTINATARIO_SAFE_TRACE = 'qualidade@distribuidorasul.com.br', ID_AUTO_TEXTO_SAFE_TRACE = 98110 WHERE CODIGO_EMPRESA = 1;
