-- Warehouse storage shipment made from an incident report: the stock
-- addresses whose warehouse decides the default reception destination of a
-- return.
CREATE TABLE TELVO_MAT.ENDERECO_ALMOXARIFADO (
  ID_ENDERECO_ALMOXARIFADO NUMBER(10),
  CODIGO_ALMOXARIFADO      NUMBER(10),
  DESCRICAO                VARCHAR2(100),
  ID_CAMARA                NUMBER(10),
  CONSTRAINT PK_ENDERECO_ALMOXARIFADO PRIMARY KEY (ID_ENDERECO_ALMOXARIFADO)
);
