-- Schema TELVO_FIS: companies and accounting inconsistencies.

CREATE TABLE TELVO_FIS.EMPRESA (
  CODIGO_EMPRESA NUMBER(5),
  RAZAO_SOCIAL   VARCHAR2(100) NOT NULL,
  LOGOTIPO       BLOB,
  RAMO_ATIVIDADE VARCHAR2(20),
  CNPJ           VARCHAR2(20),
  -- The plant's federal inspection number.
  SIF            NUMBER(6),
  -- The company's outgoing mail ("Parâmetros Internet" of the company
  -- register): the server (SMTP) with its POP3 and SMTP ports, the billing
  -- mailbox that logs in and sends, whether the server asks for a login and
  -- whether the connection is secure (1 each).
  SMTP           VARCHAR2(100),
  POP3           NUMBER(5),
  PORTA          NUMBER(5),
  MAIL_FATURAMENTO_SAIDA VARCHAR2(200),
  SENHA_FATURAMENTO VARCHAR2(100),
  UTILIZA_AUTENTICACAO_SERVIDOR NUMBER(1) DEFAULT 0,
  POSSUI_CONEXAO_SEGURA_SSL NUMBER(1) DEFAULT 0,
  CGC            VARCHAR2(20),
  UF             VARCHAR2(2),
  -- The plant's postal code: the trip's origin city.
  CEP            VARCHAR2(10),
  -- The plant's city, named in the traceability documents of its meat.
  CIDADE         VARCHAR2(60),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

CREATE TABLE TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(5),
  DATA           DATE,
  CHAVE          VARCHAR2(100),
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
);

-- What a failed posting left to be recorded by grava_inconsistencia.
CREATE TABLE TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE (
  CODIGO_EMPRESA NUMBER(5),
  DATA           DATE,
  CHAVE          VARCHAR2(100),
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
);
