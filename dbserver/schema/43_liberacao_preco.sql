-- Price releases: the authority bands that let a user release a price
-- below the table's, his permission to release outside them, and what the
-- table price of a release is measured against (the tiers of a table priced
-- by quantity, the surcharge and discount limit of a payment condition).

-- A band: TIPO_FAIXA "V" bounds the discount amount, any other type the
-- discount percentage; both bounds inclusive.
CREATE TABLE TELVO_VEN.FAIXA_LIBERACAO_PRECO (
  ID_FAIXA_LIBERACAO_PRECO NUMBER(10),
  PERCENTUAL_MINIMO        NUMBER(14,4),
  PERCENTUAL_MAXIMO        NUMBER(14,4),
  TIPO_FAIXA               VARCHAR2(1),
  CONSTRAINT PK_FAIXA_LIBERACAO_PRECO PRIMARY KEY (ID_FAIXA_LIBERACAO_PRECO)
);
-- The bands a database user holds.
CREATE TABLE TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER (
  ID_FAIXA_LIBERACAO_PRECO NUMBER(10) NOT NULL,
  USUARIO                  VARCHAR2(30) NOT NULL,
  CONSTRAINT PK_FAIXA_LIBERACAO_PRECO_USER PRIMARY KEY (ID_FAIXA_LIBERACAO_PRECO, USUARIO)
);
CREATE INDEX TELVO_VEN.IX_FAIXA_LIBERACAO_USER ON TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER (USUARIO);

-- Non-zero: the user may release a price outside his bands.
ALTER TABLE TELVO_RH.FUNCIONARIO ADD (PERMITE_PREC_FORA_FX_LIBERACAO NUMBER(1) DEFAULT 0);

-- A table's price of a product: the cost, the discount the table permits,
-- and for tables priced by quantity the tier limits and tier amounts.
ALTER TABLE TELVO_VEN.ITEM_PRECO ADD (
  PRECO_CUSTO         NUMBER(14,4),
  PERMITE_DESCONTO    NUMBER(1),
  DESCONTO            NUMBER(14,4),
  FAIXA1              NUMBER(14,4),
  FAIXA2              NUMBER(14,4),
  FAIXA3              NUMBER(14,4),
  FAIXA4              NUMBER(14,4),
  FAIXA5              NUMBER(14,4),
  FAIXA6              NUMBER(14,4),
  VLR_DESCONTO_FAIXA  NUMBER(14,4),
  VLR_DESCONTO_FAIXA2 NUMBER(14,4),
  VLR_DESCONTO_FAIXA3 NUMBER(14,4),
  VLR_DESCONTO_FAIXA4 NUMBER(14,4),
  VLR_DESCONTO_FAIXA5 NUMBER(14,4),
  VLR_DESCONTO_FAIXA6 NUMBER(14,4)
);

-- A condition listed on a table: its surcharge and discount-limit
-- percentages and the decimals their amounts are rounded to.
ALTER TABLE TELVO_VEN.TABELA_PRECO_CONDICAO ADD (
  ACRESCIMO       NUMBER(7,4),
  PRECISAO        NUMBER(2),
  LIMITE_DESCONTO NUMBER(7,4)
);

-- The table prices with the table's quantity variation beside them.
CREATE VIEW TELVO_VEN.V_TABELA_PRECO_VARIACAO AS
SELECT I.SEQUENCIAL_TABELA_PRECO, I.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_CONDICAO_PAGAMENTO,
       I.PRECO, I.PRECO_CUSTO, I.PERMITE_DESCONTO, I.DESCONTO, I.VENDA_LIBERADA,
       I.FAIXA1, I.FAIXA2, I.FAIXA3, I.FAIXA4, I.FAIXA5, I.FAIXA6,
       I.VLR_DESCONTO_FAIXA, I.VLR_DESCONTO_FAIXA2, I.VLR_DESCONTO_FAIXA3,
       I.VLR_DESCONTO_FAIXA4, I.VLR_DESCONTO_FAIXA5, I.VLR_DESCONTO_FAIXA6,
       T.VARIACAO_UNIDADE_VENDIDA
  FROM TELVO_VEN.ITEM_PRECO I
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO;

-- The list opens a company's releases newest first (the order window finds
-- one by table, product and day through the price function's index).
CREATE INDEX TELVO_VEN.IX_LIBERACAO_PRECO_EMPRESA
  ON TELVO_VEN.LIBERACAO_PRECO (CODIGO_EMPRESA, DATA_VENCIMENTO, ID_LIBERACAO_PRECO);

-- A release records who made it: the inserting database user, unless the
-- row names one.
CREATE OR REPLACE TRIGGER TELVO_VEN.TRG_LIBERACAO_PRECO_USUARIO
AFTER INSERT ON TELVO_VEN.LIBERACAO_PRECO FOR EACH ROW
BEGIN
  UPDATE TELVO_VEN.LIBERACAO_PRECO SET USUARIO = NVL(:NEW.USUARIO, USER)
   WHERE ID_LIBERACAO_PRECO = :NEW.ID_LIBERACAO_PRECO;
END;
