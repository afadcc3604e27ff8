-- Release of a report's re-invoicing orders for invoicing: each received box
-- becomes a shipped tag of the order item of its product, with the box's
-- data, the day it moved and the workstation that released it.
ALTER TABLE TELVO_VEN.ITEM_PEDIDO_LOTE ADD (
  ID_LOTE                  NUMBER(12),
  DATA_PRODUCAO            DATE,
  CODIGO_ALMOXARIFADO      NUMBER(10),
  DATA_MOVIMENTACAO        DATE,
  IMPORTADO                NUMBER(1) DEFAULT 0,
  ID_REGISTRO_ABATE_CAPOTE NUMBER(10),
  NOME_TERMINAL            VARCHAR2(60)
);
