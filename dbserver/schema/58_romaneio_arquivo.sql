-- The warehouse file of a load and its mail.

-- The addresses of an entity by kind (TIPO_MAIL "TA": the one a user sends
-- the warehouse files from); a user's entity is its employee row's
-- ID_ENTIDADE.
CREATE TABLE TELVO_VEN.ENTIDADE_EMAIL (
  ID_ENTIDADE NUMBER(10),
  TIPO_MAIL   VARCHAR2(2),
  EMAIL       VARCHAR2(200)
);
CREATE INDEX TELVO_VEN.IX_ENTIDADE_EMAIL ON TELVO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE, TIPO_MAIL);

-- What stock an order item holds reserved, in units and in weight.
CREATE TABLE TELVO_VEN.ESTOQUE_RESERVADO (
  SEQUENCIAL_ITEM_PEDIDO    NUMBER(10),
  QUANTIDADE_RESERVADA      NUMBER(14,3),
  QUANTIDADE_RESERVADA_PESO NUMBER(14,3),
  CONSTRAINT PK_ESTOQUE_RESERVADO PRIMARY KEY (SEQUENCIAL_ITEM_PEDIDO)
);
