-- The files a warehouse storage shipment exchanges with its warehouse: the
-- layouts (records with the SQL that yields their values, and their
-- fixed-width fields), what the export reads of each box and product, the
-- entry invoice a type-1 shipment is received on, and the write-off of the
-- divergences of its return.

-- A record of a layout; SQL_ATUALIZACAO is the one SELECT that yields the
-- values of its fields, parameter ID_REMESSA_ARMAZENAGEM.
CREATE TABLE TELVO_VEN.LAYOUT_IMP_REGISTRO (
  ID_LAYOUT_IMP_REGISTRO NUMBER(10),
  ID_LAYOUT_IMP          NUMBER(10) NOT NULL,
  DESCRICAO              VARCHAR2(100),
  SQL_ATUALIZACAO        VARCHAR2(4000),
  CONSTRAINT PK_LAYOUT_IMP_REGISTRO PRIMARY KEY (ID_LAYOUT_IMP_REGISTRO)
);
CREATE INDEX TELVO_VEN.IX_LAYOUT_IMP_REGISTRO_LAYOUT ON TELVO_VEN.LAYOUT_IMP_REGISTRO (ID_LAYOUT_IMP);

-- A field of a record: NOME the column of the record's SQL, TIPO "N" for a
-- number, FORMATO an Oracle format model, TAMANHO its width and
-- POSICAO_INICIAL (1 = first character) its place in the line.
CREATE TABLE TELVO_VEN.LAYOUT_IMP_CAMPO (
  ID_LAYOUT_IMP_CAMPO    NUMBER(10),
  ID_LAYOUT_IMP_REGISTRO NUMBER(10) NOT NULL,
  NOME                   VARCHAR2(60),
  TIPO                   VARCHAR2(1),
  FORMATO                VARCHAR2(60),
  TAMANHO                NUMBER(5),
  POSICAO_INICIAL        NUMBER(5),
  CONSTRAINT PK_LAYOUT_IMP_CAMPO PRIMARY KEY (ID_LAYOUT_IMP_CAMPO),
  CONSTRAINT FK_LAYOUT_CAMPO_REGISTRO FOREIGN KEY (ID_LAYOUT_IMP_REGISTRO)
    REFERENCES TELVO_VEN.LAYOUT_IMP_REGISTRO (ID_LAYOUT_IMP_REGISTRO) ON DELETE CASCADE
);
CREATE INDEX TELVO_VEN.IX_LAYOUT_IMP_CAMPO_REGISTRO ON TELVO_VEN.LAYOUT_IMP_CAMPO (ID_LAYOUT_IMP_REGISTRO, POSICAO_INICIAL);

-- A box's validity date, exported with it.
ALTER TABLE TELVO_VEN.ITEM_PEDIDO_LOTE ADD (DATA_VALIDADE DATE);

-- The packaging weights of a product, in kilograms: one per unit and one
-- per box; the box list's gross weight adds them to the net weight.
ALTER TABLE TELVO_VEN.PRODUTO ADD (
  EMBALAGEM_INDIVIDUAL NUMBER(12,4),
  EMBALAGEM_COLETIVA   NUMBER(12,4)
);

-- The entry invoice a type-1 shipment is received on, written outside the
-- module; its return file is imported only once it is informed.
ALTER TABLE TELVO_VEN.REMESSA_ARMAZENAGEM ADD (SEQUENCIAL_NOTA_ENTRADA NUMBER(10));

-- The import confirms the exported boxes by bar code.
CREATE INDEX TELVO_VEN.IX_REMESSA_EXP_BARRA ON TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA (ID_REMESSA_ARMAZENAGEM, CODIGO_BARRA);
