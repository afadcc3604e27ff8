-- Putting a manifest's load together: the cities' own holidays (national
-- ones are TELVO_FIN.FERIADO), the cities of each delivery sector in route
-- order, what the routing system made of an order, the category's exchange
-- and advance-billing flags, and the company's and installation's settings
-- the candidate lists read.

CREATE TABLE TELVO_VEN.FERIADO_CIDADE (
  ID_FERIADO_CIDADE NUMBER(10),
  ID_CIDADE         NUMBER(10) NOT NULL,
  DATA              DATE NOT NULL,
  DESCRICAO         VARCHAR2(60),
  CONSTRAINT PK_FERIADO_CIDADE PRIMARY KEY (ID_FERIADO_CIDADE)
);
CREATE INDEX TELVO_VEN.IX_FERIADO_CIDADE_CIDADE ON TELVO_VEN.FERIADO_CIDADE (ID_CIDADE);

-- ORDEM: the city's place in the sector's delivery route.
CREATE TABLE TELVO_VEN.SETOR_ENTREGA_CIDADE (
  ID_SETOR_ENTREGA NUMBER(10) NOT NULL,
  ID_CIDADE        NUMBER(10) NOT NULL,
  ORDEM            NUMBER(5),
  CONSTRAINT PK_SETOR_ENTREGA_CIDADE PRIMARY KEY (ID_SETOR_ENTREGA, ID_CIDADE)
);

-- P waiting (also when empty), E sent, R returned by the routing system.
ALTER TABLE TELVO_VEN.PEDIDO_INTEGRACAO ADD (SITUACAO_INTEGRACAO VARCHAR2(1));

-- OPERACAO T: an exchange of goods. FATURAMENTO_ANTECIPADO 1: billed before
-- it is loaded.
ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO ADD (
  OPERACAO               VARCHAR2(1),
  FATURAMENTO_ANTECIPADO NUMBER(1) DEFAULT 0
);

-- 1: exchange orders go on manifests too.
ALTER TABLE TELVO_VEN.PARAMETROS ADD (PEDIDO_TROCA_ROMANEIO NUMBER(1) DEFAULT 0);

-- 1: the load's candidates start narrowed to those due for billing.
ALTER TABLE TELVO.CONFIG_TELVO ADD (FILTRO_PREFERENCIA_FAT_CARGA NUMBER(1) DEFAULT 0);

-- The manager or supervisor who heads a sales sector.
ALTER TABLE TELVO_FIN.SETOR_VENDA ADD (CODIGO_REPRESENTANTE NUMBER(10));
