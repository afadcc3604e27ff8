-- Company 1 mails through a local fake server (platform/mail/README.md says
-- how to start one) without login or TLS; both warehouses have an address.
-- Order 95752 of manifest 750 ships from warehouse 1, its item with stock
-- reserved at 2.5 kg a unit.
UPDATE TELVO_FIS.EMPRESA SET SMTP = '127.0.0.1', POP3 = 110, PORTA = 2525, MAIL_FATURAMENTO_SAIDA = 'faturamento@distribuidorasul.com.br', UTILIZA_AUTENTICACAO_SERVIDOR = 0, POSSUI_CONEXAO_SEGURA_SSL = 0 WHERE CODIGO_EMPRESA = 1;
UPDATE TELVO_VEN.ARMAZEM_EXPORTACAO SET E_MAIL = DECODE(ID_ARMAZEM_EXPORTACAO, 1, 'expedicao@portoseco.com.br', 'recebimento@santosterminal.com.br');
INSERT INTO TELVO_VEN.ESTOQUE_RESERVADO (SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO) VALUES (957505, 60, 150);
