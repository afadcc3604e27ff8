-- The load of a manifest as its record window shows it: where each order
-- ships from, the customers' and delivery places' cities, receiving hours
-- and delivery sequence, the products' volume, the vehicles' and carriers'
-- capacities; and what taking orders off a manifest writes: who may, the
-- reasons, the history and the manifest's item list.

-- LOCAL_EXPEDICAO of an order: L the company's own dock (also when empty),
-- A the export warehouse; chosen per order when the manifest ships from both.
ALTER TABLE TELVO_VEN.PEDIDO ADD (LOCAL_EXPEDICAO VARCHAR2(1));

-- The customer's city (TELVO_FIN.CIDADE), delivery sector, the hours it
-- receives goods and its place in a delivery route.
ALTER TABLE TELVO_FIN.CLIENTE ADD (
  CODIGO_CIDADE       NUMBER(10),
  ID_SETOR_ENTREGA    NUMBER(10),
  HORARIO_RECEBIMENTO VARCHAR2(30),
  SEQUENCIA_ENTREGA   NUMBER(10)
);
ALTER TABLE TELVO_FIN.LOCAL_ENTREGA ADD (CODIGO_CIDADE NUMBER(10));

-- Cubic metres one unit of the product takes.
ALTER TABLE TELVO_VEN.PRODUTO ADD (VOLUME NUMBER(12,6));

-- What a truck carries: kilograms and cubic metres. A vehicle's own figures
-- come first; a carrier's serve its trucks that have none.
ALTER TABLE TELVO_FRO.EQUIPAMENTO ADD (
  CAPACIDADE_CARGA NUMBER(12,3),
  CAPACIDADE_M3    NUMBER(12,3)
);
ALTER TABLE TELVO_VEN.TRANSPORTADORA ADD (
  CAPACIDADE_CARGA NUMBER(12,3),
  CAPACIDADE_M3    NUMBER(12,3)
);

-- The users of a company who may take orders off its manifests.
CREATE TABLE TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM (
  CODIGO_EMPRESA NUMBER(5) NOT NULL,
  USUARIO        VARCHAR2(30) NOT NULL,
  CONSTRAINT PK_PERMISSAO_REMOVER_PEDIDO_ROM PRIMARY KEY (CODIGO_EMPRESA, USUARIO)
);

CREATE TABLE TELVO_VEN.MOTIVO_REMOCAO_ROM_PEDIDO (
  ID_MOTIVO_REMOCAO_ROM_PEDIDO NUMBER(10),
  DESCRICAO                    VARCHAR2(100),
  CONSTRAINT PK_MOTIVO_REMOCAO_ROM_PEDIDO PRIMARY KEY (ID_MOTIVO_REMOCAO_ROM_PEDIDO)
);

-- One row per order taken off a manifest (ROMANEIO), why, by whom and when.
CREATE TABLE TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS (
  ID_HISTORICO_REMOCAO_PEDIDOS NUMBER(10),
  SEQUENCIAL_PEDIDO            NUMBER(10) NOT NULL,
  ROMANEIO                     NUMBER(10) NOT NULL,
  ID_MOTIVO_REMOCAO_ROM        NUMBER(10),
  USUARIO                      VARCHAR2(30),
  DATA                         DATE,
  CONSTRAINT PK_HISTORICO_REMOCAO_PEDIDOS PRIMARY KEY (ID_HISTORICO_REMOCAO_PEDIDOS)
);
CREATE SEQUENCE TELVO_VEN.SQ_HISTORICO_REMOCAO_PED START WITH 1 INCREMENT BY 1;
CREATE INDEX TELVO_VEN.IX_HISTORICO_REMOCAO_PEDIDO ON TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS (SEQUENCIAL_PEDIDO);

-- The products a manifest carries, summed by the expedition; gone with the
-- manifest's last order.
CREATE TABLE TELVO_VEN.ITEM_ROMANEIO (
  ID_ITEM_ROMANEIO    NUMBER(10),
  SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO  NUMBER(10),
  QUANTIDADE          NUMBER(12,3),
  PESO                NUMBER(12,3),
  CONSTRAINT PK_ITEM_ROMANEIO PRIMARY KEY (ID_ITEM_ROMANEIO)
);
CREATE SEQUENCE TELVO_VEN.SQ_ITEM_ROMANEIO START WITH 1 INCREMENT BY 1;
CREATE INDEX TELVO_VEN.IX_ITEM_ROMANEIO_ROMANEIO ON TELVO_VEN.ITEM_ROMANEIO (SEQUENCIAL_ROMANEIO);
