-- Taxpayer-registry query: the companies' e-document parameters and the
-- one-day cache of registry answers.

-- One row per company: how the registry is reached ("M" the e-document
-- manager with its authentication headers, "N" the state's service with the
-- company's certificate, anything else the manager without them).
CREATE TABLE TELVO_NFE.PARAMETROS (
  CODIGO_EMPRESA      NUMBER(5),
  EDOC_HOST           VARCHAR2(200),
  EDOC_PORTA          NUMBER(5),
  EDOC_GRUPO          VARCHAR2(60),
  EDOC_USUARIO        VARCHAR2(60),
  EDOC_SENHA          VARCHAR2(100),
  MENSAGEIRO          VARCHAR2(1),
  CAMINHO_CERTIFICADO VARCHAR2(500),
  SENHA_CERTIFICADO   VARCHAR2(100),
  CONSTRAINT PK_NFE_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA),
  CONSTRAINT FK_NFE_PARAMETROS_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES TELVO_FIS.EMPRESA (CODIGO_EMPRESA)
);

-- The answer to a document (as it was queried) in a state; DATA is filled
-- with the insertion time by the server.
CREATE TABLE TELVO.CACHE_CADASTRO (
  CNPJ VARCHAR2(20),
  UF   VARCHAR2(2),
  XML  VARCHAR2(4000),
  DATA DATE DEFAULT SYSDATE NOT NULL
);
CREATE INDEX TELVO.IX_CACHE_CADASTRO ON TELVO.CACHE_CADASTRO (CNPJ, UF, DATA);
