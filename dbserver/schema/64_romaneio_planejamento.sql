-- Cancelling a manifest and planning a day's loads from the manifest list.
-- Who may cancel a company's manifests: one row per company and database
-- user, kept by the commercial parameters outside the module.

CREATE TABLE TELVO_VEN.PERMISSAO_CANCELAR_ROMANEIO (
  CODIGO_EMPRESA NUMBER(5) NOT NULL,
  USUARIO        VARCHAR2(30) NOT NULL,
  CONSTRAINT PK_PERMISSAO_CANCELAR_ROMANEIO PRIMARY KEY (CODIGO_EMPRESA, USUARIO)
);

-- The delivery windows customers are served in.
CREATE TABLE TELVO_VEN.JANELA_ENTREGA (
  ID_JANELA_ENTREGA NUMBER(10),
  DESCRICAO         VARCHAR2(100),
  ATIVO             NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_JANELA_ENTREGA PRIMARY KEY (ID_JANELA_ENTREGA)
);
