-- Closing and reopening orders, the card species served by the checkout,
-- and the items an order takes from an incident report.

-- Staff rights: reopening a closed order, and enabling an order whose
-- customer failed the taxpayer-registry query.
ALTER TABLE TELVO_RH.FUNCIONARIO ADD (
  PERMITE_REABRIR_PEDIDO     NUMBER(1) DEFAULT 0,
  LIBERA_PEDIDO_SEM_SINTEGRA NUMBER(1) DEFAULT 0
);

-- How a payment species reaches an outside API: TIPO_INTEGRACAO_API 1 is
-- the card acquirer's checkout.
ALTER TABLE TELVO_FIN.ESPECIE_COBRANCA ADD (
  ID_INTEGRACAO_API        NUMBER(10),
  TIPO_INTEGRACAO_API      NUMBER(3),
  ID_AUTO_TEXTO_INTEGRACAO NUMBER(10)
);

-- The text the order package's validation answers for an order (no row:
-- the order is valid); only the stand-in of VALIDAR_PEDIDO reads it.
CREATE TABLE TELVO_VEN.PEDIDO_ERRO_VALIDACAO (
  SEQUENCIAL_PEDIDO NUMBER(10),
  ERRO              VARCHAR2(250),
  CONSTRAINT PK_PEDIDO_ERRO_VALIDACAO PRIMARY KEY (SEQUENCIAL_PEDIDO)
);
CREATE INDEX TELVO_VEN.IX_PEDIDO_ORIGEM ON TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO_ORIGEM);

-- The outgoing invoice an electronic invoice belongs to.
ALTER TABLE TELVO_NFE.NOTA_FISCAL ADD (
  SEQUENCIAL_NOTA NUMBER(10)
);

-- The components of a product sold as a composition.
CREATE TABLE TELVO_VEN.COMPOSICAO (
  SEQUENCIAL_PRODUTO       NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO_FILHO NUMBER(10) NOT NULL,
  QUANTIDADE               NUMBER(12,3),
  CONSTRAINT PK_COMPOSICAO PRIMARY KEY (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)
);
