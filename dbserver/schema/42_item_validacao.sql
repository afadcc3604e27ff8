-- What an order item's checks on post read beside the item prices: the
-- price function's further columns (a table's maximum and whether the
-- product may be sold on it, a derived table's base, the FIFO campaign's
-- price, the minimum price by negotiated quantity), the product's billing
-- unit conversions and the configuration switches of the checks.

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
