-- Putting closed orders on a manifest from the order list and releasing it
-- for shipping.

-- The routing system's answer for an order, PEDIDO_INTEGRACAO.SITUACAO_INTEGRACAO,
-- comes with the load assembly's tables: "E" sent, "R" routed; empty reads
-- as "P", pending.
