-- The price release sheet: the default products every sheet lists, the
-- sales parameter that lets a release carry a negotiated quantity, and the
-- index by which the sheet finds the releases of a client, table and product.

-- The default products: always rows of the sheet, priced at the table's minimum.
CREATE TABLE TELVO_VEN.LIBERACAO_PRECO_PRODUTO (
  ID_LIBERACAO_PRECO_PRODUTO NUMBER(10),
  SEQUENCIAL_PRODUTO         NUMBER(10) NOT NULL,
  CONSTRAINT PK_LIBERACAO_PRECO_PRODUTO PRIMARY KEY (ID_LIBERACAO_PRECO_PRODUTO)
);
CREATE SEQUENCE TELVO_VEN.SQ_LIBERACAO_PRECO_PRODUTO START WITH 1;
CREATE INDEX TELVO_VEN.IX_LIBERACAO_PRECO_PRODUTO_PRD ON TELVO_VEN.LIBERACAO_PRECO_PRODUTO (SEQUENCIAL_PRODUTO);

-- The sheet's match: a client's releases on a table, by product and validity.
CREATE INDEX TELVO_VEN.IX_LIBERACAO_PRECO_CLIENTE
  ON TELVO_VEN.LIBERACAO_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO);
