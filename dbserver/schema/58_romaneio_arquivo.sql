-- The warehouse file of a load and its mail.

-- The company's outgoing mail ("Parâmetros Internet" of the company
-- register): the server (SMTP) with its POP3 and SMTP ports, the billing
-- mailbox that logs in and sends, whether the server asks for a login and
-- whether the connection is secure (1 each).
ALTER TABLE TELVO_FIS.EMPRESA ADD (
  SMTP                          VARCHAR2(100),
  POP3                          NUMBER(5),
  PORTA                         NUMBER(5),
  MAIL_FATURAMENTO_SAIDA        VARCHAR2(200),
  SENHA_FATURAMENTO             VARCHAR2(100),
  UTILIZA_AUTENTICACAO_SERVIDOR NUMBER(1) DEFAULT 0,
  POSSUI_CONEXAO_SEGURA_SSL     NUMBER(1) DEFAULT 0
);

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
