-- What the card checkout records of an acquirer's answer beside the
-- transaction: the card brand and authorisation code of a payment, and the
-- payment link's short address (columns of the card transaction history,
-- created in 37_pedido_cortes.sql).

-- The receivables an order produced (one receivable may come of several).
CREATE TABLE TELVO_FIN.RELACIONAMENTO_TITULO_RECEBER (
  ID_TITULO_RECEBER NUMBER(10) NOT NULL,
  SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL,
  CONSTRAINT PK_RELACIONAMENTO_TITULO_REC PRIMARY KEY (ID_TITULO_RECEBER, SEQUENCIAL_PEDIDO)
);
CREATE INDEX TELVO_FIN.IX_REL_TITULO_RECEBER_PEDIDO ON TELVO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO);

-- The percentage of an order's value that its card payment pre-authorises,
-- as the order package last set it; and the rule it sets it by, one
-- percentage per payment species. Only the package's stand-ins read them.
CREATE TABLE TELVO_VEN.PEDIDO_PRE_AUTORIZACAO (
  SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL,
  PERCENTUAL        NUMBER(7,3),
  CONSTRAINT PK_PEDIDO_PRE_AUTORIZACAO PRIMARY KEY (SEQUENCIAL_PEDIDO)
);
CREATE TABLE TELVO_VEN.REGRA_PRE_AUTORIZACAO (
  ID_ESPECIE_COBRANCA NUMBER(10) NOT NULL,
  PERCENTUAL          NUMBER(7,3),
  CONSTRAINT PK_REGRA_PRE_AUTORIZACAO PRIMARY KEY (ID_ESPECIE_COBRANCA)
);

-- The payment-link notifications the order package was asked to send.
CREATE TABLE TELVO_VEN.NOTIFICACAO_LINK_PGTO (
  SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL,
  DATA              DATE
);
