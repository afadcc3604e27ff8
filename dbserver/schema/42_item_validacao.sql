-- What an order item's checks on post read beside the item prices: the
-- price function's further columns (a table's maximum and whether the
-- product may be sold on it, a derived table's base, the FIFO campaign's
-- price, the minimum price by negotiated quantity), the product's billing
-- unit conversions and the configuration switches of the checks.

-- PRECO_MAXIMO empty: no cap. VENDA_LIBERADA 0 keeps the product on the
-- table but refuses its sale.
ALTER TABLE TELVO_VEN.ITEM_PRECO ADD (
  PRECO_MAXIMO   NUMBER(14,4),
  VENDA_LIBERADA NUMBER(1)
);

-- A table derived from another: a product missing from it is priced from
-- the base table.
ALTER TABLE TELVO_VEN.TABELA_PRECO ADD (SEQUENCIAL_TABELA_PRECO_BASE NUMBER(10));

-- The price of a product in a FIFO campaign; a campaign item is not sold below it.
ALTER TABLE TELVO_VEN.CAMPANHA_FIFO_ITEM ADD (PRECO_FIFO NUMBER(14,4));

-- The minimum price of a table's product from a negotiated quantity up: the
-- band with the largest QUANTIDADE_MINIMA not above the quantity holds, and
-- that quantity is the item's minimum negotiated weight.
CREATE TABLE TELVO_VEN.ITEM_PRECO_QUANTIDADE (
  SEQUENCIAL_TABELA_PRECO NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO      NUMBER(10) NOT NULL,
  QUANTIDADE_MINIMA       NUMBER(14,3) NOT NULL,
  PRECO_MINIMO            NUMBER(14,4),
  CONSTRAINT PK_ITEM_PRECO_QUANTIDADE PRIMARY KEY (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, QUANTIDADE_MINIMA)
);

-- The units a material may be billed in.
CREATE TABLE TELVO_MAT.CONVERSAO_UNIDADE (
  CODIGO_MATERIAL            VARCHAR2(20) NOT NULL,
  CODIGO_UNIDADE_FATURAMENTO VARCHAR2(6) NOT NULL,
  FATOR_CONVERSAO            NUMBER(14,6),
  CONSTRAINT PK_CONVERSAO_UNIDADE PRIMARY KEY (CODIGO_MATERIAL, CODIGO_UNIDADE_FATURAMENTO)
);

-- VALOR_UNITARIO_TABELA_PRECO "T": an item's table price comes from the
-- price package.
ALTER TABLE TELVO.CONFIG_TELVO ADD (VALOR_UNITARIO_TABELA_PRECO VARCHAR2(1));
