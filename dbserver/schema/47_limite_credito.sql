-- Credit-limit change requests: one row per request a salesperson makes for
-- a customer; evaluation and approval are written outside the module.

CREATE TABLE TELVO_FIN.LIMITE_SOLICITACAO (
  ID_LIMITE_SOLICITACAO       NUMBER(10),
  CODIGO_CLIENTE              NUMBER(10) NOT NULL,
  DATA                        DATE,
  USUARIO                     VARCHAR2(30),
  VALOR_SOLICITADO            NUMBER(14,2),
  MOTIVO                      VARCHAR2(128),
  -- "P" Pendente, "E" Em Avaliação, "A" Aprovada, "C" Recusada.
  SITUACAO                    VARCHAR2(1),
  -- "MA", "TE", "EN", "ES", "PD", "PW", "FC".
  ORIGEM                      VARCHAR2(2),
  DATA_SITUACAO               DATE,
  VALOR_APROVADO              NUMBER(14,2),
  DATA_APROVACAO              DATE,
  USUARIO_APROVACAO           VARCHAR2(30),
  VALOR_ANTERIOR              NUMBER(14,2),
  VALOR_RECOMENDADO           NUMBER(14,2),
  OBSERVACAO                  VARCHAR2(4000),
  SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10),
  SITUACAO_APROVADA           VARCHAR2(1),
  CONSTRAINT PK_LIMITE_SOLICITACAO PRIMARY KEY (ID_LIMITE_SOLICITACAO),
  CONSTRAINT FK_LIMITE_SOLICITACAO_CLIENTE FOREIGN KEY (CODIGO_CLIENTE)
    REFERENCES TELVO_FIN.CLIENTE (CODIGO_CLIENTE)
);
-- The list reads a period of requests.
CREATE INDEX TELVO_FIN.IX_LIMITE_SOLICITACAO_DATA ON TELVO_FIN.LIMITE_SOLICITACAO (DATA);
CREATE SEQUENCE TELVO_FIN.SQ_LIMITE_SOLICITACAO;
