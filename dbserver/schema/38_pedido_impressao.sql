-- What the order prints read beyond the order list: the company's CNPJ, the
-- customer's phone, and each item's tax rates for the print model with taxes per item.
-- PEDIDO.IMPRESSO (printed flag) and the tax groups by destination that
-- the registration check reads come with the order tables.

ALTER TABLE TELVO_FIS.EMPRESA ADD (CNPJ VARCHAR2(20));
ALTER TABLE TELVO_FIN.CLIENTE ADD (FONE VARCHAR2(20));

ALTER TABLE TELVO_VEN.ITEM_PEDIDO ADD (
  PERCENTUAL_IPI  NUMBER(7,4),
  PERCENTUAL_ICMS NUMBER(7,4)
);
