-- Putting closed orders on a manifest from the order list and releasing it
-- for shipping.

-- The cost object a manifest takes from the category of its first order.
ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO ADD (CODIGO_OBJETO_CUSTO NUMBER(10));

-- 1: a manifest's loading order is reversed when it is released (the last
-- loaded is delivered first).
ALTER TABLE TELVO_VEN.PARAMETROS ADD (UTILIZA_ORDEM_ENTREGA NUMBER(1));
