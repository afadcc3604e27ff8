-- Closing and reopening orders, the card species served by the checkout,
-- and the items an order takes from an incident report.

-- The text the order package's validation answers for an order (no row:
-- the order is valid); only the stand-in of VALIDAR_PEDIDO reads it.
CREATE TABLE TELVO_VEN.PEDIDO_ERRO_VALIDACAO (
  SEQUENCIAL_PEDIDO NUMBER(10),
  ERRO              VARCHAR2(250),
  CONSTRAINT PK_PEDIDO_ERRO_VALIDACAO PRIMARY KEY (SEQUENCIAL_PEDIDO)
);
CREATE INDEX TELVO_VEN.IX_PEDIDO_ORIGEM ON TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO_ORIGEM);

-- The components of a product sold as a composition.
CREATE TABLE TELVO_VEN.COMPOSICAO (
  SEQUENCIAL_PRODUTO       NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO_FILHO NUMBER(10) NOT NULL,
  QUANTIDADE               NUMBER(12,3),
  CONSTRAINT PK_COMPOSICAO PRIMARY KEY (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)
);
