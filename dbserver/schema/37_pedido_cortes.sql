-- Moving and cancelling orders, product cuts and the card payment history:
-- the cancellation reasons, the order's integration rows and route-planner
-- ids, the card species' integration kind, and the card transactions the
-- checkout records with the acquirer's reason texts.

-- Reasons an order is cancelled for; reason 1 is the system's own and is
-- not offered to the user.
CREATE TABLE TELVO_VEN.MOTIVO_CANCELAMENTO (
  SEQUENCIAL_MOTIVO_CANCELAMENTO NUMBER(10),
  DESCRICAO                      VARCHAR2(100),
  CONSTRAINT PK_MOTIVO_CANCELAMENTO PRIMARY KEY (SEQUENCIAL_MOTIVO_CANCELAMENTO)
);

-- What the order's integrations recorded about it (deleted with a moved copy).
CREATE TABLE TELVO_VEN.PEDIDO_INTEGRACAO (
  ID_PEDIDO_INTEGRACAO NUMBER(10),
  SEQUENCIAL_PEDIDO    NUMBER(10) NOT NULL,
  CODIGO_EMPRESA       NUMBER(5),
  TIPO_INTEGRACAO      VARCHAR2(30),
  DATA                 DATE,
  -- P waiting (also when empty), E sent, R returned by the routing system.
  SITUACAO_INTEGRACAO  VARCHAR2(1),
  CONSTRAINT PK_PEDIDO_INTEGRACAO PRIMARY KEY (ID_PEDIDO_INTEGRACAO)
);
CREATE INDEX TELVO_VEN.IX_PEDIDO_INTEGRACAO_PEDIDO ON TELVO_VEN.PEDIDO_INTEGRACAO (SEQUENCIAL_PEDIDO);

CREATE INDEX TELVO_VEN.IX_RETORNO_ROTEIRIZADOR_PEDIDO ON TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (SEQUENCIAL_PEDIDO);

-- The card transactions of an order as the checkout recorded them.
-- OPERACAO: A pre-authorisation, C cancellation, P pre-authorisation query,
-- F invoicing query, V capture; STATUS 1 to 7, any other a chargeback.
CREATE TABLE TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (
  ID_HISTORICO_TRANSACAO_CARTAO NUMBER(10),
  SEQUENCIAL_PEDIDO             NUMBER(10) NOT NULL,
  OPERACAO                      VARCHAR2(1),
  DATA                          DATE,
  DATA_EVENTO                   DATE,
  VIGENCIA_AUTORIZACAO          DATE,
  VALOR                         NUMBER(14,2),
  STATUS                        NUMBER(3),
  MOTIVO                        VARCHAR2(10),
  BANDEIRA                      VARCHAR2(60),
  CODIGO_AUTORIZACAO            VARCHAR2(60),
  LINK_PREAUTORIZACAO           VARCHAR2(400),
  CONSTRAINT PK_HISTORICO_TRANSACAO_CARTAO PRIMARY KEY (ID_HISTORICO_TRANSACAO_CARTAO)
);
CREATE SEQUENCE TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO START WITH 1 INCREMENT BY 1;
CREATE INDEX TELVO_VEN.IX_HIST_TRANSACAO_CARTAO_PED ON TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (SEQUENCIAL_PEDIDO);

-- The acquirer's answer codes and what they mean.
CREATE TABLE TELVO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (
  CODIGO_RESPOSTA VARCHAR2(10),
  SIGNIFICADO     VARCHAR2(400),
  CONSTRAINT PK_MOTIVO_AUTORIZACAO_PAGAMENTO PRIMARY KEY (CODIGO_RESPOSTA)
);
